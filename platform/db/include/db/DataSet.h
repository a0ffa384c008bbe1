#pragma once
// Data sets: a cursor over the rows of a table file in the order of one of its
// indexes, narrowed by a key range or by a master link, with fields, editing
// states, key search, bookmarks and events.
//
// Events are plain function members: they may be set, cleared or replaced at
// any time, also from inside a running handler (the data set calls a copy).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/Errors.h"
#include "db/TableFile.h"
#include "db/Value.h"
#include "rtl/Object.h"

namespace db {

class KeyOrder;
class TDataSet;
class TDataSource;

enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
  ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
  ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary,
};

enum TFieldKind { fkData, fkCalculated };

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields };

// What a data set tells its data sources.
enum TDataEvent {
  deFieldChange,     // a field of the current row changed (the field is given)
  deRecordChange,    // the current row's values changed as a whole
  deDataSetChange,   // opened, re-filtered, posted, deleted: everything may differ
  deDataSetScroll,   // another row is current
  deLayoutChange,    // the fields changed
  deUpdateState,     // the state changed
  deUpdateRecord,    // the row is about to be posted: controls write what is typed into their fields
};

// The data set's type of a table column, and back.
TFieldType FieldTypeOf(const FieldDef& def);
FieldDef FieldDefOf(const std::string& name, TFieldType type, int size);

class TField : public TObject {
  SX_CLASS(TField)
 public:
  TField() = default;

  std::string FieldName;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  TFieldKind FieldKind = fkData;
  bool ReadOnly = false;
  std::string DisplayLabel;  // the field name when empty
  int DisplayWidth = 0;      // from the size when 0
  // Called after the field's value was set in edit or insert state.
  std::function<void(TField&)> OnChange;

  TDataSet* DataSet() const { return dataSet_; }
  // Position among the data set's fields.
  int Index() const { return index_; }
  // 1-based column number in the table; 0 for a calculated field.
  int FieldNo() const { return column_ + 1; }
  int DataSize() const;
  std::string GetDisplayLabel() const { return DisplayLabel.empty() ? FieldName : DisplayLabel; }
  bool Calculated() const { return FieldKind == fkCalculated; }

  db::Value Value() const;
  void SetValue(const db::Value& v);
  bool IsNull() const { return ValueRead().IsNull(); }
  void Clear() { SetValue(db::Value()); }

  // The text as the engine renders the column: numbers in the process's
  // format, dates as d.m.yyyy, logicals as True/False, null as "".
  std::string AsString() const;
  int32_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  double AsDateTime() const;
  // The same reads from `row`, the values its data set's RowValues gave
  // (nullptr: read as above): many fields of one row read with one look at
  // where the data set stands.
  const db::Value& ValueIn(const Record* row) const;
  std::string AsStringIn(const Record* row) const;
  int32_t AsIntegerIn(const Record* row) const;
  double AsFloatIn(const Record* row) const;
  // Setting converts to the column's type: an empty text is null, a text
  // longer than a string field is cut, a text that does not read as the
  // column's type raises EConvertError.
  void SetAsString(const std::string& v);
  void SetAsInteger(int64_t v);
  void SetAsFloat(double v);
  void SetAsBoolean(bool v);
  void SetAsDateTime(double v);

 private:
  friend class TDataSet;
  friend class TDataSource;
  // Value() without the copy (valid until the data set moves or changes).
  const db::Value& ValueRead() const;
  TDataSet* dataSet_ = nullptr;
  int index_ = -1;
  // Whether a detail of the data set's sources links on this field, as
  // known at link generation linkAt_ (0: not known).
  mutable uint64_t linkAt_ = 0;
  mutable bool linkedOn_ = false;
  int column_ = -1;  // column in the table file, -1 for calculated fields
  bool persistent_ = false;
};

struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  bool Required = false;
};

