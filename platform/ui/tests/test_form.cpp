// A form built from code, driven by simulated input under the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace {

// Czech texts of the tests, written in UTF-8 here and held as code page 1250.

// A print-selection window of the kind the programs have: a dozen controls
// placed absolutely, a main menu and a popup menu.
class TFVybTest : public TForm {
 public:
  TLabel* Label1 = new TLabel(this);
  TEdit* Edit1 = new TEdit(this);
  TKEdit* Edit2 = new TKEdit(this);
  TCheckBox* ChPorost = new TCheckBox(this);
  TGroupBox* GroupBox1 = new TGroupBox(this);
  TRadioButton* RBLheDleDAZ = new TRadioButton(this);
  TRadioButton* RBLheDleObce = new TRadioButton(this);
  TRadioGroup* RadioGroup1 = new TRadioGroup(this);
  TMemo* Memo1 = new TMemo(this);
  TPanel* Panel1 = new TPanel(this);
  TProgressBar* Gauge = new TProgressBar(this);
  TSpeedButton* SpeedButton1 = new TSpeedButton(this);
  TButton* ButOK = new TButton(this);
  TButton* ButStorno = new TButton(this);
  TMainMenu* MainMenu1 = new TMainMenu(this);
  TPopupMenu* PopupMenu1 = new TPopupMenu(this);
  TMenuItem* MiSoubor = new TMenuItem(this);
  TMenuItem* MiUlozit = new TMenuItem(this);
  TMenuItem* PmKopirovat = new TMenuItem(this);
  TMenuItem* PmSep = new TMenuItem(this);
  TMenuItem* PmVlozit = new TMenuItem(this);

  std::vector<std::string> log;

  explicit TFVybTest(TComponent* owner) : TForm(owner) {
    SetName("FVybTest");
    SetCaption(W("Výběr tisku hospodářské knihy"));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBounds(40, 30, 520, 380);
    Font().SetName("MS Sans Serif");
    Font().SetSize(8);
    Font().SetCharset(EASTEUROPE_CHARSET);

    MiSoubor->SetCaption("&Soubor");
    MiUlozit->SetCaption(W("&Uložit"));
    MiUlozit->SetShortCut(ShortCut('S', ssCtrl));
    MainMenu1->Items().Add(MiSoubor);
    MiSoubor->Add(MiUlozit);
    SetMenu(MainMenu1);

    Place(Label1, "Label1", 10, 12, 0, 0);
    Label1->SetCaption(W("Číslo &porostu:"));
    Place(Edit1, "Edit1", 100, 8, 121, 21);
    Place(Edit2, "Edit2", 230, 8, 121, 21);
    Place(ChPorost, "ChPorost", 10, 40, 160, 17);
    ChPorost->SetCaption(W("Tisknout dílčí plochy"));
    Place(GroupBox1, "GroupBox1", 10, 64, 200, 70);
    GroupBox1->SetCaption(W("Hospodářská  evidence"));
    RBLheDleDAZ->SetName("RBLheDleDAZ");
    RBLheDleDAZ->SetParent(GroupBox1);
    RBLheDleDAZ->SetBounds(8, 18, 180, 17);
    RBLheDleDAZ->SetCaption(W("Dle DAZ"));
    RBLheDleObce->SetName("RBLheDleObce");
    RBLheDleObce->SetParent(GroupBox1);
    RBLheDleObce->SetBounds(8, 42, 180, 17);
    RBLheDleObce->SetCaption(W("Dle obce"));
    Place(RadioGroup1, "RadioGroup1", 220, 40, 180, 94);
    RadioGroup1->SetCaption(W("Tisk"));
    RadioGroup1->SetItems({W("Všechny porosty"), W("Jen vybrané"), W("Žádné")});
    Place(Memo1, "Memo1", 10, 142, 390, 80);
    Memo1->Lines().Add(W("Poznámka: řádek první"));
    Place(Panel1, "Panel1", 410, 8, 90, 214);
    Panel1->SetCaption(W("Náhled"));
    Place(Gauge, "Gauge", 10, 230, 390, 16);
    Gauge->SetMax(10);
    Gauge->SetPosition(4);
    Place(SpeedButton1, "SpeedButton1", 410, 230, 90, 22);
    SpeedButton1->SetCaption("Pr");
    SpeedButton1->SetGroupIndex(1);
    SpeedButton1->SetDown(true);
    Place(ButOK, "ButOK", 330, 270, 75, 25);
    ButOK->SetCaption(W("&Provést"));
    ButOK->Default = true;
    Place(ButStorno, "ButStorno", 415, 270, 75, 25);
    ButStorno->SetCaption("Storno");
    ButStorno->Cancel = true;

    PmKopirovat->SetCaption(W("Kopírovat"));
    PmSep->SetCaption("-");
    PmVlozit->SetCaption(W("Vložit"));
    PopupMenu1->Items().Add(PmKopirovat);
    PopupMenu1->Items().Add(PmSep);
    PopupMenu1->Items().Add(PmVlozit);
    Memo1->SetPopupMenu(PopupMenu1);

    Edit1->OnEnter = [this](TObject*) { log.push_back("enter Edit1"); };
    Edit1->OnExit = [this](TObject*) { log.push_back("exit Edit1"); };
    Edit2->OnEnter = [this](TObject*) { log.push_back("enter Edit2"); };
    Edit2->OnExit = [this](TObject*) { log.push_back("exit Edit2"); };
    ButOK->OnClick = [this](TObject*) { log.push_back("click OK"); };
    ButStorno->OnClick = [this](TObject*) { log.push_back("click Storno"); };
  }

