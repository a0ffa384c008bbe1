#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ForestFixtures.h"
#include "forest/CodeListLookupScope.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "framework/TypeElements.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"

const TClassInfo& TTestPrvek::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTestPrvek>("TTestPrvek", &TObecnyLesniPrvek::StaticClass(), "Tests")
      .field("Kod", &TTestPrvek::Kod)
      .field("VEK", &TTestPrvek::VEK)
      .field("TV_P", &TTestPrvek::TV_P)
      .field("PRO_P", &TTestPrvek::PRO_P)
      .field("Popis", &TTestPrvek::Popis);
  return info;
}

const TClassInfo& TTestPrvekMN::StaticClass() {
  return rtl::PlainClassInfo<TTestPrvekMN>("TTestPrvekMN", TLesniMnozina::StaticClass(), "Tests");
}

const TClassInfo& TCiziPrvek::StaticClass() {
  return rtl::PlainClassInfo<TCiziPrvek>("TCiziPrvek", TObecnyLesniPrvek::StaticClass(), "Tests");
}

void RegisterTestForestClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForestBaseClasses();
  RegisterElementClass(TTestPrvek::StaticClass());
  RegisterElementClass(TTestPrvekMN::StaticClass());
}

TTestPrvek* Prvek(const std::string& name, const std::string& kod, int32_t vek) {
  auto* p = new TTestPrvek;
  p->SetName(name);
  p->Kod = kod;
  p->VEK = vek;
  return p;
}

namespace {
struct ForestElement : ::testing::Test {
  void SetUp() override { RegisterTestForestClasses(); }
};
}  // namespace

TEST_F(ForestElement, FlagsAndTheNewMarker) {
  TTestPrvek p;
  EXPECT_FALSE(p.GetBylNoveVytvoren());
  EXPECT_FALSE(p.GetBylEditovanNeboNoveVytvorenRekurz());
  auto* child = Prvek("c");
  p.SetNextElement(child);
  child->BylEditovan = true;
  EXPECT_TRUE(p.GetBylEditovanNeboNoveVytvorenRekurz());
  p.ClearEditedDeep();
  EXPECT_FALSE(child->BylEditovan);
  child->Puvodni_oznaceni = "+-=+-=";
  EXPECT_TRUE(child->GetBylNoveVytvoren());
  EXPECT_EQ(p.GetPropValue("BylEditovanNeboNoveVytvorenRekurz"), "True");
  EXPECT_EQ(p.GetPropValue("MaSmazanyRekurz"), "False");
  // The forest properties follow the framework's thirteen, in their order.
  EXPECT_EQ(p.ClassType().IndexOfProp("Puvodni_oznaceni"), 13);
  EXPECT_EQ(p.ClassType().IndexOfProp("SeznamExportStandard"), 25);
}

TEST_F(ForestElement, DataSourceKindIsInheritedAndKept) {
  TTestPrvek unit;
  unit.DataSourceKind = 2;
  auto* mid = Prvek("mid");
  unit.SetNextElement(mid);
  auto* storey = Prvek("storey");
  mid->SetNextElement(storey);
  EXPECT_EQ(storey->GetDataSourceKind(), 2);
  TTestPrvek other;
  other.DataSourceKind = 5;
  mid->SetElementToRemove(storey);
  other.SetNextElement(storey);
  EXPECT_EQ(storey->GetDataSourceKind(), 2);
  TTestPrvek lonely;
  EXPECT_EQ(lonely.GetDataSourceKind(), 7);
}

TEST_F(ForestElement, AKindNotFoundIsLookedForAgainAfterAKindIsSetOrTheOwnersChange) {
  // An element two levels below `root`: the middle one returned.
  auto chain = [](TTestPrvek& root, TTestPrvek*& below) {
    auto* middle = Prvek("middle");
    root.SetNextElement(middle);
    below = Prvek("below");
    middle->SetNextElement(below);
    return middle;
  };
  TTestPrvek root;
  TTestPrvek* storey = nullptr;
  chain(root, storey);
  EXPECT_EQ(storey->GetDataSourceKind(), 7);
  EXPECT_EQ(storey->GetDataSourceKind(), 7);
  root.DataSourceKind = 3;  // set after the answer "none" was given
  EXPECT_EQ(storey->GetDataSourceKind(), 3);

  TTestPrvek bare, kinded;
  kinded.DataSourceKind = 4;
  TTestPrvek* lower = nullptr;
  TTestPrvek* upper = chain(bare, lower);
  EXPECT_EQ(lower->GetDataSourceKind(), 7);
  bare.SetElementToRemove(upper);
  kinded.SetNextElement(upper);  // re-parented under a unit with a kind
  EXPECT_EQ(lower->GetDataSourceKind(), 4);
  kinded.SetElementToRemove(upper);
  bare.SetNextElement(upper);
  EXPECT_EQ(lower->GetDataSourceKind(), 4);  // a kind once found is kept

  auto* leaf = Prvek("leaf");  // without children of its own
  bare.SetNextElement(leaf);
  EXPECT_EQ(leaf->GetDataSourceKind(), 7);
  bare.SetElementToRemove(leaf);
  kinded.SetNextElement(leaf);
  EXPECT_EQ(leaf->GetDataSourceKind(), 4);
}

