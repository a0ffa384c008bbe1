/*
 * Does the program's file work on native UTF-8 paths behind names written in code page 1250;
 * LocalPath turns such a name into the path of a real entry. Files are opened for reading only
 * when they are regular ones. WriteFileBytes and a replacing CopyFile fill a temporary file beside
 * the target, sync it and rename it over, so the target holds either its old content or the
 * complete new one. Operations that may change a folder's entries call NoteEntriesChanged, and a
 * caller can compare EntriesChanged values to learn that an earlier listing may be stale.
 */
#include "rtl/Files.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "rtl/CodePage.h"
#include "rtl/DirectoryNames.h"
#include "rtl/FileEntries.h"
#include "rtl/FolderNames.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace rtl {
namespace {

// Empty means not set; otherwise both folders are kept with a trailing separator, so a name can be
// appended directly.
std::string g_home;
std::string g_windows;
std::atomic<uint64_t> g_entriesChanged{0};

std::string WithSlash(std::string s) {
  if (!s.empty() && !IsPathSeparator(s.back())) s += '/';
  return s;
}

// The entry of `dir` named `name` without regard to case; `name` itself when none.
std::string MatchEntry(const fs::path& dir, const std::string& name) {
  std::string found = EntryNamedNoCase(dir.string(), name);
  return found.empty() ? name : found;
}

}  // namespace

// Empty when the link under /proc cannot be read, and ProgramFolder is then empty as well.
std::string RunningProgramPath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : Utf8ToCp1250(p.string());
}

std::string ProgramFolder() { return ExtractFilePath(RunningProgramPath()); }

// The folder SX_HOME names, when set: scripts/run.sh hands a program its
// folder of settings and data this way.
std::string EnvironmentHome() {
  const char* home = std::getenv("SX_HOME");
  return home && *home ? WithSlash(Utf8ToCp1250(home)) : std::string();
}

// A folder given to SetHomeFolder comes first, then SX_HOME, then the program's own folder. The
// environment is read again on each call that gets that far.
std::string HomeFolder() {
  if (!g_home.empty()) return g_home;
  std::string env = EnvironmentHome();
  return env.empty() ? ProgramFolder() : env;
}
void SetHomeFolder(std::string folder) { g_home = folder.empty() ? std::string() : WithSlash(std::move(folder)); }

std::string WindowsFolder() { return g_windows.empty() ? HomeFolder() : g_windows; }
void SetWindowsFolder(std::string folder) { g_windows = folder.empty() ? std::string() : WithSlash(std::move(folder)); }

// The view handed to visit points into the entry readdir returned and may be overwritten by the
// next read, so a visitor that keeps a name must copy it. Returning false ends the walk; a folder
// that cannot be opened yields no names.
void ForEachEntryName(const std::string& nativeFolder, const std::function<bool(std::string_view)>& visit) {
  DIR* dir = ::opendir(nativeFolder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    if (!visit(name)) break;
  }
  ::closedir(dir);
}

