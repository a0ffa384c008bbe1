#include "forest/PropertyDescriptors.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <typeinfo>

#include "framework/NerionClasses.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

int LastFrameworkPropertyIndex() {
  static const int index = TEntity::StaticClass().IndexOfProp("LastIndex");
  return index;
}

const TClassInfo& TVlastnosti::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TVlastnosti>("TVlastnosti", &TOwnerEntity::StaticClass(), "Vlastnosti")
      .field("UklBarva", &TVlastnosti::UklBarva)
      .read("barva_cis", &TVlastnosti::GetBarvaCis);
  return info;
}

int32_t TVlastnosti::GetBarvaCis() { return ColorToBarvaCis(UklBarva); }

const TClassInfo& TVlastnostiMN::StaticClass() {
  return rtl::PlainClassInfo<TVlastnostiMN>("TVlastnostiMN", TLesniMnozina::StaticClass(), "Vlastnosti");
}

TVlastnostiMN::TVlastnostiMN() {
  SetElementClass(TVlastnosti::StaticClass());
  PredponaName = "VLAS";
}

namespace {
void TellOwner(TElement* owner) {
  if (auto* o = owner ? owner->As<TObecnyLesniPrvek>() : nullptr) o->NoteDescriptorsAdded();
}
}  // namespace

void TVlastnostiMN::SetOwner(int index, TElement* owner) {
  TLesniMnozina::SetOwner(index, owner);
  TellOwner(owner);
}

void TVlastnostiMN::AddOwner(TElement* owner) {
  TLesniMnozina::AddOwner(owner);
  TellOwner(owner);
}

bool TVlastnosti::IsNamedSlow(std::string_view name) { return rtl::AnsiSameText(GetName(), name); }

bool TVlastnosti::IsNamedSlow(std::string_view prefix, std::string_view tail) {
  std::string name(prefix);
  name.append(1, ' ').append(tail);
  return IsNamedSlow(name);
}

void TVlastnosti::SetName(const std::string& name) {
  TOwnerEntity::SetName(name);
  for (TElement* o : owners_.List())
    if (auto* list = o ? o->As<TVlastnostiMN>() : nullptr) list->NoteRenamed();
}

void TVlastnostiMN::AddDescriptors(const std::vector<std::string>& propNames) {
  const bool empty = Items().empty();
  AddNewElements(propNames);  // adds no name already present
  if (empty) distinct_ = true;
}

void TVlastnostiMN::SetNextElement(TElement* element) {
  distinct_ = false;
  TLesniMnozina::SetNextElement(element);
}

void TVlastnostiMN::InsertElement(int index, TElement* element) {
  distinct_ = false;
  TLesniMnozina::InsertElement(index, element);
}

void TVlastnostiMN::PutElement(int index, TElement* element) {
  distinct_ = false;
  TLesniMnozina::PutElement(index, element);
}

void TVlastnostiMN::LoadFromReader(TReader& reader, TEntity* loaded) {
  distinct_ = false;
  TLesniMnozina::LoadFromReader(reader, loaded);
  distinct_ = false;
}

namespace {

// Where a property's descriptor stood in the last list it was found in, by
// the property name's text (letters of either case alike): lists made for
// the same class hold their descriptors in the same order. Only a hint: the
// descriptor there must bear the name, in a list whose names are distinct.
size_t& DescriptorPlace(std::string_view propName) {
  constexpr size_t kPlaces = 1024;
  thread_local std::vector<size_t> places(kPlaces, SIZE_MAX);
  uint32_t h = 2166136261u;
  for (unsigned char c : propName) h = (h ^ (c >= 'a' && c <= 'z' ? c - 32 : c)) * 16777619u;
  return places[h % kPlaces];
}

}  // namespace

