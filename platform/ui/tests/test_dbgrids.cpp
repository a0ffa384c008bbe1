// The data grid over a Paradox table: edits, appends and deletes reach the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "UiTestSupport.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "rtl/TestSupport.h"
#include "ui/DBGrids.h"
#include "ui/Forms.h"

namespace {

using namespace db;

// Drives a data grid with simulated keys over a small Paradox table in a temporary folder, and
// checks both the open data set and the stored rows. Each test starts on the first of three rows,
// with the grid shown and focused. Keys go to whichever widget has the focus, so the window has to
// be active before they are sent. Names() reads the table through a second TTable, so its result
// shows what was posted, not what is still being edited.
struct DBGridTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    table.SetTableName(dir.File("drevina.db"));
    table.TableType = ttParadox;
    table.FieldDefs.Add("KOD", ftInteger);
    table.FieldDefs.Add("NAZEV", ftString, 20);
    table.CreateTable();
    table.Open();
    for (auto [kod, nazev] : {std::pair{1, "Smrk"}, {2, "Jedle"}, {3, "Borovice"}}) {
      table.Append();
      table.FieldByName("KOD").SetAsInteger(kod);
      table.FieldByName("NAZEV").SetAsString(nazev);
      table.Post();
    }
    table.FieldByName("NAZEV").DisplayLabel = "Název";
    table.First();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    grid = new TDBGrid(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 360, 200);
    grid->SetDataSource(&source);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    grid->SetFocus();
  }
  // The form goes first, while the table and the data source its grid is bound to still exist as
  // members of the fixture.
  void TearDown() override {
    delete form;
    QApplication::processEvents();
  }
  QWidget* Focus() { return QApplication::focusWidget(); }
  void Type(const char* keys) {
    // The focus is looked up again for each character, as a key may move it, for instance into a
    // cell's editor.
    for (; *keys; ++keys) QTest::keyClicks(Focus(), QString(QChar(*keys)));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Focus(), key, mods); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    TTable check;
    check.SetTableName(dir.File("drevina.db"));
    check.Open();
    for (check.First(); !check.Eof(); check.Next()) out.push_back(check.FieldByName("NAZEV").AsString());
    return out;
  }
  // Members are destroyed in reverse order: the source before the table it points to, the table
  // before its folder.
  rtl::test::TempDir dir;
  TTable table;
  TDataSource source{&table};
  TForm* form = nullptr;
  TDBGrid* grid = nullptr;
};

TEST_F(DBGridTest, ShowsTheRowsWithTitlesAndFollowsTheDataSet) {
  // Four rows are the title row and three records, so the first record is row 1.
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->ColumnCount(), 2);
  EXPECT_EQ(grid->Row(), 1);
  table.Next();
  EXPECT_EQ(grid->Row(), 2);
  grid->SetRow(3);
  EXPECT_EQ(table.FieldByName("NAZEV").AsString(), "Borovice");
  // Columns given: their order, titles and widths.
  grid->SetColumns({{"NAZEV", "", 0}, {"KOD", "Kód", 40}});
  // Column 2 is KOD, given second: widths count data columns from 1, while SelectedIndex counts
  // them from 0.
  EXPECT_EQ(grid->ColWidths(2), 40);
  grid->SetSelectedIndex(0);
  EXPECT_EQ(grid->SelectedField(), table.FindField("NAZEV"));
  EXPECT_EQ(grid->Row(), 3);
}

TEST_F(DBGridTest, EditsAppendsAndDeletesReachTheTable) {
  // Edit: the second row's name; Enter stores the cell and moves on; leaving the row posts it.
  Key(Qt::Key_Down);
  Key(Qt::Key_Right);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  Type("Jedle b.");
  EXPECT_EQ(table.State(), dsEdit);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid->SelectedIndex(), 1);  // the last column keeps the cursor
  EXPECT_EQ(table.FieldByName("NAZEV").AsString(), "Jedle b.");
  Key(Qt::Key_Up);
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Smrk", "Jedle b.", "Borovice"}));

  // Append: Down on the last row; Enter moves from column to column.
  grid->SetRow(3);
  // Column 1 is KOD, the same column as SelectedIndex 0, so the "4" typed below goes there.
  grid->SetCol(1);
  Key(Qt::Key_Down);
  ASSERT_EQ(table.State(), dsInsert);
  // The title, three stored rows and the new one, which counts before it is posted.
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Row(), 4);
  Type("4");
  Key(Qt::Key_Return);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  Type("Modrin");
  Key(Qt::Key_Return);
  Key(Qt::Key_Up);
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Smrk", "Jedle b.", "Borovice", "Modrin"}));

  // Escape drops the changes of the row.
  grid->SetRow(1);
  Type("x");
  Key(Qt::Key_Escape);
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(table.FieldByName("NAZEV").AsString(), "Smrk");

  // Ctrl+Delete deletes the current row.
  grid->SetRow(1);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Jedle b.", "Borovice", "Modrin"}));
}

}  // namespace