// An ASCII name is the same in both encodings and comes back without a copy; a byte from 0x80 up
// causes a conversion into room. The result points into name or room, so both must outlive it.
std::string_view EntryNameCp1250(std::string_view name, std::string& room) {
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) {
      room = Utf8ToCp1250(name);
      return room;
    }
  return name;
}

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string ShownPath(std::string_view path) {
  std::string shown(path);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

// With the home folder "/data/app/", the path "C:\Docs\a.txt" becomes "/data/app/Docs/a.txt"; if
// the entries there are spelled "docs/A.TXT", that spelling is returned. A component with no match
// keeps its own spelling, so the result also serves for files yet to be created. Relative paths
// and those starting with "/" are not moved to the home folder.
std::string LocalPath(std::string_view path) {
  std::string p(path);
  std::string root;
  bool mapped = false;
  if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
    // A drive path ("C:\\...") written in settings lives in the home folder.
    root = HomeFolder();
    p = p.substr(2);
    mapped = true;
  } else if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    // A network path keeps its host name as a folder: "\\host\share" becomes "host/share" under
    // the home folder.
    root = HomeFolder();
    p = p.substr(2);
    mapped = true;
  } else if (!p.empty() && p[0] == '\\') {
    // A path on the current drive ("\pqm\data") lives in the home folder too.
    root = HomeFolder();
    p = p.substr(1);
    mapped = true;
  }
  for (auto& c : p)
    if (c == '\\') c = '/';
  std::string utf = Cp1250ToUtf8(p);
  fs::path full;
  if (mapped) {
    while (!utf.empty() && utf.front() == '/') utf.erase(utf.begin());
    // Leading slashes had to go first: joining an absolute path with / would discard the root on
    // the left.
    full = fs::path(Cp1250ToUtf8(root)) / utf;
  } else {
    full = fs::path(utf);
  }
  // Resolve each component against what exists, without regard to case,
  // while the folders so far exist. A path that stands as written (the usual
  // case) names each of its components as written: one look at it does for
  // all of them.
  std::error_code unseen;
  fs::path out;
  bool matching = !fs::exists(full, unseen);
  for (const auto& part : full) {
    std::string s = part.string();
    if (out.empty()) {
      out = part;
      continue;
    }
    if (matching && s != "." && s != ".." && !s.empty()) {
      fs::path dir = out;
      std::error_code ec;
      if (fs::is_directory(dir, ec)) {
        s = MatchEntry(dir, s);
        out /= s;
        // Below a missing component there is nothing to compare with, so the remaining parts are
        // appended as written.
        matching = fs::exists(out, ec);
        continue;
      }
      matching = false;
    }
    out /= s;
  }
  std::string r = out.string();
  if (!r.empty() && (full.string().back() == '/') && r.back() != '/') r += '/';
  return r;
}

// Relaxed order is enough for a mere count; it does not make other data written by another thread
// visible.
uint64_t EntriesChanged() { return g_entriesChanged.load(std::memory_order_relaxed); }
void NoteEntriesChanged() { g_entriesChanged.fetch_add(1, std::memory_order_relaxed); }

// A colon ends the folder part too: "C:a.txt" splits into "C:" and "a.txt". ExtractFilePath cuts
// at the same place, so the two results joined give the path back.
std::string ExtractFileName(std::string_view path) {
  size_t i = path.size();
  while (i > 0 && !IsPathSeparator(path[i - 1]) && path[i - 1] != ':') --i;
  return std::string(path.substr(i));
}

std::string ExtractFilePath(std::string_view path) {
  size_t i = path.size();
  while (i > 0 && !IsPathSeparator(path[i - 1]) && path[i - 1] != ':') --i;
  return std::string(path.substr(0, i));
}

// The dot is sought in the name alone, so "v1.2/readme" has no extension. The result includes the
// dot.
std::string ExtractFileExt(std::string_view path) {
  std::string name = ExtractFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  std::string name = ExtractFileName(path);
  std::string folder = ExtractFilePath(path);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return folder + name + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string s(path);
  if (s.empty() || !IsPathSeparator(s.back())) s += (s.find('\\') != std::string::npos && s.find('/') == std::string::npos) ? '\\' : '/';
  return s;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  std::string s(path);
  if (!s.empty() && IsPathSeparator(s.back())) s.pop_back();
  return s;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return fs::is_regular_file(LocalPath(path), ec);
}

