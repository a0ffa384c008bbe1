#pragma once
// Property descriptors: the colour of every value cell of a forest element
// (how the value came about), and the column descriptors of the grids.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forest/ForestElement.h"
#include "rtl/Colors.h"
#include "rtl/Text.h"

// The colours of value cells.
constexpr TColor kColourDefault = clInfoBk;                              // computed or not set
constexpr TColor kColourNoDescriptor = static_cast<TColor>(0x80000016);  // no descriptor for the property

class TVlastnosti : public TOwnerEntity {
  SX_CLASS(TVlastnosti)
 public:
  TVlastnosti() = default;
  // A descriptor bearing `name`, a text that outlives it (the names of a
  // descriptor layout are kept for the program's life), not yet in any list.
  // The name is not copied until the descriptor is renamed.
  explicit TVlastnosti(const std::string* name) : shared_(name) { SetHasName(true); }
  TColor UklBarva = kColourDefault;
  int32_t Mark = 0;
  int32_t GetBarvaCis();
  // A new name: the owning list no longer knows its names to be distinct.
  void SetName(const std::string& name) override;
  std::string GetName() override { return shared_ ? *shared_ : TOwnerEntity::GetName(); }
  std::optional<std::string_view> NameText() override {
    return shared_ ? std::string_view(*shared_) : TOwnerEntity::NameText();
  }
  int32_t GetSize() override;
  // Whether GetName() is `name`, case aside (without a copy of the name).
  bool IsNamed(std::string_view name) {
    if (!HasName()) return IsNamedSlow(name);
    const std::string_view own = OwnName();
    return own.size() == name.size() && rtl::AnsiSameText(own, name);
  }
  // Whether GetName() is `prefix`, a blank and `tail`, case aside (without
  // putting the name together).
  bool IsNamed(std::string_view prefix, std::string_view tail) {
    if (!HasName()) return IsNamedSlow(prefix, tail);
    const std::string_view own = OwnName();
    return own.size() == prefix.size() + 1 + tail.size() && rtl::AnsiSameText(own.substr(prefix.size() + 1), tail) &&
           rtl::AnsiSameText(own.substr(0, prefix.size()), prefix) && own[prefix.size()] == ' ';
  }
  // Whether the name is set and is `name` byte for byte.
  bool HasExactName(const std::string& name) const {
    if (!HasName()) return false;
    if (shared_ == &name) return true;
    const std::string_view own = OwnName();
    return own.size() == name.size() && std::char_traits<char>::compare(own.data(), name.data(), name.size()) == 0;
  }

  // Descriptors are many and small, and are mostly made and freed a list at
  // a time: they live where forest elements live (ElementStorage.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 private:
  bool IsNamedSlow(std::string_view name);
  bool IsNamedSlow(std::string_view prefix, std::string_view tail);
  // The name held (while HasName()).
  std::string_view OwnName() const { return shared_ ? std::string_view(*shared_) : name_.view(); }

  const std::string* shared_ = nullptr;  // the name, while it is a layout's
};

// The colours of an element's descriptors while it holds no descriptor list
// (the list is made when first asked for, TObecnyLesniPrvek::GetVlastnosti):
// a code of half a byte per descriptor of the layout the list is to be made
// by (two to a byte, the first in the low half), and which
// of them is current, as a list keeps its descriptors unmade. Only the
// colours of the cells' table are held (Holds); with another colour the
// element makes its list.
class TDescriptorColours {
 public:
  using Ptr = std::unique_ptr<TDescriptorColours, TDescriptorColoursFree>;
  // Every colour the default and the last descriptor current, as in a list
  // just made.
  static Ptr Make(const TDescriptorLayout& layout);
  static bool Holds(TColor colour);

  const TDescriptorLayout& Layout() const { return *layout_; }
  int Count() const { return static_cast<int>(count_); }
  int32_t Current() const { return current_; }
  void SetCurrent(int32_t place) { current_ = place >= 0 && place < Count() ? place : -1; }
  TColor Colour(int place) const;
  // False, and nothing set, for a colour not held (Holds).
  bool SetColour(int place, TColor colour);
  bool Any(TColor colour) const;
  bool AllDefault() const;
  void Reset();
  // The bytes that the codes of `count` descriptors take.
  static size_t CodeBytes(size_t count) { return (count + 1) / 2; }

