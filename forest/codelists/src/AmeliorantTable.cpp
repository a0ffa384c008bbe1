/*
 * Keeps one program-wide array of soil-improving species records, handed out by mutable reference
 * under 1-based numbers. The marker in the first record's LT is the only sign that nothing is
 * loaded, so filling that record is what switches the state.
 */
#include "codelists/AmeliorantTable.h"

#include <array>
#include <stdexcept>

#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {

std::array<strlt_MZD, AmeliorantRecordCount>& Records() {
  static std::array<strlt_MZD, AmeliorantRecordCount> records = [] {
    std::array<strlt_MZD, AmeliorantRecordCount> r{};
    r[0].LT = AmeliorantEmptyMarker;
    return r;
  }();
  return records;
}

std::string Compact(const std::string& text) { return rtl::AnsiUpperCase(RemoveSpaces(text)); }

}  // namespace

strlt_MZD& AmeliorantRecord(int n) {
  if (n < 1 || n > AmeliorantRecordCount) throw std::out_of_range("AmeliorantRecord: " + std::to_string(n));
  return Records()[size_t(n - 1)];
}

void ClearAmeliorantTable() {
  for (strlt_MZD& r : Records()) r = strlt_MZD{};
  Records()[0].LT = AmeliorantEmptyMarker;
}

bool AmeliorantTableLoaded() { return Records()[0].LT != AmeliorantEmptyMarker; }

std::string NormalizeAmeliorantLT(const std::string& text) {
  std::string r = Compact(text);
  if (!r.empty() && r.back() != ',') r += ',';
  return r;
}

// Commas enclose each code on both sides, so "sm, bo" becomes ",SM,BO,"; the LT form gets only the
// closing one.
std::string NormalizeAmeliorantDR(const std::string& text) {
  std::string r = Compact(text);
  if (r.empty()) return r;
  if (r.front() != ',') r.insert(r.begin(), ',');
  if (r.back() != ',') r += ',';
  return r;
}
