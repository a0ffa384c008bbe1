#include <cstdlib>
#include <filesystem>

#include "BookTestSupport.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "ui/TestDriver.h"

// Two stands printed as a job on the PDF printer: the text comes out in
// order, and the first page looks as its reference picture.
TEST_F(BookStandTest, TwoStandsOnThePdfPrinter) {
  rtl::test::TempDir dir;
  Group("1", 3);
  auto* second = Add<TPorost>(dil->GetPorostMN(), "b");
  second->POR = "b";
  Add<TPorostniSkupina>(second->GetPorostniSkupinaMN(), "1");
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("tb_LeOb98", {{"21", "21-Krkonoše"}});
  lists.AddKodPopis("Tb_OrgUr1", {{"1", "LS Jih"}});
  lists.AddKodPopis("Tb_OrgUr2", {{"2", "Bor"}});
  for (TPorost* stand : {por, second}) {
    stand->SetORG_UROVEN1("1");
    stand->SetORG_UROVEN2("2");
  }
  por->LES_OBL = second->LES_OBL = "21";
  por->MAJ_KOD = second->MAJ_KOD = "101";

  TBookPrinter book;
  book.FileName = dir.File("kniha.pdf");
  book.Title = "Hospodářská kniha";
  book.SetOrientation(poLandscape);
  book.BeginDoc();
  args.Printer = &book;
  args.Canvas = &book.Canvas();
  args.PageWidth = static_cast<int32_t>(rtl::RoundHalfEven(1.15 * book.PageWidth()));
  args.PageHeight = book.PageHeight();
  args.PrintOwner = true;
  args.CompartmentAndStand = true;
  args.PageCounter = 5;
  for (TPorost* stand : {por, second}) {
    args.Stand = stand;
    PrintStand();
  }
  book.EndDoc();
  ASSERT_TRUE(std::filesystem::exists(dir.File("kniha.pdf")));

  const std::string text =
      rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + dir.File("kniha.pdf") + "' -"));
  size_t at = 0;
  for (const char* piece : {"Oddělení:", "Krkonoše", "LS Jih", "Bor", "Strana: 5", "Kestrova 13", "Oddělení:", "Strana: 6", "Kestrova 13"}) {
    size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
    at = found + 1;
  }
  EXPECT_NE(text.find("Por. :"), std::string::npos);
  // One page per stand: the break after the last stand leaves no empty page.
  EXPECT_EQ(PdfPageCount(dir.File("kniha.pdf")), 2);

  TBitmap page;
  ASSERT_TRUE(RenderPdfPageForTest(dir.File("kniha.pdf"), 1, 60, dir.File("strana1"), page));
  EXPECT_TRUE(ui::test::CheckImage(page, "book_stand_page"));
}

bool RenderPdfPageForTest(const std::string& pdf, int page, int dpi, const std::string& pngBase, TBitmap& into) {
  const std::string p = std::to_string(page);
  rtl::test::RunCapture("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " '" +
                        pdf + "' '" + pngBase + "'");
  try {
    into.LoadFromFile(pngBase + ".png");
    return true;
  } catch (...) {
    return false;
  }
}

int PdfPageCount(const std::string& pdf) {
  const std::string info = rtl::test::RunCapture("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::atoi(info.c_str() + at + 6);
}
