#include "forest/ForestElement.h"
#include "DesignationIndex.h"
#include "ElementStorage.h"
#include "forest/CodeListLookupScope.h"
#include "forest/RegisterRows.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>
#include <typeinfo>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "forest/ForestRecursors.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

namespace {

void Message(const std::string& text) { rtl::ShowMessage(text); }

std::string Normalised(const std::string& text) { return rtl::AnsiUpperCase(rtl::Trim(text)); }

// The text of a value for the binary searches: without diacritics, trimmed.
std::string SearchKey(const std::string& text) { return rtl::Trim(RemoveDiacritics(text)); }

// An owner as a forest element, told by its class information: the owner
// walks run for every value read, and a run-time type walk there costs more
// than the read itself.
TObecnyLesniPrvek* OwnerAsForestElement(TElement* owner) { return owner ? owner->As<TObecnyLesniPrvek>() : nullptr; }

// A new object of a set's element class as an element, told by its class
// information (a run-time type walk costs more than making the element).
TElement* AsElement(TObject* created) {
  return created && created->Is<TElement>() ? static_cast<TElement*>(created) : nullptr;
}

// Whether an element's children may be forest elements: a descriptor list's
// are descriptors (made when first asked for, which a walk for forest
// elements does not do).
bool MayHoldForestChildren(TEntity* e) { return !e->Is<TVlastnostiMN>(); }

// `f` for each child that is a forest element, told by its class
// information; `f` must leave the child lists as they are (a walk over a
// division visits every element of it).
template <class F>
void ForEachForestChild(TEntity* e, F f) {
  if (!MayHoldForestChildren(e)) return;
  for (TElement* child : e->Items())
    if (TObecnyLesniPrvek* fe = child ? child->As<TObecnyLesniPrvek>() : nullptr) f(fe);
}

}  // namespace

// ---------------------------------------------------------------- TObecnyLesniPrvek

const TClassInfo& TObecnyLesniPrvek::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TObecnyLesniPrvek>("TObecnyLesniPrvek", &TOwnerEntity::StaticClass(), "LesniPrvky")
      .field("Puvodni_oznaceni", &TObecnyLesniPrvek::Puvodni_oznaceni).stored(false)
      .field("RId", &TObecnyLesniPrvek::RId)
      .field("Vazba", &TObecnyLesniPrvek::Vazba)
      .read("BylNoveVytvoren", &TObecnyLesniPrvek::GetBylNoveVytvoren)
      .prop("BylEditovan", &TObecnyLesniPrvek::GetBylEditovan, &TObecnyLesniPrvek::SetBylEditovan).stored(false)
      .read("BylEditovanNeboNoveVytvorenRekurz", &TObecnyLesniPrvek::GetBylEditovanNeboNoveVytvorenRekurz)
      .read("MaSmazany", &TObecnyLesniPrvek::GetMaSmazany)
      .read("MaSmazanyRekurz", &TObecnyLesniPrvek::GetMaSmazanyRekurz)
      .read("Ciselnik", &TObecnyLesniPrvek::GetCiselnik)
      .read("ciselNerionOwnEnt", &TObecnyLesniPrvek::GetciselNerionOwnEnt)
      .read("LHCOwnEnt", &TObecnyLesniPrvek::GetLHCOwnEnt)
      .read("LHC_KODOwnEnt", &TObecnyLesniPrvek::GetLHC_KODOwnEnt)
      .read("SeznamExportStandard", &TObecnyLesniPrvek::GetSeznamExportStandard);
  return info;
}

namespace {
void ForgetCodeListAnswersOf(TObecnyLesniPrvek* element);
}

static_assert(alignof(TObecnyLesniPrvek) <= alignof(void*), "the element storage aligns as a pointer");
void* TObecnyLesniPrvek::operator new(std::size_t size) { return element_storage::Take(size); }

void TObecnyLesniPrvek::operator delete(void* p, std::size_t size) noexcept { element_storage::Give(p, size); }

TObecnyLesniPrvek::~TObecnyLesniPrvek() {
  ForgetCodeListAnswersOf(this);
  // The descriptor list goes before the framework frees the other children.
  vlastnostiDue_ = false;
  if (TVlastnostiMN* v = GetVlastnosti()) FreeElement(v);
}

bool TObecnyLesniPrvek::GetBylEditovanNeboNoveVytvorenRekurz() {
  if (BylEditovan || GetBylNoveVytvoren()) return true;
  if (!MayHoldForestChildren(this)) return false;
  for (TElement* child : Items())
    if (auto* fe = dynamic_cast<TObecnyLesniPrvek*>(child); fe && fe->GetBylEditovanNeboNoveVytvorenRekurz()) return true;
  return false;
}

bool TObecnyLesniPrvek::GetMaSmazanyRekurz() {
  if (GetBylNoveVytvoren()) return false;
  if (GetMaSmazany()) return true;
  if (!MayHoldForestChildren(this)) return false;
  for (TElement* child : Items())
    if (auto* fe = dynamic_cast<TObecnyLesniPrvek*>(child); fe && fe->GetMaSmazanyRekurz()) return true;
  return false;
}

void TObecnyLesniPrvek::ClearEditedDeep() {
  BylEditovan = false;
  ForEachForestChild(this, [](TObecnyLesniPrvek* c) { c->ClearEditedDeep(); });
}

namespace {

// Answers kept by element in an open-addressing table. Each entry carries the
// generation it was written in, so that forgetting all answers starts a new
// generation instead of visiting the entries, and keeping an answer makes no
// allocation of its own.
template <class V>
class TElementAnswers {
 public:
  bool Find(const void* key, V& value) const {
    if (entries_.empty()) return false;
    for (size_t i = Slot(key);; i = (i + 1) & mask_) {
      const Entry& e = entries_[i];
      if (e.generation != generation_) return false;
      if (e.key == key) {
        value = e.value;
        return true;
      }
    }
  }
  // Keeps the answer unless one is kept already.
  void Put(const void* key, V value) {
    if ((used_ + 1) * 2 > entries_.size()) Grow();
    for (size_t i = Slot(key);; i = (i + 1) & mask_) {
      Entry& e = entries_[i];
      if (e.generation != generation_) {
        e = {key, generation_, value};
        ++used_;
        return;
      }
      if (e.key == key) return;
    }
  }
  // An erased entry stays taken (without a key) until the next generation,
  // so that the entries after it are still found.
  void Erase(const void* key) {
    if (entries_.empty()) return;
    for (size_t i = Slot(key);; i = (i + 1) & mask_) {
      Entry& e = entries_[i];
      if (e.generation != generation_) return;
      if (e.key == key) {
        e.key = nullptr;
        return;
      }
    }
  }
  void Clear() {
    used_ = 0;
    if (++generation_ == 0) {  // the generations went round: every entry is made free
      for (Entry& e : entries_) e.generation = 0;
      generation_ = 1;
    }
  }

 private:
  struct Entry {
    const void* key = nullptr;
    uint32_t generation = 0;
    V value{};
  };
  size_t Slot(const void* key) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }
  void Grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    size_t size = 64;
    while (size < (used_ + 1) * 4) size *= 2;
    entries_.assign(size, Entry{});
    mask_ = size - 1;
    shift_ = 64;
    for (size_t s = size; s > 1; s >>= 1) --shift_;
    const uint32_t generation = generation_;
    generation_ = 1;
    used_ = 0;
    for (const Entry& e : old)
      if (e.generation == generation && e.key) Put(e.key, e.value);
  }

  std::vector<Entry> entries_;
  size_t mask_ = 0;
  unsigned shift_ = 64;
  size_t used_ = 0;  // entries taken in this generation, erased ones too
  uint32_t generation_ = 1;
};

