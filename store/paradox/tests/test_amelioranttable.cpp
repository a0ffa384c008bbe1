/*
 * Checks how MelDRVyhl.DB is loaded from a folder into the ameliorant table, which is read back
 * through AmeliorantRecord with numbers starting at 1. Each test writes the file, loads it through
 * TOvr98 and compares records. The table is global and outlives the fixture, so tests clear it or
 * end on the built-in rules.
 */
#include <gtest/gtest.h>

#include "codelists/AmeliorantTable.h"
#include "db/Errors.h"
#include "Ovr98Fixture.h"
#include "store/Ovr98.h"

using namespace store::test;

namespace {

// DR must stay last: the missing-column test removes it with pop_back.
std::vector<db::FieldDef> MelFields() {
  using db::FieldType;
  return {F("oHS", FieldType::Short), F("LT", FieldType::Alpha, 80), F("hDR", FieldType::Alpha, 3),
          F("p", FieldType::Short), F("DR", FieldType::Alpha, 40)};
}

void WriteMel(const std::string& folder, int rows) {
  std::vector<db::Record> r;
  // Values derive from the row number, so a record shows which row it came from: row 3 has oHS 3
  // and p 13.
  for (int i = 1; i <= rows; ++i) r.push_back({I(i), T("3k ,4a"), T("BK"), I(10 + i), T("bk")});
  Ovr98Fixture::Create(folder + "/MelDRVyhl.DB", MelFields(), 0, r);
}

}  // namespace

TEST(AmeliorantLoad, FillsTheRecordsInFileOrderWithTheListsNormalised) {
  Ovr98Fixture fx;
  TOvr98 module;
  // Clearing first ties the later AmeliorantTableLoaded check to this load.
  ClearAmeliorantTable();
  Ovr98Fixture::Create(fx.Phs("MelDRVyhl.DB"), MelFields(), 0,
                       {{I(1), T("3k ,4a"), T("BK"), I(20), T("bk")},
                        {I(2), T("1A"), T(""), I(5), T(",BK")},
                        {I(3), T(""), T(""), I(0), T("")}});
  module.LoadAmeliorantTable(fx.PhsDir);
  EXPECT_TRUE(AmeliorantTableLoaded());
  const strlt_MZD& r1 = AmeliorantRecord(1);
  EXPECT_EQ(r1.oHS, 1);
  // Letters are raised, the blank dropped and a closing comma added.
  EXPECT_EQ(r1.LT, "3K,4A,");
  EXPECT_EQ(r1.hDR, "BK");
  EXPECT_EQ(r1.p, 20);
  EXPECT_EQ(r1.DR, ",BK,");
  // The leading comma already present in ",BK" is not doubled.
  EXPECT_EQ(AmeliorantRecord(2).DR, ",BK,");
  EXPECT_EQ(AmeliorantRecord(3).DR, "");
  ClearAmeliorantTable();
}

TEST(AmeliorantLoad, EachLoadStartsFromAnEmptyTable) {
  Ovr98Fixture fx;
  TOvr98 module;
  WriteMel(fx.PhsDir, 10);
  module.LoadAmeliorantTable(fx.PhsDir);
  EXPECT_EQ(AmeliorantRecord(10).oHS, 10);
  WriteMel(fx.PhsDir, 3);
  module.LoadAmeliorantTable(fx.PhsDir);
  EXPECT_EQ(AmeliorantRecord(3).oHS, 3);
  // Records 4 to 10 were filled by the first load, so leftovers would show here.
  for (int i = 4; i <= 10; ++i) {
    EXPECT_EQ(AmeliorantRecord(i).oHS, 0) << i;
    EXPECT_EQ(AmeliorantRecord(i).LT, "") << i;
  }
  // No file, or a file without rows: the built-in table serves again.
  Ovr98Fixture::Create(fx.Phs("MelDRVyhl.DB"), MelFields(), 0);
  module.LoadAmeliorantTable(fx.PhsDir);
  EXPECT_EQ(AmeliorantRecord(1).LT, "PRAZDNY");
  WriteMel(fx.PhsDir, 2);
  module.LoadAmeliorantTable(fx.PhsDir);
  // Home itself holds no MelDRVyhl.DB; the two rows loaded just before make the return to the
  // built-in table visible.
  module.LoadAmeliorantTable(fx.Home);
  EXPECT_EQ(AmeliorantRecord(1).LT, "PRAZDNY");
  EXPECT_EQ(AmeliorantRecord(2).oHS, 0);
}

TEST(AmeliorantLoad, MoreThan89RowsFill89AndAreReportedOnce) {
  Ovr98Fixture fx;
  TOvr98 module;
  WriteMel(fx.PhsDir, 95);
  // Registered before the load, since the message is answered while loading runs.
  rtl::test::Responder().Expect(rtl::mrOk, "Tabulka MelDRVyhl.DB má více než 89 řádků, další řádky nebyly načteny.");
  module.LoadAmeliorantTable(fx.PhsDir);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Six rows are surplus, yet only one message appears.
  EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
  EXPECT_EQ(AmeliorantRecord(89).oHS, 89);
  ClearAmeliorantTable();
}

TEST(AmeliorantLoad, AMissingColumnRaisesTheEnginesErrorAndKeepsTheRules) {
  Ovr98Fixture fx;
  TOvr98 module;
  WriteMel(fx.PhsDir, 2);
  module.LoadAmeliorantTable(fx.PhsDir);
  auto fields = MelFields();
  fields.pop_back();
  // Four values, matching the four columns left.
  Ovr98Fixture::Create(fx.Phs("MelDRVyhl.DB"), fields, 0, {{I(7), T("1A"), T(""), I(1)}});
  try {
    module.LoadAmeliorantTable(fx.PhsDir);
    FAIL() << "no error";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), db::DbError::FieldNotFound);
  }
  // Record 2 still comes from the earlier load, so the failed one replaced nothing there.
  EXPECT_EQ(AmeliorantRecord(2).oHS, 2);
  ClearAmeliorantTable();
}