class TFieldDefs {
 public:
  void Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  const TFieldDef& operator[](int i) const { return items_.at(size_t(i)); }
  TFieldDef& operator[](int i) { return items_.at(size_t(i)); }
  int IndexOf(std::string_view name) const;  // without regard to case; -1 when none
  const TFieldDef* Find(std::string_view name) const;
  const std::vector<TFieldDef>& Items() const { return items_; }
  std::vector<TFieldDef>& Items() { return items_; }

 private:
  std::vector<TFieldDef> items_;
};

enum TIndexOption : unsigned {
  ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8,
};

struct TIndexDef {
  std::string Name;
  std::string Fields;  // field names joined by ";"
  unsigned Options = 0;
};

class TIndexDefs {
 public:
  void Add(const std::string& name, const std::string& fields, unsigned options = 0);
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  const TIndexDef& operator[](int i) const { return items_.at(size_t(i)); }
  int IndexOf(std::string_view name) const;
  const std::vector<TIndexDef>& Items() const { return items_; }
  std::vector<TIndexDef>& Items() { return items_; }

 private:
  std::vector<TIndexDef> items_;
};

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };

// A remembered row; it stays valid while the row exists.
struct TBookmarkData;
using TBookmark = std::shared_ptr<TBookmarkData>;

// An open table file shared by every data set of the process that opens the
// same file (views of one table see each other's posted rows at once).
struct TableHandle {
  std::unique_ptr<TableFile> file;
  uint64_t generation = 0;  // grows when the file object is replaced
  // The flush hold (TDeferredFlushes) that last marked the file to be
  // flushed, and in which of its rounds.
  const void* flushHold = nullptr;
  uint64_t flushRound = 0;
};

class TDataSet : public TObject {
  SX_CLASS(TDataSet)
 public:
  TDataSet();
  ~TDataSet() override;

  std::string Name;  // the component's name