// The answers given while a TCodeListLookupScope lives, by element: the code
// list and the code-list container (CiselNerion) each element found.
int gCodeListScopes = 0;
struct TCodeListAnswers {
  TElementAnswers<tciselnik*> codeLists;
  TElementAnswers<TOwnerEntity*> ciselNerions;
  TElementAnswers<TElement*> units;  // only units found
  void Clear() {
    codeLists.Clear();
    ciselNerions.Clear();
    units.Clear();
  }
};
TCodeListAnswers& CodeListAnswers() {
  static TCodeListAnswers answers;
  return answers;
}

}  // namespace

TCodeListLookupScope::TCodeListLookupScope() { ++gCodeListScopes; }

TCodeListLookupScope::~TCodeListLookupScope() {
  if (--gCodeListScopes == 0) CodeListAnswers().Clear();
}

void TCodeListLookupScope::Forget() { CodeListAnswers().Clear(); }

namespace {
// An element freed while a scope lives takes its answers along, so that an
// element made later at the same address asks afresh.
void ForgetCodeListAnswersOf(TObecnyLesniPrvek* element) {
  if (gCodeListScopes == 0) return;
  TCodeListAnswers& answers = CodeListAnswers();
  answers.codeLists.Erase(element);
  answers.ciselNerions.Erase(element);
  answers.units.Erase(element);
}
}  // namespace

TElement* KeptUnitOwner(TObecnyLesniPrvek* element, const TClassInfo& unitClass) {
  auto* answers = gCodeListScopes > 0 ? &CodeListAnswers().units : nullptr;
  TElement* found = nullptr;
  if (!answers) return element->FindNearestOwnerOfClass(unitClass);
  if (answers->Find(element, found)) return found;
  // As FindNearestOwnerOfClass searches, with the owners' answers kept too
  // for their other children.
  const int owners = element->GetOwnersCount();
  for (int i = 0; i < owners && !found; ++i)
    if (TElement* o = element->GetOwner(i); o && o->InheritsFrom(unitClass)) found = o;
  for (int i = 0; i < owners && !found; ++i)
    if (auto* o = OwnerAsForestElement(element->GetOwner(i))) found = KeptUnitOwner(o, unitClass);
  if (found) answers->Put(element, found);
  return found;
}

tciselnik* TObecnyLesniPrvek::GetCiselnik() {
  auto* answers = gCodeListScopes > 0 ? &CodeListAnswers().codeLists : nullptr;
  tciselnik* found = nullptr;
  if (answers && answers->Find(this, found)) return found;
  const auto& items = Items();
  for (auto it = items.rbegin(); it != items.rend() && !found; ++it)
    if (*it) found = (*it)->As<tciselnik>();
  for (int i = 0; i < GetOwnersCount() && !found; ++i)
    if (auto* o = OwnerAsForestElement(GetOwner(i))) found = o->GetCiselnik();
  if (!found) found = ProgramCiselnik();
  if (answers) answers->Put(this, found);
  return found;
}

TOwnerEntity* TObecnyLesniPrvek::GetciselNerionOwnEnt() {
  auto* answers = gCodeListScopes > 0 ? &CodeListAnswers().ciselNerions : nullptr;
  TOwnerEntity* found = nullptr;
  if (answers && answers->Find(this, found)) return found;
  bool own = false;
  const auto& items = Items();
  std::string scratch;
  for (auto it = items.rbegin(); it != items.rend() && !own; ++it)
    if (*it && (*it)->NameOf(scratch) == "CiselNerion") {
      found = dynamic_cast<TOwnerEntity*>(*it);
      own = true;
    }
  if (!own)
    for (int i = 0; i < GetOwnersCount() && !found; ++i)
      if (auto* o = OwnerAsForestElement(GetOwner(i))) found = o->GetciselNerionOwnEnt();
  if (answers) answers->Put(this, found);
  return found;
}

TOwnerEntity* TObecnyLesniPrvek::GetLHCOwnEnt() {
  const auto& items = Items();
  std::string scratch;
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (*it && (*it)->NameOf(scratch) == "TLHC") return dynamic_cast<TOwnerEntity*>(*it);
  TOwnerEntity* answer = nullptr;
  for (int i = 0; i < GetOwnersCount(); ++i)
    if (auto* o = dynamic_cast<TObecnyLesniPrvek*>(GetOwner(i))) answer = o->GetLHCOwnEnt();
  return answer;
}

int32_t TObecnyLesniPrvek::GetLHC_KODOwnEnt() {
  TOwnerEntity* lhc = GetLHCOwnEnt();
  if (!lhc || !lhc->HasProperty("LHC_KOD")) return -1;
  return lhc->GetPropInteger("LHC_KOD");
}

TLesniStringListElement* TObecnyLesniPrvek::GetSeznamExportStandard() {
  if (auto* own = dynamic_cast<TLesniStringListElement*>(FindByName("SeznamExportStandard"))) return own;
  TLesniStringListElement* answer = nullptr;
  for (int i = 0; i < GetOwnersCount(); ++i)
    if (auto* o = dynamic_cast<TObecnyLesniPrvek*>(GetOwner(i))) answer = o->GetSeznamExportStandard();
  return answer;
}

uint8_t TObecnyLesniPrvek::GetDataSourceKind() {
  if (DataSourceKind != 7) return DataSourceKind;
  // An element without a kind whose owners had none: nothing set and no
  // owner changed since.
  if (noKindEpoch_ == TDataSourceKindValue::Epoch) return 7;
  const uint64_t epoch = TDataSourceKindValue::Epoch;
  auto keep = [&](uint8_t k) {
    DataSourceKind.Keep(k);
    return k;
  };
  if (GetOwnersCount() == 1) {  // the usual case, without a list
    TObecnyLesniPrvek* o = OwnerAsForestElement(GetOwner(0));
    if (o) {
      if (o->DataSourceKind != 7) return keep(o->DataSourceKind);
      uint8_t k = o->GetDataSourceKind();
      if (k != 7) return keep(k);
    }
    noKindEpoch_ = epoch;
    return 7;
  }
  std::vector<TObecnyLesniPrvek*> owners;
  for (int i = 0; i < GetOwnersCount(); ++i)
    if (auto* o = OwnerAsForestElement(GetOwner(i))) owners.push_back(o);
  for (auto* o : owners)
    if (o->DataSourceKind != 7) return keep(o->DataSourceKind);
  for (auto* o : owners) {
    uint8_t k = o->GetDataSourceKind();
    if (k != 7) return keep(k);
  }
  noKindEpoch_ = epoch;
  return 7;
}

void TObecnyLesniPrvek::OwnersChanged() {
  // Only this element and those below it inherit through its owners: an
  // element without children forgets its own answer, others make all look again.
  if (GetCount() > 0) ++TDataSourceKindValue::Epoch;
  else noKindEpoch_ = 0;
}

void TObecnyLesniPrvek::SetOwner(int index, TElement* owner) {
  TOwnerEntity::SetOwner(index, owner);
  OwnersChanged();
}

void TObecnyLesniPrvek::AddOwner(TElement* owner) {
  TOwnerEntity::AddOwner(owner);
  OwnersChanged();
}

void TObecnyLesniPrvek::RemoveOwner(TElement* owner) {
  TOwnerEntity::RemoveOwner(owner);
  OwnersChanged();
}

void TObecnyLesniPrvek::PutElement(int index, TElement* element) {
  TOwnerEntity::PutElement(index, element);
  if (element && element->Is<TVlastnostiMN>()) mayHoldDescriptors_ = true;
}

