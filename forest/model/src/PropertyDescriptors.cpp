#include "forest/PropertyDescriptors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include <typeinfo>

#include "ElementStorage.h"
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

void* TVlastnosti::operator new(std::size_t size) { return element_storage::Take(size); }

void TVlastnosti::operator delete(void* p, std::size_t size) noexcept { element_storage::Give(p, size); }

const TClassInfo& TVlastnostiMN::StaticClass() {
  return rtl::PlainClassInfo<TVlastnostiMN>("TVlastnostiMN", TLesniMnozina::StaticClass(), "Vlastnosti");
}

namespace {
// The prefix of the descriptors' names.
const char* const kDescriptorPrefix = "VLAS";
}  // namespace

TVlastnostiMN::TVlastnostiMN() {
  SetElementClass(TVlastnosti::StaticClass());
  PredponaName = kDescriptorPrefix;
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

int32_t TVlastnosti::GetSize() {
  return TEntity::GetSize() + (HasName() ? static_cast<int32_t>(OwnName().size()) + 1 : 0);
}

void TVlastnosti::SetName(const std::string& name) {
  // The name may be the held one itself: a layout's names stay where they
  // are. The lists holding the descriptor learn of the new name (their
  // names are no longer a layout's alone).
  shared_ = nullptr;
  TOwnerEntity::SetName(name);
}

namespace {

// Byte equality of two short texts (names), compared in place.
inline bool SameShortBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Whether the element is a descriptor, told first by its type's identity.
inline bool IsPlainDescriptor(TElement* e) {
  const std::type_info& type = typeid(*e);
  return &type == &typeid(TVlastnosti) || type == typeid(TVlastnosti);
}

}  // namespace

// The descriptor names made for one set of property names under one prefix,
// and where each property name stands among them. Layouts are made once per
// set of names and kept for the program's life.
struct TDescriptorLayout {
  std::string Prefix;
  std::vector<std::string> Props;
  std::vector<std::string> Names;  // Prefix, a blank, the property name
  bool Distinct = true;            // no two names the same, case aside
  bool Ascii = true;               // the names hold ASCII characters only
  std::vector<int32_t> Slots;      // open addressing by ASCII-folded name: index into Props, -1 free

  // The length and three letters (ASCII letters of either case alike).
  static uint32_t Hash(std::string_view name) {
    if (name.empty()) return 0;
    auto fold = [](unsigned char c) -> uint32_t { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    return static_cast<uint32_t>(name.size()) * 2654435761u ^ fold(name[0]) * 40503u ^
           fold(name[name.size() / 2]) * 9973u ^ fold(name.back()) * 131u;
  }
  static bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
      if (c >= 0x80) return false;
    return true;
  }

  TDescriptorLayout(const std::string& prefix, const std::vector<std::string>& props) : Prefix(prefix), Props(props) {
    Names.reserve(props.size());
    for (const std::string& p : props) Names.emplace_back(prefix).append(1, ' ').append(p);
    for (const std::string& n : Names) Ascii = Ascii && IsAscii(n);
    for (size_t i = 0; i < Names.size() && Distinct; ++i)
      for (size_t j = 0; j < i; ++j)
        if (rtl::AnsiSameText(Names[i], Names[j])) {
          Distinct = false;
          break;
        }
    size_t size = 8;
    while (size < 2 * props.size()) size *= 2;
    Slots.assign(size, -1);
    for (size_t i = 0; i < props.size(); ++i) {
      size_t s = Hash(props[i]) & (size - 1);
      while (Slots[s] >= 0) s = (s + 1) & (size - 1);
      Slots[s] = static_cast<int32_t>(i);
    }
  }

  // The first position of a property name equal to `prop` (ASCII letters of
  // either case alike), -1 when none.
  int Find(std::string_view prop) const {
    const size_t mask = Slots.size() - 1;
    for (size_t s = Hash(prop) & mask; Slots[s] >= 0; s = (s + 1) & mask) {
      const std::string& p = Props[Slots[s]];
      if (p.size() == prop.size() && (SameShortBytes(p, prop) || rtl::SameText(p, prop))) return Slots[s];
    }
    return -1;
  }
};

namespace {

// The layout of these names under this prefix: remembered per thread by the
// list's address (checked by its contents), kept for all threads by contents.
// Names kept for the program's life where they are (`kept`) are known by
// their address once a layout was made of them there.
const TDescriptorLayout& LayoutOf(const std::string& prefix, const std::vector<std::string>& props, bool kept) {
  struct Memo {
    const std::vector<std::string>* props = nullptr;
    const TDescriptorLayout* layout = nullptr;
    bool kept = false;
  };
  thread_local Memo memo[64];
  Memo& m = memo[(reinterpret_cast<uintptr_t>(&props) >> 4) & 63];
  if (m.props == &props && m.layout->Prefix == prefix && ((kept && m.kept) || m.layout->Props == props))
    return *m.layout;
  static std::mutex guard;
  static std::map<std::pair<std::string, std::vector<std::string>>, std::unique_ptr<TDescriptorLayout>> layouts;
  std::lock_guard<std::mutex> lock(guard);
  auto& slot = layouts[{prefix, props}];
  if (!slot) slot = std::make_unique<TDescriptorLayout>(prefix, props);
  m = {&props, slot.get(), kept};
  return *slot;
}

}  // namespace

void TVlastnostiMN::AddDescriptors(const std::vector<std::string>& propNames, bool namesKept) {
  const bool empty = Items().empty();
  if (empty && !NechavatJenJedenPrvek && &ElementClass() == &TVlastnosti::StaticClass()) {
    // An empty list gets the names at once when no two are the same.
    const TDescriptorLayout& layout = LayoutOf(PredponaName, propNames, namesKept);
    if (layout.Distinct) {
      // What AddNewDistinctElements does, the descriptors made when first
      // asked for (MakePendingItems), the last one current.
      CreateList();
      if (!layout.Names.empty()) {
        JmenoStarehoPrvku = layout.Props.back();  // the last name without the prefix and blank
        pendingCurrent_ = static_cast<int32_t>(layout.Names.size()) - 1;
        SetItemsPending();
      }
      distinct_ = true;
      layout_ = &layout;
      return;
    }
  }
  AddNewElements(propNames);  // adds no name already present
  if (empty) distinct_ = true;
  layout_ = nullptr;  // the names are no longer those of a layout alone
}

const TDescriptorLayout* TVlastnostiMN::UnmadeLayoutOf(const std::vector<std::string>& propNames, bool namesKept) {
  // As AddDescriptors takes the names in a new list (empty, of descriptors,
  // keeping more than one).
  static const std::string kPrefix = kDescriptorPrefix;
  if (propNames.empty()) return nullptr;
  const TDescriptorLayout& layout = LayoutOf(kPrefix, propNames, namesKept);
  return layout.Distinct ? &layout : nullptr;
}

void TVlastnostiMN::TakeColours(const TDescriptorColours& colours) {
  const TDescriptorLayout& layout = colours.Layout();
  if (HoldsUnmade(layout)) {
    if (!colours.AllDefault()) {
      const size_t count = layout.Names.size();
      pendingColours_ = std::make_unique<TColor[]>(count);
      for (size_t i = 0; i < count; ++i) pendingColours_[i] = colours.Colour(static_cast<int>(i));
    } else {
      pendingColours_.reset();
    }
    pendingCurrent_ = colours.Current();
    return;
  }
  // A list made by other names: each colour set by its name, the current
  // descriptor found by its name.
  for (int i = 0; i < colours.Count(); ++i) SetColour(layout.Props[static_cast<size_t>(i)], colours.Colour(i));
  const int current = colours.Current();
  MakeCurrent(current >= 0 ? Lookup(layout.Props[static_cast<size_t>(current)]) : nullptr);
}

bool TVlastnostiMN::HasColour(TColor colour) {
  if (ItemsPending()) {
    if (!pendingColours_) return colour == kColourDefault;
    const size_t count = layout_->Names.size();
    return std::find(pendingColours_.get(), pendingColours_.get() + count, colour) != pendingColours_.get() + count;
  }
  for (TElement* e : Prvky())
    if (static_cast<TVlastnosti*>(e)->UklBarva == colour) return true;
  return false;
}

void TVlastnostiMN::ResetColours() {
  if (ItemsPending()) {
    pendingColours_.reset();
    return;
  }
  for (TElement* e : Prvky()) static_cast<TVlastnosti*>(e)->UklBarva = kColourDefault;
}

void TVlastnostiMN::MakePendingItems() {
  TLesniMnozina::MakePendingItems();
  // Without a class or owners to ask: the list was empty, and nothing was
  // added since (any addition makes them first).
  const TDescriptorLayout& layout = *layout_;
  TElementList& items = MutableItems();
  const size_t first = items.size();
  items.reserve(first + layout.Names.size());
  for (size_t i = 0; i < layout.Names.size(); ++i) {
    auto* d = new TVlastnosti(&layout.Names[i]);
    if (pendingColours_) d->UklBarva = pendingColours_[i];
    d->AddOwner(this);
    items.push_back(d);
  }
  pendingColours_.reset();
  ItemsChanged();
  SetAktualniPrvekBezJmena(pendingCurrent_ >= 0 ? items[first + static_cast<size_t>(pendingCurrent_)] : nullptr);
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

TElement* TVlastnostiMN::Lookup(std::string_view propName) {
  const auto& items = Items();
  size_t* place = nullptr;
  if (const TDescriptorLayout* layout = Layout()) {
    // Where the list's own names put it. Its name exactly as made there (the
    // prefix, a blank and the property name, differing from propName in the
    // case of ASCII letters only) makes it the only one of the name.
    const int at = PlaceOf(*layout, propName);
    if (at >= 0) {
      if (TVlastnosti* d = DescriptorAt(*layout, at)) return d;
    } else if (at == kNoDescriptor) {
      // Nothing was added since the layout's names (any addition, load or
      // rename clears distinct_ or layout_), and none of them is the name.
      return nullptr;
    }
  } else if (distinct_ && !layout_) {
    // The only descriptor of the name, when it stands where one stood before.
    place = &DescriptorPlace(propName);
    if (*place < items.size()) {
      TElement* e = items[*place];
      if (e && IsPlainDescriptor(e) && static_cast<TVlastnosti*>(e)->IsNamed(PredponaName, propName))
        return e;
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
    if (IsPlainDescriptor(e)) {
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
  return found;
}

const TDescriptorLayout* TVlastnostiMN::Layout() const {
  return distinct_ && layout_ && SameShortBytes(PredponaName, layout_->Prefix) ? layout_ : nullptr;
}

int TVlastnostiMN::PlaceOf(const TDescriptorLayout& layout, std::string_view propName) {
  // As Lookup tells it from the layout's names.
  const int i = layout.Find(propName);
  if (i >= 0) return i;
  return layout.Ascii && TDescriptorLayout::IsAscii(propName) ? kNoDescriptor : kAskLookup;
}

TVlastnosti* TVlastnostiMN::DescriptorAt(const TDescriptorLayout& layout, int place) {
  const auto& items = Items();
  if (place < 0 || static_cast<size_t>(place) >= items.size()) return nullptr;
  TElement* e = items[place];
  if (e && IsPlainDescriptor(e) && static_cast<TVlastnosti*>(e)->HasExactName(layout.Names[place]))
    return static_cast<TVlastnosti*>(e);
  return nullptr;
}

bool TVlastnostiMN::ReadColourAt(const TDescriptorLayout& layout, int place, TColor& colour) {
  if (HoldsUnmade(layout)) {
    // The descriptors are the layout's names as made, each at its place.
    if (place < 0 || static_cast<size_t>(place) >= layout.Names.size()) return false;
    colour = pendingColours_ ? pendingColours_[static_cast<size_t>(place)] : kColourDefault;
    return true;
  }
  TVlastnosti* d = DescriptorAt(layout, place);
  if (d) colour = d->UklBarva;
  return d != nullptr;
}

bool TVlastnostiMN::SetColourAt(const TDescriptorLayout& layout, int place, TColor colour) {
  if (HoldsUnmade(layout)) {
    const size_t count = layout.Names.size();
    if (place < 0 || static_cast<size_t>(place) >= count) return false;
    if (!pendingColours_) {
      // Most descriptors keep the default colour: none are kept until one differs.
      if (colour == kColourDefault) return true;
      pendingColours_ = std::make_unique<TColor[]>(count);
      std::fill_n(pendingColours_.get(), count, kColourDefault);
    }
    pendingColours_[static_cast<size_t>(place)] = colour;
    return true;
  }
  TVlastnosti* d = DescriptorAt(layout, place);
  if (d) d->UklBarva = colour;
  return d != nullptr;
}

void TVlastnostiMN::MakeCurrentAt(const TDescriptorLayout& layout, int place) {
  if (HoldsUnmade(layout)) {
    pendingCurrent_ = place >= 0 && static_cast<size_t>(place) < layout.Names.size() ? place : -1;
    return;
  }
  MakeCurrent(DescriptorAt(layout, place));
}

void TVlastnostiMN::MakeCurrent(TElement* found) {
  if (ItemsPending()) {
    if (!found) {
      pendingCurrent_ = -1;
      return;
    }
    MakePendingItems();
  }
  SetAktualniPrvekBezJmena(found);
}

template <class AtPlace, class AtDescriptor>
bool TVlastnostiMN::ReachColour(std::string_view propName, AtPlace&& atPlace, AtDescriptor&& atDescriptor) {
  if (ItemsPending())
    if (const TDescriptorLayout* layout = Layout()) {
      // What Lookup finds through the layout, without the descriptors made.
      const int at = PlaceOf(*layout, propName);
      if (at != kAskLookup) {
        MakeCurrentAt(*layout, at);
        return at >= 0 && atPlace(*layout, at);
      }
    }
  TVlastnosti* d = Descriptor(propName);
  if (d) atDescriptor(*d);
  return d != nullptr;
}

bool TVlastnostiMN::ReadMark(std::string_view propName, int32_t& mark) {
  return ReachColour(
      propName,
      [&](const TDescriptorLayout& layout, int at) {
        // Descriptors held unmade have no mark yet.
        mark = 0;
        return at >= 0 && static_cast<size_t>(at) < layout.Names.size();
      },
      [&](TVlastnosti& d) { mark = d.Mark; });
}

bool TVlastnostiMN::ReadColour(std::string_view propName, TColor& colour) {
  return ReachColour(
      propName, [&](const TDescriptorLayout& layout, int at) { return ReadColourAt(layout, at, colour); },
      [&](TVlastnosti& d) { colour = d.UklBarva; });
}

bool TVlastnostiMN::SetColour(std::string_view propName, TColor colour) {
  return ReachColour(
      propName, [&](const TDescriptorLayout& layout, int at) { return SetColourAt(layout, at, colour); },
      [&](TVlastnosti& d) { d.UklBarva = colour; });
}

TVlastnosti* TVlastnostiMN::AsDescriptor(TElement* found) {
  if (found && IsPlainDescriptor(found)) return static_cast<TVlastnosti*>(found);
  return dynamic_cast<TVlastnosti*>(found);
}

TVlastnosti* TVlastnostiMN::Descriptor(std::string_view propName) {
  TElement* found = Lookup(propName);
  MakeCurrent(found);
  return AsDescriptor(found);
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

// ---------------------------------------------------------------- colours held by an element

namespace {

// The colours held, by their codes (0: the default).
constexpr TColor kHeldColours[] = {kColourDefault, clWhite, clYellow, clAqua, kColourNoDescriptor};

bool HeldCode(TColor colour, uint8_t& code) {
  for (uint8_t c = 0; c < std::size(kHeldColours); ++c)
    if (kHeldColours[c] == colour) {
      code = c;
      return true;
    }
  return false;
}

}  // namespace

void TDescriptorColoursFree::operator()(TDescriptorColours* colours) const noexcept {
  if (!colours) return;
  const std::size_t size = sizeof(TDescriptorColours) + TDescriptorColours::CodeBytes(colours->Count());
  colours->~TDescriptorColours();
  element_storage::Give(colours, size);
}

TDescriptorColours::Ptr TDescriptorColours::Make(const TDescriptorLayout& layout) {
  const auto count = static_cast<uint32_t>(layout.Names.size());
  static_assert(alignof(TDescriptorColours) <= alignof(void*));
  void* block = element_storage::Take(sizeof(TDescriptorColours) + CodeBytes(count));
  Ptr colours(new (block) TDescriptorColours(layout, count));
  std::memset(colours->Codes(), 0, CodeBytes(count));
  colours->current_ = static_cast<int32_t>(count) - 1;
  return colours;
}

bool TDescriptorColours::Holds(TColor colour) {
  uint8_t code = 0;
  return HeldCode(colour, code);
}

static_assert(std::size(kHeldColours) <= 16, "a colour's code takes half a byte");

uint8_t TDescriptorColours::CodeAt(int place) const {
  const uint8_t pair = Codes()[place / 2];
  return place % 2 ? pair >> 4 : pair & 0x0F;
}

TColor TDescriptorColours::Colour(int place) const { return kHeldColours[CodeAt(place)]; }

bool TDescriptorColours::SetColour(int place, TColor colour) {
  uint8_t code = 0;
  if (!HeldCode(colour, code)) return false;
  uint8_t& pair = Codes()[place / 2];
  pair = place % 2 ? static_cast<uint8_t>((pair & 0x0F) | code << 4) : static_cast<uint8_t>((pair & 0xF0) | code);
  return true;
}

bool TDescriptorColours::Any(TColor colour) const {
  uint8_t code = 0;
  if (!HeldCode(colour, code)) return false;
  for (int place = 0; place < Count(); ++place)
    if (CodeAt(place) == code) return true;
  return false;
}

bool TDescriptorColours::AllDefault() const {
  // The half byte past an odd count stays 0.
  for (size_t i = 0; i < CodeBytes(count_); ++i)
    if (Codes()[i] != 0) return false;
  return true;
}

void TDescriptorColours::Reset() { std::memset(Codes(), 0, CodeBytes(count_)); }
