/*
 * Tests the conversions between UTF-8, UTF-16 and code page 1250, and the text functions that work
 * on the converted bytes. Czech literals are UTF-8 here, so they pass through Utf8ToCp1250 before
 * a text function sees them.
 */
#include <gtest/gtest.h>

#include "rtl/CodePage.h"
#include "rtl/Text.h"

using namespace rtl;

TEST(CodePage, CzechLettersRoundTripThroughUtf8AndUtf16) {
  const std::string utf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy ŤŽŠČŘĎŇĚŮ";
  std::string cp = Utf8ToCp1250(utf8);
  EXPECT_EQ(cp.size(), 48u);  // one byte a letter
  EXPECT_EQ(static_cast<unsigned char>(cp[1]), 0xF8);  // ř
  EXPECT_EQ(Cp1250ToUtf8(cp), utf8);
  EXPECT_EQ(Utf16ToCp1250(Cp1250ToUtf16(cp)), cp);
}

TEST(CodePage, EveryByteRoundTrips) {
  std::string all;
  // Code page 1250 assigns no character to some bytes, such as 0x81, yet they must survive as
  // well.
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
}

TEST(CodePage, UnmappableAndBrokenUtf8GiveTheFallback) {
  // The literals are split because "b" is a hex digit and would be read as part of the escape.
  EXPECT_EQ(Utf8ToCp1250("a\xE2\x82\xAC" "b"), "a\x80" "b");  // the euro sign exists
  EXPECT_EQ(Utf8ToCp1250("\xE4\xB8\xAD"), "?");                  // a Chinese letter does not
  EXPECT_EQ(Utf8ToCp1250("x\xC3"), "x?");                         // cut sequence
}

TEST(Text, CaseOfCzechLetters) {
  EXPECT_EQ(Cp1250ToUtf8(AnsiUpperCase(Utf8ToCp1250("čeřoví ďábel"))), "ČEŘOVÍ ĎÁBEL");
  EXPECT_EQ(Cp1250ToUtf8(AnsiLowerCase(Utf8ToCp1250("ŽLUŤOUČKÝ"))), "žluťoučký");
  EXPECT_EQ(UpperCase(Utf8ToCp1250("čab")), Utf8ToCp1250("čAB"));
}

TEST(Text, CzechCollationIgnoresCaseAndPutsChAfterH) {
  EXPECT_EQ(AnsiCompareText("abc", "ABC"), 0);
  EXPECT_LT(AnsiCompareText("a", "B"), 0);
  // "ch" is a letter of its own after "h" in Czech. Byte order would put "chata" first, so this
  // fails if ICU is not loaded.
  EXPECT_GT(AnsiCompareText("chata", "hrad"), 0);
  EXPECT_LT(AnsiCompareText(Utf8ToCp1250("cesta"), Utf8ToCp1250("čas")), 0);
  EXPECT_NE(AnsiCompareStr("abc", "ABC"), 0);
  EXPECT_TRUE(SameText("TElement", "telement"));
  // The length 8 keeps the final zero byte in the string, and Trim must remove it too.
  EXPECT_EQ(Trim(std::string(" \t x y \0", 8)), "x y");
}