  void Place(TControl* c, const char* name, int l, int t, int w, int h) {
    c->SetName(name);
    c->SetParent(this);
    if (w) c->SetBounds(l, t, w, h);
    else c->SetBounds(l, t, c->Width(), c->Height());
  }
};

// Types text as the keyboard would, Czech letters included (QTest's own
// typing knows only ASCII).
void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    int key = ch.isDigit() ? int(Qt::Key_0) + ch.digitValue() : ch.unicode() < 0x80 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
}

struct FormTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TFVybTest(nullptr);
  }
  void TearDown() override {
    delete form;
    QApplication::processEvents();
  }
  void ShowAndActivate() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  }
  QWidget* FocusWidget() { return QApplication::focusWidget(); }
  TFVybTest* form = nullptr;
};

TEST_F(FormTest, ControlsStandWhereTheyArePlacedInTheClientArea) {
  EXPECT_EQ(form->Edit1->Widget()->geometry(), QRect(100, 8, 121, 21));
  EXPECT_EQ(form->RBLheDleObce->Widget()->geometry(), QRect(8, 42, 180, 17));
  EXPECT_EQ(form->RBLheDleObce->Widget()->parentWidget(), form->GroupBox1->Widget());
  // The outer size includes the frame (6 + 25 for a single border) and the menu bar.
  EXPECT_EQ(form->ClientWidth(), 514);
  EXPECT_EQ(form->ClientHeight(), 380 - 25 - 20);
  form->SetClientHeight(300);
  EXPECT_EQ(form->Height(), 345);
  EXPECT_EQ(form->Widget()->height(), 320);
  // The radio group lays its buttons out in its client area.
  EXPECT_EQ(form->RadioGroup1->Buttons(0)->Left(), 8);
  EXPECT_LT(form->RadioGroup1->Buttons(0)->Top(), form->RadioGroup1->Buttons(1)->Top());
}

TEST_F(FormTest, AMenuBarItemWithBreakStartsANewLineOfTheBar) {
  auto* second = new TMenuItem(form);
  second->SetCaption("Druhy");
  auto* third = new TMenuItem(form);
  third->SetCaption("Treti");
  third->Break = true;
  form->MainMenu1->Items().Add(second);
  form->MainMenu1->Items().Add(third);
  ASSERT_EQ(form->MainMenu1->Lines(), 2);
  auto* first = static_cast<QMenuBar*>(form->MainMenu1->LineBar(0));
  auto* next = static_cast<QMenuBar*>(form->MainMenu1->LineBar(1));
  ASSERT_EQ(first->actions().size(), 2);
  EXPECT_EQ(first->actions().at(1), second->QtAction());
  ASSERT_EQ(next->actions().size(), 1);
  EXPECT_EQ(next->actions().at(0), third->QtAction());
  // The client area starts below both lines.
  EXPECT_EQ(form->ClientHeight(), 380 - 25 - 40);
  form->MainMenu1->Items().Remove(third);
  EXPECT_EQ(form->MainMenu1->Lines(), 1);
  delete third;
}

TEST_F(FormTest, CzechTextsReachQtAsUnicode) {
  EXPECT_EQ(form->Widget()->windowTitle(), Q("Výběr tisku hospodářské knihy"));
  // The label shows its accelerator mark as nothing.
  EXPECT_EQ(static_cast<QLabel*>(form->Label1->Widget())->text(), Q("Číslo porostu:"));
  EXPECT_EQ(static_cast<QPushButton*>(form->ButOK->Widget())->text(), Q("&Provést"));
  EXPECT_EQ(static_cast<QCheckBox*>(form->ChPorost->Widget())->text(), Q("Tisknout dílčí plochy"));
  EXPECT_EQ(static_cast<QGroupBox*>(form->GroupBox1->Widget())->title(), Q("Hospodářská  evidence"));
  EXPECT_EQ(static_cast<QTextEdit*>(form->Memo1->Widget())->toPlainText(), Q("Poznámka: řádek první\n"));
  EXPECT_EQ(form->MiUlozit->QtAction()->text(), Q("&Uložit"));
  EXPECT_EQ(form->MiUlozit->QtAction()->shortcut().toString(), QStringLiteral("Ctrl+S"));
  EXPECT_EQ(form->Memo1->Lines().Count(), 1);
  EXPECT_EQ(form->Memo1->Lines().Strings(0), W("Poznámka: řádek první"));
  EXPECT_EQ(form->Memo1->Text(), W("Poznámka: řádek první\r\n"));
}

