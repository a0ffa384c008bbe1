// Loading the ameliorant table from MelDRVyhl.DB of the management-set folder.
#include "codelists/AmeliorantTable.h"
#include "db/Table.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "store/Ovr98.h"

void TOvr98::LoadAmeliorantTable(const std::string& folder) {
  std::string path = rtl::IncludeTrailingPathDelimiter(folder) + "MelDRVyhl.DB";
  if (!rtl::FileExists(path)) {
    // Without the file the lookups read the built-in table.
    ClearAmeliorantTable();
    return;
  }
  db::TTable table;
  table.Name = "TbMelDRVyhl";
  table.SetTableName(path);
  table.Open();
  // Every column is looked up before anything changes: a table without one
  // leaves the rules loaded before in place.
  db::TField& oHS = table.FieldByName("oHS");
  db::TField& LT = table.FieldByName("LT");
  db::TField& hDR = table.FieldByName("hDR");
  db::TField& p = table.FieldByName("p");
  db::TField& DR = table.FieldByName("DR");
  // Rows a smaller file does not fill must not keep another directory's rules.
  ClearAmeliorantTable();
  int n = 0;
  bool overflow = false;
  for (table.First(); !table.Eof(); table.Next()) {
    if (n == AmeliorantRecordCount) {
      overflow = true;
      break;
    }
    strlt_MZD& r = AmeliorantRecord(++n);
    r.oHS = oHS.AsInteger();
    r.LT = NormalizeAmeliorantLT(LT.AsString());
    r.hDR = hDR.AsString();
    r.p = p.AsInteger();
    r.DR = NormalizeAmeliorantDR(DR.AsString());
  }
  table.Close();
  // A file whose first row gives no forest types would otherwise hide the built-in table.
  if (n == 0) ClearAmeliorantTable();
  if (overflow) rtl::ShowMessage("Tabulka MelDRVyhl.DB má více než 89 řádků, další řádky nebyly načteny.");
}
