/*
 * Implements a graph of elements in which containers list their children and children may keep
 * links back to several owners. Adding a child normally records both directions, and removing it
 * undoes both. Freeing asks the child whether it can go: if other owners still need it, it is only
 * unlinked. Walks over the whole graph write one shared visit mark into the ID of each element
 * they reach, which handles shared children and cycles. Sorted lists, containers without owner
 * links, envelopes with a single holder, and aliases build on these rules.
 */
#include "framework/Element.h"

#include <algorithm>
#include <new>

#include "framework/NerionClasses.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/System.h"
#include "rtl/Text.h"

namespace {

// One mark serves the size, count and mark walks. A new walk must not begin inside a running one,
// or elements already visited would look new again.
int32_t g_visitMark = -3;

void Box(const std::string& text) { rtl::ShowMessage(text); }

[[noreturn]] void ListIndexError(int index) {
  throw EListError(rtl::ListIndexText(index));
}

}  // namespace

// ---------------------------------------------------------------- TElement

const TClassInfo& TElement::StaticClass() {
  // ID is kept out of storage and starts at -1. The graph walks overwrite it, so a number put
  // there lasts only until the next walk.
  static const TClassInfo info = rtl::ClassBuilder<TElement>("TElement", &TObject::StaticClass(), "E_Element")
      .field("ID", &TElement::ID).stored(false).def(-1)
      .prop("Name", &TElement::GetName, &TElement::SetName).stored(&TElement::IsNameStored)
      .read("OwnersCount", &TElement::GetOwnersCount)
      .read("Size", &TElement::GetSize)
      .read("WholeSize", &TElement::GetWholeSize);
  return info;
}

int32_t CurrentVisitMark() { return g_visitMark; }

int32_t NewVisitMark() {
  // Marks stay below -2, clear of element numbers (0 and up), of the fresh
  // ID -1 and of the in-place marker -2 of the model savers.
  int32_t mark;
  // Random(32000) yields 0 to 31999, so marks run from -3 down to -32002; a draw of 5 gives -8.
  // Drawing the previous mark is refused because elements of the last walk still carry it and
  // would be skipped as visited.
  do {
    rtl::Randomize();
    mark = -3 - rtl::Random(32000);
  } while (mark == g_visitMark);
  g_visitMark = mark;
  return mark;
}

// The instance size comes from the class information and leaves out memory held elsewhere. Classes
// with names add the text length in their own version.
int32_t TElement::GetSize() { return static_cast<int32_t>(ClassType().InstanceSize); }

// A fresh mark has to be drawn before the walk; AccumulateSize itself only compares against the
// current one.
int32_t TElement::GetWholeSize() {
  NewVisitMark();
  return AccumulateSize();
}

int32_t TElement::AccumulateSize() {
  ID = g_visitMark;
  return GetSize();
}

std::string TElement::GetName() { return ClassName(); }
void TElement::SetName(const std::string&) {}
TElement* TElement::GetOwner(int) { return nullptr; }
void TElement::SetOwner(int, TElement*) {}
// A plain element keeps no owner links, and containers depend on this 0: such a child counts as
// freeable, and an envelope gets a new envelope of it instead of sharing it.
int32_t TElement::GetOwnersCount() { return 0; }
bool TElement::IsNameStored() { return false; }
bool TElement::IsEmpty() { return true; }

// Creates an empty object of the same run-time class and marks its name with the Czech word for
// envelope. Contents are not copied here; the container version adds the children.
TElement* TElement::CreateEnvelope() {
  auto* env = static_cast<TElement*>(ClassType().Create());
  if (env) env->SetName("Obálka: " + GetName());
  return env;
}

void TElement::HandleMessage(TNerionMessage&, bool&) {}
void TElement::NotifyChildren() {}
void TElement::AddOwner(TElement*) {}
void TElement::RemoveOwner(TElement*) {}
bool TElement::HasOwner(TElement*) { return false; }
bool TElement::IsRoot() { return GetOwnersCount() < 1; }
TElement* TElement::FindOwnerByClass(const TClassInfo&) { return nullptr; }
TElement* TElement::FindOwnerByName(const std::string&) { return nullptr; }

// Tests the element itself, then climbs depth first through the owners in list order and returns
// the first match. The climb has no visit mark, so owner links must not form a cycle.
TElement* TElement::FindAncestorByClass(const TClassInfo& cls) {
  if (InheritsFrom(cls)) return this;
  if (IsRoot()) return nullptr;
  for (int i = 0, n = GetOwnersCount(); i < n; ++i) {
    TElement* owner = GetOwner(i);
    if (!owner) continue;
    if (TElement* found = owner->FindAncestorByClass(cls)) return found;
  }
  return nullptr;
}

