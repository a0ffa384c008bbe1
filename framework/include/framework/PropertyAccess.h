#pragma once
// Published properties read and written by name or index, as text.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "rtl/Object.h"

int GetPropCount(TObject* instance);
std::string GetPropName(TObject* instance, int index);
int IndexOfProp(TObject* instance, const std::string& name);
const TPropInfo* FindPropInfo(TObject* instance, const std::string& name);

std::string GetPropValueText(TObject* instance, const TPropInfo* prop);
// StrToFloatLenient(GetPropValueText(instance, prop)), a whole number read
// without its text.
double GetPropValueNumber(TObject* instance, const TPropInfo* prop);
// What GetPropValueNumber gives for a whole-number property holding
// `value`, for a real-number one (the value read back from its 15
// significant digits), and for a property whose reading failed.
double PropNumberOfWhole(int64_t value);
double PropNumberOfReal(double value);
double PropNumberOfError(bool ordinal);
// The same for a property read by `read` (a whole number or a real number),
// with a value that cannot be read counted as GetPropValueNumber counts it.
template <class F>
double PropNumberOf(F&& read) {
  using V = decltype(read());
  try {
    const V value = read();
    if constexpr (std::is_floating_point_v<V>) return PropNumberOfReal(static_cast<double>(value));
    else return PropNumberOfWhole(static_cast<int64_t>(value));
  } catch (...) {
    return PropNumberOfError(!std::is_floating_point_v<V>);
  }
}
std::string GetPropValueByIndex(TObject* instance, int index);
std::string GetPropByName(TObject* instance, const std::string& name);

void SetPropFromString(TObject* instance, const TPropInfo* prop, const std::string& text);
// As SetPropFromString with the number's decimal text; a whole-number
// property takes it without the text.
void SetPropFromInteger(TObject* instance, const TPropInfo* prop, int64_t value);
// As SetPropFromString with the text of a boolean (TElement::SetPropBoolean
// by the property's descriptor).
void SetPropFromBoolean(TObject* instance, const TPropInfo* prop, bool value);
void SetPropValueByIndex(TObject* instance, int index, const std::string& text);
bool SetPropByName(TObject* instance, const std::string& name, const std::string& text);

TObject* GetObjectPropByName(TObject* instance, const std::string& name);
bool SetObjectPropByName(TObject* instance, const std::string& name, TObject* object);

// Element paths, from any object with published properties.
std::string PathValue(TObject* start, const std::string& path);
std::vector<std::string> PathList(TObject* start, const std::string& path);
TObject* ObjectByPath(TObject* start, const std::string& path);
