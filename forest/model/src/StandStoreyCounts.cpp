// The storeys of one stand counted once (see the header).
#include "forest/StandStoreyCounts.h"

#include <algorithm>

#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"

// Everything is gathered in one pass, and the queries read only these results. They are a
// snapshot: after a storey is added or removed, or its code or age changes, a new object is
// needed.
TStandStoreyCounts::TStandStoreyCounts(TPorost& stand) : stand_(&stand) {
  uint32_t place = 0;
  for (TEtaz* storey : stand.Etaze()) {
    const std::string& code = storey->ETAZ;
    TNumber& number = numbers_[CisloEtaze(code)];
    // Counts codes of any length with blanks removed, so codes that differ only in blanks share a
    // count, whereas codes_ keeps the exact spelling.
    ++withoutBlanks_[RemoveSpaces(code)];
    if (code.size() < 3) {
      number.shortCoded.push_back(storey);
    } else if (code[2] == ' ') {
      ++number.withoutIndex;
    } else {
      ++number.withIndex;
    }
    if (code.size() > 2) {
      ++codes_[code];
      TIndexRun& run = number.byIndex[static_cast<unsigned char>(code[2])];
      run.places.push_back(place);
      // Holds the smallest age so far, so the values never rise: ages 80, 60, 70 are stored as 80,
      // 60, 60. YoungerWithHigherIndex relies on this order for its binary search.
      run.youngestSoFar.push_back(run.youngestSoFar.empty() ? storey->VEK
                                                            : std::min(run.youngestSoFar.back(), storey->VEK));
      run.storeys.push_back(storey);
    }
    // Counts every storey, short-coded ones too, so places found under different indexes can be
    // compared.
    ++place;
  }
}

const TStandStoreyCounts::TNumber* TStandStoreyCounts::Number(const std::string& code) const {
  auto found = numbers_.find(CisloEtaze(code));
  return found == numbers_.end() ? nullptr : &found->second;
}

int32_t TStandStoreyCounts::WithoutIndex(const std::string& code) const {
  const TNumber* number = Number(code);
  return number ? number->withoutIndex : 0;
}

int32_t TStandStoreyCounts::WithIndex(const std::string& code) const {
  const TNumber* number = Number(code);
  return number ? number->withIndex : 0;
}

int32_t TStandStoreyCounts::SameWithoutBlanks(const std::string& code) const {
  auto found = withoutBlanks_.find(RemoveSpaces(code));
  return found == withoutBlanks_.end() ? 0 : found->second;
}

int32_t TStandStoreyCounts::OfCode(const std::string& code) const {
  // Codes of up to two characters are not entered in codes_, so their count is 0 here.
  if (code.size() <= 2) return 0;
  auto found = codes_.find(code);
  return found == codes_.end() ? 0 : found->second;
}

TEtaz* TStandStoreyCounts::YoungerWithHigherIndex(const std::string& code, int32_t age) const {
  if (code.size() <= 2 || code[2] == ' ') return nullptr;
  const TNumber* number = Number(code);
  if (!number) return nullptr;
  TEtaz* first = nullptr;
  uint32_t firstPlace = 0;
  // Of each higher index the first storey younger than `age`: where the
  // smallest age so far first falls below it.
  for (auto it = number->byIndex.upper_bound(static_cast<unsigned char>(code[2])); it != number->byIndex.end(); ++it) {
    const TIndexRun& run = it->second;
    const auto at = std::partition_point(run.youngestSoFar.begin(), run.youngestSoFar.end(),
                                         [age](int32_t youngest) { return youngest >= age; });
    if (at == run.youngestSoFar.end()) continue;
    // The three vectors of a run are parallel, so one position serves all. For age 65 and stored
    // minima 80, 60, 60 it is 1, the storey aged 60 that made the minimum drop.
    const size_t i = size_t(at - run.youngestSoFar.begin());
    // Among the higher indexes the storey that comes first in the stand wins, not the youngest or
    // the one with the nearest index.
    if (!first || run.places[i] < firstPlace) {
      first = run.storeys[i];
      firstPlace = run.places[i];
    }
  }
  return first;
}

const std::vector<TEtaz*>& TStandStoreyCounts::ShortCoded(const std::string& code) const {
  // Static, so that the returned reference stays valid after the call.
  static const std::vector<TEtaz*> kNone;
  const TNumber* number = Number(code);
  return number ? number->shortCoded : kNone;
}

bool TStandStoreyCounts::NotUnique(const std::string& code) const {
  const int32_t count = OfCode(code);
  if (count == 0) TellRefused(StrangeUniquenessText(*stand_));
  // A count of 0 is reported and also treated as not unique; only exactly one storey with the code
  // passes.
  return count != 1;
}

std::string ShortStoreyCodeText(TEtaz& storey) {
  return "V etáži " + storey.GetCeleOznaceni() + " krátké označení etáže.*" + storey.ETAZ + "*";
}

std::string StrangeUniquenessText(TPorost& stand) {
  return "V " + stand.GetCeleOznaceni() + " podivná chyba při kontrole jedinečnosti etáže.";
}