TEST_F(ForestElement, CodeListsAndTheUnitAreFoundThroughTheOwners) {
  TTestPrvek unit;
  auto* ciselnik = new tciselnik;
  unit.SetNextElement(ciselnik);
  auto* nerion = new TOwnerEntity;
  nerion->SetName("CiselNerion");
  unit.SetNextElement(nerion);
  auto* lhc = new TTestPrvek;
  lhc->SetName("TLHC");
  unit.SetNextElement(lhc);
  auto* child = Prvek("x");
  lhc->SetNextElement(child);
  EXPECT_EQ(child->GetCiselnik(), ciselnik);
  EXPECT_EQ(child->GetciselNerionOwnEnt(), nerion);
  EXPECT_EQ(child->GetLHCOwnEnt(), lhc);
  EXPECT_EQ(child->GetLHC_KODOwnEnt(), -1);  // the test class has no LHC_KOD
  TTestPrvek alone;
  tciselnik program;
  SetProgramCiselnik(&program);
  EXPECT_EQ(alone.GetCiselnik(), &program);
  SetProgramCiselnik(nullptr);
  EXPECT_EQ(alone.GetCiselnik(), nullptr);
  EXPECT_EQ(child->FindNearestOwnerOfClass(TLesniMnozina::StaticClass()), nullptr);
  EXPECT_EQ(child->FindNearestOwnerOfClass(TObecnyLesniPrvek::StaticClass()), lhc);
  rtl::test::Responder().Expect(rtl::mrOk, "cau");
  EXPECT_EQ(FindNearestOwnerOfClass(nullptr, TEntity::StaticClass()), nullptr);
}

TEST_F(ForestElement, ALookupScopeKeepsTheCodeListsFoundUntilItForgetsThem) {
  TTestPrvek unit;
  auto* first = new tciselnik;
  unit.SetNextElement(first);
  auto* child = Prvek("x");
  unit.SetNextElement(child);
  auto* grandchild = Prvek("y");
  child->SetNextElement(grandchild);
  {
    TCodeListLookupScope scope;
    EXPECT_EQ(grandchild->GetCiselnik(), first);
    auto* own = new tciselnik;  // a list added while the scope lives is not seen...
    child->SetNextElement(own);
    EXPECT_EQ(grandchild->GetCiselnik(), first);
    TCodeListLookupScope::Forget();  // ...until the scope forgets
    EXPECT_EQ(grandchild->GetCiselnik(), own);
  }
  // Without a scope every lookup walks again.
  child->FreeChildrenOfClass(tciselnik::StaticClass());
  EXPECT_EQ(grandchild->GetCiselnik(), first);
}

// Many elements of two trees asked in one scope, some freed and others made
// (perhaps at their addresses) in between: every answer is its own tree's.
TEST_F(ForestElement, ALookupScopeAnswersManyElementsOfTwoTrees) {
  TTestPrvek unitA, unitB;
  auto* listsA = new tciselnik;
  unitA.SetNextElement(listsA);
  auto* listsB = new tciselnik;
  unitB.SetNextElement(listsB);
  std::vector<std::pair<TTestPrvek*, tciselnik*>> children;
  auto make = [&](size_t i) {
    auto* child = Prvek("x" + std::to_string(i));
    (i % 2 ? unitB : unitA).SetNextElement(child);
    return std::make_pair(child, i % 2 ? listsB : listsA);
  };
  TCodeListLookupScope scope;
  for (size_t i = 0; i < 300; ++i) children.push_back(make(i));
  for (int round = 0; round < 3; ++round) {
    for (auto& [child, lists] : children) ASSERT_EQ(child->GetCiselnik(), lists);
    for (size_t i = static_cast<size_t>(round); i < children.size(); i += 3) {
      (children[i].second == listsB ? unitB : unitA).FreeElement(children[i].first);
      children[i] = make(i + 1);  // the other tree
    }
    if (round == 1) TCodeListLookupScope::Forget();
  }
  for (auto& [child, lists] : children) EXPECT_EQ(child->GetCiselnik(), lists);
}

TEST_F(ForestElement, ALookupScopeKeepsTheContainerFoundAndForgetsAFreedElement) {
  TTestPrvek unit;
  auto* nerion = new TOwnerEntity;
  nerion->SetName("CiselNerion");
  unit.SetNextElement(nerion);
  auto* child = Prvek("x");
  unit.SetNextElement(child);
  TTestPrvek other;  // a tree without a container
  {
    TCodeListLookupScope scope;
    EXPECT_EQ(child->GetciselNerionOwnEnt(), nerion);
    auto* own = new TOwnerEntity;
    own->SetName("CiselNerion");
    child->SetNextElement(own);
    EXPECT_EQ(child->GetciselNerionOwnEnt(), nerion);  // kept
    TCodeListLookupScope::Forget();
    EXPECT_EQ(child->GetciselNerionOwnEnt(), own);
    // An element freed while the scope lives takes its answers along: one
    // made later at its address (as the allocator may give it), in a tree
    // without a container, asks afresh.
    for (int i = 0; i < 16; ++i) {
      unit.FreeElement(child);
      auto* elsewhere = Prvek("x");
      other.SetNextElement(elsewhere);
      EXPECT_EQ(elsewhere->GetciselNerionOwnEnt(), nullptr);
      other.FreeElement(elsewhere);
      child = Prvek("x");
      unit.SetNextElement(child);
      EXPECT_EQ(child->GetciselNerionOwnEnt(), nerion);
    }
  }
}

