/*
 * Keeps run-time descriptions of classes in a registry sorted by name, and uses them to find,
 * create and copy objects. A record holds a class description with its property count, and its
 * index-based queries rest on one bounds check in PropInfo. The instance variant adds a live
 * object, so the same indexes can read, write and copy actual values. Registration and lookup
 * share one sorted search by name, and the free functions at the end work on a single process-wide
 * registry. While a copy is made, a nesting counter tells other code that stored values are being
 * read.
 */
#include "framework/NerionClasses.h"

#include "framework/PropertyAccess.h"
#include "framework/StoredValues.h"
#include "rtl/Text.h"

// ---------------------------------------------------------------- TNerionClassProperty

const TClassInfo& TNerionClassProperty::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNerionClassProperty>("TNerionClassProperty", &TNameElement::StaticClass(), "NerionClasses")
      .field("PropIndex", &TNerionClassProperty::PropIndex)
      .read("TypeKind", &TNerionClassProperty::GetTypeKind)
      .field("LostTypeKind", &TNerionClassProperty::LostTypeKind)
      .field("LostProperty", &TNerionClassProperty::LostProperty)
      .field("TypeMishmash", &TNerionClassProperty::TypeMishmash);
  return info;
}

// A lost property answers with the kind recorded in itself. Otherwise the kind is looked up in
// OfClass, and a missing class or an index outside its Props gives 0.
int32_t TNerionClassProperty::GetTypeKind() {
  if (LostProperty) return LostTypeKind;
  if (!OfClass || PropIndex < 0 || PropIndex >= static_cast<int>(OfClass->Props.size())) return 0;
  return OfClass->Props[PropIndex].Kind;
}

// ---------------------------------------------------------------- TNerionClass

const TClassInfo& TNerionClass::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNerionClass>("TNerionClass", &TOwnerEntity::StaticClass(), "NerionClasses")
      .read("ElementClassName", &TNerionClass::GetElementClassName)
      .read("AncestorClassName", &TNerionClass::GetAncestorClassName)
      .read("PropCount", &TNerionClass::GetPropCount)
      .read("UnitName", &TNerionClass::GetUnitName);
  return info;
}

// The count is cached here and bounds PropInfo and the loops below, so a null class makes them
// find nothing. The name is left alone in that case and may still be that of an earlier class.
void TNerionClass::SetElementClass(const TClassInfo* cls) {
  cls_ = cls;
  propCount_ = cls ? static_cast<int32_t>(cls->Props.size()) : 0;
  if (cls) SetName(cls->Name);
}

std::string TNerionClass::GetElementClassName() { return cls_ ? cls_->Name : std::string(); }
std::string TNerionClass::GetAncestorClassName() { return cls_ && cls_->Parent ? cls_->Parent->Name : std::string(); }
std::string TNerionClass::GetUnitName() { return cls_ ? cls_->UnitName : std::string(); }

// The pointer leads into the class description itself, so callers must not free it. Null means no
// class or an index outside 0 to propCount_ - 1.
const TPropInfo* TNerionClass::PropInfo(int index) {
  if (!cls_ || index < 0 || index >= propCount_) return nullptr;
  return &cls_->Props[index];
}

// With no object at hand only the declared flag can be judged. An unknown index counts as stored
// here, while TNerionInstance answers false for it.
bool TNerionClass::IsPropStored(int index) {
  const TPropInfo* p = PropInfo(index);
  if (!p) return true;
  return p->StoredFlag != rtl::Stored::Never;
}

void TNerionClass::ListProperties() {
  // Clearing first keeps a repeated call from listing the properties twice. With no class the
  // count is 0, so cls_ is not dereferenced in the loop.
  FreeAll();
  for (int i = 0; i < propCount_; ++i) {
    auto* p = new TNerionClassProperty;
    p->SetName(cls_->Props[i].Name);
    p->PropIndex = i;
    p->OfClass = cls_;
    SetNextElement(p);
  }
}

