// Makes the workbooks and PDFs of a unit with Folimark's own code, as a
// planner would: the program started on a copy of the unit in its home
// folder, its commands clicked and every dialog answered with the offered
// choice. Not a test of the suite: scripts/check-outputs.sh runs it and
// opens what it wrote in an office program.
//
//   SX_OUTPUTS=<folder>        where the workbooks (xlsx/), PDFs (pdf/) and
//                              RTF tables (rtf/) go
//   SX_OUTPUTS_DATA=<unit>     the unit (a data directory); the sample unit when unset
//
// The programs' home folder is a fresh copy of the build's and the unit is
// copied into it, with the management sets beside it (its PHS folder) when
// it has them: the unit's own folders are never written.
// Every message the program shows is listed in <folder>/messages.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FolimarkProgramForms.h"
#include "folimark/FSpCoProvedVypocet.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FVybPT.h"
#include "folimark/FVybTisk.h"
#include "folimark/FolimarkForms.h"
#include "folimark/QuestionDialogs.h"
#include "folimark/StatisticsMenus.h"
#include "forest/ModelSwitches.h"
#include "print/Printer.h"
#include "print/Report.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/StatisticsServices.h"
#include "db/DataSet.h"
#include "ui/FormTable.h"
#include "ui/Menus.h"
#include "ui/Forms.h"
#include "ui/ReportPreview.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A file name of its own for each PDF: the job's number and its title, the
// characters beyond ASCII and those a file name cannot hold as "_".
std::string PdfName(int number, const std::string& title) {
  std::string name = title.empty() ? std::string("tisk") : title;
  for (char& c : name)
    if (static_cast<unsigned char>(c) >= 0x80 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  std::string prefix = std::to_string(number);
  if (prefix.size() < 3) prefix.insert(0, 3 - prefix.size(), '0');
  return prefix + "-" + name + ".pdf";
}

// The driver's user: the data directory's folder chooser answered as the
// program tests answer it, and the print set-up confirmed as it stands (the
// PDF writer, no file named), so that each job writes the file the program
// chooses in the home folder, kept by KeepHomePdfs.
struct TOutputsResponder : TOfferedFolderResponder {
  int AskFor(const rtl::DialogRequest& request, rtl::DialogAnswer& answer) override {
    if (request.kind != rtl::DialogRequest::Kind::PrinterSetup) return TOfferedFolderResponder::AskFor(request, answer);
    Shown.push_back(request.Text);
    answer.ChoiceIndex = request.ChoiceIndex;
    answer.Landscape = request.Landscape;
    answer.FileName = request.FileName;
    return rtl::mrOk;
  }
};

class FolimarkOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    out = Env("SX_OUTPUTS");
    ASSERT_FALSE(out.empty()) << "SX_OUTPUTS names no folder";
    out = fs::absolute(out).string();
    fs::create_directories(out + "/xlsx");
    fs::create_directories(out + "/pdf");
    fs::create_directories(out + "/rtf");
    // The unit beside the sample's management sets in the program's home
    // folder, itself a fresh copy of the build's.
    unit = run.Home() + "LHP/U1";
    if (const std::string source = Env("SX_OUTPUTS_DATA"); !source.empty()) {
      unit = run.Home() + "LHP/Vystupy";
      fs::copy(source, unit, fs::copy_options::recursive);
    }

    ui::test::EnsureApplication();
    ASSERT_TRUE(run.Prepare({"--data", unit})) << run.Output;
    // The unit's own management sets in place of the sample's.
    if (const std::string source = Env("SX_OUTPUTS_DATA"); !source.empty()) {
      fs::path dir = fs::absolute(source).lexically_normal();
      if (dir.filename().empty()) dir = dir.parent_path();
      const fs::path own = dir.parent_path() / "PHS";
      if (fs::is_directory(own)) {
        fs::remove_all(run.Home() + "LHP/PHS");
        fs::copy(own, run.Home() + "LHP/PHS", fs::copy_options::recursive);
      }
    }
    rtl::SetHomeFolder(run.Home());
    messages.open(out + "/messages.txt");
    responder.OnUnexpected = [this](const std::string& text) { messages << rtl::Cp1250ToUtf8(text) << "\n"; };
    rtl::SetUserInteraction(&responder);
    StartFolimarkServices();
    forms = std::make_unique<ProgramForms>();
    InstallFolimarkHandovers();
    window = dynamic_cast<TFVybHkPt*>(ui::MainForm());
    ASSERT_NE(window, nullptr);
    window->Show();
    ASSERT_NE(window->Unit(), nullptr);
    // Every print job into a PDF of its own.
    TPrinter::SetFileChooser([this](const std::string& title) { return out + "/pdf/" + PdfName(++jobs, title); });
  }
  void TearDown() override {
    forms.reset();
    TPrinter::SetFileChooser({});
    SetExcelProgramFolder("");
    SetParadox98DivisionIO({});
    rtl::SetUserInteraction(&rtl::test::Responder());
    rtl::SetHomeFolder("");
    ResetModelSwitches();
  }
  // A workbook the program left in the unit, kept under the output's name.
  void Keep(const std::string& written, const std::string& name) {
    const std::string file = unit + "/" + written;
    if (fs::exists(file)) fs::copy_file(file, out + "/xlsx/" + name + ".xlsx", fs::copy_options::overwrite_existing);
    else messages << rtl::Cp1250ToUtf8("(nezapsáno: ") << written << ")\n";
  }
  // Every workbook of a folder of the unit, kept under its own name.
  void KeepFolder(const std::string& folder) {
    if (!fs::is_directory(unit + "/" + folder)) return;
    for (const fs::directory_entry& e : fs::directory_iterator(unit + "/" + folder)) {
      const std::string name = e.path().filename().string();
      if (e.path().extension() == ".xlsx" && name != "zzz.xlsx")
        fs::copy_file(e.path(), out + "/xlsx/" + e.path().stem().string() + ".xlsx", fs::copy_options::overwrite_existing);
    }
  }
  // The PDFs a print job wrote under its own name into the home folder (a
  // job after the printer set-up proposes no file), kept numbered.
  void KeepHomePdfs() {
    for (const fs::directory_entry& e : fs::directory_iterator(run.Home()))
      if (e.path().extension() == ".pdf") {
        fs::copy_file(e.path(), out + "/pdf/" + PdfName(++jobs, e.path().stem().string()),
                      fs::copy_options::overwrite_existing);
        fs::remove(e.path());
      }
  }
  // The menu item clicked, the next modal window answered by `answer`.
  void ClickAnswered(const char* item, std::function<void(TForm*)> answer) {
    ui::test::WhenModal(std::move(answer));
    window->Item(item).Click();
  }
  static void CloseNextModal() {
    ui::test::WhenModal([](TForm* form) { form->Close(); });
  }
  static TButton* Button(TForm& form, const char* name) { return &ControlByName<TButton>(form, name); }

  rtl::test::RunHome run;
  std::string out, unit;
  std::ofstream messages;
  int jobs = 0;
  TOutputsResponder responder;
  std::unique_ptr<ProgramForms> forms;
  TFVybHkPt* window = nullptr;
};

