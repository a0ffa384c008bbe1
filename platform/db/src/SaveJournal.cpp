// The save journal (db/SaveJournal.h) and the hooks the file layer calls
// before each write.
//
// The journal file: a start record naming the unit, then for every file the
// save touches a file record (its path, whether it existed, its size before
// the save), and before-images of byte ranges of that size, each range of
// the file as it was before the save kept once. Every record carries its
// length and a check sum; a record cut short (the process ended while
// appending it) ends the journal, and the write it was to guard never
// happened.
#include "db/SaveJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "FileIO.h"
#include "db/Errors.h"
#include "db/Session.h"
#include "rtl/Files.h"

namespace fs = std::filesystem;

namespace db {

namespace {

constexpr char kMagic[] = "SXJOURNAL1";
// A file written later than the journal was last touched by more than this
// was written after the save stopped, by someone else.
constexpr int64_t kClockSlackNs = 2'000'000'000;

uint32_t CheckSum(const char* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 16777619u;
  return h;
}

void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}
void Put64(std::string& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}
uint64_t Get64(const std::string& b, size_t o) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(b[o + size_t(i)]);
  return v;
}

bool WriteAllAt(int fd, uint64_t offset, const char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(fd, p + done, n - done, off_t(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += size_t(w);
  }
  return true;
}

size_t ReadAllAt(int fd, uint64_t offset, char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd, p + done, n - done, off_t(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  return done;
}

std::string JournalPathOf(const std::string& directory) {
  std::string dir = rtl::LocalPath(directory);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return (fs::path(dir) / kSaveJournalName).string();
}

// One file as the journal holds it.
struct JournalFile {
  std::string path;
  bool existed = false;
  uint64_t size = 0;
  // Before-images: offset -> bytes.
  std::vector<std::pair<uint64_t, std::string>> images;
};

struct ParsedJournal {
  std::string unit;
  std::vector<JournalFile> files;
  bool valid = false;  // the start record was read
};

ParsedJournal ParseJournal(const std::string& bytes) {
  ParsedJournal out;
  size_t at = 0;
  while (at + 9 <= bytes.size()) {
    char kind = bytes[at];
    uint32_t len = detail::Le32(bytes, at + 1);
    if (at + 5 + uint64_t(len) + 4 > bytes.size()) break;
    if (CheckSum(bytes.data() + at, 5 + len) != detail::Le32(bytes, at + 5 + len)) break;
    std::string payload = bytes.substr(at + 5, len);
    at += 5 + size_t(len) + 4;
    if (kind == 'S') {
      if (payload.compare(0, sizeof kMagic - 1, kMagic) != 0) break;
      out.unit = payload.substr(sizeof kMagic - 1);
      out.valid = true;
    } else if (!out.valid) {
      break;
    } else if (kind == 'F' && payload.size() >= 9) {
      JournalFile f;
      f.existed = payload[0] != 0;
      f.size = Get64(payload, 1);
      f.path = payload.substr(9);
      out.files.push_back(std::move(f));
    } else if (kind == 'B' && payload.size() >= 12) {
      uint32_t index = detail::Le32(payload, 0);
      if (index >= out.files.size()) break;
      out.files[index].images.emplace_back(Get64(payload, 4), payload.substr(12));
    } else {
      break;
    }
  }
  return out;
}

bool ReadFd(int fd, std::string& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  bytes.resize(size_t(st.st_size));
  bytes.resize(ReadAllAt(fd, 0, bytes.data(), bytes.size()));
  return true;
}

int64_t MtimeNs(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec; }

// Whether the files are as the save left them: none written after the
// journal was last touched.
bool FilesAsLeft(const ParsedJournal& j, int64_t journalMtime) {
  for (const JournalFile& f : j.files) {
    struct stat st {};
    if (::stat(f.path.c_str(), &st) != 0) continue;
    if (MtimeNs(st) > journalMtime + kClockSlackNs) return false;
  }
  return true;
}

// Puts every file of the journal back as it was before the save; the
// writes are the journal's own and are never made to fail.
bool Restore(const ParsedJournal& j) {
  bool ok = true;
  std::set<std::string> folders;
  // Files in reverse order of first touch: a temporary file the save made
  // goes before the file it stood for is put back.
  for (auto it = j.files.rbegin(); it != j.files.rend(); ++it) {
    const JournalFile& f = *it;
    folders.insert(fs::path(f.path).parent_path().string());
    if (!f.existed) {
      std::error_code ec;
      fs::remove(f.path, ec);
      if (ec) ok = false;
      continue;
    }
    int fd = ::open(f.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      ok = false;
      continue;
    }
    for (const auto& [offset, bytes] : f.images) ok = WriteAllAt(fd, offset, bytes.data(), bytes.size()) && ok;
    ok = ::ftruncate(fd, off_t(f.size)) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
  }
  for (const std::string& folder : folders) rtl::SyncFolderOf((fs::path(folder) / "x").string());
  return ok;
}

// The save under way in the process.
struct ActiveSave {
  std::string directory;
  std::string journalPath;
  std::string unit;
  int fd = -1;
  uint64_t end = 0;  // the journal's length
  bool failed = false;
  int depth = 0;
  struct Touched {
    size_t index;
    bool existed;
    uint64_t size;
    // Ranges of the bytes from before the save kept so far: start -> end.
    std::map<uint64_t, uint64_t> kept;
  };
  std::map<std::string, Touched> files;
  std::vector<std::string> order;  // paths by first touch
};

ActiveSave* g_save = nullptr;

// A record as the journal holds it.
void AddRecord(std::string& out, char kind, const std::string& payload) {
  const size_t at = out.size();
  out.push_back(kind);
  Put32(out, uint32_t(payload.size()));
  out += payload;
  Put32(out, CheckSum(out.data() + at, out.size() - at));
}

// Appends records to the journal and flushes it to the disk: one write.
void Append(ActiveSave& s, const std::string& records) {
  if (records.empty()) return;
  if (!detail::MayWrite())
    throw EDatabaseError("Cannot write the save journal.\nFile: " + s.journalPath);
  if (!WriteAllAt(s.fd, s.end, records.data(), records.size()) || ::fdatasync(s.fd) != 0) {
    detail::NoteWriteFailure();
    // What was written of the records ends the journal: a check sum fails.
    throw EDatabaseError("Cannot write the save journal.\nFile: " + s.journalPath);
  }
  s.end += records.size();
}

// The file as the save found it; its record joins `records` the first time.
ActiveSave::Touched& Touch(ActiveSave& s, const std::string& path, std::string& records) {
  auto it = s.files.find(path);
  if (it != s.files.end()) return it->second;
  struct stat st {};
  bool existed = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::string payload(1, existed ? '\1' : '\0');
  Put64(payload, existed ? uint64_t(st.st_size) : 0);
  payload += path;
  AddRecord(records, 'F', payload);
  return s.files.emplace(path, ActiveSave::Touched{s.files.size(), existed, existed ? uint64_t(st.st_size) : 0, {}})
      .first->second;
}

// Keeps the bytes from before the save of [from, to) not kept yet.
void KeepRange(ActiveSave& s, const std::string& path, uint64_t from, uint64_t to) {
  const bool known = s.files.count(path) > 0;
  std::string records;
  ActiveSave::Touched& t = Touch(s, path, records);
  if (!known) s.order.push_back(path);
  to = std::min(to, t.size);
  if (!t.existed || from >= to) {
    try {
      Append(s, records);
    } catch (...) {
      s.files.erase(path);  // its record is not in the journal
      throw;
    }
    return;
  }
  // The gaps of [from, to) between the ranges kept.
  std::vector<std::pair<uint64_t, uint64_t>> gaps;
  uint64_t at = from;
  auto it = t.kept.upper_bound(from);
  if (it != t.kept.begin()) {
    auto prev = std::prev(it);
    if (prev->second > at) at = prev->second;
  }
  for (; at < to && it != t.kept.end() && it->first < to; ++it) {
    if (it->first > at) gaps.emplace_back(at, it->first);
    at = std::max(at, it->second);
  }
  if (at < to) gaps.emplace_back(at, to);
  if (gaps.empty()) return;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (!known) s.files.erase(path);
    throw EDatabaseError("Cannot read a file for the save journal.\nFile: " + path);
  }
  for (const auto& [a, b] : gaps) {
    std::string payload;
    Put32(payload, uint32_t(t.index));
    Put64(payload, a);
    size_t head = payload.size();
    payload.resize(head + size_t(b - a));
    size_t got = ReadAllAt(fd, a, payload.data() + head, size_t(b - a));
    // Bytes the file no longer has (cut by this save) were kept before the cut.
    payload.resize(head + got);
    if (got > 0) AddRecord(records, 'B', payload);
  }
  ::close(fd);
  try {
    Append(s, records);
  } catch (...) {
    if (!known) s.files.erase(path);
    throw;
  }
  for (const auto& [a, b] : gaps) t.kept[a] = b;
  // Joins neighbouring ranges.
  for (auto k = t.kept.begin(); k != t.kept.end();) {
    auto next = std::next(k);
    if (next != t.kept.end() && next->first <= k->second) {
      k->second = std::max(k->second, next->second);
      t.kept.erase(next);
    } else {
      k = next;
    }
  }
}

void TouchJournalTime(ActiveSave& s) { ::futimens(s.fd, nullptr); }

// Reopens the tables of the process in the folders of `paths`, dropping what
// they held: their files were put back under them.
void ReopenTables(const std::vector<std::string>& paths, const std::string& journal) {
  std::set<std::string> folders{fs::path(journal).parent_path().lexically_normal().string()};
  for (const std::string& p : paths) folders.insert(fs::path(p).parent_path().lexically_normal().string());
  Session().ReopenTables([&](const std::string& native) {
    return folders.count(fs::path(native).parent_path().lexically_normal().string()) > 0;
  });
}

std::function<void(const TRecovery&)>& Reporter() {
  static std::function<void(const TRecovery&)> reporter;
  return reporter;
}

}  // namespace

