/*
 * Tests the selectors, which walk an element tree from an input, test a text condition on its
 * elements and collect the matches in a selection entity. Most tests go through Select, which sets
 * input and condition, executes, takes over the selection and returns its names. A selection
 * becomes a further owner of what it holds, so deleting it leaves elements alone while the tree
 * still owns them. The last test creates selectors by class name instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/NerionClasses.h"
#include "scripting/Scripting.h"

namespace {

// A node given a parent is owned by it; without one, the caller must take ownership.
TOwnerEntity* Node(const char* name, TEntity* parent) {
  auto* e = new TOwnerEntity;
  e->SetName(name);
  if (parent) parent->SetNextElement(e);
  return e;
}

// Runs a selector over Input and gives the names it selected, in order.
std::string Select(TSelector& selector, TElement* input, const std::string& condition) {
  selector.SetInput(input);
  selector.Condition = condition;
  selector.Execute();
  std::unique_ptr<TOwnerEntity> selection(selector.GetSelection());
  // The selection now belongs to this function, so it is detached from the selector; the next run
  // then starts a new one instead of adding to this one.
  selector.SetOutput(nullptr);
  std::string names;
  for (TElement* e : selection->Items()) names += (names.empty() ? "" : ",") + e->GetName();
  return names;
}

// A(B(C), D)
struct Selectors : ::testing::Test {
  // Only the root is held here; B, C and D are freed through their parents.
  std::unique_ptr<TOwnerEntity> a{Node("A", nullptr)};
  TOwnerEntity* b = Node("B", a.get());
  TOwnerEntity* c = Node("C", b);
  TOwnerEntity* d = Node("D", a.get());
};

TEST_F(Selectors, EachKindKeepsItsMatches) {
  const std::string bc = "(Name = 'B') OR (Name = 'C')";
  const std::string cd = "(Name = 'C') OR (Name = 'D')";
  TAllSelector all;
  EXPECT_EQ(Select(all, a.get(), bc), "B,C");
  TFirstSelector first;
  EXPECT_EQ(Select(first, a.get(), bc), "B");
  // A match ends the descent of its own branch only: B above hides C, but C and D lie on separate
  // branches and both stay.
  EXPECT_EQ(Select(first, a.get(), cd), "C,D");
  TAbsFirstSelector absFirst;
  EXPECT_EQ(Select(absFirst, a.get(), cd), "C");

  TLevelSelector level;
  // The input counts as level 1, so 2 reaches B and D, and 3 also reaches C.
  level.Maxlevel = 2;
  level.OnlyLevel = true;
  EXPECT_EQ(Select(level, a.get(), "1 = 1"), "B,D");
  level.OnlyLevel = false;
  EXPECT_EQ(Select(level, a.get(), "Name <> 'A'"), "B,D");
  level.Maxlevel = 3;
  EXPECT_EQ(Select(level, a.get(), "Name <> 'A'"), "B,C,D");
}

TEST_F(Selectors, AnInputWithoutOwners) {
  // Only the all-selector takes it; the first-selector then searches below it.
  TFirstSelector first;
  EXPECT_EQ(Select(first, a.get(), "CLASS(TOwnerEntity)"), "B,D");
  TLevelSelector level;
  EXPECT_EQ(Select(level, a.get(), "1 = 1"), "");

  TAllSelector all;
  all.SetInput(a.get());
  all.Condition = "Name = 'A'";
  all.Execute();
  TOwnerEntity* selection = all.GetSelection();
  ASSERT_EQ(selection->GetCount(), 1);
  EXPECT_EQ(selection->GetElement(0), a.get());
  selection->SetElementToRemove(a.get());  // the selection would be its only owner
  delete selection;
}

TEST_F(Selectors, TheGisTableCondition) {
  auto* folder = Node("MAPY", nullptr);
  // Owns the folder, and through it the files, until the test ends.
  std::unique_ptr<TOwnerEntity> holder(new TOwnerEntity);
  holder->SetNextElement(folder);
  for (const char* name : {"P0110.DBF", "p0110.DBF", "P0111.DBF"}) {
    auto* file = new TOwnerElement;
    file->SetName(name);
    folder->SetNextElement(file);
  }
  TAllSelector all;
  // Names compare case-sensitively: p0110.DBF equals none of the three spellings.
  EXPECT_EQ(Select(all, folder, "(Name='P0110.DBF')or(Name='p0110.dbf')or(Name='P0110.dbf')"), "P0110.DBF");
}

TEST_F(Selectors, SelectionsAccumulateAndConditionsAreCompiledEachRun) {
  TAllSelector all;
  all.SetInput(a.get());
  all.Condition = "Name = 'B'";
  all.Execute();
  all.Condition = "Name = 'D'";
  all.Execute();
  std::unique_ptr<TOwnerEntity> selection(all.GetSelection());
  ASSERT_EQ(selection->GetCount(), 2);
  EXPECT_EQ(selection->GetElement(1), d);
  // The two owners are A and the selection.
  EXPECT_EQ(d->GetOwnersCount(), 2);
  EXPECT_EQ(all.GetCondCreator()->GetName(), "Condition Creator");
  EXPECT_EQ(all.GetParameters()->GetCount(), 1);  // the last condition only
}

TEST_F(Selectors, SyntaxErrorsStopTheWalkBeforeAnyVisit) {
  // A blank condition gives a different message here than the expression parser gives for the same
  // text.
  struct Case {
    const char* condition;
    const char* message;
  } cases[] = {{"", "Ocekavam indentifikator"}, {"   ", "Ocekavam indentifikator"}, {"Name =", "Ocekavam vyraz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    TAllSelector all;
    all.SetInput(a.get());
    all.Condition = c.condition;
    try {
      all.Execute();
      ADD_FAILURE() << "no error";
    } catch (const SyntaxExcept& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // After the throw the selection still exists, empty, and is still the caller's to free.
    std::unique_ptr<TOwnerEntity> selection(all.GetSelection());
    EXPECT_EQ(selection->GetCount(), 0);
  }
}

TEST(ScriptingClasses, SelectorsAreCreatedByName) {
  // Registration has to come before any creation by name.
  RegisterScriptingClasses();
  for (const char* name : {"TAllSelector", "TFirstSelector", "TLevelSelector", "TAbsFirstSelector"}) {
    std::unique_ptr<TElement> e(CreateElementByName(name));
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->ClassName(), name);
  }
  // The base class and the operators cannot be found by name.
  EXPECT_EQ(FindElementClass("TSelector"), nullptr);
  EXPECT_EQ(FindElementClass("TRovnoOperator"), nullptr);
  std::unique_ptr<TElement> level(CreateElementByName("TLevelSelector"));
  // Property values arrive as text and are converted to the field's type.
  level->SetPropValue("Maxlevel", "3");
  level->SetPropValue("OnlyLevel", "True");
  EXPECT_EQ(static_cast<TLevelSelector*>(level.get())->Maxlevel, 3);
  EXPECT_TRUE(static_cast<TLevelSelector*>(level.get())->OnlyLevel);
}

}  // namespace
