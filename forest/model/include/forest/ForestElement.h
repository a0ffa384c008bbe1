#pragma once
// The general forest element and the forest set: change flags, code lists and
// the forest management unit found through the owners, the inherited
// data-source kind, property descriptors and copying; typed sets with a
// current element, named by a class prefix and a designation ("ODD 12").
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "forest/CodeListServices.h"
#include "framework/Element.h"
#include "framework/PropertyAccess.h"
#include "rtl/Colors.h"

class TVlastnostiMN;
class TDescriptorColours;
struct TDescriptorLayout;
struct TDescriptorColoursFree {
  void operator()(TDescriptorColours* colours) const noexcept;
};
class TLesniStringListElement;
class TIntegerListElement;
class TStringListElement;
class TStringList;
class TDesignationIndex;

// The marker of an element created since the data were loaded.
inline const char* const kNovyPrvekMarker = "+-=+-=";

// A data-source kind held by an element (7: not set). Setting one makes every
// element find its inherited kind again (see TObecnyLesniPrvek::GetDataSourceKind).
class TDataSourceKindValue {
 public:
  TDataSourceKindValue(uint8_t kind = 7) : value_(kind) {}
  TDataSourceKindValue(const TDataSourceKindValue& other) : value_(other.value_) {}
  TDataSourceKindValue& operator=(uint8_t kind) {
    value_ = kind;
    ++Epoch;
    return *this;
  }
  TDataSourceKindValue& operator=(const TDataSourceKindValue& other) { return *this = other.value_; }
  operator uint8_t() const { return value_; }
  // Keeps an answer found through the owners (the elements below need not look again).
  void Keep(uint8_t kind) { value_ = kind; }

  // Raised by every kind set and every change of a forest element's owners.
  static inline uint64_t Epoch = 1;

 private:
  uint8_t value_;
};

// What an element holds of its descriptors, in one word: the descriptor
// list found among its children (held as a child, not here), or while the
// list is due the colours held for it (owned here); never both.
class TDescriptorsHeld {
 public:
  using TColoursPtr = std::unique_ptr<TDescriptorColours, TDescriptorColoursFree>;

  TDescriptorsHeld() = default;
  TDescriptorsHeld(const TDescriptorsHeld&) = delete;
  TDescriptorsHeld& operator=(const TDescriptorsHeld&) = delete;
  ~TDescriptorsHeld() { ResetColours(); }

  TVlastnostiMN* List() const { return HoldsColours() ? nullptr : reinterpret_cast<TVlastnostiMN*>(word_); }
  TDescriptorColours* Colours() const {
    return HoldsColours() ? reinterpret_cast<TDescriptorColours*>(word_ & ~uintptr_t{1}) : nullptr;
  }
  // The list found (or none): colours held are freed.
  void SetList(TVlastnostiMN* list) {
    ResetColours();
    word_ = reinterpret_cast<uintptr_t>(list);
  }
  // Colours to hold instead of a list.
  void SetColours(TColoursPtr colours) {
    ResetColours();
    if (colours) word_ = reinterpret_cast<uintptr_t>(colours.release()) | 1;
  }
  // The colours held, no longer held here.
  TColoursPtr TakeColours() {
    TColoursPtr colours(Colours());
    if (colours) word_ = 0;
    return colours;
  }
  void ResetColours() { TakeColours(); }

 private:
  // A held colours' address (aligned as a pointer) has its lowest bit set.
  bool HoldsColours() const { return (word_ & 1) != 0; }

  uintptr_t word_ = 0;
};

class TObecnyLesniPrvek : public TOwnerEntity {
  SX_CLASS(TObecnyLesniPrvek)
 public:
  TObecnyLesniPrvek() = default;
  ~TObecnyLesniPrvek() override;

  // Forest elements are many and are made and freed a division at a time:
  // they are taken in turn from shared blocks, each given back whole when
  // the last element in it is freed (ElementStorage.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // The one-byte members first, with the element's private flags (below),
  // in one word after the framework's members.
  TDataSourceKindValue DataSourceKind;  // 7: not set, taken from the owners
  bool Shown = true;           // the display flag of grids that list flagged rows
  bool BylEditovan = false;

 private:
  // Whether a descriptor list was ever linked here (else none is searched for).
  bool mayHoldDescriptors_ = false;
  // The descriptor list is made when first asked for (VlastnostiWhenAskedFor).
  bool vlastnostiDue_ = false;

 public:
  rtl::TShortText Puvodni_oznaceni;
  int32_t RId = -1;
  int32_t Vazba = -1;