// An element of the right class with the wrong owner does not end the search; the climb goes on
// above it.
TElement* TElement::FindAncestorOwnedBy(const TClassInfo& cls, TElement* owner) {
  if (InheritsFrom(cls) && HasOwner(owner)) return this;
  if (IsRoot()) return nullptr;
  for (int i = 0, n = GetOwnersCount(); i < n; ++i) {
    TElement* o = GetOwner(i);
    if (!o) continue;
    if (TElement* found = o->FindAncestorOwnedBy(cls, owner)) return found;
  }
  return nullptr;
}

TElement* TElement::FindAncestorOwnedByStrict(const TClassInfo& cls, TElement* owner) {
  // Here the first element of the class settles this path: with the wrong owner it yields null and
  // nothing above it is tried. The caller's loop may still find a match through another owner.
  if (InheritsFrom(cls)) return HasOwner(owner) ? this : nullptr;
  if (IsRoot()) return nullptr;
  for (int i = 0, n = GetOwnersCount(); i < n; ++i) {
    TElement* o = GetOwner(i);
    if (!o) continue;
    if (TElement* found = o->FindAncestorOwnedByStrict(cls, owner)) return found;
  }
  return nullptr;
}

// With no owner or one owner nobody else can object. With more, each must be a TEntity that
// agrees, and the base AgreesToFree refuses, so an element shared by two plain containers
// survives.
bool TElement::CanBeFreed() {
  int n = GetOwnersCount();
  if (n <= 1) return true;
  for (int i = 0; i < n; ++i) {
    auto* owner = dynamic_cast<TEntity*>(GetOwner(i));
    if (!owner || !owner->AgreesToFree(this)) return false;
  }
  return true;
}

// Once this returns, an element belongs to the marked tree exactly when its ID equals
// CurrentVisitMark, until a new mark is drawn or the ID is changed.
void TElement::MarkTree() {
  NewVisitMark();
  Mark();
}

void TElement::Mark() { ID = g_visitMark; }

// ---------------------------------------------------------------- TNameElement

const TClassInfo& TNameElement::StaticClass() {
  return rtl::PlainClassInfo<TNameElement>("TNameElement", TElement::StaticClass(), "E_Element");
}

// Name length plus one: a name of 5 bytes adds 6. An unnamed element still adds 1 here, whereas
// TNameEntity adds nothing.
int32_t TNameElement::GetSize() { return TElement::GetSize() + static_cast<int32_t>(name_.size()) + 1; }
std::string TNameElement::GetName() { return hasName_ ? name_ : ClassName(); }
// The flag is separate from the text, so an empty name set on purpose stays empty instead of
// falling back to the class name.
void TNameElement::SetName(const std::string& name) {
  name_ = name;
  hasName_ = true;
}
bool TNameElement::IsNameStored() { return hasName_; }

// ---------------------------------------------------------------- TOwnerElement

const TClassInfo& TOwnerElement::StaticClass() {
  return rtl::PlainClassInfo<TOwnerElement>("TOwnerElement", TNameElement::StaticClass(), "E_Element");
}

// Moves the entries to a new block and frees the old one, so the caller must replace its pointer
// with the result. A null block is accepted and gives an empty list. If allocation fails, the old
// block is still intact.
TElementBlock* TElementBlock::Grow(TElementBlock* block, size_t needed, bool exact) {
  const size_t size = block ? block->Size : 0;
  // Without exact, the capacity at least doubles: a full block of 4 that needs 5 gets 8, which
  // keeps repeated appending cheap.
  const size_t capacity = exact ? needed : std::max<size_t>(needed, 2 * (block ? block->Capacity : 0));
  // Size and Capacity are stored as 32-bit numbers, so a larger request must stop here before the
  // casts cut it short.
  if (capacity > UINT32_MAX) throw std::length_error("TElementList");
  auto* grown = static_cast<TElementBlock*>(std::malloc(sizeof(TElementBlock) + capacity * sizeof(TElement*)));
  if (!grown) throw std::bad_alloc();
  grown->Size = static_cast<uint32_t>(size);
  grown->Capacity = static_cast<uint32_t>(capacity);
  if (block) {
    std::copy(block->Items(), block->Items() + size, grown->Items());
    std::free(block);
  }
  return grown;
}

TOwnerLinks& TOwnerLinks::operator=(const TOwnerLinks& other) {
  // Without this test, assigning a list to itself would clear the source before it is copied.
  if (this == &other) return *this;
  clear();
  for (TElement* o : other) Add(o);
  return *this;
}

