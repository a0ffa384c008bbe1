#include <gtest/gtest.h>

#include <filesystem>

#include "BookTestSupport.h"
#include "folimark/BookPrinter.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

namespace {

bool FileThere(const std::string& path) { return std::filesystem::exists(path); }

void DrawSomething(TBookPrinter& printer) { printer.Canvas().TextOut(100, 100, "Strana"); }

}  // namespace

// Every job writes the file named, whatever the jobs before it wrote; one
// that exists is replaced only after the question, "Ne" keeps it as it was
// and starts no job, and every file written is told.
TEST(BookPrinter, EveryJobWritesTheNamedFileAndAsksBeforeReplacingIt) {
  rtl::test::TempDir dir;
  auto& responder = rtl::test::Responder();
  const std::string file = dir.File("kniha.pdf");
  const std::string question = TBookPrinter::ReplaceQuestionText(file);
  EXPECT_EQ(question, "Soubor " + rtl::ShownPath(file) + " již existuje.\nChcete jej nahradit?");
  TBookPrinter printer;
  printer.FileName = file;
  // A job on which nothing is drawn leaves no file and tells nothing.
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_FALSE(FileThere(file));

  responder.Expect(rtl::mrOk, "Vytištěno\n" + rtl::ShownPath(file));
  printer.BeginDoc();
  DrawSomething(printer);
  printer.EndDoc();
  ASSERT_TRUE(FileThere(file));
  EXPECT_EQ(printer.FilesTold(), 1);
  std::string first;
  rtl::ReadFileBytes(file, first);

  // "Ne": no job, the file as it was, nothing told but the question.
  responder.Expect(rtl::mrNo, question);
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  EXPECT_FALSE(printer.Printing());
  // A question with the answers Ano and Ne, titled as the system's questions are.
  EXPECT_EQ(responder.Requests.back().Caption, "Potvrzení");
  EXPECT_EQ(responder.Requests.back().Buttons, (std::vector<int>{rtl::mrYes, rtl::mrNo}));
  std::string kept;
  rtl::ReadFileBytes(file, kept);
  EXPECT_EQ(kept, first);

  // "Ano": the job writes the file anew; a job of the same choice that drew
  // nothing before it does not ask again.
  responder.Expect(rtl::mrYes, question);
  printer.BeginDoc();
  printer.EndDoc();
  printer.BeginDoc();
  DrawSomething(printer);
  printer.NewPage();
  DrawSomething(printer);
  printer.NewPage();  // nothing drawn after it: no empty last page
  responder.Expect(rtl::mrOk, "Vytištěno\n" + rtl::ShownPath(file));
  printer.EndDoc();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(PdfPageCount(file), 2);
  EXPECT_FALSE(FileThere(dir.File("kniha-2.pdf")));
  EXPECT_EQ(printer.FilesTold(), 2);

  // An aborted job leaves the file as it was, and ending it afterwards does nothing.
  responder.Expect(rtl::mrYes, question);
  printer.BeginDoc();
  DrawSomething(printer);
  printer.Abort();
  printer.EndDoc();
  EXPECT_TRUE(printer.Aborted());
  EXPECT_EQ(PdfPageCount(file), 2);
  EXPECT_FALSE(printer.Printing());
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(responder.Shown.size(), 5u);
}

// After the set-up dialog a job without a file writes the file the program
// proposes, asks no second time for a name, and tells the file at its end;
// a name emptied in the dialog is taken as emptied. A printout started
// without the dialog and without a name asks the printer's file choice
// once, and says nothing more.
TEST(BookPrinter, AfterTheSetUpDialogAJobWithoutAFileWritesTheProposedFile) {
  rtl::test::TempDir dir;
  rtl::SetHomeFolder(dir.Path());
  TPrinter::AskForFileNames();
  TPrinter& shared = Printer();
  const std::string keptName = shared.FileName;
  auto& responder = rtl::test::Responder();
  TBookPrinter printer;
  printer.Title = "Kniha";
  shared.FileName = dir.File("vlastni.pdf");
  printer.SyncPrinterSettings();
  EXPECT_EQ(printer.FileName, dir.File("vlastni.pdf"));
  shared.FileName.clear();  // emptied in the dialog
  printer.SyncPrinterSettings();
  EXPECT_EQ(printer.FileName, "");
  printer.BeginDoc();
  DrawSomething(printer);
  responder.Expect(rtl::mrOk, "Vytištěno\n" + dir.File("Kniha.pdf"));
  printer.EndDoc();
  EXPECT_TRUE(FileThere(dir.File("Kniha.pdf")));
  EXPECT_TRUE(responder.AllAnswered());
  ASSERT_EQ(responder.Requests.size(), 1u);
  responder.Clear();

  // The next choice of the same file asks before it replaces the file
  // written before; a job that draws nothing writes no file, tells nothing,
  // and leaves the choice and the answer to the next job.
  printer.SyncPrinterSettings();
  responder.Expect(rtl::mrYes, TBookPrinter::ReplaceQuestionText(dir.File("Kniha.pdf")));
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_TRUE(responder.AllAnswered());
  printer.BeginDoc();
  DrawSomething(printer);
  responder.Expect(rtl::mrOk, "Vytištěno\n" + dir.File("Kniha.pdf"));
  printer.EndDoc();
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(FileThere(dir.File("Kniha-2.pdf")));
  responder.Clear();

  rtl::DialogAnswer answer;
  answer.Files = {dir.File("vlastni.pdf")};
  responder.Expect(rtl::mrOk, "Uložit tisk do souboru PDF", answer);
  printer.BeginDoc();
  DrawSomething(printer);
  printer.EndDoc();
  EXPECT_TRUE(FileThere(dir.File("vlastni.pdf")));
  EXPECT_EQ(responder.Requests.size(), 1u);
  TPrinter::SetFileChooser(nullptr);
  shared.FileName = keptName;
  rtl::SetHomeFolder("");
}

TEST(BookPrinter, TakesTheSettingsChosenOnTheSharedPrinter) {
  rtl::test::TempDir dir;
  TPrinter& shared = Printer();
  const std::string keptName = shared.FileName;
  shared.SetOrientation(poLandscape);
  shared.FileName = dir.File("vyber.pdf");
  TBookPrinter printer;
  printer.SyncPrinterSettings();
  EXPECT_EQ(printer.Orientation(), poLandscape);
  EXPECT_EQ(printer.FileName, dir.File("vyber.pdf"));
  shared.SetOrientation(poPortrait);
  shared.FileName = keptName;
}
