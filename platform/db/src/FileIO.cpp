#include "FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <span>

#include "ErrorTexts.h"
#include "UnwrittenFile.h"
#include "db/Errors.h"
#include "db/SaveJournal.h"
#include "rtl/CodePage.h"
#include "rtl/FileEntries.h"
#include "rtl/FolderNames.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace db::detail {

namespace {

std::atomic<int64_t> g_writesLeft{-1};
std::atomic<int64_t> g_writesMade{0};
std::atomic<WriteFailure> g_failure{WriteFailure::AllLater};
std::string g_failFile;
WriteFailure g_failFileHow = WriteFailure::Once;

// The file of held writes: its path and the table or file an error names.
struct HeldFile {
  std::string path;
  std::string shown;
};

// A write held back by HeldWrites, made when the hold is written.
struct HeldWrite {
  enum Kind { At, Cut, Whole, New, Copy, Remove } kind;
  size_t file = 0;  // among the hold's files
  uint64_t offset = 0;
  std::string bytes;  // the bytes written, or the file copied (Copy)
  // An At write of a division of a routine, whose bytes a buffer of the
  // hold holds already, not copied: `size` bytes from `at` in the journal's
  // held records, or in the hold's spans.
  enum Source { Bytes, Journal, Spans } source = Bytes;
  size_t at = 0;
  size_t size = 0;
};

struct WriteHold {
  int depth = 0;
  bool active = false;  // a save was under way when the hold began
  std::vector<HeldWrite> writes;
  // The files of the writes: one for writes one after another to the same
  // file (a block file's blocks, the parts of a write).
  std::vector<HeldFile> files;
  // The writes being made and their files (their room kept from one hold
  // to the next).
  std::vector<HeldWrite> making;
  std::vector<HeldFile> makingFiles;
  // The bytes of the writes held as one over the pieces of a write that
  // lie close together (KeepAndHold): filled by a hold, kept until the next
  // one starts, their room kept from one hold to the next.
  std::string spans;
  // The writes at places of one file made one after another, and the
  // bytes of those made at once (HeldWrites::Write).
  std::vector<size_t> run;
  std::vector<std::string_view> parts;
};

WriteHold& Hold() {
  static thread_local WriteHold hold;
  return hold;
}

bool Holding() { return Hold().active; }

// The place among the hold's files of the file a write is held for.
size_t HeldFileOf(const std::string& path, const std::string& shown) {
  std::vector<HeldFile>& files = Hold().files;
  if (files.empty() || files.back().path != path || files.back().shown != shown) files.push_back({path, shown});
  return files.size() - 1;
}

void Held(HeldWrite::Kind kind, const std::string& path, const std::string& shown, uint64_t offset = 0,
          std::string bytes = {}) {
  const size_t file = HeldFileOf(path, shown);
  Hold().writes.push_back({kind, file, offset, std::move(bytes)});
}

// The parts of the write being held that the journal's records hold.
std::vector<TJournalPiece>& Pieces() {
  static thread_local std::vector<TJournalPiece> pieces;
  return pieces;
}

// The pages of the file system's cache: a write dirties each page it reaches.
constexpr uint64_t kPageBytes = 4096;

// Whether the bytes of a file between `end` (where one part of a write
// ends) and `next` (where the next begins) lie on pages the parts dirty
// anyway: a system call costs more than writing them again.
bool OnNeighbouringPages(uint64_t end, uint64_t next) { return next / kPageBytes <= (end - 1) / kPageBytes + 1; }

// A write of `size` bytes at `offset` of a file, kept in the journal first
// (JournalBeforeWrite); held, when writes are held (true), else left to the
// caller to make. A write of a routine's division that the journal's held
// records hold is held as the parts of it that change the file, made from
// those records; any other is held as a copy. Parts close together are
// held as one write over them, its bytes copied from the write's own: the
// bytes between them are those the write leaves as the file holds them (no
// write of the division before it changed them, and those after it are
// made after it), so the file ends the same and a write cut short leaves
// them as they were. So are the write's own ends near its first and last
// part: the held writes of a file that meet there are made as one.
bool KeepAndHold(const std::string& path, const std::string& shown, uint64_t offset, const char* data, size_t size) {
  std::vector<TJournalPiece>& pieces = Pieces();
  const bool parts = JournalBeforeWrite(path, offset, data, size, &pieces);
  if (!Holding()) return false;
  if (!parts) {
    Held(HeldWrite::At, path, shown, offset, std::string(data, size));
    return true;
  }
  const size_t file = HeldFileOf(path, shown);
  WriteHold& h = Hold();
  auto endOf = [](const TJournalPiece& p) { return p.offset + p.size; };
  for (size_t i = 0; i < pieces.size();) {
    size_t last = i;
    while (last + 1 < pieces.size() && OnNeighbouringPages(endOf(pieces[last]), pieces[last + 1].offset)) ++last;
    uint64_t from = pieces[i].offset;
    uint64_t to = endOf(pieces[last]);
    if (i == 0 && OnNeighbouringPages(offset + 1, from)) from = offset;
    if (last + 1 == pieces.size() && OnNeighbouringPages(to, offset + size - 1)) to = offset + size;
    HeldWrite w{HeldWrite::At, file, from, {}};
    if (last == i && from == pieces[i].offset && to == endOf(pieces[i])) {
      w.source = HeldWrite::Journal;
      w.at = pieces[i].at;
      w.size = pieces[i].size;
    } else {
      w.source = HeldWrite::Spans;
      w.at = h.spans.size();
      w.size = size_t(to - from);
      h.spans.append(data + (from - offset), w.size);
    }
    h.writes.push_back(std::move(w));
    i = last + 1;
  }
  return true;
}

// A write of a table that failed, with the system's reason (`error`, 0 for
// none): one refused for lack of permission carries the read-only code, so
// that the user is told the table may only be read.
[[noreturn]] void CannotWrite(const std::string& shown, int error) {
  const bool denied = error == EACCES || error == EPERM || error == EROFS;
  throw EDatabaseError("Cannot write table" + (error != 0 ? ": " + std::string(std::strerror(error)) : "") +
                           ".\nTable: " + shown,
                       denied ? DbError::ReadOnly : DbError::General);
}

// A file of the folder that is a link or a special file: refused, naming it
// (`shown`: "Table: <name>" or "File: <path>"); a save under way cannot be
// whole and fails.
[[noreturn]] void Refuse(const std::string& shown) {
  NoteWriteFailure();
  throw ENotRegularFile("Not a regular file.\n" + shown);
}

[[noreturn]] void RefuseNotRegular(const std::string& nativePath) { Refuse("File: " + rtl::Utf8ToCp1250(nativePath)); }

}  // namespace