// The field one_ serves two purposes: it holds a single owner directly, or the address of a heap
// list with its lowest bit set. This method makes or enlarges the list when needed, then appends.
void TOwnerLinks::AddListed(TElement* owner) {
  const uint32_t size = static_cast<uint32_t>(this->size());
  if (!OnHeap() || size == Heap()->Capacity) {
    // The first list has room for 4 owners, a full one of 4 grows to 8. The new capacity is worked
    // out here, hence the exact flag.
    TElementBlock* list = TElementBlock::Grow(OnHeap() ? Heap() : nullptr, std::max<uint32_t>(4, 2 * size), true);
    if (!OnHeap()) {
      // Grow was given no block and returned an empty one, so the owner held directly must be
      // carried over by hand, before one_ is overwritten below.
      std::copy(begin(), end(), list->Items());
      list->Size = size;
    }
    // Allocated blocks are aligned, so the lowest bit of the address is free to tell a list from a
    // plain owner pointer. It has to be taken off again before the address is used.
    one_ = reinterpret_cast<TElement*>(reinterpret_cast<uintptr_t>(list) + 1);
  }
  Items()[Heap()->Size++] = owner;
}

TElement* TOwnerLinks::At(int index) const {
  return index >= 0 && index < Count() ? begin()[index] : nullptr;
}

void TOwnerLinks::Insert(int index, TElement* owner) {
  // Clamped against the old count, before the append, so an index that is too large simply means
  // the end.
  index = std::clamp(index, 0, Count());
  Add(owner);
  // Turns the appended owner into place. Inserting X at 1 into A, B, C first gives A, B, C, X and
  // then A, X, B, C.
  std::rotate(begin() + index, end() - 1, end());
}

// Takes the dying element out of the lists of its owners, so none keeps a pointer to it. The
// owners must still be alive at this point.
TOwnerElement::~TOwnerElement() {
  TOwnerLinks& owners = owners_.List();
  for (int i = static_cast<int>(owners.size()) - 1; i >= 0; --i) {
    // SetElementToRemove calls back into RemoveOwner, which can shorten this very list, so the
    // index is checked again on each turn.
    if (i >= static_cast<int>(owners.size())) continue;
    TElement* owner = owners[i];
    if (auto* e = dynamic_cast<TEntity*>(owner)) e->SetElementToRemove(this);
    else owners.erase(owners.begin() + i);
  }
  owners.clear();
}

TElement* TOwnerElement::GetOwner(int index) { return owners_.At(index); }

// Looks at direct owners only; FindAncestorByClass is the one that climbs further and includes the
// element itself.
TElement* TOwnerElement::FindOwnerByClass(const TClassInfo& cls) {
  for (TElement* o : owners_.List())
    if (o && o->InheritsFrom(cls)) return o;
  return nullptr;
}

// The comparison is exact, while TEntity::FindByName ignores case.
TElement* TOwnerElement::FindOwnerByName(const std::string& name) {
  std::string scratch;
  for (TElement* o : owners_.List())
    if (o && o->NameOf(scratch) == name) return o;
  return nullptr;
}

// ---------------------------------------------------------------- TAliasElement

const TClassInfo& TAliasElement::StaticClass() {
  return rtl::PlainClassInfo<TAliasElement>("TAliasElement", TOwnerElement::StaticClass(), "E_Element");
}

// The target is held by reference number and looked up on each call. Nothing found, or an object
// that is not an element, gives null.
TElement* TAliasElement::Target() const {
  return dynamic_cast<TElement*>(TObject::FromRefNumber(targetRef_));
}

void TAliasElement::SetTarget(TElement* target) { targetRef_ = target ? target->RefNumber() : 0; }

// ---------------------------------------------------------------- TEntity

const TClassInfo& TEntity::StaticClass() {
  // The write-only properties act as commands: assigning to NextElement adds the element,
  // assigning to ElementToFree frees it.
  static const TClassInfo info = rtl::ClassBuilder<TEntity>("TEntity", &TElement::StaticClass(), "E_Element")
      .write("NextElement", &TEntity::SetNextElement)
      .write("ElementToFree", &TEntity::FreeElement)
      .write("ElementToRemove", &TEntity::SetElementToRemove)
      .write("AddAllFrom", &TEntity::AddAllFrom)
      .write("AddAllFromRev", &TEntity::AddAllFromRev)
      .read("WholeCount", &TEntity::GetWholeCount)
      .read("Count", &TEntity::GetCount)
      .read("LastIndex", &TEntity::GetLastIndex);
  return info;
}

TEntity::~TEntity() { FreeAll(); }