namespace {
// The names of a class's published properties after the framework's own,
// made once per class (class descriptions live for the program's life and
// do not change once made) and kept as long.
const std::vector<std::string>& OwnPropertyNamesOf(const TClassInfo& cls) {
  thread_local const TClassInfo* lastClass = nullptr;
  thread_local const std::vector<std::string>* lastNames = nullptr;
  if (lastClass == &cls) return *lastNames;
  static std::mutex guard;
  static std::unordered_map<const TClassInfo*, std::unique_ptr<const std::vector<std::string>>> kept;
  std::lock_guard<std::mutex> lock(guard);
  auto& names = kept[&cls];
  if (!names) {
    std::vector<std::string> made;
    const auto& props = cls.Props;
    for (size_t i = LastFrameworkPropertyIndex() + 1; i < props.size(); ++i) made.push_back(props[i].Name);
    names = std::make_unique<const std::vector<std::string>>(std::move(made));
  }
  lastClass = &cls;
  lastNames = names.get();
  return *lastNames;
}
}  // namespace

TObecnyLesniPrvek::TDescriptorNames TObecnyLesniPrvek::VlastnostiNames() {
  return {&OwnPropertyNamesOf(ClassType()), true};
}

void TObecnyLesniPrvek::CreateVlastnosti() {
  const TDescriptorNames names = VlastnostiNames();
  CreateVlastnostiFor(*names.Names, names.Kept);
}

void TObecnyLesniPrvek::CreateVlastnostiFor(const std::vector<std::string>& propNames, bool namesKept) {
  if (GetVlastnosti()) Message("Pozor, Vlastnosti už jsou vytvořené");
  auto* list = new TVlastnostiMN;
  descriptors_.SetList(list);
  SetNextElement(list);
  list->AddDescriptors(propNames, namesKept);
}

bool TObecnyLesniPrvek::VlastnostiMade() {
  if (TVlastnostiMN* list = descriptors_.List(); list && IndexOf(list) < 0) descriptors_.SetList(nullptr);
  static const std::string kName = "TVlastnostiMN";
  // Without a descriptor list ever linked here no child can be one.
  if (!descriptors_.List() && mayHoldDescriptors_)
    if (auto* found = dynamic_cast<TVlastnostiMN*>(FindByName(kName))) descriptors_.SetList(found);
  return descriptors_.List() != nullptr;
}

TVlastnostiMN* TObecnyLesniPrvek::GetVlastnosti() {
  if (!VlastnostiMade() && vlastnostiDue_) {
    vlastnostiDue_ = false;
    // The colours held go into the list (which stands as one made at once
    // and then given them); held no longer.
    auto held = descriptors_.TakeColours();
    CreateVlastnosti();
    if (held && descriptors_.List()) descriptors_.List()->TakeColours(*held);
  }
  return descriptors_.List();
}

void TObecnyLesniPrvek::EnsureVlastnosti() {
  if (!GetVlastnosti()) CreateVlastnosti();
}

void TObecnyLesniPrvek::EnsureColours() {
  if (VlastnostiMade()) return;
  vlastnostiDue_ = true;
  if (!HeldColours()) GetVlastnosti();
}

TDescriptorColours* TObecnyLesniPrvek::HeldColours() {
  if (TDescriptorColours* held = descriptors_.Colours()) {
    // A list linked here since (a stream load, a hand's) is the element's own
    // (finding it let the colours go).
    if (!VlastnostiMade()) return held;
    return nullptr;
  }
  if (!vlastnostiDue_ || VlastnostiMade()) return nullptr;
  const TDescriptorNames names = VlastnostiNames();
  if (const TDescriptorLayout* layout = TVlastnostiMN::UnmadeLayoutOf(*names.Names, names.Kept))
    descriptors_.SetColours(TDescriptorColours::Make(*layout));
  return descriptors_.Colours();
}

namespace {
// The place of a property's descriptor among colours held (the list's
// kNoDescriptor when there is none), or kAskLookup: only the list can tell.
int HeldPlace(const TDescriptorColours& held, std::string_view propName) {
  return TVlastnostiMN::PlaceOf(held.Layout(), propName);
}
}  // namespace

TColor TObecnyLesniPrvek::GetUklBarva(const std::string& propName) {
  TColor colour = kColourNoDescriptor;
  if (TDescriptorColours* held = HeldColours()) {
    const int at = HeldPlace(*held, propName);
    if (at != TVlastnostiMN::kAskLookup) {
      held->SetCurrent(at);
      return at >= 0 ? held->Colour(at) : kColourNoDescriptor;
    }
  }
  TVlastnostiMN* list = GetVlastnosti();
  if (list) list->ReadColour(propName, colour);
  return colour;
}

void TObecnyLesniPrvek::SetUklBarva(const std::string& propName, TColor colour) {
  if (TDescriptorColours* held = HeldColours()) {
    const int at = HeldPlace(*held, propName);
    if (at != TVlastnostiMN::kAskLookup && (at < 0 || held->SetColour(at, colour))) {
      held->SetCurrent(at);
      return;
    }
  }
  TVlastnostiMN* list = GetVlastnosti();
  if (list) list->SetColour(propName, colour);
}

int32_t TObecnyLesniPrvek::GetCellMark(const std::string& propName) {
  if (TDescriptorColours* held = HeldColours()) {
    // Colours held carry no marks.
    const int at = HeldPlace(*held, propName);
    if (at != TVlastnostiMN::kAskLookup) {
      held->SetCurrent(at);
      return 0;
    }
  }
  TVlastnostiMN* list = GetVlastnosti();
  int32_t mark = 0;
  if (list) list->ReadMark(propName, mark);
  return mark;
}

void TObecnyLesniPrvek::SetCellMark(const std::string& propName, int32_t mark) {
  if (TDescriptorColours* held = HeldColours()) {
    const int at = HeldPlace(*held, propName);
    if (at != TVlastnostiMN::kAskLookup && (at < 0 || mark == 0)) {
      held->SetCurrent(at);
      return;
    }
  }
  TVlastnostiMN* list = GetVlastnosti();
  if (TVlastnosti* d = list ? list->Descriptor(propName) : nullptr) d->Mark = mark;
}

bool TObecnyLesniPrvek::MaModrouBarvu() {
  // Read from the colours as they are held: a list still to be made without
  // colours of its own holds the default colours only.
  if (VlastnostiMade()) return descriptors_.List()->HasColour(clAqua);
  const TDescriptorColours* held = descriptors_.Colours();
  return held && held->Any(clAqua);
}

void TObecnyLesniPrvek::ResetUklBarvy() {
  if (VlastnostiMade()) descriptors_.List()->ResetColours();
  else if (TDescriptorColours* held = descriptors_.Colours()) held->Reset();
}

const TDescriptorLayout* TObecnyLesniPrvek::ColourLayout() {
  if (TDescriptorColours* held = HeldColours()) return &held->Layout();
  TVlastnostiMN* list = GetVlastnosti();
  return list ? list->Layout() : nullptr;
}

bool TObecnyLesniPrvek::ReadColourAt(const TDescriptorLayout& layout, int place, TColor& colour) {
  if (TDescriptorColours* held = HeldColours()) {
    if (&held->Layout() != &layout || place < 0 || place >= held->Count()) return false;
    colour = held->Colour(place);
    return true;
  }
  TVlastnostiMN* list = GetVlastnosti();
  return list && list->ReadColourAt(layout, place, colour);
}

bool TObecnyLesniPrvek::SetColourAt(const TDescriptorLayout& layout, int place, TColor colour) {
  if (TDescriptorColours* held = HeldColours()) {
    if (&held->Layout() != &layout || place < 0 || place >= held->Count()) return false;
    if (held->SetColour(place, colour)) return true;
    // Another colour than those held: the list takes it.
  }
  TVlastnostiMN* list = GetVlastnosti();
  return list && list->SetColourAt(layout, place, colour);
}

void TObecnyLesniPrvek::MakeColourCurrentAt(const TDescriptorLayout& layout, int place) {
  if (TDescriptorColours* held = HeldColours()) {
    if (&held->Layout() == &layout) {
      held->SetCurrent(place);
      return;
    }
  }
  if (TVlastnostiMN* list = GetVlastnosti()) list->MakeCurrentAt(layout, place);
}

