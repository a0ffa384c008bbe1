#pragma once
// What the tests of the printed book share: a recording printer over a page
// of 3300 x 2550 pixels that logs every page break, and a stand to print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlanTestSupport.h"
#include "db/MemTable.h"
#include "folimark/BookPage.h"
#include "folimark/BookPrinter.h"
#include "framework/CanvasText.h"
#include "print/Bitmap.h"
#include "print/RecordingCanvas.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"

// A page of a PDF rendered through pdftoppm into a bitmap.
bool RenderPdfPageForTest(const std::string& pdf, int page, int dpi, const std::string& pngBase, TBitmap& into);

// The number of pages of a PDF file, as pdfinfo tells it (-1 when it cannot).
int PdfPageCount(const std::string& pdf);
// The document title of a PDF file (pdfinfo), in code page 1250.
std::string PdfTitle(const std::string& pdf);
// A word of a PDF as pdftotext -bbox reads it: its page (from 1), its box in
// points and its text in code page 1250.
struct TPdfWord {
  int page;
  double x0, y0, x1, y1;
  std::string text;
};
std::vector<TPdfWord> PdfWords(const std::string& pdf);

// The print set-up dialog's answer: OK on the PDF writer with `file`
// typed into "Soubor PDF:".
inline rtl::DialogAnswer PdfFileAnswer(const std::string& file) {
  rtl::DialogAnswer answer;
  answer.ChoiceIndex = 0;
  answer.FileName = file;
  return answer;
}
// The message that ends a print job written into `file`.
inline std::string PrintedText(const std::string& file) { return "Vytištěno\n" + rtl::ShownPath(file); }

class TRecordingBookPrinter : public TBookPrintSurface {
 public:
  TRecordingCanvas canvas{3300, 2550, 300};
  // The number of calls drawn before each page break.
  std::vector<size_t> breaks;

  void NewPage() override { breaks.push_back(canvas.Calls().size()); }
  bool Printing() const override { return true; }
  int PageWidth() const override { return 3300; }
  int PageHeight() const override { return 2550; }
  TCanvas& Canvas() override { return canvas; }

  std::vector<const TCanvasCall*> Texts(const std::string& text) const {
    std::vector<const TCanvasCall*> out;
    for (const TCanvasCall& c : canvas.Calls())
      if (c.Kind == TCanvasCall::Op::TextOut && c.Text == text) out.push_back(&c);
    return out;
  }
  bool DrewAnything() const { return !canvas.Calls().empty(); }
};

// A memory table of text columns (10 characters) holding the rows, on its first row.
inline void FillTextTable(db::TMemTable& table, const std::vector<std::string>& columns,
                          const std::vector<std::vector<std::string>>& rows) {
  table.Close();
  table.FieldDefs.Clear();
  for (const std::string& c : columns) table.FieldDefs.Add(c, db::ftString, 10);
  table.CreateTable();
  table.Open();
  for (const auto& row : rows) {
    table.Append();
    for (size_t i = 0; i < columns.size(); ++i) table.FieldByName(columns[i]).SetAsString(row[i]);
    table.Post();
  }
  table.First();
}

// A stand "1a" of division 12 with its groups; the dialog's arguments for
// the recording printer (the page width widened by 1.15, as the dialog does).
struct BookStandTest : PlanTreeTest {
  TRecordingBookPrinter printer;
  TStandPrintArgs args;

  void SetUp() override {
    PlanTreeTest::SetUp();
    args.Stand = por;
    args.Canvas = &printer.canvas;
    args.Printer = &printer;
    args.PageWidth = 3795;  // round(1.15 * 3300)
    args.PageHeight = 2550;
    args.BookFontName = "Arial CE";
    // Page numbers are the only small numbers on the page.
    lhc->LHC_KOD = 777;
    dil->DIL = "3b";
  }

  // As the dialog prints a stand: at the top of a new page.
  void PrintStand() {
    args.LinePos = 0;
    PrintStandPages(args);
  }

  // A stand group with one storey of `species` species rows.
  TPorostniSkupina* Group(const std::string& designation, int species) {
    auto* group = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), designation);
    auto* storey = Add<TEtaz>(group->GetEtazMN(), "1");
    for (int i = 0; i < species; ++i) Add<TDrevina>(storey->GetDrevinaMN(), "SM" + std::to_string(i));
    return group;
  }
  TZvlSt* Status(const std::string& code) {
    auto* z = new TZvlSt;
    por->GetZvlStMN()->SetNextElement(z);
    z->SetZVL_STATUT(code);
    return z;
  }
};
