// Combo boxes: the hook before the list drops, the change event, the search.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QTest>

#include "UiTestSupport.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "ui/Forms.h"
#include "ui/Grids.h"
#include "ui/StdCtrls.h"

namespace {


struct ComboTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(20, 20, 100, 21);
    for (const std::string& s : {std::string("1 - Smrk"), std::string("2 - Jedle"), std::string("3 - Borovice"), W("4 - Modřín")})
      combo->Items().Add(s);
  }
  void TearDown() override {
    delete form;
    QApplication::processEvents();
  }
  TForm* form = nullptr;
  TComboBox* combo = nullptr;
};

TEST_F(ComboTest, TheHookBeforeTheDropMovesAndWidensTheBoxAndPicksAnEntry) {
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  QRect seenByList;
  combo->OnDropDown = [&](TObject*) {
    EXPECT_FALSE(combo->DroppedDown());
    combo->SetWidth(250);
    combo->SetLeft(5);
    combo->SetItemIndex(2);
  };
  combo->SetDroppedDown(true);
  ASSERT_TRUE(combo->DroppedDown());
  QAbstractItemView* view = static_cast<QComboBox*>(combo->Widget())->view();
  EXPECT_EQ(combo->Widget()->geometry(), QRect(5, 20, 250, 21));
  EXPECT_GE(view->window()->width(), 250);
  EXPECT_EQ(view->currentIndex().row(), 2);

  // The user's pick runs OnClick and OnChange with the new entry in place.
  std::vector<std::string> changes;
  int clicks = 0;
  combo->OnChange = [&](TObject*) { changes.push_back(combo->Text()); };
  combo->OnClick = [&](TObject*) { ++clicks; };
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(changes, (std::vector<std::string>{W("4 - Modřín")}));
  EXPECT_EQ(clicks, 1);

  // Code's selection is silent until the owner calls Change.
  combo->SetItemIndex(0);
  EXPECT_EQ(changes.size(), 1u);
  combo->Change();
  EXPECT_EQ(changes.back(), "1 - Smrk");
}

// The open list shows its longest entry whole, within the screen, while the
// box keeps its width: a box narrower than its entries, and one entry longer
// than the screen is wide.
TEST_F(ComboTest, TheOpenListIsAsWideAsItsLongestEntryWithinTheScreen) {
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  combo->SetBounds(20, 20, 85, 21);
  auto* box = static_cast<QComboBox*>(combo->Widget());
  QAbstractItemView* view = box->view();
  const QRect screen = form->Widget()->screen()->availableGeometry();
  for (const std::string& entry : {W("3 - měření relaskopem na zkusných plochách"), std::string(400, 'x')}) {
    SCOPED_TRACE(entry.size());
    combo->Items().Add(entry);
    combo->SetDroppedDown(true);
    ASSERT_TRUE(combo->DroppedDown());
    QWidget* popup = view->window();
    const int textWidth = view->fontMetrics().horizontalAdvance(box->itemText(box->count() - 1));
    EXPECT_GE(view->viewport()->width(), std::min(textWidth, screen.width() - 40));
    EXPECT_TRUE(screen.contains(popup->geometry())) << popup->geometry().x() << " " << popup->geometry().width();
    EXPECT_EQ(combo->Width(), 85);
    combo->SetDroppedDown(false);
  }
}

