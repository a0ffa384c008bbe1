// Every dialog kind through the user-interaction service: the real Qt
// dialogs driven by simulated input, and the components with scripted answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "UiTestSupport.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "print/Printer.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "ui/CommonDialogs.h"
#include "ui/DesktopOpener.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace {


// Runs the real dialogs for the length of a test.
struct RealDialogs : ::testing::Test {
  // The service is one for the whole process: rtl::MessageBox, AskYesNo and the others reach the
  // Qt dialogs through it until TearDown puts the scripted responder back.
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetUserInteraction(&ui::QtDialogs());
  }
  // Without this, tests that run later and script their answers would open real dialogs and wait
  // for a user.
  void TearDown() override { rtl::SetUserInteraction(&rtl::test::Responder()); }
  // Acts on the modal window once it is up.
  void WhenShown(std::function<void(QWidget*)> act) {
    // The dialog call blocks the test, so the action has to be scheduled before it; the timer then
    // fires inside the dialog's own event loop. That is why each test calls WhenShown first and
    // opens the dialog afterwards.
    QTimer::singleShot(0, [act] {
      QWidget* w = nullptr;
      // Up to 100 waits of 10 ms give the window about a second to appear. A failed ASSERT here
      // leaves this callback, not the test.
      for (int i = 0; i < 100 && !(w = QApplication::activeModalWidget()); ++i) QTest::qWait(10);
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      // Should the test fail to answer, the dialog closes itself rather than hang.
      QTimer::singleShot(3000, w, [w] {
        // The window is the timer's context object, so the timer dies with it; the check covers a
        // dialog that was answered but is hidden rather than deleted.
        if (w->isVisible()) w->close();
      });
      act(w);
    });
  }
};

// Compares the whole text with its mnemonic mark, so "&Ne" finds the button and "Ne" does not.
// Hidden buttons are passed over, and the result is null when nothing matches; callers that click
// the result directly rely on the button being there.
QAbstractButton* ButtonWithText(QWidget* w, const QString& text) {
  for (auto* b : w->findChildren<QAbstractButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

TEST_F(RealDialogs, PrinterSetupOffersThePrintersFileAndOrientation) {
  rtl::DialogRequest request;
  request.kind = rtl::DialogRequest::Kind::PrinterSetup;
  request.Caption = request.Text = W("Nastavení tisku");
  request.Choices = {"PDF", W("Tiskárna v kanceláři")};
  // The second printer is preselected, so that the change to index 0 below shows in the answer.
  request.ChoiceIndex = 1;
  request.FileName = "/tmp/a.pdf";
  request.Buttons = {rtl::mrOk, rtl::mrCancel};
  // Filled in while the dialog is up and checked after AskFor has returned; the other tests carry
  // values out of their dialogs in the same way.
  int printers = 0;
  WhenShown([&](QWidget* w) {
    // The boxes are told apart by their order: first the printers, then the orientation, where
    // index 1 is landscape.
    auto boxes = w->findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 2);
    printers = boxes[0]->count();
    EXPECT_EQ(boxes[0]->currentIndex(), 1);
    boxes[0]->setCurrentIndex(0);
    boxes[1]->setCurrentIndex(1);
    auto* file = w->findChild<QLineEdit*>();
    ASSERT_NE(file, nullptr);
    file->setText(QStringLiteral("/tmp/b.pdf"));
    ButtonWithText(w, QStringLiteral("OK"))->click();
  });
  rtl::DialogAnswer answer;
  // The result is the button; what was chosen in the fields comes back in the answer, here with
  // all three values different from the request.
  EXPECT_EQ(rtl::UserInteraction().AskFor(request, answer), rtl::mrOk);
  EXPECT_EQ(printers, 2);
  EXPECT_EQ(answer.ChoiceIndex, 0);
  EXPECT_TRUE(answer.Landscape);
  EXPECT_EQ(answer.FileName, "/tmp/b.pdf");
}

// The printer set-up and the search dialog are laid out by their fields,
// which alone would make them narrower than their titles: each is as wide as
// its title bar needs, and Escape closes it as "Storno".
TEST_F(RealDialogs, TheFieldDialogsShowTheirTitlesWholeAndEscapeCancelsThem) {
  struct Case {
    rtl::DialogRequest::Kind kind;
    const char* title;
  } cases[] = {
      {rtl::DialogRequest::Kind::PrinterSetup, "Nastavení tisku"},
      {rtl::DialogRequest::Kind::Find, "Najít"},
  };
  // Both kinds run through the same steps, and SCOPED_TRACE names the title in a failure message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    rtl::DialogRequest request;
    request.kind = c.kind;
    request.Caption = request.Text = W(c.title);
    request.Choices = {"PDF"};
    request.Buttons = {rtl::mrOk, rtl::mrCancel};
    int width = 0;
    QString title;
    WhenShown([&](QWidget* w) {
      // Width and title are read before Escape ends the dialog, as the window need not exist once
      // AskFor has returned.
      width = w->width();
      title = w->windowTitle();
      QTest::keyClick(w, Qt::Key_Escape);
    });
    rtl::DialogAnswer answer;
    EXPECT_EQ(rtl::UserInteraction().AskFor(request, answer), rtl::mrCancel);
    EXPECT_EQ(title, Q(c.title));
    EXPECT_GE(width, ui::TitleBarWidth(W(c.title)));
  }
}

