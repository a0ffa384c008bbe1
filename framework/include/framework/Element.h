#pragma once
// Elements, entities and owners: the object tree of every program.
//
// Owner-aware classes (TOwnerElement, TOwnerEntity and their descendants)
// record every container that holds them and may be shared; a container that
// frees a shared element only unlinks it, and the last owner frees it. The
// other classes keep no owner list and can always be freed.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "rtl/Object.h"
#include "framework/ElementList.h"
#include "rtl/ShortText.h"

class TEntity;
class TNerionMessage;
class TReader;
class TWriter;

class TElement : public TObject {
  SX_CLASS(TElement)
 public:
  TElement() = default;
  ~TElement() override = default;

  int32_t ID = -1;  // element number, running counter or visit mark

  virtual int32_t GetSize();
  virtual int32_t GetWholeSize();
  virtual int32_t AccumulateSize();
  virtual std::string GetName();
  virtual void SetName(const std::string& name);
  // The text GetName gives, without a copy, where the class holds it
  // (nothing: ask GetName). A class whose GetName gives another text than
  // its base's says so here too.
  virtual std::optional<std::string_view> NameText() { return std::nullopt; }
  // GetName without a copy where the class holds the text; else the copy,
  // kept in `scratch`.
  std::string_view NameOf(std::string& scratch) {
    if (std::optional<std::string_view> name = NameText()) return *name;
    return scratch = GetName();
  }
  virtual TElement* GetOwner(int index);
  virtual void SetOwner(int index, TElement* owner);
  virtual int32_t GetOwnersCount();
  virtual bool IsNameStored();
  virtual bool IsEmpty();
  virtual TElement* CreateEnvelope();
  virtual void HandleMessage(TNerionMessage& message, bool& handled);
  virtual void PassMessageToOwners(TNerionMessage& message, bool& handled);
  virtual void SendMessageTo(int32_t message, TElement* receiver, TElement* data);
  virtual void PostMessageTo(int32_t message, TElement* receiver, TElement* data);
  virtual void SendToOwners(int32_t message, TElement* data);
  virtual void PostToOwners(int32_t message, TElement* data);
  virtual void NotifyChildren();
  virtual void AddOwner(TElement* owner);
  virtual void RemoveOwner(TElement* owner);
  virtual bool HasOwner(TElement* owner);
  virtual bool IsRoot();
  virtual TElement* FindOwnerByClass(const TClassInfo& cls);
  virtual TElement* FindOwnerByName(const std::string& name);
  virtual TElement* FindAncestorByClass(const TClassInfo& cls);
  virtual TElement* FindAncestorOwnedBy(const TClassInfo& cls, TElement* owner);
  virtual TElement* FindAncestorOwnedByStrict(const TClassInfo& cls, TElement* owner);
  virtual bool CanBeFreed();
  virtual void MarkTree();
  virtual void Mark();
  // The element's own record in an element-written model stream; child
  // numbers index `loaded`, the elements read so far.
  virtual void LoadFromReader(TReader& reader, TEntity* loaded);
  virtual void SaveToWriter(TWriter& writer);
  // Element paths and property access by name.
  virtual std::string GetPathValue(const std::string& path);
  virtual std::vector<std::string> GetPathList(const std::string& path);
  virtual TObject* FindElementByPath(const std::string& path);
  virtual bool HasProperty(const std::string& name);
  virtual std::string GetPropValue(const std::string& name);
  virtual void SetPropValue(const std::string& name, const std::string& value);
  virtual int32_t GetPropInteger(const std::string& name);
  virtual void SetPropInteger(const std::string& name, int32_t value);
  virtual bool GetPropBoolean(const std::string& name);
  virtual void SetPropBoolean(const std::string& name, bool value);
  // Told by a child held here when its name, or another designation a
  // container finds its children by, has changed (nothing here).
  virtual void ChildRenamed(TElement* child) {}

  // Posts a text message from this element (receiver nil: the main tool).
  void PostTextMessage(int32_t kind, const std::string& text, TElement* receiver);

