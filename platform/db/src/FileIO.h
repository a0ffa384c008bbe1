#pragma once
// An open table file with its lock: exclusive or shared between processes
// (advisory file locks), reads and positioned writes.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/TableFile.h"

namespace db::detail {

// Writes all `size` bytes at `offset` (a write cut short by a signal goes on).
bool WriteAllAt(int fd, uint64_t offset, const char* data, size_t size);
// Writes the parts one after another from `offset`, as one write where the
// system takes them at once (what a write cut short leaves goes on).
bool WritePartsAt(int fd, uint64_t offset, std::span<const std::string_view> parts);
bool WritePartsAt(int fd, uint64_t offset, std::initializer_list<std::string_view> parts);
// Reads up to `size` bytes at `offset` (a read cut short by a signal goes on);
// fewer only at the end of the file or on an error.
size_t ReadAllAt(int fd, uint64_t offset, char* out, size_t size);

// How much of a table's file a read through a window holds at a time: small,
// since every page of a fresh buffer costs a fault when first touched, and
// large enough that the reads themselves cost little.
constexpr size_t kReadWindow = 128 * 1024;

class LockedFile {
 public:
  LockedFile() = default;
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Opens `nativePath` for `mode`; ELockError when another user holds a
  // conflicting lock, EDatabaseError when the file cannot be opened.
  // A shared opening of a file the user may not write (a read-only folder)
  // falls back to reading: `mode` becomes ReadOnly.
  void Open(const std::string& nativePath, const std::string& shownName, OpenMode& mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  std::string ReadAll() const;
  uint64_t Size() const;
  // The first offset at or after `offset` that may hold data: past `offset`
  // only over a hole of the file (its bytes read as zeros); `end` when none
  // is before it.
  uint64_t NextData(uint64_t offset, uint64_t end) const;
  // Up to `size` bytes from `offset` into `out` (fewer at the end of the file).
  void ReadAt(uint64_t offset, size_t size, std::string& out) const;
  // Up to `size` bytes from `offset` into `out`; the bytes read.
  size_t ReadInto(uint64_t offset, char* out, size_t size) const;
  void WriteAt(uint64_t offset, const char* data, size_t size);
  void Truncate(uint64_t size);
  void Sync();

 private:
  int fd_ = -1;
  std::string shown_;
  std::string native_;
};

// For tests of the failure paths: after `writes` more writes the next write
// fails (alone or with every later one) or ends the process (-1: none
// fails). A write is one positioned write, one truncation, one whole-file
// write, one removal or rename, or one append to the save journal.
void FailWritesAfter(int64_t writes, WriteFailure how = WriteFailure::AllLater);
// Counts a write; false when it is made to fail (the failure is noted for
// the save under way).
bool MayWrite();
// The same for a write of `nativePath`.
bool MayWriteTo(const std::string& nativePath);
void FailWritesOf(const std::string& fileName, WriteFailure how);
int64_t WritesCounted();

// The save journal's view of the writes (SaveJournal.cpp), called before a
// write changes a file so that the bytes it overwrites are kept first (and,
// in a division of a routine, what it writes); each does nothing while no
// save is under way and raises EDatabaseError when the journal cannot be
// written (the file is then left untouched).
// A part of a write as the journal's held records hold it (the after-image
// of a write held in a division of a routine): `size` bytes at `offset` of
// the file, lying at `at` in the records (HeldJournalRecords).
struct TJournalPiece {
  uint64_t offset = 0;
  size_t at = 0;
  size_t size = 0;
};
// For a write held in a division of a routine, JournalBeforeWrite gives
// true and the parts of the write that change the file in `pieces` (those
// alone need writing, from the held records); false where the write is to
// be made as asked.
bool JournalBeforeWrite(const std::string& nativePath, uint64_t offset, const char* data, uint64_t size,
                        std::vector<TJournalPiece>* pieces = nullptr);
// Before a file is cut (or grown) to `newSize`: false where the file is
// known to be that long already, and the cut is not to be made.
bool JournalBeforeTruncate(const std::string& nativePath, uint64_t newSize);
// The file is about to be replaced whole by `after`, or removed (`after`
// null).
void JournalBeforeReplace(const std::string& nativePath, const std::string* after);
// The file is about to be renamed over another (a division of a routine
// refuses it).
void JournalBeforeRename(const std::string& nativeFrom, const std::string& nativeTo);
// Whether a division of a routine is under way: its journal holds what
// every write leaves in the file, a copy's bytes included.
bool RoutineSaveUnderWay();
// A write of the save failed: the save fails even where the writer recovers.
void NoteWriteFailure();
// Whether a save is under way in the process (its commit syncs every file it
// changed, so the writes of the save sync nothing themselves).
bool SaveUnderWay();
// The journal's side of HeldWrites: records are collected without a sync
// while held, then appended with one sync (EDatabaseError when that fails:
// the save can no longer write); dropped ones fail the save.
void HoldJournalSyncs();
void WriteHeldJournal();
void DropHeldJournal();
// The held records as WriteHeldJournal appended them; they stay until the
// next hold starts, so the held writes are made from them.
const char* HeldJournalRecords();
// Marks the journal as touched, where it has to be, just before a held
// write is made; false (errno set) when the journal it needs on the disk
// could not be synced.
bool JournalTimeBeforeWrite();
// The descriptor (read and write) that the save under way holds for a file
// it keeps before-images of, opened once for the save; -1 when none (the
// caller opens the file itself). The save closes it.
int SaveFileDescriptor(const std::string& nativePath);
// The file under the name is replaced, renamed or removed now: the save's
// descriptor for it is let go, and the writes a routine kept of it.
void SaveFileReplaced(const std::string& nativePath);
// A routine's divisions keep their writes of a file in memory once their
// journal holds them, and write each file about once: when the memory they
// take is full, and at the routine's checkpoint (UnwrittenFile, the bound
// kKeptWriteBytes): a write or a cut of a file of a division of a routine,
// its journal's records on the disk, is kept so (true), not made; false
// where it is to be made in the file. Every read of a file of the routine's
// folder reads it as those writes leave it: UnwrittenOf gives the writes
// kept of the file under a path (null where none are, as outside a routine).
bool KeepWriteInRoutine(const std::string& nativePath, uint64_t offset, std::span<const std::string_view> parts);
bool KeepCutInRoutine(const std::string& nativePath, uint64_t size);
class UnwrittenFile;
const UnwrittenFile* UnwrittenOf(const std::string& nativePath);

// Holds back the writes of the file layer while a save is under way (a
// flush of tables): each write keeps its before-images in the journal as it
// is asked for, without a sync, and is held; Write() syncs the journal once
// and then makes the writes in the order they were asked for. A hold ended
// without Write() (an exception on the way) makes none of them and fails the
// save. Holds nest: the outermost one writes. Without a save under way the
// writes are made at once, as always.
class HeldWrites {
 public:
  HeldWrites();
  ~HeldWrites();
  HeldWrites(const HeldWrites&) = delete;
  HeldWrites& operator=(const HeldWrites&) = delete;
  // EDatabaseError (the save failed) when the journal or a write fails.
  void Write();

