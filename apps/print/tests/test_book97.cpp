// The database-driven book's page geometry and composer: the stops of left
// and right pages, the page sides and numbering, the fit of stand groups,
// the records pages between stand pages and the column header, on a
// recording printer, with the blocks inside a page as doubles that record
// where they were asked to draw.
#include <gtest/gtest.h>

#include "BookTestSupport.h"
#include "folimark/Book97.h"
#include "framework/CanvasText.h"
#include "framework/Utilities.h"
#include "print/RecordingCanvas.h"

namespace {

// Stand groups of one storey each, of the given print line counts.
struct TGroupsDouble : TBook97Groups {
  std::vector<int> lines;
  size_t at = 0;
  void First() override { at = 0; }
  bool Eof() override { return at >= lines.size(); }
  void Next() override { ++at; }
  int NoteLength() override { return 0; }
  std::vector<int> StoreyLineCounts() override { return {lines[at]}; }
};

struct Page {
  int32_t number;
  bool skip, right;
  bool operator==(const Page&) const = default;
};

struct Book97Test : ::testing::Test {
  TRecordingBookPrinter printer;
  TGroupsDouble groups;
  TBook97Blocks blocks;
  TBook97Args args;
  int32_t page = 1;
  std::vector<Page> headers, grids;
  int columnHeaders = 0;