  // Is this element of class C (or a descendant)?
  template <class C>
  C* As() { return Is<C>() ? static_cast<C*>(this) : nullptr; }
};

// Visit marks: the current mark, and drawing the next one.
int32_t CurrentVisitMark();
int32_t NewVisitMark();

// The owner list of an owner-aware class: the containers holding it, in
// the order they took it (one entry per time taken). Most elements have a
// single owner: the list is one word, that owner's address; a second owner
// (or a missing one) moves the list to the heap, the word then holding the
// heap list's address with its lowest bit set.
class TOwnerLinks {
 public:
  TOwnerLinks() = default;
  TOwnerLinks(const TOwnerLinks& other) { *this = other; }
  TOwnerLinks& operator=(const TOwnerLinks& other);
  ~TOwnerLinks() {
    if (OnHeap()) std::free(Heap());
  }

  TElement* At(int index) const;
  void Insert(int index, TElement* owner);
  int32_t Count() const { return static_cast<int32_t>(size()); }
  void Add(TElement* owner) {
    if (!one_ && owner && !OnHeap(owner)) one_ = owner;
    else AddListed(owner);
  }
  void Remove(TElement* owner) {  // the first occurrence
    for (TElement** p = begin(); p != end(); ++p)
      if (*p == owner) {
        erase(p);
        return;
      }
  }
  bool Has(TElement* owner) const {
    for (TElement* o : *this)
      if (o == owner) return true;
    return false;
  }
  TOwnerLinks& List() { return *this; }

  // The list as a sequence.
  TElement** begin() { return OnHeap() ? Items() : &one_; }
  TElement** end() { return begin() + size(); }
  TElement* const* begin() const { return const_cast<TOwnerLinks*>(this)->begin(); }
  TElement* const* end() const { return const_cast<TOwnerLinks*>(this)->end(); }
  size_t size() const { return OnHeap() ? Heap()->Size : one_ ? 1 : 0; }
  bool empty() const { return size() == 0; }
  TElement* operator[](size_t i) const { return begin()[i]; }
  TElement** erase(TElement** at) {
    if (!OnHeap()) {
      one_ = nullptr;
      return at;
    }
    for (TElement** p = at; p + 1 < end(); ++p) *p = p[1];
    --Heap()->Size;
    return at;
  }
  void clear() {
    if (OnHeap()) Heap()->Size = 0;
    else one_ = nullptr;
  }

 private:
  static bool OnHeap(const TElement* word) { return (reinterpret_cast<uintptr_t>(word) & 1) != 0; }
  bool OnHeap() const { return OnHeap(one_); }
  TElementBlock* Heap() const { return reinterpret_cast<TElementBlock*>(reinterpret_cast<uintptr_t>(one_) - 1); }
  TElement** Items() const { return Heap()->Items(); }
  void AddListed(TElement* owner);  // appends `owner` on the heap list

  // An owner's address, the heap list's address plus one, or nullptr.
  TElement* one_ = nullptr;
};

class TNameElement : public TElement {
  SX_CLASS(TNameElement)
 public:
  int32_t GetSize() override;
  std::string GetName() override;
  std::optional<std::string_view> NameText() override {
    return hasName_ ? std::string_view(name_) : std::string_view(ClassName());
  }
  void SetName(const std::string& name) override;
  bool IsNameStored() override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;
  // The name this class stores, without a copy: what its GetName gives when
  // HasStoredName (else GetName gives the class name).
  const std::string& StoredName() const { return name_; }
  bool HasStoredName() const { return hasName_; }

 protected:
  std::string name_;
  bool hasName_ = false;
};

// The owner list and its plain operations, shared by the owner-aware classes.
template <class Base>
class TOwnerLinked : public Base {
 public:
  void SetOwner(int index, TElement* owner) override { owners_.Insert(index, owner); }
  int32_t GetOwnersCount() override { return owners_.Count(); }
  void AddOwner(TElement* owner) override { owners_.Add(owner); }
  void RemoveOwner(TElement* owner) override { owners_.Remove(owner); }
  bool HasOwner(TElement* owner) override { return owners_.Has(owner); }
  // The containers holding the element learn of every new name.
  void SetName(const std::string& name) override {
    Base::SetName(name);
    TellOwnersRenamed();
  }
  // Tells each container holding the element that its name, or another
  // designation the container finds it by, has changed.
  void TellOwnersRenamed() {
    for (TElement* o : owners_)
      if (o) o->ChildRenamed(this);
  }