TEST_F(FormTest, FontsMapToInstalledFamiliesAtNinetySixPixelsPerInch) {
  // The screen font of the windows is Liberation Sans (printed pages keep DejaVu Sans).
  QFontInfo info(form->Edit1->Widget()->font());
  EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(info.pixelSize(), 11);
  form->Edit2->Font().SetName("Arial CE");
  form->Edit2->Font().SetSize(10);
  form->Edit2->Font().SetStyle(fsBold);
  QFontInfo arial(form->Edit2->Widget()->font());
  EXPECT_EQ(arial.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(arial.pixelSize(), 13);
  EXPECT_TRUE(arial.bold());
  EXPECT_FALSE(form->Edit2->ParentFont());
  // The form's font still reaches the controls that take their parent's.
  form->Font().SetName("Courier New");
  EXPECT_EQ(QFontInfo(form->Edit1->Widget()->font()).family(), QStringLiteral("Liberation Mono"));
  EXPECT_EQ(QFontInfo(form->Edit2->Widget()->font()).family(), QStringLiteral("Liberation Sans"));
}

TEST_F(FormTest, TabMovesThroughTheControlsInTabOrderFiringEnterAndExit) {
  form->Edit2->SetTabOrder(0);  // Edit2 first, then Edit1
  ShowAndActivate();
  EXPECT_EQ(form->ActiveControl(), form->Edit2);
  EXPECT_EQ(FocusWidget(), form->Edit2->Widget());
  QTest::keyClick(FocusWidget(), Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), form->Edit1);
  EXPECT_EQ(FocusWidget(), form->Edit1->Widget());
  std::vector<std::string> order;
  for (int i = 0; i < 12; ++i) {
    order.push_back(form->ActiveControl()->Name());
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
  }
  // Containers pass the focus to their controls; labels, panels, gauges and
  // speed buttons take none.
  std::vector<std::string> expected = {"Edit1", "ChPorost", "RBLheDleDAZ", "RBLheDleObce", "", "", "", "Memo1",
                                       "ButOK", "ButStorno", "Edit2", "Edit1"};
  for (int i = 0; i < 3; ++i) expected[4 + i] = form->RadioGroup1->Buttons(i)->Name();
  EXPECT_EQ(order, expected);
  QTest::keyClick(FocusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(form->ActiveControl(), form->Edit1);
  EXPECT_EQ(form->log, (std::vector<std::string>{"enter Edit2", "exit Edit2", "enter Edit1", "exit Edit1",
                                                 "enter Edit2", "exit Edit2", "enter Edit1", "exit Edit1",
                                                 "enter Edit1"}));
}

TEST(ReadingOrder, TabGoesByPositionTopsWithinFourPixelsFormingARow) {
  ui::test::EnsureApplication();
  TForm form;
  form.SetBounds(0, 0, 400, 300);
  auto edit = [](TWinControl* parent, const char* name, int left, int top) {
    auto* e = new TEdit(parent);
    e->SetParent(parent);
    e->SetName(name);
    e->SetBounds(left, top, 60, 21);
    return e;
  };
  // Created in an order that is not the window's reading order.
  edit(&form, "C", 200, 40);
  edit(&form, "A", 10, 12);
  edit(&form, "B", 100, 8);
  edit(&form, "Under", 100, 40)->SetTabStop(false);  // lies under "Box"
  edit(&form, "E", 10, 45);                           // 6 pixels below the row's first top
  edit(&form, "Box", 100, 39);
  edit(&form, "D", 10, 43);
  edit(&form, "Hidden", 300, 40)->SetVisible(false);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 100, 300, 100);
  edit(panel, "InPanel2", 100, 5);
  edit(panel, "InPanel1", 10, 8);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  auto walk = [&](const char* first, int count) {
    form.SetActiveControl(dynamic_cast<TWinControl*>(form.FindControl(first)));
    std::vector<std::string> order;
    for (int i = 0; i < count; ++i) {
      order.push_back(form.ActiveControl()->Name());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return order;
  };
  // Without the switch: the Tab order, which is the order of creation.
  EXPECT_EQ(walk("C", 3), (std::vector<std::string>{"C", "A", "B"}));
  form.TabInReadingOrder = true;
  EXPECT_EQ(walk("A", 10),
            (std::vector<std::string>{"A", "B", "D", "Box", "C", "E", "InPanel1", "InPanel2", "A", "B"}));
  // Back from "D" over the first row to the end of the window.
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(form.ActiveControl()->Name(), "InPanel2");
}

TEST_F(FormTest, FocusMovesToAnotherWindowDoNotFireEnterOrExit) {
  ShowAndActivate();
  form->log.clear();
  TForm other;
  TEdit* e = new TEdit(&other);
  e->SetParent(&other);
  other.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(other.Widget()));
  EXPECT_EQ(QApplication::focusWidget(), e->Widget());
  form->BringToFront();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  EXPECT_EQ(QApplication::focusWidget(), form->Edit1->Widget());
  EXPECT_TRUE(form->log.empty());
}

