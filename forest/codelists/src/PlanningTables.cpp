/*
 * Turns stand data such as age, height, rotation, forest type and main species into percentages,
 * stock per hectare and lists of suitable species, by indexing fixed tables. The numeric lookups
 * convert their arguments to row and column numbers, clamp some of them and answer 0 for others
 * the table has no place for. The species lookups read rows numbered from 1, taken from the loaded
 * ameliorant table when there is one and from the built-in rows otherwise. FindMZDDleHS scans
 * those rows through light views, and IsMelioracniDrevina searches the list it returns for one
 * species.
 */
#include "codelists/PlanningTables.h"

#include <stdexcept>
#include <string_view>

#include "codelists/SpeciesGroups.h"
#include "framework/Utilities.h"

namespace {

// Regeneration-felling percentages: row = age towards the rotation period
// (0 .. 7), column = regeneration period in decades (1 .. 6).
constexpr int8_t kRegenerationFellingPercent[8][6] = {
    {0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 2, 8},         {0, 0, 4, 12, 18, 18},
    {12, 25, 30, 29, 25, 22},    {86, 67, 50, 40, 33, 29},   {100, 100, 88, 67, 50, 40},
    {100, 100, 100, 100, 88, 67}, {100, 100, 100, 100, 100, 100},
};

// Stock per hectare (m3): rows for the heights 8, 10, ..., 24 m, columns for
// the ages 20, 30, ..., 90.
constexpr int32_t kStockByAgeHeight[9][8] = {
    {30, 42, 53, 60, 60, 60, 60, 60},           {52, 63, 75, 80, 85, 86, 86, 86},
    {88, 91, 94, 98, 103, 105, 106, 106},       {121, 122, 122, 122, 123, 124, 124, 124},
    {170, 165, 156, 152, 151, 151, 150, 150},   {200, 196, 193, 187, 182, 180, 178, 178},
    {226, 226, 225, 223, 220, 216, 212, 212},   {261, 261, 261, 261, 261, 259, 251, 251},
    {261, 261, 261, 261, 261, 259, 251, 251},
};

// Thinning percentages: class 1 .. 5, stocking 7 .. 10, age decade 1 .. 9.
constexpr int8_t kThinningPercent[5][4][9] = {
    {{0, 1, 2, 2, 2, 2, 2, 2, 2}, {0, 2, 3, 3, 2, 2, 2, 2, 2}, {0, 7, 4, 3, 3, 3, 3, 2, 2}, {0, 14, 12, 11, 9, 8, 7, 6, 6}},
    {{10, 4, 4, 4, 3, 2, 2, 2, 2}, {29, 4, 4, 4, 4, 3, 3, 3, 2}, {38, 16, 7, 5, 4, 4, 3, 3, 3}, {47, 24, 17, 12, 10, 8, 7, 6, 6}},
    {{4, 4, 5, 5, 4, 3, 3, 3, 2}, {6, 4, 6, 6, 5, 4, 3, 3, 3}, {14, 7, 7, 6, 6, 5, 4, 3, 3}, {19, 15, 14, 12, 11, 10, 9, 8, 8}},
    {{0, 2, 1, 2, 2, 2, 1, 1, 1}, {0, 10, 4, 2, 2, 2, 2, 1, 1}, {0, 16, 13, 10, 6, 4, 2, 1, 1}, {0, 21, 21, 18, 16, 13, 11, 10, 9}},
    {{0, 3, 3, 3, 3, 2, 2, 2, 2}, {0, 8, 3, 4, 3, 3, 2, 2, 2}, {0, 17, 9, 3, 3, 3, 2, 2, 2}, {0, 26, 17, 12, 10, 8, 7, 6, 6}},
};

// LT and DR are comma-separated lists that are searched as plain text. DR begins and ends with a
// comma, so a species can be sought as ",DB," without also hitting DBZ. hDR names one main
// species, or is empty in a row that serves main species without a row of their own.
struct TBuiltInMZD {
  // Carried into the strlt_MZD copy only; the searches below choose rows by LT and hDR and never
  // read it.
  int32_t oHS;
  const char* LT;
  const char* hDR;
  int32_t p;
  const char* DR;
};

// The built-in table of soil-improving and stabilising species, rows 1 .. 89.
constexpr TBuiltInMZD kBuiltInMZD[] = {
    {13, "0M,0K,0C,0Q,0P,0O,", "", 5, ",BK,DB,DBZ,JR,JD,DBC,BR,"},
    {13, "1M,", "", 15, ",DB,DBZ,BR,HB,LP,LPV,JD,DBC,"},
    {13, "0N,", "", 10, ",BK,BR,DB,DBZ,JD,"},
    {19, "1L,2L,", "", 15, ",LP,LPV,JV,KL,JL,JLV,JLH,HB,BB,BRK,DB,DBZ,TP,ORC,"},
    {19, "1U,", "", 15, ",JL,JLV,JLH,LP,LPV,OL,VR,OS,DB,DBZ,TP,"},
    {19, "3U,", "", 15, ",BK,JV,KL,JL,JLV,JLH,LP,LPV,JD,OL,DB,DBZ,JS,"},
    {21, "1N,2N,1C,2C,3N4,4N4,2M9,2K9,3M9,4M9,", "", 30, ",BK,DB,DBZ,LP,LPV,HB,JD,BR,"},
    {21, "1N,2N,1C,2C,3N4,4N4,2M9,2K9,3M9,4M9,", "DB", 30, ",BK,LP,LPV,HB,BR,JD,DB,DBZ,"},
    {21, "1A,2A,2S9,2B9,2D9,", "", 30, ",BK,DB,DBZ,LP,LPV,JV,KL,HB,JS,JD,BRK,BB,TS,"},
    {21, "1A,2A,2S9,2B9,2D9,", "DB", 30, ",BK,LP,LPV,JV,KL,HB,JS,JL,JLV,JLH,JD,BRK,BB,TS,DB,DBZ,"},
    {23, "1K,2K,1I,2I,2M,3M,4M,1S0,1S1,1S6,2S6,1S7,2S7,2S0,3K0,3K5,3I5,", "", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,BR,DG,"},
    {23, "1K,2K,1I,2I,2M,3M,4M,1S0,1S1,1S6,2S6,1S7,2S7,2S0,3K0,3K5,3I5,", "DB", 25, ",BK,LP,LPV,HB,JD,DB,DBZ,"},
    {25, "1H,2H,1B,2B,1D,2D,1W,2W,1V,2V,1O,2O,1S,2S,", "", 20, ",BK,LP,LPV,HB,JV,KL,JS,JL,JLV,JLH,JD,JDO,TR,BRK,BB,DB,DBZ,"},
    {27, "1P,2P,1Q,2Q,3Q,4Q,3P,5Q,", "", 20, ",BK,DB,DBZ,BR,JD,OS,"},
    {27, "1P,2P,1Q,2Q,3Q,4Q,3P,5Q,", "DB", 20, ",BK,DB,DBZ,BR,JD,OS,"},
    {29, "1T9,", "", 65, ",DB,DBZ,BR,OL,"},
    {29, "1T,", "", 75, ",DB,DBZ,BR,OL,"},
    {29, "1G,", "", 90, ",OL,VR,"},
    {29, "3L,5L,", "", 70, ",JV,KL,OL,"},
    {31, "3C,4C,5C,", "", 30, ",BK,DB,DBZ,LP,LPV,JD,HB,JV,KL,BRK,TR,"},
    {31, "3C,4C,5C,", "BO", 30, ",BK,DB,DBZ,LP,LPV,JD,HB,"},
    {31, "3A3,3A9,4A9,5A9,3W9,3W4,4W4,4W9,", "", 30, ",BK,DB,DBZ,LP,LPV,JV,KL,JS,JL,JLV,JLH,JD,HB,BRK,TR,"},
    {31, "3A6,", "", 80, ",BK,DB,DBZ,LP,LPV,JV,KL,JS,JL,JLV,JLH,JD,HB,BRK,TR,"},
    {35, "3W,4W,5W,", "", 70, ",BK,DB,DBZ,JV,KL,JS,LP,LPV,JD,JL,JLV,JLH,HB,BRK,TR,"},
    {39, "0T,0G,", "", 5, ",DB,DBZ,JD,BR,OS,"},
    {39, "2T,3T,5T,", "", 10, ",DB,DBZ,JD,BR,OS,"},
    {39, "3R,5R,", "", 5, ",BR,"},
    {41, "3N,4N,3K9,4K9,", "", 30, ",BK,JD,LP,LPV,DB,DBZ,DG,"},
    {41, "3N,4N,3K9,4K9,", "BO", 30, ",BK,DB,DBZ,LP,LPV,JD,"},
    {41, "3N,4N,3K9,4K9,", "BK", 30, ",BK,DB,DBZ,JD,LP,LPV,"},
    {41, "3F,4F,3A,4A,3S9,4S9,3B6,3B9,4B9,3D6,3D9,4D9,", "", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,HB,DG,"},
    {41, "3F,4F,3A,4A,3S9,4S9,3B6,3B9,4B9,3D6,3D9,4D9,", "BK", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,HB,"},
    {43, "3K,4K,3I,4I,5M1,5M2,5M3,5M5,5K5,5K6,5I4,", "", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,DG,"},
    {43, "3K,4K,3I,4I,5M1,5M2,5M3,5M5,5K5,5K6,5I4,", "BO", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,"},
    {43, "3K,4K,3I,4I,5M1,5M2,5M3,5M5,5K5,5K6,5I4,", "BK", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,"},
    {45, "3S,4S,3B,4B,3D,4D,3H,4H,", "", 25, ",BK,JD,LP,LPV,JV,KL,JS,JL,JLV,JLH,DB,DBZ,JDO,HB,TR,"},
    {45, "3S,4S,3B,4B,3D,4D,3H,4H,", "BK", 25, ",BK,DB,DBZ,JD,LP,LPV,JV,KL,JS,JL,JLV,JLH,HB,TR,JDO,"},
    {45, "3S,4S,3B,4B,3D,4D,3H,4H,", "DB", 25, ",BK,LP,LPV,JD,JV,KL,JS,JL,JLV,JLH,HB,TR,JDO,DB,DBZ,"},
    {47, "3V,4V,3O,", "", 25, ",BK,JD,DB,DBZ,LP,LPV,JV,KL,JS,JL,JLV,JLH,JDO,HB,"},
    {47, "3V,4V,3O,", "DB", 25, ",BK,LP,LPV,HB,JV,KL,JS,JL,JLV,JLH,JD,DB,DBZ,"},
    {47, "3V,4V,3O,", "BK", 25, ",BK,DB,DBZ,JD,LP,LPV,JV,KL,JS,JL,JLV,JLH,HB,"},
    {47, "4O,4P,", "", 25, ",BK,JD,DB,DBZ,LP,LPV,OS,JDO,"},
    {47, "4O,4P,", "BO", 25, ",BK,DB,DBZ,JD,LP,LPV,BR,OS,"},
    {47, "4O,4P,", "DB", 25, ",BK,JD,LP,LPV,"},
    {51, "5N,6N,5M9,5K9,6K9,", "", 30, ",BK,JD,JV,KL,LP,LPV,DG,"},
    {51, "5N,6N,5M9,5K9,6K9,", "BK", 30, ",BK,JD,JV,KL,LP,LPV,DG,"},
    {51, "5S9,6S9,5B9,6B9,6B6,5D9,5F,6F,5A,6A,", "", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,DG,"},
    {51, "5S9,6S9,5B9,6B9,6B6,5D9,5F,6F,5A,6A,", "BK", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,"},
    {51, "5U,", "", 30, ",BK,JL,JLV,JLH,LP,LPV,JD,JV,KL,JS,"},
    {53, "5K,6K,5I,6I,6M,", "", 25, ",BK,JD,LP,LPV,DG,"},
    {55, "5S,6S,5B,6B,5D,6D,5H,6H,", "", 25, ",BK,JD,JV,KL,JL,JLV,JLH,LP,LPV,JS,JDO,TR,"},
    {55, "5S,6S,5B,6B,5D,6D,5H,6H,", "BK", 25, ",BK,JD,JV,KL,JL,JLV,JLH,LP,LPV,JS,JDO,"},
    {57, "5V,6V,", "", 25, ",BK,JD,JV,KL,JL,JLV,JLH,LP,LPV,JS,JDO,"},
    {57, "5O,6O,5P,6P,6Q,", "", 25, ",BK,JD,JDO,BR,OS,"},
    {59, "2G,3G,4G,3V9,3V8,4V9,4V8,", "", 20, ",BK,JD,DB,DBZ,JV,KL,LP,LPV,OL,OS,"},
    {59, "2G,3G,4G,3V9,3V8,4V9,4V8,", "DB", 20, ",BK,JD,JV,KL,LP,LPV,DB,DBZ,"},
    {59, "5G,6G,", "", 15, ",BK,JD,JV,KL,OL,OS,"},
    {59, "5V9,6V9,5V7,6V7,6V8,", "", 20, ",BK,JD,JV,KL,OL,OS,"},
    {59, "0G9,0G8,", "", 5, ",JD,DB,DBZ,BR,OL,OS,"},
    {59, "4R,", "", 5, ",BR,JD,"},
    {71, "7M9,7K9,7S9,7N,7F,7A,", "", 15, ",BK,JD,JV,KL,JR,"},
    {73, "7M,7K,", "", 15, ",BK,JD,JR,"},
    {75, "7S,7B,", "", 15, ",BK,JD,JR,JV,KL,"},
    {77, "7V,7O,7P,7Q,", "", 10, ",BK,JD,JR,JV,KL,BR,"},
    {77, "8V,8O,8P,", "", 5, ",JD,JR,"},
    {79, "6T,7T,7G,7V9,8V9,", "", 5, ",JD,JR,"},
    {79, "8Q,8T,8G,7R,6R,", "", 5, ",BR,JD,JR,"},
    {1, "0X,", "", 10, ",BK,DB,DBZ,HB,LP,LPV,DBP,BRK,MK,BB,"},
    {1, "0Z,", "", 5, ",BK,BR,DB,DBZ,JD,"},
    {1, "0Y,", "", 5, ",BK,BR,DB,DBZ,JD,"},
    {1, "1X,", "", 90, ",DB,DBZ,DBP,HB,LP,LPV,BB,BRK,MK,BR,JV,KL,JS,JL,JLV,JLH,"},
    {1, "2X,", "", 90, ",BK,DB,DBZ,HB,LP,LPV,JV,KL,JS,JL,JLV,JLH,BRK,MK,BB,TS,"},
    {1, "3X,4X,", "", 80, ",BK,DB,DBZ,LP,LPV,HB,JV,KL,JS,JL,JLV,JLH,JD,BRK,MK,BB,TS,"},
    {1, "1Z,", "", 70, ",DB,DBZ,HB,LP,LPV,BR,BRK,MK,"},
    {1, "2Z,2Y,", "", 60, ",BK,DB,DBZ,LP,LPV,BR,HP,"},
    {1, "3Z,4Z,3Y,4Y,", "", 30, ",BK,DB,DBZ,JD,BR,"},
    {1, "5Z,6Z,5Y,6Y,", "", 30, ",BK,JD,BR,JR,JV,KL,"},
    {1, "7Y,7Z,", "", 10, ",BK,JD,BR,JR,"},
    {1, "8Y,", "", 5, ",BR,JR,"},
    {1, "1J,", "", 95, ",DB,DBZ,JV,KL,HB,LP,LPV,JL,JLV,JLH,BRK,MK,BB,TS,TR,JS,"},
    {1, "3J,", "", 90, ",BK,JV,KL,LP,LPV,DB,DBZ,HB,JS,JL,JLV,JLH,BRK,MK,TS,JD,"},
    {1, "5J,", "", 60, ",BK,JV,KL,JD,JL,JLV,JLH,LP,LPV,JS,"},
    {1, "6L,", "", 70, ",BK,OLS,JV,KL,JS,OL,JD,"},
    {1, "0R,", "", 5, ",BRP,BL,"},
    {1, "0R5,0R6", "", 1, ",BRP,KOS,"},
    {1, "8R,", "", 1, ",BRP,KOS,JR,"},
    {1, "9R,", "", 0, ",BRP,JR,"},
    {2, "8Z,8N,8F,8A,8M,8K,8S,", "", 0, ",BK,JR,BR,JV,KL,"},
    {3, "9K,9Z,9Y,", "", 0, ",JR,"},
};
// Both sources are addressed by the same row numbers, and the loops and range checks use
// AmeliorantRecordCount for either, so the built-in table must have exactly that many rows.
static_assert(std::size(kBuiltInMZD) == AmeliorantRecordCount);

// The fields the lookups read, of the table selected by the marker.
struct TMZDView {
  // The views borrow the row's text instead of copying it, because a search visits the whole
  // table. They stay valid only as long as the text they point to; the built-in rows are literals
  // and last for the whole run.
  std::string_view LT, hDR, DR;
  int32_t p;
};

// The index counts from 1 and is not checked here, so callers must keep it within
// 1..AmeliorantRecordCount. The marker is a parameter so that one search asks for it once and
// reads all its rows from the same source.
TMZDView MZDRowView(int32_t index, bool loaded) {
  if (loaded) {
    const strlt_MZD& r = AmeliorantRecord(index);
    return {r.LT, r.hDR, r.DR, r.p};
  }
  const TBuiltInMZD& r = kBuiltInMZD[index - 1];
  return {r.LT, r.hDR, r.DR, r.p};
}

// Whether `part` occurs in `text`; an empty part occurs nowhere.
bool ContainsPart(std::string_view text, std::string_view part) {
  // Searching for an empty text succeeds at position 0, so without the first test an empty forest
  // type or main species would match every row.
  return !part.empty() && text.find(part) != std::string_view::npos;
}

// An empty text counts as blank too, since it holds no character other than a space.
bool BlankText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// The row follows from the distance between the age vek and the rotation obmyti, the column from
// the regeneration period obnDoba, all in years. For vek 100, obmyti 110 and obnDoba 30 the row is
// 39 / 10 = 3 and the column is 3, which gives 30 percent.
int32_t CalcProcentoTODleObmObn(int32_t vek, int32_t obmyti, int32_t obnDoba) {
  // Halves go to the even decade: 25 years give column 2 and 35 years column 4. Periods from 6 to
  // 65 years find a column; others, 5 years included, yield 0.
  const int32_t c = RoundMensuration(static_cast<long double>(obnDoba) / 10);
  if (c < 1 || c > 6) return 0;
  // The 49 puts an age equal to the rotation in row 4. The clamps below send stands 40 or more
  // years short of the rotation to the row of zeros, and those 21 or more years past it to the row
  // of full felling.
  int32_t r = (vek - obmyti + 49) / 10;
  if (r < 0) r = 0;
  if (r > 7) r = 7;
  return kRegenerationFellingPercent[r][c - 1];
}

// Interpolates between four table cells, first by age within two neighbouring height rows and then
// by height. Age 25 and height 9 give 30 + 6 = 36 in the 8 m row and 52 + 6 = 58 in the 10 m row,
// and half of the difference of 22 brings the result to 47.
int32_t StockTableByAgeHeight(int32_t age, int32_t height) {
  const int32_t i = (age - 20) / 10, j = (height - 8) / 2;
  // The next column and the next row are read as well, so the highest usable indices are 6 and 7,
  // one short of the table's last column and row.
  if (i < 0 || i > 6 || j < 0 || j > 7) return 0;
  const int32_t a = age % 10, h = height % 2;
  auto rowValue = [&](int32_t row) {
    const int32_t t0 = kStockByAgeHeight[row][i], t1 = kStockByAgeHeight[row][i + 1];
    // The difference can be negative, as the stock in the 16 m row falls with age: at 25 years it
    // is 170 - 2 = 168, the half of -2.5 going to the even number.
    return t0 + RoundMensuration(static_cast<long double>(a) * (t1 - t0) / 10);
  };
  const int32_t s1 = rowValue(j), s2 = rowValue(j + 1);
  // Both row values are already whole numbers here. Folding the steps into one formula would round
  // once instead of three times and could shift a result.
  return s1 + RoundMensuration(static_cast<long double>(h) * (s2 - s1) / 2);
}

// Extends the table to heights above 22 m by continuing the rise between 20 and 22 m. At age 80
// the two values are 212 and 251, so 26 m gives 251 + 19.5 * 4 = 329.
int32_t StockTableByAgeHeightExt(int32_t age, int32_t height) {
  // Ages outside 20..80 take the value of the nearer bound. At exactly 80 the age remainder is 0,
  // so the column for 90 years has no influence on results obtained here.
  if (age < 20) age = 20;
  if (age > 80) age = 80;
  if (height < 8) return 0;
  // The table's rows for 22 and 24 m are equal, so interpolating beyond 22 m would show no growth;
  // the extrapolation below takes over from 23 m.
  if (height <= 22) return StockTableByAgeHeight(age, height);
  const int32_t p = StockTableByAgeHeight(age, 20), q = StockTableByAgeHeight(age, 22);
  return q + RoundMensuration(static_cast<long double>(q - p) / 2 * (height - 22));
}

// Copies a whole row out of whichever table is active. An index outside the range throws before
// row is touched, so the caller's record keeps its former content in that case.
void GetMZDRow(int32_t index, strlt_MZD& row) {
  if (index < 1 || index > AmeliorantRecordCount)
    throw std::out_of_range("MZD row " + std::to_string(index) + " outside 1.." + std::to_string(AmeliorantRecordCount));
  if (AmeliorantTableLoaded()) {
    row = AmeliorantRecord(index);
    return;
  }
  GetBuiltInMZDRow(index, row);
}

// Reads the built-in row even when another table is loaded, which makes it usable as a source of
// defaults. It repeats the range check because it can be called directly and not just through
// GetMZDRow.
void GetBuiltInMZDRow(int32_t index, strlt_MZD& row) {
  if (index < 1 || index > AmeliorantRecordCount)
    throw std::out_of_range("MZD row " + std::to_string(index) + " outside 1.." + std::to_string(AmeliorantRecordCount));
  const TBuiltInMZD& r = kBuiltInMZD[index - 1];
  // The values are matched to the fields of strlt_MZD by position, so a change in the order of its
  // members has to be followed here.
  row = strlt_MZD{r.oHS, r.LT, r.hDR, r.p, r.DR};
}

// Collects candidates of four kinds in one pass, then returns the species list and percentage of
// the best kind present. In the built-in rows "3K9" with main species BK finds its own BK row with
// 30 percent, while "3K1" is not listed, falls back to the BK row for "3K," and gets 25.
void FindMZDDleHS(const std::string& lt, const std::string& mainSpecies, std::string& druhy, int32_t& procento) {
  const std::string type = RemoveSpaces(lt);
  // The comma makes "3K," match the bare two-character type but not "3K9". A type of another
  // length gets "xx", which occurs in no built-in row, so it has no fallback.
  const std::string prefix = type.size() == 3 ? type.substr(0, 2) + "," : std::string("xx");
  const bool loaded = AmeliorantTableLoaded();
  // a and c are rows that contain the full type, b and d rows that contain the prefix; a and b
  // also name the main species, while c and d leave it blank. A later row overwrites an earlier
  // one of its kind, so the order of the table matters.
  int32_t a = 0, b = 0, c = 0, d = 0;  // 0: not set
  for (int32_t i = 1; i <= AmeliorantRecordCount; ++i) {
    const TMZDView row = MZDRowView(i, loaded);
    if (ContainsPart(row.LT, type)) {
      // The main species is compared as passed, including its case and blanks. An empty one
      // matches no hDR, which leaves the rows with a blank hDR as candidates.
      if (ContainsPart(row.hDR, mainSpecies)) a = i;
      else if (BlankText(row.hDR)) c = i;
    }
    if (ContainsPart(row.LT, prefix)) {
      if (ContainsPart(row.hDR, mainSpecies)) b = i;
      else if (BlankText(row.hDR)) d = i;
    }
  }
  druhy.clear();
  // -1 means that no row fitted. It has to differ from 0, which is a real percentage in some rows,
  // such as the one for "9R,".
  procento = -1;
  // The full type outranks the main species: a general row for the type (c) is preferred to a
  // species row for the prefix (b). Likewise 0R5 takes the 1 percent of its own row rather than
  // the 5 percent of the "0R," row.
  for (int32_t found : {a, c, b, d})
    if (found != 0) {
      const TMZDView row = MZDRowView(found, loaded);
      druhy = std::string(row.DR);
      procento = row.p;
      return;
    }
}

bool IsMelioracniDrevina(const std::string& abbreviation, const std::string& lt, const std::string& mainSpecies) {
  std::string druhy;
  int32_t procento = 0;
  FindMZDDleHS(lt, mainSpecies, druhy, procento);
  // The added commas force a match of the whole abbreviation, so DB is not found in a list that
  // has just DBZ. When no row fitted, the list is empty and the answer is false.
  return druhy.find("," + UpperCaseAscii(RemoveSpaces(abbreviation)) + ",") != std::string::npos;
}

// Class 2, stocking 10 and decade 1 read element [1][3][0], which is 47 percent. Decades after the
// ninth share the ninth column, whereas a class, stocking or decade outside the table otherwise
// gives 0.
int32_t ProcentoTVTableValue(int32_t thinningClass, int32_t stocking, int32_t decade) {
  if (decade > 9) decade = 9;
  if (stocking < 7) return 0;
  if (thinningClass < 1 || thinningClass > 5 || stocking > 10 || decade < 1) return 0;
  return kThinningPercent[thinningClass - 1][stocking - 7][decade - 1];
}
