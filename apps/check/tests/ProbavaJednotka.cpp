#include "ProbavaJednotka.h"

#include <filesystem>

#include "ConsistentUnit.h"
#include "codelists/CiselNerion.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "probava/SesKont.h"
#include "probava/Spx_Chyby.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"

namespace probava::test {

void PripravAdresar(const store::test::Ovr98Fixture& fx) {
  CreateDataTables98(fx.DataDir);
  store::test::Ovr98Fixture::Create(fx.Cis("CisDokum.DB"),
                                    {store::test::F("Typ_Dokum", db::FieldType::Alpha, 4),
                                     store::test::F("Kod", db::FieldType::Alpha, 10),
                                     store::test::F("Popis", db::FieldType::Alpha, 20)},
                                    0);
  TCiselNerion sets;
  sets.GetHospSoubPhsMN();
  sets.GetLesTypPhsMN();
  sets.GetDrKtgPhsMN();
  sets.GetSpecPodHSPhsMN();
  sets.GetCisHsMN();
  sets.SavePhsCaches(fx.PhsDir);
}

void VzorovaData(const store::test::Ovr98Fixture& fx, const std::string& sample) {
  namespace fs = std::filesystem;
  // Whole folders: a table of the layout left beside a sample table whose
  // name differs only in case would be the one opened.
  for (const auto& [from, to] : {std::pair{fs::path(sample) / "ciselnik", fs::path(fx.CisDir)},
                                 std::pair{fs::path(sample) / "LHP" / "PHS", fs::path(fx.PhsDir)}}) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
  }
}

std::vector<int> UlozJednotku(TGeneratedUnit& unit, int divisions) {
  std::vector<int> saved;
  TOvr98 module;
  module.FormCreate();
  for (size_t i = 0; i < unit.Divisions.size() && (divisions < 0 || static_cast<int>(i) < divisions); ++i)
    if (UlozZmenyOddeleni_DB98(unit.Divisions[i].get(), module, true)) saved.push_back(unit.Divisions[i]->ODD);
  return saved;
}

void ZapisP0110(const std::string& folder, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows) {
  ZapisTabulkuGis(folder, "P0110.dbf", columns, rows);
}

void ZapisTabulkuGis(const std::string& folder, const std::string& name, const std::vector<std::string>& columns,
                     const std::vector<std::vector<std::string>>& rows) {
  rtl::ForceDirectories(folder);
  std::vector<db::FieldDef> fields;
  std::vector<bool> numbers;
  for (const std::string& c : columns) {
    const bool number = !c.empty() && c.back() == '#';
    const std::string name = number ? c.substr(0, c.size() - 1) : c;
    db::FieldDef d = store::test::F(name.c_str(), number ? db::FieldType::Number : db::FieldType::Alpha, number ? 12 : 20);
    if (number) d.decimals = 4;
    fields.push_back(d);
    numbers.push_back(number);
  }
  auto file = db::TableFile::Create(rtl::IncludeTrailingPathDelimiter(folder) + name, fields, db::CreateOptions{});
  for (const auto& row : rows) {
    db::Record rec;
    for (size_t i = 0; i < row.size(); ++i)
      rec.push_back(numbers[i] ? db::Value::Float(std::stod(row[i])) : db::Value::Text(row[i]));
    file->Insert(rec);
  }
  file->Flush();
}

using unitgen::ElementsOf;

size_t TP0110Jednotky::Sloupec(const std::string& name) const {
  for (size_t i = 0; i < Sloupce.size(); ++i)
    if (Sloupce[i] == name || Sloupce[i] == name + "#") return i;
  return Sloupce.size();
}