 private:
  bool owner_ = false;
};

// Native path of a file beside `tablePath` with extension `ext`, found
// without regard to case (its usual names first, a listing of the folder
// after); the name in the letter case of the table's extension when none exists.
std::string CompanionPath(const std::string& nativeTablePath, const std::string& ext);
bool NativeExists(const std::string& nativePath);
bool WriteWhole(const std::string& nativePath, const std::string& bytes);
// Writes a new file (replacing one of that name) without renaming; a failed
// write leaves no file. Counted as one write.
bool WriteNew(const std::string& nativePath, const std::string& bytes);
// As WriteNew, the new file holding what the file `nativeFrom` holds: copied
// a chunk at a time, its holes kept (a sparse file stays sparse).
bool CopyNew(const std::string& nativeFrom, const std::string& nativePath);
// Writes parts of an existing file of `expectedSize` bytes in place, in the
// order given, then cuts it to `finalSize` when that is smaller than the file;
// false (the caller writes the file whole) when the file is missing, has
// another size, or a write fails.
using WriteParts = std::vector<std::pair<uint64_t, std::string_view>>;
bool WriteInPlace(const std::string& nativePath, uint64_t expectedSize, const WriteParts& parts,
                  uint64_t finalSize = UINT64_MAX);

// A companion file (index, memo) written in place on every flush: opened on
// the first write and kept open. Close() it before the file is replaced
// (WriteWhole renames a new file over it).
class InPlaceFile {
 public:
  InPlaceFile() = default;
  ~InPlaceFile() { Close(); }
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;
  InPlaceFile(InPlaceFile&& o) noexcept
      : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)), size_(std::exchange(o.size_, kUnknown)) {}
  InPlaceFile& operator=(InPlaceFile&& o) noexcept {
    if (this != &o) {
      Close();
      fd_ = std::exchange(o.fd_, -1);
      path_ = std::move(o.path_);
      size_ = std::exchange(o.size_, kUnknown);
    }
    return *this;
  }
  // As WriteInPlace; a failed write closes the file. The file is checked on
  // the first write; after that it is held as the table's own file is: its
  // size taken as this object left it.
  bool Write(const std::string& nativePath, uint64_t expectedSize, const WriteParts& parts,
             uint64_t finalSize = UINT64_MAX);
  void Close();

