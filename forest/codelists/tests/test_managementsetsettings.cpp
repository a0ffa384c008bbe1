/*
 * Checks the lookups over planning-code rows and the published properties that sit on top of their
 * fields. Rows are made through the set's own creation call. Properties are written and read by
 * name through their TPropInfo, so getters, setters and checks run as they would for a grid. Only
 * the test that expects messages uses the fixture with the scripted responder; the others call the
 * lookups directly.
 */
#include <gtest/gtest.h>

#include "codelists/ManagementSetSettings.h"
#include "rtl/Dialogs.h"

namespace {

// Writes a published property the way grids and model files do.
void SetPhsProp(TObject& row, const std::string& name, const rtl::PropValue& value) {
  // ASSERT_NE leaves just this helper, which is why it returns void: an unknown name fails the
  // test without the null pointer being used, and the calling test goes on.
  const TPropInfo* prop = row.ClassType().FindProp(name);
  ASSERT_NE(prop, nullptr) << name;
  prop->Set(row, value);
}

std::string GetPhsText(TObject& row, const std::string& name) {
  return rtl::AsString(row.ClassType().FindProp(name)->Get(row));
}

template <class Row, class Set>
Row& AddPhsRow(Set& set) {
  // Rows get the names 1, 2, 3 from the current count. The new row is then taken from the end of
  // the set by an unchecked cast, so Row has to be the type that Set creates.
  set.SetNovyPrvekVzdy(std::to_string(set.Prvky().size() + 1));
  return *static_cast<Row*>(set.Prvky().back());
}

class ManagementSetSettings : public ::testing::Test {
 protected:
  // The responder is a member of the fixture, so TearDown must withdraw the pointer before the
  // object goes.
  void SetUp() override { rtl::SetUserInteraction(&responder); }
  void TearDown() override { rtl::SetUserInteraction(nullptr); }
  rtl::TScriptedResponder responder;
};

}  // namespace

TEST(ManagementSetSettingsLookups, CommaList) {
  // Spaces around the list's items are dropped, but the sought text is compared as it stands,
  // including its case and its own leading space.
  EXPECT_TRUE(IsInCommaList("BK , DB ,SM", "DB"));
  EXPECT_FALSE(IsInCommaList("BK , DB ,SM", "db"));
  EXPECT_FALSE(IsInCommaList("BK , DB ,SM", " DB"));
  TDrKtgPhs row;
  row.ZkrDrev = "SM";
  row.DrevPodpur = "BK,JD";
  row.Ktg_ZvlSt = "10/21:1, 32";
  // JD stands only in DrevPodpur, so the second argument decides whether that list is searched
  // besides ZkrDrev.
  EXPECT_TRUE(row.HasDrevina("JD", true));
  EXPECT_FALSE(row.HasDrevina("JD", false));
  EXPECT_TRUE(row.HasKtgZvlSt("32"));
  TProbirkaPhs thinning;
  thinning.Drevina = "SM, MD";
  EXPECT_TRUE(thinning.HasDrevina("MD"));
}

TEST(ManagementSetSettingsLookups, ForestTypeColumn) {
  TLesTypPhsMN types;
  // Both rows hold 3S, in columns 7 and 2. The result is the zero-based column alone, without the
  // row.
  AddPhsRow<TLesTypPhs>(types).SlLesTyp[7] = "3S";
  TLesTypPhs& second = AddPhsRow<TLesTypPhs>(types);
  second.SlLesTyp[2] = "3S";
  EXPECT_EQ(types.FindLesTypColumn("3s"), 2);  // the later row wins
  EXPECT_EQ(types.FindLesTypColumn(" 3 s 1"), 2);  // second scan by the first two characters
  EXPECT_EQ(types.FindLesTypColumn("5K"), -1);
  EXPECT_EQ(types.FindLesTypColumn(""), 35);  // the last empty cell
  TLesTypPhsMN empty;
  EXPECT_EQ(empty.FindLesTypColumn("3S"), -1);
}

TEST(ManagementSetSettingsLookups, ManagementSetRowsAndCells) {
  THospSoubPhsMN sets;
  EXPECT_EQ(sets.IndexOfCisRad1(5), -1);
  THospSoubPhs& first = AddPhsRow<THospSoubPhs>(sets);
  first.CisRad1 = 5;
  first.SlHospSoub[0] = "01";
  first.SlHospSoub[1] = "13";
  AddPhsRow<THospSoubPhs>(sets).CisRad1 = 7;
  THospSoubPhs& third = AddPhsRow<THospSoubPhs>(sets);
  third.CisRad1 = 5;
  third.SlHospSoub[3] = "21";
  // Rows 0 and 2 both carry 5, and the later index is returned.
  EXPECT_EQ(sets.IndexOfCisRad1(5), 2);
  EXPECT_EQ(sets.IndexOfCisRad1(7), 1);
  EXPECT_EQ(sets.IndexOfCisRad1(8), -1);

  std::string text = "x";
  // The search runs down from the given column to 0. From column 2 the third row has only empty
  // cells, so the 13 left from the call before must be overwritten with an empty text.
  LastNonEmptyText(first, 35, text);
  EXPECT_EQ(text, "13");
  LastNonEmptyText(third, 2, text);
  EXPECT_EQ(text, "");  // cell 0 even when empty
  LastNonEmptyText(third, 30, text);
  EXPECT_EQ(text, "21");
  EXPECT_EQ(sets.LastNonEmptyText(0, 0), "01");
  EXPECT_EQ(GetPhsText(first, "SlHospSoub1"), "13");
}