namespace {

// Built once, by upper-casing all 256 byte values in one call; the lookup relies on AnsiUpperCase
// giving one byte for each byte.
char FoldCase(char c) {
  // Code page 1250 letters fold as the system's upper-casing does.
  static const std::string table = [] {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    return AnsiUpperCase(all);
  }();
  return table[static_cast<unsigned char>(c)];
}

// On a mismatch, the last star takes one more character and matching resumes behind it. For "a*bc"
// against "abxbc" the star first takes nothing, and "c" fails on "x"; it then takes "b", then
// "bx", and "bc" matches to the end. Remembering the last star is enough, since letting an earlier
// one take more could not help.
bool MatchFrom(std::string_view name, std::string_view mask) {
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++m;
      ++n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  // MatchFrom would demand a dot for "*.*"; here it stands for every name, with or without an
  // extension.
  if (mask == "*.*" || mask == "*") return true;
  if (MatchFrom(name, mask)) return true;
  // "name.*" also matches the name without an extension.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return MatchFrom(name, mask.substr(0, mask.size() - 2));
  return false;
}

bool DirectoryExists(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(LocalPath(path), ec);
}

bool ForceDirectories(std::string_view path) {
  std::error_code ec;
  std::string p = LocalPath(path);
  if (fs::create_directories(p, ec)) NoteEntriesChanged();
  // create_directories also answers false when the folder was there already, so success is judged
  // by what exists afterwards.
  return fs::is_directory(p, ec);
}

bool DeleteFile(std::string_view path) {
  std::error_code ec;
  std::string p = LocalPath(path);
  // This check follows a link but remove does not: for a link to a regular file, the link goes and
  // its target stays.
  if (!fs::is_regular_file(p, ec)) return false;
  NoteEntriesChanged();
  return fs::remove(p, ec);
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::error_code ec;
  std::string a = LocalPath(from), b = LocalPath(to);
  if (!fs::exists(a, ec) || fs::exists(b, ec)) return false;
  NoteEntriesChanged();
  fs::rename(a, b, ec);
  return !ec;
}

// lstat looks at the name itself, so a link is Other even when it leads to a regular file. Errors
// besides a missing entry also give Other, so a name that cannot be examined is not taken for a
// free one.
EntryKind EntryKindAt(const std::string& nativePath) {
  struct stat st {};
  if (::lstat(nativePath.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? EntryKind::None : EntryKind::Other;
  return S_ISREG(st.st_mode) ? EntryKind::Regular : EntryKind::Other;
}

// Returns a descriptor the caller must close, or -1 with errno set. The entry can change between
// the first look and the open, so the type is checked again with fstat, which speaks of the file
// actually opened. refused tells an entry of the wrong kind from an ordinary failure such as a
// missing file.
int OpenRegularFile(const std::string& nativePath, int access, bool* refused) {
  if (refused) *refused = false;
  // Looked at first, so that a device or a FIFO is not even opened.
  if (EntryKindAt(nativePath) == EntryKind::Other) {
    if (refused) *refused = true;
    errno = EINVAL;
    return -1;
  }
  // Only the access mode is taken from the argument, so O_CREAT or O_TRUNC passed in has no
  // effect. O_NONBLOCK keeps the open from waiting for the other end of a FIFO.
  int fd = ::open(nativePath.c_str(), (access & O_ACCMODE) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A link or a special file put at the name since it was looked at.
    if (refused && (errno == ELOOP || errno == ENXIO || errno == EISDIR)) *refused = true;
    return -1;
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (refused && known) *refused = true;
    errno = EINVAL;
    return -1;
  }
  // Reads and writes of a regular file wait as they always do.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenRegularStream(const std::string& nativePath, bool* refused) {
  int fd = OpenRegularFile(nativePath, O_RDONLY, refused);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

// True means the name is free: a missing entry counts as success, a folder as failure. For a link,
// the link itself is removed.
bool ClearEntry(const std::string& nativePath) {
  struct stat st {};
  if (::lstat(nativePath.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  NoteEntriesChanged();
  return ::unlink(nativePath.c_str()) == 0 || errno == ENOENT;
}

int CreateNewFile(const std::string& nativePath) {
  if (!ClearEntry(nativePath)) return -1;
  NoteEntriesChanged();
  // O_EXCL makes the open fail if an entry has appeared since ClearEntry, instead of writing into
  // it.
  return ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

namespace {

// write may take fewer bytes than asked, so the loop goes on from where it stopped. An interrupted
// call is repeated; a result of zero counts as failure, which rules out an endless loop.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

enum class ReadResult { Read, Failed, TooLarge };

// Reads an open regular file to its end, when it holds no more than `bound`
// bytes: its size is looked at first, and the read stops past the bound (a
// file that grows while it is read). `size` is the size found.
ReadResult ReadAll(int fd, std::string& bytes, int64_t bound, int64_t& size) {
  bytes.clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ReadResult::Failed;
  size = int64_t(st.st_size);
  if (size > bound) return ReadResult::TooLarge;
  bytes.reserve(size_t(size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadResult::Failed;
    if (n == 0) return ReadResult::Read;
    // Checked before appending, so bytes stays within the bound. With a bound of 100000, a first
    // chunk of 65536 fits; a second full one would make 131072, which is reported as the size.
    if (int64_t(bytes.size()) + n > bound) {
      size = int64_t(bytes.size()) + n;
      bytes.clear();
      bytes.shrink_to_fit();
      return ReadResult::TooLarge;
    }
    bytes.append(buffer, size_t(n));
  }
}

// A new file at `nativePath` (as CreateNewFile, or only where nothing stands
// with `exclusive`) filled by `fill`; removed again when a step fails.
bool FillCreated(const std::string& nativePath, bool exclusive, const std::function<bool(int)>& fill) {
  NoteEntriesChanged();
  int fd = exclusive ? ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)
                     : CreateNewFile(nativePath);
  if (fd < 0) return false;
  bool ok = fill(fd);
  // close can report a write error that came late, so its result counts. It stands left of && so
  // that the descriptor is closed even when fill failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(nativePath.c_str());
  return ok;
}

bool WriteCreated(const std::string& nativePath, std::string_view bytes, bool exclusive) {
  return FillCreated(nativePath, exclusive, [&](int fd) { return WriteAll(fd, bytes); });
}

// A fresh file beside `target` filled by `fill`, put in its place.
bool ReplaceFilled(const std::string& target, const std::function<bool(int)>& fill) {
  // Beside the target, so that the rename stays within one folder; the process number keeps two
  // running programs from sharing a temporary name.
  const std::string tmp = target + ".~sx" + std::to_string(::getpid());
  if (!FillCreated(tmp, false, fill)) return false;
  if (!ReplaceFileSynced(tmp, target)) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool ReplaceWith(const std::string& target, std::string_view bytes) {
  return ReplaceFilled(target, [&](int fd) { return WriteAll(fd, bytes); });
}

bool WriteAllAt(int fd, const char* data, size_t size, off_t at) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, data + done, size - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Copies [from, to) of the source, a chunk at a time, writing only the
// blocks that hold something other than zeros.
bool CopyRange(int fromFd, int toFd, off_t from, off_t to, std::vector<char>& buffer) {
  constexpr size_t kBlock = 4096;
  static const char zeros[kBlock] = {};
  while (from < to) {
    const size_t want = size_t(std::min<off_t>(to - from, off_t(buffer.size())));
    ssize_t n = ::pread(fromFd, buffer.data(), want, from);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;  // the source became shorter
    // A read of 10000 bytes is checked as blocks of 4096, 4096 and 1808. A skipped block reads
    // back as zeros only because the destination starts out empty.
    for (size_t b = 0; b < size_t(n); b += kBlock) {
      const size_t len = std::min(kBlock, size_t(n) - b);
      if (std::memcmp(buffer.data() + b, zeros, len) == 0) continue;
      if (!WriteAllAt(toFd, buffer.data() + b, len, from + off_t(b))) return false;
    }
    from += off_t(n);
  }
  return true;
}

std::function<int64_t(const std::string&)> g_freeSpaceQuery;

int64_t SystemFreeBytes(const std::string& nativePath) {
  struct statvfs vfs {};
  if (::statvfs(nativePath.c_str(), &vfs) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, leaving out those reserved for root.
  return int64_t(vfs.f_bavail) * int64_t(vfs.f_frsize);
}

}  // namespace

// Unlike WriteFileBytes, this clears the name first and writes directly under it, without a
// temporary file or a sync.
bool WriteNewFile(const std::string& nativePath, std::string_view bytes) { return WriteCreated(nativePath, bytes, false); }

std::string NotRegularFileText(std::string_view path) {
  return Utf8ToCp1250("Soubor \"") + std::string(path) +
         Utf8ToCp1250("\" není obyčejný soubor (je to odkaz, složka nebo zvláštní soubor); nebyl čten ani zapsán.");
}

std::string TooLargeFileText(std::string_view path, int64_t size) {
  return Utf8ToCp1250("Soubor \"") + std::string(path) + Utf8ToCp1250("\" je příliš velký (") + std::to_string(size) +
         Utf8ToCp1250(" bajtů); nebyl načten.");
}

// Empty when the folder exists and can be written to; otherwise the reason in words for the user.
// Making an entry needs search permission on the folder as well as write permission, hence both in
// the access check.
std::string NewFileRefusal(std::string_view path) {
  std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(path));
  std::string native;
  if (folder.empty()) {
    // A bare name is made in the current folder.
    std::error_code ec;
    native = fs::current_path(ec).string();
    folder = Utf8ToCp1250(native);
  } else {
    native = LocalPath(folder);
  }
  const std::string name = ExtractFileName(path);
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0)
    return Utf8ToCp1250("Adresář \"") + ShownPath(folder) + Utf8ToCp1250("\" neexistuje; soubor \"") + name +
           Utf8ToCp1250("\" v něm nelze vytvořit.");
  if (!S_ISDIR(st.st_mode) || ::access(native.c_str(), W_OK | X_OK) != 0)
    return Utf8ToCp1250("Do adresáře \"") + ShownPath(folder) + Utf8ToCp1250("\" nelze zapisovat; soubor \"") + name +
           Utf8ToCp1250("\" v něm nelze vytvořit.");
  return {};
}

std::string FileNotWrittenText(std::string_view path) {
  std::string refusal = NewFileRefusal(path);
  if (!refusal.empty()) return refusal;
  return Utf8ToCp1250("Soubor \"") + ShownPath(path) + Utf8ToCp1250("\" nelze vytvořit.");
}

std::string FileNotReadText(std::string_view path) {
  if (!FileExists(path)) return Utf8ToCp1250("Soubor \"") + ShownPath(path) + Utf8ToCp1250("\" neexistuje.");
  return Utf8ToCp1250("Soubor \"") + ShownPath(path) + Utf8ToCp1250("\" nelze otevřít.");
}

// Goes from one stretch of data to the next, so a sparse file stays sparse; toFd must be new and
// empty, as skipped ranges are not overwritten. The size is fixed at the start: a source that
// grows meanwhile is cut off there, and one that shrinks is filled up with zeros.
bool CopyFileData(int fromFd, int toFd) {
  struct stat st {};
  if (::fstat(fromFd, &st) != 0) return false;
  const off_t size = st.st_size;
  std::vector<char> buffer(size_t(1) << 20);
  off_t at = 0;
  while (at < size) {
    // The next range holding data; a file system that cannot tell holds
    // data everywhere, and its zero blocks are skipped all the same.
    off_t data = ::lseek(fromFd, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    // For a 12288-byte file with data only from 8192 on, SEEK_DATA from 0 gives 8192 and SEEK_HOLE
    // gives 12288, the end of the file; only that range is read.
    off_t hole = data < 0 ? size : ::lseek(fromFd, data, SEEK_HOLE);
    if (data < 0) data = at;
    if (hole < 0) hole = size;
    if (!CopyRange(fromFd, toFd, data, std::min(hole, size), buffer)) return false;
    at = hole;
  }
  // Gives the copy its full length even when it ends in zeros or a hole that were never written.
  return ::ftruncate(toFd, size) == 0;
}

// st_blocks counts units of 512 bytes whatever the file system's block size, so a sparse file can
// use less than its length.
int64_t UsedBytesOf(const std::string& nativePath) {
  struct stat st {};
  return ::lstat(nativePath.c_str(), &st) == 0 ? int64_t(st.st_blocks) * 512 : -1;
}

int64_t UsedBytesUnder(const std::string& nativeFolder) {
  int64_t used = 0;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(nativeFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (it->is_symlink(e) || !it->is_regular_file(e)) continue;
    // A file that vanished since it was listed gives -1 and is counted as 0.
    used += std::max<int64_t>(UsedBytesOf(it->path().string()), 0);
  }
  return used;
}

int64_t FreeBytesAt(const std::string& nativePath) {
  return g_freeSpaceQuery ? g_freeSpaceQuery(nativePath) : SystemFreeBytes(nativePath);
}

void SetFreeSpaceQuery(std::function<int64_t(const std::string&)> query) { g_freeSpaceQuery = std::move(query); }

bool CopyRegularFile(const std::string& nativeFrom, const std::string& nativeTo) {
  int source = OpenRegularFile(nativeFrom, O_RDONLY);
  if (source < 0) return false;
  bool ok = FillCreated(nativeTo, false, [&](int fd) { return CopyFileData(source, fd); });
  ::close(source);
  return ok;
}

// With failIfExists, the exclusive create tests for an existing target and makes the file in one
// step. Otherwise the copy is completed beside the target first, so a failed copy leaves the old
// file in place.
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
  int source = OpenRegularFile(LocalPath(from), O_RDONLY);
  if (source < 0) return false;
  const std::string target = LocalPath(to);
  auto fill = [&](int fd) { return CopyFileData(source, fd); };
  // A link at `to` is replaced by the rename, never written through.
  bool ok = failIfExists ? FillCreated(target, true, fill) : ReplaceFilled(target, fill);
  ::close(source);
  return ok;
}

// refusal is filled when the entry is refused as not regular or the file exceeds the bound. It
// stays empty for other failures, such as a missing file, for which FileNotReadText has the words.
bool ReadFileBytes(std::string_view path, std::string& bytes, int64_t bound, std::string* refusal) {
  if (refusal) refusal->clear();
  bool refused = false;
  int fd = OpenRegularFile(LocalPath(path), O_RDONLY, &refused);
  if (fd < 0) {
    if (refused && refusal) *refusal = NotRegularFileText(path);
    return false;
  }
  int64_t size = 0;
  const ReadResult read = ReadAll(fd, bytes, bound, size);
  ::close(fd);
  if (read == ReadResult::TooLarge && refusal) *refusal = TooLargeFileText(path, size);
  if (read != ReadResult::Read) bytes.clear();
  return read == ReadResult::Read;
}

bool WriteFileBytes(std::string_view path, std::string_view bytes) {
  // A link or a special file under the name is refused, never replaced.
  const std::string target = LocalPath(path);
  // A missing entry passes the check, so this creates files as well as replacing them.
  return EntryKindAt(target) != EntryKind::Other && ReplaceWith(target, bytes);
}

namespace {
std::atomic<int64_t> g_syncs{0};
}  // namespace

bool SyncDescriptor(int fd, bool dataOnly) {
  ++g_syncs;
  return (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0;
}

int64_t SyncsMade() { return g_syncs.load(); }

bool SyncFile(const std::string& nativePath) {
  int fd = OpenRegularFile(nativePath, O_RDONLY);
  if (fd < 0) return false;
  bool ok = SyncDescriptor(fd);
  ::close(fd);
  return ok;
}

bool SyncFolderOf(const std::string& nativePath) {
  fs::path folder = fs::path(nativePath).parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder; the rename stands all the same.
  SyncDescriptor(fd);
  ::close(fd);
  return true;
}

// The content must reach the disk before the name points to it, or a crash could leave the name on
// an incomplete file. The folder is synced after the rename, to make the new name itself durable.
bool ReplaceFileSynced(const std::string& nativeNew, const std::string& nativeTarget) {
  if (!SyncFile(nativeNew)) return false;
  std::error_code ec;
  NoteEntriesChanged();
  fs::rename(nativeNew, nativeTarget, ec);
  if (ec) return false;
  SyncFolderOf(nativeTarget);
  return true;
}

// Takes both "\r\n" and "\n" as line ends. "a\r\nb\n" gives "a" and "b": a final line end adds no
// empty line, while "\n\n" gives two empty ones.
void SplitTextLines(std::string_view bytes, std::vector<std::string>& lines) {
  lines.clear();
  size_t start = 0;
  while (start < bytes.size()) {
    size_t nl = bytes.find('\n', start);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes.substr(start, stop - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

// The last line gets an ending too, so SplitTextLines gives the same lines back as long as none of
// them contains "\n".
std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return bytes;
}

bool ReadTextLines(std::string_view path, std::vector<std::string>& lines, int64_t bound, std::string* refusal) {
  std::string bytes;
  // When the read fails, lines keeps its former content.
  if (!ReadFileBytes(path, bytes, bound, refusal)) return false;
  SplitTextLines(bytes, lines);
  return true;
}

bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines) {
  return WriteFileBytes(path, JoinTextLines(lines));
}

}  // namespace rtl
