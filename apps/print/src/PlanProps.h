#pragma once
// Published properties of the plan classes read by name, as the book
// layouts read them: an absent element reads as an empty text.
#include <string>

#include "framework/Element.h"
#include "framework/Utilities.h"

inline std::string Prop(TElement* e, const char* name) { return e ? e->GetPropValue(name) : std::string(); }
inline double PropNumber(TElement* e, const char* name) { return e ? StrToFloatNoSpaces(Prop(e, name)) : 0.0; }