TEST_F(RealDialogs, MessageBoxShowsTextIconAndCzechButtons) {
  QString text, title;
  // Starts with a value the box must not have, so the check for Question holds only if the icon
  // was really read.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    // The buttons are looked up by their Czech captions, so a box with Qt's English ones fails
    // here before anything is clicked.
    QAbstractButton* no = ButtonWithText(box, Q("&Ne"));
    ASSERT_NE(no, nullptr);
    ASSERT_NE(ButtonWithText(box, QStringLiteral("Storno")), nullptr);
    QTest::mouseClick(no, Qt::LeftButton);
  });
  int res = rtl::MessageBox(W("Obsah souboru byl změněn ... uložit?"), W("Protokol"), rtl::MB_YESNOCANCEL | rtl::MB_ICONQUESTION);
  // The click on "&Ne" has to come back as the Windows-style IDNO, not as a Qt button value.
  EXPECT_EQ(res, rtl::IDNO);
  EXPECT_EQ(text, Q("Obsah souboru byl změněn ... uložit?"));
  EXPECT_EQ(title, Q("Protokol"));
  EXPECT_EQ(icon, QMessageBox::Question);
}

// Words of a unit or a file name that look like markup are shown as written.
TEST_F(RealDialogs, MessageBoxShowsItsTextAsPlainText) {
  QString text;
  // Qt's default is AutoText, which would take the <b> in the message for markup and show the word
  // bold without its tags; text() alone would not reveal that, so the format is checked as well.
  Qt::TextFormat format = Qt::AutoText;
  WhenShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    format = box->textFormat();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  rtl::MessageBox(W("Uložení <b>oddělení</b> 3 se nezdařilo"), "", rtl::MB_OK);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, Q("Uložení <b>oddělení</b> 3 se nezdařilo"));
}

// The boxes of MessageDlg are titled in Czech by their kind, a box of no
// kind by the program's title; the title reaches the window as the user reads it.
TEST_F(RealDialogs, MessageDlgTitlesItsBoxInCzech) {
  QString title;
  WhenShown([&](QWidget* w) {
    title = w->windowTitle();
    QTest::mouseClick(ButtonWithText(w, Q("&Ne")), Qt::LeftButton);
  });
  EXPECT_EQ(rtl::MessageDlg(W("Text scriptu byl modifikován ... chcete jej uložit do souboru ?"),
                            rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo),
            rtl::mrNo);
  EXPECT_EQ(title, Q("Potvrzení"));

  // From here on the boxes are not shown: the scripted responder answers them, and the caption is
  // read from the recorded request.
  auto& r = rtl::test::Responder();
  rtl::SetUserInteraction(&r);
  // The title belongs to the shared application object, so it is kept and put back after the loop.
  const std::string program = Application().Title;
  Application().Title = "Silvarex";
  const struct {
    rtl::MsgDlgType type;
    const char* caption;
  } kinds[] = {{rtl::MsgDlgType::Warning, "Varování"},
               {rtl::MsgDlgType::Error, "Chyba"},
               {rtl::MsgDlgType::Information, "Informace"},
               {rtl::MsgDlgType::Confirmation, "Potvrzení"},
               {rtl::MsgDlgType::Custom, "Silvarex"}};
  for (const auto& k : kinds) {
    // One answer is queued for each box, found by the message text; AllAnswered() after the loop
    // confirms that none was left over.
    r.Expect(rtl::mrOk, W("zpráva"));
    rtl::MessageDlg(W("zpráva"), k.type, rtl::mbOK);
    EXPECT_EQ(r.Requests.back().Caption, W(k.caption));
  }
  Application().Title = program;
  EXPECT_TRUE(r.AllAnswered());
}

