// The shared dialogs answered through the scripted responder and filled
// through the window test driver: the question windows, the two-text dialog,
// the progress window, the login window, the limits dialog and the services
// installed for the libraries below.
#include <gtest/gtest.h>

#include "InstalledUnitServices.h"

#include "codelists/ManagementSetReport.h"
#include "db/DataSource.h"
#include "db/SaveJournal.h"
#include "forest/Mensuration.h"
#include "framework/QuestionWindow.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98Hooks.h"
#include "store/StoreDialogs.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/AnoNeDialog.h"
#include "unit/DotazF1.h"
#include "unit/F_gaugeForm.h"
#include "unit/FVybBase.h"
#include "unit/FdotazZad.h"
#include "unit/LowerLimits.h"
#include "unit/S_OznBZ.h"
#include "unit/TabulkaForm.h"
#include "unit/UnitServices.h"

namespace {

// The dialog is built anew for each answer, and both result fields are set to true first, so a
// false result proves that the showing cleared it. With mrNoToAll, for example, Odpoved has to go
// from true to false while Vsem ends true.
TEST(SharedDialogs, DotazF1AnswersByItsButtons) {
  ui::test::EnsureApplication();
  auto& r = rtl::test::Responder();
  struct Case {
    int answer;
    bool odpoved, vsem;
  };
  // The close box and any other way out answer as "Ne".
  const Case cases[] = {{rtl::mrYes, true, false},       {rtl::mrNo, false, false},
                        {rtl::mrYesToAll, true, true},    {rtl::mrNoToAll, false, true},
                        {rtl::mrCancel, false, false},    {rtl::mrNone, false, false}};
  for (const Case& c : cases) {
    TdotazF1 dotaz(nullptr);
    dotaz.Odpoved = dotaz.Vsem = true;  // left from an earlier showing
    dotaz.SetCaption("Dotaz na uložení.");
    dotaz.Label1->SetCaption("Oddělení 7 bylo změněno.");
    dotaz.Label2->SetCaption("Uložit?");
    dotaz.ButAnoVsem->SetVisible(true);
    dotaz.ButNeVsem->SetVisible(true);
    // The answer has to be queued before ShowModal, which returns only once the dialog is
    // answered.
    r.Expect(c.answer, "Oddělení 7 bylo změněno.");
    dotaz.ShowModal();
    EXPECT_EQ(dotaz.Odpoved, c.odpoved) << c.answer;
    EXPECT_EQ(dotaz.Vsem, c.vsem) << c.answer;
  }
  // A caller that tells closing apart gets mrCancel for it; "Ne" stays "Ne".
  for (int answer : {rtl::mrCancel, rtl::mrNone, rtl::mrNo, rtl::mrYes}) {
    TdotazF1 dotaz(nullptr);
    dotaz.RozlisitZavreni = true;
    dotaz.Label1->SetCaption("Oddělení 7 bylo změněno.");
    r.Expect(answer, "Oddělení 7 bylo změněno.");
    const int result = dotaz.ShowModal();
    // Only mrNone is translated, to mrCancel; the other three answers come back as given. The
    // caller needs this return value because Odpoved is false for closing and for "Ne" alike.
    EXPECT_EQ(result, answer == rtl::mrNone ? rtl::mrCancel : answer) << answer;
    EXPECT_EQ(dotaz.Odpoved, answer == rtl::mrYes) << answer;
  }
}

TEST(SharedDialogs, DotazF1OffersOnlyTheButtonsTheCallerShowsUnderTheirCaptions) {
  ui::test::EnsureApplication();
  auto& r = rtl::test::Responder();
  TdotazF1 dotaz(nullptr);
  dotaz.SetCaption("Ověření příkazu");
  dotaz.Label1->SetCaption("a");
  dotaz.Label2->SetCaption("b");
  dotaz.Label3->SetCaption("c");
  r.Expect(rtl::mrNo, "a");
  dotaz.ShowModal();
  // This refers into the list that the next showing extends, so it is read before the dialog is
  // shown again.
  const rtl::DialogRequest& plain = r.Requests.back();
  EXPECT_EQ(plain.kind, rtl::DialogRequest::Kind::Question3);
  EXPECT_EQ(plain.Caption, "Ověření příkazu");
  EXPECT_EQ(plain.Lines[2], "c");
  // The "všem" buttons were not made visible here, so they are left out of the request altogether.
  EXPECT_EQ(plain.Buttons, (std::vector<int>{rtl::mrYes, rtl::mrNo}));
  EXPECT_EQ(plain.ButtonCaptions, (std::vector<std::string>{"Ano", "Ne"}));
  EXPECT_EQ(plain.DefaultResult, rtl::mrNo);  // "Ne" has the focus
  // No width was set on the dialog, and the request says so with 0; after SetWidth(700) below it
  // carries 700.
  EXPECT_EQ(plain.Width, 0);

  // Renamed "Ne", "Ano všem" shown and focused, the window widened.
  dotaz.CancelBtn->SetCaption("ukončit");
  // The same dialog object is shown a second time, so these settings add to the first ones: the
  // labels stay, and the answer is still matched by "a".
  dotaz.ButAnoVsem->SetVisible(true);
  dotaz.SetActiveControl(dotaz.ButAnoVsem);
  dotaz.SetWidth(700);
  r.Expect(rtl::mrYesToAll, "a");
  EXPECT_EQ(dotaz.ShowModal(), rtl::mrYesToAll);
  const rtl::DialogRequest& changed = r.Requests.back();
  // Buttons and ButtonCaptions run in parallel. "ukončit" at index 1 belongs to mrNo, so renaming
  // a button changes its text but not its result.
  EXPECT_EQ(changed.Buttons, (std::vector<int>{rtl::mrYes, rtl::mrNo, rtl::mrYesToAll}));
  EXPECT_EQ(changed.ButtonCaptions, (std::vector<std::string>{"Ano", "ukončit", "Ano všem"}));
  EXPECT_EQ(changed.DefaultResult, rtl::mrYesToAll);
  EXPECT_EQ(changed.Width, 700);
}

TEST(SharedDialogs, AskYesNoIsTrueOnlyForAno) {
  ui::test::EnsureApplication();
  auto& r = rtl::test::Responder();
  const std::pair<int, bool> cases[] = {{rtl::mrYes, true}, {rtl::mrNo, false}, {rtl::mrCancel, false}, {rtl::mrNone, false}};
  // Cancelling and closing count as a refusal: of the four answers only mrYes gives true, so a
  // caller may act on true without asking how the window was left.
  for (auto [answer, expected] : cases) {
    r.Expect(answer, "Smazat stav?");
    EXPECT_EQ(AskYesNo("Smazat stav?"), expected) << answer;
    EXPECT_EQ(r.Requests.back().kind, rtl::DialogRequest::Kind::YesNo);
    EXPECT_EQ(r.Requests.back().Caption, "Dialog");
    EXPECT_EQ(r.Requests.back().Text, "Smazat stav?");
  }
}

TEST(SharedDialogs, FdotazZadConfirmsTheEditedTextOnlyWithAplikuj) {
  ui::test::EnsureApplication();
  for (bool apply : {true, false}) {
    TFdotazZad dotaz(nullptr);
    dotaz.Potvrzeno = true;  // cleared when shown
    dotaz.SetCaption("Nový adresář");
    dotaz.Edit1->SetText("zdroj");
    bool cancelFocused = false;
    // The callback is registered first because ShowModal blocks; it runs while the dialog is open
    // and ends it with a click. What it notes is kept in variables outside it and checked after
    // the return.
    ui::test::WhenModal([&](TForm* form) {
      cancelFocused = form->ActiveControl() == dotaz.CancelBtn;
      // Checked while the dialog is still open, so the clearing belongs to the showing and not to
      // the button clicked later.
      EXPECT_FALSE(dotaz.Potvrzeno);
      dotaz.Edit1->SetText("zdroj(2)");
      ui::test::Click(apply ? dotaz.OKBtn : dotaz.CancelBtn);
    });
    int result = dotaz.ShowModal();
    EXPECT_EQ(result, apply ? rtl::mrOk : rtl::mrCancel);
    EXPECT_EQ(dotaz.Potvrzeno, apply);
    // Cancelling does not bring "zdroj" back: the edited text stays in both passes. A caller
    // therefore has to look at Potvrzeno or the result before it uses the text.
    EXPECT_EQ(dotaz.Edit1->Text(), "zdroj(2)");
    EXPECT_TRUE(cancelFocused);
    EXPECT_FALSE(dotaz.CheckBox1->Visible());
  }
}

TEST(SharedDialogs, GaugeStaysEmptyWithoutAMaximumAndShowsTheHourglass) {
  ui::test::EnsureApplication();
  {
    // With a maximum of 0 there is no scale to draw on, so the bar stays at 0 for 1, 50 and 100
    // alike. Once the maximum is 30, the same window takes a progress of 10.
    TF_gaugeForm gauge(nullptr);
    gauge.SetCaption("Načítám  seznam oddělení z silvarexu98");
    gauge.SetMaxValue(0);
    gauge.Show();
    EXPECT_EQ(Application().Cursor(), crHourGlass);
    for (int p : {1, 50, 100}) {
      gauge.SetProgress(p);
      EXPECT_EQ(gauge.ProgressBar1->Position(), 0);
    }
    gauge.SetMaxValue(30);
    gauge.SetProgress(10);
    EXPECT_EQ(gauge.GetProgress(), 10);
    EXPECT_EQ(gauge.ProgressBar1->Max(), 30);
    gauge.Close();
    EXPECT_TRUE(gauge.DoCloseQuery);
    EXPECT_EQ(Application().Cursor(), crDefault);
    EXPECT_FALSE(gauge.Visible());
  }
  {
    // Freed while shown: it closes first and gives the cursor back.
    auto* gauge = new TF_gaugeForm(nullptr);
    // Allocated with new so that the test decides when the window dies and can read the cursor
    // after its destructor has run.
    gauge->Show();
    EXPECT_EQ(Application().Cursor(), crHourGlass);
    delete gauge;
    EXPECT_EQ(Application().Cursor(), crDefault);
  }
  // The published properties, as model streams and scripts reach them.
  const TClassInfo& info = TF_gaugeForm::StaticClass();
  // The lookup goes by text, so a renamed property would still compile and would be noticed only
  // here.
  ASSERT_NE(info.FindProp("MaxValue"), nullptr);
  ASSERT_NE(info.FindProp("Progress"), nullptr);
  ASSERT_NE(info.FindProp("DoCloseQuery"), nullptr);
}

TEST(SharedDialogs, FVybBaseAsksTheLoginOfTheService) {
  ui::test::EnsureApplication();
  auto& r = rtl::test::Responder();
  TFVybBase base(nullptr);
  base.EAlias->SetText("LHP");
  base.EUserName->SetText("lhp");
  rtl::DialogAnswer answer;
  answer.UserName = "planovac";
  answer.Password = "heslo";
  // The prompt contains the alias from EAlias, so the expected text depends on the "LHP" set
  // above.
  r.Expect(rtl::mrOk, "Vyběr database LHP :", answer);
  EXPECT_EQ(base.ShowModal(), rtl::mrOk);
  EXPECT_TRUE(base.Potvrzeno);
  EXPECT_EQ(r.Requests.back().kind, rtl::DialogRequest::Kind::Login);
  EXPECT_EQ(r.Requests.back().Alias, "LHP");
  EXPECT_EQ(r.Requests.back().UserName, "lhp");
  EXPECT_EQ(base.EAlias->Text(), "LHP");
  // The answer overwrites the user name and the password, while the alias stays as the caller set
  // it. "lhp" was only the suggestion handed to the login window.
  EXPECT_EQ(base.EUserName->Text(), "planovac");
  EXPECT_EQ(base.EPassword->Text(), "heslo");
  r.Expect(rtl::mrCancel, "Vyběr database LHP :");
  EXPECT_EQ(base.ShowModal(), rtl::mrCancel);
  // Potvrzeno was left true by the confirmed showing, so this also proves that a cancelled one
  // resets it.
  EXPECT_FALSE(base.Potvrzeno);
}

// Points the Windows folder at a temporary directory, so the limits file is read and written there
// and each test starts without one.
struct LimitsDialog : ::testing::Test {
  rtl::test::TempDir dir;
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetWindowsFolder(dir.Path());
  }
  // Runs before the member dir is destroyed, so the setting no longer names the directory when
  // that goes.
  void TearDown() override { rtl::SetWindowsFolder({}); }
  // Gives the raw content, so that a comparison notices any rewriting of the file and not just a
  // changed limit.
  std::string FileText() const {
    std::string text;
    rtl::ReadFileBytes(SpodniMezeFileName(), text);
    return text;
  }
};

