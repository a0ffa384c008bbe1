/*
 * Typed value elements (boolean, char, byte, float, string, integer, reference to another element)
 * share one set of As... conversions, so that callers can read or write a value without knowing
 * its type. Two lists hold integers or named strings as child elements, and a property list fills
 * its items from the properties of another element. Each class describes its published properties
 * in StaticClass, and RegisterTypeElementClasses at the end hands these descriptions to the class
 * registry. Text or numbers that do not fit usually leave the old value in place. "NameIsValue"
 * and "NamesString" are muted while stored values are being read, because the same data travels as
 * names, values and children.
 */
#include "framework/TypeElements.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/StoredValues.h"
#include "framework/TextFunctions.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

namespace {

// Expects an already truncated number. Both limits of int32_t are exact as doubles, so the
// comparison does not round, and NaN fails it.
bool FitsInt32(double t) {
  return t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max();
}

}  // namespace

// ---------------------------------------------------------------- TTypeElement

const TClassInfo& TTypeElement::StaticClass() {
  // Built once, on the first call, which also builds the description of the parent class.
  // "AsString" and "Text" are two names for the same pair of accessors.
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

// Last step of the Clone methods: the copy gets a name only when this element stores one of its
// own, so a name that is merely derived does not become a stored one. Null passes through.
TTypeElement* TTypeElement::Named(TTypeElement* clone) {
  if (clone && IsNameStored()) clone->SetName(GetName());
  return clone;
}

// ---------------------------------------------------------------- boolean

const TClassInfo& TBooleanElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TBooleanElement>("TBooleanElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TBooleanElement::GetValue, &TBooleanElement::SetValue);
  return info;
}

// Case does not matter, but the whole text must match: any other text, the empty one included,
// leaves the value as it was.
void TBooleanElement::SetAsString(const std::string& text) {
  std::string u = rtl::AnsiUpperCase(text);
  if (u == "TRUE") value_ = true;
  else if (u == "FALSE") value_ = false;
}

TTypeElement* TBooleanElement::Clone() { return Named(new TBooleanElement(value_)); }

// ---------------------------------------------------------------- char

const TClassInfo& TCharElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCharElement>("TCharElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TCharElement::GetValue, &TCharElement::SetValue);
  return info;
}

// Zero is refused here along with everything above 255, so a char set by number is never the null
// character. A refused number keeps the old value.
void TCharElement::SetAsInteger(int32_t v) {
  if (v >= 1 && v <= 255) value_ = static_cast<char>(v);
}

// Takes the first byte only; an empty text has none and changes nothing.
void TCharElement::SetAsString(const std::string& text) {
  if (!text.empty()) value_ = text[0];
}

TTypeElement* TCharElement::Clone() { return Named(new TCharElement(value_)); }

// ---------------------------------------------------------------- byte

const TClassInfo& TByteElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TByteElement>("TByteElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TByteElement::GetValue, &TByteElement::SetValue);
  return info;
}

void TByteElement::SetAsInteger(int32_t v) {
  if (v >= 0 && v <= 255) value_ = static_cast<uint8_t>(v);
}

// The fraction is cut before the range check, so 255.9 stores 255 and -0.5 stores 0, while 256 is
// ignored. NaN fails both comparisons and is ignored too.
void TByteElement::SetAsFloat(double v) {
  double t = std::trunc(v);
  if (t >= 0 && t <= 255) value_ = static_cast<uint8_t>(t);
}

// Unlike SetAsInteger, a readable number outside 0 to 255 is not refused but reduced to its low
// eight bits: 300 stores 44 and -1 stores 255.
void TByteElement::SetAsString(const std::string& text) {
  int64_t v = 0;
  if (ReadInteger(text, v)) value_ = static_cast<uint8_t>(v & 0xFF);
}

TTypeElement* TByteElement::Clone() { return Named(new TByteElement(value_)); }

// ---------------------------------------------------------------- float

const TClassInfo& TFloatElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFloatElement>("TFloatElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TFloatElement::GetValue, &TFloatElement::SetValue);
  return info;
}

// Cuts towards zero, so -2.7 gives -2. NaN, infinities and numbers beyond 32 bits give 0, since
// casting them would be undefined behaviour.
int32_t TFloatElement::GetAsInteger() {
  double t = std::trunc(value_);
  return std::isfinite(t) && FitsInt32(t) ? static_cast<int32_t>(t) : 0;
}

// Gives a fixed-width text: a sign place, one digit, 14 decimals and a four-digit exponent, so
// 1234.5 becomes " 1.23450000000000E+0003". NaN and infinities are handled first and padded with
// blanks, because their printed form has no exponent for the code below to find.
std::string TFloatElement::GetAsString() {
  if (!std::isfinite(value_)) return value_ != value_ ? "                    Nan" : (value_ < 0 ? "                   -Inf" : "                    Inf");
  char buf[64];
  // The absolute value is printed so that the sign can be put in its own place at the end.
  std::snprintf(buf, sizeof buf, "%.14E", std::fabs(value_));
  std::string s(buf);  // d.ddddddddddddddE+xx
  auto e = s.find('E');
  int exp = std::stoi(s.substr(e + 1));
  char tail[16];
  // The C library writes at least two exponent digits, as in "E+03"; the exponent is written anew
  // with four, its sign apart from its digits.
  std::snprintf(tail, sizeof tail, "E%c%04d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  // Negative zero gets the blank, not the minus.
  return std::string(std::signbit(value_) && value_ != 0 ? "-" : " ") + s.substr(0, e) + tail;
}

void TFloatElement::SetAsString(const std::string& text) { value_ = StrToFloatLenient(text); }

TTypeElement* TFloatElement::Clone() { return Named(new TFloatElement(value_)); }

// ---------------------------------------------------------------- string

namespace {

// "name=value" is a view of the name and the value, which are stored on their
// own: as a stored value it is empty, and a stored one read back (files
// written earlier hold it) changes nothing. Read back, it would trim the
// value's blanks and give an unnamed item its class name.
std::string StoredNameIsValue(TStringElement& e) {
  return ReadingStoredValues() ? std::string() : e.GetNameIsValue();
}

void StoreNameIsValue(TStringElement& e, const std::string& text) {
  if (!ReadingStoredValues()) e.SetNameIsValue(text);
}

}  // namespace

const TClassInfo& TStringElement::StaticClass() {
  // The cast picks the SetValue that takes a string. "NameIsValue" is bound to the two functions
  // above rather than to the members, so that the check for stored values comes before the members
  // are reached.
  static const TClassInfo info = rtl::ClassBuilder<TStringElement>("TStringElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TStringElement::GetValue,
            static_cast<void (TStringElement::*)(const std::string&)>(&TStringElement::SetValue))
      .propT<std::string>("NameIsValue", &StoredNameIsValue, &StoreNameIsValue);
  return info;
}

// Adds no properties to those of the string element; only the class differs, and Clone keeps it.
const TClassInfo& TPathElement::StaticClass() {
  return rtl::PlainClassInfo<TPathElement>("TPathElement", TStringElement::StaticClass(), "E_Types");
}

TStringElement* TStringElement::FromNameIsValue(const std::string& text) {
  auto* e = new TStringElement;
  e->SetNameIsValue(text);
  return e;
}

int32_t TStringElement::GetAsInteger() {
  int64_t v = 0;
  return ReadInteger(value_, v) ? static_cast<int32_t>(v) : 0;
}

double TStringElement::GetAsFloat() { return StrToFloatLenient(value_); }

void TStringElement::SetAsFloat(double v) { value_ = rtl::FloatToStrGeneral(v, 15); }

// A number decides first: "0" is false and "2" is true. Only text that is no number is compared
// with the words, in any case, and everything else is false.
bool TStringElement::GetAsBoolean() {
  if (IsFloatLenient(value_)) return StrToFloatLenient(value_) != 0;
  std::string u = rtl::AnsiUpperCase(value_);
  return u == "TRUE" || u == "ANO";
}

// With both parts filled, the left one becomes the name and the right one the value. With only the
// left filled, it becomes the value and the name stays. An empty left part changes nothing, even
// when the right one is filled.
void TStringElement::SetNameIsValue(const std::string& text) {
  if (text.empty()) return;
  std::string left, right;
  SplitAtEquals(text, left, right);
  if (!left.empty() && !right.empty()) {
    SetName(left);
    value_ = right;
  } else if (!left.empty()) {
    value_ = left;
  }
}

// The copy is created through ClassType, so a derived class such as TPathElement is copied as
// itself. The cast is unchecked: the class must create a TStringElement or a descendant.
TTypeElement* TStringElement::Clone() {
  auto* c = static_cast<TStringElement*>(ClassType().Create());
  c->value_ = value_;
  return Named(c);
}

// ---------------------------------------------------------------- integer

const TClassInfo& TIntegerElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TIntegerElement>("TIntegerElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TIntegerElement::GetValue, &TIntegerElement::SetValue);
  return info;
}

// A value outside 0 to 255 reads as 0 and is not cut to its low bits.
uint8_t TIntegerElement::GetAsByte() {
  int32_t v = GetValue();
  return v >= 0 && v <= 255 ? static_cast<uint8_t>(v) : 0;
}

// A fraction is cut towards zero; NaN, infinities and numbers beyond 32 bits keep the old value.
void TIntegerElement::SetAsFloat(double v) {
  double t = std::trunc(v);
  if (std::isfinite(t) && FitsInt32(t)) SetValue(static_cast<int32_t>(t));
}

void TIntegerElement::SetAsString(const std::string& text) {
  int64_t v = 0;
  if (ReadInteger(text, v)) SetValue(static_cast<int32_t>(v));
}

// Created through ClassType so that derived classes keep their class. The copy takes what GetValue
// returns at this moment.
TTypeElement* TIntegerElement::Clone() {
  auto* c = static_cast<TIntegerElement*>(ClassType().Create());
  c->value_ = GetValue();
  return Named(c);
}

// ---------------------------------------------------------------- pointer

const TClassInfo& TPointerElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPointerElement>("TPointerElement", &TTypeElement::StaticClass(), "E_Types")
      .prop("Value", &TPointerElement::GetElement, &TPointerElement::SetElement)
      .field("aClassName", &TPointerElement::aClassName)
      .prop("_Element", &TPointerElement::GetElement, &TPointerElement::SetElement);
  return info;
}

// Only the reference number is held, and it is looked up on each call. The result is null when the
// object found is no TElement, so callers must check it.
TElement* TPointerElement::GetElement() const { return dynamic_cast<TElement*>(TObject::FromRefNumber(ref_)); }

void TPointerElement::SetElement(TElement* e) { ref_ = e ? e->RefNumber() : 0; }

// The number is resolved to an element before it is stored, so one that leads to no TElement is
// stored as 0, the mark for no reference.
void TPointerElement::SetAsOrdinal(int64_t v) { SetElement(dynamic_cast<TElement*>(TObject::FromRefNumber(v))); }

// Unreadable text clears the reference, where the number elements would keep their old value.
void TPointerElement::SetAsString(const std::string& text) {
  int64_t v = 0;
  SetAsOrdinal(ReadInteger(text, v) ? v : 0);
}

// The copy refers to the same element; the element itself is not copied.
TTypeElement* TPointerElement::Clone() {
  auto* c = new TPointerElement(GetElement());
  c->aClassName = aClassName;
  return Named(c);
}

// ---------------------------------------------------------------- integer list

const TClassInfo& TIntegerListElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TIntegerListElement>("TIntegerListElement", &TOwnerEntity::StaticClass(), "E_Types")
      .write("ValuesString", &TIntegerListElement::SetValuesString);
  return info;
}

