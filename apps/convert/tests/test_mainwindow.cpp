/*
 * Drives the main window without a user and checks what it leaves behind. Tests press buttons
 * through RunButton, after putting their own work behind them either with BindMoventaRoutine or by
 * filling a function of MoventaExports, and then read the status line in Edit1, the unit and the
 * model switches. Bindings, export functions, switches, the home folder and the dialog responder
 * are shared by the whole process, so the fixture sets them before the window exists and puts them
 * back afterwards. The later tests cover the protocol memo, the saving of a memo's text and the
 * fit of captions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MoventaTestSupport.h"
#include "forest/ModelSwitches.h"
#include "framework/World.h"
#include "exchange/TransferReport.h"
#include "moventa/MainWindow.h"
#include "moventa/MemoWindow.h"
#include "ui/FormTable.h"
#include "moventa/BackupDialog.h"
#include "moventa/ComparedProperties.h"
#include "moventa/CorrectionDialog.h"
#include "moventa/SelectionDialogs.h"
#include "moventa/SqlTrialForm.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Process.h"
#include "rtl/TestSupport.h"
#include "print/Bitmap.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

namespace {

// Bindings outlive the window, so both SetUp and TearDown clear these buttons. A test that binds
// another button has to add it here, or its routine stays bound for the tests that follow.
constexpr const char* kBoundInTests[] = {"ButISdo98", "Button23"};

// The main window created and shown as the program does, in a temporary
// program folder.
struct PrevWindow : ::testing::Test {
  rtl::test::TempDir dir;
  // Read while the fixture is being constructed, before SetUp moves the home folder to the
  // temporary one.
  std::string savedHome = rtl::HomeFolder();
  rtl::TScriptedResponder responder;
  std::unique_ptr<TFPrev_hl> window;
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetHomeFolder(dir.Path());
    rtl::SetUserInteraction(&responder);
    // A dialog that no test announced with Expect fails the test by its text.
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    ResetModelSwitches();
    // The program's start binds its routines to the buttons: these tests
    // bind their own.
    for (const char* b : kBoundInTests) BindMoventaRoutine(b, {});
    window = std::make_unique<TFPrev_hl>(nullptr);
    window->FormCreate();
    window->FormShow();
  }
  // The window goes first, while the responder and the temporary home folder it was created with
  // are still in place. The responder is a member of the fixture, so it has to be unregistered
  // before the fixture is destroyed.
  void TearDown() override {
    window.reset();
    // The export functions set by the tests capture locals by reference; those locals are gone by
    // now, so the functions must not stay behind.
    MoventaExports() = TMoventaExports{};
    for (const char* b : kBoundInTests) BindMoventaRoutine(b, {});
    rtl::SetUserInteraction(nullptr);
    rtl::SetHomeFolder(savedHome);
    ResetModelSwitches();
  }
};

}  // namespace

TEST_F(PrevWindow, CreationAndShowingSetUpTheWindowAndTheUnit) {
  const std::string caption = window->Caption();
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  // Together with the size check this leaves the last two characters of the caption open.
  EXPECT_EQ(caption.rfind("Převod 20", 0), 0u);
  EXPECT_EQ(caption.size(), std::string("Převod 20").size() + 2);
  EXPECT_EQ(window->LFileVersion->Caption().rfind("Verze:", 0), 0u);
  EXPECT_EQ(window->Edit1->Font().Name(), "Small Fonts");
  EXPECT_FALSE(window->Memo1->Visible());
  ASSERT_NE(window->Unit(), nullptr);
  EXPECT_EQ(window->World()->GetObjectModel()->FindByName("TLesniCelek"), window->Unit());
  EXPECT_NE(window->Unit()->ProgressEdit, nullptr);
  struct Shown {
    const char* name;
    const char* caption;
    bool visible;
  } buttons[] = {
      {"ButExp2000", "Z silvarexu 99 do IS KVR 2000 dle LČR i státní správy", true},
      {"Button8", "Z silvarexu do RIS KVR 98 LČR", false},
      {"Button17", "Načtení  textu popisu porostů ze souborů TLH", true},
      {"Button14", "Z silvarexu2000 do Silvarexu2000  ( načtení HS )", false},
      {"BuNovRozd", "Přesunutí starých skupin do nového rozdělení ", true},
  };
  for (const Shown& b : buttons) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(window->Button(b.name).Caption(), b.caption);
    EXPECT_EQ(window->Button(b.name).Visible(), b.visible);
  }
  window->Show();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(window.get(), picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "prev_hl"));
}

TEST_F(PrevWindow, ARoutineWritesItsFinalTextAndAnUnboundButtonNothing) {
  TLesniCelek* seen = nullptr;
  BindMoventaRoutine("ButISdo98", [&](TFPrev_hl& w) { seen = w.Unit(); });
  window->Edit1->SetText("před");
  window->RunButton("Button23");  // nothing bound
  EXPECT_EQ(window->Edit1->Text(), "před");
  window->RunButton("ButISdo98");
  EXPECT_EQ(seen, window->Unit());
  EXPECT_EQ(window->Edit1->Text(), "Operace provedena");
}

// The second click is made from inside the first routine, which then throws. The counter has to
// stay 0 through that click and reach 1 only with the click after the exception, which shows that
// the running mark and the disabled buttons are undone on the failing path too.
TEST_F(PrevWindow, ASecondRoutineClickedWhileOneRunsStartsNothing) {
  int inner = 0;
  BindMoventaRoutine("Button23", [&](TFPrev_hl&) { ++inner; });
  BindMoventaRoutine("ButISdo98", [&](TFPrev_hl& w) {
    EXPECT_TRUE(w.RoutineRunning());
    EXPECT_FALSE(w.Button("Button23").Enabled());
    // A queued click on another routine while this one writes progress.
    w.RunButton("Button23");
    throw std::runtime_error("chyba");
  });
  EXPECT_THROW(window->RunButton("ButISdo98"), std::runtime_error);
  EXPECT_EQ(inner, 0);
  EXPECT_FALSE(window->RoutineRunning());
  EXPECT_TRUE(window->Button("Button23").Enabled());
  window->RunButton("Button23");
  EXPECT_EQ(inner, 1);
}

// Runs all four pairs of earlier switch value and outcome. Starting from false shows that the
// export turns the switch on; starting from true shows that the old value is restored, not simply
// cleared.
TEST_F(PrevWindow, TheYear2000ExportPutsTheUnderBarkSwitchBack) {
  for (bool before : {false, true}) {
    for (bool raises : {false, true}) {
      SCOPED_TRACE(std::to_string(before) + std::to_string(raises));
      ModelSwitches().ObjemyBezKury = before;
      bool underBark = false;
      int kind = 0;
      std::string ini;
      // The values are copied during the export because the switch is back at its old value once
      // RunButton returns, and the unit may have been replaced.
      MoventaExports().ExportFst2000 = [&](TLesniCelek& unit) {
        underBark = ModelSwitches().ObjemyBezKury;
        kind = unit.DataSourceKind;
        ini = unit.AdrStandardIniFile;
        if (raises) throw std::runtime_error("export");
        return true;
      };
      // Told by its reference number: a new unit may take a freed one's address.
      const int32_t old = window->Unit()->RefNumber();
      if (raises) {
        EXPECT_THROW(window->RunButton("ButExp2000"), std::runtime_error);
      } else {
        window->RunButton("ButExp2000");
        EXPECT_EQ(window->Edit1->Text(), "Standard 2000 exportován");
        EXPECT_NE(window->Unit()->RefNumber(), old);
      }
      EXPECT_TRUE(underBark);
      EXPECT_EQ(kind, 6);
      EXPECT_EQ(ini, dir.Path() + "silvarex.ini");
      EXPECT_EQ(ModelSwitches().ObjemyBezKury, before);
    }
  }
}

TEST_F(PrevWindow, TheDazExportWithoutItsSettingsFileSaysSoAndRecreatesTheUnit) {
  bool exported = false;
  // The assignment is also the return value, so one expression records the call and reports
  // success.
  MoventaExports().ExportFst98 = [&](TLesniCelek&) { return exported = true; };
  const std::string message = "Standard 98 pro LČR nelze exportovat. Chybí soubor \"" + dir.Path() + "DAZ.INI\"";
  responder.Expect(rtl::mrOk, message);
  const int32_t old = window->Unit()->RefNumber();
  window->RunButton("Button8");
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(exported);
  EXPECT_EQ(window->Edit1->Text(), message);
  EXPECT_NE(window->Unit()->RefNumber(), old);
  EXPECT_EQ(window->World()->GetObjectModel()->FindByName("TLesniCelek"), window->Unit());
  // A count of 1 shows that the replaced unit has left the object model and not just lost its name
  // there.
  EXPECT_EQ(window->World()->GetObjectModel()->GetCount(), 1);

  dir.Write("DAZ.INI", "[x]\r\n");
  window->RunButton("Button8");
  EXPECT_TRUE(exported);
  EXPECT_EQ(window->Edit1->Text(), "Standard 98 pro LČR exportován");
}

// A refused or failed export replaces the status line of the routine before
// with its own text told as not carried out.
TEST_F(PrevWindow, ARefusedOrFailedExportSaysItWasNotDone) {
  MoventaExports().ExportFst98 = [](TLesniCelek&) { return true; };
  window->RunButton("ButExp98");
  EXPECT_EQ(window->Edit1->Text(), "Standard 98 exportován");
  MoventaExports().ExportFst98 = [](TLesniCelek&) { return false; };
  window->RunButton("ButExp98");
  EXPECT_EQ(window->Edit1->Text(), "Z silvarexu 98 do IS KVR 98 dle LČR i státní správy nebylo provedeno.");
  // A success text is planted first, so the check below fails if the exception leaves the old
  // status line standing.
  window->Edit1->SetText("Standard exportován");
  // The return type is spelled out because a body that only throws would be deduced as void.
  MoventaExports().ExportFstFrom97 = [](TLesniCelek&) -> bool { throw Exception("Tabulka ODDELENI.DB je poškozená."); };
  EXPECT_THROW(window->RunButton("ButExport"), Exception);
  EXPECT_EQ(window->Edit1->Text(), "Z silvarexu 97 do IS KVR 97 nebylo provedeno.");
}

// Every report of the session stays in the protocol memo, the newest at its
// end and in view: its heading, and its last line too when the memo holds it
// whole; a report longer than the memo shows from its heading.
TEST_F(PrevWindow, TheProtocolKeepsEveryReportAndShowsTheNewest) {
  window->Show();
  const int sizes[] = {3, 12, 2, 30, 1, 8, 4};  // lines below each heading
  int total = 0;
  for (int k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    TTransferReport report;
    report.Heading = "Zpráva " + std::to_string(k);
    const int n = sizes[k % 7];
    for (int i = 0; i < n; ++i) report.Lines.push_back("řádek " + std::to_string(i));
    TellTransferReport(report);
    const int heading = total;
    total += 1 + n;
    ASSERT_EQ(window->Memo1->Lines().Count(), total);
    EXPECT_EQ(window->Memo1->Lines().Strings(heading), report.Heading);
    const auto [first, last] = ui::test::VisibleLines(*window->Memo1);
    EXPECT_LE(first, heading);
    EXPECT_GE(last, heading);
    if (n + 1 < last - first)
      EXPECT_GE(last, total - 1);  // the whole report in view
    else
      EXPECT_EQ(first, heading);
  }
  EXPECT_TRUE(window->Memo1->Visible());
}

TEST(MemoWindow, SavesTheLinesAfterTheFirstAndOpensTheFile) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  const std::string savedHome = rtl::HomeFolder();
  rtl::SetHomeFolder(dir.Path());
  rtl::RecordedDocuments().clear();
  struct Case {
    std::vector<std::string> memo;
    std::string file;
  } cases[] = {
      {{"a", "b", "c"}, "b\r\nc\r\n"},
      {{"jen nadpis"}, ""},
  };
  // Both cases write the same file, so the empty result of the second also shows that the text of
  // the first was replaced. The first memo line is left out: a, b, c gives b and c, each ended by
  // CR LF.
  for (const Case& c : cases) {
    TFSPZobrMemo form(nullptr);
    EXPECT_EQ(form.Button1->Caption(), "Uložení textu");
    for (const std::string& line : c.memo) form.Memo1->Lines().Add(line);
    form.Button1->Click();
    EXPECT_EQ(dir.Read("obsahMema.txt"), c.file);
  }
  // One entry for each click: the file is opened even when nothing was written into it.
  EXPECT_EQ(rtl::RecordedDocuments(),
            (std::vector<std::string>{dir.Path() + "obsahMema.txt", dir.Path() + "obsahMema.txt"}));
  rtl::RecordedDocuments().clear();
  rtl::SetHomeFolder(savedHome);
}

// ---------------------------------------------------------------- captions

namespace {

// The captions whose boxes no readable face fits, with the reason.
const std::vector<ui::test::TCaptionException> kCaptionExceptions = {};

// Fits windows that can be built from an owner alone; TFDotNaZal needs two more arguments and is
// therefore checked by hand below. The class name in the trace tells which window a failure
// belongs to.
template <class F>
void CheckCaptions() {
  SCOPED_TRACE(F::StaticClass().Name);
  F window(nullptr);
  ui::test::ExpectCaptionsFit(window, kCaptionExceptions);
}

}  // namespace

TEST_F(PrevWindow, EveryWindowsCaptionsFitTheirBoxes) {
  ui::test::ExpectCaptionsFit(*window, kCaptionExceptions);
  window->Show();
  ui::test::SaveScreenshot(window.get(), "moventa_main");  // the picture, to be looked at
  CheckCaptions<TFSPZobrMemo>();
  CheckCaptions<TFSpOpravy>();
  CheckCaptions<TS_UrOkr>();
  CheckCaptions<TFSPTesnarVyb>();
  CheckCaptions<TFSP_PodmUpr>();
  CheckCaptions<TFPorovnOdd>();
  CheckCaptions<TFSQL>();
  TFDotNaZal backup(nullptr, "zdroj", "zdroj(1)");
  ui::test::ExpectCaptionsFit(backup, kCaptionExceptions);
  TFSpOpravy corrections(nullptr);
  corrections.Show();
  ui::test::SaveScreenshot(&corrections, "moventa_typy_uprav");  // the picture, to be looked at
}