TEST_F(LimitsDialog, OkWritesTheThreeLimitsThatTheNextReadFinds) {
  TS_OznBZ dialog(nullptr);
  std::string shown;
  bool okFocused = false;
  ui::test::WhenModal([&](TForm* form) {
    shown = dialog.Edit1->Text() + "/" + dialog.Edit2->Text() + "/" + dialog.Edit3->Text();
    okFocused = form->ActiveControl() == dialog.OKBtn;
    dialog.Edit1->SetText("200");
    dialog.Edit2->SetText("600");
    dialog.Edit3->SetText(" 950");
    ui::test::Click(dialog.OKBtn);
  });
  EXPECT_EQ(dialog.ShowModal(), rtl::mrOk);
  // The directory is still empty at this point, so these are the values used when no file sets the
  // limits.
  EXPECT_EQ(shown, "100/500/900");
  EXPECT_TRUE(okFocused);
  EXPECT_FALSE(dialog.HelpBtn->Visible());
  // The limits are wiped in memory first, so the values found afterwards can only come from the
  // file that OK wrote. The blank typed before 950 does no harm.
  SpodniMezBezlesi = SpodniMezJine = SpodniMezOstatni = 0;
  ReadSpodniMeze();
  EXPECT_EQ(SpodniMezBezlesi, 200);
  EXPECT_EQ(SpodniMezJine, 600);
  EXPECT_EQ(SpodniMezOstatni, 950);
  // The limit itself belongs to its range: 950 is accepted with SpodniMezOstatni at 950.
  EXPECT_TRUE(IsOstatniNumber("950"));
}

