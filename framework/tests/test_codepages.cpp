#include <gtest/gtest.h>

#include "framework/CodePages.h"

TEST(CodePages, DetectsByTheCzechLetters) {
  struct { const char* text; int expected; } cases[] = {
      {"Plain ASCII text 123", cpPlainAscii},
      {"", cpPlainAscii},
      {"\x8A" "a\x80", cpWin1250},       // Š exists only in 1250; nothing later counts
      {"\xA0\xA0", cpUndecided},          // á of both 852 and Kamenický
      {"\xA0\xAB", cpKamenicky},          // then Ŕ of Kamenický only
      {"\xA0\xB5", cpLatin2},             // then Á of 852 only
      {"\xFF", cpUndecided},              // in no table
      {"\x80", cpPlainAscii},             // 128 itself is not a letter byte
  };
  for (const auto& c : cases) EXPECT_EQ(DetectCodePage(c.text), c.expected) << c.text;
  // In 1250, Kamenický and 852 alike the order of the checks decides: 1250 first.
  EXPECT_EQ(DetectCodePage("\xE9\x8A"), cpWin1250);
}

TEST(CodePages, Cp852IntoWin1250) {
  EXPECT_TRUE(IsCp852Text("\xAC\x9F" "abc"));
  EXPECT_FALSE(IsCp852Text("\xAC\x8A"));
  // Č, ř, ö (0x94), Ö (0xE2 as Ô) become 1250; ASCII and bytes outside the table stay.
  EXPECT_EQ(StdTxtCp852ToWin1250("\xAC" "a\xFD" "1 \x94\xE2\xFF"), "Ča" "ř1 öÖ\xFF");
}