TEST_F(ForestElement, ALookupScopeKeepsTheUnitFoundButNotItsAbsence) {
  const TClassInfo& unitClass = TTestPrvek::StaticClass();
  TTestPrvek unit;
  TTestPrvek other;
  auto* child = Prvek("x");
  TCodeListLookupScope scope;
  EXPECT_EQ(KeptUnitOwner(child, unitClass), nullptr);  // not in a unit yet: asked again later
  unit.SetNextElement(child);
  EXPECT_EQ(KeptUnitOwner(child, unitClass), &unit);
  // A freed element takes its unit along: one made later at its address
  // (as the allocator may give it) in another unit finds that one.
  for (int i = 0; i < 16; ++i) {
    unit.FreeElement(child);
    auto* elsewhere = Prvek("x");
    other.SetNextElement(elsewhere);
    EXPECT_EQ(KeptUnitOwner(elsewhere, unitClass), &other);
    other.FreeElement(elsewhere);
    child = Prvek("x");
    unit.SetNextElement(child);
    EXPECT_EQ(KeptUnitOwner(child, unitClass), &unit);
  }
}

TEST_F(ForestElement, DescriptorsHoldTheCellColours) {
  TTestPrvek p;
  EXPECT_EQ(p.GetUklBarva("Kod"), kColourNoDescriptor);
  EXPECT_EQ(ColorToBarvaCis(p.GetUklBarva("Kod")), -1);
  p.EnsureVlastnosti();
  TVlastnostiMN* list = p.GetVlastnosti();
  ASSERT_TRUE(list);
  // One descriptor per forest property: 13 of the base class and 5 of the test class.
  EXPECT_EQ(list->GetPocetPrvku(), 18);
  EXPECT_NE(list->FindByName("VLAS Kod"), nullptr);
  EXPECT_EQ(p.GetUklBarva("kod"), kColourDefault);
  p.SetUklBarva("KOD", clAqua);
  p.SetCellMark("Kod", 3);
  EXPECT_EQ(p.GetCellMark("Kod"), 3);
  EXPECT_TRUE(p.MaModrouBarvu());
  rtl::test::Responder().Expect(rtl::mrOk, "Pozor, Vlastnosti už jsou vytvořené");
  p.CreateVlastnosti();
  p.ResetUklBarvy();
  EXPECT_FALSE(p.MaModrouBarvu());
}

// A descriptor list filled in one pass is the list SetNovyPrvek builds name
// by name: the same names in order, repeated names (case aside) adding
// nothing, the same current element and previous name; and Descriptor finds
// a name in any case and makes it current.
TEST_F(ForestElement, DescriptorsAddedInOnePassAreThoseAddedOneByOne) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"Kod"}, {"Kod", "VEK", "TV_P"}, {"Kod", "kod", "VEK"}, {"Kod", "VEK", "KOD"}};
  auto state = [](TVlastnostiMN& list) {
    std::vector<std::string> out;
    for (TElement* e : list.Prvky()) out.push_back(e->GetName());
    out.push_back("current=" + list.GetJmenoAktualnihoPrvku());
    out.push_back("previous=" + list.JmenoStarehoPrvku);
    return out;
  };
  for (const auto& names : cases) {
    TVlastnostiMN batch, single;
    batch.AddDescriptors(names);
    for (const auto& n : names) single.SetNovyPrvek(n);
    EXPECT_EQ(state(batch), state(single)) << names.size();
  }
  TVlastnostiMN list;
  list.AddDescriptors({"Kod", "VEK", "TV_P"});
  TVlastnosti* d = list.Descriptor("vek");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetName(), "VLAS VEK");
  EXPECT_EQ(list.GetAktualniPrvek(), d);
  EXPECT_EQ(list.Descriptor("PRO_P"), nullptr);
  EXPECT_EQ(list.GetAktualniPrvek(), nullptr);
}