 private:
  static constexpr uint64_t kUnknown = UINT64_MAX;
  int fd_ = -1;
  std::string path_;
  // The size this object left the file at (kUnknown: checked on the next write).
  uint64_t size_ = kUnknown;
};
// Reads a regular file whole, when it holds at most `bound` bytes (false,
// nothing read and `tooLarge` set, when it holds more); a link or a special
// file is refused (ENotRegularFile).
bool ReadWhole(const std::string& nativePath, std::string& bytes, uint64_t bound = UINT64_MAX,
               bool* tooLarge = nullptr);
// Reads a file whole only when it holds `size` bytes: a file the reader
// would only compare with bytes of that size is not read otherwise.
bool ReadWholeOfSize(const std::string& nativePath, uint64_t size, std::string& bytes);
// The most of a table's memo file that is read: a base for its header,
// free space and small tables, and for each memo the table's records refer
// to as much as a memo may reasonably take. The part read ends with the
// memo of the furthest block a record refers to (what lies after it no
// record reaches); one further than the bound is not the table's (a block
// number in a damaged record, a file grown to a huge apparent size): the
// table is refused as damaged, and the file never read whole.
inline constexpr uint64_t kMemoFileBase = uint64_t(64) << 20;
inline constexpr uint64_t kMemoPerField = uint64_t(1) << 20;
inline uint64_t MemoFileBound(uint64_t memos) { return kMemoFileBase + memos * kMemoPerField; }
// A regular file opened to read parts of it (a link or a special file is
// refused as ReadWhole refuses it); not open when there is no such file.
class PartReader {
 public:
  explicit PartReader(const std::string& nativePath);
  ~PartReader();
  PartReader(const PartReader&) = delete;
  PartReader& operator=(const PartReader&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  // Up to `size` bytes from `offset` into `out` (fewer at the end of the file).
  void ReadAt(uint64_t offset, size_t size, std::string& out) const;
  // As LockedFile::NextData.
  uint64_t NextData(uint64_t offset, uint64_t end) const;

 private:
  std::string native_;
  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t disk_ = 0;  // its length on the disk
};
// Reads at most `most` bytes from the start of a file (a header).
bool ReadStart(const std::string& nativePath, size_t most, std::string& bytes);
void RemoveNative(const std::string& nativePath);
// Puts a file written whole beside its target in the target's place: synced
// (rtl::ReplaceFileSynced) unless a save is under way, whose commit syncs it.
bool PutInPlace(const std::string& nativeNew, const std::string& nativeTarget);
// Little-endian helpers for file headers.
inline uint16_t Le16(const std::string& b, size_t o) {
  return uint16_t(uint8_t(b[o]) | (uint8_t(b[o + 1]) << 8));
}
inline uint32_t Le32(std::string_view b, size_t o) {
  return uint32_t(uint8_t(b[o])) | (uint32_t(uint8_t(b[o + 1])) << 8) | (uint32_t(uint8_t(b[o + 2])) << 16) |
         (uint32_t(uint8_t(b[o + 3])) << 24);
}
inline void PutLe16(std::string& b, size_t o, uint32_t v) {
  b[o] = char(v & 0xff);
  b[o + 1] = char((v >> 8) & 0xff);
}
inline void PutLe32(std::string& b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + i] = char((v >> (8 * i)) & 0xff);
}

}  // namespace db::detail