 protected:
  TOwnerLinks owners_;
};

class TOwnerElement : public TOwnerLinked<TNameElement> {
  SX_CLASS(TOwnerElement)
 public:
  ~TOwnerElement() override;
  TElement* GetOwner(int index) override;
  TElement* FindOwnerByClass(const TClassInfo& cls) override;
  TElement* FindOwnerByName(const std::string& name) override;
};

// A named reference to another element, not owned. A target freed elsewhere is
// no longer found: the alias keeps the target's reference number.
class TAliasElement : public TOwnerElement {
  SX_CLASS(TAliasElement)
 public:
  TElement* Target() const;
  void SetTarget(TElement* target);

 private:
  int32_t targetRef_ = 0;
};

class TEntity : public TElement {
  SX_CLASS(TEntity)
 public:
  ~TEntity() override;

  int32_t AccumulateSize() override;
  bool IsEmpty() override;
  TElement* CreateEnvelope() override;
  void NotifyChildren() override;
  void Mark() override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

  virtual int32_t GetCount();
  virtual int32_t GetLastIndex();
  virtual TElement* GetElement(int index);
  virtual void PutElement(int index, TElement* element);
  virtual int IndexOf(TElement* element);
  virtual void FreeAll();
  virtual TElement* AddNewElement(const std::string& className, const std::string& name);
  virtual void SetNextElement(TElement* element);
  virtual void InsertElement(int index, TElement* element);
  virtual void SetElementToRemove(TElement* element);
  virtual void DeleteElement(int index);
  virtual void FreeElement(TElement* element);
  virtual void FreeElementAt(int index);
  virtual TElement* FindByClass(const TClassInfo& cls);
  virtual TElement* FindByName(const std::string& name);
  virtual bool AgreesToFree(TElement* element);

  int32_t GetWholeCount();
  int32_t CountAll();
  void Clear();
  int32_t CountOfClass(const TClassInfo& cls);
  TElement* FindOrAdd(const TClassInfo& cls, const std::string& name);
  // Replaces the element Ref holds (freeing it) by `element`, appended as a child.
  void ReplaceRef(TElement*& ref, TElement* element);
  void AddAllFrom(TEntity* other);
  void AddAllFromRev(TEntity* other);

  template <class C>
  C* FindByClass() { return static_cast<C*>(FindByClass(C::StaticClass())); }

  // The child list, as it stands (for walks that do not change it).
  const TElementList& Items() const {
    if (ItemsPending()) const_cast<TEntity*>(this)->MakePendingItems();
    return items_;
  }

 protected:
  // Frees or unlinks one child taken out of the list already.
  void FreeTakenChild(TElement* child);
  // The child list exists once anything was added, counted or asked for by
  // index; an entity whose last child left keeps an existing, empty list.
  bool HasList() const { return items_.Flag(kListCreated) || !items_.empty(); }
  void CreateList() { items_.SetFlag(kListCreated, true); }
  // Called after every change of the child list (an element added, put,
  // removed or moved), before anything else runs; a class that changes the
  // list through MutableItems calls it itself.
  virtual void ItemsChanged() {}
  // The child list, for the class's own changes.
  TElementList& MutableItems() {
    if (ItemsPending()) MakePendingItems();
    return items_;
  }
  // A class may leave children it holds unmade until anything asks for the
  // list: while ItemsPending(), every way to the list (Items, MutableItems and
  // with them every list operation) first calls MakePendingItems, which
  // clears the flag and then makes them.
  bool ItemsPending() const { return items_.Flag(kItemsPending); }
  void SetItemsPending() { items_.SetFlag(kItemsPending, true); }
  // Here (and so while an entity is being destroyed) nothing is made.
  virtual void MakePendingItems() { items_.SetFlag(kItemsPending, false); }
  // A flag of a descendant class's own, kept in the list's word beside the
  // entity's two (TNameEntity: whether the name is stored).
  bool DescendantFlag() const { return items_.Flag(kDescendant); }
  void SetDescendantFlag(bool value) { items_.SetFlag(kDescendant, value); }

