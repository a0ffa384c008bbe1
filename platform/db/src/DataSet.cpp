#include "db/DataSet.h"

#include <algorithm>
#include <cstring>

#include "ErrorTexts.h"
#include "FieldValues.h"
#include "db/DataSource.h"
#include "db/KeyOrder.h"
#include "rtl/ErrorTexts.h"
#include "rtl/NamePlaces.h"
#include "rtl/Text.h"

namespace db {

namespace {
// Every program that reads tables through data sets shows the engine's errors
// in its users' words (src/Errors.cpp), wherever it shows an error.
[[maybe_unused]] const bool kEngineErrorsInUsersWords = (rtl::SetUserErrorText(&detail::UserErrorText), true);
}  // namespace

struct TBookmarkData {
  const TDataSet* owner = nullptr;
  Record row;
  int64_t place = -1;
  // The row's position in the table file at change count `at` of the file
  // that `handle` held as its `generation` (`at` ~0 when not known).
  std::weak_ptr<TableHandle> handle;
  uint64_t generation = 0;
  int64_t pos = -1;
  uint64_t at = ~uint64_t(0);
};

namespace detail {
std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    std::string part = rtl::Trim(names.substr(start, end - start));
    if (!part.empty()) out.push_back(part);
    start = end + 1;
  }
  return out;
}
}  // namespace detail

const TClassInfo& TDataSet::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TDataSet>("TDataSet", &TObject::StaticClass(), "Db")
      .field("Name", &TDataSet::Name)
      .prop("Active", &TDataSet::Active, &TDataSet::SetActive);
  return info;
}

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
  detail::LinksChanged();
  // Derived classes close the data set in their destructors; here only the links go.
  for (TDataSource* s : sources_) s->dataSet_ = nullptr;
  if (masterSource_) {
    auto& d = masterSource_->details_;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
  }
}

void TDataSet::CloseHandle() { handle_.reset(); }

// ---- state helpers -------------------------------------------------------

void TDataSet::ThrowInactive() const {
  throw EDatabaseError((Name.empty() ? std::string("Data set") : Name) + ": Cannot perform this operation on a closed dataset",
                       DbError::InvalidOperation);
}

void TDataSet::CheckInactive(const char* operation) const {
  if (state_ != dsInactive)
    throw EDatabaseError((Name.empty() ? std::string("Data set") : Name) + ": Cannot " + operation + " an open dataset",
                         DbError::InvalidOperation);
}

void TDataSet::CheckBrowse(const char* operation) const {
  CheckActive();
  if (state_ == dsSetKey) const_cast<TDataSet*>(this)->SetState(keyReturnState_);
  (void)operation;
}

bool TDataSet::CanModify() const { return Active() && !ReadOnlyView() && File() && !File()->IsReadOnly(); }

void TDataSet::CallHandler(const TDataSetNotifyEvent& event) {
  // A copy: the handler may clear or replace the event it runs in.
  TDataSetNotifyEvent handler = event;
  handler(*this);
}

void TDataSet::Scrolling() {
  ++scrolls_;
  Call(BeforeScroll);
}

void TDataSet::SetState(TDataSetState state) {
  if (state_ == state) return;
  state_ = state;
  DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
  bool controls = disableCount_ == 0;
  if (!controls) changedWhileDisabled_ = true;
  // Most data sets have no data source or one: nothing to copy and look up
  // again (several are told out of line). A source that has no one to tell
  // of the event is not called.
  if (sources_.empty()) return;
  if (sources_.size() == 1) {
    if (TDataSource* s = sources_.front(); s->Hears(event)) s->Notify(event, field, controls);
    return;
  }
  [&]() __attribute__((noinline)) {
    for (TDataSource* s : detail::TListCopy<TDataSource*>(sources_))
      if (std::find(sources_.begin(), sources_.end(), s) != sources_.end() && s->Hears(event))
        s->Notify(event, field, controls);
  }();
}

void TDataSet::DisableControls() { ++disableCount_; }

void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0 && changedWhileDisabled_) {
    changedWhileDisabled_ = false;
    std::vector<TDataSource*> sources = sources_;
    for (TDataSource* s : sources) s->Notify(deDataSetChange, nullptr, true);
  }
}

// ---- opening -------------------------------------------------------------

void TDataSet::Open() {
  if (Active()) return;
  // The master's values are read as they are once its own link is settled.
  SettleMaster();
  Call(BeforeOpen);
  handle_ = OpenHandle();
  try {
    BindFields();
    SelectIndex();
  } catch (...) {
    order_.reset();
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](const auto& f) { return !f->persistent_; }), fields_.end());
    FieldsChanged();
    CloseHandle();
    handle_.reset();
    throw;
  }
  state_ = dsBrowse;
  modified_ = false;
  rangeOn_ = false;
  viewAt_ = ~uint64_t(0);
  linked_ = false;
  linkPending_ = linkStale_ = false;
  seenGeneration_ = handle_->generation;
  seenChanges_ = File()->ChangeCount();
  SetLinkRange();
  ComputeView();
  place_ = hi_ > lo_ ? lo_ : -1;
  bof_ = true;
  eof_ = hi_ == lo_;
  ReadCurrent();
  DataEvent(deDataSetChange);
  Call(AfterOpen);
  if (!IsEmpty()) Call(AfterScroll);
}

void TDataSet::Close() {
  if (!Active()) return;
  ++scrolls_;
  Call(BeforeClose);
  state_ = dsInactive;
  linkPending_ = linkStale_ = false;
  modified_ = false;
  order_.reset();
  rangeOn_ = linked_ = false;
  viewAt_ = ~uint64_t(0);
  current_.clear();
  buffer_.clear();
  bufferFollowsCurrent_ = false;
  fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](const auto& f) { return !f->persistent_; }), fields_.end());
  for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = int(i);
  FieldsChanged();
  CloseHandle();
  handle_.reset();
  bof_ = eof_ = true;
  DataEvent(deDataSetChange);
  Call(AfterClose);
}

void TDataSet::BindFields() {
  TableFile& f = *File();
  bool persistent = !fields_.empty();
  if (!persistent) {
    for (int c = 0; c < f.FieldCount(); ++c) {
      auto fld = std::make_unique<TField>();
      const FieldDef& d = f.Fields()[size_t(c)];
      fld->FieldName = d.name;
      fld->DataType = FieldTypeOf(d);
      fld->Size = (d.type == FieldType::Alpha || d.type == FieldType::Bytes) ? d.size : 0;
      fld->column_ = c;
      fld->dataSet_ = this;
      fields_.push_back(std::move(fld));
    }
  } else {
    for (auto& fld : fields_) {
      if (fld->FieldKind == fkCalculated) {
        fld->column_ = -1;
        continue;
      }
      int c = f.FindField(fld->FieldName);
      if (c < 0)
        throw EDatabaseError((Name.empty() ? f.Path() : Name) + ": Field '" + fld->FieldName + "' not found.\nTable: " + f.Path(),
                             DbError::FieldNotFound);
      fld->column_ = c;
      const FieldDef& d = f.Fields()[size_t(c)];
      if (fld->DataType == ftUnknown) fld->DataType = FieldTypeOf(d);
      if (fld->Size == 0 && (d.type == FieldType::Alpha || d.type == FieldType::Bytes)) fld->Size = d.size;
    }
  }
  for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = int(i);
  FieldDefs.Clear();
  for (const FieldDef& d : f.Fields())
    FieldDefs.Items().push_back({d.name, FieldTypeOf(d), (d.type == FieldType::Alpha || d.type == FieldType::Bytes) ? d.size : 0, false});
  for (int k = 0; k < 3; ++k) {
    keys_[k].assign(size_t(f.FieldCount()), Value());
    keySet_[k].assign(size_t(f.FieldCount()), false);
    keyReach_[k] = 0;
  }
  calc_.assign(fields_.size(), Value());
  FieldsChanged();
}

uint64_t TDataSet::StructureGeneration() { return detail::gLinkGeneration.load(std::memory_order_relaxed); }

void TDataSet::FieldsChanged() {
  detail::LinksChanged();
  hasCalculated_ = false;
  for (const auto& fld : fields_) hasCalculated_ = hasCalculated_ || fld->FieldKind == fkCalculated;
}

void TDataSet::SelectIndex() {
  TableFile& f = *File();
  std::string name = ActiveIndexName(), names = ActiveIndexFields();
  int idx = -1, limit = 0;
  if (!names.empty()) {
    idx = f.FindIndex(names);
    if (idx < 0) {
      // The leading fields of an index will do.
      std::vector<int> cols;
      for (const std::string& n : detail::SplitNames(names)) {
        int c = f.FindField(n);
        if (c < 0) throw EDatabaseError("Field '" + n + "' not found.\nTable: " + f.Path(), DbError::FieldNotFound);
        cols.push_back(c);
      }
      for (size_t i = 0; i < f.Indexes().size() && idx < 0; ++i) {
        const auto& fl = f.Indexes()[i].fields;
        if (fl.size() >= cols.size() && std::equal(cols.begin(), cols.end(), fl.begin())) {
          idx = int(i);
          limit = int(cols.size());
        }
      }
      if (idx < 0) throw EDatabaseError("No index for fields '" + names + "'.\nTable: " + f.Path(), DbError::NoIndex);
    }
  } else if (!name.empty()) {
    idx = f.FindIndex(name);
    if (idx < 0) throw EDatabaseError("Index does not exist. Index: " + name + ".\nTable: " + f.Path(), DbError::NoIndex);
  } else if (f.KeyFieldCount() > 0) {
    idx = f.FindIndex("");
  }
  activeIndex_ = idx;
  indexFieldLimit_ = idx < 0 ? 0 : (limit ? limit : int(f.Indexes()[size_t(idx)].fields.size()));
  order_ = idx < 0 ? nullptr : std::make_unique<KeyOrder>(f, idx);
  viewAt_ = ~uint64_t(0);
}