TVlastnosti* TVlastnostiMN::Descriptor(const std::string& propName) {
  const auto& items = Items();
  size_t* place = nullptr;
  if (distinct_) {
    // The only descriptor of the name, when it stands where one stood before.
    place = &DescriptorPlace(propName);
    if (*place < items.size()) {
      TElement* e = items[*place];
      if (e && typeid(*e) == typeid(TVlastnosti) && static_cast<TVlastnosti*>(e)->IsNamed(PredponaName, propName)) {
        SetAktualniPrvekBezJmena(e);
        return static_cast<TVlastnosti*>(e);
      }
    }
  }
  // SetJmenoAktualnihoPrvku(UpperCase(propName)) and the current element,
  // without a copy of every descriptor's name.
  // The name is compared without regard to case, so it is not upper-cased
  // here; a descriptor's name is compared in its two parts, the prefix and
  // the property name, and put together only for other elements.
  static thread_local std::string wanted;
  bool wantedMade = false;
  TElement* found = nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    TElement* e = items[i];
    if (!e) continue;
    bool same;
    if (typeid(*e) == typeid(TVlastnosti)) {
      same = static_cast<TVlastnosti*>(e)->IsNamed(PredponaName, propName);
    } else {
      if (!wantedMade) {
        wanted.assign(PredponaName).append(1, ' ').append(propName);
        wantedMade = true;
      }
      same = rtl::AnsiSameText(e->GetName(), wanted);
    }
    if (same) {
      found = e;
      if (place) *place = i;
      break;
    }
  }
  SetAktualniPrvekBezJmena(found);
  if (found && typeid(*found) == typeid(TVlastnosti)) return static_cast<TVlastnosti*>(found);
  return dynamic_cast<TVlastnosti*>(found);
}

const TClassInfo& TVlastnostiSloupcu::StaticClass() {
  return rtl::PlainClassInfo<TVlastnostiSloupcu>("TVlastnostiSloupcu", TOwnerEntity::StaticClass(), "Vlastnosti");
}

const TClassInfo& TVlastnostiSloupcuMN::StaticClass() {
  return rtl::PlainClassInfo<TVlastnostiSloupcuMN>("TVlastnostiSloupcuMN", TLesniMnozina::StaticClass(), "Vlastnosti");
}

TVlastnostiSloupcuMN::TVlastnostiSloupcuMN() {
  SetElementClass(TVlastnostiSloupcu::StaticClass());
  PredponaName = "SLOUP";
}

TVlastnostiSloupcuMN* TVlastnostiSloupcuMN::CreateForClass(const TClassInfo& elementClass) {
  auto* set = new TVlastnostiSloupcuMN;
  // The class's published list is read from the class itself; no instance is needed.
  const auto& props = elementClass.Props;
  int32_t column = 0;
  for (size_t i = LastFrameworkPropertyIndex() + 1; i < props.size(); ++i) {
    set->SetNovyPrvekVzdy(props[i].Name);
    auto* c = dynamic_cast<TVlastnostiSloupcu*>(set->GetAktualniPrvek());
    if (!c) continue;
    c->Caption = props[i].Name;
    c->PropertyName = props[i].Name;
    c->ColumnIndex = column++;
    c->PropertyIndex = static_cast<int32_t>(i);
    c->Width = 80;
    c->Visible = true;
    c->Alignment = naLevo;
  }
  return set;
}

void TVlastnostiSloupcuMN::NumberVisibleColumns() {
  int32_t n = 0;
  for (TElement* e : Prvky()) {
    auto* c = static_cast<TVlastnostiSloupcu*>(e);
    c->ColumnIndex = c->Visible ? n++ : -1;
  }
  VisibleCount = n;
}

int32_t ColorToBarvaCis(TColor colour) {
  switch (colour) {
    case clInfoBk: return 0;
    case clWhite: return 1;
    case clYellow: return 2;
    case clAqua: return 5;
    default: return -1;
  }
}

TColor BarvaCisToColor(int32_t number) {
  switch (number) {
    case 0: return clInfoBk;
    case 1: return clWhite;
    case 2: return clYellow;
    case 5: return clAqua;
    default: return kColourNoDescriptor;
  }
}

bool IsModraBarva(TColor colour) {
  if (colour == clAqua) return true;
  if (colour == clYellow || colour == clWhite || colour == clInfoBk || colour == kColourNoDescriptor) return false;
  rtl::ShowMessage("To je ale divná barva políčka.");
  return false;
}

bool IsRecomputableColour(TColor colour) {
  if (colour == clYellow || colour == clWhite || colour == clInfoBk) return true;
  if (colour == clAqua || colour == kColourNoDescriptor) return false;
  rtl::ShowMessage("To je ale divná barva políčka.");
  return false;
}

void ResetListColours(TVlastnostiMN* list) {
  if (!list) return;
  for (TElement* e : list->Prvky()) static_cast<TVlastnosti*>(e)->UklBarva = kColourDefault;
}
