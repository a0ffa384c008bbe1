/*
 * Checks that NextFreeStandLetter overwrites its string argument with the first letter no stand of
 * the set bears, and with "a" for a null set.
 */
#include <gtest/gtest.h>

#include "PlanTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandLetter.h"

TEST(NextFreeStandLetter, TheFirstCharacterFromANoStandBears) {
  TDilec compartment;
  TPorostMN* stands = compartment.GetPorostMN();
  // The starting x must be replaced even though the set is empty.
  std::string letter = "x";
  NextFreeStandLetter(stands, letter);
  EXPECT_EQ(letter, "a");
  for (const char* por : {"a", " b", "d", "-"}) Add<TPorost>(stands, por)->SetPOR(por);
  NextFreeStandLetter(stands, letter);
  EXPECT_EQ(letter, "c");  // a gap is filled; " b" counts as b
  Add<TPorost>(stands, "c")->SetPOR("c");
  NextFreeStandLetter(stands, letter);
  EXPECT_EQ(letter, "e");
  NextFreeStandLetter(nullptr, letter);
  EXPECT_EQ(letter, "a");
}
