#include "framework/TypeElements.h"

#include <cmath>
#include <limits>

#include "framework/TextFunctions.h"
#include "rtl/Text.h"

const TClassInfo& TTypeElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTypeElement>("TTypeElement", &TOwnerElement::StaticClass(), "E_Types")
      .read("Typ", &TTypeElement::GetTyp)
      .read("TypeAsString", &TTypeElement::GetTypeAsString)
      .prop("AsByte", &TTypeElement::GetAsByte, &TTypeElement::SetAsByte)
      .prop("AsInteger", &TTypeElement::GetAsInteger, &TTypeElement::SetAsInteger)
      .prop("AsChar", &TTypeElement::GetAsChar, &TTypeElement::SetAsChar)
      .prop("AsString", &TTypeElement::GetAsString, &TTypeElement::SetAsString)
      .prop("AsFloat", &TTypeElement::GetAsFloat, &TTypeElement::SetAsFloat)
      .prop("AsBoolean", &TTypeElement::GetAsBoolean, &TTypeElement::SetAsBoolean)
      .prop("Text", &TTypeElement::GetAsString, &TTypeElement::SetAsString)
      .read("UpperName", &TTypeElement::GetUpperName);
  return info;
}

std::string TTypeElement::GetUpperName() { return rtl::AnsiUpperCase(GetName()); }

const TClassInfo& TIntegerElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TIntegerElement>("TIntegerElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TIntegerElement::GetValue, &TIntegerElement::SetValue);
  return info;
}

uint8_t TIntegerElement::GetAsByte() {
  int32_t v = GetValue();
  return v >= 0 && v <= 255 ? static_cast<uint8_t>(v) : 0;
}

void TIntegerElement::SetAsFloat(double v) {
  double t = std::trunc(v);
  if (t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max())
    SetValue(static_cast<int32_t>(t));
}

void TIntegerElement::SetAsString(const std::string& text) {
  int64_t v = 0;
  if (ReadInteger(text, v)) SetValue(static_cast<int32_t>(v));
}

TTypeElement* TIntegerElement::Clone() {
  auto* c = static_cast<TIntegerElement*>(ClassType().Create());
  c->value_ = GetValue();
  if (IsNameStored()) c->SetName(GetName());
  return c;
}