// A descriptor list linked as a plain child (as a stream load does) is the
// element's list; Descriptor compares prefix, blank and property name
// without regard to case, also for a descriptor whose name was set by hand.
TEST_F(ForestElement, ADescriptorListLinkedAsAChildIsFoundAndSearchedByItsNames) {
  TTestPrvek p;
  EXPECT_EQ(p.GetVlastnosti(), nullptr);
  auto* other = new TVlastnostiMN;
  other->SetName("jine");
  p.SetNextElement(other);  // a list under another name is not the element's
  EXPECT_EQ(p.GetVlastnosti(), nullptr);
  auto* list = new TVlastnostiMN;
  p.SetNextElement(list);
  EXPECT_EQ(p.GetVlastnosti(), list);
  list->AddDescriptors({"Kod", "VEK"});
  list->SetNovyPrvekVzdy("VLAS  VEK");  // two blanks: not "VEK"
  list->SetNovyPrvekVzdy("VLAS zast");
  EXPECT_EQ(p.GetUklBarva("VEKX"), kColourNoDescriptor);
  EXPECT_EQ(p.GetUklBarva(" VEK"), kColourDefault);  // the hand-named descriptor
  p.SetUklBarva("ZAST", clAqua);
  EXPECT_EQ(list->Descriptor("Zast")->GetName(), "VLAS zast");
  EXPECT_EQ(list->Descriptor("vek")->GetName(), "VLAS VEK");
  EXPECT_TRUE(p.MaModrouBarvu());
}

// Descriptor gives the first descriptor of the name, also in a list met
// after others of the same order, and after a descriptor was renamed or one
// added by hand to a list made in one pass.
TEST_F(ForestElement, DescriptorFindsTheFirstOfTheNameAfterRenamesAndAdditions) {
  TVlastnostiMN first, second;
  first.AddDescriptors({"Kod", "VEK", "TV_P"});
  second.AddDescriptors({"Kod", "VEK", "TV_P"});
  EXPECT_EQ(first.Descriptor("TV_P"), first.Prvky()[2]);
  EXPECT_EQ(second.Descriptor("tv_p"), second.Prvky()[2]);
  EXPECT_EQ(second.Descriptor("Kod"), second.Prvky()[0]);
  // The first descriptor renamed to the third's name comes first now.
  second.Prvky()[0]->SetName("VLAS TV_P");
  EXPECT_EQ(second.Descriptor("TV_P"), second.Prvky()[0]);
  EXPECT_EQ(first.Descriptor("TV_P"), first.Prvky()[2]);
  // One of the same name added before the list's own (at the start).
  auto* early = new TVlastnosti;
  early->SetName("VLAS VEK");
  first.InsertElement(0, early);
  EXPECT_EQ(first.Descriptor("VEK"), early);
  TVlastnostiMN third;
  third.AddDescriptors({"A", "VEK"});
  EXPECT_EQ(third.Descriptor("VEK"), third.Prvky()[1]);
  EXPECT_EQ(third.Descriptor("B"), nullptr);
}

// A list made at once keeps the colours set, and the descriptor made
// current, before anything asks for its elements: whichever way they are
// first asked for, the list stands as one made descriptor by descriptor.
TEST_F(ForestElement, ColoursAndTheCurrentDescriptorOfAListMadeAtOnceHoldWhateverAsksFirst) {
  const std::vector<std::string> names = {"Kod", "VEK", "TV_P", "ZAST"};
  auto state = [](TVlastnostiMN& list) {
    std::vector<std::string> out;
    for (TElement* e : list.Prvky())
      out.push_back(e->GetName() + "=" + std::to_string(static_cast<uint32_t>(static_cast<TVlastnosti*>(e)->UklBarva)));
    out.push_back("current=" + list.GetJmenoAktualnihoPrvku());
    out.push_back("previous=" + list.JmenoStarehoPrvku);
    return out;
  };
  const std::vector<std::pair<std::string, std::function<void(TVlastnostiMN&)>>> firstAsks = {
      {"Items", [](TVlastnostiMN& l) { EXPECT_EQ(l.Items().size(), 4u); }},
      {"GetCount", [](TVlastnostiMN& l) { EXPECT_EQ(l.GetCount(), 4); }},
      {"current", [](TVlastnostiMN& l) { EXPECT_NE(l.GetAktualniPrvek(), nullptr); }},
      {"Descriptor", [](TVlastnostiMN& l) { EXPECT_NE(l.Descriptor("kod"), nullptr); }},
      {"added", [](TVlastnostiMN& l) { l.SetNovyPrvek("PRO_P"); }},
      {"freed", [](TVlastnostiMN& l) { l.FreeElementAt(0); }},
      {"current none", [](TVlastnostiMN& l) { l.MakeCurrent(nullptr); }},
  };
  for (const auto& [way, ask] : firstAsks) {
    TVlastnostiMN atOnce, single;
    atOnce.AddDescriptors(names);
    for (const auto& n : names) single.SetNovyPrvek(n);
    for (TVlastnostiMN* l : {&atOnce, &single}) {
      TColor colour = clBlack;
      EXPECT_FALSE(l->SetColour("PRO_P", clRed));  // no descriptor: none current
      EXPECT_TRUE(l->SetColour("tv_p", clAqua));
      EXPECT_TRUE(l->SetColour("ZAST", kColourDefault));
      EXPECT_TRUE(l->ReadColour("zast", colour));
      EXPECT_EQ(colour, kColourDefault);
      EXPECT_TRUE(l->SetColour("Kod", clRed));
      EXPECT_TRUE(l->ReadColour("KOD", colour));  // the current one
      EXPECT_EQ(colour, clRed);
      ask(*l);
    }
    EXPECT_EQ(state(atOnce), state(single)) << way;
  }
  // By place, as by name; once made, the place gives the descriptor's own colour.
  TVlastnostiMN list;
  list.AddDescriptors(names);
  const TDescriptorLayout* layout = list.Layout();
  ASSERT_NE(layout, nullptr);
  const int at = TVlastnostiMN::PlaceOf(*layout, "tv_p");
  TColor colour = clBlack;
  EXPECT_TRUE(list.ReadColourAt(*layout, at, colour));
  EXPECT_EQ(colour, kColourDefault);
  EXPECT_TRUE(list.SetColourAt(*layout, at, clAqua));
  EXPECT_FALSE(list.SetColourAt(*layout, 99, clAqua));
  list.MakeCurrentAt(*layout, at);
  EXPECT_EQ(list.GetJmenoAktualnihoPrvku(), "TV_P");
  TVlastnosti* d = list.Descriptor("TV_P");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->UklBarva, clAqua);
  EXPECT_TRUE(list.SetColourAt(*layout, at, clLime));
  EXPECT_EQ(d->UklBarva, clLime);
  // A list freed before anything asked for its elements leaves nothing behind.
  TVlastnostiMN unasked;
  unasked.AddDescriptors(names);
  unasked.SetColour("VEK", clLime);
}

