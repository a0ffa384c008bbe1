// The division areas by organisation levels, the stands by category and the
// increments by main category and management set.
#include <gtest/gtest.h>

#include <memory>

#include "db/Table.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "PlanTrees.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/OddeleniPoOrgUrovnichMN.h"
#include "statistics/PorostyPoKategoriichMN.h"
#include "statistics/PrirustyPoHS_ZvlSt_KtgMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using namespace stats::test::tree;

namespace {

// Checks three grouping sets on small plan trees built by hand, then in the full computation over
// the fixture unit. In the hand-built tests Compute fills a set from divisions that the test owns,
// the rows are checked in memory, and Written stores them in a temporary directory and returns the
// records for a second check. Sums and stored fields are thus tested apart. The model switches are
// state shared beyond one test, so the increment test resets them at its start and end.
TPorost* StandWithLevels(TDilec* dil, const std::string& por, const std::string& level1, const std::string& level2,
                         double area) {
  TPorost* s = Stand(dil, por);
  s->SetORG_UROVEN1(level1);
  s->SetORG_UROVEN2(level2);
  Group(s, "1", area);
  return s;
}

}  // namespace

TEST(GroupingSets, DivisionAreasByOrganisationLevels) {
  StatisticsUnit u({});
  std::unique_ptr<TOddeleni> d7(Division(7)), d8(Division(8));
  TDilec* c = Compartment(d7.get(), "1");
  StandWithLevels(c, "a", "5", "12", 2.0);
  TPorost* b = StandWithLevels(c, "b", "5", "12", 1.5);
  auto* bzl = Add<TBezlesi>(b->GetBezlesiMN(), "1");
  bzl->Plocha = 0.25;
  StandWithLevels(Compartment(d8.get(), "1"), "a", "5", "12", 3.0);
  StandWithLevels(Compartment(d8.get(), "2"), "a", "", "", 0.5);
  TOddeleniPoOrgUrovnichMN set;
  Compute(set, {d7.get(), d8.get()});
  // Rows are split by both levels and the division. Stands a and b of division 7 share one row,
  // while division 8 gives two, one for levels 5 and 12 and one for its stand without levels.
  ASSERT_EQ(set.GetCount(), 3);
  // The numbers in the key are filled on the left with dashes: 5 ends at the third place, 12 at
  // the fifth and 7 at the ninth. Missing levels leave dashes only, as in the key for division 8
  // below.
  auto* first = static_cast<TOddeleniPoOrgUrovnich*>(set.FindRow("--512---7"));
  ASSERT_NE(first, nullptr);
  // 2.0 for stand a, 1.5 for the group of stand b and 0.25 for its unstocked land.
  EXPECT_DOUBLE_EQ(first->NPlocha, 3.75);  // both stands with their unstocked land
  EXPECT_EQ(first->NORG_UROVEN1, 5);
  EXPECT_EQ(first->NORG_UROVEN2, 12);
  EXPECT_EQ(first->GetPropValue("ORG1ORG2ODD"), "000500120007");
  auto* none = static_cast<TOddeleniPoOrgUrovnich*>(set.FindRow("--------8"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->NORG_UROVEN1, 0);

  rtl::test::TempDir dir;
  TRecordingBox box;
  TSummaryTableContents t = Written(set, dir, "OddOrgUr.db", box);
  EXPECT_EQ(t.KeyFields, 3);
  ASSERT_EQ(t.Rows.size(), 3u);
  // Missing levels are stored as 0 and so sort first. Then come 5, 12, 7 and 5, 12, 8, which puts
  // the 3.0 ha of division 8 in the last record.
  EXPECT_EQ(t.Number(0, "ORG_UR1"), 0);  // the index orders the records
  EXPECT_DOUBLE_EQ(t.Number(2, "PLOCHA"), 3.0);
  EXPECT_TRUE(box.Has("Vkládám 5 12 7"));
  EXPECT_TRUE(box.Has("Indexuju OddOrgUr.db "));
}

TEST(GroupingSets, OrganisationLevelNumbers) {
  struct Case {
    const char* level;
    // Blanks are dropped wherever they stand, so "1 2" reads as 12, and text with nothing left
    // gives 0. Leading zeros do not change the number. A letter is not skipped but raises
    // EConvertError.
    int expected;
  } cases[] = {{" 12", 12}, {"", 0}, {"   ", 0}, {"1 2", 12}, {"007", 7}};
  for (const Case& c : cases) EXPECT_EQ(OrgLevelNumber(c.level), c.expected) << c.level;
  EXPECT_THROW(OrgLevelNumber("1a"), EConvertError);
}

TEST(GroupingSets, StandsByCategoryWithOverlaps) {
  StatisticsUnit u({});
  std::unique_ptr<TOddeleni> d(Division(7));
  TDilec* c = Compartment(d.get(), "1");
  TPorost* a = Stand(c, "a");
  // The first category takes the stand's area and the second takes the same 2 ha as overlap.
  // Adding up NPlocha over the categories therefore counts the stand once.
  a->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10a/32a");
  Group(a, "1", 2.0);
  Group(Stand(c, "b"), "1", 1.0);  // no category
  TPorostyPoKategoriichMN set;
  Compute(set, {d.get()});
  std::vector<TPorostyPoKategoriich*> rows = ElementsOf<TPorostyPoKategoriich>(&set);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->GetName(), "PorPoKtg 10a---71-a-");
  EXPECT_DOUBLE_EQ(rows[0]->NPlocha, 2.0);
  EXPECT_DOUBLE_EQ(rows[0]->NPrekryv, 0.0);
  EXPECT_EQ(rows[1]->NKategorie, "32a");
  EXPECT_DOUBLE_EQ(rows[1]->NPlocha, 0.0);
  EXPECT_DOUBLE_EQ(rows[1]->NPrekryv, 2.0);
  // A stand without a category still gets a row, but its 1 ha goes into neither sum. The row's
  // name does not say which stand it is, so NPor has to.
  EXPECT_EQ(rows[2]->GetName(), "PorPoKtg BezKateg");
  EXPECT_EQ(rows[2]->NKategorie, "0");
  EXPECT_EQ(rows[2]->NPor, "b");
  EXPECT_DOUBLE_EQ(rows[2]->NPlocha + rows[2]->NPrekryv, 0.0);

  rtl::test::TempDir dir;
  TRecordingBox box;
  TSummaryTableContents t = Written(set, dir, "PorPoKtg.db", box);
  ASSERT_EQ(t.Rows.size(), 3u);
  // In key order: "0", "10a", "32a".
  EXPECT_EQ(t.Text(1, "KATEG"), "10a");
  EXPECT_DOUBLE_EQ(t.Number(1, "PLOCHA"), 2.0);
  EXPECT_EQ(t.Text(2, "KATEG"), "32a");
  // An overlap row leaves PLOCHA null in the table, although NPlocha is 0.0 in memory. The row
  // without a category does store a value there, so the two cases can be told apart.
  EXPECT_TRUE(t.Rows[2][static_cast<size_t>(t.FieldIndex("PLOCHA"))].IsNull());
  EXPECT_DOUBLE_EQ(t.Number(2, "PREKRYV"), 2.0);
  EXPECT_FALSE(t.Rows[0][static_cast<size_t>(t.FieldIndex("PLOCHA"))].IsNull());
  EXPECT_TRUE(box.Has("Vkládám 32a 7 1 a"));
}

