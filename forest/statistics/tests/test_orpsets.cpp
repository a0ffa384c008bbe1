// The summaries by forest office municipality over the fixture unit.
#include <gtest/gtest.h>

#include "forest/PlanHierarchy.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyORPMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

TEST(OrpSets, PhenotypeClasses) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSouhrnnaMnozina* set = GetPlochyORP_FenKlas(*u.unit);
  ASSERT_NE(set, nullptr);
  // One ORP in two regions gives two rows of SM; "C" makes no row.
  ASSERT_EQ(set->GetPocetPrvku(), 2);
  auto* a = static_cast<TPlochyORP_FenKlas*>(set->FindRow("------2101SM --26"));
  auto* b = static_cast<TPlochyORP_FenKlas*>(set->FindRow("------2101SM --25"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(a->nPlochaA, 0.6, 1e-12);
  EXPECT_EQ(a->nPlochaB, 0);
  EXPECT_NEAR(b->nPlochaB, 1.0, 1e-12);  // "b" read as "B"
  EXPECT_EQ(a->GetORP_LES_OBL(), "000021010026");
  EXPECT_EQ(a->GetPropValue("ORP_LES_OBL"), "000021010026");
  TSummaryTableContents t = ReadSummaryTable(u.Table("ORPFenKl.db"));
  EXPECT_EQ(t.KeyFields, 3);
  ASSERT_EQ(t.Rows.size(), 2u);
  EXPECT_EQ(t.Text(0, "LES_OBL"), "25");
  EXPECT_EQ(t.Number(0, "ORP"), 2101);
  for (const char* line : {"Tvořím OrpFenKl.db ", "Indexuju OrpGenKl.db ", "Otvírám OrpGenKl.db ",
                           "Pred close OrpGenKl.db ", "Za close OrpGenKl.db ", "Ukládám 8888.db "})
    EXPECT_TRUE(u.box.Has(line)) << line;
}

TEST(OrpSets, ParcelKindsAndKindsOfLand) {
  StatisticsUnit u({7});
  ComputeEverything(*u.unit);
  TSummaryTableContents kinds = ReadSummaryTable(u.Table("KatParKod.db"));
  EXPECT_EQ(kinds.KeyFields, 1);
  ASSERT_EQ(kinds.Rows.size(), 3u);  // ORP 0 (stand c), 2101, 2102
  EXPECT_EQ(kinds.Number(1, "ORP"), 2101);
  EXPECT_NEAR(kinds.Number(1, "PLOCHA11"), 2.0, 1e-12);
  EXPECT_NEAR(kinds.Number(1, "PLOCHA13"), 3.0, 1e-12);
  // Kinds 0 and 15 count as other land; other areas are not visited.
  EXPECT_NEAR(kinds.Number(1, "PLOCHAJC"), 0.1, 1e-12);
  EXPECT_NEAR(kinds.Number(0, "PLOCHAJC"), 2.0, 1e-12);
  EXPECT_NEAR(kinds.Number(2, "PLOCHAJC"), 0.2, 1e-12);
  EXPECT_TRUE(u.box.Has("Tvořím ORPKatPar.db "));

  TSummaryTableContents land = ReadSummaryTable(u.Table("SkBzlJpOst.db"));
  EXPECT_EQ(land.KeyFields, 0);
  // The order in which the ORPs were first met: stand a's first group, its
  // second group (no ORP), then its unstocked land.
  ASSERT_EQ(land.Rows.size(), 3u);
  EXPECT_EQ(land.Number(0, "ORP"), 2101);
  EXPECT_EQ(land.Number(1, "ORP"), 0);
  EXPECT_EQ(land.Number(2, "ORP"), 2102);
  EXPECT_NEAR(land.Number(0, "PLOCHSKU"), 2.0 + 3.0, 1e-12);
  EXPECT_NEAR(land.Number(0, "PLOCHJP"), 0.1, 1e-12);
  EXPECT_NEAR(land.Number(0, "PLOCHOST"), 0.05, 1e-12);
  EXPECT_NEAR(land.Number(2, "PLOCHBZL"), 0.2, 1e-12);
  auto* onlyUnstocked = static_cast<TPlochyORP_SK_BzlJpOst*>(GetPlochyORP_SK_BzlJpOst(*u.unit)->FindRow("2102"));
  ASSERT_NE(onlyUnstocked, nullptr);
  EXPECT_EQ(onlyUnstocked->nORP_Nazev, "");
  EXPECT_FALSE(u.box.Has("Indexuju OrpPlo.db "));
  EXPECT_TRUE(u.box.Has("Tvořím OrpPlo.db "));
}
