// The program: its forms in their order, and the program started headless
// on a data directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "../../../forest/unit/tests/ProgramStartChecks.h"
#include "../../../framework/fuzz/FuzzModelFiles.h"
#include "BookTestSupport.h"
#include "Ovr98Fixture.h"
#include "FolimarkProgramForms.h"
#include "StatisticsFixture.h"
#include "UnitGenerator.h"
#include "db/Table.h"
#include "folimark/BookPrinter.h"
#include "folimark/FCanv97.h"
#include "folimark/FolimarkForms.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FVybPT.h"
#include "folimark/FVybTisk.h"
#include "folimark/FSpCoProvedVypocet.h"
#include "folimark/QuestionDialogs.h"
#include "forest/ModelSwitches.h"
#include "office/Workbook.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Process.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "statistics/LesniCelekSummaries.h"
#include "ui/Forms.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "ui/ReportPreview.h"
#include "folimark/StatisticsMenus.h"
#include "print/Report.h"
#include "statistics/ExcelHelper.h"
#include "store/Ovr98.h"
#include "statistics/StatisticsServices.h"
#include "statistics/UznanePorostyMN.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"

namespace {

// The numbers of a workbook that hold more than the 15 significant digits a
// spreadsheet program keeps (the last binary digits of a sum, 5.470000000000001),
// as "<file> <sheet>!<row>,<col> <value>".
std::vector<std::string> NumbersBeyondFifteenDigits(const std::string& file) {
  std::vector<std::string> out;
  auto book = office::Workbook::Load(file);
  for (int i = 1; i <= book->WorksheetCount(); ++i) {
    office::Worksheet& sheet = book->Worksheets(i);
    for (const auto& [row, info] : sheet.RowMap())
      for (const auto& [col, cell] : info.cells) {
        if (cell.value.type != office::CellType::Number) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", cell.value.number);
        if (std::strtod(text, nullptr) == cell.value.number) continue;
        std::snprintf(text, sizeof text, "%.17g", cell.value.number);
        out.push_back(rtl::ExtractFileName(file) + " " + sheet.Name() + "!" + std::to_string(row) + "," +
                      std::to_string(col) + " " + text);
      }
  }
  return out;
}

// The same for every workbook in the folders.
std::vector<std::string> NumbersBeyondFifteenDigitsIn(const std::vector<std::string>& folders, int* books) {
  std::vector<std::string> out;
  for (const std::string& folder : folders) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".xlsx") continue;
      ++*books;
      for (std::string& n : NumbersBeyondFifteenDigits(entry.path().string())) out.push_back(std::move(n));
    }
  }
  return out;
}

TEST(FolimarkProgram, CreatesItsFormsInOrderWithTheMainWindowFirst) {
  ProgramForms forms;
  const std::vector<TForm*>& made = forms.made;
  const std::vector<TFolimarkFormRow>& rows = FolimarkFormRows();
  ASSERT_EQ(rows.size(), 37u);
  ASSERT_EQ(made.size(), 37u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(FolimarkFormClass(*made[i]), rows[i].ClassName) << i;
    EXPECT_EQ(made[i]->Caption().empty(), false) << rows[i].ClassName;
  }
  EXPECT_EQ(rows.front().ClassName, std::string("TFVybHkPt"));
  EXPECT_EQ(rows.back().ClassName, std::string("TQRFDuvTez1Ha"));
  EXPECT_EQ(rows[21].ClassName, std::string("TFVybTisk"));
  EXPECT_NE(dynamic_cast<TFVybHkPt*>(ui::MainForm()), nullptr);
  EXPECT_EQ(ui::MainForm(), made.front());
}

// The captions whose boxes no readable face fits, with the reason.
const std::vector<ui::test::TCaptionException> kCaptionExceptions = {
};

TEST(FolimarkProgram, EveryWindowsCaptionsFitTheirBoxes) {
  ProgramForms forms;
  for (TForm* form : forms.made) {
    SCOPED_TRACE(FolimarkFormClass(*form));
    ui::test::ExpectCaptionsFit(*form, kCaptionExceptions);
  }
  // The book's preview window, which the program makes when first used.
  TFCanv97 preview(nullptr);
  ui::test::ExpectCaptionsFit(preview, kCaptionExceptions);
  ui::test::SaveScreenshot(forms.made.front(), "folimark_main");  // the picture, to be looked at
}

TEST(FolimarkProgram, StartsHeadlessOnTheDataDirectoryAndKeepsRunning) {
  stats::test::StatisticsUnit data(stats::test::TDivisionSource::DataStore);
  data.unit.reset();
  rtl::test::TempDir runtime;
  const std::string out = rtl::test::RunCapture(
      "cd " + runtime.Path() + " && SX_HOME=" + data.fx.Home + " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" +
      runtime.Path() + " ASAN_OPTIONS=detect_leaks=0 timeout -s TERM 8 " + SX_FOLIMARK + " 2>&1; echo rc=$?");
  // Still running when the time was up: the start went through to the message loop.
  EXPECT_NE(out.find("rc=124"), std::string::npos) << out;
}

// The program as the run script starts it: the home folder the script
// prepares from the build, the forms, hand-overs and the preview window the
// program installs, the main window shown on the sample unit.
// The PDF file names a test typed into the set-up dialog, forgotten at its end.
struct TForgetPdfNames {
  ~TForgetPdfNames() {
    Printer().FileName.clear();
    BookPrinter().FileName.clear();
  }
};

class FolimarkOnTheSample : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    ASSERT_TRUE(run.Prepare(DataArguments())) << run.Output;
    rtl::SetHomeFolder(run.Home());
    BeforeStart();
    responder.OnUnexpected = [this](const std::string& text) { unexpected.push_back(text); };
    rtl::SetUserInteraction(&responder);
    // The program asks for the data directory once, as it opens the unit
    // (MANAGER=ANO); the responder confirms the folder the chooser offers.
    NeptatSeNaData = false;
    savedPreview = ReportPreview();
    // What the program installs at its start.
    ui::UseReportPreviewWindow();
    StartFolimarkServices();
    forms = std::make_unique<ProgramForms>(StartFolimarkForms);
    window = dynamic_cast<TFVybHkPt*>(ui::MainForm());
    ASSERT_NE(window, nullptr);
    window->Show();
    ASSERT_NE(window->Unit(), nullptr) << (unexpected.empty() ? std::string() : unexpected.front());
  }
  void TearDown() override {
    forms.reset();
    SetReportPreview(savedPreview);
    SetExcelProgramFolder("");
    SetParadox98DivisionIO({});
    rtl::SetUserInteraction(&rtl::test::Responder());
    rtl::SetHomeFolder("");
    ResetModelSwitches();
  }
  std::string Unit(const std::string& file) const { return run.Home() + "LHP/U1/" + file; }
  // The arguments of prepare-home.sh and the data directory they name: the sample unit.
  virtual std::vector<std::string> DataArguments() { return {}; }
  virtual std::string DataFolder() const { return run.Home() + "LHP/U1"; }
  // What a test puts into the home folder before the program starts.
  virtual void BeforeStart() {}
  // The menu item's dialog runs `command` into `file` on the PDF printer:
  // the set-up dialog answered with the file, the messages `said`, and the
  // message that the file was written.
  void PrintFromMenu(const char* item, const std::string& file, const std::vector<std::string>& said,
                     const std::function<void(TForm&)>& command) {
    responder.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(file));
    for (const std::string& text : said) responder.Expect(rtl::mrOk, text);
    responder.Expect(rtl::mrOk, PrintedText(file));
    ui::test::WhenModal([&](TForm* form) {
      command(*form);
      form->Close();
    });
    window->Item(item).Click();
    if (BookPrinter().Printing()) BookPrinter().EndDoc();
  }

  rtl::test::RunHome run;
  TOfferedFolderResponder responder;
  std::vector<std::string> unexpected;
  TQRPreviewHandler savedPreview;
  std::unique_ptr<ProgramForms> forms;
  TFVybHkPt* window = nullptr;
};