TEST_F(ForestElement, DescriptorsAddedOrRemovedAfterAListsOwnAreFoundOrMissedAsTheyStand) {
  // Added to a list made at once: by a second batch, or one at a time.
  TVlastnostiMN batch, single;
  batch.AddDescriptors({"Kod", "VEK"});
  batch.AddDescriptors({"VEK", "TV_P"});
  ASSERT_EQ(batch.Prvky().size(), 3u);
  EXPECT_EQ(batch.Descriptor("tv_p"), batch.Prvky()[2]);
  single.AddDescriptors({"Kod", "VEK"});
  single.SetNovyPrvek("ZAST");
  EXPECT_EQ(single.Descriptor("zast"), single.Prvky()[2]);
  // Removed: the others still found where they stand now, the removed one not.
  TVlastnostiMN removed;
  removed.AddDescriptors({"Kod", "VEK", "A"});
  TElement* vek = removed.Prvky()[1];
  removed.FreeElementAt(0);
  EXPECT_EQ(removed.Descriptor("VEK"), vek);
  EXPECT_EQ(removed.Descriptor("Kod"), nullptr);
  // Another prefix: the names made under the old one are no longer the property's.
  removed.PredponaName = "X";
  EXPECT_EQ(removed.Descriptor("VEK"), nullptr);
  // Letters beyond ASCII of either case alike.
  TVlastnostiMN czech;
  czech.AddDescriptors({"Čas", "VEK"});
  EXPECT_EQ(czech.Descriptor("čAS"), czech.Prvky()[0]);
  EXPECT_EQ(czech.Descriptor("vek"), czech.Prvky()[1]);
}

TEST_F(ForestElement, DescriptorsOutliveTheListsAndThreadsThatMadeThem) {
  // Lists enough to fill several blocks of descriptors, freed out of order;
  // a descriptor also held by another list outlives the list that made it,
  // and so do those made by a thread that has ended. (Under the address
  // sanitizer a block given back too early is reported on the reads below.)
  std::vector<std::unique_ptr<TVlastnostiMN>> lists;
  const std::vector<std::string> names{"Kod", "VEK", "ZAST", "TV_P", "TO_P", "BON_A", "VYSKA", "TLOUSTKA"};
  for (int i = 0; i < 400; ++i) {
    lists.push_back(std::make_unique<TVlastnostiMN>());
    lists.back()->AddDescriptors(names);
    static_cast<TVlastnosti*>(lists.back()->Prvky()[1])->UklBarva = static_cast<TColor>(i);
  }
  TVlastnostiMN keeper;
  auto* kept = static_cast<TVlastnosti*>(lists[7]->Prvky()[1]);
  keeper.SetNextElement(kept);
  for (size_t i = 0; i < lists.size(); i += 2) lists[i].reset();
  for (size_t i = lists.size(); i-- > 0;) lists[i].reset();
  EXPECT_EQ(kept->UklBarva, static_cast<TColor>(7));
  EXPECT_EQ(kept->GetName(), "VLAS VEK");

  std::unique_ptr<TVlastnostiMN> fromThread;
  std::thread([&] {
    fromThread = std::make_unique<TVlastnostiMN>();
    fromThread->AddDescriptors(names);
  }).join();
  TVlastnosti* made = fromThread->Descriptor("zast");
  ASSERT_NE(made, nullptr);
  made->UklBarva = clAqua;
  EXPECT_EQ(fromThread->GetAktualniPrvek(), made);
  // A lookup leaves the current element; MakeCurrent sets it as Descriptor does.
  EXPECT_EQ(fromThread->Lookup("Kod"), fromThread->Prvky()[0]);
  EXPECT_EQ(fromThread->GetAktualniPrvek(), made);
  fromThread->MakeCurrent(fromThread->Lookup("nic"));
  EXPECT_EQ(fromThread->GetAktualniPrvek(), nullptr);
  fromThread.reset();
}

