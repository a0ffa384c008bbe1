/*
 * Checks the values that management sets derive from their ages and periods, the expansion of
 * joined species and type lists, and the park directive's row search, species marks and loading.
 * Elements are mostly built in memory: a list creates one, makes it current, and the test fills
 * its fields directly. Only the last test goes through a table file, to cover the clean-up of raw
 * column values.
 */
#include <gtest/gtest.h>

#include "CodeListFixture.h"
#include "codelists/ManagementSets.h"
#include "codelists/ParkDirective.h"
#include "db/Table.h"
#include "rtl/Application.h"

namespace {

TCisHs& AddManagementSet(TCisHsMN& sets, int32_t number) {
  sets.SetNovyPrvek(std::to_string(number));
  auto& set = *static_cast<TCisHs*>(sets.GetAktualniPrvek());
  set.CISLO_HS = number;
  return set;
}

// Names the row by its position, so the first one is "1". The caller gets a reference to the
// element held in the list and may keep it while more rows are added; the search test compares
// such addresses.
TVornaRSH& AddDirectiveRow(TVornaRSHMN& rows, int32_t tvl) {
  rows.SetNovyPrvekVzdy(std::to_string(rows.GetPocetPrvku() + 1));
  auto& row = *static_cast<TVornaRSH*>(rows.GetAktualniPrvek());
  row.TVL = tvl;
  return row;
}

}  // namespace

TEST(ManagementSets, RegenerationStartAndTheReportSwitch) {
  TCisHs set;
  EXPECT_EQ(set.PovolenaTezbaPod80DleObmyti, "A");
  set.OBMYTI = 110;
  set.OBN_DOBA = 30;
  // The start follows from the two fields at the time of reading. Both pairs, 110 with 30 and 100
  // with 20, give 91, asked once by property name and once through the getter.
  EXPECT_EQ(set.GetPropInteger("POC_OBNOVY"), 91);
  set.OBMYTI = 100;
  set.OBN_DOBA = 20;
  EXPECT_EQ(set.GetPOC_OBNOVY(), 91);
  // Case and spaces do not matter: "n", "ne" and " N e" are stored as N. Other texts, the empty
  // one included, become A, so a set stays in the reports unless it is clearly excluded.
  const std::pair<const char*, const char*> writes[] = {{"n", "N"}, {"ne", "N"}, {" N e", "N"}, {"x", "A"},
                                                        {"", "A"},  {"a", "A"}};
  for (const auto& [written, stored] : writes) {
    set.SetPropValue("JdeDoSestavDTO", written);
    EXPECT_EQ(set.JdeDoSestavDTO, stored) << written;
  }
  TCisHsMN sets;
  AddManagementSet(sets, 1).SetJdeDoSestavDTO("N");
  AddManagementSet(sets, 2).SetJdeDoSestavDTO("A");
  AddManagementSet(sets, 4);  // never written: goes into the reports
  AddManagementSet(sets, 5).SetJdeDoSestavDTO("n");
  // Sets 2 and 4 are absent because they go into the reports. Set 5 is listed although it was
  // written in lower case, so the direct setter normalises too.
  EXPECT_EQ(sets.GetPropValue("HScoNejdouDoSestavDTO"), "1,5");
  EXPECT_EQ(CisHsCaptions().front().second, std::string("Číslo@$&HS"));
}

TEST(ManagementSets, ProposedInterventionByAge) {
  TCisHs set;
  set.POC_PROR = 10;
  set.POC_PROB = 30;
  set.POC_MYTKLID = 80;  // no regeneration period: no felling percentage
  // The code changes as the age passes each limit: 5 lies before 10, 15 between 10 and 30, 40
  // between 30 and 80, and 85 beyond 80.
  const std::pair<int32_t, const char*> ages[] = {{5, "o"}, {15, "p1"}, {40, "v10"}, {85, "o"}};
  for (const auto& [age, expected] : ages) {
    std::string zasah;
    set.ZasahDlePHS(age, zasah);
    EXPECT_EQ(zasah, expected) << age;
  }
  set.OBMYTI = 100;
  set.OBN_DOBA = 30;
  std::string zasah;
  set.ZasahDlePHS(95, zasah);
  EXPECT_EQ(zasah, "t50");  // row 4, column 3 of the felling table
  set.ZasahDlePHS(60, zasah);
  EXPECT_EQ(zasah, "v10");  // row 0: no felling
  TCisHs idle;
  // With no ages set the result is "o". The variable still held "v10", so this also shows that it
  // is overwritten.
  idle.ZasahDlePHS(200, zasah);
  EXPECT_EQ(zasah, "o");
}