// A received HsPhs.QAV holding elements that reach for the disk before its
// set: the unit opens with one message naming the file, and after the
// program closes nothing around the folder or in the home folder has changed.
class FolimarkOnAReceivedManagementSet : public FolimarkOnTheSample {
 protected:
  void BeforeStart() override {
    fuzz::ReceiveDiskTouchingHsPhs(run.Home() + "LHP/PHS");
    before = fuzz::ReceivedCanaries(run.Home());
  }
  std::map<std::string, std::string> before;
};

TEST_F(FolimarkOnAReceivedManagementSet, TheFileIsRefusedAndNothingOutsideChanges) {
  forms.reset();
  EXPECT_EQ(fuzz::ReceivedCanaries(run.Home()), before);
  EXPECT_TRUE(fuzz::OneRefusalOfTheCraftedHsPhs(responder.Shown)) << ::testing::PrintToString(responder.Shown);
}

// The items whose dialogs the program hands over to work at first use.
TEST_F(FolimarkOnTheSample, TheDialogItemsAreEnabledFromTheStart) {
  for (const char* item : {"MiHKdleSVOL", "MiPlochovaTabulka", "MiSepOr", "MiPlochTabParcel"})
    EXPECT_TRUE(window->Item(item).Enabled()) << item;
}

// A workbook that no program takes is told with its file, not left unsaid.
TEST_F(FolimarkOnTheSample, AWorkbookNoProgramTakesIsTold) {
  rtl::SetDocumentOpener([](const std::string&) { return false; });
  struct Restore {
    ~Restore() { rtl::SetDocumentOpener({}); }
  } restore;
  int told = 0;
  for (const TStatisticsItem& item : StatisticsMenuItems()) {
    if (!item.Workbook || std::string(item.Name) == "MiPosudekZavrel") continue;
    SCOPED_TRACE(item.Name);
    const std::string file = ExcelFileName(Unit("vypocty/") + item.Workbook);
    ASSERT_TRUE(rtl::ForceDirectories(Unit("vypocty")));
    ASSERT_TRUE(rtl::WriteFileBytes(file, "workbook"));
    responder.Expect(rtl::mrOk, "chybí excel\n");
    window->Item(item.Name).Click();
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_FALSE(responder.Shown.empty());
    EXPECT_TRUE(responder.Shown.back().ends_with("U1/vypocty/" + rtl::ExtractFileName(file))) << responder.Shown.back();
    if (++told == 2) break;
  }
  EXPECT_EQ(told, 2);
}

