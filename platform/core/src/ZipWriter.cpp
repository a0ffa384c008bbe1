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

struct Member {
  std::string path;  // native
  std::string name;  // relative to the root, "/" separated, UTF-8
};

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

bool TZipWriter::Add(const std::string& mask) {
  masks_.push_back(mask);
  errCode_ = zeNone;
  std::string root = LocalPath(RootDir);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    errCode_ = zeNoRoot;
    return false;
  }

  std::vector<Member> members;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A link is never packed in its target's place: a link to a file that
    // the masks take fails the archive as a file that cannot be read.
    if (!it->is_regular_file(ec)) continue;
    const bool link = it->is_symlink(ec);
    std::string fileName = Utf8ToCp1250(it->path().filename().string());
    bool match = std::any_of(masks_.begin(), masks_.end(), [&](const std::string& m) { return MatchesMask(fileName, m); });
    if (!match) continue;
    if (link) {
      errCode_ = zeRead;
      return false;
    }
    members.push_back({it->path().string(), it->path().lexically_relative(root).generic_string()});
  }
  if (ec) {
    errCode_ = zeRead;
    return false;
  }
  // The archive lists its members in name order, whatever order the folder gives.
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.name < b.name; });

  std::string target = LocalPath(ZipFileName);
  std::string temp = target + "." + std::to_string(::getpid()) + ".tmp";
  // libzip writes the archive under a name it picks and renames it to `temp`.
  ClearEntry(temp);
  if (members.empty()) {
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
  int level = std::clamp(CompressionLevel, 0, 9);
  for (const auto& m : members) {
    // A file that cannot be read fails the archive before anything is written.
    if (!Readable(m.path)) return abandon(zeRead);
    zip_source_t* src = z.zip_source_file(za, m.path.c_str(), 0, -1);
    if (!src) return abandon(zeRead);
    zip_int64_t index = z.zip_file_add(za, m.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      z.zip_source_free(src);
      return abandon(zeWrite);
    }
    std::string ext = ExtractFileExt(Utf8ToCp1250(m.name));
    if (!ext.empty()) ext.erase(0, 1);
    bool store = level == 0 || std::any_of(StoreSuffixes.begin(), StoreSuffixes.end(),
                                          [&](const std::string& s) { return !ext.empty() && SameText(s, ext); });
    if (z.zip_set_file_compression(za, static_cast<zip_uint64_t>(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : static_cast<zip_uint32_t>(level)) != 0)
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
