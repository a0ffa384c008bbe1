#pragma once
// A field value of a table row, typed as the table files store it. Texts are
// code-page-1250 bytes; dates and times are day counts as the table files
// store them (days since 30 December 1899, the time as the fraction of a day).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Value {
 public:
  enum class Kind : uint8_t { Null, Integer, Float, Boolean, Text, Bytes, Date, Time, DateTime };

  Value() = default;
  // A copy takes the text only where there is one: most values copied (a
  // row's numbers, a range's keys) hold none.
  Value(const Value& o) : kind_(o.kind_), i_(o.i_), f_(o.f_) {
    if (!o.s_.empty()) s_ = o.s_;
  }
  Value& operator=(const Value& o) {
    kind_ = o.kind_;
    i_ = o.i_;
    f_ = o.f_;
    if (o.s_.empty()) s_.clear();
    else s_ = o.s_;
    return *this;
  }
  Value(Value&&) noexcept = default;
  Value& operator=(Value&&) noexcept = default;
  static Value Int(int64_t v);
  static Value Float(double v);
  static Value Bool(bool v);
  static Value Text(std::string v);
  static Value Bytes(std::string v);
  static Value Date(double days);
  static Value Time(double dayFraction);
  static Value DateTime(double days);

  // The same values set in place, keeping the room a text already has: a
  // reader filling one row again and again makes no new value per field.
  void SetNull() { Set(Kind::Null, 0, 0); }
  void SetInt(int64_t v) { Set(Kind::Integer, v, double(v)); }
  void SetFloat(double v) { Set(Kind::Float, 0, v); }
  void SetBool(bool v) { Set(Kind::Boolean, v ? 1 : 0, 0); }
  void SetText(std::string_view v) { SetChars(Kind::Text, v); }
  void SetBytes(std::string_view v) { SetChars(Kind::Bytes, v); }
  void SetDate(double days) { Set(Kind::Date, 0, days); }
  void SetTime(double dayFraction) { Set(Kind::Time, 0, dayFraction); }
  void SetDateTime(double days) { Set(Kind::DateTime, 0, days); }

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Float; }

  // Conversions between kinds are lenient where the meaning is plain (an
  // integer read as a float, a numeric text read as a number); a null gives 0,
  // false or the empty text. EConvertError when the value does not convert.
  // A number read as the kind it is (most reads: a row's integers, a
  // column's floats) is told inline.
  int64_t AsInteger() const { return kind_ == Kind::Integer ? i_ : IntegerOf(); }
  double AsFloat() const { return kind_ == Kind::Float ? f_ : FloatOf(); }
  bool AsBoolean() const;
  // Text and bytes as stored; numbers in plain digits with "." as the point.
  std::string AsText() const;
  // The stored characters of a text or bytes value, without a copy; null
  // for values of other kinds.
  const std::string* Chars() const { return kind_ == Kind::Text || kind_ == Kind::Bytes ? &s_ : nullptr; }
  // Dates, times and timestamps as day counts.
  double AsDateTime() const;

  // Two numbers of one kind or two blanks (most of a row's values) are told inline.
  bool operator==(const Value& o) const {
    if (kind_ == o.kind_) {
      if (kind_ == Kind::Float) return f_ == o.f_;
      if (kind_ == Kind::Integer) return i_ == o.i_;
      if (kind_ == Kind::Null) return true;
    }
    return Equals(o);
  }
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  // The conversions and the comparison of values of any kinds.
  int64_t IntegerOf() const;
  double FloatOf() const;
  bool Equals(const Value& o) const;
  void Set(Kind k, int64_t i, double f) {
    kind_ = k;
    i_ = i;
    f_ = f;
    s_.clear();
  }
  void SetChars(Kind k, std::string_view v) {
    kind_ = k;
    i_ = 0;
    f_ = 0;
    if (v.size() <= s_.size()) {
      // Within the room of the text already there: moved and cut in place,
      // without a call out of line.
      CopyShort(s_.data(), v.data(), v.size());
      s_.resize(v.size());
    } else {
      s_.assign(v.data(), v.size());
    }
  }
  // n bytes from `from` to `to` (the two may overlap): a short text, as most
  // of a row's are, in two loads and two stores.
  static void CopyShort(char* to, const char* from, size_t n) {
    if (n >= 8 && n <= 16) {
      uint64_t a, b;
      std::memcpy(&a, from, 8);
      std::memcpy(&b, from + n - 8, 8);
      std::memcpy(to, &a, 8);
      std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
      uint32_t a, b;
      std::memcpy(&a, from, 4);
      std::memcpy(&b, from + n - 4, 4);
      std::memcpy(to, &a, 4);
      std::memcpy(to + n - 4, &b, 4);
    } else if (n > 0) {
      std::memmove(to, from, n);
    }
  }
  Kind kind_ = Kind::Null;
  int64_t i_ = 0;
  double f_ = 0;
  std::string s_;
};

using Record = std::vector<Value>;

// Days since 30 December 1899 of a calendar date, and back.
double EncodeDate(int year, int month, int day);
void DecodeDate(double days, int& year, int& month, int& day);

}  // namespace db
