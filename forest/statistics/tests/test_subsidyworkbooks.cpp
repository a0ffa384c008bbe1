// The subsidy workbooks: the storeys of each pass with their groups'
// parcels from a dBase parcel table, read back by openpyxl.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "PlanTrees.h"
#include "ReportOracle.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "statistics/StatisticsServices.h"
#include "statistics/SubsidyWorkbooks.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using namespace stats::test::tree;
namespace fs = std::filesystem;

namespace {

// Compartment 1, stand a, group "1 a" in a bird area: two regeneration
// storeys over half the group. Compartment d'x, stand b: group 2 with a
// young storey of surplus 15 (class 1) and a storey without species, group
// 3 with a young storey of surplus 25 (class 2).
TOddeleni* SubsidyDivision(int odd) {
  TOddeleni* d = Division(odd);
  TPorostniSkupina* kept = Group(Stand(Compartment(d, "1"), "a"), "1 a", 2.0);
  kept->PO_KOD = 7;
  for (auto [etaz, hs, pp] : {std::tuple{"1", 455, 1.5}, std::tuple{"2", 457, 1.2}}) {
    TEtaz* et = Storey(kept, etaz, 100, pp);
    et->HS = hs;
    et->POC_OBNOVY = 90;
    et->OBMYTI = 110;
    et->OBN_DOBA = 20;
  }
  TPorost* stand = Stand(Compartment(d, "d'x"), "b");
  TPorostniSkupina* two = Group(stand, "2", 1.0);
  TEtaz* young = Storey(two, "1", 20, 1.0);
  young->HS = 451;
  tree::Species(young, "SM", 60);
  tree::Species(young, "BK", 40);
  Storey(two, "2", 80, 0.5)->HS = 451;
  TPorostniSkupina* three = Group(stand, "3", 1.25);
  TEtaz* even = Storey(three, "1", 10, 1.25);
  even->HS = 451;
  tree::Species(even, "BK", 50);
  tree::Species(even, "SM", 50);
  return d;
}

struct TParcel {
  int odd;
  const char *dil, *por, *skupina, *parcis, *parpod;
};

void WriteParcelTable(const std::string& path, const std::vector<TParcel>& parcels) {
  db::TTable t;
  t.SetTableName(path);
  t.TableType = db::ttDBase;
  t.FieldDefs.Add("ODDELENI", db::ftInteger);
  t.FieldDefs.Add("DILEC", db::ftString, 4);
  t.FieldDefs.Add("POROST", db::ftString, 2);
  t.FieldDefs.Add("SKUPINA", db::ftString, 6);
  t.FieldDefs.Add("PARCIS", db::ftString, 6);
  t.FieldDefs.Add("PARPOD", db::ftString, 4);
  t.CreateTable();
  t.Open();
  for (const TParcel& p : parcels) {
    t.Append();
    t.FieldByName("ODDELENI").SetAsInteger(p.odd);
    t.FieldByName("DILEC").SetAsString(p.dil);
    t.FieldByName("POROST").SetAsString(p.por);
    t.FieldByName("SKUPINA").SetAsString(p.skupina);
    t.FieldByName("PARCIS").SetAsString(p.parcis);
    t.FieldByName("PARPOD").SetAsString(p.parpod);
    t.Post();
  }
  t.Close();
}

const char* const kOutputs[] = {"Zachov_HS",     "MZD_Silvenka1", "MZD_Silvenka2",
                                "MZD_Silvenka3", "MZD_Silvenka4", "MZD_SilvenkaVse"};

struct SubsidyWorkbooks : ::testing::Test {
  StatisticsUnit u{{7}, SubsidyDivision};
  rtl::test::TempDir scratch;

  void SetUp() override { StartReportExcel(); }
  void TearDown() override { EndReportExcel(); }
  // A parcel table in a folder whose name holds an apostrophe.
  std::string ParcelTable() {
    const std::string dir = scratch.Path() + "/o'neill";
    fs::create_directories(dir);
    const std::string path = dir + "/P0333.dbf";
    WriteParcelTable(path, {{7, "1", "a", "1a", "12", "3"},
                            {7, "1", "a", "1a", "5", ""},
                            {7, "1", "a", "1a", "12", "1"},
                            {7, "1", "a", "1a", "12", "1"},  // the same parcel again
                            {7, "d'x", "b", "2", "40", "2"},
                            {8, "d'x", "b", "3", "99", "9"}});  // another division
    return path;
  }
  std::map<std::string, TReportSheet> Read() {
    std::vector<std::string> files;
    for (const char* n : kOutputs) files.push_back(u.Vypocty() + "/" + n + ".xlsx");
    auto sheets = ReadReportWorkbooks(files, scratch.Path());
    EXPECT_EQ(sheets.size(), 6u);
    return sheets;
  }
};

}  // namespace

