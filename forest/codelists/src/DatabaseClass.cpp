/*
 * Presents a database table, an SQL query or a comma-separated text file as a class whose rows are
 * its elements. Nothing is opened until a value is needed: the reading methods pass through
 * EnsureOpen, which picks the route by DataSourceType and turns a failure into a beep and a false
 * result. The methods share one data set and its cursor, so reading one element moves the position
 * that others see. A row is handed out as a TVirtualElement that keeps only its name and its
 * address, the key values joined by semicolons. Column values are fetched later by going back to
 * the class with that address.
 */
#include "codelists/DatabaseClass.h"

#include <algorithm>

#include "db/MemTable.h"
#include "db/Query.h"
#include "db/Table.h"
#include "framework/Utilities.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/System.h"
#include "rtl/Text.h"

// The names are matched to the TDSType values by position, so both lists must keep the same order.
const std::vector<std::string>& rtl::EnumNames<TDSType>::Names() {
  static const std::vector<std::string> names{"dstTable", "dstSQL", "dstSQLdef", "dstQBE", "dstText"};
  return names;
}

const TClassInfo& TDatabaseClass::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TDatabaseClass>("TDatabaseClass", &TOwnerEntity::StaticClass(), "ciselnik")
          .prop("DataSourcePath", &TDatabaseClass::GetDataSourcePath, &TDatabaseClass::SetDataSourcePath)
          .prop("DataSource", &TDatabaseClass::GetDataSource, &TDatabaseClass::SetDataSource)
          .field("AdressField", &TDatabaseClass::AdressField)
          .field("DataSourceType", &TDatabaseClass::DataSourceType)
          .field("NameField", &TDatabaseClass::NameField)
          .read("PropertyCount", &TDatabaseClass::GetPropertyCount)
          .read("RecordSize", &TDatabaseClass::GetRecordSize);
  return info;
}

const TClassInfo& TVirtualElement::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TVirtualElement>("TVirtualElement", &TOwnerElement::StaticClass(), "ciselnik")
          .field("ElementAdress", &TVirtualElement::ElementAdress)
          .read("PropertyCount", &TVirtualElement::GetPropertyCount);
  return info;
}

// Adds two read-only texts to the inherited properties; both are put together from the columns of
// the row the data set stands on.
const TClassInfo& TDatabaseMel_DrevClass::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TDatabaseMel_DrevClass>("TDatabaseMel_DrevClass", &TDatabaseClass::StaticClass(), "ciselnik")
          .read("DR_ZKR", &TDatabaseMel_DrevClass::GetDR_ZKR)
          .read("LT_SLT", &TDatabaseMel_DrevClass::GetLT_SLT);
  return info;
}

namespace {

// Enables the data set's controls again on every way out.
struct ControlsOff {
  explicit ControlsOff(db::TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
  ~ControlsOff() { ds_.EnableControls(); }
  // Copying is forbidden because the destructor of each copy would enable the controls once more
  // than they were disabled.
  ControlsOff(const ControlsOff&) = delete;
  ControlsOff& operator=(const ControlsOff&) = delete;
  db::TDataSet& ds_;
};

// The values of one line of a comma-separated text file: texts may be in
// double quotes, a doubled quote inside standing for one.
std::vector<std::string> SplitTextLine(const std::string& line) {
  std::vector<std::string> values;
  std::string value;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // The doubled quote has to be tested before the single one, or its first half would end the
      // quoted text. The index then skips the second half.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        value += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        value += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      values.push_back(value);
      value.clear();
    } else {
      value += c;
    }
  }
  // The last value has no comma after it and is added here, even when empty: "a," gives two values
  // and an empty line gives one. A quote left open ends with the line.
  values.push_back(value);
  return values;
}

}  // namespace

// ---------------------------------------------------------------- TDatabaseClass

TDatabaseClass::TDatabaseClass() = default;

// An element that has found owners is left to them. It refers to this class by number, not by
// pointer.
TDatabaseClass::~TDatabaseClass() {
  // The row element nobody took is the class's own.
  if (auto* e = dynamic_cast<TVirtualElement*>(TObject::FromRefNumber(rowElement_)))
    if (e->GetOwnersCount() == 0) delete e;
  // The data source is detached before the members holding the data sets are destroyed, so it does
  // not keep pointing at one of them.
  source_.SetDataSet(nullptr);
}

// Changing the source of an open class has no effect on its open data set.
void TDatabaseClass::SetDataSourcePath(const std::string& value) { dataSourcePath_ = value; }
void TDatabaseClass::SetDataSource(const std::string& value) { dataSource_ = value; }

