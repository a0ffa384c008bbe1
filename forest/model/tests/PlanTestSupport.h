#pragma once
// What the tests of the plan levels share.
#include <string>

// A new element of the set's class with the designation, made current.
template <class E, class S>
E* Add(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}
