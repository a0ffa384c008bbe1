// Folimark's main window on a small 1998 data directory: its start, caption
// and saved font, the menu, the hand-overs to the book dialogs, the two
// computations of the summaries with the choice dialog, and "ButPok".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StatisticsFixture.h"
#include "codelists/CiselNerion.h"
#include "folimark/BookPrinter.h"
#include "folimark/FSpCoProvedVypocet.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FVybSep.h"
#include "folimark/FVybSVOL.h"
#include "folimark/FolimarkForms.h"
#include "folimark/QuestionDialogs.h"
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

std::string MajorVersion() {
  std::string major = GetMajorVersion();
  while (major.size() < 2) major = "0" + major;
  return major;
}

// The file of a set's table in vypocty.
std::string TableFile(TSummarySlot slot) {
  for (int i = 0; i < kSummaryComputationCount; ++i)
    if (SummaryComputationRows()[i].Slot == slot) return SummaryComputationRows()[i].File;
  return {};
}

// The main window created and shown as the program does, over a unit of
// the divisions given (written into the data directory, or handed out by
// the reader double, which counts them).
struct HkPtTest : ::testing::Test {
  std::unique_ptr<StatisticsUnit> data;
  std::unique_ptr<TFVybHkPt> window;
  int workbookRuns = 0;