TEST_F(SubsidyWorkbooks, StoreysWithTheirGroupsParcels) {
  ASSERT_TRUE(WriteSubsidyWorkbooks(*u.unit, 0, ParcelTable()));
  EXPECT_TRUE(u.messages.Shown.empty()) << ::testing::PrintToString(u.messages.Shown);
  EXPECT_TRUE(u.box.Has("Zpracovávám oddělení 7 do vlad.nařízení - Zachov_HS "));
  EXPECT_TRUE(u.box.Has("Odděl.7 do vlad.naříz. - MZD_Silvenka3.xls"));
  EXPECT_TRUE(u.box.Has("Zpracovávám oddělení 7 do MZD_SilvenkaVse.xls"));
  auto sheets = Read();
  const TReportSheet& z = sheets["Zachov_HS"];
  // Storey 1 with the first parcel, the other two below (column 7 only),
  // then storey 2 without parcels; "1 a" matched "1a", 12/1 given once.
  EXPECT_EQ(z.At("A5"), "7");
  EXPECT_EQ(z.At("D5"), "1 a");
  EXPECT_EQ(z.At("E5"), "2");
  EXPECT_EQ(z.At("G5"), "12/1");
  EXPECT_EQ(z.At("H5"), "1");
  EXPECT_EQ(z.At("I5"), "1.5");
  EXPECT_EQ(z.At("J5"), "455");
  EXPECT_EQ(z.At("K5"), "100");
  EXPECT_EQ(z.At("L5"), "110");
  EXPECT_EQ(z.At("M5"), "20");
  EXPECT_EQ(z.At("G6"), "12/3");
  EXPECT_EQ(z.At("G7"), "5/");
  for (const char* c : {"A6", "H6", "A7", "H7", "G8"}) EXPECT_TRUE(z.Empty(c)) << c;
  EXPECT_EQ(z.At("H8"), "2");
  EXPECT_EQ(z.MaxRow, 8);

  const TReportSheet& m1 = sheets["MZD_Silvenka1"];
  EXPECT_EQ(m1.At("B5"), "d'x");
  EXPECT_EQ(m1.At("E5"), "1");  // an area is a number
  EXPECT_EQ(m1.Types.at("E5"), 'n');
  EXPECT_EQ(m1.At("G5"), "40/2");
  EXPECT_EQ(m1.At("J5"), "20");
  EXPECT_EQ(m1.At("L5"), "451");
  EXPECT_EQ(m1.At("M5"), "SM");
  EXPECT_EQ(m1.At("N5"), "15");
  EXPECT_EQ(m1.At("Q5"), "25");
  EXPECT_EQ(m1.At("R5"), "60");
  // The storey without species: its row, columns 13 and 18 empty.
  EXPECT_EQ(m1.At("H6"), "2");
  EXPECT_TRUE(m1.Empty("M6"));
  EXPECT_TRUE(m1.Empty("R6"));
  EXPECT_EQ(m1.MaxRow, 6);
  const TReportSheet& m2 = sheets["MZD_Silvenka2"];
  EXPECT_EQ(m2.At("D5"), "3");
  EXPECT_EQ(m2.At("N5"), "25");
  EXPECT_TRUE(m2.Empty("G5"));  // its parcel is in another division
  EXPECT_EQ(sheets["MZD_Silvenka3"].MaxRow, 4);
  EXPECT_EQ(sheets["MZD_Silvenka4"].MaxRow, 4);
  // All classes in order in one workbook.
  const TReportSheet& all = sheets["MZD_SilvenkaVse"];
  EXPECT_EQ(all.At("D5"), "2");
  EXPECT_EQ(all.At("D6"), "2");
  EXPECT_EQ(all.At("D7"), "3");
  EXPECT_EQ(all.MaxRow, 7);
}

TEST_F(SubsidyWorkbooks, YearsAddToTheAgesAndAMissingTableLeavesOutTheParcels) {
  const std::string missing = scratch.Path() + "/P0333.dbf";
  ASSERT_TRUE(WriteSubsidyWorkbooks(*u.unit, 12, missing));
  ASSERT_EQ(u.messages.Shown.size(), 1u);
  EXPECT_EQ(u.messages.Shown[0], "Tabulka \"" + missing + "\" neexistuje.  Čísla parcel nebudou doplněna");
  // No table chosen: told so, without a name of its own.
  u.messages.Shown.clear();
  ASSERT_TRUE(WriteSubsidyWorkbooks(*u.unit, 12, ""));
  EXPECT_EQ(u.messages.Shown, std::vector<std::string>{"Tabulka parcel nebyla vybrána.  Čísla parcel nebudou doplněna"});
  auto sheets = Read();
  EXPECT_EQ(sheets["Zachov_HS"].At("K5"), "112");
  EXPECT_TRUE(sheets["Zachov_HS"].Empty("G5"));
  EXPECT_EQ(sheets["Zachov_HS"].At("H6"), "2");
  // 20 + 12 is too old for class 1; 10 + 12 still counts in class 2.
  EXPECT_EQ(sheets["MZD_Silvenka1"].MaxRow, 4);
  EXPECT_EQ(sheets["MZD_Silvenka2"].At("J5"), "22");
}

TEST_F(SubsidyWorkbooks, AFailedZachovHsIsReportedAndTheOthersAreMade) {
  const std::string folder = scratch.Path() + "/program/";
  fs::create_directories(folder + "sablony");
  fs::copy(std::string(SX_BUILD_DATA) + "sablony/MZD_Silvenka.xltx", folder + "sablony/MZD_Silvenka.xltx");
  SetExcelProgramFolder(folder);
  EXPECT_FALSE(WriteSubsidyWorkbooks(*u.unit, 0, ""));
  // The parcel message, then the opening's own.
  ASSERT_EQ(u.messages.Shown.size(), 2u) << ::testing::PrintToString(u.messages.Shown);
  EXPECT_NE(u.messages.Shown[1].find("Zachov_HS"), std::string::npos);
  EXPECT_FALSE(fs::exists(u.Vypocty() + "/Zachov_HS.xlsx"));
  EXPECT_TRUE(fs::exists(u.Vypocty() + "/MZD_SilvenkaVse.xlsx"));
}
