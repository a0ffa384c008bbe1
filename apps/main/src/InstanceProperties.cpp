/*
 * Reaches the published properties of an object by name, index or text through its class's
 * property table, and stores free named values beside that. TInstanceProperties borrows the table
 * of its instance and owns one TProperty, the current property; a name is turned into an index,
 * the index replaces the current property, and text is then read or written through it. An
 * instance must therefore be set before a property can be selected. TDynamicProperties uses no
 * table: its values are typed child elements, found by name and created on the first write.
 */
#include "silvarex/InstanceProperties.h"

#include "framework/PropertyAccess.h"
#include "rtl/Text.h"

// ---------------------------------------------------------------- TProperty

const TClassInfo& TProperty::StaticClass() {
  // Built on the first call and shared from then on. A write entry has a setter alone and a read
  // entry a getter alone, so Instance can be set by name but not read.
  static const TClassInfo info = rtl::ClassBuilder<TProperty>("TProperty", &TNameElement::StaticClass(), "Propert")
      .write("Instance", &TProperty::SetInstance)
      .prop("PropIndex", &TProperty::GetPropIndex, &TProperty::SetPropIndex)
      .read("IsStored", &TProperty::GetIsStored)
      .read("TypeKind", &TProperty::GetTypeKind)
      .read("PropLongInt", &TProperty::GetPropLongInt)
      .prop("PropString", &TProperty::GetPropString, &TProperty::SetPropString);
  return info;
}

// Both setters call Bind, so the descriptor is resolved again by the second call, when object and
// index are both known.
TProperty::TProperty(TObject* instance, int index) {
  SetInstance(instance);
  SetPropIndex(index);
}

// The stored pointer is compared, not followed, until the reference number leads back to the same
// address. Number 0 stands for no object. Callers must test the result for null each time, since
// the object can go between two calls.
TObject* TProperty::GetInstance() const {
  // The object is not owned: one freed meanwhile is no object.
  return instance_ && TObject::FromRefNumber(instance_) == raw_ ? raw_ : nullptr;
}

// Keeps the pointer and the reference number together, as GetInstance needs both to tell a live
// object from a freed one.
void TProperty::SetInstance(TObject* instance) {
  raw_ = instance;
  instance_ = instance ? instance->RefNumber() : 0;
  Bind();
}

void TProperty::SetPropIndex(int32_t index) {
  index_ = index;
  Bind();
}

// Resolves the index into a descriptor after either the object or the index has changed. The
// descriptor points into the class's table and is not owned. It is cleared first, so a missing
// object or an index out of range leaves none: with 5 properties, 0 to 4 bind and 5 does not. The
// element's name changes only on success.
void TProperty::Bind() {
  descriptor_ = nullptr;
  TObject* o = GetInstance();
  if (!o || index_ < 0) return;
  const auto& props = o->ClassType().Props;
  if (index_ >= static_cast<int32_t>(props.size())) return;
  descriptor_ = &props[index_];
  SetName(descriptor_->Name);
}

bool TProperty::GetIsStored() {
  TObject* o = GetInstance();
  return o && descriptor_ && descriptor_->IsStoredFor(*o);
}

int32_t TProperty::GetTypeKind() { return descriptor_ ? descriptor_->Kind : 0; }

// Gives a number for ordinal properties, narrowed to 32 bits, and for object properties the
// reference number of the object held. Other kinds, unreadable properties and a missing object
// give 0, which cannot be told from a real 0.
int32_t TProperty::GetPropLongInt() {
  TObject* o = GetInstance();
  if (!o || !descriptor_ || !descriptor_->Readable()) return 0;
  rtl::PropValue v = descriptor_->Get(*o);
  // Objects are handled before the switch, whose default would answer 0 for them.
  if (descriptor_->Kind == rtl::tkClass) {
    TObject* held = rtl::AsObject(v);
    return held ? held->RefNumber() : 0;
  }
  switch (descriptor_->Kind) {
    case rtl::tkInteger:
    case rtl::tkChar:
    case rtl::tkEnumeration:
    case rtl::tkSet:
    case rtl::tkInt64:
      return static_cast<int32_t>(rtl::AsOrdinal(v));
    default:
      return 0;
  }
}

