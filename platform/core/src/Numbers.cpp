#include "rtl/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "rtl/Exception.h"
#include "rtl/System.h"

namespace rtl {
namespace {

struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, no leading zero (unless the value is 0)
  int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
};

// The value as `sig` significant decimal digits.
Decimal ToDecimal(double v, int sig) {
  Decimal d;
  if (v == 0) {
    d.digits = "0";
    d.exponent = 1;
    return d;
  }
  d.negative = v < 0;
  // The digits as printf's "%.*E" gives them (to_chars with a precision is
  // exact in the same way), without its format parsing.
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, sig - 1);
  const char* e = std::find(buf, written.ptr, 'e');
  d.digits.reserve(static_cast<size_t>(sig));
  for (const char* c = buf; c != e; ++c)
    if (*c != '.') d.digits += *c;
  const char* x = e + 1;
  const bool negativeExponent = x != written.ptr && *x == '-';
  if (x != written.ptr && (*x == '-' || *x == '+')) ++x;
  int exp10 = 0;
  std::from_chars(x, written.ptr, exp10);
  d.exponent = (negativeExponent ? -exp10 : exp10) + 1;
  return d;
}

// Rounds to `keep` digits, halves away from zero; keep may be 0 or negative.
void RoundDigits(Decimal& d, int keep) {
  if (keep < 0) {
    d.digits = "0";
    d.exponent = 1;
    return;
  }
  if (static_cast<int>(d.digits.size()) <= keep) return;
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.exponent += 1;
      d.digits.pop_back();
      if (keep == 0) d.digits = "1";
    } else {
      d.digits[i]++;
    }
  }
  if (d.digits.empty()) {
    d.digits = "0";
    d.exponent = 1;
  }
}

void StripTrailingZeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

bool AllZero(const std::string& s) {
  for (char c : s)
    if (c != '0') return false;
  return true;
}

std::string FixedFromDecimal(Decimal d, int decimals, char sep) {
  // Digits to keep: those before the separator plus `decimals`.
  RoundDigits(d, d.exponent + decimals);
  std::string intPart, frac;
  if (d.exponent <= 0) {
    intPart = "0";
    frac = std::string(-d.exponent, '0') + d.digits;
  } else if (static_cast<int>(d.digits.size()) <= d.exponent) {
    intPart = d.digits + std::string(d.exponent - d.digits.size(), '0');
  } else {
    intPart = d.digits.substr(0, d.exponent);
    frac = d.digits.substr(d.exponent);
  }
  if (static_cast<int>(frac.size()) < decimals) frac += std::string(decimals - frac.size(), '0');
  frac.resize(decimals);
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  std::string out;
  if (d.negative && !(AllZero(intPart) && AllZero(frac))) out += '-';
  out += intPart;
  if (decimals > 0) {
    out += sep;
    out += frac;
  }
  return out;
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

std::string FloatToStrFixed(double value, int decimals, char sep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  return FixedFromDecimal(ToDecimal(value, 18), decimals, sep);
}

std::string FloatToStrFixed(double value, int decimals) {
  return FloatToStrFixed(value, decimals, DecimalSeparator());
}

std::string FloatToStrF(double value, int precision, int decimals, char sep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  Decimal d = ToDecimal(value, 18);
  RoundDigits(d, precision);
  // Beyond the precision the value is shown in scientific notation, as the platform did.
  if (d.exponent > precision) return FloatToStrGeneral(value, precision, sep);
  return FixedFromDecimal(d, decimals < 0 ? 0 : decimals, sep);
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
  std::string norm;
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') norm += t[i++];
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') { norm += t[i++]; ++digits; }
  if (i < t.size() && t[i] == sep) {
    norm += '.';
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { norm += t[i++]; ++digits; }
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    norm += 'E';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) norm += t[i++];
    size_t ed = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { norm += t[i++]; ++ed; }
    if (ed == 0) return false;
  }
  if (i != t.size()) return false;
  const char* first = norm.data();
  if (*first == '+') ++first;
  double v = 0;
  auto res = std::from_chars(first, norm.data() + norm.size(), v);
  if (res.ec == std::errc::result_out_of_range) return false;
  if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return false;
  value = v;
  return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
  return TryStrToFloat(text, value, DecimalSeparator());
}

double StrToFloat(std::string_view text) {
  double v = 0;
  if (!TryStrToFloat(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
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
  if (!TryStrToInt(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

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
