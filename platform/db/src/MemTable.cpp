/*
 * Turns the field and index definitions of a dataset into a table in memory and hands it over when
 * the dataset opens. CreateTable builds the file and keeps it in table_; AddIndex, AddRows and
 * OpenHandle call it when no table is there yet. Later opens get the same handle, and with it the
 * rows already stored.
 */
#include "db/MemTable.h"

#include <algorithm>

#include "FieldValues.h"
#include "MemoryTable.h"
#include "rtl/Text.h"

namespace db {

const TClassInfo& TMemTable::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TMemTable>("TMemTable", &TDataSet::StaticClass(), "Db")
      .field("IndexName", &TMemTable::IndexName)
      .field("IndexFieldNames", &TMemTable::IndexFieldNames);
  return info;
}

TMemTable::~TMemTable() {
  // Destructors are noexcept by default, so an exception from Close leaving this one would end the
  // process.
  try {
    Close();
  } catch (...) {
    // A handler failing while the table goes away changes nothing.
  }
}

void TMemTable::CreateTable() {
  if (Active()) throw EDatabaseError(Name + ": Cannot perform this operation on an open dataset", DbError::InvalidOperation);
  std::vector<FieldDef> fields;
  for (const TFieldDef& d : FieldDefs.Items()) fields.push_back(FieldDefOf(d.Name, d.DataType, d.Size));
  if (fields.empty()) throw EDatabaseError(Name + ": A table needs at least one field", DbError::InvalidOperation);
  for (size_t i = 0; i < fields.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (rtl::AnsiSameText(fields[i].name, fields[j].name))
        throw EDatabaseError("Duplicate field name: " + fields[i].name, DbError::DuplicateField);
  // Gives column numbers in the order the names are listed: with fields ID, NAME and CITY, the
  // names CITY and ID give 2 and 0.
  auto columns = [&](const std::string& names) {
    std::vector<int> cols;
    for (const std::string& n : detail::SplitNames(names)) {
      auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldDef& d) { return rtl::AnsiSameText(d.name, n); });
      if (it == fields.end()) throw EDatabaseError("Field '" + n + "' not found", DbError::FieldNotFound);
      cols.push_back(int(it - fields.begin()));
    }
    return cols;
  };
  int keyCount = 0;
  // Held back until the file exists: the key goes in as a count at creation, the other indexes are
  // added after it.
  std::vector<IndexDef> secondary;
  for (const TIndexDef& ix : IndexDefs.Items()) {
    std::vector<int> cols = columns(ix.Fields);
    if (ix.Options & ixPrimary) {
      // The file takes just a count of key columns, so they must run from 0 without a gap: {0, 1}
      // gives keyCount 2, {1, 0} is refused.
      for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] != int(i))
          throw EDatabaseError("The fields of a primary index must be the leading fields", DbError::InvalidOperation);
      keyCount = int(cols.size());
    } else {
      IndexDef d;
      d.name = ix.Name;
      d.fields = cols;
      d.caseInsensitive = ix.Options & ixCaseInsensitive;
      d.descending = ix.Options & ixDescending;
      d.unique = ix.Options & ixUnique;
      secondary.push_back(d);
    }
  }
  table_ = std::make_shared<TableHandle>();
  table_->file = detail::CreateMemoryTable(Name.empty() ? std::string("memory table") : Name, fields, keyCount);
  for (const IndexDef& d : secondary) table_->file->AddIndex(d);
}

void TMemTable::EmptyTable() {
  if (!table_) return;
  if (Active()) CheckBrowseMode();
  table_->file->Empty();
  if (Active()) First();
}

// Changes the table but not IndexDefs, so a later CreateTable builds without this index.
void TMemTable::AddIndex(const std::string& name, const std::string& fields, unsigned options) {
  if (options & ixPrimary) throw EDatabaseError("A memory table gets its primary index when it is created", DbError::InvalidOperation);
  if (!table_) CreateTable();
  IndexDef d;
  d.name = name;
  for (const std::string& n : detail::SplitNames(fields)) {
    int c = table_->file->FindField(n);
    if (c < 0) throw EDatabaseError("Field '" + n + "' not found", DbError::FieldNotFound);
    d.fields.push_back(c);
  }
  d.caseInsensitive = options & ixCaseInsensitive;
  d.descending = options & ixDescending;
  d.unique = options & ixUnique;
  table_->file->AddIndex(d);
}

// Rows go in one at a time: when one is refused, for a duplicate key say, those before it stay in
// the table.
void TMemTable::AddRows(const std::vector<Record>& rows) {
  if (Active()) throw EDatabaseError(Name + ": Cannot perform this operation on an open dataset", DbError::InvalidOperation);
  if (!table_) CreateTable();
  TableFile& file = *table_->file;
  const std::vector<FieldDef>& fields = file.Fields();
  Record fitted;
  for (const Record& row : rows) {
    fitted.clear();
    // With three fields, a row of two values gets an empty third, and a row of five loses its last
    // two.
    for (size_t i = 0; i < fields.size(); ++i)
      fitted.push_back(i < row.size() ? detail::ToColumn(fields[i], row[i], fields[i].name) : Value());
    file.Insert(fitted);
  }
}

std::shared_ptr<TableHandle> TMemTable::OpenHandle() {
  if (!table_) CreateTable();
  return table_;
}

}  // namespace db