std::string TProperty::GetPropString() {
  TObject* o = GetInstance();
  if (!o || !descriptor_) return {};
  return GetPropValueText(o, descriptor_);
}

// The text is dropped without an error when the object is gone or no descriptor is bound.
void TProperty::SetPropString(const std::string& text) {
  TObject* o = GetInstance();
  if (o && descriptor_) SetPropFromString(o, descriptor_, text);
}

// ---------------------------------------------------------------- TInstanceProperties

const TClassInfo& TInstanceProperties::StaticClass() {
  // The names published here are also what IsOwnProperty looks for, so in GetPropValue and
  // SetPropValue they hide properties of the same name on the instance.
  static const TClassInfo info =
      rtl::ClassBuilder<TInstanceProperties>("TInstanceProperties", &TPropertyList::StaticClass(), "Propert")
          .prop("Instance", &TInstanceProperties::GetInstance, &TInstanceProperties::SetInstance)
          .read("InstClassName", &TInstanceProperties::GetInstClassName)
          .read("PropCount", &TInstanceProperties::GetPropCount)
          .prop("PropName", &TInstanceProperties::GetPropName, &TInstanceProperties::SetPropName)
          .prop("PropIndex", &TInstanceProperties::GetPropIndex, &TInstanceProperties::SetPropIndex)
          .read("ActualProperty", &TInstanceProperties::GetActualProperty)
          .prop("PropString", &TInstanceProperties::GetPropString, &TInstanceProperties::SetPropString)
          .read("PropKind", &TInstanceProperties::GetPropKind)
          .write("IsList", &TInstanceProperties::SetIsList);
  return info;
}

// Only the current property is owned; the table belongs to the instance's class and is just
// forgotten.
TInstanceProperties::~TInstanceProperties() {
  ReleaseList();
  delete actual_;
}

void TInstanceProperties::ReleaseList() {
  list_ = nullptr;
  propCount_ = 0;
}

// Names the element after the class, for example "TMainForm_Instance", and borrows the class's
// table. The count is kept beside it for the range check in SetPropIndex and the loop in
// SetIsList.
void TInstanceProperties::SetInstance(TObject* object) {
  ReleaseList();
  if (!object) return;
  instance_ = object;
  SetName(object->ClassName() + "_Instance");
  list_ = &object->ClassType().Props;
  propCount_ = static_cast<int32_t>(list_->size());
}

std::string TInstanceProperties::GetInstClassName() {
  if (!instance_ || instance_->ClassName().empty()) return "Unknown class";
  return instance_->ClassName();
}

