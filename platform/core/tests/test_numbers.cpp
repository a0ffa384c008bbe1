#include <gtest/gtest.h>

#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"

using namespace rtl;

TEST(Numbers, GeneralFormat) {
  struct Case { double v; const char* text; } cases[] = {
      {0, "0"}, {1.5, "1,5"}, {-2.25, "-2,25"}, {100, "100"}, {0.1, "0,1"},
      {1.0 / 3, "0,333333333333333"}, {0.00001, "0,00001"}, {0.000001, "1E-6"},
      {1.5e20, "1,5E20"}, {123456789012345.0, "123456789012345"}, {1e15, "1E15"},
      {2.5e-7, "2,5E-7"}, {0.1 + 0.2, "0,3"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToStrGeneral(c.v, 15, ','), c.text) << c.v;
  EXPECT_EQ(FloatToStrGeneral(1.5, 15, '.'), "1.5");
}

TEST(Numbers, FixedFormatRoundsHalvesAwayFromZero) {
  EXPECT_EQ(FloatToStrFixed(0.125, 2, ','), "0,13");
  EXPECT_EQ(FloatToStrFixed(-0.125, 2, '.'), "-0.13");
  EXPECT_EQ(FloatToStrFixed(2.5, 0, '.'), "3");
  EXPECT_EQ(FloatToStrFixed(9.996, 2, '.'), "10.00");
  EXPECT_EQ(FloatToStrFixed(0.004, 2, '.'), "0.00");
  EXPECT_EQ(FloatToStrFixed(-0.001, 2, '.'), "0.00");
  EXPECT_EQ(FloatToStrFixed(1234.5, 3, ','), "1234,500");
  EXPECT_EQ(FloatToStrF(2.675, 15, 2, '.'), "2.68");
}

TEST(Numbers, DisplayFormats) {
  struct Case { const char* format; double v; const char* text; } cases[] = {
      {"0.00", 3.5, "3,50"}, {"00.0", 7.5, "07,5"}, {"0.00", 0.125, "0,13"}, {"0.00", -0.001, "0,00"},
      {"0.00", -12.345, "-12,35"}, {"0", 2.5, "3"}, {"#0.##", 1.5, "1,5"}, {"#0.##", 2, "2"},
      {"#.00", 0.5, ",50"}, {"0.0 ha", 1.25, "1,3 ha"}, {"00.0", 123.45, "123,5"}, {"", 1.5, "1,5"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.v, ','), c.text) << c.format << " " << c.v;
}

TEST(Numbers, FloatReadingUsesTheGivenSeparatorOnly) {
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(" 1,5 ", v, ','));
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_FALSE(TryStrToFloat("1.5", v, ','));
  EXPECT_TRUE(TryStrToFloat("-2.5E3", v, '.'));
  EXPECT_DOUBLE_EQ(v, -2500);
  for (const char* bad : {"", "abc", "1,000.5", "1e", ",", "1 2"}) EXPECT_FALSE(TryStrToFloat(bad, v, '.')) << bad;
  SetDecimalSeparator(',');
  EXPECT_THROW(StrToFloat("x"), EConvertError);
}

TEST(Numbers, IntegerReader) {
  struct Case { const char* text; bool ok; int32_t value; } cases[] = {
      {"12", true, 12}, {"  -7", true, -7}, {"+3", true, 3}, {"$1F", true, 31}, {"x1f", true, 31},
      {"0X10", true, 16}, {"$FFFFFFFF", true, -1}, {"12ab", false, 0}, {"", false, 0}, {"-", false, 0},
      {"12 ", false, 0}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToInt("1a"), EConvertError);
}

TEST(Numbers, Rounding) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(Trunc(-2.7), -2);
}
