/*
 * Feeds string elements one at a time to a TGroupper and checks the tree of groups that grows in
 * its output. Each test sets a criterion, then repeats SetInput and Execute, so groups made for
 * earlier elements are still there for later ones. The strings are also held by a separate source
 * entity, apart from the groups that collect them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Groupper.h"
#include "framework/NerionClasses.h"
#include "framework/TypeElements.h"

namespace {

// Elements to file: strings whose Name and Value are the criterion properties.
struct Fixture {
  TOwnerEntity source;  // keeps the elements alive whatever the groups do
  TOwnerEntity output;
  TStringElement* Add(const std::string& name, const std::string& value) {
    auto* e = new TStringElement(name, value);
    source.SetNextElement(e);
    return e;
  }
};

TPropertyList* Level(std::initializer_list<const char*> props) {
  auto* l = new TPropertyList();
  for (const char* p : props) l->SetNextName(p);
  return l;
}

}  // namespace

TEST(Groupper, EqualValuesShareAGroupAndEmptyValuesGoToThreeUnderscores) {
  RegisterFrameworkClasses();
  Fixture f;
  TGroupper g;
  EXPECT_EQ(g.GetOwnerClass(), "");
  g.SetCriterion(Level({"Value"}));
  g.SetOutput(&f.output);
  // Four inputs give three groups in order of first appearance: a and b share "10", c opens "11",
  // and the empty value of d lands in "___".
  for (auto [name, value] : {std::pair{"a", "10"}, {"b", "10"}, {"c", "11"}, {"d", ""}}) {
    g.SetInput(f.Add(name, value));
    g.Execute();
  }
  ASSERT_EQ(f.output.GetCount(), 3);
  EXPECT_EQ(f.output.GetElement(0)->GetName(), "10");
  EXPECT_EQ(f.output.GetElement(1)->GetName(), "11");
  EXPECT_EQ(f.output.GetElement(2)->GetName(), "___");
  EXPECT_EQ(g.GetOwnerClass(), "TNameEntity");
  auto* first = f.output.GetElement(0)->As<TEntity>();
  ASSERT_EQ(first->GetCount(), 2);
  EXPECT_EQ(first->GetElement(1)->GetName(), "b");
  f.output.FreeAll();
}

TEST(Groupper, LevelsSocketsAndAssignments) {
  RegisterFrameworkClasses();
  Fixture f;
  TGroupper g;
  // The order of the levels is the nesting: groups by Name on the outside, groups by Value within
  // each of them.
  auto* levels = new TOwnerEntity();
  levels->SetNextElement(Level({"Name"}));
  auto* second = new TPropsAndClass();
  second->SetNextName("Value");
  second->OwnerClassName = "TOwnerEntity";
  second->SocketName = "ITEMS";
  second->SocketClassName = "TStringListElement";
  levels->SetNextElement(second);
  g.SetCriterion(levels);
  g.SetOutput(&f.output);
  // The target property stands left of the equals sign and the source property right, with or
  // without spaces around it. Value "1" makes Simple true, "0" makes it false.
  g.SetNextAssigment("Simple = Value");
  g.SetNextAssigment("Name2=Name");  // a property the group does not have is skipped
  // The first two elements meet in Value group "1"; the third opens group "0" under the same Name
  // group.
  for (auto [name, value] : {std::pair{"ODD", "1"}, {"odd", "1"}, {"ODD", "0"}}) {
    g.SetInput(f.Add(name, value));
    g.Execute();
  }
  ASSERT_EQ(f.output.GetCount(), 1);  // the names differ only in case
  auto* byName = f.output.GetElement(0)->As<TEntity>();
  ASSERT_EQ(byName->GetCount(), 2);
  auto* one = byName->GetElement(0);
  // The elements and the assignments go into the socket of their group.
  auto* items = one->As<TEntity>()->FindByName("ITEMS");
  ASSERT_TRUE(items && items->Is<TStringListElement>());
  EXPECT_EQ(items->As<TEntity>()->GetCount(), 2);
  EXPECT_TRUE(items->As<TStringListElement>()->Simple);
  auto* other = byName->GetElement(1)->As<TEntity>()->FindByName("ITEMS");
  EXPECT_FALSE(other->As<TStringListElement>()->Simple);
  f.output.FreeAll();
}

TEST(Groupper, AGroupMissingItsSocketGetsIt) {
  RegisterFrameworkClasses();
  Fixture f;
  TGroupper g;
  auto* level = new TPropsAndClass();
  level->SetNextName("Value");
  level->SocketName = "ITEMS";
  level->SocketClassName = "TOwnerEntity";
  g.SetCriterion(level);
  // Already in the output under the name the value 7 would give, so it is reused as the group and
  // the count stays 1.
  auto* stray = new TOwnerEntity();
  stray->SetName("7");
  f.output.SetNextElement(stray);
  g.SetOutput(&f.output);
  // The first element causes the socket to be made, the second must find that same one, hence two
  // items in it.
  for (const char* name : {"a", "b"}) {
    g.SetInput(f.Add(name, "7"));
    g.Execute();
  }
  ASSERT_EQ(f.output.GetCount(), 1);
  auto* items = stray->FindByName("ITEMS");
  ASSERT_TRUE(items);
  EXPECT_EQ(items->As<TEntity>()->GetCount(), 2);
  f.output.FreeAll();
}

TEST(Groupper, DoItEmptyBuildsTheGroupsOnly) {
  RegisterFrameworkClasses();
  Fixture f;
  TGroupper g;
  g.SetCriterion(Level({"Value"}));
  g.SetOwnerClass("TStringElement");  // not an entity: groups fall back to owner entities
  g.DoItEmpty = true;
  g.SetInput(f.Add("a", "5"));
  g.Execute();  // no output given: a new one
  std::unique_ptr<TElement> out(g.GetOutput());
  auto* groups = out->As<TEntity>();
  ASSERT_EQ(groups->GetCount(), 1);
  EXPECT_EQ(groups->GetElement(0)->GetName(), "5");
  EXPECT_EQ(groups->GetElement(0)->As<TEntity>()->GetCount(), 0);
  // out is declared after g and so is destroyed first; without this reset g would still point to
  // the deleted output.
  g.SetOutput(nullptr);
}
