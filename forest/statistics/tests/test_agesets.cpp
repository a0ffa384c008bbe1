// The age classes and the rotation periods: the normal forest's shares, the
// normal areas and ratios, the folding of the old classes, and both tables.
#include <gtest/gtest.h>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/TestSupport.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/NormalForest.h"
#include "statistics/PlochyVEK_STMN.h"
#include "StatisticsFixture.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

// The key "rotation_period" is the one FindRow uses later, as in "110_20". The area is added to
// the row, not assigned, so a second call with the same pair would accumulate.
void AddRotation(TPlochyObmytObnDobaMN& set, int obmyti, int obnDoba, double area) {
  auto& row = set.Row<TPlochyObmytObnDoba>(std::to_string(obmyti) + "_" + std::to_string(obnDoba));
  row.nObmyti = obmyti;
  row.nObnDoba = obnDoba;
  row.nPlocha += area;
}

// Dereferences the result of FindRow unchecked, so j must name a class the set still holds: 1 to
// 30 before ComputeNormalAreas, 1 to 17 after it.
TPlochyVEK_ST& AgeClass(TPlochyVEK_STMN& set, int j) { return *static_cast<TPlochyVEK_ST*>(set.FindRow(std::to_string(j))); }

}  // namespace

TEST(AgeSets, NormalForestShares) {
  struct Case {
    int decade, obmyti, obnDoba, percent;
  };
  // With rotation 100 and period 20, felling begins in the decade starting at 81 and reaches 100 %
  // at 101. The cases for decade 91 probe the limits of the period: 5 and 66 give no felling, 65
  // still does, and 15 gives the same 67 as 20.
  const Case felling[] = {{81, 100, 20, 25}, {91, 100, 20, 67}, {101, 100, 20, 100}, {75, 100, 20, 0},
                          {1, 100, 20, 0},   {91, 100, 5, 0},   {91, 100, 66, 0},    {91, 100, 65, 29},
                          {91, 100, 15, 67}, {300, 100, 60, 100}};
  for (const Case& c : felling)
    EXPECT_EQ(NormalFellingPercent(c.decade, c.obmyti, c.obnDoba), c.percent) << c.decade << " " << c.obnDoba;
  EXPECT_DOUBLE_EQ(NormalAgeClassShare(10, 100, 20), 100);
  EXPECT_DOUBLE_EQ(NormalAgeClassShare(85, 100, 20), 100);
  // A class keeps what the fellings of the decades before it have left. At 95 the 25 % of decade
  // 81 is gone, which leaves 75; at 105 another 67 % of that is gone, so 75 * 0.33 = 24.75; at 115
  // the 100 % of decade 101 leaves nothing. Age 85 still has the full 100, because a decade's
  // felling shows only in the next class.
  EXPECT_DOUBLE_EQ(NormalAgeClassShare(95, 100, 20), 75);
  EXPECT_NEAR(NormalAgeClassShare(105, 100, 20), 24.75, 1e-9);
  EXPECT_DOUBLE_EQ(NormalAgeClassShare(115, 100, 20), 0);
}

