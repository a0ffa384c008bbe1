/*
 * Builds and walks the tree of a forest plan: unit, division, compartment, stand, group, storey,
 * species and damage rows. Children sit in typed sets, which the plain getters create on first use
 * and the Existing getters only look up. Deletion goes through DeleteChild, which frees a row of a
 * newly made parent and otherwise moves it to a second set of removed rows that SmazaneMnoziny
 * reports. Cell colours and stored entry-mode codes express the same choice, so
 * SetColoursFromZpZad runs after loading and SetZpZadFromColours before saving.
 */
#include "forest/PlanHierarchy.h"

#include "PlanElements.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "forest/CodeListLookupScope.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

namespace {

using plan::Elements;
using plan::RenameInOwningSet;

// The set's current element as an E; null for a missing set, for a set without a current element
// and for an element of another class.
template <class E, class S>
E* KdyzJe(S* set) {
  return set ? dynamic_cast<E*>(set->GetAktualniPrvekKdyzJe()) : nullptr;
}

// Like KdyzJe, but asks the set through GetAktualniPrvekVzdy. The class information is the quick
// way; dynamic_cast remains for an element that Is does not accept although it can be used as an
// E.
template <class E, class S>
E* Vzdy(S* set) {
  if (!set) return nullptr;
  TElement* current = set->GetAktualniPrvekVzdy();
  if (current && current->Is<E>()) return static_cast<E*>(current);  // the class information answers first
  return dynamic_cast<E*>(current);
}

// Compares with clAqua itself, while the code that runs before saving asks IsModraBarva; the two
// tests are separate and should not be swapped unnoticed.
bool Aqua(TObecnyLesniPrvek* e, const char* cell) { return e->GetUklBarva(cell) == clAqua; }

}  // namespace

// ---------------------------------------------------------------- sets

void TPorostniSkupinaMN::SetNovyPrvek(const std::string& designation) {
  // The designation is normalized here and in SetJmenoAktualnihoPrvku, so a group gets the same
  // form of name whether it is created or renamed.
  TLesniMnozina::SetNovyPrvek(NormalizePsk(designation));
}

void TPorostniSkupinaMN::SetJmenoAktualnihoPrvku(const std::string& designation) {
  TLesniMnozina::SetJmenoAktualnihoPrvku(NormalizePsk(designation));
}

// Gives the text under which a group is indexed. Trimming and upper case make " 5a " and "5A" the
// same key, so whoever searches the index has to prepare the sought text in the same way.
bool TPorostniSkupinaMN::IndexedValueKey(TElement* element, std::string& key) {
  // A group's PSK read as its property reads it, without the property
  // looked up by its name.
  if (auto* group = ExactOrDynamicCast<TPorostniSkupina>(element)) {
    key = rtl::AnsiUpperCase(rtl::Trim(group->PSK.str()));
    return true;
  }
  // An element that is not a group still gets its key, by the general way of the base class.
  return TLesniMnozina::IndexedValueKey(element, key);
}

void TEtazMN::SetNovyPrvek(const std::string& designation) {
  // NormalizeEtaz changes its argument in place, so it works on a copy and the caller's text stays
  // as it was.
  std::string d = designation;
  NormalizeEtaz(d);
  TLesniMnozina::SetNovyPrvek(d);
}

void TEtazMN::SetJmenoAktualnihoPrvku(const std::string& designation) {
  std::string d = designation;
  NormalizeEtaz(d);
  TLesniMnozina::SetJmenoAktualnihoPrvku(d);
}

// The name is put together here as prefix, blank and value, the same form that RenameInOwningSet
// gives to elements renamed later.
void TOrg_UrovenMN::SetNovyPrvek(const std::string& value) { SetNovyPrvekVzdy(PredponaName + " " + value); }

// ---------------------------------------------------------------- small rows

void TRadekPole::SetKlasifikator(const std::string& value) {
  Klasifikator = value;
  // The text is kept at 30 characters at most: one of 35 loses its last five after the user has
  // been told. The message comes first, but the cut does not depend on an answer.
  if (Klasifikator.size() > 30) {
    rtl::ShowMessage("Pozor uřezávám Klasifikátor");
    Klasifikator.resize(30);
  }
}

// Makes kRows rows at once, so the usual rows exist before GetRow is asked for them; GetRow adds
// more when a higher number is wanted.
TFPole::TFPole() {
  for (int i = 0; i < kRows; ++i) SetNextElement(new TRadekPole);
}

TRadekPole* TFPole::GetRow(int index) {
  // A stand may lie in more cadastral areas than the rows made at once.
  constexpr int kMaxRows = 100000;
  // Rows are numbered from 1, so row 1 is item 0. Numbers below 1 or above the limit give null,
  // which also keeps a wrong number from making rows without end. A number past the present count
  // creates the rows up to it: with 10 rows, asking for row 12 adds two.
  if (index < 1 || index > kMaxRows) return nullptr;
  while (GetCount() < index) SetNextElement(new TRadekPole);
  return dynamic_cast<TRadekPole*>(Items()[index - 1]);
}

// The division number is read from three characters of the first line, starting at position 8
// counted from 0. In "12345678045A" these are "045", hence 45. The length test is needed because
// substr throws when the start lies past the end; a shorter line gives 0.
int32_t TOwPopisText::GetODD() { return Lines[0].size() > 8 ? DigitsToInt(Lines[0].substr(8, 3)) : 0; }

// The single character after the division number, at position 11; "A" in "12345678045A". A line
// that ends before it gives an empty text.
std::string TOwPopisText::GetPORDIL() { return Lines[0].size() > 11 ? Lines[0].substr(11, 1) : std::string(); }

void TNasobny_LongInt::SetCISLO_LongInt(int32_t value) {
  // The name in the set follows the number. Without an owning set there is no prefix to build a
  // name from, so the name stays and only the number is stored.
  RenameInOwningSet(this, std::to_string(value));
  CISLO_LongInt = value;
}

void TNasobny_Vlastnik::SetCISLO_TEL(int32_t value) {
  RenameInOwningSet(this, std::to_string(value));
  CISLO_TEL = value;
}

// ---------------------------------------------------------------- TLesniPrvek

TLesniPrvek::TLesniPrvek() {
  // An RId of -1 marks a row that RemoveDetailRow may free at once instead of keeping it among the
  // removed ones. Code that loads a stored row has to replace it.
  RId = -1;
  Puvodni_oznaceni = kNovyPrvekMarker;
  JeNactenCely = true;
}

// Remembers a set under its place number. The array is made only when there is a set to keep, so
// elements without side sets do not carry it; storing null into a missing array changes nothing.
void TLesniPrvek::KeepSideSet(int place, TLesniMnozina* set) {
  if (!sideSets_) {
    if (!set) return;
    sideSets_ = std::make_unique<std::array<TLesniMnozina*, kSideSets>>();
  }
  (*sideSets_)[place] = set;
}

// Side sets are found or created through SideChildSet. The calls with false as last argument look
// without creating, which suits reading: asking a plain question then leaves the tree as it was.
TKategorie1MN* TLesniPrvek::GetKategorie1MN() { return SideChildSet<TKategorie1MN>(kKategorie); }
TZvlStMN* TLesniPrvek::GetZvlStMN() { return SideChildSet<TZvlStMN>(kZvlSt); }
TZvlStMN* TLesniPrvek::ExistingZvlStMN() { return SideChildSet<TZvlStMN>(kZvlSt, 0, false); }
TOrg_UrovenMN* TLesniPrvek::GetOrg_UrovenMN() { return SideChildSet<TOrg_UrovenMN>(kOrgUroven); }
TKategorie1MN* TLesniPrvek::ExistingKategorie1MN() { return SideChildSet<TKategorie1MN>(kKategorie, 0, false); }
TOrg_UrovenMN* TLesniPrvek::ExistingOrg_UrovenMN() { return SideChildSet<TOrg_UrovenMN>(kOrgUroven, 0, false); }
TKategorie1MN* TLesniPrvek::GetSmazanyKategorie1MN() {
  // The live set must exist before the removed one of the same class is added. FirstChildSet picks
  // the first set of a class, so a removed set standing first would be taken for the live one. The
  // other getters of removed sets keep the same order.
  GetKategorie1MN();
  return SideChildSet<TKategorie1MN>(kSmazaneKategorie, 1);
}
TZvlStMN* TLesniPrvek::GetSmazanyZvlStMN() {
  GetZvlStMN();
  return SideChildSet<TZvlStMN>(kSmazaneZvlSt, 1);
}
// Looks up a row without making the set: an element that has no categories yet answers null and
// stays without a set.
TKategorie1* TLesniPrvek::GetKategorie1At(int index) {
  TKategorie1MN* categories = ExistingKategorie1MN();
  return categories ? categories->At(index) : nullptr;
}
TZvlSt* TLesniPrvek::GetZvlStAt(int index) {
  TZvlStMN* statuses = ExistingZvlStMN();
  return statuses ? statuses->At(index) : nullptr;
}

// A form of the getter that accepts a null element, for callers that have not checked whether
// there is one.
TKategorie1MN* GetKategorie1MN(TLesniPrvek* element) { return element ? element->GetKategorie1MN() : nullptr; }

