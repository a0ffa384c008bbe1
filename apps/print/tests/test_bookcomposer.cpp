#include "BookTestSupport.h"

// A stand whose two groups each fill most of a page: its pages are First and First + 1.
struct TwoPageStand : BookStandTest {
  void SetUp() override {
    BookStandTest::SetUp();
    // Each fits a page below the header, the second not below the first.
    Group("1", 10);
    Group("2", 10);
  }
};

TEST_F(BookStandTest, GeometryOfTheRecordingPage) {
  args.PageSide = 0;  // left-hand pages
  BookPageContext ctx;
  ctx.A = &args;
  ctx.PageWidthPx = args.PageWidth - 2;
  ctx.PageHeightPx = args.PageHeight - 22;
  EXPECT_EQ(ctx.LY(0.6), 76);
  EXPECT_EQ(ctx.LY(0.4), 51);

  PrintStand();
  // Left-hand page: the designation block at the left edge, the category block at 5.1 cm.
  const TCanvasCall* fill = nullptr;
  for (const TCanvasCall& c : printer.canvas.Calls())
    if (c.Kind == TCanvasCall::Op::FillRect && !fill) fill = &c;
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->R.Left, 172);
  EXPECT_EQ(fill->R.Top, 158);  // Y0 with the default top margin
  ASSERT_FALSE(printer.Texts("Oddělení:").empty());
  EXPECT_EQ(printer.Texts("Oddělení:")[0]->R.Left, 172 + 19);
  ASSERT_FALSE(printer.Texts("Kategorie/překryv:").empty());
  EXPECT_EQ(printer.Texts("Kategorie/překryv:")[0]->R.Left, 689 + 19);

  // Right-hand page: base offset LX(1.4) = 186.
  printer.canvas.Clear();
  args.PageSide = 4;
  args.PageCounter = 0;
  PrintStand();
  ASSERT_FALSE(printer.Texts("Kategorie/překryv:").empty());
  EXPECT_EQ(printer.Texts("Kategorie/překryv:")[0]->R.Left, LayoutToPixelsX(3793, 1.2) + 186 + 19);
}

TEST_F(BookStandTest, OnlyLeftPages) {
  args.PageSide = 1;
  args.PageCounter = 1;
  PrintStand();  // page 1: laid out and counted, nothing printed
  EXPECT_EQ(args.PageCounter, 2);
  EXPECT_FALSE(printer.DrewAnything());
  EXPECT_TRUE(printer.breaks.empty());
  PrintStand();  // page 2: printed on the left-hand layout
  EXPECT_EQ(args.PageCounter, 3);
  ASSERT_FALSE(printer.Texts("2").empty());
  EXPECT_EQ(printer.breaks.size(), 1u);
  ASSERT_FALSE(printer.Texts("Oddělení:").empty());
  EXPECT_EQ(printer.Texts("Oddělení:")[0]->R.Left, 172 + 19);
}

// The park edition's inner and outer pages follow the page number modulo 8;
// no side chosen prints every page on the left-hand layout.
TEST_F(BookStandTest, ParkEditionSidesAndNoSide) {
  struct Case {
    int32_t side;
    int32_t page;
    bool right;
    bool suppressed;
  };
  const Case cases[] = {
      {5, 0, true, false},  {5, 1, false, false}, {5, 2, false, true},  {5, 3, false, true},
      {5, 4, true, false},  {5, 5, false, false}, {5, 6, false, true},  {5, 15, false, true},
      {5, 16, true, false}, {6, 0, false, true},  {6, 1, false, true},  {6, 2, true, false},
      {6, 3, false, false}, {6, 6, true, false},  {6, 7, false, false}, {6, 12, false, true},
      {99, 0, false, false}, {99, 1, false, false}, {99, 7, false, false},
  };
  for (const Case& c : cases) {
    args.PageSide = c.side;
    BookPageContext ctx;
    ctx.A = &args;
    ctx.PageWidthPx = args.PageWidth - 2;
    ctx.PageHeightPx = args.PageHeight - 22;
    SetUpPage(ctx, c.page);
    EXPECT_EQ(ctx.RightPage, c.right) << c.side << " page " << c.page;
    EXPECT_EQ(ctx.PageSuppressed, c.suppressed) << c.side << " page " << c.page;
  }
  // A printed page of side 99 lays the designation block at the left edge.
  args.PageSide = 99;
  args.PageCounter = 3;
  PrintStand();
  ASSERT_FALSE(printer.Texts("Oddělení:").empty());
  EXPECT_EQ(printer.Texts("Oddělení:")[0]->R.Left, 172 + 19);
}

TEST_F(BookStandTest, TitlePageBeforePageZero) {
  struct Case {
    int32_t language;
    const char* title;
  };
  for (Case c : {Case{0, "Hospodářská kniha"}, Case{1, "Hospodářská kniha"}, Case{2, "Management book"}}) {
    printer.canvas.Clear();
    printer.breaks.clear();
    args.PageSide = 3;
    args.PageCounter = 0;
    args.Language = c.language;
    PrintStand();
    const auto& calls = printer.canvas.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().Text, c.title);
    EXPECT_TRUE(calls.front().Font.Style() & fsBold);
    EXPECT_EQ(calls.front().Font.Size(), 24);
    // The title page is ended, then page 0 is a left-hand page.
    ASSERT_EQ(printer.breaks.size(), 2u);
    EXPECT_EQ(printer.breaks[0], 1u);
    const char* designation = c.language == 0 ? "Oddělení:" : c.language == 1 ? "Abteilung:" : "Compartment:";
    ASSERT_FALSE(printer.Texts(designation).empty());
    EXPECT_EQ(printer.Texts(designation)[0]->R.Left, 172 + 19);
  }
}