void TDataSet::IndexChanged() {
  if (!Active()) return;
  Settle();
  CheckBrowseMode();
  Record row = current_;
  SelectIndex();
  rangeOn_ = false;
  viewAt_ = ~uint64_t(0);
  SetLinkRange();
  ComputeView();
  int64_t p = row.empty() ? -1 : FindRowPlace(row, 0);
  if (p < 0) {
    First();
    return;
  }
  MoveTo(p);
}

TField& TDataSet::AddField(const std::string& name, TFieldType type, int size, TFieldKind kind) {
  CheckInactive("add a field to");
  if (FindField(name)) throw EDatabaseError("Duplicate field name '" + name + "'", DbError::DuplicateField);
  auto f = std::make_unique<TField>();
  f->FieldName = name;
  f->DataType = type;
  f->Size = size;
  f->FieldKind = kind;
  f->ReadOnly = kind == fkCalculated;
  f->persistent_ = true;
  f->dataSet_ = this;
  f->index_ = int(fields_.size());
  fields_.push_back(std::move(f));
  FieldsChanged();
  return *fields_.back();
}

void TDataSet::ClearFields() {
  CheckInactive("clear the fields of");
  fields_.clear();
  FieldsChanged();
}

TField& TDataSet::Fields(int i) const {
  if (i < 0 || size_t(i) >= fields_.size())
    throw EListError(rtl::ListIndexText(i));
  return *fields_[size_t(i)];
}