  bool GetBylNoveVytvoren() { return Puvodni_oznaceni == kNovyPrvekMarker; }
  bool GetBylEditovan() { return BylEditovan; }
  void SetBylEditovan(bool value) { BylEditovan = value; }
  bool GetBylEditovanNeboNoveVytvorenRekurz();
  virtual bool GetMaSmazany() { return false; }
  virtual bool GetMaSmazanyRekurz();
  void ClearEditedDeep();

  virtual tciselnik* GetCiselnik();
  virtual TOwnerEntity* GetciselNerionOwnEnt();
  virtual TOwnerEntity* GetLHCOwnEnt();
  int32_t GetLHC_KODOwnEnt();
  virtual TLesniStringListElement* GetSeznamExportStandard();
  virtual uint8_t GetDataSourceKind();
  // A change of owners makes the inherited data-source kinds be found again.
  void SetOwner(int index, TElement* owner) override;
  void AddOwner(TElement* owner) override;
  void RemoveOwner(TElement* owner) override;
  void PutElement(int index, TElement* element) override;
  // Called when a descriptor list takes this element as its owner.
  void NoteDescriptorsAdded() { mayHoldDescriptors_ = true; }

  // Property descriptors: the cell colour and mark of every value.
  // The names a descriptor list of this element describes: the properties
  // the class declares after the framework's own, unless a class says
  // otherwise. Kept: the names stay where they are for the program's life.
  struct TDescriptorNames {
    const std::vector<std::string>* Names;
    bool Kept;
  };
  virtual TDescriptorNames VlastnostiNames();
  // A list of VlastnostiNames.
  virtual void CreateVlastnosti();
  // The descriptor list; one marked to be made when first asked for is made
  // here.
  TVlastnostiMN* GetVlastnosti();
  void EnsureVlastnosti();
  // Whether the element holds a descriptor list now (none is made).
  bool VlastnostiMade();
  // An element without a descriptor list gets one (CreateVlastnosti, every
  // colour the default) when it is first asked for: an element read whose
  // stored colours are all the default holds none until something asks.
  void VlastnostiWhenAskedFor() {
    if (!VlastnostiMade()) vlastnostiDue_ = true;
  }
  // Whether the element has a descriptor list, made or to be made when asked
  // for (GetVlastnosti gives one), without making it.
  bool HasVlastnosti() { return VlastnostiMade() || vlastnostiDue_; }
  // Whether the element holds colours of its own: its list, or colours it
  // holds until the list is made.
  bool HoldsColours() { return descriptors_.Colours() || VlastnostiMade(); }
  // The element gets its descriptor list's colours (EnsureVlastnosti), held
  // by the element itself until anything asks for the list: the colours,
  // the current descriptor and the marks are read and set without the list
  // (GetUklBarva and the rest below); GetVlastnosti makes it, standing as it
  // would had it been made at once.
  void EnsureColours();
  TColor GetUklBarva(const std::string& propName);
  void SetUklBarva(const std::string& propName, TColor colour);
  int32_t GetCellMark(const std::string& propName);
  void SetCellMark(const std::string& propName, int32_t mark);
  bool MaModrouBarvu();
  void ResetUklBarvy();
  // The colours by place, for callers that reach the same names in many
  // elements (TVlastnostiMN::PlaceOf gives the places): the layout the
  // element's colours stand by (those it holds, or its list's Layout()),
  // nullptr when they are reached by name only; and the colour at a place
  // of that layout read or set, or its descriptor made current, as the list's
  // ReadColourAt, SetColourAt and MakeCurrentAt do.
  const TDescriptorLayout* ColourLayout();
  bool ReadColourAt(const TDescriptorLayout& layout, int place, TColor& colour);
  bool SetColourAt(const TDescriptorLayout& layout, int place, TColor colour);
  void MakeColourCurrentAt(const TDescriptorLayout& layout, int place);

  // A copy that counts as new: RId and Vazba -1, Puvodni_oznaceni the new marker.
  virtual TObecnyLesniPrvek* CreateCopy();