TEST_F(FormTest, TypingReachesTheEditAsCodePage1250AndKeysCanBeConsumed) {
  ShowAndActivate();
  int changes = 0;
  form->Edit1->OnChange = [&](TObject*) { ++changes; };
  // Digits are dropped; "$" becomes "#".
  form->Edit1->OnKeyPress = [](TObject*, char& key) {
    if (key >= '0' && key <= '9') key = 0;
    if (key == '$') key = '#';
  };
  Type(form->Edit1->Widget(), Q("Ž1e2č$"));
  EXPECT_EQ(form->Edit1->Text(), W("Žeč#"));
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(form->Edit1->Modified);
  // A handler may be detached at run time.
  form->Edit1->OnKeyPress = nullptr;
  QTest::keyClicks(form->Edit1->Widget(), "7");
  EXPECT_EQ(form->Edit1->Text(), W("Žeč#7"));
}

TEST_F(FormTest, KeyDownCarriesWindowsKeyCodesAndTheFormPreviewsKeys) {
  ShowAndActivate();
  std::vector<std::string> seen;
  form->KeyPreview = true;
  form->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
    seen.push_back("form " + std::to_string(key) + "/" + std::to_string(shift));
    if (key == VK_NEXT) key = 0;  // the form takes PageDown for itself
  };
  form->Edit1->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
    seen.push_back("edit " + std::to_string(key) + "/" + std::to_string(shift));
  };
  QTest::keyClick(form->Edit1->Widget(), Qt::Key_PageDown, Qt::ShiftModifier);
  QTest::keyClick(form->Edit1->Widget(), Qt::Key_Delete, Qt::ControlModifier);
  QTest::keyClick(form->Edit1->Widget(), Qt::Key_Down);
  // Shift (16) and Ctrl (17) come down as keys of their own.
  EXPECT_EQ(seen, (std::vector<std::string>{"form 16/1", "edit 16/1", "form 34/1", "form 17/4", "edit 17/4",
                                            "form 46/4", "edit 46/4", "form 40/0", "edit 40/0"}));
}

TEST_F(FormTest, EnterInAKEditMovesOnAndEnterElsewhereClicksTheDefaultButton) {
  ShowAndActivate();
  form->Edit2->SetFocus();
  QTest::keyClick(form->Edit2->Widget(), Qt::Key_Return);
  EXPECT_EQ(form->ActiveControl(), form->ChPorost);
  EXPECT_TRUE(form->log.empty() || form->log.back() != "click OK");
  form->Edit1->SetFocus();
  QTest::keyClick(form->Edit1->Widget(), Qt::Key_Return);
  EXPECT_EQ(form->log.back(), "click OK");
  QTest::keyClick(form->Edit1->Widget(), Qt::Key_Escape);
  EXPECT_EQ(form->log.back(), "click Storno");
}