  // Opening and state.
  void Open();
  void Close();
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool value) { value ? Open() : Close(); }
  TDataSetState State() const { return state_; }
  bool Modified() const { return modified_; }
  bool CanModify() const;

  // Fields. Fields declared before opening are persistent: only they are
  // shown, and opening fails when a data field has no column.
  int FieldCount() const { return int(fields_.size()); }
  // A number that grows whenever the fields of any data set are made, added
  // or dropped, and whenever a data set goes: a field found at one of them
  // is still there, at its place and under its name (set when it was made),
  // while the number stays as it was.
  static uint64_t StructureGeneration();
  TField& Fields(int i) const;
  TField* FindField(std::string_view name) const;
  TField& FieldByName(std::string_view name) const;
  // Declares a persistent field (data or calculated) on a closed data set.
  TField& AddField(const std::string& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
  // Removes the persistent fields: the next opening shows every column.
  void ClearFields();
  TFieldDefs FieldDefs;
  TIndexDefs IndexDefs;

  // Navigation within the current view (the rows of the range or master link).
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  bool Eof() const {
    Settle();
    return eof_;
  }
  bool Bof() const {
    Settle();
    return bof_;
  }
  int64_t RecordCount() const;
  // 1-based number of the current row in the view; 0 when there is none.
  int64_t RecNo() const;
  bool IsEmpty() const;
  // The values of the current row by column, as its data fields read them
  // now (see TField::ValueIn); valid until the data set moves, changes or
  // edits a field. nullptr where fields are read otherwise (closed, key or
  // calculation state).
  const Record* RowValues() const;
  // Grows whenever the data set moves to a row of its own accord (where
  // BeforeScroll is called) and when it closes: a caller that placed it can
  // tell that it still stands where it was placed.
  uint64_t ScrollCount() const {
    Settle();
    return scrolls_;
  }

  // Editing.
  void Edit();
  void Insert();
  void Append();
  // Appends a row whose fields (in the data set's field order) take
  // `values` as SetValue sets them, and posts it: as Append, setting each
  // field and Post do. A null value (and a field past the values' end)
  // leaves its field as Append made it. A data set nothing watches (no
  // handlers of its own, no controls, handlers or details on its sources)
  // stores the row without the steps between.
  void AppendRecord(const Record& values);
  void Post();
  // Whole numbers set into fields of the current row as SetAsInteger sets
  // them, one after another: the checks that hold for the whole row (edited
  // or inserted, no calculated fields, no subscriber or data-change handler
  // on its sources) are made once, and a number for a column of numbers
  // that may be changed and that nothing hears change (no OnChange, no
  // detail linked on it) goes straight into the row. Any other is set by
  // SetAsInteger, after which the row is checked afresh. Between the sets
  // the caller changes nothing of the data set, its fields, handlers or
  // sources.
  class TIntegerSets {
   public:
    explicit TIntegerSets(TDataSet& dataSet);
    TIntegerSets(const TIntegerSets&) = delete;
    TIntegerSets& operator=(const TIntegerSets&) = delete;
    // As field.SetAsInteger(v).
    void Set(TField& field, int64_t v) {
      if (!plain_ || !dataSet_.SetUnheardInteger(field, v, *this)) SetOtherwise(field, v);
    }

   private:
    friend class TDataSet;
    void SetOtherwise(TField& field, int64_t v);
    // The checks that hold for the whole row, made afresh.
    void CheckRow();
    TDataSet& dataSet_;
    bool plain_ = false;
    bool details_ = false;  // the sources have details
    // The columns of the data set's table, while plain_.
    const FieldDef* columns_ = nullptr;
  };
  // Lets the controls bound to the data set write what is typed into their fields.
  void UpdateRecord();
  void Cancel();
  void Delete();
  // Posts a modified pending row, cancels an unmodified one.
  void CheckBrowseMode() {
    // A browsing data set has nothing pending: nothing to check.
    if (state_ != dsBrowse) CheckBrowseModeOtherwise();
  }
  // Reads the current row again (others may have changed it).
  void Refresh();

  // Bookmarks.
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& bookmark);
  void FreeBookmark(TBookmark& bookmark) { bookmark.reset(); }
  bool BookmarkValid(const TBookmark& bookmark) const;

  // Controls (data sources' subscribers) hear nothing until the last
  // EnableControls, which tells them that everything may have changed.
  // Detail data sets follow their master all the same.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  // Key search on the active index. SetKey starts a new search key, EditKey
  // keeps the previous one; fields are then set as in edit state. Trailing
  // key fields that were not set are left out of the key.
  void SetKey();
  void EditKey();
  bool GotoKey();
  void GotoNearest();  // first row whose key is not smaller; no exact match needed
  bool FindKey(const std::vector<Value>& keyValues);
  void FindNearest(const std::vector<Value>& keyValues);
  // Sequential search in the current order, from the first row of the view.
  bool Locate(const std::string& fieldNames, const std::vector<Value>& values, unsigned options = 0);

  // Ranges on the active index.
  void SetRangeStart();
  void SetRangeEnd();
  void EditRangeStart();
  void EditRangeEnd();
  void ApplyRange();
  void SetRange(const std::vector<Value>& startValues, const std::vector<Value>& endValues);
  // Back to the whole table, or to the master link's rows for a detail.
  void CancelRange();

  // The active index: its fields in index order.
  int IndexFieldCount() const;
  TField& IndexFields(int i) const;

  // Master-detail: the rows whose first index fields equal MasterFields of
  // the master's current row ("ID", or "LHC_KOD;LHC_KOD_ID").
  TDataSource* MasterSource() const { return masterSource_; }
  void SetMasterSource(TDataSource* source);
  const std::string& MasterFields() const { return masterFields_; }
  void SetMasterFields(const std::string& fields);
  // The rows a detail shows under a master row whose MasterFields hold
  // `values`, found as its link's range finds them (nothing moves): places
  // [first, last) of its order, searched outward from place `near` (-1:
  // anywhere). {0, 0} for a closed data set or one without an index.
  std::pair<int64_t, int64_t> PlacesUnder(const std::vector<Value>& values, int64_t near = -1) const;
  // The table position of the row at a place of the data set's order.
  int64_t RowOfPlace(int64_t place) const;

  // Events.
  using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;

  // The table file under the open data set (nullptr when closed).
  TableFile* File() const { return handle_ ? handle_->file.get() : nullptr; }

 protected:
  // Supplies the table file on opening; ReadOnly() says whether changes are refused.
  virtual std::shared_ptr<TableHandle> OpenHandle() = 0;
  virtual void CloseHandle();
  virtual bool ReadOnlyView() const { return false; }
  // Which index orders the rows: a name, or a field list; both empty gives the primary key.
  virtual std::string ActiveIndexName() const { return {}; }
  virtual std::string ActiveIndexFields() const { return {}; }
  // Re-reads the active index after IndexName or IndexFieldNames changed on an open data set.
  void IndexChanged();
  void DataEvent(TDataEvent event, TField* field = nullptr);
  std::shared_ptr<TableHandle> handle_;

 private:
  friend class TField;
  friend class TDataSource;

  void CheckActive() const {
    if (state_ == dsInactive) ThrowInactive();
  }
  [[noreturn]] void ThrowInactive() const;
  void CheckBrowse(const char* operation) const;
  // CheckBrowseMode of a data set not browsing.
  void CheckBrowseModeOtherwise();
  void CheckInactive(const char* operation) const;
  void BindFields();
  void SelectIndex();
  std::vector<Value> IndexKey(const Record& buffer, size_t count) const;
  // The same key written over `key`, in the room it has.
  void IndexKeyInto(const Record& buffer, size_t count, std::vector<Value>& key) const;
  size_t AssignedKeyLength(int which) const;
  void Sync() const;
  // Sync where the data set may be behind its file or its link (most calls
  // find it is not, and call nothing); defined in DataSet.cpp.
  inline void SyncIfBehind() const;
  void ComputeView() const;
  // Brings lo_ and hi_, computed at change count viewAt_, up to the table's
  // row changes since; false when it cannot (they are computed afresh).
  bool FollowView(const TableFile& f) const;
  int64_t ViewRow(int64_t place) const;
  void ReadCurrent() const;
  // The current row's values for editing: buffer_, made from current_ first
  // when it was left to follow it (BufferFromCurrent).
  Record& Buffer() const { return bufferFollowsCurrent_ ? BufferFromCurrent() : buffer_; }
  Record& BufferFromCurrent() const;
  void CalcFields() const;
  void FieldsChanged();
  void MoveTo(int64_t place, bool scroll = true);
  void AfterMove();
  void SetLinkRange();
  void MasterChanged();
  // The link's range changed: the detail moves to its first row, now or
  // when it is next used.
  void LinkRangeChanged();
  // A detail whose range changed while nothing observes it (no scroll
  // events, calculated fields, subscribers or data-change handlers on its
  // sources, and its own details likewise, each browsing) moves to its first
  // row only when it is next used: Settle, called before every read, move
  // and edit, first settles the masters, then moves the detail as First
  // would, telling its details only (nothing observed it when it was left).
  void Settle() const {
    if (linkStale_) SettleLink();
  }
  void SettleLink() const;
  // Settles the master of the link, if any.
  inline void SettleMaster() const;
  // Before a move that places the data set on a row of its own (a new
  // range): the masters are settled, and a move to the first row of the
  // link that was still to come is not made (true when one was dropped).
  bool DropPendingLinkMove();
  bool Unobserved() const;
  // Marks the data set and its open details as settling before their next use.
  void MarkStale() const;
  // Whether the master field of that name is one this detail follows.
  bool LinksOn(std::string_view fieldName) const;
  // Whether a detail of any source of the data set links on its field:
  // worked out once per field until the links change.
  bool DetailLinksOn(const TField& field) const;
  // DetailLinksOn worked out afresh, and kept for link generation `at`.
  bool WorkOutDetailLinksOn(const TField& field, uint64_t at) const;
  // Whether a change of the field's value reaches anyone: a detail linked
  // on it, a subscriber or a data-change handler of a source.
  bool FieldChangeHeard(const TField& field) const;
  void FieldValueSet(TField& field);
  int64_t FindRowPlace(const Record& row, int64_t near) const;
  // FindRowPlace for current_, answered from the row's remembered position
  // where the table's row changes since show where it went.
  int64_t FindCurrentPlace(int64_t near) const;
  void KnowCurrentAt(int64_t place) const;
  const Value& FieldValue(const TField& field) const;
  // The master's fields named by MasterFields, found once until the links
  // or fields change; EDatabaseError when one is missing.
  inline const std::vector<TField*>& MasterFieldsOf(const TDataSet& master) const;
  // MasterFieldsOf where they are not kept for the master and link generation.
  const std::vector<TField*>& FindMasterFields(const TDataSet& master, uint64_t at) const;
  void SetFieldValue(TField& field, const Value& v);
  // SetFieldValue of a text, set in place into a string column's value in
  // edit or insert state (the value keeps its room); any other case as
  // SetFieldValue sets it.
  void SetFieldText(TField& field, std::string_view v);
  // SetFieldValue of an integer or a number into a number column, set in
  // place into the row's value; false (nothing done) where it takes the
  // general way (another column type, a value out of the column's range, a
  // field not set plainly in this state).
  bool SetFieldNumber(TField& field, int64_t v);
  bool SetFieldNumber(TField& field, double v);
  // The column a value of the field is set straight into: in edit or
  // insert state, a data field that may be changed; nullptr where
  // SetFieldValue's checks are needed.
  const FieldDef* InPlaceColumn(const TField& field) const;
  // A value set straight into the field's column: the row is changed and
  // the change told.
  void SetInPlace(TField& field);
  // Whether the row is edited or inserted, the data set has no calculated
  // fields and no source has a subscriber or data-change handler (TIntegerSets);
  // `details`: whether a source has details.
  bool RowSetsUnheard(bool& details) const;
  // A whole number set straight into the field's column (TIntegerSets),
  // the row left changed as FieldValueSet leaves it where nothing hears the
  // change; false (nothing done) for a field or value that SetAsInteger sets.
  // The row's checks are those `sets` made for it.
  bool SetUnheardInteger(TField& field, int64_t v, const TIntegerSets& sets);
  // SetUnheardInteger once the links on the field are known and the row's
  // values are its own (Buffer).
  [[gnu::noinline]] bool SetUnheardIntegerPrepared(TField& field, int64_t v, const TIntegerSets& sets);
  // Whether an edit of the data set is seen by nothing but the data set
  // itself (AppendRecord).
  bool EditUnwatched() const;
  void BeginKeyEdit(int which, bool clear);
  // Marks the key value of the column in key buffer `which` as set.
  void KeySetAt(int which, size_t column) {
    keySet_[which][column] = true;
    if (column >= keyReach_[which]) keyReach_[which] = column + 1;
  }
  // Places the cursor on the row just stored at `pos`; `written`, the values
  // stored, become the current row's where the file knows they read back so.
  void PositionAfterChange(int64_t pos, Record* written = nullptr);
  // Calls the event's handler, if it has one.
  void Call(const TDataSetNotifyEvent& event) {
    if (event) CallHandler(event);
  }
  void CallHandler(const TDataSetNotifyEvent& event);
  // Counts the move and calls BeforeScroll.
  void Scrolling();
  void SetState(TDataSetState state);

  TDataSetState state_ = dsInactive;
  TDataSetState keyReturnState_ = dsBrowse;
  std::vector<std::unique_ptr<TField>> fields_;
  int activeIndex_ = -1;  // in File()->Indexes(); -1 for write order
  int indexFieldLimit_ = 0;
  std::unique_ptr<KeyOrder> order_;

  // The view: places [lo_, hi_) of the order; the range is kept as keys.
  bool rangeOn_ = false;
  std::vector<Value> rangeStart_, rangeEnd_;
  // The range's start and end hold the same values, the link's, as the link
  // set them (no ApplyRange since).
  bool linkRange_ = false;
  bool linked_ = false;
  mutable bool linkPending_ = false;  // the move to the first row of a changed range is still to come
  mutable bool linkStale_ = false;    // this data set's or a master's move may still be to come
  mutable int64_t lo_ = 0, hi_ = 0;
  // The table file and its change count lo_ and hi_ were computed for, for
  // the range as it is (~0 when the range or the order changed since).
  mutable const TableFile* viewFile_ = nullptr;
  mutable uint64_t viewAt_ = ~uint64_t(0);
  mutable int64_t place_ = -1;
  mutable uint64_t seenChanges_ = 0, seenGeneration_ = 0;
  mutable Record current_;   // the current row as stored (identifies it after changes)
  mutable Record buffer_;    // the current row's values, edited in edit and insert state
  // The stored record current_ was read from, by the file object of handle
  // generation currentRawGeneration_ (empty where the format keeps none).
  // Only ReadCurrent fills current_, so the two always go together.
  mutable std::string currentRaw_;
  mutable uint64_t currentRawGeneration_ = 0;
  // True while buffer_ is not kept because it would only copy current_ (a
  // browsed row, or a row in edit no field was written to yet; none when
  // current_ is empty): values are read from current_.
  mutable bool bufferFollowsCurrent_ = false;
  // Where current_ is stored: its position in the table file known at change
  // count knownAt_ of knownFile_ (~0 when not known).
  mutable const TableFile* knownFile_ = nullptr;
  mutable int64_t knownPos_ = -1;
  mutable uint64_t knownAt_ = ~uint64_t(0);
  mutable Record calc_;      // values of calculated fields, by field position
  bool bof_ = true, eof_ = true;
  uint64_t scrolls_ = 0;
  bool modified_ = false;
  int64_t insertReturn_ = -1;

  // Key buffers: search key, range start, range end; with the fields set.
  // No key value at or past a buffer's reach has been set since it was
  // last cleared (each is null, and not marked set).
  Record keys_[3];
  std::vector<bool> keySet_[3];
  size_t keyReach_[3] = {0, 0, 0};
  int keyWhich_ = 0;

  int disableCount_ = 0;
  bool changedWhileDisabled_ = false;
  std::vector<TDataSource*> sources_;
  TDataSource* masterSource_ = nullptr;
  std::string masterFields_;
  std::vector<std::string> masterFieldNames_;  // masterFields_ split, blanks around each name dropped
  mutable std::vector<TField*> masterFieldPtrs_;  // found in masterFieldsOf_ at link generation masterFieldsAt_
  mutable const TDataSet* masterFieldsOf_ = nullptr;
  mutable uint64_t masterFieldsAt_ = 0;
  bool inCalc_ = false;
  bool hasCalculated_ = false;  // a calculated field is among the fields
};

// Where a caller left a data set, to tell later that it still stands there
// on its first row: browsing, at its start, not moved of its own accord
// (ScrollCount) and no row of its file posted or deleted since.
class TFirstRowMark {
 public:
  void Mark(const TDataSet& d) {
    const TableFile* file = d.File();
    marked_ = file != nullptr;
    scrolls_ = d.ScrollCount();
    changes_ = file ? file->ChangeCount() : 0;
  }
  void Clear() { marked_ = false; }
  bool Holds(const TDataSet& d) const {
    const TableFile* file = d.File();
    return marked_ && file && d.State() == dsBrowse && d.ScrollCount() == scrolls_ && d.Bof() &&
           file->ChangeCount() == changes_;
  }

 private:
  bool marked_ = false;
  uint64_t scrolls_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace db
