// Combo boxes: the hook before the list drops, the change event, the search.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "UiTestSupport.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace {

std::string W(const char* utf8) { return rtl::Utf8ToCp1250(utf8); }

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

}  // namespace