TEST_F(LimitsDialog, AnEditWithoutANumberKeepsTheDialogOpenAndChangesNothing) {
  {
    rtl::TIniFile ini(SpodniMezeFileName());
    // Only one limit is stored. The other two keep their defaults, which is why memory is expected
    // to hold 150, 500 and 900.
    ini.WriteInteger("Global", "SpodniMezBezlesi", 150);
  }
  std::string before = FileText();
  auto& r = rtl::test::Responder();
  TS_OznBZ dialog(nullptr);
  bool stayedOpen = false, focusOnEdit2 = false;
  int32_t inMemory[3] = {};
  ui::test::WhenModal([&](TForm* form) {
    // The first edit is valid and differs from the stored 150. It must still not be taken over,
    // because the second one fails: the limits change together or not at all.
    dialog.Edit1->SetText("200");
    dialog.Edit2->SetText("abc");
    // Queued before the click, since the message appears while the click is being handled.
    r.Expect(rtl::mrOk, "'abc' není platné celé číslo.");
    ui::test::Click(dialog.OKBtn);
    stayedOpen = form->Modal() && form->Visible();
    focusOnEdit2 = form->ActiveControl() == dialog.Edit2;
    // Copied before Cancel is clicked, so the values show what the refused OK left behind and not
    // what closing might restore.
    inMemory[0] = SpodniMezBezlesi;
    inMemory[1] = SpodniMezJine;
    inMemory[2] = SpodniMezOstatni;
    ui::test::Click(dialog.CancelBtn);
  });
  EXPECT_EQ(dialog.ShowModal(), rtl::mrCancel);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(focusOnEdit2);
  EXPECT_EQ(inMemory[0], 150);
  EXPECT_EQ(inMemory[1], 500);
  EXPECT_EQ(inMemory[2], 900);
  EXPECT_EQ(FileText(), before);
}

