#pragma once
// Brings a generated unit (GenerateUnit) in line with the sample data's code
// lists and management sets and with itself, so that a check run over it
// reports little: the plan's validity dates, codes drawn from the sample
// lists, only species the management sets' rules take (or, asked, every
// species of the code list), table stocks computed from the species rows as
// the import computes them, stocks and stocking derived from them, storey
// and group names from the ages.
#include <cstdint>
#include <string>
#include <vector>

#include "forest/ForestElement.h"
#include "store/Ovr98Sample.h"

namespace unitgen {

// The elements of a set that are of the class E, in the set's order.
template <class E>
std::vector<E*> ElementsOf(TLesniMnozina* set) {
  std::vector<E*> out;
  if (set)
    for (TElement* e : set->Items())
      if (auto* x = dynamic_cast<E*>(e)) out.push_back(x);
  return out;
}

// The forest types the unit's groups get (of the region 41; their PLT is
// the type itself) with the management set each type gives (rotation 110,
// regeneration period 30).
struct TForestType {
  const char* LT;
  int32_t HS;
};
const std::vector<TForestType>& ForestTypes();

// `species`, when not empty, replaces the management sets' species on the
// species rows: its species are given in turn, row after row.
void MakeConsistent(TGeneratedUnit& unit, const std::vector<std::string>& species = {});

}  // namespace unitgen
