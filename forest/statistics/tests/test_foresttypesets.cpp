// The forest-type and trophic-series sets over the fixture unit.
#include <gtest/gtest.h>

#include <sstream>

#include "forest/PlanHierarchy.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

// Division 5: one stand with groups of the forest types given (area 1 ha
// each, one storey of HS 245).
TOddeleni* TypesDivision(const std::vector<std::string>& types) {
  auto* odd = new TOddeleni;
  odd->ODD = 5;
  odd->GetDilecMN()->SetNovyPrvek("1");
  auto* dil = static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
  dil->DIL = "1";
  dil->GetPorostMN()->SetNovyPrvek("a");
  auto* por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
  por->POR = "a";
  for (size_t i = 0; i < types.size(); ++i) {
    por->GetPorostniSkupinaMN()->SetNovyPrvek(std::to_string(i + 1));
    auto* psk = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->GetAktualniPrvek());
    psk->PSK = std::to_string(i + 1);
    psk->LT = types[i];
    psk->Plocha = 1.0;
    psk->GetEtazMN()->SetNovyPrvek("1");
    auto* et = static_cast<TEtaz*>(psk->GetEtazMN()->GetAktualniPrvek());
    et->ETAZ = "1";
    et->HS = 245;
    et->ETAZ_PP = 1.0;
  }
  return odd;
}

}  // namespace

TEST(ForestTypeSets, ManagementSetGroupsAndForestTypes) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  // The group without storeys is reported once and not counted.
  ASSERT_EQ(u.messages.Shown.size(), 1u);
  EXPECT_NE(u.messages.Shown[0].find("neobsahuje žádnou etáž"), std::string::npos);
  EXPECT_EQ(u.messages.Shown[0].find(" neobsahuje"), std::string::npos);  // no blank between
  auto* set = GetPlochyLesnichTypu(*u.unit);
  ASSERT_NE(set, nullptr);
  // HS 245 and 248 of one forest type fall into CHS 24.
  auto* row = static_cast<TPlochyLesnichTypu*>(set->FindRow("-243K9"));
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(row->nPlocha, 2.0 + 1.5 + 2.5, 1e-12);
  EXPECT_EQ(row->GetPropValue("CHS_LT"), "-243K9");
  EXPECT_EQ(row->GetPropValue("nSLT"), "3K");
  TSummaryTableContents t = ReadSummaryTable(u.Table("CHS_LT.db"));
  EXPECT_EQ(t.KeyFields, 2);
  EXPECT_EQ(t.Rows.size(), static_cast<size_t>(set->GetPocetPrvku()));
  EXPECT_EQ(HsToChs(1521), "52");
  EXPECT_EQ(HsToChs(248), "24");
}

TEST(ForestTypeSets, ListOfForestTypes) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  auto* set = static_cast<TPlochyLesnichTypuHolvekMN*>(GetPlochyLesnichTypuHolvek(*u.unit));
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetPocetPrvku(), 227);
  EXPECT_EQ(set->Prvky()[0]->GetName(), "LT 0X");
  EXPECT_EQ(set->Prvky()[226]->GetName(), "LT 3U");
  auto row = [&](const char* code) { return static_cast<TPlochyLesnichTypuHolvek*>(set->FindRow(code)); };
  EXPECT_EQ(row("0X")->nNazevLT, "Dealpinský bor");
  EXPECT_EQ(row("1S")->nNazevLT, "(Habrová) doubrava na píscích");
  EXPECT_EQ(row("1S")->nEkologickaRada, "ŽIVNÁ");
  // 3K9 finds its own row, 3K1 falls back to 3K (its SLT), 5V is "OGLEJENÁ".
  EXPECT_NEAR(row("3K9")->nPlocha, 2.0 + 1.0 + 1.5 + 2.5, 1e-12);
  EXPECT_NEAR(row("3K")->nPlocha, 3.0, 1e-12);
  EXPECT_NEAR(row("5V")->nPlocha, 1.0, 1e-12);
  EXPECT_NEAR(set->SumaPlochy, 11.0, 1e-12);
  EXPECT_NEAR(set->SumaPlochyRady("OGLEJENÁ"), 1.0, 1e-12);
  EXPECT_EQ(set->SumaPlochyRady("oglejená"), 0);
  TSummaryTableContents t = ReadSummaryTable(u.Table("LT_LT.db"));
  ASSERT_EQ(t.Rows.size(), 3u);  // only the types with area, in the list's order
  EXPECT_EQ(t.Text(0, "LT"), "3K9");
  EXPECT_EQ(t.Text(1, "LT"), "3K");
  EXPECT_EQ(t.Text(2, "EkolRada"), "OGLEJENÁ");
  for (const char* line : {"Tvořím LT_LT.db ", "Otvírám LT_LT.db ", "Pred close LT.db ", "Za close LT.db ",
                           "Vkládám LT 3K9"})
    EXPECT_TRUE(u.box.Has(line)) << line;
  EXPECT_FALSE(u.box.Has("Indexuju LT_LT.db "));
  EXPECT_FALSE(u.box.Has("Vkládám LT 0X"));
}

