/*
 * These recursors do their work one element at a time: ProcessElement tests the element it is
 * given and then adds to a total, text, list or count, changes a property, frees children or runs
 * a groupper. Results build up in the recursor's own fields from call to call, so one instance
 * carries one running result. Elements that lack the named property or class are passed over
 * without an error. TLesniStringListElement is no recursor but an owner entity that answers
 * whether its current item is in a string list. RegisterForestRecursorClasses makes all these
 * classes known to the element registry.
 */
#include "forest/ForestRecursors.h"

#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "rtl/Text.h"

// The class info is a function-local static, built on the first call and shared afterwards. Its
// initialiser calls StaticClass of the base, so the base's info exists first whatever the order of
// calls.
const TClassInfo& TSumaPodleProperty::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSumaPodleProperty>("TSumaPodleProperty", &TRecursor::StaticClass(), "LesniRekurzory")
      .field("PropertaStr", &TSumaPodleProperty::PropertaStr)
      .field("Suma", &TSumaPodleProperty::Suma);
  return info;
}

void TSumaPodleProperty::ProcessElement(TElement* element) {
  if (element->HasProperty(PropertaStr)) Suma += StrToFloatLenient(element->GetPropValue(PropertaStr));
}

const TClassInfo& TSumVychovaDo40LET::StaticClass() {
  return rtl::PlainClassInfo<TSumVychovaDo40LET>("TSumVychovaDo40LET", TSumaPodleProperty::StaticClass(), "LesniRekurzory");
}

// Takes two fixed properties instead of PropertaStr. With VEK 40, TV_P 1.5 and PRO_P 0.5 the sum
// grows by 2.0; with VEK 41 it stays as it is.
void TSumVychovaDo40LET::ProcessElement(TElement* element) {
  // The limit includes 40. An element without VEK is left out, not taken as age 0.
  if (!element->HasProperty("VEK") || element->GetPropInteger("VEK") > 40) return;
  for (const char* p : {"TV_P", "PRO_P"})
    if (element->HasProperty(p)) Suma += StrToFloatLenient(element->GetPropValue(p));
}

const TClassInfo& TSumRetezecPodleProperty::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSumRetezecPodleProperty>("TSumRetezecPodleProperty", &TRecursor::StaticClass(), "LesniRekurzory")
      .field("PropertaStr", &TSumRetezecPodleProperty::PropertaStr)
      .field("Retezec", &TSumRetezecPodleProperty::Retezec)
      .field("Oddelovac", &TSumRetezecPodleProperty::Oddelovac);
  return info;
}

// Joins the distinct values in the order they are first met.
void TSumRetezecPodleProperty::ProcessElement(TElement* element) {
  if (!element->HasProperty(PropertaStr)) return;
  std::string v = element->GetPropValue(PropertaStr);
  // A flag, not an empty Retezec, marks the first value, because that value may itself be empty.
  // It then still counts as an entry, and a following "A" gives the separator and "A".
  if (first_) {
    Retezec = v;
    first_ = false;
    return;
  }
  // Separators on both sides make the search compare whole entries. With "," and "AB,C" the value
  // "A" is sought as ",A," in ",AB,C,", is not found and is appended.
  std::string all = Oddelovac + Retezec + Oddelovac;
  if (all.find(Oddelovac + v + Oddelovac) == std::string::npos) Retezec += Oddelovac + v;
}

const TClassInfo& TVytvorSeznamPodleProperty::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TVytvorSeznamPodleProperty>("TVytvorSeznamPodleProperty", &TRecursor::StaticClass(), "LesniRekurzory")
      .field("PropertaStr", &TVytvorSeznamPodleProperty::PropertaStr);
  return info;
}