// An element read with colours holds them itself, without a descriptor
// list: its colours, marks and current descriptor answer as those of an
// element given its list at once, and the list it makes when first asked
// for stands as that element's. A colour it does not hold makes the list.
TEST_F(ForestElement, AnElementHoldsItsColoursWithoutAListAsItsListWouldHoldThem) {
  auto state = [](TObecnyLesniPrvek& e) {
    std::vector<std::string> out;
    TVlastnostiMN* list = e.GetVlastnosti();
    if (!list) return out;
    for (TElement* d : list->Prvky())
      out.push_back(d->GetName() + "=" + std::to_string(static_cast<uint32_t>(static_cast<TVlastnosti*>(d)->UklBarva)) +
                    "/" + std::to_string(static_cast<TVlastnosti*>(d)->Mark));
    out.push_back("current=" + list->GetJmenoAktualnihoPrvku());
    out.push_back("previous=" + list->JmenoStarehoPrvku);
    return out;
  };
  // Each step done on both elements gives the same answer.
  using TStep = std::function<std::string(TObecnyLesniPrvek&)>;
  auto colour = [](const char* prop) {
    return TStep([prop](TObecnyLesniPrvek& e) { return std::to_string(static_cast<uint32_t>(e.GetUklBarva(prop))); });
  };
  auto set = [](const char* prop, TColor c) {
    return TStep([prop, c](TObecnyLesniPrvek& e) {
      e.SetUklBarva(prop, c);
      return std::string();
    });
  };
  auto blue = TStep([](TObecnyLesniPrvek& e) { return std::string(e.MaModrouBarvu() ? "blue" : "-"); });
  auto mark = [](const char* prop) {
    return TStep([prop](TObecnyLesniPrvek& e) { return std::to_string(e.GetCellMark(prop)); });
  };
  auto reset = TStep([](TObecnyLesniPrvek& e) {
    e.ResetUklBarvy();
    return std::string();
  });
  const struct {
    const char* name;
    std::vector<TStep> steps;
    bool listMade;  // the held element has made its list by the end
  } cases[] = {
      {"nothing asked", {}, false},
      {"read", {colour("vek"), blue}, false},
      {"set and read", {set("KOD", clAqua), set("VEK", kColourNoDescriptor), colour("kod"), blue, mark("Popis")}, false},
      {"no such descriptor", {set("Kod", clYellow), set("nic", clAqua), colour("TV_P"), colour("nic")}, false},
      {"reset", {set("Kod", clAqua), blue, reset, blue, colour("Kod")}, false},
      // Neighbouring descriptors (the last of an odd count too) hold their
      // colours apart.
      {"every descriptor its own colour",
       {set("Kod", clWhite), set("VEK", clYellow), set("TV_P", clAqua), set("PRO_P", kColourNoDescriptor),
        set("Popis", clYellow), colour("Kod"), colour("VEK"), colour("TV_P"), colour("PRO_P"), colour("Popis"), blue,
        set("TV_P", kColourDefault), set("Kod", kColourDefault), colour("Kod"), colour("VEK"), colour("TV_P"),
        colour("PRO_P"), colour("Popis"), blue, set("Popis", kColourDefault), colour("PRO_P"), colour("Popis")},
       false},
      {"a colour not held", {set("VEK", clWhite), set("Kod", clRed), colour("Kod"), colour("VEK"), blue}, true},
      {"a mark", {set("Kod", clAqua), TStep([](TObecnyLesniPrvek& e) {
                    e.SetCellMark("Popis", 4);
                    return std::string();
                  }), mark("Popis"), colour("Kod")}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTestPrvek held, listed;
    held.EnsureColours();
    listed.EnsureVlastnosti();
    EXPECT_FALSE(held.VlastnostiMade());
    EXPECT_TRUE(held.HasVlastnosti());
    for (const TStep& step : c.steps) EXPECT_EQ(step(held), step(listed));
    EXPECT_EQ(held.VlastnostiMade(), c.listMade);
    EXPECT_EQ(state(held), state(listed));
    EXPECT_TRUE(held.VlastnostiMade());
  }
  // An element freed holding colours, and one whose list was never asked for.
  auto freed = std::make_unique<TTestPrvek>();
  freed->EnsureColours();
  freed->SetUklBarva("VEK", clAqua);
  freed.reset();
  TTestPrvek plain;
  EXPECT_FALSE(plain.HasVlastnosti());
  EXPECT_EQ(plain.GetUklBarva("VEK"), kColourNoDescriptor);
  EXPECT_FALSE(plain.MaModrouBarvu());
  EXPECT_EQ(plain.GetVlastnosti(), nullptr);
}

// Forest elements share blocks of storage: elements freed out of order, an
// element held by another set after its set is gone, one made on a thread
// that has ended and one larger than a block's share all stay usable until
// they are freed. (Under the address sanitizer a block given back too early
// is reported on the reads below.)
TEST_F(ForestElement, ElementsOutliveTheBlocksAndThreadsTheyWereMadeIn) {
  // One taking more than a block's share, one more than a whole block,
  // each written to its last byte.
  struct TVelkyPrvek : TObecnyLesniPrvek {
    char Data[40000] = {};
  };
  struct TVetsiPrvek : TObecnyLesniPrvek {
    char Data[140008] = {};
  };
  auto set = std::make_unique<TTestPrvekMN>();
  for (int i = 0; i < 3000; ++i) set->SetNextElement(Prvek(std::to_string(i), "k" + std::to_string(i), i));
  TTestPrvekMN keeper;
  auto* kept = dynamic_cast<TTestPrvek*>(set->PrvekAt(1234));
  ASSERT_NE(kept, nullptr);
  keeper.SetNextElement(kept);
  for (int i = set->GetCount() - 1; i >= 0; i -= 2) set->FreeElementAt(i);
  set.reset();
  EXPECT_EQ(kept->Kod, "k1234");
  EXPECT_EQ(kept->VEK, 1234);
  std::unique_ptr<TVelkyPrvek> big;
  std::unique_ptr<TVetsiPrvek> bigger;
  std::unique_ptr<TTestPrvek> fromThread;
  std::thread([&] {
    big = std::make_unique<TVelkyPrvek>();
    bigger = std::make_unique<TVetsiPrvek>();
    fromThread.reset(Prvek("vlakno", "v", 7));
  }).join();
  std::memset(big->Data, 'x', sizeof big->Data);
  std::memset(bigger->Data, 'y', sizeof bigger->Data);
  EXPECT_EQ(big->Data[39999], 'x');
  EXPECT_EQ(bigger->Data[140007], 'y');
  EXPECT_EQ(fromThread->Kod, "v");
  big.reset();
  bigger.reset();
  fromThread.reset();
  // Elements of sizes that are no whole number of 16 bytes, made in turn:
  // each aligned as a pointer, none reaching into the next, and the last
  // bytes of each left as they were written while the next were made.
  struct TLichyPrvek : TObecnyLesniPrvek {
    int64_t Data[sizeof(TObecnyLesniPrvek) % 16 ? 2 : 1] = {};
  };
  static_assert(sizeof(TLichyPrvek) % 16 == 8);
  std::vector<std::unique_ptr<TObecnyLesniPrvek>> row;
  std::vector<std::pair<uintptr_t, size_t>> places;
  for (int i = 0; i < 200; ++i) {
    if (i % 3) {
      auto* e = new TLichyPrvek;
      std::fill(std::begin(e->Data), std::end(e->Data), -i);
      row.emplace_back(e);
    } else {
      row.emplace_back(new TTestPrvek);
    }
    places.emplace_back(reinterpret_cast<uintptr_t>(row.back().get()), i % 3 ? sizeof(TLichyPrvek) : sizeof(TTestPrvek));
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].first % alignof(void*), 0u);
    if (i > 0) {
      EXPECT_GE(places[i].first, places[i - 1].first + places[i - 1].second);
    }
  }
  for (size_t i = 0; i < row.size(); ++i) {
    if (i % 3) {
      EXPECT_EQ(std::end(static_cast<TLichyPrvek*>(row[i].get())->Data)[-1], -static_cast<int64_t>(i)) << i;
    }
  }
}