// The box has no cancel button, so Escape has to give the one answer there is: IDOK, not IDCANCEL.
TEST_F(RealDialogs, EscapeInAnOkBoxAnswersOk) {
  WhenShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(rtl::MessageBox(W("Chyba při čtení elementu: X"), "", rtl::MB_OK | rtl::MB_ICONERROR), rtl::IDOK);
}

// The positive path of AskYesNo; the next test covers closing the window, which has to count as a
// no.
TEST_F(RealDialogs, YesNoDialogAnswersYes) {
  WhenShown([](QWidget* w) { QTest::mouseClick(ButtonWithText(w, Q("&Ano")), Qt::LeftButton); });
  EXPECT_TRUE(rtl::AskYesNo(W("Text scriptu byl modifikován ... chcete jej uložit do souboru ?")));
}

TEST_F(RealDialogs, YesNoQuestionShowsItsTextInABoxAndClosingAnswersNo) {
  QSize client;
  std::string memoText;
  bool bold = false;
  WhenShown([&](QWidget* w) {
    client = w->size();
    // This question is a TForm, not a QMessageBox, so the control is recovered from its widget and
    // its parts are found by name.
    TForm* form = dynamic_cast<TForm*>(TControl::FromWidget(w));
    ASSERT_NE(form, nullptr);
    auto* memo = dynamic_cast<TMemo*>(form->FindControl("Memo"));
    ASSERT_NE(memo, nullptr);
    memoText = memo->Lines().Text();
    // The style is a set of flags; the mask picks out bold whatever else is set.
    bold = memo->Font().Style() & fsBold;
    EXPECT_NE(ButtonWithText(w, Q("&Ne")), nullptr);
    w->close();
  });
  EXPECT_FALSE(rtl::AskYesNo(W("Smazat oddělení ?")));
  // QWidget::size() leaves out the window frame, so 310 by 175 is the client area.
  EXPECT_EQ(client, QSize(310, 175));
  // Trimmed, so that a line break the memo puts after its last line does not count as a
  // difference.
  EXPECT_EQ(rtl::Trim(memoText), W("Smazat oddělení ?"));
  EXPECT_TRUE(bold);
}

TEST_F(RealDialogs, LoginShowsThePasswordAsTyped) {
  // Starts as the hidden mode, so the check for Normal passes only if the field was reached and
  // read.
  QLineEdit::EchoMode echo = QLineEdit::Password;
  QString title;
  WhenShown([&](QWidget* w) {
    title = w->windowTitle();
    TForm* form = dynamic_cast<TForm*>(TControl::FromWidget(w));
    ASSERT_NE(form, nullptr);
    auto* password = dynamic_cast<TEdit*>(form->FindControl("EPassword"));
    ASSERT_NE(password, nullptr);
    // The cast is unchecked: it relies on a TEdit being built on a QLineEdit.
    echo = static_cast<QLineEdit*>(password->Widget())->echoMode();
    password->SetText("tajne");
    EXPECT_TRUE(dynamic_cast<TLabel*>(form->FindControl("Label3"))->Font().Style() & fsBold);
    QTest::mouseClick(ButtonWithText(w, QStringLiteral("OK")), Qt::LeftButton);
  });
  // The data goes both ways: alias and user name are given and come back unchanged, while the
  // password is filled in from the field.
  ui::LoginData data{"LHP", "lhp", ""};
  ASSERT_TRUE(ui::LoginDialog(W("Vyběr database LHP :"), data));
  EXPECT_EQ(title, Q("Vyběr database LHP :"));
  EXPECT_EQ(echo, QLineEdit::Normal);
  EXPECT_EQ(data.Alias, "LHP");
  EXPECT_EQ(data.UserName, "lhp");
  EXPECT_EQ(data.Password, "tajne");
}

