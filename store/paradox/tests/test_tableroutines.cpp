#include <gtest/gtest.h>

#include <filesystem>

#include "db/Table.h"
#include "Ovr98Fixture.h"
#include "db/TableFile.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "store/TableRoutines.h"

using namespace store::test;

namespace {

// The counter table and two tables that take IDs from it.
struct CounterTables {
  Ovr98Fixture fx;
  db::TTable ids, odd, pozn;
  CounterTables() {
    ids.SetTableName(fx.Data("ID.DB"));
    odd.SetTableName(fx.Data("ODDELENI.DB"));
    pozn.SetTableName(fx.Data("POR_POZN.DB"));
  }
};

}  // namespace

TEST(TableRoutines, AssignNextIDCountsPerTableNameAndCreatesMissingCounters) {
  CounterTables c;
  Ovr98Fixture& fx = c.fx;
  db::TTable &ids = c.ids, &odd = c.odd, &pozn = c.pozn;
  odd.Open();
  odd.Append();
  odd.FieldByName("VAZBA").SetAsInteger(1);
  odd.FieldByName("ODD").SetAsInteger(7);
  AssignNextID(ids, odd, "ODDELENI");  // the counter stood at 5; the table is opened on the way
  EXPECT_EQ(odd.State(), db::dsBrowse);
  EXPECT_EQ(odd.FieldByName("ID").AsInteger(), 6);

  // A key longer than the counter column is kept as its first 8 characters.
  pozn.Open();
  pozn.Append();
  pozn.FieldByName("VAZBA").SetAsInteger(1);
  AssignNextID(ids, pozn, "POR_POZNAMKY");
  EXPECT_EQ(pozn.FieldByName("ID").AsInteger(), 1);
  pozn.Append();
  pozn.FieldByName("VAZBA").SetAsInteger(2);
  AssignNextID(ids, pozn, "POR_POZNAMKY");
  EXPECT_EQ(pozn.FieldByName("ID").AsInteger(), 2);
  ids.Close();
  odd.Close();
  pozn.Close();

  // Both the counters and the rows are on disk.
  auto file = db::TableFile::Open(fx.Data("ID.DB"), db::OpenMode::ReadOnly);
  ASSERT_EQ(file->RecordCount(), 2);
  EXPECT_EQ(file->Get(0, 0).AsText(), "ODDELENI");
  EXPECT_EQ(file->Get(0, 1).AsInteger(), 6);
  EXPECT_EQ(file->Get(1, 0).AsText(), "POR_POZN");
  EXPECT_EQ(file->Get(1, 1).AsInteger(), 2);
  EXPECT_EQ(db::TableFile::Open(fx.Data("POR_POZN.DB"), db::OpenMode::ReadOnly)->RecordCount(), 2);
}

// Held counters give the rows the IDs they get one by one and leave the
// counter table with the same values, written at Finish or, on a way out
// without it, when the holder goes; a new counter row is made at first use.
TEST(TableRoutines, HeldCountersGiveTheSameIdsAndAreWrittenBackOnEveryWayOut) {
  CounterTables c;
  Ovr98Fixture& fx = c.fx;
  db::TTable &ids = c.ids, &odd = c.odd, &pozn = c.pozn;
  odd.Open();
  pozn.Open();
  auto add = [&](db::TTable& t, const char* key, int vazba) {
    t.Append();
    t.FieldByName("VAZBA").SetAsInteger(vazba);
    if (&t == &odd) t.FieldByName("ODD").SetAsInteger(vazba);
    AssignNextID(ids, t, key);
    return t.FieldByName("ID").AsInteger();
  };
  auto stored = [&](const char* key) {
    db::TTable view;
    view.SetTableName(fx.Data("ID.DB"));
    view.Open();
    return view.Locate("Tabulka", {db::Value::Text(key)}) ? view.FieldByName("ID").AsInteger() : -1;
  };
  {
    THeldIds held(ids);
    EXPECT_EQ(add(odd, "ODDELENI", 1), 6);  // the counter stood at 5
    EXPECT_EQ(add(pozn, "POR_POZN", 1), 1);
    EXPECT_EQ(add(odd, "ODDELENI", 2), 7);
    held.Finish();
    EXPECT_EQ(stored("ODDELENI"), 7);
    EXPECT_EQ(stored("POR_POZN"), 1);
    EXPECT_EQ(add(odd, "ODDELENI", 3), 8);
    // Gone without Finish, as on an error thrown through.
  }
  EXPECT_EQ(stored("ODDELENI"), 8);
  EXPECT_EQ(add(odd, "ODDELENI", 4), 9);
  EXPECT_EQ(stored("ODDELENI"), 9);
}