 private:
  explicit TDescriptorColours(const TDescriptorLayout& layout, uint32_t count) : layout_(&layout), count_(count) {}
  uint8_t* Codes() { return reinterpret_cast<uint8_t*>(this + 1); }
  const uint8_t* Codes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
  uint8_t CodeAt(int place) const;

  const TDescriptorLayout* layout_;
  uint32_t count_;
  int32_t current_ = -1;
};

class TVlastnostiMN : public TLesniMnozina {
  SX_CLASS(TVlastnostiMN)
 public:
  TVlastnostiMN();
  // The owner learns that it holds a descriptor list.
  void SetOwner(int index, TElement* owner) override;
  void AddOwner(TElement* owner) override;
  TVlastnosti* Descriptor(std::string_view propName);  // makes it current; nullptr when none
  // What Descriptor finds (the element that it would make current), leaving
  // the current element as it is; MakeCurrent then makes an element found
  // current, as Descriptor would have.
  TElement* Lookup(std::string_view propName);
  void MakeCurrent(TElement* found);
  // The colour (UklBarva) of the descriptor Descriptor finds, read or set;
  // that descriptor is made current as Descriptor makes it. False, and
  // nothing read or set, when there is none.
  bool ReadColour(std::string_view propName, TColor& colour);
  bool SetColour(std::string_view propName, TColor colour);
  // The descriptor an element found is (nullptr for any other element).
  static TVlastnosti* AsDescriptor(TElement* found);
  // Descriptors found by place, for callers that look up the same names in
  // many lists. The layout the list's descriptors stand by, while nothing was
  // added, loaded or renamed since AddDescriptors made them (else nullptr):
  // lists of one layout hold the descriptor of a name at one place.
  const TDescriptorLayout* Layout() const;
  // Where lists of `layout` hold the descriptor Lookup finds for `propName`:
  // its index, kNoDescriptor when they hold none of the name, kAskLookup
  // when only Lookup can tell.
  static constexpr int kNoDescriptor = -1;
  static constexpr int kAskLookup = -2;
  static int PlaceOf(const TDescriptorLayout& layout, std::string_view propName);
  // The descriptor at `place` (an index PlaceOf gave for the list's Layout()),
  // when it is still the layout's own there; else nullptr: ask Lookup.
  TVlastnosti* DescriptorAt(const TDescriptorLayout& layout, int place);
  // The colour of the descriptor DescriptorAt gives, read or set (false,
  // and nothing read or set, when it gives none), and making that
  // descriptor current, as MakeCurrent does. None of them makes the
  // descriptors of a list that holds them unmade.
  bool ReadColourAt(const TDescriptorLayout& layout, int place, TColor& colour);
  bool SetColourAt(const TDescriptorLayout& layout, int place, TColor colour);
  void MakeCurrentAt(const TDescriptorLayout& layout, int place);
  // A descriptor for each property name, in order (SetNovyPrvek for each).
  // An empty list of distinct names holds them unmade, with their colours
  // and which of them is current, until anything asks for its elements:
  // most descriptors of a unit read from its tables are never asked for
  // other than by their colour. namesKept: the names stay as they are, where
  // they are, for the program's life, so that their layout is known by
  // where they are alone.
  void AddDescriptors(const std::vector<std::string>& propNames, bool namesKept = false);
  // The layout a new list would hold the descriptors of these names by,
  // unmade (AddDescriptors): the colours of an element without its list are
  // held by it (TDescriptorColours); nullptr when such a list would make
  // them at once.
  static const TDescriptorLayout* UnmadeLayoutOf(const std::vector<std::string>& propNames, bool namesKept);
  // A list just made by AddDescriptors takes the colours and the current
  // descriptor its element held.
  void TakeColours(const TDescriptorColours& colours);
  // Whether a descriptor has the colour; every descriptor's colour reset to
  // the default. Neither makes descriptors held unmade.
  bool HasColour(TColor colour);
  void ResetColours();
  // The mark of the descriptor Descriptor finds, that descriptor made
  // current as Descriptor makes it (0 for descriptors held unmade); false
  // when there is none.
  bool ReadMark(std::string_view propName, int32_t& mark);
  // The list's names are distinct (case aside) only while it holds just the
  // descriptors AddDescriptors made in an empty list: anything else added,
  // loaded or renamed makes Descriptor search from the start every time.
  void SetNextElement(TElement* element) override;
  void InsertElement(int index, TElement* element) override;
  void PutElement(int index, TElement* element) override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void ChildRenamed(TElement* child) override { distinct_ = false; }