namespace {

// An empty text passes as plain. The ranges are spelled out so that accented letters fail whatever
// the locale, which sends them to the collation.
bool IsPlainName(std::string_view text) {
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

// Letters, digits and '_' are never ignored by the collation and each has its
// own weight regardless of case (the Czech "ch" included, whatever its case),
// so for such names only their case-blind letters decide.
bool SamePropName(std::string_view stored, std::string_view name) {
  if (IsPlainName(stored) && IsPlainName(name)) return rtl::SameText(stored, name);
  return rtl::AnsiCompareText(stored, name) == 0;
}

// Gives the same matches as SamePropName but tests the searched name only once, before the loop. A
// stored name that is not plain still needs the collation, even against a plain one. The first
// match wins, and -1 means no class or no match.
int TNerionClass::IndexOfProp(const std::string& name) {
  if (!cls_) return -1;
  if (IsPlainName(name)) {
    for (int i = 0; i < propCount_; ++i) {
      const std::string& stored = cls_->Props[i].Name;
      if (IsPlainName(stored) ? rtl::SameText(stored, name) : rtl::AnsiCompareText(stored, name) == 0) return i;
    }
    return -1;
  }
  for (int i = 0; i < propCount_; ++i)
    if (rtl::AnsiCompareText(cls_->Props[i].Name, name) == 0) return i;
  return -1;
}

std::string TNerionClass::GetPropName(int index) {
  const TPropInfo* p = PropInfo(index);
  return p ? p->Name : std::string();
}

rtl::TypeKind TNerionClass::GetPropertyKind(int index) {
  const TPropInfo* p = PropInfo(index);
  return p ? p->Kind : rtl::tkUnknown;
}

// An invalid index answers true, so a caller that skips such properties skips it too.
bool TNerionClass::IsReadOrWriteOnly(int index) {
  const TPropInfo* p = PropInfo(index);
  return !p || !p->Readable() || !p->Writable();
}

const TClassInfo* TNerionClass::GetPropClass(int index) {
  const TPropInfo* p = PropInfo(index);
  return p && p->Kind == rtl::tkClass ? p->PropClass() : nullptr;
}

// ---------------------------------------------------------------- TNerionInstance

const TClassInfo& TNerionInstance::StaticClass() {
  return rtl::PlainClassInfo<TNerionInstance>("TNerionInstance", TNerionClass::StaticClass(), "NerionClasses");
}

void TNerionInstance::SetObject(TObject* object) {
  // The class follows the object's run-time type, so both must change together: PropInfo indexes
  // the class while the getters and setters use the object.
  object_ = object;
  SetElementClass(object ? &object->ClassType() : nullptr);
}

bool TNerionInstance::IsPropStored(int index) {
  const TPropInfo* p = PropInfo(index);
  if (!p || !object_) return false;
  return p->IsStoredFor(*object_);
}

// On false the caller's value is left untouched. The listed kinds must stay the same as in
// SetPropValue, or a value could be read but not written back.
bool TNerionInstance::GetPropValue(int index, rtl::PropValue& value) {
  const TPropInfo* p = PropInfo(index);
  if (!p || !object_ || !p->Readable()) return false;
  switch (p->Kind) {
    case rtl::tkInteger: case rtl::tkChar: case rtl::tkEnumeration: case rtl::tkSet: case rtl::tkClass:
    case rtl::tkWChar: case rtl::tkFloat: case rtl::tkString: case rtl::tkLString: case rtl::tkWString:
    case rtl::tkMethod: case rtl::tkVariant: case rtl::tkInt64:
      value = p->Get(*object_);
      return true;
    default:
      return false;
  }
}

void TNerionInstance::SetPropValue(int index, const rtl::PropValue& value) {
  const TPropInfo* p = PropInfo(index);
  // A bad index, a missing object or a read-only property is passed over silently, so callers get
  // no sign that nothing was written.
  if (!p || !object_ || !p->Writable()) return;
  switch (p->Kind) {
    case rtl::tkInteger: case rtl::tkChar: case rtl::tkEnumeration: case rtl::tkSet: case rtl::tkClass:
    case rtl::tkWChar: case rtl::tkFloat: case rtl::tkString: case rtl::tkLString: case rtl::tkWString:
    case rtl::tkMethod: case rtl::tkVariant: case rtl::tkInt64:
      p->Set(*object_, value);
      break;
    default:
      break;
  }
}

namespace {
// A counter rather than a flag, so scopes can nest: two open scopes give 2, and closing the inner
// one leaves 1, which still reads as active.
int storedValuesDepth = 0;
}  // namespace

TStoredValuesScope::TStoredValuesScope() { ++storedValuesDepth; }
TStoredValuesScope::~TStoredValuesScope() { --storedValuesDepth; }
bool ReadingStoredValues() { return storedValuesDepth > 0; }

TObject* TNerionInstance::CreateCopy() {
  if (!object_) return nullptr;
  // Opened before Create, so constructor, getters and setters all run with ReadingStoredValues()
  // true. The destructor lowers the count on each way out, exceptions included.
  TStoredValuesScope storedValues;
  TObject* copy = object_->ClassType().Create();
  if (!copy) return nullptr;
  for (int i = 0; i < propCount_; ++i) {
    const TPropInfo* p = PropInfo(i);
    // Properties skipped here keep the value that Create gave them, as do those of kinds outside
    // the test below. That test relies on the order of the kinds in their enumeration.
    if (!p->Readable() || !p->Writable() || !p->IsStoredFor(*object_)) continue;
    if ((p->Kind >= rtl::tkInteger && p->Kind <= rtl::tkVariant) || p->Kind == rtl::tkInt64)
      p->Set(*copy, p->Get(*object_));
  }
  return copy;
}

// ---------------------------------------------------------------- TNerionClasses

const TClassInfo& TNerionClasses::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNerionClasses>("TNerionClasses", &TOwnerEntity::StaticClass(), "NerionClasses")
      .field("ShowProperties", &TNerionClasses::ShowProperties)
      .prop("SortByName", &TNerionClasses::GetSortByName, &TNerionClasses::SetSortByName);
  return info;
}

void TNerionClasses::AddClassRecord(TNerionClass* record) {
  if (!record) return;
  int insertAt = -1;
  // Only the insertion place is used and the search result is ignored, so a name already present
  // gets a further record. A place below zero appends.
  SortedIndexOfName(*this, record->GetName(), insertAt);
  if (insertAt < 0) SetNextElement(record);
  else InsertElement(insertAt, record);
  // IDs follow the order of adding, not the sorted position, so a later insertion in front does
  // not change them.
  record->ID = counter_++;
}

TNerionClass* TNerionClasses::RegisterClass(const TClassInfo& cls) {
  auto* record = new TNerionClass(cls);
  // ShowProperties is read at this moment only; switching it later does not touch records already
  // made.
  if (ShowProperties) record->ListProperties();
  AddClassRecord(record);
  return record;
}

TNerionClass* TNerionClasses::FindClassRecord(const std::string& name) {
  int insertAt = -1;
  int i = SortedIndexOfName(*this, name, insertAt);
  return i < 0 ? nullptr : dynamic_cast<TNerionClass*>(Items()[i]);
}

const TClassInfo* TNerionClasses::FindClass(const std::string& name) {
  TNerionClass* r = FindClassRecord(name);
  return r ? r->ElementClass() : nullptr;
}

const TClassInfo& TNerionClasses::GetClass(const std::string& name) {
  const TClassInfo* c = FindClass(name);
  if (!c) throw EClassNotFound("Nerion nenašel třídu " + name);
  return *c;
}

// ---------------------------------------------------------------- globals

TNerionClasses& GlobalClassRegistry() {
  // The registry lives for the whole process: a holder that is never freed
  // keeps it, so a world that takes it in only shares it.
  static TNerionClasses* registry = [] {
    auto* r = new TNerionClasses;
    // Set before the registry is handed out, since RegisterClass looks at it for each new record.
    r->ShowProperties = true;
    r->SetName("ObjectClasses");
    auto* anchor = new TEntity;
    anchor->SetNextElement(r);
    return r;
  }();
  return *registry;
}

// The registry is built on first use, so registration may come before any other call.
void RegisterElementClass(const TClassInfo& cls) { GlobalClassRegistry().RegisterClass(cls); }

const TClassInfo* FindElementClass(const std::string& className) {
  return GlobalClassRegistry().FindClass(className);
}

const TClassInfo& RequireElementClass(const std::string& className) {
  return GlobalClassRegistry().GetClass(className);
}

// The copy has the element's run-time class, not just TElement. The temporary instance merely
// wraps the original, and the returned object is left to the caller.
TElement* CloneElement(TElement* element) {
  if (!element) return nullptr;
  TNerionInstance inst;
  inst.SetObject(element);
  return dynamic_cast<TElement*>(inst.CreateCopy());
}

// An unknown name gives null here, where RequireElementClass throws.
TElement* CreateElementByName(const std::string& className) {
  const TClassInfo* c = FindElementClass(className);
  return c ? dynamic_cast<TElement*>(c->Create()) : nullptr;
}