TEST(GroupingSets, IncrementsByCategoryAndManagementSet) {
  StatisticsUnit u({});
  ResetModelSwitches();
  std::unique_ptr<TOddeleni> d(Division(7));
  TDilec* c = Compartment(d.get(), "1");
  for (const char* por : {"a", "b"}) {
    TPorost* s = Stand(c, por);
    s->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10a");
    // The two stands differ only in age, 40 and 60, so that they fall into one row and the average
    // has something to weigh.
    TEtaz* et = Storey(Group(s, "1", 2.0), "1", por[0] == 'a' ? 40 : 60, 2.0);
    et->HS = 245;
    Species(et, "SM", 100);
  }
  TPorost* tiny = Stand(c, "c");
  tiny->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("32a");
  // A storey this small keeps its area in the row, but its average age comes out as 0 and not 50,
  // both in memory and in the table.
  TEtaz* small = Storey(Group(tiny, "1", 0.001), "1", 50, 0.001);
  small->HS = 245;
  Species(small, "BK", 100);
  TPrirustyPoHS_ZvlSt_KtgMN set;
  Compute(set, {d.get()});
  ASSERT_EQ(set.GetCount(), 2);
  auto* both = static_cast<TPrirustyPoHS_ZvlSt_Ktg*>(set.FindRow("10a-245"));
  ASSERT_NE(both, nullptr);
  EXPECT_DOUBLE_EQ(both->NPrPlo, 4.0);
  // Ages are summed weighted by area: 80 + 120 = 200, and 200 over 4 ha gives the average of 50.
  EXPECT_DOUBLE_EQ(both->NSumVek, 2.0 * 40 + 2.0 * 60);
  EXPECT_DOUBLE_EQ(both->GetNPrumVek(), 50.0);
  EXPECT_EQ(both->NKtg, "10a");
  EXPECT_EQ(both->GetPropValue("KtgZvlStHs"), "00000000000010a0000000000000000245");
  auto* reduced = static_cast<TPrirustyPoHS_ZvlSt_Ktg*>(set.FindRow("32a-245"));
  ASSERT_NE(reduced, nullptr);
  EXPECT_NEAR(reduced->NPrPlo, 0.001, 1e-12);
  EXPECT_EQ(reduced->GetNPrumVek(), 0.0);

  rtl::test::TempDir dir;
  for (bool debarked : {true, false}) {
    // The set is computed once, before the loop, and only the switch changes between the passes.
    // Bez_Kury must therefore follow the switch as it stands at writing. Both passes write the
    // same file name and expect two rows, so the second must replace the first's records, not add
    // to them.
    ModelSwitches().ObjemyBezKury = debarked;
    TRecordingBox box;
    TSummaryTableContents t = Written(set, dir, "Prirusty.db", box);
    ASSERT_EQ(t.Rows.size(), 2u);
    for (size_t i = 0; i < t.Rows.size(); ++i) EXPECT_EQ(t.Text(i, "Bez_Kury"), debarked ? "ANO" : "NE");
    EXPECT_EQ(t.KeyFields, 3);
    EXPECT_DOUBLE_EQ(t.Number(0, "PrumVek"), 50.0);
    EXPECT_EQ(t.Number(1, "PrumVek"), 0.0);
    for (const char* line : {"Tvořím Prirust.db ", "Indexuju Prirust.db ", "Otvírám  Prirust.db ", "Vkládám 245  10a"})
      EXPECT_TRUE(box.Has(line)) << line;
  }
  ResetModelSwitches();
}

// The three sets in the main window's computation over the fixture unit.
TEST(GroupingSets, InTheComputation) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSummaryTableContents orgs = ReadSummaryTable(u.Table("OddOrgUr.db"));
  ASSERT_EQ(orgs.Rows.size(), 2u);  // divisions 7 and 12, no levels
  EXPECT_EQ(orgs.Number(1, "ODD"), 12);
  EXPECT_DOUBLE_EQ(orgs.Number(1, "PLOCHA"), 4.0);
  // A stand gives one row for each of its categories, or a single row when it has none, so five
  // stands make nine rows.
  TSummaryTableContents categories = ReadSummaryTable(u.Table("PorPoKtg.db"));
  // Stand a: 10a; stand b: five categories; c and the two stands of 12: none.
  EXPECT_EQ(categories.Rows.size(), 1u + 5u + 1u + 2u);
  EXPECT_FALSE(ReadSummaryTable(u.Table("Prirusty.db")).Rows.empty());
  for (const char* line : {"Ukládám OddOrgUr.db ", "Zpracovávám oddělení 12 do tabulky Prirusty.db"})
    EXPECT_TRUE(u.box.Has(line)) << line;
}