TEST_F(FormTest, MouseClicksRunTheClickHandlers) {
  ShowAndActivate();
  QTest::mouseClick(form->ButOK->Widget(), Qt::LeftButton);
  EXPECT_EQ(form->log.back(), "click OK");
  EXPECT_EQ(form->ActiveControl(), form->ButOK);  // the click took the focus

  int checks = 0;
  form->ChPorost->OnClick = [&](TObject*) { ++checks; };
  QTest::mouseClick(form->ChPorost->Widget(), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_TRUE(form->ChPorost->Checked());
  form->ChPorost->SetChecked(false);  // from code, as a click would
  EXPECT_EQ(checks, 2);

  int groupClicks = 0;
  form->RadioGroup1->OnClick = [&](TObject*) { ++groupClicks; };
  QTest::mouseClick(form->RadioGroup1->Buttons(2)->Widget(), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  QTest::mouseClick(form->RadioGroup1->Buttons(2)->Widget(), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);  // a checked radio button stays checked
  EXPECT_EQ(groupClicks, 1);
  form->RadioGroup1->SetItemIndex(0);
  EXPECT_TRUE(form->RadioGroup1->Buttons(0)->Checked());
  EXPECT_FALSE(form->RadioGroup1->Buttons(2)->Checked());

  form->RBLheDleDAZ->SetChecked(true);
  QTest::mouseClick(form->RBLheDleObce->Widget(), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_FALSE(form->RBLheDleDAZ->Checked());
  EXPECT_TRUE(form->RBLheDleObce->Checked());

  int panelClicks = 0;
  form->Panel1->OnClick = [&](TObject*) { ++panelClicks; };
  QTest::mouseClick(form->Panel1->Widget(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(panelClicks, 1);
  form->Panel1->OnClick = nullptr;
  QTest::mouseClick(form->Panel1->Widget(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(panelClicks, 1);
}

// A click as the window system gives it clicks once; when the focus move
// of its press shows a modal window (the exit handler of the edit left) and
// the mouse button is let go meanwhile, the window system gives the release
// to no window: the press is the click.
TEST_F(FormTest, AClickWhosePressShowsAModalWindowStillClicks) {
  ShowAndActivate();
  int clicks = 0;
  form->ButOK->OnClick = [&](TObject*) { ++clicks; };
  for (bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "a modal window" : "none");
    form->Edit1->SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveControl(), form->Edit1);
    int shown = 0;
    form->Edit1->OnExit = [&](TObject*) {
      if (!modal) return;
      TForm message(nullptr);
      ui::test::WhenModal([&](TForm* m) {
        ++shown;
        ui::test::ReleaseByUser(form->ButOK);
        m->Close();
      });
      message.ShowModal();
    };
    ui::test::PressByUser(form->ButOK);
    if (!modal) ui::test::ReleaseByUser(form->ButOK);
    QApplication::processEvents();
    EXPECT_EQ(shown, modal ? 1 : 0);
    EXPECT_EQ(clicks, modal ? 2 : 1);
    EXPECT_EQ(form->ActiveControl(), form->ButOK);
    form->Edit1->OnExit = nullptr;
  }
}

TEST_F(FormTest, PopupMenuItemsRunTheirHandlers) {
  ShowAndActivate();
  std::string chosen;
  form->PmVlozit->OnClick = [&](TObject* s) { chosen = static_cast<TMenuItem*>(s)->Caption(); };
  TPoint at = form->Memo1->ClientToScreen({10, 10});
  form->PopupMenu1->Popup(at.X, at.Y);
  QMenu* menu = form->PopupMenu1->Menu();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  EXPECT_EQ(menu->actions().size(), 3);
  EXPECT_TRUE(menu->actions()[1]->isSeparator());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form->PmVlozit->QtAction()).center());
  EXPECT_EQ(chosen, W("Vložit"));
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(FormTest, MainMenuShortcutRunsItsItem) {
  ShowAndActivate();
  int saved = 0;
  form->MiUlozit->OnClick = [&](TObject*) { ++saved; };
  QTest::keyClick(form->Edit1->Widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saved, 1);
  form->MiUlozit->SetEnabled(false);
  QTest::keyClick(form->Edit1->Widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saved, 1);
}

// A modal question built like the system's own.
class TDotaz : public TForm {
 public:
  TLabel* Label1 = new TLabel(this);
  TButton* ButAno = new TButton(this);
  TButton* ButNe = new TButton(this);
  explicit TDotaz(TComponent* owner) : TForm(owner) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption(W("Dotaz na změnu ."));
    SetClientWidth(300);
    SetClientHeight(90);
    Label1->SetParent(this);
    Label1->SetBounds(10, 10, 0, 0);
    Label1->SetCaption(W("Změnit zastoupení?"));
    ButAno->SetParent(this);
    ButAno->SetBounds(60, 50, 75, 25);
    ButAno->SetCaption("&Ano");
    ButAno->ModalResult = rtl::mrYes;
    ButNe->SetParent(this);
    ButNe->SetBounds(160, 50, 75, 25);
    ButNe->SetCaption("&Ne");
    ButNe->ModalResult = rtl::mrNo;
  }
};

TEST_F(FormTest, ShowModalReturnsTheModalResultOfTheClickedButton) {
  TDotaz dlg(nullptr);
  dlg.SetActiveControl(dlg.ButNe);
  bool focusedNe = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.Widget()));
    focusedNe = QApplication::focusWidget() == dlg.ButNe->Widget();
    QTest::mouseClick(dlg.ButAno->Widget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.ShowModal(), rtl::mrYes);
  EXPECT_TRUE(focusedNe);
  EXPECT_FALSE(dlg.Visible());
  EXPECT_FALSE(dlg.Widget()->isVisible());
}

// A window that stays on top shown without taking the keyboard while the
// user types in another: the active window and the focused edit stay, the
// next key lands in the edit; shown again, it stays where it is. It stays
// on top of the program's window it opened over (transient for it), not of
// the whole desktop. Shown again while a modal window is shown, it is not
// raised over it.
TEST_F(FormTest, AWindowShownInactiveTakesNoKeyAndGivesWayToAModalWindow) {
  ShowAndActivate();
  form->SetActiveControl(form->Edit1);
  QTest::keyClicks(QApplication::focusWidget(), "ab");
  TForm protocol;
  protocol.SetFormStyle(TFormStyle::fsStayOnTop);
  TEdit* text = new TEdit(&protocol);
  text->SetParent(&protocol);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    protocol.ShowInactive();
    QApplication::processEvents();
    EXPECT_TRUE(protocol.Widget()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), form->Widget());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1->Widget());
  }
  QTest::keyClicks(QApplication::focusWidget(), "c");
  EXPECT_EQ(form->Edit1->Text(), "abc");
  EXPECT_EQ(text->Text(), "");
  const auto onTop = [&] {
    QWindow* window = protocol.Widget()->windowHandle();
    return window && window->transientParent() == form->Widget()->windowHandle() &&
           !protocol.Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  EXPECT_TRUE(onTop());

  TDotaz question(nullptr);
  QWidget* activeUnderQuestion = nullptr;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(question.Widget()));
    QApplication::processEvents();
    // Shown again meanwhile (a line arriving), it stays under the question.
    protocol.ShowInactive();
    activeUnderQuestion = QApplication::activeWindow();
    QTest::mouseClick(question.ButAno->Widget(), Qt::LeftButton);
  });
  EXPECT_EQ(question.ShowModal(), rtl::mrYes);
  EXPECT_EQ(activeUnderQuestion, question.Widget());
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(onTop());
  EXPECT_TRUE(protocol.Widget()->isVisible());
  EXPECT_EQ(QApplication::activeWindow(), form->Widget());
  EXPECT_EQ(QApplication::focusWidget(), form->Edit1->Widget());

  // The user reading in the window keeps it when it is shown again.
  protocol.BringToFront();
  // (A window counts as active for Qt while the one it is transient for is:
  // wait for the activation itself.)
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == protocol.Widget(); }));
  protocol.ShowInactive();
  EXPECT_EQ(QApplication::activeWindow(), protocol.Widget());
}