TObecnyLesniPrvek* TObecnyLesniPrvek::CreateCopy() {
  auto* copy = dynamic_cast<TObecnyLesniPrvek*>(CloneElement(this));
  if (!copy) return nullptr;
  if (TVlastnostiMN* mine = GetVlastnosti()) {
    copy->CreateVlastnosti();
    const auto& props = ClassType().Props;
    for (size_t i = LastFrameworkPropertyIndex() + 1; i < props.size(); ++i)
      if (TVlastnosti* d = mine->Descriptor(props[i].Name)) copy->SetUklBarva(props[i].Name, d->UklBarva);
  }
  copy->RId = -1;
  copy->Vazba = -1;
  copy->Puvodni_oznaceni = kNovyPrvekMarker;
  return copy;
}

TElement* TObecnyLesniPrvek::FindNearestOwnerOfClass(const TClassInfo& cls) {
  // The owners of the first look serve the second; an owner that could not
  // be given is asked for again, so that its message shows again.
  TElement* seen[4];
  const int count = GetOwnersCount();
  const int kept = std::min(count, static_cast<int>(std::size(seen)));
  for (int i = 0; i < count; ++i) {
    TElement* o = GetOwner(i);
    if (i < kept) seen[i] = o;
    if (o && o->InheritsFrom(cls)) return o;
  }
  for (int i = 0; i < count; ++i)
    if (auto* o = OwnerAsForestElement(i < kept && seen[i] ? seen[i] : GetOwner(i)))
      if (TElement* found = o->FindNearestOwnerOfClass(cls)) return found;
  return nullptr;
}

TElement* FindNearestOwnerOfClass(TObecnyLesniPrvek* element, const TClassInfo& cls) {
  if (!element) {
    rtl::ShowMessage("cau");
    return nullptr;
  }
  return element->FindNearestOwnerOfClass(cls);
}

TLesniMnozina* TObecnyLesniPrvek::OwnerMnozina() {
  return static_cast<TLesniMnozina*>(FindNearestOwnerOfClass(TLesniMnozina::StaticClass()));
}

void TObecnyLesniPrvek::FreeChildrenOfClass(const TClassInfo& cls) {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (i < GetCount() && Items()[i] && Items()[i]->InheritsFrom(cls)) FreeElementAt(i);
}

int64_t TObecnyLesniPrvek::SumTreeProperty(const std::string& propName) {
  TSumaPodleProperty r;
  r.PropertaStr = propName;
  r.SetInput(this);
  r.Execute();
  return rtl::RoundHalfEven(r.Suma);
}

std::string TObecnyLesniPrvek::JoinTreeProperty(const std::string& propName, const std::string& separator) {
  TSumRetezecPodleProperty r;
  r.PropertaStr = propName;
  r.Oddelovac = separator;
  r.SetInput(this);
  r.Execute();
  return r.Retezec;
}

bool TObecnyLesniPrvek::IsInSeznamExportStandard(const std::string& item) {
  TLesniStringListElement* list = GetSeznamExportStandard();
  if (!list) return false;
  list->AktualniPolozka = item;
  return list->GetAktualniJeVSeznamuAMaAno();
}

// ---------------------------------------------------------------- TLesniMnozina

const TClassInfo& TLesniMnozina::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TLesniMnozina>("TLesniMnozina", &TObecnyLesniPrvek::StaticClass(), "LesniPrvky")
      .read("PoradiAktualnihoPrvku", &TLesniMnozina::GetPoradiAktualnihoPrvku)
      .prop("JmenoAktualnihoPrvku", &TLesniMnozina::GetJmenoAktualnihoPrvku, &TLesniMnozina::SetJmenoAktualnihoPrvku)
      .field("JmenoStarehoPrvku", &TLesniMnozina::JmenoStarehoPrvku)
      .prop("AktualniPrvek", &TLesniMnozina::GetAktualniPrvek, &TLesniMnozina::SetAktualniPrvek)
      .read("AktualniPrvekVzdy", &TLesniMnozina::GetAktualniPrvekVzdy)
      .read("AktualniPrvekVzdyN", &TLesniMnozina::GetAktualniPrvekVzdyN)
      .read("AktualniPrvekKdyzJe", &TLesniMnozina::GetAktualniPrvekKdyzJe)
      .write("NovyPrvek", &TLesniMnozina::SetNovyPrvek)
      .write("NovyPrvekVzdy", &TLesniMnozina::SetNovyPrvekVzdy)
      .write("NovyNeboAktualniPrvek", &TLesniMnozina::SetNovyNeboAktualniPrvek)
      .read("PocetPrvku", &TLesniMnozina::GetPocetPrvku)
      .field("NechavatJenJedenPrvek", &TLesniMnozina::NechavatJenJedenPrvek)
      .field("PredponaName", &TLesniMnozina::PredponaName)
      .propT<rtl::TShortText>(
          "AdresaQavu", [](TLesniMnozina& s) { return s.AdresaQavu(); },
          [](TLesniMnozina& s, const rtl::TShortText& v) { s.SetAdresaQavu(v); })
      .field("KontrolovatSdileni", &TLesniMnozina::KontrolovatSdileni)
      .prop("PouzeCteni", &TLesniMnozina::GetPouzeCteni, &TLesniMnozina::SetPouzeCteni).stored(false);
  return info;
}

TLesniMnozina::TLesniMnozina() : elementClass_(&TObecnyLesniPrvek::StaticClass()) {}

// ---- the side table of the texts few sets hold

struct TLesniMnozina::TOwnTexts {
  rtl::TShortText AdresaQavu;
  rtl::TShortText HistoryText{"h"};
};

namespace {
// The sets' own texts, by set; sets may be made and freed on any thread.
struct TSetTexts {
  std::mutex Lock;
  std::unordered_map<const TLesniMnozina*, TLesniMnozina::TOwnTexts> Held;
};
TSetTexts& SetTexts() {
  static TSetTexts* texts = new TSetTexts;  // kept: sets may be freed while the program ends
  return *texts;
}
}  // namespace

TLesniMnozina::~TLesniMnozina() {
  if (!hasOwnTexts_) return;
  TSetTexts& texts = SetTexts();
  std::lock_guard<std::mutex> lock(texts.Lock);
  texts.Held.erase(this);
}

TLesniMnozina::TOwnTexts& TLesniMnozina::OwnTexts() {
  TSetTexts& texts = SetTexts();
  std::lock_guard<std::mutex> lock(texts.Lock);
  hasOwnTexts_ = true;
  return texts.Held[this];  // a node's value stays where it is while the table grows
}

const rtl::TShortText& TLesniMnozina::AdresaQavu() const {
  static const rtl::TShortText none;
  return hasOwnTexts_ ? const_cast<TLesniMnozina*>(this)->OwnTexts().AdresaQavu : none;
}

void TLesniMnozina::SetAdresaQavu(std::string_view path) {
  if (hasOwnTexts_ || !path.empty()) OwnTexts().AdresaQavu = path;
}

const rtl::TShortText& TLesniMnozina::HistoryText() const {
  static const rtl::TShortText usual("h");
  return hasOwnTexts_ ? const_cast<TLesniMnozina*>(this)->OwnTexts().HistoryText : usual;
}

void TLesniMnozina::SetHistoryText(std::string_view text) {
  if (hasOwnTexts_ || text != "h") OwnTexts().HistoryText = text;
}

// ---- the index of the children

namespace {
// A set of fewer children is walked: the index would cost more than it saves.
constexpr size_t kIndexedFrom = 32;
}  // namespace

TDesignationIndex* TLesniMnozina::ReadyIndex() {
  if (index_ && index_->Valid()) return index_.get();
  if (!KeepsIndex()) return nullptr;
  if (Items().size() < kIndexedFrom) return nullptr;
  if (!index_) index_ = std::make_unique<TDesignationIndex>(IndexedProperty() != nullptr);
  else if (index_->FailedNow()) return nullptr;
  return index_->Build(*this) ? index_.get() : nullptr;
}