TEST(ForestTypeSets, MissingTypesAndTrophicSeries) {
  StatisticsUnit u({5}, [](int) { return TypesDivision({"9X", "5V", "3K", "1", "2E", "3K9"}); });
  ComputeEverything(*u.unit);
  // Each missing type: its line once in the one message of the run, and no
  // area anywhere in the list.
  ASSERT_EQ(u.messages.Shown.size(), 1u);
  std::vector<std::string> lines;
  std::istringstream message(u.messages.Shown[0]);
  for (std::string line; std::getline(message, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);  // 9X, 1 and 2E
  EXPECT_EQ(lines[0].substr(0, 32), "\"9X\" nebyl v tabulce nalezen.  :");
  auto* list = static_cast<TPlochyLesnichTypuHolvekMN*>(GetPlochyLesnichTypuHolvek(*u.unit));
  EXPECT_EQ(lines[1].substr(0, 4), "\"1\" ");
  EXPECT_NEAR(list->SumaPlochy, 3.0, 1e-12);  // 5V, 3K and 3K9
  TSummaryTableContents trophic = ReadSummaryTable(u.Table("TROF.db"));
  ASSERT_EQ(trophic.Rows.size(), 8u);
  const char* captions[] = {"Extrémní řada  (X,Z,Y)", "Kyselá řada  (M,K,N,I)", "Živná řada  (S,F,C,B,W,H)",
                            "Řada obohacená humusem /javorová/(D,A,J)", "Řada obohacená vodou /jasanová/(L,U,V)",
                            "Oglejená řada  (O,P,Q)", "Podmáčená řada  (T,G)", "Rašelinná řada  (R)"};
  const double areas[] = {1.0, 2.0, 0, 0, 1.0, 0, 0, 0};  // 9X; 3K and 3K9; 5V; "1" and "2E" nowhere
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(trophic.Text(i, "TROF_RAD"), captions[i]);
    EXPECT_NEAR(trophic.Number(i, "PLOCHA"), areas[i], 1e-12) << captions[i];
  }
  EXPECT_TRUE(u.box.Has("Tvořím Trof.db "));
  EXPECT_TRUE(u.box.Has("Otvírám TROF.db "));
}

TEST(ForestTypeSets, NamesNotBuiltInComeFromTheCodeLists) {
  StatisticsUnit u;
  u.unit.reset();  // the unit holds its code lists open
  using store::test::Ovr98Fixture;
  using store::test::T;
  // A forest type's name from the forest-type list, a forest-type set's from
  // the list of sets; a built-in name stays and a code in neither list has none.
  Ovr98Fixture::Insert(u.fx.Cis("CIS_LT.DB"), {T("3K9"), T("kyselá buková doubrava exp.")});
  Ovr98Fixture::Insert(u.fx.Cis("CIS_LT.DB"), {T("0X"), T("jiný název")});
  Ovr98Fixture::Insert(u.fx.Cis("Cis_SLT.DB"), {T("3K"), T("kyselá buková doubrava")});
  Ovr98Fixture::Insert(u.fx.Cis("CIS_LT.DB"), {T("1X"), T("suchá doubrava (typy)")});
  Ovr98Fixture::Insert(u.fx.Cis("Cis_SLT.DB"), {T("1X"), T("suchá doubrava (soubory)")});
  u.OpenUnit();
  ComputeEverything(*u.unit);
  auto* set = GetPlochyLesnichTypuHolvek(*u.unit);
  auto name = [&](const char* code) { return static_cast<TPlochyLesnichTypuHolvek*>(set->FindRow(code))->nNazevLT; };
  EXPECT_EQ(name("3K9"), "kyselá buková doubrava exp.");
  EXPECT_EQ(name("3K"), "kyselá buková doubrava");
  EXPECT_EQ(name("1X"), "suchá doubrava (typy)");
  EXPECT_EQ(name("0X"), "Dealpinský bor");
  EXPECT_EQ(name("5V"), "");
  TSummaryTableContents t = ReadSummaryTable(u.Table("LT_LT.db"));
  ASSERT_EQ(t.Rows.size(), 3u);
  EXPECT_EQ(t.Text(1, "NazevLT"), "kyselá buková doubrava");
}