int32_t TEntity::AccumulateSize() {
  TElementList& items = MutableItems();
  // Marked before the children are visited, so a path leading back here stops. A child held by two
  // containers of the tree adds its size once.
  ID = g_visitMark;
  int32_t total = GetSize();
  for (size_t i = 0; i < items.size(); ++i) {
    TElement* child = items[i];
    if (child && child->ID != g_visitMark) total += child->AccumulateSize();
  }
  return total;
}

bool TEntity::IsEmpty() { return MutableItems().empty(); }

TElement* TEntity::CreateEnvelope() {
  auto* env = dynamic_cast<TEntity*>(TElement::CreateEnvelope());
  if (!env) return nullptr;
  // Works on a copy of the list. Children without owner links get envelopes of their own; the
  // others are shared and gain the envelope as a further owner.
  for (TElement* child : std::vector<TElement*>(MutableItems())) {
    if (!child) continue;
    if (child->GetOwnersCount() == 0) env->SetNextElement(child->CreateEnvelope());
    else env->SetNextElement(child);
  }
  return env;
}

void TEntity::NotifyChildren() {
  // The copy keeps this loop valid when a child changes the container's list while being notified.
  for (TElement* child : std::vector<TElement*>(MutableItems()))
    if (child) child->NotifyChildren();
}

void TEntity::Mark() {
  TElementList& items = MutableItems();
  ID = g_visitMark;
  for (size_t i = 0; i < items.size(); ++i) {
    TElement* child = items[i];
    if (child && child->ID != g_visitMark) child->Mark();
  }
}

// Asking for the count also creates a missing list, and that changes how InsertElement and
// GetElement treat an index afterwards.
int32_t TEntity::GetCount() {
  CreateList();
  return static_cast<int32_t>(MutableItems().size());
}
int32_t TEntity::GetLastIndex() { return GetCount() - 1; }

TElement* TEntity::GetElement(int index) {
  TElementList& items = MutableItems();
  // A container without a list answers null for any index, but creates the list on the way. The
  // next call with the same index then throws, as the list exists and is empty.
  if (!HasList()) {
    CreateList();
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(items.size())) ListIndexError(index);
  return items[index];
}

// Stores the bare pointer: the old element is neither freed nor unlinked, and the new one gets no
// owner link. Index 0 on an empty container appends.
void TEntity::PutElement(int index, TElement* element) {
  TElementList& items = MutableItems();
  if (items.empty() && index == 0) {
    CreateList();
    items.push_back(element);
    // Each direct change to the list in this code is followed by ItemsChanged; keep that pairing
    // when adding new operations.
    ItemsChanged();
    return;
  }
  if (index < 0 || index >= static_cast<int>(items.size())) ListIndexError(index);
  items[index] = element;
  ItemsChanged();
}

