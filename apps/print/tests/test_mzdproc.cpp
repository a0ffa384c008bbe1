// The MZD percentage summary: the felled share of a storey, the rows of
// MZD_Proc.db accumulated per management set and finished, and the whole
// computation over a small 1998 data directory.
#include <gtest/gtest.h>

#include "StatisticsFixture.h"
#include "db/Table.h"
#include "folimark/MzdProc.h"
#include "forest/PlanHierarchy.h"
#include "office/Workbook.h"
#include "rtl/Files.h"
#include "statistics/ExcelHelper.h"
#include "statistics/StatisticsServices.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

// The cases pin the order of the rules. Age 0 returns the whole storey area, whatever the
// percentage. Otherwise a set percentage is applied to that area: 2 * 30 / 100 = 0.6. Without one,
// TO_P over GroupArea is rounded to a whole percentage first, so 0.006 of 0.1 ha is 6 % and gives
// 0.12. The two halves, 12.5 to 12 and 13.5 to 14, tie rounding to the even neighbour; rounding
// halves up would give 0.26 in the first.
TEST(MzdProc, FelledShareOfAStorey) {
  struct Case {
    const char* what;
    int vek, procHS;
    double toP, groupArea, expected;
  };
  // Storey area 2 ha throughout.
  const Case cases[] = {
      {"the set's percentage", 50, 30, 0.5, 4, 0.6},
      {"age 0 fells the whole storey", 0, 30, 0.5, 4, 2.0},
      {"age 0 without any felling", 0, 0, 0, 4, 2.0},
      {"no percentage, felling 0.004 counts nothing", 50, 0, 0.004, 4, 0},
      {"no percentage, felling 0.006 weighs by the group", 50, 0, 0.006, 0.1, 0.12},
      {"felling over the group, 12.5 % to 12", 50, 0, 0.25, 2, 0.24},
      {"felling over the group, 13.5 % to 14", 50, 0, 0.27, 2, 0.28},
      {"a group without area weighs nothing", 50, 0, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    TMzdStorey s;
    s.ETAZ_PP = 2;
    s.VEK = c.vek;
    s.PROC_HS = c.procHS;
    s.TO_P = c.toP;
    s.GroupArea = c.groupArea;
    EXPECT_NEAR(MzdFelledShare(s), c.expected, 1e-9) << c.what;
  }
}

// A storey of age 60 whose group is as large as the storey.
TMzdStorey Storey(int hs, double area, int proc, int mzdHS, int mzdi) {
  // TO_P is not set here. With age 60 the felled share is area * proc / 100, and the callers
  // passing proc 0 rely on the initial TO_P felling nothing.
  TMzdStorey s;
  s.HS = hs;
  s.ETAZ_PP = area;
  s.VEK = 60;
  s.PROC_HS = proc;
  s.MZDDleHS = mzdHS;
  s.MZDi = mzdi;
  s.GroupArea = area;
  return s;
}

class MzdTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the directory, so each depends on CreateMzdTable replacing the rows left by the one
    // before.
    dir = rtl::LocalPath(::testing::TempDir() + "mzd_" + std::to_string(::getpid()));
    rtl::ForceDirectories(dir);
    PointMzdTable(table, dir);
    CreateMzdTable(table);
  }
  void TearDown() override { table.Close(); }
  std::string dir;
  db::TTable table;
};

TEST_F(MzdTable, RowsPerSetInTheOrderMetAndTheFinishingPass) {
  // Each storey weighs by its felled share: 2 * 50 / 100 and 4 * 25 / 100 are both 1.0, so the two
  // storeys of set 245 count equally although their areas differ.
  AccumulateMzdStorey(table, Storey(245, 2.0, 50, 20, 10));   // share 1.0
  AccumulateMzdStorey(table, Storey(13, 1.0, 0, 25, 25));     // nothing felled
  AccumulateMzdStorey(table, Storey(245, 4.0, 25, 30, 40));   // share 1.0
  // Finishing has to follow the last storey, because it turns the accumulated weighted sums into
  // percentages and scales them by 100.
  FinishMzdTable(table);
  table.Close();

  // A second table object on the same directory reads the rows back, so the expectations cover
  // what was stored and not just the state of the first object.
  db::TTable again;
  PointMzdTable(again, dir);
  again.Open();
  ASSERT_EQ(again.RecordCount(), 2);
  again.First();
  EXPECT_EQ(again.FieldByName("HS").AsInteger(), 245);
  EXPECT_NEAR(again.FieldByName("PloTezProc").AsFloat(), 2.0, 1e-9);
  EXPECT_NEAR(again.FieldByName("SumPlocha").AsFloat(), 6.0, 1e-9);
  EXPECT_NEAR(again.FieldByName("PrcVyhl").AsFloat(), 25.0, 1e-9);    // (20 + 30) / 2
  EXPECT_NEAR(again.FieldByName("PrcLHP").AsFloat(), 25.0, 1e-9);     // (10 + 40) / 2
  EXPECT_NEAR(again.FieldByName("SumPrcVyhl").AsFloat(), 0.5, 1e-9);  // 50 / 100
  EXPECT_NEAR(again.FieldByName("SumPrcLHP").AsFloat(), 0.5, 1e-9);
  again.Next();
  // Felled area at most 0.001: empty percentages, sums unscaled.
  EXPECT_EQ(again.FieldByName("HS").AsInteger(), 13);
  EXPECT_TRUE(again.FieldByName("PrcVyhl").IsNull());
  EXPECT_TRUE(again.FieldByName("PrcLHP").IsNull());
  EXPECT_NEAR(again.FieldByName("SumPlocha").AsFloat(), 1.0, 1e-9);
  EXPECT_NEAR(again.FieldByName("PloTezProc").AsFloat(), 0.0, 1e-9);
}