TEST_F(ComboTest, StylesTextsAndTheExactSearchWithoutRegardToCase) {
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->FindStringExact("2 - JEDLE"), 1);
  EXPECT_EQ(combo->FindStringExact(W("4 - MODŘÍN")), 3);
  EXPECT_EQ(combo->FindStringExact("2 - Jed"), -1);
  combo->Items().Add("2 - jedle");
  EXPECT_EQ(combo->FindStringExact("2 - Jedle", 1), 4);  // after the given entry, round to the start
  EXPECT_EQ(combo->FindStringExact("2 - Jedle", 4), 1);
  EXPECT_EQ(combo->Items().IndexOf("3 - BOROVICE"), 2);

  // An editable box keeps any text; a list box only its entries' texts.
  combo->SetText("cokoli");
  EXPECT_EQ(combo->Text(), "cokoli");
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetText("3 - Borovice");
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->SetStyle(TComboBoxStyle::csDropDownList);
  EXPECT_EQ(combo->Text(), "3 - Borovice");
  combo->SetText("1 - smrk");
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Text(), "1 - Smrk");

  // A sorted box puts new entries in their place.
  combo->Items().Clear();
  combo->SetSorted(true);
  for (const char* s : {"b", "C", "a"}) combo->Items().Add(s);
  EXPECT_EQ(combo->Items().Strings(0), "a");
  EXPECT_EQ(combo->Items().Strings(2), "C");
  EXPECT_THROW(combo->Items().Strings(3), EListError);
}

// Entries added at once stand as those added one by one: in their order (a
// sorted box's in their places), the entry and the typed text left as they were.
TEST_F(ComboTest, EntriesAddedAtOnceStandAsThoseAddedOneByOne) {
  struct Case {
    const char* name;
    TComboBoxStyle style;
    bool sorted;
    const char* text;  // typed or chosen before the entries are added
  };
  const Case cases[] = {
      {"an editable box with a typed text", TComboBoxStyle::csDropDown, false, "napsáno"},
      {"an editable box on an entry", TComboBoxStyle::csDropDown, false, "2 - Jedle"},
      {"a list box without entry", TComboBoxStyle::csDropDownList, false, ""},
      {"a list box on an entry", TComboBoxStyle::csDropDownList, false, "3 - Borovice"},
      {"a sorted box", TComboBoxStyle::csDropDown, true, ""},
  };
  const std::vector<std::string> added = {"b", "C", "a", "b"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComboBox* boxes[2] = {new TComboBox(form), new TComboBox(form)};
    for (TComboBox* box : boxes) {
      box->SetStyle(c.style);
      for (int i = 0; i < combo->Items().Count(); ++i) box->Items().Add(combo->Items().Strings(i));
      box->SetSorted(c.sorted);
      box->SetText(W(c.text));
    }
    for (const std::string& text : added) boxes[0]->Items().Add(text);
    boxes[1]->Items().AddStrings(added);
    ASSERT_EQ(boxes[1]->Items().Count(), boxes[0]->Items().Count());
    for (int i = 0; i < boxes[0]->Items().Count(); ++i)
      EXPECT_EQ(boxes[1]->Items().Strings(i), boxes[0]->Items().Strings(i)) << i;
    EXPECT_EQ(boxes[1]->ItemIndex(), boxes[0]->ItemIndex());
    EXPECT_EQ(boxes[1]->Text(), boxes[0]->Text());
    EXPECT_EQ(boxes[1]->Text(), W(c.text));
  }
}

