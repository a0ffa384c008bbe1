/*
 * Checks the planning tables: felling percent, stock, soil-improving species and thinning percent.
 * Most are pure functions of their arguments with halves rounded to even. The table of
 * soil-improving species is the exception, as it is shared state: once records are loaded they
 * replace the built-in table as a whole, until ClearAmeliorantTable is called.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "codelists/PlanningTables.h"

TEST(PlanningTables, RegenerationFellingPercent) {
  struct Case {
    int32_t vek, obmyti, obnDoba, percent;
  };
  // The row moves by one for ten years of difference between age and rotation: 0 is row 4, 30
  // years below is row 1. The column is the regeneration period divided by ten, so 25 gives 2, 35
  // gives 4 and 65 gives 6. Columns 0 and 7 give 0.
  const Case cases[] = {
      {110, 110, 30, 50},  // row 4, column 3
      {110, 110, 70, 0},   {110, 110, 4, 0},  {110, 110, 5, 0},  // columns 7, 0, 0 (0.5 to even)
      {110, 110, 25, 67},  // column 2
      {110, 110, 35, 40},  // column 4
      {110, 110, 15, 67},  {110, 110, 64, 29}, {110, 110, 65, 29},
      {70, 110, 30, 0},    {71, 110, 10, 0},   {80, 110, 60, 8},  // row 0, row 1 at 30 years below
      {131, 110, 10, 100}, {300, 110, 60, 100}, {0, 110, 60, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalcProcentoTODleObmObn(c.vek, c.obmyti, c.obnDoba), c.percent) << c.vek << " " << c.obmyti << " " << c.obnDoba;
}

TEST(PlanningTables, StockByAgeAndHeight) {
  EXPECT_EQ(StockTableByAgeHeight(45, 13), 109);  // 96 + Round(26 / 2)
  EXPECT_EQ(StockTableByAgeHeight(20, 8), 30);
  EXPECT_EQ(StockTableByAgeHeight(80, 22), 251);
  EXPECT_EQ(StockTableByAgeHeight(25, 8), 36);   // 30 + Round(5 x 12 / 10)
  EXPECT_EQ(StockTableByAgeHeight(35, 8), 48);   // 42 + Round(5.5): halves to even
  EXPECT_EQ(StockTableByAgeHeight(45, 8), 57);   // 53 + Round(3.5)
  EXPECT_EQ(StockTableByAgeHeight(45, 10), 77);  // 75 + Round(2.5)
  EXPECT_EQ(StockTableByAgeHeight(20, 9), 41);   // 30 + Round(22 / 2)
  // Age is interpolated first, at heights 8 and 10, and rounded there; only then comes the height:
  // 60 + (82 - 60) / 2 = 71. Rounding once at the end could give other results.
  EXPECT_EQ(StockTableByAgeHeight(55, 9), 71);   // S1 60, S2 80 + Round(2.5) = 82 -> 60 + 11
  // The extended form accepts more input: age 10 reads as age 20, and height 7 gives 0.
  EXPECT_EQ(StockTableByAgeHeightExt(95, 26), 329);
  EXPECT_EQ(StockTableByAgeHeightExt(95, 7), 0);
  EXPECT_EQ(StockTableByAgeHeightExt(10, 8), 30);
  EXPECT_EQ(StockTableByAgeHeightExt(45, 13), 109);
  EXPECT_EQ(StockTableByAgeHeightExt(80, 23), 271);  // 251 + Round(19.5)
}

TEST(PlanningTables, SoilImprovingSpeciesOfTheBuiltInTable) {
  ClearAmeliorantTable();
  struct Case {
    const char* lt;
    const char* mainSpecies;
    int32_t row;  // 0: none
  };
  // Expected results are row numbers, read back through GetMZDRow, so the species texts are not
  // repeated here. A row for the main species goes before the general one, but the longer code 3K1
  // gets the general row 33 and not the oak row 12.
  const Case cases[] = {
      {"3K", "DB", 12}, {"3K", "BO", 34}, {"3K", "", 33}, {"3K1", "DB", 33}, {" 3 K ", "BK", 35},
      {"9Q", "SM", 0},  {"", "DB", 0},    {"0R5", "", 85}, {"5Z", "", 77},
  };
  for (const Case& c : cases) {
    // The starting text shows that a miss overwrites the output.
    std::string druhy = "x";
    int32_t procento = 0;
    FindMZDDleHS(c.lt, c.mainSpecies, druhy, procento);
    if (c.row == 0) {
      EXPECT_EQ(druhy, "") << c.lt;
      EXPECT_EQ(procento, -1) << c.lt;
      continue;
    }
    strlt_MZD row;
    GetMZDRow(c.row, row);
    EXPECT_EQ(druhy, row.DR) << c.lt << " " << c.mainSpecies;
    EXPECT_EQ(procento, row.p) << c.lt << " " << c.mainSpecies;
  }
  strlt_MZD row;
  GetMZDRow(12, row);
  EXPECT_EQ(row.oHS, 23);
  EXPECT_EQ(row.hDR, "DB");
  EXPECT_EQ(row.p, 25);
  EXPECT_EQ(row.DR, ",BK,LP,LPV,HB,JD,DB,DBZ,");
  GetMZDRow(89, row);
  EXPECT_EQ(row.LT, "9K,9Z,9Y,");
  // Row numbers run from 1 to 89.
  EXPECT_THROW(GetMZDRow(0, row), std::out_of_range);
  EXPECT_THROW(GetMZDRow(90, row), std::out_of_range);

  // The species is trimmed and put in capitals, then compared with whole items of the comma list,
  // so D does not match DB.
  EXPECT_TRUE(IsMelioracniDrevina("dg ", "3K", ""));
  EXPECT_FALSE(IsMelioracniDrevina("DG", "3K", "BO"));
  EXPECT_FALSE(IsMelioracniDrevina("D", "3K", ""));
  EXPECT_FALSE(IsMelioracniDrevina("BK", "9Q", ""));
}

TEST(PlanningTables, ALoadedTableReplacesTheBuiltInOne) {
  ClearAmeliorantTable();
  // Record 2 names the main species and wins for DB; BO has no record of its own and takes the
  // general 40.
  AmeliorantRecord(1) = strlt_MZD{99, "3K,", "", 40, ",SM,"};
  AmeliorantRecord(2) = strlt_MZD{99, "3K,", "DB", 45, ",JD,"};
  std::string druhy;
  int32_t procento = 0;
  FindMZDDleHS("3K", "DB", druhy, procento);
  EXPECT_EQ(druhy, ",JD,");
  EXPECT_EQ(procento, 45);
  FindMZDDleHS("3K", "BO", druhy, procento);
  EXPECT_EQ(procento, 40);
  // A code absent from the loaded records is not looked up in the built-in table.
  FindMZDDleHS("1A", "", druhy, procento);  // only in the built-in table
  EXPECT_EQ(procento, -1);
  strlt_MZD row;
  GetMZDRow(2, row);
  EXPECT_EQ(row.oHS, 99);
  EXPECT_TRUE(IsMelioracniDrevina("SM", "3K", ""));
  // Restores the built-in table, also for tests that run later in the same process.
  ClearAmeliorantTable();
  FindMZDDleHS("3K", "BO", druhy, procento);
  EXPECT_EQ(procento, 25);
}

TEST(PlanningTables, ThinningPercent) {
  struct Case {
    int32_t thinningClass, stocking, decade, percent;
  };
  // Thinning classes 1 to 5 and stocking up to 10 have values; decades after the ninth repeat it,
  // so 9, 10 and 25 all give 6. Class 0 or 6, stocking 11 and decade 0 give 0.
  const Case cases[] = {
      {1, 6, 2, 0},  {1, 7, 2, 1},  {2, 10, 1, 47}, {2, 10, 9, 6}, {2, 10, 10, 6}, {2, 10, 25, 6},
      {5, 9, 2, 17}, {4, 10, 4, 18}, {3, 8, 1, 6},  {0, 8, 1, 0},  {6, 8, 1, 0},  {3, 11, 1, 0}, {3, 8, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProcentoTVTableValue(c.thinningClass, c.stocking, c.decade), c.percent)
        << c.thinningClass << " " << c.stocking << " " << c.decade;
}
