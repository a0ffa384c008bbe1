#pragma once
// What the writer and the reader of the SQL schema share: property access
// through the class tables (so that a property's read form or setter is the
// one the plan classes declare) and positions in sets.
#include <string>

#include "framework/Element.h"
#include "rtl/Object.h"

namespace sqltransfer {

inline const TPropInfo& Prop(TObject& object, const char* name) {
  const TPropInfo* p = object.ClassType().FindProp(name);
  if (!p || !p->Readable()) throw std::logic_error(object.ClassName() + " has no property " + name);
  return *p;
}
inline std::string Text(TObject& object, const char* name) { return rtl::AsString(Prop(object, name).Get(object)); }
inline int64_t Int(TObject& object, const char* name) { return rtl::AsOrdinal(Prop(object, name).Get(object)); }
inline double Real(TObject& object, const char* name) { return rtl::AsFloat(Prop(object, name).Get(object)); }
inline void Set(TObject& object, const char* name, const rtl::PropValue& value) {
  const TPropInfo* p = object.ClassType().FindProp(name);
  if (!p || !p->Writable()) throw std::logic_error(object.ClassName() + " cannot set property " + name);
  p->Set(object, value);
}

}  // namespace sqltransfer