TEST_F(RealDialogs, QuestionWithThreeLinesAndTheForAllButtons) {
  std::vector<QString> lines;
  // Yes is expected to have the focus though the call names no default button.
  bool yesFocused = false;
  WhenShown([&](QWidget* w) {
    TForm* form = dynamic_cast<TForm*>(TControl::FromWidget(w));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->windowTitle(), Q("Dotaz na výpočet kubíků těžby ."));
    for (const char* name : {"Label1", "Label2", "Label3"})
      lines.push_back(static_cast<QLabel*>(static_cast<TControl*>(form->FindControl(name))->Widget())->text());
    yesFocused = QApplication::focusWidget() == ButtonWithText(w, Q("&Ano"));
    // "A&no všem" is the yes for all further questions and answers mrYesToAll, apart from the
    // plain "&Ano", which has the focus.
    QTest::mouseClick(ButtonWithText(w, Q("A&no všem")), Qt::LeftButton);
  });
  // The last argument asks for the for-all buttons; the question test further down passes false
  // and gets a plain yes or no.
  int res = rtl::AskQuestion3(W("Dotaz na výpočet kubíků těžby ."), W("V etáži 1a01 chybí zásoba."), W("Dopočítat?"), "", true);
  EXPECT_EQ(res, rtl::mrYesToAll);
  // The unused third line still has its label, with no text, so three entries are compared.
  EXPECT_EQ(lines, (std::vector<QString>{Q("V etáži 1a01 chybí zásoba."), Q("Dopočítat?"), QString()}));
  EXPECT_TRUE(yesFocused);
}

TEST_F(RealDialogs, QuestionPlacedByTheCallerWithARenamedButtonAndClosedAnswersCancel) {
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Question3;
  r.Caption = "Dotaz";
  r.Lines[0] = "a";
  // The third line is given a text on purpose: HideLine3 has to hide the label even when there is
  // something to show.
  r.Lines[2] = "hidden";
  r.HideLine3 = true;
  r.Buttons = {rtl::mrYes, rtl::mrNo, rtl::mrAbort};
  // Captions go with the buttons by position: the third one renames mrAbort, while the No button
  // is still found as "&Ne" below.
  r.ButtonCaptions = {"", "", W("ukončit")};
  // The default decides which button gets the focus. It is not the answer for a closed window,
  // which is mrCancel here although no such button is offered.
  r.DefaultResult = rtl::mrNo;
  r.Left = 10;
  r.Width = 620;
  QRect geometry;
  int clientWidth = 0;
  bool renamed = false, line3Hidden = false, noFocused = false;
  WhenShown([&](QWidget* w) {
    // frameGeometry() includes the frame and is compared with Left, while width() leaves the frame
    // out: an outer width of 620 gives 614 inside.
    geometry = w->frameGeometry();
    clientWidth = w->width();
    renamed = ButtonWithText(w, Q("ukončit")) != nullptr;
    TForm* form = dynamic_cast<TForm*>(TControl::FromWidget(w));
    line3Hidden = !static_cast<TControl*>(form->FindControl("Label3"))->Visible();
    noFocused = QApplication::focusWidget() == ButtonWithText(w, Q("&Ne"));
    w->close();
  });
  EXPECT_EQ(rtl::UserInteraction().Ask(r), rtl::mrCancel);
  EXPECT_EQ(geometry.x(), 10);
  EXPECT_EQ(clientWidth, 620 - 6);  // Width is the outer width; a dialog frame takes 6
  EXPECT_TRUE(renamed);
  EXPECT_TRUE(line3Hidden);
  EXPECT_TRUE(noFocused);
}

// Closed without a button, by its close box (as Alt+F4 and the window
// manager close it) or by Escape, the question answers mrCancel, which the
// system's own question reads as no.
TEST_F(RealDialogs, QuestionClosedByItsCloseBoxOrEscapeAnswersCancel) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    rtl::DialogRequest r;
    r.kind = rtl::DialogRequest::Kind::Question3;
    r.Caption = W("Dotaz na uložení.");
    r.Lines[0] = W("V oddělení 1 byly provedeny změny.");
    r.Buttons = {rtl::mrYes, rtl::mrNo};
    r.DefaultResult = rtl::mrYes;
    auto close = [escape](QWidget* w) {
      // Escape goes to the focused widget, as a user's key would, so it also has to get past a
      // button that holds the focus.
      if (escape) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      else w->close();
    };
    WhenShown(close);
    EXPECT_EQ(rtl::UserInteraction().Ask(r), rtl::mrCancel);
    // WhenShown serves a single dialog, so it is scheduled again for the second question.
    WhenShown(close);
    // The same closing, seen through AskQuestion3: the mrCancel of the dialog has become mrNo for
    // its caller.
    EXPECT_EQ(rtl::AskQuestion3(r.Caption, r.Lines[0], "", "", false), rtl::mrNo);
  }
}