void TLesniMnozina::ItemsChanged() {
  ++listChanges_;
  if (index_) index_->ListChanged();
}

void TLesniMnozina::ChildRenamed(TElement* child) {
  if (index_) index_->Renamed(*this, child);
}

bool TLesniMnozina::IndexedValueKey(TElement* element, std::string& key) {
  if (!element->InheritsFrom(*elementClass_)) return false;
  key = Normalised(element->GetPropValue(IndexedProperty()));
  return true;
}

std::vector<TElement*> TLesniMnozina::Prvky() {
  std::vector<TElement*> out;
  out.reserve(Items().size());
  for (TElement* e : Items())
    if (e && e->InheritsFrom(*elementClass_)) out.push_back(e);
  return out;
}

TElement* TLesniMnozina::PrvekAt(int index) {
  if (index < 0) return nullptr;
  for (TElement* e : Items())
    if (e && e->InheritsFrom(*elementClass_) && index-- == 0) return e;
  return nullptr;
}

void TLesniMnozina::SetNextElement(TElement* element) {
  if (!element) return;
  if (!element->InheritsFrom(*elementClass_)) {
    Message("Prvek \"" + element->GetName() + "\" neni typem pro mnozinu \"" + GetName() + "\"");
    return;
  }
  // The element is current while it is added; the name of the element
  // current before is set once it is a member (below), so the set is not
  // walked to learn that an element not added yet is no member.
  aktualni_ = element->RefNumber();
  std::string scratch;
  const std::string_view name = element->NameOf(scratch);
  if (name.compare(0, PredponaName.size(), PredponaName) != 0)
    element->SetName(std::string(PredponaName.view()).append(1, ' ').append(name));
  if (NechavatJenJedenPrvek) FreeChildrenOfClass(*elementClass_);
  const uint64_t seen = index_ ? index_->Changes() : 0;
  TObecnyLesniPrvek::SetNextElement(element);
  if (index_) index_->Appended(*this, element, seen);
  SetAktualniPrvek(element);
}

TElement* TLesniMnozina::GetAktualniPrvek() {
  // Elements not yet made (a descriptor list's) are made first: the current
  // one may be among them.
  if (ItemsPending()) MakePendingItems();
  // The number is only ever an element's, and numbers are never handed out
  // again: a living object under it is that element (none once it is freed).
  return static_cast<TElement*>(TObject::FromRefNumber(aktualni_));
}

namespace {
// The designation in an element's name: what follows the set's prefix and a
// blank (empty when the name is no longer), read without a copy where the
// element's class holds its name (else from `scratch`).
std::string_view DesignationIn(const std::string& prefix, TElement* element, std::string& scratch) {
  const std::string_view name = element->NameOf(scratch);
  const size_t cut = prefix.size() + 1;
  return name.size() > cut ? name.substr(cut) : std::string_view();
}
}  // namespace

void TLesniMnozina::SetAktualniPrvek(TElement* element) {
  // What GetJmenoAktualnihoPrvku gives, put in place without a copy.
  if (!CurrentIsMember()) {
    JmenoStarehoPrvku = "PrvekNeni";
  } else {
    std::string scratch;
    JmenoStarehoPrvku = DesignationIn(PredponaName, GetAktualniPrvek(), scratch);
  }
  aktualni_ = element ? element->RefNumber() : 0;
}

bool TLesniMnozina::CurrentIsMember() {
  TElement* a = GetAktualniPrvek();
  if (!a) return false;
  // An owner-aware element knows the sets holding it: no walk through a
  // set of many thousand rows at every change of the current element.
  if (a->GetOwnersCount() > 0) return a->HasOwner(this);
  return IndexOf(a) >= 0;
}

int32_t TLesniMnozina::GetPoradiAktualnihoPrvku() {
  TElement* a = GetAktualniPrvek();
  int i = a ? IndexOf(a) : -1;
  return i < 0 ? 0 : i;
}

std::string TLesniMnozina::Designation(TElement* element) {
  std::string scratch;
  return std::string(DesignationIn(PredponaName, element, scratch));
}

std::string TLesniMnozina::GetJmenoAktualnihoPrvku() {
  if (!CurrentIsMember()) return "PrvekNeni";
  return Designation(GetAktualniPrvek());
}

TElement* TLesniMnozina::FindDesignated(const std::string& designation) {
  // FindByName of the prefix, a blank and the designation (no set overrides
  // FindByName): names are equal without regard to case when their
  // upper-cased texts are.
  if (TDesignationIndex* index = ReadyIndex()) {
    std::string key;
    key.reserve(PredponaName.size() + 1 + designation.size());
    key.append(PredponaName).append(1, ' ').append(designation);
    return index->FirstNamed(rtl::AnsiUpperCase(key));
  }
  // A small set is walked, the name compared in its parts instead of put
  // together.
  const std::string_view prefix = PredponaName;
  const size_t size = prefix.size() + 1 + designation.size();
  std::string scratch;
  for (TElement* e : Items()) {
    if (!e) continue;
    const std::string_view name = e->NameOf(scratch);
    if (name.size() == size && rtl::AnsiSameText(name.substr(prefix.size() + 1), designation) &&
        rtl::AnsiSameText(name.substr(0, prefix.size()), prefix) && rtl::AnsiSameText(name.substr(prefix.size(), 1), " "))
      return e;
  }
  return nullptr;
}

void TLesniMnozina::SetJmenoAktualnihoPrvku(const std::string& designation) {
  TElement* e = FindDesignated(designation);
  aktualni_ = e ? e->RefNumber() : 0;
}

void TLesniMnozina::SetNovyPrvek(const std::string& designation) {
  if (FindDesignated(designation)) {
    aktualni_ = 0;
    return;
  }
  TElement* e = AsElement(elementClass_->Create());
  if (!e) return;
  e->SetName(PredponaName + " " + designation);
  SetNextElement(e);
  SetAktualniPrvek(e);
}

void TLesniMnozina::AddNewElements(const std::vector<std::string>& designations) {
  if (NechavatJenJedenPrvek) {
    for (const auto& d : designations) TLesniMnozina::SetNovyPrvek(d);
    return;
  }
  // Names compared as FindByName does (case aside). A list of a few
  // descriptors is searched in place; a longer one through a set of the
  // upper-cased names.
  const size_t total = Items().size() + designations.size();
  const bool hashed = total > 48;
  std::unordered_set<std::string> present;
  std::vector<std::string> names;
  if (hashed) present.reserve(total);
  else names.reserve(total);
  for (TElement* e : Items())
    if (e) {
      if (hashed) present.insert(rtl::AnsiUpperCase(e->GetName()));
      else names.push_back(e->GetName());
    }
  auto isPresent = [&](const std::string& name) {
    if (hashed) return present.count(rtl::AnsiUpperCase(name)) > 0;
    for (const std::string& n : names)
      if (n.size() == name.size() && rtl::AnsiSameText(n, name)) return true;
    return false;
  };
  // The element current at the end: the last one added, none after a
  // designation already present (its reference number taken once).
  TElement* last = nullptr;
  TElement* lastAdded = nullptr;
  bool changed = false;
  std::string name;
  for (const auto& d : designations) {
    name.assign(PredponaName).append(1, ' ').append(d);
    if (isPresent(name)) {
      last = nullptr;
      changed = true;
      continue;
    }
    TElement* e = AsElement(elementClass_->Create());
    if (!e) continue;
    e->SetName(name);
    if (hashed) present.insert(rtl::AnsiUpperCase(e->GetName()));
    else if (typeid(*e) == typeid(TVlastnosti)) names.push_back(name);  // keeps the name as set
    else names.push_back(e->GetName());
    // What SetNextElement does for an element of the set's class and prefix.
    TObecnyLesniPrvek::SetNextElement(e);
    last = lastAdded = e;
    changed = true;
  }
  if (lastAdded) JmenoStarehoPrvku = Designation(lastAdded);
  if (changed) aktualni_ = last ? last->RefNumber() : 0;
}