// Collects the distinct integer values into the output, which has to be a TIntegerListElement;
// with another output, or none, nothing happens.
void TVytvorSeznamPodleProperty::ProcessElement(TElement* element) {
  auto* list = dynamic_cast<TIntegerListElement*>(GetOutput());
  if (!list || !element->HasProperty(PropertaStr)) return;
  int32_t v = element->GetPropInteger(PropertaStr);
  // Duplicates are judged by the integer, so the first element with a value also decides the name
  // of its item.
  if (list->Contains(v)) return;
  list->AddValue(v);
  // The item just added is taken to be the last one and is named by the property's text. The count
  // check keeps back() away from an empty list.
  if (list->GetCount() > 0) list->Items().back()->SetName(element->GetPropValue(PropertaStr));
}

const TClassInfo& TNastavHodnotuProperty::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNastavHodnotuProperty>("TNastavHodnotuProperty", &TRecursor::StaticClass(), "LesniRekurzory")
      .field("PropertaStr", &TNastavHodnotuProperty::PropertaStr)
      .field("HodnotaStr", &TNastavHodnotuProperty::HodnotaStr);
  return info;
}

// The value is passed as text whatever the property's type, and elements without the property stay
// untouched.
void TNastavHodnotuProperty::ProcessElement(TElement* element) {
  if (element->HasProperty(PropertaStr)) element->SetPropValue(PropertaStr, HodnotaStr);
}

const TClassInfo& TMazacTridy::StaticClass() {
  return rtl::PlainClassInfo<TMazacTridy>("TMazacTridy", TRecursor::StaticClass(), "LesniRekurzory");
}

// Frees the element's direct children that inherit from Trida, not the element itself. Without
// Trida nothing is freed.
void TMazacTridy::ProcessElement(TElement* element) {
  auto* entity = dynamic_cast<TEntity*>(element);
  if (!entity || !Trida) return;
  // Going from the end keeps the indexes still to be visited valid after a free. The bound is
  // tested again at each step in case one free shortens the list by more than one.
  for (int i = entity->GetCount() - 1; i >= 0; --i)
    if (i < entity->GetCount() && entity->Items()[i] && entity->Items()[i]->InheritsFrom(*Trida)) entity->FreeElementAt(i);
}

const TClassInfo& TPocetPrvku::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPocetPrvku>("TPocetPrvku", &TRecursor::StaticClass(), "LesniRekurzory")
      .field("pocetElement", &TPocetPrvku::pocetElement);
  return info;
}

void TPocetPrvku::ProcessElement(TElement* element) {
  if (Trida && element->InheritsFrom(*Trida)) ++pocetElement;
}

const TClassInfo& TPocetHolin::StaticClass() {
  return rtl::PlainClassInfo<TPocetHolin>("TPocetHolin", TPocetPrvku::StaticClass(), "LesniRekurzory");
}

// Counts only the elements of Trida that hold nothing: either they are no entity or their entity
// is empty. One child is enough to leave an element out.
void TPocetHolin::ProcessElement(TElement* element) {
  if (!Trida || !element->InheritsFrom(*Trida)) return;
  auto* entity = dynamic_cast<TEntity*>(element);
  if (!entity || entity->GetCount() == 0) ++pocetElement;
}

const TClassInfo& TPocetPrvkuVEntite::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPocetPrvkuVEntite>("TPocetPrvkuVEntite", &TRecursor::StaticClass(), "LesniRekurzory")
      .field("pocetElement", &TPocetPrvkuVEntite::pocetElement);
  return info;
}

// Counts matching owners, not elements, looking up two levels at most. An element with one owner
// of TridaVlastnika and another owner that is not, but has two such owners itself, adds 1 + 2 = 3.
void TPocetPrvkuVEntite::ProcessElement(TElement* element) {
  if (!Trida || !TridaVlastnika || !element->InheritsFrom(*Trida)) return;
  for (int i = 0; i < element->GetOwnersCount(); ++i) {
    TElement* owner = element->GetOwner(i);
    if (!owner) continue;
    if (owner->InheritsFrom(*TridaVlastnika)) {
      ++pocetElement;
      // A direct match ends the search on this branch, so the owners above it add nothing.
      continue;
    }
    for (int j = 0; j < owner->GetOwnersCount(); ++j)
      if (TElement* o = owner->GetOwner(j); o && o->InheritsFrom(*TridaVlastnika)) ++pocetElement;
  }
}

