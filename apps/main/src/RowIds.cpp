#include "silvarex/RowIds.h"

#include <algorithm>
#include <exception>
#include <string>

#include "db/DataSet.h"
#include "db/Table.h"
#include "rtl/Text.h"

bool PostWithFreeId(db::TDataSet& table, const char* idField, int lastId) {
  db::TField& id = table.FieldByName(idField);
  if (id.IsNull()) id.SetAsInteger(0);
  while (true) {
    try {
      table.Post();
      return true;
    } catch (const std::exception&) {
      if (id.AsInteger() >= lastId) {
        table.Cancel();
        return false;
      }
      id.SetAsInteger(id.AsInteger() + 1);
    }
  }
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
