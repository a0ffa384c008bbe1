/*
 * Checks a component that searches a table row by row for a value in one field, reaching the table
 * through a data source. FindStyle picks the starting row, ToBack decides whether the cursor
 * returns afterwards, and CountEqual counts matches without moving it. The tests read the outcome
 * from the boolean result together with the record number, which counts from 1.
 */
#include <gtest/gtest.h>

#include "db/DataSource.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "forest/KSekvenFind.h"
#include "rtl/TestSupport.h"

namespace {

db::FieldDef F(const char* name, db::FieldType type, int size = 0) {
  db::FieldDef f;
  f.name = name;
  f.type = type;
  f.size = size;
  return f;
}
db::Value T(const std::string& v) { return db::Value::Text(v); }
db::Value N(double v) { return db::Value::Float(v); }

// Rows are flushed so that a table opened on the same path afterwards finds them.
void Create(const std::string& path, const std::vector<db::FieldDef>& fields, const std::vector<db::Record>& rows = {}) {
  auto file = db::TableFile::Create(path, fields, db::CreateOptions{});
  for (const db::Record& r : rows) file->Insert(r);
  file->Flush();
}

// A species column in write order: "SM", "BO ", "BO", "BK", "BO", with a number column.
class Finder : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.File("DREV.DB");
    Create(path, {F("DR_ZKR", db::FieldType::Alpha, 3), F("N", db::FieldType::Number)},
           {{T("SM"), N(1)}, {T("BO "), N(2)}, {T("BO"), N(3.5)}, {T("BK"), N(4)}, {T("BO"), N(5)}});
    table.SetTableName(path);
    table.Open();
    source.SetDataSet(&table);
    find.DataSource = &source;
    find.DataField = "DR_ZKR";
    find.FindStyle = 1;
  }
  // Members are destroyed in reverse order, so the finder goes before the source and table it
  // points to, and the directory goes last, after the table using its file.
  rtl::test::TempDir dir;
  std::string path;
  db::TTable table;
  db::TDataSource source;
  TKSekvenFind find;
};

}  // namespace

TEST_F(Finder, ComparesInUpperCaseUnlessCaseSensitiveAndNeverTrims) {
  EXPECT_TRUE(find.FindString("bo", false));
  EXPECT_EQ(table.RecNo(), 3);  // not the row holding "BO "
  // Style 1 starts at the first row wherever the cursor is, so the failed search below ends on row
  // 1 and not on the last row.
  table.Last();
  EXPECT_FALSE(find.FindString("bo", true));
  EXPECT_EQ(table.RecNo(), 1);  // a failed search leaves the cursor on its start row
  EXPECT_FALSE(find.FindString("BO  ", false));
  find.DataField = "N";
  EXPECT_TRUE(find.FindNumber(3.5));
  EXPECT_EQ(table.RecNo(), 3);
  // Numbers must match exactly: 3.5 in row 3 does not answer a search for 3.
  EXPECT_FALSE(find.FindNumber(3));
}

TEST_F(Finder, StyleTwoGoesOnFromTheNextRowExceptAtTheBeginning) {
  table.First();
  find.FindStyle = 2;
  EXPECT_TRUE(find.FindString("SM", true));  // right after First the first row itself is examined
  EXPECT_EQ(table.RecNo(), 1);
  find.FindStyle = 1;
  ASSERT_TRUE(find.FindString("BO", true));
  EXPECT_EQ(table.RecNo(), 3);
  find.FindStyle = 2;
  // The cursor is on row 3, itself a "BO", so the search starts at row 4 and finds row 5.
  // Repeating it finds nothing more and stays on row 5.
  ASSERT_TRUE(find.FindString("BO", true));
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_FALSE(find.FindString("BO", true));
  EXPECT_EQ(table.RecNo(), 5);
  // Any other style starts at the current row.
  table.First();
  table.Next();
  find.FindStyle = 0;
  // The only "SM" is in row 1, above the starting row 2, and the search does not wrap around.
  EXPECT_TRUE(find.FindString("SM", true) == false);
  EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(Finder, ToBackReturnsToTheRowOfTheCall) {
  table.First();
  table.MoveBy(3);
  find.ToBack = true;
  // The match is in row 3, but the cursor goes back to row 4, so only the result tells that
  // something was found.
  EXPECT_TRUE(find.FindString("bo", false));
  EXPECT_EQ(table.RecNo(), 4);
  EXPECT_FALSE(find.FindString("JD", false));
  EXPECT_EQ(table.RecNo(), 4);
}

TEST_F(Finder, CountEqualCountsExactlyAndLeavesTheCursor) {
  table.First();
  table.Next();
  // Rows 3 and 5 match. Row 2 holds "BO " and is counted only when the space is given, and unlike
  // FindString with false, case matters.
  EXPECT_EQ(find.CountEqual("BO"), 2);
  EXPECT_EQ(find.CountEqual("bo"), 0);
  EXPECT_EQ(find.CountEqual("BO "), 1);
  EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(Finder, WithoutSourceOrFieldNothingIsFoundAndTheCursorStays) {
  table.First();
  table.Next();
  // An unknown field, an empty field name and a null source each end the search before it moves,
  // so even style 1 leaves the cursor on row 2.
  find.DataField = "XX";
  EXPECT_FALSE(find.FindString("SM", false));
  EXPECT_EQ(find.CountEqual("SM"), 0);
  find.DataField.clear();
  EXPECT_FALSE(find.FindNumber(1));
  find.DataField = "DR_ZKR";
  find.DataSource = nullptr;
  EXPECT_FALSE(find.FindString("SM", false));
  EXPECT_EQ(find.CountEqual("SM"), 0);
  EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(Finder, AnEmptyDataSetGivesFalse) {
  // The table is closed before its file is created again without rows, then reopened on the same
  // path.
  table.Close();
  Create(path, {F("DR_ZKR", db::FieldType::Alpha, 3), F("N", db::FieldType::Number)});
  table.Open();
  for (uint8_t style : {0, 1, 2}) {
    find.FindStyle = style;
    // ToBack is on only for style 2, so returning to the starting row is also tried where there is
    // no row.
    find.ToBack = style == 2;
    EXPECT_FALSE(find.FindString("BO", false));
    EXPECT_TRUE(table.Eof());
  }
  EXPECT_EQ(find.CountEqual("BO"), 0);
}

TEST(KSekvenFindClass, PublishesItsPropertiesInOrder) {
  const TClassInfo& info = TKSekvenFind::StaticClass();
  std::vector<std::string> names;
  for (const auto& p : info.Props) names.push_back(p.Name);
  // Comparing whole vectors fixes the order of the properties as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"DataSource", "DataField", "FindStyle", "ToBack"}));
}
