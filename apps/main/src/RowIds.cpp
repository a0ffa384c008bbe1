/*
 * Stores rows whose ID must be unique within a designation, and transfers stand categories to
 * their separate table. Both posting functions share PostWithIds, which raises the ID after each
 * refusal; they differ in what happens when the last one is refused.
 */
#include "silvarex/RowIds.h"

#include <algorithm>
#include <exception>
#include <string>

#include "db/DataSet.h"
#include "db/Table.h"
#include "rtl/Text.h"

namespace {

// Posts with ID raised after each refusal up to lastId; the last refusal is
// handed to `refused` with ID back at its first value.
template <class Refused>
bool PostWithIds(db::TDataSet& table, const char* idField, int lastId, Refused refused) {
  db::TField& id = table.FieldByName(idField);
  // An empty ID counts as 0. With lastId 99 the row is then tried with 0 to 99, a hundred posts at
  // most. Every std::exception from Post counts as a refusal, whatever its cause.
  if (id.IsNull()) id.SetAsInteger(0);
  const int64_t first = id.AsInteger();
  while (true) {
    try {
      table.Post();
      return true;
    } catch (const std::exception&) {
      if (id.AsInteger() >= lastId) {
        id.SetAsInteger(first);
        refused();
        return false;
      }
      id.SetAsInteger(id.AsInteger() + 1);
    }
  }
}

}  // namespace

bool PostWithFreeId(db::TDataSet& table, const char* idField, int lastId) {
  return PostWithIds(table, idField, lastId, [&] { table.Cancel(); });
}

void PostWithFreeIdOrRaise(db::TDataSet& table, const char* idField, int lastId) {
  // The bare throw is valid because PostWithIds calls this inside its catch block; it passes on
  // the last refusal unchanged.
  PostWithIds(table, idField, lastId, [] { throw; });
}

int KategPorDoPorKtg(db::TDataSet& kategPor, db::TTable& porKtg) {
  int added = 0;
  kategPor.First();
  for (; !kategPor.Eof(); kategPor.Next()) {
    std::string ktg = rtl::Trim(kategPor.FieldByName("KATEGORIE").AsString());
    if (ktg.empty()) continue;
    db::Value odd = kategPor.FieldByName("ODD").Value();
    db::Value dil = kategPor.FieldByName("DIL").Value();
    db::Value por = kategPor.FieldByName("POR").Value();
    porKtg.SetKey();
    porKtg.FieldByName("ODDELENI").SetValue(odd);
    porKtg.FieldByName("DILEC").SetValue(dil);
    porKtg.FieldByName("POROST").SetValue(por);
    // ID 0 makes the search land on the first row of the designation, so the loop below sees all
    // its rows.
    porKtg.FieldByName("ID").SetAsInteger(0);
    porKtg.GotoNearest();
    int highest = 0;
    bool present = false;
    for (; !porKtg.Eof() && porKtg.FieldByName("ODDELENI").Value() == odd && porKtg.FieldByName("DILEC").Value() == dil &&
           porKtg.FieldByName("POROST").Value() == por;
         porKtg.Next()) {
      highest = std::max(highest, int(porKtg.FieldByName("ID").AsInteger()));
      if (rtl::Trim(porKtg.FieldByName("KTG").AsString()) == ktg) present = true;
    }
    // A category already there is not added twice, so a repeated transfer adds nothing. With IDs 1
    // and 2 taken, a new category gets 3.
    if (present) continue;
    porKtg.Append();
    porKtg.FieldByName("ODDELENI").SetValue(odd);
    porKtg.FieldByName("DILEC").SetValue(dil);
    porKtg.FieldByName("POROST").SetValue(por);
    porKtg.FieldByName("KTG").SetAsString(ktg);
    porKtg.FieldByName("ID").SetAsInteger(highest + 1);
    porKtg.Post();
    ++added;
  }
  return added;
}