// A window that stays on top is of a kind the window system keeps above the
// window it is transient for, whatever its border; the sizeable one keeps its
// frame and its resizing. Back to a normal window, it is a plain window
// transient for none.
TEST_F(FormTest, AWindowThatStaysOnTopIsOfAKindKeptAboveItsParent) {
  ShowAndActivate();
  const struct {
    TFormBorderStyle border;
    bool resizable;
  } cases[] = {{TFormBorderStyle::bsSizeable, true},
               {TFormBorderStyle::bsSingle, false},
               {TFormBorderStyle::bsNone, false},
               {TFormBorderStyle::bsDialog, false},
               {TFormBorderStyle::bsSizeToolWin, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.border));
    TForm window;
    window.SetBorderStyle(c.border);
    window.SetFormStyle(TFormStyle::fsStayOnTop);
    EXPECT_TRUE(ui::test::KeptAboveItsParent(&window));
    window.ShowInactive();
    QApplication::processEvents();
    EXPECT_EQ(ui::test::TransientParent(&window), form);
    EXPECT_EQ(ui::test::ResizableByUser(&window), c.resizable);
    window.SetFormStyle(TFormStyle::fsNormal);
    QApplication::processEvents();
    EXPECT_EQ(ui::test::TransientParent(&window), nullptr);
    if (c.border == TFormBorderStyle::bsSizeable) {
      EXPECT_FALSE(ui::test::KeptAboveItsParent(&window));
      EXPECT_TRUE(ui::test::ResizableByUser(&window));
    }
  }
}

