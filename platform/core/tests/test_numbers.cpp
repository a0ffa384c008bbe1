/*
 * Checks the number conversions of the library in both directions: doubles to text, text to
 * doubles and 32-bit integers, and the rounding to whole numbers. Most tests walk a table of
 * inputs and expected results and name the failing input. The fixed format with a limit of
 * significant digits is compared instead with FixedByPrintf, a second way to the same text that
 * works on decimal digits, over fixed and pseudo-random values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"

using namespace rtl;

namespace {
// Entry n is 10^n, so a random index places the decimal point of a test value.
constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
}  // namespace

TEST(Numbers, GeneralFormat) {
  // With 15 digits the noise of binary fractions falls away: 0.1 + 0.2 is 0.30000000000000004 and
  // prints as 0,3. A whole part of 15 digits is still written out, while 1e15 needs 16 and takes
  // the exponent form.
  struct Case { double v; const char* text; } cases[] = {
      {0, "0"}, {1.5, "1,5"}, {-2.25, "-2,25"}, {100, "100"}, {0.1, "0,1"},
      {1.0 / 3, "0,333333333333333"}, {0.00001, "0,00001"}, {0.000001, "1E-6"},
      {1.5e20, "1,5E20"}, {123456789012345.0, "123456789012345"}, {1e15, "1E15"},
      {2.5e-7, "2,5E-7"}, {0.1 + 0.2, "0,3"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToStrGeneral(c.v, 15, ','), c.text) << c.v;
  EXPECT_EQ(FloatToStrGeneral(1.5, 15, '.'), "1.5");
}

// 0.125 is exact in binary and so a true half, which goes away from zero under either sign. A
// negative value whose digits all round to zero loses its sign.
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

namespace {

// FloatToStrF worked out from printf's 18 exact significant digits: rounded
// halves away from zero to `precision` digits, then to `decimals` decimals.
std::string FixedByPrintf(double value, int precision, int decimals) {
  if (value == 0) value = 0;  // no sign for zero
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
  std::string digits;
  for (const char* c = buf; *c != 'e'; ++c)
    if (*c != '.') digits += *c;
  // printf counts the exponent from one digit before the point, hence the added 1: 12.5 prints as
  // 1.25e+01 with more zeros, giving the digits 125 and exponent 2.
  int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // value = 0.digits * 10^exponent
  if (value == 0) exponent = 1;
  // Cuts the digits to the first `keep` and carries upwards. With 9996, exponent 1 and keep 3, the
  // 6 rounds up, the three nines turn to zeros and a 1 goes in front: 1000 with exponent 2, which
  // is 10.00.
  auto round = [&](int keep) {
    if (keep < 0 || static_cast<int>(digits.size()) <= keep) {
      // A negative count means the value is below a tenth of the last place kept, so it is zero
      // whatever its digits are.
      if (keep < 0) digits = "0", exponent = 1;
      return;
    }
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
      if (i < 0) digits.insert(digits.begin(), '1'), ++exponent;
      else ++digits[static_cast<size_t>(i)];
    }
    // Nothing is left when keep is 0 and the first digit is below 5, as for 0.004 with two
    // decimals.
    if (digits.empty()) digits = "0", exponent = 1;
  };
  round(precision);
  // A whole part longer than the precision cannot be written in fixed form. The test comes after
  // the first rounding because a carry can lengthen the number: 999999.5 at 6 digits becomes
  // 1000000 with exponent 7.
  if (exponent > precision) return FloatToStrGeneral(value, precision, '.');
  // Works on the digits already rounded, so the order counts: 2.675 is stored slightly below that,
  // becomes 2.67500000000000 at 15 digits, and only then does its 5 round up to 2.68.
  round(exponent + decimals);
  // Places outside the kept digits read as 0. This supplies the zeros after the point: 0.05 has
  // exponent -1, so its decimals are digit(-1), a 0, and digit(0), the 5.
  auto digit = [&](int i) { return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0'; };
  std::string whole, fraction;
  for (int i = 0; i < exponent; ++i)
    if (!whole.empty() || digit(i) != '0') whole += digit(i);
  for (int k = 0; k < decimals; ++k) fraction += digit(exponent + k);
  const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  std::string out = value < 0 && !zero ? "-" : "";
  out += whole.empty() ? "0" : whole;
  if (decimals > 0) out += "." + fraction;
  return out;
}

}  // namespace

// Halves at every place (exact ones and ones just below or above in binary),
// data-like values with few decimals, long fractions, large and tiny values,
// negatives, zeros and random bit patterns, at every precision and several
// decimal counts.
TEST(Numbers, FixedFormatAfterSignificantDigitsAgreesWithExactDigits) {
  // The fixed seed makes a failure repeatable; adding or moving a draw changes the values after
  // it.
  std::mt19937_64 random(48);
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 0.125, 2.675, 0.15, 0.35, 1.005, 1.0 / 3, 2.0 / 3, 0.1 + 0.2,
                                9.995, 99.995, 999999.5, 9999999.5, 1e15, 1e16, 123456789012345678.0, 1e300, 1e-300,
                                5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.045, 1234.5678, 12.5,
                                0.000049999, 4.9999999999999996, 0.99999999999999989};
  for (int i = 0; i < 200000; ++i) {
    const double sign = random() % 2 ? -1 : 1;
    switch (i % 5) {
      case 0: values.push_back(sign * static_cast<double>(random() % 100000000) / static_cast<double>(kPowersOfTen[random() % 7])); break;
      case 1: {  // a half at some place, and its binary neighbours
        // For example (12 + 0.5) / 100 is 0.125, a half at the second decimal. The neighbours one
        // step below and above show whether rounding looks at the right digits.
        const double half = (static_cast<double>(random() % 1000000) + 0.5) / static_cast<double>(kPowersOfTen[random() % 9]);
        values.push_back(sign * half);
        values.push_back(sign * std::nextafter(half, 0.0));
        values.push_back(sign * std::nextafter(half, 1e300));
        break;
      }
      // The shift leaves 53 bits, which a double holds exactly; the scale runs from 2^-90 to 2^29.
      case 2: values.push_back(sign * std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 90)); break;
      case 3: {
        uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Random bits can also form infinities and NaNs, which have no digits to compare.
        if (std::isfinite(v)) values.push_back(v);
        break;
      }
      default: values.push_back(sign * static_cast<double>(random() % 1000) / 3.0 * 0.1); break;
    }
  }
  for (double v : values) {
    // Precision runs from 1 to 18, the number of digits FixedByPrintf has, and decimals from 0 to
    // 8.
    const int precision = 1 + static_cast<int>(random() % 18);
    const int decimals = static_cast<int>(random() % 9);
    for (auto [p, d] : {std::pair{6, 2}, std::pair{8, 2}, std::pair{15, 2}, std::pair{precision, decimals}}) {
      const std::string want = FixedByPrintf(v, p, d);
      const std::string got = FloatToStrF(v, p, d, '.');
      if (got != want) {
        // The hexadecimal form gives the exact double to reproduce. The test stops at the first
        // difference so that one cause does not fill the log.
        ADD_FAILURE() << std::hexfloat << v << " precision " << p << " decimals " << d << ": " << got << " instead of " << want;
        return;
      }
    }
  }
}

TEST(Numbers, DisplayFormats) {
  // A 0 forces a digit and a # shows one only where there is one: 7.5 under 00.0 is 07,5, and 0.5
  // under #.00 is ,50. Too few places before the point cut nothing off, and an empty format gives
  // the general form.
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
  // Grouping commas, an exponent without digits and blanks inside the number are refused.
  for (const char* bad : {"", "abc", "1,000.5", "1e", ",", "1 2"}) EXPECT_FALSE(TryStrToFloat(bad, v, '.')) << bad;
  // A plus sign, a comma, an exponent, and a text longer than a short copy.
  const std::string longer = "0," + std::string(70, '0') + "125";
  // The long text has 70 zeros and then 125 after the comma, 73 decimals, so its value is 125e-73.
  // A number too large for a double is refused.
  struct { std::string text; char sep; bool ok; double value; } cases[] = {
      {"+1,5", ',', true, 1.5}, {"+1.5", '.', true, 1.5}, {"+-1", '.', false, 0}, {"1,5E2", ',', true, 150},
      {"-2,5e-1", ',', true, -0.25}, {"+7", ',', true, 7}, {"1,5,", ',', false, 0}, {"1.5", ',', false, 0},
      {longer, ',', true, 125e-73}, {"+" + longer, ',', true, 125e-73}, {"1e999", '.', false, 0}};
  for (const auto& c : cases) {
    // No row expects -1, so a reader that reports success without storing a value is noticed.
    v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v, c.sep), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  SetDecimalSeparator(',');
  EXPECT_THROW(StrToFloat("x"), EConvertError);
}

TEST(Numbers, IntegerReader) {
  // Hexadecimal may fill all 32 bits, so $FFFFFFFF is -1, while the same number in decimal,
  // 4294967295, is out of range. Blanks are accepted before the number but not after it.
  struct Case { const char* text; bool ok; int32_t value; } cases[] = {
      {"12", true, 12}, {"  -7", true, -7}, {"+3", true, 3}, {"$1F", true, 31}, {"x1f", true, 31},
      {"0X10", true, 16}, {"$FFFFFFFF", true, -1}, {"12ab", false, 0}, {"", false, 0}, {"-", false, 0},
      {"12 ", false, 0}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN}, {"0", true, 0},
      {"007", true, 7}, {"999999999", true, 999999999}, {"2147483647", true, INT32_MAX}, {"4294967295", false, 0},
      {"0x", false, 0}, {"1-", false, 0}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToInt("1a"), EConvertError);
}

// The two roundings differ only at halves: 2.5 goes to the even 2 in one and to 3 in the other.
// Trunc drops the fraction towards zero.
TEST(Numbers, Rounding) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(Trunc(-2.7), -2);
}