// Takes a child out of its live set. True means that it now lies in the removed set; false means
// that nothing was done or that the child was freed. After false the caller must therefore not use
// the child pointer. The removed set comes as a function, so it is created only when a row really
// moves there.
bool TLesniPrvek::DeleteChild(TLesniMnozina* live, TElement* child, const std::function<TLesniMnozina*()>& removed) {
  if (!live || !child || live->IndexOf(child) < 0) return false;
  // Read before the removal, because afterwards the live set may no longer tell which element was
  // current.
  const bool wasCurrent = live->GetAktualniPrvek() == child;
  // It is the parent that counts here: when it was newly created itself, its children need no
  // record of their removal and are freed at once.
  if (GetBylNoveVytvoren()) {
    live->FreeElement(child);
    return false;
  }
  // The child leaves the live set without being freed, then the removed set takes it over. Adding
  // it first would leave it in two sets for a while.
  live->SetElementToRemove(child);
  // The live set must not go on pointing at a removed row.
  if (wasCurrent) live->SetAktualniPrvek(nullptr);
  removed()->SetNextElement(child);
  return true;
}

// Removes a row by its own state rather than its parent's: one with RId -1 that lies in a set is
// freed here, and the rest go to parentRemoval. After the call the reference may point at a freed
// row, so it must not be used again.
void RemoveDetailRow(TObecnyLesniPrvek& row, const std::function<void(TObecnyLesniPrvek&)>& parentRemoval) {
  if (row.RId == -1) {
    if (TLesniMnozina* set = row.OwnerMnozina()) {
      // The set must forget the row as its current element before the row is freed, otherwise it
      // would keep a dangling pointer.
      if (set->GetAktualniPrvek() == &row) set->SetAktualniPrvek(nullptr);
      set->FreeElement(&row);
      return;
    }
  }
  parentRemoval(row);
}

void TLesniPrvek::DeleteKategorie1(TKategorie1* child) {
  DeleteChild(GetKategorie1MN(), child, [this] { return GetSmazanyKategorie1MN(); });
}

void TLesniPrvek::DeleteZvlSt(TZvlSt* child) {
  DeleteChild(GetZvlStMN(), child, [this] { return GetSmazanyZvlStMN(); });
}

// Replaces the whole list of categories by the one described in the text. Old rows go through
// DeleteKategorie1, so those of a stored parent end up among the removed rows and are not lost.
void TLesniPrvek::ReplaceKategorie1(const std::string& text) {
  TKategorie1MN* categories = GetKategorie1MN();
  // A copy of the list is walked, since each deletion changes the set itself. Going from the back
  // leaves the positions of the rows still to be deleted unchanged.
  std::vector<TElement*> rows = categories->Prvky();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteKategorie1(static_cast<TKategorie1*>(*it));
  categories->SetNovaKategorieVcetnePrekryvu(text);
}

// Works as ReplaceKategorie1 does: a copied list, deletion from the back, and only then the new
// rows, so that the new ones are not deleted with the old.
void TLesniPrvek::ReplaceZvlSt(const std::string& text) {
  TZvlStMN* statuses = GetZvlStMN();
  std::vector<TElement*> rows = statuses->Prvky();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteZvlSt(static_cast<TZvlSt*>(*it));
  statuses->SetNovaZvlStVcetnePrekryvu(text);
}

// Collects the sets of removed rows that exist and creates none. Derived classes first take this
// list and then append the sets for their own kinds of children, so a new kind of removed set has
// to be added in its class too.
std::vector<TLesniMnozina*> TLesniPrvek::SmazaneMnoziny() {
  std::vector<TLesniMnozina*> out;
  for (TLesniMnozina* s : std::initializer_list<TLesniMnozina*>{
           ExistingRemovedSideSet<TKategorie1MN>(kSmazaneKategorie), ExistingRemovedSideSet<TZvlStMN>(kSmazaneZvlSt), ExistingRemovedSideSet<TOrg_UrovenMN>(kSmazaneRadky)})
    if (s) out.push_back(s);
  return out;
}

// An existing but empty removed set does not count; at least one removed row must lie in a set
// directly under this element. Removed rows deeper in the tree are not searched here.
bool TLesniPrvek::GetMaSmazany() {
  for (TLesniMnozina* s : SmazaneMnoziny())
    if (s->GetPocetPrvku() > 0) return true;
  return false;
}

// Callers test the answer for null, because an element may be asked before it has been put under a
// unit.
TLHC* TLesniPrvek::OwnerLHC() { return static_cast<TLHC*>(KeptUnitOwner(this, TLHC::StaticClass())); }

int32_t TLesniPrvek::GetTezbyCelkem() {
  // Both sums are added before the fraction is cut off. With 10.6 and 5.6 the result is 16, while
  // cutting each first would give 15. The total may therefore differ by one from the sum of two
  // separately shown numbers.
  return static_cast<int32_t>(SumTreeProperty("Etaz_TO") + SumTreeProperty("Etaz_TV"));
}
// This and the totals below sum a property by its name over the tree and then cut the fraction
// towards zero, so 99.9 is given as 99. The names are plain texts: renaming a property means
// changing them here as well.
int32_t TLesniPrvek::GetTezbyVychovne() { return static_cast<int32_t>(SumTreeProperty("Etaz_TV")); }
int32_t TLesniPrvek::GetZasobaCelkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_ZAS_CELK")); }
int32_t TLesniPrvek::GetHektarovaZasobaCelkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_ZAS_HA")); }
int32_t TLesniPrvek::GetSouseCelkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_OBJ_SOUS")); }
std::string TLesniPrvek::GetCisla_Tel() { return JoinTreeProperty("CISLO_TEL", ", "); }
int32_t TLesniPrvek::GetPOCET_KMENUCelkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_POCET_KMENU")); }
int32_t TLesniPrvek::GetVYCETNI_ZAKLADNACelkem() {
  return static_cast<int32_t>(SumTreeProperty("Etaz_VYCETNI_ZAKLADNA"));
}
int32_t TLesniPrvek::GetTVybCelkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_TVyb")); }
int32_t TLesniPrvek::GetTL8_16Celkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_TL8_16")); }
int32_t TLesniPrvek::GetTL16_24Celkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_TL16_24")); }
int32_t TLesniPrvek::GetTL24_36Celkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_TL24_36")); }
int32_t TLesniPrvek::GetTL36_52Celkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_TL36_52")); }
int32_t TLesniPrvek::GetTL52_72Celkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_TL52_72")); }
int32_t TLesniPrvek::GetTL72_plusCelkem() { return static_cast<int32_t>(SumTreeProperty("Etaz_TL72_plus")); }

// ---------------------------------------------------------------- TLesniSlozenyPrvek

TFPole* TLesniSlozenyPrvek::GetFPole() {
  // The remembered pointer is used only while the set is still a child of this element; after it
  // has been taken out, the set is searched for again or made anew. The test compares pointers and
  // does not touch the set itself.
  if (fPole_ && IndexOf(fPole_) >= 0) return fPole_;
  fPole_ = FirstChildSet<TFPole>(this);
  if (!fPole_) {
    fPole_ = new TFPole;
    SetNextElement(fPole_);
  }
  return fPole_;
}

namespace {

// The land of a composite element: its children and the elements of its
// child sets; the sets of removed children are not its land any more. The
// areas are summed as they hold them, with two decimals.
double SumLand(TLesniSlozenyPrvek* e, bool measured) {
  // Asked for once before the walk. The removed sets have the same classes as the live ones, so
  // they can be told apart only by their pointers.
  std::vector<TLesniMnozina*> removed = e->SmazaneMnoziny();
  double sum = 0;
  auto add = [&](TElement* x) {
    // A composite child answers with its own total, which goes through SumLand again; the sum thus
    // runs down the tree level by level.
    if (auto* c = dynamic_cast<TLesniSlozenyPrvek*>(x)) {
      // Measured areas are added plainly, the others through AccumulateArea. The choice is the
      // same for composite and plain children, so both kinds of sum are treated alike on each
      // level.
      if (measured) sum += c->GetVymeraPUPFL();
      else AccumulateArea(sum, c->GetPlochaPUPFL());
    } else if (x->Is<TPorostniSkupina>() || x->Is<TBezlesi>() || x->Is<TJinyPozemek>()) {
      // The cast is sound because the condition above has just confirmed one of three area
      // classes. Elements of other classes add nothing to the sum.
      auto* a = static_cast<TLesniPlosnyPrvek*>(x);
      if (measured) sum += a->Vymera;
      else AccumulateArea(sum, a->GetPlocha());
    }
  };
  // The walk goes over a copy of the child list, so it stays valid even if asking a child for its
  // area changes the list.
  for (TElement* child : std::vector<TElement*>(e->Items())) {
    if (!child) continue;
    if (auto* set = dynamic_cast<TLesniMnozina*>(child)) {
      // Without this test a removed stand or group would still count in the area of its parent.
      if (std::find(removed.begin(), removed.end(), set) != removed.end()) continue;
      for (TElement* x : set->Prvky()) add(x);
    } else {
      add(child);
    }
  }
  return sum;
}

}  // namespace