bool WriteAllAt(int fd, uint64_t offset, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, data + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool WritePartsAt(int fd, uint64_t offset, std::span<const std::string_view> parts) {
  size_t part = 0;  // the first part not written whole
  size_t into = 0;  // the bytes of it written
  for (;;) {
    // As many parts as one write takes; what a write cut short leaves goes
    // on with the next.
    iovec vec[64];
    int count = 0;
    for (size_t k = part; k < parts.size() && size_t(count) < std::size(vec); ++k) {
      const size_t skip = k == part ? into : 0;
      if (parts[k].size() > skip) vec[count++] = {const_cast<char*>(parts[k].data() + skip), parts[k].size() - skip};
    }
    if (count == 0) return true;
    ssize_t n = 0;
    do n = ::pwritev(fd, vec, count, off_t(offset));
    while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    offset += uint64_t(n);
    for (size_t left = size_t(n); left > 0;) {
      const size_t rest = parts[part].size() - into;
      if (left < rest) {
        into += left;
        left = 0;
      } else {
        left -= rest;
        ++part;
        into = 0;
      }
    }
  }
}

bool WritePartsAt(int fd, uint64_t offset, std::initializer_list<std::string_view> parts) {
  return WritePartsAt(fd, offset, std::span<const std::string_view>(parts.begin(), parts.size()));
}

HeldWrites::HeldWrites() {
  WriteHold& h = Hold();
  if (h.depth++ > 0 || !SaveUnderWay()) return;
  owner_ = true;
  h.active = true;
  h.writes.clear();
  h.files.clear();
  h.spans.clear();
  HoldJournalSyncs();
}

HeldWrites::~HeldWrites() {
  WriteHold& h = Hold();
  --h.depth;
  if (!owner_) return;
  h.active = false;
  if (!h.writes.empty()) NoteWriteFailure();  // asked for and never made
  h.writes.clear();
  h.files.clear();
  DropHeldJournal();
}

void HeldWrites::Write() {
  if (!owner_) return;
  owner_ = false;
  WriteHold& h = Hold();
  h.active = false;
  std::vector<HeldWrite>& writes = h.making;
  std::vector<HeldFile>& files = h.makingFiles;
  writes.swap(h.writes);
  files.swap(h.files);
  h.writes.clear();
  h.files.clear();
  struct Made {
    std::vector<HeldWrite>& writes;
    std::vector<HeldFile>& files;
    ~Made() {
      writes.clear();
      files.clear();
    }
  } made{writes, files};
  WriteHeldJournal();
  const char* journal = HeldJournalRecords();
  // The files written, each opened once: through the descriptor the save
  // holds for it, else opened here for this hold (closed at its end).
  struct Opened {
    int fd;
    bool own;
  };
  std::map<std::string, Opened> open;
  auto closeOne = [&](const std::string& path) {
    SaveFileReplaced(path);
    auto it = open.find(path);
    if (it == open.end()) return;
    if (it->second.own) ::close(it->second.fd);
    open.erase(it);
  };
  auto opened = [&](const std::string& path) {
    auto it = open.find(path);
    if (it != open.end()) return it->second.fd;
    Opened o{SaveFileDescriptor(path), false};
    if (o.fd < 0) o = {rtl::OpenRegularFile(path, O_WRONLY), true};
    if (o.fd >= 0) open.emplace(path, o);
    return o.fd;
  };
  // The bytes of a write as held (the journal's records are there once
  // appended).
  auto hasBytes = [&](const HeldWrite& w) { return w.source != HeldWrite::Journal || journal != nullptr; };
  auto bytesOf = [&](const HeldWrite& w) -> std::string_view {
    switch (w.source) {
      case HeldWrite::Bytes: return w.bytes;
      case HeldWrite::Journal: return std::string_view(journal + w.at, w.size);
      case HeldWrite::Spans: return std::string_view(h.spans).substr(w.at, w.size);
    }
    return {};
  };
  const HeldFile* failed = nullptr;
  int failure = 0;  // the system's reason
  for (size_t i = 0; i < writes.size(); ++i) {
    const HeldWrite& w = writes[i];
    const HeldFile& file = files[w.file];
    const std::string& path = file.path;
    if (w.kind == HeldWrite::Remove) {
      closeOne(path);
      std::error_code ec;
      fs::remove(path, ec);
      continue;
    }
    if (w.kind == HeldWrite::At) {
      // This write and those after it at places of the same file, made in
      // the order of their places where none overlaps another (the file
      // ends the same, and the journal puts it back or writes it again from
      // any of them made); those that go on where one ends, as one write.
      std::vector<size_t>& run = h.run;
      run.clear();
      for (size_t k = i; k < writes.size() && writes[k].kind == HeldWrite::At && writes[k].file == w.file; ++k)
        run.push_back(k);
      i = run.back();
      auto sizeOf = [&](size_t k) { return writes[k].source == HeldWrite::Bytes ? writes[k].bytes.size() : writes[k].size; };
      std::sort(run.begin(), run.end(), [&](size_t a, size_t b) {
        return std::pair(writes[a].offset, a) < std::pair(writes[b].offset, b);
      });
      for (size_t k = 1; k < run.size(); ++k) {
        if (writes[run[k - 1]].offset + sizeOf(run[k - 1]) > writes[run[k]].offset) {
          std::sort(run.begin(), run.end());
          break;
        }
      }
      for (size_t k = 0; k < run.size() && !failed;) {
        const HeldWrite& first = writes[run[k]];
        std::vector<std::string_view>& parts = h.parts;
        parts.clear();
        for (uint64_t end = first.offset; k < run.size() && writes[run[k]].offset == end && hasBytes(writes[run[k]]); ++k) {
          parts.push_back(bytesOf(writes[run[k]]));
          end += parts.back().size();
        }
        // A routine's division keeps the write (its journal holds it).
        if (!parts.empty() && KeepWriteInRoutine(path, first.offset, parts)) continue;
        if (!JournalTimeBeforeWrite() || !MayWriteTo(path)) {
          failure = errno;
          failed = &file;
          break;
        }
        const int fd = opened(path);
        if (parts.empty() || fd < 0 || !WritePartsAt(fd, first.offset, parts)) {
          failure = parts.empty() ? 0 : errno;
          NoteWriteFailure();
          failed = &file;
        }
      }
      if (failed) break;
      continue;
    }
    if (w.kind == HeldWrite::Cut && KeepCutInRoutine(path, w.offset)) continue;
    if (!JournalTimeBeforeWrite() || !MayWriteTo(path)) {
      failure = errno;
      failed = &file;
      break;
    }
    bool ok = false;
    switch (w.kind) {
      case HeldWrite::At: break;
      case HeldWrite::Cut: {
        int fd = opened(path);
        ok = fd >= 0 && ::ftruncate(fd, off_t(w.offset)) == 0;
        break;
      }
      case HeldWrite::Whole: {
        closeOne(path);
        const std::string tmp = path + ".~tmp";
        std::error_code ec;
        ok = rtl::WriteNewFile(tmp, w.bytes) && (fs::rename(tmp, path, ec), !ec);
        if (!ok) fs::remove(tmp, ec);
        break;
      }
      case HeldWrite::New: {
        closeOne(path);
        ok = rtl::WriteNewFile(path, w.bytes);
        break;
      }
      case HeldWrite::Copy: {
        closeOne(path);
        ok = rtl::CopyRegularFile(w.bytes, path);
        break;
      }
      case HeldWrite::Remove: break;
    }
    if (!ok) {
      failure = errno;
      NoteWriteFailure();
      failed = &file;
      break;
    }
  }
  for (const auto& [path, o] : open)
    if (o.own) ::close(o.fd);
  if (failed) CannotWrite(failed->shown, failure);
}

bool PutInPlace(const std::string& nativeNew, const std::string& nativeTarget) {
  if (!SaveUnderWay()) return rtl::ReplaceFileSynced(nativeNew, nativeTarget);
  std::error_code ec;
  fs::rename(nativeNew, nativeTarget, ec);
  return !ec;
}

bool MayWrite() {
  ++g_writesMade;
  int64_t left = g_writesLeft.load();
  while (left >= 0) {
    if (left == 0) {
      const WriteFailure how = g_failure.load();
      switch (how) {
        case WriteFailure::EndProcess: ::_exit(kEndedAtWriteStatus);
        case WriteFailure::Once:
        case WriteFailure::Denied: g_writesLeft = -1; break;
        case WriteFailure::AllLater: break;
      }
      NoteWriteFailure();
      // The system's reason for the failure, as the caller reads it.
      errno = how == WriteFailure::Denied ? EACCES : 0;
      return false;
    }
    if (g_writesLeft.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}

bool MayWriteTo(const std::string& nativePath) {
  if (!g_failFile.empty() && fs::path(nativePath).filename().string() == g_failFile) {
    // The first write of the file named is made to fail.
    g_failFile.clear();
    FailWritesAfter(0, g_failFileHow);
  }
  return MayWrite();
}

void FailWritesOf(const std::string& fileName, WriteFailure how) {
  g_failFile = fileName;
  g_failFileHow = how;
}

void FailWritesAfter(int64_t writes, WriteFailure how) {
  if (writes < 0) g_failFile.clear();
  g_failure = how;
  g_writesLeft = writes;
}

int64_t WritesCounted() { return g_writesMade.load(); }

LockedFile::~LockedFile() { Close(); }

void LockedFile::Open(const std::string& nativePath, const std::string& shownName, OpenMode& mode) {
  Close();
  shown_ = shownName;
  native_ = nativePath;
  int flags = mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR;
  bool refused = false;
  fd_ = rtl::OpenRegularFile(nativePath, flags, &refused);
  if (fd_ < 0 && mode == OpenMode::Shared && (errno == EACCES || errno == EROFS)) {
    fd_ = rtl::OpenRegularFile(nativePath, O_RDONLY, &refused);
    if (fd_ >= 0) mode = OpenMode::ReadOnly;
  }
  if (refused)
    Refuse("Table: " + shownName);
  if (fd_ < 0 && mode != OpenMode::ReadOnly && (errno == EACCES || errno == EROFS))
    throw EDatabaseError("Table is read-only.\nTable: " + shownName, DbError::ReadOnly);
  if (fd_ < 0) throw EDatabaseError("Cannot open table: " + std::string(std::strerror(errno)) + ".\nTable: " + shownName);
  int op = (mode == OpenMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  if (::flock(fd_, op) != 0) {
    ::close(fd_);
    fd_ = -1;
    throw ELockError(mode == OpenMode::Exclusive ? "Table is busy.\nTable: " + shownName
                                                 : "Table is locked by another user.\nTable: " + shownName);
  }
}

void LockedFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string LockedFile::ReadAll() const {
  std::string out;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw EDatabaseError("Cannot read table.\nTable: " + shown_);
  if (const UnwrittenFile* u = UnwrittenOf(native_)) {
    out.resize(size_t(u->Size(uint64_t(st.st_size))));
    const int64_t got = u->Read(fd_, uint64_t(st.st_size), 0, out.data(), out.size());
    out.resize(got < 0 ? 0 : size_t(got));
    return out;
  }
  out.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, off_t(done));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      out.resize(done);
      break;
    }
    done += size_t(n);
  }
  return out;
}

uint64_t LockedFile::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw EDatabaseError("Cannot read table.\nTable: " + shown_);
  const UnwrittenFile* u = UnwrittenOf(native_);
  return u ? u->Size(uint64_t(st.st_size)) : uint64_t(st.st_size);
}