TEST_F(RealDialogs, SaveDialogReturnsTheChosenFileWithTheDefaultExtension) {
  rtl::test::TempDir dir;
  TSaveDialog save;
  save.Title = W("Uložení protokolu do souboru");
  save.Filter = W("textový soubor (*.TXT)|*.txt|RTF soubor (RTF)|*.rtf");
  // The index counts from 1, so 2 is the RTF pair, which has to be the one selected when the
  // dialog opens.
  save.FilterIndex = 2;
  save.DefaultExt = "RTF";
  save.InitialDir = dir.Path();
  QStringList filters;
  WhenShown([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    // Qt wants description and pattern in one string, so "RTF soubor (RTF)|*.rtf" becomes "RTF
    // soubor (RTF) (*.rtf)"; parentheses already in the description stay.
    filters = dlg->nameFilters();
    EXPECT_EQ(dlg->selectedNameFilter(), Q("RTF soubor (RTF) (*.rtf)"));
    // absolutePath() has no slash at its end while the folder of the test has one, hence the added
    // "/".
    EXPECT_EQ(dlg->directory().absolutePath() + "/", QString::fromStdString(dir.Path()));
    // This is the object name inside Qt's own file dialog; a native dialog of the platform would
    // have no such child.
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, "protokol");
    QTest::keyClick(name, Qt::Key_Return);
    // If Return did not accept the name, the dialog is rejected, so that Execute() fails at once
    // instead of waiting for the timeout.
    if (dlg->isVisible()) static_cast<QDialog*>(dlg)->reject();
  });
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(filters, (QStringList{Q("textový soubor (*.TXT) (*.txt)"), Q("RTF soubor (RTF) (*.rtf)")}));
  // The extension is added as DefaultExt spells it: "protokol" becomes "protokol.RTF", not the
  // lower-case form of the filter.
  EXPECT_EQ(save.FileName, dir.File("protokol.RTF"));
  EXPECT_EQ(save.FilterIndex, 2);
}

// Qt's own file dialog speaks Czech (the translation Qt keeps in its
// translations folder, loaded whatever the locale): the PDF file question of
// the printouts shows Czech buttons and labels.
TEST_F(RealDialogs, TheFileDialogSpeaksCzech) {
  rtl::test::TempDir dir;
  rtl::DialogRequest request;
  request.kind = rtl::DialogRequest::Kind::SaveFile;
  request.Caption = W("Uložit tisk do souboru PDF");
  request.Filter = W("Soubory PDF (*.pdf)|*.pdf");
  request.InitialDir = dir.Path();
  QStringList buttons, labels;
  WhenShown([&](QWidget* w) {
    // Collects what is visible; hidden buttons and labels of the dialog would upset the exact list
    // of labels compared below.
    for (auto* b : w->findChildren<QPushButton*>())
      if (b->isVisible()) buttons << b->text();
    for (auto* l : w->findChildren<QLabel*>())
      if (l->isVisible()) labels << l->text();
    // Rejecting writes no file and gives mrCancel; this test is about the texts.
    static_cast<QDialog*>(w)->reject();
  });
  rtl::DialogAnswer answer;
  EXPECT_EQ(rtl::UserInteraction().AskFor(request, answer), rtl::mrCancel);
  // The captions that were found are printed on failure, which tells a missing translation from a
  // different wording.
  EXPECT_TRUE(buttons.contains(Q("&Uložit"))) << buttons.join('|').toStdString();
  EXPECT_TRUE(buttons.contains(Q("Zrušit"))) << buttons.join('|').toStdString();
  EXPECT_EQ(labels, (QStringList{Q("Hledat v:"), Q("Název &souboru:"), Q("Soubory typu:")}));
}

TEST_F(RealDialogs, FileDialogOffersTheFoldersOfItsHistoryMostRecentFirst) {
  rtl::test::TempDir dir;
  TOpenDialog open;
  open.InitialDir = dir.Path();
  // Oldest first; a folder named twice is offered once, a bare name not at all.
  open.HistoryList = {"/data/a/x.oil", W("/data/lesní/y.oil"), "/data/a/z.oil", "bare.oil", "/top.oil"};
  QStringList history;
  WhenShown([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    // Read while the dialog is open. From the newest entry back, /top.oil gives "/", bare.oil
    // gives nothing, z.oil gives /data/a, y.oil gives /data/lesní, and x.oil gives /data/a again,
    // which is left out.
    history = dlg->history();
    dlg->reject();
  });
  EXPECT_FALSE(open.Execute());
  // The dialog adds the folder it shows after them.
  EXPECT_EQ(history.mid(0, 3), (QStringList{"/", "/data/a", Q("/data/lesní")}));
}