// Compares addresses only and never reads the element, so a pointer to an object already gone may
// be passed.
int TEntity::IndexOf(TElement* element) {
  TElementList& items = MutableItems();
  auto it = std::find(items.begin(), items.end(), element);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TEntity::FreeTakenChild(TElement* child) {
  // A child that others hold while this container holds no link to it is
  // theirs: it is left alone.
  if (child->GetOwnersCount() > 0 && !child->HasOwner(this)) return;
  // Ask before unlinking. With two owners, RemoveOwner would bring the count down to one,
  // CanBeFreed would say yes, and the other owner would be left with a deleted child.
  if (child->CanBeFreed()) {
    // Unlinking first means the child's destructor no longer finds this container among its owners
    // and doesn't call back into it.
    child->RemoveOwner(this);
    delete child;
  } else {
    child->RemoveOwner(this);
  }
}

void TEntity::FreeAll() {
  TElementList& items = MutableItems();
  if (items.empty()) return;
  // Large containers let waiting messages run once before the work starts. Handlers may run here,
  // while all children are still in place.
  if (items.size() > 200) Application().ProcessMessages();
  // Each entry leaves the list before its element is destroyed or unlinked,
  // so a failure leaves only the children not yet worked on.
  try {
    // Takes children from the end and looks at the list afresh each time, as destroying one child
    // may remove others from it.
    while (!items.empty()) {
      TElement* child = items.back();
      items.pop_back();
      ItemsChanged();
      if (child) FreeTakenChild(child);
    }
  } catch (const std::exception& e) {
    // The failure is shown and not passed on, since the destructor also comes through here.
    // GetName then gives only what the TEntity level knows.
    Box(GetName() + " TEntity.FreeAll\r\n" + rtl::ErrorMessage(e));
  }
}

TElement* TEntity::AddNewElement(const std::string& className, const std::string& name) {
  const TClassInfo* cls = FindElementClass(className);
  if (!cls) return nullptr;
  auto* e = dynamic_cast<TElement*>(cls->Create());
  if (!e) return nullptr;
  // The name is set before the element is added because a sorted container chooses the position by
  // name.
  e->SetName(name);
  SetNextElement(e);
  return e;
}

// Appends without looking for duplicates, so an element added twice stands in the list twice. Null
// is ignored.
void TEntity::SetNextElement(TElement* element) {
  if (!element) return;
  CreateList();
  element->AddOwner(this);
  MutableItems().push_back(element);
  ItemsChanged();
}

void TEntity::InsertElement(int index, TElement* element) {
  TElementList& items = MutableItems();
  if (!element) return;
  // Without a list only index 0 is accepted and others are ignored silently. Once a list exists,
  // an index equal to the size appends and anything outside throws.
  if (!HasList()) {
    if (index != 0) return;
    CreateList();
    items.push_back(element);
    ItemsChanged();
    element->AddOwner(this);
    return;
  }
  if (index < 0 || index > static_cast<int>(items.size())) ListIndexError(index);
  items.insert(items.begin() + index, element);
  ItemsChanged();
  element->AddOwner(this);
}

// Undoes the link on both sides but never deletes the element. Destructors of owned elements call
// this to leave their containers.
void TEntity::SetElementToRemove(TElement* element) {
  TElementList& items = MutableItems();
  if (!element || !HasList()) return;
  // A failure while unlinking costs only a beep; the entry below must go in any case, or the list
  // would keep a pointer to an element that is leaving.
  try {
    element->RemoveOwner(this);
  } catch (...) {
    rtl::Beep();
  }
  auto it = std::find(items.begin(), items.end(), element);
  if (it != items.end()) {
    items.erase(it);
    ItemsChanged();
  }
}

// Despite the name it removes the entry and the owner link only; the element lives on.
// FreeElementAt is the one that may destroy it. An index out of range is ignored.
void TEntity::DeleteElement(int index) {
  TElementList& items = MutableItems();
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  TElement* element = items[index];
  items.erase(items.begin() + index);
  ItemsChanged();
  if (!element) return;
  try {
    element->RemoveOwner(this);
  } catch (...) {
    rtl::Beep();
  }
}

void TEntity::FreeElement(TElement* element) {
  TElementList& items = MutableItems();
  if (!element || !HasList()) return;
  // An element that is not a child is not ours to free.
  auto it = std::find(items.begin(), items.end(), element);
  if (it == items.end()) return;
  FreeElementAt(static_cast<int>(it - items.begin()));
}

void TEntity::FreeElementAt(int index) {
  TElementList& items = MutableItems();
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  try {
    TElement* element = items[index];
    // The entry leaves the list first, so whatever the element's destructor triggers no longer
    // finds it at this place.
    items.erase(items.begin() + index);
    ItemsChanged();
    if (!element) return;
    if (element->CanBeFreed()) {
      // For an element without links the remaining entries are cleared too. Freeing index 0 of A,
      // B, A leaves B, A after the first erase and B after the second; only then is A deleted.
      bool ownerAware = element->GetOwnersCount() > 0;
      if (!ownerAware) {
        // Without owner links nothing else knows it stands here again.
        items.erase(std::remove(items.begin(), items.end(), element), items.end());
        ItemsChanged();
      }
      element->RemoveOwner(this);
      delete element;
    } else {
      element->RemoveOwner(this);
    }
  } catch (const std::exception& e) {
    Box("TEntity.FreeElement\r\n" + rtl::ErrorMessage(e));
  }
}

// Direct children only, in list order; derived classes match as well.
TElement* TEntity::FindByClass(const TClassInfo& cls) {
  for (TElement* e : MutableItems())
    if (e && e->InheritsFrom(cls)) return e;
  return nullptr;
}

TElement* TEntity::FindByName(const std::string& name) {
  std::string scratch;
  for (TElement* e : MutableItems())
    if (e && rtl::AnsiSameText(e->NameOf(scratch), name)) return e;
  return nullptr;
}

// The base container never gives up a shared child. A subclass that returns true lets the element
// be destroyed although several owners hold it.
bool TEntity::AgreesToFree(TElement*) { return false; }

// Counts list entries in the whole tree, not different elements. If A and B under one root both
// hold X, the result is 4: two entries in the root and one in each child.
int32_t TEntity::GetWholeCount() {
  NewVisitMark();
  return CountAll();
}

int32_t TEntity::CountAll() {
  TElementList& items = MutableItems();
  ID = g_visitMark;
  int32_t sum = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    TElement* child = items[i];
    // A shared container is entered once, so its entries are not added again. The entry pointing
    // to it still counts through GetCount of each holder.
    if (!child || child->ID == g_visitMark) continue;
    if (auto* ent = dynamic_cast<TEntity*>(child)) sum += ent->CountAll();
    else child->ID = g_visitMark;
  }
  return sum + GetCount();
}