TEST_F(TwoPageStand, OnlyOnePage) {
  struct Case {
    int32_t onlyPage, start;
    bool drawsPage6, drawsPage7;
    size_t breaks;
  };
  for (Case c : {Case{7, 6, false, true, 0}, Case{6, 6, true, false, 1}, Case{6, 8, false, false, 0}}) {
    printer.canvas.Clear();
    printer.breaks.clear();
    args.OnlyPage = c.onlyPage;
    args.PageCounter = c.start;
    PrintStand();
    EXPECT_EQ(args.PageCounter, c.start + 2);
    EXPECT_EQ(!printer.Texts("6").empty(), c.drawsPage6) << c.onlyPage << "/" << c.start;
    EXPECT_EQ(!printer.Texts("7").empty(), c.drawsPage7) << c.onlyPage << "/" << c.start;
    EXPECT_EQ(printer.breaks.size(), c.breaks) << c.onlyPage << "/" << c.start;
  }
}

TEST_F(TwoPageStand, FromPageInsideAStand) {
  // The stand starts below the range and reaches it: its second page is
  // printed and ended, so the next stand does not print over it.
  args.FromPage = 7;
  args.PageCounter = 6;
  PrintStand();
  EXPECT_EQ(args.PageCounter, 8);
  EXPECT_TRUE(printer.Texts("6").empty());
  EXPECT_FALSE(printer.Texts("7").empty());
  EXPECT_EQ(printer.breaks.size(), 1u);
}

TEST_F(BookStandTest, NothingBeyondToPage) {
  Group("1", 2);
  args.ToPage = 10;
  args.PageCounter = 11;
  PrintStand();
  EXPECT_EQ(args.PageCounter, 11);
  EXPECT_FALSE(printer.DrewAnything());
  EXPECT_TRUE(printer.breaks.empty());
  args.PageCounter = 10;
  PrintStand();
  EXPECT_EQ(args.PageCounter, 11);
  EXPECT_EQ(printer.breaks.size(), 1u);
}

TEST_F(BookStandTest, GroupTallerThanThePageStaysBelowItsHeader) {
  Group("1", 60);
  PrintStand();
  // The group strip stands on the first page; its table goes on over further pages.
  const auto strips = printer.Texts("Por.skupina:");
  ASSERT_EQ(strips.size(), 1u);
  ASSERT_FALSE(printer.breaks.empty());
  const size_t stripCall = static_cast<size_t>(strips[0] - printer.canvas.Calls().data());
  EXPECT_LT(stripCall, printer.breaks[0]);
  EXPECT_EQ(printer.Texts("Strana:").size(), static_cast<size_t>(args.PageCounter));
  EXPECT_EQ(printer.breaks.size(), static_cast<size_t>(args.PageCounter));
}

TEST_F(BookStandTest, StandsSharingAPage) {
  Group("1", 1);
  args.LinePos = 0;
  ComposeStandPages(args);
  const int32_t afterFirst = args.LinePos;
  EXPECT_GT(afterFirst, 0);
  EXPECT_EQ(args.PageCounter, 1);
  // The next stand fits below: it continues on page 0, its header lower down.
  ComposeStandPages(args);
  EXPECT_EQ(args.PageCounter, 1);
  EXPECT_GT(args.LinePos, afterFirst);
  const auto pages = printer.Texts("Strana:");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_GT(pages[1]->R.Top, pages[0]->R.Top);
  EXPECT_TRUE(printer.breaks.empty());
}

TEST_F(BookStandTest, RecordsPagesAreCounted) {
  Group("1", 1);
  args.RecordsDAZ = true;
  PrintStand();
  // The stand page and its records page.
  EXPECT_EQ(args.PageCounter, 2);
  EXPECT_EQ(printer.breaks.size(), 2u);
}

TEST_F(BookStandTest, PageListPrintsOnlyItsPages) {
  TSeznamStranek list;
  list.PridejCislo("1");
  args.PageList = &list;
  PrintStand();  // page 0 is not on the list
  EXPECT_FALSE(printer.DrewAnything());
  PrintStand();  // page 1 is
  EXPECT_FALSE(printer.Texts("1").empty());
  EXPECT_EQ(list.NaposledTistenaStrana, 1);
  EXPECT_EQ(printer.breaks.size(), 1u);
  // While the list is only being built nothing is printed.
  list.JenVytvoritSeznam = true;
  printer.canvas.Clear();
  PrintStand();
  EXPECT_FALSE(printer.DrewAnything());
}

TEST_F(BookStandTest, CondensedBookAndTheFooter) {
  Group("1", 1);
  args.Condensed = true;
  PrintStand();
  const auto footer = printer.Texts("Kestrova 13");
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0]->Font.Size(), 3);
  // The footer ends at the table's right edge, X10 = 22.3 cm + B.
  const int32_t x10 = LayoutToPixelsX(3793, 22.3) + LayoutToPixelsX(3793, 0.1);
  printer.canvas.Font() = footer[0]->Font;
  EXPECT_EQ(footer[0]->R.Left + printer.canvas.TextWidth("Kestrova 13"), x10);
  EXPECT_EQ(printer.Texts("Oddělení:")[0]->Font.Size(), 6);
}
