#pragma once
// Small helpers the plan classes' sources share: typed walks over a set and
// keeping an element's name in step with its designation.
#include <string>
#include <vector>

#include "forest/ForestElement.h"

namespace plan {

// Renames an element of a set to the set's prefix, a blank and the designation.
inline void RenameInOwningSet(TObecnyLesniPrvek* e, const std::string& designation) {
  if (TLesniMnozina* set = e->OwnerMnozina()) e->SetName(set->PredponaName + " " + designation);
}

// The elements of a set (none for a missing set), in order.
template <class E>
std::vector<E*> Elements(TLesniMnozina* set) {
  std::vector<E*> out;
  if (!set) return out;
  for (TElement* e : set->Prvky()) out.push_back(static_cast<E*>(e));
  return out;
}

}  // namespace plan