// The components with the scripted responder of the tests.
struct ScriptedDialogs : ::testing::Test {
  // Prepares the application and nothing else; the answers come from the shared Responder(), which
  // RealDialogs puts back after each of its tests.
  void SetUp() override { ui::test::EnsureApplication(); }
};

TEST_F(ScriptedDialogs, OpenAndSaveDialogsRememberTheLastFolder) {
  auto& r = rtl::test::Responder();
  rtl::DialogAnswer chosen;
  chosen.Files = {"/data/lhc/protokol"};
  chosen.FilterIndex = 1;
  // An expectation holds the result, a text to recognise the dialog by, and the answer. The text
  // may be a part: "Uložení protokolu" stands for the longer title set below.
  r.Expect(rtl::mrOk, W("Uložení protokolu"), chosen);
  TSaveDialog save;
  save.Title = W("Uložení protokolu do souboru");
  save.DefaultExt = "TXT";
  save.Options |= ofOverwritePrompt;
  ASSERT_TRUE(save.Execute());
  // The answer has no extension, so Execute() adds the default one; the folder of the chosen file
  // becomes InitialDir for the next time.
  EXPECT_EQ(save.FileName, "/data/lhc/protokol.TXT");
  EXPECT_EQ(save.InitialDir, "/data/lhc");
  EXPECT_TRUE(r.Requests.back().OverwritePrompt);

  // A cancelled dialog must keep the earlier choice: the request starts in the remembered folder,
  // and the file name stays as it was.
  r.Expect(rtl::mrCancel, W("Uložení protokolu"));
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(r.Requests.back().InitialDir, "/data/lhc");
  EXPECT_EQ(save.FileName, "/data/lhc/protokol.TXT");

  // The history goes with the request as it is, oldest first.
  save.HistoryList = {"/a/1.txt", "/b/2.txt"};
  r.Expect(rtl::mrCancel, W("Uložení protokolu"));
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(r.Requests.back().History, save.HistoryList);

  TOpenDialog open;
  open.Filter = "Text, RTF|*.txt;*.rtf";
  rtl::DialogAnswer two;
  two.Files = {"/d/a.txt", "/d/b.rtf"};
  // No title is set on this dialog, so it has to be recognised by its default caption, "Otevřít".
  r.Expect(rtl::mrOk, W("Otevřít"), two);
  open.Options |= ofAllowMultiSelect;
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.Files.size(), 2u);
  // The filter is passed on unsplit; the comma in the description and the semicolon between the
  // patterns are left as they are.
  EXPECT_EQ(r.Requests.back().Filter, "Text, RTF|*.txt;*.rtf");
  EXPECT_TRUE(r.Requests.back().MultiSelect);
}

TEST_F(ScriptedDialogs, FontFindFolderAndLoginAnswers) {
  auto& r = rtl::test::Responder();
  rtl::DialogAnswer font;
  font.FontName = "Courier New";
  font.FontSize = 10;
  font.FontStyle = fsBold;
  r.Expect(rtl::mrOk, W("Písmo"), font);
  TFontDialog fd;
  // The font set here goes out with the request as the starting choice and is replaced by the one
  // in the answer.
  fd.Font().SetName("Arial CE");
  ASSERT_TRUE(fd.Execute());
  EXPECT_EQ(r.Requests.back().FontName, "Arial CE");
  EXPECT_EQ(fd.Font().Name(), "Courier New");
  EXPECT_EQ(fd.Font().Size(), 10);

  rtl::DialogAnswer find;
  find.Text = W("porost");
  find.MatchCase = true;
  r.Expect(rtl::mrOk, W("Najít"), find);
  TFindDialog fnd;
  std::string found;
  // The sender is the dialog itself, and FindText already holds the answer when the handler runs.
  fnd.OnFind = [&](TObject* s) { found = static_cast<TFindDialog*>(s)->FindText; };
  ASSERT_TRUE(fnd.Execute());
  EXPECT_EQ(found, W("porost"));
  // The whole set of flags is compared: match case comes from the answer, while frDown is present
  // without the test setting it.
  EXPECT_EQ(fnd.Options, uint32_t(frDown | frMatchCase));

  rtl::DialogAnswer folder;
  folder.Files = {"/data/silvarex"};
  r.Expect(rtl::mrOk, W("Vyhledej adresář dat silvarexu."), folder);
  std::string dir;
  ASSERT_TRUE(ui::SelectDirectory(W("Vyhledej adresář dat silvarexu."), "/", dir));
  // The folder comes back through the reference argument, taken from the answer's Files as a file
  // name would be.
  EXPECT_EQ(dir, "/data/silvarex");

  rtl::DialogAnswer login;
  login.UserName = "lhp";
  login.Password = "heslo";
  r.Expect(rtl::mrOk, W("Vyběr database LHP"), login);
  // The alias is not part of the scripted answer, so it has to survive the call, while the
  // password is taken over.
  ui::LoginData data{"LHP", "", ""};
  ASSERT_TRUE(ui::LoginDialog(W("Vyběr database LHP :"), data));
  EXPECT_EQ(data.Alias, "LHP");
  EXPECT_EQ(data.Password, "heslo");
}

