/*
 * Builds tagged values and converts them between kinds. A value has one kind and keeps its payload
 * in one of three slots: an integer slot, which booleans share, a double slot, which also holds
 * dates and times as day counts, and a string slot for text and bytes. Each conversion switches on
 * the kind, gives null a neutral result (0, false or empty text) and throws EConvertError where
 * the kind or text has no meaning for it, except the one to text, which takes all kinds. The date
 * functions at the end turn calendar dates into those day counts and back.
 */
#include "db/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"

namespace db {

Value Value::Int(int64_t v) { Value r; r.kind_ = Kind::Integer; r.i_ = v; r.f_ = double(v); return r; }
Value Value::Float(double v) { Value r; r.kind_ = Kind::Float; r.f_ = v; return r; }
Value Value::Bool(bool v) { Value r; r.kind_ = Kind::Boolean; r.i_ = v ? 1 : 0; return r; }
Value Value::Text(std::string v) { Value r; r.kind_ = Kind::Text; r.s_ = std::move(v); return r; }
Value Value::Bytes(std::string v) { Value r; r.kind_ = Kind::Bytes; r.s_ = std::move(v); return r; }
Value Value::Date(double d) { Value r; r.kind_ = Kind::Date; r.f_ = d; return r; }
Value Value::Time(double d) { Value r; r.kind_ = Kind::Time; r.f_ = d; return r; }
Value Value::DateTime(double d) { Value r; r.kind_ = Kind::DateTime; r.f_ = d; return r; }

namespace {
// Spaces are dropped wherever they stand and a comma counts as the decimal point, so "1 250,5"
// gives 1250.5. The whole text must be used up: "12a" fails, and so does a text of blanks alone.
bool ParseNumber(const std::string& s, double& out) {
  std::string t;
  for (char c : s) {
    if (c == ' ') continue;
    t += (c == ',') ? '.' : c;
  }
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  return end && *end == 0;
}
}  // namespace

int64_t Value::IntegerOf() const {
  switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Integer: case Kind::Boolean: return i_;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    case Kind::Float: case Kind::Date: case Kind::Time: case Kind::DateTime: return int64_t(std::llround(f_));
    case Kind::Text: {
      double d;
      // Text is not rounded as a float is: "2,0" gives 2, but "2,5" throws.
      if (ParseNumber(s_, d) && d == std::floor(d)) return int64_t(d);
      throw EConvertError(rtl::NotAnIntegerText(s_));
    }
    case Kind::Bytes: break;
  }
  throw EConvertError(rtl::Utf8ToCp1250("Binární hodnota není celé číslo."));
}

double Value::FloatOf() const {
  switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Integer: case Kind::Boolean: return double(i_);
    case Kind::Float: case Kind::Date: case Kind::Time: case Kind::DateTime: return f_;
    case Kind::Text: {
      double d;
      if (ParseNumber(s_, d)) return d;
      throw EConvertError(rtl::NotAFloatText(s_));
    }
    case Kind::Bytes: break;
  }
  throw EConvertError(rtl::Utf8ToCp1250("Binární hodnota není číslo."));
}

bool Value::AsBoolean() const {
  switch (kind_) {
    case Kind::Null: return false;
    case Kind::Boolean: case Kind::Integer: return i_ != 0;
    case Kind::Float: return f_ != 0;
    case Kind::Text:
      if (s_ == "T" || s_ == "t" || s_ == "True" || s_ == "TRUE" || s_ == "true" || s_ == "Y" || s_ == "1") return true;
      // Empty text counts as false; a spelling in neither list, such as "y", throws.
      if (s_.empty() || s_ == "F" || s_ == "f" || s_ == "False" || s_ == "FALSE" || s_ == "false" || s_ == "N" || s_ == "0") return false;
      break;
    default: break;
  }
  throw EConvertError(rtl::Utf8ToCp1250("Hodnota není logická hodnota."));
}

std::string Value::AsText() const {
  char buf[64];
  switch (kind_) {
    case Kind::Null: return {};
    case Kind::Integer: return std::to_string(i_);
    case Kind::Boolean: return i_ ? "True" : "False";
    case Kind::Float: case Kind::Date: case Kind::Time: case Kind::DateTime:
      // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3. A date prints as
      // its day number.
      std::snprintf(buf, sizeof buf, "%.15g", f_);
      return buf;
    case Kind::Text: case Kind::Bytes: return s_;
  }
  return {};
}

double Value::AsDateTime() const {
  switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Date: case Kind::Time: case Kind::DateTime: case Kind::Float: return f_;
    case Kind::Integer: return double(i_);
    default: break;
  }
  throw EConvertError(rtl::Utf8ToCp1250("Hodnota není datum."));
}

bool Value::Equals(const Value& o) const {
  if (kind_ != o.kind_) {
    if (IsNumber() && o.IsNumber()) return AsFloat() == o.AsFloat();
    return false;
  }
  switch (kind_) {
    case Kind::Null: return true;
    case Kind::Integer: case Kind::Boolean: return i_ == o.i_;
    case Kind::Text: case Kind::Bytes: return s_ == o.s_;
    default: return f_ == o.f_;
  }
}

// Civil-calendar day numbers (proleptic Gregorian), as the table files count dates.
namespace {
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so a leap day falls at its end and shifts no later month.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}
// Day zero of the stored dates: 1 January 1900 encodes as 2.
const int64_t kEpoch = DaysFromCivil(1899, 12, 30);
}  // namespace

double EncodeDate(int year, int month, int day) { return double(DaysFromCivil(year, unsigned(month), unsigned(day)) - kEpoch); }

void DecodeDate(double days, int& year, int& month, int& day) {
  // Floor drops the time of day, also before day zero: -0.25 belongs to day -1.
  int64_t z = int64_t(std::floor(days)) + kEpoch + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out the leap days gathered so far, so that dividing by 365 cannot run into the next year
  // early.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the March-based year: 45351 gives y 2023, month 2 and day 29, hence 29 February 2024.
  year = int(y + (month <= 2));
}

}  // namespace db