namespace {

uint64_t NextDataOf(int fd, uint64_t offset, uint64_t end) {
  if (offset >= end) return end;
  const off_t at = ::lseek(fd, off_t(offset), SEEK_DATA);
  // ENXIO: nothing but a hole from there to the end of the file; a file
  // system that does not tell holes has data everywhere.
  if (at < 0) return errno == ENXIO ? end : offset;
  return std::min<uint64_t>(uint64_t(at), end);
}

}  // namespace

size_t ReadAllAt(int fd, uint64_t offset, char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, out + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

uint64_t LockedFile::NextData(uint64_t offset, uint64_t end) const {
  // Writes a routine keeps of the file: data everywhere.
  if (UnwrittenOf(native_)) return std::min(offset, end);
  return NextDataOf(fd_, offset, end);
}

PartReader::PartReader(const std::string& nativePath) : native_(nativePath) {
  bool refused = false;
  fd_ = rtl::OpenRegularFile(nativePath, O_RDONLY, &refused);
  if (refused) RefuseNotRegular(nativePath);
  struct stat st {};
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) disk_ = size_ = uint64_t(st.st_size);
  if (const UnwrittenFile* u = fd_ >= 0 ? UnwrittenOf(native_) : nullptr) size_ = u->Size(disk_);
}

