#include "rtl/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/System.h"

namespace rtl {
namespace {

// The digits of a value as one whole number: `count` digits (the first not
// zero unless the number is 0), the value being 0.digits * 10^exponent.
struct DecimalDigits {
  uint64_t digits = 0;
  int count = 1;
  int exponent = 1;
};

constexpr uint64_t kPowers10[] = {1ULL,
                                  10ULL,
                                  100ULL,
                                  1000ULL,
                                  10000ULL,
                                  100000ULL,
                                  1000000ULL,
                                  10000000ULL,
                                  100000000ULL,
                                  1000000000ULL,
                                  10000000000ULL,
                                  100000000000ULL,
                                  1000000000000ULL,
                                  10000000000000ULL,
                                  100000000000000ULL,
                                  1000000000000000ULL,
                                  10000000000000000ULL,
                                  100000000000000000ULL,
                                  1000000000000000000ULL};

// The digits of to_chars's scientific text ("d.ddde+x").
DecimalDigits ScientificDigits(const char* text, const char* end) {
  DecimalDigits n;
  const char* e = std::find(text, end, 'e');
  n.digits = 0;
  n.count = 0;
  for (const char* c = text; c != e; ++c)
    if (*c != '.') {
      n.digits = n.digits * 10 + static_cast<uint64_t>(*c - '0');
      ++n.count;
    }
  int exp10 = 0;
  const char* x = e + 1;
  const bool negativeExponent = x != end && *x == '-';
  if (x != end && (*x == '-' || *x == '+')) ++x;
  std::from_chars(x, end, exp10);
  n.exponent = (negativeExponent ? -exp10 : exp10) + 1;
  return n;
}

// The value as `sig` (at most 18) significant decimal digits, as printf's
// "%.*E" gives them (to_chars with a precision is exact in the same way).
DecimalDigits ToDigits(double value, int sig) {
  if (value == 0) return {};
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, sig - 1);
  return ScientificDigits(buf, written.ptr);
}

// The digits as text: `count` characters into `out`.
void WriteDigits(const DecimalDigits& n, char* out) {
  uint64_t rest = n.digits;
  for (int i = n.count - 1; i >= 0; --i, rest /= 10) out[i] = static_cast<char>('0' + rest % 10);
}

struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, no leading zero (unless the value is 0)
  int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
};

// The value as `sig` significant decimal digits, as a digit text.
Decimal ToDecimal(double v, int sig) {
  const DecimalDigits n = ToDigits(v, sig);
  Decimal d;
  d.negative = v < 0;
  d.exponent = n.exponent;
  d.digits.resize(static_cast<size_t>(n.count));
  WriteDigits(n, d.digits.data());
  return d;
}

void StripTrailingZeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string FloatToStrGeneral(double value, int precision, char sep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  if (value == 0) return "0";
  Decimal d = ToDecimal(value, precision);
  StripTrailingZeros(d.digits);
  std::string out = d.negative ? "-" : "";
  int exp = d.exponent;  // digits before the separator in fixed notation
  if (exp > precision || exp < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += sep;
      out += d.digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exp - 1);
    return out;
  }
  if (exp <= 0) {
    out += '0';
    out += sep;
    out += std::string(-exp, '0');
    out += d.digits;
  } else if (static_cast<int>(d.digits.size()) <= exp) {
    out += d.digits;
    out += std::string(exp - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, exp);
    out += sep;
    out += d.digits.substr(exp);
  }
  return out;
}

std::string FloatToStrGeneral(double value, int precision) {
  return FloatToStrGeneral(value, precision, DecimalSeparator());
}

std::string FloatToStrFixed(double value, int decimals) {
  return FloatToStrFixed(value, decimals, DecimalSeparator());
}