namespace {
// Whether the n bytes at a and b, Word's size at most and half of it at
// least, are the same: a Word from each end of both.
template <class Word>
inline bool SameEnds(const char* a, const char* b, size_t n) {
  Word x0, x1, y0, y1;
  std::memcpy(&x0, a, sizeof(Word));
  std::memcpy(&x1, a + n - sizeof(Word), sizeof(Word));
  std::memcpy(&y0, b, sizeof(Word));
  std::memcpy(&y1, b + n - sizeof(Word), sizeof(Word));
  return ((x0 ^ y0) | (x1 ^ y1)) == 0;
}

// Whether n bytes at a and b are the same: a short name, as field names
// are, in two loads from each, without a call out of line.
inline bool SameBytes(const char* a, const char* b, size_t n) {
  if (n >= 8 && n <= 16) return SameEnds<uint64_t>(a, b, n);
  if (n >= 4 && n < 8) return SameEnds<uint32_t>(a, b, n);
  if (n < 4) {
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  return std::memcmp(a, b, n) == 0;
}

// SameFieldName for names of one length whose bytes differ.
[[gnu::noinline]] bool SameFieldNameOtherwise(const std::string& a, std::string_view b) {
  const auto x = static_cast<unsigned char>(a[0]), y = static_cast<unsigned char>(b[0]);
  if (x < 0x80 && y < 0x80 && (x | 0x20) != (y | 0x20)) return false;
  return rtl::AnsiSameText(a, b);
}

// AnsiSameText, with the common answers found without it: names of another
// length, the same bytes, first letters that differ as plain letters do.
inline bool SameFieldName(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (SameBytes(a.data(), b.data(), a.size())) return true;
  return SameFieldNameOtherwise(a, b);
}

// FindField past the name's first slot: its second slot, then every field.
[[gnu::noinline]] TField* FindFieldFurther(const TDataSet& ds, std::string_view name, rtl::TNamePlace& place) {
  const size_t count = size_t(ds.FieldCount());
  rtl::TNamePlace& second = rtl::NamePlaceOf(name.data(), reinterpret_cast<const char*>(&ds));
  if (second.Holds(&ds, name.data(), count) && SameFieldName(ds.Fields(int(second.Index)).FieldName, name))
    return &ds.Fields(int(second.Index));
  for (size_t i = 0; i < count; ++i)
    if (SameFieldName(ds.Fields(int(i)).FieldName, name)) {
      if (place.Owner) rtl::NamePlaceOf(place.Name, static_cast<const char*>(place.Owner)) = place;
      place = {&ds, name.data(), i};
      return &ds.Fields(int(i));
    }
  return nullptr;
}

[[noreturn, gnu::noinline]] void ThrowFieldNotFound(const TDataSet& ds, std::string_view name) {
  throw EDatabaseError((ds.Name.empty() ? std::string("Data set") : ds.Name) + ": Field '" + std::string(name) +
                           "' not found",
                       DbError::FieldNotFound);
}
}  // namespace

TField* TDataSet::FindField(std::string_view name) const {
  // Row readers ask for the same columns again and again: a place found is
  // kept in the name's first slot, what that slot held moved to its own
  // second slot, and looked for in both (so that hot names sharing a slot
  // do not push each other out).
  rtl::TNamePlace& place = rtl::NamePlaceOf(this, name.data());
  if (place.Holds(this, name.data(), fields_.size()) && SameFieldName(fields_[place.Index]->FieldName, name))
    return fields_[place.Index].get();
  return FindFieldFurther(*this, name, place);
}

TField& TDataSet::FieldByName(std::string_view name) const {
  if (TField* f = FindField(name)) return *f;
  ThrowFieldNotFound(*this, name);
}

int TDataSet::IndexFieldCount() const { return Active() ? indexFieldLimit_ : 0; }

TField& TDataSet::IndexFields(int i) const {
  CheckActive();
  if (i < 0 || i >= indexFieldLimit_) throw EListError(rtl::ListIndexText(i));
  int col = File()->Indexes()[size_t(activeIndex_)].fields[size_t(i)];
  for (const auto& f : fields_)
    if (f->column_ == col) return *f;
  throw EDatabaseError("Field '" + File()->Fields()[size_t(col)].name + "' not found", DbError::FieldNotFound);
}

// ---- the view --------------------------------------------------------------

namespace {
// The row a data set just stored, while its view is brought up to date: the
// values it reads back as, and where it is stored (see PositionAfterChange).
struct TStoredRow {
  const TDataSet* owner = nullptr;
  const Record* values = nullptr;
  int64_t pos = -1;
};
thread_local TStoredRow tStoredRow;

struct TStoredRowScope {
  TStoredRowScope(const TDataSet* owner, const Record* values, int64_t pos) { tStoredRow = {owner, values, pos}; }
  ~TStoredRowScope() { tStoredRow = {}; }
};

// KeyOrder::CompareRow for a row's values (by column) as the table reads
// them: the order of CompareField, field by field.
int CompareValues(const KeyOrder& order, const TableFile& f, const Record& row, const std::vector<Value>& key) {
  const IndexDef& def = order.Index();
  const size_t n = std::min(key.size(), def.fields.size());
  for (size_t k = 0; k < n; ++k) {
    const int field = def.fields[k];
    const int c = f.CompareField(field, row.at(size_t(field)), key[k], def.caseInsensitive);
    if (c) return def.descending ? -c : c;
  }
  return 0;
}
}  // namespace

void TDataSet::ComputeView() const {
  const TableFile& f = *File();
  if (!rangeOn_ || !order_) {
    lo_ = 0;
    hi_ = order_ ? order_->Count() : f.RecordCount();
    viewAt_ = ~uint64_t(0);
    return;
  }
  if (viewAt_ != ~uint64_t(0) && viewFile_ == &f && FollowView(f)) {
    viewAt_ = f.ChangeCount();
    return;
  }
  // A new range mostly begins where the last one ended (a master walking
  // its rows).
  auto r = order_->RangeNear(rangeStart_, rangeEnd_, hi_);
  lo_ = r.first;
  hi_ = r.second;
  viewFile_ = &f;
  viewAt_ = f.ChangeCount();
}

bool TDataSet::FollowView(const TableFile& f) const {
  // A row added is compared with the range's keys: below its start it moves
  // the range, within it widens it, above its end it leaves it, in any
  // order. In the order of the primary index a row's place is its position
  // in the table, so a row removed is placed by its position too (a row
  // removed from a secondary order is not known any more: the view is
  // computed afresh). Rows removed, then at most one added (an update in
  // place is both): the added row is then where the table holds it now.
  if (viewAt_ == f.ChangeCount()) return true;
  const bool primary = order_->Index().primary;
  static thread_local std::vector<TableFile::RowChange> changes;
  if (!f.ChangesSince(viewAt_, changes)) return false;
  for (size_t i = 0; i < changes.size(); ++i)
    if ((changes[i].inserted && i + 1 != changes.size()) || (!changes[i].inserted && !primary)) return false;
  int64_t lo = lo_, hi = hi_;
  for (const auto& c : changes) {
    if (!c.inserted) {
      if (c.pos < lo) {
        --lo;
        --hi;
      } else if (c.pos < hi) {
        --hi;
      }
      continue;
    }
    bool below, within;
    if (primary && c.pos < lo) {
      below = true;
      within = false;
    } else if (primary && c.pos > lo && c.pos < hi) {
      below = false;  // between two rows of the range
      within = true;
    } else if (primary && c.pos > hi) {
      below = within = false;
    } else {
      // Next to a row of the range only one side needs comparing: a row
      // added after its last row is not below the start, one added before
      // its first row not above the end.
      const bool afterLast = primary && lo < hi && c.pos == hi, beforeFirst = primary && lo < hi && c.pos == lo;
      // The row added last, where this data set just stored it, is compared
      // by the values it reads back as.
      const Record* row = tStoredRow.owner == this && c.pos == tStoredRow.pos ? tStoredRow.values : nullptr;
      auto compare = [&](const std::vector<Value>& key) {
        return row ? CompareValues(*order_, f, *row, key) : order_->CompareRow(c.pos, key);
      };
      below = !afterLast && compare(rangeStart_) < 0;
      within = !below && (beforeFirst || compare(rangeEnd_) <= 0);
    }
    if (below) {
      ++lo;
      ++hi;
    } else if (within) {
      ++hi;
    }
  }
  if (lo < 0 || hi < lo || hi > order_->Count()) return false;
  lo_ = lo;
  hi_ = hi;
  return true;
}

int64_t TDataSet::ViewRow(int64_t place) const { return order_ ? order_->RowAt(place) : place; }

std::vector<Value> TDataSet::IndexKey(const Record& buffer, size_t count) const {
  std::vector<Value> key;
  IndexKeyInto(buffer, count, key);
  return key;
}

void TDataSet::IndexKeyInto(const Record& buffer, size_t count, std::vector<Value>& key) const {
  if (activeIndex_ < 0) {
    key.clear();
    return;
  }
  const auto& cols = File()->Indexes()[size_t(activeIndex_)].fields;
  key.resize(std::min(count, cols.size()));
  for (size_t i = 0; i < key.size(); ++i) key[i] = buffer[size_t(cols[i])];
}

int64_t TDataSet::FindRowPlace(const Record& row, int64_t near) const {
  const TableFile& f = *File();
  auto same = [&](int64_t place) {
    int64_t pos = ViewRow(place);
    for (int c = 0; c < f.FieldCount(); ++c)
      if (f.CompareField(c, f.Get(pos, c), row[size_t(c)]) != 0) return false;
    return true;
  };
  if (row.size() != size_t(f.FieldCount())) return -1;
  if (order_) {
    const auto& cols = f.Indexes()[size_t(activeIndex_)].fields;
    std::vector<Value> key;
    for (int c : cols) key.push_back(row[size_t(c)]);
    // The rows of the same key are read whole (one row is found in the table
    // once, not once per column), into room kept for the purpose.
    static thread_local Record candidate;
    auto sameRow = [&](int64_t place) {
      f.ReadInto(ViewRow(place), candidate);
      for (int c = 0; c < f.FieldCount(); ++c)
        if (f.CompareField(c, candidate[size_t(c)], row[size_t(c)]) != 0) return false;
      return true;
    };
    // The row is mostly where it was: when it is, the first equal row of
    // its key is found by looking back over the rows of the same key only.
    if (near >= lo_ && near < hi_ && order_->CompareRow(ViewRow(near), key) == 0 && sameRow(near)) {
      int64_t found = near;
      for (int64_t p = near - 1; p >= lo_ && order_->CompareRow(ViewRow(p), key) == 0; --p)
        if (sameRow(p)) found = p;
      return found;
    }
    for (int64_t p = std::max(order_->LowerBound(key), lo_); p < hi_ && order_->CompareRow(ViewRow(p), key) == 0; ++p)
      if (sameRow(p)) return p;
    return -1;
  }
  if (near >= lo_ && near < hi_ && same(near)) return near;
  for (int64_t p = std::max(lo_, near - 1); p < hi_; ++p)
    if (same(p)) return p;
  for (int64_t p = lo_; p < std::min(hi_, near); ++p)
    if (same(p)) return p;
  return -1;
}

namespace {
// Where the row stored at `pos` at change count `at` of `f` is now, from the
// table's row changes since; -1 when it was removed or rewritten since, or
// the changes are not known. Only for a table with a primary key, where no
// two rows are equal: the row found is the one a search for its values finds.
int64_t PositionNow(const TableFile& f, const TableFile* file, int64_t pos, uint64_t at) {
  if (f.KeyFieldCount() <= 0 || file != &f || at == ~uint64_t(0) || pos < 0) return -1;
  if (at == f.ChangeCount()) return pos;
  static thread_local std::vector<TableFile::RowChange> changes;
  if (!f.ChangesSince(at, changes)) return -1;
  for (const auto& c : changes) {
    if (c.inserted) {
      if (c.pos <= pos) ++pos;
    } else if (c.pos == pos) {
      return -1;  // removed or rewritten: searched for
    } else if (c.pos < pos) {
      --pos;
    }
  }
  return pos;
}

// The place in [lo, hi) near `near` whose row is at `pos`; -1 when none is.
template <class ViewRowFn>
int64_t PlaceNear(int64_t pos, int64_t near, int64_t lo, int64_t hi, ViewRowFn viewRow) {
  if (pos < 0) return -1;
  for (int64_t p : {near, near + 1, near - 1})
    if (p >= lo && p < hi && viewRow(p) == pos) return p;
  return -1;
}

// A bookmark's place: where its row's position leads, else searched for by
// its values (`search`); the position found is kept in the bookmark.
template <class ViewRowFn, class SearchFn>
int64_t BookmarkPlace(const std::shared_ptr<TableHandle>& handle, TBookmarkData& b, int64_t lo, int64_t hi, ViewRowFn viewRow,
                      SearchFn search) {
  const TableFile& f = *handle->file;
  const bool same = b.handle.lock() == handle && b.generation == handle->generation;
  int64_t p = same ? PlaceNear(PositionNow(f, &f, b.pos, b.at), b.place, lo, hi, viewRow) : -1;
  if (p < 0) p = search();
  if (p >= 0) {
    b.handle = handle;
    b.generation = handle->generation;
    b.pos = viewRow(p);
    b.at = f.ChangeCount();
  }
  return p;
}
}  // namespace

void TDataSet::KnowCurrentAt(int64_t place) const {
  knownFile_ = File();
  knownPos_ = ViewRow(place);
  knownAt_ = knownFile_->ChangeCount();
}

int64_t TDataSet::FindCurrentPlace(int64_t near) const {
  if (current_.empty()) return -1;
  const TableFile& f = *File();
  // The row is mostly at the place given, or next to it.
  const int64_t pos = PositionNow(f, knownFile_, knownPos_, knownAt_);
  int64_t p = PlaceNear(pos, near, lo_, hi_, [this](int64_t q) { return ViewRow(q); });
  if (p >= 0) {
    knownPos_ = pos;
    knownAt_ = f.ChangeCount();
    return p;
  }
  p = FindRowPlace(current_, near);
  if (p >= 0) KnowCurrentAt(p);
  return p;
}

namespace {
// The data set whose next Sync only brings its view up to date: its caller
// places the cursor and reads the row itself.
thread_local const TDataSet* tViewOnlySync = nullptr;

// Whether a data set that has seen the changes and the generation given of
// the handle it holds, and has no link to settle, has nothing to sync: what
// Sync finds first, looked at before calling it (SyncIfBehind).
inline bool SyncedWith(const std::shared_ptr<TableHandle>& handle, uint64_t seenGeneration, uint64_t seenChanges,
                       bool linkStale) {
  return !tViewOnlySync && !linkStale && handle && handle->file && seenGeneration == handle->generation &&
         seenChanges == handle->file->ChangeCount();
}

struct TViewOnlySync {
  explicit TViewOnlySync(const TDataSet* ds) { tViewOnlySync = ds; }
  ~TViewOnlySync() { tViewOnlySync = nullptr; }
};
}  // namespace

inline void TDataSet::SyncIfBehind() const {
  if (!SyncedWith(handle_, seenGeneration_, seenChanges_, linkStale_)) Sync();
}

void TDataSet::Sync() const {
  const bool viewOnly = tViewOnlySync == this;
  tViewOnlySync = nullptr;
  Settle();
  if (!handle_ || !handle_->file) return;
  const TableFile& f = *File();
  if (seenGeneration_ != handle_->generation) {
    seenGeneration_ = handle_->generation;
    knownAt_ = ~uint64_t(0);  // another file object: the position read is not its
    const_cast<TDataSet*>(this)->SelectIndex();
  } else if (seenChanges_ == f.ChangeCount()) {
    return;
  }
  seenChanges_ = f.ChangeCount();
  ComputeView();
  if (state_ == dsInsert) return;  // the pending row is not in the table yet
  if (viewOnly) return;
  int64_t p = FindCurrentPlace(place_);
  if (p < 0) {
    // The row is gone (or left the view): the row after it.
    if (order_ && !current_.empty()) {
      const auto& cols = f.Indexes()[size_t(activeIndex_)].fields;
      std::vector<Value> key;
      for (int c : cols) key.push_back(current_[size_t(c)]);
      p = std::clamp(order_->LowerBound(key), lo_, hi_);
    } else {
      p = std::clamp(place_, lo_, hi_);
    }
    if (p >= hi_) p = hi_ - 1;
  }
  place_ = hi_ > lo_ ? p : -1;
  if (state_ != dsEdit) ReadCurrent();
}

namespace {
// Set while a settled detail tells its details: they settle later too.
thread_local int tQuietLink = 0;
}  // namespace

inline void TDataSet::SettleMaster() const {
  if (TDataSet* master = masterSource_ ? masterSource_->DataSet() : nullptr) master->Settle();
}

void TDataSet::SettleLink() const {
  linkStale_ = false;
  SettleMaster();
  if (!linkPending_) return;
  linkPending_ = false;
  if (!Active()) return;
  {
    TViewOnlySync viewOnly(this);
    Sync();
  }
  auto* self = const_cast<TDataSet*>(this);
  ++self->scrolls_;
  place_ = hi_ > lo_ ? lo_ : -1;
  self->bof_ = true;
  self->eof_ = hi_ == lo_;
  ReadCurrent();
  // As First's change notification, to the details only: nothing else
  // listened when the move was put off.
  ++tQuietLink;
  try {
    for (TDataSource* s : detail::TListCopy<TDataSource*>(sources_)) {
      if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) continue;
      for (TDataSet* d : detail::TListCopy<TDataSet*>(s->details_))
        if (std::find(s->details_.begin(), s->details_.end(), d) != s->details_.end()) d->MasterChanged();
    }
  } catch (...) {
    --tQuietLink;
    throw;
  }
  --tQuietLink;
}