  void SetUp() override {
    args.PageNumber = &page;
    args.PageWidth = 3795;  // round(1.15 * 3300)
    args.PageHeight = 2550;
    args.Canvas = &printer.canvas;
    args.Printer = &printer;
    args.Groups = &groups;
    args.Blocks = &blocks;
    // The stand header takes three lines; a group draws its column header
    // and its rows, breaking the page below the bottom as its rows do.
    blocks.StandHeader = [this](TBook97Layout& l, bool) {
      headers.push_back({l.PageNumber, l.Skip, l.RightPage});
      l.Y = l.NextBlockY = l.Top + 3 * l.h;
      l.HeaderJustDrawn = true;
    };
    blocks.StandGroup = [this](TBook97Layout& l) {
      l.Y += 2 * l.h;
      DrawColumnHeader97(l, l.Y);
      ++columnHeaders;
      l.HeaderJustDrawn = false;
      for (int i = 0; i < groups.lines[groups.at] + 2; ++i) {
        BreakPageIfBelow97(l);
        l.Y += l.h;
      }
    };
    blocks.EnterpriseRecordsGrid = [this](TBook97Layout& l) { grids.push_back({l.PageNumber, l.Skip, l.RightPage}); };
  }
  // Groups that fill a page each (24 lines of 76 pixels on a page of 1889).
  void PageFillingGroups(int count) { groups.lines.assign(static_cast<size_t>(count), 18); }
  int TitlePages() const { return static_cast<int>(printer.Texts("Hospodářská kniha").size()); }
};

TEST_F(Book97Test, GeometryAndTheStopsOfLeftAndRightPages) {
  TBook97Layout l(args);
  const int W = 3793, H = 2528;
  EXPECT_EQ(l.W, W);
  EXPECT_EQ(l.H, H);
  EXPECT_EQ(l.h, LayoutToPixelsY(H, 0.6));
  EXPECT_EQ(l.Pad, l.h / 4);
  EXPECT_EQ(l.Bottom, 2275);
  EXPECT_EQ(l.Top, 158);
  EXPECT_EQ(l.HeaderHeight, 190);
  EXPECT_EQ(l.LabelSize, 7);
  EXPECT_EQ(l.ThickPen, 3);
  auto L = [&](double x) { return LayoutToPixelsX(W, x); };
  const TBook97Stops left = Book97Stops(W, false), right = Book97Stops(W, true);
  EXPECT_EQ(left.T[0], L(1.8) + L(0.1));
  EXPECT_EQ(right.T[0], L(1.8) + L(1.4));
  EXPECT_EQ(left.T[8], left.T[7] + L(0.95));
  EXPECT_EQ(left.T[17], left.T[18]);
  EXPECT_EQ(left.T[29], left.HeadRight);
  // The header's number and area cells change sides.
  EXPECT_EQ(left.HeadDivision, left.HeadLeft);
  EXPECT_EQ(right.HeadDivision, right.HeadRight - L(1.9));
  EXPECT_EQ(right.HeadArea, right.HeadRight - L(3.9));
  EXPECT_EQ(right.HeadOwner, right.HeadLeft);
  EXPECT_EQ(right.HeadPageEnd, right.HeadRight - L(3.9));
  EXPECT_EQ(right.HeadPageLabel, L(15.9) + L(1.4));

  args.Options.Compressed = true;
  TBook97Layout c(args);
  EXPECT_EQ(c.h, LayoutToPixelsY(H, 0.4));
  EXPECT_EQ(c.LabelSize, 6);
  EXPECT_EQ(c.ValueSize, 9);
  EXPECT_EQ(c.HeadlineSize, 11);
  EXPECT_EQ(c.ThickPen, 2);
}

TEST_F(Book97Test, LeftPagesOnlyLayOutTheEvenPagesWithoutDrawingThem) {
  args.PrintMode = 1;
  PageFillingGroups(3);
  PrintStand97(args);
  EXPECT_EQ(headers, (std::vector<Page>{{1, false, false}, {2, true, false}, {3, false, false}}));
  // A sheet after pages 1 and 3; none after the skipped page 2.
  EXPECT_EQ(printer.breaks.size(), 2u);
  EXPECT_EQ(page, 4);
  EXPECT_EQ(printer.Texts("Kestrova").size(), 2u);
}

TEST_F(Book97Test, BothSidesBeginWithTheTitlePageAndMirrorTheEvenPages) {
  args.PrintMode = 3;
  PageFillingGroups(2);
  PrintStand97(args);
  EXPECT_EQ(TitlePages(), 1);
  EXPECT_EQ(headers, (std::vector<Page>{{1, false, false}, {2, false, true}}));
  // The title's sheet, then one after each page.
  EXPECT_EQ(printer.breaks.size(), 3u);
  EXPECT_EQ(printer.breaks.front(), 1u);
}

TEST_F(Book97Test, OnlyPageDrawsThatPageAndNoTitle) {
  args.PrintMode = 3;
  args.OnlyPage = 5;
  PageFillingGroups(6);
  PrintStand97(args);
  EXPECT_EQ(TitlePages(), 0);
  ASSERT_EQ(headers.size(), 6u);
  for (const Page& p : headers) EXPECT_EQ(p.skip, p.number != 5) << p.number;
  EXPECT_EQ(printer.breaks.size(), 1u);
  EXPECT_EQ(printer.Texts("Kestrova").size(), 1u);
}

TEST_F(Book97Test, EnterpriseRecordsFollowEveryStandPage) {
  page = 10;
  args.EnterpriseRecords = true;
  PageFillingGroups(2);
  PrintStand97(args);
  EXPECT_EQ(headers, (std::vector<Page>{{10, false, false}, {12, false, false}}));
  EXPECT_EQ(grids, (std::vector<Page>{{11, false, false}, {13, false, false}}));
  EXPECT_EQ(page, 14);
}

TEST_F(Book97Test, AGroupTallerThanAPageStartsAfterTheHeaderAndBreaksAtRows) {
  groups.lines = {40};
  PrintStand97(args);
  // No page break before the group; its rows break it onto a second page,
  // which repeats the column header.
  EXPECT_EQ(headers, (std::vector<Page>{{1, false, false}, {2, false, false}}));
  EXPECT_EQ(columnHeaders, 1);
  EXPECT_EQ(printer.Texts("Hosp.").size(), 2u);
  EXPECT_EQ(page, 3);
}

TEST_F(Book97Test, TheFitOfAGroupCountsItsStoreysAndTheHeader) {
  TBook97Layout l(args);
  groups.lines = {3};
  l.HeaderJustDrawn = true;
  EXPECT_EQ(StandGroupHeight97(l), l.HeaderHeight - l.h + 2 * l.h + 7 * l.h);
  EXPECT_FALSE(StandGroupDoesNotFit97(l));
  l.HeaderJustDrawn = false;
  EXPECT_EQ(StandGroupHeight97(l), 9 * l.h);
  l.NextBlockY = l.Bottom - 9 * l.h;
  EXPECT_FALSE(StandGroupDoesNotFit97(l));
  l.NextBlockY += 1;
  EXPECT_TRUE(StandGroupDoesNotFit97(l));
}

TEST_F(Book97Test, TheColumnHeaderByTheOptions) {
  struct Case {
    bool compressed, standard, count;
    std::vector<std::string> texts;
    int thickPen;
  } cases[] = {
      {false, false, false, {"Zakmenění", "Bonita.rel.", "vyhl.84/96Sb", "klasifikace", "Nalé-", "havost"}, 3},
      {true, true, true, {"Zakme-", "nění", "Bon.rel.", "v.81/96Sb", "klasif.", "Naléh.", "Násob."}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickPen);
    printer.canvas.Clear();
    args.Options.Compressed = c.compressed;
    args.Options.RelativeSiteIndexByStandard = c.standard;
    args.Options.UrgencyWithCount = c.count;
    TBook97Layout l(args);
    DrawColumnHeader97(l, 500);
    EXPECT_EQ(l.Y, 500 + l.HeaderHeight);
    for (const std::string& text : c.texts) EXPECT_FALSE(printer.Texts(text).empty()) << text;
    for (const char* text : {"Hosp.", "soubor", "Objem", "střed.", "kmene", "Poškození", "Zalesnění", "m3 b.k."})
      EXPECT_FALSE(printer.Texts(text).empty()) << text;
    // The rotated labels stand at their stop plus the small pad.
    const TCanvasCall* hs = printer.Texts("Hosp.").front();
    EXPECT_EQ(hs->R.Left, l.Stops.T[0] + l.SmallPad);
    EXPECT_EQ(hs->Font.Escapement(), 900);
    bool thickFrame = false;
    for (const TCanvasCall& call : printer.canvas.Calls())
      if (call.Kind == TCanvasCall::Op::LineTo && call.R.Left == l.Stops.T[0]) thickFrame = call.Pen.Width() == c.thickPen;
    EXPECT_TRUE(thickFrame);
  }
  // Nothing is drawn on a skipped page, yet the cursor moves.
  printer.canvas.Clear();
  TBook97Layout l(args);
  l.Skip = true;
  DrawColumnHeader97(l, 300);
  EXPECT_EQ(l.Y, 300 + l.HeaderHeight);
  EXPECT_FALSE(printer.DrewAnything());
}

TEST(Book97Texts, ACodeNameLongerThanItsLimitTakesTwoLines) {
  // 30 characters after "-": the first line ends at the last blank within 23.
  const std::string region = "3-Českomoravská vrchovina a Osla";
  ASSERT_EQ(CopyAfter(region, '-').size(), 30u);
  TCodeName97 split = SplitCodeName97(region, 23);
  EXPECT_EQ(split.First, "Českomoravská");
  EXPECT_EQ(split.Second, " vrchovina a Osla");
  split = SplitCodeName97("22-Krkonoše a Jizerské hory", 27);
  EXPECT_EQ(split.First, "Krkonoše a Jizerské hory");
  EXPECT_EQ(split.Second, "");
  // A name of exactly the limit is not shorter than it.
  split = SplitCodeName97("16-Českomoravská vrchovina", 23);
  EXPECT_EQ(split.First, "Českomoravská");
  EXPECT_EQ(split.Second, " vrchovina");
}

TEST(Book97Texts, DescriptionsBreakAtBlanksAndLongWordsAtTheWidth) {
  TRecordingCanvas canvas(2000, 1000, 300);
  canvas.Font().SetName("Arial CE");
  canvas.Font().SetSize(9);
  const int width = canvas.TextWidth("Smrková monokultura");
  std::vector<std::string> lines = BreakTextLines97(canvas, "Smrková monokultura s vtroušeným bukem", width);
  EXPECT_EQ(lines, (std::vector<std::string>{"Smrková monokultura", "s vtroušeným bukem"}));
  // A word wider than the row is printed broken at the width.
  const std::string word = "Nejneobhospodařovávatelnější";
  lines = BreakTextLines97(canvas, word + " les", canvas.TextWidth("Nejneob"));
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(canvas.TextWidth(lines[i]), canvas.TextWidth("Nejneob")) << lines[i];
    joined += lines[i];
  }
  EXPECT_EQ(joined, word);
  EXPECT_EQ(lines.back(), "les");
}

}  // namespace
