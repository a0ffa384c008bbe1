#pragma once
// The current element of a plan set, its last one when none is current; none for an empty or missing set.
#include "forest/ForestElement.h"

template <class T>
T* CurrentOf(TLesniMnozina* set) {
  return set ? dynamic_cast<T*>(set->GetAktualniPrvekKdyzJe()) : nullptr;
}