TEST(AgeSets, NormalAreasAndRatios) {
  RegisterStatisticsClasses();
  TPlochyVEK_STMN ages;
  TPlochyObmytObnDobaMN rotations;
  ASSERT_EQ(ages.GetPocetPrvku(), 30);
  AddRotation(rotations, 100, 20, 10.0);
  AgeClass(ages, 1).nPlocha = 2.0;
  AgeClass(ages, 12).nPlocha = 1.0;  // no normal area: ratio 0
  // Spreads the rotation areas over the 30 classes, then folds 17 to 30 into one, so the actual
  // areas must be filled in before this call.
  ages.ComputeNormalAreas(&rotations);
  ASSERT_EQ(ages.GetPocetPrvku(), 17);
  // The 10 ha are divided in proportion to the shares: nine full classes give 900, class 10 gives
  // 75 and class 11 gives 24.75. One share point is therefore 10 / 999.75 ha, and the normal areas
  // add up to the 10 ha again.
  const double unit = 10.0 / (900 + 75 + 24.75);
  for (int j = 1; j <= 9; ++j) EXPECT_NEAR(AgeClass(ages, j).NormalniPlocha, 100 * unit, 1e-12) << j;
  EXPECT_NEAR(AgeClass(ages, 10).NormalniPlocha, 75 * unit, 1e-12);
  EXPECT_NEAR(AgeClass(ages, 11).NormalniPlocha, 24.75 * unit, 1e-12);
  for (int j = 12; j <= 17; ++j) EXPECT_EQ(AgeClass(ages, j).NormalniPlocha, 0) << j;
  EXPECT_NEAR(AgeClass(ages, 1).PodilKNormalite, 2.0 / (100 * unit), 1e-12);
  // Class 12 has an actual area but no normal one. The ratio must come out as 0 instead of a
  // division by zero, and the area itself must survive.
  EXPECT_EQ(AgeClass(ages, 12).PodilKNormalite, 0);
  EXPECT_EQ(AgeClass(ages, 12).nPlocha, 1.0);

  // Regeneration periods outside one to six decades spread evenly; 65 years
  // are still six decades.
  for (int obnDoba : {66, 5, 65}) {
    TPlochyVEK_STMN spread;
    TPlochyObmytObnDobaMN one;
    AddRotation(one, 100, obnDoba, 3.0);
    spread.ComputeNormalAreas(&one);
    const bool even = obnDoba != 65;
    // An even spread gives each of the 30 classes 3.0 / 30 = 0.1 ha. For 65 the check is reversed:
    // class 1 must differ from 0.1, which shows that the period was still handled by decades.
    EXPECT_EQ(std::abs(AgeClass(spread, 1).NormalniPlocha - 0.1) < 1e-12, even) << obnDoba;
    // Class 17 holds its own thirtieth and those of 18 to 30.
    if (even) {
      EXPECT_NEAR(AgeClass(spread, 17).NormalniPlocha, 1.4, 1e-12) << obnDoba;
    }
  }
}

TEST(AgeSets, FoldedClassHasTheRatioOfItsAreas) {
  TPlochyVEK_STMN ages;
  TPlochyObmytObnDobaMN rotations;
  AddRotation(rotations, 100, 66, 30.0);  // one hectare of normal area per class
  // Areas go into the first, a middle and the last class of the folded range, so a fold that
  // misses either end changes the sum.
  AgeClass(ages, 17).nPlocha = 2.0;
  AgeClass(ages, 20).nPlocha = 3.0;
  AgeClass(ages, 30).nPlocha = 1.0;
  ages.ComputeNormalAreas(&rotations);
  TPlochyVEK_ST& folded = AgeClass(ages, 17);
  EXPECT_NEAR(folded.nPlocha, 6.0, 1e-12);
  EXPECT_NEAR(folded.NormalniPlocha, 14.0, 1e-12);
  // 6 / 14, not the sum 2 + 3 + 1 of the classes' ratios.
  EXPECT_NEAR(folded.PodilKNormalite, 6.0 / 14.0, 1e-12);
}

// Without rotation rows there is no area to distribute, so normal areas and ratios stay 0. Folding
// must not depend on that: the 2 ha of class 25 still have to arrive in class 17.
TEST(AgeSets, EmptyRotationSetLeavesZerosAndFolds) {
  TPlochyVEK_STMN ages;
  TPlochyObmytObnDobaMN rotations;
  AgeClass(ages, 3).nPlocha = 1.0;
  AgeClass(ages, 25).nPlocha = 2.0;
  ages.ComputeNormalAreas(&rotations);
  ASSERT_EQ(ages.GetPocetPrvku(), 17);
  for (int j = 1; j <= 17; ++j) {
    EXPECT_EQ(AgeClass(ages, j).NormalniPlocha, 0) << j;
    EXPECT_EQ(AgeClass(ages, j).PodilKNormalite, 0) << j;
  }
  EXPECT_EQ(AgeClass(ages, 17).nPlocha, 2.0);
}

