// A row of a stand-designation table takes the first free ID of its
// designation, and a table that refuses every post ends the attempts at 99.
#include <gtest/gtest.h>

#include "db/Table.h"
#include "rtl/TestSupport.h"
#include "silvarex/RowIds.h"

namespace {

// Creates the table, leaves it open and fills it with one row of stand 7a1 for each ID given.
void CreateKategPor(db::TTable& t, const std::string& folder, const std::vector<int>& idsOf7) {
  t.SetDatabaseName(folder);
  t.SetTableName("KATEGPOR.DB");
  t.FieldDefs.Add("ODD", db::ftInteger);
  t.FieldDefs.Add("DIL", db::ftString, 1);
  t.FieldDefs.Add("POR", db::ftString, 1);
  t.FieldDefs.Add("ID", db::ftInteger);
  t.FieldDefs.Add("KATEGORIE", db::ftString, 3);
  // The ID is part of the primary key, so a second row of the same stand with a taken ID is
  // refused on posting, while other stands may reuse it.
  t.IndexDefs.Add("", "ODD;DIL;POR;ID", db::ixPrimary);
  t.CreateTable();
  t.Open();
  for (int id : idsOf7) {
    t.Append();
    t.FieldByName("ODD").SetAsInteger(7);
    t.FieldByName("DIL").SetAsString("a");
    t.FieldByName("POR").SetAsString("1");
    t.FieldByName("ID").SetAsInteger(id);
    t.Post();
  }
}

}  // namespace

TEST(RowIds, NewRowTakesTheFirstFreeIdOrStopsAt99) {
  struct Case { const char* name; std::vector<int> existing; bool readOnly; bool stored; int id; };
  std::vector<int> all;
  // 0 to 99 inclusive makes 100 rows, which leaves no ID to take.
  for (int i = 0; i <= 99; ++i) all.push_back(i);
  // With 0, 1, 2 and 4 taken the gap at 3 is used, not the 5 after the highest.
  const Case cases[] = {
      {"none of its designation", {}, false, true, 0},
      {"lower ones taken", {0, 1, 2, 4}, false, true, 3},
      {"all up to 99 taken", all, false, false, 0},
      {"read-only table", {}, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rtl::test::TempDir dir;
    db::TTable t;
    CreateKategPor(t, dir.Path(), c.existing);
    if (c.readOnly) {
      // The table is closed first because the read-only mode is chosen before opening it.
      t.Close();
      t.ReadOnly = true;
      t.Open();
    }
    int64_t before = t.RecordCount();
    try {
      t.Append();
    } catch (const std::exception&) {
      // A read-only table may refuse the insert itself: nothing to post.
      EXPECT_TRUE(c.readOnly);
      continue;
    }
    t.FieldByName("ODD").SetAsInteger(7);
    t.FieldByName("DIL").SetAsString("a");
    t.FieldByName("POR").SetAsString("1");
    EXPECT_EQ(PostWithFreeId(t), c.stored);
    // Holds for a failed attempt as well: the row is given up, the table is back in browsing and
    // the count is unchanged.
    EXPECT_EQ(t.State(), db::dsBrowse);
    EXPECT_EQ(t.RecordCount(), before + (c.stored ? 1 : 0));
    if (c.stored) {
      EXPECT_EQ(t.FieldByName("ID").AsInteger(), c.id);
    }
  }
}

// Of the three categories "10" is new, the blank one is skipped and "32" is already in the target,
// so the first call moves one row and the second none.
TEST(RowIds, CategoriesMoveToTheSeparateTableOnce) {
  rtl::test::TempDir dir;
  db::TTable kp;
  CreateKategPor(kp, dir.Path(), {0, 1, 2});
  const char* categories[] = {"10", "  ", "32"};
  kp.First();
  for (const char* k : categories) {
    kp.Edit();
    kp.FieldByName("KATEGORIE").SetAsString(k);
    // The category is not part of the key, so posting does not move the row and Next reaches the
    // following one.
    kp.Post();
    kp.Next();
  }
  db::TTable ktg;
  ktg.SetDatabaseName(dir.Path());
  ktg.SetTableName("PorKtg.db");
  ktg.FieldDefs.Add("ODDELENI", db::ftInteger);
  ktg.FieldDefs.Add("DILEC", db::ftString, 1);
  ktg.FieldDefs.Add("POROST", db::ftString, 1);
  ktg.FieldDefs.Add("ID", db::ftInteger);
  ktg.FieldDefs.Add("KTG", db::ftString, 3);
  ktg.IndexDefs.Add("", "ODDELENI;DILEC;POROST;ID", db::ixPrimary);
  ktg.CreateTable();
  ktg.Open();
  // A category already there for the designation keeps its row and ID.
  ktg.Append();
  ktg.FieldByName("ODDELENI").SetAsInteger(7);
  ktg.FieldByName("DILEC").SetAsString("a");
  ktg.FieldByName("POROST").SetAsString("1");
  ktg.FieldByName("ID").SetAsInteger(1);
  ktg.FieldByName("KTG").SetAsString("32");
  ktg.Post();
  EXPECT_EQ(KategPorDoPorKtg(kp, ktg), 1);
  EXPECT_EQ(KategPorDoPorKtg(kp, ktg), 0);
  ASSERT_EQ(ktg.RecordCount(), 2);
  // The target is ordered by its key, so the row with the highest ID comes last.
  ktg.Last();
  EXPECT_EQ(ktg.FieldByName("KTG").AsString(), "10");
  // The row gets 2, one past the existing 1, although 0 is free in the target.
  EXPECT_EQ(ktg.FieldByName("ID").AsInteger(), 2);
}