  TElement* FindNearestOwnerOfClass(const TClassInfo& cls);
  // FindNearestOwnerOfClass(E::StaticClass()), answered at once in the usual
  // place of the element: taken by one set of class S alone, which one E
  // alone holds (S being no E).
  template <class E, class S>
  E* OwnerThroughSet() {
    if (E* owner = UsualOwnerThroughSet<E, S>()) return owner;
    return static_cast<E*>(FindNearestOwnerOfClass(E::StaticClass()));
  }
  // The owner E in that usual place; nullptr elsewhere.
  template <class E, class S>
  E* UsualOwnerThroughSet() {
    if (TElement* set = SoleOwner(); set && typeid(*set) == typeid(S))
      if (TElement* owner = static_cast<S*>(set)->SoleOwner(); owner && typeid(*owner) == typeid(E))
        return static_cast<E*>(owner);
    return nullptr;
  }
  // The only container holding the element; nullptr with none or several.
  TElement* SoleOwner() const { return owners_.Count() == 1 ? *owners_.begin() : nullptr; }
  class TLesniMnozina* OwnerMnozina();
  void FreeChildrenOfClass(const TClassInfo& cls);
  int64_t SumTreeProperty(const std::string& propName);
  std::string JoinTreeProperty(const std::string& propName, const std::string& separator);
  bool IsInSeznamExportStandard(const std::string& item);

  // Recomputes the table stock of a species row; nothing for other elements.
  virtual void RecomputeTableStock() {}

 protected:
  // A new descriptor list (after the message when one exists) with one
  // descriptor per name, kept and added as a child. namesKept: the names
  // stay as they are, where they are, for the program's life (a static
  // list), as AddDescriptors takes it.
  void CreateVlastnostiFor(const std::vector<std::string>& propNames, bool namesKept = false);

 private:
  // The descriptor list once found; while the list is due, the colours held
  // for it once any was read or set.
  TDescriptorsHeld descriptors_;
  void OwnersChanged();
  // The epoch at which no owner had a data-source kind (0: not known).
  uint64_t noKindEpoch_ = 0;
  // The colours held, made when the list is due and can be held unmade
  // (else nullptr: the list is asked for).
  TDescriptorColours* HeldColours();
};

// Owner search on a possibly missing element ("cau" when it is missing).
TElement* FindNearestOwnerOfClass(TObecnyLesniPrvek* element, const TClassInfo& cls);

// A designation that the sets holding its element find the element by (a
// stand group's PSK): every change is told to those sets (TellOwnersRenamed),
// whose indexes follow it. It reads as the text it holds.
class TDesignationText {
 public:
  explicit TDesignationText(TObecnyLesniPrvek& holder) : holder_(holder) {}
  TDesignationText(const TDesignationText&) = delete;
  TDesignationText& operator=(const TDesignationText& other) { return *this = other.view(); }
  TDesignationText& operator=(std::string_view text) {
    if (text != text_.view()) {
      text_ = text;
      holder_.TellOwnersRenamed();
    }
    return *this;
  }
  operator std::string() const { return text_.str(); }
  operator std::string_view() const { return text_.view(); }
  std::string str() const { return text_.str(); }
  std::string_view view() const { return text_.view(); }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }
  const char* c_str() const { return text_.c_str(); }
  std::string substr(size_t pos, size_t n = std::string::npos) const { return text_.substr(pos, n); }
  friend bool operator==(const TDesignationText& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(const std::string& a, const TDesignationText& b) { return a + b.text_; }
  friend std::string operator+(const char* a, const TDesignationText& b) { return a + b.text_; }
  friend std::string operator+(const TDesignationText& a, const std::string& b) { return a.text_ + b; }
  friend std::string operator+(const TDesignationText& a, const char* b) { return a.text_ + b; }

 private:
  // Designations are short ("12a01"): held in place up to fourteen bytes.
  rtl::TNameText text_;
  TObecnyLesniPrvek& holder_;
};

// A number that the sets holding its element find the element by (a
// management set's CISLO_HS): every change is told as TDesignationText's.
class TDesignationNumber {
 public:
  explicit TDesignationNumber(TObecnyLesniPrvek& holder) : holder_(holder) {}
  TDesignationNumber(const TDesignationNumber&) = delete;
  TDesignationNumber& operator=(const TDesignationNumber& other) { return *this = other.value_; }
  TDesignationNumber& operator=(int32_t value) {
    if (value != value_) {
      value_ = value;
      holder_.TellOwnersRenamed();
    }
    return *this;
  }
  operator int32_t() const { return value_; }

 private:
  int32_t value_ = 0;
  TObecnyLesniPrvek& holder_;
};

// A forest set. It finds a child by its designation through an index of its
// children's names (and, where the set says so, of their values of one
// property), kept with the set once it holds more than a few children and
// followed through every change of the list and every rename
// (DesignationIndex.h): a received file of many rows is read in time by its
// rows, not by their square.
class TLesniMnozina : public TObecnyLesniPrvek {
  SX_CLASS(TLesniMnozina)
 public:
  TLesniMnozina();
  ~TLesniMnozina() override;