TEST(SharedDialogs, InstalledServicesShowTheUnitsWindows) {
  ui::test::EnsureApplication();
  InstallForestUnitServices();
  auto& r = rtl::test::Responder();
  // The question window of the framework's interface asks as TdotazF1.
  TQuestionRequest q;
  q.Caption = "Dotaz na uložení.";
  q.Lines[0] = "Uložit oddělení?";
  q.NoCaption = "ukončit";
  q.NoToAllVisible = true;
  q.YesFocused = true;
  r.Expect(rtl::mrNoToAll, "Uložit oddělení?");
  // The hooks are process-wide, so AskQuestionWindow reaches the dialog only after the
  // installation above. Only "Ne všem" was made visible, which gives three captions, and
  // YesFocused moves the default from "Ne" to mrYes.
  EXPECT_EQ(AskQuestionWindow(q), TQuestionAnswer::NoToAll);
  EXPECT_EQ(r.Requests.back().ButtonCaptions, (std::vector<std::string>{"Ano", "ukončit", "Ne všem"}));
  EXPECT_EQ(r.Requests.back().DefaultResult, rtl::mrYes);
  // The store's table window is the form "Tabulka" with the label and the grid.
  std::string label;
  db::TDataSource* source = nullptr;
  db::TDataSource given;
  ui::test::WhenModal([&](TForm* form) {
    auto* tabulka = dynamic_cast<TTabulkaForm*>(form);
    ASSERT_NE(tabulka, nullptr);
    label = tabulka->Label1->Caption();
    source = tabulka->DBGrid1->DataSource();
    EXPECT_EQ(form->Caption(), "Tabulka");
    // ShowTableWindow returns only when the window is closed, so the callback has to close it.
    form->Close();
  });
  StoreDialogs().ShowTableWindow("Chybné řádky", &given);
  EXPECT_EQ(label, "Chybné řádky");
  // The grid must receive the caller's own data source, so the addresses are compared; it needs no
  // data for that.
  EXPECT_EQ(source, &given);
  // Takes the process-wide hooks out again so that later tests do not run with them.
  SetQuestionWindow(nullptr);
  SetStoreDialogs(nullptr);
  SetThinningModel(nullptr);
}

}  // namespace

