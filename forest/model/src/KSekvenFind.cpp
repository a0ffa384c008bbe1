/*
 * Walks a dataset row by row and compares one field, either to find a row or to count rows.
 * FindNumber and FindString only supply the comparison, and Find chooses the start, walks and
 * restores the position. CountEqual walks on its own over the whole dataset, whatever FindStyle
 * and ToBack say.
 */
#include "forest/KSekvenFind.h"

#include "db/DataSource.h"
#include "rtl/Text.h"

const TClassInfo& TKSekvenFind::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TKSekvenFind>("TKSekvenFind", &TObject::StaticClass(), "KSekvenFind")
      .field("DataSource", &TKSekvenFind::DataSource)
      .field("DataField", &TKSekvenFind::DataField)
      .field("FindStyle", &TKSekvenFind::FindStyle)
      .field("ToBack", &TKSekvenFind::ToBack);
  return info;
}

namespace {

// Enables the controls again on every way out of a walk.
struct ControlsOff {
  explicit ControlsOff(db::TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
  ~ControlsOff() { ds_.EnableControls(); }
  db::TDataSet& ds_;
};

}  // namespace

template <class Match>
bool TKSekvenFind::Find(Match match) {
  db::TDataSet* ds = DataSource ? DataSource->DataSet() : nullptr;
  if (!ds || DataField.empty()) return false;
  db::TField* field = ds->FindField(DataField);
  if (!field) return false;
  db::TBookmark mark;
  // With ToBack the bookmark is taken before the start is moved, otherwise after it. A failed
  // search with FindStyle 2 from row 3 of many thus ends on row 3 with ToBack and on row 4
  // without.
  if (ToBack) mark = ds->GetBookmark();
  if (FindStyle == 1) {
    ds->First();
  } else if (FindStyle == 2) {
    // At the beginning of the dataset the current row is not skipped, so it is tested too.
    if (!ds->Bof()) ds->Next();
  }
  ControlsOff off(*ds);
  if (!ToBack) mark = ds->GetBookmark();
  while (!ds->Eof()) {
    if (match(*field)) {
      // With ToBack even a hit returns to the old row, and only the result tells of it.
      if (ToBack && mark) ds->GotoBookmark(mark);
      return true;
    }
    ds->Next();
  }
  if (mark) ds->GotoBookmark(mark);
  return false;
}

bool TKSekvenFind::FindNumber(double value) {
  return Find([&](db::TField& f) { return f.AsFloat() == value; });
}

bool TKSekvenFind::FindString(const std::string& value, bool caseSensitive) {
  if (caseSensitive) return Find([&](db::TField& f) { return f.AsString() == value; });
  std::string upper = rtl::AnsiUpperCase(value);
  return Find([&](db::TField& f) { return rtl::AnsiUpperCase(f.AsString()) == upper; });
}

int32_t TKSekvenFind::CountEqual(const std::string& value) {
  db::TDataSet* ds = DataSource ? DataSource->DataSet() : nullptr;
  if (!ds || DataField.empty()) return 0;
  db::TField* field = ds->FindField(DataField);
  if (!field) return 0;
  db::TBookmark mark = ds->GetBookmark();
  ds->First();
  int32_t count = 0;
  {
    ControlsOff off(*ds);
    for (; !ds->Eof(); ds->Next())
      if (field->AsString() == value) ++count;
  }
  // The controls are on again by now, unlike in Find, which moves back while they are still off.
  if (mark) ds->GotoBookmark(mark);
  return count;
}