// The window system's resize (the user dragging the frame) goes through
// OnCanResize as one the program makes: the window takes the answer, a
// refusal keeps the size before, and a size the handler sets itself is
// taken as it is, without asking the handler again.
TEST_F(FormTest, TheUsersResizeGoesThroughOnCanResize) {
  TForm window;  // sizeable
  window.SetBounds(10, 10, 500, 350);
  window.Show();
  QApplication::processEvents();
  const int fw = window.FrameWidth(), fh = window.FrameHeight();
  int calls = 0;
  bool refuse = false, setsItself = false;
  window.OnCanResize = [&](TObject*, int& w, int& h, bool& resize) {
    ++calls;
    if (refuse) {
      resize = false;
      return;
    }
    w = std::max(w, 400);
    h = 300;
    if (setsItself) window.SetBounds(window.Left(), window.Top(), w + 10, h);
  };
  struct {
    int width, height;
    bool refuse, setsItself;
    int acceptedWidth, acceptedHeight;
  } cases[] = {{350, 500, false, false, 400, 300},
               {520, 310, false, false, 520, 300},
               {600, 600, true, false, 520, 300},
               {450, 200, false, true, 450, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    refuse = c.refuse;
    setsItself = c.setsItself;
    calls = 0;
    window.Widget()->resize(c.width - fw, c.height - fh);
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(window.Width(), c.acceptedWidth);
    EXPECT_EQ(window.Height(), c.acceptedHeight);
    EXPECT_EQ(window.Widget()->size(), QSize(c.acceptedWidth - fw, c.acceptedHeight - fh));
  }
}

// Maximized, a window whose handler answers another size keeps the window
// system's size and state (the handler is asked, and lays out for its
// answer); restored, it has the size and place it had before.
TEST_F(FormTest, AMaximizedWindowKeepsItsStateAndRestoredItsSizeAndPlaceBefore) {
  TForm window;
  window.SetBounds(40, 30, 500, 350);
  window.Show();
  QApplication::processEvents();
  int asked = 0;
  window.OnCanResize = [&](TObject*, int& w, int& h, bool&) {
    ++asked;
    h = w * 7 / 10;  // a ratio kept
  };
  // The size the window system gives a maximized window.
  TForm plain;
  plain.Show();
  plain.SetWindowState(TWindowState::wsMaximized);
  QApplication::processEvents();
  const QSize maximized = plain.Widget()->size();
  plain.Hide();

  const QRect before = window.Widget()->geometry();
  window.SetWindowState(TWindowState::wsMaximized);
  QApplication::processEvents();
  EXPECT_EQ(window.WindowState(), TWindowState::wsMaximized);
  EXPECT_GE(asked, 1);
  EXPECT_EQ(window.Widget()->size(), maximized);
  EXPECT_EQ(window.Width(), window.Widget()->width() + window.FrameWidth());
  EXPECT_EQ(window.Height(), window.Widget()->height() + window.FrameHeight());
  window.SetWindowState(TWindowState::wsNormal);
  QApplication::processEvents();
  EXPECT_EQ(window.WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(window.Widget()->geometry(), before);
  EXPECT_EQ(window.Width(), 500);
  EXPECT_EQ(window.Height(), 350);
}

TEST_F(FormTest, ClosingAModalWindowCountsAsCancelAndCloseQueryCanRefuse) {
  TDotaz dlg(nullptr);
  int asked = 0;
  dlg.OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
  std::vector<std::string> closes;
  dlg.OnClose = [&](TObject*, TCloseAction&) { closes.push_back("close"); };
  QTimer::singleShot(0, [&] {
    dlg.Widget()->close();  // the window's close box: refused the first time
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(dlg.Widget()->isVisible());
      dlg.Widget()->close();
    });
  });
  EXPECT_EQ(dlg.ShowModal(), rtl::mrCancel);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(closes.size(), 1u);
}

TEST_F(FormTest, AnErrorInAHandlerLeavesTheModalWindowUsable) {
  TDotaz dlg(nullptr);
  dlg.ButNe->OnClick = [](TObject*) { throw Exception(W("Chyba u plošného prvku")); };
  rtl::test::Responder().Expect(rtl::mrOk, W("Chyba u plošného prvku"));
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(dlg.ButNe->Widget(), Qt::LeftButton);
  });
  // The button's modal result was set before the handler failed.
  EXPECT_EQ(dlg.ShowModal(), rtl::mrNo);
}

TEST_F(FormTest, ControlsAreFoundByNameWithoutRegardToCase) {
  EXPECT_EQ(form->FindComponent("edit1"), form->Edit1);
  EXPECT_EQ(form->FindControl("RBLHEDLEOBCE"), form->RBLheDleObce);
  EXPECT_EQ(form->FindComponent("Nic"), nullptr);
  // Labels are no windowed controls.
  EXPECT_EQ(dynamic_cast<TWinControl*>(form->FindComponent("LABEL1")), nullptr);
  EXPECT_NE(dynamic_cast<TWinControl*>(form->FindComponent("chporost")), nullptr);
}

TEST_F(FormTest, ScaleByScalesPositionsSizesAndFonts) {
  form->ScaleBy(3, 2);
  EXPECT_EQ(form->Edit1->BoundsRect(), (TRect{150, 12, 150 + 182, 12 + 32}));
  EXPECT_EQ(form->RBLheDleObce->BoundsRect(), (TRect{12, 63, 12 + 270, 63 + 26}));
  EXPECT_EQ(form->Font().Height(), -17);
  EXPECT_EQ(form->Edit1->Font().Height(), -17);
  EXPECT_EQ(form->Width(), 520);
}

