// A row of a stand-designation table takes the first free ID of its
// designation, and a table that refuses every post ends the attempts at 99.
#include <gtest/gtest.h>

#include "db/Table.h"
#include "rtl/TestSupport.h"
#include "silvarex/RowIds.h"

namespace {

void CreateKategPor(db::TTable& t, const std::string& folder, const std::vector<int>& idsOf7) {
  t.SetDatabaseName(folder);
  t.SetTableName("KATEGPOR.DB");
  t.FieldDefs.Add("ODD", db::ftInteger);
  t.FieldDefs.Add("DIL", db::ftString, 1);
  t.FieldDefs.Add("POR", db::ftString, 1);
  t.FieldDefs.Add("ID", db::ftInteger);
  t.FieldDefs.Add("KATEGORIE", db::ftString, 3);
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
  for (int i = 0; i <= 99; ++i) all.push_back(i);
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
    EXPECT_EQ(t.State(), db::dsBrowse);
    EXPECT_EQ(t.RecordCount(), before + (c.stored ? 1 : 0));
    if (c.stored) {
      EXPECT_EQ(t.FieldByName("ID").AsInteger(), c.id);
    }
  }
}