TEST(AgeSets, TablesOfTheFixtureUnit) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSummaryTableContents ages = ReadSummaryTable(u.Table("plVek.db"));
  ASSERT_EQ(ages.Rows.size(), 17u);
  EXPECT_EQ(ages.KeyFields, 1);
  double total = 0;
  // Record i holds class i + 1, so index 16 below is class 17 and index 11 is class 12.
  for (size_t i = 0; i < 17; ++i) {
    EXPECT_EQ(ages.Number(i, "VEK_ST"), static_cast<double>(i + 1));
    total += ages.Number(i, "PLOCHA");
  }
  // The clearing aged 0 counts nowhere; 181 and 305 years join class 17.
  EXPECT_NEAR(ages.Number(16, "PLOCHA"), 1.5, 1e-12);
  EXPECT_NEAR(ages.Number(0, "PLOCHA"), 1.5, 1e-12);  // age 10
  EXPECT_NEAR(total, 1.0 + 0.6 + 1.5 + 1.0 + 0.5 + 1.0 + 1.5 + 2.5, 1e-12);
  // Every storey of the fixture has rotation 100 and regeneration period 20:
  // all the normal area lies in classes 1 to 11.
  double normal = 0;
  for (size_t i = 0; i < 17; ++i) normal += ages.Number(i, "NORPLOCH");
  // The normal area is spread from the rotation table, which includes the 0.4 ha clearing, while
  // the age classes leave it out. Hence 9.6 ha of actual area stand against 10 ha of normal area.
  EXPECT_NEAR(normal, total + 0.4, 1e-9);
  EXPECT_EQ(ages.Number(11, "NORPLOCH"), 0);
  for (const char* line : {"Tvořím PlVek.db ", "Indexuju PlVek.db ", "Vkládám VEK_ST 17", "Indexuju ObmObnD.db ",
                           "Vkládám ObmytObnD 100_20", "Zpracovávám oddělení 7 do tabulky ttt8.db"})
    EXPECT_TRUE(u.box.Has(line)) << line;
  TSummaryTableContents rotations = ReadSummaryTable(u.Table("ObmObnD.db"));
  ASSERT_EQ(rotations.Rows.size(), 1u);
  EXPECT_EQ(rotations.KeyFields, 0);
  EXPECT_NEAR(rotations.Number(0, "PLOCHA"), total + 0.4, 1e-9);
}

TEST(AgeSets, RotationTableRunsByRotationThenPeriod) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  TPlochyObmytObnDobaMN rotations;
  rotations.ProvadetVypocet = true;
  // The rows are added out of order in both columns. Numeric order is required: sorted as text,
  // "110" would come before "90".
  AddRotation(rotations, 110, 20, 1);
  AddRotation(rotations, 90, 30, 2);
  AddRotation(rotations, 110, 10, 3);
  db::TTable table;
  table.SetTableName(dir.File("ObmObnD.db"));
  table.TableType = db::ttParadox;
  TRecordingBox box;
  rotations.WriteTable(table, &box);
  TSummaryTableContents t = ReadSummaryTable(dir.File("ObmObnD.db"));
  ASSERT_EQ(t.Rows.size(), 3u);
  const int expected[][2] = {{90, 30}, {110, 10}, {110, 20}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t.Number(i, "OBMYTI"), expected[i][0]);
    EXPECT_EQ(t.Number(i, "OBN_DOBA"), expected[i][1]);
  }
  EXPECT_EQ(box.Lines[1], "Indexuju ObmObnD.db ");
  EXPECT_EQ(rotations.Prvky()[0]->GetName(), "ObmytObnD 90_30");  // the set stays sorted
  // Sorting must not break the lookup by key: the row added first is still found and keeps its own
  // area.
  EXPECT_EQ(static_cast<TPlochyObmytObnDoba*>(rotations.FindRow("110_20"))->nPlocha, 1);
}