PartReader::~PartReader() {
  if (fd_ >= 0) ::close(fd_);
}

void PartReader::ReadAt(uint64_t offset, size_t size, std::string& out) const {
  out.resize(size_t(std::min<uint64_t>(size, offset < size_ ? size_ - offset : 0)));
  if (const UnwrittenFile* u = UnwrittenOf(native_)) {
    const int64_t got = u->Read(fd_, disk_, offset, out.data(), out.size());
    out.resize(got < 0 ? 0 : size_t(got));
    return;
  }
  out.resize(ReadAllAt(fd_, offset, out.data(), out.size()));
}

uint64_t PartReader::NextData(uint64_t offset, uint64_t end) const {
  if (UnwrittenOf(native_)) return std::min(offset, end);
  return NextDataOf(fd_, offset, end);
}

size_t LockedFile::ReadInto(uint64_t offset, char* out, size_t size) const {
  if (const UnwrittenFile* u = UnwrittenOf(native_)) {
    struct stat st {};
    const int64_t got = ::fstat(fd_, &st) == 0 ? u->Read(fd_, uint64_t(st.st_size), offset, out, size) : -1;
    if (got < 0) throw EDatabaseError("Cannot read table: " + std::string(std::strerror(errno)) + ".\nTable: " + shown_);
    return size_t(got);
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd_, out + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EDatabaseError("Cannot read table: " + std::string(std::strerror(errno)) + ".\nTable: " + shown_);
    if (n == 0) break;
    done += size_t(n);
  }
  return done;
}

