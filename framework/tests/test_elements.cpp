/*
 * Exercises the links between elements and the entities that hold them. An entity keeps a child
 * list, and each child keeps a list of its owners; dropping the last owner frees the child, so
 * both sides must change together. The tests build small graphs of named entities, link, unlink or
 * free parts of them, then read counts, orders and lookups from both ends. Whether an object was
 * freed is asked through its reference number, taken beforehand. Later tests compare the child
 * list container with a vector and check the states stored beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/Element.h"
#include "framework/NerionClasses.h"
#include "rtl/Application.h"
#include "rtl/TestSupport.h"

namespace {

// Looks the object up by number, so a freed element can be asked about without touching its
// dangling pointer. The number has to be read while the element still exists.
bool Alive(int32_t ref) { return TObject::FromRefNumber(ref) != nullptr; }

// The result is a raw pointer with no owner yet: the test must link it to an entity, wrap it or
// delete it.
TOwnerEntity* Named(const char* name) {
  auto* e = new TOwnerEntity;
  e->SetName(name);
  return e;
}

// Creating an element from a class name needs the class registered first. SetUp runs before every
// test of the fixture, so registration is repeated within one process.
struct Registered : ::testing::Test {
  void SetUp() override { RegisterFrameworkClasses(); }
};

}  // namespace

TEST(Elements, CzechLiteralsAreCodePage1250Bytes) {
  // Holds only if the compiler turns literals into code page 1250, where á is the single byte E1.
  // The letter l is no hex digit, so it ends the escape.
  EXPECT_EQ(std::string("Obálka: "), "Ob\xE1lka: ");
  // In UTF-8 this letter would take two bytes.
  EXPECT_EQ(std::string("č").size(), 1u);
}

TEST(Elements, SharedChildLivesUntilItsLastOwnerGoes) {
  auto* a = Named("A");
  auto* b = Named("B");
  auto* e = Named("E");
  int32_t ref = e->RefNumber();
  a->SetNextElement(e);
  b->SetNextElement(e);
  EXPECT_EQ(e->GetOwnersCount(), 2);
  delete a;
  ASSERT_TRUE(Alive(ref));
  EXPECT_EQ(e->GetOwnersCount(), 1);
  EXPECT_TRUE(e->HasOwner(b));
  // b was the last owner, so e goes with it and only its number may be used from here on.
  delete b;
  EXPECT_FALSE(Alive(ref));
}

TEST(Elements, OwnersKeepTheirOrderThroughInsertsAndRemovals) {
  // One owner, then more than fit in place, inserted, removed and copied.
  std::vector<std::unique_ptr<TOwnerEntity>> owners;
  for (const char* n : {"A", "B", "C", "D", "E", "F"}) owners.emplace_back(Named(n));
  // Joins the owners' names in index order, so one string comparison checks both membership and
  // order.
  auto names = [](TElement* e) {
    std::string s;
    for (int i = 0; i < e->GetOwnersCount(); ++i) s += e->GetOwner(i)->GetName();
    return s;
  };
  // x is linked by hand here, and the loop at the end takes off whatever owners are left before x
  // and the owners are destroyed.
  TOwnerEntity x;
  x.AddOwner(owners[0].get());
  EXPECT_EQ(names(&x), "A");
  // SetOwner inserts at the index and moves the rest up instead of replacing: B at 0 turns "A"
  // into "BA".
  x.SetOwner(0, owners[1].get());
  EXPECT_EQ(names(&x), "BA");
  // C goes in at 1, D at 2, E at 3 and F at 4, each just before A, which gives BCDEFA.
  for (int i = 2; i < 6; ++i) x.SetOwner(i - 1, owners[i].get());
  EXPECT_EQ(names(&x), "BCDEFA");
  // Takes D from the middle and then B from the front, so closing the gap is checked in both
  // places.
  x.RemoveOwner(owners[3].get());
  x.RemoveOwner(owners[1].get());
  EXPECT_EQ(names(&x), "CEFA");
  EXPECT_TRUE(x.HasOwner(owners[5].get()));
  EXPECT_FALSE(x.HasOwner(owners[1].get()));
  TOwnerLinks copy;
  // The target already holds an entry, so the assignment below must replace it: six owners
  // afterwards, not seven.
  copy.Add(owners[2].get());
  TOwnerLinks many;
  for (auto& o : owners) many.Add(o.get());
  copy = many;
  EXPECT_EQ(copy.Count(), 6);
  EXPECT_EQ(copy.At(5), owners[5].get());
  many = TOwnerLinks();
  EXPECT_EQ(many.Count(), 0);
  EXPECT_EQ(many.At(0), nullptr);
  // A missing owner counts as one, alone or before another, and leaves as one.
  TOwnerLinks missing;
  missing.Add(nullptr);
  EXPECT_EQ(missing.Count(), 1);
  EXPECT_TRUE(missing.Has(nullptr));
  missing.Add(owners[0].get());
  EXPECT_EQ(missing.At(1), owners[0].get());
  // Takes out the null entry at 0, and A moves down from index 1 to 0.
  missing.Remove(nullptr);
  EXPECT_EQ(missing.Count(), 1);
  EXPECT_EQ(missing.At(0), owners[0].get());
  missing.Remove(owners[0].get());
  EXPECT_TRUE(missing.empty());
  while (x.GetOwnersCount() > 0) x.RemoveOwner(x.GetOwner(0));
}

TEST(Elements, ElementAppendedTwiceIsOnlyUnlinkedOnce) {
  std::unique_ptr<TOwnerEntity> a(Named("A"));
  auto* x = Named("X");
  a->SetNextElement(x);
  a->SetNextElement(x);
  // Drops one of the two list entries together with one owner link. x still has an owner, so it
  // stays alive until a goes.
  a->FreeElement(x);
  EXPECT_EQ(a->GetCount(), 1);
  EXPECT_EQ(x->GetOwnersCount(), 1);
}

TEST(Elements, FreeingAnElementThatIsNotAChildDoesNothing) {
  std::unique_ptr<TOwnerEntity> a(Named("A")), b(Named("B"));
  auto* x = Named("X");
  int32_t ref = x->RefNumber();
  b->SetNextElement(x);
  // x belongs to b alone. Freeing it through a must neither destroy it nor disturb b's list.
  a->FreeElement(x);
  EXPECT_TRUE(Alive(ref));
  EXPECT_EQ(b->GetCount(), 1);
}

TEST(Elements, QuickEntityNeverFreesWhatItHolds) {
  std::unique_ptr<TOwnerEntity> owner(Named("O"));
  auto* x = Named("X");
  int32_t ref = x->RefNumber();
  owner->SetNextElement(x);
  auto* quick = new TQuickEntity;
  // A quick entity lists the element without becoming its owner, so the count stays at 1 and
  // deleting the quick entity cannot free x.
  quick->SetNextElement(x);
  EXPECT_EQ(x->GetOwnersCount(), 1);
  delete quick;
  EXPECT_TRUE(Alive(ref));
}

TEST(Elements, WholeCountCountsListEntriesAndVisitsSharedEntitiesOnce) {
  auto* a = Named("A");
  auto* b = Named("B");
  auto* c = Named("C");
  auto* d = new TOwnerElement;
  a->SetNextElement(b);
  a->SetNextElement(c);
  b->SetNextElement(d);
  c->SetNextElement(d);
  // There are four list entries for three elements below a: b and c under a, then d once under b
  // and once under c.
  EXPECT_EQ(a->GetWholeCount(), 4);
  EXPECT_LT(CurrentVisitMark(), -2);
  EXPECT_GT(a->GetWholeSize(), 0);
  delete a;
}

TEST(Elements, VisitMarksStayClearOfNumbersAndChangeEveryTime) {
  int32_t prev = NewVisitMark();
  for (int i = 0; i < 200; ++i) {
    // Each mark is compared with the one just before it, so this shows that neighbours differ, not
    // that all 200 are distinct.
    int32_t m = NewVisitMark();
    ASSERT_LT(m, -2);
    ASSERT_NE(m, prev);
    prev = m;
  }
}

TEST(Elements, SortedEntityKeepsNamesInOrderAndNumbersArrivals) {
  TSortedEntity s;
  // b and B are equal apart from case, so the later arrival B lands behind b. IDs follow arrival
  // instead: b 0, a 1, B 2, which is why position 0 carries ID 1.
  for (const char* n : {"b", "a", "B"}) {
    auto* e = new TOwnerElement;
    e->SetName(n);
    s.SetNextElement(e);
  }
  ASSERT_EQ(s.GetCount(), 3);
  EXPECT_EQ(s.GetElement(0)->GetName(), "a");
  EXPECT_EQ(s.GetElement(1)->GetName(), "b");
  EXPECT_EQ(s.GetElement(2)->GetName(), "B");
  EXPECT_EQ(s.GetElement(1)->ID, 0);
  EXPECT_EQ(s.GetElement(0)->ID, 1);
  EXPECT_EQ(s.GetElement(2)->ID, 2);
  EXPECT_EQ(s.FindByName("A")->GetName(), "a");
  EXPECT_EQ(s.FindByName("c"), nullptr);
}

// An entity without a child list answers nil and ignores inserts other than
// at 0; once the list exists (counted, asked for, or emptied again) a bad
// index is the list's index error, as for a filled list.
TEST(Elements, IndexesOnMissingEmptyAndFilledChildLists) {
  enum class List { Never, Emptied, OneChild };
  // Serves both columns of the table: Nil and Child are answers of GetElement, Inserted and
  // Ignored of InsertElement, and Raises applies to either.
  enum Outcome { Nil, Child, Raises, Inserted, Ignored };
  struct Case { List list; int index; Outcome get; Outcome insert; };
  // With an existing list, reading accepts 0 to count - 1 and inserting 0 to count. So with one
  // child, index 1 raises on reading but appends on inserting.
  const Case cases[] = {
      {List::Never, 0, Nil, Inserted},       {List::Never, 1, Nil, Ignored},
      {List::Never, -1, Nil, Ignored},       {List::Emptied, 0, Raises, Inserted},
      {List::Emptied, 1, Raises, Raises},    {List::Emptied, -1, Raises, Raises},
      {List::OneChild, 0, Child, Inserted},  {List::OneChild, 1, Raises, Inserted},
      {List::OneChild, -1, Raises, Raises},
  };
  // Brings e into the wanted state and returns the child that index 0 should give, or null.
  // Emptied adds a child and frees it again, which leaves an existing list with no entries.
  auto make = [](List list, TOwnerEntity& e) -> TElement* {
    if (list == List::Never) return nullptr;
    auto* first = Named("first");
    e.SetNextElement(first);
    if (list == List::OneChild) return first;
    e.FreeElement(first);
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "list " << static_cast<int>(c.list) << " index " << c.index);
    {
      // Reading and inserting each get a fresh entity, because GetElement creates the list and
      // would turn a Never case into an emptied one.
      TOwnerEntity e;
      TElement* child = make(c.list, e);
      if (c.get == Raises) {
        EXPECT_THROW(e.GetElement(c.index), EListError);
      } else {
        EXPECT_EQ(e.GetElement(c.index), c.get == Child ? child : nullptr);
      }
    }
    {
      TOwnerEntity e;
      make(c.list, e);
      // Taken from Items() because counting would create the list, and the Ignored rows depend on
      // there being none.
      const int before = static_cast<int>(e.Items().size());
      auto* x = Named("X");
      std::unique_ptr<TOwnerEntity> keep(x);
      if (c.insert == Raises) {
        EXPECT_THROW(e.InsertElement(c.index, x), EListError);
      } else {
        e.InsertElement(c.index, x);
      }
      const bool inserted = c.insert == Inserted;
      EXPECT_EQ(static_cast<int>(e.Items().size()), before + (inserted ? 1 : 0));
      EXPECT_EQ(x->HasOwner(&e), inserted);
      // keep is destroyed before e and deletes x, so x must leave e's list first.
      // SetElementToRemove unlinks without freeing.
      if (inserted) e.SetElementToRemove(x);
    }
  }
  // Asking for an element creates the list: a later insert at 1 is an error.
  TOwnerEntity e;
  EXPECT_EQ(e.GetElement(7), nullptr);
  auto* x = Named("X");
  std::unique_ptr<TOwnerEntity> keep(x);
  EXPECT_THROW(e.InsertElement(3, x), EListError);
  // The failed insert must not leave an owner link behind.
  EXPECT_EQ(x->GetOwnersCount(), 0);
}

TEST(Elements, NamesAreFoundWithoutRegardToCaseButOwnersExactly) {
  TOwnerEntity parent;
  parent.SetName("Oddělení");
  auto* child = Named("Čas");
  parent.SetNextElement(child);
  // Case folding has to cover Czech letters too: č matches Č.
  EXPECT_EQ(parent.FindByName("čAS"), child);
  EXPECT_EQ(child->FindOwnerByName("oddělení"), nullptr);
  EXPECT_EQ(child->FindOwnerByName("Oddělení"), &parent);
  // The ancestor search starts with the element itself, while the owner search below starts one
  // level up.
  EXPECT_EQ(child->FindAncestorByClass(TOwnerEntity::StaticClass()), child);
  EXPECT_EQ(child->FindOwnerByClass(TOwnerEntity::StaticClass()), &parent);
}

TEST_F(Registered, EnvelopeIsNamedAfterTheEntityAndSharesLinkedChildren) {
  std::unique_ptr<TOwnerEntity> x(Named("X"));
  auto* linked = Named("child");
  x->SetNextElement(linked);
  std::unique_ptr<TElement> env(x->CreateEnvelope());
  ASSERT_TRUE(env);
  EXPECT_EQ(env->ClassType().Name, "TOwnerEntity");
  EXPECT_EQ(env->GetName(), "Obálka: X");
  auto* e = static_cast<TEntity*>(env.get());
  ASSERT_EQ(e->GetCount(), 1);
  EXPECT_EQ(e->GetElement(0), linked);
  // x and its envelope both own the child now, so destroying the envelope first leaves it to x.
  EXPECT_EQ(linked->GetOwnersCount(), 2);
}

TEST_F(Registered, EnvelopeStandsForItsHolder) {
  std::unique_ptr<TOwnerEntity> holder(Named("Holder"));
  auto* env = new TEnvelopeEntity;
  holder->SetNextElement(env);
  auto* item = Named("item");
  env->SetNextElement(item);
  // The item's direct owner is the envelope, but the search passes through it to the entity
  // holding the envelope.
  EXPECT_EQ(item->FindOwnerByName("Holder"), holder.get());
  EXPECT_EQ(item->FindOwnerByClass(TOwnerEntity::StaticClass()), holder.get());
  EXPECT_EQ(env->FindAncestorByClass(TOwnerEntity::StaticClass()), holder.get());
}

TEST_F(Registered, AddNewElementFindOrAddAndReplaceRef) {
  TOwnerEntity e;
  EXPECT_EQ(e.AddNewElement("TNoSuchClass", "x"), nullptr);
  TElement* s = e.AddNewElement("TStringEntity", "s");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ClassName(), "TStringEntity");
  // "S" finds "s" regardless of case, and a TStringEntity is accepted where TOwnerEntity is asked
  // for, so nothing new is added.
  EXPECT_EQ(e.FindOrAdd(TOwnerEntity::StaticClass(), "S"), s);
  TElement* items = e.FindOrAdd(TOwnerEntity::StaticClass(), "ITEMS");
  EXPECT_EQ(e.GetCount(), 2);
  TElement* ref = nullptr;
  auto* first = Named("first");
  e.ReplaceRef(ref, first);
  int32_t firstRef = first->RefNumber();
  // ReplaceRef updates the variable and frees the element it named before, since e was its only
  // owner.
  e.ReplaceRef(ref, Named("second"));
  EXPECT_FALSE(Alive(firstRef));
  EXPECT_EQ(ref->GetName(), "second");
  EXPECT_EQ(e.CountOfClass(TOwnerEntity::StaticClass()), 3);  // s, ITEMS and second
  (void)items;
}

TEST(Elements, AliasesNameTargetsAndForgetFreedOnes) {
  TOwnerEntity tool;
  auto* input = Named("data");
  SetAliasedElement(&tool, "Input", input);
  EXPECT_EQ(FindAliasedElement(&tool, "input"), input);
  // A second element under the same alias frees the first.
  auto* other = Named("other");
  int32_t inputRef = input->RefNumber();
  SetAliasedElement(&tool, "Input", other);
  EXPECT_FALSE(Alive(inputRef));
  EXPECT_EQ(FindAliasedElement(&tool, "Input"), other);
  // Freed through the ordinary call, not the alias functions; the alias must still end up
  // answering null rather than a dead pointer.
  tool.FreeElement(other);
  EXPECT_EQ(FindAliasedElement(&tool, "Input"), nullptr);
}

TEST(Elements, FreeAllOfManyChildrenLetsQueuedMessagesRunOnce) {
  int pumps = 0;
  // The application object is shared by all tests, and the toolkit set below captures the local
  // pumps, so the old one is put back at the end.
  auto saved = Application().GetToolkit();
  TApplication::Toolkit t;
  t.processEvents = [&] { ++pumps; };
  Application().AttachToolkit(t);
  {
    TOwnerEntity big;
    // 201 and 200 children sit on the two sides of the limit: 200 are freed without processing
    // events, 201 process them once.
    for (int i = 0; i < 201; ++i) big.SetNextElement(new TOwnerElement);
    TOwnerEntity small;
    for (int i = 0; i < 200; ++i) small.SetNextElement(new TOwnerElement);
    small.FreeAll();
    EXPECT_EQ(pumps, 0);
    big.FreeAll();
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(big.GetCount(), 0);
  }
  Application().AttachToolkit(saved);
}

TEST(Elements, RemovingAndDeletingUnlinkWithoutFreeing) {
  TOwnerEntity e;
  auto* x = Named("X");
  auto* y = Named("Y");
  e.SetNextElement(x);
  e.SetNextElement(y);
  e.SetElementToRemove(x);
  EXPECT_EQ(e.GetCount(), 1);
  EXPECT_EQ(x->GetOwnersCount(), 0);
  // y moved to index 0 when x was removed. Both calls only unlink, so the test deletes x and y
  // itself.
  e.DeleteElement(0);
  EXPECT_EQ(e.GetCount(), 0);
  EXPECT_EQ(y->GetOwnersCount(), 0);
  delete x;
  delete y;
}

TEST(Elements, ElementListFollowsAVectorAndKeepsItsFlags) {
  // Every change is made to a vector too; the list must read the same after
  // each, with its flags untouched, through growth, moves and emptying.
  std::vector<std::unique_ptr<TOwnerEntity>> pool;
  // The pool owns the elements; the list and the vector hold bare pointers to them.
  for (int i = 0; i < 40; ++i) pool.emplace_back(new TOwnerEntity);
  auto el = [&](int i) -> TElement* { return pool[i].get(); };
  TElementList list;
  std::vector<TElement*> expected;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
  // Flags 0 and 2 are set and 1 is left clear, so a change that sets or clears a flag by accident
  // shows up.
  list.SetFlag(0, true);
  list.SetFlag(2, true);
  auto same = [&](const char* step) {
    SCOPED_TRACE(step);
    // Must come first and stop the check: std::equal walks the list's length and would read past a
    // shorter vector.
    ASSERT_EQ(list.size(), expected.size());
    EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.begin()));
    EXPECT_TRUE(std::equal(list.rbegin(), list.rend(), expected.rbegin()));
    EXPECT_GE(list.capacity(), list.size());
    EXPECT_TRUE(list.Flag(0));
    EXPECT_FALSE(list.Flag(1));
    EXPECT_TRUE(list.Flag(2));
  };
  for (int i = 0; i < 9; ++i) {
    list.push_back(el(i));
    expected.push_back(el(i));
  }
  same("appended past several capacities");
  list.insert(list.begin(), el(10));
  expected.insert(expected.begin(), el(10));
  list.insert(list.begin() + 5, el(11));
  expected.insert(expected.begin() + 5, el(11));
  list.insert(list.end(), el(12));
  expected.insert(expected.end(), el(12));
  same("inserted at the front, inside and at the end");
  const std::vector<TElement*> run{el(20), el(21), el(22), el(23), el(24), el(25), el(26), el(27)};
  // Eight entries go into a list of twelve in one call, so the tail has to move by the whole run.
  list.insert(list.begin() + 3, run.begin(), run.end());
  expected.insert(expected.begin() + 3, run.begin(), run.end());
  same("a run inserted, growing the block");
  // erase returns the position of the following entry. The vector has not been changed yet, so
  // that entry is still its index 3.
  EXPECT_EQ(*list.erase(list.begin() + 2), expected[3]);
  expected.erase(expected.begin() + 2);
  list.erase(list.begin() + 4, list.begin() + 9);
  expected.erase(expected.begin() + 4, expected.begin() + 9);
  list.erase(list.end() - 1);
  expected.pop_back();
  list.pop_back();
  expected.pop_back();
  same("erased and popped");
  EXPECT_EQ(list.front(), expected.front());
  EXPECT_EQ(list.back(), expected.back());
  list[1] = el(30);
  expected[1] = el(30);
  same("an entry replaced");
  TElementList copy(list);
  EXPECT_EQ(copy, list);
  EXPECT_TRUE(copy.Flag(2));
  TElementList other;
  // Copy construction takes the flags along, but assignment copies just the entries: other keeps
  // its own flag 1 and does not gain flag 0.
  other.SetFlag(1, true);
  other = list;
  EXPECT_EQ(other, list);
  EXPECT_TRUE(other.Flag(1));
  EXPECT_FALSE(other.Flag(0));
  EXPECT_EQ(std::vector<TElement*>(list), expected);
  const size_t room = list.capacity();
  list.clear();
  expected.clear();
  same("emptied");
  // Clearing keeps the allocated room, and reserve then grows to exactly the size asked for.
  EXPECT_EQ(list.capacity(), room);
  list.reserve(room + 5);
  EXPECT_EQ(list.capacity(), room + 5);
  same("room made");
  list.assign(run.begin(), run.end());
  expected.assign(run.begin(), run.end());
  same("assigned");
  list.SetFlag(0, false);
  EXPECT_FALSE(list.Flag(0));
  EXPECT_EQ(list.size(), run.size());
}

TEST(Elements, EntityListAndNameStatesStayApartFromTheChildren) {
  // The created-list and stored-name states share the child list's word:
  // neither is lost as children come, move to a larger block and go.
  TOwnerEntity holder;
  EXPECT_EQ(holder.GetName(), "TOwnerEntity");
  EXPECT_EQ(holder.GetElement(0), nullptr);  // no list yet: nothing, and the list is made
  // An empty name still counts as stored, so GetName returns it instead of falling back to the
  // class name.
  holder.SetName("");
  EXPECT_EQ(holder.GetName(), "");
  EXPECT_TRUE(holder.IsNameStored());
  // Twenty children force the list to grow while the name state must survive.
  for (int i = 0; i < 20; ++i) holder.SetNextElement(Named("C"));
  EXPECT_EQ(holder.GetCount(), 20);
  EXPECT_EQ(holder.GetName(), "");
  holder.FreeAll();
  EXPECT_EQ(holder.GetCount(), 0);
  EXPECT_TRUE(holder.IsNameStored());
  // The emptied list still exists: index 0 is out of range now.
  EXPECT_THROW(holder.GetElement(0), std::exception);
  TOwnerEntity fresh;
  EXPECT_FALSE(fresh.IsNameStored());
  std::unique_ptr<TOwnerEntity> x(Named("X"));
  fresh.InsertElement(1, x.get());  // no list: only index 0 makes one
  EXPECT_EQ(x->GetOwnersCount(), 0);
  // Creating the list must not mark the name as stored.
  fresh.InsertElement(0, Named("Y"));
  EXPECT_EQ(fresh.GetCount(), 1);
  EXPECT_FALSE(fresh.IsNameStored());
}