namespace {

// Rounds to `keep` digits, halves away from zero by the next digit; keep may
// be 0 or negative.
void RoundDigits(DecimalDigits& d, int keep) {
  if (keep < 0) {
    d = {};
    return;
  }
  if (d.count <= keep) return;
  const bool up = (d.digits / kPowers10[d.count - keep - 1]) % 10 >= 5;
  d.digits /= kPowers10[d.count - keep];
  d.count = keep;
  if (up) {
    ++d.digits;
    if (keep == 0 || d.digits == kPowers10[keep]) {  // all nines: one digit more before the separator
      d.digits = keep == 0 ? 1 : kPowers10[keep - 1];
      d.count = keep == 0 ? 1 : keep;
      d.exponent += 1;
    }
  } else if (keep == 0) {
    d = {};
  }
}

// The fixed form: the whole part without leading zeros ("0" when none is
// left), `decimals` digits after the separator, a minus sign only when a
// digit shown is not zero.
std::string FixedFromDigits(const DecimalDigits& d, bool negative, int decimals, char sep) {
  char digits[24];
  WriteDigits(d, digits);
  // The whole part: its leading zeros dropped ("0" when nothing is left).
  const int whole = std::max(d.exponent, 0);
  const int firstShown = [&] {
    int i = 0;
    while (i < whole && (i >= d.count || digits[i] == '0')) ++i;
    return i;
  }();
  const bool wholeZero = firstShown == whole;
  bool fractionZero = true;
  for (int k = 0; k < decimals && fractionZero; ++k) {
    const int i = d.exponent + k;
    if (i >= 0 && i < d.count && digits[i] != '0') fractionZero = false;
  }
  std::string result;
  result.resize(static_cast<size_t>(1 + (wholeZero ? 1 : whole - firstShown) + (decimals > 0 ? decimals + 1 : 0)));
  char* out = result.data();
  if (negative && !(wholeZero && fractionZero)) *out++ = '-';
  if (wholeZero) *out++ = '0';
  for (int i = firstShown; i < whole; ++i) *out++ = i < d.count ? digits[i] : '0';
  if (decimals > 0) {
    *out++ = sep;
    // The k-th digit after the separator is digit exponent + k of the text.
    for (int k = 0; k < decimals; ++k) {
      const int i = d.exponent + k;
      *out++ = i >= 0 && i < d.count ? digits[i] : '0';
    }
  }
  result.resize(static_cast<size_t>(out - result.data()));
  return result;
}

// Digits of at most 8 decimals that read back as the value (`value` > 0):
// m / 10^q, for the first q at which the nearest whole m to value * 10^q
// gives the value again (m and 10^q are exact doubles, so the division is
// rounded once, as reading the text rounds).
bool ShortDecimal(double value, DecimalDigits& n) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  for (int q = 0; q <= 8; ++q) {
    const double scaled = value * static_cast<double>(kPowers10[q]);
    if (!(scaled < kExact)) return false;
    const uint64_t m = static_cast<uint64_t>(scaled + 0.5);
    if (static_cast<double>(m) / static_cast<double>(kPowers10[q]) != value) continue;
    int count = 1;
    while (count < 16 && m >= kPowers10[count]) ++count;
    n.digits = m;
    n.count = count;
    n.exponent = count - q;
    return true;
  }
  return false;
}

// The value's digits rounded to `precision` significant digits, halves away
// from zero, as rounding its 18 exact digits gives them. Any digits that
// read back as the value (ShortDecimal's, or the shortest ones) are found far
// more cheaply; they lie within 1.2e-16 of the value from the 18 exact
// digits, so they round the same way unless their rest after `precision`
// digits is that close to a half: only then are the exact digits worked out.
// (Digits the rounding leaves as they are lie on the grid of `precision`
// digits, more than 5e-16 of the value from a half while `precision` <= 15.)
DecimalDigits RoundedDigits(double value, int precision) {
  DecimalDigits n;
  if (value == 0) return n;
  // Beyond 15 digits, or for a subnormal value, the shortest digits are too
  // far off.
  if (precision > 15 || std::fabs(value) < std::numeric_limits<double>::min()) {
    n = ToDigits(value, 18);
    RoundDigits(n, precision);
    return n;
  }
  if (!ShortDecimal(std::fabs(value), n)) {
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    n = ScientificDigits(buf, written.ptr);
  }
  if (n.count > precision) {
    // The rest after `precision` digits against a half: |2 * rest - 10^length|.
    const int length = n.count - precision;
    const uint64_t rest = n.digits % kPowers10[length];
    const uint64_t twice = 2 * rest;
    const uint64_t offHalf = twice > kPowers10[length] ? twice - kPowers10[length] : kPowers10[length] - twice;
    const uint64_t margin = n.count <= 15 ? 0 : 8 * kPowers10[n.count - 16];
    if (offHalf <= margin) {
      n = ToDigits(value, 18);
    }
  }
  RoundDigits(n, precision);
  return n;
}

}  // namespace