bool TDatabaseClass::OpenTable() {
  if (!table_) {
    table_ = std::make_unique<db::TTable>();
    // The name is taken when the table object is created, so a later renaming of the class does
    // not reach it.
    table_->Name = GetName() + "_DB";
  }
  if (table_->Active()) {
    // A table that is already open only gets its index brought in line; path and name are applied
    // solely when it is opened.
    if (table_->GetIndexName() != indexName_) table_->SetIndexName(indexName_);
    return true;
  }
  table_->SetDatabaseName(dataSourcePath_);
  table_->SetTableName(dataSource_);
  table_->SetIndexName(indexName_);
  table_->TableType = db::ttDefault;
  // If opening throws, the table object stays but is not active, so the next call tries again with
  // the current path and name. The data source is attached only after success.
  table_->Open();
  source_.SetDataSet(table_.get());
  return true;
}

bool TDatabaseClass::OpenQuery() {
  if (!query_) {
    query_ = std::make_unique<db::TQuery>();
    query_->Name = GetName() + "_SQL";
  }
  if (!query_->Active()) {
    query_->SetDatabaseName(dataSourcePath_);
    // The query text is copied at the moment of opening; lines changed later have no effect while
    // the query is active.
    query_->SQL.Lines = SQL.Lines;
    query_->Open();
    source_.SetDataSet(query_.get());
  }
  return true;
}

// The text file `DataSource` in the folder `DataSourcePath`: the first line
// names the columns, the others hold the values, read into memory once.
bool TDatabaseClass::OpenText() {
  if (text_ && text_->Active()) return true;
  std::vector<std::string> lines;
  // With an empty DataSourcePath, DataSource alone is taken as the path of the file.
  std::string path = dataSourcePath_.empty() ? dataSource_ : rtl::IncludeTrailingPathDelimiter(dataSourcePath_) + dataSource_;
  if (!rtl::ReadTextLines(path, lines)) throw Exception("Soubor " + path + " nelze přečíst.");
  for (auto& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) throw Exception("Soubor " + path + " nemá řádek s názvy sloupců.");
  std::vector<std::string> names = SplitTextLine(lines[0]);
  std::vector<std::vector<std::string>> rows;
  // Each width starts at 1, so a column whose values are all empty still gets a valid string
  // field.
  std::vector<size_t> widths(names.size(), 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    rows.push_back(SplitTextLine(lines[i]));
    // Every row gets exactly as many values as there are column names: missing ones become empty
    // and surplus ones are dropped. The loops below rely on this when they index by column.
    rows.back().resize(names.size());
    for (size_t c = 0; c < names.size(); ++c) widths[c] = std::max(widths[c], rows.back()[c].size());
  }
  // The table is filled through a local pointer and moved to text_ only when complete, so a
  // failure on the way leaves no half-filled table behind.
  auto table = std::make_unique<db::TMemTable>();
  table->Name = GetName() + "_DB";
  for (size_t c = 0; c < names.size(); ++c)
    table->FieldDefs.Add(rtl::Trim(names[c]), db::ftString, static_cast<int>(std::min<size_t>(widths[c], 255)));
  table->CreateTable();
  table->Open();
  for (const auto& row : rows) {
    table->Append();
    for (size_t c = 0; c < names.size(); ++c) table->Fields(static_cast<int>(c)).SetAsString(row[c]);
    table->Post();
  }
  // Appending leaves the cursor on the last row, so it is put back to the first one for the
  // readers.
  table->First();
  text_ = std::move(table);
  source_.SetDataSet(text_.get());
  return true;
}

// Callers get false instead of an exception and must not touch the data set then. A type without
// an opening route, such as dstQBE, also gives false, but without the beep.
bool TDatabaseClass::EnsureOpen() {
  try {
    switch (DataSourceType) {
      case dstTable: return OpenTable();
      case dstText: return OpenText();
      case dstSQL:
      case dstSQLdef: return OpenQuery();
      default: return false;
    }
  } catch (const std::exception&) {
    rtl::Beep();
    return false;
  }
}

int32_t TDatabaseClass::GetPropertyCount() {
  if (!EnsureOpen()) return 0;
  return DataSet()->FieldCount();
}

int32_t TDatabaseClass::GetRecordSize() {
  if (!EnsureOpen()) return 0;
  int32_t size = 0;
  // Adds up the data sizes of the fields, so this is the size of the values in one row.
  for (int i = 0; i < DataSet()->FieldCount(); ++i) size += DataSet()->Fields(i).DataSize();
  return size;
}

int32_t TDatabaseClass::GetWholeSize() { return GetCount() * GetRecordSize(); }

bool TDatabaseClass::IsEmpty() { return GetCount() < 1; }

