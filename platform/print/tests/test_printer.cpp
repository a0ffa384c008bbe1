/*
 * Runs print jobs into PDF files in a temporary folder and examines the results with the PDF
 * tools. Each test sets up the printer, begins a job, draws on its canvas and ends or aborts the
 * job; only then is the target file read. Orientation and printer are chosen before BeginDoc,
 * because a running job refuses such changes. The file chooser belongs to the TPrinter class
 * rather than to one printer, so the fixture clears it around every test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PrintTestSupport.h"
#include "print/Bitmap.h"
#include "print/Printer.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

using print::test::Cz;
using print::test::PdfInfoField;
using print::test::PdfTextLines;
using print::test::Sorted;
using print::test::PixelAt;

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() {
    // A job without a file name is written to the home folder, so this keeps such files inside the
    // temporary folder.
    rtl::SetHomeFolder(dir.Path());
    TPrinter::SetFileChooser(nullptr);
  }
  ~PrinterTest() override {
    // A chooser may hold references to a test's local variables and must not outlive the test.
    TPrinter::SetFileChooser(nullptr);
    // Runs before the members are destroyed, while the folder still exists. Files of the same name
    // from earlier tests are overwritten in the kept folder.
    if (const char* keep = std::getenv("SX_KEEP_PDF")) std::filesystem::copy(dir.Path(), keep, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  rtl::test::TempDir dir;
  // Declared after dir so that it is destroyed first: a job still open is finished by the
  // printer's destructor and needs the folder.
  TPrinter printer;
};

}  // namespace

TEST_F(PrinterTest, PageSizeAndResolution) {
  EXPECT_EQ(printer.Printers().front(), "PDF");
  EXPECT_EQ(printer.PrinterIndex(), 0);
  EXPECT_EQ(printer.PixelsPerInch(), 600);
  EXPECT_EQ(printer.Canvas().PixelsPerInchX(), 600);
  EXPECT_EQ(printer.Canvas().PixelsPerInchY(), 600);
  // A4 less a sixth of an inch on every side, at 600 pixels per inch.
  EXPECT_EQ(printer.PageWidth(), 4758);
  // A4 is 595 x 842 points. 595 * 600 / 72 = 4958.3 less two margins of 100 gives 4758; 842 * 600
  // / 72 = 7016.7 less 200 rounds to 6817.
  EXPECT_EQ(printer.PageHeight(), 6817);
  EXPECT_EQ(printer.Canvas().ClipRect(), Rect(0, 0, 4758, 6817));
  printer.SetOrientation(poLandscape);
  EXPECT_EQ(printer.PageWidth(), 6817);
  EXPECT_EQ(printer.PageHeight(), 4758);
  EXPECT_EQ(printer.Canvas().ClipRect(), Rect(0, 0, 6817, 4758));
  // Points become printer pixels; measuring works before a job starts.
  printer.Canvas().Font().SetName("Arial CE");
  printer.Canvas().Font().SetSize(12);
  EXPECT_EQ(printer.Canvas().Font().Height(), -100);
  EXPECT_GT(printer.Canvas().TextWidth("Porost"), 250);
}

namespace {

// A picture for the printout: a red and a blue half with a black frame.
void PaintPicture(TBitmap& b) {
  b.SetSize(40, 20);
  b.Canvas().Brush().SetColor(clRed);
  b.Canvas().FillRect(Rect(0, 0, 20, 20));
  b.Canvas().Brush().SetColor(clBlue);
  b.Canvas().FillRect(Rect(20, 0, 40, 20));
  b.Canvas().Brush().SetColor(clBlack);
  // Drawn last, since the two fills cover the edge pixels as well.
  b.Canvas().FrameRect(Rect(0, 0, 40, 20));
}

}  // namespace

// Two landscape pages as the book prints them: titles, rules, framed and
// coloured cells, a caption rotated by 90 degrees and a picture.
TEST_F(PrinterTest, LandscapeJobWithCzechTextGoesToPdf) {
  printer.SetOrientation(poLandscape);
  printer.Title = Cz("Hospodářská kniha");
  printer.FileName = dir.Path() + "Kniha.pdf";
  printer.BeginDoc();
  ASSERT_TRUE(printer.Printing());
  EXPECT_EQ(printer.PageNumber(), 1);
  // One reference serves both pages: NewPage moves the job on, not the canvas object.
  TCanvas& c = printer.Canvas();
  const int w = printer.PageWidth();

  c.Font().SetName("Arial CE");
  c.Font().SetCharset(EASTEUROPE_CHARSET);
  c.Font().SetSize(22);
  c.Font().SetStyle(fsBold);
  c.Brush().SetStyle(bsClear);
  std::string title = Cz("Lesní hospodářský plán");
  c.TextOut((w - c.TextWidth(title)) / 2, 200, title);
  c.Pen().SetWidth(3);
  c.MoveTo(300, 600);
  c.LineTo(w - 300, 600);
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(psDot);
  c.MoveTo(300, 700);
  c.LineTo(w - 300, 700);
  c.Pen().SetStyle(psSolid);

  c.Font().SetSize(12);
  // Setting the colour also makes the clear brush solid again, so the rectangle is filled and the
  // text gets a yellow background.
  c.Brush().SetColor(clYellow);
  c.Rectangle(300, 900, 2300, 1300);
  c.TextOut(400, 1000, Cz("Porost 12a"));
  c.Brush().SetColor(static_cast<TColor>(0xF0F0F0));
  c.FillRect(Rect(2400, 900, 4400, 1300));
  c.Brush().SetStyle(bsClear);
  c.TextOut(2500, 1000, Cz("Výměra: 3,45 ha"));
  // Comes after SetSize, which would reset the rotation. The text then runs upwards from (5000,
  // 2500).
  c.Font().SetEscapement(900);
  c.TextOut(5000, 2500, Cz("Dřevina"));
  TBitmap picture;
  PaintPicture(picture);
  c.StretchDraw(Rect(300, 2000, 2300, 3000), picture);

  printer.NewPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  c.Font().SetSize(11);  // unrotated again
  c.Font().SetStyle(0);
  c.TextOut(300, 300, Cz("Žluťoučký kůň úpěl ďábelské ódy"));
  // The brush is still clear from page 1, so only the frame is drawn.
  c.Rectangle(300, 600, 3300, 1600);
  c.Brush().SetColor(clWhite);
  c.TextOut(400, 700, Cz("ŠČŘŽÝÁÍÉ ÚŮ ěščřžýáíé úů"));
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());

  const std::string pdf = dir.File("Kniha.pdf");
  ASSERT_TRUE(rtl::FileExists(pdf));
  EXPECT_EQ(PdfInfoField(pdf, "Pages"), "2");
  EXPECT_EQ(PdfInfoField(pdf, "Page size"), "842 x 595 pts (A4)");
  EXPECT_EQ(PdfInfoField(pdf, "Title"), "Hospodářská kniha");

  // The texts come back as UTF-8 although they were drawn in code page 1250, so the literals are
  // compared without Cz.
  EXPECT_EQ(PdfTextLines(pdf, 1),
            Sorted({"Lesní hospodářský plán", "Porost 12a", "Výměra: 3,45 ha", "Dřevina"}));
  EXPECT_EQ(PdfTextLines(pdf, 2),
            Sorted({"Žluťoučký kůň úpěl ďábelské ódy", "ŠČŘŽÝÁÍÉ ÚŮ ěščřžýáíé úů"}));

  // Page 1 at 60 dpi: a tenth of the printer's pixels, plus the 10-pixel margin.
  TBitmap page;
  ASSERT_TRUE(print::test::RenderPdfPage(pdf, 1, 60, dir.File("page1"), page));
  // 842 points at 60 dpi are 842 * 60 / 72 = 701.7, so 702 pixels.
  EXPECT_EQ(page.Width(), 702);
  // Stands for printer pixel (350, 950): inside the cell, but left of and above the text that
  // starts at (400, 1000).
  EXPECT_EQ(PixelAt(page, 10 + 35, 10 + 95), 0x00FFFFu);   // the yellow cell
  EXPECT_EQ(PixelAt(page, 10 + 340, 10 + 95), 0xF0F0F0u);  // the grey cell
  // The picture is stretched over x 300 to 2300 and changes colour at 1300; the samples at x = 800
  // and 1800 lie in the middle of each half.
  EXPECT_EQ(PixelAt(page, 10 + 80, 10 + 250), 0x0000FFu);  // red half of the picture
  EXPECT_EQ(PixelAt(page, 10 + 180, 10 + 250), 0xFF0000u); // blue half
}

TEST_F(PrinterTest, AbortKeepsTheEarlierFileAndLeavesNoPartOfTheJob) {
  dir.Write("tisk.pdf", "earlier");
  printer.FileName = dir.File("tisk.pdf");
  printer.BeginDoc();
  printer.Canvas().TextOut(100, 100, "x");
  printer.Abort();
  EXPECT_FALSE(printer.Printing());
  EXPECT_TRUE(printer.Aborted());
  EXPECT_EQ(dir.Read("tisk.pdf"), "earlier");
  // Counting the folder's entries catches a leftover partial file under whatever name it has.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  // Drawing without a job is ignored; the next job starts afresh.
  printer.Canvas().TextOut(100, 100, "y");
  printer.BeginDoc();
  EXPECT_FALSE(printer.Aborted());
  printer.EndDoc();
  // A job without any drawing still yields a PDF, which now replaces the earlier file.
  EXPECT_EQ(dir.Read("tisk.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PrinterTest, CallsOutOfOrderAreRefused) {
  EXPECT_THROW(printer.EndDoc(), EPrinter);
  EXPECT_THROW(printer.NewPage(), EPrinter);
  EXPECT_THROW(printer.Abort(), EPrinter);
  EXPECT_THROW(printer.SetPrinterIndex(99), EPrinter);
  printer.FileName = dir.File("a.pdf");
  printer.BeginDoc();
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  EXPECT_THROW(printer.SetOrientation(poLandscape), EPrinter);
  // Even the index already in use is refused while a job runs.
  EXPECT_THROW(printer.SetPrinterIndex(0), EPrinter);
  EXPECT_EQ(printer.Orientation(), poPortrait);
  // The refused calls left the job intact, so it still ends normally and leaves a.pdf for the
  // checks below.
  printer.EndDoc();
  // A folder that does not exist: no job starts, and the user is told in
  // the system's words, the folder named.
  printer.FileName = dir.File("chybi/a.pdf");
  try {
    printer.BeginDoc();
    ADD_FAILURE() << "a job began";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), Cz("Adresář \"") + dir.File("chybi") + Cz("\" neexistuje; soubor \"a.pdf\" v něm nelze vytvořit."));
  }
  EXPECT_EQ(TPrinter::FileRefusal(printer.FileName),
            Cz("Adresář \"") + dir.File("chybi") + Cz("\" neexistuje; soubor \"a.pdf\" v něm nelze vytvořit."));
  // An empty string means no objection; a file that already exists is none.
  EXPECT_EQ(TPrinter::FileRefusal(dir.File("a.pdf")), "");
  EXPECT_FALSE(printer.Printing());
  // A file that cannot take the place of the target is reported at the end,
  // and nothing of the job is left behind.
  std::filesystem::create_directory(dir.File("slozka.pdf"));
  printer.FileName = dir.File("slozka.pdf");
  printer.BeginDoc();
  // The folder in the way does not stop BeginDoc; it shows only when the finished file is to take
  // its name. The failed EndDoc still closes the job.
  EXPECT_THROW(printer.EndDoc(), EPrinter);
  EXPECT_FALSE(printer.Printing());
  EXPECT_TRUE(rtl::DirectoryExists(dir.File("slozka.pdf")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);  // a.pdf, slozka.pdf
}

TEST_F(PrinterTest, WithoutAFileNameTheUserOrTheTitleNamesIt) {
  printer.Title = Cz("Plocha/dřeviny");
  printer.BeginDoc();
  printer.EndDoc();
  // The slash of the title would name a subfolder, so it becomes an underscore.
  EXPECT_TRUE(rtl::FileExists(dir.File(Cz("Plocha_dřeviny.pdf"))));

  std::string asked;
  TPrinter::SetFileChooser([&](const std::string& title) {
    asked = title;
    return dir.File("vybrany.pdf");
  });
  // FileName is still empty after the first job, so the chooser is asked, and it receives the
  // title with its slash unchanged.
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_EQ(asked, Cz("Plocha/dřeviny"));
  EXPECT_TRUE(rtl::FileExists(dir.File("vybrany.pdf")));

  TPrinter::SetFileChooser([](const std::string&) { return std::string(); });
  // An empty answer from the chooser means no file was picked, and the job does not start.
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  EXPECT_FALSE(printer.Printing());
}

TEST_F(PrinterTest, SettingsPassFromOnePrinterToAnother) {
  TPrinter program;
  printer.SetOrientation(poLandscape);
  printer.Copies = 2;
  printer.Duplex = true;
  EXPECT_EQ(printer.Bins().size(), 1u);
  printer.SetOutputBin(0);
  // With a single bin, 0 is the only valid index.
  EXPECT_THROW(printer.SetOutputBin(1), EPrinter);
  program.SetSettings(printer.Settings());
  EXPECT_EQ(program.Orientation(), poLandscape);
  EXPECT_EQ(program.Copies, 2);
  EXPECT_TRUE(program.Duplex);
  EXPECT_EQ(program.OutputBin(), 0);
  // The page size is not set directly; it follows from the orientation passed on.
  EXPECT_EQ(program.PageWidth(), printer.PageWidth());
}

TEST_F(PrinterTest, AJobLeftOpenIsFinishedWithThePrinter) {
  {
    // A printer of its own, because it has to be destroyed before the file is read; EndDoc is not
    // called.
    TPrinter p;
    p.FileName = dir.File("open.pdf");
    p.BeginDoc();
    p.Canvas().TextOut(100, 100, "Porost");
  }
  EXPECT_EQ(PdfTextLines(dir.File("open.pdf"), 1), std::vector<std::string>{"Porost"});
}
