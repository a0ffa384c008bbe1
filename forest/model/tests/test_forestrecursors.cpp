/*
 * Checks the routines that walk a whole forest tree to sum, join, list, set, count and delete. The
 * fixture rebuilds one small tree of four elements before each test and holds it through its root,
 * so a test may change or empty the tree freely.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ForestFixtures.h"
#include "forest/ForestRecursors.h"
#include "framework/TypeElements.h"

namespace {

// Under root hang a (VEK 40) and b (41), with c (12) below a. The codes in walk order are a, a, a,
// b, so a join shows what happens to repeats.
struct Recursors : ::testing::Test {
  std::unique_ptr<TTestPrvek> root{Prvek("root", "a")};
  void SetUp() override {
    RegisterTestForestClasses();
    auto* a = Prvek("a", "a", 40);
    a->TV_P = 1.5;
    a->PRO_P = 0.5;
    auto* b = Prvek("b", "b", 41);
    b->TV_P = 9;
    auto* c = Prvek("c", "a", 12);
    root->SetNextElement(a);
    root->SetNextElement(b);
    a->SetNextElement(c);
  }
};

}  // namespace

TEST_F(Recursors, SumsJoinsAndLists) {
  EXPECT_EQ(root->SumTreeProperty("VEK"), 93);
  EXPECT_EQ(root->JoinTreeProperty("Kod", ","), "a,b");
  // Element a gives 1.5 + 0.5 = 2.0, while b is 41 and its TV_P of 9 stays out.
  EXPECT_DOUBLE_EQ(SumTendingTo40Years(root.get()), 2.0);
  TIntegerListElement* list = VytvorSeznamPodleProperty(root.get(), "VEK");
  ASSERT_EQ(list->GetCount(), 4);  // the root's 0, then 40, 12, 41 in walk order
  EXPECT_EQ(list->GetElement(1)->GetName(), "40");
  // The new list is hung on root as its last child, so the test must not delete it.
  EXPECT_EQ(root->IndexOf(list), root->GetCount() - 1);
}

TEST_F(Recursors, SettingCountingAndDeleting) {
  TNastavHodnotuProperty set;
  set.PropertaStr = "Popis";
  set.HodnotaStr = "x";
  set.SetInput(root.get());
  set.Execute();
  EXPECT_EQ(root->JoinTreeProperty("Popis", ";"), "x");
  TPocetPrvku count;
  count.Trida = &TTestPrvek::StaticClass();
  count.SetInput(root.get());
  count.Execute();
  EXPECT_EQ(count.pocetElement, 4);
  // The root is a TTestPrvek too, yet it survives, as only elements below it are deleted.
  DeleteElementsOfClass(root.get(), TTestPrvek::StaticClass());
  EXPECT_EQ(root->GetCount(), 0);
}

TEST_F(Recursors, ExportListAnswersAnoOnly) {
  auto* holder = new TLesniStringListElement;
  holder->SetName("SeznamExportStandard");
  auto* items = new TStringListElement;
  items->SetNextNameIsValue("ODD=ANO");
  items->SetNextNameIsValue("DIL=NE");
  holder->SetStringListElement(items);
  root->SetNextElement(holder);
  TObecnyLesniPrvek* leaf = static_cast<TObecnyLesniPrvek*>(root->GetElement(0)->As<TEntity>()->GetElement(0));
  // The leaf is c, two levels down, and still finds the holder hanging on root.
  EXPECT_EQ(leaf->GetSeznamExportStandard(), holder);
  EXPECT_TRUE(leaf->IsInSeznamExportStandard("odd"));
  EXPECT_EQ(holder->AktualniPolozka, "ODD");
  EXPECT_FALSE(leaf->IsInSeznamExportStandard("DIL"));
  holder->AktualniPolozka = "dil";
  // DIL counts as listed although its value is NE, so being in the list and being answered ANO are
  // separate checks.
  EXPECT_TRUE(holder->GetAktualniJeVSeznamu());
  EXPECT_FALSE(root->IsInSeznamExportStandard("POR"));
}

TEST_F(Recursors, FreeingChildrenDeep) {
  FreeChildrenDeep(root.get());
  EXPECT_EQ(root->GetCount(), 0);
}
