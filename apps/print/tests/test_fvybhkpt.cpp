// Folimark's main window on a small 1998 data directory: its start, caption
// and saved font, the menu, the hand-overs to the book dialogs, the two
// computations of the summaries with the choice dialog, and "ButPok".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BookTestSupport.h"
#include "StatisticsFixture.h"
#include "codelists/CiselNerion.h"
#include "folimark/BookPrinter.h"
#include "folimark/FSpCoProvedVypocet.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FVybSep.h"
#include "folimark/FVybSVOL.h"
#include "folimark/FolimarkForms.h"
#include "folimark/QuestionDialogs.h"
#include "folimark/StatisticsReports.h"
#include "folimark/MzdProc.h"
#include "codelists/ManagementSets.h"
#include "rtl/Text.h"
#include "print/Report.h"
#include "folimark/StatisticsMenus.h"
#include "folimark/FVybTisk.h"
#include "forest/CodeListServices.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "office/Workbook.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Process.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/RecognisedStandReports.h"
#include "statistics/SummarySet.h"
#include "store/Ovr98.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
namespace fs = std::filesystem;

namespace {

// Pads the major version with leading zeros to two digits, so "3" gives "03" and the expected
// caption reads "Folimark 2003". A version of two or more digits passes unchanged.
std::string MajorVersion() {
  std::string major = GetMajorVersion();
  while (major.size() < 2) major = "0" + major;
  return major;
}

// The file of a set's table in vypocty.
std::string TableFile(TSummarySlot slot) {
  // Scans the computation rows in order and takes the file of the first row with this slot. The
  // scan is bounded by kSummaryComputationCount, so the array needs no end marker.
  for (int i = 0; i < kSummaryComputationCount; ++i)
    if (SummaryComputationRows()[i].Slot == slot) return SummaryComputationRows()[i].File;
  // A slot without a row gives an empty name, which Vypocty turns into the folder itself. HasTable
  // then asks about the folder and not about a table, so pass slots that have a row in the
  // computation list.
  return {};
}

// The main window created and shown as the program does, over a unit of
// the divisions given (written into the data directory, or handed out by
// the reader double, which counts them).
struct HkPtTest : ::testing::Test {
  // Owns the data directory, the expected messages and the read counter that the window works on.
  // It is declared before the window, so the window is destroyed first even where TearDown does
  // not do it explicitly.
  std::unique_ptr<StatisticsUnit> data;
  std::unique_ptr<TFVybHkPt> window;
  // Counted by the workbook writer that Open installs. A test that puts its own writer in place,
  // or installs the program's hand-overs, no longer moves this count.
  int workbookRuns = 0;
  // Run after the data directory is written, before the window opens it.
  std::function<void()> BeforeStart;

