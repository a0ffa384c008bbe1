// Grids driven as a user drives them: keys and mouse on an offscreen form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "UiTestSupport.h"
#include "rtl/CodePage.h"
#include "ui/Forms.h"
#include "ui/Grids.h"
#include "ui/StdCtrls.h"

namespace {

struct GridTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 300, 200);
    grid->SetColCount(4);
    grid->SetRowCount(20);
    grid->SetDefaultColWidth(60);
    grid->SetDefaultRowHeight(18);
    for (int r = 0; r < 20; ++r)
      for (int c = 0; c < 4; ++c) grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
  }
  void TearDown() override {
    delete form;
    QApplication::processEvents();
  }
  void ShowAndFocus() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    grid->SetFocus();
    QApplication::processEvents();
  }
  QWidget* Focus() { return QApplication::focusWidget(); }
  // Each key to the widget that has the focus when it is typed.
  void Type(const char* keys) {
    for (; *keys; ++keys) QTest::keyClicks(Focus(), QString(QChar(*keys)));
  }
  QPoint CellCentre(int col, int row) {
    TRect r = grid->CellRect(col, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TForm* form = nullptr;
  TStringGrid* grid = nullptr;
};

TEST_F(GridTest, GeometryFollowsWidthsHeightsAndScrolling) {
  // Single border: the first cell at (1, 1), each cell followed by a line.
  EXPECT_EQ(grid->CellRect(0, 0), (TRect{1, 1, 61, 19}));
  EXPECT_EQ(grid->CellRect(2, 1), (TRect{123, 20, 183, 38}));
  grid->SetColWidths(1, 100);
  EXPECT_EQ(grid->CellRect(2, 1), (TRect{163, 20, 223, 38}));
  int col = 0, row = 0;
  grid->MouseToCell(170, 25, col, row);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 1);
  grid->MouseToCell(0, 0, col, row);  // the border
  EXPECT_EQ(col, -1);
  EXPECT_EQ(row, -1);

  // Scrolling keeps the fixed row and column in place and hides rows above TopRow.
  int visible = grid->VisibleRowCount();
  EXPECT_GT(visible, 5);
  EXPECT_LT(visible, 19);
  grid->SetTopRow(5);
  EXPECT_EQ(grid->TopRow(), 5);
  EXPECT_TRUE(grid->CellRect(1, 3).IsEmpty());
  EXPECT_EQ(grid->CellRect(1, 5).Top, 20);
  EXPECT_EQ(grid->CellRect(0, 0).Top, 1);
  // Moving below the visible rows scrolls the row into view.
  grid->SetRow(19);
  EXPECT_EQ(grid->Row(), 19);
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount() - 1, 19);
  EXPECT_FALSE(grid->CellRect(1, 19).IsEmpty());
  grid->SetTopRow(1000);  // clamped to the last page
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount() - 1, 19);
}

TEST_F(GridTest, AVetoedSelectionKeepsTheCurrentCellAndClicksReportMoves) {
  ShowAndFocus();
  std::vector<std::pair<int, int>> asked;
  int clicks = 0;
  grid->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
    asked.push_back({c, r});
    if (c == 2) can = false;
  };
  grid->OnClick = [&](TObject*) { ++clicks; };
  QTest::keyClick(Focus(), Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 2);
  QTest::keyClick(Focus(), Qt::Key_Right);  // column 2 is refused
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, CellCentre(3, 4));
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 4);
  QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, CellCentre(2, 5));  // refused
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 4);
  grid->SetCol(2);  // code is asked too
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 4}, {2, 5}, {2, 4}}));
  EXPECT_EQ(clicks, 2);
  // Fixed cells are never current.
  QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 0));
  EXPECT_EQ(grid->Col(), 3);
}