namespace detail {

void JournalBeforeWrite(const std::string& nativePath, uint64_t offset, uint64_t size) {
  if (!g_save || g_save->fd < 0) return;
  KeepRange(*g_save, nativePath, offset, offset + size);
  TouchJournalTime(*g_save);
}

void JournalBeforeTruncate(const std::string& nativePath, uint64_t newSize) {
  if (!g_save || g_save->fd < 0) return;
  KeepRange(*g_save, nativePath, newSize, UINT64_MAX);
  TouchJournalTime(*g_save);
}

void JournalBeforeReplace(const std::string& nativePath) {
  if (!g_save || g_save->fd < 0) return;
  KeepRange(*g_save, nativePath, 0, UINT64_MAX);
  TouchJournalTime(*g_save);
}

void NoteWriteFailure() {
  if (g_save) g_save->failed = true;
}

}  // namespace detail

TSaveJournal::TSaveJournal(const std::string& directory, const std::string& unit) {
  if (g_save) {
    ++g_save->depth;
    return;
  }
  std::string path = JournalPathOf(directory);
  if (detail::NativeExists(path)) {
    CheckUnfinishedSave(directory);
    if (detail::NativeExists(path))
      throw ELockError("An unfinished save of the directory is under way or was left behind.\nFile: " + path);
  }
  // Written and locked under a name of its own, then given the journal's
  // name: a journal under that name is always locked while its save runs.
  std::string fresh = path + ".~" + std::to_string(::getpid());
  int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw EDatabaseError("Cannot create the save journal.\nFile: " + path);
  auto save = std::make_unique<ActiveSave>();
  save->directory = directory;
  save->journalPath = path;
  save->unit = unit;
  save->fd = fd;
  auto fail = [&](const std::string& what) {
    ::close(fd);
    ::unlink(fresh.c_str());
    throw EDatabaseError(what + "\nFile: " + path);
  };
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) fail("Cannot lock the save journal.");
  try {
    std::string start;
    AddRecord(start, 'S', kMagic + unit);
    Append(*save, start);
  } catch (const EDatabaseError&) {
    fail("Cannot write the save journal.");
  }
  if (::link(fresh.c_str(), path.c_str()) != 0) fail("Another save of the directory is under way.");
  ::unlink(fresh.c_str());
  rtl::SyncFolderOf(path);
  save->depth = 1;
  outer_ = true;
  g_save = save.release();
}