// An unsorted list just appends, and Unique is looked at only when SortedList is set. A sorted
// list inserts before the first greater value, so equal values keep their order of arrival: adding
// 5 to 3, 5, 9 puts it at index 2, before the 9.
void TIntegerListElement::AddValue(int32_t value) {
  if (!SortedList) {
    SetNextElement(new TIntegerElement(value));
    return;
  }
  if (Unique && Contains(value)) return;
  // Stays at the count when no greater value is found, which means append. The search relies on
  // the items already being in ascending order; it does not sort them.
  int at = GetCount();
  for (int i = 0; i < GetCount(); ++i) {
    auto* item = dynamic_cast<TIntegerElement*>(Items()[i]);
    if (item && item->GetValue() > value) {
      at = i;
      break;
    }
  }
  auto* e = new TIntegerElement(value);
  if (at >= GetCount()) SetNextElement(e);
  else InsertElement(at, e);
}

bool TIntegerListElement::Contains(int32_t value) {
  for (TElement* e : Items())
    if (auto* item = dynamic_cast<TIntegerElement*>(e); item && item->GetValue() == value) return true;
  return false;
}

// Adds to the values already there, each through AddValue, so sorting and uniqueness apply. Pieces
// that are no number are skipped: "4,x,7" adds 4 and 7.
void TIntegerListElement::SetValuesString(const std::string& text) {
  std::string rest = text;
  for (;;) {
    std::string part, after;
    bool more = SplitAtChar(rest, ',', part, after);
    int64_t v = 0;
    if (ReadInteger(part, v)) AddValue(static_cast<int32_t>(v));
    // Tested after the piece is used, because the last piece has no comma behind it.
    if (!more) break;
    rest = after;
  }
}