void TLesniMnozina::AddNewDistinctElements(const std::vector<std::string>& names) {
  TElement* lastAdded = nullptr;
  TElementList& items = MutableItems();
  items.reserve(items.size() + names.size());
  for (const std::string& name : names) {
    TElement* e = AsElement(elementClass_->Create());
    if (!e) continue;
    e->SetName(name);
    TObecnyLesniPrvek::SetNextElement(e);
    lastAdded = e;
  }
  if (!lastAdded) return;
  JmenoStarehoPrvku = Designation(lastAdded);
  aktualni_ = lastAdded->RefNumber();
}

void TLesniMnozina::SetNovyPrvekVzdy(const std::string& name) {
  TElement* e = AsElement(elementClass_->Create());
  if (!e) return;
  e->SetName(name);
  SetAktualniPrvek(e);
  SetNextElement(e);
}

void TLesniMnozina::SetNovyNeboAktualniPrvek(const std::string& designation) {
  SetJmenoAktualnihoPrvku(designation);
  if (!GetAktualniPrvek()) SetNovyPrvek(designation);
}

TElement* TLesniMnozina::GetAktualniPrvekVzdy() {
  if (TElement* current = GetAktualniPrvek()) return current;
  SetNovyNeboAktualniPrvek("Vzdy");
  return GetAktualniPrvek();
}

TElement* TLesniMnozina::GetAktualniPrvekVzdyN() {
  if (!GetAktualniPrvek()) {
    if (!Items().empty()) SetAktualniPrvek(Items().front());
    else return GetAktualniPrvekVzdy();
  }
  return GetAktualniPrvek();
}

TElement* TLesniMnozina::GetAktualniPrvekKdyzJe() {
  if (Items().empty()) {
    aktualni_ = 0;
    return nullptr;
  }
  if (!GetAktualniPrvek()) SetAktualniPrvek(Items().back());
  return GetAktualniPrvek();
}

int32_t TLesniMnozina::GetPocetPrvku() {
  int32_t n = 0;
  for (TElement* e : Items())
    if (e && e->InheritsFrom(*elementClass_)) ++n;
  return n;
}

void TLesniMnozina::MoveAktualniPrvekToNext() {
  if (Items().empty()) return;
  TElement* a = GetAktualniPrvek();
  int i = a ? IndexOf(a) : -1;
  if (i < 0) SetAktualniPrvek(Items().front());
  else if (i + 1 < GetCount()) SetAktualniPrvek(Items()[i + 1]);
}

void TLesniMnozina::MovePrevious() {
  TElement* a = GetAktualniPrvek();
  int i = a ? IndexOf(a) : -1;
  if (i > 0) SetAktualniPrvek(Items()[i - 1]);
}

void TLesniMnozina::VymazVse() {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (i < GetCount()) FreeElementAt(i);
  aktualni_ = 0;
}

void TLesniMnozina::SetAktualniPrvekFirstRecursive() {
  if (!Items().empty()) SetAktualniPrvek(Items().front());
  for (TElement* child : std::vector<TElement*>(Items())) {
    if (auto* set = dynamic_cast<TLesniMnozina*>(child)) set->SetAktualniPrvekFirstRecursive();
    else if (auto* fe = dynamic_cast<TObecnyLesniPrvek*>(child))
      for (TElement* g : std::vector<TElement*>(fe->Items()))
        if (auto* s = dynamic_cast<TLesniMnozina*>(g)) s->SetAktualniPrvekFirstRecursive();
  }
}

TElement* TLesniMnozina::PrvekSMaxHodnotouProperty(const std::string& prop) {
  TElement* best = nullptr;
  double max = -1e21;
  for (TElement* e : Prvky()) {
    double v = rtl::StrToFloat(e->GetPropValue(prop));
    if (v > max) {
      max = v;
      best = e;
    }
  }
  return best;
}

namespace {

// The elements of a set as they are when taken, for a walk that asks them
// for values; a short set is kept without the heap.
class TElementsTaken {
 public:
  explicit TElementsTaken(TLesniMnozina& set) {
    set.ForEachPrvek([this](TElement* e) {
      if (count_ == std::size(few_)) {
        many_.assign(few_, few_ + count_);
        data_ = nullptr;
      }
      if (data_) few_[count_] = e;
      else many_.push_back(e);
      ++count_;
    });
    if (!data_) data_ = many_.data();
  }
  TElementsTaken(const TElementsTaken&) = delete;
  TElementsTaken& operator=(const TElementsTaken&) = delete;
  TElement* const* begin() const { return data_; }
  TElement* const* end() const { return data_ + count_; }

 private:
  TElement* few_[16];
  std::vector<TElement*> many_;
  TElement** data_ = few_;
  size_t count_ = 0;
};

// A property of the elements of a set read by its descriptor, found once
// for each class met: forest elements read their properties as every
// element does; other elements are asked by name.
class TPropertyOfElements {
 public:
  explicit TPropertyOfElements(const std::string& prop) : prop_(prop) {}
  // The descriptor for `e`; null for an element asked by name.
  const TPropInfo* For(TElement* e) {
    if (const TClassInfo* c = &e->ClassType(); c != cls_) {
      cls_ = c;
      forest_ = c->InheritsFrom(TObecnyLesniPrvek::StaticClass());
      info_ = forest_ ? FindPropInfo(e, prop_) : nullptr;
    }
    return info_;
  }
  bool Forest() const { return forest_; }
  const std::string& Name() const { return prop_; }

 private:
  const std::string& prop_;
  const TClassInfo* cls_ = nullptr;
  bool forest_ = false;
  const TPropInfo* info_ = nullptr;
};

// One element's term of SumProperty and its part of JoinPropertyValues: a
// forest element read by its descriptor (none: no such property), another
// element asked by name.
double NumberTerm(TPropertyOfElements& property, TElement* e) {
  const TPropInfo* info = property.For(e);
  if (property.Forest()) return info ? GetPropValueNumber(e, info) : 0;
  return e->HasProperty(property.Name()) ? StrToFloatLenient(e->GetPropValue(property.Name())) : 0;
}
void TextPart(std::string& out, TPropertyOfElements& property, TElement* e, const std::string& sep) {
  const TPropInfo* info = property.For(e);
  if (property.Forest()) {
    if (info) TLesniMnozina::AppendJoined(out, GetPropValueText(e, info), sep);
  } else if (e->HasProperty(property.Name())) {
    TLesniMnozina::AppendJoined(out, e->GetPropValue(property.Name()), sep);
  }
}

}  // namespace

double TLesniMnozina::SumProperty(const std::string& prop) {
  double sum = 0;
  TPropertyOfElements property(prop);
  for (TElement* e : TElementsTaken(*this)) sum += NumberTerm(property, e);
  return sum;
}

double TLesniMnozina::PropertyNumber(TElement* e, const std::string& prop) {
  if (!e) return 0;
  TPropertyOfElements property(prop);
  return NumberTerm(property, e);
}

void TLesniMnozina::AppendJoined(std::string& out, std::string_view text, const std::string& sep) {
  const size_t before = out.size();
  for (char c : text)
    if (c != ' ') out += c;
  if (out.size() > before) out += sep;
}

void TLesniMnozina::AppendPropertyText(std::string& out, TElement* e, const std::string& prop, const std::string& sep) {
  if (!e) return;
  TPropertyOfElements property(prop);
  TextPart(out, property, e, sep);
}

std::string TLesniMnozina::JoinPropertyValues(const std::string& prop, const std::string& sep) {
  std::string out;
  TPropertyOfElements property(prop);
  for (TElement* e : TElementsTaken(*this)) TextPart(out, property, e, sep);
  if (!out.empty()) out.resize(out.size() - sep.size());
  return out;
}