void TDataSet::MarkStale() const {
  linkStale_ = true;
  for (const TDataSource* s : sources_)
    for (const TDataSet* d : s->details_)
      if (d->Active() && !d->linkStale_) d->MarkStale();
}

bool TDataSet::Unobserved() const {
  if (BeforeScroll || AfterScroll || hasCalculated_) return false;
  for (const TDataSource* s : sources_) {
    if (s->DataChangeHeard()) return false;
    for (const TDataSet* d : s->details_)
      if (d->Active() && (d->state_ != dsBrowse || !d->linked_ || !d->Unobserved())) return false;
  }
  return true;
}

void TDataSet::ReadCurrent() const {
  const TableFile& f = *File();
  if (place_ >= lo_ && place_ < hi_ && place_ >= 0) {
    // Read into a row kept for the purpose, so that a read going through
    // many rows reuses its room; a failed read leaves the current row.
    static thread_local Record scratch;
    static thread_local std::string scratchRaw;
    const int64_t pos = ViewRow(place_);
    // A data set read again at the row it stands on (a First or a link
    // change that finds the same row) keeps the values it read when the
    // record stored there is still byte for byte the one they came from.
    if (current_.size() != size_t(f.FieldCount()) || currentRawGeneration_ != handle_->generation ||
        !f.RecordIs(pos, currentRaw_)) {
      f.ReadIntoKeeping(pos, scratch, scratchRaw);
      scratch.resize(size_t(f.FieldCount()));
      current_.swap(scratch);
      currentRaw_.swap(scratchRaw);
      currentRawGeneration_ = handle_->generation;
    }
    KnowCurrentAt(place_);
  } else {
    // No row: the room of its values goes to the edit buffer (not read while
    // the values follow current_), where the next new row takes it.
    if (buffer_.size() < current_.size()) buffer_.swap(current_);
    current_.clear();
    knownAt_ = ~uint64_t(0);
  }
  // The values are those of current_ (none when it is empty) until the row
  // is edited: no copy of a row only browsed.
  bufferFollowsCurrent_ = true;
  CalcFields();
}

Record& TDataSet::BufferFromCurrent() const {
  bufferFollowsCurrent_ = false;
  if (current_.empty())
    buffer_.assign(size_t(File() ? File()->FieldCount() : 0), Value());
  else
    buffer_ = current_;
  return buffer_;
}

void TDataSet::CalcFields() const {
  if (!hasCalculated_) return;
  calc_.assign(fields_.size(), Value());
  if (!OnCalcFields || inCalc_ || (current_.empty() && state_ != dsInsert)) return;
  auto* self = const_cast<TDataSet*>(this);
  TDataSetState saved = state_;
  self->inCalc_ = true;
  self->state_ = dsCalcFields;
  try {
    self->Call(OnCalcFields);
  } catch (...) {
    self->state_ = saved;
    self->inCalc_ = false;
    throw;
  }
  self->state_ = saved;
  self->inCalc_ = false;
}

// ---- field values ----------------------------------------------------------

const Value& TDataSet::FieldValue(const TField& field) const {
  static const Value kNull;
  if (state_ == dsInactive) return kNull;
  if (field.FieldKind == fkCalculated) return size_t(field.index_) < calc_.size() ? calc_[size_t(field.index_)] : kNull;
  if (state_ == dsSetKey) return keys_[keyWhich_][size_t(field.column_)];
  if (state_ == dsBrowse) SyncIfBehind();
  const Record& row = bufferFollowsCurrent_ ? current_ : buffer_;
  return size_t(field.column_) < row.size() ? row[size_t(field.column_)] : kNull;
}

const Record* TDataSet::RowValues() const {
  if (state_ == dsBrowse) {
    SyncIfBehind();
  } else if (state_ != dsEdit && state_ != dsInsert) {
    return nullptr;
  }
  return bufferFollowsCurrent_ ? &current_ : &buffer_;
}

void TDataSet::SetFieldValue(TField& field, const Value& v) {
  CheckActive();
  if (field.FieldKind == fkCalculated) {
    if (state_ != dsCalcFields)
      throw EDatabaseError("Field '" + field.FieldName + "' cannot be modified", DbError::ReadOnly);
    calc_[size_t(field.index_)] = v;
    return;
  }
  const FieldDef& def = File()->Fields()[size_t(field.column_)];
  if (state_ == dsSetKey) {
    detail::ToColumnInto(def, v, field.FieldName, keys_[keyWhich_][size_t(field.column_)]);
    KeySetAt(keyWhich_, size_t(field.column_));
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert)
    throw EDatabaseError((Name.empty() ? std::string("Data set") : Name) + ": Dataset not in edit or insert mode",
                         DbError::NotEditing);
  if (field.ReadOnly) throw EDatabaseError("Field '" + field.FieldName + "' cannot be modified", DbError::ReadOnly);
  detail::ToColumnInto(def, v, field.FieldName, Buffer()[size_t(field.column_)]);
  modified_ = true;
  FieldValueSet(field);
}

const FieldDef* TDataSet::InPlaceColumn(const TField& field) const {
  if ((state_ != dsEdit && state_ != dsInsert) || field.FieldKind == fkCalculated || field.ReadOnly ||
      field.column_ < 0)
    return nullptr;
  return &File()->Fields()[size_t(field.column_)];
}

void TDataSet::SetInPlace(TField& field) {
  modified_ = true;
  FieldValueSet(field);
}

namespace {
// The general way of setting a text, out of the line of the plain one.
[[gnu::noinline]] void SetTextGenerally(TField& field, std::string_view v) {
  field.SetValue(Value::Text(std::string(v)));
}
}  // namespace

void TDataSet::SetFieldText(TField& field, std::string_view v) {
  // A text in a string column is the text itself, cut to the column's size,
  // and null when empty: set so into the row's value.
  if (const FieldDef* def = InPlaceColumn(field); def && def->type == FieldType::Alpha) {
    if (def->size > 0 && v.size() > size_t(def->size)) v = v.substr(0, size_t(def->size));
    Value& slot = Buffer()[size_t(field.column_)];
    if (v.empty()) slot.SetNull();
    else slot.SetText(v);
    return SetInPlace(field);
  }
  SetTextGenerally(field, v);
}

bool TDataSet::DetailLinksOn(const TField& field) const {
  const uint64_t at = detail::gLinkGeneration.load(std::memory_order_relaxed);
  return field.linkAt_ == at ? field.linkedOn_ : WorkOutDetailLinksOn(field, at);
}

bool TDataSet::WorkOutDetailLinksOn(const TField& field, uint64_t at) const {
  bool linked = false;
  for (const TDataSource* s : sources_)
    for (const TDataSet* d : s->details_) linked = linked || d->LinksOn(field.FieldName);
  field.linkAt_ = at;
  field.linkedOn_ = linked;
  return linked;
}

bool TDataSet::FieldChangeHeard(const TField& field) const {
  if (field.DataSet() != this) return true;
  bool details = false;
  for (const TDataSource* s : sources_) {
    if (s->DataChangeHeard()) return true;
    details = details || !s->details_.empty();
  }
  return details && DetailLinksOn(field);
}

namespace {
// A whole number stored in a column of numbers as SetAsInteger stores it;
// false (nothing stored) for a value out of the column's range or a column
// of other values.
inline bool StoreWholeNumber(Value& slot, FieldType type, int64_t v) {
  if (detail::IsIntegerColumn(type)) {
    const auto [lo, hi] = detail::IntegerRange(type);
    if (v < lo || v > hi) return false;
    slot.SetInt(v);
    return true;
  }
  if (!detail::IsNumberColumn(type)) return false;
  slot.SetFloat(double(v));
  return true;
}
}  // namespace

bool TDataSet::SetFieldNumber(TField& field, int64_t v) {
  const FieldDef* def = InPlaceColumn(field);
  if (!def || !StoreWholeNumber(Buffer()[size_t(field.column_)], def->type, v)) return false;
  SetInPlace(field);
  return true;
}

