#pragma once
// A dBase table (.DBF, dBase III and IV, FoxPro) with its memo file (.DBT or
// .FPT). Rows stay in write order; a deleted row is marked as dBase marks it
// and no longer shows.
#include <cstdint>
#include <string>
#include <vector>

#include "../src/FileIO.h"
#include "db/TableFile.h"

namespace db::dbase {

struct DbfField {
  char type = 'C';
  int length = 0;
  int decimals = 0;
  int offset = 0;
};

// The bytes of a table's records: they grow at their end in place where the
// memory after them is free (realloc), so a table appended to row by row is
// mostly not copied on the way. Bytes added by resize are not set.
class RecordBytes {
 public:
  RecordBytes() = default;
  ~RecordBytes();
  RecordBytes(const RecordBytes&) = delete;
  RecordBytes& operator=(const RecordBytes&) = delete;
  size_t size() const { return size_; }
  char* data() { return bytes_; }
  const char* data() const { return bytes_; }
  char& operator[](size_t i) { return bytes_[i]; }
  void resize(size_t size);

 private:
  char* bytes_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

class DbfTable final : public TableFile {
 public:
  DbfTable(std::string shown, std::string native, OpenMode mode);
  ~DbfTable() override;
  void Load();

  TableFormat Format() const override { return TableFormat::DBase; }
  int64_t RecordCount() const override { return allLive_ ? int64_t(fileCount_) : int64_t(live_.size()); }
  Value Get(int64_t pos, int field) const override;
  void ReadInto(int64_t pos, Record& row) const override;
  int64_t Insert(const Record& row) override;
  int64_t Update(int64_t pos, const Record& row) override;
  void Delete(int64_t pos) override;
  void Empty() override;
  void Flush() override;
  bool StoredAsGiven(int64_t pos, const Record& row, std::string& raw) const override;
  void AddIndex(const IndexDef& index) override;
  void DeleteIndex(std::string_view name) override;

  uint8_t Version() const { return version_; }
  uint8_t CodePageMark() const { return codePageMark_; }
  const std::vector<DbfField>& Layout() const { return layout_; }

 private:
  // The record at a position: valid until the next call.
  const char* RecordAt(int64_t pos) const;
  // The value of a field, set into `out` in place.
  void DecodeInto(const DbfField& d, const char* field, Value& out) const;
  // A number field's value in a form ReadInto's own steps do not read.
  [[gnu::noinline]] void OtherNumberInto(const DbfField& d, const char* field, Value& out) const;
  void LoadWindow(uint32_t first) const;
  // The record of `row` into the recordLength_ bytes at `rec`.
  void EncodeInto(const Record& row, char* rec, const char* old);
  std::string ReadMemo(uint32_t block) const;
  uint32_t WriteMemo(const std::string& text);
  // The memo file up to the end of the memo at block `furthest` (the
  // furthest of the `memos` blocks the records refer to).
  void LoadMemo(uint32_t furthest, uint64_t memos);
  // The memo block a memo field's bytes refer to (0: none).
  static uint32_t MemoBlockOf(const DbfField& d, const char* field);
  // A table opened for changes: its records read into records_ at the first change.
  void Materialize();
  // steps_ from layout_.
  void PlanReading();
  // The dirty rows, all past headerCount_, written now.
  void WriteNewRows();

  std::string native_;
  detail::LockedFile file_;
  uint8_t version_ = 3;
  uint8_t codePageMark_ = 0;
  std::string header_;
  int recordLength_ = 0;
  std::vector<DbfField> layout_;
  // How ReadInto reads each field (numbers of eight bytes or fewer whose last
  // eight lie within the record, longer numbers, each with or without
  // decimals; other numbers, dates of eight bytes...), worked out once from its type, length,
  // decimals and place when the table is opened (one a field, as layout_,
  // with the field's own place, length and decimals).
  struct ReadStep {
    enum class How : uint8_t {
      Text,
      ShortWhole,
      ShortFraction,
      LongWhole,
      LongFraction,
      VectorWhole,
      VectorFraction,
      Number,
      Date,
      Other
    };
    How how = How::Other;
    // This field and those after it read the same way (ReadInto reads them
    // in one loop).
    uint16_t run = 1;
    int offset = 0, length = 0, decimals = 0;
    // Numbers: the word of the field's last eight bytes masked to the field's
    // own bytes, with blanks (space, zero byte) reading as nought; and the
    // bytes before the point, and those after it, when it has 1 to 7 decimals.
    uint64_t blanks = 0, below = 0, after = 0;
    // Numbers of sixteen bytes or fewer read from the sixteen bytes ending
    // with the field: the field's bytes among them (bits, the first lowest;
    // and bytes, 0xFF), and the bytes before the point.
    unsigned field = 0;
    alignas(16) uint8_t fieldBytes[16] = {};
    alignas(16) uint8_t belowPoint[16] = {};
  };
  std::vector<ReadStep> steps_;
  // The file as read: its header (base_ bytes, kept as read), then every
  // record with its deletion flag, in file order.
  RecordBytes records_;
  size_t base_ = 0;
  // The first record in records_ (a table opened for changes).
  const char* recs_ = nullptr;
  // Until a table is changed its records are read through a window of the
  // file (records windowFirst_ ... of the fileCount_ in the file).
  bool windowed_ = false;
  uint32_t fileCount_ = 0;
  mutable std::string window_;
  mutable uint32_t windowFirst_ = 0, windowCount_ = 0;
  // The record at each position (a position is the place among the records
  // not deleted); none while allLive_: a table read through the window in
  // which no record is deleted shows each record at its own number.
  std::vector<uint32_t> live_;
  bool allLive_ = false;
  // The record the last Insert or Update stored (its number in the file),
  // at change count writtenAt_ (StoredAsGiven).
  uint32_t writtenIndex_ = UINT32_MAX;
  uint64_t writtenAt_ = ~uint64_t(0);
  // The row count the file's header holds: rows appended past it are written
  // as they come, kEarlyWrite bytes at a time (WriteNewRows), so the close
  // writes little more than the header.
  static constexpr size_t kEarlyWrite = 256 * 1024;
  uint32_t headerCount_ = 0;
  uint32_t firstDirty_ = UINT32_MAX;
  uint32_t lastDirty_ = 0;
  bool headerDirty_ = false;
  // Memo file
  bool hasMemo_ = false;
  bool fpt_ = false;
  bool dbase4Memo_ = false;
  std::string memoNative_;
  detail::InPlaceFile memoOut_;
  std::string memo_;
  uint32_t memoBlock_ = 512;
  bool memoDirty_ = false;
  // Size of the memo file as last read or written (0: not known, written whole).
  uint64_t memoOnDisk_ = 0;
};

}  // namespace db::dbase
