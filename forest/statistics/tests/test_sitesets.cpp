// The target-management-set, vegetation-zone and natural-forest-region sets
// over the fixture unit.
#include <gtest/gtest.h>

#include "forest/PlanHierarchy.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyCilHSpMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

// Dereferences the result of FindRow straight away, so the key must be one the set holds. The key
// is the row's own designation and not always the code it shows: "01" finds the row whose nCilHS
// is "1".
const TPlochyCilHS& TargetRow(TSouhrnnaMnozina* set, const std::string& key) {
  return *static_cast<TPlochyCilHS*>(set->FindRow(key));
}

}  // namespace

TEST(SiteSets, TargetManagementSets) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSouhrnnaMnozina* byGroup = GetPlochyCilHSzLT(*u.unit);
  ASSERT_NE(byGroup, nullptr);
  EXPECT_EQ(byGroup->GetPocetPrvku(), 29);  // CIL_HS 100 made a 29th row
  EXPECT_EQ(TargetRow(byGroup, "01").nCilHS, "1");
  EXPECT_NEAR(TargetRow(byGroup, "01").nPlocha, 2.0, 1e-12);
  // Stands with no target set gather under key "00", whose printed code is "0"; their areas come
  // to 8 ha. Code "03" below keeps its leading zero, so the zero is not simply stripped from each
  // key.
  EXPECT_EQ(TargetRow(byGroup, "00").nCilHS, "0");
  EXPECT_EQ(TargetRow(byGroup, "00").nNazevCilHS, "cilový HS nevyplněn");
  EXPECT_NEAR(TargetRow(byGroup, "00").nPlocha, 1.0 + 3.0 + 1.5 + 2.5, 1e-12);
  EXPECT_EQ(TargetRow(byGroup, "03").nCilHS, "03");
  // A code that has no name still gets a row, with an empty nNazevCilHS.
  EXPECT_EQ(TargetRow(byGroup, "100").nNazevCilHS, "");

  TSummaryTableContents t = ReadSummaryTable(u.Table("CilHSzLT.db"));
  ASSERT_EQ(t.Rows.size(), 29u);
  EXPECT_EQ(t.KeyFields, 1);
  std::vector<std::string> codes;
  for (size_t i = 0; i < t.Rows.size(); ++i) codes.push_back(t.Text(i, "CilHS"));
  const std::vector<std::string> first = {"0", "02", "03", "1", "100", "13"};
  // The table reads back in text order of the code, not in number order: "03" comes before "1",
  // and "100" before "13".
  EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 6), first);

  // The storey-based set: the 2 ha group of three storeys (HS 245) adds 6 ha.
  TSouhrnnaMnozina* byStorey = GetPlochyCilHSzHS(*u.unit);
  // Stops the test here if the row is missing, because TargetRow below would dereference a null
  // result.
  ASSERT_NE(byStorey->FindRow("24"), nullptr);
  TSummaryTableContents s = ReadSummaryTable(u.Table("CilHSzHS.db"));
  double total = 0;
  for (size_t i = 0; i < s.Rows.size(); ++i) total += s.Number(i, "PLOCHA");
  // Every storey adds its group's whole area: 3 x 2 + 3 x 3 + 1 + 1.5 + 2.5.
  EXPECT_NEAR(total, 6.0 + 9.0 + 1.0 + 1.5 + 2.5, 1e-12);
  // Row "24" takes 14 of the 20 ha summed above; the other 6 ha lie in other rows.
  EXPECT_NEAR(TargetRow(byStorey, "24").nPlocha, 6.0 + 3.0 + 1.0 + 1.5 + 2.5, 1e-12);
  for (const char* line : {"Tvořím CilHS.db ", "Indexuju CilHS.db ", "Ukládám CilHSzHS.db ",
                           "Zpracovávám oddělení 12 do tabulky CilHS.db"})
    EXPECT_TRUE(u.box.Has(line)) << line;
}

TEST(SiteSets, VegetationZonesAndRegions) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSummaryTableContents zones = ReadSummaryTable(u.Table("Lvs.db"));
  ASSERT_EQ(zones.Rows.size(), 1u);
  EXPECT_EQ(zones.Text(0, "LVS"), "0");
  // One row holds all 11 ha of the unit.
  EXPECT_NEAR(zones.Number(0, "PLOCHA"), 2.0 + 1.0 + 3.0 + 1.0 + 1.5 + 2.5, 1e-12);
  // Stands without a region add to one row with an empty code.
  TSummaryTableContents regions = ReadSummaryTable(u.Table("PLO.db"));
  ASSERT_EQ(regions.Rows.size(), 3u);
  EXPECT_EQ(regions.Text(0, "PLO"), "");
  EXPECT_EQ(regions.Fields[1].size, 40);
  // The three rows hold 5, 3 and 3 ha, together the same 11 ha as the zone row above.
  EXPECT_NEAR(regions.Number(0, "PLOCHA"), 1.0 + 1.5 + 2.5, 1e-12);
  EXPECT_EQ(regions.Text(1, "PLO"), "25");
  EXPECT_NEAR(regions.Number(1, "PLOCHA"), 3.0, 1e-12);
  EXPECT_EQ(regions.Text(2, "PLO"), "26");
  EXPECT_NEAR(regions.Number(2, "PLOCHA"), 2.0 + 1.0, 1e-12);
  EXPECT_TRUE(u.box.Has("Tvořím LVS.db "));
  EXPECT_TRUE(u.box.Has("Za close PLO.db "));
}