bool TDataSet::RowSetsUnheard(bool& details) const {
  details = false;
  if ((state_ != dsEdit && state_ != dsInsert) || hasCalculated_) return false;
  for (const TDataSource* s : sources_) {
    if (s->DataChangeHeard()) return false;
    details = details || !s->details_.empty();
  }
  return true;
}

bool TDataSet::SetUnheardInteger(TField& field, int64_t v, const TIntegerSets& sets) {
  // The row is edited or inserted and its table's columns are known (the
  // sets' checks of the row): left to check are the field's own (those of
  // SetAsInteger and InPlaceColumn) and a detail linked on it.
  if (field.dataSet_ != this || field.OnChange || detail::IsTextType(field.DataType) ||
      field.FieldKind == fkCalculated || field.ReadOnly || field.column_ < 0)
    return false;
  // Where the links on the field are not known at the generation, or the
  // row's values are not its own yet, both are made so first (out of line,
  // so that the way of most sets calls nothing).
  if ((sets.details_ && field.linkAt_ != detail::gLinkGeneration.load(std::memory_order_relaxed)) ||
      bufferFollowsCurrent_) [[unlikely]]
    return SetUnheardIntegerPrepared(field, v, sets);
  if (sets.details_ && field.linkedOn_) return false;
  const size_t column = size_t(field.column_);
  if (!StoreWholeNumber(buffer_[column], sets.columns_[column].type, v)) return false;
  // As FieldValueSet leaves it where nothing hears the change.
  modified_ = true;
  if (disableCount_ != 0) changedWhileDisabled_ = true;
  return true;
}

bool TDataSet::SetUnheardIntegerPrepared(TField& field, int64_t v, const TIntegerSets& sets) {
  if (sets.details_ && DetailLinksOn(field)) return false;
  Buffer();
  return SetUnheardInteger(field, v, sets);
}

TDataSet::TIntegerSets::TIntegerSets(TDataSet& dataSet) : dataSet_(dataSet) { CheckRow(); }

void TDataSet::TIntegerSets::CheckRow() {
  plain_ = dataSet_.RowSetsUnheard(details_);
  // An edited or inserted row is of an open data set, whose table's columns
  // stay as they are while the row is set.
  const TableFile* file = plain_ ? dataSet_.File() : nullptr;
  plain_ = file != nullptr;
  columns_ = file ? file->Fields().data() : nullptr;
}

void TDataSet::TIntegerSets::SetOtherwise(TField& field, int64_t v) {
  field.SetAsInteger(v);
  // Whatever its handlers did, the next set checks the row afresh.
  CheckRow();
}

bool TDataSet::SetFieldNumber(TField& field, double v) {
  const FieldDef* def = InPlaceColumn(field);
  if (!def || !detail::IsNumberColumn(def->type)) return false;
  Buffer()[size_t(field.column_)].SetFloat(v);
  SetInPlace(field);
  return true;
}

namespace {
// Out of the line of a value set where no handler is: most are.
[[gnu::noinline]] void CallOnChange(TField& field) {
  // A copy: the handler may clear or replace the event it runs in.
  std::function<void(TField&)> handler = field.OnChange;
  handler(field);
}
}  // namespace

void TDataSet::FieldValueSet(TField& field) {
  if (hasCalculated_) CalcFields();
  if (field.OnChange) CallOnChange(field);
  // Most values set while a row is built reach no one: nothing to tell.
  if (!FieldChangeHeard(field)) {
    if (disableCount_ != 0) changedWhileDisabled_ = true;
    return;
  }
  DataEvent(deFieldChange, &field);
}

// ---- navigation ------------------------------------------------------------

int64_t TDataSet::RecordCount() const {
  CheckActive();
  Sync();
  return hi_ - lo_;
}

int64_t TDataSet::RecNo() const {
  if (!Active()) return 0;
  Sync();
  return place_ >= lo_ && place_ < hi_ ? place_ - lo_ + 1 : 0;
}

bool TDataSet::IsEmpty() const {
  if (!Active()) return true;
  SyncIfBehind();
  return hi_ == lo_ && state_ != dsInsert;
}

void TDataSet::MoveTo(int64_t place, bool scroll) {
  if (scroll) Scrolling();
  place_ = place;
  bof_ = eof_ = false;
  ReadCurrent();
  DataEvent(deDataSetScroll);
  if (scroll) Call(AfterScroll);
}

void TDataSet::First() {
  // The move to the first row of the link still to come is this move.
  if (!DropPendingLinkMove()) Settle();
  CheckBrowse("move in");
  CheckBrowseMode();
  Scrolling();
  {
    TViewOnlySync viewOnly(this);
    Sync();
  }
  place_ = hi_ > lo_ ? lo_ : -1;
  bof_ = true;
  eof_ = hi_ == lo_;
  ReadCurrent();
  DataEvent(deDataSetChange);
  Call(AfterScroll);
}

void TDataSet::Last() {
  Settle();
  CheckBrowse("move in");
  CheckBrowseMode();
  Scrolling();
  {
    TViewOnlySync viewOnly(this);
    Sync();
  }
  place_ = hi_ > lo_ ? hi_ - 1 : -1;
  eof_ = true;
  bof_ = hi_ == lo_;
  ReadCurrent();
  DataEvent(deDataSetChange);
  Call(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
  Settle();
  CheckBrowse("move in");
  CheckBrowseMode();
  SyncIfBehind();
  if (hi_ == lo_) {
    bof_ = eof_ = true;
    return 0;
  }
  if (place_ < lo_ || place_ >= hi_) place_ = lo_;
  int64_t target = place_ + distance;
  bool pastEnd = target >= hi_, beforeStart = target < lo_;
  target = std::clamp(target, lo_, hi_ - 1);
  int moved = int(target - place_);
  if (moved != 0) {
    Scrolling();
    place_ = target;
    ReadCurrent();
    DataEvent(deDataSetScroll);
  }
  bof_ = distance < 0 ? beforeStart : (distance > 0 ? false : bof_);
  eof_ = distance > 0 ? pastEnd : (distance < 0 ? false : eof_);
  if (moved != 0) Call(AfterScroll);
  return moved;
}

void TDataSet::Next() {
  Settle();
  if (eof_ && Active() && state_ == dsBrowse) {
    Sync();
    if (place_ >= hi_ - 1) return;
  }
  MoveBy(1);
}

void TDataSet::Prior() {
  Settle();
  if (bof_ && Active() && state_ == dsBrowse) {
    Sync();
    if (place_ <= lo_) return;
  }
  MoveBy(-1);
}

void TDataSet::Refresh() {
  Settle();
  CheckBrowse("refresh");
  CheckBrowseMode();
  seenChanges_ = ~uint64_t(0);
  Sync();
  ReadCurrent();
  DataEvent(deDataSetChange);
}

// ---- editing ---------------------------------------------------------------

void TDataSet::CheckBrowseModeOtherwise() {
  CheckActive();
  if (state_ == dsSetKey) {
    SetState(keyReturnState_);
    return;
  }
  if (state_ == dsEdit || state_ == dsInsert) {
    UpdateRecord();
    if (modified_) Post();
    else Cancel();
  }
}

[[noreturn, gnu::noinline]] static void ThrowReadOnly(const TDataSet& ds) {
  // The table's file is named, as in the table files' own errors.
  throw EDatabaseError((ds.Name.empty() ? std::string("Data set") : ds.Name) + ": Cannot modify a read-only dataset" +
                           (ds.File() ? ".\nTable: " + ds.File()->Path() : std::string()),
                       DbError::ReadOnly);
}

static void CheckCanModify(const TDataSet& ds) {
  if (!ds.CanModify()) ThrowReadOnly(ds);
}

void TDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) return;
  Settle();
  if (state_ == dsSetKey) SetState(keyReturnState_);
  CheckCanModify(*this);
  if (IsEmpty()) {
    Insert();
    return;
  }
  Call(BeforeEdit);
  if (state_ == dsEdit || state_ == dsInsert) return;
  SyncIfBehind();
  if (place_ < lo_ || place_ >= hi_) {
    if (hi_ == lo_) return Insert();
    place_ = std::clamp(place_, lo_, hi_ - 1);
  }
  ReadCurrent();
  // The row's own values: copied to be edited at the first field written
  // (Buffer), so a row put into edit and left untouched is not copied.
  modified_ = false;
  SetState(dsEdit);
  Call(AfterEdit);
}

void TDataSet::Insert() {
  Settle();
  CheckActive();
  CheckBrowseMode();
  CheckCanModify(*this);
  Call(BeforeInsert);
  CheckBrowseMode();
  Scrolling();
  SyncIfBehind();
  insertReturn_ = place_;
  const TableFile& f = *File();
  // A blank row, each value cleared in place (texts keep their room): an
  // edit buffer without values takes the room of the current row's.
  if (buffer_.empty()) buffer_.swap(current_);
  current_.clear();
  const size_t columns = size_t(f.FieldCount());
  if (buffer_.size() > columns) buffer_.resize(columns);
  for (Value& v : buffer_) v.SetNull();
  if (buffer_.size() != columns) buffer_.resize(columns);
  bufferFollowsCurrent_ = false;
  modified_ = false;
  state_ = dsInsert;
  // A detail's new row starts with its master's link values.
  if (linked_ && masterSource_ && masterSource_->DataSet() && activeIndex_ >= 0) {
    const auto& cols = f.Indexes()[size_t(activeIndex_)].fields;
    for (size_t i = 0; i < rangeStart_.size() && i < cols.size(); ++i) {
      const FieldDef& def = f.Fields()[size_t(cols[i])];
      try {
        detail::ToColumnInto(def, rangeStart_[i], def.name, buffer_[size_t(cols[i])]);
      } catch (const Exception&) {
        // A master value the column cannot hold: the caller sets the field.
      }
    }
  }
  CalcFields();
  Call(OnNewRecord);
  modified_ = false;
  DataEvent(deDataSetChange);
  DataEvent(deUpdateState);
  Call(AfterInsert);
  Call(AfterScroll);
}