// The two public totals share one walk and differ only in which area of each element they read.
double TLesniSlozenyPrvek::GetPlochaPUPFL() { return SumLand(this, false); }
double TLesniSlozenyPrvek::GetVymeraPUPFL() { return SumLand(this, true); }

// ---------------------------------------------------------------- TLHC

TLHC::TLHC() {
  ZpusobVyplneniPovinnehoMZD = 2;
  Odkaz = nullptr;
  ExportProDAZ = false;
}

TOddeleniMN* TLHC::GetOddeleniMN() {
  // The same pattern as in GetFPole: the remembered set if it is still a child, else the first set
  // of the class found, else a new one. The returned set belongs to the unit.
  if (oddeleni_ && IndexOf(oddeleni_) >= 0) return oddeleni_;
  oddeleni_ = FirstChildSet<TOddeleniMN>(this);
  if (!oddeleni_) {
    oddeleni_ = new TOddeleniMN;
    oddeleni_->NechavatJenJedenPrvek = true;  // one division at a time
    SetNextElement(oddeleni_);
  }
  return oddeleni_;
}

TOddeleni* TLHC::GetOddeleni() { return GetOddeleniMN()->Current(); }

// Start of the chain that leads to the current element of each level. Each method asks the one
// above it and stops with null as soon as a level has no element. On the way down the plain
// getters create missing sets, so even a mere question can change the tree.
TOddeleni* TLHC::GetAktualniOddeleniVzdy() { return Vzdy<TOddeleni>(GetOddeleniMN()); }
TDilec* TLHC::AktualniDilecVzdy() {
  TOddeleni* o = GetAktualniOddeleniVzdy();
  return o ? Vzdy<TDilec>(o->GetDilecMN()) : nullptr;
}
TPorost* TLHC::GetAktualniPorostVzdy() {
  TDilec* d = AktualniDilecVzdy();
  return d ? Vzdy<TPorost>(d->GetPorostMN()) : nullptr;
}
TPorostniSkupina* TLHC::GetAktualniPorostniSkupinaVzdy() {
  TPorost* p = GetAktualniPorostVzdy();
  return p ? Vzdy<TPorostniSkupina>(p->GetPorostniSkupinaMN()) : nullptr;
}
TEtaz* TLHC::GetAktualniEtazVzdy() {
  TPorostniSkupina* s = GetAktualniPorostniSkupinaVzdy();
  return s ? Vzdy<TEtaz>(s->GetEtazMN()) : nullptr;
}
TDrevina* TLHC::GetAktualniDrevinaVzdy() {
  TEtaz* e = GetAktualniEtazVzdy();
  return e ? Vzdy<TDrevina>(e->GetDrevinaMN()) : nullptr;
}
// Differs from GetAktualniDrevinaVzdy only in the last step, which asks the set through
// GetAktualniPrvekVzdyN; the levels above are found in the same way.
TDrevina* TLHC::AktualniDrevinaVzdyN() {
  TEtaz* e = GetAktualniEtazVzdy();
  return e ? dynamic_cast<TDrevina*>(e->GetDrevinaMN()->GetAktualniPrvekVzdyN()) : nullptr;
}
TPoskozeni* TLHC::AktualniPoskozeniVzdy() {
  TDrevina* d = GetAktualniDrevinaVzdy();
  return d ? Vzdy<TPoskozeni>(d->GetPoskozeniMN()) : nullptr;
}
TZalesneni* TLHC::AktualniZalesneniVzdy() {
  TEtaz* e = GetAktualniEtazVzdy();
  return e ? Vzdy<TZalesneni>(e->GetZalesneniMN()) : nullptr;
}
TZalesneni* TLHC::GetAktualniZalesneniVzdyN() {
  TEtaz* e = GetAktualniEtazVzdy();
  return e ? dynamic_cast<TZalesneni*>(e->GetZalesneniMN()->GetAktualniPrvekVzdyN()) : nullptr;
}
// The status is taken from the current stand, although other elements can hold such a set too.
TZvlSt* TLHC::GetAktualniZvlStVzdy() {
  TPorost* p = GetAktualniPorostVzdy();
  return p ? Vzdy<TZvlSt>(p->GetZvlStMN()) : nullptr;
}
TJinyPozemek* TLHC::GetAktualniJinyPozemekVzdy() {
  TPorost* p = GetAktualniPorostVzdy();
  return p ? Vzdy<TJinyPozemek>(p->GetJinyPozemekMN()) : nullptr;
}
TOstatni* TLHC::AktualniOstatniVzdy() {
  TPorost* p = GetAktualniPorostVzdy();
  return p ? Vzdy<TOstatni>(p->GetOstatniMN()) : nullptr;
}
TBezlesi* TLHC::GetAktualniBezlesiVzdy() {
  TPorost* p = GetAktualniPorostVzdy();
  return p ? Vzdy<TBezlesi>(p->GetBezlesiMN()) : nullptr;
}

// The "KdyzJe" chain creates nothing: a level without a set has no current element.
TOddeleni* TLHC::AktualniOddeleniKdyzJe() { return KdyzJe<TOddeleni>(FirstChildSet<TOddeleniMN>(this)); }
// The calls are evaluated from the inside out: first the division, then its set, then the set's
// current element. A null from an upper level passes through to the result, so a caller needs one
// test at the end and not one per level.
TDilec* TLHC::AktualniDilecKdyzJe() { return KdyzJe<TDilec>(FirstChildSet<TDilecMN>(AktualniOddeleniKdyzJe())); }
TPorost* TLHC::AktualniPorostKdyzJe() { return KdyzJe<TPorost>(FirstChildSet<TPorostMN>(AktualniDilecKdyzJe())); }
TPorostniSkupina* TLHC::AktualniPorostniSkupinaKdyzJe() {
  return KdyzJe<TPorostniSkupina>(FirstChildSet<TPorostniSkupinaMN>(AktualniPorostKdyzJe()));
}
TEtaz* TLHC::AktualniEtazKdyzJe() { return KdyzJe<TEtaz>(FirstChildSet<TEtazMN>(AktualniPorostniSkupinaKdyzJe())); }
TDrevina* TLHC::AktualniDrevinaKdyzJe() { return KdyzJe<TDrevina>(FirstChildSet<TDrevinaMN>(AktualniEtazKdyzJe())); }
TPoskozeni* TLHC::AktualniPoskozeniKdyzJe() {
  return KdyzJe<TPoskozeni>(FirstChildSet<TPoskozeniMN>(AktualniDrevinaKdyzJe()));
}
// Plantings hang on the storey beside the species, so this branches off at the storey and does not
// depend on a current species.
TZalesneni* TLHC::AktualniZalesneniKdyzJe() {
  return KdyzJe<TZalesneni>(FirstChildSet<TZalesneniMN>(AktualniEtazKdyzJe()));
}
TJinyPozemek* TLHC::AktualniJinyPozemekKdyzJe() {
  return KdyzJe<TJinyPozemek>(FirstChildSet<TJinyPozemekMN>(AktualniPorostKdyzJe()));
}
TOstatni* TLHC::AktualniOstatniKdyzJe() { return KdyzJe<TOstatni>(FirstChildSet<TOstatniMN>(AktualniPorostKdyzJe())); }
TBezlesi* TLHC::AktualniBezlesiKdyzJe() { return KdyzJe<TBezlesi>(FirstChildSet<TBezlesiMN>(AktualniPorostKdyzJe())); }

// ---------------------------------------------------------------- TOddeleni

TOddeleni::TOddeleni() { Puvodni_oznaceni = "-1"; }

void TOddeleni::SetODD(int32_t value) {
  // The number is stored even without an owning set; the name then stays as it was until the
  // number is set again inside a set.
  ODD = value;
  RenameInOwningSet(this, std::to_string(value));
}

// Gives 0 when the division has no unit above it, so a caller cannot tell that case from a unit
// whose code is 0.
int32_t TOddeleni::GetOwnerLHC_KOD() {
  TLHC* lhc = OwnerLHC();
  return lhc ? lhc->LHC_KOD : 0;
}

std::string TOddeleni::GetOwnerLHC_NAZ() {
  TLHC* lhc = OwnerLHC();
  return lhc ? lhc->LHC_NAZ : std::string();
}

TDilecMN* TOddeleni::GetDilecMN() {
  // The step number is there for the message: when a call throws, the user sees how far the work
  // had come. "6" would mean that the new set had already been added.
  int step = 0;
  try {
    step = 1;
    if (dilce_ && IndexOf(dilce_) >= 0) return dilce_;
    step = 2;
    // The search also replaces a stale pointer by null when there is no set, so a failure while
    // creating one does not leave an old set remembered.
    dilce_ = FirstChildSet<TDilecMN>(this);
    step = 3;
    if (dilce_) return dilce_;
    step = 4;
    auto* set = new TDilecMN;
    step = 5;
    SetNextElement(set);
    step = 6;
    dilce_ = set;
    return dilce_;
  } catch (const std::exception&) {
    rtl::ShowMessage("Chyba v dílecMN \"" + std::to_string(step) + "\"");
    // Callers have to reckon with null. Elements and DeleteChild accept it, and GetDilec and
    // GetDilecAt test for it.
    return nullptr;
  }
}

