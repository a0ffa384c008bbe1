/*
 * Turns a generated unit into two in-memory tables of text cells and writes such a table as a
 * file. Both builders walk divisions, compartments, stands and then the stand's elements, so row
 * order and the running CISLO follow that nesting. Cells stay text until WriteGisTable, where the
 * "#" at the end of a column name decides which are parsed back into numbers; the cells of a row
 * must therefore stand in the order of Columns.
 */
#include "GisTables.h"

#include "ConsistentUnit.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Ovr98Sample.h"

namespace unitgen {

// Callers may leave out the "#": both "PLOCHA" and "PLOCHA#" find the number column. A result
// equal to Columns.size() means not found and must be tested before indexing a row.
size_t TGisTable::Column(const std::string& name) const {
  for (size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i] == name || Columns[i] == name + "#") return i;
  return Columns.size();
}

TP0110Table P0110Table(TGeneratedUnit& unit) {
  TP0110Table t;
  t.Name = "P0110.dbf";
  t.Columns = {"ODDELENI", "DILEC",  "POROST", "SKUPINA",   "PLOCHA#",  "VYMERA#", "CISLO",
               "KU_KOD",   "SK_PARC", "LVS",   "KATUZE_KOD", "LV",      "KVAL_P",  "POT_VLAST",
               "MAJ_DRUH", "MAJ_KOD", "POZNAMKA", "DRUH_BZL"};
  for (auto& odd : unit.Divisions)
    for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
      for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
        const std::string stand = rtl::IntToStr(odd->ODD) + "|" + dil->DIL + "|" + por->POR + "|";
        // Appends to Rows, Places and Kinds together, so one index serves all three.
        auto row = [&](TLesniPlosnyPrvek& e, const std::string& group, const std::string& use, const std::string& kind,
                       const std::string& place, char element) {
          // CISLO is taken before the row is added, hence size + 1: the first row gets 1. The
          // cadastre code fills both KU_KOD and KATUZE_KOD.
          t.Rows.push_back({rtl::IntToStr(odd->ODD), dil->DIL, por->POR, group, rtl::FloatToStrFixed(e.Plocha0, 4, '.'),
                            rtl::FloatToStrFixed(e.Vymera, 4, '.'), rtl::IntToStr(t.Rows.size() + 1),
                            rtl::IntToStr(e.KU_KOD), e.SKUPPARC, rtl::IntToStr(e.LVS), rtl::IntToStr(e.KU_KOD),
                            e.GetCISLO_TEL_XML(), rtl::IntToStr(e.KVAL_P), rtl::IntToStr(e.KAT_PAR_KOD),
                            rtl::IntToStr(por->MAJ_DRUH), por->MAJ_KOD, use, kind});
          // In division 12, group "2/7" of stand a in compartment A gives "12|A|a|2/7||"; an empty
          // place gives "12|A|a|||".
          t.Places.push_back(stand + place + "||");
          t.Kinds.push_back(element);
        };
        for (TPorostniSkupina* g : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
          row(*g, rtl::Trim(g->PSK), "", "", rtl::TrimRight(g->PSK), 'S');
        for (TBezlesi* b : ElementsOf<TBezlesi>(por->GetBezlesiMN()))
          row(*b, rtl::IntToStr(b->BZL), b->BZL_VYUZ, b->VYUZITI, "", 'B');
        for (TJinyPozemek* j : ElementsOf<TJinyPozemek>(por->GetJinyPozemekMN()))
          row(*j, rtl::IntToStr(j->JP), j->JP_VYUZ, j->VYUZITI, "", 'J');
        for (TOstatni* o : ElementsOf<TOstatni>(por->GetOstatniMN()))
          row(*o, rtl::IntToStr(o->OP), o->OP_VYUZ, o->VYUZITI, "", 'O');
      }
  return t;
}

TGisTable P0135Table(TGeneratedUnit& unit, const std::vector<std::vector<std::string>>& more) {
  TGisTable t;
  t.Name = "P0135.dbf";
  t.Columns = {"ODDELENI", "DILEC", "POROST", "SKUPINA", "PLOCHA#", "KOD_SRF#", "PROCENTO#", "CISLO"};
  for (auto& odd : unit.Divisions)
    for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
      for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
        for (TPorostniSkupina* g : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
          const double felling = g->GetSkup_TO_P();
          // Groups with practically no planned felling get no row, and CISLO has no gap for them.
          if (felling < 0.001) continue;
          t.Rows.push_back({rtl::IntToStr(odd->ODD), dil->DIL, por->POR, rtl::Trim(g->PSK),
                            rtl::FloatToStrFixed(felling, 4, '.'), "1", "100", rtl::IntToStr(t.Rows.size() + 1)});
        }
  // Each row is copied, so the caller's list keeps its seven values while the copy gains CISLO,
  // continuing the count from the groups' rows.
  for (std::vector<std::string> r : more) {
    r.push_back(rtl::IntToStr(t.Rows.size() + 1));
    t.Rows.push_back(r);
  }
  return t;
}

void WriteGisTable(const std::string& folder, const TGisTable& table) {
  rtl::ForceDirectories(folder);
  std::vector<db::FieldDef> fields;
  std::vector<bool> numbers;
  for (const std::string& c : table.Columns) {
    const bool number = !c.empty() && c.back() == '#';
    db::FieldDef d;
    d.name = number ? c.substr(0, c.size() - 1) : c;
    d.type = number ? db::FieldType::Number : db::FieldType::Alpha;
    d.size = number ? 12 : 20;
    if (number) d.decimals = 4;
    fields.push_back(d);
    numbers.push_back(number);
  }
  auto file = db::TableFile::Create(rtl::IncludeTrailingPathDelimiter(folder) + table.Name, fields, db::CreateOptions{});
  for (const auto& row : table.Rows) {
    db::Record rec;
    // A row may hold no more values than there are columns. std::stod throws on a number cell that
    // is empty or not numeric.
    for (size_t i = 0; i < row.size(); ++i)
      rec.push_back(numbers[i] ? db::Value::Float(std::stod(row[i])) : db::Value::Text(row[i]));
    file->Insert(rec);
  }
  file->Flush();
}

}  // namespace unitgen