void TDataSet::Append() { Insert(); }

bool TDataSet::EditUnwatched() const {
  if (BeforeInsert || AfterInsert || OnNewRecord || BeforePost || AfterPost || BeforeScroll || AfterScroll ||
      OnCalcFields || hasCalculated_ || linked_ || masterSource_)
    return false;
  for (const TDataSource* s : sources_)
    if (s->DataChangeHeard() || s->OnStateChange || !s->details_.empty()) return false;
  return true;
}

void TDataSet::AppendRecord(const Record& values) {
  // The fields set must be plain columns without handlers.
  bool plain = state_ == dsBrowse && values.size() <= fields_.size() && EditUnwatched();
  for (size_t i = 0; plain && i < values.size(); ++i) {
    const TField& field = *fields_[i];
    plain = values[i].IsNull() ||
            (field.FieldKind != fkCalculated && field.column_ >= 0 && !field.ReadOnly && !field.OnChange);
  }
  if (!plain) {
    Append();
    for (size_t i = 0; i < values.size() && i < fields_.size(); ++i)
      if (!values[i].IsNull()) fields_[i]->SetValue(values[i]);
    Post();
    return;
  }
  // Append's steps that matter to a data set nothing watches: the blank row
  // at the cursor's place, each value set into it as SetFieldValue sets it,
  // then Post's.
  Settle();
  CheckActive();
  CheckCanModify(*this);
  ++scrolls_;
  Sync();
  insertReturn_ = place_;
  TableFile& f = *File();
  // The current row's values give their room to the new row's.
  buffer_.swap(current_);
  current_.clear();
  buffer_.resize(size_t(f.FieldCount()));
  for (Value& v : buffer_) v.SetNull();
  bufferFollowsCurrent_ = false;
  modified_ = false;
  state_ = dsInsert;
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    if (v.IsNull()) continue;
    const TField& field = *fields_[i];
    const FieldDef& def = f.Fields()[size_t(field.column_)];
    Value& slot = buffer_[size_t(field.column_)];
    if (def.type == FieldType::Alpha && v.kind() == Value::Kind::Text) {
      // A text in a string column: cut to the column's size, null when empty.
      std::string_view text = *v.Chars();
      if (def.size > 0 && text.size() > size_t(def.size)) text = text.substr(0, size_t(def.size));
      if (text.empty()) slot.SetNull();
      else slot.SetText(text);
    } else {
      detail::ToColumnInto(def, v, field.FieldName, slot);
    }
    modified_ = true;
  }
  const int64_t pos = f.Insert(buffer_);
  modified_ = false;
  state_ = dsBrowse;
  PositionAfterChange(pos, &buffer_);
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
}

void TDataSet::PositionAfterChange(int64_t pos, Record* written) {
  TableFile& f = *File();
  seenChanges_ = f.ChangeCount();
  // A row that reads back as written is placed in the view by the values
  // written, and its record is kept here until it becomes the current one.
  static thread_local std::string raw;
  const bool asWritten =
      written && written->size() == size_t(f.FieldCount()) && f.StoredAsGiven(pos, *written, raw);
  {
    TStoredRowScope stored(this, asWritten ? written : nullptr, pos);
    ComputeView();
  }
  int64_t p = order_ ? order_->PlaceOf(pos) : pos;
  if (p < lo_ || p >= hi_) p = std::clamp(p, lo_, hi_ - 1);
  place_ = hi_ > lo_ ? p : -1;
  bof_ = eof_ = hi_ == lo_;
  // The row stored is the current one and reads back as written: its values
  // are those written, and nothing is read again (as ReadCurrent keeps them).
  if (asWritten && place_ >= lo_ && place_ < hi_ && ViewRow(place_) == pos) {
    if (written != &current_) current_.swap(*written);
    currentRaw_.swap(raw);
    currentRawGeneration_ = handle_->generation;
    KnowCurrentAt(place_);
    bufferFollowsCurrent_ = true;
    CalcFields();
    return;
  }
  ReadCurrent();
}

void TDataSet::UpdateRecord() {
  if (state_ != dsEdit && state_ != dsInsert) return;
  // Only subscribers and data-change handlers of the sources hear it: mostly
  // there are none.
  if (std::none_of(sources_.begin(), sources_.end(), [](const TDataSource* s) { return s->DataChangeHeard(); }))
    return;
  // Delivered even while controls are disabled: a typed value must not be lost.
  for (TDataSource* s : detail::TListCopy<TDataSource*>(sources_))
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->Notify(deUpdateRecord, nullptr, true);
}

void TDataSet::Post() {
  CheckActive();
  if (state_ == dsSetKey) {
    SetState(keyReturnState_);
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert) return;
  UpdateRecord();
  Call(BeforePost);
  // The handler may have posted or cancelled the row itself.
  if (state_ != dsEdit && state_ != dsInsert) return;
  CheckCanModify(*this);
  TableFile& f = *File();
  int64_t pos;
  Record* written;
  if (state_ == dsInsert) {
    written = &Buffer();
    pos = f.Insert(*written);
  } else {
    // In edit state Sync() leaves the pending row in buffer_.
    SyncIfBehind();
    int64_t p = FindCurrentPlace(place_);
    if (p < 0) throw EDatabaseError("Record/key deleted.\nTable: " + f.Path(), DbError::RecordNotFound);
    // A row no field was written to is stored with the values read.
    written = bufferFollowsCurrent_ ? &current_ : &buffer_;
    pos = f.Update(ViewRow(p), *written);
  }
  modified_ = false;
  state_ = dsBrowse;
  PositionAfterChange(pos, written);
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  Call(AfterPost);
}

void TDataSet::Cancel() {
  CheckActive();
  if (state_ == dsSetKey) {
    SetState(keyReturnState_);
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert) return;
  Call(BeforeCancel);
  if (state_ != dsEdit && state_ != dsInsert) return;
  bool wasInsert = state_ == dsInsert;
  state_ = dsBrowse;
  modified_ = false;
  if (wasInsert) place_ = insertReturn_;
  // An edit of a row that stands where it was read, in a table file not
  // changed since, with the same stored record: finding and reading the row
  // again would give the place and the values the data set holds, so it
  // goes back to them (its calculated fields worked out as a read would).
  // Otherwise the row is found and read again.
  if (const TableFile* f = File(); !wasInsert && !current_.empty() && f && seenGeneration_ == handle_->generation &&
                                   seenChanges_ == f->ChangeCount() && place_ >= lo_ && place_ < hi_ &&
                                   knownFile_ == f && knownAt_ == f->ChangeCount() && knownPos_ == ViewRow(place_) &&
                                   currentRawGeneration_ == handle_->generation && f->RecordIs(knownPos_, currentRaw_)) {
    bufferFollowsCurrent_ = true;
    CalcFields();
  } else {
    seenChanges_ = ~uint64_t(0);
  }
  SyncIfBehind();  // reads the row at the place it finds
  const int64_t synced = place_;
  if (place_ < lo_ || place_ >= hi_) place_ = hi_ > lo_ ? std::clamp(place_, lo_, hi_ - 1) : -1;
  if (place_ != synced || !handle_ || !handle_->file)
    ReadCurrent();
  else
    CalcFields();  // the row is read; its calculated fields are worked out again, as a second read would
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  Call(AfterCancel);
}

void TDataSet::Delete() {
  Settle();
  CheckActive();
  if (state_ == dsInsert || state_ == dsSetKey) {
    Cancel();
    return;
  }
  if (IsEmpty())
    throw EDatabaseError((Name.empty() ? std::string("Data set") : Name) + ": Cannot perform this operation on an empty dataset",
                         DbError::InvalidOperation);
  CheckCanModify(*this);
  Call(BeforeDelete);
  Scrolling();
  Sync();
  if (hi_ == lo_) return;
  int64_t p = FindCurrentPlace(place_);
  if (p < 0) throw EDatabaseError("Record/key deleted.\nTable: " + File()->Path(), DbError::RecordNotFound);
  TableFile& f = *File();
  f.Delete(ViewRow(p));
  state_ = dsBrowse;
  modified_ = false;
  seenChanges_ = f.ChangeCount();
  ComputeView();
  // The next row is current; the last row when the deleted one was last.
  place_ = hi_ > lo_ ? std::min(p, hi_ - 1) : -1;
  bof_ = hi_ == lo_;
  eof_ = hi_ == lo_;
  ReadCurrent();
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  Call(AfterDelete);
  Call(AfterScroll);
}

