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

TEST(BookPrinter, NumberedFileNames) {
  EXPECT_EQ(TBookPrinter::NumberedFileName("/t/kniha.pdf", 1), "/t/kniha.pdf");
  EXPECT_EQ(TBookPrinter::NumberedFileName("/t/kniha.pdf", 2), "/t/kniha-2.pdf");
  EXPECT_EQ(TBookPrinter::NumberedFileName("/t/kniha.PDF", 3), "/t/kniha-3.pdf");
  EXPECT_EQ(TBookPrinter::NumberedFileName("/t/kniha", 2), "/t/kniha-2.pdf");
}

TEST(BookPrinter, EveryJobWritesAFileOfItsOwn) {
  rtl::test::TempDir dir;
  TBookPrinter printer;
  printer.FileName = dir.File("kniha.pdf");
  // A job on which nothing is drawn leaves no file and takes no number.
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_FALSE(FileThere(dir.File("kniha.pdf")));

  printer.BeginDoc();
  DrawSomething(printer);
  printer.EndDoc();
  EXPECT_TRUE(FileThere(dir.File("kniha.pdf")));

  printer.BeginDoc();
  DrawSomething(printer);
  printer.NewPage();
  DrawSomething(printer);
  printer.NewPage();  // nothing drawn after it: no empty last page
  printer.EndDoc();
  EXPECT_TRUE(FileThere(dir.File("kniha-2.pdf")));
  EXPECT_EQ(PdfPageCount(dir.File("kniha-2.pdf")), 2);

  // An aborted job leaves nothing, and ending it afterwards does nothing.
  printer.BeginDoc();
  DrawSomething(printer);
  printer.Abort();
  printer.EndDoc();
  EXPECT_TRUE(printer.Aborted());
  EXPECT_FALSE(FileThere(dir.File("kniha-3.pdf")));
  EXPECT_FALSE(printer.Printing());
}

// The book's set-up dialog has had the user's say on the file: a job after
// it asks no second time, and the file the program chose for it is told at
// its end; a printout started without it asks once, and says nothing more.
TEST(BookPrinter, AfterTheSetUpDialogAJobWithoutAFileAsksNoSecondTime) {
  rtl::test::TempDir dir;
  rtl::SetHomeFolder(dir.Path());
  TPrinter::AskForFileNames();
  TPrinter& shared = Printer();
  const std::string keptName = shared.FileName;
  shared.FileName.clear();
  TBookPrinter printer;
  printer.Title = "Kniha";
  printer.SyncPrinterSettings();
  printer.BeginDoc();
  DrawSomething(printer);
  rtl::test::Responder().Expect(rtl::mrOk, "Vytištěno\n" + dir.File("Kniha.pdf"));
  printer.EndDoc();
  EXPECT_TRUE(FileThere(dir.File("Kniha.pdf")));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_EQ(rtl::test::Responder().Requests.size(), 1u);
  EXPECT_EQ(rtl::test::Responder().Shown.back(), "Vytištěno\n" + dir.File("Kniha.pdf"));
  EXPECT_EQ(printer.FilesTold(), 1);
  rtl::test::Responder().Clear();

  // A job after it that draws nothing writes no file, tells nothing, and
  // leaves the program's choice to the next job.
  printer.SyncPrinterSettings();
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_TRUE(rtl::test::Responder().Requests.empty());
  printer.BeginDoc();
  DrawSomething(printer);
  rtl::test::Responder().Expect(rtl::mrOk, "Vytištěno\n" + dir.File("Kniha-2.pdf"));
  printer.EndDoc();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_TRUE(FileThere(dir.File("Kniha-2.pdf")));
  rtl::test::Responder().Clear();

  rtl::DialogAnswer answer;
  answer.Files = {dir.File("vlastni.pdf")};
  rtl::test::Responder().Expect(rtl::mrOk, "Uložit tisk do souboru PDF", answer);
  printer.BeginDoc();
  DrawSomething(printer);
  printer.EndDoc();
  EXPECT_TRUE(FileThere(dir.File("vlastni.pdf")));
  EXPECT_EQ(rtl::test::Responder().Requests.size(), 1u);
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