const TClassInfo& TRecurursivniGroupper::StaticClass() {
  return rtl::PlainClassInfo<TRecurursivniGroupper>("TRecurursivniGroupper", TRecursor::StaticClass(), "LesniRekurzory");
}

// The groupper is held by reference number and looked up at each use, so callers must expect null
// when the number leads to no TGroupper.
TGroupper* TRecurursivniGroupper::GetGroupper() { return dynamic_cast<TGroupper*>(TObject::FromRefNumber(groupper_)); }

// Replacing the groupper frees the previous one, so pointers to it must not be used afterwards.
// Null removes the groupper and leaves the number 0.
void TRecurursivniGroupper::SetGroupper(TGroupper* groupper) {
  TGroupper* old = GetGroupper();
  // This has to come before the free, or setting the same groupper again would free the object
  // about to be attached.
  if (old == groupper) return;
  if (old) FreeElement(old);
  groupper_ = groupper ? groupper->RefNumber() : 0;
  if (groupper) SetNextElement(groupper);
}

// Runs the groupper once for each entity met; the input must be set before Execute.
void TRecurursivniGroupper::ProcessElement(TElement* element) {
  TGroupper* groupper = GetGroupper();
  if (!groupper || !element->Is<TEntity>()) return;
  groupper->SetInput(element);
  groupper->Execute();
}

// ---------------------------------------------------------------- TLesniStringListElement

const TClassInfo& TLesniStringListElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TLesniStringListElement>("TLesniStringListElement", &TOwnerEntity::StaticClass(), "LesniRekurzory")
      .prop("StringListElement", &TLesniStringListElement::GetStringListElement, &TLesniStringListElement::SetStringListElement)
      .field("AktualniPolozka", &TLesniStringListElement::AktualniPolozka)
      .read("AktualniJeVSeznamu", &TLesniStringListElement::GetAktualniJeVSeznamu)
      .read("AktualniJeVSeznamuAMaAno", &TLesniStringListElement::GetAktualniJeVSeznamuAMaAno);
  return info;
}

TStringListElement* TLesniStringListElement::GetStringListElement() {
  return dynamic_cast<TStringListElement*>(TObject::FromRefNumber(list_));
}

// Unlike SetGroupper, this leaves the previous list in place and only moves the reference.
void TLesniStringListElement::SetStringListElement(TStringListElement* list) {
  list_ = list ? list->RefNumber() : 0;
  // A list that is already a child is not added a second time.
  if (list && IndexOf(list) < 0) SetNextElement(list);
}

bool TLesniStringListElement::GetAktualniJeVSeznamu() {
  TStringListElement* list = GetStringListElement();
  return list && list->FindItem(AktualniPolozka) != nullptr;
}

// Reading this property also changes AktualniPolozka to upper case, even when there is no list.
// Item names are compared as stored, so one with lower-case letters does not match.
bool TLesniStringListElement::GetAktualniJeVSeznamuAMaAno() {
  AktualniPolozka = rtl::AnsiUpperCase(AktualniPolozka);
  TStringListElement* list = GetStringListElement();
  if (!list) return false;
  for (TElement* e : list->Items())
    if (auto* item = dynamic_cast<TStringElement*>(e); item && item->GetName() == AktualniPolozka)
      if (item->GetValue() == "ANO") return true;
  return false;
}

void RegisterForestRecursorClasses() {
  for (const TClassInfo* c :
       {&TSumaPodleProperty::StaticClass(), &TSumVychovaDo40LET::StaticClass(), &TSumRetezecPodleProperty::StaticClass(),
        &TVytvorSeznamPodleProperty::StaticClass(), &TNastavHodnotuProperty::StaticClass(), &TMazacTridy::StaticClass(),
        &TPocetPrvku::StaticClass(), &TPocetHolin::StaticClass(), &TPocetPrvkuVEntite::StaticClass(),
        &TLesniStringListElement::StaticClass()})
    RegisterElementClass(*c);
  RegisterElementClass(TRecurursivniGroupper::StaticClass());
}
