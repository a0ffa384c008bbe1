// The save journal (db/SaveJournal.h) and the hooks the file layer calls
// before each write.
//
// The journal file, SXJOURNAL.JNL in the folder of the tables it guards, is
// a run of records, each: its kind (one byte), the length of its payload
// (four bytes, little-endian), the payload, and a check sum of the kind,
// length and payload (four bytes, little-endian). The start record's sum is
// FNV-1a, byte by byte, in every format; its first ten bytes name the format
// and with it the sum of the records after it: the lane sum (LaneSum) in
// the formats written now ("SXJOURNAL4" a save, "SXJOURNAL5" a routine),
// FNV-1a in those before them ("SXJOURNAL1" and "SXJOURNAL2" a save,
// "SXJOURNAL3" a routine), which a journal left by an earlier version may
// have and which recovery reads as ever. The records of a save:
//   'S' "SXJOURNAL4" and the unit's words ("oddělení 2"): the start;
//   'F' whether the file existed (one byte), its size before the save (eight
//       bytes) and its bare name within the folder: a file the save touches,
//       numbered from 0 in the order of these records;
//   'B' the file's number (four bytes), an offset (eight bytes) and at most
//       kMaxImageBytes bytes the file held there before the save; each range
//       of a file is kept once, and only below the size the file had.
// A record cut short (the process ended while appending it) ends the
// journal, and the write it was to guard never happened.
//
// The journal of a routine (TSaveRoutine) starts with 'S' "SXJOURNAL5" and
// the routine's words; when the routine names the parts it means to write,
//   'P' each part in the routine's order: its state (one byte: 0 still to
//       be written, 1 refused, 2 written into the tables at a checkpoint),
//       the length of its words (two bytes) and its words; one record of
//       at most kMaxImageBytes, before any division. A checkpoint writes it
//       again in place (its length stays), the parts committed since marked
//       written, and only then cuts the divisions off the journal;
// followed by its divisions, one after another, each:
//   'D' the division's words ("kopie oddělení 7"): its first record;
//   'F' and 'B' as in a save, the files numbered from 0 within the division
//       and their sizes as the division found them (after the divisions
//       before it); the writes of the append that carries the commit record
//       keep no 'B': they are made only once it is on the disk, and a
//       division committed is written again, never put back, by recovery;
//   'A' the file's number, an offset and at most kMaxImageBytes bytes the
//       division wrote there, in the order the writes are made; never past
//       the end the records before leave the file at (a gap is written as
//       zeros), so a file grows only by bytes the journal holds;
//   'Z' the file's number and the size it is cut to (never grown);
//   'X' the file's number: the file is removed (or renamed away);
//   'C' empty: the commit. A division whose commit record is on the disk is
//       saved: recovery writes its 'A', 'Z' and 'X' records into the files
//       again. Only the last division may lack it; that one is put back
//       from its 'B' records. A division put back in the process is cut off
//       the journal once its files are on the disk as before it.
//
// A journal found in a data directory is input like any other file there:
// copied, moved, damaged or crafted. Recovery resolves the names against the
// folder where the journal lies and refuses, touching nothing, a journal
// that breaks any rule the writer keeps (a journal of the first format,
// which held full paths, is taken only where every path lies in the
// journal's own folder). Among them:
//   - it touches only the files of tables (TableFile::FamilyFiles, and the
//     names they are written under before they take their own), each a
//     regular file of that folder of one name (never a link, never a file
//     with hard links elsewhere);
//   - the bytes of its records are data of the journal's file: a record
//     lying in a hole, or a hole with data after it, refuses the journal (a
//     hole that runs to the end is where an append cut short ended);
//   - it never makes a file longer than the bytes the file has and those
//     the journal holds for it: the size an 'F' record says a file had is
//     at most where the file's bytes now and the journal's images of it
//     reach without a gap (a committed division's tables wait for the
//     routine's checkpoint, so a later division may claim a size only the
//     journal holds), an 'A' starts at most at the end the records before
//     it leave the file at, and a 'Z' never grows it;
//   - the words of 'S', 'D' and each part of 'P' are at most kMaxWords
//     bytes, and a 'P' holds whole parts of a known state.
// The writer keeps the same rules before it writes, so a save never leaves a
// journal that recovery would refuse.
#include "db/SaveJournal.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "Drivers.h"
#include "FileIO.h"
#include "UnwrittenFile.h"
#include "db/DeferredFlush.h"
#include "db/Errors.h"
#include "db/Session.h"
#include "rtl/Files.h"
#include "rtl/FolderNames.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace db {

namespace {

// A file written later than the journal was last touched by more than this
// was written after the save stopped, by someone else.
constexpr int64_t kClockSlackNs = 2'000'000'000;
constexpr uint32_t kMaxPayload = kMaxImageBytes + 12;
// The words of a division at most.
constexpr size_t kMaxWords = 1024;

// The check sum of a record (its kind, length and payload).
using RecordSum = uint32_t (*)(const char* p, size_t n);

// FNV-1a: the sum of every start record, and of the records of the formats
// before the lane sum.
uint32_t FnvSum(const char* p, size_t n) {
  uint32_t h = 2166136261u;
  auto step = [&h](char c) { h = (h ^ uint8_t(c)) * 16777619u; };
  size_t i = 0;
  // Eight bytes a round, one after another as below: the loop's own work
  // once for them.
  for (; i + 8 <= n; i += 8) {
    step(p[i]);
    step(p[i + 1]);
    step(p[i + 2]);
    step(p[i + 3]);
    step(p[i + 4]);
    step(p[i + 5]);
    step(p[i + 6]);
    step(p[i + 7]);
  }
  for (; i < n; ++i) step(p[i]);
  return h;
}

// Eight bytes as a little-endian number.
uint64_t Word(const char* p) {
  uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, p, 8);
  } else {
    for (int k = 7; k >= 0; --k) w = (w << 8) | uint8_t(p[k]);
  }
  return w;
}

// The sum of the records after the start record in the formats written
// now. The record's eight-byte words (little-endian) go to four lanes in
// turn (word i to lane i % 4), which start as 1, 2, 3 and 4; a lane takes
// a word w as l = rotl((l ^ w) * kLaneFactor, 31). The four lanes, then the
// bytes after the last whole word (a word of them, zeros above) are taken
// the same way into one value that starts as the record's length; that value
// is mixed (h ^= h >> 33, h *= kMix1, h ^= h >> 33, h *= kMix2, h ^= h >> 33)
// and its two halves xored give the sum. The lanes do not wait for one
// another, so four multiplies run at once where FNV-1a waits for each byte's.
uint32_t LaneSum(const char* p, size_t n) {
  constexpr uint64_t kLaneFactor = 0x9e3779b97f4a7c15u;
  constexpr uint64_t kMix1 = 0xff51afd7ed558ccdu, kMix2 = 0xc4ceb9fe1a85ec53u;
  auto take = [](uint64_t l, uint64_t w) { return std::rotl((l ^ w) * kLaneFactor, 31); };
  uint64_t l0 = 1, l1 = 2, l2 = 3, l3 = 4;
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    l0 = take(l0, Word(p + i));
    l1 = take(l1, Word(p + i + 8));
    l2 = take(l2, Word(p + i + 16));
    l3 = take(l3, Word(p + i + 24));
  }
  if (i + 8 <= n) l0 = take(l0, Word(p + i)), i += 8;
  if (i + 8 <= n) l1 = take(l1, Word(p + i)), i += 8;
  if (i + 8 <= n) l2 = take(l2, Word(p + i)), i += 8;
  uint64_t tail = 0;
  for (size_t k = 0; i + k < n; ++k) tail |= uint64_t(uint8_t(p[i + k])) << (8 * k);
  uint64_t h = take(take(take(take(take(uint64_t(n), l0), l1), l2), l3), tail);
  h ^= h >> 33;
  h *= kMix1;
  h ^= h >> 33;
  h *= kMix2;
  h ^= h >> 33;
  return uint32_t(h) ^ uint32_t(h >> 32);
}

// The formats of a journal, by the first bytes of its start record.
struct Format {
  const char* magic;
  bool routine;    // a routine's divisions (else a save)
  bool fullPaths;  // the first: files named by their full paths
  RecordSum sum;   // of the records after the start record
};
constexpr size_t kMagicLength = 10;
constexpr Format kFormats[] = {
    {"SXJOURNAL1", false, true, FnvSum},  {"SXJOURNAL2", false, false, FnvSum}, {"SXJOURNAL3", true, false, FnvSum},
    {"SXJOURNAL4", false, false, LaneSum}, {"SXJOURNAL5", true, false, LaneSum},
};
static_assert(std::all_of(std::begin(kFormats), std::end(kFormats),
                          [](const Format& f) { return std::char_traits<char>::length(f.magic) == kMagicLength; }));
// The formats written now, and the sum of their records.
constexpr const Format& kSaveFormat = kFormats[3];
constexpr const Format& kRoutineFormat = kFormats[4];
constexpr RecordSum kWrittenSum = kSaveFormat.sum;
static_assert(kRoutineFormat.sum == kWrittenSum, "the formats written now sum their records alike");

// The format a start record's payload names; nullptr for none we know.
const Format* FormatOf(const std::string& payload) {
  for (const Format& f : kFormats)
    if (payload.compare(0, kMagicLength, f.magic) == 0) return &f;
  return nullptr;
}

// `v` appended as `N` little-endian bytes, in one append.
template <int N>
void PutLe(std::string& b, uint64_t v) {
  char bytes[N];
  for (int i = 0; i < N; ++i) bytes[i] = char((v >> (8 * i)) & 0xff);
  b.append(bytes, N);
}
void Put32(std::string& b, uint32_t v) { PutLe<4>(b, v); }
void Put64(std::string& b, uint64_t v) { PutLe<8>(b, v); }
uint64_t Get64(std::string_view b, size_t o) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(b[o + size_t(i)]);
  return v;
}

using detail::ReadAllAt;
using detail::WriteAllAt;

std::string FolderOf(const std::string& directory) {
  std::string dir = rtl::LocalPath(directory);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? "." : dir;
}

// The journal's path in a folder as FolderOf gives it.
std::string JournalPathIn(const std::string& folder) { return (fs::path(folder) / kSaveJournalName).string(); }

// A folder as the file system knows it, however its path is spelled.
struct FolderId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FolderId&) const = default;
};

bool IdOf(const std::string& folder, FolderId& id) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

// The journal's own names: the journal and the names it is started under.
bool IsJournalName(const std::string& name) {
  const std::string upper = rtl::UpperCase(name);
  const std::string own = kSaveJournalName;
  return upper == own || upper.starts_with(own + ".~");
}

// A plain name of a file of the folder: no folder part, not the folder
// itself or its parent, not the journal's own.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > NAME_MAX || name == "." || name == "..") return false;
  if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
  return !IsJournalName(name);
}

int64_t MtimeNs(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec; }

// The entry `name` of the folder, not following a link: 1 a regular file,
// 0 none, -1 anything else (a link, a folder, a device, a FIFO).
int EntryKind(int dirFd, const std::string& name, struct stat* out = nullptr) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : -1;
  if (out) *out = st;
  return S_ISREG(st.st_mode) ? 1 : -1;
}