  void SetUp() override {
    ui::test::EnsureApplication();
    ResetModelSwitches();
  }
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
    data->messages.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    FolimarkHandovers().WriteSummariesToExcel = [this](TLesniCelek&) { ++workbookRuns; };
    Start();
  }
  void Start() {
    window = std::make_unique<TFVybHkPt>();
    window->FormCreate();
    window->FormShow();
  }
  void TearDown() override {
    window.reset();
    FolimarkHandovers() = {};
    data.reset();
    ResetModelSwitches();
  }
  TLesniCelek& Unit() { return *window->Unit(); }
  std::string Vypocty(const std::string& file = "") { return data->Vypocty() + (file.empty() ? "" : "/" + file); }
  bool HasTable(TSummarySlot slot) { return rtl::FileExists(Vypocty(TableFile(slot))); }
  // The ticked run with the dialog driven by `choose`.
  void TickedRun(std::function<void(TFSpCoProvedVypocet&)> choose) {
    ui::test::WhenModal([&](TForm* form) {
      auto* dialog = dynamic_cast<TFSpCoProvedVypocet*>(form);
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
  EXPECT_EQ(window->World()->GetObjectModel()->FindByName("TLesniCelek"), window->Unit());
  // The bar in two lines, "Plán péče" opening the second.
  const char* bar[] = {"HK dle LČR",  "Plochová tabulka dle LČR", "Sestavy dle LČR", "Sestavy dle LČR do XLS",
                       "HK dle SVOL", "SepOr", "Úkoly LHP", "Uznané porosty", "Ploch.tab.vč. parcel",
                       "Plán péče",   "Dotace"};
  TMenuItem& items = window->MainMenu1->Items();
  ASSERT_EQ(items.Count(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(items.Items(i)->Caption(), bar[i]);
  EXPECT_EQ(window->MainMenu1->Lines(), 2);
  EXPECT_TRUE(items.Items(9)->Break);
  // The dialogs not installed leave their items disabled.
  EXPECT_TRUE(window->Item("MiHKdleLCR").Enabled());
  EXPECT_FALSE(window->Item("MiHKdleSVOL").Enabled());
  EXPECT_FALSE(window->Item("MiPlochovaTabulka").Enabled());
  EXPECT_EQ(window->Item("MiProvedVypocty").Caption(), "Proveď výpočty");

  window->Show();
  ui::test::ProcessEvents();
  // The data directory differs from run to run.
  window->Edit2->SetText("");
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(window.get(), picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fvybhkpt"));
  window->Ch_Odkor->SetChecked(false);
  EXPECT_FALSE(ModelSwitches().ObjemyBezKury);
}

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
    EXPECT_EQ(window->CaptionOfUnit(), c.caption + " " + Unit().GetZdrojNazev());
  }
  // The settings' edition switches reach the caption through the header.
  window.reset();
  data->fx.SetPhs("VerzeProVORNA", "ANO");
  data->fx.SetPhs("VerzeProLomavsko", "ANO");
  Start();
  EXPECT_EQ(window->Caption(), "Folimark Verze pro Lomavsko " + Unit().GetZdrojNazev());
}

TEST_F(HkPtTest, ThePrintFontIsKeptInRdzIni) {
  Open(TDivisionSource::ReaderDouble, {7});
  window->Ed_Font->SetText("Liberation Serif");
  EXPECT_EQ(window->FontTisku, "Liberation Serif");
  window->FormClose();
  EXPECT_EQ(rtl::TIniFile(data->fx.Home + "Rdz.ini").ReadString("DATABASE", "FontHospKnihy", ""), "Liberation Serif");
  // Written into the settings file there is, whatever the case of its name.
  EXPECT_FALSE(fs::exists(data->fx.Home + "Rdz.ini"));
  EXPECT_EQ(rtl::TIniFile(data->fx.Home + "rdz.ini").ReadString("DATABASE", "FontHospKnihy", ""), "Liberation Serif");
  Start();
  EXPECT_EQ(window->Ed_Font->Text(), "Liberation Serif");
  EXPECT_EQ(window->FontTisku, "Liberation Serif");
}

TEST_F(HkPtTest, TheAllSummariesRunWritesEveryTableWithTheFixedRows) {
  // Division 5 is empty: nothing of the thinning summary is met.
  Open(TDivisionSource::DataStore, {5});
  window->Item("MiProvedVypocty").Click();
  EXPECT_FALSE(window->Edit1->Visible());
  EXPECT_EQ(Unit().ProgressEdit, nullptr);
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(window->Item("MiSestavy").Enabled());
  EXPECT_EQ(workbookRuns, 0);
  TSummaryTableContents t = ReadSummaryTable(Vypocty(TableFile(TSummarySlot::PlochyVychZasah)));
  ASSERT_EQ(t.Rows.size(), 4u);
  const char* keys[] = {"PROREZAVKA", "PROBIRKAdo40", "PROBIRKAnad40", "CELKEM"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Text(i, "VZasah"), keys[i]);
    EXPECT_EQ(t.Number(i, "PLOCHA"), 0.0);
  }
  // Every set of the computation whose class is known wrote its table.
  for (int i = 0; i < kSummaryComputationCount; ++i) {
    const TSummaryComputationRow& row = SummaryComputationRows()[i];
    if (!IsSummarySetClassRegistered(SummarySlotClassName(row.Slot))) continue;
    EXPECT_TRUE(rtl::FileExists(Vypocty(row.File))) << row.File;
  }
}

TEST_F(HkPtTest, UntickingEverythingStillRunsTheDivisionsAndTheWorkbookWriter) {
  Open(TDivisionSource::ReaderDouble);
  TickedRun([](TFSpCoProvedVypocet& dialog) {
    ui::test::Click(dialog.ButOdpojVse);
    for (const TComputationChoice& c : ComputationChoices()) EXPECT_FALSE(dialog.Box(c.Name).Checked()) << c.Name;
    ui::test::Click(dialog.ButPripojVse);
    EXPECT_TRUE(dialog.Box("ChTiVybLHPPazdur").Checked());
    ui::test::Click(dialog.ButOdpojVse);
    ui::test::Click(dialog.OKBtn);
  });
  EXPECT_EQ(data->reads, 2);
  EXPECT_EQ(workbookRuns, 1);
  std::vector<std::string> tables;
  if (fs::exists(Vypocty()))
    for (const auto& entry : fs::directory_iterator(Vypocty())) tables.push_back(entry.path().filename().string());
  EXPECT_TRUE(tables.empty()) << tables.front();
  EXPECT_FALSE(window->Edit1->Visible());
  EXPECT_TRUE(window->Item("MiSestavyXLS").Enabled());
}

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
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(&dialog, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fspcoprovedvypocet"));
    dialog.Box("ChTiPlochyVEK_ST").SetChecked(false);
    ui::test::Click(dialog.OKBtn);
  });
  EXPECT_FALSE(HasTable(TSummarySlot::PlochyVEK_ST));
  EXPECT_FALSE(HasTable(TSummarySlot::PlochyObmytObnDoba));
  EXPECT_FALSE(ExistingSummarySet(Unit(), TSummarySlot::PlochyObmytObnDoba)->ProvadetVypocet);
  EXPECT_TRUE(HasTable(TSummarySlot::PlochyVychZasah));
  EXPECT_TRUE(HasTable(TSummarySlot::PlochyTrofickychRad));
  EXPECT_EQ(workbookRuns, 1);
}