TEST(ManagementSetSettingsLookups, ThinningByAge) {
  TProbirkaPhs row;
  // Index 0 stands for age 10 and each step for five years, so index 18 is age 100. Ages outside
  // 10 to 100 take the value at the nearer end.
  for (int i = 0; i < kProcTVCount; ++i) row.ProcTV[i] = 10 * (i + 1);
  row.ProcTV[1] = 23;  // ProcTV2
  struct Case {
    int32_t age, percent;
  };
  const Case cases[] = {
      {0, 10},   {5, 10},   {10, 10},
      {12, 15},   // (3 * 10 + 2 * 23) / 5 = 15.2
      {13, 18},   // (2 * 10 + 3 * 23) / 5 = 17.8
      {97, 184},  // (3 * 180 + 2 * 190) / 5
      {100, 190}, {150, 190},
  };
  for (const Case& c : cases) EXPECT_EQ(InterpolateByFiveYears(row, c.age), c.percent) << c.age;
  row.ProcTV[0] = 1;
  row.ProcTV[1] = 4;
  EXPECT_EQ(InterpolateByFiveYears(row, 13), 3);  // 2.8
  EXPECT_EQ(row.ProcTVAt(0), 1);
  EXPECT_EQ(row.ProcTVAt(25), 190);
  EXPECT_EQ(rtl::AsOrdinal(TProbirkaPhs::StaticClass().FindProp("ProcTV19")->Get(row)), 190);
}

TEST_F(ManagementSetSettings, ProtectedAreaColumnsAreChecked) {
  TDrKtgPhs row;
  struct Case {
    const char* prop;
    const char* written;
    const char* stored;
    const char* message;  // empty when accepted
  };
  // The cases share one row and depend on their order: a refused write keeps what the previous
  // accepted one stored, so 1/2 leaves V in POphs. Backslashes become slashes and outer separators
  // are dropped, which makes a lone slash an accepted empty text.
  const Case cases[] = {
      {"POphs", " 12 ", "12", ""},
      {"POphs", "v", "V", ""},
      {"POphs", "1/2", "V", "PO může být jen číslo nebo písmeno \"V\"."},
      {"EVLphs", "\\1\\2\\", "1/2", ""},
      {"EVLphs", "1/x", "1/2", "EVL může být jen číslo, čísla oddělená lomítkem nebo písmeno \"V\"."},
      {"NPRphs", "/", "", ""},
      {"CHKO_Zphs", "A", "", "CHKO_Z může být jen číslo nebo písmeno \"V\"."},
      {"SCHUphs", "", "", ""},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of one message belongs to this write alone.
    responder.Shown.clear();
    SetPhsProp(row, c.prop, std::string(c.written));
    EXPECT_EQ(GetPhsText(row, c.prop), c.stored) << c.prop << " " << c.written;
    if (*c.message) {
      ASSERT_EQ(responder.Shown.size(), 1u) << c.prop << " " << c.written;
      EXPECT_EQ(responder.Shown[0], c.message);
    } else {
      EXPECT_TRUE(responder.Shown.empty()) << c.prop << " " << c.written;
    }
  }
  EXPECT_EQ(row.POphs, "V");
}

TEST(ManagementSetSettingsLookups, CombinedCategoryFlag) {
  TDrKtgPhsMN rows;
  // The flag is not a plain boolean: 3 and 0 both read as true, while writing 0 through the
  // property stores 2, which reads as false.
  EXPECT_EQ(rows.iKTGaZvlStDohromady, 3);
  EXPECT_TRUE(rows.GetKTGaZvlStDohromady());
  SetPhsProp(rows, "KTGaZvlStDohromady", int64_t{0});
  EXPECT_EQ(rows.iKTGaZvlStDohromady, 2);
  EXPECT_FALSE(rows.GetKTGaZvlStDohromady());
  rows.iKTGaZvlStDohromady = 0;
  EXPECT_TRUE(rows.GetKTGaZvlStDohromady());
  EXPECT_EQ(TDrKtgPhsMN::StaticClass().FindProp("KTGaZvlStDohromady")->StoredFlag, rtl::Stored::Never);
  EXPECT_EQ(TSpecPodHSPhs::StaticClass().FindProp("ZastoupHS")->StoredFlag, rtl::Stored::Never);

  AddPhsRow<TDrKtgPhs>(rows).CisRadku = 4;
  ASSERT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(rows.Row(0).CisRadku, 4);
  TDrKtgPhsTable* table = DrKtgPhsTable(nullptr);
  EXPECT_EQ(table, nullptr);
}