void LockedFile::ReadAt(uint64_t offset, size_t size, std::string& out) const {
  out.resize(size);
  out.resize(ReadInto(offset, out.data(), size));
}

void LockedFile::WriteAt(uint64_t offset, const char* data, size_t size) {
  if (KeepAndHold(native_, shown_, offset, data, size)) return;
  const std::string_view part(data, size);
  if (KeepWriteInRoutine(native_, offset, std::span(&part, 1))) return;
  if (!MayWriteTo(native_)) CannotWrite(shown_, errno);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd_, data + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      NoteWriteFailure();
      CannotWrite(shown_, error);
    }
    done += size_t(n);
  }
}

void LockedFile::Truncate(uint64_t size) {
  if (!JournalBeforeTruncate(native_, size)) return;
  if (Holding()) return Held(HeldWrite::Cut, native_, shown_, size);
  if (KeepCutInRoutine(native_, size)) return;
  if (!MayWriteTo(native_)) CannotWrite(shown_, errno);
  if (::ftruncate(fd_, off_t(size)) != 0) {
    const int error = errno;
    NoteWriteFailure();
    CannotWrite(shown_, error);
  }
}

void LockedFile::Sync() {
  if (fd_ >= 0) rtl::SyncDescriptor(fd_, true);
}

std::string CompanionPath(const std::string& nativeTablePath, const std::string& ext) {
  fs::path p(nativeTablePath);
  fs::path dir = p.parent_path();
  std::string stem = p.stem().string();
  // A new companion takes the letter case of the table's own extension.
  std::string tableExt = p.extension().string();
  bool lower = !tableExt.empty() && std::islower(static_cast<unsigned char>(tableExt.back()));
  std::string e = ext;
  for (auto& c : e) c = char(lower ? std::tolower(static_cast<unsigned char>(c)) : std::toupper(static_cast<unsigned char>(c)));
  // The names a companion is written under tried first; the folder is
  // listed (once for the open) only when neither stands there.
  std::string other = ext;
  for (auto& c : other) c = char(lower ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
  std::string found = rtl::EntryNamedNoCase(dir.string(), std::vector<std::string>{stem + e, stem + other});
  return (dir / (found.empty() ? stem + e : found)).string();
}

bool NativeExists(const std::string& nativePath) {
  std::error_code ec;
  return fs::is_regular_file(nativePath, ec);
}

bool WriteWhole(const std::string& nativePath, const std::string& bytes) {
  // A new file renamed over the old one: an interrupted write leaves the old
  // file, and a failed one leaves no temporary file behind.
  if (rtl::EntryKindAt(nativePath) == rtl::EntryKind::Other) RefuseNotRegular(nativePath);
  std::string tmp = nativePath + ".~tmp";
  JournalBeforeReplace(tmp, nullptr);
  JournalBeforeReplace(nativePath, &bytes);
  if (Holding()) {
    Held(HeldWrite::Whole, nativePath, nativePath, 0, bytes);
    return true;
  }
  bool ok = MayWriteTo(nativePath);
  if (ok) {
    ok = rtl::WriteNewFile(tmp, bytes);
    if (!ok) NoteWriteFailure();
  }
  if (ok) {
    ok = PutInPlace(tmp, nativePath);
    if (!ok) NoteWriteFailure();
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

namespace {

// A new file made by `make` now, or, while a save holds its writes, made
// when they are written (of `held`: the bytes, or the file copied; `after`
// the bytes, when known).
bool MakeNew(const std::string& nativePath, HeldWrite::Kind kind, const std::string& held, const std::string* after,
             const std::function<bool()>& make) {
  JournalBeforeReplace(nativePath, after);
  if (Holding()) {
    Held(kind, nativePath, nativePath, 0, held);
    return true;
  }
  bool ok = MayWriteTo(nativePath);
  if (ok) {
    ok = make();
    if (!ok) NoteWriteFailure();
  }
  return ok;
}

}  // namespace

bool WriteNew(const std::string& nativePath, const std::string& bytes) {
  return MakeNew(nativePath, HeldWrite::New, bytes, &bytes, [&] { return rtl::WriteNewFile(nativePath, bytes); });
}

bool CopyNew(const std::string& nativeFrom, const std::string& nativePath) {
  if (rtl::EntryKindAt(nativeFrom) == rtl::EntryKind::Other) RefuseNotRegular(nativeFrom);
  if (RoutineSaveUnderWay()) {
    // The journal of a routine's division holds the copy's bytes, and the
    // copy is made of those same bytes.
    std::string bytes;
    if (!ReadWhole(nativeFrom, bytes, kMaxJournalBytes)) {
      NoteWriteFailure();
      return false;
    }
    return WriteNew(nativePath, bytes);
  }
  return MakeNew(nativePath, HeldWrite::Copy, nativeFrom, nullptr,
                 [&] { return rtl::CopyRegularFile(nativeFrom, nativePath); });
}

bool WriteInPlace(const std::string& nativePath, uint64_t expectedSize, const WriteParts& parts, uint64_t finalSize) {
  InPlaceFile f;
  return f.Write(nativePath, expectedSize, parts, finalSize);
}

void InPlaceFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
  size_ = kUnknown;
}

bool InPlaceFile::Write(const std::string& nativePath, uint64_t expectedSize, const WriteParts& parts,
                        uint64_t finalSize) {
  if (fd_ >= 0 && path_ != nativePath) Close();
  if (fd_ < 0) {
    // A link or a special file is not written here; the whole-file write
    // the caller falls back to refuses it.
    fd_ = rtl::OpenRegularFile(nativePath, O_WRONLY);
    if (fd_ < 0) return false;
    path_ = nativePath;
  }
  // Checked when first written through this object (and after a failed
  // write); from then on the file is held as the table's own file is, at the
  // size this object left it.
  bool ok = size_ == expectedSize;
  if (!ok) {
    struct stat st {};
    ok = ::fstat(fd_, &st) == 0 && st.st_nlink > 0;
    if (ok) {
      const UnwrittenFile* u = UnwrittenOf(nativePath);
      ok = (u ? u->Size(uint64_t(st.st_size)) : uint64_t(st.st_size)) == expectedSize;
    }
  }
  size_ = kUnknown;  // unknown until the writes are done
  for (size_t i = 0; ok && i < parts.size(); ++i) {
    const auto& [offset, data] = parts[i];
    if (KeepAndHold(nativePath, nativePath, offset, data.data(), data.size())) continue;
    if (KeepWriteInRoutine(nativePath, offset, std::span(&data, 1))) continue;
    if (!MayWriteTo(nativePath)) {
      ok = false;
      break;
    }
    size_t done = 0;
    while (ok && done < data.size()) {
      ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        NoteWriteFailure();
      } else {
        done += size_t(n);
      }
    }
  }
  uint64_t size = expectedSize;
  for (const auto& [offset, data] : parts) size = std::max<uint64_t>(size, offset + data.size());
  if (ok && finalSize != UINT64_MAX && finalSize < size) {
    if (JournalBeforeTruncate(nativePath, finalSize)) {
      if (Holding()) Held(HeldWrite::Cut, nativePath, nativePath, finalSize);
      else if (!KeepCutInRoutine(nativePath, finalSize)) {
        ok = MayWriteTo(nativePath);
        if (ok && ::ftruncate(fd_, off_t(finalSize)) != 0) {
          ok = false;
          NoteWriteFailure();
        }
      }
    }
    size = finalSize;
  }
  if (!ok) Close();
  else size_ = size;
  return ok;
}

namespace {

// Reads up to `most` bytes from the start of a regular file, when `fits`
// accepts its size (nothing is read otherwise: `unfit` is set).
bool ReadStartIf(const std::string& nativePath, std::string& bytes, uint64_t most,
                 const std::function<bool(uint64_t)>& fits, bool* unfit) {
  if (unfit) *unfit = false;
  bytes.clear();
  bool refused = false;
  int fd = rtl::OpenRegularFile(nativePath, O_RDONLY, &refused);
  if (refused) RefuseNotRegular(nativePath);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // The file as the writes a routine keeps of it leave it.
  const UnwrittenFile* u = ok ? UnwrittenOf(nativePath) : nullptr;
  const uint64_t size = u ? u->Size(uint64_t(st.st_size)) : uint64_t(st.st_size);
  if (ok && !fits(size)) {
    if (unfit) *unfit = true;
    ok = false;
  }
  bytes.resize(ok ? size_t(std::min<uint64_t>(size, most)) : 0);
  size_t done = 0;
  if (ok && u) {
    const int64_t got = u->Read(fd, uint64_t(st.st_size), 0, bytes.data(), bytes.size());
    ok = got >= 0;
    done = ok ? size_t(got) : 0;
  }
  while (ok && !u && done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    done += size_t(n);
  }
  bytes.resize(ok ? done : 0);
  ::close(fd);
  return ok;
}

}  // namespace

bool ReadWhole(const std::string& nativePath, std::string& bytes, uint64_t bound, bool* tooLarge) {
  return ReadStartIf(nativePath, bytes, UINT64_MAX, [&](uint64_t size) { return size <= bound; }, tooLarge);
}

bool ReadWholeOfSize(const std::string& nativePath, uint64_t size, std::string& bytes) {
  return ReadStartIf(nativePath, bytes, UINT64_MAX, [&](uint64_t found) { return found == size; }, nullptr);
}

bool ReadStart(const std::string& nativePath, size_t most, std::string& bytes) {
  return ReadStartIf(nativePath, bytes, most, [](uint64_t) { return true; }, nullptr);
}

void RemoveNative(const std::string& nativePath) {
  std::error_code ec;
  if (!fs::exists(nativePath, ec)) return;
  JournalBeforeReplace(nativePath, nullptr);
  if (Holding()) return Held(HeldWrite::Remove, nativePath, nativePath);
  fs::remove(nativePath, ec);
}

}  // namespace db::detail