  // Only the application and the switches are prepared here; the window is not opened. Every test
  // calls Open itself, so it can first install the hand-overs that decide which menu items are
  // enabled, or set BeforeStart.
  void SetUp() override {
    ui::test::EnsureApplication();
    ResetModelSwitches();
  }
  // With DataStore the divisions are written as tables and read back from them; with ReaderDouble
  // they come from BuildDivision and data->reads counts the readings. The order inside matters:
  // code lists and caches first, then the hand-over and BeforeStart, and the window last, since it
  // opens the unit while starting.
  void Open(TDivisionSource source = TDivisionSource::DataStore, std::vector<int> divisions = {7, 12}) {
    data = std::make_unique<StatisticsUnit>(std::move(divisions), BuildDivision, source);
    data->unit.reset();  // the window opens its own
    // The management-set caches that the program of data entry keeps beside PHS.INI.
    TCiselNerion().SavePhsCaches(data->fx.PhsDir);
    // The document types of the code-list folder.
    using namespace store::test;
    Ovr98Fixture::Create(data->fx.Cis("CisDokum.DB"),
                         {F("Typ_Dokum", db::FieldType::Alpha, 4), F("Kod", db::FieldType::Alpha, 10),
                          F("Popis", db::FieldType::Alpha, 20)},
                         0, {{T("R"), T("1"), T("rozhodnutí")}});
    // A dialog that the test has not announced through messages.Expect fails the test with its
    // text, so a stray message box cannot pass unnoticed.
    data->messages.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    // This replaces a workbook writer set before Open. A test that wants its own writer has to set
    // it after Open, as the one with the failing computation does; the other hand-overs are left
    // as the test set them.
    FolimarkHandovers().WriteSummariesToExcel = [this](TLesniCelek&) { ++workbookRuns; };
    if (BeforeStart) BeforeStart();
    Start();
  }
  // Separate from Open so that a test can start the window a second time over the same data
  // directory, to see what was kept in the settings. The form events are called directly because
  // the window is not shown on the screen here.
  void Start() {
    window = std::make_unique<TFVybHkPt>();
    window->FormCreate();
    window->FormShow();
  }
  // The window goes before the data it has open. The hand-overs are program-wide and may hold
  // references to this fixture or to locals of the finished test body, so they are emptied before
  // another test can call them; the switches are reset for the same reason.
  void TearDown() override {
    window.reset();
    FolimarkHandovers() = {};
    data.reset();
    ResetModelSwitches();
  }
  // The unit belongs to the current window. A reference kept from before a new Start would point
  // into the destroyed window, so the tests ask for the unit again after restarting.
  TLesniCelek& Unit() { return *window->Unit(); }
  std::string Vypocty(const std::string& file = "") { return data->Vypocty() + (file.empty() ? "" : "/" + file); }
  bool HasTable(TSummarySlot slot) { return rtl::FileExists(Vypocty(TableFile(slot))); }
  // The ticked run with the dialog driven by `choose`.
  void TickedRun(std::function<void(TFSpCoProvedVypocet&)> choose) {
    // The callback is registered before the click because the click runs the modal dialog and
    // comes back only once that is closed. The function passed as choose therefore has to close
    // the dialog, by OK, by "Storno" or by Close.
    ui::test::WhenModal([&](TForm* form) {
      auto* dialog = dynamic_cast<TFSpCoProvedVypocet*>(form);
      // An ASSERT inside a lambda returns from the lambda alone, not from the test. It guards the
      // dereference below, and the test body still continues after the click.
      ASSERT_NE(dialog, nullptr);
      // The menu is disabled while the choice is open.
      EXPECT_TRUE(window->Running());
      EXPECT_FALSE(window->Item("MiSestavyXLS").Enabled());
      choose(*dialog);
    });
    window->Item("MiProvedVypoctyXLS").Click();
  }
};

TEST_F(HkPtTest, TheStartOpensTheUnitAndShowsItsDirectoryVersionAndMenu) {
  Open();
  EXPECT_EQ(window->Caption(), "Folimark 20" + MajorVersion() + " " + Unit().GetZdrojNazev());
  // The unit reports its directory with a trailing delimiter that the fixture's path does not
  // have, so the delimiter is taken off before the two are compared.
  EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter(Unit().GetZdrojNazev()), data->fx.DataDir);
  EXPECT_EQ(window->Edit2->Text(), Unit().GetZdrojNazev());
  EXPECT_EQ(Unit().adresarObecnychDatLHP, Unit().GetZdrojNazev());
  EXPECT_EQ(window->LFileVersion->Caption(), "Verze:" + GetExeVersion());
  EXPECT_EQ(window->LPopisVerze->Caption(), GetReleaseName());
  // No FontHospKnihy in Rdz.ini: the default.
  EXPECT_EQ(window->Ed_Font->Text(), "Arial CE");
  EXPECT_FALSE(window->Edit1->Visible());
  EXPECT_TRUE(ModelSwitches().ObjemyBezKury);
  EXPECT_FALSE(VolbaNovehoAdresare);
  // The program-wide module, code-list object and world.
  EXPECT_EQ(FolimarkOvr98, Unit().GetOvr98());
  EXPECT_TRUE(Unit().GetOvr98()->PovolitEtazBezPodilu);
  EXPECT_NE(ProgramCiselnik(), nullptr);
  EXPECT_EQ(Unit().DataSourceKind, 2);
  EXPECT_EQ(Unit().GetLHC()->LHC_KOD, 201001);
  // Looked up by class name, the object model has to give the very object the window holds, not a
  // second unit; hence the comparison of pointers.
  EXPECT_EQ(window->World()->GetObjectModel()->FindByName("TLesniCelek"), window->Unit());
  // The bar in two lines, "Plán péče" opening the second.
  const char* bar[] = {"HK dle LČR",  "Plochová tabulka dle LČR", "Sestavy dle LČR", "Sestavy dle LČR do XLS",
                       "HK dle SVOL", "SepOr", "Úkoly LHP", "Uznané porosty", "Ploch.tab.vč. parcel",
                       "Plán péče",   "Dotace"};
  TMenuItem& items = window->MainMenu1->Items();
  // An ASSERT, because the loop below indexes eleven items and a shorter menu bar must stop the
  // test here.
  ASSERT_EQ(items.Count(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(items.Items(i)->Caption(), bar[i]);
  EXPECT_EQ(window->MainMenu1->Lines(), 2);
  // The index counts from zero, so item 9 is the tenth caption of the list above, the one that
  // opens the second line of the bar.
  EXPECT_TRUE(items.Items(9)->Break);
  // The dialogs not installed leave their items disabled.
  EXPECT_TRUE(window->Item("MiHKdleLCR").Enabled());
  EXPECT_FALSE(window->Item("MiHKdleSVOL").Enabled());
  EXPECT_FALSE(window->Item("MiPlochovaTabulka").Enabled());
  EXPECT_EQ(window->Item("MiProvedVypocty").Caption(), "Proveď výpočty");

  // The window is shown and its events are processed before the picture is taken, so that the
  // controls have been painted. The directory box is emptied after that and painted once more.
  window->Show();
  ui::test::ProcessEvents();
  // The data directory differs from run to run.
  window->Edit2->SetText("");
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(window.get(), picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fvybhkpt"));
  // Done after the picture, which shows the box still ticked. Unticking has to reach the
  // program-wide switch at once, without closing or restarting the window.
  window->Ch_Odkor->SetChecked(false);
  EXPECT_FALSE(ModelSwitches().ObjemyBezKury);
}

// The flags are weighed in the order of the struct and a later one overrides the earlier ones: the
// second and third together give the caption of the third, and all four give that of the fourth.
// Without a flag the version number is used. The captions of the third and fourth flags carry no
// year.
TEST_F(HkPtTest, TheCaptionTakesTheLastEditionFlagSet) {
  Open(TDivisionSource::ReaderDouble, {7});
  struct Case {
    bool dolbeny, vorna, dera, lomav;
    std::string caption;
  } cases[] = {
      {false, false, false, false, "Folimark 20" + MajorVersion()},
      {true, false, false, false, "Folimark 2003 Verze pro ŠRZ Dolbeny"},
      {true, true, false, false, "Folimark 2003 Verze pro VORNA"},
      {false, true, true, false, "Folimark Verze pro DEVLA"},
      {false, true, false, true, "Folimark Verze pro Lomavsko"},
      {true, true, true, true, "Folimark Verze pro Lomavsko"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    TLHC& lhc = *Unit().GetLHC();
    lhc.VerzeProSRZDolbeny = c.dolbeny;
    lhc.VerzeProVorna = c.vorna;
    lhc.VerzeProDera1 = c.dera;
    lhc.VerzeProLomav = c.lomav;
    // The caption is worked out afresh from the header's flags, so the cases can change the flags
    // of one open unit without starting a new window.
    EXPECT_EQ(window->CaptionOfUnit(), c.caption + " " + Unit().GetZdrojNazev());
  }
  // The settings' edition switches reach the caption through the header.
  window.reset();
  // Both switches are written while no window is open and are then read by the new start. Since
  // the second and the fourth flag are set together, the fourth must win, as in the fifth row of
  // the cases above.
  data->fx.SetPhs("VerzeProVORNA", "ANO");
  data->fx.SetPhs("VerzeProLomavsko", "ANO");
  Start();
  EXPECT_EQ(window->Caption(), "Folimark Verze pro Lomavsko " + Unit().GetZdrojNazev());
}

// Follows the font through three places: the edit box changes FontTisku straight away, FormClose
// leaves the name in the settings file, and a new window reads it back into both the box and the
// field.
TEST_F(HkPtTest, ThePrintFontIsKeptInRdzIni) {
  Open(TDivisionSource::ReaderDouble, {7});
  window->Ed_Font->SetText("Liberation Serif");
  EXPECT_EQ(window->FontTisku, "Liberation Serif");
  window->FormClose();
  EXPECT_EQ(rtl::TIniFile(data->fx.Home + "Rdz.ini").ReadString("DATABASE", "FontHospKnihy", ""), "Liberation Serif");
  // Written into the settings file there is, whatever the case of its name.
  EXPECT_FALSE(fs::exists(data->fx.Home + "Rdz.ini"));
  EXPECT_EQ(rtl::TIniFile(data->fx.Home + "rdz.ini").ReadString("DATABASE", "FontHospKnihy", ""), "Liberation Serif");
  // The new window is constructed before the assignment destroys the old one, but its FormCreate
  // and FormShow run when the old one is already gone.
  Start();
  EXPECT_EQ(window->Ed_Font->Text(), "Liberation Serif");
  EXPECT_EQ(window->FontTisku, "Liberation Serif");
}

TEST_F(HkPtTest, TheAllSummariesRunWritesEveryTableWithTheFixedRows) {
  // Division 5 is empty: nothing of the thinning summary is met.
  Open(TDivisionSource::DataStore, {5});
  // This item computes without the choice dialog and without the workbook writer, which is why
  // workbookRuns stays 0 below. TickedRun uses the other item, MiProvedVypoctyXLS, which has both.
  window->Item("MiProvedVypocty").Click();
  EXPECT_FALSE(window->Edit1->Visible());
  EXPECT_EQ(Unit().ProgressEdit, nullptr);
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(window->Item("MiSestavy").Enabled());
  EXPECT_EQ(workbookRuns, 0);
  TSummaryTableContents t = ReadSummaryTable(Vypocty(TableFile(TSummarySlot::PlochyVychZasah)));
  // The four rows are written even when no stand falls into them. The count is asserted before the
  // loop because the loop reads rows 0 to 3.
  ASSERT_EQ(t.Rows.size(), 4u);
  const char* keys[] = {"PROREZAVKA", "PROBIRKAdo40", "PROBIRKAnad40", "CELKEM"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Text(i, "VZasah"), keys[i]);
    EXPECT_EQ(t.Number(i, "PLOCHA"), 0.0);
  }
  // Every set of the computation whose class is known wrote its table.
  for (int i = 0; i < kSummaryComputationCount; ++i) {
    const TSummaryComputationRow& row = SummaryComputationRows()[i];
    // A computation row may name a set whose class is not registered. Such a set cannot be created
    // from its class name, so no table is demanded of it.
    if (!IsSummarySetClassRegistered(SummarySlotClassName(row.Slot))) continue;
    EXPECT_TRUE(rtl::FileExists(Vypocty(row.File))) << row.File;
  }
}

TEST_F(HkPtTest, UntickingEverythingStillRunsTheDivisionsAndTheWorkbookWriter) {
  Open(TDivisionSource::ReaderDouble);
  TickedRun([](TFSpCoProvedVypocet& dialog) {
    // The boxes are cleared, checked one by one, ticked again and cleared once more. The second
    // half proves that ButPripojVse really ticks, and the last click leaves everything unticked
    // for the run that OK starts.
    ui::test::Click(dialog.ButOdpojVse);
    for (const TComputationChoice& c : ComputationChoices()) EXPECT_FALSE(dialog.Box(c.Name).Checked()) << c.Name;
    ui::test::Click(dialog.ButPripojVse);
    EXPECT_TRUE(dialog.Box("ChTiVybLHPPazdur").Checked());
    ui::test::Click(dialog.ButOdpojVse);
    ui::test::Click(dialog.OKBtn);
  });
  // Both default divisions, 7 and 12, are read once each although no set takes part: the run goes
  // through the divisions regardless of the choice.
  EXPECT_EQ(data->reads, 2);
  EXPECT_EQ(workbookRuns, 1);
  std::vector<std::string> tables;
  // The folder may not have been created when nothing was written, and a directory iterator throws
  // on a missing folder, so its existence is asked first.
  if (fs::exists(Vypocty()))
    for (const auto& entry : fs::directory_iterator(Vypocty())) tables.push_back(entry.path().filename().string());
  // The message after the macro is evaluated only when the check fails. On an empty list front()
  // is therefore not reached, and on failure it names one of the tables found.
  EXPECT_TRUE(tables.empty()) << tables.front();
  EXPECT_FALSE(window->Edit1->Visible());
  EXPECT_TRUE(window->Item("MiSestavyXLS").Enabled());
}

// One box stands for two sets. Unticking ChTiPlochyVEK_ST must leave out the tables of both
// PlochyVEK_ST and PlochyObmytObnDoba, while the sets of other boxes still write theirs.
TEST_F(HkPtTest, TheAgeStructureBoxAlsoGovernsTheRotationSet) {
  Open(TDivisionSource::ReaderDouble, {12});
  TickedRun([](TFSpCoProvedVypocet& dialog) {
    // The 47 boxes with their captions, all ticked.
    ASSERT_EQ(ComputationChoices().size(), 47u);
    for (const TComputationChoice& c : ComputationChoices()) {
      EXPECT_EQ(dialog.Box(c.Name).Caption(), c.Caption);
      EXPECT_TRUE(dialog.Box(c.Name).Checked()) << c.Name;
    }
    EXPECT_EQ(dialog.Caption(), "FSpCoProvedVypocet");
    // The dialog is pictured with its boxes still ticked, so the unticking and the click on OK
    // come after the comparison.
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(&dialog, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fspcoprovedvypocet"));
    dialog.Box("ChTiPlochyVEK_ST").SetChecked(false);
    ui::test::Click(dialog.OKBtn);
  });
  EXPECT_FALSE(HasTable(TSummarySlot::PlochyVEK_ST));
  EXPECT_FALSE(HasTable(TSummarySlot::PlochyObmytObnDoba));
  // After a run confirmed by OK the sets still exist, so the pointer can be followed. A set left
  // out is not missing; it is there with ProvadetVypocet false. After "Storno" the same call gives
  // null, as the next test shows.
  EXPECT_FALSE(ExistingSummarySet(Unit(), TSummarySlot::PlochyObmytObnDoba)->ProvadetVypocet);
  EXPECT_TRUE(HasTable(TSummarySlot::PlochyVychZasah));
  EXPECT_TRUE(HasTable(TSummarySlot::PlochyTrofickychRad));
  EXPECT_EQ(workbookRuns, 1);
}

TEST_F(HkPtTest, StornoLeavesTheTablesAndFreesTheSets) {
  Open(TDivisionSource::ReaderDouble, {12});
  // A full run first, so that there are tables "Storno" could damage. It also reads the division,
  // which is why the loop below sets the read counter back to 0 each time.
  window->Item("MiProvedVypocty").Click();
  const std::string table = Vypocty(TableFile(TSummarySlot::PlochyVychZasah));
  ASSERT_TRUE(fs::exists(table));
  // Time and size are remembered before the dialogs. A table that was rewritten, emptied or
  // deleted by a cancelled run would differ in one of them, or make the query throw.
  const auto written = fs::last_write_time(table);
  const auto size = fs::file_size(table);
  // "Storno", and the window's close button, which counts as "Storno".
  const std::function<void(TFSpCoProvedVypocet&)> ways[] = {
      [](TFSpCoProvedVypocet& dialog) { ui::test::Click(dialog.CancelBtn); },
      [](TFSpCoProvedVypocet& dialog) { dialog.Close(); },
  };
  for (const auto& way : ways) {
    data->reads = 0;
    // Cancelling must stop before anything happens: no division is read, the workbook writer is
    // not called and the table on disk stays as the first run left it.
    TickedRun(way);
    EXPECT_EQ(data->reads, 0);
    EXPECT_EQ(workbookRuns, 0);
    EXPECT_EQ(fs::last_write_time(table), written);
    EXPECT_EQ(fs::file_size(table), size);
    // Walks the whole enumeration up to Count, so a slot added later is covered without changing
    // the test. UznanePorosty is the one slot exempt from the check; for the others null means
    // that the set was freed.
    for (int i = 0; i < static_cast<int>(TSummarySlot::Count); ++i) {
      if (static_cast<TSummarySlot>(i) == TSummarySlot::UznanePorosty) continue;
      EXPECT_EQ(ExistingSummarySet(Unit(), static_cast<TSummarySlot>(i)), nullptr) << i;
    }
    // The menu works again.
    EXPECT_FALSE(window->Running());
    EXPECT_TRUE(window->Item("MiSestavyXLS").Enabled());
  }
}

TEST_F(HkPtTest, AFailingComputationEnablesTheMenuAgain) {
  Open(TDivisionSource::ReaderDouble, {12});
  // Set after Open, which would otherwise overwrite it. The error comes from the last stage of the
  // run, when the menu is disabled and the progress box is attached to the unit.
  FolimarkHandovers().WriteSummariesToExcel = [](TLesniCelek&) { throw Exception("Excel selhal"); };
  // The exception has to travel through the click to the caller and not be swallowed by the
  // window. The checks that follow show that the running mark, the progress box and the menu items
  // were put back on the way out.
  EXPECT_THROW(TickedRun([](TFSpCoProvedVypocet& dialog) { ui::test::Click(dialog.OKBtn); }), Exception);
  EXPECT_FALSE(window->Running());
  EXPECT_EQ(Unit().ProgressEdit, nullptr);
  for (const char* item : {"MiHKdleLCR", "MiSestavy", "MiSestavyXLS", "MiDotace"})
    EXPECT_TRUE(window->Item(item).Enabled()) << item;
}

TEST_F(HkPtTest, TheBookDialogsGetTheSettingsAndAnOpenPrintJobIsEnded) {
  rtl::test::TempDir out;
  // The owners' association book stands in as a double that leaves a job open.
  int associationBooks = 0;
  // Installed before Open because the menu looks at the hand-overs while the window starts; that
  // is what makes MiHKdleSVOL enabled below. It starts a print job and returns without ending it,
  // leaving that to the window.
  FolimarkHandovers().ShowAssociationBookDialog = [&](TFVybHkPt& w) {
    ++associationBooks;
    EXPECT_TRUE(w.Running());
    BookPrinter().FileName = out.File("svol.pdf");
    BookPrinter().BeginDoc();
  };
  Open(TDivisionSource::ReaderDouble, {7});
  EXPECT_TRUE(window->Item("MiHKdleSVOL").Enabled());
  // The tick box and FontTisku are changed before the click, since the dialog receives them when
  // it is opened: the callback expects the font name and EndJobAfterCommand false.
  window->Ch_UkonTisk->SetChecked(false);
  window->FontTisku = "Liberation Serif";
  ui::test::WhenModal([&](TForm* form) {
    auto* dialog = dynamic_cast<TFVybTisk*>(form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ForestUnit, window->Unit());
    EXPECT_EQ(dialog->BookFontName, "Liberation Serif");
    EXPECT_FALSE(dialog->EndJobAfterCommand);
    EXPECT_FALSE(window->Item("MiHKdleLCR").Enabled());
    // The dialog closes with a print job begun and not ended. After the click BookPrinter must no
    // longer be printing, so the window ends the job itself even though the tick box told the
    // dialog not to.
    BookPrinter().FileName = out.File("lcr.pdf");
    BookPrinter().BeginDoc();
    dialog->Close();
  });
  window->Item("MiHKdleLCR").Click();
  EXPECT_FALSE(BookPrinter().Printing());
  EXPECT_TRUE(window->Item("MiHKdleLCR").Enabled());

  // Cleared on purpose: the menu item has to point the program-wide module at the window's unit
  // again before the book is opened.
  FolimarkOvr98 = nullptr;
  window->Item("MiHKdleSVOL").Click();
  EXPECT_EQ(associationBooks, 1);
  EXPECT_EQ(FolimarkOvr98, Unit().GetOvr98());
  EXPECT_FALSE(BookPrinter().Printing());
}

TEST_F(HkPtTest, TheProgramsHandOversOpenTheAssociationBookAndTheOwnersList) {
  Open(TDivisionSource::ReaderDouble, {7});
  // The real hand-overs are installed after the window has started, so the menu still shows the
  // state without them. UpdateMenu is needed before the two items become enabled.
  InstallFolimarkHandovers();
  EXPECT_TRUE(static_cast<bool>(FolimarkHandovers().WriteSummariesToExcel));
  EXPECT_TRUE(static_cast<bool>(FolimarkHandovers().WriteCarePlan));
  EXPECT_TRUE(static_cast<bool>(FolimarkHandovers().WriteCarePlanVyh11));
  window->UpdateMenu();
  EXPECT_TRUE(window->Item("MiHKdleSVOL").Enabled());
  EXPECT_TRUE(window->Item("MiSepOr").Enabled());
  window->Ch_UkonTisk->SetChecked(true);
  // Counts the dialogs that really opened. The checks inside the callbacks would pass silently if
  // a click opened nothing, so the final count of 2 is what proves both.
  int shown = 0;
  ui::test::WhenModal([&](TForm* form) {
    ++shown;
    auto* dialog = dynamic_cast<TFVybSVOL*>(form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ForestUnit, window->Unit());
    EXPECT_TRUE(dialog->EndJobAfterCommand);
    EXPECT_FALSE(window->Item("MiHKdleSVOL").Enabled());
    dialog->Close();
  });
  window->Item("MiHKdleSVOL").Click();
  // A callback serves the next modal dialog, so a new one is registered for the second item. It
  // closes the dialog itself; otherwise the click would not return.
  ui::test::WhenModal([&](TForm* form) {
    ++shown;
    auto* owners = dynamic_cast<TFVySepOr*>(form);
    ASSERT_NE(owners, nullptr);
    EXPECT_EQ(owners->ForestUnit, window->Unit());
    owners->Close();
  });
  window->Item("MiSepOr").Click();
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(window->Item("MiHKdleSVOL").Enabled());
}

TEST_F(HkPtTest, ButPokCopiesADBaseTableIntoAWorkbook) {
  Open(TDivisionSource::ReaderDouble, {7});
  // The workbook is made from an empty template looked up under the program folder. The template
  // is copied into the test's home and the helper is pointed there, so the test depends on no
  // installed program.
  fs::create_directories(data->fx.Home + "sablony");
  fs::copy_file(std::string(SX_BUILD_DATA) + "sablony/Prazdny.xltx", data->fx.Home + "sablony/Prazdny.xltx");
  SetExcelProgramFolder(data->fx.Home);
  const std::string dbf = data->fx.Home + "vlastnici.dbf";
  store::test::Ovr98Fixture::Create(dbf,
                                    {store::test::F("JMENO", db::FieldType::Alpha, 20),
                                     store::test::F("PLOCHA", db::FieldType::Number, 10)},
                                    0,
                                    {{store::test::T("Novák"), store::test::N(1.5)},
                                     {store::test::T("Dvořák"), store::test::N(12)}});
  rtl::DialogAnswer answer;
  answer.Files = {dbf};
  // The file dialog is answered beforehand: when the button asks for a file, it gets the path of
  // the table written above together with mrOk.
  data->messages.Expect(rtl::mrOk, "", answer);
  window->ButPok->Click();
  // The folder is a setting of the whole program and this one disappears with the fixture, so it
  // is withdrawn right after the click, before the checks that could end the test early.
  SetExcelProgramFolder("");
  EXPECT_TRUE(data->messages.AllAnswered());
  // The file dialog says what it asks for.
  ASSERT_FALSE(data->messages.Requests.empty());
  EXPECT_EQ(data->messages.Requests.back().Caption, "Vyberte tabulku dBase, která se zkopíruje do sešitu");
  const std::string saved = data->fx.Home + "vypocty/zzz.xlsx";
  ASSERT_TRUE(rtl::FileExists(saved));
  auto book = office::Workbook::Load(rtl::LocalPath(saved));
  office::Worksheet& sheet = book->Worksheets("List1");
  // Row 1 of the sheet holds the field names and the records follow from row 2. Every cell listed
  // is stored as text, the numbers too: the value 12 of the second record is expected as the text
  // "12" in row 3, column 2.
  struct Cell {
    int row, col;
    const char* text;
  } cells[] = {{1, 1, "JMENO"}, {1, 2, "PLOCHA"}, {2, 1, "Novák"}, {3, 1, "Dvořák"}, {3, 2, "12"}};
  for (const Cell& c : cells) {
    office::CellValue v = sheet.Cells(c.row, c.col).Value();
    EXPECT_EQ(v.type, office::CellType::Text) << c.row << "," << c.col;
    EXPECT_EQ(v.text, c.text) << c.row << "," << c.col;
  }
}


TEST_F(HkPtTest, TheStatisticsMenusInTheirOrder) {
  Open(TDivisionSource::ReaderDouble);
  // Here count includes the hidden items. MiSestavyXLS has 28 entries of which 3 are hidden, so
  // the user sees 25, and last names the final entry of the whole list, whether shown or not.
  struct Menu {
    const char* name;
    int count, hidden;
    const char* first;
    const char* last;
  };
  const Menu menus[] = {
      {"MiSestavy", 25, 0, "Proveď výpočty", "Těžby obnovní nad 1ha (bez ozn. HS)"},
      {"MiSestavyXLS", 28, 3, "Proveď výpočty", "Těžba obnovní pod 80 let  (bez ozn. HS)"},
      {"MiUkolyLHP", 13, 0, "Výpis úkolú LHP - mýtní těžba", "Výchova dohromady XLS "},
      {"MiUznanePorosty", 8, 0, "Proveď výpočty dle vyhl č.29/2004 sb. (nahrazena)",
       "Uznání zdroje identifikovaného materiálu dle vyhl č.44/2010 sb. "},
      {"MiPlanPece", 4, 0, "Dle vyhl. č.60/2008 sb.  upr. dle QZ kraje", "Důsledně dle vyhl. č.60/2008 sb."},
  };
  for (const Menu& m : menus) {
    TMenuItem& menu = window->Item(m.name);
    // Asserted, as the caption of the last item is read at count minus 1.
    ASSERT_EQ(menu.Count(), m.count) << m.name;
    int hidden = 0;
    for (int i = 0; i < menu.Count(); ++i) hidden += menu.Items(i)->Visible() ? 0 : 1;
    EXPECT_EQ(hidden, m.hidden) << m.name;
    EXPECT_EQ(menu.Items(0)->Caption(), m.first) << m.name;
    EXPECT_EQ(menu.Items(m.count - 1)->Caption(), m.last) << m.name;
  }
  EXPECT_EQ(window->Item("MiSestavy").Items(1)->Caption(), "Průměrné % MZD Výpočet");
  EXPECT_TRUE(window->Item("MiMZDVypocet").Enabled());
  EXPECT_TRUE(window->Item("MiPrirustXLS").Enabled());
}

TEST_F(HkPtTest, AWorkbookItemOpensAnExistingWorkbookOrSaysItIsMissing) {
  Open(TDivisionSource::ReaderDouble);
  // The list of opened documents is shared by the whole test program, so entries of earlier tests
  // are removed before the counts below are taken.
  rtl::RecordedDocuments().clear();
  data->messages.Expect(rtl::mrOk, "Nebyl proveden výpočet porPoKtg.xls");
  window->Item("MiPorPoKtgXLS").Click();
  EXPECT_TRUE(data->messages.AllAnswered());
  EXPECT_TRUE(rtl::RecordedDocuments().empty());

  // Found without regard to case, as .xlsx.
  rtl::ForceDirectories(Vypocty());
  { std::ofstream(rtl::LocalPath(Vypocty("PORPOKTG.XLSX"))) << "x"; }
  // The item asks for porPoKtg.xls and must accept the file PORPOKTG.XLSX, which differs in both
  // case and extension. This time no message is expected, so a second "not computed" box would
  // fail the test.
  window->Item("MiPorPoKtgXLS").Click();
  ASSERT_EQ(rtl::RecordedDocuments().size(), 1u);
  EXPECT_NE(rtl::RecordedDocuments()[0].find("vypocty"), std::string::npos);
  EXPECT_TRUE(window->Item("MiSestavyXLS").Enabled());
}

TEST_F(HkPtTest, TheMzdComputationFromTheMenuWritesItsTable) {
  Open(TDivisionSource::ReaderDouble);
  window->Item("MiMZDVypocet").Click();
  EXPECT_TRUE(rtl::FileExists(Vypocty("MZD_Proc.db")));
  // Unlike the runs of the summaries, which hide the box when they finish, this computation leaves
  // it visible with its closing text.
  EXPECT_TRUE(window->Edit1->Visible());
  EXPECT_EQ(window->Edit1->Text(), "MZDproc provedeno ");
}


TEST_F(HkPtTest, ACarePlanSaysDoneOnlyWhenItsWorkbookWasSaved) {
  // The hand-over captures this flag by reference, so the one function installed before Open
  // answers "not saved" at the first click and "saved" at the second.
  bool saved = false;
  int runs = 0;
  FolimarkHandovers().WriteCarePlan = [&](TLesniCelek&) {
    ++runs;
    return saved;
  };
  Open(TDivisionSource::ReaderDouble);
  EXPECT_FALSE(window->Item("MiPlanPeceVyhl").Enabled());  // no writer handed over
  ASSERT_TRUE(window->Item("MiPlanPeceProbirky").Enabled());
  // Emptied so that the first run can be judged: the writer is called, yet because it returns
  // false the box must still be empty afterwards.
  window->Edit1->SetText("");
  window->Item("MiPlanPeceProbirky").Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(window->Edit1->Text(), "");
  saved = true;
  window->Item("MiPlanPeceProbirky").Click();
  EXPECT_EQ(window->Edit1->Text(), "Plán péče proveden v excelu");
}

TEST(QuestionDialogs, TheRegionQuestionAnswersByItsButtonsAndLooksAsDesigned) {
  ui::test::EnsureApplication();
  struct Case {
    const char* button;
    bool odpoved, proVsechny;
  };
  // The two plain buttons answer for one question and leave ProVsechny false; the two with Vsem
  // give the same answers and set it, so the caller need not ask again.
  const Case cases[] = {
      {"ButAno", true, false}, {"ButNe", false, false}, {"ButAnoVsem", true, true}, {"ButNeVsem", false, true}};
  for (const Case& c : cases) {
    TFdotazComb dialog;
    ui::test::WhenModal([&](TForm* form) {
      // Showing clears the answer of an earlier question.
      EXPECT_FALSE(dialog.Odpoved);
      // The button is found by its component name and cast without a check, so the names in the
      // table have to match those of the form. The click also closes the dialog and lets ShowModal
      // return.
      static_cast<TButton*>(form->FindComponent(c.button))->Click();
    });
    // Both results start as true, the opposite of what some cases expect. With ButNe, for example,
    // both must come back false, which proves that the dialog writes them itself and does not
    // leave old values.
    dialog.Odpoved = dialog.ProVsechny = true;
    dialog.ShowModal();
    EXPECT_EQ(dialog.Odpoved, c.odpoved) << c.button;
    EXPECT_EQ(dialog.ProVsechny, c.proVsechny) << c.button;
  }
  TFdotazComb dialog;
  EXPECT_EQ(dialog.ComboBox1->Items().Count(), 15);
  EXPECT_EQ(dialog.ComboBox1->Items().Strings(14), "81-Moravskoslezský");
  EXPECT_EQ(dialog.ComboBox1->Text(), "0-Nerozlišovat");
  EXPECT_EQ(dialog.EdDrev->Text(), "*");
  EXPECT_EQ(dialog.EdDrev->Hint(), "*=pro všechny dřeviny");
  EXPECT_TRUE(dialog.RadButAB->Checked());
  // The two "for all" buttons are invisible in the dialog as created, although the loop above
  // could click them from code. Code that asks a series of questions has to make them visible
  // itself.
  EXPECT_FALSE(dialog.ButAnoVsem->Visible());
  EXPECT_FALSE(dialog.ButNeVsem->Visible());
  dialog.Label1->SetCaption("Zadejte kraj pro který se budou vyhledávat");
  dialog.Label2->SetCaption("uznané porosty.");
  dialog.Label3->SetCaption("");
  dialog.Show();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(&dialog, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fdotazcomb", {40, 2000}));
}

TEST_F(HkPtTest, TheRecognisedStandListsRunOnlyOnAnoWithTheAnswers) {
  std::vector<std::pair<TRecognisedStandQuery, TRecognisedStandDecree>> runs;
  // Records the query and the decree of each run in the order of the clicks, and checks on the way
  // that the progress box is visible while the lists are being made.
  FolimarkHandovers().RunRecognisedStands = [&](TLesniCelek&, const TRecognisedStandQuery& q,
                                                TRecognisedStandDecree d, TStatusControl*) {
    EXPECT_TRUE(window->Edit1->Visible());
    runs.push_back({q, d});
    return true;
  };
  Open(TDivisionSource::ReaderDouble);
  ASSERT_TRUE(window->Item("MiUznane29").Enabled());
  // "Ne": nothing runs.
  ui::test::WhenModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFdotazComb*>(form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(form->Caption(), "Dotaz na kraj.");
    EXPECT_EQ(dialog->Label1->Caption(), "Zadejte kraj pro který se budou vyhledávat");
    dialog->ButNe->Click();
  });
  window->Item("MiUznane29").Click();
  EXPECT_TRUE(runs.empty());
  // The defaults keep every region and species.
  ui::test::WhenModal([](TForm* form) { static_cast<TFdotazComb*>(form)->ButAno->Click(); });
  window->Item("MiUznane29").Click();
  // A region, a species and the class C.
  ui::test::WhenModal([](TForm* form) {
    auto* dialog = static_cast<TFdotazComb*>(form);
    // The answers are expected to be passed on as typed: the region with its number and name, and
    // the species in lower case. Choosing RadButC turns TiskAB to false.
    dialog->ComboBox1->SetText("62-Jihomoravský");
    dialog->EdDrev->SetText("bk");
    dialog->RadButC->SetChecked(true);
    dialog->ButAno->Click();
  });
  window->Item("MiUznane44").Click();
  // Three clicks but two runs, because the one answered by "Ne" starts nothing. The number is
  // asserted before the two entries are read.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first.Region, "0-Nerozlišovat");
  EXPECT_EQ(runs[0].first.Species, "*");
  EXPECT_TRUE(runs[0].first.TiskAB);
  EXPECT_EQ(runs[0].second, TRecognisedStandDecree::Decree29_2004);
  EXPECT_EQ(runs[1].first.Region, "62-Jihomoravský");
  EXPECT_EQ(runs[1].first.Species, "bk");
  EXPECT_FALSE(runs[1].first.TiskAB);
  EXPECT_EQ(runs[1].second, TRecognisedStandDecree::Decree44_2010);
  EXPECT_FALSE(window->Edit1->Visible());
  EXPECT_TRUE(window->Item("MiUznanePorosty").Enabled());
}

TEST_F(HkPtTest, TheSubsidiesAskTheYearsAndSayDoneOnlyWhenSaved) {
  std::vector<int> years;
  bool saved = false;
  // The writer notes the years it was given and returns the current value of saved. The unit's
  // progress box must be attached during the call and is expected to be detached again at the end
  // of the test.
  FolimarkHandovers().WriteSubsidyWorkbooks = [&](TLesniCelek& unit, int y) {
    EXPECT_NE(unit.ProgressEdit, nullptr);
    years.push_back(y);
    return saved;
  };
  Open(TDivisionSource::ReaderDouble);
  ASSERT_TRUE(window->Item("MiVladniNarizeni").Enabled());
  // Prepares the reply to the next question. The callback runs later, after this lambda has
  // returned, so it keeps its own copy of the pointer to the text instead of a reference to the
  // parameter.
  auto answer = [](const char* text) {
    ui::test::WhenModal([text](TForm* form) {
      auto* dialog = dynamic_cast<TFdotazNaCislo*>(form);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->Label1->Caption(), "Zadej počet roků od počátku platnosti plánu");
      EXPECT_EQ(dialog->EdCislo->Text(), "0");
      dialog->EdCislo->SetText(text);
      dialog->OKBtn->Click();
    });
  };
  window->Edit1->SetText("");
  answer("5");
  window->Item("MiVladniNarizeni").Click();
  EXPECT_EQ(window->Edit1->Text(), "");
  saved = true;
  answer("x");
  window->Item("MiVladniNarizeni").Click();
  // "5" is taken as 5, while "x" is not a number and gives 0. The question is not repeated and the
  // workbooks are still written for 0 years.
  EXPECT_EQ(years, (std::vector<int>{5, 0}));
  EXPECT_EQ(window->Edit1->Text(), "Dotace provedeny v excelu");
  EXPECT_TRUE(window->Edit1->Visible());
  EXPECT_EQ(Unit().ProgressEdit, nullptr);
}


// ---------------------------------------------------------------- report views

// The layouts living for the run as the program creates them, and the
// previews recorded with a picture of each first page.
struct ReportViews : HkPtTest {
  // The menu items look up living layouts by class name, so the forms have to exist for the whole
  // test. They are freed before the window and the data.
  std::vector<std::unique_ptr<TFolimarkReportForm>> forms;
  TQRPreviewRecorder recorder;
  std::vector<std::string> previewed;  // the layout of each preview
  void SetUp() override {
    HkPtTest::SetUp();
    // One form is made for each report class, named after the class without its first letter:
    // TQRFOddOrU gets the form name QRFOddOrU.
    for (const std::string& cls : FolimarkReportClasses())
      forms.push_back(std::make_unique<TFolimarkReportForm>(cls, cls.substr(1)));
    // Tests that set their own OnPreview replace this recording, and previewed then stays empty.
    // The pages in recorder.Previews are what the tests read either way.
    recorder.OnPreview = [this](TQuickRep& r) { previewed.push_back(r.Name); };
  }
  void TearDown() override {
    forms.clear();
    HkPtTest::TearDown();
  }
  // The null check reports the class name but does not stop, and the pointer is followed right
  // after it. Ask only for a layout that is alive at that moment.
  TFolimarkReport& Layout(const char* cls) {
    TFolimarkReport* r = LivingFolimarkReport(cls);
    EXPECT_NE(r, nullptr) << cls;
    return *r;
  }
  // A table of the fields the layout prints (and its groups read), two
  // rows of made-up values per row given; text fields take the texts.
  void WriteTable(const std::string& path, const std::vector<db::FieldDef>& fields,
                  const std::vector<db::Record>& rows) {
    // Creates the missing folder first, since vypocty need not exist before a computation has run.
    // Some tests call this repeatedly for one path with other fields or rows, and rely on the
    // latest table being the one previewed.
    rtl::ForceDirectories(rtl::ExtractFilePath(path));
    store::test::Ovr98Fixture::Create(path, fields, 0, rows);
  }
  // Refers to the newest preview, so call it again after each click on a menu item. At least one
  // preview must have been recorded, because back() on an empty list is undefined; a wrong page
  // number throws.
  const TQRPage& LastPage(size_t page = 0) { return recorder.Previews.back().at(page); }
  // The text of a control anywhere on the page; "" when it printed nowhere.
  static std::string TextOn(const TQRPage& page, std::string_view control) {
    // Takes the first match in band order, ignoring case. For a control of the detail band that is
    // the text of the first row, so later rows have to be read through BandsOf.
    for (const TQRPrintedBand& b : page.Bands)
      for (const TQRPrintedControl& c : b.Controls)
        if (rtl::SameText(c.Name, control)) return c.Text;
    return {};
  }
};

using store::test::I;
using store::test::N;
using store::test::T;
db::FieldDef Txt(const char* name, int size = 10) { return {name, db::FieldType::Alpha, size}; }
db::FieldDef Num(const char* name) { return {name, db::FieldType::Number, 0}; }
db::FieldDef Int(const char* name) { return {name, db::FieldType::Long, 0}; }

// Every layout previews its table from its menu item, and its first page
// looks as designed.
TEST_F(ReportViews, EveryLayoutPrintsItsFirstPageAsDesigned) {
  Open(TDivisionSource::ReaderDouble);
  // The header is given fixed values because the page heading prints them; the expected texts "LHC
  // 4711 Zkušební" and "Platnost: 1.1.2014 - 31.12.2023" below are built from these four fields.
  Unit().GetLHC()->LHC_KOD = 4711;
  Unit().GetLHC()->LHC_NAZ = "Zkušební";
  Unit().GetLHC()->LHP_OD = "1.1.2014";
  Unit().GetLHC()->LHP_DO = "31.12.2023";
  const std::vector<db::FieldDef> standKey = {Int("ODD"), Txt("DIL", 2), Txt("POR", 2), Txt("PSK", 4), Txt("ETAZ", 2)};
  // Appends the fields of one layout to the five that identify a stand. standRow builds the
  // matching record, so its extra values must come in the same order and number as the extra
  // fields given here.
  auto stand = [&](std::vector<db::FieldDef> more) {
    std::vector<db::FieldDef> f = standKey;
    f.insert(f.end(), more.begin(), more.end());
    return f;
  };
  auto standRow = [](int odd, const char* dil, std::vector<db::Value> more) {
    db::Record r = {I(odd), T(dil), T("1"), T("1a"), T("1")};
    r.insert(r.end(), more.begin(), more.end());
    return r;
  };
  struct Case {
    const char* item;
    const char* layout;
    const char* file;  // in vypocty
    std::vector<db::FieldDef> fields;
    std::vector<db::Record> rows;
    const char* image;
    // Null where the title is not compared, as with the larger fellings; the picture still covers
    // the page in those cases.
    const char* title;
  };
  const Case cases[] = {
      {"MiOddPoRevirech", "TQRFOddOrU", "OddOrgUr.db", {Int("Org_Ur1"), Int("Org_ur2"), Int("ODD"), Num("PLOCHA")},
       {{I(1), I(1), I(7), N(12.5)}, {I(1), I(1), I(8), N(3.25)}, {I(1), I(2), I(12), N(40)}},
       "qrf_oddoru", "Oddělení po revírech"},
      {"MiPorPoKtg", "TQRFPorKtg", "PorPoKtg.db",
       {Txt("Kateg", 4), Int("ODD"), Txt("DIL", 2), Txt("POR", 2), Num("Plocha"), Num("Prekryv")},
       {{T("10"), I(7), T("A"), T("1"), N(2.5), N(0)}, {T("10"), I(7), T("B"), T("2"), N(1.5), N(0.5)},
        {T("32a"), I(12), T("A"), T("1"), N(4), N(1)}},
       "qrf_porktg", "Porosty po kategoriích"},
      {"MiProrCelkem", "TQRFProbEt", "Pror.db", stand({Num("PloPROB"), Num("PloPSK")}),
       {standRow(7, "A", {N(1.2), N(2.4)}), standRow(12, "B", {N(0.8), N(1.6)})}, "qrf_probet",
       "Prořezávky celkem :"},
      {"MiPorDleHSKtg", "TQRF_ktgHS", "EtKtgHS.db", stand({Txt("KTG", 4), Int("HS"), Num("ETAZ_PP")}),
       {standRow(7, "A", {T("10"), I(245), N(2)}), standRow(7, "B", {T("10"), I(245), N(1.5)}),
        standRow(12, "A", {T("10"), I(13), N(3)})},
       "qrf_ktghs", "Por.skupiny a etáže po hospodářských souborech a kategoriích"},
      {"MiVelTez", "TQRFVelTez", "VEL_TEZB.db",
       stand({Num("PL_PROC"), Int("VEK"), Num("OBJ_TEZBY"), Num("PL_TEZBY"), Num("PROC_TEZ")}),
       {standRow(7, "A", {N(4.5), I(110), N(820), N(2.3), N(51)})}, "qrf_veltez", nullptr},
      {"MiZakm6", "TQRF_Zakm6", "MytZakm6.db",
       stand({Num("PSK_P"), Int("HS"), Int("ZAKM"), Num("OBJ_TEZBY"), Num("PL_TEZBY")}),
       {standRow(7, "A", {N(3.1), I(245), I(6), N(300), N(1.2)})}, "qrf_zakm6", nullptr},
      {"MiHol_xy", "TQRFHol_xy", "Hol_vxyz.db", stand({Num("ETAZ_PP")}), {standRow(7, "A", {N(0.4)})},
       "qrf_hol_xy", "Holiny s indexem v,x,y,z"},
      {"MiZpZZas", "TQRFZpZZas", "ZpZZasob.db", stand({Num("PSK_P"), Txt("M_Z_ZASOBY", 2)}),
       {standRow(7, "A", {N(3), T("P")}), standRow(7, "B", {N(2), T("P")}), standRow(12, "A", {N(5), T("R")})},
       "qrf_zpzzas", nullptr},
      {"MiEtSt1", "TQRF_EtSt1", "VicEtSt1a.db", stand({Int("ETAZ_PS"), Num("PSK_P"), Txt("STARE_OZN", 10)}),
       {standRow(7, "A", {I(40), N(3), T("7A1")})}, "qrf_etst1", "První věkový stupeň v etáži"},
      {"MiPrirust", "TQRF_Prirust", "Prirusty.db",
       {Txt("KATEGORIE", 2), Int("HS"), Num("CPP"), Num("PMP"), Num("CBP"), Txt("ZVL_STAT", 2), Int("PrumVek"),
        Txt("Bez_Kury", 3)},
       {{T("10"), I(245), N(120.5), N(5.1), N(130), T("A"), I(60), T("ANO")},
        {T("10"), I(13), N(80), N(3.2), N(85), T("A"), I(45), T("ANO")}},
       "qrf_prirust", "Přírůsty"},
      {"MiZasDrVek", "TQRFZasDrVek", "KubTezDr.db",
       {Txt("DREV", 4), Int("VEK_ST"), Num("TezSkut"), Num("PrumTlou"), Num("TezProc"), Num("PrumTlVyp")},
       {{T("SM"), I(8), N(540), N(32), N(60), N(31.5)}, {T("BK"), I(10), N(120), N(36), N(40), N(35)}},
       "qrf_zasdrvek", "Těžby dle drevin a věkových stupňů"},
      {"MiDuvTez", "TQRFDuvTez", "DUV_TEZBVse.db",
       stand({Txt("DUVOD", 4), Int("VEK"), Num("OBJ_TEZBY"), Num("PL_TEZBY"), Int("HS"), Txt("DUVTXT", 60)}),
       {standRow(7, "A", {T("1"), I(70), N(410), N(1.4), I(245), T("kalamita")})}, "qrf_duvtez", nullptr},
      {"MiDuvTezPod80", "TQRFDuvTezPod80", "DUV_TEZBPod80.db",
       stand({Txt("DUVOD", 4), Int("VEK"), Num("OBJ_TEZBY"), Num("PL_TEZBY"), Int("HS"), Txt("DUVTXT", 60)}),
       {standRow(7, "A", {T("2"), I(65), N(210), N(0.8), I(245), T("hniloba")})}, "qrf_duvtezpod80", nullptr},
      {"MiDuvTez1Ha", "TQRFDuvTez1Ha", "DUV_TEZB1ha.db",
       stand({Txt("DUVOD", 4), Int("VEK"), Num("OBJ_TEZBY"), Num("PL_TEZBY"), Int("HS"), Txt("DUVTXT", 60)}),
       {standRow(12, "B", {T("3"), I(95), N(700), N(1.6), I(13), T("obnova")})}, "qrf_duvtez1ha", nullptr},
      {"MiUkoTez", "TQRFUkoTez", "ukolyTez.db",
       {Int("SPRAVA"), Int("REVIR"), Int("ODD"), Txt("DIL", 2), Txt("POR", 2), Txt("ETAZ", 2), Int("VEK"),
        Num("PSK_P"), Int("PROC_HS"), Num("OBJEM_TEZ"), Num("PLOCHA_TEZ"), Int("NALEHAVOST"), Num("ZAS_CEL")},
       {{I(1), I(1), I(7), T("A"), T("1"), T("1"), I(110), N(3), I(20), N(150), N(0.6), I(1), N(900)},
        {I(1), I(2), I(12), T("B"), T("2"), T("1"), I(95), N(2), I(30), N(80), N(0.6), I(2), N(300)}},
       "qrf_ukotez", "Výpis úkolů LHP - obnovní těžba"},
      {"MiUkDo40", "TQRFUkoVych", "ukDo40.db",
       {Int("SPRAVA"), Int("REVIR"), Int("ODD"), Txt("DIL", 2), Txt("POR", 2), Txt("ETAZ", 2), Int("VEK"),
        Num("PSK_P"), Num("OBJEM_TEZ"), Num("PLOCHA_TEZ"), Int("NALEHAVOST"), Int("NASOBNOST"), Num("ZAS_CEL")},
       {{I(1), I(1), I(7), T("A"), T("1"), T("1"), I(30), N(3), N(20), N(3), I(1), I(2), N(90)}}, "qrf_ukovych",
       "Výpis úkolů LHP - probírky do 40 let"},
      {"MiUkTVHolar", "TQRFUkVyHlr", "ukTV.db",
       {Int("SPRAVA"), Int("REVIR"), Int("ODD"), Txt("DIL", 2), Txt("POR", 2), Txt("ETAZ", 2), Int("VEK"),
        Num("PSK_P"), Num("OBJEM_TEZ"), Num("PLOCHA_TEZ"), Int("NALEHAVOST"), Int("NASOBNOST"), Txt("ZASAH", 2),
        Num("ZAS_CEL")},
       {{I(1), I(1), I(7), T("A"), T("1"), T("1"), I(30), N(3), N(20), N(3), I(1), I(2), T("P"), N(90)}},
       "qrf_ukvyhlr", "Výpis úkolů LHP - výchova "},
  };
  for (const Case& c : cases) {
    WriteTable(Vypocty(c.file), c.fields, c.rows);
    // The picture is compared inside the preview callback, which would not run if the item opened
    // nothing. The flag turns that silence into a failure.
    bool drawn = false;
    recorder.OnPreview = [&](TQuickRep& r) {
      const bool landscape = r.Orientation == poLandscape;
      // An A4 sheet at 96 dots per inch: 210 mm give 794 dots and 297 mm give 1123, exchanged for
      // a layout printed across.
      TBitmap sheet(landscape ? 1123 : 794, landscape ? 794 : 1123);
      r.DrawPage(sheet.Canvas(), 0);
      EXPECT_TRUE(ui::test::CheckImage(sheet, c.image)) << c.item;
      drawn = true;
    };
    // This item shows a message about two-sided printing before its preview. It has to be
    // announced, or the message would count as an unexpected dialog.
    if (std::string(c.item) == "MiPorPoKtg") data->messages.Expect(rtl::mrOk, "duplex je ne");
    window->Item(c.item).Click();
    ASSERT_TRUE(drawn) << c.item;
    const TQRPage& page = LastPage();
    EXPECT_EQ(TextOn(page, "QRLabel_LHC"), "LHC 4711 Zkušební") << c.item;
    EXPECT_EQ(TextOn(page, "QRLabel_plat"), "Platnost: 1.1.2014 - 31.12.2023") << c.item;
    if (c.title) {
      EXPECT_EQ(TextOn(page, "QRLabNaz"), c.title) << c.item;
    }
    // Each row written must print exactly one detail band, so a row lost or repeated by the
    // grouping shows up here.
    EXPECT_EQ(page.BandsOf(rbDetail).size(), c.rows.size()) << c.item;
    // The table is closed after the preview.
    EXPECT_FALSE(Layout(c.layout).Table1.Active()) << c.item;
  }
  // The callback refers to variables of the loop that no longer exist. It has to be removed before
  // the next click, which previews a layout again.
  recorder.OnPreview = nullptr;
  EXPECT_TRUE(data->messages.AllAnswered());
  // The totals of a group and of the unit.
  window->Item("MiOddPoRevirech").Click();
  const TQRPage& odd = LastPage();
  std::vector<std::string> footers;
  // The last text of a group footer is its area total. The footers come in printing order, the
  // inner group before the outer one that contains it.
  for (const TQRPrintedBand* b : odd.BandsOf(rbGroupFooter)) footers.push_back(b->Texts().back());
  // Rows 12.5 and 3.25 share both levels and give 15,75; the row of 40 stands alone in its inner
  // group; the outer group and the unit add up to 55,75.
  EXPECT_EQ(footers, (std::vector<std::string>{"15,75", "40,00", "55,75"}));
  EXPECT_EQ(odd.BandsOf(rbSummary).at(0)->Texts(), (std::vector<std::string>{"Celkem za LHC:", "55,75"}));
}

// A layout shared by several items takes the heading each item sets as its
// title: the print job, the proposed PDF name and the message of an empty
// summary name what the page shows.
TEST_F(ReportViews, EachItemOfASharedLayoutNamesItsOwnSummary) {
  Open(TDivisionSource::ReaderDouble);
  const std::vector<db::FieldDef> thinning = {Int("ODD"),  Txt("DIL", 2),  Txt("POR", 2),   Txt("PSK", 4),
                                              Txt("ETAZ", 2), Num("PloPROB"), Num("PloPSK")};
  const struct {
    const char* item;
    const char* file;
    const char* title;
  } cases[] = {{"MiProrCelkem", "pror.db", "Prořezávky celkem"},
               {"MiProrNal", "prorNal.db", "Naléhavé prořezávky"},
               {"MiDo40", "do40.db", "Probírky do 40 let celkem"},
               {"MiDo40Nal", "Do40Nal.db", "Naléhavé probírky do 40 let"},
               {"MiNad40", "Nad40.db", "Probírky nad 40 let celkem"},
               {"MiNad40Nal", "Nad40Nal.db", "Nalehavé probírky nad 40 let"}};
  std::string title, message;
  // Title and message are read while the preview is being shown, the moment at which the menu item
  // has already put its own heading on the shared layout.
  recorder.OnPreview = [&](TQuickRep& r) {
    title = r.ReportTitle;
    message = EmptyReportMessage(r);
  };
  for (const auto& c : cases) {
    WriteTable(Vypocty(c.file), thinning, {});
    // Cleared before each click, so that a preview that does not appear cannot pass with the texts
    // of the case before.
    title = message = "";
    window->Item(c.item).Click();
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(message, "Sestava \"" + std::string(c.title) +
                           "\" je prázdná: její tabulka nemá žádný řádek, není co zobrazit ani tisknout.");
    EXPECT_EQ(rtl::ExtractFileName(TPrinter::DefaultFileName(title)), std::string(c.title) + ".pdf");
  }
  // The two items of the management sets by category, and a task list.
  WriteTable(Vypocty("EtKtgHS.db"), {Int("ODD"), Txt("KTG", 4), Int("HS"), Num("ETAZ_PP")}, {});
  window->Item("MiSoubPoKtg").Click();
  EXPECT_EQ(title, "Hospodářské soubory po kategoriích");
  window->Item("MiPorDleHSKtg").Click();
  EXPECT_EQ(title, "Por.skupiny a etáže po hospodářských souborech a kategoriích");
  recorder.OnPreview = nullptr;
}

// "Přírůsty" prints the mean age of the table (a computed mean, stored with
// all its decimals) in whole years, halves to even, within its column.
TEST_F(ReportViews, IncrementsPrintTheMeanAgeInWholeYears) {
  Open(TDivisionSource::ReaderDouble);
  // These cover ordinary rounding and both kinds of halves: 53.0169 prints 53, 52.5 goes down to
  // the even 52, 53.5 goes up to the even 54, and 0 prints as "0", not as a blank.
  const double ages[] = {53.0169491525424, 52.5, 53.5, 0};
  std::vector<db::Record> rows;
  for (double age : ages) rows.push_back({T("10"), I(245), N(120.5), N(5.1), N(130), T("A"), N(age), T("ANO")});
  WriteTable(Vypocty("Prirusty.db"),
             {Txt("KATEGORIE", 2), Int("HS"), Num("CPP"), Num("PMP"), Num("CBP"), Txt("ZVL_STAT", 2), Num("PrumVek"),
              Txt("Bez_Kury", 3)},
             rows);
  window->Item("MiPrirust").Click();
  std::vector<std::string> printed;
  TCanvas measure;
  for (const TQRPrintedBand* b : LastPage().BandsOf(rbDetail))
    for (const TQRPrintedControl& c : b->Controls)
      if (c.Name == "QRDBPrumVek") {
        printed.push_back(c.Text);
        // The width is measured in the font of the printed control, because the same text takes a
        // different width in another font.
        measure.Font().Assign(c.Font);
        EXPECT_LE(measure.TextWidth(c.Text), c.Width) << c.Text;
      }
  EXPECT_EQ(printed, (std::vector<std::string>{"53", "52", "54", "0"}));
}

TEST_F(ReportViews, TaskListsLabelTheirYearColumnsFromThePlanStart) {
  Open(TDivisionSource::ReaderDouble);
  WriteTable(Vypocty("ukolyTez.db"), {Int("SPRAVA"), Int("REVIR"), Int("ODD")}, {{I(1), I(1), I(7)}});
  struct Case {
    const char* lhpOd;
    const char* first;
    const char* last;
  };
  // The first label is the year of the plan's start and the tenth is nine years later: 2014 gives
  // 2023. When the third part of the date is missing or is not a number, the year counts as 0, so
  // the labels run from 0 to 9.
  const Case cases[] = {{"1.1.2014", "2014", "2023"}, {"1.1.", "0", "9"}, {"1.1.rok", "0", "9"}};
  for (const Case& c : cases) {
    Unit().GetLHC()->LHP_OD = c.lhpOd;
    window->Item("MiUkoTez").Click();
    EXPECT_EQ(TextOn(LastPage(), "QRLabRok1"), c.first) << c.lhpOd;
    EXPECT_EQ(TextOn(LastPage(), "QRLabRok10"), c.last) << c.lhpOd;
  }
}

TEST_F(ReportViews, TheHolarListShiftsItsControlsOnlyOnItsFirstPreview) {
  Open(TDivisionSource::ReaderDouble);
  WriteTable(Vypocty("ukTV.db"), {Int("SPRAVA"), Int("REVIR"), Int("ODD")}, {{I(1), I(1), I(7)}});
  TFolimarkReport& holar = Layout("TQRFUkVyHlr");
  // The designed position is taken before the first preview moves the control. Both later checks
  // compare with it, so a shift repeated at the second preview would show as 100 instead of 50.
  const int designed = holar.FindControl("QRDBODD")->Left;
  EXPECT_EQ(holar.Label("QRLabNaz").Caption, "Výpis úkolů LHP - výchova Holar");
  window->Item("MiUkTVHolar").Click();
  EXPECT_EQ(holar.FindControl("QRDBODD")->Left, designed + 50);
  EXPECT_EQ(holar.QRLabel_LHC->Left, 50);
  EXPECT_EQ(TextOn(LastPage(), "QRLabNaz"), "Výpis úkolů LHP - výchova ");
  window->Item("MiUkTVHolar").Click();
  EXPECT_EQ(holar.FindControl("QRDBODD")->Left, designed + 50);
  EXPECT_EQ(recorder.Previews.size(), 2u);
}

// "Vychova Holar" printed to PDF, as its first preview shifts it: on every
// row the multiplicity and the kind of intervention are words of their own,
// side by side in their columns, and no two words of a line overlap or leave
// the page.
TEST_F(ReportViews, TheHolarListPrintsMultiplicityAndInterventionSideBySide) {
  Open(TDivisionSource::ReaderDouble);
  Unit().GetLHC()->LHP_OD = "1.1.2014";
  std::vector<db::Record> rows;
  const char* kinds[] = {"Prořezavka", "Těž.vych."};
  // Builds 24 rows. The first twelve fall in district 1 and the rest in district 2; multiplicity
  // and intervention alternate together, so even rows carry 1 with the first kind and odd rows 2
  // with the second. The texts are long enough to show whether neighbouring columns collide.
  for (int i = 0; i < 24; ++i)
    rows.push_back({I(1), I(1 + i / 12), I(7 + i), T("A"), T("1"), T("1"), I(15 + i), N(3.25), N(120.5), N(2.4),
                    I(1 + i % 3), I(1 + i % 2), T(kinds[i % 2]), N(1234.5)});
  WriteTable(Vypocty("ukTV.db"),
             {Int("SPRAVA"), Int("REVIR"), Int("ODD"), Txt("DIL", 2), Txt("POR", 2), Txt("ETAZ", 2), Int("VEK"),
              Num("PSK_P"), Num("OBJEM_TEZ"), Num("PLOCHA_TEZ"), Int("NALEHAVOST"), Int("NASOBNOST"), Txt("ZASAH", 12),
              Num("ZAS_CEL")},
             rows);
  rtl::test::TempDir out;
  const std::string pdf = out.File("holar.pdf");
  // Printing happens inside the preview, when the item has already shifted the controls, so the
  // PDF has the layout the user sees. The printer's file name is cleared again because the printer
  // is shared.
  recorder.OnPreview = [&](TQuickRep& r) {
    Printer().FileName = pdf;
    r.Print();
    Printer().FileName.clear();
  };
  window->Item("MiUkTVHolar").Click();
  recorder.OnPreview = nullptr;
  ASSERT_TRUE(rtl::FileExists(pdf));

  const std::vector<TPdfWord> words = PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  const double pageWidth = 842;  // A4 across, in points
  int kindsSeen = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const TPdfWord& a = words[i];
    EXPECT_GE(a.x0, 0) << a.text;
    EXPECT_LE(a.x1, pageWidth) << a.text;
    for (size_t j = i + 1; j < words.size(); ++j) {
      const TPdfWord& b = words[j];
      // Two words count as being on one line when they are on the same page and their vertical
      // spans overlap, so small differences in font height do not separate them.
      const bool sameLine = a.page == b.page && a.y0 < b.y1 && b.y0 < a.y1;
      // The comparisons are strict, so words that merely touch are allowed: spans 10-20 and 20-30
      // pass, while 10-20 and 19-30 fail.
      EXPECT_FALSE(sameLine && a.x0 < b.x1 && b.x0 < a.x1) << a.text << " (" << a.x0 << "-" << a.x1 << ") / " << b.text
                                                         << " (" << b.x0 << "-" << b.x1 << ")";
    }
    if (a.text != kinds[0] && a.text != kinds[1]) continue;
    ++kindsSeen;
    // The multiplicity: the word ending nearest before the intervention on its line.
    const TPdfWord* digit = nullptr;
    for (const TPdfWord& b : words)
      if (b.page == a.page && std::abs(b.y0 - a.y0) < 1 && b.x1 <= a.x0 && (!digit || b.x1 > digit->x1)) digit = &b;
    // Without a word to the left there is nothing to compare, and the pointer is followed below.
    // If both columns had run together into one word, a.text would not have matched a kind and the
    // final count would be short.
    ASSERT_NE(digit, nullptr) << a.text;
    EXPECT_TRUE(digit->text == "1" || digit->text == "2") << digit->text << " before " << a.text;
    EXPECT_GE(a.x0 - digit->x1, 2) << a.text;
  }
  // One intervention for each of the 24 rows, which also proves that none was cut, merged with its
  // neighbour or lost at the page break.
  EXPECT_EQ(kindsSeen, 24);
}

TEST_F(ReportViews, EachManagementSetItemSetsTheBandsItNeeds) {
  Open(TDivisionSource::ReaderDouble);
  WriteTable(Vypocty("EtKtgHS.db"), {Int("ODD"), Txt("KTG", 4), Int("HS"), Num("ETAZ_PP")},
             {{I(7), T("10"), I(245), N(2)}, {I(8), T("10"), I(245), N(1)}, {I(9), T("32a"), I(13), N(4)}});
  // This item prints totals only, with the detail and column header bands switched off. The other
  // item uses the same layout afterwards, so it must switch them on again itself.
  window->Item("MiSoubPoKtg").Click();
  const TQRPage& totals = LastPage();
  EXPECT_EQ(TextOn(totals, "QRLabNaz"), "Hospodářské soubory po kategoriích");
  EXPECT_TRUE(totals.BandsOf(rbDetail).empty());
  EXPECT_TRUE(totals.BandsOf(rbColumnHeader).empty());
  // One footer for each management set within its category: set 245 in category 10 joins the rows
  // of 2 and 1 into 3,00, and set 13 in category 32a has its single row.
  ASSERT_EQ(totals.BandsOf(rbGroupFooter).size(), 2u);
  EXPECT_EQ(totals.BandsOf(rbGroupFooter)[0]->Texts(),
            (std::vector<std::string>{"Za kategorii:", "10", "hosp.soub.", "245", "3,00"}));
  window->Item("MiPorDleHSKtg").Click();
  const TQRPage& detail = LastPage();
  EXPECT_EQ(TextOn(detail, "QRLabNaz"), "Por.skupiny a etáže po hospodářských souborech a kategoriích");
  EXPECT_EQ(detail.BandsOf(rbDetail).size(), 3u);
  EXPECT_EQ(detail.BandsOf(rbColumnHeader).size(), 1u);
  EXPECT_EQ(Layout("TQRF_ktgHS").Band("v").Height, 20);
}

TEST_F(ReportViews, TheIncrementLabelsFollowTheBarkFieldOfTheFirstRow) {
  Open(TDivisionSource::ReaderDouble);
  struct Case {
    const char* bezKury;  // nullptr: the table lacks the field
    const char* bp;
    const char* cpp;
  };
  const Case cases[] = {{"ANO", "Běžný přírůst b.k.", "CPP b.k."},
                        {"NE", "Běžný přírůst s k.", "CPP s k."},
                        {nullptr, "Běžný přírůst", "CPP"}};
  for (const Case& c : cases) {
    std::vector<db::FieldDef> fields = {Txt("KATEGORIE", 2), Num("CBP")};
    db::Record row = {T("10"), N(5)};
    // For the null case the field is left out of the table altogether, not written empty, since
    // the labels depend on whether the field exists.
    if (c.bezKury) {
      fields.push_back(Txt("Bez_Kury", 3));
      row.push_back(T(c.bezKury));
    }
    WriteTable(Vypocty("Prirusty.db"), fields, {row});
    window->Item("MiPrirust").Click();
    EXPECT_EQ(TextOn(LastPage(), "QRLabH_CBP"), c.bp) << (c.bezKury ? c.bezKury : "none");
    EXPECT_EQ(TextOn(LastPage(), "QRLabH_CPP"), c.cpp) << (c.bezKury ? c.bezKury : "none");
    // The ending is cut from the expected CPP label: "CPP b.k." without its first three characters
    // leaves " b.k.", so PMP must read "PMP b.k.". Without the field it stays plain "PMP".
    EXPECT_EQ(TextOn(LastPage(), "QRLabH_PMP"), std::string("PMP") + (c.bezKury ? std::string(c.cpp).substr(3) : ""));
  }
}

TEST_F(ReportViews, APermitListWithoutItsTableSaysSoAndNamesTheSetsLeftOut) {
  Open(TDivisionSource::ReaderDouble);
  // For this list a missing table is reported in a message that names the file. The click returns
  // normally, nothing is previewed and the menu works again.
  data->messages.Expect(rtl::mrOk, "Nebyl proveden výpočet nebo nemohu otevřít tabulku DUV_TEZBPod80.db");
  window->Item("MiDuvTezPod80").Click();
  EXPECT_TRUE(data->messages.AllAnswered());
  EXPECT_TRUE(recorder.Previews.empty());
  EXPECT_TRUE(window->Item("MiSestavy").Enabled());

  WriteTable(Vypocty("DUV_TEZBPod80.db"), {Int("ODD"), Txt("DUVTXT", 20)}, {{I(7), T("kalamita")}});
  window->Item("MiDuvTezPod80").Click();
  ASSERT_EQ(recorder.Previews.size(), 1u);
  const std::string expected =
      "Neuvedené HS: " + Unit().GetCiselNerion()->GetCisHsMN()->GetHScoNejdouDoSestavDTO();
  EXPECT_EQ(TextOn(LastPage(), "QRLabel_NeuvHS"), expected);
  EXPECT_EQ(TextOn(LastPage(), "QRDBDUVTXT"), "kalamita");
  EXPECT_EQ(TextOn(LastPage(), "QRLabOduvod"), "Odůvod:");
  // Another list without its table: the error goes to the caller, nothing
  // previews and the menu is enabled again.
  EXPECT_ANY_THROW(window->Item("MiVelTez").Click());
  // Still the one preview from the list printed before, so the failed item added none.
  EXPECT_EQ(recorder.Previews.size(), 1u);
  EXPECT_TRUE(window->Item("MiSestavy").Enabled());
}

TEST_F(ReportViews, TheCategoryListSaysWhetherItPrintsOnBothSides) {
  Open(TDivisionSource::ReaderDouble);
  WriteTable(Vypocty("PorPoKtg.db"), {Txt("Kateg", 4), Num("Plocha")}, {{T("10"), N(2)}});
  for (bool duplex : {true, false}) {
    // Changed on the living layout itself, because the message is derived from the printer
    // settings of that layout at the moment of the click.
    Layout("TQRFPorKtg").PrinterSettings.Duplex = duplex;
    data->messages.Expect(rtl::mrOk, duplex ? "duplex je ano" : "duplex je ne");
    window->Item("MiPorPoKtg").Click();
    EXPECT_TRUE(data->messages.AllAnswered());
  }
  EXPECT_EQ(recorder.Previews.size(), 2u);
}

TEST_F(ReportViews, TheMzdPreviewsShowTheTableAndTheWeightedPercentages) {
  Open(TDivisionSource::ReaderDouble);
  // Two sets finished as the computation leaves them, and one felled at most 0.001 ha.
  WriteTable(Vypocty("MZD_Proc.db"),
             {Int("HS"), Num("SumPrcVyhl"), Num("PloTezProc"), Num("SumPrcLHP"), Num("SumPlocha"), Num("PrcVyhl"),
              Num("PrcLHP")},
             {{I(245), N(0.25), N(1.0), N(0.1), N(6), N(25), N(10)},
              {I(13), N(0.6), N(2.0), N(0.5), N(4), N(30), N(25)},
              {I(21), N(0), N(0), N(0), N(3), db::Value(), db::Value()}});
  window->Item("MiMZDSestava").Click();
  ASSERT_EQ(recorder.Previews.size(), 1u);
  const TQRPage& page = LastPage();
  EXPECT_EQ(TextOn(page, "QRLabNaz"), "Přehledová tabulka průměrného % MZD po hospodářských souborech");
  const std::vector<const TQRPrintedBand*> rows = page.BandsOf(rbDetail);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Texts(), (std::vector<std::string>{"245", "25,0", "0,25", "10,0", "0,10", "1,00", "6,00"}));
  // The third set has null percentages, as nothing is divided when its felled area is 0. The cell
  // must be blank, not "0,0".
  EXPECT_EQ(rows[2]->Text("QRDBPrcVyhl"), "");
  // (0.25 + 0.6) / 3 × 100 and (0.1 + 0.5) / 3 × 100.
  const TQRPrintedBand& sum = *page.BandsOf(rbSummary).at(0);
  // The sums are divided, not the percentages averaged: 0.85 over 3 gives 28,3, whereas the plain
  // mean of 25 and 30 would be 27,5.
  EXPECT_EQ(sum.Text("QRExprPrcVyhl"), "28,3");
  EXPECT_EQ(sum.Text("QRExprPrcLHP"), "20,0");
  // The last total adds the areas of all three sets, 6 + 4 + 3, so the set without percentages
  // still counts here.
  EXPECT_EQ(sum.Texts().back(), "13,00");
  TBitmap sheet(794, 1123);
  Layout("TQRF_MZD").DrawPage(sheet.Canvas(), 0);
  EXPECT_TRUE(ui::test::CheckImage(sheet, "qrf_mzd"));
  EXPECT_EQ(ApplicationForm<TF_MZD>(), nullptr);
}

TEST_F(ReportViews, TheManagementSetCodeListsPreviewFromTheSetFolder) {
  struct Case {
    const char* item;
    const char* file;
    std::vector<db::FieldDef> fields;
    std::vector<db::Record> rows;
    const char* title;
    const char* image;
  };
  const Case cases[] = {
      {"MiMZDdleHS", "MEL_DREV.DB",
       {Int("Cislo_HS"), Int("MZD"), Txt("Mel_dr1", 4), Txt("Mel_dr2", 4), Txt("Mel_dr3", 4), Txt("Mel_dr4", 4),
        Txt("Mel_dr5", 4), Txt("Mel_dr6", 4), Txt("Mel_dr7", 4), Txt("Mel_dr8", 4), Txt("Mel_dr9", 4),
        Txt("Mel_dr10", 4), Txt("LT", 4)},
       {{I(245), I(20), T("BK"), T("JD"), T("KL"), T(""), T(""), T(""), T(""), T(""), T(""), T("LP"), T("5S1")},
        {I(13), I(25), T("DB"), T(""), T(""), T(""), T(""), T(""), T(""), T(""), T(""), T(""), T("1A")}},
       "Procenta melioračních a zpevňujících dřevin dle hospodářských souborů a lesních typů", "qrf_mzdhs"},
      {"MiNastaveniHS", "TAB_HS.DB",
       {Int("CISLO_HS"), Txt("NAZEV_HS", 40), Int("OBMYTI"), Int("OBN_DOBA"), Int("POC_OBNOVY"), Int("POC_PROR"),
        Int("POC_MYTKLID")},
       {{I(245), T("exponovaná stanoviště středních poloh"), I(110), I(30), I(95), I(10), I(80)}},
       "Nastavení hospodářských souborů dle základního rozhodnutí", "qrf_hs"},
      {"MiKategoriePorostu", "KATEGPOR.DB",
       {Int("ODD"), Txt("DIL", 2), Txt("POR", 2), Txt("Org_uroven2", 4), Txt("KATEGORIE", 4)},
       {{I(7), T("A"), T("1"), T("1"), T("32a")}}, "Kategorie porostů včetně překryvů", "qrf_ktgpor"},
  };
  // The window's data module keeps the set folder's tables open: they are
  // written before it opens them.
  BeforeStart = [&] {
    // Writes the tables into the set folder through the hook, since Open creates that folder and
    // starts the window in one call and leaves no other moment in between.
    for (const Case& c : cases) WriteTable(data->fx.Phs(c.file), c.fields, c.rows);
  };
  Open(TDivisionSource::ReaderDouble);
  for (const Case& c : cases) {
    bool drawn = false;
    recorder.OnPreview = [&](TQuickRep& r) {
      TBitmap sheet(794, 1123);
      r.DrawPage(sheet.Canvas(), 0);
      EXPECT_TRUE(ui::test::CheckImage(sheet, c.image)) << c.item;
      drawn = true;
    };
    window->Item(c.item).Click();
    // The comparison of the picture sits in the callback, so this check is what fails when an item
    // opens no preview.
    EXPECT_TRUE(drawn) << c.item;
    EXPECT_EQ(TextOn(LastPage(), "QRLabNaz"), c.title) << c.item;
    EXPECT_EQ(LastPage().BandsOf(rbDetail).size(), c.rows.size()) << c.item;
  }
  recorder.OnPreview = nullptr;
  // TQRF_HS is made for its preview only.
  EXPECT_EQ(LivingFolimarkReport("TQRF_HS"), nullptr);
}

}  // namespace

TEST_F(HkPtTest, TheSeparatesHandOverOpensTheOwnersSeparatesDialog) {
  Open(TDivisionSource::ReaderDouble, {7});
  // VyberSeparatuClick is called directly and not through a menu item, so no UpdateMenu is needed
  // after the hand-overs are installed.
  InstallFolimarkHandovers();
  std::string caption;
  ui::RunWhenModal([&](TForm* form) {
    caption = form->Caption();
    EXPECT_NE(dynamic_cast<TFVybSep*>(form), nullptr);
    form->Close();
  });
  window->VyberSeparatuClick();
  // The caption is filled inside the callback and stays empty if no dialog appears, so this
  // comparison also proves that the dialog was opened.
  EXPECT_EQ(caption, "Osnovy - sepáraty výběr");
  EXPECT_TRUE(Unit().HasOvr98());  // the data module is given back
}