// ---------------------------------------------------------------- string list

const TClassInfo& TStringListElement::StaticClass() {
  // The write-only entries act as commands: assigning "NextValue" adds an item, and assigning
  // "LoadFromFile" or "SaveToFile" reads or writes the named file.
  static const TClassInfo info = rtl::ClassBuilder<TStringListElement>("TStringListElement", &TOwnerEntity::StaticClass(), "E_Types")
      .write("NextValue", &TStringListElement::SetNextValue)
      .write("NextName", &TStringListElement::SetNextName)
      .write("NextNameIsValue", &TStringListElement::SetNextNameIsValue)
      .write("NextStringList", &TStringListElement::SetNextStringList)
      .write("LoadFromFile", &TStringListElement::SetLoadFromFile)
      .write("SaveToFile", &TStringListElement::SetSaveToFile)
      .prop("NamesString", &TStringListElement::GetNamesString, &TStringListElement::SetNamesString)
      .field("Simple", &TStringListElement::Simple);
  return info;
}

void TStringListElement::SetNextValue(const std::string& text) { SetNextElement(new TStringElement(text)); }

// The two-argument constructor takes the name first and then the value, whereas the one-argument
// form in SetNextValue takes a value alone.
void TStringListElement::SetNextName(const std::string& text) { SetNextElement(new TStringElement(text, "")); }