TEST_F(MzdTable, CreatingAgainReplacesTheTable) {
  AccumulateMzdStorey(table, Storey(245, 2.0, 50, 20, 10));
  CreateMzdTable(table);
  EXPECT_EQ(table.RecordCount(), 0);
  // Asserted, not expected, because the loop below indexes seven fields.
  ASSERT_EQ(table.FieldCount(), 7);
  const char* names[] = {"HS", "SumPrcVyhl", "PloTezProc", "SumPrcLHP", "SumPlocha", "PrcVyhl", "PrcLHP"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(table.Fields(i).FieldName, names[i]);
}

// Division n: one group of 4 ha with a storey of set 100 + n (age 60, 2 ha)
// and a storey of set 245 (age 0, 2 ha).
TOddeleni* MzdDivision(int n) {
  auto* odd = new TOddeleni;
  odd->ODD = n;
  odd->SetName(std::to_string(n));
  // On each level the new element becomes the current one, so it has to be fetched and filled
  // before another is added beside it.
  odd->GetDilecMN()->SetNovyNeboAktualniPrvek("1");
  auto* dil = static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
  dil->DIL = "1";
  dil->GetPorostMN()->SetNovyPrvek("a");
  auto* por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
  por->POR = "a";
  por->GetPorostniSkupinaMN()->SetNovyPrvek("1");
  auto* psk = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->GetAktualniPrvek());
  psk->PSK = "1";
  psk->Plocha = 4;
  int k = 0;
  // The division's own set comes before 245, which decides the row order the computation test
  // expects.
  for (int hs : {100 + n, 245}) {
    psk->GetEtazMN()->SetNovyPrvek(std::to_string(++k));
    auto* et = static_cast<TEtaz*>(psk->GetEtazMN()->GetAktualniPrvek());
    et->HS = hs;
    et->ETAZ_PP = 2;
    et->VEK = hs == 245 ? 0 : 60;
  }
  return odd;
}

TEST(MzdProcComputation, SetsOfTwoDivisionsAddIntoOneRow) {
  StatisticsUnit data(std::vector<int>{3, 5}, MzdDivision);
  TRecordingBox box;
  ComputeMzdProc(*data.unit, &box);

  TSummaryTableContents t = ReadSummaryTable(data.Table("MZD_Proc.db"));
  // Rows follow the first meeting of a set: division 3 brings 103 and 245, division 5 adds to the
  // existing 245 row and appends only 105.
  ASSERT_EQ(t.Rows.size(), 3u);
  EXPECT_EQ(t.Text(0, "HS"), "103");
  EXPECT_EQ(t.Text(1, "HS"), "245");
  EXPECT_EQ(t.Text(2, "HS"), "105");
  // Set 245 is met in both divisions at age 0: all of its 4 ha are felled.
  EXPECT_NEAR(t.Number(1, "SumPlocha"), 4.0, 1e-9);
  EXPECT_NEAR(t.Number(1, "PloTezProc"), 4.0, 1e-9);
  EXPECT_EQ(box.IndexOf("MZDproc  3"), 0);
  EXPECT_TRUE(box.Has("MZDproc  5"));
  EXPECT_EQ(box.Lines.back(), "MZDproc provedeno ");
  // The unit keeps no division afterwards.
  EXPECT_EQ(data.unit->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 0);
}

class MzdWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dialog fails the test unless the test installs a handler of its own.
    data.messages.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    // These variables outlive a single test, so they are cleared both before and after it.
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder(SX_BUILD_DATA);
    InstallStatisticsServices();
  }
  void TearDown() override {
    // The workbooks are closed while the application is still assigned; clearing it first would
    // leave nothing to close them through.
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder("");
    SetPrezCeleFactory(nullptr);
  }
  // MZD_Proc.db of the unit holding the storeys given, finished.
  void Table(const std::vector<TMzdStorey>& storeys) {
    rtl::ForceDirectories(data.Vypocty());
    db::TTable table;
    PointMzdTable(table, data.Vypocty());
    CreateMzdTable(table);
    for (const TMzdStorey& s : storeys) AccumulateMzdStorey(table, s);
    FinishMzdTable(table);
  }
  std::string Output() { return data.Vypocty() + "/ProcMZD.xlsx"; }
  // The unit has no divisions; the rows come from Table(), which must run before WriteMzdWorkbook.
  StatisticsUnit data{std::vector<int>{}};
};

TEST_F(MzdWorkbook, OneInsertedRowPerTableRowAndTheWeightedSums) {
  // Set 245: 1 ha felled, 20 % / 10 %; set 13: 3 ha felled, 40 % / 30 %;
  // set 7: nothing felled.
  Table({Storey(245, 2.0, 50, 20, 10), Storey(13, 3.0, 100, 40, 30), Storey(7, 1.0, 0, 25, 25)});
  WriteMzdWorkbook(*data.unit);
  ASSERT_TRUE(rtl::FileExists(Output()));
  auto book = office::Workbook::Load(rtl::LocalPath(Output()));
  office::Worksheet& sheet = book->Worksheets("List1");
  auto number = [&](int row, int col) { return sheet.Cells(row, col).Value().number; };
  // The set's text reads as a number in its cell.
  EXPECT_EQ(number(6, 1), 245);
  EXPECT_EQ(number(7, 1), 13);
  EXPECT_EQ(number(8, 1), 7);
  EXPECT_NEAR(number(6, 2), 20, 1e-9);
  // Column 3 holds the weighted sum over 100: 20 % * 1 ha / 100 = 0.2.
  EXPECT_NEAR(number(6, 3), 0.2, 1e-9);
  EXPECT_NEAR(number(7, 4), 30, 1e-9);
  EXPECT_NEAR(number(7, 7), 3, 1e-9);
  EXPECT_NEAR(number(8, 9), 1, 1e-9);
  // An empty percentage leaves its cell empty.
  EXPECT_EQ(sheet.Cells(8, 2).Value().type, office::CellType::Empty);
  // The total row moved below the three inserted rows.
  EXPECT_EQ(sheet.Cells(10, 1).Value().text, "Celkem:");
  // Weighted by felled area, (20 + 120) / 4 = 35; set 7 felled nothing and so adds to neither sum
  // nor divisor.
  EXPECT_NEAR(number(10, 2), (20 * 1 + 40 * 3) / 4.0, 1e-9);
  EXPECT_NEAR(number(10, 4), (10 * 1 + 30 * 3) / 4.0, 1e-9);
}

TEST_F(MzdWorkbook, NothingFelledLeavesTheSumsEmpty) {
  Table({Storey(7, 1.0, 0, 25, 25)});
  WriteMzdWorkbook(*data.unit);
  auto book = office::Workbook::Load(rtl::LocalPath(Output()));
  office::Worksheet& sheet = book->Worksheets("List1");
  // With a single inserted row the totals stand in row 8, against row 10 for three. The felled
  // area to divide by is zero here, so both cells stay empty instead of showing 0.
  EXPECT_EQ(sheet.Cells(8, 2).Value().type, office::CellType::Empty);
  EXPECT_EQ(sheet.Cells(8, 4).Value().type, office::CellType::Empty);
}

TEST_F(MzdWorkbook, AMissingTemplateIsNamedAndNothingIsWritten) {
  Table({Storey(245, 2.0, 50, 20, 10)});
  // Set after the table is written, so the missing template is the only obstacle; TearDown resets
  // the folder.
  SetExcelProgramFolder(data.fx.Home + "nowhere/");
  std::vector<std::string> shown;
  // Replaces the failing handler from SetUp, since here the dialog is the expected result.
  data.messages.OnUnexpected = [&](const std::string& text) { shown.push_back(text); };
  WriteMzdWorkbook(*data.unit);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("ProcMZD"), std::string::npos);
  EXPECT_FALSE(rtl::FileExists(Output()));
}

}  // namespace