void TLesniMnozina::SetPropertyOfAll(const std::string& prop, const std::string& value) {
  for (TElement* e : Prvky()) e->SetPropValue(prop, value);
}

void TLesniMnozina::SetPropertyFromList(const std::string& prop, const std::string& text, const std::string& sep) {
  std::vector<std::string_view> pieces;
  const std::string_view all = text;
  if (sep.empty()) {
    if (!all.empty()) pieces.push_back(all);
  } else {
    size_t start = 0;
    for (;;) {
      size_t p = all.find(sep, start);
      if (p == std::string_view::npos) {
        if (start < all.size()) pieces.push_back(all.substr(start));
        break;
      }
      pieces.push_back(all.substr(start, p - start));
      start = p + sep.size();
    }
  }
  const bool isName = rtl::SameText(prop, "NAME");
  std::string value;
  // Where the (k-1)-th element stood: the k-th is sought from there while
  // the list is as it was (a setter may change the set: then from the start).
  size_t at = 0, before = 0;
  uint32_t seen = listChanges_;
  for (size_t k = 0; k < pieces.size(); ++k) {
    // The k-th element of the set as it stands now.
    if (seen != listChanges_) at = before = 0;
    TElement* e = nullptr;
    const TElementList& items = Items();
    for (; at < items.size(); ++at)
      if (TElement* c = items[at]; c && c->InheritsFrom(*elementClass_) && before++ == k) {
        e = c;
        ++at;
        break;
      }
    if (!e) {
      e = AsElement(elementClass_->Create());
      if (!e) return;
      SetNextElement(e);
      // The new element is the last, after the k before it; a set that
      // keeps one element has freed the others.
      at = NechavatJenJedenPrvek ? 0 : Items().size();
      before = NechavatJenJedenPrvek ? 0 : k + 1;
    }
    seen = listChanges_;
    if (isName) value.assign(PredponaName).append(1, ' ').append(pieces[k]);
    else value.assign(pieces[k]);
    e->SetPropValue(prop, value);
  }
}

void TLesniMnozina::SetNamesFromList(const std::string& text, const std::string& sep) { SetPropertyFromList("NAME", text, sep); }

TDesignationIndex* TLesniMnozina::ValueIndex(const std::string& prop) {
  const char* indexed = IndexedProperty();
  return indexed && rtl::SameText(prop, indexed) ? ReadyIndex() : nullptr;
}

std::string TLesniMnozina::HodnotaPropertyPodleHodnotyProperty(const std::string& keyProp, const std::string& keyValue,
                                                               const std::string& resultProp) {
  // The last element of the value, read in place: through the index where
  // the set keeps one by the property, else by a walk over the children.
  const std::string want = Normalised(keyValue);
  TElement* found = nullptr;
  bool any = false;
  if (TDesignationIndex* index = ValueIndex(keyProp)) {
    found = index->LastOfValue(want);
    for (TElement* e : Items())
      if ((any = e && e->InheritsFrom(*elementClass_))) break;
  } else {
    const TElementList& items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
      TElement* e = items[i];
      if (!e || !e->InheritsFrom(*elementClass_)) continue;
      any = true;
      if (Normalised(e->GetPropValue(keyProp)) == want) found = e;
    }
  }
  if (!any) return "*0";
  return found ? found->GetPropValue(resultProp) : "*";
}

TElement* TLesniMnozina::PrvekPodleHodnotyProperty(const std::string& prop, const std::string& value) {
  std::string want = Normalised(value);
  try {
    if (TElement* a = GetAktualniPrvek(); a && CurrentIsMember() && Normalised(a->GetPropValue(prop)) == want) return a;
    if (TDesignationIndex* index = ValueIndex(prop)) return index->LastOfValue(want);
    TElement* found = nullptr;
    for (TElement* e : Prvky())
      if (Normalised(e->GetPropValue(prop)) == want) found = e;
    return found;
  } catch (...) {
    Message("chyba PrvekPodleHodnotyProperty \"" + prop + "\" \"" + value + "\"");
    return nullptr;
  }
}

bool TLesniMnozina::HasPrvekPodleHodnotyProperty(const std::string& prop, const std::string& value) {
  return PrvekPodleHodnotyProperty(prop, value) != nullptr;
}

int32_t TLesniMnozina::PocetPrvkuPodleHodnotyProperty(const std::string& prop, const std::string& value) {
  std::string want = Normalised(value);
  if (TDesignationIndex* index = ValueIndex(prop)) return index->CountOfValue(want);
  int32_t n = 0;
  for (TElement* e : Prvky())
    if (Normalised(e->GetPropValue(prop)) == want) ++n;
  return n;
}

void TLesniMnozina::CopyMatchingTo(const std::string& prop, const std::string& value, TEntity* target) {
  if (!target) return;
  std::string want = Normalised(value);
  for (TElement* e : Prvky())
    if (Normalised(e->GetPropValue(prop)) == want) target->SetNextElement(e);
}

void TLesniMnozina::Reorder(std::vector<TElement*> order) {
  // The set keeps every element and its owner links; only the order of the
  // elements changes, behind the children of other classes.
  TElementList& items = MutableItems();
  std::vector<TElement*> others;
  for (TElement* e : items)
    if (!e || !e->InheritsFrom(*elementClass_)) others.push_back(e);
  items.assign(others.begin(), others.end());
  items.insert(items.end(), order.begin(), order.end());
  ItemsChanged();
  if (!order.empty()) {
    SetAktualniPrvek(order.back());
    SetAktualniPrvek(order.back());
  }
}

int32_t TLesniMnozina::BinarySearchByProperty(const std::string& prop, const std::string& value) {
  std::vector<TElement*> prvky = Prvky();
  int n = static_cast<int>(prvky.size());
  if (n == 0) return -1;
  std::string v = SearchKey(value);
  int pos = 0, step = n;
  while (step > 1) {
    step = (step + 1) / 2;
    if (pos + step > n - 1) pos = n - step - 1;
    if (SearchKey(prvky[pos + step]->GetPropValue(prop)) <= v) pos += step;
  }
  return pos;
}

int32_t TLesniMnozina::BinarySearchByIntegerProperty(const std::string& prop, int32_t value) {
  std::vector<TElement*> prvky = Prvky();
  int n = static_cast<int>(prvky.size());
  if (n == 0) return -1;
  int pos = 0, step = n;
  while (step > 1) {
    step = (step + 1) / 2;
    if (pos + step > n - 1) pos = n - step - 1;
    if (prvky[pos + step]->GetPropInteger(prop) <= value) pos += step;
  }
  return pos;
}

namespace {

// The order in which the elements come out of the insertion sort the sets use:
// taken from the last to the first, each put behind the last value at most its
// own. `less(a, b)` and `lessEq(a, b)` compare the keys of elements.
template <class Key>
std::vector<TElement*> InsertionOrder(const std::vector<TElement*>& elements, const std::vector<Key>& keys) {
  std::vector<size_t> sorted;  // indexes into elements, in sorted order
  for (size_t i = elements.size(); i-- > 0;) {
    const Key& k = keys[i];
    int n = static_cast<int>(sorted.size());
    int pos = -1;
    if (n > 0) {
      pos = 0;
      int step = n;
      while (step > 1) {
        step = (step + 1) / 2;
        if (pos + step > n - 1) pos = n - step - 1;
        if (keys[sorted[pos + step]] <= k) pos += step;
      }
    }
    size_t at;
    if (pos != 0) at = static_cast<size_t>(pos + 1);
    else at = k < keys[sorted[0]] ? 0 : 1;
    sorted.insert(sorted.begin() + static_cast<long>(std::min(at, sorted.size())), i);
  }
  std::vector<TElement*> out;
  for (size_t i : sorted) out.push_back(elements[i]);
  return out;
}

}  // namespace