// Laid out at a scale of the design, the result depends on the scale alone:
// many small steps give what one step gives, and the design scale the design
// layout; a control the program moved at a scale keeps that place at that
// scale and follows the others from there.
TEST_F(FormTest, ScaleFromDesignDependsOnTheScaleAlone) {
  const TRect edit = form->Edit1->BoundsRect(), radio = form->RBLheDleObce->BoundsRect();
  const int font = form->Font().Height();
  for (int m = 100; m <= 173; ++m) form->ScaleFromDesign(m, 100);
  const TRect large = form->Edit1->BoundsRect();
  const int largeFont = form->Edit1->Font().Height();
  for (int m = 172; m >= 100; --m) form->ScaleFromDesign(m, 100);
  EXPECT_EQ(form->Edit1->BoundsRect(), edit);
  EXPECT_EQ(form->RBLheDleObce->BoundsRect(), radio);
  EXPECT_EQ(form->Font().Height(), font);
  TFVybTest once(nullptr);
  once.ScaleFromDesign(173, 100);
  EXPECT_EQ(once.Edit1->BoundsRect(), large);
  EXPECT_EQ(once.Edit1->Font().Height(), largeFont);
  // Moved by the program at 3/2: kept there, and at the design scale two thirds of it.
  form->ScaleFromDesign(3, 2);
  form->Edit1->SetLeft(300);
  form->ScaleFromDesign(3, 2);
  EXPECT_EQ(form->Edit1->Left(), 300);
  form->ScaleFromDesign(1, 1);
  EXPECT_EQ(form->Edit1->Left(), 200);
  EXPECT_EQ(form->Edit1->Top(), edit.Top);
  // A further length of a control, rounded halves to even.
  EXPECT_EQ(form->Edit1->ScaleDesignLength(0, 5, 1, 2, TScaleRounding::HalfToEven), 2);
  EXPECT_EQ(form->Edit1->ScaleDesignLength(0, 2, 3, 2, TScaleRounding::HalfToEven), 8);
  EXPECT_EQ(form->Edit1->ScaleDesignLength(0, 8, 1, 1, TScaleRounding::HalfToEven), 5);
}

// A control that takes the window's font and gets a font of its own at a
// small scale (renamed there) keeps the window's design height: at a later
// scale its font is the one a single step there gives.
TEST_F(FormTest, AFontOfItsOwnGivenAtSomeScaleIsScaledFromTheWindowsDesign) {
  TButton* button = new TButton(form);
  button->SetParent(form->Panel1);
  ASSERT_TRUE(button->ParentFont());
  form->Font().SetHeight(-11);
  form->ScaleFromDesign(1, 2);
  button->Font().SetName("Small Fonts");
  ASSERT_FALSE(button->ParentFont());
  form->ScaleFromDesign(3, 2);
  EXPECT_EQ(button->Font().Height(), -17);  // -11 x 3/2, not -9 from the -6 it was given at 1/2
  form->ScaleFromDesign(1, 1);
  EXPECT_EQ(button->Font().Height(), -11);
}

TEST_F(FormTest, AlignedControlsFillTheirParent) {
  TPanel* top = new TPanel(form);
  top->SetParent(form->Panel1);
  top->SetHeight(30);
  top->SetAlign(TAlign::alTop);
  TMemo* rest = new TMemo(form);
  rest->SetParent(form->Panel1);
  rest->SetAlign(TAlign::alClient);
  EXPECT_EQ(top->BoundsRect(), (TRect{1, 1, 89, 31}));
  EXPECT_EQ(rest->BoundsRect(), (TRect{1, 31, 89, 213}));
  form->Panel1->SetHeight(114);
  EXPECT_EQ(rest->BoundsRect(), (TRect{1, 31, 89, 113}));
  top->SetVisible(false);
  EXPECT_EQ(rest->BoundsRect(), (TRect{1, 1, 89, 113}));
}

TEST_F(FormTest, ScreenshotShowsTheFormWithItsCzechCaptions) {
  ShowAndActivate();
  form->Edit1->SetText(W("Šťáva"));
  QApplication::processEvents();
  QImage shot = form->Widget()->grab().toImage();
  EXPECT_EQ(shot.size(), QSize(514, 355));
  TBitmap picture;
  ui::test::GrabWindow(form, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "ui_form"));
  // The panel's area is painted in the button face colour.
  EXPECT_EQ(shot.pixelColor(form->Panel1->Left() + 5, 20 + form->Panel1->Top() + 100), QColor(0xF0, 0xF0, 0xF0));
}

}  // namespace
