#pragma once
// The park directive for the tests: one row with main species and their
// required shares and the further admissible species, found for any key
// (the last key asked is kept), or no row at all.
#include <array>
#include <string>
#include <vector>

#include "forest/CodeListServices.h"
#include "framework/Element.h"
#include "framework/Utilities.h"

class TParkDirectiveDouble : public TElement, public TParkDirectiveRows, public TParkDirectiveRow {
 public:
  TParkDirectiveRow* FindRow(int32_t tvl, const std::string& lt, int32_t mng) override {
    asked = std::to_string(tvl) + "|" + lt + "|" + std::to_string(mng);
    return hasRow ? this : nullptr;
  }
  void ClearHlDrMarks() override {
    threeQuarters.fill(false);
    half.fill(false);
    ++cleared;
  }
  void MarkHlDrShare(const std::string& abbreviation, double share) override {
    for (size_t i = 0; i < main.size(); ++i) {
      if (RemoveSpaces(main[i].first) != RemoveSpaces(abbreviation) || main[i].second <= 0) continue;
      if (share / main[i].second > 0.749) threeQuarters[i] = true;
      if (share / main[i].second > 0.499) half[i] = true;
    }
  }
  bool AllHlDrPresent() override { return All(threeQuarters); }
  bool AllHlDrHalfPresent() override { return All(half); }
  bool HasVDr(const std::string& abbreviation) override {
    for (const std::string& v : accompanying)
      if (RemoveSpaces(v) == RemoveSpaces(abbreviation)) return true;
    return false;
  }

  bool hasRow = true;
  std::vector<std::pair<std::string, double>> main;  // at most four: species and required share
  std::vector<std::string> accompanying;
  std::string asked;
  int cleared = 0;

 private:
  bool All(const std::array<bool, 4>& marks) const {
    for (size_t i = 0; i < main.size(); ++i)
      if (!RemoveSpaces(main[i].first).empty() && !marks[i]) return false;
    return true;
  }
  std::array<bool, 4> threeQuarters{}, half{};
};