TEST_F(HkPtTest, StornoLeavesTheTablesAndFreesTheSets) {
  Open(TDivisionSource::ReaderDouble, {12});
  window->Item("MiProvedVypocty").Click();
  const std::string table = Vypocty(TableFile(TSummarySlot::PlochyVychZasah));
  ASSERT_TRUE(fs::exists(table));
  const auto written = fs::last_write_time(table);
  const auto size = fs::file_size(table);
  // "Storno", and the window's close button, which counts as "Storno".
  const std::function<void(TFSpCoProvedVypocet&)> ways[] = {
      [](TFSpCoProvedVypocet& dialog) { ui::test::Click(dialog.CancelBtn); },
      [](TFSpCoProvedVypocet& dialog) { dialog.Close(); },
  };
  for (const auto& way : ways) {
    data->reads = 0;
    TickedRun(way);
    EXPECT_EQ(data->reads, 0);
    EXPECT_EQ(workbookRuns, 0);
    EXPECT_EQ(fs::last_write_time(table), written);
    EXPECT_EQ(fs::file_size(table), size);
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
  FolimarkHandovers().WriteSummariesToExcel = [](TLesniCelek&) { throw Exception("Excel selhal"); };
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
  FolimarkHandovers().ShowAssociationBookDialog = [&](TFVybHkPt& w) {
    ++associationBooks;
    EXPECT_TRUE(w.Running());
    BookPrinter().FileName = out.File("svol.pdf");
    BookPrinter().BeginDoc();
  };
  Open(TDivisionSource::ReaderDouble, {7});
  EXPECT_TRUE(window->Item("MiHKdleSVOL").Enabled());
  window->Ch_UkonTisk->SetChecked(false);
  window->FontTisku = "Liberation Serif";
  ui::test::WhenModal([&](TForm* form) {
    auto* dialog = dynamic_cast<TFVybTisk*>(form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ForestUnit, window->Unit());
    EXPECT_EQ(dialog->BookFontName, "Liberation Serif");
    EXPECT_FALSE(dialog->EndJobAfterCommand);
    EXPECT_FALSE(window->Item("MiHKdleLCR").Enabled());
    BookPrinter().FileName = out.File("lcr.pdf");
    BookPrinter().BeginDoc();
    dialog->Close();
  });
  window->Item("MiHKdleLCR").Click();
  EXPECT_FALSE(BookPrinter().Printing());
  EXPECT_TRUE(window->Item("MiHKdleLCR").Enabled());

  FolimarkOvr98 = nullptr;
  window->Item("MiHKdleSVOL").Click();
  EXPECT_EQ(associationBooks, 1);
  EXPECT_EQ(FolimarkOvr98, Unit().GetOvr98());
  EXPECT_FALSE(BookPrinter().Printing());
}

TEST_F(HkPtTest, TheProgramsHandOversOpenTheAssociationBookAndTheOwnersList) {
  Open(TDivisionSource::ReaderDouble, {7});
  InstallFolimarkHandovers();
  EXPECT_TRUE(static_cast<bool>(FolimarkHandovers().WriteSummariesToExcel));
  EXPECT_TRUE(static_cast<bool>(FolimarkHandovers().WriteCarePlan));
  EXPECT_TRUE(static_cast<bool>(FolimarkHandovers().WriteCarePlanVyh11));
  window->UpdateMenu();
  EXPECT_TRUE(window->Item("MiHKdleSVOL").Enabled());
  EXPECT_TRUE(window->Item("MiSepOr").Enabled());
  window->Ch_UkonTisk->SetChecked(true);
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
  data->messages.Expect(rtl::mrOk, "", answer);
  window->ButPok->Click();
  SetExcelProgramFolder("");
  EXPECT_TRUE(data->messages.AllAnswered());
  const std::string saved = data->fx.Home + "vypocty/zzz.xlsx";
  ASSERT_TRUE(rtl::FileExists(saved));
  auto book = office::Workbook::Load(rtl::LocalPath(saved));
  office::Worksheet& sheet = book->Worksheets("List1");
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
  rtl::RecordedDocuments().clear();
  data->messages.Expect(rtl::mrOk, "Nebyl proveden výpočet porPoKtg.xls");
  window->Item("MiPorPoKtgXLS").Click();
  EXPECT_TRUE(data->messages.AllAnswered());
  EXPECT_TRUE(rtl::RecordedDocuments().empty());

  // Found without regard to case, as .xlsx.
  rtl::ForceDirectories(Vypocty());
  { std::ofstream(rtl::LocalPath(Vypocty("PORPOKTG.XLSX"))) << "x"; }
  window->Item("MiPorPoKtgXLS").Click();
  ASSERT_EQ(rtl::RecordedDocuments().size(), 1u);
  EXPECT_NE(rtl::RecordedDocuments()[0].find("vypocty"), std::string::npos);
  EXPECT_TRUE(window->Item("MiSestavyXLS").Enabled());
}

TEST_F(HkPtTest, TheMzdComputationFromTheMenuWritesItsTable) {
  Open(TDivisionSource::ReaderDouble);
  window->Item("MiMZDVypocet").Click();
  EXPECT_TRUE(rtl::FileExists(Vypocty("MZD_Proc.db")));
  EXPECT_TRUE(window->Edit1->Visible());
  EXPECT_EQ(window->Edit1->Text(), "MZDproc provedeno ");
}


TEST_F(HkPtTest, ACarePlanSaysDoneOnlyWhenItsWorkbookWasSaved) {
  bool saved = false;
  int runs = 0;
  FolimarkHandovers().WriteCarePlan = [&](TLesniCelek&) {
    ++runs;
    return saved;
  };
  Open(TDivisionSource::ReaderDouble);
  EXPECT_FALSE(window->Item("MiPlanPeceVyhl").Enabled());  // no writer handed over
  ASSERT_TRUE(window->Item("MiPlanPeceProbirky").Enabled());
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
  const Case cases[] = {
      {"ButAno", true, false}, {"ButNe", false, false}, {"ButAnoVsem", true, true}, {"ButNeVsem", false, true}};
  for (const Case& c : cases) {
    TFdotazComb dialog;
    ui::test::WhenModal([&](TForm* form) {
      // Showing clears the answer of an earlier question.
      EXPECT_FALSE(dialog.Odpoved);
      static_cast<TButton*>(form->FindComponent(c.button))->Click();
    });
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
    dialog->ComboBox1->SetText("62-Jihomoravský");
    dialog->EdDrev->SetText("bk");
    dialog->RadButC->SetChecked(true);
    dialog->ButAno->Click();
  });
  window->Item("MiUznane44").Click();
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
  FolimarkHandovers().WriteSubsidyWorkbooks = [&](TLesniCelek& unit, int y) {
    EXPECT_NE(unit.ProgressEdit, nullptr);
    years.push_back(y);
    return saved;
  };
  Open(TDivisionSource::ReaderDouble);
  ASSERT_TRUE(window->Item("MiVladniNarizeni").Enabled());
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
  EXPECT_EQ(years, (std::vector<int>{5, 0}));
  EXPECT_EQ(window->Edit1->Text(), "Dotace provedeny v excelu");
  EXPECT_TRUE(window->Edit1->Visible());
  EXPECT_EQ(Unit().ProgressEdit, nullptr);
}

}  // namespace

TEST_F(HkPtTest, TheSeparatesHandOverOpensTheOwnersSeparatesDialog) {
  Open(TDivisionSource::ReaderDouble, {7});
  InstallFolimarkHandovers();
  std::string caption;
  ui::RunWhenModal([&](TForm* form) {
    caption = form->Caption();
    EXPECT_NE(dynamic_cast<TFVybSep*>(form), nullptr);
    form->Close();
  });
  window->VyberSeparatuClick();
  EXPECT_EQ(caption, "Osnovy - sepáraty výběr");
  EXPECT_TRUE(Unit().HasOvr98());  // the data module is given back
}
