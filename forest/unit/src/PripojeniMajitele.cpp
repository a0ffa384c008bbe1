/*
 * Sets up an element with two column lists and wraps a database table behind calls that take names
 * and texts. A keyed search is a sequence on the same table: SetIndexName, SetKey, SetFieldText
 * for the key fields, then GotoKey, whose result tells whether a record matched.
 */
#include "unit/PripojeniMajitele.h"

#include "db/Table.h"
#include "forest/ForestRecursors.h"

const TClassInfo& TPripojeniMajitele::StaticClass() {
  return rtl::PlainClassInfo<TPripojeniMajitele>("TPripojeniMajitele", TObecnyLesniPrvek::StaticClass(), "LesniCelek");
}

// Each list is linked in through SetNextElement as soon as it exists; the defaulted destructor has
// no deletion of its own for them.
TPripojeniMajitele::TPripojeniMajitele() {
  SloupceNavratu = new TLesniStringListElement;
  SetNextElement(SloupceNavratu);
  SloupceCiselniku = new TLesniStringListElement;
  SetNextElement(SloupceCiselniku);
}

TPripojeniMajitele::~TPripojeniMajitele() = default;

std::string TDbMappedTable::TableName() { return table_.GetTableName(); }
void TDbMappedTable::Open() { table_.Open(); }
void TDbMappedTable::Close() { table_.Close(); }
// The index is added to the open table: a dBase table keeps an index it did
// not come with only while it is open.
void TDbMappedTable::AddIndex(const std::string& name, const std::string& fields) {
  if (!table_.Active()) table_.Open();
  table_.AddIndex(name, fields);
}
void TDbMappedTable::DeleteIndex(const std::string& name) { table_.DeleteIndex(name); }
void TDbMappedTable::SetIndexName(const std::string& name) { table_.SetIndexName(name); }
void TDbMappedTable::SetKey() { table_.SetKey(); }
bool TDbMappedTable::GotoKey() { return table_.GotoKey(); }
// Lets a caller ask about a column first, as FieldText and SetFieldText expect it to exist.
bool TDbMappedTable::HasField(const std::string& field) { return table_.FindField(field) != nullptr; }
std::string TDbMappedTable::FieldText(const std::string& field) { return table_.FieldByName(field).AsString(); }
void TDbMappedTable::SetFieldText(const std::string& field, const std::string& text) {
  table_.FieldByName(field).SetAsString(text);
}