int32_t TDatabaseClass::GetCount() {
  if (!EnsureOpen()) return 0;
  return static_cast<int32_t>(DataSet()->RecordCount());
}

// Each key value is followed by a semicolon, the last one too: the columns "A;B" with the values
// 12 and 3 give "12;3;". GetSemicolonItem counts from 1, hence the loop bounds.
std::string TDatabaseClass::RowAddress() {
  std::string address;
  const int keys = KeyColumnCount();
  for (int i = 1; i <= keys; ++i) address += DataSet()->FieldByName(GetSemicolonItem(AdressField, i)).AsString() + ";";
  return address;
}

// One element is reused for successive rows as long as nobody owns it. A caller who wants to keep
// the result must take ownership before the next row is built, or its name and address will be
// overwritten.
TVirtualElement* TDatabaseClass::BuildRowElement() {
  std::string address = RowAddress();
  std::string name = NameField.empty() ? std::string() : DataSet()->FieldByName(NameField).AsString();
  auto* element = dynamic_cast<TVirtualElement*>(TObject::FromRefNumber(rowElement_));
  if (!element || element->GetOwnersCount() != 0) {
    // an element someone took stays as it was; this row gets a new one
    element = new TVirtualElement;
    element->SetClass(this);
    rowElement_ = element->RefNumber();
  }
  element->SetName(name);
  element->ElementAdress = address;
  return element;
}

TElement* TDatabaseClass::GetElement(int index) {
  if (!EnsureOpen()) return nullptr;
  db::TDataSet& ds = *DataSet();
  {
    // The inner block ends the guard before the element is built, so the controls are enabled
    // again by then.
    ControlsOff off(ds);
    if (index == 0) ds.First();
    else if (index == currentIndex_ + 1) ds.Next();
    else ds.MoveBy(index - currentIndex_);
    // Later moves are counted from this index: with 2 stored here, a request for 5 moves the
    // cursor by 3.
    currentIndex_ = index;
  }
  return BuildRowElement();
}

TElement* TDatabaseClass::FindByName(const std::string& key) {
  if (IsEmpty() || !EnsureOpen()) return nullptr;
  db::TDataSet& ds = *DataSet();
  const int32_t count = GetCount();
  const std::string wanted = rtl::AnsiUpperCase(key);
  ControlsOff off(ds);
  // The field object stays the same during the scan and returns the value of whichever row is
  // current, so it is looked up only once.
  db::TField& field = ds.FieldByName(AdressField);
  for (int32_t i = 0; i < count; ++i) {
    if (rtl::AnsiUpperCase(field.AsString()) == wanted) return BuildRowElement();
    ds.Next();
    if (ds.Eof()) break;
  }
  return nullptr;
}

// A closing semicolon is optional: "A;B" and "A;B;" both count as two columns. An empty
// AdressField gives 0, which callers treat as having no key.
int TDatabaseClass::KeyColumnCount() const {
  std::string fields = AdressField;
  if (fields.empty()) return 0;
  if (fields.back() != ';') fields += ';';
  return static_cast<int>(std::count(fields.begin(), fields.end(), ';'));
}

int TDatabaseClass::IndexOf(TElement* element) {
  auto* row = dynamic_cast<TVirtualElement*>(element);
  const int keys = KeyColumnCount();
  // A null element or one of another type fails the cast and gives -1, as does a class without key
  // columns or one that cannot be opened.
  if (!row || keys == 0 || !EnsureOpen()) return -1;
  db::TDataSet& ds = *DataSet();
  const int32_t count = GetCount();
  ControlsOff off(ds);
  for (int32_t r = 1; r <= count; ++r) {
    // The key is compared column by column without regard to case, and the first difference ends
    // the comparison of the row.
    bool match = true;
    for (int i = 1; i <= keys && match; ++i)
      match = rtl::AnsiUpperCase(ds.FieldByName(GetSemicolonItem(AdressField, i)).AsString()) ==
              rtl::AnsiUpperCase(GetSemicolonItem(row->ElementAdress, i));
    if (match) return r;
    ds.Next();
    if (ds.Eof()) break;
  }
  return -1;
}

bool TDatabaseClass::HasField(const std::string& name) {
  if (!EnsureOpen()) return false;
  const std::string wanted = rtl::AnsiUpperCase(name);
  for (int i = 0; i < DataSet()->FieldCount(); ++i)
    if (rtl::AnsiUpperCase(DataSet()->Fields(i).FieldName) == wanted) return true;
  return false;
}