TDilecMN* TOddeleni::GetSmazanyDilecMN() {
  GetDilecMN();
  return SideChildSet<TDilecMN>(kSmazaneDilce, 1);
}

TDilec* TOddeleni::GetDilec() {
  TDilecMN* set = GetDilecMN();
  return set ? set->Current() : nullptr;
}

TDilec* TOddeleni::GetDilecAt(int index) {
  TDilecMN* set = GetDilecMN();
  return set ? set->At(index) : nullptr;
}

// DeleteChild decides whether the compartment is freed or kept among the removed ones; the
// function passed in makes the removed set at the moment it is needed.
void TOddeleni::DeleteDilec(TDilec* child) {
  DeleteChild(GetDilecMN(), child, [this] { return GetSmazanyDilecMN(); });
}

std::vector<TLesniMnozina*> TOddeleni::SmazaneMnoziny() {
  std::vector<TLesniMnozina*> out = TLesniSlozenyPrvek::SmazaneMnoziny();
  if (TLesniMnozina* s = ExistingRemovedSideSet<TDilecMN>(kSmazaneDilce)) out.push_back(s);
  return out;
}

// Marks this element and passes the call on to the live compartments, which do the same for their
// stands and so on down to the damage rows. Removed rows are not reached.
void TOddeleni::MarkAllEdited() {
  BylEditovan = true;
  for (TDilec* d : Elements<TDilec>(GetDilecMN())) d->MarkAllEdited();
}

// A flat list of the storeys in tree order: compartment, stand, group, storey. The pointers still
// belong to their sets, so the list is good only until a storey is freed or loaded anew.
std::vector<TEtaz*> TOddeleni::Etaze() {
  std::vector<TEtaz*> out;
  for (TDilec* d : Elements<TDilec>(GetDilecMN()))
    for (TPorost* p : Elements<TPorost>(d->GetPorostMN()))
      for (TPorostniSkupina* s : Elements<TPorostniSkupina>(p->GetPorostniSkupinaMN()))
        for (TEtaz* e : Elements<TEtaz>(s->GetEtazMN())) out.push_back(e);
  return out;
}

// ---------------------------------------------------------------- TDilec

void TDilec::SetDIL(const std::string& value) {
  DIL = value;
  // Unlike RenameInOwningSet, the name is set here even without an owning set, with "DIL" as the
  // prefix. A compartment with the value "A" is then named "DIL A", so it has a usable name before
  // it is put into a division.
  TLesniMnozina* set = OwnerMnozina();
  SetName((set ? set->PredponaName : std::string("DIL")) + " " + value);
}

TObecnyLesniPrvek::TDescriptorNames TDilec::VlastnostiNames() {
  // A pointer to this list is handed out, so the list has to be static; a local one would be gone
  // when the caller reads it. The other classes keep their names in the same way.
  static const std::vector<std::string> kNames{"DIL"};
  return {&kNames, true};
}

// The set is kept in a member of its own, not under a side-set place; the form with false answers
// null where this one would create the set.
TPorostMN* TDilec::GetPorostMN() { return ChildSet(porosty_); }
TPorostMN* TDilec::ExistingPorostMN() { return ChildSet(porosty_, 0, false); }
TPorostMN* TDilec::GetSmazanyPorostMN() {
  GetPorostMN();
  return SideChildSet<TPorostMN>(kSmazanePorosty, 1);
}
TPorost* TDilec::GetPorostAt(int index) { return GetPorostMN()->At(index); }

// The stand goes with its whole subtree, since only the pointer to it moves between the sets.
void TDilec::DeletePorost(TPorost* child) {
  DeleteChild(GetPorostMN(), child, [this] { return GetSmazanyPorostMN(); });
}

std::vector<TLesniMnozina*> TDilec::SmazaneMnoziny() {
  std::vector<TLesniMnozina*> out = TLesniSlozenyPrvek::SmazaneMnoziny();
  if (TLesniMnozina* s = ExistingRemovedSideSet<TPorostMN>(kSmazanePorosty)) out.push_back(s);
  return out;
}

void TDilec::MarkAllEdited() {
  BylEditovan = true;
  for (TPorost* p : Elements<TPorost>(GetPorostMN())) p->MarkAllEdited();
}

// The way up leads through the set that holds the compartment, because the set and not the
// division is its direct owner.
TOddeleni* TDilec::OwnerOddeleni() { return OwnerThroughSet<TOddeleni, TDilecMN>(); }

// ---------------------------------------------------------------- TPorost

TPorost::~TPorost() { delete text_; }

std::string TPorost::GetLES_OBL() {
  // For data source kind 6 only the first two characters count, and a blank fills the third place:
  // "16a" becomes "16 ". The member itself stays unchanged, so code that reads LES_OBL directly
  // sees the full text.
  if (GetDataSourceKind() == 6) return LES_OBL.substr(0, 2) + " ";
  return LES_OBL;
}
// Goes through the getter, so the shortening for kind 6 applies first and the added blank is then
// taken out: "16 " gives "16".
std::string TPorost::GetLES_OBL_XML() { return RemoveSpaces(GetLES_OBL()); }
std::string TPorost::GetLES_PODOBL_XML() { return RemoveSpaces(LES_PODOBL); }

// Made on first use and owned by the stand. Callers may change the contents but must not free the
// list.
TStringList* TPorost::GetPOR_TEXT() {
  if (!text_) text_ = new TStringList;
  return text_;
}

TObecnyLesniPrvek::TDescriptorNames TPorost::VlastnostiNames() {
  // The order of the names is the order in which the descriptors are made. The texts are looked up
  // elsewhere by name, for example as cells with a colour, so they must agree with those uses to
  // the letter.
  static const std::vector<std::string> kNames{"POR", "POR_P", "ORG_UROVEN2", "ORG_UROVEN1", "PAS_OHR", "ZVL_STATUT", "KAT_SPEC", "MAJ_DRUH",
                       "MAJ_KOD", "POR_V", "ORG_UROVEN3", "DRUH_POZ", "SDR_POR", "OLH_98", "LES_OBL", "LES_PODOBL",
                       "CisHlKATEG", "POR_TEXT_Vse"};
  return {&kNames, true};
}

// A stand has four kinds of children, each in its own set. The Existing forms below are the ones
// to use where an empty set must not appear merely through reading.
TPorostniSkupinaMN* TPorost::GetPorostniSkupinaMN() { return ChildSet(skupiny_); }
TBezlesiMN* TPorost::GetBezlesiMN() { return ChildSet(bezlesi_); }
TJinyPozemekMN* TPorost::GetJinyPozemekMN() { return ChildSet(jine_); }
TOstatniMN* TPorost::GetOstatniMN() { return ChildSet(ostatni_); }
TPorostniSkupinaMN* TPorost::ExistingPorostniSkupinaMN() { return ChildSet(skupiny_, 0, false); }
TBezlesiMN* TPorost::ExistingBezlesiMN() { return ChildSet(bezlesi_, 0, false); }
TJinyPozemekMN* TPorost::ExistingJinyPozemekMN() { return ChildSet(jine_, 0, false); }
TOstatniMN* TPorost::ExistingOstatniMN() { return ChildSet(ostatni_, 0, false); }
TPorostniSkupinaMN* TPorost::GetSmazanyPorostniSkupinaMN() {
  GetPorostniSkupinaMN();
  return SideChildSet<TPorostniSkupinaMN>(kSmazaneSkupiny, 1);
}
TBezlesiMN* TPorost::GetSmazanyBezlesiMN() {
  GetBezlesiMN();
  return SideChildSet<TBezlesiMN>(kSmazaneBezlesi, 1);
}
TJinyPozemekMN* TPorost::GetSmazanyJinyPozemekMN() {
  GetJinyPozemekMN();
  return SideChildSet<TJinyPozemekMN>(kSmazaneJine, 1);
}
TOstatniMN* TPorost::GetSmazanyOstatniMN() {
  GetOstatniMN();
  return SideChildSet<TOstatniMN>(kSmazaneOstatni, 1);
}
// The plain getter is used, so the set exists after the call even when there is no element at the
// index.
TPorostniSkupina* TPorost::GetPorostniSkupinaAt(int index) { return GetPorostniSkupinaMN()->At(index); }
TBezlesi* TPorost::GetBezlesiAt(int index) { return GetBezlesiMN()->At(index); }
TJinyPozemek* TPorost::GetJinyPozemekAt(int index) { return GetJinyPozemekMN()->At(index); }
TOstatni* TPorost::GetOstatniAt(int index) { return GetOstatniMN()->At(index); }
TJinyPozemek* TPorost::GetJinyPozemek() { return GetJinyPozemekMN()->Current(); }
TOstatni* TPorost::GetOstatni() { return GetOstatniMN()->Current(); }

