#include "moventa/CadastralTools.h"

#include <vector>

#include "MoventaModules.h"

#include "codelists/Owners.h"
#include "db/Errors.h"
#include "db/Table.h"
#include "framework/TextFunctions.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/StoreDialogs.h"
#include "unit/LuvenaNacti.h"

namespace {

const int32_t kEightDigits = 10000000;

// The code field of the table: KATASTR when present and its first value is
// a whole number, else KU_KOD, KUKOD and (for the general tool) KOD.
db::TField* CodeField(db::TTable& table, bool withKod) {
  if (db::TField* f = table.FindField("KATASTR")) {
    table.First();
    int32_t n = 0;
    if (!table.Eof() && rtl::TryStrToInt(rtl::Trim(f->AsString()), n)) return f;
  }
  for (const char* name : {"KU_KOD", "KUKOD"})
    if (db::TField* f = table.FindField(name)) return f;
  if (withKod) return table.FindField("KOD");
  return nullptr;
}



}  // namespace

void CadastresToSixDigits(const std::string& path, bool withKod, TStatusControl* progress) {
  db::TTable codes;
  codes.SetTableName(AppFolder() + "ciselnik\\9_6_Win.DB");
  codes.Open();
  db::TTable table;
  table.SetTableName(path);
  table.Open();
  db::TField* field = CodeField(table, withKod);
  if (!field) {
    rtl::ShowMessage("V tabulce \"" + path + "\" chybí pole pro katastr.");
    return;
  }
  const std::string fieldName = field->FieldName;
  // The codes that cannot be converted or stored are told once, at the end.
  TRefusedRows refused;
  // The cadastral table keyed by its code: its current index goes first and
  // the key "ccc" on KOD is made again afterwards; the rows are found by
  // their old code, since a changed key moves its row.
  const bool katastry = rtl::AnsiLowerCase(rtl::LocalPath(path)).find("katastry.db") != std::string::npos;
  if (katastry && !table.GetIndexName().empty()) table.DeleteIndex(table.GetIndexName());
  std::vector<std::string> olds;
  for (table.First(); !table.Eof(); table.Next()) olds.push_back(table.FieldByName(fieldName).AsString());
  const bool text = table.FieldByName(fieldName).DataType == db::ftString;
  table.First();
  for (const std::string& oldText : olds) {
    if (katastry) {
      int32_t v = 0;
      if (!rtl::TryStrToInt(rtl::Trim(oldText), v)) continue;
      if (!table.Locate(fieldName, {text ? db::Value::Text(oldText) : db::Value::Int(v)})) continue;
    }
    db::TField& f = table.FieldByName(fieldName);
    ShowStatusText(f.AsString(), progress);
    int32_t code = 0;
    const bool number = rtl::TryStrToInt(rtl::Trim(f.AsString()), code);
    if (number && code > kEightDigits) {
      int32_t identCis = 0, cisOrp = 0;
      bool found = false;
      FindCadastralArea(code, codes, nullptr, identCis, cisOrp, found);
      if (!found) {
        TellRefused("Katastr " + rtl::IntToStr(code) + " nelze převést.");
      } else {
        table.Edit();
        f.SetAsInteger(identCis);
        try {
          table.Post();
        } catch (const Exception&) {
          table.Cancel();
          TellRefused("Katastr " + rtl::IntToStr(code) + " byl preveden na \"" + rtl::IntToStr(identCis) +
                      " a nelze ho uložit do tabulky. ponechávám původní katastr.");
        }
      }
    }
    if (!katastry) table.Next();
  }
  table.Close();
  codes.Close();
  if (katastry) table.AddIndex("ccc", "KOD", db::ixPrimary);
  ShowStatusText("6-ti místné katastry do  \"" + path + "\" doplněny.", progress);
}

void CadastresToSixDigitsP0110(TStatusControl* progress) {
  const std::string path = moventa::ChooseTableFile("Vyhledej P0110.DBF.", "P0110.DBF", "LUVENA");
  if (path.empty()) return;
  rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "LUVENA", path);
  CadastresToSixDigits(path, false, progress);
}

void CadastresToSixDigitsTable(TStatusControl* progress) {
  const std::string path = moventa::ChooseTableFile("Vyhledej tabulku DB,DBF.", "*.DBF;*.DB", "TABProOprKuNa6");
  if (path.empty()) return;
  rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "TABProOprKuNa6", path);
  CadastresToSixDigits(path, true, progress);
}