std::string FloatToStrFixed(double value, int decimals, char sep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  DecimalDigits n = ToDigits(value, 18);
  RoundDigits(n, n.exponent + decimals);
  return FixedFromDigits(n, value < 0, decimals, sep);
}

std::string FloatToStrF(double value, int precision, int decimals, char sep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  DecimalDigits n = RoundedDigits(value, precision);
  if (n.exponent > precision) return FloatToStrGeneral(value, precision, sep);
  if (decimals < 0) decimals = 0;
  RoundDigits(n, n.exponent + decimals);
  return FixedFromDigits(n, value < 0, decimals, sep);
}

std::string FormatFloat(std::string_view format, double value, char sep) {
  size_t first = format.find_first_of("0#.");
  if (first == std::string_view::npos) return std::string(format.empty() ? FloatToStrGeneral(value, 15, sep) : format);
  size_t last = format.find_last_of("0#.");
  std::string_view body = format.substr(first, last - first + 1);
  size_t point = body.find('.');
  std::string_view whole = body.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  auto count = [](std::string_view s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); };
  int minWhole = count(whole, '0');
  int minDecimals = count(fraction, '0');
  int maxDecimals = minDecimals + count(fraction, '#');
  std::string s = FloatToStrFixed(value, maxDecimals, sep);
  if (s == "NAN" || s == "INF" || s == "-INF") return s;
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t sepAt = s.find(sep);
  std::string digits = s.substr(0, sepAt);
  std::string decimals = sepAt == std::string::npos ? std::string() : s.substr(sepAt + 1);
  while (static_cast<int>(decimals.size()) > minDecimals && decimals.back() == '0') decimals.pop_back();
  if (minWhole == 0 && digits == "0" && !decimals.empty()) digits.clear();
  while (static_cast<int>(digits.size()) < minWhole) digits.insert(digits.begin(), '0');
  // A value rounded to zero carries no sign.
  if (negative && digits.find_first_not_of('0') == std::string::npos &&
      decimals.find_first_not_of('0') == std::string::npos)
    negative = false;
  std::string out(format.substr(0, first));
  if (negative) out += '-';
  out += digits;
  if (!decimals.empty()) out += sep + decimals;
  out += format.substr(last + 1);
  return out;
}

std::string FormatFloat(std::string_view format, double value) {
  return FormatFloat(format, value, DecimalSeparator());
}