// Linear search that ignores case and takes the first match; -1 means no such name or no table
// yet.
int TInstanceProperties::FindPropIndex(const std::string& name) {
  if (!list_) return -1;
  for (size_t i = 0; i < list_->size(); ++i)
    if (rtl::SameText((*list_)[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// A bad index or a missing instance changes nothing, so the property selected before stays
// current.
void TInstanceProperties::SetPropIndex(int32_t index) {
  if (index < 0 || !list_ || !instance_ || index >= propCount_) return;
  delete actual_;
  // Cleared before the new one is made: if its construction throws, the destructor does not delete
  // the old one a second time.
  actual_ = nullptr;
  actual_ = new TProperty(instance_, index);
}

std::string TInstanceProperties::GetPropName() { return actual_ ? actual_->GetName() : std::string(); }
// An unknown name becomes -1, which SetPropIndex ignores, so the current property stays as it was.
void TInstanceProperties::SetPropName(const std::string& name) { SetPropIndex(FindPropIndex(name)); }
// With nothing selected the index reads as -1, while names and texts read as empty and the kind as
// 0.
int32_t TInstanceProperties::GetPropIndex() { return actual_ ? actual_->GetPropIndex() : -1; }
std::string TInstanceProperties::GetPropString() { return actual_ ? actual_->GetPropString() : std::string(); }
void TInstanceProperties::SetPropString(const std::string& text) {
  if (actual_) actual_->SetPropString(text);
}
int32_t TInstanceProperties::GetPropKind() { return actual_ ? actual_->GetTypeKind() : 0; }

// Empties the list for either value, then for true fills it with one name and text pair per
// property in table order. It works by selecting each property in turn, so the last one is current
// afterwards.
void TInstanceProperties::SetIsList(bool value) {
  FreeAll();
  if (!value) return;
  for (int i = 0; i < propCount_; ++i) {
    SetPropIndex(i);
    AddNameValue(GetPropName(), GetPropString());
  }
}

bool TInstanceProperties::IsOwnProperty(const std::string& name) { return ClassType().IndexOfProp(name) >= 0; }

// This object's own published names win over those of the instance. A name found on the instance
// also becomes current, so PropIndex and PropKind describe it after the call.
std::string TInstanceProperties::GetPropValue(const std::string& name) {
  if (IsOwnProperty(name)) return GetPropByName(this, name);
  int index = FindPropIndex(name);
  // A name the object does not have reads as nothing, whatever was current before.
  if (index < 0) return {};
  SetPropIndex(index);
  return GetPropString();
}

// Follows the same order as GetPropValue; a value for a name found in neither place is dropped.
void TInstanceProperties::SetPropValue(const std::string& name, const std::string& value) {
  if (IsOwnProperty(name)) {
    SetPropByName(this, name, value);
    return;
  }
  int index = FindPropIndex(name);
  if (index < 0) return;
  SetPropIndex(index);
  SetPropString(value);
}

// ---------------------------------------------------------------- TProperties, TDynamicProperties

const TClassInfo& TProperties::StaticClass() {
  return rtl::PlainClassInfo<TProperties>("TProperties", TOwnerEntity::StaticClass(), "Propert");
}

const TClassInfo& TDynamicProperties::StaticClass() {
  return rtl::PlainClassInfo<TDynamicProperties>("TDynamicProperties", TProperties::StaticClass(), "Propert");
}

// An element of that name which is not a TTypeElement counts as missing here, while HasProperty
// accepts any element with the name.
TTypeElement* TDynamicProperties::Child(const std::string& name) {
  return dynamic_cast<TTypeElement*>(FindByName(name));
}

bool TDynamicProperties::HasProperty(const std::string& name) { return FindByName(name) != nullptr; }

std::string TDynamicProperties::GetPropValue(const std::string& name) {
  TTypeElement* c = Child(name);
  return c ? c->GetAsString() : std::string();
}

// An existing element keeps its type and takes the text through SetAsString; a new name gets a
// text element.
void TDynamicProperties::SetPropValue(const std::string& name, const std::string& value) {
  if (TTypeElement* c = Child(name)) c->SetAsString(value);
  else SetNextElement(new TStringElement(name, value));
}

int32_t TDynamicProperties::GetPropInteger(const std::string& name) {
  TTypeElement* c = Child(name);
  return c ? c->GetAsInteger() : 0;
}

// The type is settled by the first write: after SetPropValue("A", "5"), a SetPropInteger("A", 7)
// still goes into the text element. Only a new name gets an integer element.
void TDynamicProperties::SetPropInteger(const std::string& name, int32_t value) {
  if (TTypeElement* c = Child(name)) {
    c->SetAsInteger(value);
    return;
  }
  auto* e = new TIntegerElement(value);
  // The constructor takes just the value, so the name is given here; without it Child could not
  // find the element again.
  e->SetName(name);
  SetNextElement(e);
}

// A missing name reads as false, so HasProperty is needed to tell it from a stored false.
bool TDynamicProperties::GetPropBoolean(const std::string& name) {
  TTypeElement* c = Child(name);
  return c && c->GetAsBoolean();
}

void TDynamicProperties::SetPropBoolean(const std::string& name, bool value) {
  if (TTypeElement* c = Child(name)) {
    c->SetAsBoolean(value);
    return;
  }
  auto* e = new TBooleanElement(value);
  e->SetName(name);
  SetNextElement(e);
}