TEST(ManagementSets, RemainingStock) {
  EXPECT_DOUBLE_EQ(RemainingStockPercent(10, 100, 30), 100);
  EXPECT_DOUBLE_EQ(RemainingStockPercent(5, 30, 30), 100);
  // The decades' cuts multiply instead of adding up: 96 percent remains after the first and 70
  // percent of that after the second, which is 67.2.
  EXPECT_NEAR(RemainingStockPercent(21, 30, 30), 0.96 * 0.70 * 100, 1e-9);  // decades 1 and 11
}

TEST(ManagementSets, MzdRowsExpandIntoOneRowPerSpeciesAndType) {
  TMZDHospSoubMN rows;
  rows.SetNovyPrvekVzdy("first");
  auto* kept = static_cast<TMZDHospSoub*>(rows.GetAktualniPrvek());
  kept->CISLO_HS = 3;
  kept->DR_ZKR = "DB";
  kept->LT_SLT = "";
  rows.SetNovyPrvekVzdy("12");
  auto* row = static_cast<TMZDHospSoub*>(rows.GetAktualniPrvek());
  row->CISLO_HS = 12;
  row->MZD = 20;
  row->DR_ZKR = "BK$JD";
  row->LT_SLT = "3S$4B";
  rows.ExpandLists();
  std::vector<std::string> names;
  for (TElement* e : rows.Prvky()) names.push_back(e->GetName());
  // Two species times two types give four rows, while an empty type list still gives one. The
  // middle of the name is the element's old name and not CISLO_HS, as "first" with its number 3
  // shows. The rows made from 12 come first although that row was added second.
  const std::vector<std::string> expected = {"MzdHS 12_BK_3S", "MzdHS 12_BK_4B", "MzdHS 12_JD_3S", "MzdHS 12_JD_4B",
                                             "MzdHS first_DB_"};
  EXPECT_EQ(names, expected);
  auto* first = static_cast<TMZDHospSoub*>(rows.Prvky()[0]);
  EXPECT_EQ(first->MZD, 20);
  EXPECT_EQ(first->DR_ZKR + "|" + first->LT_SLT, "BK|3S");
  // The number is padded with zeros to five digits and the type with spaces to three characters:
  // "00012" and "3S ".
  EXPECT_EQ(first->GetPropValue("CISLOHS_LTSLT"), "000123S ");
  // The application object is shared between tests, so whatever is still pending there is dropped
  // before the next one.
  Application().DiscardPending();
}

TEST(ParkDirective, RowsByZoneTypeAndGroup) {
  TVornaRSHMN rows;
  TVornaRSH& any = AddDirectiveRow(rows, 1);
  any.SLT_LT[3] = "3S";
  TVornaRSH& single = AddDirectiveRow(rows, 1);
  single.SLT_LT[0] = "3";
  TVornaRSH& group4 = AddDirectiveRow(rows, 2);
  group4.SLT_LT[0] = "4B";
  group4.MNG[1] = 4;
  // The type fits through its beginning, 3S, found in the fourth slot. This row lists no groups
  // and therefore accepts group 7.
  EXPECT_EQ(rows.FindRow(1, "3S1", 7), &any);
  EXPECT_EQ(rows.FindRow(1, "3", 7), &single);  // a one-character type matches only itself
  EXPECT_EQ(rows.FindRow(2, "4B", 4), &group4);
  // Once a row lists a group, only listed groups fit: 4 is found in the second slot, 3 is not.
  EXPECT_EQ(rows.FindRow(2, "4B", 3), nullptr);
  EXPECT_EQ(rows.FindRow(3, "3S", 0), nullptr);
  TVornaRSH& later = AddDirectiveRow(rows, 1);
  later.SLT_LT[9] = "3SX";
  // The entry 3SX fits 3S1, so the third character does not count. The first row still fits as
  // well, and the later of the two is returned.
  EXPECT_EQ(rows.FindRow(1, "3S1", 7), &later);
}