TP0110Jednotky P0110Jednotky(TGeneratedUnit& unit) {
  TP0110Jednotky t;
  t.Sloupce = {"ODDELENI", "DILEC",  "POROST", "SKUPINA",   "PLOCHA#",  "VYMERA#", "CISLO",
               "KU_KOD",   "SK_PARC", "LVS",   "KATUZE_KOD", "LV",      "KVAL_P",  "POT_VLAST",
               "MAJ_DRUH", "MAJ_KOD", "POZNAMKA", "DRUH_BZL"};
  for (auto& odd : unit.Divisions)
    for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
      for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
        const std::string porost = rtl::IntToStr(odd->ODD) + "|" + dil->DIL + "|" + por->POR + "|";
        auto row = [&](TLesniPlosnyPrvek& e, const std::string& skupina, const std::string& vyuziti,
                       const std::string& druh, const std::string& skup, char kind) {
          t.Radky.push_back({rtl::IntToStr(odd->ODD), dil->DIL, por->POR, skupina, rtl::FloatToStrFixed(e.Plocha0, 4, '.'),
                             rtl::FloatToStrFixed(e.Vymera, 4, '.'), rtl::IntToStr(t.Radky.size() + 1),
                             rtl::IntToStr(e.KU_KOD), e.SKUPPARC, rtl::IntToStr(e.LVS), rtl::IntToStr(e.KU_KOD),
                             e.GetCISLO_TEL_XML(), rtl::IntToStr(e.KVAL_P), rtl::IntToStr(e.KAT_PAR_KOD),
                             rtl::IntToStr(por->MAJ_DRUH), por->MAJ_KOD, vyuziti, druh});
          t.Prvky.push_back(porost + skup + "||");
          t.Druhy.push_back(kind);
        };
        for (TPorostniSkupina* g : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
          row(*g, rtl::Trim(g->PSK), "", "", rtl::TrimRight(g->PSK), 'S');
        for (TBezlesi* b : ElementsOf<TBezlesi>(por->GetBezlesiMN())) row(*b, rtl::IntToStr(b->BZL), b->BZL_VYUZ, b->VYUZITI, "", 'B');
        for (TJinyPozemek* j : ElementsOf<TJinyPozemek>(por->GetJinyPozemekMN()))
          row(*j, rtl::IntToStr(j->JP), j->JP_VYUZ, j->VYUZITI, "", 'J');
        for (TOstatni* o : ElementsOf<TOstatni>(por->GetOstatniMN())) row(*o, rtl::IntToStr(o->OP), o->OP_VYUZ, o->VYUZITI, "", 'O');
      }
  return t;
}

size_t ZapisP0110Jednotky(const std::string& folder, TGeneratedUnit& unit) {
  const TP0110Jednotky t = P0110Jednotky(unit);
  ZapisP0110(folder, t.Sloupce, t.Radky);
  return t.Radky.size();
}

size_t ZapisP0135Jednotky(const std::string& folder, TGeneratedUnit& unit, const std::vector<std::vector<std::string>>& dalsi) {
  std::vector<std::vector<std::string>> rows;
  for (auto& odd : unit.Divisions)
    for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
      for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
        for (TPorostniSkupina* g : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
          const double tezba = g->GetSkup_TO_P();
          if (tezba < 0.001) continue;
          rows.push_back({rtl::IntToStr(odd->ODD), dil->DIL, por->POR, rtl::Trim(g->PSK),
                          rtl::FloatToStrFixed(tezba, 4, '.'), "1", "100", rtl::IntToStr(rows.size() + 1)});
        }
  for (std::vector<std::string> r : dalsi) {
    r.push_back(rtl::IntToStr(rows.size() + 1));
    rows.push_back(r);
  }
  ZapisTabulkuGis(folder, "P0135.dbf",
                  {"ODDELENI", "DILEC", "POROST", "SKUPINA", "PLOCHA#", "KOD_SRF#", "PROCENTO#", "CISLO"}, rows);
  return rows.size();
}

TFormyProbavy::TFormyProbavy() = default;
TFormyProbavy::~TFormyProbavy() { Uvolni(); }

void TFormyProbavy::Vytvor() {
  sestava = std::make_unique<TQuickReport1>();
  kont = std::make_unique<TSPX_Kont>(nullptr);
  kont->FormCreate();
  auto ovr = std::make_unique<TOvr98>();
  ovr->FormCreate();
  kont->SetOvr98(std::move(ovr));
  chyby = std::make_unique<TSpx_Chyby>(*kont);
  kont->SetChyby(chyby.get());
  kodaz = std::make_unique<TSPXKoDAZ>(*kont);
  kodaz->FormCreate();
  kont->SetSestava(sestava.get());
  kont->FormShow();
}

void TFormyProbavy::Uvolni() {
  if (kont) kont->SetKoDAZ(nullptr);
  kodaz.reset();
  chyby.reset();
  kont.reset();
  sestava.reset();
}

}  // namespace probava::test