// Empties the list and nothing more: children are not deleted and their owner links stay. FreeAll
// is the call that gives children up properly.
void TEntity::Clear() {
  MutableItems().clear();
  ItemsChanged();
}

int32_t TEntity::CountOfClass(const TClassInfo& cls) {
  int32_t n = 0;
  for (TElement* e : MutableItems())
    if (e && e->InheritsFrom(cls)) ++n;
  return n;
}

// The name alone decides: an existing child of that name is returned even if its class is not cls.
TElement* TEntity::FindOrAdd(const TClassInfo& cls, const std::string& name) {
  if (TElement* e = FindByName(name)) return e;
  auto* e = dynamic_cast<TElement*>(cls.Create());
  if (!e) return nullptr;
  e->SetName(name);
  SetNextElement(e);
  return e;
}

// Swaps the child a field points to and keeps the field and the list in step. The old child goes
// through FreeElement, so it may be destroyed; element must therefore be a different one. With an
// empty field, an element already listed is not added twice.
void TEntity::ReplaceRef(TElement*& ref, TElement* element) {
  if (ref) {
    FreeElement(ref);
    ref = element;
    SetNextElement(element);
  } else {
    ref = element;
    if (element && IndexOf(element) < 0) SetNextElement(element);
  }
}

void TEntity::AddAllFrom(TEntity* other) {
  if (!other) return;
  // Copying first allows other to be this same container, whose list grows during the loop. The
  // elements stay in other as well and become shared.
  for (TElement* e : std::vector<TElement*>(other->Items())) SetNextElement(e);
}

// Appends in reverse: A, B, C in the other container arrive here as C, B, A.
void TEntity::AddAllFromRev(TEntity* other) {
  if (!other) return;
  std::vector<TElement*> copy(other->Items());
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) SetNextElement(*it);
}

// ---------------------------------------------------------------- TAliases, TQuickEntity

const TClassInfo& TAliases::StaticClass() {
  return rtl::PlainClassInfo<TAliases>("TAliases", TEntity::StaticClass(), "E_Element");
}

const TClassInfo& TQuickEntity::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQuickEntity>("TQuickEntity", &TEntity::StaticClass(), "E_Element")
      .write("ClearIt", &TQuickEntity::SetClearIt);
  return info;
}

// It holds no owner links, so it never frees what it holds.
TQuickEntity::~TQuickEntity() { Clear(); }

// Adds without an owner link, so the element doesn't know about this list. Whoever deletes it must
// take it out of here first.
void TQuickEntity::SetNextElement(TElement* element) {
  if (!element) return;
  CreateList();
  MutableItems().push_back(element);
  ItemsChanged();
}

void TQuickEntity::InsertElement(int index, TElement* element) {
  TElementList& items = MutableItems();
  if (!element) return;
  if (!HasList()) {
    if (index != 0) return;
    CreateList();
    items.push_back(element);
    ItemsChanged();
    return;
  }
  if (index < 0 || index > static_cast<int>(items.size())) ListIndexError(index);
  items.insert(items.begin() + index, element);
  ItemsChanged();
}

// A property used as a command: true empties the list, false does nothing.
void TQuickEntity::SetClearIt(bool value) {
  if (value) Clear();
}

// ---------------------------------------------------------------- TEnvelopeEntity

const TClassInfo& TEnvelopeEntity::StaticClass() {
  return rtl::PlainClassInfo<TEnvelopeEntity>("TEnvelopeEntity", TEntity::StaticClass(), "E_Element");
}

// An envelope remembers one holder only; a second call replaces the first without telling it.
// RemoveOwner ignores anyone but the current holder.
void TEnvelopeEntity::AddOwner(TElement* owner) { holder_ = owner; }

void TEnvelopeEntity::RemoveOwner(TElement* owner) {
  if (holder_ == owner) holder_ = nullptr;
}

// Unlike the other versions, this one returns the envelope itself when its own class matches,
// before looking at the holder.
TElement* TEnvelopeEntity::FindOwnerByClass(const TClassInfo& cls) {
  if (InheritsFrom(cls)) return this;
  if (holder_ && holder_->InheritsFrom(cls)) return holder_;
  return nullptr;
}