// Text without an equals sign is ignored here; AddLines sends such lines to SetNextName instead.
void TStringListElement::SetNextNameIsValue(const std::string& text) {
  if (text.find('=') != std::string::npos) SetNextElement(TStringElement::FromNameIsValue(text));
}

// Empty lines are dropped, and the rest are appended to the items already present: "a=b" as name
// and value, "a" as a name with an empty value.
void TStringListElement::AddLines(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    if (line.empty()) continue;
    if (line.find('=') != std::string::npos) SetNextNameIsValue(line);
    else SetNextName(line);
  }
}

void TStringListElement::SetNextStringList(TStringList* list) {
  if (list) AddLines(list->Lines);
}

// A missing or unreadable file leaves the list untouched, as items are added only after the whole
// file has been read.
void TStringListElement::SetLoadFromFile(const std::string& fileName) {
  std::vector<std::string> lines;
  if (rtl::FileExists(fileName) && rtl::ReadTextLines(fileName, lines)) AddLines(lines);
}

// With Simple set only the names are written, otherwise "name=value". Children that are no string
// elements are left out.
void TStringListElement::SetSaveToFile(const std::string& fileName) {
  std::vector<std::string> lines;
  for (TElement* e : Items()) {
    auto* item = dynamic_cast<TStringElement*>(e);
    if (!item) continue;
    lines.push_back(Simple ? item->GetName() : item->GetName() + "=" + item->GetValue());
  }
  rtl::WriteTextLines(fileName, lines);
}

// The names are a view of the items, which model streams and copies carry
// as children: as a stored value the list has none, and a stored one read
// back (files written earlier hold it) adds nothing, or every item would come
// back a second time, empty.
std::string TStringListElement::GetNamesString() {
  if (ReadingStoredValues()) return std::string();
  std::string out;
  for (int i = 0; i < GetCount(); ++i) {
    if (i) out += ',';
    // A null item still takes its place between commas, so positions in the text match the item
    // indexes.
    out += Items()[i] ? Items()[i]->GetName() : std::string();
  }
  return out;
}

void TStringListElement::SetNamesString(const std::string& text) {
  if (ReadingStoredValues()) return;
  std::string rest = text;
  for (;;) {
    std::string part, after;
    bool more = SplitAtChar(rest, ',', part, after);
    // Every piece adds an item, an empty one too, unlike the integer list, which skips what it
    // cannot read.
    SetNextName(part);
    if (!more) break;
    rest = after;
  }
}

// Null for an index out of range and for a child that is no string element. The indexed getters
// turn that into an empty text and the setters into no action, so they need no checks of their
// own.
TStringElement* TStringListElement::ItemAt(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return dynamic_cast<TStringElement*>(Items()[index]);
}

std::string TStringListElement::GetStrings(int index) {
  auto* item = ItemAt(index);
  return item ? item->GetValue() : std::string();
}

void TStringListElement::SetStrings(int index, const std::string& text) {
  if (auto* item = ItemAt(index)) item->SetValue(text);
}