// Both an unknown column and a failure while searching give -1, so callers need not handle
// exceptions.
int TDatabaseClass::FieldIndex(const std::string& name) {
  try {
    if (!EnsureOpen()) return -1;
    db::TField* f = DataSet()->FindField(name);
    return f ? f->Index() : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

// Finds the row by its address and reads one column. A table with indexes is searched by key;
// every other source, and a table without indexes, is scanned row by row. The value is cleared
// first, so it stays empty when no row is found.
void TDatabaseClass::GetFieldValue(const std::string& fieldName, const std::string& address, std::string& value) {
  value.clear();
  if (DataSourceType == dstTable) {
    if (!EnsureOpen()) return;
    table_->UpdateIndexDefs();
    if (table_->IndexDefs.Count() > 0) {
      if (table_->GetIndexName() != indexName_) table_->SetIndexName(indexName_);
      table_->SetKey();
      // Address parts are assigned to the index fields by position, so the columns in AdressField
      // must stand in the same order as those of the index in use.
      for (int k = 0; k < table_->IndexFieldCount(); ++k)
        table_->IndexFields(k).SetAsString(GetSemicolonItem(address, k + 1));
      if (table_->GotoKey()) value = table_->FieldByName(fieldName).AsString();
      // The key search is final: a miss does not fall through to the scan below.
      return;
    }
  } else if (!EnsureOpen()) {
    return;
  }
  const int keys = KeyColumnCount();
  if (keys == 0) return;
  db::TDataSet& ds = *DataSet();
  const int32_t count = GetCount();
  ControlsOff off(ds);
  for (int32_t r = 0; r < count; ++r) {
    bool match = true;
    for (int i = 1; i <= keys && match; ++i)
      match = ds.FieldByName(GetSemicolonItem(AdressField, i)).AsString() == GetSemicolonItem(address, i);
    if (match) {
      value = ds.FieldByName(fieldName).AsString();
      return;
    }
    ds.Next();
    // The scan starts at the current row and wraps round at the end, so each row is tried once.
    // With five rows and the cursor on the fourth, the order is 4, 5, 1, 2, 3.
    if (ds.Eof()) ds.First();
  }
}

// ---------------------------------------------------------------- TVirtualElement

TDatabaseClass* TVirtualElement::Class() const {
  return dynamic_cast<TDatabaseClass*>(TObject::FromRefNumber(class_));
}

// Only the reference number is kept, with 0 for no class; Class() resolves it again at each use,
// and the callers below check for null.
void TVirtualElement::SetClass(TDatabaseClass* cls) { class_ = cls ? cls->RefNumber() : 0; }

int32_t TVirtualElement::GetPropertyCount() {
  TDatabaseClass* c = Class();
  return c ? c->GetPropertyCount() : 0;
}

int32_t TVirtualElement::GetSize() {
  TDatabaseClass* c = Class();
  return c ? c->GetRecordSize() : 0;
}

std::string TVirtualElement::GetPropValue(const std::string& name) {
  TDatabaseClass* c = Class();
  // A column of the class takes precedence over a property of the same name; names that are not
  // columns go to the inherited lookup.
  if (c && c->HasField(name)) {
    std::string value;
    c->GetFieldValue(name, ElementAdress, value);
    return value;
  }
  return TOwnerElement::GetPropValue(name);
}

// ---------------------------------------------------------------- TDatabaseMel_DrevClass

std::string TDatabaseMel_DrevClass::GetDR_ZKR() {
  if (!EnsureOpen()) return {};
  db::TDataSet& ds = *DataSet();
  std::string result = ds.FieldByName("Mel_DR1").AsString();
  for (int i = 2; i <= 10; ++i) {
    std::string v = ds.FieldByName("Mel_DR" + std::to_string(i)).AsString();
    // Blank columns are skipped together with their separator, so BK, an empty column and LP give
    // "BK&LP".
    if (!rtl::Trim(v).empty()) result += "&" + v;
  }
  return result;
}

std::string TDatabaseMel_DrevClass::GetLT_SLT() {
  if (!EnsureOpen()) return {};
  std::string lt = rtl::Trim(DataSet()->FieldByName("LT").AsString());
  // The last character is dropped whatever it is, so "1K 2K;" becomes "1K 2K". The check before it
  // matters because pop_back on an empty string is undefined.
  if (!lt.empty()) lt.pop_back();
  lt = rtl::Trim(lt);
  std::string result;
  for (char c : lt) {
    if (c == ' ') {
      // A run of spaces yields a single "&": "1K  2K" becomes "1K&2K". The trimming above ensures
      // that none stands at either end.
      if (!result.empty() && result.back() == '&') continue;
      result += '&';
    } else {
      result += c;
    }
  }
  return result;
}