  rtl::TShortText PredponaName;
  rtl::TShortText JmenoStarehoPrvku;
  // The file of the set's sharing record (empty: none) and its history
  // text ("h" unless set). Few sets hold others: a set's own are kept in a
  // side table, from the first one set until the set is freed.
  const rtl::TShortText& AdresaQavu() const;
  void SetAdresaQavu(std::string_view path);
  const rtl::TShortText& HistoryText() const;
  void SetHistoryText(std::string_view text);
  struct TOwnTexts;  // a set's entry in the side table

  const TClassInfo& ElementClass() const { return *elementClass_; }
  void SetElementClass(const TClassInfo& cls) {
    elementClass_ = &cls;
    ItemsChanged();  // which children are elements of the set changes
  }

  // The read-only switch. Switching it off takes the sharing lock of the
  // set's model file (asking when another computer holds it), switching it
  // on releases the lock (ElementSetFiles.cpp).
  virtual bool GetPouzeCteni() { return pouzeCteni_; }
  virtual void SetPouzeCteni(bool value);
  // Gives the sharing record back ("nikdo") when this computer holds it.
  void ReleaseSharingLock();

  void SetNextElement(TElement* element) override;
  // A child renamed, or given another value of the indexed property, is
  // found under its new designation.
  void ChildRenamed(TElement* child) override;

  TElement* GetAktualniPrvek();
  void SetAktualniPrvek(TElement* element);
  int32_t GetPoradiAktualnihoPrvku();
  std::string GetJmenoAktualnihoPrvku();
  virtual void SetJmenoAktualnihoPrvku(const std::string& designation);
  virtual void SetNovyPrvek(const std::string& designation);
  virtual void SetNovyPrvekVzdy(const std::string& name);
  virtual void SetNovyNeboAktualniPrvek(const std::string& designation);
  TElement* GetAktualniPrvekVzdy();
  TElement* GetAktualniPrvekVzdyN();
  TElement* GetAktualniPrvekKdyzJe();
  int32_t GetPocetPrvku();
  bool CurrentIsMember();
  void MoveAktualniPrvekToNext();

 protected:
  // SetNovyPrvek of this class for each designation in turn (a designation
  // already present, or given twice, adds nothing), with the names present
  // looked up once. For sets whose SetNovyPrvek is not overridden.
  void AddNewElements(const std::vector<std::string>& designations);
  // A new element of the set's class for each full name, in order, as
  // AddNewElements adds them when none of the names is present and no two
  // are the same (the caller knows both).
  void AddNewDistinctElements(const std::vector<std::string>& names);
  // Makes `element` current (nullptr: none) as SetJmenoAktualnihoPrvku does,
  // the previous element's name kept.
  void SetAktualniPrvekBezJmena(TElement* element) { aktualni_ = element ? element->RefNumber() : 0; }
  // Whether the set keeps the index of its children: a set that finds its
  // children by means of its own keeps none.
  virtual bool KeepsIndex() const { return true; }
  // The property whose values PrvekPodleHodnotyProperty and its kin find
  // through the index (nullptr: none, they walk). The set's elements tell
  // the set of every change of it (TDesignationText, TDesignationNumber).
  virtual const char* IndexedProperty() const { return nullptr; }
  // The index, when the set keeps one by the values of `prop` (a name of
  // IndexedProperty, case aside) and it can be built; nullptr: walk.
  TDesignationIndex* ValueIndex(const std::string& prop);
  // The value of IndexedProperty of an element, as those operations read it
  // (GetPropValue), trimmed and upper-cased; false for a child not of the
  // set's class, which they do not visit. A read that fails throws.
  virtual bool IndexedValueKey(TElement* element, std::string& key);
  void ItemsChanged() override;

 public:
  void MovePrevious();
  void VymazVse();
  void SetAktualniPrvekFirstRecursive();

  // The elements of the set (children of the element class), in order.
  std::vector<TElement*> Prvky();
  // The element at `index` of Prvky() (nullptr out of range), without the list made.
  TElement* PrvekAt(int index);
  // visit(element) for each element of Prvky() in order, without the list
  // made; `visit` must neither add nor remove children of the set.
  template <class F>
  void ForEachPrvek(F&& visit) {
    for (TElement* e : Items())
      if (e && e->InheritsFrom(*elementClass_)) visit(e);
  }

