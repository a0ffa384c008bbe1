/*
 * Checks the area table of a division and of the whole unit by reading back what the output code
 * draws. The tests put land into stands, set the table's arguments, draw, and compare the recorded
 * texts, their places and the page breaks with the edges the layout function gives. The arguments
 * are shared by the drawing and the layout, so a layout has to be taken while the arguments it
 * should describe are set. Two tests leave the recording: one prints a PDF and reads its text, the
 * other draws into the preview window's bitmap.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "AreaTableTestSupport.h"
#include "folimark/AreaTable.h"
#include "folimark/AreaTableRichText.h"
#include "folimark/FPTCanvas.h"
#include "folimark/FormDoXLS.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/TestDriver.h"

namespace {

// The table of division 12 on the recording printer, in a fixed-width font.
struct AreaTableDrawingTest : AreaTableTest {
  // Used by both Draw and Layout. What a test sets here stays set for its later draws, so a test
  // with several draws changes just the fields that differ.
  TAreaTableArgs a;

  void SetUp() override {
    AreaTableTest::SetUp();
    ui::test::EnsureApplication();
    a = PrinterArgs();
    a.FontName = "Courier New";
    a.StandColumn = true;
  }
  // Starts from an empty record, so counts and breaks belong to the last output alone. Pointers
  // that AllTexts or printer.Texts gave before point into the old record and must be fetched again
  // after a new Draw.
  void Draw() {
    printer.canvas.Clear();
    printer.breaks.clear();
    // The output counts on from the value it finds; without the reset a second Draw would not
    // begin at page 1.
    a.PageCounter = 0;
    OutputAreaTableOfOddeleni(a);
  }
  TAreaTableLayout Layout(bool wide = false) const { return AreaTableLayout(a, wide, 0); }

  std::vector<const TCanvasCall*> AllTexts() const {
    std::vector<const TCanvasCall*> out;
    for (const TCanvasCall& c : printer.canvas.Calls())
      if (c.Kind == TCanvasCall::Op::TextOut) out.push_back(&c);
    return out;
  }
  size_t Count(const std::string& text) const { return printer.Texts(text).size(); }
  // Where a drawn text ends, measured in the font it was drawn with.
  static int RightEnd(const TCanvasCall& call) {
    // A canvas apart from the printer's, so that measuring changes neither the recorded calls nor
    // the font the output left there.
    TRecordingCanvas measure{3300, 2550, 300};
    measure.Font() = call.Font;
    return call.R.Left + measure.TextWidth(call.Text);
  }
  // The table's numbers end the width of one "I" before the right edge of their column, so a test
  // expects RightEnd to be the edge minus this width.
  static int CapitalI(const TCanvasCall& call) {
    TRecordingCanvas measure{3300, 2550, 300};
    measure.Font() = call.Font;
    return measure.TextWidth("I");
  }
  // The texts of the lines below the header that end inside (left, right]
  // (a number in a narrow column may reach past its left edge).
  std::vector<std::string> TextsBetween(int left, int right) const {
    // The edge at `right` belongs to the column and the one at `left` does not, so a text that
    // ends exactly on a border is counted in one of two neighbouring columns, not in both. The
    // layout is the one with the narrow margin.
    const int headerBottom = Layout().HB;
    std::vector<std::string> out;
    for (const TCanvasCall* c : AllTexts())
      if (c->R.Top >= headerBottom && RightEnd(*c) > left && RightEnd(*c) <= right) out.push_back(c->Text);
    return out;
  }
  void ManyStands(int count) {
    // A stand takes its cadastre line and a total row, so a few dozen of them are enough to run
    // over a page.
    for (int i = 0; i < count; ++i) GroupIn(Stand("s" + std::to_string(i)), "1", 100, 1.0);
  }
};

}  // namespace

// Groups 1 and 3 lie in the same cadastral area and share one line: 1.5 + 0.5 = 2,00. The other
// two lines are 2,25 and 1,00.
TEST_F(AreaTableDrawingTest, StandInThreeCadastralAreas) {
  GroupIn(por, "1", 100, 1.5);
  GroupIn(por, "2", 200, 2.25);
  GroupIn(por, "3", 100, 0.5);
  GroupIn(por, "4", 300, 1.0);
  Draw();
  const TAreaTableLayout L = Layout();
  // Only the first cadastre line and the totals carry ODD, DIL and POR.
  EXPECT_EQ(Count("12"), 3u);  // first line, stand total, division total
  EXPECT_EQ(Count("3b"), 2u);
  EXPECT_EQ(Count("a"), 2u);
  ASSERT_EQ(Count("Lhota"), 1u);
  ASSERT_EQ(Count("Ves"), 1u);
  const int top = L.HB + L.TextDown;
  EXPECT_EQ(printer.Texts("Lhota")[0]->R.Top, top);
  EXPECT_EQ(printer.Texts("Ves")[0]->R.Top, top + L.R);
  // The long name takes two rows; the areas of each line end at E7 and at E9.
  for (const char* area : {"2,00", "2,25", "1,00"}) {
    auto found = printer.Texts(area);
    ASSERT_EQ(found.size(), 2u) << area;
    EXPECT_EQ(RightEnd(*found[0]), L.E7 - CapitalI(*found[0])) << area;
    EXPECT_EQ(RightEnd(*found[1]), L.E9 - CapitalI(*found[1])) << area;
  }
  // The stand total (and the division's) is the sum of the three lines.
  auto totals = printer.Texts("5,25");
  // Two totals, of the stand and of the division, with the sum in two columns: 2 x 2 = 4 texts.
  ASSERT_EQ(totals.size(), 4u);
  // Lhota and Ves take one row and the long name two, so the stand total stands four rows below
  // the first line.
  EXPECT_EQ(totals[0]->R.Top, top + 4 * L.R);
  EXPECT_EQ(RightEnd(*totals[0]), L.E7 - CapitalI(*totals[0]));
  EXPECT_TRUE(printer.breaks.empty());
  EXPECT_EQ(a.PageCounter, 1);
}

TEST_F(AreaTableDrawingTest, OwnerColumnDropsTheOtherAreas) {
  GroupIn(por, "1", 100, 1.0);
  OutsideIn(por, 5, 0.3);
  Draw();
  EXPECT_EQ(Count("5"), 1u);
  EXPECT_EQ(Count("0,30"), 3u);  // its line, the stand total and the division total
  // Taken before OwnerColumn is switched on, as Layout reads the arguments of the moment.
  const TAreaTableLayout without = Layout();
  EXPECT_EQ(without.E11, without.E10 + LayoutToPixelsX(3300, 1.55));

  a.OwnerColumn = true;
  Draw();
  EXPECT_EQ(Count("5"), 0u);
  EXPECT_EQ(Count("0,30"), 0u);
  EXPECT_EQ(Count("Obec Lhota"), 1u);
  const TAreaTableLayout with = Layout();
  // The column between E10 and E11 shrinks to nothing, and its width of 1.55 goes to the space
  // between E4 and E5: E4 stays, E5 moves right by that much.
  EXPECT_EQ(with.E11, with.E10);
  EXPECT_EQ(with.E5, without.E5 + LayoutToPixelsX(3300, 1.55));
  EXPECT_EQ(with.E4, without.E4);
}

// An area of 0.0001 would print as zero, so its cell is left blank in the line and in both totals.
TEST_F(AreaTableDrawingTest, SmallAreasLeaveTheirCellsEmpty) {
  GroupIn(por, "1", 100, 1.0);
  BareIn(por, 1, "SK", 0.0001);
  OutsideIn(por, 2, 0.001);
  Draw();
  TAreaTableLayout L = Layout();
  EXPECT_TRUE(TextsBetween(L.K[2], L.K[3]).empty());
  // The other area's line shows its area; no total shows it.
  EXPECT_EQ(TextsBetween(L.E10, L.E11), std::vector<std::string>{"0,00"});

  // The earlier line stays blank, while the totals now hold 0.0001 + 0.01 = 0.0101 and print as
  // 0,01.
  BareIn(por, 3, "SK", 0.01);
  Draw();
  // The line and the stand's and division's totals.
  EXPECT_EQ(TextsBetween(L.K[2], L.K[3]), (std::vector<std::string>{"0,01", "0,01", "0,01"}));
}

// A known kind such as VP shows three times in its column: in its line, the stand total and the
// division total. A single text in the column of an unknown kind means that the area is shown in
// its line but not in that column's totals.
TEST_F(AreaTableDrawingTest, UnknownKindGoesToTheGroupsLastColumn) {
  GroupIn(por, "1", 100, 1.0);
  BareIn(por, 1, "xx", 0.5);
  OtherLandIn(por, 2, "qq", 0.25);
  OtherLandIn(por, 3, "VP", 0.75);
  Draw();
  const TAreaTableLayout L = Layout();
  EXPECT_EQ(TextsBetween(L.K[10], L.K[11]), std::vector<std::string>{"0,50"});
  EXPECT_EQ(TextsBetween(L.K[16], L.K[17]), std::vector<std::string>{"0,25"});
  EXPECT_EQ(TextsBetween(L.K[12], L.K[13]), (std::vector<std::string>{"0,75", "0,75", "0,75"}));
}

TEST_F(AreaTableDrawingTest, Languages) {
  GroupIn(por, "1", 100, 1.0);
  struct Case {
    uint8_t language;
    const char* title;  // nullptr: none
    const char* heading;
    bool codes;
    const char* total;
  };
  const char* czechTitle = "A. Přehledné sestavení ploch a výměr dle základních jednotek rozdělení lesa";
  for (const Case& c : {Case{0, czechTitle, "Oddělení", true, "Celkem za oddělení : "},
                        Case{2, "A. Register of stand area", "Compartment", false, "Compartment total:"},
                        Case{1, nullptr, nullptr, false, "Celkem za oddělení : "}}) {
    a.Language = c.language;
    Draw();
    // Compares pointers, which is enough because the Czech case is filled from the same variable.
    EXPECT_EQ(Count(czechTitle), c.title == czechTitle ? 1u : 0u) << int(c.language);
    if (c.title) {
      EXPECT_EQ(Count(c.title), 1u) << int(c.language);
    }
    // Both headings are counted together, so a language without headings fails on either of them.
    EXPECT_EQ(Count("Oddělení") + Count("Compartment"), c.heading ? 1u : 0u) << int(c.language);
    if (c.heading) {
      EXPECT_EQ(Count(c.heading), 1u) << int(c.language);
    }
    EXPECT_EQ(Count("RP") + Count("DJ"), c.codes ? 2u : 0u) << int(c.language);
    EXPECT_EQ(Count(c.total), 1u) << int(c.language);
  }
}

// The third number, when not 0, marks the pages other than that one: with mode 4 and only page 3,
// page 2 is marked and page 3 is not. Otherwise the mode decides: 1 marks page 2, 2 marks page 1,
// and 0, 3 and 4 mark neither.
TEST(AreaTablePageSides, ByModeAndOnlyPage) {
  struct Case {
    int32_t mode, page, only;
    bool wide, marked;
  };
  for (const Case& c : {Case{0, 1, 0, false, false}, Case{0, 2, 0, false, false}, Case{1, 1, 0, false, false},
                        Case{1, 2, 0, false, true}, Case{2, 1, 0, true, true}, Case{2, 2, 0, true, false},
                        Case{3, 1, 0, true, false}, Case{3, 2, 0, false, false}, Case{4, 1, 0, true, false},
                        Case{4, 2, 0, true, false}, Case{4, 2, 3, true, true}, Case{4, 3, 3, true, false}}) {
    const TAreaTablePageSide side = AreaTablePageSide(c.mode, c.page, c.only);
    EXPECT_EQ(side.Wide, c.wide) << c.mode << "/" << c.page << "/" << c.only;
    EXPECT_EQ(side.Marked, c.marked) << c.mode << "/" << c.page << "/" << c.only;
  }
}

TEST_F(AreaTableDrawingTest, MarginsAlternateAndMarkedPagesStayOffPaper) {
  // Twenty stands fill one page and run on to a second, which the page counter and the single
  // break below confirm.
  ManyStands(20);
  const char* title = "A. Přehledné sestavení ploch a výměr dle základních jednotek rozdělení lesa";
  a.PrintMode = 3;
  Draw();
  ASSERT_EQ(a.PageCounter, 2);
  ASSERT_EQ(printer.breaks.size(), 1u);
  auto titles = printer.Texts(title);
  ASSERT_EQ(titles.size(), 2u);
  // Mode 3 gives page 1 the wide left margin of 2.0 and page 2 the narrow one of 0.9; mode 4 below
  // keeps 2.0 on both.
  EXPECT_EQ(titles[0]->R.Left, LayoutToPixelsX(3300, 2.0));
  EXPECT_EQ(titles[1]->R.Left, LayoutToPixelsX(3300, 0.9));

  a.PrintMode = 4;
  Draw();
  titles = printer.Texts(title);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1]->R.Left, LayoutToPixelsX(3300, 2.0));

  // Mode 1 marks the even pages: the second page is laid out, not drawn, and
  // its division total with it.
  a.PrintMode = 1;
  Draw();
  EXPECT_EQ(a.PageCounter, 2);
  EXPECT_EQ(printer.Texts(title).size(), 1u);
  EXPECT_EQ(Count("Celkem za oddělení : "), 0u);
  // Only page 2: the first page is marked, so no printer page follows it.
  a.PrintMode = 0;
  a.OnlyPage = 2;
  Draw();
  EXPECT_TRUE(printer.breaks.empty());
  EXPECT_EQ(printer.Texts(title).size(), 1u);
  EXPECT_EQ(Count("Celkem za oddělení : "), 1u);
}

TEST_F(AreaTableDrawingTest, OnScreenTheNextPageIsDrawnBelow) {
  a.OnPrinter = false;
  // Without a printer there is nothing to start a new sheet on; the texts still go to the
  // recording canvas.
  a.Printer = nullptr;
  a.PageHeight = static_cast<int32_t>(std::lround(1.5 * ui::ScreenHeight()));
  a.PageWidth = static_cast<int32_t>(std::lround(1.5 * ui::ScreenWidth()));
  ManyStands(30);
  Draw();
  auto titles = printer.Texts("A. Přehledné sestavení ploch a výměr dle základních jednotek rozdělení lesa");
  ASSERT_GE(titles.size(), 2u);
  // The step between pages follows the screen's height, not PageHeight: on a screen 1000 high the
  // second title stands 1100 lower.
  EXPECT_EQ(titles[1]->R.Top - titles[0]->R.Top, static_cast<int>(rtl::RoundHalfEven(1.1 * ui::ScreenHeight())));
  EXPECT_TRUE(printer.breaks.empty());
}

TEST_F(AreaTableDrawingTest, StandWithoutGroupsAndAFirstStandLongerThanThePage) {
  a.PageHeight = 800;
  // The number serves as both group name and cadastral area, so the stand gets 40 lines and a
  // total of 40,00.
  for (int ku = 1; ku <= 40; ++ku) GroupIn(por, std::to_string(ku), ku, 1.0);
  TPorost* bare = Stand("b");
  Draw();
  // The first stand runs past the page's end; the page ends only before the second.
  ASSERT_EQ(printer.breaks.size(), 1u);
  EXPECT_EQ(a.PageCounter, 2);
  auto total = printer.Texts("40,00");
  ASSERT_FALSE(total.empty());
  const auto& calls = printer.canvas.Calls();
  // A break is kept as the number of calls recorded before it, so a call's index below that number
  // lies on the page before the break.
  EXPECT_LT(static_cast<size_t>(total[0] - calls.data()), printer.breaks[0]);
  // Stand b has no cadastre line: its designation only in its total row.
  EXPECT_EQ(Count(bare->POR), 1u);
  EXPECT_GT(static_cast<size_t>(printer.Texts("b")[0] - calls.data()), printer.breaks[0]);
}

TEST_F(AreaTableDrawingTest, SummaryOfTheUnit) {
  GroupIn(por, "1", 100, 1.25);
  OutsideIn(por, 1, 0.5);
  // The summary takes its land from the list of divisions instead of the single division.
  a.WholeUnit = true;
  a.Divisions = lhc->GetOddeleniMN();
  a.OwnerLine = true;
  Draw();
  EXPECT_EQ(Count(" Sumář "), 1u);
  EXPECT_EQ(Count("Celkem za celek : "), 1u);
  EXPECT_EQ(Count("Majitel:  7-Obec Lhota"), 1u);
  EXPECT_EQ(Count("1,25"), 2u);  // stand ground and PUPFL
  EXPECT_EQ(Count("0,50"), 1u);
  EXPECT_EQ(printer.breaks.size(), 1u);  // the summary ends its page
  a.Language = 2;
  Draw();
  EXPECT_EQ(Count(" Summary "), 1u);
  EXPECT_EQ(Count("Property:  7-Obec Lhota"), 1u);
}

TEST_F(AreaTableDrawingTest, TwoDivisionsInOnePrintJob) {
  GroupIn(por, "1", 100, 1.25);
  // Built by hand and kept outside the unit; the pointer frees it when the test ends.
  std::unique_ptr<TOddeleni> second(new TOddeleni);
  second->ODD = 13;
  auto* compartment = Add<TDilec>(second->GetDilecMN(), "4");
  compartment->DIL = "4";
  auto* stand = Add<TPorost>(compartment->GetPorostMN(), "c");
  stand->POR = "c";
  GroupIn(stand, "1", 200, 3.5);

  rtl::test::TempDir dir;
  TBookPrinter job;
  job.FileName = dir.File("plochy.pdf");
  job.SetOrientation(poLandscape);
  job.BeginDoc();
  // Handed to both calls, so the second division goes on counting where the first stopped and the
  // end value is 2.
  int32_t page = 0;
  PrintAreaTableOfOddeleni(odd, page, 0, nullptr, 0, 1.0, 1.0, 4, false, "Arial CE", false, true, true, &job);
  // The caller starts the new sheet between two divisions; the PDF has exactly two pages.
  job.NewPage();
  PrintAreaTableOfOddeleni(second.get(), page, 0, nullptr, 0, 1.0, 1.0, 4, false, "Arial CE", false, true, true, &job);
  // The answer must be waiting before EndDoc, which reports the finished file in a message.
  rtl::test::Responder().Expect(rtl::mrOk, PrintedText(dir.File("plochy.pdf")));
  job.EndDoc();
  EXPECT_EQ(page, 2);
  ASSERT_TRUE(std::filesystem::exists(dir.File("plochy.pdf")));
  EXPECT_EQ(PdfPageCount(dir.File("plochy.pdf")), 2);
  // pdftotext writes UTF-8, and the pieces are searched for in Windows-1250.
  const std::string text = rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + dir.File("plochy.pdf") + "' -"));
  size_t at = 0;
  for (const char* piece : {"Majitel: Obec Lhota", "Lhota", "1,25", "Celkem za oddělení", "Ves", "3,50",
                            "Celkem za oddělení"}) {
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
    // Going on behind the last find makes the order count: the second division total has to come
    // after 3,50.
    at = found + 1;
  }
}

// The windows of the area table say what they show.
TEST(AreaTableWindows, CaptionsSayWhatTheyShow) {
  ui::test::EnsureApplication();
  EXPECT_EQ(TformDoXLS().Caption(), "Plošná tabulka do XLS");
  EXPECT_EQ(TFRichEd().Caption(), "Plošná tabulka v textu RTF");
  EXPECT_EQ(TFPTCanvas().Caption(), "Náhled plošné tabulky");
}

TEST_F(AreaTableDrawingTest, PreviewPicture) {
  TFPTCanvas form;
  EXPECT_EQ(form.Caption(), "Náhled plošné tabulky");
  EXPECT_EQ(form.Width(), 640);
  EXPECT_EQ(form.Height(), 444);
  EXPECT_TRUE(form.Image1->Stretch());
  // The bitmap keeps its own 1500 x 1500 pixels; the stretched image fits it to the smaller
  // window.
  TBitmap& picture = *form.Image1->Picture()->Bitmap();
  EXPECT_EQ(picture.Width(), 1500);
  EXPECT_EQ(picture.Height(), 1500);

  GroupIn(por, "1", 100, 1.5);
  GroupIn(por, "2", 300, 2.25);
  BareIn(por, 1, "SK", 0.3);
  OtherLandIn(por, 2, "ZC", 0.2);
  OutsideIn(por, 3, 0.4);
  GroupIn(Stand("b"), "1", 200, 0.75);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(clWhite);
  // White ground first, so the compared picture does not depend on what the new bitmap holds.
  canvas.FillRect(TRect{0, 0, 1500, 1500});
  a.Canvas = &canvas;
  a.OnPrinter = false;
  a.Printer = nullptr;
  a.PageWidth = 1500;
  // The page takes the upper 1050 of the picture's 1500 rows.
  a.PageHeight = 1050;
  a.FontName = "Arial CE";
  a.OwnerLine = true;
  OutputAreaTableOfOddeleni(a);
  EXPECT_TRUE(ui::test::CheckImage(picture, "area_table_preview"));
}