// The four delete methods differ only in their pair of sets. The live set and the removed set must
// be of the same kind, otherwise the row would come under a set whose code casts it to another
// class.
void TPorost::DeletePorostniSkupina(TPorostniSkupina* child) {
  DeleteChild(GetPorostniSkupinaMN(), child, [this] { return GetSmazanyPorostniSkupinaMN(); });
}
void TPorost::DeleteBezlesi(TBezlesi* child) {
  DeleteChild(GetBezlesiMN(), child, [this] { return GetSmazanyBezlesiMN(); });
}
void TPorost::DeleteJinyPozemek(TJinyPozemek* child) {
  DeleteChild(GetJinyPozemekMN(), child, [this] { return GetSmazanyJinyPozemekMN(); });
}
void TPorost::DeleteOstatni(TOstatni* child) {
  DeleteChild(GetOstatniMN(), child, [this] { return GetSmazanyOstatniMN(); });
}

std::vector<TLesniMnozina*> TPorost::SmazaneMnoziny() {
  std::vector<TLesniMnozina*> out = TLesniSlozenyPrvek::SmazaneMnoziny();
  // Adds the four kinds of a stand to those of the base class; SumLand relies on this list to
  // leave removed land out, so a kind missing here would be counted again.
  for (TLesniMnozina* s : std::initializer_list<TLesniMnozina*>{
           ExistingRemovedSideSet<TPorostniSkupinaMN>(kSmazaneSkupiny), ExistingRemovedSideSet<TBezlesiMN>(kSmazaneBezlesi),
           ExistingRemovedSideSet<TJinyPozemekMN>(kSmazaneJine), ExistingRemovedSideSet<TOstatniMN>(kSmazaneOstatni)})
    if (s) out.push_back(s);
  return out;
}

void TPorost::MarkAllEdited() {
  BylEditovan = true;
  // Groups have rows below them and pass the mark on themselves; the other three kinds are marked
  // directly.
  for (TPorostniSkupina* s : Elements<TPorostniSkupina>(GetPorostniSkupinaMN())) s->MarkAllEdited();
  for (TBezlesi* b : Elements<TBezlesi>(GetBezlesiMN())) b->BylEditovan = true;
  for (TJinyPozemek* j : Elements<TJinyPozemek>(GetJinyPozemekMN())) j->BylEditovan = true;
  for (TOstatni* o : Elements<TOstatni>(GetOstatniMN())) o->BylEditovan = true;
}

// ---------------------------------------------------------------- area elements

TNasobny_LongIntMN* TLesniPlosnyPrvek::CodeList(int place, const char* name) {
  // The quick way: the set kept under this place, provided it is still a child of the element.
  if (TLesniMnozina* held = SideSet(place); held && IndexOf(held) >= 0) return static_cast<TNasobny_LongIntMN*>(held);
  // The code lists share one class, so the class cannot tell them apart as it does for other sets;
  // the name does. It has to be set on a new list, or the next search would miss it and add a
  // second one.
  auto* list = dynamic_cast<TNasobny_LongIntMN*>(FindByName(name));
  if (!list) {
    list = new TNasobny_LongIntMN;
    list->SetName(name);
    SetNextElement(list);
  }
  // Remembered also when the list was found by name, so the search by text is not repeated on the
  // next call.
  KeepSideSet(place, list);
  return list;
}