// ---- bookmarks -------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const {
  if (!Active()) return nullptr;
  Sync();
  if (current_.empty()) return nullptr;
  auto b = std::make_shared<TBookmarkData>();
  b->owner = this;
  b->row = current_;
  b->place = place_;
  if (knownFile_ == File() && knownAt_ != ~uint64_t(0)) {
    b->handle = handle_;
    b->generation = handle_->generation;
    b->pos = knownPos_;
    b->at = knownAt_;
  }
  return b;
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  if (!Active() || !bookmark || bookmark->owner != this) return false;
  Sync();
  return BookmarkPlace(handle_, *bookmark, lo_, hi_, [this](int64_t q) { return ViewRow(q); },
                       [&] { return FindRowPlace(bookmark->row, bookmark->place); }) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  Settle();
  CheckBrowse("go to a bookmark in");
  CheckBrowseMode();
  if (!bookmark) return;
  Sync();
  int64_t p = bookmark->owner != this ? -1
              : BookmarkPlace(handle_, *bookmark, lo_, hi_, [this](int64_t q) { return ViewRow(q); },
                              [&] { return FindRowPlace(bookmark->row, bookmark->place); });
  if (p < 0) throw EDatabaseError("Record not found", DbError::RecordNotFound);
  MoveTo(p);
}

// ---- key search ------------------------------------------------------------

void TDataSet::BeginKeyEdit(int which, bool clear) {
  CheckActive();
  Settle();
  if (activeIndex_ < 0)
    throw EDatabaseError((Name.empty() ? std::string("Data set") : Name) + ": No index is active", DbError::NoIndex);
  if (state_ != dsSetKey) {
    CheckBrowseMode();
    keyReturnState_ = state_;
  }
  keyWhich_ = which;
  if (clear) {
    // Only the values before the reach can have been set: of those, a null
    // one is already cleared, the others are cleared in place.
    const size_t reach = keyReach_[which];
    for (size_t c = 0; c < reach; ++c)
      if (Value& v = keys_[which][c]; !v.IsNull()) v.SetNull();
    std::fill_n(keySet_[which].begin(), reach, false);
    keyReach_[which] = 0;
  }
  SetState(dsSetKey);
}

void TDataSet::SetKey() { BeginKeyEdit(0, true); }
void TDataSet::EditKey() { BeginKeyEdit(0, false); }
void TDataSet::SetRangeStart() { BeginKeyEdit(1, true); }
void TDataSet::SetRangeEnd() { BeginKeyEdit(2, true); }
void TDataSet::EditRangeStart() { BeginKeyEdit(1, false); }
void TDataSet::EditRangeEnd() { BeginKeyEdit(2, false); }

size_t TDataSet::AssignedKeyLength(int which) const {
  if (activeIndex_ < 0) return 0;
  const auto& cols = File()->Indexes()[size_t(activeIndex_)].fields;
  size_t n = 0;
  for (size_t i = 0; i < cols.size() && i < size_t(indexFieldLimit_); ++i)
    if (keySet_[which][size_t(cols[i])]) n = i + 1;
  return n;
}

bool TDataSet::GotoKey() {
  CheckActive();
  if (state_ == dsSetKey) SetState(keyReturnState_);
  if (activeIndex_ < 0) throw EDatabaseError("No index is active", DbError::NoIndex);
  CheckBrowseMode();
  Sync();
  std::vector<Value> key = IndexKey(keys_[0], AssignedKeyLength(0));
  int64_t p = std::max(order_->LowerBound(key), lo_);
  if (p >= hi_ || order_->CompareRow(ViewRow(p), key) != 0) return false;
  MoveTo(p);
  return true;
}

void TDataSet::GotoNearest() {
  CheckActive();
  if (state_ == dsSetKey) SetState(keyReturnState_);
  if (activeIndex_ < 0) throw EDatabaseError("No index is active", DbError::NoIndex);
  CheckBrowseMode();
  Sync();
  std::vector<Value> key = IndexKey(keys_[0], AssignedKeyLength(0));
  int64_t p = std::clamp(order_->LowerBound(key), lo_, hi_);
  if (hi_ == lo_) {
    bof_ = eof_ = true;
    return;
  }
  if (p >= hi_) {
    // Every key is smaller: the end of the view.
    MoveTo(hi_ - 1);
    eof_ = true;
    return;
  }
  MoveTo(p);
}

bool TDataSet::FindKey(const std::vector<Value>& keyValues) {
  SetKey();
  const auto& cols = File()->Indexes()[size_t(activeIndex_)].fields;
  for (size_t i = 0; i < keyValues.size() && i < size_t(indexFieldLimit_); ++i) {
    const FieldDef& def = File()->Fields()[size_t(cols[i])];
    detail::ToColumnInto(def, keyValues[i], def.name, keys_[0][size_t(cols[i])]);
    KeySetAt(0, size_t(cols[i]));
  }
  return GotoKey();
}

void TDataSet::FindNearest(const std::vector<Value>& keyValues) {
  SetKey();
  const auto& cols = File()->Indexes()[size_t(activeIndex_)].fields;
  for (size_t i = 0; i < keyValues.size() && i < size_t(indexFieldLimit_); ++i) {
    const FieldDef& def = File()->Fields()[size_t(cols[i])];
    detail::ToColumnInto(def, keyValues[i], def.name, keys_[0][size_t(cols[i])]);
    KeySetAt(0, size_t(cols[i]));
  }
  GotoNearest();
}

bool TDataSet::Locate(const std::string& fieldNames, const std::vector<Value>& values, unsigned options) {
  Settle();
  CheckBrowse("search");
  CheckBrowseMode();
  std::vector<TField*> flds;
  for (const std::string& n : detail::SplitNames(fieldNames)) flds.push_back(&FieldByName(n));
  if (flds.size() != values.size())
    throw EDatabaseError("Locate: " + std::to_string(flds.size()) + " fields and " + std::to_string(values.size()) + " values",
                         DbError::InvalidOperation);
  for (TField* f : flds)
    if (f->FieldKind != fkData) throw EDatabaseError("Field '" + f->FieldName + "' is no column to search", DbError::InvalidOperation);
  Sync();
  const TableFile& file = *File();
  for (int64_t p = lo_; p < hi_; ++p) {
    int64_t pos = ViewRow(p);
    bool all = true;
    for (size_t i = 0; i < flds.size() && all; ++i)
      all = detail::MatchesForLocate(flds[i]->DataType, file, flds[i]->column_, file.Get(pos, flds[i]->column_), values[i], options);
    if (all) {
      MoveTo(p);
      return true;
    }
  }
  return false;
}

// ---- ranges and the master link ----------------------------------------------

void TDataSet::ApplyRange() {
  Settle();
  CheckActive();
  if (state_ == dsSetKey) SetState(keyReturnState_);
  if (activeIndex_ < 0) throw EDatabaseError("No index is active", DbError::NoIndex);
  CheckBrowseMode();
  // The keys are written over the range's values, in the room they had.
  IndexKeyInto(keys_[1], AssignedKeyLength(1), rangeStart_);
  IndexKeyInto(keys_[2], AssignedKeyLength(2), rangeEnd_);
  linkRange_ = false;
  rangeOn_ = true;
  viewAt_ = ~uint64_t(0);
  seenChanges_ = ~uint64_t(0);
  First();
}

bool TDataSet::DropPendingLinkMove() {
  if (!linkPending_ || state_ != dsBrowse) return false;
  linkStale_ = false;
  SettleMaster();
  if (!linkPending_) return false;
  linkPending_ = linkStale_ = false;
  return true;
}

void TDataSet::SetRange(const std::vector<Value>& startValues, const std::vector<Value>& endValues) {
  // The range places the data set on its first row: a move to the first row
  // of the link put off until now would only be made over again.
  const bool dropped = DropPendingLinkMove();
  try {
    SetRangeStart();
    const auto& cols = File()->Indexes()[size_t(activeIndex_)].fields;
    auto fill = [&](int which, const std::vector<Value>& vals) {
      for (size_t i = 0; i < vals.size() && i < size_t(indexFieldLimit_); ++i) {
        const FieldDef& def = File()->Fields()[size_t(cols[i])];
        detail::ToColumnInto(def, vals[i], def.name, keys_[which][size_t(cols[i])]);
        KeySetAt(which, size_t(cols[i]));
      }
    };
    fill(1, startValues);
    SetRangeEnd();
    fill(2, endValues);
    ApplyRange();
  } catch (...) {
    // Not placed: the move put off is still to come.
    if (dropped && Active() && !linkPending_) {
      seenChanges_ = ~uint64_t(0);
      linkPending_ = true;
      MarkStale();
    }
    throw;
  }
}

void TDataSet::CancelRange() {
  Settle();
  CheckActive();
  CheckBrowseMode();
  rangeOn_ = false;
  viewAt_ = ~uint64_t(0);
  SetLinkRange();
  seenChanges_ = ~uint64_t(0);
  First();
}

void TDataSet::SetMasterSource(TDataSource* source) {
  if (source == masterSource_) return;
  detail::LinksChanged();
  if (source && source->DataSet() == this)
    throw EDatabaseError("Circular data link is not allowed", DbError::InvalidOperation);
  if (masterSource_) {
    auto& d = masterSource_->details_;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
  }
  masterSource_ = source;
  if (source) source->details_.push_back(this);
  if (Active()) MasterChanged();
}