TElement* TEnvelopeEntity::FindAncestorByClass(const TClassInfo& cls) {
  if (InheritsFrom(cls)) return this;
  return holder_ ? holder_->FindAncestorByClass(cls) : nullptr;
}

TElement* TEnvelopeEntity::FindAncestorOwnedBy(const TClassInfo& cls, TElement* owner) {
  // A class match settles the answer here, right owner or not, so for an envelope this search
  // behaves like the strict one.
  if (InheritsFrom(cls)) return HasOwner(owner) ? this : nullptr;
  return holder_ ? holder_->FindAncestorOwnedBy(cls, owner) : nullptr;
}

TElement* TEnvelopeEntity::FindAncestorOwnedByStrict(const TClassInfo& cls, TElement* owner) {
  if (InheritsFrom(cls)) return HasOwner(owner) ? this : nullptr;
  return holder_ ? holder_->FindAncestorOwnedByStrict(cls, owner) : nullptr;
}

// ---------------------------------------------------------------- TNameEntity, TOwnerEntity

const TClassInfo& TNameEntity::StaticClass() {
  return rtl::PlainClassInfo<TNameEntity>("TNameEntity", TEntity::StaticClass(), "E_Element");
}

int32_t TNameEntity::GetSize() {
  return TEntity::GetSize() + (HasName() ? static_cast<int32_t>(name_.size()) + 1 : 0);
}
std::string TNameEntity::GetName() { return HasName() ? name_.str() : ClassName(); }
void TNameEntity::SetName(const std::string& name) {
  name_ = name;
  SetHasName(true);
}
bool TNameEntity::IsNameStored() { return HasName(); }

const TClassInfo& TOwnerEntity::StaticClass() {
  return rtl::PlainClassInfo<TOwnerEntity>("TOwnerEntity", TNameEntity::StaticClass(), "E_Element");
}

TOwnerEntity::~TOwnerEntity() {
  TOwnerLinks& owners = owners_.List();
  try {
    for (int i = static_cast<int>(owners.size()) - 1; i >= 0; --i) {
      // Removing this element from a container also shortens the owner list through RemoveOwner,
      // so the index may have run past the end.
      if (i >= static_cast<int>(owners.size())) continue;
      TElement* owner = owners[i];
      auto* entity = dynamic_cast<TEntity*>(owner);
      if (!entity) {
        Box("TOwnerEntity.Destroy: Špatný vlastník");
        owners.erase(owners.begin() + i);
        continue;
      }
      // An empty container can't list this element, so the link is simply dropped instead of
      // asking it to remove anything.
      if (entity->GetCount() > 0) entity->SetElementToRemove(this);
      else owners.erase(owners.begin() + i);
    }
  } catch (const std::exception&) {
    Box("TOwnerEntity.Destroy: chyba cyklu uvolňování , ");
  }
  owners.clear();
}

// An index out of range gives null quietly, whereas an empty entry or an owner that is not a
// container is also reported in a message box.
TElement* TOwnerEntity::GetOwner(int index) {
  if (index < 0 || index >= owners_.Count()) return nullptr;
  TElement* o = owners_.At(index);
  if (!o) {
    Box("TOwnerEntity(" + GetName() + ").GetOwner: Objekt vlastníka je prázdný");
    return nullptr;
  }
  // The class information answers first; the run-time check only for the rest.
  if (!o->Is<TEntity>() && !dynamic_cast<TEntity*>(o)) {
    Box("TOwnerEntity(" + GetName() + ").GetOwner: Objekt vlastníka není TEntity");
    return nullptr;
  }
  return o;
}


// An envelope stands for the container holding it.
static TElement* ThroughEnvelope(TElement* o) {
  // The holder may be null when the envelope stands alone, which is why both searches below test
  // the result again.
  if (auto* env = dynamic_cast<TEnvelopeEntity*>(o)) return env->Holder();
  return o;
}

TElement* TOwnerEntity::FindOwnerByClass(const TClassInfo& cls) {
  for (TElement* o : owners_.List())
    if (TElement* h = o ? ThroughEnvelope(o) : nullptr; h && h->InheritsFrom(cls)) return h;
  return nullptr;
}

TElement* TOwnerEntity::FindOwnerByName(const std::string& name) {
  std::string scratch;
  for (TElement* o : owners_.List())
    if (TElement* h = o ? ThroughEnvelope(o) : nullptr; h && h->NameOf(scratch) == name) return h;
  return nullptr;
}

// ---------------------------------------------------------------- TStringEntity, TSortedEntity