TNasobny_VlastnikMN* TLesniPlosnyPrvek::GetNasobny_VlastnikMN() { return ChildSet(vlastnici_); }
TNasobny_VlastnikMN* TLesniPlosnyPrvek::ExistingNasobny_VlastnikMN() { return ChildSet(vlastnici_, 0, false); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::GetEVL_KODmn() { return CodeList(kEvl, "EVL_KODmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::GetNPP_KODmn() { return CodeList(kNpp, "NPP_KODmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::GetNPR_KODmn() { return CodeList(kNpr, "NPR_KODmn"); }

TPorost* TLesniPlosnyPrvek::OwnerPorost() { return OwnerThroughSet<TPorost, TPorostniSkupinaMN>(); }

// A new group starts with an area of 1 and not 0, so sums over the tree count it until a real
// value is set.
TPorostniSkupina::TPorostniSkupina() { Plocha = 1.0; }

TObecnyLesniPrvek::TDescriptorNames TPorostniSkupina::VlastnostiNames() {
  static const std::vector<std::string> kNames{"PSK",      "PSK_P",    "PSK_P_TAX", "KU_KOD",   "KVAL_P",    "SKUPPARC",   "LES_URAD",
                       "HOSP_ZP",  "TER_TYP",  "LT",        "PSK_V",    "PRIB_VZD",  "CIL_HS",     "StareOzn",
                       "DAN",      "POT_VLAST", "Uzivatel", "Terenni_skupina", "SLT", "PSK_TEXT",  "Face",
                       "BotanLok", "ZoolLok",  "StupPrir",  "TypManag", "PLT",       "TxtNepis",   "LVS",
                       "EVL_KOD",  "PO_KOD",   "CHKO_KOD",  "CHKO_Z_KOD", "NP_KOD",  "NP_Z_KOD",   "NPP_KOD",
                       "NPR_KOD",  "PP_KOD",   "PR_KOD",    "SCHU_KOD", "MNG_REZIM"};
  return {&kNames, true};
}

TEtazMN* TPorostniSkupina::GetEtazMN() { return ChildSet(etaze_); }
TEtazMN* TPorostniSkupina::ExistingEtazMN() { return ChildSet(etaze_, 0, false); }
TEtazMN* TPorostniSkupina::GetSmazanyEtazMN() {
  GetEtazMN();
  return SideChildSet<TEtazMN>(kSmazaneEtaze, 1);
}
// Plots sit in a side set, under a place of their own, and are created on demand like the
// categories.
TCastParcelyMN* TPorostniSkupina::GetCastParcelyMN() { return SideChildSet<TCastParcelyMN>(kParcely); }
TEtaz* TPorostniSkupina::GetEtazAt(int index) { return GetEtazMN()->At(index); }

void TPorostniSkupina::DeleteEtaz(TEtaz* child) {
  DeleteChild(GetEtazMN(), child, [this] { return GetSmazanyEtazMN(); });
}

std::vector<TLesniMnozina*> TPorostniSkupina::SmazaneMnoziny() {
  std::vector<TLesniMnozina*> out = TLesniPlosnyPrvek::SmazaneMnoziny();
  if (TLesniMnozina* s = ExistingRemovedSideSet<TEtazMN>(kSmazaneEtaze)) out.push_back(s);
  return out;
}

void TPorostniSkupina::MarkAllEdited() {
  BylEditovan = true;
  // The group walks its own three lower levels here, so storeys, species, damages and plantings
  // are marked without methods of their own. A new level under the storey has to be added to this
  // walk.
  for (TEtaz* e : Elements<TEtaz>(GetEtazMN())) {
    e->BylEditovan = true;
    for (TDrevina* d : Elements<TDrevina>(e->GetDrevinaMN())) {
      d->BylEditovan = true;
      for (TPoskozeni* p : Elements<TPoskozeni>(d->GetPoskozeniMN())) p->BylEditovan = true;
    }
    for (TZalesneni* z : Elements<TZalesneni>(e->GetZalesneniMN())) z->BylEditovan = true;
  }
}

// Rounded before the cast, because a product such as 1233.9999999 would otherwise lose a whole
// unit. Half-even rounding takes an exact half to the even neighbour: 12.5 gives 12 and 13.5 gives
// 14. An area of 0.1234 comes out as 1234.
int32_t TCastParcely::GetCP_P0() { return static_cast<int32_t>(rtl::RoundHalfEven(CP_P0r * 10000)); }
int32_t TCastParcely::GetPAR_P0() { return static_cast<int32_t>(rtl::RoundHalfEven(Plocha0 * 10000)); }
int32_t TCastParcely::GetPAR_V() { return static_cast<int32_t>(rtl::RoundHalfEven(Vymera * 10000)); }

TCastParcelyMN* TLesniPlosnyNeporostniPrvek::GetCastParcelyMN() { return SideChildSet<TCastParcelyMN>(kParcely); }
// Asks for the current plot and creates the set of plots on the way if it was missing.
TCastParcely* TLesniPlosnyNeporostniPrvek::GetCastParcely() {
  return dynamic_cast<TCastParcely*>(GetCastParcelyMN()->GetAktualniPrvekVzdyN());
}

namespace {
// The kind's names followed by those of the nature-protection codes. The
// descriptor list is made of them at once, which adds what a SetNovyPrvek
// for each code after the kind's names would add (a name already present
// adds nothing) and leaves the same descriptor current.
void AppendNatureProtectionNames(std::vector<std::string>& names) {
  // The order is part of the result: these names follow the kind's own, and the last one ends the
  // list and so decides which descriptor is current.
  for (const char* n : {"EVL_KOD", "PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD", "NP_Z_KOD", "NPP_KOD", "NPR_KOD",
                        "PP_KOD", "PR_KOD", "SCHU_KOD", "MNG_REZIM"})
    names.emplace_back(n);
}

// The same for kind names kept for the program's life, made once per list of
// them and kept as long.
const std::vector<std::string>& KeptWithNatureProtectionNames(const std::vector<std::string>& kindNames) {
  static std::mutex guard;
  // The key is the address of the kind's list and not its contents. A list passed in must
  // therefore live as long as the program; the address of a temporary could be used again and
  // bring up the names of another kind.
  static std::unordered_map<const std::vector<std::string>*, std::unique_ptr<const std::vector<std::string>>> kept;
  // The lock covers both the search and the making of a list, so two threads cannot build or
  // insert the same entry at once. The finished list is not changed afterwards and may be read
  // without the lock.
  std::lock_guard<std::mutex> lock(guard);
  auto& all = kept[&kindNames];
  if (!all) {
    std::vector<std::string> made(kindNames);
    AppendNatureProtectionNames(made);
    // The list is held through a pointer, so the reference given out stays valid when the map
    // grows.
    all = std::make_unique<const std::vector<std::string>>(std::move(made));
  }
  return *all;
}
}  // namespace

// Expects a static list of the kind's names, as the three callers below have; a list made for the
// call would break the rule on the key.
TObecnyLesniPrvek::TDescriptorNames TLesniPlosnyNeporostniPrvek::NamesOfKind(const std::vector<std::string>& kindNames) {
  return {&KeptWithNatureProtectionNames(kindNames), true};
}

void TLesniPlosnyNeporostniPrvek::CreateVlastnosti() {
  // The base class has to make the descriptors first, since the test below asks whether they are
  // there. A missing list is reported to the user and not thrown.
  TLesniPlosnyPrvek::CreateVlastnosti();
  if (!GetVlastnosti()) rtl::ShowMessage("Pozor, vlastnosti nejdou doplnit, protože jsou nil");
}

// The three setters follow one rule: store the number, then bring the element's name in its set
// into step with it. Writing the member directly would leave the old name.
void TBezlesi::SetBZL(int32_t value) {
  BZL = value;
  RenameInOwningSet(this, std::to_string(value));
}
void TJinyPozemek::SetJP(int32_t value) {
  JP = value;
  RenameInOwningSet(this, std::to_string(value));
}
void TOstatni::SetOP(int32_t value) {
  OP = value;
  RenameInOwningSet(this, std::to_string(value));
}

TObecnyLesniPrvek::TDescriptorNames TBezlesi::VlastnostiNames() {
  // The names carry the kind's ending, so the same property of another kind has a name of its own.
  // These 17 names and the 12 added by NamesOfKind give 29 descriptors.
  static const std::vector<std::string> kNames{"BZL", "MAJ_KOD_BZL", "MAJ_DRUH_BZL", "KU_KOD_BZL", "LES_URAD_BZL", "BZL_P_st", "BZL_V_st",
                          "KVAL_P_BZL", "BZL_VYUZ", "BZL_DRUH", "POT_VLAST_BZL", "SKUPPARC_BZL", "INV_CIS_BZL",
                          "LT_BZL", "SLT_BZL", "PLT_BZL", "LVS_BZL"};
  return NamesOfKind(kNames);
}
TObecnyLesniPrvek::TDescriptorNames TJinyPozemek::VlastnostiNames() {
  static const std::vector<std::string> kNames{"JP", "MAJ_KOD_JP", "MAJ_DRUH_JP", "KU_KOD_JP", "LES_URAD_JP", "JP_P_st", "JP_V_st",
                          "KVAL_P_JP", "JP_VYUZ", "JP_DRUH", "POT_VLAST_JP", "SKUPPARC_JP", "DRUH_POZ_JP",
                          "INV_CIS_JP", "LVS_JP"};
  return NamesOfKind(kNames);
}
TObecnyLesniPrvek::TDescriptorNames TOstatni::VlastnostiNames() {
  static const std::vector<std::string> kNames{"OST", "MAJ_KOD_OST", "MAJ_DRUH_OST", "KU_KOD_OST", "LES_URAD_OST", "OST_P_st", "OST_V_st",
                          "KVAL_P_OST", "OST_VYUZ", "POT_VLAST_OST", "SKUPPARC_OST", "DRUH_POZ_OST", "OP_DRUH",
                          "INV_CIS_OST"};
  return NamesOfKind(kNames);
}

// ---------------------------------------------------------------- storey and rows

TObecnyLesniPrvek::TDescriptorNames TEtaz::VlastnostiNames() {
  // These names are also the cell names for the colours of a storey, used by the translation
  // between colours and entry modes further down.
  static const std::vector<std::string> kNames{"ETAZ",       "ETAZ_PS",   "MZDi",      "ZAL_DRUH",      "TO_DUVOD",   "TO_ZPUSOB",
                       "TO_NAL",     "TV_NAL",    "TV_POC",    "PRO_NAL",       "PRO_POC",    "Rok_zjisteni_zasoby",
                       "M_Z_ZASOBY", "KVAL_HS",   "ZAKM",      "VEK",           "HS",         "ETAZ_PP",
                       "PODIL_ET",   "OBMYTI",    "OBN_DOBA",  "Etaz_ZAS_HA",   "Etaz_ZAS_CELK", "PRO_P",
                       "TV_P_TAX",   "TO_P_TAX",  "TBH_P_TAX", "ProcentoTBH",   "EtazN_ObjemHaTV", "Etaz_TV",
                       "Etaz_TO",    "ZAL_P",     "HOSP_TV",   "EtVedle",       "ZAL_P_TAX",  "MZDs"};
  return {&kNames, true};
}

// A storey holds two kinds of rows side by side, species and plantings, each with a live and a
// removed set.
TDrevinaMN* TEtaz::GetDrevinaMN() { return ChildSet(dreviny_); }
TZalesneniMN* TEtaz::GetZalesneniMN() { return ChildSet(zalesneni_); }
TZalesneniMN* TEtaz::ExistingZalesneniMN() { return ChildSet(zalesneni_, 0, false); }
TDrevinaMN* TEtaz::ExistingDrevinaMN() { return ChildSet(dreviny_, 0, false); }
TDrevinaMN* TEtaz::GetSmazanyDrevinaMN() {
  GetDrevinaMN();
  return SideChildSet<TDrevinaMN>(kSmazaneDreviny, 1);
}
TZalesneniMN* TEtaz::GetSmazanyZalesneniMN() {
  GetZalesneniMN();
  return SideChildSet<TZalesneniMN>(kSmazaneZalesneni, 1);
}
TDrevina* TEtaz::GetDrevina() { return GetDrevinaMN()->Current(); }
TZalesneni* TEtaz::GetZalesneni() { return GetZalesneniMN()->Current(); }
TDrevina* TEtaz::GetDrevinaAt(int index) { return GetDrevinaMN()->At(index); }
TZalesneni* TEtaz::GetZalesneniAt(int index) { return GetZalesneniMN()->At(index); }

void TEtaz::DeleteDrevina(TDrevina* child) {
  // The storey itself is marked as edited when the species has moved to the removed set. When the
  // row was freed with a newly made storey, or was not found, the mark stays as it was.
  if (DeleteChild(GetDrevinaMN(), child, [this] { return GetSmazanyDrevinaMN(); })) BylEditovan = true;
}

void TEtaz::DeleteZalesneni(TZalesneni* child) {
  DeleteChild(GetZalesneniMN(), child, [this] { return GetSmazanyZalesneniMN(); });
}

std::vector<TLesniMnozina*> TEtaz::SmazaneMnoziny() {
  std::vector<TLesniMnozina*> out = TLesniPrvek::SmazaneMnoziny();
  for (TLesniMnozina* s :
       std::initializer_list<TLesniMnozina*>{ExistingRemovedSideSet<TDrevinaMN>(kSmazaneDreviny), ExistingRemovedSideSet<TZalesneniMN>(kSmazaneZalesneni)})
    if (s) out.push_back(s);
  return out;
}

// Gives null for a storey outside a group; ColoursOfStorey relies on that and then makes no
// comparison with the group's area.
TPorostniSkupina* TEtaz::OwnerPorostniSkupina() { return OwnerThroughSet<TPorostniSkupina, TEtazMN>(); }

TObecnyLesniPrvek::TDescriptorNames TDrevina::VlastnostiNames() {
  static const std::vector<std::string> kNames{"DR_ZKR",  "ZAST",     "TLOUSTKA",  "VYSKA",       "BON_A",  "ZAS_TAB_HA",
                       "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA", "GEN_KLAS", "DR_PUVOD",
                       "IMISE",   "PROC_SOUS", "DR_KVAL",  "VYB_STR",     "N_ProcentoTV", "N_ObjemHaTV",
                       "DR_TV",   "DR_TO",    "Poskozeni_Ciselne_Prelamane", "GEN_PUVOD", "GEN_PUVOD_OBLAST",
                       "RS_KLON"};
  return {&kNames, true};
}

TPoskozeniMN* TDrevina::GetPoskozeniMN() { return ChildSet(poskozeni_); }
TPoskozeniMN* TDrevina::ExistingPoskozeniMN() { return ChildSet(poskozeni_, 0, false); }
TPoskozeniMN* TDrevina::GetSmazanyPoskozeniMN() {
  GetPoskozeniMN();
  return SideChildSet<TPoskozeniMN>(kSmazanePoskozeni, 1);
}
TPoskozeni* TDrevina::GetPoskozeni() { return GetPoskozeniMN()->Current(); }
TPoskozeni* TDrevina::GetPoskozeniAt(int index) { return GetPoskozeniMN()->At(index); }

void TDrevina::DeletePoskozeni(TPoskozeni* child) {
  DeleteChild(GetPoskozeniMN(), child, [this] { return GetSmazanyPoskozeniMN(); });
}

std::vector<TLesniMnozina*> TDrevina::SmazaneMnoziny() {
  std::vector<TLesniMnozina*> out = TLesniPrvek::SmazaneMnoziny();
  if (TLesniMnozina* s = ExistingRemovedSideSet<TPoskozeniMN>(kSmazanePoskozeni)) out.push_back(s);
  return out;
}

TEtaz* TDrevina::OwnerEtaz() { return OwnerThroughSet<TEtaz, TDrevinaMN>(); }

// Reads the stored text strictly: blanks around it are allowed, but an empty text, letters or a
// number outside 0 to 5 give dleNevim. The range test also keeps the cast from making a value that
// has no name. " 3 " gives the mode numbered 3, "7" gives dleNevim.
TZpZadZas TDrevina::StoredZpZadZas() {
  int32_t n = 0;
  if (!rtl::TryStrToInt(rtl::Trim(ZPZADZAS), n) || n < 0 || n > 5) return dleNevim;
  return static_cast<TZpZadZas>(n);
}

// Tells which stock value the user entered. The mark "A" of the stand comes first, whatever the
// cells say. Without descriptors there are no colours to ask, so the stored code answers.
TZpZadZas TDrevina::GetZpZadZasT() {
  auto* stand = static_cast<TPorost*>(FindNearestOwnerOfClass(TPorost::StaticClass()));
  if (stand && stand->Vyb_Les == "A") return dleVyb_LesDolbeny;
  if (!HasVlastnosti()) return StoredZpZadZas();
  // The order of the tests is a ranking: if both VYCETNI_ZAKLADNA and ZAST are aqua, the answer is
  // DleKrZak. With descriptors present but no coloured cell the answer is dleNevim, and the stored
  // code is not consulted.
  if (Aqua(this, "VYCETNI_ZAKLADNA")) return DleKrZak;
  if (Aqua(this, "POCET_KMENU")) return DleKmenu;
  if (Aqua(this, "DR_ZAS_CEL")) return dleVsCel;
  if (Aqua(this, "DR_ZAS_HA")) return dleVsHA;
  if (Aqua(this, "ZAST")) return dleZast;
  return dleNevim;
}

TZpZadTV TDrevina::GetZpZadTVT() {
  std::string t = rtl::Trim(ZpZadTV);
  if (t == "2") return TVDleHA;
  if (t == "3") return TVDleCEL;
  // The mode by percentage serves as the default: it stands for its own code as well as for an
  // empty or unknown text. Callers cannot tell these cases apart from the result.
  return TVDleProc;
}

// True if one of the five stock cells is coloured. ColoursOfSpecies uses it to leave a row alone
// whose stock entry is already shown.
bool TDrevina::GetMamodrouBarvuVZasobach() {
  for (const char* cell : {"ZAST", "DR_ZAS_CEL", "DR_ZAS_HA", "POCET_KMENU", "VYCETNI_ZAKLADNA"})
    if (Aqua(this, cell)) return true;
  return false;
}

TObecnyLesniPrvek::TDescriptorNames TZalesneni::VlastnostiNames() {
  static const std::vector<std::string> kNames{"ZAL_DR", "ZAL_DR_P", "ZAL_P_st"};
  return {&kNames, true};
}
TEtaz* TZalesneni::OwnerEtaz() { return OwnerThroughSet<TEtaz, TZalesneniMN>(); }

TObecnyLesniPrvek::TDescriptorNames TPoskozeni::VlastnostiNames() {
  static const std::vector<std::string> kNames{"POSKOZ_D", "POSKOZ_R"};
  return {&kNames, true};
}
// The cast needs no check, because the search returns an element of the asked class or null.
TDrevina* TPoskozeni::OwnerDrevina() {
  return static_cast<TDrevina*>(FindNearestOwnerOfClass(TDrevina::StaticClass()));
}

TObecnyLesniPrvek::TDescriptorNames TKategorie1::VlastnostiNames() {
  static const std::vector<std::string> kNames{"KATEGORIE"};
  return {&kNames, true};
}

void TZvlSt::SetZVL_STATUT(const std::string& value) {
  // The name is changed first and the member after it; both get the same text, so the order shows
  // only to code that runs during the renaming.
  RenameInOwningSet(this, value);
  ZVL_STATUT = value;
}

TObecnyLesniPrvek::TDescriptorNames TZvlSt::VlastnostiNames() {
  static const std::vector<std::string> kNames{"ZVL_STATUT"};
  return {&kNames, true};
}

TPorost* TOrg_Uroven::OwnerPorost() {
  return static_cast<TPorost*>(FindNearestOwnerOfClass(TPorost::StaticClass()));
}

// ---------------------------------------------------------------- entry modes and cell colours

// Before a division is saved: the cells the user entered become entry-mode codes.
void TOddeleni::SetZpZadFromColours() {
  for (TEtaz* etaz : Etaze()) {
    // The rows are put into a list once, as the storey's own mode needs the first of them and the
    // loop below needs them all.
    std::vector<TDrevina*> rows = Elements<TDrevina>(etaz->GetDrevinaMN());
    // The mode for TO belongs to the storey but is stored on its first species row;
    // ColoursOfStorey reads it back from there. A storey without species has no place for it.
    if (!rows.empty() && IsModraBarva(etaz->GetUklBarva("TO_P_Tax"))) rows.front()->ZpZadTO = "2";
    for (TZalesneni* z : Elements<TZalesneni>(etaz->GetZalesneniMN())) {
      // If both planting cells are blue, the second test wins and the code is 2. With neither blue
      // the earlier code stays.
      if (IsModraBarva(z->GetUklBarva("ZAL_DR_P"))) z->ZpZadZal = 1;
      if (IsModraBarva(z->GetUklBarva("ZAL_P_st"))) z->ZpZadZal = 2;
    }
    for (TDrevina* d : rows) {
      // The cells are tested in this order and a later blue one sets the mode again, so the last
      // in the list decides. For DR_ZAS_HA and ZAST both blue that is dleZast. Reordering the list
      // changes the result for rows with several blue cells.
      static const std::pair<const char*, TZpZadZas> stock[] = {{"DR_ZAS_HA", dleVsHA},
                                                                {"DR_ZAS_CEL", dleVsCel},
                                                                {"POCET_KMENU", DleKmenu},
                                                                {"VYCETNI_ZAKLADNA", DleKrZak},
                                                                {"ZAST", dleZast}};
      for (auto [cell, mode] : stock)
        if (IsModraBarva(d->GetUklBarva(cell))) d->SetZpZadZasT(mode);
      // The same rule for thinning: the last blue cell decides, and a row without a blue one keeps
      // its stored mode.
      static const std::pair<const char*, TZpZadTV> thinning[] = {
          {"N_ProcentoTV", TVDleProc}, {"N_ObjemHaTV", TVDleHA}, {"DR_TV", TVDleCEL}};
      for (auto [cell, mode] : thinning)
        if (IsModraBarva(d->GetUklBarva(cell))) d->SetZpZadTVT(mode);
    }
  }
}

namespace {

// The cells among which a species row should have one entered stock value.
// GetMamodrouBarvuVZasobach names the same five, so a change has to be made in both places.
const char* const kStockCells[] = {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"};
const char* const kThinningCells[] = {"N_ProcentoTV", "N_ObjemHaTV", "DR_TV"};

// The reverse of the table used before saving. Modes without a cell of their own, dleNevim among
// them, fall to ZAST, so there is a cell to colour for whatever mode comes in.
const char* StockCell(TZpZadZas mode) {
  switch (mode) {
    case dleVsHA: return "DR_ZAS_HA";
    case dleVsCel: return "DR_ZAS_CEL";
    case DleKmenu: return "POCET_KMENU";
    case DleKrZak: return "VYCETNI_ZAKLADNA";
    default: return "ZAST";
  }
}

void ColoursOfStorey(TEtaz* etaz) {
  // The colours must exist before the next line asks about them.
  etaz->EnsureColours();
  // A storey that already has a blue cell is left alone, so a second run does not overwrite what
  // the user has entered meanwhile.
  if (etaz->MaModrouBarvu()) return;
  TPorostniSkupina* group = etaz->OwnerPorostniSkupina();
  // Without a group the area is 0, but groupAreaIs then answers false anyway, so a value of 0 is
  // not mistaken for the group's area.
  const double area = group ? group->GetPlocha() : 0;
  // The areas are compared exactly: a value that merely rounds to the
  // storey's or the group's area was entered by hand.
  auto groupAreaIs = [&](double v) { return group && area == v; };
  // Sets the cell in both cases, coloured or default, so the outcome does not depend on an earlier
  // colour.
  auto colour = [&](const char* cell, bool entered) { etaz->SetUklBarva(cell, entered ? clAqua : kColourDefault); };

  TDrevina* first = etaz->GetDrevinaAt(0);
  if (first && rtl::Trim(first->ZpZadTO) == "2") etaz->SetUklBarva("TO_P_TAX", clAqua);
  // Has to come after the line above, since it takes the colour back: a value equal to the
  // storey's or the group's area counts as derived, even with code "2". With a storey of 1.5 and a
  // group of 2.0, 1.5 and 2.0 become default and 0.8 stays blue.
  if (etaz->TO_P == etaz->ETAZ_PS || groupAreaIs(etaz->TO_P)) etaz->SetUklBarva("TO_P_TAX", kColourDefault);
  // A value below 0.001 counts as not given and is not coloured. The TV and PRO areas have no
  // stored code to consult, so the comparison alone decides.
  colour("TV_P_TAX", !(etaz->TV_P == etaz->ETAZ_PS || groupAreaIs(etaz->TV_P) || etaz->TV_P < 0.001));
  colour("PRO_P", !(etaz->PRO_P == etaz->ETAZ_PS || groupAreaIs(etaz->PRO_P) || etaz->PRO_P < 0.001));
  // The storey's area counts as entered when it differs from the group's. Without a group there is
  // nothing to compare with and the cell stays default.
  colour("ETAZ_PS", group && area != etaz->ETAZ_PS);
  if (etaz->MaModrouBarvu()) etaz->BylEditovan = true;
}

void ColoursOfPlanting(TZalesneni* z, bool& conflict) {
  z->EnsureColours();
  // As with the storey, a planting row that already shows an entered cell keeps its colours.
  if (z->MaModrouBarvu()) return;
  // Codes other than 1 and 2 colour nothing, and such a row is then not marked as edited either.
  if (z->ZpZadZal == 1) {
    z->SetUklBarva("ZAL_DR_P", clAqua);
    if (z->GetUklBarva("ZAL_P_st") == clAqua) conflict = true;
  } else if (z->ZpZadZal == 2) {
    z->SetUklBarva("ZAL_P_st", clAqua);
    if (z->GetUklBarva("ZAL_DR_P") == clAqua) conflict = true;
  }
  if (z->MaModrouBarvu()) z->BylEditovan = true;
}

void ColoursOfSpecies(TDrevina* d, bool& conflict) {
  d->EnsureColours();
  // Stock and thinning are handled apart: a row whose stock cell is already coloured can still get
  // its thinning colour below.
  if (!d->GetMamodrouBarvuVZasobach()) {
    // Only the low seven bits of the stored code name the entered value.
    int32_t code = 0;
    // A text that is not a number is taken as 0. Then 0x7F drops the higher bits: 131 is 128 + 3
    // and counts as 3. What still lies above DleKrZak is shown as ZAST.
    if (!rtl::TryStrToInt(rtl::Trim(d->ZPZADZAS), code)) code = 0;
    code &= 0x7F;
    const char* entered = StockCell(code <= DleKrZak ? static_cast<TZpZadZas>(code) : dleZast);
    d->SetUklBarva(entered, clAqua);
    // The names are compared as texts through std::string; comparing two char pointers would
    // depend on where the literals lie in memory.
    for (const char* cell : kStockCells)
      if (std::string(cell) != entered && d->GetUklBarva(cell) == clAqua) conflict = true;
  }
  bool thinningEntered = false;
  for (const char* cell : kThinningCells) thinningEntered = thinningEntered || d->GetUklBarva(cell) == clAqua;
  if (!thinningEntered) {
    switch (d->GetZpZadTVT()) {
      case TVDleHA: d->SetUklBarva("N_ObjemHaTV", clAqua); break;
      case TVDleCEL: d->SetUklBarva("DR_TV", clAqua); break;
      case TVDleProc:
        // GetZpZadTVT gives this mode also when no code is stored, so the percentage is coloured
        // only when there is one. Otherwise a row without thinning would look as if the user had
        // entered it.
        if (d->N_ProcentoTV > 0) d->SetUklBarva("N_ProcentoTV", clAqua);
        break;
    }
  }
  // A row that ends up with a blue cell is marked as edited.
  if (d->MaModrouBarvu()) d->BylEditovan = true;
}

}  // namespace

// After a division is loaded: the entry-mode codes become the colours of the entered cells.
void TOddeleni::SetColoursFromZpZad(bool& conflict) {
  // Reset once for the whole division; the helpers only ever set it to true, so one row is enough
  // for the caller to learn of a conflict.
  conflict = false;
  for (TEtaz* etaz : Etaze()) {
    ColoursOfStorey(etaz);
    // Looks for plantings without creating the set, so loading does not add empty sets to storeys
    // that have none.
    if (TZalesneniMN* plantings = etaz->ExistingZalesneniMN())
      for (TZalesneni* z : Elements<TZalesneni>(plantings)) ColoursOfPlanting(z, conflict);
    for (TDrevina* d : Elements<TDrevina>(etaz->GetDrevinaMN())) ColoursOfSpecies(d, conflict);
  }
}

void TOddeleni::SetStoreyFlagsFromColours() {
  for (TEtaz* e : Etaze()) {
    // A blue cell holds a value entered by the user, so its flag becomes false; a cell of another
    // colour gives true. The colours have to be settled before this runs, because the flags are
    // not updated when a colour changes later.
    e->ETAZ_PSMenit = !IsModraBarva(e->GetUklBarva("ETAZ_PS"));
    e->PRO_PMenit = !IsModraBarva(e->GetUklBarva("PRO_P"));
    e->TV_PMenit = !IsModraBarva(e->GetUklBarva("TV_P_TAX"));
    e->TO_PMenit = !IsModraBarva(e->GetUklBarva("TO_P_TAX"));
    e->PlochaZalesneniMenit = !IsModraBarva(e->GetUklBarva("ZAL_P_TAX"));
  }
}

// Passes the storey's M_Z_ZASOBY on to its live species rows as their stock mode. The numbers
// differ from those stored in ZPZADZAS, so they are translated by name here. Codes 2 and 6 lead to
// the same mode.
void TEtaz::ApplyMZZasobyToSpecies() {
  const char* mode = nullptr;
  switch (M_Z_ZASOBY) {
    case 1: mode = "dleVsCel"; break;
    case 2:
    case 6: mode = "dleVsHA"; break;
    case 3: mode = "DleKrZak"; break;
    case 4: mode = "dleZast"; break;
    case 5: mode = "DleKmenu"; break;
    // Another code leaves the species rows with the modes they have.
    default: return;
  }
  // The mode goes in as the text of its name, as the property is set by name on the rows; the text
  // must match the name of the mode exactly.
  GetDrevinaMN()->SetPropertyOfAll("ZpZadZasT", mode);
}

// ---------------------------------------------------------------- registration

void RegisterPlanClasses() {
  // A repeated call does nothing, so several parts of a program may call this without registering
  // a class twice.
  static bool done = false;
  if (done) return;
  done = true;
  // The registered objects are the static class descriptions themselves, so their addresses stay
  // good for the whole run. A new plan class has to be added to one of these lists to be read back
  // from a model file as itself.
  for (const TClassInfo* c :
       {&TEtaz::StaticClass(), &TDrevina::StaticClass(), &TDrevinaMN::StaticClass(), &TPoskozeni::StaticClass(),
        &TZalesneniMN::StaticClass(), &TZalesneni::StaticClass(), &TPorostniSkupinaMoje::StaticClass(),
        &TZvlSt::StaticClass(), &TKategorie1::StaticClass(), &TDilecMoje::StaticClass(), &TPorostMoje::StaticClass(),
        &TOddeleniMoje::StaticClass(), &TLHCMoje::StaticClass(), &TBezlesi::StaticClass(),
        &TJinyPozemek::StaticClass(), &TOstatni::StaticClass()})
    RegisterElementClass(*c);
  // The other plan classes and sets follow, so that a tree built by the code
  // reads back from a model file with its own classes.
  for (const TClassInfo* c :
       {&TLesniPrvek::StaticClass(), &TLesniSlozenyPrvek::StaticClass(), &TLHC::StaticClass(),
        &TOddeleni::StaticClass(), &TDilec::StaticClass(), &TPorost::StaticClass(),
        &TLesniPlosnyPrvek::StaticClass(), &TPorostniSkupina::StaticClass(), &TCastParcely::StaticClass(),
        &TLesniPlosnyNeporostniPrvek::StaticClass(), &TOrg_Uroven::StaticClass(), &TNasobny_LongInt::StaticClass(),
        &TNasobny_Vlastnik::StaticClass(), &TFPole::StaticClass(), &TRadekPole::StaticClass(),
        &TOwPopisText::StaticClass(), &TOddeleniMN::StaticClass(), &TDilecMN::StaticClass(),
        &TPorostMN::StaticClass(), &TPorostniSkupinaMN::StaticClass(), &TBezlesiMN::StaticClass(),
        &TJinyPozemekMN::StaticClass(), &TOstatniMN::StaticClass(), &TEtazMN::StaticClass(),
        &TPoskozeniMN::StaticClass(), &TKategorie1MN::StaticClass(), &TZvlStMN::StaticClass(),
        &TOrg_UrovenMN::StaticClass(), &TCastParcelyMN::StaticClass(), &TNasobny_LongIntMN::StaticClass(),
        &TNasobny_VlastnikMN::StaticClass(), &TOwPopisTextMN::StaticClass()})
    RegisterElementClass(*c);
  // The owners and page lists of the printing program.
  for (const TClassInfo* c : {&TMajitel::StaticClass(), &TMajitelMN::StaticClass(), &TSeznamStranek::StaticClass()})
    RegisterElementClass(*c);
}
