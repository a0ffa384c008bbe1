#pragma once
// A property the checks read by its name from elements of several classes,
// found once for each class met: the class last met and its descriptor are
// kept.
#include <string>

#include "framework/Element.h"
#include "framework/PropertyAccess.h"

struct TVlastnostTridy {
  const TClassInfo* Trida = nullptr;
  const TPropInfo* Vlastnost = nullptr;
};

// The text of the property `name` of the element, as GetPropValue reads it.
inline std::string HodnotaVlastnosti(TVlastnostTridy& znama, TElement& prvek, const char* name) {
  const TClassInfo* trida = &prvek.ClassType();
  if (znama.Trida != trida) {
    znama.Vlastnost = FindPropInfo(&prvek, name);
    znama.Trida = trida;
  }
  return GetPropValueText(&prvek, znama.Vlastnost);
}