// An editable box takes the text as typed; only an entry chosen in the open
// list is a pick (OnClick). Keys go to the focused widget, as the user's do.
TEST_F(ComboTest, OnlyAnEntryChosenInTheOpenListIsAPick) {
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(20, 100, 100, 21);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  int clicks = 0;
  combo->OnClick = [&](TObject*) { ++clicks; };
  auto focused = [] { return QApplication::focusWidget(); };
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(focused(), k, mods);
    QApplication::processEvents();
  };
  auto enter = [&] {
    form->SetActiveControl(combo);
    QApplication::processEvents();
    static_cast<QComboBox*>(combo->Widget())->lineEdit()->clear();
  };
  // Typed and left by Tab or a click elsewhere: the text stays, no entry is
  // chosen, not even one equal to the text.
  for (const char* typed : {"2", "3 - Borovice"}) {
    for (bool byClick : {false, true}) {
      SCOPED_TRACE(std::string(typed) + (byClick ? " click" : " Tab"));
      enter();
      QTest::keyClicks(focused(), typed);
      EXPECT_EQ(combo->Text(), typed);
      if (byClick) QTest::mouseClick(other->Widget(), Qt::LeftButton);
      else key(Qt::Key_Tab);
      QApplication::processEvents();
      EXPECT_EQ(form->ActiveControl(), other);
      EXPECT_EQ(combo->Text(), typed);
      EXPECT_EQ(combo->ItemIndex(), -1);
      EXPECT_EQ(clicks, 0);
    }
  }
  // The arrow keys and the wheel on the closed box change nothing.
  enter();
  QTest::keyClicks(focused(), "1");
  for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) key(k);
  QWheelEvent wheel(QPointF(5, 5), combo->Widget()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(combo->Widget(), &wheel);
  EXPECT_EQ(combo->Text(), "1");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(clicks, 0);
  // The list closed by Escape chooses nothing; Tab after it neither.
  key(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(combo->DroppedDown());
  key(Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  key(Qt::Key_Tab);
  EXPECT_EQ(clicks, 0);
  // The arrow keys and Return in the open list pick; so does a click on an entry.
  enter();
  key(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(combo->DroppedDown());
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(clicks, 1);
  const int first = combo->ItemIndex();
  EXPECT_EQ(combo->Text(), combo->Items().Strings(first));
  combo->SetDroppedDown(true);
  QAbstractItemView* view = static_cast<QComboBox*>(combo->Widget())->view();
  const QRect last = view->visualRect(view->model()->index(3, 0));
  QTest::mouseMove(view->viewport(), last.center());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, last.center());
  QApplication::processEvents();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(combo->ItemIndex(), 3);
  // A list box (not editable) still steps through its entries with the arrow keys.
  combo->SetStyle(TComboBoxStyle::csDropDownList);
  form->SetActiveControl(combo);
  QApplication::processEvents();
  key(Qt::Key_Up);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(clicks, 3);
}

}  // namespace

namespace {

TEST(UiScreenshot, AGridAndADroppedComboBox) {
  ui::test::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 420, 260);
  form.SetCaption(W("Číselník dřevin"));
  auto* grid = new TStringGrid(&form);
  grid->SetParent(&form);
  grid->SetBounds(8, 8, 300, 150);
  grid->SetColCount(3);
  grid->SetRowCount(8);
  grid->SetDefaultRowHeight(18);
  grid->SetColWidths(1, 120);
  grid->SetOptions(grid->Options() | goEditing | goColSizing);
  const char* titles[] = {"Kód", "Dřevina", "Zkratka"};
  for (int c = 0; c < 3; ++c) grid->SetCells(c, 0, W(titles[c]));
  const char* rows[][2] = {{"Smrk ztepilý", "SM"}, {"Jedle bělokorá", "JD"}, {"Borovice lesní", "BO"}, {"Modřín opadavý", "MD"}};
  for (int r = 0; r < 4; ++r) {
    grid->SetCells(0, r + 1, std::to_string(r + 1));
    grid->SetCells(1, r + 1, W(rows[r][0]));
    grid->SetCells(2, r + 1, rows[r][1]);
  }
  auto* combo = new TComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(8, 170, 160, 21);
  for (auto& r : rows) combo->Items().Add(W(r[0]));
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  grid->SetFocus();
  grid->SetRow(2);
  combo->SetItemIndex(1);
  combo->SetDroppedDown(true);
  QApplication::processEvents();
  QWidget* popup = static_cast<QComboBox*>(combo->Widget())->view()->window();
  ASSERT_TRUE(popup->isVisible());
  // The form and the list's own window, composed as the screen shows them.
  TBitmap shot;
  ui::test::GrabWindow(&form, shot);
  EXPECT_TRUE(ui::test::CheckImage(shot, "ui_grid_combo"));
  // The current cell's row is drawn, the fixed row in the button face colour.
  TRect title = grid->CellRect(1, 0);
  EXPECT_EQ(grid->Widget()->grab().toImage().pixelColor(title.Right - 3, title.Top + 3), QColor(0xF0, 0xF0, 0xF0));
}

}  // namespace
