// Zip archives of a folder's files on libzip, loaded when the first archive is
// written rather than at every program's start.
#include "rtl/ZipWriter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "rtl/CodePage.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace rtl {
namespace {

// The most a member's headers take: its local and central headers (each
// with the name and room for the extra fields libzip writes: 64-bit sizes,
// times) and its data descriptor.
int64_t MemberHeaderBytes(const std::string& name) { return 256 + 2 * int64_t(name.size()); }
// The end of the archive: the 64-bit end record, its locator and the end record.
constexpr int64_t kArchiveEndBytes = 128;

// The most deflate makes of `size` bytes that do not compress: zlib falls
// back to stored blocks, a few bytes for each block of at most 16 KiB
// (zlib's deflateBound for the default window and memory level).
int64_t DeflateBound(int64_t size) { return size + (size >> 12) + (size >> 14) + (size >> 25) + 13; }

// Whether the file is a regular file that opens and whose first byte reads.
bool Readable(const std::string& native) {
  int fd = OpenRegularFile(native, O_RDONLY);
  if (fd < 0) return false;
  char c;
  ssize_t n = ::read(fd, &c, 1);
  ::close(fd);
  return n >= 0;
}

#define SX_ZIP_FUNCTIONS(X)                                                                                    \
  X(zip_open) X(zip_discard) X(zip_source_file) X(zip_file_add) X(zip_source_free) X(zip_set_file_compression) \
  X(zip_close) X(zip_error_code_zip) X(zip_get_error)

struct ZipLibrary {
#define SX_ZIP_MEMBER(f) decltype(&::f) f = nullptr;
  SX_ZIP_FUNCTIONS(SX_ZIP_MEMBER)
#undef SX_ZIP_MEMBER
  bool loaded = false;
};

// libzip, loaded once on first use and kept to the end; `loaded` false when
// it or one of its functions is not there.
const ZipLibrary& Zip() {
  static const ZipLibrary lib = [] {
    ZipLibrary l;
    void* h = nullptr;
    for (const char* name : {"libzip.so.4", "libzip.so.5", "libzip.so"})
      if (!h) h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!h) return l;
    l.loaded = true;
#define SX_ZIP_LOAD(f)                                                   \
    l.f = reinterpret_cast<decltype(&::f)>(dlsym(h, #f));                \
    l.loaded = l.loaded && l.f;
    SX_ZIP_FUNCTIONS(SX_ZIP_LOAD)
#undef SX_ZIP_LOAD
    return l;
  }();
  return lib;
}

}  // namespace

TZipWriter::TZipWriter() = default;
TZipWriter::~TZipWriter() = default;

bool TZipWriter::Plan(const std::vector<std::string>& masks, std::vector<TFile>& files) {
  errCode_ = zeNone;
  files.clear();
  members_.clear();
  mostBytes_ = 0;
  freeBytes_ = -1;
  std::string root = LocalPath(RootDir);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    errCode_ = zeNoRoot;
    return false;
  }
  const int level = std::clamp(CompressionLevel, 0, 9);
  std::vector<std::pair<TMember, TFile>> found;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A link is never packed in its target's place: a link to a file that
    // the masks take fails the archive as a file that cannot be read.
    if (!it->is_regular_file(ec)) continue;
    const bool link = it->is_symlink(ec);
    std::string fileName = Utf8ToCp1250(it->path().filename().string());
    bool match = std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return MatchesMask(fileName, m); });
    if (!match) continue;
    std::error_code sizeError;
    const uintmax_t size = it->file_size(sizeError);
    if (link || sizeError) {
      errCode_ = zeRead;
      return false;
    }
    std::string ext = ExtractFileExt(fileName);
    if (!ext.empty()) ext.erase(0, 1);
    const bool store = level == 0 || std::any_of(StoreSuffixes.begin(), StoreSuffixes.end(), [&](const std::string& s) {
                         return !ext.empty() && SameText(s, ext);
                       });
    // Every byte of the file is packed, a hole's zeros too: the space it
    // needs is counted by its size, never by the blocks it takes.
    TMember member{it->path().lexically_relative(root).generic_string(), int64_t(size), 0};
    member.MostBytes = (store ? member.Size : DeflateBound(member.Size)) + MemberHeaderBytes(member.Name);
    found.push_back({std::move(member), TFile{it->path().string(), store}});
  }
  if (ec) {
    errCode_ = zeRead;
    return false;
  }
  // The archive lists its members in name order, whatever order the folder gives.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first.Name < b.first.Name; });
  mostBytes_ = kArchiveEndBytes;
  for (auto& [member, file] : found) {
    mostBytes_ += member.MostBytes;
    members_.push_back(std::move(member));
    files.push_back(std::move(file));
  }
  fs::path folder = fs::path(LocalPath(ZipFileName)).parent_path();
  freeBytes_ = FreeBytesAt(folder.empty() ? std::string(".") : folder.string());
  if (freeBytes_ >= 0 && freeBytes_ < mostBytes_) {
    errCode_ = zeNoRoom;
    return false;
  }
  return true;
}