std::string TStringListElement::GetNames(int index) {
  auto* item = ItemAt(index);
  return item ? item->GetName() : std::string();
}

std::string TStringListElement::GetUpperNames(int index) { return rtl::AnsiUpperCase(GetNames(index)); }

void TStringListElement::SetItemName(int index, const std::string& name) {
  if (auto* item = ItemAt(index)) item->SetName(name);
}

// Case is ignored and the first match wins, so a later item with the same name is not reached by
// name.
TStringElement* TStringListElement::FindItem(const std::string& name) {
  for (TElement* e : Items())
    if (auto* item = dynamic_cast<TStringElement*>(e); item && rtl::AnsiSameText(item->GetName(), name)) return item;
  return nullptr;
}

std::string TStringListElement::ValueOfName(const std::string& name) {
  auto* item = FindItem(name);
  return item ? item->GetValue() : std::string();
}

// Gives 0 for a missing name; a number beyond 32 bits is narrowed by the cast.
int32_t TStringListElement::IntegerOfName(const std::string& name) {
  auto* item = FindItem(name);
  if (!item) return 0;
  int64_t v = 0;
  ReadInteger(item->GetValue(), v);
  return static_cast<int32_t>(v);
}

void TStringListElement::SetValueOfName(const std::string& name, const std::string& value) {
  if (auto* item = FindItem(name)) item->SetValue(value);
  else AddNameValue(name, value);
}

TStringElement* TStringListElement::AddNameValue(const std::string& name, const std::string& value) {
  auto* item = new TStringElement(name, value);
  SetNextElement(item);
  return item;
}

// A property of the list itself comes before an item of the same name; the item is used only when
// the property is unknown or its value is empty.
std::string TStringListElement::GetPropValue(const std::string& name) {
  std::string v = GetPropByName(this, name);
  return v.empty() ? ValueOfName(name) : v;
}

// Here the existence of the property decides, not its value. A name that is a property therefore
// never creates an item, even if the property is empty.
void TStringListElement::SetPropValue(const std::string& name, const std::string& value) {
  if (HasProperty(name)) SetPropByName(this, name, value);
  else SetValueOfName(name, value);
}

// ---------------------------------------------------------------- property list

const TClassInfo& TPropertyList::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPropertyList>("TPropertyList", &TStringListElement::StaticClass(), "E_Types")
      .field("Delimiter", &TPropertyList::Delimiter)
      .write("Element", &TPropertyList::SetElement)
      .read("Catenation", &TPropertyList::GetCatenation);
  return info;
}

// Each item's name is taken as the name of a property of the element, and the item's value is
// overwritten with that property's value. A leading "-" in the name asks for the opposite sign.
void TPropertyList::SetElement(TElement* element) {
  if (!element || GetCount() == 0) return;
  for (int i = 0; i < GetCount(); ++i) {
    std::string name = GetNames(i);
    bool negate = !name.empty() && name[0] == '-';
    // Only the local copy loses its "-"; the item keeps its name, so the next element assigned is
    // treated the same way.
    if (negate) name.erase(0, 1);
    std::string v = element->GetPropValue(name);
    // The sign is turned in the text, without conversion to a number: "5" becomes "-5" and "-5"
    // becomes "5", and the digits stay exactly as the property gave them.
    if (negate) {
      if (!v.empty() && v[0] == '-') v.erase(0, 1);
      else v.insert(0, "-");
    }
    SetStrings(i, v);
  }
}

// The delimiter goes between items even where a value is empty, so the number of fields stays
// equal to the number of items.
std::string TPropertyList::GetCatenation() {
  std::string out;
  for (int i = 0; i < GetCount(); ++i) {
    if (i) out += Delimiter;
    out += GetStrings(i);
  }
  return out;
}

// A new element class in this group has to be added to this list to be registered with the others.
// Taking each StaticClass here also builds its description if nothing has asked for it before.
void RegisterTypeElementClasses() {
  for (const TClassInfo* c :
       {&TTypeElement::StaticClass(), &TBooleanElement::StaticClass(), &TCharElement::StaticClass(),
        &TByteElement::StaticClass(), &TFloatElement::StaticClass(), &TIntegerListElement::StaticClass(),
        &TStringElement::StaticClass(), &TIntegerElement::StaticClass(), &TPointerElement::StaticClass(),
        &TStringListElement::StaticClass(), &TPathElement::StaticClass(), &TPropertyList::StaticClass()})
    RegisterElementClass(*c);
}