// Every command that writes a workbook hands it on as the statistics items
// do: with no program to take it, "chybí excel" names the workbook written,
// its path with "/".
TEST_F(FolimarkOnTheSample, EveryWorkbookCommandHandsItsWorkbookOnOrSaysWhyNot) {
  std::vector<std::string> handed;
  rtl::SetDocumentOpener([&](const std::string& path) {
    handed.push_back(path);
    return false;
  });
  struct Restore {
    ~Restore() { rtl::SetDocumentOpener({}); }
  } restore;
  auto menu = [&](const char* item) { return [this, item] { window->Item(item).Click(); }; };
  auto areaTable = [&](const char* button) {
    return [this, button] {
      ui::test::WhenModal([button](TForm* form) {
        ui::test::Click(&ControlByName<TButton>(*form, button));
        form->Close();
      });
      window->Item("MiPlochovaTabulka").Click();
    };
  };
  auto subsidies = [this] {
    ui::test::WhenModal([](TForm* form) {
      auto* years = dynamic_cast<TFdotazNaCislo*>(form);
      ASSERT_NE(years, nullptr);
      years->EdCislo->SetText("5");
      // The parcel table's chooser next: none chosen.
      ui::test::WhenModal([](TForm* chooser) { ui::test::Click(&ControlByName<TButton>(*chooser, "CancelBtn")); });
      ui::test::Click(years->OKBtn);
    });
    window->Item("MiVladniNarizeni").Click();
  };
  auto recognised = [this] {
    ui::test::WhenModal([](TForm* form) {
      auto* region = dynamic_cast<TFdotazComb*>(form);
      ASSERT_NE(region, nullptr);
      ui::test::Click(region->ButAno);
    });
    window->Item("MiUznane44").Click();
  };
  window->Item("MiMZDVypocet").Click();
  struct TCase {
    const char* what;
    std::function<void()> run;
    const char* workbook;        // as the message names it, from the data directory
    std::vector<const char*> said = {};  // the messages before
  };
  const TCase cases[] = {
      {"MZD XLS", menu("MiMZDXLS"), "vypocty/ProcMZD.xlsx"},
      {"the area table's XLS-sestava", areaTable("ButXlsSest"), "XLS/plotabS.xlsx"},
      {"the summary's XLS-sestava", areaTable("ButXLSSoucSest"), "XLS/sumpltabS.xlsx"},
      {"the cadastral XLS-sestava", areaTable("ButKUDoXlsSest"), "XLS/PoKatastS.xlsx"},
      {"care plan by the region", menu("MiPlanPeceVyh11"), "vypocty/PlanPeceVyh11.xlsx"},
      {"care plan of thinnings", menu("MiPlanPeceProbirky"), "vypocty/PlanPece.xlsx"},
      {"care plan with fellings", menu("MiPlanPece2"), "vypocty/PlanPece.xlsx"},
      {"care plan by the decree", menu("MiPlanPeceVyhl"), "vypocty/PlanPeceVyhl.xlsx"},
      {"subsidies", subsidies, "vypocty/MZD_SilvenkaVse.xlsx", {"Tabulka parcel nebyla vybrána"}},
      {"recognised stands", recognised, "vypocty/uznani_identif10.xlsx"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    handed.clear();
    responder.Clear();
    unexpected.clear();
    for (const char* text : c.said) responder.Expect(rtl::mrOk, text);
    responder.Expect(rtl::mrOk, "chybí excel\n");
    c.run();
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_FALSE(responder.Shown.empty());
    const std::string told = responder.Shown.back();
    EXPECT_TRUE(told.ends_with(std::string("LHP/U1/") + c.workbook)) << told;
    EXPECT_EQ(told.find('\\'), std::string::npos) << told;
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(rtl::FileExists(handed[0])) << handed[0];
    EXPECT_EQ(rtl::ShownPath(handed[0]), told.substr(told.find('\n') + 1));
    EXPECT_EQ(NumbersBeyondFifteenDigits(handed[0]), std::vector<std::string>());
  }
}

// "Tisk" in a summary's preview after the book was printed into a file named
// for it: the file is asked for, the summary's own name proposed, and the
// book's file is left as it was.
TEST_F(FolimarkOnTheSample, ASummarysPrintAfterTheBookAsksForItsOwnFile) {
  rtl::test::TempDir out;
  const std::string book = out.File("kniha.pdf");
  rtl::DialogAnswer named;
  named.FileName = book;
  named.ChoiceIndex = 0;
  responder.Expect(rtl::mrOk, "Nastavení tisku", named);
  responder.Expect(rtl::mrOk, PrintedText(book));
  ui::test::WhenModal([](TForm* form) {
    ui::test::Click(dynamic_cast<TFVybTisk&>(*form).ButVse);
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  BookPrinter().FileName.clear();
  ASSERT_TRUE(rtl::FileExists(book));
  auto bytes = [](const std::string& file) {
    std::string read;
    rtl::ReadFileBytes(file, read);
    return read;
  };
  const std::string bookBytes = bytes(book);

  TPrinter::AskForFileNames();
  struct Restore {
    ~Restore() {
      TPrinter::SetFileChooser(nullptr);
      Printer().FileName.clear();
    }
  } restore;
  rtl::DialogAnswer chosen;
  chosen.Files = {out.File("hs")};
  responder.Expect(rtl::mrOk, "Uložit tisk do souboru PDF", chosen);
  ui::test::WhenModal([](TForm* form) {
    auto* preview = dynamic_cast<TQRPreviewForm*>(form);
    ASSERT_NE(preview, nullptr);
    ui::test::Click(preview->ButPrint);
    form->Close();
  });
  window->Item("MiNastaveniHS").Click();
  EXPECT_TRUE(responder.AllAnswered());
  const rtl::DialogRequest& asked = responder.Requests.back();
  EXPECT_EQ(asked.kind, rtl::DialogRequest::Kind::SaveFile);
  EXPECT_EQ(rtl::ExtractFileName(asked.FileName),
            "Nastavení hospodářských souborů dle základního rozhodnutí.pdf");
  EXPECT_TRUE(rtl::FileExists(out.File("hs.pdf")));
  EXPECT_EQ(bytes(book), bookBytes);
  // The name stays the book's, for its next printout.
  EXPECT_EQ(Printer().FileName, book);
}

// The PDF files under a folder and its subfolders.
std::vector<std::string> PdfFilesUnder(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && rtl::SameText(it->path().extension().string(), ".pdf"))
      found.push_back(it->path().string());
  return found;
}

// "Storno" (or Escape) in the set-up dialog of a print command: the command
// ends there, no job stays open, no file is written anywhere and the user is
// told that nothing was printed ("Vytištěno" is not said); "Prázdná stránka"
// adds no page.
TEST_F(FolimarkOnTheSample, StornoInThePrintSetUpEndsTheCommandWithNothingWritten) {
  struct TCase {
    const char* what;
    const char* item;    // the menu item that opens the dialog
    const char* button;  // the print command
  } cases[] = {
      {"the book's whole table", "MiHKdleLCR", "ButCelTab"},
      {"the book's row", "MiHKdleLCR", "ButRadTisk"},
      {"the book's pages as in the whole book", "MiHKdleLCR", "ButDleTabCislov"},
      {"the book's empty page", "MiHKdleLCR", "ButPrazdStr"},
      {"the area table of every division", "MiPlochovaTabulka", "ButTiskVse"},
      {"the area table from the row", "MiPlochovaTabulka", "ButTiskOdRad"},
      {"the area table's summary", "MiPlochovaTabulka", "ButTiskSouc"},
      {"the area table by cadastral area", "MiPlochovaTabulka", "ButTiskKatas"},
      {"the owners' association book's whole table", "MiHKdleSVOL", "ButCelTab"},
      {"the owners' association listing of a row", "MiHKdleSVOL", "ButRadTiskVypis"},
      {"the owners' association book's empty page", "MiHKdleSVOL", "ButPrazdStr"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    responder.Clear();
    unexpected.clear();
    responder.Expect(rtl::mrCancel, "Nastavení tisku", rtl::DialogAnswer{});
    responder.Expect(rtl::mrOk, PrintCancelledText());
    ui::test::WhenModal([&](TForm* form) {
      ui::test::Click(&ControlByName<TButton>(*form, c.button));
      EXPECT_FALSE(BookPrinter().Printing());
      form->Close();
    });
    window->Item(c.item).Click();
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    EXPECT_EQ(responder.Shown.size(), 2u);
    EXPECT_FALSE(BookPrinter().Printing());
    EXPECT_EQ(PdfFilesUnder(run.Home()), std::vector<std::string>());
  }
}

// The owners' association dialog shows its set-up dialog also while a job
// is open: "Storno" there draws nothing into that job, whose file holds the
// pages of the command before it only.
TEST_F(FolimarkOnTheSample, StornoWhileAnOwnersAssociationJobIsOpenDrawsNothingIntoIt) {
  rtl::test::TempDir out;
  window->Ch_UkonTisk->SetChecked(false);  // the job stays open across commands
  auto print = [&](const std::string& file, bool thenCancel) {
    responder.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(out.File(file)));
    if (thenCancel) {
      responder.Expect(rtl::mrCancel, "Nastavení tisku", rtl::DialogAnswer{});
      responder.Expect(rtl::mrOk, PrintCancelledText());
    }
    responder.Expect(rtl::mrOk, PrintedText(out.File(file)));
    ui::test::WhenModal([&](TForm* form) {
      // Both printouts from page 0, which begins with the title page.
      ControlByName<TEdit>(*form, "Edit1").SetText("0");
      ui::test::Click(&ControlByName<TButton>(*form, "ButRadTisk"));
      ASSERT_TRUE(BookPrinter().Printing());
      if (thenCancel) ui::test::Click(&ControlByName<TButton>(*form, "ButCelTab"));
      form->Close();
    });
    window->Item("MiHKdleSVOL").Click();  // the main window ends the job as the dialog closes
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_FALSE(BookPrinter().Printing());
  };
  print("radek.pdf", false);
  print("radek-a-storno.pdf", true);
  BookPrinter().FileName.clear();
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
  ASSERT_GT(PdfPageCount(out.File("radek.pdf")), 0);
  EXPECT_EQ(PdfPageCount(out.File("radek-a-storno.pdf")), PdfPageCount(out.File("radek.pdf")));
  auto texts = [](const std::vector<TPdfWord>& words) {
    std::vector<std::string> t;
    for (const TPdfWord& w : words) t.push_back(w.text);
    return t;
  };
  EXPECT_EQ(texts(PdfWords(out.File("radek-a-storno.pdf"))), texts(PdfWords(out.File("radek.pdf"))));
}

// A "Soubor PDF" in a folder that does not exist: the set-up dialog tells
// it in Czech, naming the folder, and stays; the name given then prints.
// Without a name the book goes into the file the program chose, and the
// message at its end names that file.
TEST_F(FolimarkOnTheSample, APdfFileInAMissingFolderIsToldAndANameTheProgramChoseIsNamed) {
  rtl::test::TempDir out;
  TForgetPdfNames restore;
  rtl::DialogAnswer missing;
  missing.ChoiceIndex = 0;
  missing.FileName = out.File("nodir/kniha.pdf");
  rtl::DialogAnswer named = missing;
  named.FileName = out.File("kniha.pdf");
  responder.Expect(rtl::mrOk, "Nastavení tisku", missing);
  responder.Expect(rtl::mrOk, "Adresář \"" + rtl::ShownPath(out.File("nodir")) + "\" neexistuje; soubor \"kniha.pdf\"");
  responder.Expect(rtl::mrOk, "Nastavení tisku", named);
  responder.Expect(rtl::mrOk, PrintedText(out.File("kniha.pdf")));
  ui::test::WhenModal([](TForm* form) {
    ui::test::Click(&ControlByName<TButton>(*form, "ButVse"));
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
  EXPECT_EQ(responder.Requests.at(2).FileName, out.File("nodir/kniha.pdf"));  // the dialog again, as left
  EXPECT_GT(PdfPageCount(out.File("kniha.pdf")), 0);
  EXPECT_FALSE(rtl::DirectoryExists(out.File("nodir")));

  // OK without a file: the program's choice, told at the job's end.
  Printer().FileName.clear();
  BookPrinter().FileName.clear();
  responder.Clear();
  rtl::DialogAnswer unnamed = missing;
  unnamed.FileName.clear();
  const std::string chosen = TPrinter::DefaultFileName(kBookJobTitle);
  responder.Expect(rtl::mrOk, "Nastavení tisku", unnamed);
  responder.Expect(rtl::mrOk, "Vytištěno\n" + rtl::ShownPath(chosen));
  ui::test::WhenModal([](TForm* form) {
    ui::test::Click(&ControlByName<TButton>(*form, "ButVse"));
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(responder.Shown.back(), "Vytištěno\n" + rtl::ShownPath(chosen));
  EXPECT_GT(PdfPageCount(rtl::LocalPath(chosen)), 0);
}

// The book printed into a file that exists: the question first; "Ne"
// leaves the file byte for byte and prints nothing (no other file either),
// "Ano" writes the book over it, and the message names the file written.
// The name emptied in the set-up dialog writes the proposed file in the
// home folder, not the name typed before.
TEST_F(FolimarkOnTheSample, ABookPrintedOverAFileAsksFirstAndAnEmptiedNameWritesTheProposedFile) {
  rtl::test::TempDir out;
  TForgetPdfNames restore;
  const std::string book = out.File("kniha.pdf");
  auto print = [&](const char* button) {
    ui::test::WhenModal([button](TForm* form) {
      ui::test::Click(&ControlByName<TButton>(*form, button));
      form->Close();
    });
    window->Item("MiHKdleLCR").Click();
    EXPECT_TRUE(responder.AllAnswered()) << button;
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    EXPECT_FALSE(BookPrinter().Printing());
  };
  auto bytes = [](const std::string& file) {
    std::string read;
    rtl::ReadFileBytes(file, read);
    return read;
  };
  // The whole table: the file is new, nothing is asked.
  responder.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(book));
  responder.Expect(rtl::mrOk, PrintedText(book));
  print("ButCelTab");
  const int wholeTable = PdfPageCount(book);
  ASSERT_GT(wholeTable, 1);
  const std::string written = bytes(book);

  // The same name: asked; "Ne" keeps the file and nothing is printed.
  const std::string question = "Soubor " + rtl::ShownPath(book) + " již existuje.\nChcete jej nahradit?";
  for (const char* button : {"ButCelTab", "ButRadTisk"}) {
    responder.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(book));
    responder.Expect(rtl::mrNo, question);
    responder.Expect(rtl::mrOk, PrintCancelledText());
    print(button);
    EXPECT_EQ(bytes(book), written) << button;
  }
  EXPECT_EQ(PdfFilesUnder(out.Path()), std::vector<std::string>{book});
  EXPECT_EQ(PdfFilesUnder(run.Home()), std::vector<std::string>());

  // "Ano": the row alone is written over the whole table.
  responder.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(book));
  responder.Expect(rtl::mrYes, question);
  responder.Expect(rtl::mrOk, PrintedText(book));
  print("ButRadTisk");
  const int row = PdfPageCount(book);
  EXPECT_GT(row, 0);
  EXPECT_LT(row, wholeTable);
  EXPECT_EQ(PdfFilesUnder(out.Path()), std::vector<std::string>{book});

  // The name emptied in the dialog (which shows the last one typed): the
  // proposed file in the home folder; the file typed before stays.
  const std::string replaced = bytes(book);
  const std::string proposed = TPrinter::DefaultFileName(kBookJobTitle);
  ASSERT_EQ(rtl::ExtractFilePath(proposed), run.Home());
  responder.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(""));
  responder.Expect(rtl::mrOk, PrintedText(proposed));
  print("ButRadTisk");
  EXPECT_EQ(responder.Requests.at(responder.Requests.size() - 2).FileName, book);
  EXPECT_EQ(PdfPageCount(rtl::LocalPath(proposed)), row);
  EXPECT_EQ(bytes(book), replaced);
}

TEST_F(FolimarkOnTheSample, EveryReportOfTheComputationsOpensItsPreviewWindowWithTheRowsOfItsTable) {
  EXPECT_NE(window->Caption().find("LHP"), std::string::npos) << window->Caption();
  // The main job: every summary of the sample unit into its table.
  window->Item("MiProvedVypocty").Click();
  EXPECT_TRUE(rtl::FileExists(Unit("vypocty/PlVychZas.db")));
  window->Item("MiMZDVypocet").Click();
  // The preview window the program installed, watched on its way.
  const TQRPreviewHandler shown = ReportPreview();
  int details = -1;
  int rows = -1;
  bool opened = false;
  SetReportPreview([&](TQuickRep& report) {
    details = 0;
    for (const TQRPage& page : report.Pages()) details += static_cast<int>(page.BandsOf(rbDetail).size());
    rows = report.DataSet ? report.DataSet->RecordCount() : -1;
    // A summary without a page opens no window: the user is told it is empty.
    if (report.PageCount() > 0)
      ui::test::WhenModal([&](TForm* form) {
        opened = dynamic_cast<TQRPreviewForm*>(form) != nullptr;
        form->Close();
      });
    else
      responder.Expect(rtl::mrOk, EmptyReportMessage(report));
    shown(report);
  });
  int previews = 0;
  int empty = 0;
  for (const TStatisticsItem& item : StatisticsMenuItems()) {
    if (std::string(item.Parent) != "MiSestavy" || std::string(item.Name) == "MiMZDVypocet") continue;
    SCOPED_TRACE(item.Name);
    ++previews;
    opened = false;
    details = rows = -1;
    if (std::string(item.Name) == "MiPorPoKtg") responder.Expect(rtl::mrOk, "duplex je");
    window->Item(item.Name).Click();
    EXPECT_TRUE(opened || rows == 0);
    if (!opened) ++empty;
    EXPECT_GE(rows, 0);
    // A layout whose detail band prints shows every row of its table.
    if (std::string(item.Name) != "MiSoubPoKtg") {
      EXPECT_EQ(details, rows);
    }
  }
  EXPECT_EQ(previews, 23);
  EXPECT_GT(empty, 0);  // ProrNal, EtSt1, Hol_xy, Zakm6 and DuvTezPod80 are empty on the sample
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

// The area table's "XLS-sestava" and the computations into workbooks write
// their workbooks into the unit's XLS and vypocty folders from the home
// folder's templates; a template missing there is said with its file.
TEST_F(FolimarkOnTheSample, TheAreaTableAndTheComputationsWriteTheirWorkbooks) {
  auto areaTable = [&] {
    ui::test::WhenModal([&](TForm* form) {
      auto* dialog = dynamic_cast<TFVybPT*>(form);
      ASSERT_NE(dialog, nullptr);
      // A real click: what the command raises is shown as the program shows it.
      ui::test::Click(&ControlByName<TButton>(*dialog, "ButXLSSoucSest"));
      form->Close();
    });
    window->Item("MiPlochovaTabulka").Click();
  };
  areaTable();
  EXPECT_TRUE(rtl::FileExists(Unit("XLS/sumpltabS.xlsx")));
  ui::test::WhenModal([&](TForm* form) {
    auto* choice = dynamic_cast<TFSpCoProvedVypocet*>(form);
    ASSERT_NE(choice, nullptr);
    choice->ButPripojVse->Click();
    choice->OKBtn->Click();
  });
  window->Item("MiProvedVypoctyXLS").Click();
  EXPECT_TRUE(rtl::FileExists(Unit("vypocty/porPoKtg.xlsx")));
  {
    // The storeys' mean area, as every unit's: their area over their count.
    db::TTable storeys;
    storeys.SetTableName(Unit("ETAZ.DB"));
    storeys.Open();
    int count = 0;
    double area = 0;
    for (storeys.First(); !storeys.Eof(); storeys.Next()) {
      ++count;
      area += storeys.FieldByName("ETAZ_PP").AsFloat();
    }
    storeys.Close();
    ASSERT_GT(count, 1);
    auto book = office::Workbook::Load(Unit("vypocty/PocJPRL.xlsx"));
    office::Worksheet& sheet = book->Worksheets(1);
    EXPECT_EQ(sheet.Cells(5, 6).Value().number, count);
    EXPECT_NEAR(sheet.Cells(6, 6).Value().number, area / count, 1e-9);
  }
  // Every number of these workbooks as the data hold it: no sum of areas
  // with the last binary digits of its additions.
  int books = 0;
  EXPECT_EQ(NumbersBeyondFifteenDigitsIn({Unit("vypocty"), Unit("XLS")}, &books), std::vector<std::string>());
  EXPECT_GT(books, 30);
  // The sample's land-use findings may be reported; nothing of the workbooks is.
  for (const std::string& text : unexpected) {
    EXPECT_EQ(text.find("Chybí"), std::string::npos) << text;
    EXPECT_EQ(text.find("Nepodařilo"), std::string::npos) << text;
  }
  unexpected.clear();

  std::filesystem::remove(run.Home() + "sablony/Plochovka.xltx");
  std::filesystem::remove(Unit("XLS/sumpltabS.xlsx"));
  areaTable();
  EXPECT_FALSE(rtl::FileExists(Unit("XLS/sumpltabS.xlsx")));
  const auto said = std::find_if(unexpected.begin(), unexpected.end(), [](const std::string& text) {
    return text.find("Chybí šablona sešitu") != std::string::npos && text.find("Plochovka.xltx") != std::string::npos;
  });
  EXPECT_NE(said, unexpected.end());
}

// A unit as sx_unitgen writes it, opened as run.sh --data opens it: its book
// and the area table of every division print without a message of its
// values (land of an unknown kind, for one, is reported as the book prints),
// and each PDF carries the printout's title.
class FolimarkOnAGeneratedUnit : public FolimarkOnTheSample {
 protected:
  std::vector<std::string> DataArguments() override {
    unitgen::TGeneratorRequest request;
    // 200 stand groups; more on request (SX_SAMPLE_STAND_GROUPS).
    const char* groups = std::getenv("SX_SAMPLE_STAND_GROUPS");
    request.StandGroups = groups ? std::max(1, std::atoi(groups)) : 200;
    request.DataHome = run.Home();
    request.Target = DataFolder();
    EXPECT_GT(unitgen::WriteGeneratedUnit(request), 1);
    return {"--data", request.Target};
  }
  std::string DataFolder() const override { return run.Home() + "LHP/G1"; }
};

TEST_F(FolimarkOnAGeneratedUnit, TheBookAndTheAreaTablePrintWithoutAMessage) {
  rtl::test::TempDir out;
  auto print = [&](const char* item, const char* file, const std::vector<std::string>& said,
                   const std::function<void(TForm&)>& command) { PrintFromMenu(item, out.File(file), said, command); };
  print("MiHKdleLCR", "kniha.pdf", {},
        [](TForm& form) { ui::test::Click(dynamic_cast<TFVybTisk&>(form).ButVse); });
  print("MiPlochovaTabulka", "plochy.pdf", {},
        [](TForm& form) { ui::test::Click(dynamic_cast<TFVybPT&>(form).ButTiskVse); });
  BookPrinter().FileName.clear();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " messages, the first: " << unexpected.front();
  for (auto [file, title] : {std::pair{"kniha.pdf", kBookJobTitle}, {"plochy.pdf", kAreaTableJobTitle}}) {
    ASSERT_TRUE(rtl::FileExists(out.File(file))) << file;
    EXPECT_EQ(PdfTitle(out.File(file)), title) << file;
  }
}

// The sample with a received division 50 of 40 stand groups of one ID over
// 40 storeys of one ID (followed link by link, every group would get every
// storey): the book and the area table of every division refuse it with one
// message each and print the others.
class FolimarkOnASharedIdDivision : public FolimarkOnTheSample {
 protected:
  void BeforeStart() override { store::test::Ovr98Fixture::AddSharedIdDivision(Unit(""), 50, 40, 900000); }
};

TEST_F(FolimarkOnASharedIdDivision, TheBookAndTheAreaTableRefuseItAndPrintTheOthers) {
  const std::string refusal =
      "Tabulka PS.DB obsahuje více řádků se stejným ID 900004 (oddělení 50); oddělení nelze zpracovat.";
  rtl::test::TempDir out;
  auto print = [&](const char* item, const char* file, const std::vector<std::string>& said,
                   const std::function<void(TForm&)>& command) { PrintFromMenu(item, out.File(file), said, command); };
  print("MiHKdleLCR", "kniha.pdf", {refusal},
        [](TForm& form) { ui::test::Click(dynamic_cast<TFVybTisk&>(form).ButVse); });
  print("MiPlochovaTabulka", "plochy.pdf", {refusal},
        [](TForm& form) { ui::test::Click(dynamic_cast<TFVybPT&>(form).ButTiskVse); });
  BookPrinter().FileName.clear();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
  for (const char* file : {"kniha.pdf", "plochy.pdf"}) EXPECT_TRUE(rtl::FileExists(out.File(file))) << file;
}

// The sample's whole book on the PDF printer, read back with each word's box:
// every stand group strip shows its forest type and LVS as the unit's table
// holds them, whole, between the caption and the next cell's caption.
TEST_F(FolimarkOnTheSample, EveryGroupStripOfThePrintedBookShowsItsValuesWhole) {
  std::multiset<std::string> forestTypes, lvs;
  {
    db::TTable groups;
    groups.SetTableName(Unit("PS.DB"));
    groups.Open();
    for (groups.First(); !groups.Eof(); groups.Next()) {
      forestTypes.insert(rtl::Trim(groups.FieldByName("LT").AsString()));
      lvs.insert(rtl::Trim(groups.FieldByName("LVS").AsString()));
    }
  }
  ASSERT_GT(forestTypes.size(), 10u);
  rtl::test::TempDir out;
  responder.Expect(rtl::mrOk, "Nastavení tisku", PdfFileAnswer(out.File("kniha.pdf")));
  responder.Expect(rtl::mrOk, PrintedText(out.File("kniha.pdf")));
  ui::test::WhenModal([](TForm* form) {
    ui::test::Click(dynamic_cast<TFVybTisk&>(*form).ButVse);
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  if (BookPrinter().Printing()) BookPrinter().EndDoc();
  BookPrinter().FileName.clear();
  ASSERT_TRUE(rtl::FileExists(out.File("kniha.pdf")));

  using TWord = TPdfWord;
  const std::vector<TWord> words = PdfWords(out.File("kniha.pdf"));
  // The words of a cell: from the caption's left edge to the next caption,
  // on the caption's line or the one below it; the caption itself left out.
  const auto cell = [&](const TWord& caption, const std::string& nextCaption) {
    const double h = caption.y1 - caption.y0;
    const TWord* next = nullptr;
    for (const TWord& w : words)
      if (w.page == caption.page && w.text == nextCaption && std::abs(w.y0 - caption.y0) < h && w.x0 > caption.x0 &&
          (!next || w.x0 < next->x0))
        next = &w;
    std::string text;
    if (!next) return std::string("(no ") + nextCaption + ")";
    for (const TWord& w : words)
      if (&w != &caption && w.page == caption.page && w.x0 >= caption.x0 && w.x1 <= next->x0 &&
          w.y0 > caption.y0 - h && w.y0 < caption.y1 + 1.5 * h)
        text += (text.empty() ? "" : " ") + w.text;
    return text;
  };
  std::multiset<std::string> printedTypes, printedLvs;
  int validities = 0, captions = 0;
  for (const TWord& w : words) {
    if (w.text == "Les.typ:") printedTypes.insert(cell(w, "LVS:"));
    if (w.text == "LVS:") printedLvs.insert(cell(w, "ORP"));
    // The plan's validity in the stand's header, as the unit's header holds it.
    captions += w.text == "Platnost:";
    validities += w.text == "1.1.2021-31.12.2030";
  }
  EXPECT_EQ(printedTypes, forestTypes);
  EXPECT_EQ(printedLvs, lvs);
  EXPECT_GT(captions, 0);
  EXPECT_EQ(validities, captions);
}

// "Od řádku do XLS" over every stand of the sample: the basic book workbook
// read back shows every number whole in its cell (a merged range or a column
// wide enough), areas and "Hmot." with two decimals, and the stand and group
// texts over the rest of their row; every area as the unit's tables hold
// it, a stand's its groups' sum (5.47, not 5.470000000000001).
TEST_F(FolimarkOnTheSample, TheBasicBookWorkbookShowsEveryValueWhole) {
  // The groups' and storeys' areas and the stands' sums, with their two decimals.
  std::multiset<double> heldAreas;
  {
    std::map<int, double> stands;
    db::TTable groups;
    groups.SetTableName(Unit("PS.DB"));
    groups.Open();
    for (groups.First(); !groups.Eof(); groups.Next()) {
      const double area = groups.FieldByName("PSK_P").AsFloat();
      heldAreas.insert(std::round(area * 100) / 100);
      stands[groups.FieldByName("VAZBA").AsInteger()] += area;
    }
    for (const auto& [stand, sum] : stands) heldAreas.insert(std::round(sum * 100) / 100);
    db::TTable storeys;
    storeys.SetTableName(Unit("ETAZ.DB"));
    storeys.Open();
    for (storeys.First(); !storeys.Eof(); storeys.Next())
      heldAreas.insert(std::round(storeys.FieldByName("ETAZ_PS").AsFloat() * 100) / 100);
  }
  ui::test::WhenModal([](TForm* form) {
    auto* book = dynamic_cast<TFVybTisk*>(form);
    ASSERT_NE(book, nullptr);
    ui::test::Click(&ControlByName<TButton>(*book, "ButPor"));
    book->Edit3->SetText("0");
    ui::test::Click(&ControlByName<TButton>(*book, "Button8"));
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  ASSERT_TRUE(rtl::FileExists(Unit("XLS/zzz.xlsx")));
  auto back = office::Workbook::Load(Unit("XLS/zzz.xlsx"));
  office::Worksheet& sheet = back->Worksheets("List1");
  auto area = [&](int row, int col) {
    for (const office::CellRect& m : sheet.MergedAreas())
      if (m.Contains(row, col)) return m;
    return office::CellRect{row, col, row, col};
  };
  auto width = [&](const office::CellRect& r) {
    double w = 0;
    for (int c = r.col1; c <= r.col2; ++c) w += sheet.ColumnWidth(c);
    return w;
  };
  auto nextValue = [&](int row, int col) {
    for (int c = col + 1; c <= 72; ++c)
      if (const office::Cell* cell = sheet.FindCell(row, c); cell && cell->value.type != office::CellType::Empty)
        return c;
    return 0;
  };
  int numbers = 0, volumes = 0, areas = 0, texts = 0;
  int volumeColumn = 0;  // under the last "Hmot." heading (the page sides differ)
  for (const auto& [row, info] : sheet.RowMap()) {
    for (const auto& [col, cell] : info.cells) {
      const office::Style& style = sheet.Cells(row, col).GetStyle();
      if (cell.value.type == office::CellType::Number) {
        ++numbers;
        const std::string shown = style.numberFormat == "General"
                                      ? rtl::FloatToStrGeneral(cell.value.number, 11)
                                      : rtl::FormatFloat(style.numberFormat, cell.value.number);
        EXPECT_LE(static_cast<double>(shown.size()), width(area(row, col))) << row << "," << col << " " << shown;
        if (col == volumeColumn) {
          ++volumes;
          EXPECT_EQ(style.numberFormat, "0.00") << row << "," << col;
        }
      }
      if (cell.value.type != office::CellType::Text) continue;
      if (cell.value.text == "Hmot.") volumeColumn = col;
      // A caption ends the storey's table (header, group and storey lines, totals).
      if (cell.value.text.back() == ':') volumeColumn = 0;
      if (cell.value.text == "Plocha:" || cell.value.text == "Výměra:") {
        if (const int c = nextValue(row, col); c && sheet.Cells(row, c).Value().type == office::CellType::Number) {
          ++areas;
          EXPECT_EQ(sheet.Cells(row, c).GetStyle().numberFormat, "0.00") << row << "," << c;
          const double area = sheet.Cells(row, c).Value().number;
          EXPECT_TRUE(heldAreas.count(area)) << row << "," << c << " " << rtl::FloatToStrGeneral(area, 17);
        }
      }
      if (cell.value.text == "Popis:") {
        if (const int c = nextValue(row, col)) {
          ++texts;
          EXPECT_EQ(area(row, c).col2, 72) << row << "," << c;
        }
      }
    }
  }
  EXPECT_GT(numbers, 0);
  EXPECT_GT(volumes, 0);
  EXPECT_GT(areas, 0);
  EXPECT_GT(texts, 0);
  EXPECT_EQ(NumbersBeyondFifteenDigits(Unit("XLS/zzz.xlsx")), std::vector<std::string>());
}

// Every edition and inventory workbook of the sample, read back: each card's
// division and compartment carry the area of their stand groups in the
// unit's table (as the printed book sums them), with two decimals, and no
// number more digits than the data hold; every designation (the cells
// centred in their rows) in bold Arial 14, which their cells' widths hold
// on the sample.
TEST_F(FolimarkOnTheSample, EveryEditionCardCarriesItsAreasAndItsDesignationsInBold14) {
  std::map<int, double> divisions;
  std::map<std::pair<int, std::string>, double> compartments;
  {
    // Each row of a table points at its owner's ID by VAZBA.
    const auto rows = [&](const char* file, const std::function<void(db::TTable&)>& each) {
      db::TTable table;
      table.SetTableName(Unit(file));
      table.Open();
      for (table.First(); !table.Eof(); table.Next()) each(table);
    };
    std::map<int, int> divisionOf;                                    // ODDELENI.ID -> ODD
    std::map<int, std::pair<int, std::string>> compartmentOf;         // DILEC.ID -> ODD, DIL
    std::map<int, int> standOwner;                                    // POROST.ID -> DILEC.ID
    rows("ODDELENI.DB", [&](db::TTable& t) { divisionOf[t.FieldByName("ID").AsInteger()] = t.FieldByName("ODD").AsInteger(); });
    rows("DILEC.DB", [&](db::TTable& t) {
      compartmentOf[t.FieldByName("ID").AsInteger()] = {divisionOf.at(t.FieldByName("VAZBA").AsInteger()),
                                                        rtl::Trim(t.FieldByName("DIL").AsString())};
    });
    rows("POROST.DB", [&](db::TTable& t) { standOwner[t.FieldByName("ID").AsInteger()] = t.FieldByName("VAZBA").AsInteger(); });
    rows("PS.DB", [&](db::TTable& t) {
      const auto& [odd, dil] = compartmentOf.at(standOwner.at(t.FieldByName("VAZBA").AsInteger()));
      const double area = t.FieldByName("PSK_P").AsFloat();
      divisions[odd] += area;
      compartments[{odd, dil}] += area;
    });
  }
  ASSERT_FALSE(divisions.empty());
  struct Command {
    const char* button;
    bool records;
  };
  for (const Command c : {Command{"ButXLSTLV", true}, Command{"ButXLSTLV", false}, Command{"ButXLSTLV2", true},
                          Command{"ButXLSTLV2", false}, Command{"ButXLSVendovy", false},
                          Command{"ButXLSDolbeny", true}, Command{"ButXLSMarsice", true}}) {
    SCOPED_TRACE(std::string(c.button) + (c.records ? " with records" : ""));
    ui::test::WhenModal([&](TForm* form) {
      auto* book = dynamic_cast<TFVybTisk*>(form);
      ASSERT_NE(book, nullptr);
      ui::test::Click(&ControlByName<TButton>(*book, "ButPor"));
      if (db::TDataSet* rows = book->Selection()) rows->First();
      book->Edit3->SetText("0");
      book->RBLheTlv->SetChecked(c.records);
      ui::test::Click(&ControlByName<TButton>(*book, c.button));
      form->Close();
    });
    window->Item("MiHKdleLCR").Click();
    ASSERT_TRUE(rtl::FileExists(Unit("XLS/zzz.xlsx")));
    auto back = office::Workbook::Load(Unit("XLS/zzz.xlsx"));
    EXPECT_EQ(NumbersBeyondFifteenDigits(Unit("XLS/zzz.xlsx")), std::vector<std::string>());
    std::filesystem::remove(Unit("XLS/zzz.xlsx"));
    office::Worksheet& sheet = back->Worksheets("List1");
    int designations = 0;
    for (const auto& [row, info] : sheet.RowMap())
      for (const auto& [col, cell] : info.cells) {
        const office::Style& style = sheet.Cells(row, col).GetStyle();
        if (style.vertical != office::VAlign::Center || !style.font.bold) continue;
        if (cell.value.type == office::CellType::Number) {
          ++designations;
          EXPECT_EQ(style.font.size, 14) << row << "," << col;
        } else if (cell.value.type == office::CellType::Text) {
          const auto& runs = sheet.Cells(row, col).TextRuns();
          ASSERT_EQ(runs.size(), 1u) << row << "," << col << " " << cell.value.text;
          ++designations;
          EXPECT_EQ(runs[0].font.size, 14) << row << "," << col << " " << cell.value.text;
          EXPECT_TRUE(runs[0].font.bold && runs[0].font.name == "Arial") << row << "," << col;
        }
      }
    EXPECT_GT(designations, 0);
    auto value = [&](int row, int col) { return sheet.Cells(row, col).Value(); };
    int odd = 0, divisionCards = 0, compartmentCards = 0;
    // The area beside a value, with its format.
    auto expectArea = [&](int row, int col, double expected) {
      const office::CellValue v = value(row, col);
      ASSERT_EQ(v.type, office::CellType::Number) << row << "," << col;
      EXPECT_EQ(v.number, std::round(expected * 100) / 100) << row << "," << col;
      EXPECT_EQ(sheet.Cells(row, col).GetStyle().numberFormat, "0.00") << row << "," << col;
    };
    for (const auto& [row, info] : sheet.RowMap()) {
      for (const auto& [col, cell] : info.cells) {
        if (cell.value.type != office::CellType::Text) continue;
        const bool division = cell.value.text == "Odd.:", compartment = cell.value.text == "Díl.:";
        if (!division && !compartment) continue;
        // The cards put the value right of the label and its area three
        // columns right of it; the Vendovy pages one row below, the value
        // outside and the area inside.
        const bool below = value(row, col + 3).type != office::CellType::Number;
        const int r = below ? row + 1 : row;
        const int valueCol = below ? (col > 8 ? col + 1 : col - 1) : col + 1;
        const int areaCol = below ? (col > 8 ? col - 1 : col + 1) : col + 3;
        const office::CellValue shown = value(r, valueCol);
        if (division) {
          odd = shown.type == office::CellType::Number ? static_cast<int>(shown.number) : std::stoi(shown.text);
          ASSERT_TRUE(divisions.count(odd)) << odd;
          expectArea(r, areaCol, divisions[odd]);
          ++divisionCards;
        } else {
          std::string dil = rtl::Trim(shown.text);
          if (!below) {  // the division padded to three characters, then the compartment
            odd = std::stoi(dil);
            dil = rtl::Trim(shown.text.substr(3));
          }
          ASSERT_TRUE(compartments.count({odd, dil})) << odd << dil;
          expectArea(r, areaCol, compartments[{odd, dil}]);
          ++compartmentCards;
        }
      }
    }
    EXPECT_GT(divisionCards, 0);
    EXPECT_GT(compartmentCards, 0);
  }
}

// A book command from the grid's last row after a run to the selection's
// end: the box says why nothing prints, and the workbook the run wrote stays
// as it was, byte for byte.
TEST_F(FolimarkOnTheSample, ABookCommandFromTheSelectionsEndLeavesTheLastWorkbook) {
  const std::string workbook = Unit("XLS/zzz.xlsx");
  bool ran = false;
  ui::test::WhenModal([&](TForm* form) {
    auto* book = dynamic_cast<TFVybTisk*>(form);
    if (book) {
      ui::test::Click(&ControlByName<TButton>(*book, "ButPor"));
      if (db::TDataSet* rows = book->Selection()) rows->First();
      book->Edit3->SetText("0");
      ui::test::Click(&ControlByName<TButton>(*book, "ButXLSVendovy"));
      std::string written;
      ran = rtl::ReadFileBytes(workbook, written) && !written.empty();
      for (const char* button : {"ButXLSVendovy", "ButXLSTLV2", "Button8"}) {
        SCOPED_TRACE(button);
        responder.Expect(rtl::mrOk, "Výběr je vytištěn do konce. Zvolte v tabulce řádek, od kterého se má tisknout.");
        ui::test::Click(&ControlByName<TButton>(*book, button));
        EXPECT_TRUE(responder.AllAnswered());
        std::string now;
        EXPECT_TRUE(rtl::ReadFileBytes(workbook, now));
        EXPECT_TRUE(now == written);
      }
    }
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

// run.sh --data with a folder whose path holds Czech letters and blanks:
// rdz.ini names it in code page 1250 and the program opens that unit.
TEST(FolimarkProgram, ADataDirectoryWithCzechLettersAndBlanksOpens) {
  ui::test::EnsureApplication();
  rtl::test::RunHome run;
  // The management sets stay beside the unit, as in every LHP folder.
  const std::string sets = run.Build() + rtl::Cp1250ToUtf8("Lesní data");
  const std::string folder = sets + rtl::Cp1250ToUtf8("/Úsek 1");
  std::filesystem::create_directories(sets);
  std::filesystem::copy(run.Home() + "LHP", sets, std::filesystem::copy_options::recursive);
  std::filesystem::rename(sets + "/U1", folder);
  ASSERT_TRUE(run.Prepare({"--data", folder})) << run.Output;
  rtl::SetHomeFolder(run.Home());
  EXPECT_EQ(rtl::TIniFile(run.Home() + "rdz.ini").ReadString("DATABASE", "DATA", ""),
            "PATH=" + rtl::Utf8ToCp1250(folder));
  TOfferedFolderResponder responder;
  std::vector<std::string> unexpected;
  responder.OnUnexpected = [&](const std::string& text) { unexpected.push_back(text); };
  rtl::SetUserInteraction(&responder);
  StartFolimarkServices();
  {
    TFVybHkPt window;
    window.FormCreate();
    window.FormShow();
    ASSERT_NE(window.Unit(), nullptr);
    EXPECT_EQ(rtl::LocalPath(window.Unit()->GetZdrojNazev()), folder);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
  }
  SetParadox98DivisionIO({});
  rtl::SetUserInteraction(&rtl::test::Responder());
  rtl::SetHomeFolder("");
  ResetModelSwitches();
}

}  // namespace

// U1's vypocty, XLS and RTF as links into a folder of the user's (one
// holding a workbook of the user's own), then as plain files: every command
// that writes there or reads its results says once that the folder is
// refused, and neither the user's folder nor what stands at the names
// changes.
TEST_F(FolimarkOnTheSample, OutputFoldersThatAreNotRealFoldersAreRefusedAndNothingIsWritten) {
  namespace fs = std::filesystem;
  const std::string user = run.Home() + "user";
  fs::create_directories(user);
  std::ofstream(user + "/Pror.xlsx") << "the user's own 29 bytes.....";
  std::ofstream(user + "/zzz.xlsx") << "kept";
  const char* names[] = {"vypocty", "XLS", "RTF"};
  auto place = [&](bool links) {
    for (const char* name : names) {
      fs::remove(Unit(name));
      if (links) fs::create_directory_symlink("../../user", Unit(name));
      else std::ofstream(Unit(name)) << "a file of the unit";
    }
  };
  // A command, and the folder its one message names.
  struct TCommand {
    const char* what;
    const char* folder;
    std::function<void()> run;
  };
  auto inDialog = [&](const char* item, const char* button) {
    return [&, item, button] {
      ui::test::WhenModal([button](TForm* form) {
        ui::test::Click(&ControlByName<TButton>(*form, button));
        form->Close();
      });
      window->Item(item).Click();
    };
  };
  auto menu = [&](const char* item) { return [&, item] { window->Item(item).Click(); }; };
  const TCommand commands[] = {
      {"Proveď výpočty", "vypocty", menu("MiProvedVypocty")},
      {"Proveď výpočty (do XLS)", "vypocty", menu("MiProvedVypoctyXLS")},
      {"MZD", "vypocty", menu("MiMZDVypocet")},
      {"a summary's preview", "vypocty", menu("MiProrCelkem")},
      {"a summary's workbook", "vypocty", menu("MiPrirustXLS")},
      {"the care plan", "vypocty", menu("MiPlanPece2")},
      {"the area table with parcels", "vypocty", menu("MiPlochTabParcel")},
      {"the book into XLS", "XLS", inDialog("MiHKdleLCR", "Button8")},
      {"the area table into XLS", "XLS", inDialog("MiPlochovaTabulka", "ButXLSSoucSest")},
      {"the area table's summary into RTF", "RTF", inDialog("MiPlochovaTabulka", "ButRtfSoucCel")},
      {"the area table by cadastre into RTF", "RTF", inDialog("MiPlochovaTabulka", "ButRtfKatas")},
  };
  for (bool links : {true, false}) {
    place(links);
    const auto userBefore = fuzz::TreeState(user);
    const auto unitBefore = fuzz::TreeState(Unit(""));
    for (const TCommand& c : commands) {
      SCOPED_TRACE(std::string(c.what) + (links ? ", links" : ", files"));
      unexpected.clear();
      responder.Expect(rtl::mrOk, std::string("U1/") + c.folder + "\" není adresář, do kterého lze zapisovat");
      c.run();
      EXPECT_TRUE(responder.AllAnswered());
      EXPECT_TRUE(unexpected.empty()) << unexpected.front();
      responder.Clear();
    }
    EXPECT_EQ(fuzz::TreeState(user), userBefore);
    // Nothing in the data directory changed either: the computations were not run.
    EXPECT_EQ(fuzz::TreeState(Unit("")), unitBefore);
  }
}

// The data directory and the management-set folder kept elsewhere, LHP
// holding links to them: the unit opens, and the computations and the area
// table write into real folders of the data directory they lead to.
class FolimarkOnFoldersKeptElsewhere : public FolimarkOnTheSample {
 protected:
  void BeforeStart() override {
    namespace fs = std::filesystem;
    fs::create_directories(run.Home() + "disk");
    for (const std::string name : {"U1", "PHS"}) {
      fs::rename(run.Home() + "LHP/" + name, run.Home() + "disk/" + name);
      fs::create_directory_symlink("../disk/" + name, run.Home() + "LHP/" + name);
    }
  }
};

TEST_F(FolimarkOnFoldersKeptElsewhere, OutputsGoIntoTheDataDirectoryTheLinkLeadsTo) {
  namespace fs = std::filesystem;
  window->Item("MiProvedVypocty").Click();
  ui::test::WhenModal([](TForm* form) {
    ui::test::Click(&ControlByName<TButton>(*form, "ButXLSSoucSest"));
    form->Close();
  });
  window->Item("MiPlochovaTabulka").Click();
  EXPECT_TRUE(fs::is_regular_file(run.Home() + "disk/U1/vypocty/PlVychZas.db"));
  EXPECT_TRUE(fs::is_regular_file(run.Home() + "disk/U1/XLS/sumpltabS.xlsx"));
  EXPECT_TRUE(fs::is_symlink(run.Home() + "LHP/U1"));
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

// What the program's start installs: the classes scripts and model files
// create by name, the statistics' among them, and the species of a
// recognised-stand list as the workbooks' name ZkrUznDr gives them.
TEST_F(FolimarkOnTheSample, TheStartRegistersTheClassesAndNamesTheRecognisedSpecies) {
  programstart::test::ExpectRegistered({"TPlochyAPocetJPRL", "TVybLHPPazdur", "TPlochyLesnichTypu"});
  TUznanePorostyMN list;
  for (const char* species : {"SM", "BO", "SM"}) {
    auto* row = new TUznanePorosty;
    row->Drevina = species;
    list.SetNextElement(row);
  }
  EXPECT_EQ(CreatePrezCele(window->Unit()->GetLHC(), &list)->GetPropValue("ZkrUznDr"), "SM,BO");
}

namespace {

// The text of a cell as a reader of the workbook sees it (a whole number
// without decimals).
std::string CellText(const office::Worksheet& sheet, int row, int col) {
  const office::Cell* cell = sheet.FindCell(row, col);
  if (!cell) return {};
  const office::CellValue& v = cell->value;
  if (v.type == office::CellType::Number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v.number);
    return text;
  }
  return v.text;
}

bool Digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The value of the cell a name of the workbook refers to.
std::string NamedText(office::Workbook& book, const char* name) {
  const std::optional<office::Range> cell = book.NameRange(name);
  if (!cell) return "<no name " + std::string(name) + ">";
  return CellText(cell->Sheet(), cell->Row(), cell->Column());
}

// The species of the data rows of a recognised-stand workbook (the column
// of "Zacatek", the rows between it and "konec"), each once, joined by commas.
std::string SpeciesOfTheRows(office::Workbook& book, int* rows) {
  const std::optional<office::Range> start = book.NameRange("Zacatek");
  const std::optional<office::Range> end = book.NameRange("konec");
  if (!start || !end) return "<no rows>";
  std::string joined;
  for (int row = start->Row() + 1; row < end->Row(); ++row) {
    const std::string species = CellText(start->Sheet(), row, start->Column());
    ++*rows;
    if (("," + joined + ",").find("," + species + ",") == std::string::npos) joined += (joined.empty() ? "" : ",") + species;
  }
  return joined;
}

}  // namespace

// The recognised-stand workbooks of both decrees on the sample: the cell
// "Dřeviny:" (ZkrUznDr) of each lists the species of the rows, each once,
// joined by commas; a species asked for gives that one alone.
TEST_F(FolimarkOnTheSample, TheRecognisedStandWorkbooksListTheSpeciesOfTheirRows) {
  rtl::SetDocumentOpener([](const std::string&) { return true; });
  struct Restore {
    ~Restore() { rtl::SetDocumentOpener({}); }
  } restore;
  auto run = [&](const char* item, const char* species) {
    ui::test::WhenModal([species](TForm* form) {
      auto* region = dynamic_cast<TFdotazComb*>(form);
      ASSERT_NE(region, nullptr);
      region->EdDrev->SetText(species);
      ui::test::Click(region->ButAno);
    });
    window->Item(item).Click();
  };
  run("MiUznane29", "*");
  int rows = 0;
  const std::string species = SpeciesOfTheRows(*office::Workbook::Load(Unit("vypocty/posudek.xlsx")), &rows);
  EXPECT_GT(rows, 10);
  EXPECT_NE(species.find(','), std::string::npos) << species;
  for (const char* file : {"posudek.xlsx", "uznani_identif.xlsx", "uznani_selekt.xlsx", "posudek_zavrel.xlsx"})
    EXPECT_EQ(NamedText(*office::Workbook::Load(Unit(std::string("vypocty/") + file)), "ZkrUznDr"), species) << file;

  run("MiUznane44", " sm ");
  rows = 0;
  EXPECT_EQ(SpeciesOfTheRows(*office::Workbook::Load(Unit("vypocty/posudek10.xlsx")), &rows), "SM");
  EXPECT_GT(rows, 1);
  for (const char* file : {"posudek10.xlsx", "uznani_identif10.xlsx"})
    EXPECT_EQ(NamedText(*office::Workbook::Load(Unit(std::string("vypocty/") + file)), "ZkrUznDr"), "SM") << file;
}

// The sample with its storeys' MZD left empty, so that every storey that
// must have an MZD lacks one, and the management set's switch
// VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt as the test gives it.
class FolimarkOnAUnitWithoutMZD : public FolimarkOnTheSample {
 protected:
  explicit FolimarkOnAUnitWithoutMZD(const char* value) : value_(value) {}
  void BeforeStart() override {
    rtl::TIniFile(run.Home() + "LHP/PHS/PHS.INI")
        .WriteString("ObecneParametry", "VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt", value_);
    db::TTable storeys;
    storeys.SetTableName(Unit("ETAZ.DB"));
    storeys.Open();
    for (storeys.First(); !storeys.Eof(); storeys.Next()) {
      storeys.Edit();
      storeys.FieldByName("MZD").Clear();
      storeys.Post();
    }
    storeys.Close();
  }
  // The cells of column G below the care plan's header: how many hold "0"
  // and how many are empty.
  void ColumnG(int& zeros, int& empty) {
    rtl::SetDocumentOpener([](const std::string&) { return true; });
    window->Item("MiPlanPeceProbirky").Click();
    rtl::SetDocumentOpener({});
    auto book = office::Workbook::Load(Unit("vypocty/PlanPece.xlsx"));
    office::Worksheet& sheet = book->Worksheets(1);
    zeros = empty = 0;
    for (const auto& [row, info] : sheet.RowMap()) {
      // A storey's row: its age in column J.
      if (!Digits(CellText(sheet, row, 10))) continue;
      const std::string text = CellText(sheet, row, 7);
      if (text == "0") ++zeros;
      if (text.empty()) ++empty;
    }
  }
  std::string value_;
};

struct FolimarkWithTheMZDGapSwitchOn : FolimarkOnAUnitWithoutMZD {
  FolimarkWithTheMZDGapSwitchOn() : FolimarkOnAUnitWithoutMZD(" ano ") {}
};
struct FolimarkWithTheMZDGapSwitchOff : FolimarkOnAUnitWithoutMZD {
  FolimarkWithTheMZDGapSwitchOff() : FolimarkOnAUnitWithoutMZD("NE") {}
};

// The switch of PHS.INI reaches the forest model as the program opens the
// unit, and the care plan leaves the MZD of a storey that lacks it empty.
TEST_F(FolimarkWithTheMZDGapSwitchOn, TheCarePlanLeavesAMissingMZDEmpty) {
  EXPECT_TRUE(ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt);
  int zeros = 0, empty = 0;
  ColumnG(zeros, empty);
  EXPECT_EQ(zeros, 0);
  EXPECT_GT(empty, 10);
}

TEST_F(FolimarkWithTheMZDGapSwitchOff, TheCarePlanWritesAMissingMZDAsZero) {
  EXPECT_FALSE(ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt);
  int zeros = 0, empty = 0;
  ColumnG(zeros, empty);
  EXPECT_GT(zeros, 10);
}