TEST_F(GridTest, EditingHandsTheEditedTextToTheGridOnEveryKeystroke) {
  grid->SetOptions(grid->Options() | goEditing);
  ShowAndFocus();
  std::vector<std::string> edited;
  grid->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    edited.push_back(v);
  };
  // A typed character opens the editor with that character alone.
  Type("a");
  ASSERT_TRUE(grid->EditorShowing());
  Type("b");
  EXPECT_EQ(Focus(), grid->Widget()->findChild<QLineEdit*>());
  QTest::keyClick(Focus(), Qt::Key_Backspace);
  Type("c");
  EXPECT_EQ(edited, (std::vector<std::string>{"a", "ab", "a", "ac"}));
  EXPECT_EQ(grid->Cells(1, 1), "ac");
  EXPECT_EQ(grid->EditorSelStart(), 2);
  grid->SetEditorSel(0, 1);
  EXPECT_EQ(grid->EditorSelStart(), 0);
  EXPECT_EQ(grid->EditorSelLength(), 1);

  // Enter closes the editor; Enter again opens it on the cell's text, all selected.
  QTest::keyClick(Focus(), Qt::Key_Return);
  EXPECT_FALSE(grid->EditorShowing());
  EXPECT_EQ(Focus(), grid->Widget());
  QTest::keyClick(Focus(), Qt::Key_Return);
  ASSERT_TRUE(grid->EditorShowing());
  EXPECT_EQ(grid->EditorText(), "ac");
  EXPECT_EQ(grid->EditorSelLength(), 2);

  // A handler that keeps the cell as it was (a refused value) is seen by the editor on the next move.
  grid->OnSetEditText = nullptr;
  grid->OnGetEditText = [](TObject*, int, int, std::string& v) { v = "<" + v + ">"; };
  QTest::keyClick(Focus(), Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(grid->EditorShowing());
  EXPECT_EQ(grid->EditorText(), "<1:2>");
}

// A grid left for another control of its window shows its drawn cells (a
// text wider than its cell is drawn to fit, an editor would show a part of
// it); an editor shown always stays.
TEST_F(GridTest, TheEditorClosesWhenTheGridIsLeftUnlessItShowsAlways) {
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 230, 100, 21);
  grid->SetOptions(grid->Options() | goEditing);
  ShowAndFocus();
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    grid->SetOptions(always ? grid->Options() | goAlwaysShowEditor : grid->Options() & ~goAlwaysShowEditor);
    form->SetActiveControl(grid);
    QApplication::processEvents();
    Type("2020");
    ASSERT_TRUE(grid->EditorShowing());
    form->SetActiveControl(other);
    QApplication::processEvents();
    EXPECT_EQ(Focus(), other->Widget());
    EXPECT_EQ(grid->EditorShowing(), always);
    EXPECT_EQ(grid->Cells(1, 1), "2020");
    // Typed again after coming back: a new text, not added to the old one.
    form->SetActiveControl(grid);
    QApplication::processEvents();
    Type("19");
    EXPECT_EQ(grid->Cells(1, 1), "19");
  }
}

TEST_F(GridTest, KeysReachTheHandlersFirstAndAConsumedKeyDoesNothingMore) {
  grid->SetOptions(grid->Options() | goEditing);
  ShowAndFocus();
  std::vector<std::pair<uint16_t, TShiftState>> downs;
  std::string pressed;
  grid->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
    if (key != VK_CONTROL && key != VK_SHIFT) downs.push_back({key, static_cast<TShiftState>(shift & (ssCtrl | ssShift))});
    if (key == VK_DOWN) key = 0;
  };
  grid->OnKeyPress = [&](TObject*, char& key) {
    pressed += key;
    if (key == '$') key = 0;
  };
  QTest::keyClick(Focus(), Qt::Key_Delete, Qt::ControlModifier);
  QTest::keyClick(Focus(), Qt::Key_Escape);
  QTest::keyClick(Focus(), Qt::Key_Down);  // consumed: no move
  EXPECT_EQ(grid->Row(), 1);
  Type("$");  // consumed: no editor
  EXPECT_FALSE(grid->EditorShowing());
  Type("7");
  ASSERT_TRUE(grid->EditorShowing());
  // In the editor too; there Escape after typing puts the cell's text back,
  // all selected, and the next key replaces it.
  QTest::keyClick(Focus(), Qt::Key_Escape);
  QTest::keyClick(Focus(), Qt::Key_Delete, Qt::ControlModifier);
  Type("$8");
  EXPECT_EQ(grid->EditorText(), "8");
  ASSERT_GE(downs.size(), 6u);
  EXPECT_EQ(downs[0], (std::pair<uint16_t, TShiftState>{VK_DELETE, ssCtrl}));
  EXPECT_EQ(downs[1].first, VK_ESCAPE);
  EXPECT_EQ(downs[2].first, VK_DOWN);
  EXPECT_NE(std::find(downs.begin() + 3, downs.end(), std::pair<uint16_t, TShiftState>{VK_ESCAPE, 0}), downs.end());
  EXPECT_NE(std::find(downs.begin() + 3, downs.end(), std::pair<uint16_t, TShiftState>{VK_DELETE, ssCtrl}), downs.end());
  EXPECT_EQ(pressed, "\x1B$7$8");  // Escape is a character too, unless the editor took it
}