TSaveJournal::~TSaveJournal() {
  if (done_) return;
  try {
    RollBack();
  } catch (...) {
    // The journal stays for the next opening of the directory.
  }
}

bool TSaveJournal::Active() { return g_save != nullptr; }

bool TSaveJournal::Failed() const { return g_save && g_save->failed; }

void TSaveJournal::Commit() {
  if (done_ || !g_save) return;
  if (!outer_) {
    done_ = true;
    --g_save->depth;
    return;
  }
  ActiveSave& s = *g_save;
  bool ok = !s.failed;
  std::set<std::string> folders;
  for (const std::string& p : s.order) {
    folders.insert(p);
    if (ok && detail::NativeExists(p)) ok = rtl::SyncFile(p);
  }
  for (const std::string& p : folders) rtl::SyncFolderOf(p);
  // Removing the journal is the save's last write: it marks the save done.
  if (ok) ok = detail::MayWrite() && ::unlink(s.journalPath.c_str()) == 0;
  if (!ok) {
    s.failed = true;
    const std::string journal = s.journalPath;
    RollBack();
    throw EDatabaseError("Cannot write the tables of the save.\nFile: " + journal);
  }
  rtl::SyncFolderOf(s.journalPath);
  ::close(s.fd);
  delete g_save;
  g_save = nullptr;
  done_ = true;
}