// Opens a regular file of the folder, never through a link and never
// waiting on a FIFO; -1 for anything else.
int OpenRegular(int dirFd, const std::string& name, int flags) {
  int fd = ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Flushes a regular file of the folder to the disk (nothing for a file that
// is not there).
bool SyncEntry(int dirFd, const std::string& name) {
  if (EntryKind(dirFd, name) <= 0) return true;
  int fd = OpenRegular(dirFd, name, O_RDONLY);
  const bool ok = fd >= 0 && rtl::SyncDescriptor(fd);
  if (fd >= 0) ::close(fd);
  return ok;
}

// Where the journal's first hole begins: bytes the file holds no data for,
// which read as zeros (`size` when none; a file system that does not tell
// holes has none).
uint64_t FirstHole(int fd, uint64_t size) {
  const off_t at = ::lseek(fd, 0, SEEK_HOLE);
  return at < 0 ? size : std::min(uint64_t(at), size);
}

// The records of a journal, read one at a time from `from` up to `size`.
// The start record (at the journal's start) is summed by FnvSum, the
// others by `sum`.
class RecordReader {
 public:
  RecordReader(int fd, uint64_t size, uint64_t from, RecordSum sum)
      : fd_(fd), size_(size), hole_(FirstHole(fd, size)), at_(from), sum_(sum) {}
  // The sum of the records after the start record, as it names it.
  void Sum(RecordSum sum) { sum_ = sum; }
  enum Result { Record, End, Damaged, InHole };
  // The next record; End where the journal ends (or a record is cut short),
  // Damaged for a length no writer gives, InHole for a record whose check
  // sum is right but whose bytes lie (even in part) in a hole of the file:
  // zeros no writer wrote.
  Result Next(char& kind, std::string& payload) {
    char head[5];
    if (at_ + 9 > size_ || ReadAllAt(fd_, at_, head, 5) != 5) return End;
    const uint32_t len = detail::Le32(std::string_view(head, 5), 1);
    if (at_ + 9 + uint64_t(len) > size_) return End;
    if (len > kMaxPayload) return Damaged;
    std::string rec(5 + size_t(len) + 4, '\0');
    if (ReadAllAt(fd_, at_, rec.data(), rec.size()) != rec.size()) return End;
    if ((at_ == 0 ? FnvSum : sum_)(rec.data(), 5 + len) != detail::Le32(rec, 5 + len)) return End;
    if (at_ + rec.size() > hole_) return InHole;
    kind = head[0];
    payload.assign(rec, 5, len);
    at_ += rec.size();
    return Record;
  }
  uint64_t At() const { return at_; }
  uint64_t Hole() const { return hole_; }

 private:
  int fd_;
  uint64_t size_;
  uint64_t hole_;
  uint64_t at_ = 0;
  RecordSum sum_;
};

// The ranges of a file's bytes the journal holds (its before- and
// after-images), joined where they meet.
class HeldRanges {
 public:
  void Add(uint64_t from, uint64_t to) {
    if (from >= to) return;
    auto it = ranges_.upper_bound(from);
    if (it != ranges_.begin()) {
      auto before = std::prev(it);
      if (before->second >= from) {
        from = before->first;
        to = std::max(to, before->second);
        it = ranges_.erase(before);
      }
    }
    while (it != ranges_.end() && it->first <= to) {
      to = std::max(to, it->second);
      it = ranges_.erase(it);
    }
    ranges_.emplace(from, to);
  }
  // Where the bytes the file has (up to `size`) and those the journal
  // holds from there on without a gap end.
  uint64_t Reach(uint64_t size) const {
    auto it = ranges_.upper_bound(size);
    if (it == ranges_.begin()) return size;
    return std::max(size, std::prev(it)->second);
  }

 private:
  std::map<uint64_t, uint64_t> ranges_;  // start -> end
};

// One file as the journal holds it.
struct JournalFile {
  std::string name;
  bool existed = false;
  uint64_t size = 0;
};

// One save's records: the whole journal of a save, or one division of a
// routine's.
struct JournalSave {
  std::string unit;  // a division's words
  std::vector<JournalFile> files;
  uint64_t begin = 0, end = 0;  // its records lie in [begin, end)
  bool committed = false;       // its commit record is on the disk
};

// The parts a routine means to write ('P'), and the one rule by which a
// division committed marks its part, kept alike by the writer and by
// recovery: the first part still to be written under the division's words
// (a division the parts do not name marks none).
class RoutinePlan {
 public:
  RoutinePlan() = default;
  explicit RoutinePlan(std::vector<TRoutinePart> parts) : parts_(std::move(parts)) {
    // As a division's words are kept.
    for (TRoutinePart& p : parts_)
      if (p.words.size() > kMaxWords) p.words.resize(kMaxWords);
  }
  bool Empty() const { return parts_.empty(); }
  const std::vector<TRoutinePart>& Parts() const { return parts_; }
  // Marks the part of a division committed under `words`; whether there was one.
  bool Written(const std::string& words) {
    if (!indexed_) {
      // Each words' parts still to be written, the first last.
      for (size_t i = parts_.size(); i-- > 0;)
        if (parts_[i].state == TPartState::Pending) pending_[parts_[i].words].push_back(i);
      indexed_ = true;
    }
    auto it = pending_.find(words);
    if (it == pending_.end() || it->second.empty()) return false;
    parts_[it->second.back()].state = TPartState::Written;
    it->second.pop_back();
    return true;
  }
  // The payload of its record.
  std::string Payload() const {
    std::string out;
    for (const TRoutinePart& p : parts_) {
      out.push_back(char(p.state));
      PutLe<2>(out, p.words.size());
      out += p.words;
    }
    return out;
  }
  // The parts of a record's payload; false when no writer wrote it
  // (`tooLong`: the words of a part are longer than any it writes).
  static bool Read(std::string_view payload, std::vector<TRoutinePart>& parts, bool& tooLong) {
    for (size_t at = 0; at < payload.size();) {
      if (payload.size() - at < 3 || uint8_t(payload[at]) > uint8_t(TPartState::Written)) return false;
      const TPartState state = TPartState(payload[at]);
      const size_t length = uint8_t(payload[at + 1]) | size_t(uint8_t(payload[at + 2])) << 8;
      at += 3;
      if (length > kMaxWords) {
        tooLong = true;
        return false;
      }
      if (length > payload.size() - at) return false;
      parts.push_back({std::string(payload.substr(at, length)), state});
      at += length;
    }
    return true;
  }

 private:
  std::vector<TRoutinePart> parts_;
  std::unordered_map<std::string, std::vector<size_t>> pending_;
  bool indexed_ = false;
};

struct ParsedJournal {
  std::string unit;
  bool routine = false;
  // Of a routine that names them, the parts it means to write, as its 'P' holds them.
  std::vector<TRoutinePart> parts;
  std::vector<JournalSave> saves;
  RecordSum sum = kWrittenSum;  // of its records after the start record
  bool valid = false;  // a sound journal: every rule kept
  uint64_t end = 0;    // where its last record ends
  // Of a journal not valid: the rule it breaks, and the file concerned.
  TRefusal refusal = TRefusal::Damaged;
  std::string file;
};

// A file a journal names, as the folder holds it: 1 a plain file of the
// folder (a regular file of one name, reached without a link), 0 none,
// -1 anything else; a file's kind and names are looked at, its size given.
// Why it is refused goes to `why`.
int JournaledEntry(int dirFd, const std::string& name, uint64_t& size, TRefusal& why) {
  struct stat st {};
  const int entry = EntryKind(dirFd, name, &st);
  size = entry > 0 ? uint64_t(st.st_size) : 0;
  if (entry < 0) why = TRefusal::NotAFile;
  else if (entry > 0 && st.st_nlink > 1) why = TRefusal::Linked;
  else return entry;
  return -1;
}

// Opens a file a journal names for writing its bytes back: a regular file
// of the folder of one name, or a new one.
int OpenJournaled(int dirFd, const std::string& name) {
  const int fd = OpenRegular(dirFd, name, O_RDWR | O_CREAT);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_nlink > 1)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads the journal record by record and checks every rule against the
// folder; `valid` only when all hold. `from` (after the start record of a
// routine's journal, at a division's 'D') reads that division and those
// after it alone, as the writer left them (summed as it sums them).
ParsedJournal ParseJournal(int fd, int dirFd, const FolderId& folder, uint64_t from = 0) {
  ParsedJournal out;
  auto refuse = [&out](TRefusal why, const std::string& file = {}) {
    out.refusal = why;
    out.file = file;
    return out;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxJournalBytes) return out;
  RecordReader reader(fd, uint64_t(st.st_size), from, out.sum);
  // A hole with data after it: no writer leaves one (each append reaches
  // the disk whole before the next); a hole that runs to the end is where
  // an append cut short ended.
  if (reader.Hole() < uint64_t(st.st_size) && ::lseek(fd, off_t(reader.Hole()), SEEK_DATA) >= 0)
    return refuse(TRefusal::Hole);
  std::set<std::string> names;  // of the save being read
  // The end each file has as the records so far leave it, by number within
  // the division being read (a routine's journal).
  std::vector<uint64_t> ends;
  // The bytes the journal holds of each file, by name.
  std::map<std::string, HeldRanges> held;
  bool started = from > 0, first = false, planned = false;
  out.routine = from > 0;
  JournalSave* save = nullptr;
  char kind = 0;
  std::string payload;
  for (;;) {
    const uint64_t at = reader.At();
    RecordReader::Result got = reader.Next(kind, payload);
    if (got == RecordReader::Damaged) return out;
    if (got == RecordReader::InHole) return refuse(TRefusal::Hole);
    if (got == RecordReader::End) break;
    if (!started) {
      if (kind != 'S' || payload.size() < kMagicLength) return out;
      if (payload.size() > kMagicLength + kMaxWords) return refuse(TRefusal::LongWords);
      const Format* format = FormatOf(payload);
      if (!format) return out;
      first = format->fullPaths;
      out.routine = format->routine;
      out.sum = format->sum;
      reader.Sum(format->sum);
      out.unit = payload.substr(kMagicLength);
      started = true;
      if (!out.routine) {
        save = &out.saves.emplace_back();
        save->begin = reader.At();
      }
      continue;
    }
    if (out.routine) {
      if (kind == 'P') {
        // The routine's parts: once, before its first division.
        bool tooLong = false;
        if (from > 0 || planned || !out.saves.empty()) return out;
        if (!RoutinePlan::Read(payload, out.parts, tooLong)) return tooLong ? refuse(TRefusal::LongWords) : out;
        planned = true;
        continue;
      }
      if (kind == 'D') {
        // A division not committed is the journal's last.
        if (save && !save->committed) return out;
        if (payload.size() > kMaxWords) return refuse(TRefusal::LongWords);
        save = &out.saves.emplace_back();
        save->unit = payload;
        save->begin = at;
        names.clear();
        ends.clear();
        continue;
      }
      // Every other record belongs to a division, before its commit.
      if (!save || save->committed) return out;
      if (kind == 'C') {
        if (!payload.empty()) return out;
        save->committed = true;
        save->end = reader.At();
        continue;
      }
    }
    if (kind == 'F' && payload.size() > 9) {
      if (save->files.size() >= kMaxJournalFiles) return out;
      JournalFile f;
      f.existed = payload[0] == 1;
      if (uint8_t(payload[0]) > 1) return out;
      f.size = Get64(payload, 1);
      f.name = payload.substr(9);
      if (first) {
        // A full path: taken by its bare name, and only in this folder.
        fs::path p(f.name);
        FolderId id;
        if (!p.is_absolute() || !IdOf(p.parent_path().string(), id) || !(id == folder)) return out;
        f.name = p.filename().string();
      }
      if (!IsPlainName(f.name) || !names.insert(f.name).second) return out;
      // Only the files a save writes.
      if (!detail::IsTableFileName(f.name)) return refuse(TRefusal::NotATable, f.name);
      ends.push_back(f.existed ? f.size : 0);
      save->files.push_back(std::move(f));
    } else if (kind == 'B' && payload.size() > 12) {
      const uint32_t index = detail::Le32(payload, 0);
      if (index >= save->files.size()) return out;
      JournalFile& f = save->files[index];
      const uint64_t offset = Get64(payload, 4), length = payload.size() - 12;
      // Bytes of a file that did not exist, or beyond the size it had.
      if (!f.existed || offset > f.size || length > f.size - offset) return out;
      held[f.name].Add(offset, offset + length);
    } else if (out.routine && kind == 'A' && payload.size() > 12) {
      const uint32_t index = detail::Le32(payload, 0);
      if (index >= save->files.size()) return out;
      const uint64_t offset = Get64(payload, 4), length = payload.size() - 12;
      // Never past the end the file has at that point.
      if (offset > ends[index]) return refuse(TRefusal::Grows, save->files[index].name);
      ends[index] = std::max(ends[index], offset + length);
      held[save->files[index].name].Add(offset, offset + length);
    } else if (out.routine && kind == 'Z' && payload.size() == 12) {
      const uint32_t index = detail::Le32(payload, 0);
      if (index >= save->files.size()) return out;
      const uint64_t size = Get64(payload, 4);
      if (size > ends[index]) return refuse(TRefusal::Grows, save->files[index].name);
      ends[index] = size;
    } else if (out.routine && kind == 'X' && payload.size() == 4) {
      const uint32_t index = detail::Le32(payload, 0);
      if (index >= save->files.size()) return out;
      ends[index] = 0;
    } else {
      return out;
    }
  }
  if (!started) return out;
  if (save && !save->committed) save->end = reader.At();
  // The files as the folder holds them now: plain files of one name only,
  // and none made longer than the bytes it has and those the journal holds
  // for it from there on: a size a file had is one it has now or one the
  // records make it reach again.
  std::map<std::string, uint64_t> present;
  for (const JournalSave& s : out.saves)
    for (const JournalFile& f : s.files) {
      auto it = present.find(f.name);
      if (it == present.end()) {
        uint64_t size = 0;
        TRefusal why = TRefusal::Damaged;
        if (JournaledEntry(dirFd, f.name, size, why) < 0) return refuse(why, f.name);
        it = present.emplace(f.name, size).first;
      }
      if (f.existed && f.size > held[f.name].Reach(it->second)) return refuse(TRefusal::Grows, f.name);
    }
  out.end = reader.At();
  out.valid = true;
  return out;
}

// Whether the files are as the save left them: none written after the
// journal was last touched.
bool FilesAsLeft(const ParsedJournal& j, int dirFd, int64_t journalMtime) {
  for (const JournalSave& s : j.saves)
    for (const JournalFile& f : s.files) {
      struct stat st {};
      if (EntryKind(dirFd, f.name, &st) <= 0) continue;
      if (MtimeNs(st) > journalMtime + kClockSlackNs) return false;
    }
  return true;
}

// Recovery takes a file written more than a moment after the journal was
// last touched for a change made after the save stopped. The writer touches
// the journal before a write once a second has passed since its time was
// last set (by an append, which comes before the first write of each file,
// or by a touch): never before every write. Putting files back or writing
// them again from the journal touches it before the first write and then
// as often, so that one cut short is done anew.
constexpr auto kTouchEvery = std::chrono::seconds(1);

// The writes that put files back or write them again from the journal:
// the journal touched where it has to be before each; in a recovery,
// counted as any write (a test makes them fail or end the process).
class TJournalWrites {
 public:
  TJournalWrites(int journalFd, bool counted) : fd_(journalFd), counted_(counted) {}
  // Before a write: false when it is made to fail.
  bool May() {
    if (!touched_ || std::chrono::steady_clock::now() - at_ >= kTouchEvery) {
      ::futimens(fd_, nullptr);
      touched_ = true;
      at_ = std::chrono::steady_clock::now();
    }
    return !counted_ || detail::MayWrite();
  }

 private:
  int fd_;
  bool counted_;
  bool touched_ = false;
  std::chrono::steady_clock::time_point at_;
};

std::string g_putBackFails;  // for tests: the file whose next put-back cannot open it

// Opens a file a journal names for putting its bytes back (OpenJournaled).
int OpenToPutBack(int dirFd, const std::string& name) {
  if (!g_putBackFails.empty() && name == g_putBackFails) {
    g_putBackFails.clear();
    return -1;
  }
  return OpenJournaled(dirFd, name);
}

// Puts every file of one save back as it was before it: the files it made
// are removed, the before-images written back and each file cut to its size
// and flushed to the disk, then the folder. A file is opened for writing
// only where its bytes or its size differ from those it had before: one the
// save did not change (a write refused before it was made) is left as it
// stands and only flushed. Stops at the first write that fails; `failed`
// then names the file that could not be put back.
// `held`: before-images kept in the process, not in the journal
// (ActiveSave::heldBefore), records as the journal's; the ranges they cover
// are apart from those of the save's own.
bool Restore(const JournalSave& j, RecordSum sum, int fd, int dirFd, TJournalWrites& writes,
             std::string_view held = {}, std::string* failed = nullptr) {
  auto fails = [&](const std::string& name) {
    if (failed) *failed = name;
    return false;
  };
  // Files in reverse order of first touch: a temporary file the save made
  // goes before the file it stood for is put back.
  for (auto it = j.files.rbegin(); it != j.files.rend(); ++it) {
    if (it->existed || EntryKind(dirFd, it->name) <= 0) continue;
    if (!writes.May() || ::unlinkat(dirFd, it->name.c_str(), 0) != 0) return fails(it->name);
  }
  int out = -1;
  uint32_t outIndex = UINT32_MAX;
  bool writable = false;                        // `out` opened for writing
  std::vector<bool> written(j.files.size());  // files a before-image was written back into
  std::string stands;                           // the bytes a file holds where an image goes
  bool ok = true;
  // A before-image's payload: the file's number (four bytes), the offset
  // (eight) and the bytes.
  auto writeBack = [&](std::string_view image) {
    const uint32_t file = detail::Le32(image, 0);
    if (file >= j.files.size()) {
      ok = false;
      return;
    }
    const std::string& name = j.files[file].name;
    if (file != outIndex) {
      if (out >= 0) ::close(out);
      outIndex = file;
      writable = false;
      out = OpenRegular(dirFd, name, O_RDONLY);
    }
    const uint64_t offset = Get64(image, 4);
    const std::string_view bytes = image.substr(12);
    if (!writable) {
      stands.resize(bytes.size());
      if (out >= 0 && ReadAllAt(out, offset, stands.data(), stands.size()) == bytes.size() && stands == bytes) return;
      if (out >= 0) ::close(out);
      out = OpenToPutBack(dirFd, name);
      writable = true;
    }
    written[file] = true;
    ok = out >= 0 && writes.May() && WriteAllAt(out, offset, bytes.data(), bytes.size());
    if (!ok) fails(name);
  };
  RecordReader reader(fd, j.end, j.begin, sum);
  char kind = 0;
  std::string payload;
  while (ok && reader.Next(kind, payload) == RecordReader::Record)
    if (kind == 'B') writeBack(payload);
  // Each record held: its kind, the length of its payload (four bytes), the
  // payload and its sum.
  for (size_t at = 0; ok && at + 9 <= held.size();) {
    const char heldKind = held[at];
    const std::string_view image = held.substr(at + 5, detail::Le32(held, at + 1));
    at += 9 + image.size();
    if (heldKind == 'B' && image.size() >= 12) writeBack(image);
  }
  if (out >= 0) ::close(out);
  for (size_t i = 0; i < j.files.size() && ok; ++i) {
    const JournalFile& f = j.files[i];
    if (!f.existed) continue;
    struct stat st {};
    if (!written[i] && EntryKind(dirFd, f.name, &st) > 0 && uint64_t(st.st_size) == f.size) {
      ok = SyncEntry(dirFd, f.name) || fails(f.name);
      continue;
    }
    int w = OpenToPutBack(dirFd, f.name);
    ok = (w >= 0 && writes.May() && ::ftruncate(w, off_t(f.size)) == 0 && rtl::SyncDescriptor(w)) || fails(f.name);
    if (w >= 0) ::close(w);
  }
  return rtl::SyncDescriptor(dirFd) && ok;
}

// Writes one committed division into the files again from its after-records,
// in the order they were made; the names of the files it leaves written join
// `written` (flushed once all divisions are). Stops at the first write that
// fails.
bool Replay(const JournalSave& j, RecordSum sum, int fd, int dirFd, TJournalWrites& writes,
            std::set<std::string>& written) {
  std::map<uint32_t, int> open;
  auto opened = [&](uint32_t file) {
    auto it = open.find(file);
    if (it != open.end()) return it->second;
    const int f = OpenJournaled(dirFd, j.files[file].name);
    if (f >= 0) open.emplace(file, f);
    return f;
  };
  RecordReader reader(fd, j.end, j.begin, sum);
  char kind = 0;
  std::string payload;
  bool ok = true;
  while (ok && reader.Next(kind, payload) == RecordReader::Record) {
    if (kind != 'A' && kind != 'Z' && kind != 'X') continue;
    const uint32_t file = detail::Le32(payload, 0);
    const std::string& name = j.files[file].name;
    if (!writes.May()) {
      ok = false;
    } else if (kind == 'X') {
      if (auto it = open.find(file); it != open.end()) {
        ::close(it->second);
        open.erase(it);
      }
      const int entry = EntryKind(dirFd, name);
      ok = entry == 0 || (entry > 0 && ::unlinkat(dirFd, name.c_str(), 0) == 0);
      written.erase(name);
    } else {
      const int f = opened(file);
      ok = f >= 0 && (kind == 'A' ? WriteAllAt(f, Get64(payload, 4), payload.data() + 12, payload.size() - 12)
                                  : ::ftruncate(f, off_t(Get64(payload, 4))) == 0);
      written.insert(name);
    }
  }
  for (const auto& [file, f] : open) ::close(f);
  return ok;
}

// Stretches of a file, [begin, end), in order.
using Stretches = std::vector<std::pair<uint64_t, uint64_t>>;

// A length of a file not known.
constexpr uint64_t kUnknownSize = UINT64_MAX;


// The save under way in the process, or the routine whose journal it is.
struct ActiveSave {
  std::string journalPath;
  std::string unit;
  int dirFd = -1;  // the folder of the save
  FolderId folder;
  int fd = -1;
  uint64_t end = 0;  // the journal's length
  bool failed = false;
  // Saves under way: the outer one and those taken in (between the
  // divisions of a routine, none).
  int depth = 0;
  // Records collected while writes are held (HoldJournalSyncs), appended
  // with one sync before the writes are made. The buffer is kept from one
  // hold to the next (a routine's divisions fill the same room); after the
  // append its bytes stay until the next hold starts, as the held writes of
  // a routine's division are made from its after-images there.
  int holding = 0;
  std::string held;
  // The before-images of the hold whose append carries a routine division's
  // commit record ('B' records, numbered as the division numbers its
  // files). Its writes are made only once that record is on the disk, and
  // from then on the next opening of the directory writes the division
  // again rather than putting it back: the journal need not hold them.
  // Kept here until the division ends, to put it back in the process when
  // one of those writes fails (RollBack).
  std::string heldBefore;
  // The records of a write made at once (not held), built here and appended.
  std::string records;
  // Room for the bytes a write overwrites, read to be compared with it, and
  // the stretches it changes.
  std::string before;
  std::vector<std::pair<size_t, size_t>> changed;
  // Room for the gaps of a write not kept yet and the stretches of them it
  // leaves as they are (Keep).
  Stretches gaps, same;
  // The start of a file as the hold under way read it (ReadBefore): the
  // file's name (empty: none), the division, and its bytes (room that only
  // grows, `aheadBytes` of it read).
  std::string aheadName;
  uint32_t aheadDivision = 0;
  std::string ahead;
  size_t aheadBytes = 0;
  // A routine's journal (TSaveRoutine): each outer save is a division.
  bool routine = false;
  uint64_t startEnd = 0;  // where the start record ends
  // The division under way: its number (from 1, counted through the
  // routine), the files numbered in it, where its records begin and its
  // words (its 'D' record opens its first append).
  uint32_t division = 1;
  size_t divisionFiles = 0;
  uint64_t divisionStart = 0;
  std::string divisionUnit;
  // The next held append ends with the division's commit record; it has.
  bool commitNext = false;
  bool committed = false;
  // A division could not be put back: no other starts, and the journal
  // stays for the next opening of the directory.
  bool broken = false;
  // The parts the routine means to write, as marked by the divisions
  // committed; where their record ('P') lies in the journal, and whether a
  // part was marked since it was last written.
  RoutinePlan plan;
  uint64_t planAt = 0;
  bool planChanged = false;
  struct Touched {
    size_t index = 0;       // its number among the files of the division
    uint32_t division = 0;  // the division its 'F' record belongs to (0: none)
    bool existed = false;
    uint64_t size = 0;
    // Ranges of the bytes from before the save kept so far, [start, end),
    // in order and apart (room kept from one division to the next).
    Stretches kept;
    // The end its after-records leave it at (a routine's journal).
    uint64_t end = 0;
    // The file as it stands under its name, opened for reading and writing
    // once for the save (its before-images read, the held writes made and
    // the commit's sync through it); -1 when not open. A file replaced,
    // renamed or removed by the save is opened again when next needed.
    int fd = -1;
    // Written since the tables last reached the disk: the commit (the
    // routine's checkpoint) flushes it.
    bool changed = false;
    // In a routine, the writes of the divisions made since its last
    // checkpoint: kept in memory, not made in the file (UnwrittenFile.h).
    // The file is the one on the disk with them made, for the divisions'
    // reads and the tables' alike (UnwrittenOf); it is written at the next
    // checkpoint, when a division starts with kKeptWriteBytes kept, and
    // before a division is put back (WriteUnwritten).
    detail::UnwrittenFile unwritten;
    // The length of the file on the disk under them, as last looked at
    // (kUnknownSize: to be looked at again).
    uint64_t disk = kUnknownSize;
  };
  std::unordered_map<std::string, Touched> files;  // by name
  std::vector<std::string> order;                  // names by first touch
  std::unordered_map<std::string, std::string> names;  // path as written -> name in the folder
  std::set<std::string> sameFolder;          // folders named, found to be the save's folder (IsSaveFolder)
  std::set<std::string> sameDirectories;    // directories of saves taken in, as named, found to be the save's folder
  size_t openFiles = 0;                      // files with a descriptor kept
  // The save made, renamed or removed a file of the folder: the folder's
  // entries reach the disk before the journal is removed.
  bool entriesChanged = false;
  // When the journal's time was last set (by a write or a touch).
  std::chrono::steady_clock::time_point touched;
  // Folders named in a path that are not the save's folder (UnwrittenOf).
  std::set<std::string> otherFolders;
  // The sync of the journal that a routine's division commit started: the
  // routine goes on with its next division meanwhile, and waits for it
  // before it writes the journal or a table again (JournalSynced). Whether
  // it failed (the journal may lack the division: nothing more is written).
  std::thread syncing;
  bool syncOk = true;
  bool syncFailed = false;
  ~ActiveSave() {
    if (syncing.joinable()) syncing.join();
    for (auto& [name, t] : files)
      if (t.fd >= 0) ::close(t.fd);
    if (fd >= 0) ::close(fd);
    if (dirFd >= 0) ::close(dirFd);
  }
};

// At most this many files of a save are held open for it; the others are
// opened where needed, as any file.
constexpr size_t kMaxOpenFiles = 256;

ActiveSave* g_save = nullptr;

// A record built in place at the end of `out`: OpenRecord puts its kind and
// room for its length, the payload is appended, and CloseRecord sets the
// length and adds the check sum (the start record's FnvSum, every other
// one's that of the formats written now).
size_t OpenRecord(std::string& out, char kind) {
  const size_t at = out.size();
  out.push_back(kind);
  Put32(out, 0);
  return at;
}
void CloseRecord(std::string& out, size_t at, RecordSum sum = kWrittenSum) {
  const uint32_t length = uint32_t(out.size() - at - 5);
  for (int i = 0; i < 4; ++i) out[at + 1 + size_t(i)] = char((length >> (8 * i)) & 0xff);
  Put32(out, sum(out.data() + at, out.size() - at));
}

// A record as the journal holds it: its payload is `head` followed by
// `size` bytes of `bytes` (zeros where `bytes` is null), written in place.
void AddRecord(std::string& out, char kind, const std::string& head, const char* bytes = nullptr, size_t size = 0) {
  const size_t at = OpenRecord(out, kind);
  out += head;
  if (bytes) out.append(bytes, size);
  else out.append(size, '\0');
  CloseRecord(out, at);
}

// A record of a file's bytes ('B', 'A'): the file's number, the offset and
// `size` bytes of `bytes` (zeros where `bytes` is null). Gives where the
// bytes lie in `out`.
size_t AddRecordAt(std::string& out, char kind, uint32_t file, uint64_t offset, const char* bytes, size_t size) {
  const size_t record = OpenRecord(out, kind);
  Put32(out, file);
  Put64(out, offset);
  const size_t at = out.size();
  if (bytes) out.append(bytes, size);
  else out.append(size, '\0');
  CloseRecord(out, record);
  return at;
}

[[noreturn]] void Refuse(ActiveSave& s, const std::string& what, const std::string& path) {
  s.failed = true;
  throw EDatabaseError(what + "\nFile: " + path);
}

// Refuses a save whose journal would grow past its bound with `more` bytes
// after those it holds (the held records included).
void CheckJournalRoom(ActiveSave& s, size_t more) {
  if (s.end + (s.holding > 0 ? s.held.size() : 0) + more + kMaxWords + 64 > kMaxJournalBytes)
    Refuse(s, "The save is larger than its journal may grow.", s.journalPath);
}

bool g_commitSyncFails = false;  // for tests: the next sync after a division's commit fails

// Waits for the sync of the journal a routine's last commit started; false
// when it failed: the division may be missing from the journal, so the
// routine writes no table and no record more (broken).
bool JournalSynced(ActiveSave& s) {
  if (s.syncing.joinable()) s.syncing.join();
  if (!s.syncOk && !s.syncFailed) {
    s.syncFailed = s.broken = true;
    detail::NoteWriteFailure();
  }
  return !s.syncFailed;
}

// Appends records to the journal and flushes it to the disk: one write.
// In a routine, the division's first append opens with its 'D' record, and
// `commit` ends the append with its commit record; that append's sync runs
// while the routine goes on (JournalSynced waits for it): the division is
// whole on the disk once it ends, and no write that needs it there comes
// before.
void Append(ActiveSave& s, std::string_view records, bool commit = false) {
  if (records.empty() && !commit) return;
  if (!JournalSynced(s)) throw EDatabaseError("Cannot write the save journal.\nFile: " + s.journalPath);
  if (s.end + records.size() + kMaxWords + 64 > kMaxJournalBytes)
    Refuse(s, "The save is larger than its journal may grow.", s.journalPath);
  std::string opening;
  if (s.routine && s.end == s.divisionStart) AddRecord(opening, 'D', s.divisionUnit);
  std::string closing;
  if (commit) AddRecord(closing, 'C', "");
  // The three parts written at once, then one sync. The journal's time is
  // set by the write: taken before it, as the sync may take a while.
  const size_t size = opening.size() + records.size() + closing.size();
  if (!detail::MayWrite()) throw EDatabaseError("Cannot write the save journal.\nFile: " + s.journalPath);
  const auto written = std::chrono::steady_clock::now();
  const bool syncLater = s.routine && commit;
  if (!detail::WritePartsAt(s.fd, s.end, {opening, records, closing}) ||
      (!syncLater && !rtl::SyncDescriptor(s.fd, true))) {
    detail::NoteWriteFailure();
    // What was written of the records ends the journal: a check sum fails.
    // A routine's journal is cut back, so that a later division's records
    // never follow what is left of them.
    if (s.routine && ::ftruncate(s.fd, off_t(s.end)) == 0) rtl::SyncDescriptor(s.fd, true);
    throw EDatabaseError("Cannot write the save journal.\nFile: " + s.journalPath);
  }
  s.end += size;
  s.touched = written;
  if (commit) s.committed = true;
  if (syncLater) {
    const bool fail = std::exchange(g_commitSyncFails, false);
    s.syncOk = false;
    try {
      s.syncing = std::thread([&s, fail] { s.syncOk = rtl::SyncDescriptor(s.fd, true) && !fail; });
    } catch (const std::system_error&) {
      // No thread to be had: the sync is made here.
      s.syncOk = rtl::SyncDescriptor(s.fd, true) && !fail;
    }
  }
}

// Whether `folder`, as named, is the folder of the save: looked at once for
// all the files and saves named through it.
bool IsSaveFolder(ActiveSave& s, const std::string& folder) {
  if (s.sameFolder.count(folder) > 0) return true;
  FolderId id;
  if (!IdOf(folder, id) || !(id == s.folder)) return false;
  s.sameFolder.insert(folder);
  return true;
}

// The name within the folder of the save of a file the save writes; a file
// of any other folder, or one of the journal's own names, fails the save
// before it is written.
const std::string& NameInFolder(ActiveSave& s, const std::string& nativePath) {
  auto it = s.names.find(nativePath);
  if (it != s.names.end()) return it->second;
  const fs::path p(nativePath);
  const std::string name = p.filename().string();
  const std::string parent = p.parent_path().empty() ? "." : p.parent_path().string();
  if (!IsSaveFolder(s, parent) || !IsPlainName(name))
    Refuse(s, "Cannot write a file outside the directory of the save under way.", nativePath);
  if (!detail::IsTableFileName(name)) Refuse(s, "A save writes only the files of tables.", nativePath);
  return s.names.emplace(nativePath, name).first->second;
}

// The file is replaced or removed now: the writes kept of it go with it.
void DropUnwritten(ActiveSave::Touched& t) {
  t.unwritten.Clear();
  t.disk = kUnknownSize;
}

// The file as the save (the division) found it; its record joins `records`
// the first time. A file that stands there is opened for the save at once
// (SaveDescriptor): what the descriptor shows is the one look the save
// takes at it; a later division of a routine looks through the same one.
// `it` is where the save lists the file (s.files.end(): not yet).
ActiveSave::Touched& Touch(ActiveSave& s, std::unordered_map<std::string, ActiveSave::Touched>::iterator it,
                           const std::string& name, const std::string& nativePath, std::string& records) {
  if (it != s.files.end() && it->second.division == s.division) return it->second;
  if (s.divisionFiles >= kMaxJournalFiles) Refuse(s, "The save touches more files than its journal may hold.", nativePath);
  struct stat st {};
  int fd = it != s.files.end() ? it->second.fd : -1;
  int entry = -1;
  if (fd >= 0) {
    entry = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? 1 : -1;
  } else if (s.openFiles < kMaxOpenFiles) {
    fd = ::openat(s.dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      entry = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? 1 : -1;
      ++s.openFiles;
    } else if (errno == ENOENT) {
      entry = 0;
    }
  }
  // Not opened for writing (a file that may only be read, or the save holds
  // as many open as it may): looked at by its name.
  if (fd < 0 && entry < 0) entry = EntryKind(s.dirFd, name, &st);
  // A file of more names than one: a write would reach the others, which
  // recovery would not put back.
  if (entry > 0 && st.st_nlink > 1) entry = -1;
  if (entry < 0) {
    if (fd >= 0 && it == s.files.end()) {
      ::close(fd);
      --s.openFiles;
    }
    Refuse(s, "Cannot write a file that is not a plain file of the directory of the save.", nativePath);
  }
  if (it == s.files.end()) it = s.files.emplace(name, ActiveSave::Touched{}).first;
  ActiveSave::Touched& t = it->second;
  t.fd = fd;
  const bool existed = entry > 0;
  if (!existed) {
    s.entriesChanged = true;  // the save makes it
    DropUnwritten(t);
  }
  // Its size as the writes of the divisions before leave it.
  t.disk = existed ? uint64_t(st.st_size) : kUnknownSize;
  const uint64_t size = existed ? t.unwritten.Size(t.disk) : 0;
  const size_t record = OpenRecord(records, 'F');
  records.push_back(existed ? '\1' : '\0');
  Put64(records, size);
  records += name;
  CloseRecord(records, record);
  t.index = s.divisionFiles++;
  t.division = s.division;
  t.existed = existed;
  t.size = t.end = size;
  t.kept.clear();
  return t;
}

// The descriptor the save keeps for a file of the folder, opened for
// reading and writing the first time (-1 when it cannot be, or the save
// holds as many open as it may).
int SaveDescriptor(ActiveSave& s, ActiveSave::Touched& t, const std::string& name) {
  if (t.fd >= 0) return t.fd;
  if (s.openFiles >= kMaxOpenFiles) return -1;
  t.fd = OpenRegular(s.dirFd, name, O_RDWR);
  if (t.fd >= 0) ++s.openFiles;
  return t.fd;
}

void DropDescriptorOf(ActiveSave& s, ActiveSave::Touched& t) {
  t.disk = kUnknownSize;
  if (t.fd < 0) return;
  ::close(t.fd);
  t.fd = -1;
  --s.openFiles;
}

// The file the save knows under a path as written; nullptr where none.
ActiveSave::Touched* TouchedOf(ActiveSave& s, const std::string& nativePath) {
  auto n = s.names.find(nativePath);
  if (n == s.names.end()) return nullptr;
  auto it = s.files.find(n->second);
  return it == s.files.end() ? nullptr : &it->second;
}

// The file under the name is about to be another (replaced, renamed over,
// renamed away or removed): the descriptor kept for it is let go.
void DropDescriptor(ActiveSave& s, const std::string& nativePath) {
  if (ActiveSave::Touched* t = TouchedOf(s, nativePath)) DropDescriptorOf(s, *t);
}

// What the file holds after a write of a routine's division, as records:
// `size` bytes at `offset`, but for the stretches `same` (in order, within
// the write) where the file holds them already; a gap between the file's
// end and `offset` written as zeros. `pieces`, when given, receives where
// the parts recorded lie: in the file and in `records`.
void KeepWritten(ActiveSave::Touched& t, uint64_t offset, const char* data, uint64_t size, std::string& records,
                 const Stretches& same = {}, std::vector<detail::TJournalPiece>* pieces = nullptr) {
  auto add = [&](uint64_t at, const char* bytes, uint64_t length) {
    for (uint64_t piece = 0; piece < length; piece += kMaxImageBytes) {
      const size_t n = size_t(std::min<uint64_t>(kMaxImageBytes, length - piece));
      const size_t in = AddRecordAt(records, 'A', uint32_t(t.index), at + piece, bytes ? bytes + piece : nullptr, n);
      if (pieces && bytes) pieces->push_back({at + piece, in, n});
    }
  };
  if (offset > t.end) add(t.end, nullptr, offset - t.end);
  uint64_t at = offset;
  for (const auto& [a, b] : same) {
    if (a > at) add(at, data + (at - offset), a - at);
    at = std::max(at, b);
  }
  if (offset + size > at) add(at, data + (at - offset), offset + size - at);
  t.end = std::max(t.end, offset + size);
}

// The file cut (or grown, with zeros) to `size`.
void KeepCut(ActiveSave::Touched& t, uint64_t size, std::string& records) {
  if (size > t.end) {
    KeepWritten(t, size, nullptr, 0, records);
    return;
  }
  const size_t record = OpenRecord(records, 'Z');
  Put32(records, uint32_t(t.index));
  Put64(records, size);
  CloseRecord(records, record);
  t.end = size;
}

void KeepRemoved(ActiveSave::Touched& t, std::string& records) {
  const size_t record = OpenRecord(records, 'X');
  Put32(records, uint32_t(t.index));
  CloseRecord(records, record);
  t.end = 0;
}

// The records of a write, built at the end of `out` (the held records, or
// the save's buffer for a write made at once); dropped again unless kept.
class TRecordsBuilt {
 public:
  explicit TRecordsBuilt(std::string& out) : out_(out), mark_(out.size()) {}
  ~TRecordsBuilt() {
    if (!kept_) out_.resize(mark_);
  }
  TRecordsBuilt(const TRecordsBuilt&) = delete;
  TRecordsBuilt& operator=(const TRecordsBuilt&) = delete;
  std::string& Out() { return out_; }
  std::string_view Built() const { return std::string_view(out_).substr(mark_); }
  void Keep() { kept_ = true; }

 private:
  std::string& out_;
  size_t mark_;
  bool kept_ = false;
};

// Unchanged stretches shorter than this between two changed ones are kept
// with them: a record costs more than a few bytes kept again.
constexpr size_t kJoinUnchanged = 32;
// The bytes ChangedStretches compares at once while they agree.
constexpr size_t kCompareRun = 256;

// The stretches of `before` that `after` (as long) changes, as [begin, end)
// offsets, those apart by at most kJoinUnchanged joined.
void ChangedStretches(const char* before, const char* after, size_t n, std::vector<std::pair<size_t, size_t>>& out) {
  out.clear();
  size_t i = 0;
  for (;;) {
    // Long runs compared at a time where they agree (most of a block a
    // write leaves as it was), then whole words.
    while (i + kCompareRun <= n && std::memcmp(before + i, after + i, kCompareRun) == 0) i += kCompareRun;
    while (i + 8 <= n && std::memcmp(before + i, after + i, 8) == 0) i += 8;
    while (i < n && before[i] == after[i]) ++i;
    if (i >= n) return;
    size_t last = i;  // the last byte changed
    size_t k = i + 1;
    for (;;) {
      // Whole words while each of their bytes is within reach of the last
      // change: the last of them changed is the last change.
      if constexpr (std::endian::native == std::endian::little) {
        while (k + 8 <= n && k + 7 - last <= kJoinUnchanged) {
          uint64_t b, a;
          std::memcpy(&b, before + k, 8);
          std::memcpy(&a, after + k, 8);
          if (const uint64_t x = b ^ a) last = k + size_t(63 - std::countl_zero(x)) / 8;
          k += 8;
        }
      }
      if (k >= n || k - last > kJoinUnchanged) break;
      if (before[k] != after[k]) last = k;
      ++k;
    }
    out.emplace_back(i, last + 1);
    i = last + 1;
  }
}

// The first of the ranges kept (in order) that starts after `at`.
Stretches::iterator FirstKeptAfter(Stretches& kept, uint64_t at) {
  return std::upper_bound(kept.begin(), kept.end(), at,
                          [](uint64_t v, const std::pair<uint64_t, uint64_t>& r) { return v < r.first; });
}

// A read of the bytes a write overwrites that starts at most this far into
// the file reads the file's start with it, while writes are held.
constexpr uint64_t kReadAhead = 8192;

// Up to `size` bytes of the file (open as `fd`) from `offset`, as the
// routine's writes kept leave it (fewer at its end).
size_t ReadKept(ActiveSave::Touched& t, int fd, uint64_t offset, char* out, size_t size) {
  if (t.unwritten.Empty()) return ReadAllAt(fd, offset, out, size);
  if (t.disk == kUnknownSize) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    t.disk = uint64_t(st.st_size);
  }
  const int64_t got = t.unwritten.Read(fd, t.disk, offset, out, size);
  return got < 0 ? 0 : size_t(got);
}

// The bytes of the file `name` (open as `fd`) at [offset, offset + size)
// that a write overwrites, to be compared with it; `got` of them (fewer at
// the end of the file). While writes are held the file stands as it is
// until they are made: a read near its start reads the start with it, and
// a later write of the hold there (a table's header, after its block) takes
// its bytes from that read.
const char* ReadBefore(ActiveSave& s, ActiveSave::Touched& t, const std::string& name, int fd, uint64_t offset,
                       size_t size, size_t& got) {
  if (s.holding > 0 && s.aheadName == name && s.aheadDivision == s.division && offset + size <= s.aheadBytes) {
    got = size;
    return s.ahead.data() + offset;
  }
  if (s.holding > 0 && offset > 0 && offset <= kReadAhead) {
    const size_t want = size_t(offset) + size;
    // The room only grows: what it held before is read over.
    if (s.ahead.size() < want) s.ahead.resize(want);
    s.aheadName = name;
    s.aheadDivision = s.division;
    s.aheadBytes = ReadKept(t, fd, 0, s.ahead.data(), want);
    got = s.aheadBytes > offset ? s.aheadBytes - size_t(offset) : 0;
    return s.ahead.data() + offset;
  }
  if (s.before.size() < size) s.before.resize(size);
  got = ReadKept(t, fd, offset, s.before.data(), size);
  return s.before.data();
}

// Keeps in the journal what a write of `nativePath` needs before it is
// made: the bytes from before the save of [from, to) not kept yet and, in a
// routine's division, what the write leaves in the file (`after`, given the
// file, the records to add to and the stretches of the write that leave the
// file as it is). One append for both; while writes are held, the records
// join the held ones, built in place there. `written`, when given, holds the
// bytes the write puts at `from`: the bytes not kept yet that it leaves as
// they are need no before-image (nor, in a routine, an after-image).
template <class After>
ActiveSave::Touched& Keep(ActiveSave& s, const std::string& nativePath, uint64_t from, uint64_t to, const After& after,
                          const char* written = nullptr) {
  if (s.committed) Refuse(s, "A save cannot write after its commit.", nativePath);
  const std::string& name = NameInFolder(s, nativePath);
  auto found = s.files.find(name);
  const bool known = found != s.files.end() && found->second.division == s.division;
  const bool listed = found != s.files.end();
  const bool holding = s.holding > 0;
  if (!holding) s.records.clear();
  TRecordsBuilt built(holding ? s.held : s.records);
  std::string& records = built.Out();
  // The before-images of the hold that commits a routine's division stay
  // out of the journal (ActiveSave::heldBefore).
  std::optional<TRecordsBuilt> apart;
  if (holding && s.routine && s.commitNext) apart.emplace(s.heldBefore);
  std::string& befores = apart ? apart->Out() : records;
  ActiveSave::Touched& t = Touch(s, found, name, nativePath, records);
  auto forget = [&] {
    if (known) return;
    // Its record is not in the journal.
    --s.divisionFiles;
    t.division = 0;
    if (listed) return;
    DropDescriptorOf(s, t);
    s.files.erase(name);
  };
  to = std::min(to, t.size);
  // The gaps of [from, to) between the ranges kept, and the stretches of
  // them the write leaves as they are.
  Stretches& gaps = s.gaps;
  Stretches& same = s.same;
  gaps.clear();
  same.clear();
  if (t.existed && from < to) {
    uint64_t at = from;
    auto it = FirstKeptAfter(t.kept, from);
    if (it != t.kept.begin()) {
      auto prev = std::prev(it);
      if (prev->second > at) at = prev->second;
    }
    for (; at < to && it != t.kept.end() && it->first < to; ++it) {
      if (it->first > at) gaps.emplace_back(at, it->first);
      at = std::max(at, it->second);
    }
    if (at < to) gaps.emplace_back(at, to);
  }
  if (!gaps.empty()) {
    int fd = SaveDescriptor(s, t, name);
    const bool kept = fd >= 0;
    if (!kept) fd = OpenRegular(s.dirFd, name, O_RDONLY);
    if (fd < 0) {
      forget();
      Refuse(s, "Cannot read a file for the save journal.", nativePath);
    }
    for (const auto& [a, b] : gaps) {
      for (uint64_t piece = a; piece < b; piece += kMaxImageBytes) {
        const size_t want = size_t(std::min<uint64_t>(kMaxImageBytes, b - piece));
        size_t got = 0;
        if (written) {
          // Read aside and compared with the bytes written: only the
          // stretches that change get a before-image.
          const char* before = ReadBefore(s, t, name, fd, piece, want, got);
          ChangedStretches(before, written + (piece - from), got, s.changed);
          size_t at = 0;
          for (const auto& [c, e] : s.changed) {
            if (c > at) same.emplace_back(piece + at, piece + c);
            AddRecordAt(befores, 'B', uint32_t(t.index), piece + c, before + c, e - c);
            at = e;
          }
          if (got > at) same.emplace_back(piece + at, piece + got);
        } else {
          // Read straight into the record's place.
          const size_t record = OpenRecord(befores, 'B');
          Put32(befores, uint32_t(t.index));
          Put64(befores, piece);
          const size_t head = befores.size();
          befores.resize(head + want);
          got = ReadKept(t, fd, piece, befores.data() + head, want);
          // Bytes the file no longer has (cut by this save) were kept before the cut.
          if (got > 0) {
            befores.resize(head + got);
            CloseRecord(befores, record);
          } else {
            befores.resize(record);
          }
        }
        if (got < want) break;
      }
    }
    if (!kept) ::close(fd);
  }
  if (s.routine) after(t, records, same);
  try {
    if (holding) CheckJournalRoom(s, 0);
    else Append(s, built.Built());
  } catch (...) {
    forget();
    throw;
  }
  built.Keep();
  if (apart) apart->Keep();
  if (!listed) s.order.push_back(name);
  t.changed = true;
  // The gaps are kept now, but for the stretches left as they are: a later
  // write of the division that changes them keeps them then.
  auto keep = [&t](uint64_t a, uint64_t b) {
    t.kept.emplace(FirstKeptAfter(t.kept, a), a, b);
  };
  auto unchanged = same.begin();
  for (auto [a, b] : gaps) {
    for (; unchanged != same.end() && unchanged->first < b; ++unchanged) {
      if (unchanged->first > a) keep(a, unchanged->first);
      a = std::max(a, unchanged->second);
    }
    if (a < b) keep(a, b);
  }
  // Joins neighbouring ranges.
  size_t last = 0;
  for (size_t k = 1; k < t.kept.size(); ++k) {
    if (t.kept[k].first <= t.kept[last].second) t.kept[last].second = std::max(t.kept[last].second, t.kept[k].second);
    else t.kept[++last] = t.kept[k];
  }
  if (!t.kept.empty()) t.kept.resize(last + 1);
  return t;
}

void TouchJournalTime(ActiveSave& s) {
  s.touched = std::chrono::steady_clock::now();
  ::futimens(s.fd, nullptr);
}

// Before a write is made (writes held are touched for when they are made):
// the journal's time, set less than a second ago, stands for the write.
void TouchBeforeWrite(ActiveSave& s) {
  if (s.holding > 0) return;
  // A write made now may need the last division's commit on the disk.
  JournalSynced(s);
  if (std::chrono::steady_clock::now() - s.touched < kTouchEvery) return;
  TouchJournalTime(s);
}

// Reopens the tables of the process in the folder, dropping what they held:
// their files were put back under them.
void ReopenTables(const FolderId& folder) {
  std::map<std::string, bool> same;
  Session().ReopenTables([&](const std::string& native) {
    const fs::path parent = fs::path(native).parent_path();
    const std::string key = parent.empty() ? "." : parent.string();
    auto it = same.find(key);
    if (it == same.end()) {
      FolderId id;
      it = same.emplace(key, IdOf(key, id) && id == folder).first;
    }
    return it->second;
  });
}

// Makes the writes of a routine's divisions kept of a file (UnwrittenFile)
// in the file itself, each counted as any write; false when one fails, and
// they stay kept (made again, they leave the file the same).
bool WriteUnwritten(ActiveSave& s, ActiveSave::Touched& t, const std::string& name) {
  if (t.unwritten.Empty()) return true;
  if (!JournalSynced(s)) return false;
  int fd = SaveDescriptor(s, t, name);
  const bool own = fd < 0;
  if (own) fd = OpenRegular(s.dirFd, name, O_RDWR);
  struct stat st {};
  // A file of more names than one is not written: a write would reach the
  // others (the journal that stays refuses it as well).
  const auto mayWrite = [&] {
    TouchBeforeWrite(s);
    return detail::MayWriteTo(name);
  };
  const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 1 &&
                  t.unwritten.WriteTo(fd, uint64_t(st.st_size), mayWrite);
  if (own && fd >= 0) ::close(fd);
  t.disk = kUnknownSize;
  if (!ok) {
    detail::NoteWriteFailure();
    return false;
  }
  t.unwritten.Clear();
  return true;
}

// The same for every file of the routine.
bool WriteAllUnwritten(ActiveSave& s) {
  bool ok = true;
  for (const std::string& name : s.order) ok = WriteUnwritten(s, s.files.at(name), name) && ok;
  return ok;
}

// The bytes the routine's divisions keep of the files they wrote.
size_t UnwrittenBytes(const ActiveSave& s) {
  size_t bytes = 0;
  for (const auto& [name, t] : s.files) bytes += t.unwritten.Bytes();
  return bytes;
}

// Flushes every file the save (the routine since its last checkpoint)
// changed to the disk once, through the descriptor it holds for it where it
// holds one, then the folder's entries where a file was made, renamed or
// removed. A routine's writes kept of a file are made in it first.
bool SyncChangedFiles(ActiveSave& s) {
  if (!JournalSynced(s)) return false;
  for (const std::string& name : s.order) {
    ActiveSave::Touched& t = s.files.at(name);
    if (!WriteUnwritten(s, t, name)) return false;
    if (!t.changed) continue;
    if (!(t.fd >= 0 ? rtl::SyncDescriptor(t.fd) : SyncEntry(s.dirFd, name))) return false;
    t.changed = false;
  }
  if (s.entriesChanged && !rtl::SyncDescriptor(s.dirFd)) return false;
  s.entriesChanged = false;
  return true;
}

// The routine's parts written again over their record, the parts of the
// divisions committed since marked, and flushed to the disk: before the
// divisions that mark them leave the journal. False when the write fails.
bool WritePlanAgain(ActiveSave& s) {
  if (!s.planChanged) return true;
  std::string record;
  AddRecord(record, 'P', s.plan.Payload());
  if (!detail::MayWrite() || !WriteAllAt(s.fd, s.planAt, record.data(), record.size()) ||
      !rtl::SyncDescriptor(s.fd, true))
    return false;
  s.planChanged = false;
  return true;
}

// A routine's checkpoint between divisions: the tables reach the disk, then
// the journal is cut back to its start record (and its parts, marked). A
// failure leaves the journal as it is (the routine can go no further).
void CheckpointBetweenDivisions(ActiveSave& s) {
  if (s.end == s.startEnd) return;
  if (!SyncChangedFiles(s) || !WritePlanAgain(s) || ::ftruncate(s.fd, off_t(s.startEnd)) != 0 ||
      !rtl::SyncDescriptor(s.fd, true)) {
    s.broken = true;
    throw EDatabaseError("Cannot write the tables of the save.\nFile: " + s.journalPath);
  }
  s.end = s.divisionStart = s.startEnd;
}

// The save that journals the writes of the process now: the save under way
// or the division of a routine; between a routine's divisions none, and
// what the journal holds reaches the tables first (a write there is made
// outside the journal, as any write outside a save).
ActiveSave* Journaling() {
  ActiveSave* s = g_save;
  if (!s || s->fd < 0) return nullptr;
  if (s->depth > 0) return s;
  CheckpointBetweenDivisions(*s);
  // The file written may be replaced under its name: the next division
  // opens each file anew.
  for (auto& [name, t] : s->files) DropDescriptorOf(*s, t);
  return nullptr;
}

// The division under way ends (committed or put back): the next one numbers
// its files anew.
void EndDivision(ActiveSave& s) {
  s.depth = 0;
  ++s.division;
  s.divisionFiles = 0;
  s.divisionStart = s.end;
  s.committed = s.commitNext = s.failed = false;
  s.heldBefore.clear();
}

std::function<void(const TRecovery&)>& Reporter() {
  static std::function<void(const TRecovery&)> reporter;
  return reporter;
}

// Removes journals left while being started (a process that ended before
// its journal took its name): nothing was written under them. Anything of
// such a name that is not a regular file is refused, and then none is
// removed; its path in `refused`.
bool RemoveUnstartedJournals(int dirFd, const std::string& folder, std::string& refused) {
  const std::string prefix = std::string(kSaveJournalName) + ".~";
  std::vector<std::string> left;
  for (const std::string& name : rtl::EntriesStartingWith(folder, prefix)) {
    if (EntryKind(dirFd, name) < 0) {
      refused = (fs::path(folder) / name).string();
      return false;
    }
    left.push_back(name);
  }
  for (const std::string& name : left) {
    int fd = OpenRegular(dirFd, name, O_RDONLY);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
  }
  return true;
}

TRecovery CheckIn(const std::string& folder);

// Starts the journal of a save or a routine in `directory`: the format's
// mark and `unit` its start record, and a routine's `parts` when they fit
// in a record. EDatabaseError (ELockError), nothing written, as
// TSaveJournal's constructor tells.
std::unique_ptr<ActiveSave> StartJournal(const std::string& directory, const std::string& unit, const Format& format,
                                         const std::vector<TRoutinePart>& parts = {}) {
  // The folder's path is resolved once for the save.
  const std::string folder = FolderOf(directory);
  const std::string path = JournalPathIn(folder);
  auto save = std::make_unique<ActiveSave>();
  save->journalPath = path;
  save->unit = unit;
  save->dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat dirSt {};
  if (save->dirFd < 0 || ::fstat(save->dirFd, &dirSt) != 0)
    throw EDatabaseError("Cannot create the save journal.\nFile: " + path);
  save->folder = {dirSt.st_dev, dirSt.st_ino};
  // An unfinished save is put back first; while a journal (or anything
  // under a journal's name) stays in the folder, no save starts there.
  TRecovery found = directory.empty() ? TRecovery{} : CheckIn(folder);
  if (found.result != TRecoveryResult::Nothing && found.result != TRecoveryResult::RolledBack &&
      found.result != TRecoveryResult::Replayed)
    throw ELockError("An unfinished save of the directory is under way or was left behind.\nFile: " + found.journal);
  if (EntryKind(save->dirFd, kSaveJournalName) != 0)
    throw ELockError("An unfinished save of the directory is under way or was left behind.\nFile: " + path);
  // Written and locked under a name of its own, then given the journal's
  // name: a journal under that name is always locked while its save runs.
  const std::string fresh = std::string(kSaveJournalName) + ".~" + std::to_string(::getpid());
  save->fd = ::openat(save->dirFd, fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (save->fd < 0) throw EDatabaseError("Cannot create the save journal.\nFile: " + path);
  const int dirFd = save->dirFd;
  auto fail = [&](const std::string& what) {
    ::unlinkat(dirFd, fresh.c_str(), 0);
    throw EDatabaseError(what + "\nFile: " + path);
  };
  if (::flock(save->fd, LOCK_EX | LOCK_NB) != 0) fail("Cannot lock the save journal.");
  try {
    std::string start;
    const size_t at = OpenRecord(start, 'S');
    start += format.magic + unit.substr(0, kMaxWords);
    CloseRecord(start, at, FnvSum);
    if (RoutinePlan plan(parts); !plan.Empty()) {
      const std::string payload = plan.Payload();
      if (payload.size() <= kMaxImageBytes) {
        save->planAt = start.size();
        AddRecord(start, 'P', payload);
        save->plan = std::move(plan);
      }
    }
    Append(*save, start);
  } catch (const EDatabaseError&) {
    fail("Cannot write the save journal.");
  }
  if (::linkat(dirFd, fresh.c_str(), dirFd, kSaveJournalName, 0) != 0) fail("Another save of the directory is under way.");
  ::unlinkat(dirFd, fresh.c_str(), 0);
  rtl::SyncDescriptor(dirFd);
  save->startEnd = save->divisionStart = save->end;
  // Saves taken in that name the directory as this one does are of its folder.
  save->sameDirectories.insert(directory);
  return save;
}

}  // namespace

namespace detail {

bool JournalBeforeWrite(const std::string& nativePath, uint64_t offset, const char* data, uint64_t size,
                        std::vector<TJournalPiece>* pieces) {
  ActiveSave* s = Journaling();
  if (!s) return false;
  const bool parts = pieces && s->routine && s->holding > 0;
  if (parts) pieces->clear();
  Keep(
      *s, nativePath, offset, offset + size,
      [&](ActiveSave::Touched& t, std::string& records, const Stretches& same) {
        KeepWritten(t, offset, data, size, records, same, parts ? pieces : nullptr);
      },
      data);
  TouchBeforeWrite(*s);
  return parts;
}

bool JournalBeforeTruncate(const std::string& nativePath, uint64_t newSize) {
  ActiveSave* s = Journaling();
  if (!s) return true;
  // A file a routine's division has written is as long as its records
  // leave it: a cut to that length changes nothing.
  if (s->routine && !s->committed)
    if (const ActiveSave::Touched* t = TouchedOf(*s, nativePath); t && t->division == s->division && t->end == newSize)
      return false;
  Keep(*s, nativePath, newSize, UINT64_MAX,
       [&](ActiveSave::Touched& t, std::string& records, const Stretches&) { KeepCut(t, newSize, records); });
  TouchBeforeWrite(*s);
  return true;
}

void JournalBeforeReplace(const std::string& nativePath, const std::string* after) {
  ActiveSave* s = Journaling();
  if (!s) return;
  ActiveSave::Touched& t =
      Keep(*s, nativePath, 0, UINT64_MAX, [&](ActiveSave::Touched& t, std::string& records, const Stretches&) {
        if (!after) return KeepRemoved(t, records);
        KeepCut(t, 0, records);
        KeepWritten(t, 0, after->data(), after->size(), records);
      });
  s->entriesChanged = true;
  // Made at once, the new file takes the place of the writes kept of the
  // old; held, when it is made (SaveFileReplaced).
  if (s->holding == 0) DropUnwritten(t);
  DropDescriptor(*s, nativePath);
  TouchBeforeWrite(*s);
}

void JournalBeforeRename(const std::string& nativeFrom, const std::string& nativeTo) {
  ActiveSave* s = Journaling();
  if (!s) return;
  // A division of a routine keeps what its files hold after each write;
  // a rename would leave that to the file renamed.
  if (s->routine) Refuse(*s, "A save of a routine cannot rename a file.", nativeFrom);
  for (const std::string* path : {&nativeFrom, &nativeTo}) {
    Keep(*s, *path, 0, UINT64_MAX, [](ActiveSave::Touched&, std::string&, const Stretches&) {});
    DropDescriptor(*s, *path);
    TouchBeforeWrite(*s);
  }
  s->entriesChanged = true;
}

bool RoutineSaveUnderWay() { return g_save && g_save->routine && g_save->depth > 0; }

void NoteWriteFailure() {
  if (g_save) g_save->failed = true;
}

bool SaveUnderWay() { return g_save && g_save->depth > 0; }

void HoldJournalSyncs() {
  if (!g_save) return;
  // A new hold fills the room of the last one's records, and reads the
  // files anew.
  if (g_save->holding++ == 0) {
    g_save->held.clear();
    // No write of the division's commit is made yet: none to put back.
    if (!g_save->committed) g_save->heldBefore.clear();
    g_save->aheadName.clear();
  }
}

void WriteHeldJournal() {
  if (!g_save || g_save->holding == 0) return;
  ActiveSave& s = *g_save;
  if (--s.holding > 0) return;
  // The append sets the journal's time; each write then touches it where
  // it has to be (TouchBeforeWrite). The last writes of a routine's
  // division carry its commit record. The records stay in their buffer: the
  // held writes are made from them.
  const bool commit = s.commitNext && !s.held.empty();
  Append(s, s.held, commit);
}

const char* HeldJournalRecords() { return g_save ? g_save->held.data() : nullptr; }

void DropHeldJournal() {
  if (!g_save || g_save->holding == 0) return;
  if (--g_save->holding == 0) g_save->held.clear();
}

bool JournalTimeBeforeWrite() {
  if (!g_save || g_save->fd < 0) return true;
  if (!JournalSynced(*g_save)) {
    errno = EIO;
    return false;
  }
  if (g_save->depth > 0) TouchBeforeWrite(*g_save);
  return true;
}

int SaveFileDescriptor(const std::string& nativePath) {
  if (!g_save || g_save->fd < 0 || g_save->depth == 0) return -1;
  ActiveSave& s = *g_save;
  auto n = s.names.find(nativePath);
  if (n == s.names.end()) return -1;
  auto it = s.files.find(n->second);
  return it == s.files.end() ? -1 : SaveDescriptor(s, it->second, n->second);
}

void SaveFileReplaced(const std::string& nativePath) {
  if (!g_save) return;
  if (ActiveSave::Touched* t = TouchedOf(*g_save, nativePath)) DropUnwritten(*t);
  DropDescriptor(*g_save, nativePath);
}

const UnwrittenFile* UnwrittenOf(const std::string& nativePath) {
  if (!g_save || !g_save->routine) return nullptr;
  ActiveSave& s = *g_save;
  ActiveSave::Touched* t = TouchedOf(s, nativePath);
  if (!t) {
    // A path the routine has not written by: the file of that name in its
    // folder, where the path names its folder.
    const fs::path p(nativePath);
    const std::string parent = p.parent_path().empty() ? "." : p.parent_path().string();
    if (s.otherFolders.count(parent) > 0) return nullptr;
    if (!IsSaveFolder(s, parent)) {
      s.otherFolders.insert(parent);
      return nullptr;
    }
    auto it = s.files.find(p.filename().string());
    if (it == s.files.end()) return nullptr;
    t = &it->second;
  }
  return t->unwritten.Empty() ? nullptr : &t->unwritten;
}

bool KeepWriteInRoutine(const std::string& nativePath, uint64_t offset, std::span<const std::string_view> parts) {
  if (!RoutineSaveUnderWay()) return false;
  ActiveSave::Touched* t = TouchedOf(*g_save, nativePath);
  if (!t) return false;
  t->unwritten.Write(offset, parts);
  return true;
}

bool KeepCutInRoutine(const std::string& nativePath, uint64_t size) {
  if (!RoutineSaveUnderWay()) return false;
  ActiveSave::Touched* t = TouchedOf(*g_save, nativePath);
  if (!t) return false;
  t->unwritten.Cut(size);
  return true;
}

}  // namespace detail

TSaveJournal::TSaveJournal(const std::string& directory, const std::string& unit) {
  if (g_save) {
    ActiveSave& s = *g_save;
    const bool divisionStarts = s.routine && s.depth == 0;
    // A routine names its data directory for every division: resolved and
    // looked at once.
    if (s.sameDirectories.count(directory) == 0) {
      const std::string folder = FolderOf(directory);
      if (!IsSaveFolder(s, folder)) {
        if (!divisionStarts) s.failed = true;
        throw EDatabaseError("A save of another directory cannot be taken into the save under way.\nFile: " +
                             JournalPathIn(folder));
      }
      s.sameDirectories.insert(directory);
    }
    if (!divisionStarts) {
      ++s.depth;
      return;
    }
    // A division of the routine.
    if (s.broken)
      throw EDatabaseError("An earlier save of the routine could not be put back.\nFile: " + s.journalPath);
    if (s.end >= kCheckpointBytes) CheckpointBetweenDivisions(s);
    // The writes kept of the divisions before it are made in the files once
    // they take kKeptWriteBytes, and their memory serves the divisions after.
    if (UnwrittenBytes(s) >= kKeptWriteBytes && !WriteAllUnwritten(s)) {
      s.broken = true;
      throw EDatabaseError("Cannot write the tables of the save.\nFile: " + s.journalPath);
    }
    s.depth = 1;
    s.divisionUnit = unit.substr(0, kMaxWords);
    s.divisionStart = s.end;
    outer_ = true;
    return;
  }
  std::unique_ptr<ActiveSave> save = StartJournal(directory, unit, kSaveFormat);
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

bool TSaveJournal::Active() { return g_save && g_save->depth > 0; }

bool TSaveJournal::Failed() const { return g_save && g_save->failed; }

void TSaveJournal::Commit(TDeferredFlushes& flushes) {
  const bool division = !done_ && outer_ && g_save && g_save->routine;
  if (division) g_save->commitNext = true;
  try {
    flushes.Finish();
  } catch (...) {
    if (g_save) g_save->commitNext = false;
    throw;
  }
  if (g_save) g_save->commitNext = false;
  Commit();
}

void TSaveJournal::Commit() {
  if (done_ || !g_save) return;
  if (!outer_) {
    done_ = true;
    --g_save->depth;
    return;
  }
  ActiveSave& s = *g_save;
  bool ok = !s.failed && s.holding == 0;
  if (s.routine) {
    // The division is saved once its commit record is on the disk; its
    // files wait for the routine's checkpoint.
    if (ok && !s.committed && s.end > s.divisionStart) {
      try {
        Append(s, "", true);
      } catch (const EDatabaseError&) {
        ok = false;
      }
    }
    if (!ok) {
      s.failed = true;
      const std::string journal = s.journalPath;
      RollBack();
      throw EDatabaseError("Cannot write the tables of the save.\nFile: " + journal);
    }
    // Its part is written (a division that wrote nothing has no records to
    // stand for it).
    if (s.end > s.divisionStart && s.plan.Written(s.divisionUnit)) s.planChanged = true;
    EndDivision(s);
    done_ = true;
    return;
  }
  // Each file the save changed reaches the disk once, then the folder's
  // entries, when the save made, renamed or removed a file.
  if (ok) ok = SyncChangedFiles(s);
  // Removing the journal is the save's last write: it marks the save done.
  if (ok) ok = detail::MayWrite() && ::unlinkat(s.dirFd, kSaveJournalName, 0) == 0;
  if (!ok) {
    s.failed = true;
    const std::string journal = s.journalPath;
    RollBack();
    throw EDatabaseError("Cannot write the tables of the save.\nFile: " + journal);
  }
  rtl::SyncDescriptor(s.dirFd);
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
  if (g_save->routine) {
    // The division alone goes back, committed or not: its files are put
    // back and reach the disk, and only then are its records cut off the
    // journal; the divisions before it stay.
    ActiveSave& s = *g_save;
    bool ok = true;
    std::string failed;
    if (s.end > s.divisionStart) {
      // The writes kept of the divisions before it (and of its own) are made
      // in the files first: it goes back over the files as they stand.
      ok = JournalSynced(s) && WriteAllUnwritten(s);
      const ParsedJournal j = ParseJournal(s.fd, s.dirFd, s.folder, s.divisionStart);
      TJournalWrites writes(s.fd, false);
      ok = ok && j.valid && j.saves.size() == 1 &&
           Restore(j.saves[0], j.sum, s.fd, s.dirFd, writes, s.heldBefore, &failed) &&
           ::ftruncate(s.fd, off_t(s.divisionStart)) == 0 && rtl::SyncDescriptor(s.fd, true);
      if (ok) s.end = s.divisionStart;
      else s.broken = true;
      // Its files were put back (a file it made removed): opened anew when next needed.
      for (auto& [name, t] : s.files)
        if (t.division == s.division) DropDescriptorOf(s, t);
    }
    const FolderId folder = s.folder;
    const std::string journal = s.journalPath;
    EndDivision(s);
    ReopenTables(folder);
    if (!ok) throw EPutBackFailed("Cannot put the tables back as before the save.\nFile: " + journal, failed);
    return;
  }
  std::unique_ptr<ActiveSave> s(g_save);
  g_save = nullptr;
  // The tables the process holds drop what they hold before their files
  // change under them.
  const ParsedJournal j = ParseJournal(s->fd, s->dirFd, s->folder);
  TJournalWrites writes(s->fd, false);
  std::string failed;
  const bool ok = j.valid && j.saves.size() == 1 && Restore(j.saves[0], j.sum, s->fd, s->dirFd, writes, {}, &failed);
  if (ok) {
    ::unlinkat(s->dirFd, kSaveJournalName, 0);
    rtl::SyncDescriptor(s->dirFd);
  }
  ReopenTables(s->folder);
  if (!ok) throw EPutBackFailed("Cannot put the tables back as before the save.\nFile: " + s->journalPath, failed);
}

void FailPutBackOf(const std::string& fileName) { g_putBackFails = fileName; }

void FailNextCommitSync() { g_commitSyncFails = true; }

TSaveRoutine::TSaveRoutine(const std::string& directory, const std::string& unit,
                           const std::vector<TRoutinePart>& parts) {
  if (g_save) throw EDatabaseError("A save of the directory is already under way.\nFile: " + g_save->journalPath);
  std::unique_ptr<ActiveSave> save = StartJournal(directory, unit, kRoutineFormat, parts);
  save->routine = true;
  g_save = save.release();
}

TSaveRoutine::~TSaveRoutine() {
  try {
    End();
  } catch (...) {
    // The journal stays for the next opening of the directory.
  }
}

bool TSaveRoutine::Active() { return g_save && g_save->routine; }

void TSaveRoutine::End() {
  if (done_ || !g_save) return;
  done_ = true;
  // The memory of the writes kept goes once the routine has (after `s`).
  struct TReleased {
    ~TReleased() { detail::UnwrittenFile::ReleaseMemory(); }
  } released;
  std::unique_ptr<ActiveSave> s(g_save);
  g_save = nullptr;
  // A division still under way, or one that could not be put back, leaves
  // the journal to the next opening; so does a checkpoint that fails.
  bool ok = !s->broken && s->depth == 0 && SyncChangedFiles(*s);
  // The writes kept of the divisions are made in the files all the same,
  // where the process's tables read them, as far as they can be: the
  // journal that stays writes them again.
  if (!ok) WriteAllUnwritten(*s);
  // Removing the journal is the routine's last write: every division is in
  // the tables.
  if (ok) ok = detail::MayWrite() && ::unlinkat(s->dirFd, kSaveJournalName, 0) == 0;
  if (!ok) throw EDatabaseError("Cannot write the tables of the save.\nFile: " + s->journalPath);
  rtl::SyncDescriptor(s->dirFd);
}

namespace {

// Puts back or writes again, as the journal says, every save it holds:
// the committed divisions of a routine written from their after-records in
// order, a save (division) not committed put back from its before-images.
bool Recover(const ParsedJournal& j, int fd, int dirFd) {
  TJournalWrites writes(fd, true);
  std::set<std::string> written;
  for (const JournalSave& save : j.saves) {
    const bool ok = j.routine && save.committed ? Replay(save, j.sum, fd, dirFd, writes, written)
                                                : Restore(save, j.sum, fd, dirFd, writes);
    if (!ok) return false;
  }
  // What the divisions wrote reaches the disk before the journal goes.
  for (const std::string& name : written)
    if (!SyncEntry(dirFd, name)) return false;
  return written.empty() || rtl::SyncDescriptor(dirFd);
}

// The parts of a routine's journal as its recovery leaves them: those of
// its committed divisions written.
std::vector<TRoutinePart> PartsAfter(const ParsedJournal& j) {
  RoutinePlan plan(j.parts);
  for (const JournalSave& save : j.saves)
    if (save.committed) plan.Written(save.unit);
  return plan.Parts();
}

// RecoverUnfinishedSave of a folder as FolderOf gives it.
TRecovery RecoverIn(const std::string& folder) {
  TRecovery r;
  r.journal = JournalPathIn(folder);
  FolderId id;
  if (!IdOf(folder, id)) return r;
  if (g_save && g_save->folder == id) return r;  // our own save under way
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return r;
  struct FdCloser {
    int fd;
    ~FdCloser() {
      if (fd >= 0) ::close(fd);
    }
  } closeDir{dirFd};
  {
    struct stat st {};
    if (::fstat(dirFd, &st) != 0) return r;
    id = {st.st_dev, st.st_ino};
  }
  std::string refused;
  if (!RemoveUnstartedJournals(dirFd, folder, refused)) {
    r.journal = refused;
    r.result = TRecoveryResult::Refused;
    return r;
  }
  const int entry = EntryKind(dirFd, kSaveJournalName);
  if (entry == 0) return r;
  if (entry < 0) {
    r.result = TRecoveryResult::Refused;
    return r;
  }
  const int fd = OpenRegular(dirFd, kSaveJournalName, O_RDWR);
  if (fd < 0) {
    r.result = TRecoveryResult::Failed;
    return r;
  }
  FdCloser closeJournal{fd};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    r.result = TRecoveryResult::InUse;
    return r;
  }
  struct stat st {};
  const ParsedJournal j = ParseJournal(fd, dirFd, id);
  if (!j.valid || ::fstat(fd, &st) != 0) {
    r.result = TRecoveryResult::Refused;
    r.refusal = j.refusal;
    r.file = j.file;
    return r;
  }
  r.unit = j.unit;
  bool anyFile = false;
  for (const JournalSave& save : j.saves) {
    if (save.files.empty()) continue;
    anyFile = true;
    if (j.routine && save.committed) r.replayed.push_back(save.unit);
    else if (j.routine) r.putBack = save.unit;
  }
  // A routine's division alone, not committed, is told as a save of its own
  // (unless the routine names its parts: it is told part by part).
  if (j.routine && j.parts.empty() && r.replayed.empty() && !r.putBack.empty()) r.unit = r.putBack;
  // A save that had not touched a file yet. A routine that names its parts
  // is told all the same: some may be missing.
  if (!anyFile) {
    ::unlinkat(dirFd, kSaveJournalName, 0);
    if (!j.parts.empty()) {
      r.result = TRecoveryResult::RolledBack;
      r.parts = PartsAfter(j);
    }
    return r;
  }
  if (!FilesAsLeft(j, dirFd, MtimeNs(st))) {
    r.result = TRecoveryResult::Changed;
    return r;
  }
  if (!Recover(j, fd, dirFd)) {
    r.result = TRecoveryResult::Failed;
    ReopenTables(id);
    return r;
  }
  ::unlinkat(dirFd, kSaveJournalName, 0);
  rtl::SyncDescriptor(dirFd);
  ReopenTables(id);
  r.result = r.replayed.empty() ? TRecoveryResult::RolledBack : TRecoveryResult::Replayed;
  r.parts = PartsAfter(j);
  std::set<std::string> names;
  for (const JournalSave& save : j.saves)
    for (const JournalFile& f : save.files) names.insert(f.name);
  for (const std::string& name : names) {
    struct stat fst {};
    if (EntryKind(dirFd, name, &fst) > 0) r.files.push_back({name, uint64_t(fst.st_size)});
  }
  return r;
}

// CheckUnfinishedSave of a folder as FolderOf gives it.
TRecovery CheckIn(const std::string& folder) {
  TRecovery r = RecoverIn(folder);
  if (r.result == TRecoveryResult::Nothing || r.result == TRecoveryResult::InUse) return r;
  // A journal left that cannot be put back is told of once per run.
  static std::set<std::string> told;
  if (r.result != TRecoveryResult::RolledBack && r.result != TRecoveryResult::Replayed &&
      !told.insert(r.journal).second)
    return r;
  if (Reporter()) Reporter()(r);
  return r;
}

}  // namespace

TRecovery RecoverUnfinishedSave(const std::string& directory) { return RecoverIn(FolderOf(directory)); }

void SetUnfinishedSaveReporter(std::function<void(const TRecovery&)> reporter) { Reporter() = std::move(reporter); }

TRecovery CheckUnfinishedSave(const std::string& directory) {
  if (directory.empty()) return {};
  return CheckIn(FolderOf(directory));
}

}  // namespace db