TEST_F(ScriptedDialogs, PrinterSetupSetsTheSharedPrinter) {
  TPrinter& printer = Printer();
  // The printer is shared by the whole process. The settings are copied here, and the file name is
  // kept beside them, so that both can be put back at the end.
  const TPrinterSettings kept = printer.Settings();
  const std::string keptName = printer.FileName;
  auto& r = rtl::test::Responder();
  rtl::DialogAnswer chosen;
  chosen.ChoiceIndex = 0;
  chosen.Landscape = true;
  chosen.FileName = "/tmp/kniha.pdf";
  r.Expect(rtl::mrOk, W("Nastavení tisku"), chosen);
  TPrinterSetupDialog setup;
  ASSERT_TRUE(setup.Execute());
  EXPECT_EQ(r.Requests.back().Choices, printer.Printers());
  // The dialog opens with the printer's present orientation, so this relies on the shared printer
  // being in portrait when the test begins.
  EXPECT_FALSE(r.Requests.back().Landscape);
  EXPECT_EQ(printer.Orientation(), poLandscape);
  EXPECT_EQ(printer.FileName, "/tmp/kniha.pdf");
  // Storno changes nothing.
  r.Expect(rtl::mrCancel, W("Nastavení tisku"), rtl::DialogAnswer{});
  EXPECT_FALSE(setup.Execute());
  // Still landscape from the first run: the empty answer that comes with the cancel must not be
  // copied to the printer.
  EXPECT_EQ(printer.Orientation(), poLandscape);
  printer.SetSettings(kept);
  printer.FileName = keptName;
}

// A PDF file the printer could not write (its folder missing, or a file
// where the folder should be): the user is told, naming the folder, and the
// dialog comes again with what the user gave, until the name is one a job
// can write or the user cancels.
TEST_F(ScriptedDialogs, PrinterSetupTellsAPdfFolderThatTakesNoFileAndAsksAgain) {
  TPrinter& printer = Printer();
  const TPrinterSettings kept = printer.Settings();
  const std::string keptName = printer.FileName;
  rtl::test::TempDir dir;
  // An ordinary file, used in the second case as if it were a folder: the path exists but can hold
  // nothing.
  dir.Write("soubor.txt", "x");
  // The slash at the end is taken off so that "/chybi" and "/soubor.txt" can be joined on to form
  // the exact messages.
  const std::string folder = rtl::ExcludeTrailingPathDelimiter(dir.Path());
  struct Case {
    std::string file;
    std::string told;
  } cases[] = {
      {dir.File("chybi/kniha.pdf"), W("Adresář \"") + folder + W("/chybi\" neexistuje")},
      {dir.File("soubor.txt/kniha.pdf"), W("Do adresáře \"") + folder + W("/soubor.txt\" nelze zapisovat")},
  };
  auto& r = rtl::test::Responder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each refused name is tried with both endings: the user gives up, or gives a name that works.
    for (bool thenCancel : {true, false}) {
      // Clears the record of the round before, so that the three requests counted below belong to
      // this round.
      r.Clear();
      // Starts from an empty name, so that a refused name left behind after a cancel would be
      // noticed.
      printer.FileName.clear();
      rtl::DialogAnswer refused;
      refused.ChoiceIndex = 0;
      refused.Landscape = true;
      refused.FileName = c.file;
      // The order of the three expectations is the course of the talk: the set-up with the bad
      // name, the message naming the folder, then the set-up again.
      r.Expect(rtl::mrOk, W("Nastavení tisku"), refused);
      r.Expect(rtl::mrOk, c.told);
      rtl::DialogAnswer good = refused;
      good.FileName = dir.File("kniha.pdf");
      if (thenCancel)
        r.Expect(rtl::mrCancel, W("Nastavení tisku"), rtl::DialogAnswer{});
      else
        r.Expect(rtl::mrOk, W("Nastavení tisku"), good);
      TPrinterSetupDialog setup;
      EXPECT_EQ(setup.Execute(), !thenCancel);
      EXPECT_TRUE(r.AllAnswered());
      // Asked again with the name and the orientation the user gave.
      ASSERT_EQ(r.Requests.size(), 3u);
      // Request 0 is the first set-up, 1 the message and 2 the repeated set-up, which has to start
      // from the refused values rather than the printer's own.
      EXPECT_EQ(r.Requests[2].FileName, c.file);
      EXPECT_TRUE(r.Requests[2].Landscape);
      // The refused name never stays on the printer: after a cancel the name is still empty, after
      // a good answer it is the good one.
      EXPECT_EQ(printer.FileName, thenCancel ? std::string() : dir.File("kniha.pdf"));
    }
  }
  printer.SetSettings(kept);
  printer.FileName = keptName;
}

