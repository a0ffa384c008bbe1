/*
 * Checks a set element that keeps child elements of one type, names them with a prefix and tracks
 * a current one. Adding, creating, moving, sorting and clearing all affect which child is current,
 * and several lookups depend on it, so the tests often reset it to null first. The later tests
 * cover searches by property value, some of which need the children already sorted by that
 * property.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ForestFixtures.h"
#include "framework/Utilities.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"

namespace {

struct ForestSet : ::testing::Test {
  std::unique_ptr<TTestPrvekMN> set{new TTestPrvekMN};
  void SetUp() override { RegisterTestForestClasses(); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (TElement* e : set->Prvky()) out.push_back(e->GetName());
    return out;
  }
  // Pairs are name and Kod. The element added last ends up as the current one, which the lookups
  // below rely on.
  void Fill(std::initializer_list<std::pair<const char*, const char*>> items) {
    for (auto [d, kod] : items) set->SetNextElement(Prvek(d, kod));
  }
};

}  // namespace

TEST_F(ForestSet, ChildrenAreNamedByThePrefix) {
  set->SetNextElement(Prvek("12"));
  set->SetNextElement(Prvek("ODD 13"));
  // The prefix is added only where it is absent: "12" becomes "ODD 12", while "ODD 13" stays as it
  // is. The name of the current element is reported without the prefix.
  EXPECT_EQ(Names(), (std::vector<std::string>{"ODD 12", "ODD 13"}));
  EXPECT_EQ(set->GetJmenoAktualnihoPrvku(), "13");
  EXPECT_EQ(set->JmenoStarehoPrvku, "13");
  auto* foreign = new TCiziPrvek;
  foreign->SetName("x");
  // The expected message has to be registered before the call that shows it.
  rtl::test::Responder().Expect(rtl::mrOk, "Prvek \"x\" neni typem pro mnozinu");
  set->SetNextElement(foreign);
  EXPECT_EQ(set->GetPocetPrvku(), 2);
  // The set refused the foreign element and did not take it over, so the test still has to free
  // it.
  delete foreign;
}

TEST_F(ForestSet, NewAndCurrentElements) {
  set->SetNovyPrvek("5");
  EXPECT_EQ(set->GetJmenoAktualnihoPrvku(), "5");
  // A name already in use adds nothing and leaves no current element, so a caller must be ready
  // for null here.
  set->SetNovyPrvek("5");
  EXPECT_EQ(set->GetAktualniPrvek(), nullptr);
  EXPECT_EQ(set->GetPocetPrvku(), 1);
  // This variant selects the existing "5" instead of failing, and SetNovyPrvekVzdy below adds a
  // second one despite the equal name.
  set->SetNovyNeboAktualniPrvek("5");
  EXPECT_EQ(set->GetJmenoAktualnihoPrvku(), "5");
  EXPECT_EQ(set->GetPocetPrvku(), 1);
  set->SetNovyPrvekVzdy("5");
  EXPECT_EQ(set->GetPocetPrvku(), 2);
  set->SetPropValue("JmenoAktualnihoPrvku", "nic");
  EXPECT_EQ(set->GetJmenoAktualnihoPrvku(), "PrvekNeni");

  TTestPrvekMN empty;
  EXPECT_EQ(empty.GetJmenoAktualnihoPrvku(), "PrvekNeni");
  // The element belongs to another set, so the call does not make it current here.
  empty.SetAktualniPrvek(set->Prvky()[0]);
  EXPECT_EQ(empty.GetJmenoAktualnihoPrvku(), "PrvekNeni");
  EXPECT_EQ(empty.GetAktualniPrvekKdyzJe(), nullptr);
  // On an empty set this getter creates an element, so it never returns null here, unlike
  // GetAktualniPrvekKdyzJe above.
  TElement* vzdy = empty.GetAktualniPrvekVzdy();
  ASSERT_TRUE(vzdy);
  EXPECT_EQ(vzdy->GetName(), "ODD Vzdy");
}

TEST_F(ForestSet, KeepingOnlyOneElement) {
  set->NechavatJenJedenPrvek = true;
  auto* first = Prvek("1");
  // The reference number is read while the element is alive. Adding the second element destroys
  // the first, and looking up the number then gives null without touching the dangling pointer.
  int32_t ref = first->RefNumber();
  set->SetNextElement(first);
  set->SetNextElement(Prvek("2"));
  EXPECT_EQ(TObject::FromRefNumber(ref), nullptr);
  EXPECT_EQ(Names(), std::vector<std::string>{"ODD 2"});
}

TEST_F(ForestSet, MovingTheCurrentElement) {
  Fill({{"1", ""}, {"2", ""}, {"3", ""}});
  set->SetAktualniPrvek(nullptr);
  // With no current element the first move lands on "1". The next three go to "2", "3" and again
  // "3", since moving stops at the last element. The order number counts from zero, hence 2.
  set->MoveAktualniPrvekToNext();
  EXPECT_EQ(set->GetJmenoAktualnihoPrvku(), "1");
  set->MoveAktualniPrvekToNext();
  set->MoveAktualniPrvekToNext();
  set->MoveAktualniPrvekToNext();
  EXPECT_EQ(set->GetJmenoAktualnihoPrvku(), "3");
  EXPECT_EQ(set->GetPoradiAktualnihoPrvku(), 2);
  set->MovePrevious();
  EXPECT_EQ(set->GetJmenoAktualnihoPrvku(), "2");
  set->SetAktualniPrvek(nullptr);
  // With nothing current, the two getters fall back to opposite ends: this one to the first
  // element, GetAktualniPrvekKdyzJe to the last.
  EXPECT_EQ(set->GetAktualniPrvekVzdyN()->GetName(), "ODD 1");
  set->SetAktualniPrvek(nullptr);
  EXPECT_EQ(set->GetAktualniPrvekKdyzJe()->GetName(), "ODD 3");
  set->VymazVse();
  EXPECT_EQ(set->GetPocetPrvku(), 0);
  EXPECT_EQ(set->GetAktualniPrvek(), nullptr);
}

TEST_F(ForestSet, PropertyWideOperations) {
  Fill({{"1", "5"}, {"2", "7"}, {"3", "7"}});
  // Two elements share the maximum of 7, and the earlier one wins.
  EXPECT_EQ(set->PrvekSMaxHodnotouProperty("Kod")->GetName(), "ODD 2");
  EXPECT_DOUBLE_EQ(set->SumProperty("Kod"), 19);
  // The sought value is trimmed before comparing, so " 7 " matches "7". No match gives "*", and an
  // empty set gives "*0".
  EXPECT_EQ(set->HodnotaPropertyPodleHodnotyProperty("Kod", " 7 ", "Name"), "ODD 3");
  EXPECT_EQ(set->HodnotaPropertyPodleHodnotyProperty("Kod", "9", "Name"), "*");
  EXPECT_EQ(TTestPrvekMN().HodnotaPropertyPodleHodnotyProperty("Kod", "9", "Name"), "*0");
  EXPECT_EQ(set->PocetPrvkuPodleHodnotyProperty("Kod", "7"), 2);
  set->SetAktualniPrvek(set->Prvky()[1]);
  // A current element that matches is preferred. Without one, the last match is returned, here
  // "ODD 3".
  EXPECT_EQ(set->PrvekPodleHodnotyProperty("Kod", "7")->GetName(), "ODD 2");
  set->SetAktualniPrvek(nullptr);
  EXPECT_EQ(set->PrvekPodleHodnotyProperty("Kod", "7")->GetName(), "ODD 3");
  EXPECT_FALSE(set->HasPrvekPodleHodnotyProperty("Kod", "8"));
  TTestPrvekMN target;
  set->CopyMatchingTo("Kod", "7", &target);
  EXPECT_EQ(target.GetPocetPrvku(), 2);
  EXPECT_EQ(set->GetPocetPrvku(), 3);
  set->Prvky()[2]->SetPropValue("Kod", "x");
  // The maximum needs numeric values, so a single "x" makes the conversion throw.
  EXPECT_THROW(set->PrvekSMaxHodnotouProperty("Kod"), EConvertError);
}

TEST_F(ForestSet, JoiningAndSettingFromLists) {
  Fill({{"1", "a b"}, {"2", ""}, {"3", "c"}});
  // Spaces inside a value are dropped and empty values are skipped along with their separator, so
  // "a b", "" and "c" give "ab/c". Repeats are kept, as "p,p,p" below shows.
  EXPECT_EQ(set->JoinPropertyValues("Kod", "/"), "ab/c");
  EXPECT_EQ(set->JoinPropertyValues("Nic", "/"), "");
  set->SetPropertyOfAll("Popis", "p");
  EXPECT_EQ(set->JoinPropertyValues("Popis", ","), "p,p,p");
  // Four values meet three elements, so a fourth element is created for "w".
  set->SetPropertyFromList("Kod", "x;y;z;w", ";");
  EXPECT_EQ(set->GetPocetPrvku(), 4);
  EXPECT_EQ(set->JoinPropertyValues("Kod", ""), "xyzw");
  set->SetNamesFromList("A;B;", ";");
  EXPECT_EQ(Names()[0], "ODD A");
  EXPECT_EQ(Names()[1], "ODD B");
}

TEST_F(ForestSet, SortingAndSearchingIgnoreDiacritics) {
  Fill({{"1", "d"}, {"2", "č"}, {"3", "c"}, {"4", "a"}, {"5", "ď"}});
  set->SortByProperty("Kod", true);
  std::vector<std::string> keys;
  for (TElement* e : set->Prvky()) keys.push_back(RemoveDiacritics(e->GetPropValue("Kod")));
  // č sorts as c and ď as d, so the plain letters and the accented ones mix.
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "c", "c", "d", "d"}));
  // The sorted keys are a, c, c, d, d, and index 2 is one of the two c entries. A value that is
  // absent, such as "0", still gets an index, so the result alone does not prove a match. Only an
  // empty set gives -1.
  EXPECT_EQ(set->BinarySearchByProperty("Kod", "c"), 2);
  EXPECT_EQ(set->BinarySearchByProperty("Kod", "0"), 0);
  TTestPrvekMN empty;
  EXPECT_EQ(empty.BinarySearchByProperty("Kod", "c"), -1);
  set->SortByProperty("Kod", false);
  EXPECT_EQ(set->Prvky().back()->GetPropValue("Kod"), "a");
  EXPECT_EQ(set->GetAktualniPrvek(), set->Prvky().back());
  rtl::test::Responder().Expect(rtl::mrOk, "není properta \"Nic\"");
  set->SortByProperty("Nic", true);
}

TEST_F(ForestSet, IntegerSortAndRanges) {
  for (int v : {30, 10, 20, 20, 40, 20}) {
    auto* p = Prvek(std::to_string(set->GetCount()));
    p->VEK = v;
    set->SetNextElement(p);
  }
  set->SortByIntegerProperty("VEK", true);
  std::vector<int> ages;
  for (TElement* e : set->Prvky()) ages.push_back(e->GetPropInteger("VEK"));
  EXPECT_EQ(ages, (std::vector<int>{10, 20, 20, 20, 30, 40}));
  // For a missing value, first is the place where it would be inserted and count is 0: 25 falls
  // before the 30 at index 4, and 50 gives 6, one past the end.
  struct { int v, first, count; } cases[] = {{20, 1, 3}, {10, 0, 1}, {40, 5, 1}, {25, 4, 0}, {5, 0, 0}, {50, 6, 0}};
  for (auto c : cases) {
    // Neither -9 is a possible result, so a value left unwritten would show up.
    int32_t first = -9, count = -9;
    set->FindRangeByIntegerProperty("VEK", c.v, first, count);
    EXPECT_EQ(first, c.first) << c.v;
    EXPECT_EQ(count, c.count) << c.v;
  }
}

TEST_F(ForestSet, CopyingTheRunOfASortedValue) {
  // The codes are already in ascending order, which the sorted copy depends on, so no sort is
  // called.
  Fill({{"1", "a"}, {"2", "b"}, {"3", "b"}, {"4", "c"}});
  TTestPrvekMN target;
  set->CopyMatchingSortedTo("Kod", "b", &target);
  EXPECT_EQ(target.GetPocetPrvku(), 2);
  TTestPrvekMN none;
  set->CopyMatchingSortedTo("Kod", "x", &none);
  EXPECT_EQ(none.GetPocetPrvku(), 0);
}