void TLesniMnozina::SortByProperty(const std::string& prop, bool ascending) {
  std::vector<TElement*> prvky = Prvky();
  if (prvky.empty()) return;
  if (!prvky.front()->HasProperty(prop)) {
    Message("V prvcích množiny " + GetName() + " není properta \"" + prop + "\"");
    return;
  }
  // Both the search and the decision at the first place compare the values
  // without diacritics, so that Czech letters sort consistently.
  std::vector<std::string> keys;
  keys.reserve(prvky.size());
  for (TElement* e : prvky) keys.push_back(SearchKey(e->GetPropValue(prop)));
  std::vector<TElement*> order = InsertionOrder(prvky, keys);
  if (!ascending) std::reverse(order.begin(), order.end());
  Reorder(std::move(order));
}

void TLesniMnozina::SortByIntegerProperty(const std::string& prop, bool ascending) {
  std::vector<TElement*> prvky = Prvky();
  if (prvky.empty()) return;
  if (!prvky.front()->HasProperty(prop)) {
    Message("V prvcích množiny " + GetName() + " není properta \"" + prop + "\"");
    return;
  }
  std::vector<int32_t> keys;
  keys.reserve(prvky.size());
  for (TElement* e : prvky) keys.push_back(e->GetPropInteger(prop));
  std::vector<TElement*> order = InsertionOrder(prvky, keys);
  if (!ascending) std::reverse(order.begin(), order.end());
  Reorder(std::move(order));
}

void TLesniMnozina::FindRangeByIntegerProperty(const std::string& prop, int32_t value, int32_t& first, int32_t& count) {
  first = 0;
  count = 0;
  std::vector<TElement*> prvky = Prvky();
  int n = static_cast<int>(prvky.size());
  if (n == 0) return;
  int pos = BinarySearchByIntegerProperty(prop, value);
  int32_t at = prvky[pos]->GetPropInteger(prop);
  if (at == value) {
    int f = pos;
    while (f > 0 && prvky[f - 1]->GetPropInteger(prop) == value) --f;
    int l = pos;
    while (l + 1 < n && prvky[l + 1]->GetPropInteger(prop) == value) ++l;
    first = f;
    count = l - f + 1;
  } else if (at < value) {
    int f = pos;
    while (f < n && prvky[f]->GetPropInteger(prop) < value) ++f;
    first = f;
  }
}

void TLesniMnozina::CopyMatchingSortedTo(const std::string& prop, const std::string& value, TEntity* target) {
  if (!target) return;
  std::vector<TElement*> prvky = Prvky();
  int pos = BinarySearchByProperty(prop, value);
  if (pos < 0) return;
  std::string want = rtl::Trim(value);
  auto matches = [&](int i) { return rtl::Trim(prvky[i]->GetPropValue(prop)) == want; };
  if (!matches(pos)) return;
  int f = pos;
  while (f > 0 && matches(f - 1)) --f;
  for (int i = f; i < static_cast<int>(prvky.size()) && matches(i); ++i) target->SetNextElement(prvky[i]);
}

// ---------------------------------------------------------------- free functions

int32_t CountShownElements(TLesniMnozina* set) {
  if (!set) return 0;
  int32_t n = 0;
  for (TElement* e : set->Items())
    if (auto* fe = dynamic_cast<TObecnyLesniPrvek*>(e); fe && fe->Shown) ++n;
  return n;
}

void FreeChildrenDeep(TElement* element) {
  auto* entity = dynamic_cast<TEntity*>(element);
  if (!entity) return;
  for (int i = entity->GetCount() - 1; i >= 0; --i) {
    if (i >= entity->GetCount()) continue;
    TElement* child = entity->Items()[i];
    if (dynamic_cast<TObecnyLesniPrvek*>(child)) FreeChildrenDeep(child);
    entity->FreeElementAt(i);
  }
}

namespace {
void RecomputeTableStocksBelow(TElement* element) {
  auto* fe = dynamic_cast<TObecnyLesniPrvek*>(element);
  if (!fe) return;
  fe->RecomputeTableStock();
  for (TElement* child : std::vector<TElement*>(fe->Items())) RecomputeTableStocksBelow(child);
}
}  // namespace

void RecomputeTableStocksDeep(TElement* element) {
  // The table stocks are stored over bark: volumes are not converted while this runs.
  TObjemyBezKuryOff overBark;
  RecomputeTableStocksBelow(element);
}

TIntegerListElement* VytvorSeznamPodleProperty(TEntity* element, const std::string& propName) {
  if (!element) return nullptr;
  auto* list = new TIntegerListElement;
  TVytvorSeznamPodleProperty r;
  r.PropertaStr = propName;
  r.SetInput(element);
  r.SetOutput(list);
  r.Execute();
  element->SetNextElement(list);
  return list;
}

void DeleteElementsOfClass(TElement* root, const TClassInfo& cls) {
  TMazacTridy r;
  r.Trida = &cls;
  r.SetInput(root);
  r.Execute();
}

double SumTendingTo40Years(TElement* element) {
  TSumVychovaDo40LET r;
  r.SetInput(element);
  r.Execute();
  return r.Suma;
}

void SetUseAreaAsMeasure(TElement* forestUnit, bool flag) {
  TNastavHodnotuProperty r;
  r.PropertaStr = "PouzivatPlochuJakoVymeru";
  r.HodnotaStr = flag ? "true" : "false";
  r.SetInput(forestUnit);
  r.Execute();
}

std::string TypZmenyToStr(int32_t code) {
  switch (code) {
    case 0: return "nezmenilse";
    case 1: return "bylNoveZaveden";
    case 2: return "BudeSmazan";
    default: return "";
  }
}

int32_t StrToTypZmeny(const std::string& text) {
  std::string l = rtl::AnsiLowerCase(text);
  if (l == "nezmenilse") return 0;
  if (l == "bylnovezaveden") return 1;
  if (l == "budesmazan") return 2;
  Message("Neznám typZmeny =\"" + text + "\"");
  return 0;
}

int32_t StrToJazyk(const std::string& text) {
  std::string u = rtl::AnsiUpperCase(text);
  if (u == "CESKY") return 0;
  if (u == "NEMECKY") return 1;
  if (u == "ANGLICKY") return 2;
  Message("String \"" + text + "\" není názvem jazyka.");
  return 0;
}

void UpperCaseElementNames(TEntity* entity) {
  if (!entity) return;
  for (TElement* e : std::vector<TElement*>(entity->Items())) {
    if (!e) continue;
    e->SetName(rtl::AnsiUpperCase(e->GetName()));
    if (auto* child = dynamic_cast<TEntity*>(e)) UpperCaseElementNames(child);
  }
}

TStringListElement* StringListToElement(const TStringList* list) {
  if (!list) return nullptr;
  auto* out = new TStringListElement;
  for (const auto& line : list->Lines) out->SetNextElement(new TStringElement(line, line));
  return out;
}

void AddToListOnce(TStringList& list, const std::string& text) {
  if (std::find(list.Lines.begin(), list.Lines.end(), text) == list.Lines.end()) list.Add(text);
}

void AddNameValueOnce(TStringList& list, const std::string& name, const std::string& value) {
  std::string padded = name.size() < 3 ? std::string(3 - name.size(), ' ') + name : name;
  if (list.IndexOfName(padded) < 0) list.Add(padded + "=" + value);
}

void RegisterForestBaseClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterFrameworkClasses();
  for (const TClassInfo* c : {&TVlastnosti::StaticClass(), &TVlastnostiMN::StaticClass(),
                              &TVlastnostiSloupcu::StaticClass(), &TVlastnostiSloupcuMN::StaticClass(),
                              &TObecnyLesniPrvek::StaticClass(), &TLesniMnozina::StaticClass()})
    RegisterElementClass(*c);
  RegisterForestRecursorClasses();
  RegisterPlanClasses();
  RegisterRegisterRowClasses();
}