bool TryStrToFloat(std::string_view text, double& value, char sep) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  std::string_view t = text.substr(b, e - b);
  if (t.empty()) return false;
  // The text is checked first; the number is then read from the text itself,
  // or, when it has a plus sign or its decimal separator is no point, from a
  // copy with the sign left out and a point for the separator.
  size_t i = 0;
  const bool plus = t[0] == '+';
  if (t[i] == '+' || t[i] == '-') ++i;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
  size_t separator = std::string_view::npos;
  if (i < t.size() && t[i] == sep) {
    separator = i++;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
  }
  if (digits == 0) return false;
  const size_t mantissaEnd = i;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t ed = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++ed; }
    if (ed == 0) return false;
  }
  if (i != t.size()) return false;
  if (mantissaEnd == t.size() && digits <= 15) {
    // Up to 15 digits without an exponent: the digits as a whole number and
    // the power of ten of the decimals, both exact, divided once give the
    // nearest number, as the reading below does.
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int64_t whole = 0;
    size_t decimals = 0;
    for (size_t k = (t[0] == '+' || t[0] == '-') ? 1 : 0; k < t.size(); ++k) {
      if (k == separator) continue;
      whole = whole * 10 + (t[k] - '0');
      if (separator != std::string_view::npos && k > separator) ++decimals;
    }
    const double v = static_cast<double>(whole) / kTens[decimals];
    value = t[0] == '-' ? -v : v;
    return true;
  }
  const bool copy = plus || (separator != std::string_view::npos && sep != '.');
  char buffer[64];
  std::string longer;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (copy) {
    const size_t from = plus ? 1 : 0;
    char* out = buffer;
    if (t.size() - from > sizeof buffer) {
      longer.resize(t.size() - from);
      out = longer.data();
    }
    for (size_t k = from; k < t.size(); ++k) out[k - from] = k == separator ? '.' : t[k];
    first = out;
    last = out + (t.size() - from);
  }
  double v = 0;
  auto res = std::from_chars(first, last, v);
  if (res.ec == std::errc::result_out_of_range) return false;
  if (res.ec != std::errc() || res.ptr != last) return false;
  value = v;
  return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
  return TryStrToFloat(text, value, DecimalSeparator());
}

double StrToFloat(std::string_view text) {
  double v = 0;
  if (!TryStrToFloat(text, v)) throw EConvertError(NotAFloatText(text));
  return v;
}

std::string NotAFloatText(std::string_view text) {
  return "'" + std::string(text) + Utf8ToCp1250("' není platné číslo.");
}

std::string DivisionByZeroText() { return Utf8ToCp1250("Dělení nulou."); }

std::string NotAnIntegerText(std::string_view text) {
  return "'" + std::string(text) + Utf8ToCp1250("' není platné celé číslo.");
}

IntegerScan ScanInteger(std::string_view text) {
  IntegerScan scan;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') { base = 16; ++i; }
  else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) { base = 16; ++i; }
  else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) { base = 16; i += 2; }
  bool valid = i < text.size();
  bool overflow = false;
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else {
      valid = false;
      break;
    }
    scan.prefix = scan.prefix * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    if (v > (std::numeric_limits<uint64_t>::max() - d) / base) overflow = true;
    else v = v * base + d;
  }
  if (overflow) valid = false;
  if (valid && base == 10 && v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (neg ? 1 : 0)) valid = false;
  scan.valid = valid;
  if (valid) scan.value = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  scan.hex = base == 16;
  return scan;
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
  IntegerScan scan = ScanInteger(text);
  if (scan.valid) value = scan.value;
  return scan.valid;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  // Up to 9 plain decimal digits (no blank, sign or hexadecimal mark): the
  // number at once.
  if (!text.empty() && text.size() <= 9) {
    int32_t number = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) number = number * 10 + (text[i] - '0');
    if (i == text.size()) {
      value = number;
      return true;
    }
  }
  int64_t v;
  if (!TryStrToInt64(text, v)) return false;
  // Hexadecimal texts may spell the full 32 bits ("$FFFFFFFF" is -1).
  if (v > std::numeric_limits<uint32_t>::max() || v < std::numeric_limits<int32_t>::min()) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(v));
  if (v > std::numeric_limits<int32_t>::max() && !ScanInteger(text).hex) return false;
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t v;
  if (!TryStrToInt(text, v)) throw EConvertError(NotAnIntegerText(text));
  return v;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

IntDigits::IntDigits(int64_t value) {
  size_ = static_cast<size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_);
}

int64_t RoundHalfEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

int64_t RoundHalfAway(double value) { return static_cast<int64_t>(std::round(value)); }

int64_t Trunc(double value) { return static_cast<int64_t>(std::trunc(value)); }

int32_t ClampedRound32(double value) {
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  if (value < lo) value = lo;
  if (value > hi) value = hi;
  return static_cast<int32_t>(RoundHalfEven(value));
}

}  // namespace rtl