void TDataSet::SetMasterFields(const std::string& fields) {
  detail::LinksChanged();
  masterFields_ = fields;
  masterFieldNames_.clear();
  detail::ForEachName(masterFields_, [&](std::string_view n) { masterFieldNames_.emplace_back(n); });
  if (Active()) MasterChanged();
}

bool TDataSet::LinksOn(std::string_view fieldName) const {
  for (const std::string& n : masterFieldNames_)
    if (SameFieldName(n, fieldName)) return true;
  return false;
}

inline const std::vector<TField*>& TDataSet::MasterFieldsOf(const TDataSet& master) const {
  const uint64_t at = detail::gLinkGeneration.load(std::memory_order_relaxed);
  if (masterFieldsOf_ == &master && masterFieldsAt_ == at) return masterFieldPtrs_;
  return FindMasterFields(master, at);
}

[[gnu::noinline]] const std::vector<TField*>& TDataSet::FindMasterFields(const TDataSet& master, uint64_t at) const {
  masterFieldsOf_ = nullptr;
  masterFieldPtrs_.clear();
  for (const std::string& n : masterFieldNames_) masterFieldPtrs_.push_back(&master.FieldByName(n));
  masterFieldsOf_ = &master;
  masterFieldsAt_ = at;
  return masterFieldPtrs_;
}

std::pair<int64_t, int64_t> TDataSet::PlacesUnder(const std::vector<Value>& values, int64_t near) const {
  if (!Active()) return {0, 0};
  SyncIfBehind();  // the order kept is of the file object the table holds now
  if (!order_) return {0, 0};
  // The key of the link's values, as SetLinkRange makes it.
  if (values.size() <= size_t(indexFieldLimit_)) return order_->RangeNear(values, values, near);
  const std::vector<Value> key(values.begin(), values.begin() + indexFieldLimit_);
  return order_->RangeNear(key, key, near);
}

int64_t TDataSet::RowOfPlace(int64_t place) const {
  if (Active()) SyncIfBehind();
  return order_ ? order_->RowAt(place) : place;
}

void TDataSet::SetLinkRange() {
  viewAt_ = ~uint64_t(0);
  bool wasLinked = linked_;
  linked_ = false;
  TDataSet* master = masterSource_ ? masterSource_->DataSet() : nullptr;
  if (!master || !master->Active() || masterFields_.empty()) {
    if (wasLinked) rangeOn_ = false;
    return;
  }
  if (activeIndex_ < 0)
    throw EDatabaseError((Name.empty() ? std::string("Data set") : Name) + ": A detail table needs an index", DbError::NoIndex);
  std::vector<Value> key;
  key.reserve(masterFieldNames_.size());
  for (TField* f : MasterFieldsOf(*master)) key.push_back(master->FieldValue(*f));
  if (key.size() > size_t(indexFieldLimit_)) key.resize(size_t(indexFieldLimit_));
  rangeStart_ = key;
  rangeEnd_ = std::move(key);
  linkRange_ = true;
  rangeOn_ = true;
  linked_ = true;
}

namespace {
// The value of a column past a row's end.
const Value kNoValue;

// A row's value of a column (a blank past the row's end).
inline const Value& ValueInRow(const Record& row, int column) {
  return size_t(column) < row.size() ? row[size_t(column)] : kNoValue;
}

// a == b, two numbers of one kind (as link values mostly are) told without a call.
inline bool SameLinkValue(const Value& a, const Value& b) {
  if (a.kind() == b.kind()) {
    if (a.kind() == Value::Kind::Float) return a.AsFloat() == b.AsFloat();
    if (a.kind() == Value::Kind::Integer) return a.AsInteger() == b.AsInteger();
  }
  return a == b;
}
}  // namespace

void TDataSet::MasterChanged() {
  if (!Active()) return;
  SettleMaster();
  CheckBrowseMode();
  // The range takes the master's new values in place, as SetLinkRange would
  // make it anew: a range of the link alone, or one set since on more key
  // fields (another length than the link's, so changed), which gives its
  // room back to the link's values.
  const auto takeLinkValues = [this](size_t n, bool sized, const auto& valueAt) {
    if (!sized) {
      rangeStart_.resize(n);
      rangeEnd_.resize(n);
    }
    for (size_t i = 0; i < n; ++i) {
      const Value& v = valueAt(i);
      rangeStart_[i] = v;
      rangeEnd_[i] = v;
    }
    linkRange_ = true;
    viewAt_ = ~uint64_t(0);
    LinkRangeChanged();
  };
  // Mostly the link is followed as it was last: the master's link fields
  // found already, its row read as it stands (nothing of it to bring up to
  // date first). The values are then compared with a range of the link's
  // length and, where they differ or the range is of another length, taken
  // in place, as the way below takes them.
  if (const TDataSet* master = masterSource_ ? masterSource_->DataSet() : nullptr;
      linked_ && rangeOn_ && master && !masterFieldNames_.empty() && activeIndex_ >= 0 &&
      masterFieldsOf_ == master && masterFieldsAt_ == detail::gLinkGeneration.load(std::memory_order_relaxed) &&
      (master->state_ == dsEdit || master->state_ == dsInsert ||
       (master->state_ == dsBrowse &&
        SyncedWith(master->handle_, master->seenGeneration_, master->seenChanges_, master->linkStale_)))) {
    const Record& row = master->bufferFollowsCurrent_ ? master->current_ : master->buffer_;
    const size_t n = std::min(masterFieldNames_.size(), size_t(std::max(indexFieldLimit_, 0)));
    const TField* const* fields = masterFieldPtrs_.data();
    const bool sized = rangeStart_.size() == n && rangeEnd_.size() == n;
    bool plain = true, same = sized;
    for (size_t i = 0; i < n && plain; ++i) {
      const TField& f = *fields[i];
      plain = f.FieldKind != fkCalculated && f.column_ >= 0;
      if (!plain || !same) continue;
      const Value& v = ValueInRow(row, f.column_);
      same = SameLinkValue(v, rangeStart_[i]) && (linkRange_ || SameLinkValue(v, rangeEnd_[i]));
    }
    if (plain) {
      if (same) return;
      return takeLinkValues(n, sized, [&](size_t i) -> const Value& { return ValueInRow(row, fields[i]->column_); });
    }
  }
  // Any other case: the link's fields found, the master's row read and its
  // values compared afresh.
  [this, &takeLinkValues]() __attribute__((noinline)) {
    // The detail moves to its first row only when its range changes: a master
    // that moves to a row of the same link values (or stays on its row) leaves
    // the detail where it is, as a BDE table does.
    const bool wasLinked = linked_ && rangeOn_;
    // Mostly the master's link values are those of the range already: then
    // the range stays as it is (the values read as SetLinkRange reads them).
    if (TDataSet* master = masterSource_ ? masterSource_->DataSet() : nullptr;
        wasLinked && master && master->Active() && !masterFieldNames_.empty() && activeIndex_ >= 0) {
      const size_t n = std::min(masterFieldNames_.size(), size_t(std::max(indexFieldLimit_, 0)));
      const bool sized = rangeStart_.size() == n && rangeEnd_.size() == n;
      bool same = sized;
      const std::vector<TField*>* fields = nullptr;  // once all are read
      // The master's row is found once for all its fields; a data field's
      // value is read from it as FieldValue reads it.
      const Record* row = nullptr;
      auto valueOf = [&](const TField& f) __attribute__((always_inline)) -> const Value& {
        if (!row || f.FieldKind == fkCalculated || f.column_ < 0) return master->FieldValue(f);
        return ValueInRow(*row, f.column_);
      };
      try {
        const std::vector<TField*>& found = MasterFieldsOf(*master);
        row = master->RowValues();
        for (size_t i = 0; i < found.size(); ++i) {
          const Value& v = valueOf(*found[i]);
          same = same && (i >= n || (v == rangeStart_[i] && (linkRange_ || v == rangeEnd_[i])));
        }
        fields = &found;
      } catch (const Exception&) {
        same = false;  // the way below meets the error again and reports it
      }
      if (same) return;
      if (fields) return takeLinkValues(n, sized, [&](size_t i) -> const Value& { return valueOf(*(*fields)[i]); });
    }
    // The old range is moved aside, and put back where the link sets none.
    std::vector<Value> oldStart = std::move(rangeStart_), oldEnd = std::move(rangeEnd_);
    viewAt_ = ~uint64_t(0);
    rangeStart_.clear();
    rangeEnd_.clear();
    try {
      SetLinkRange();
    } catch (...) {
      rangeStart_ = std::move(oldStart);
      rangeEnd_ = std::move(oldEnd);
      throw;
    }
    if (!linked_) {
      rangeStart_ = std::move(oldStart);
      rangeEnd_ = std::move(oldEnd);
    } else if (wasLinked && rangeStart_ == oldStart && rangeEnd_ == oldEnd) {
      return;
    }
    LinkRangeChanged();
  }();
}

void TDataSet::LinkRangeChanged() {
  seenChanges_ = ~uint64_t(0);
  if (state_ == dsBrowse && (tQuietLink > 0 || Unobserved())) {
    // Nothing sees the move now: it is made when the detail is next used.
    linkPending_ = true;
    MarkStale();
    if (disableCount_ > 0) changedWhileDisabled_ = true;
    return;
  }
  linkPending_ = false;
  First();
}

}  // namespace db
