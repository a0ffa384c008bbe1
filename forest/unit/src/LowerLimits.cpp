/*
 * Sorts numeric designations into three ranges by lower limits kept in an INI file of the Windows
 * folder. The limits are shared globals, 0 until ReadSpodniMeze fills them, so that call has to
 * precede the number tests.
 */
#include "unit/LowerLimits.h"

#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

int32_t SpodniMezBezlesi = 0;
int32_t SpodniMezJine = 0;
int32_t SpodniMezOstatni = 0;

namespace {

constexpr const char* kLimitsSection = "Global";

// The designation number of a text, or false when it is not a plain number.
bool DesignationNumber(const std::string& text, int32_t& number) {
  // "12a" shrinks to "12", differs from the trimmed text and is refused.
  if (DigitsOnly(text) != rtl::Trim(text)) return false;
  return rtl::TryStrToInt(text, number);
}

}  // namespace

std::string GetWindowsFolder() { return WindowsFolderPath(); }

std::string SpodniMezeFileName() { return GetWindowsFolder() + "\\TERLUVENA.INI"; }

void ReadSpodniMeze() {
  const rtl::TIniFile ini(SpodniMezeFileName());
  SpodniMezBezlesi = ini.ReadInteger(kLimitsSection, "SpodniMezBezlesi", 100);
  SpodniMezJine = ini.ReadInteger(kLimitsSection, "SpodniMezJine", 500);
  SpodniMezOstatni = ini.ReadInteger(kLimitsSection, "SpodniMezOstatni", 900);
}

void WriteSpodniMeze() {
  rtl::TIniFile ini(SpodniMezeFileName());
  ini.WriteInteger(kLimitsSection, "SpodniMezBezlesi", SpodniMezBezlesi);
  ini.WriteInteger(kLimitsSection, "SpodniMezJine", SpodniMezJine);
  ini.WriteInteger(kLimitsSection, "SpodniMezOstatni", SpodniMezOstatni);
}

bool IsBezlesiNumber(const std::string& text) {
  int32_t n = 0;
  // The next limit is excluded: with the defaults 100 and 500, 499 belongs here and 500 to
  // IsJinyPozemekNumber.
  return DesignationNumber(text, n) && n >= SpodniMezBezlesi && n < SpodniMezJine;
}

bool IsJinyPozemekNumber(const std::string& text) {
  int32_t n = 0;
  return DesignationNumber(text, n) && n >= SpodniMezJine && n < SpodniMezOstatni;
}

bool IsOstatniNumber(const std::string& text) {
  int32_t n = 0;
  // The last range has no upper bound.
  return DesignationNumber(text, n) && n >= SpodniMezOstatni;
}
