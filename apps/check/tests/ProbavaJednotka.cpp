/*
 * Prepares what a check run reads and starts the program's forms over it. Generated units are
 * saved division by division through the store module, while their GIS tables are derived from the
 * same unit, so both sides describe the same elements. The forms refer to one another, which fixes
 * the order in which they are made and freed.
 */
#include "ProbavaJednotka.h"

#include <filesystem>

#include "GisTables.h"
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
  // The sets are gathered in this one object first, since SavePhsCaches writes out what it holds.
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
    // The copy has no overwrite option, so a file still present in the target would make it throw;
    // the removal above prevents that.
    fs::copy(from, to, fs::copy_options::recursive);
  }
}

std::vector<int> UlozJednotku(TGeneratedUnit& unit, int divisions) {
  std::vector<int> saved;
  TOvr98 module;
  module.FormCreate();
  // The limit counts the divisions tried, not those saved: with a limit of 3 and one refused, two
  // numbers are returned.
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
  unitgen::WriteGisTable(folder, {name, columns, rows});
}

size_t TP0110Jednotky::Sloupec(const std::string& name) const {
  // A number column is found with or without its mark, so "CISLO" also matches "CISLO#". A name
  // that is absent gives Sloupce.size(), which must not be used as an index.
  for (size_t i = 0; i < Sloupce.size(); ++i)
    if (Sloupce[i] == name || Sloupce[i] == name + "#") return i;
  return Sloupce.size();
}

TP0110Jednotky P0110Jednotky(TGeneratedUnit& unit) {
  unitgen::TP0110Table p0110 = unitgen::P0110Table(unit);
  TP0110Jednotky t;
  t.Sloupce = std::move(p0110.Columns);
  t.Radky = std::move(p0110.Rows);
  t.Prvky = std::move(p0110.Places);
  t.Druhy = std::move(p0110.Kinds);
  return t;
}

size_t ZapisP0110Jednotky(const std::string& folder, TGeneratedUnit& unit) {
  const unitgen::TP0110Table t = unitgen::P0110Table(unit);
  unitgen::WriteGisTable(folder, t);
  return t.Rows.size();
}

size_t ZapisP0135Jednotky(const std::string& folder, TGeneratedUnit& unit, const std::vector<std::vector<std::string>>& dalsi) {
  const unitgen::TGisTable t = unitgen::P0135Table(unit, dalsi);
  unitgen::WriteGisTable(folder, t);
  return t.Rows.size();
}

TFormyProbavy::TFormyProbavy() = default;
TFormyProbavy::~TFormyProbavy() { Uvolni(); }

// The error and KoDAZ forms take the main form by reference, so it is made before them. FormShow
// comes last, when the store module, the error form and the report have been handed over.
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

// KoDAZ is detached from the main form before it is freed, and the two forms that refer to the
// main form go before it. A second call finds null pointers and does nothing, so the destructor
// may follow an explicit call.
void TFormyProbavy::Uvolni() {
  if (kont) kont->SetKoDAZ(nullptr);
  kodaz.reset();
  chyby.reset();
  kont.reset();
  sestava.reset();
}

}  // namespace probava::test