const TClassInfo& TStringEntity::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TStringEntity>("TStringEntity", &TOwnerEntity::StaticClass(), "E_Element")
      .field("Value", &TStringEntity::Value);
  return info;
}

const TClassInfo& TSortedEntity::StaticClass() {
  return rtl::PlainClassInfo<TSortedEntity>("TSortedEntity", TOwnerEntity::StaticClass(), "E_Sorted");
}

// Binary search over a list that must already be in AnsiCompareText order. Returns the index of a
// match or -1, and sets insertAt to the place for a new entry, where -1 means append. Null entries
// compare as empty names.
int SortedIndexOfName(TEntity& entity, const std::string& name, int& insertAt) {
  const auto& items = entity.Items();
  int n = static_cast<int>(items.size());
  insertAt = -1;
  if (n == 0) return -1;
  std::string scratch;
  auto cmp = [&](int i) { return rtl::AnsiCompareText(name, items[i] ? std::string_view(items[i]->NameOf(scratch)) : std::string_view()); };
  // The last entry is tried first, so filling a list in ascending order costs one comparison per
  // element.
  int c = cmp(n - 1);
  if (c > 0) return -1;
  if (c == 0) return n - 1;
  if (n == 1) {
    insertAt = 0;
    return -1;
  }
  c = cmp(0);
  if (c < 0) {
    insertAt = 0;
    return -1;
  }
  if (c == 0) {
    insertAt = 1;
    return 0;
  }
  // From here on, name lies after the entry at low and before the one at high. Looking for D in A,
  // C, E, G: mid 1 is C, so low becomes 1; mid 2 is E, so high becomes 2; the result is -1 with
  // insertAt 2.
  int low = 0, high = n - 1;
  while (low < high) {
    insertAt = high;
    // With neighbouring bounds nothing is left between them, and high is the place to insert.
    if (high - low < 2) break;
    int mid = low + (high - low) / 2;
    c = cmp(mid);
    if (c < 0) high = mid;
    else if (c > 0) low = mid;
    else {
      // An equal name goes directly behind the match found. Among several equal names the search
      // may stop at any of them.
      insertAt = mid + 1;
      return mid;
    }
  }
  return -1;
}

int TSortedEntity::IndexOfName(const std::string& name, int& insertAt) {
  return SortedIndexOfName(*this, name, insertAt);
}

// Duplicates are allowed, as only the position is used and the found index is ignored. Renaming an
// element later does not move it and can break the order that the search relies on.
void TSortedEntity::SetNextElement(TElement* element) {
  if (!element) return;
  int insertAt = -1;
  IndexOfName(element->GetName(), insertAt);
  if (insertAt < 0) TOwnerEntity::SetNextElement(element);
  else InsertElement(insertAt, element);
  // The number follows the order of adding, not the position in the list.
  element->ID = counter_++;
}

// Relies on the sorted order, unlike the base version, which looks at the children one by one.
TElement* TSortedEntity::FindByName(const std::string& name) {
  int insertAt = -1;
  int i = IndexOfName(name, insertAt);
  return i < 0 ? nullptr : Items()[i];
}

// ---------------------------------------------------------------- aliases

TElement* FindAliasedElement(TEntity* entity, const std::string& name) {
  if (!entity) return nullptr;
  if (auto* aliases = entity->FindByClass<TAliases>()) {
    if (auto* alias = dynamic_cast<TAliasElement*>(aliases->FindByName(name))) {
      // An alias whose target can't be resolved does not end the search; the name is then tried
      // among the direct children.
      if (TElement* target = alias->Target()) return target;
    }
  }
  return entity->FindByName(name);
}

// Gives the name a new target and frees the old one, creating the alias list and the alias when
// needed. With a null element, the alias stays but points nowhere.
void SetAliasedElement(TEntity* entity, const std::string& name, TElement* element) {
  if (!entity) return;
  auto* aliases = entity->FindByClass<TAliases>();
  if (!aliases) {
    aliases = new TAliases;
    entity->SetNextElement(aliases);
  }
  auto* alias = dynamic_cast<TAliasElement*>(aliases->FindByName(name));
  if (alias && alias->Target()) {
    TElement* old = alias->Target();
    // The alias lets go before the old target is freed, so it never refers to a destroyed element.
    // FreeElement acts only if the target is a child of this entity.
    alias->SetTarget(nullptr);
    entity->FreeElement(old);
  }
  if (element) {
    if (!alias) {
      alias = new TAliasElement;
      alias->SetName(name);
      aliases->SetNextElement(alias);
    }
    alias->SetTarget(element);
    // The target is also added as a child, so the entity holds it while the alias only refers to
    // it.
    entity->SetNextElement(element);
  }
}
