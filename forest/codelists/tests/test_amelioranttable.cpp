/*
 * Checks the bounds and the empty-table marker of the shared ameliorant table, and how its comma
 * lists are normalised.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "codelists/AmeliorantTable.h"

TEST(AmeliorantTable, StartsWithTheMarkerInRecordOne) {
  ClearAmeliorantTable();
  EXPECT_EQ(AmeliorantRecord(1).LT, "PRAZDNY");
  EXPECT_FALSE(AmeliorantTableLoaded());
  EXPECT_EQ(AmeliorantRecord(89).LT, "");
  EXPECT_THROW(AmeliorantRecord(0), std::out_of_range);
  EXPECT_THROW(AmeliorantRecord(90), std::out_of_range);
  // Overwriting the marker in record 1 is enough for the table to count as loaded; the closing
  // clear restores the shared state.
  AmeliorantRecord(1).LT = "1A,";
  EXPECT_TRUE(AmeliorantTableLoaded());
  ClearAmeliorantTable();
}

TEST(AmeliorantTable, ListsAreStoredReadyForASearchBetweenCommas) {
  struct Case { const char* in; const char* lt; const char* dr; };
  const Case cases[] = {
      {"3k ,4a", "3K,4A,", ",3K,4A,"},
      {"bk", "BK,", ",BK,"},
      {",BK", ",BK,", ",BK,"},
      {"BK,JD", "BK,JD,", ",BK,JD,"},
      {"", "", ""},
      {"   ", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalizeAmeliorantLT(c.in), c.lt) << c.in;
    EXPECT_EQ(NormalizeAmeliorantDR(c.in), c.dr) << c.in;
  }
}