// Every program installs the services at its start, before anything opens a
// data directory: the first opening of a directory tells the user of a save
// left there unfinished, whatever opens it.
TEST(SharedDialogs, TheInstalledServicesTellOfAnUnfinishedSaveWhateverOpensTheDirectory) {
  // Any reporter set earlier is removed first, so the message below must come from the services
  // installed on the next line.
  db::SetUnfinishedSaveReporter(nullptr);
  TInstalledUnitServices services;
  rtl::test::TempDir dir;
  // A journal no save of ours wrote: refused, and said so once.
  dir.Write(db::kSaveJournalName, "nic");
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "podle kterého nelze data vrátit do stavu před uložením");
  EXPECT_EQ(db::CheckUnfinishedSave(dir.Path()).result, db::TRecoveryResult::Refused);
  // The refusal is repeated on every check, but the message is not: one answer is queued for two
  // calls, and one message is counted.
  EXPECT_EQ(db::CheckUnfinishedSave(dir.Path()).result, db::TRecoveryResult::Refused);
  EXPECT_EQ(r.Shown.size(), 1u);
}

TEST(SharedDialogs, TheDataModuleResetsTheManagementSetReportThroughTheInstalledHook) {
  TInstalledUnitServices services;
  ComposeManagementSetReport(nullptr, nullptr, nullptr, nullptr);
  // Makes sure there is something to clear; otherwise the last check would pass even if the reset
  // did nothing.
  ASSERT_FALSE(ManagementSetReportBuffers().hstext.Radky.empty());
  ResetManagementSetReport();
  EXPECT_TRUE(ManagementSetReportBuffers().hstext.Radky.empty());
}