 protected:
  // Descriptors are found by their own means (Descriptor, Lookup): the list
  // keeps no index of its children.
  bool KeepsIndex() const override { return false; }
  // Makes the descriptors held unmade, in the layout's order, with the
  // colours and the current one they were given meanwhile.
  void MakePendingItems() override;

 private:
  // Whether the list holds its descriptors unmade, by `layout`'s names.
  bool HoldsUnmade(const TDescriptorLayout& layout) const { return ItemsPending() && &layout == layout_; }
  // The colour of the descriptor Descriptor finds, made current as
  // Descriptor makes it: `atPlace(layout, place)` while the descriptors are
  // unmade and the layout tells the place, else `atDescriptor(descriptor)`;
  // false when there is none.
  template <class AtPlace, class AtDescriptor>
  bool ReachColour(std::string_view propName, AtPlace&& atPlace, AtDescriptor&& atDescriptor);

  bool distinct_ = false;
  // The names AddDescriptors gave an empty list, with where each stands
  // (only while distinct_; a hint checked against the descriptor found).
  // While the descriptors are unmade, the names they are to bear.
  const TDescriptorLayout* layout_ = nullptr;
  // While the descriptors are unmade: their colours (none: all the default
  // colour) and the place of the current one (-1: none).
  std::unique_ptr<TColor[]> pendingColours_;
  int32_t pendingCurrent_ = -1;
};

// Where a text stands in its column: left, right or centred.
enum TPoziceTisku : uint8_t { naLevo, naPravo, uprostred };

class TVlastnostiSloupcu : public TOwnerEntity {
  SX_CLASS(TVlastnostiSloupcu)
 public:
  std::string Caption;
  std::string PropertyName;
  int32_t ColumnIndex = -1;
  int32_t PropertyIndex = -1;
  int32_t Width = 80;
  bool Visible = false;
  TPoziceTisku Alignment = naLevo;
  // What the column accepts from the keyboard (ColumnFormat.h reads them).
  int32_t MaxZnaku = 0;      // maximum number of characters, 0: no limit
  int32_t PocetDesetin = 0;  // decimals of a number column, 0: no limit
  char TypPolozky = 0;       // 'I' whole number, 'A' letters, 'F' number, other: any text

  // Null-safe accessors: a missing column reads "neni", -1 or false; setters do nothing on it.
  static std::string GetCaption(TVlastnostiSloupcu* c) { return c ? c->Caption : "neni"; }
  static std::string GetPropertyName(TVlastnostiSloupcu* c) { return c ? c->PropertyName : "neni"; }
  static int32_t GetColumnIndex(TVlastnostiSloupcu* c) { return c ? c->ColumnIndex : -1; }
  static int32_t GetPropertyIndex(TVlastnostiSloupcu* c) { return c ? c->PropertyIndex : -1; }
  static int32_t GetColumnWidth(TVlastnostiSloupcu* c) { return c ? c->Width : -1; }
  static bool GetVisible(TVlastnostiSloupcu* c) { return c ? c->Visible : false; }
  static void SetCaption(TVlastnostiSloupcu* c, const std::string& v) { if (c) c->Caption = v; }
  static void SetPropertyName(TVlastnostiSloupcu* c, const std::string& v) { if (c) c->PropertyName = v; }
  static void SetColumnIndex(TVlastnostiSloupcu* c, int32_t v) { if (c) c->ColumnIndex = v; }
  static void SetPropertyIndex(TVlastnostiSloupcu* c, int32_t v) { if (c) c->PropertyIndex = v; }
  static void SetColumnWidth(TVlastnostiSloupcu* c, int32_t v) { if (c) c->Width = v; }
  static void SetVisible(TVlastnostiSloupcu* c, bool v) { if (c) c->Visible = v; }
};

class TVlastnostiSloupcuMN : public TLesniMnozina {
  SX_CLASS(TVlastnostiSloupcuMN)
 public:
  TVlastnostiSloupcuMN();
  // A column for every property the element class declares after the framework's own.
  static TVlastnostiSloupcuMN* CreateForClass(const TClassInfo& elementClass);
  void NumberVisibleColumns();
  int32_t VisibleCount = 0;
};

int32_t ColorToBarvaCis(TColor colour);
TColor BarvaCisToColor(int32_t number);
bool IsModraBarva(TColor colour);
bool IsRecomputableColour(TColor colour);

// The index of the framework property LastIndex: the properties after it are
// the forest classes' own.
int LastFrameworkPropertyIndex();