TEST_F(ForestElement, CopyIsANewElementWithTheColours) {
  TTestPrvek p;
  p.SetName("ODD 3");
  p.RId = 17;
  p.Kod = "3a";
  p.Puvodni_oznaceni = "3";
  p.EnsureVlastnosti();
  p.SetUklBarva("Kod", clAqua);
  std::unique_ptr<TObecnyLesniPrvek> copy(p.CreateCopy());
  auto* c = dynamic_cast<TTestPrvek*>(copy.get());
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->GetBylNoveVytvoren());
  EXPECT_EQ(c->RId, -1);
  EXPECT_EQ(c->Vazba, -1);
  EXPECT_EQ(c->Kod, "3a");
  EXPECT_EQ(c->GetName(), "ODD 3");
  EXPECT_EQ(c->GetUklBarva("Kod"), clAqua);
}

TEST_F(ForestElement, ColoursAndTheirNumbers) {
  struct { TColor c; int32_t n; } table[] = {{clInfoBk, 0}, {clWhite, 1}, {clYellow, 2}, {clAqua, 5}, {kColourNoDescriptor, -1}};
  for (auto t : table) {
    EXPECT_EQ(ColorToBarvaCis(t.c), t.n);
    EXPECT_EQ(BarvaCisToColor(t.n), t.c);
  }
  EXPECT_TRUE(IsModraBarva(clAqua));
  EXPECT_TRUE(IsRecomputableColour(clWhite));
  EXPECT_FALSE(IsRecomputableColour(clAqua));
  rtl::test::Responder().Expect(rtl::mrOk, "To je ale divná barva políčka.");
  EXPECT_FALSE(IsModraBarva(clRed));
}