TEST_F(FolimarkOutputs, WorkbooksAndPdfs) {
  // The summaries into their tables, each printed from its preview.
  window->Item("MiProvedVypocty").Click();
  window->Item("MiMZDVypocet").Click();
  window->Item("MiMZDXLS").Click();  // ProcMZD, kept with the folder vypocty
  const TQRPreviewHandler shown = ReportPreview();
  SetReportPreview([](TQuickRep& report) { report.Print(); });
  for (const TStatisticsItem& item : StatisticsMenuItems()) {
    const std::string parent = item.Parent;
    if (std::string(item.Name) == "MiMZDVypocet") continue;
    // The summaries and the task lists (those without a workbook of their own).
    if (parent == "MiSestavy" || (parent == "MiUkolyLHP" && !item.Workbook)) window->Item(item.Name).Click();
  }
  SetReportPreview(shown);
  KeepHomePdfs();

  // The summaries into workbooks, every one chosen.
  ui::test::WhenModal([](TForm* form) {
    auto* choice = dynamic_cast<TFSpCoProvedVypocet*>(form);
    if (!choice) return form->Close();
    choice->ButPripojVse->Click();
    choice->OKBtn->Click();
  });
  window->Item("MiProvedVypoctyXLS").Click();

  // The care plans; the two plain layouts write the same file, so the one
  // with fellings is kept under a name of its own first.
  window->Item("MiPlanPece2").Click();
  Keep("vypocty/PlanPece.xlsx", "PlanPece2");
  for (const char* item : {"MiPlanPeceVyh11", "MiPlanPeceVyhl", "MiPlanPeceProbirky"}) window->Item(item).Click();

  // The recognised stands of both decrees: every region, classes A and B,
  // every species.
  for (const char* item : {"MiUznane29", "MiUznane44"})
    ClickAnswered(item, [](TForm* form) {
      auto* query = dynamic_cast<TFdotazComb*>(form);
      if (!query) return form->Close();
      ui::test::Click(query->ButAno);
    });
  // The subsidy workbooks: no years since the plan's start, no parcel table
  // (its chooser closed).
  ClickAnswered("MiVladniNarizeni", [](TForm* form) {
    auto* years = dynamic_cast<TFdotazNaCislo*>(form);
    if (!years) return form->Close();
    CloseNextModal();
    ui::test::Click(years->OKBtn);
  });

  // The area table: the grid's workbooks, the template workbooks, the printouts.
  ui::test::WhenModal([this](TForm* form) {
    auto* dialog = dynamic_cast<TFVybPT*>(form);
    if (!dialog) return form->Close();
    for (const char* name : {"ButXLS", "ButXLSsouc", "ButKUdoXLS"}) {
      CloseNextModal();  // the grid's window
      ui::test::Click(Button(*dialog, name));
    }
    for (const char* name : {"ButXlsSest", "ButXLSSoucSest", "ButKUDoXlsSest", "ButTiskVse", "ButTiskSouc", "ButTiskKatas"})
      ui::test::Click(Button(*dialog, name));
    // The RTF tables of the first division, of the summary and by cadastre.
    if (db::TDataSet* divisions = dialog->DivisionList()) divisions->First();
    for (const char* name : {"ButRTFOddel", "ButRtfSoucCel", "ButRtfKatas"}) {
      CloseNextModal();  // the document's window
      ui::test::Click(Button(*dialog, name));
    }
    form->Close();
  });
  window->Item("MiPlochovaTabulka").Click();
  KeepHomePdfs();
  for (const char* name : {"plotab", "sumpltab", "PoKatast", "plotabS", "sumpltabS", "PoKatastS"})
    Keep(std::string("XLS/") + name + ".xlsx", name);

  // The book: every stand into the basic workbook and the edition workbooks
  // (each left as the working file zzz), then printed.
  ui::test::WhenModal([this](TForm* form) {
    auto* book = dynamic_cast<TFVybTisk*>(form);
    if (!book) return form->Close();
    ui::test::Click(Button(*book, "ButPor"));
    // The park's books with and without its forest records, and the
    // inventory books (which need the records).
    struct Command { const char* button; bool records; const char* name; };
    for (const Command& c : {Command{"Button8", false, "book_basic"}, Command{"ButXLSTLV", false, "book_tlv"},
                             Command{"ButXLSTLV", true, "book_tlv_evid"},
                             Command{"ButXLSTLV2", false, "book_tlv2008"},
                             Command{"ButXLSTLV2", true, "book_tlv2008_evid"},
                             Command{"ButXLSVendovy", false, "book_vendovy"},
                             Command{"ButXLSDolbeny", true, "book_dolbeny"},
                             Command{"ButXLSMarsice", true, "book_marsice"}}) {
      if (db::TDataSet* rows = book->Selection()) rows->First();
      book->Edit3->SetText("0");
      book->RBLheTlv->SetChecked(c.records);
      ui::test::Click(Button(*book, c.button));
      Keep("XLS/zzz.xlsx", c.name);
      fs::remove(unit + "/XLS/zzz.xlsx");
    }
    ui::test::Click(Button(*book, "ButVse"));
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  KeepHomePdfs();
  KeepFolder("vypocty");
  KeepFolder("XLS");
  if (fs::is_directory(unit + "/RTF"))
    for (const fs::directory_entry& e : fs::directory_iterator(unit + "/RTF"))
      if (e.path().extension() == ".rtf" || e.path().extension() == ".RTF")
        fs::copy_file(e.path(), out + "/rtf/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
}

}  // namespace