TEST_F(GridTest, EscapeAfterTypingPutsTheCellBackOtherwiseItGoesToTheWindow) {
  grid->SetOptions(grid->Options() | goEditing);
  auto* cancel = new TButton(form);
  cancel->SetParent(form);
  cancel->SetBounds(320, 10, 60, 24);
  cancel->Cancel = true;
  int cancelled = 0;
  cancel->OnClick = [&](TObject*) { ++cancelled; };
  std::vector<std::string> told;
  grid->OnSetEditText = [&](TObject*, int, int, const std::string& value) { told.push_back(value); };
  ShowAndFocus();
  Type("7");
  ASSERT_TRUE(grid->EditorShowing());
  EXPECT_EQ(grid->Cells(1, 1), "7");
  QTest::keyClick(Focus(), Qt::Key_Escape);
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(grid->EditorShowing());
  EXPECT_EQ(grid->EditorText(), "1:1");
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  EXPECT_EQ(told, (std::vector<std::string>{"7", "1:1"}));  // the owner hears the text put back
  // Nothing typed since: the window's cancel button.
  QTest::keyClick(Focus(), Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  // A text confirmed with Enter (the editor closes) stays.
  Type("9");
  QTest::keyClick(Focus(), Qt::Key_Return);
  EXPECT_FALSE(grid->EditorShowing());
  QTest::keyClick(Focus(), Qt::Key_Escape);
  EXPECT_EQ(cancelled, 2);
  EXPECT_EQ(grid->Cells(1, 1), "9");
}

TEST_F(GridTest, OwnerDrawingIsCalledForEachVisibleCell) {
  grid->DefaultDrawing = false;
  ShowAndFocus();
  std::vector<std::pair<int, int>> drawn;
  TColor canvasBrush = 0;
  grid->OnDrawCell = [&](TObject*, int c, int r, const TRect& rect, TGridDrawState state) {
    drawn.push_back({c, r});
    EXPECT_EQ(rect, grid->CellRect(c, r));
    EXPECT_EQ(((state & gdFixed) != 0), c == 0 || r == 0);
    if (c == 1 && r == 1) {
      EXPECT_TRUE(state & gdFocused);
    }
    grid->Canvas().Brush().SetColor(clRed);
    grid->Canvas().FillRect(rect);
    canvasBrush = grid->Canvas().Brush().Color();
  };
  QImage shot = grid->Widget()->grab().toImage();
  int rows = 1 + grid->VisibleRowCount() + 1;  // fixed, whole rows, and a partial one
  int cols = 1 + grid->VisibleColCount() + (grid->CellRect(grid->VisibleColCount() + 1, 1).IsEmpty() ? 0 : 1);
  EXPECT_EQ(static_cast<int>(drawn.size()), rows * cols);
  EXPECT_EQ(canvasBrush, clRed);
  TRect r = grid->CellRect(2, 3);
  EXPECT_EQ(shot.pixelColor(r.Left + 3, r.Top + 3), QColor(255, 0, 0));
}

TEST_F(GridTest, ObjectsStayWithTheirRowsThroughSortingAndResizing) {
  TObject a, b, c;
  TObject* objs[] = {&a, &b, &c};
  const char* names[] = {"zeta", "alpha", "mu"};
  grid->SetRowCount(4);
  for (int i = 0; i < 3; ++i) {
    grid->SetCells(1, i + 1, names[i]);
    grid->SetObjects(0, i + 1, objs[i]);
  }
  // A selection sort by the texts of column 1, moving whole rows.
  for (int i = 1; i < 4; ++i) {
    int min = i;
    for (int j = i + 1; j < 4; ++j)
      if (grid->Cells(1, j) < grid->Cells(1, min)) min = j;
    grid->MoveRow(min, i);
  }
  EXPECT_EQ(grid->Cols(1), (std::vector<std::string>{"1:0", "alpha", "mu", "zeta"}));
  EXPECT_EQ(grid->Objects(0, 1), &b);
  EXPECT_EQ(grid->Objects(0, 2), &c);
  EXPECT_EQ(grid->Objects(0, 3), &a);
  grid->SetRowCount(10);
  grid->SetRowCount(3);
  EXPECT_EQ(grid->Objects(0, 1), &b);
  EXPECT_EQ(grid->Objects(0, 2), &c);
  EXPECT_EQ(grid->Objects(0, 3), nullptr);
  EXPECT_EQ(grid->Cells(1, 5), "");
  grid->MoveColumn(0, 2);
  EXPECT_EQ(grid->Objects(2, 1), &b);
  EXPECT_EQ(grid->Rows(1), (std::vector<std::string>{"alpha", "2:2", "0:2", "3:2"}));
}

}  // namespace