 private:
  // The flags the list's word holds: the list was created; children are
  // pending; a descendant class's flag.
  static constexpr int kListCreated = 0;
  static constexpr int kItemsPending = 1;
  static constexpr int kDescendant = 2;
  TElementList items_;
};

class TAliases : public TEntity {
  SX_CLASS(TAliases)
};

// Holds its children without owner links; destroying it only empties its list.
class TQuickEntity : public TEntity {
  SX_CLASS(TQuickEntity)
 public:
  ~TQuickEntity() override;
  void SetNextElement(TElement* element) override;
  void InsertElement(int index, TElement* element) override;
  void SetClearIt(bool value);
};

// A sub-container that stands in for the container holding it.
class TEnvelopeEntity : public TEntity {
  SX_CLASS(TEnvelopeEntity)
 public:
  TElement* Holder() const { return holder_; }
  void HandleMessage(TNerionMessage& message, bool& handled) override;
  void AddOwner(TElement* owner) override;
  void RemoveOwner(TElement* owner) override;
  TElement* FindOwnerByClass(const TClassInfo& cls) override;
  TElement* FindAncestorByClass(const TClassInfo& cls) override;
  TElement* FindAncestorOwnedBy(const TClassInfo& cls, TElement* owner) override;
  TElement* FindAncestorOwnedByStrict(const TClassInfo& cls, TElement* owner) override;

 private:
  TElement* holder_ = nullptr;
};

class TNameEntity : public TEntity {
  SX_CLASS(TNameEntity)
 public:
  int32_t GetSize() override;
  std::string GetName() override;
  std::optional<std::string_view> NameText() override {
    return HasName() ? name_.view() : std::string_view(ClassName());
  }
  void SetName(const std::string& name) override;
  bool IsNameStored() override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

 protected:
  // Whether the name is stored (else GetName gives the class name), kept
  // in the child list's word. Entities are many (every forest element is
  // one) and their names short ("SKUP 12a01"): the name is held in place up
  // to fourteen bytes.
  bool HasName() const { return DescendantFlag(); }
  void SetHasName(bool value) { SetDescendantFlag(value); }
  rtl::TNameText name_;
};

class TOwnerEntity : public TOwnerLinked<TNameEntity> {
  SX_CLASS(TOwnerEntity)
 public:
  ~TOwnerEntity() override;
  TElement* GetOwner(int index) override;
  TElement* FindOwnerByClass(const TClassInfo& cls) override;
  TElement* FindOwnerByName(const std::string& name) override;
};

class TStringEntity : public TOwnerEntity {
  SX_CLASS(TStringEntity)
 public:
  std::string Value;
};

// Children kept sorted by name (Czech collation, without regard to case);
// each child gets the running counter in ID as it arrives.
class TSortedEntity : public TOwnerEntity {
  SX_CLASS(TSortedEntity)
 public:
  int IndexOfName(const std::string& name, int& insertAt);
  void SetNextElement(TElement* element) override;
  TElement* FindByName(const std::string& name) override;

 private:
  int32_t counter_ = 0;
};

// The bisecting search over children ordered by name, shared by sorted
// entities and the class registry.
int SortedIndexOfName(TEntity& entity, const std::string& name, int& insertAt);

// Named references kept in a TAliases child of the entity.
TElement* FindAliasedElement(TEntity* entity, const std::string& name);
void SetAliasedElement(TEntity* entity, const std::string& name, TElement* element);

// Registers the classes of this unit in the class registry.
void RegisterElementClasses();

// dynamic_cast<E*>(p), answered at once when p's own class is E.
template <class E, class B>
E* ExactOrDynamicCast(B* p) {
  if (p && typeid(*p) == typeid(E)) return static_cast<E*>(p);
  return dynamic_cast<E*>(p);
}
