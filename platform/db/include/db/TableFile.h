#pragma once
// The file level of the database layer: one table file (Paradox .DB with its
// .PX, .MB and secondary indexes, or dBase .DBF with its .DBT/.FPT memos)
// opened by path. Rows are addressed by position in key order (in write order
// for a table without a primary key); a posted change may move a row, so the
// calls that change rows return the row's new position.
#include <bit>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace db {

// Two numbers in the order keys sort by, a total order: the numbers as they
// compare, -0 as 0, and a NaN below every number when its sign is set and
// above every number otherwise (as a Number field's stored bytes sort). A
// NaN equals only a NaN of the same bits, never a number.
inline int CompareNumbers(double a, double b) {
  if (a < b) return -1;
  if (a > b) return 1;
  if (a == b) return 0;
  const auto sortable = [](double x) {
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    return bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
  };
  const uint64_t x = sortable(a), y = sortable(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

enum class FieldType : uint8_t {
  Alpha,      // A  (dBase C)
  Date,       // D
  Short,      // S
  Long,       // I
  Currency,   // $
  Number,     // N  (dBase N and F)
  Logical,    // L
  Memo,       // M
  Blob,       // B
  FmtMemo,    // F
  Ole,        // O
  Graphic,    // G
  Time,       // T
  Timestamp,  // @
  AutoInc,    // +
  BCD,        // #
  Bytes,      // Y
};

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Alpha;
  // Alpha, Bytes: characters; blobs: the leader kept in the row (Paradox);
  // dBase numbers: the width. 0 for the fixed-size types.
  int size = 0;
  // BCD and dBase numbers: digits after the point.
  int decimals = 0;
};

// The Paradox letter of a type ("A", "N", "#" ...) and back; 0 / false when unknown.
char ParadoxTypeLetter(FieldType type);
bool ParadoxTypeFromLetter(char letter, FieldType& type);

struct IndexDef {
  std::string name;         // empty for the primary index
  std::vector<int> fields;  // field positions in key order
  bool primary = false;
  bool caseInsensitive = false;
  bool descending = false;
  bool unique = false;
};

enum class OpenMode {
  ReadOnly,   // no changes; shared with everyone
  Shared,     // read and write, other shared users allowed
  Exclusive,  // nobody else may open the table
};

enum class TableFormat { Paradox, DBase, Memory };

enum class DbfVariant {
  DBase3,   // 0x03 / 0x83 with .DBT memos
  DBase4,   // 0x03 / 0x8B with dBase IV .DBT memos
  FoxPro,   // 0x03 / 0xF5 with .FPT memos
};

struct CreateOptions {
  // Paradox: the first `keyFieldCount` fields form the primary key.
  int keyFieldCount = 0;
  // Paradox file version: 3 (3.0), 4 (4.0), 5 (5.0) or 7 (7.0).
  int paradoxVersion = 7;
  // Data block size in KB (1, 2, 4, ... 32).
  int blockSizeKB = 4;
  // Paradox: the rows the table is expected to hold (0: not known). A table
  // whose rows would take more than half the block numbers it may use (fewer
  // in a keyed table, whose indexes address them) gets larger blocks than
  // `blockSizeKB`, up to 32 KB.
  int64_t expectedRows = 0;
  int codePage = 1250;
  // Sort order of the table's texts: "ascii" compares bytes; any other name
  // uses the Czech collation of code page 1250.
  std::string sortOrder = "ascii";
  // A non-empty password writes an encrypted Paradox table.
  std::string password;
  DbfVariant dbfVariant = DbfVariant::DBase3;
};

class TableFile {
 public:
  // Opens a table by path (either separator, any letter case); the extension
  // chooses the format (.DBF is dBase, anything else Paradox; a name without
  // extension gets .DB). A file whose first bytes show another kind of file
  // raises DbError::NotATable ("Not a dBase table."), a damaged table
  // ECorruptFile. Encrypted Paradox tables need a registered password.
  static std::unique_ptr<TableFile> Open(std::string_view path, OpenMode mode = OpenMode::Shared);
  // Creates a table, replacing an existing one with its index and memo files.
  static std::unique_ptr<TableFile> Create(std::string_view path, const std::vector<FieldDef>& fields,
                                           const CreateOptions& options = {});
  // Changes the columns of a closed table keeping its rows: new field i takes
  // the values of the old field named sources[i] (empty for a new column).
  // Keys, indexes, passwords and the file variant are kept.
  static void Restructure(std::string_view path, const std::vector<FieldDef>& fields,
                          const std::vector<std::string>& sources);
  // Deletes a table and its companion files; false when it did not exist.
  static bool DeleteTable(std::string_view path);
  // Every file of a table's family found on disk, as native paths: Paradox
  // .DB, .PX, .MB, .Xnn/.Ynn, .XGn/.YGn, .VAL; dBase .DBF with its memo and
  // index files. Empty when the table does not exist.
  static std::vector<std::string> FamilyFiles(std::string_view path);
  // Makes table `to` a copy of table `from` with every file of its family,
  // named after `to`. The new files are written beside the old ones and
  // renamed over them; files of `to` that `from` has no counterpart for are
  // removed. On any failure `to` keeps the files it had (EDatabaseError).
  static void CopyFamily(std::string_view from, std::string_view to);
  // The format a table of this name is written in (by its extension).
  static TableFormat FormatOf(std::string_view path);

  virtual ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  virtual TableFormat Format() const = 0;
  const std::string& Path() const { return path_; }
  bool IsReadOnly() const { return mode_ == OpenMode::ReadOnly; }
  OpenMode Mode() const { return mode_; }

  const std::vector<FieldDef>& Fields() const { return fields_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // Position of a field by name without regard to case; -1 when none.
  int FindField(std::string_view name) const;

  virtual int64_t RecordCount() const = 0;
  virtual Value Get(int64_t pos, int field) const = 0;
  Record Read(int64_t pos) const {
    Record r;
    ReadInto(pos, r);
    return r;
  }
  // Reads the row at `pos` into `row` (FieldCount() values), reusing the room
  // it holds: a reader going through many rows keeps one.
  virtual void ReadInto(int64_t pos, Record& row) const;
  // Reads as ReadInto does and keeps in `raw` the stored record the values
  // were read from, where every value of the row lives in the record itself
  // (no memo); `raw` is left empty otherwise.
  virtual void ReadIntoKeeping(int64_t pos, Record& row, std::string& raw) const {
    ReadInto(pos, row);
    raw.clear();
  }
  // Whether the record stored at `pos` is byte for byte `raw` (kept by
  // ReadIntoKeeping): a row read there has the values read from `raw`.
  virtual bool RecordIs(int64_t /*pos*/, const std::string& /*raw*/) const { return false; }
  // Whether the record at `pos` is the one the last Insert or Update stored,
  // no row having changed since, and reads as `row`, value for value: a row
  // read there would have the values of `row`; `raw` then receives the
  // record (as ReadIntoKeeping keeps it). False where it is not known. The
  // row that Insert or Update was given, unchanged since, is known to read
  // as it was encoded without its values being looked at again.
  virtual bool StoredAsGiven(int64_t /*pos*/, const Record& /*row*/, std::string& /*raw*/) const { return false; }

  // Adds a row (in key order for a keyed table); EKeyViolation on a duplicate key.
  virtual int64_t Insert(const Record& row) = 0;
  virtual int64_t Update(int64_t pos, const Record& row) = 0;
  virtual void Delete(int64_t pos) = 0;
  virtual void Empty() = 0;
  // Writes every posted change to the files.
  virtual void Flush() = 0;
  // The writes of the last Flush() are in the files now (in a save, the
  // hold of writes it was made in was written), no row having changed
  // since: what the table keeps of its rows only to write them may go.
  virtual void FlushWritten() {}
  // Drops every change not written yet: nothing of this object is written
  // any more (its files were put back under it, or its write failed).
  virtual void Abandon() { abandoned_ = true; }
  bool Abandoned() const { return abandoned_; }

  // Primary key: the first KeyFieldCount() fields (0 for none).
  int KeyFieldCount() const { return keyFieldCount_; }
  // The primary index (when keyed) followed by the secondary indexes.
  const std::vector<IndexDef>& Indexes() const { return indexes_; }
  // An index by name ("" or the primary's name gives the primary index), or by
  // its field list joined with ";" ("Vazba;N_Druh_vykonu;ID"); -1 when none.
  int FindIndex(std::string_view nameOrFields) const;
  // Adds a secondary index (kept current with the rows) or removes one.
  virtual void AddIndex(const IndexDef& index) = 0;
  virtual void DeleteIndex(std::string_view name) = 0;

  // Order of two values of field `field` as the table's indexes order them
  // (nulls and empty texts first; numbers by CompareNumbers): a total order.
  int CompareField(int field, const Value& a, const Value& b, bool caseInsensitive = false) const;
  // Grows with every change of the rows; cursors use it to know when to re-seek.
  uint64_t ChangeCount() const { return changes_; }
  // A number for this file object, never given to another of the process:
  // what a reader keeps of a file (keyed by it and ChangeCount) is never
  // taken for a later file object made where this one stood.
  uint64_t Serial() const { return serial_; }
  // A row added at or removed from a position by change number `change`
  // (an update in place is both, under one number).
  struct RowChange {
    uint64_t change;
    int64_t pos;
    bool inserted;
  };
  // The row changes after change count `since`, oldest first; false when
  // not every change since then is known as row changes.
  bool ChangesSince(uint64_t since, std::vector<RowChange>& out) const;

 protected:
  TableFile(std::string path, OpenMode mode) : path_(std::move(path)), mode_(mode) {}
  void CheckWritable() const;
  // Records a row change of the current change number (a table that records
  // none leaves its orders to be built afresh).
  void NoteRowChange(int64_t pos, bool inserted);
  std::string path_;
  OpenMode mode_;
  std::vector<FieldDef> fields_;
  std::vector<IndexDef> indexes_;
  int keyFieldCount_ = 0;
  bool czechCollation_ = false;
  uint64_t changes_ = 0;
  bool abandoned_ = false;

 private:
  static uint64_t NextSerial();
  const uint64_t serial_ = NextSerial();
  std::deque<RowChange> journal_;
};

// Passwords of encrypted Paradox tables, registered for the life of the
// program (the session's AddPassword / RemovePassword).
void AddPassword(std::string_view password);
void RemovePassword(std::string_view password);

// The time stamp that new Paradox tables carry in their header: the clock
// (0, the default) or a fixed time in seconds since 1970, so that a tool
// writing the same rows writes the same bytes.
void SetFixedCreationTime(uint32_t secondsSince1970);
uint32_t TableCreationTime();

// For tests of failure paths: after `writes` more writes of files (tables,
// indexes, memos, the save journal) the next write fails, alone (Once, or
// Denied: as a file the user may not write) or with every later one
// (AllLater, as on a full disk), or the process ends there with status
// kEndedAtWriteStatus, as if it had died (-1: none fails).
enum class WriteFailure { AllLater, Once, EndProcess, Denied };
constexpr int kEndedAtWriteStatus = 86;
void FailTableWritesAfter(int64_t writes, WriteFailure how = WriteFailure::AllLater);
// For tests: the first write of the file named `fileName` (no folder, as
// written: "POROST.DB") fails as `how` says (not EndProcess).
void FailFirstWriteOf(const std::string& fileName, WriteFailure how);
// The writes of files counted so far in the process.
int64_t WritesMade();
// The syncs to the disk (fsync, fdatasync) of files and folders made so far
// in the process: the tables', the save journal's and the settings files'.
int64_t SyncsMade();
std::vector<std::string> RegisteredPasswords();

}  // namespace db