TEST_F(ForestElement, ColumnSetForAClass) {
  std::unique_ptr<TVlastnostiSloupcuMN> cols(TVlastnostiSloupcuMN::CreateForClass(TTestPrvek::StaticClass()));
  std::vector<TElement*> c = cols->Prvky();
  ASSERT_EQ(c.size(), 18u);
  auto* kod = static_cast<TVlastnostiSloupcu*>(cols->FindByName("SLOUP Kod"));
  ASSERT_TRUE(kod);
  EXPECT_EQ(kod->ColumnIndex, 13);
  EXPECT_EQ(kod->PropertyIndex, 26);
  EXPECT_EQ(TVlastnostiSloupcu::GetCaption(nullptr), "neni");
  EXPECT_EQ(TVlastnostiSloupcu::GetColumnWidth(nullptr), -1);
  static_cast<TVlastnostiSloupcu*>(c[0])->Visible = false;
  cols->NumberVisibleColumns();
  EXPECT_EQ(cols->VisibleCount, 17);
  EXPECT_EQ(static_cast<TVlastnostiSloupcu*>(c[0])->ColumnIndex, -1);
  EXPECT_EQ(static_cast<TVlastnostiSloupcu*>(c[1])->ColumnIndex, 0);
}

// The quick cast answers as dynamic_cast does: the class itself, a base,
// an unrelated class and no object.
TEST_F(ForestElement, QuickCastAnswersAsTheDynamicOne) {
  TPorostniSkupina group;
  TBezlesi land;
  TElement* asElement = &group;
  EXPECT_EQ(ExactOrDynamicCast<TPorostniSkupina>(asElement), &group);
  EXPECT_EQ(ExactOrDynamicCast<TLesniPlosnyPrvek>(asElement), static_cast<TLesniPlosnyPrvek*>(&group));
  EXPECT_EQ(ExactOrDynamicCast<TBezlesi>(asElement), nullptr);
  EXPECT_EQ(ExactOrDynamicCast<TPorostniSkupina>(static_cast<TElement*>(&land)), nullptr);
  EXPECT_EQ(ExactOrDynamicCast<TPorostniSkupina>(static_cast<TElement*>(nullptr)), nullptr);
  TPorostniSkupinaMN set;
  set.SetNextElement(new TPorostniSkupina);
  EXPECT_NE(set.Current(), nullptr);
}

TEST_F(ForestElement, SmallConversions) {
  EXPECT_EQ(TypZmenyToStr(1), "bylNoveZaveden");
  EXPECT_EQ(TypZmenyToStr(9), "");
  EXPECT_EQ(StrToTypZmeny("BudeSmazan"), 2);
  rtl::test::Responder().Expect(rtl::mrOk, "Neznám typZmeny =\"jiny\"");
  EXPECT_EQ(StrToTypZmeny("jiny"), 0);
  EXPECT_EQ(StrToJazyk("anglicky"), 2);
  rtl::test::Responder().Expect(rtl::mrOk, "není názvem jazyka.");
  EXPECT_EQ(StrToJazyk("polsky"), 0);
  TStringList list;
  AddToListOnce(list, "a");
  AddToListOnce(list, "a");
  AddNameValueOnce(list, "1", "x");
  AddNameValueOnce(list, "1", "y");
  EXPECT_EQ(list.Lines, (std::vector<std::string>{"a", "  1=x"}));
  TStringList lines{"p", "q"};
  std::unique_ptr<TStringListElement> e(StringListToElement(&lines));
  EXPECT_EQ(e->GetCount(), 2);
  EXPECT_EQ(e->ValueOfName("q"), "q");
  EXPECT_EQ(StringListToElement(nullptr), nullptr);
  TOwnerEntity root;
  auto* x = Prvek("čas");
  root.SetNextElement(x);
  x->SetNextElement(Prvek("ab"));
  UpperCaseElementNames(&root);
  EXPECT_EQ(x->GetName(), "ČAS");
  EXPECT_EQ(x->GetElement(0)->GetName(), "AB");
}

// A set's sharing address and history text are read and written as they
// were set, by name as well, and go with the set: a set made later starts
// from the empty address and "h".
TEST_F(ForestElement, ASetsAddressAndHistoryTextStayWithTheSet) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto set = std::make_unique<TTestPrvekMN>();
    EXPECT_EQ(set->AdresaQavu(), "");
    EXPECT_EQ(set->HistoryText(), "h");
    EXPECT_EQ(set->GetPropValue("AdresaQavu"), "");
    set->SetPropValue("AdresaQavu", "C:\\LHP\\HsPhs.QAV");
    set->SetHistoryText("h1");
    TTestPrvekMN other;
    EXPECT_EQ(other.AdresaQavu(), "");
    other.SetHistoryText("h");  // the usual text: nothing kept
    EXPECT_EQ(other.HistoryText(), "h");
    EXPECT_EQ(set->AdresaQavu(), "C:\\LHP\\HsPhs.QAV");
    EXPECT_EQ(set->GetPropValue("AdresaQavu"), "C:\\LHP\\HsPhs.QAV");
    EXPECT_EQ(set->HistoryText(), "h1");
    set->SetAdresaQavu("");
    EXPECT_EQ(set->GetPropValue("AdresaQavu"), "");
    EXPECT_EQ(set->HistoryText(), "h1");
  }
}
