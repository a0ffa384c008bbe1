#pragma once
// Published properties of the plan classes read by name, as the book
// layouts read them: an absent element reads as an empty text. A name the
// element's class does not publish is a mistake in the layout's code, never
// a value: the read throws, so that a test of the layout fails on it.
#include <stdexcept>
#include <string>

#include "framework/Element.h"
#include "framework/Utilities.h"

inline std::string Prop(TElement* e, const char* name) {
  if (!e) return {};
  if (!e->HasProperty(name)) throw std::logic_error(e->ClassName() + " does not publish " + name);
  return e->GetPropValue(name);
}
inline double PropNumber(TElement* e, const char* name) { return e ? StrToFloatNoSpaces(Prop(e, name)) : 0.0; }
