#pragma once
// Number texts and rounding as the users' files and settings write them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// General format: the shortest text of at most `precision` significant
// digits; fixed notation while the value is at least 0.00001 and has at most
// `precision` digits before the separator, else scientific ("1,5E20", "1E-7").
std::string FloatToStrGeneral(double value, int precision = 15);
std::string FloatToStrGeneral(double value, int precision, char separator);
// The general format with the process's decimal separator (FloatToStr).
inline std::string FloatToStr(double value) { return FloatToStrGeneral(value, 15); }
// Fixed notation with `decimals` decimals, halves rounded away from zero.
std::string FloatToStrFixed(double value, int decimals);
std::string FloatToStrFixed(double value, int decimals, char separator);
// Fixed notation after first rounding to `precision` significant digits (FloatToStrF ffFixed).
std::string FloatToStrF(double value, int precision, int decimals, char separator);
// A number in a display format such as "0.00", "00.0" or "#0.##": each '0'
// is a digit always shown, each '#' a digit shown only when it counts, '.'
// marks the decimal separator (written as `separator`); decimals beyond the
// format are rounded, halves away from zero. Characters before the first and
// after the last digit place are copied; ',' (grouping) is ignored. An empty
// format gives the general format.
std::string FormatFloat(std::string_view format, double value, char separator);
std::string FormatFloat(std::string_view format, double value);  // the process's separator

// Reads a float written with `separator` as the decimal separator: blanks
// around, optional sign, digits, optional fraction and exponent; nothing else.
bool TryStrToFloat(std::string_view text, double& value, char separator);
bool TryStrToFloat(std::string_view text, double& value);  // the process's separator
// As TryStrToFloat; an invalid text raises EConvertError.
double StrToFloat(std::string_view text);
// The words of the conversion error of a text that is not a number, or not
// a whole number, naming the text.
std::string NotAFloatText(std::string_view text);
std::string NotAnIntegerText(std::string_view text);
// The words of a division by zero of floating-point numbers.
std::string DivisionByZeroText();

// The integer reader: leading blanks, an optional sign, then decimal digits,
// or hexadecimal digits after "$", "x" or "0x" (either case); nothing else.
bool TryStrToInt(std::string_view text, int32_t& value);
// One scan of the integer reader: whether the whole text is an integer and
// its value, and the digits read before the first invalid character (without
// sign, as 32 bits) for the callers that take those.
struct IntegerScan {
  bool valid = false;
  int64_t value = 0;
  uint32_t prefix = 0;
  bool hex = false;
};
IntegerScan ScanInteger(std::string_view text);
bool TryStrToInt64(std::string_view text, int64_t& value);
// As TryStrToInt; an invalid text raises EConvertError.
int32_t StrToInt(std::string_view text);
std::string IntToStr(int64_t value);
// The decimal digits IntToStr writes, held in place (no string made).
class IntDigits {
 public:
  explicit IntDigits(int64_t value);
  std::string_view View() const { return std::string_view(digits_, size_); }

 private:
  char digits_[24];
  size_t size_ = 0;
};

// Round to the nearest integer, halves to even (the platform's Round).
int64_t RoundHalfEven(double value);
// Round to the nearest integer, halves away from zero.
int64_t RoundHalfAway(double value);
// Toward zero.
int64_t Trunc(double value);
// Rounded halves to even into the 32-bit range: a value beyond it gives the
// nearest end, a value that is no number gives 0 (device coordinates).
int32_t ClampedRound32(double value);

}  // namespace rtl