// TakeNextID counts as AssignNextID does, without a row: stored at once
// without a holder, held with one.
TEST(TableRoutines, TakeNextIDCountsLikeAssignNextIDWithoutARow) {
  CounterTables c;
  Ovr98Fixture& fx = c.fx;
  db::TTable& ids = c.ids;
  auto stored = [&](const char* key) {
    db::TTable view;
    view.SetTableName(fx.Data("ID.DB"));
    view.Open();
    return view.Locate("Tabulka", {db::Value::Text(key)}) ? view.FieldByName("ID").AsInteger() : -1;
  };
  EXPECT_EQ(TakeNextID(ids, "ODDELENI"), 6);  // the counter stood at 5
  EXPECT_EQ(stored("ODDELENI"), 6);
  EXPECT_EQ(TakeNextID(ids, "POR_POZNAMKY"), 1);  // a new counter, its first 8 characters
  EXPECT_EQ(stored("POR_POZN"), 1);
  {
    THeldIds held(ids);
    EXPECT_EQ(TakeNextID(ids, "ODDELENI"), 7);
    c.odd.Open();
    c.odd.Append();
    c.odd.FieldByName("VAZBA").SetAsInteger(1);
    c.odd.FieldByName("ODD").SetAsInteger(1);
    AssignNextID(ids, c.odd, "ODDELENI");
    EXPECT_EQ(c.odd.FieldByName("ID").AsInteger(), 8);
    EXPECT_EQ(stored("ODDELENI"), 6);
  }
  EXPECT_EQ(stored("ODDELENI"), 8);
}

TEST(TableRoutines, PostIfEditingPostsOnlyPendingRows) {
  Ovr98Fixture fx;
  db::TTable t;
  t.SetTableName(fx.Data("ID.DB"));
  t.Open();
  PostIfEditing(t);  // browsing: nothing happens
  t.Append();
  t.FieldByName("Tabulka").SetAsString("DILEC");
  t.FieldByName("ID").SetAsInteger(3);
  PostIfEditing(t);
  EXPECT_EQ(t.State(), db::dsBrowse);
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST(TableRoutines, TheWorkingCopyGoesToTheProgramFolderAndBack) {
  Ovr98Fixture fx;
  std::string table = fx.Data("ETAZ.DB");  // keyed: it has a .PX
  ASSERT_TRUE(rtl::FileExists(rtl::ChangeFileExt(table, ".px")));
  std::string copy = CopyTableToExeDir(table);
  EXPECT_EQ(copy, fx.Home + "ETAZ.db");
  EXPECT_TRUE(rtl::FileExists(copy));
  EXPECT_TRUE(rtl::FileExists(fx.Home + "ETAZ.px"));
  // A change of the copy reaches the table when it is copied back.
  Ovr98Fixture::Insert(copy, {N(1), T("01"), N(9), I(50), T("")});
  CopyTableBackFromExeDir(table);
  EXPECT_FALSE(rtl::FileExists(copy));
  EXPECT_FALSE(rtl::FileExists(fx.Home + "ETAZ.px"));
  EXPECT_EQ(db::TableFile::Open(table, db::OpenMode::ReadOnly)->RecordCount(), 1);
  // A table without a primary index is copied without one.
  EXPECT_EQ(CopyTableToExeDir(fx.Data("LHC.DB")), fx.Home + "LHC.db");
  EXPECT_FALSE(rtl::FileExists(fx.Home + "LHC.px"));
  CopyTableBackFromExeDir(fx.Data("LHC.DB"));
}

TEST(TableRoutines, AFailedCopyBackIsReportedLeavesTheTableAndKeepsTheCopy) {
  namespace fs = std::filesystem;
  Ovr98Fixture fx;
  std::string table = fx.Data("ETAZ.DB");
  std::string copy = CopyTableToExeDir(table);
  Ovr98Fixture::Insert(copy, {N(1), T("01"), N(9), I(50), T("")});
  // The index's new file cannot be written beside the table.
  std::string index;
  for (const std::string& f : db::TableFile::FamilyFiles(table))
    if (rtl::AnsiUpperCase(rtl::ExtractFileExt(f)) == ".PX") index = f;
  ASSERT_FALSE(index.empty());
  std::string dbBefore, pxBefore;
  ASSERT_TRUE(rtl::ReadFileBytes(table, dbBefore));
  ASSERT_TRUE(rtl::ReadFileBytes(index, pxBefore));
  fs::create_directory(rtl::LocalPath(index + ".~new"));
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "nelze obnovit z kopie");
  EXPECT_FALSE(CopyTableBackFromExeDir(table));
  EXPECT_EQ(r.Shown.back(), "Tabulku \"" + table + "\" nelze obnovit z kopie \"" + copy + "\". Kopie zůstala zachována.");
  std::string dbAfter, pxAfter;
  ASSERT_TRUE(rtl::ReadFileBytes(table, dbAfter));
  ASSERT_TRUE(rtl::ReadFileBytes(index, pxAfter));
  EXPECT_EQ(dbAfter, dbBefore);
  EXPECT_EQ(pxAfter, pxBefore);
  EXPECT_TRUE(rtl::FileExists(copy));
  EXPECT_TRUE(rtl::FileExists(fx.Home + "ETAZ.px"));
  // Once the index can be written, the kept copy goes back whole.
  fs::remove(rtl::LocalPath(index + ".~new"));
  EXPECT_TRUE(CopyTableBackFromExeDir(table));
  EXPECT_FALSE(rtl::FileExists(copy));
  EXPECT_EQ(db::TableFile::Open(table, db::OpenMode::ReadOnly)->RecordCount(), 1);
}