bool TZipWriter::Check(const std::string& mask) {
  std::vector<std::string> masks = masks_;
  masks.push_back(mask);
  std::vector<TFile> files;
  return Plan(masks, files);
}

bool TZipWriter::Add(const std::string& mask) {
  masks_.push_back(mask);
  std::vector<TFile> files;
  if (!Plan(masks_, files)) return false;
  std::error_code ec;
  std::string target = LocalPath(ZipFileName);
  std::string temp = target + "." + std::to_string(::getpid()) + ".tmp";
  // libzip writes the archive under a name it picks and renames it to `temp`.
  ClearEntry(temp);
  if (files.empty()) {
    // libzip writes nothing for an archive without members: an empty archive
    // is its end record alone.
    static const char kEmpty[22] = {'P', 'K', 5, 6};
    if (!WriteFileBytes(Utf8ToCp1250(temp), std::string_view(kEmpty, sizeof kEmpty))) {
      errCode_ = zeCreate;
      return false;
    }
  } else {
    int zerr = 0;
    const ZipLibrary& z = Zip();
    zip_t* za = z.loaded ? z.zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr) : nullptr;
    if (!za) {
      errCode_ = zeCreate;
      return false;
    }
    auto abandon = [&](int code) {
      z.zip_discard(za);
      fs::remove(temp, ec);
      errCode_ = code;
      return false;
    };
    const int level = std::clamp(CompressionLevel, 0, 9);
    for (size_t i = 0; i < files.size(); ++i) {
      const TFile& f = files[i];
      // A file that cannot be read fails the archive before anything is written.
      if (!Readable(f.path)) return abandon(zeRead);
      zip_source_t* src = z.zip_source_file(za, f.path.c_str(), 0, -1);
      if (!src) return abandon(zeRead);
      zip_int64_t index = z.zip_file_add(za, members_[i].Name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index < 0) {
        z.zip_source_free(src);
        return abandon(zeWrite);
      }
      if (z.zip_set_file_compression(za, static_cast<zip_uint64_t>(index), f.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     f.store ? 0 : static_cast<zip_uint32_t>(level)) != 0)
        return abandon(zeWrite);
    }
    if (z.zip_close(za) != 0) {
      int code = z.zip_error_code_zip(z.zip_get_error(za));
      return abandon(code == ZIP_ER_READ || code == ZIP_ER_OPEN || code == ZIP_ER_NOENT ? zeRead
                     : code == ZIP_ER_TMPOPEN                                           ? zeCreate
                                                                                        : zeWrite);
    }
  }
  if (!ReplaceFileSynced(temp, target)) {
    fs::remove(temp, ec);
    errCode_ = zeWrite;
    return false;
  }
  return true;
}

}  // namespace rtl