TEST_F(ScriptedDialogs, AnUnscriptedDialogIsReportedWithItsText) {
  // A responder of its own with nothing queued, so each dialog here is unexpected and the shared
  // one records none of them.
  rtl::TScriptedResponder local;
  std::vector<std::string> unexpected;
  local.OnUnexpected = [&](const std::string& t) { unexpected.push_back(t); };
  rtl::SetUserInteraction(&local);
  TSaveDialog save;
  save.Title = W("Uložení protokolu do souboru");
  EXPECT_FALSE(save.Execute());
  TFindDialog find;
  EXPECT_FALSE(find.Execute());
  // Asked for the text it reports: with "&& false" the check holds whatever the answer is.
  EXPECT_FALSE(rtl::AskYesNo(W("Opravdu ukončit aplikaci ?")) && false);
  // The service holds a pointer to a local object, so the shared responder has to be back before
  // the test ends; this fixture has no TearDown to do it.
  rtl::SetUserInteraction(&rtl::test::Responder());
  // The reported text is the title for the save dialog, the default caption for the search, and
  // the question itself for the yes or no.
  EXPECT_EQ(unexpected, (std::vector<std::string>{W("Uložení protokolu do souboru"), W("Najít"),
                                                  W("Opravdu ukončit aplikaci ?")}));
}

// The desktop's opener: a workbook whose type the desktop associates with no
// program is not taken, though xdg-open is there to be started; with a
// program associated it is handed on. The desktop's tools stand in as
// scripts that record their calls.
TEST_F(ScriptedDialogs, TheDesktopTakesADocumentOnlyWhenAProgramIsAssociatedWithItsType) {
  rtl::test::TempDir dir;
  const std::string book = dir.File("sestava.xlsx");
  ASSERT_TRUE(rtl::WriteFileBytes(book, "PK"));
  const std::string calls = dir.File("volani.txt");
  // Writes an executable shell script into the test's folder. When called, it adds its name and
  // arguments as a line to the log and then runs the given body.
  auto script = [&](const std::string& name, const std::string& body) {
    ASSERT_TRUE(rtl::WriteFileBytes(dir.File(name), "#!/bin/sh\necho \"" + name + " $*\" >> '" + calls + "'\n" + body));
    std::filesystem::permissions(dir.File(name), std::filesystem::perms::owner_all);
  };
  script("xdg-open", "exit 0\n");
  const QByteArray path = qgetenv("PATH");
  // The test's folder comes first in PATH, so the scripts are found before installed tools of the
  // same name.
  qputenv("PATH", QByteArray(dir.Path().c_str()) + ":" + path);
  // Puts PATH back however the test is left. Declared after dir, it is destroyed before it, so
  // PATH no longer names the folder when that is removed.
  struct Restore {
    QByteArray path;
    ~Restore() { qputenv("PATH", path); }
  } restore{path};

  script("xdg-mime", "exit 0\n");  // nothing associated: no answer
  EXPECT_FALSE(ui::OpenWithDesktop(book));
  std::string said;
  rtl::ReadFileBytes(calls, said);
  // The log shows that the question was put with the type of an .xlsx workbook, so the refusal
  // comes from the missing answer and not from an unknown type.
  EXPECT_NE(said.find("xdg-mime query default application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
            std::string::npos)
      << said;
  // xdg-open is there and would succeed, so its absence from the log shows that it was not even
  // tried.
  EXPECT_EQ(said.find("xdg-open"), std::string::npos) << said;
}

}  // namespace