void TSaveJournal::RollBack() {
  if (done_ || !g_save) return;
  done_ = true;
  if (!outer_) {
    g_save->failed = true;
    --g_save->depth;
    return;
  }
  std::unique_ptr<ActiveSave> s(g_save);
  g_save = nullptr;
  std::string bytes;
  bool ok = ReadFd(s->fd, bytes);
  ParsedJournal j = ParseJournal(bytes);
  // The tables the process holds drop what they hold before their files
  // change under them.
  ok = ok && Restore(j);
  if (ok) {
    ::unlink(s->journalPath.c_str());
    rtl::SyncFolderOf(s->journalPath);
  }
  ::close(s->fd);
  ReopenTables(s->order, s->journalPath);
  if (!ok) throw EDatabaseError("Cannot put the tables back as before the save.\nFile: " + s->journalPath);
}

// Removes journals left while being started (a process that ended before
// its journal took its name): nothing was written under them.
static void RemoveUnstartedJournals(const std::string& journal) {
  const fs::path p(journal);
  const std::string prefix = p.filename().string() + ".~";
  std::error_code ec;
  for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

TRecovery RecoverUnfinishedSave(const std::string& directory) {
  TRecovery r;
  r.journal = JournalPathOf(directory);
  if (!g_save) RemoveUnstartedJournals(r.journal);
  if (g_save && g_save->journalPath == r.journal) return r;  // our own save under way
  int fd = ::open(r.journal.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return r;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    r.result = TRecoveryResult::InUse;
    return r;
  }
  std::string bytes;
  struct stat st {};
  bool read = ReadFd(fd, bytes) && ::fstat(fd, &st) == 0;
  ParsedJournal j = ParseJournal(bytes);
  r.unit = j.unit;
  // A save that had not touched a file yet.
  if (read && j.valid && j.files.empty()) {
    ::unlink(r.journal.c_str());
    ::close(fd);
    return r;
  }
  if (!read || !j.valid || !FilesAsLeft(j, MtimeNs(st))) {
    ::close(fd);
    r.result = j.valid && read ? TRecoveryResult::Changed : TRecoveryResult::Failed;
    return r;
  }
  std::vector<std::string> paths;
  for (const JournalFile& f : j.files) paths.push_back(f.path);
  if (!Restore(j)) {
    ::close(fd);
    r.result = TRecoveryResult::Failed;
    return r;
  }
  ::unlink(r.journal.c_str());
  rtl::SyncFolderOf(r.journal);
  ::close(fd);
  ReopenTables(paths, r.journal);
  r.result = TRecoveryResult::RolledBack;
  return r;
}

void SetUnfinishedSaveReporter(std::function<void(const TRecovery&)> reporter) { Reporter() = std::move(reporter); }

void CheckUnfinishedSave(const std::string& directory) {
  if (directory.empty()) return;
  TRecovery r = RecoverUnfinishedSave(directory);
  if (r.result == TRecoveryResult::Nothing || r.result == TRecoveryResult::InUse) return;
  // A journal left that cannot be put back is told of once per run.
  static std::set<std::string> told;
  if (r.result != TRecoveryResult::RolledBack && !told.insert(r.journal).second) return;
  if (Reporter()) Reporter()(r);
}

}  // namespace db