  TElement* PrvekSMaxHodnotouProperty(const std::string& prop);
  double SumProperty(const std::string& prop);
  // SumProperty(prop) where `value` (a member of E, or a callable on an E)
  // reads what the property `prop` of an E reads: the elements of class E
  // are read through it, without the property looked up by its name (the
  // name is made a text only for an element of another class).
  template <class E, class V>
  double SumOf(std::string_view prop, V value) {
    double sum = 0;
    ForEachPrvek([&](TElement* e) {
      if (E* row = ExactOrDynamicCast<E>(e)) sum += PropNumberOf([&] { return std::invoke(value, *row); });
      else sum += PropertyNumber(e, std::string(prop));
    });
    return sum;
  }
  // One element's term of SumProperty(prop).
  static double PropertyNumber(TElement* e, const std::string& prop);
  std::string JoinPropertyValues(const std::string& prop, const std::string& sep);
  // JoinPropertyValues(prop, sep) where `text` (a member of E, or a callable
  // on an E) reads the text that the property `prop` of an E reads.
  template <class E, class V>
  std::string JoinOf(const std::string& prop, V text, const std::string& sep) {
    std::string out;
    ForEachPrvek([&](TElement* e) {
      if (E* row = ExactOrDynamicCast<E>(e)) AppendJoined(out, std::invoke(text, *row), sep);
      else AppendPropertyText(out, e, prop, sep);
    });
    if (!out.empty()) out.resize(out.size() - sep.size());
    return out;
  }
  // One element's part of JoinPropertyValues(prop, sep): its text without
  // blanks and the separator, nothing for an empty text.
  static void AppendJoined(std::string& out, std::string_view text, const std::string& sep);
  static void AppendPropertyText(std::string& out, TElement* e, const std::string& prop, const std::string& sep);
  void SetPropertyOfAll(const std::string& prop, const std::string& value);
  void SetPropertyFromList(const std::string& prop, const std::string& text, const std::string& sep);
  void SetNamesFromList(const std::string& text, const std::string& sep);
  std::string HodnotaPropertyPodleHodnotyProperty(const std::string& keyProp, const std::string& keyValue,
                                                  const std::string& resultProp);
  TElement* PrvekPodleHodnotyProperty(const std::string& prop, const std::string& value);
  bool HasPrvekPodleHodnotyProperty(const std::string& prop, const std::string& value);
  int32_t PocetPrvkuPodleHodnotyProperty(const std::string& prop, const std::string& value);
  void CopyMatchingTo(const std::string& prop, const std::string& value, TEntity* target);

  void SortByProperty(const std::string& prop, bool ascending);
  void SortByIntegerProperty(const std::string& prop, bool ascending);
  int32_t BinarySearchByProperty(const std::string& prop, const std::string& value);
  int32_t BinarySearchByIntegerProperty(const std::string& prop, int32_t value);
  void FindRangeByIntegerProperty(const std::string& prop, int32_t value, int32_t& first, int32_t& count);
  void CopyMatchingSortedTo(const std::string& prop, const std::string& value, TEntity* target);

 protected:
  // The first child named by the prefix, a blank and `designation` (case
  // aside), nullptr when none.
  TElement* FindDesignated(const std::string& designation);

 private:
  std::string Designation(TElement* element);
  void Reorder(std::vector<TElement*> order);
  // The index, valid for the list as it stands; nullptr: walk the set.
  TDesignationIndex* ReadyIndex();
  friend class TDesignationIndex;
  std::unique_ptr<TDesignationIndex> index_;
  const TClassInfo* elementClass_;
  int32_t aktualni_ = 0;  // the current element's reference number
  uint32_t listChanges_ = 0;  // counts the changes of the child list (ItemsChanged)
  bool pouzeCteni_ = false;
  bool hasOwnTexts_ = false;  // the side table holds the set's address and history text
  TOwnTexts& OwnTexts();

 public:
  // The set's switches, beside its read-only flag at the end of the set.
  bool KontrolovatSdileni = false;
  bool NechavatJenJedenPrvek = false;
};

int32_t CountShownElements(TLesniMnozina* set);
void FreeChildrenDeep(TElement* element);
void RecomputeTableStocksDeep(TElement* element);
TIntegerListElement* VytvorSeznamPodleProperty(TEntity* element, const std::string& propName);
void DeleteElementsOfClass(TElement* root, const TClassInfo& cls);
double SumTendingTo40Years(TElement* element);
void SetUseAreaAsMeasure(TElement* forestUnit, bool flag);

std::string TypZmenyToStr(int32_t code);
int32_t StrToTypZmeny(const std::string& text);
int32_t StrToJazyk(const std::string& text);
void UpperCaseElementNames(TEntity* entity);
TStringListElement* StringListToElement(const TStringList* list);
void AddToListOnce(TStringList& list, const std::string& text);
void AddNameValueOnce(TStringList& list, const std::string& name, const std::string& value);

void RegisterForestBaseClasses();