TEST(ParkDirective, MarksOfTheMainSpecies) {
  struct Case {
    double share;
    bool half, threeQuarters;
  } cases[] = {{30, true, true}, {20, true, false}, {19.9, false, false}};
  // Against a required share of 40 the limits are 20 for half and 30 for three quarters. Both are
  // inclusive, so 20 sets the first mark and 19.9 sets none.
  for (const Case& c : cases) {
    TVornaRSH row;
    row.HL_DR[0] = "BK";
    row.ZAST_DR[0] = 40;
    row.MarkHlDrShare(" B K", c.share);
    EXPECT_EQ(row.HlDrNad50[0], c.half) << c.share;
    EXPECT_EQ(row.HlDrNad75[0], c.threeQuarters) << c.share;
    EXPECT_EQ(row.AllHlDrHalfPresent(), c.half);
    EXPECT_EQ(row.AllHlDrPresent(), c.threeQuarters);
    row.ClearHlDrMarks();
    EXPECT_FALSE(row.HlDrNad50[0] || row.HlDrNad75[0]);
  }
  TVornaRSH row;
  EXPECT_TRUE(row.AllHlDrPresent());  // no main species
  row.HL_DR[1] = "JD";                // required share 0: no mark
  row.MarkHlDrShare("JD", 50);
  EXPECT_FALSE(row.AllHlDrHalfPresent());
  row.V_DR[2] = "LP";
  EXPECT_TRUE(row.HasVDr(" LP"));
  EXPECT_TRUE(row.HasVDr(""));  // empty entries
  // With each slot filled there is no blank entry left for the empty species to match.
  for (std::string& v : row.V_DR) v = "X";
  EXPECT_FALSE(row.HasVDr(""));
}

TEST(ParkDirective, RowsFromATable) {
  using codelists::test::F;
  using codelists::test::T;
  rtl::test::TempDir dir;
  std::vector<db::FieldDef> fields = {F("TVL", db::FieldType::Short)};
  db::Record record = {db::Value::Int(2)};
  // Adds a field and its value together, because record values belong to fields by position. Only
  // the first column of each numbered group gets a text.
  auto add = [&](const char* stem, int count, const char* first) {
    for (int i = 1; i <= count; ++i) {
      fields.push_back(F((std::string(stem) + std::to_string(i)).c_str(), db::FieldType::Alpha, 5));
      record.push_back(T(i == 1 ? first : ""));
    }
  };
  add("SLT_LT", 10, "3S");
  add("MNG", 3, "x4");
  add("HL_DR", 4, "BUKxx");
  add("ZAST_DR", 4, "4 0");
  add("V_DR", 7, "JD");
  codelists::test::CreateTable(dir.File("VornaRSH.DB"), fields, 0, {record});
  db::TTable table;
  table.SetTableName(dir.File("VornaRSH.DB"));
  TVornaRSHMN rows;
  rows.LoadFromDataSet(table);
  // The table was never opened here: loading opens it and closes it again.
  EXPECT_FALSE(table.Active());
  ASSERT_EQ(rows.GetPocetPrvku(), 1);
  auto* row = static_cast<TVornaRSH*>(rows.Prvky()[0]);
  EXPECT_EQ(row->TVL, 2);
  // The raw texts are cleaned on loading: "BUKxx" is cut to three characters, "x4" gives 4 and "4
  // 0" gives 40.
  EXPECT_EQ(row->HL_DR[0], "BUK");
  EXPECT_EQ(row->MNG[0], 4);
  EXPECT_EQ(row->ZAST_DR[0], 40);
  EXPECT_EQ(row->V_DR[0], "JD");

  // A missing field raises; the rows read stay.
  codelists::test::CreateTable(dir.File("Kratka.DB"), {F("TVL", db::FieldType::Short)}, 0, {{db::Value::Int(1)}});
  db::TTable shortTable;
  shortTable.SetTableName(dir.File("Kratka.DB"));
  EXPECT_THROW(rows.LoadFromDataSet(shortTable), std::exception);
  // Only a lower bound, so the test does not fix whether the row that failed halfway counts.
  EXPECT_GE(rows.GetPocetPrvku(), 1);
}
