// The owners' association book pages on a recording printer: the sides, the
// title page, the rows a storey takes, the chosen species' columns, the wide
// margin and a group taller than a page.
#include <gtest/gtest.h>

#include "BookTestSupport.h"

#include <cmath>

#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"
#include "folimark/FCanvOR.h"
#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/TestDriver.h"
#include "folimark/FVybSVOL.h"
#include "folimark/SvolBookPages.h"
#include "forest/PlanHierarchy.h"

namespace {

// Builds a small tree of one division, compartment and stand, prints it with PrintSvolBookPages
// and reads the result back from the recorded canvas calls. SetUp makes the tree, Groups fills the
// stand, Args points the call at the fixture's canvas and page counter, and PageKinds turns the
// record into one letter per page. A test that prints twice on the recording printer clears the
// calls first, and the breaks too where it reads PageKinds. Two further tests compare preview
// pictures and read back real PDF files, the listing included.
struct SvolPagesTest : ::testing::Test {
  TRecordingBookPrinter printer;
  std::unique_ptr<TOddeleni> division = std::make_unique<TOddeleni>();
  // Points into the tree that division owns, so it dangles once division is replaced, until SetUp
  // runs again.
  TPorost* stand = nullptr;
  // Starts above zero because a counter at 0 brings the title page in front.
  int32_t page = 5;

  // Adds to whatever division holds, so a second call needs a fresh division first; otherwise the
  // tree gets a second compartment.
  void SetUp() override {
    division->ODD = 4;
    auto* dil = Add<TDilec>(division->GetDilecMN(), "1");
    dil->DIL = "1";
    stand = Add<TPorost>(dil->GetPorostMN(), "a");
    stand->POR = "a";
  }
  // Groups of one storey with `species` species rows each.
  void Groups(int count, int species) {
    // Designations run from "1" to count on each call, so calling this twice on one stand would
    // repeat them.
    for (int g = 1; g <= count; ++g) {
      auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(g));
      group->PSK = std::to_string(g);
      auto* storey = Add<TEtaz>(group->GetEtazMN(), "1");
      storey->ETAZ = "1";
      for (int i = 0; i < species; ++i) Add<TDrevina>(storey->GetDrevinaMN(), "D" + std::to_string(i))->DR_ZKR = "BK";
    }
  }
  // Side 0 prints the descriptions, 1 the plans and 2 both in turn. Page points at the fixture's
  // counter, so a test sees the count move and can reset it between two calls with the same
  // arguments.
  TSvolBookPagesArgs Args(int side, int minRows) {
    TSvolBookPagesArgs a;
    a.Stand = stand;
    a.Page = &page;
    a.Species = {"SM", "BO", "BK", "DB"};
    a.MinRows = minRows;
    a.DimY = 2933;  // a portrait page 2550 wide, x 1.15
    a.DimX = 3300;
    a.Canvas = &printer.canvas;
    a.Side = side;
    a.Printer = &printer;
    return a;
  }
  // The kind of each printed page: 'D' description, 'P' plan, 'T' title.
  std::string PageKinds() const {
    // Each break is the index just past its page's last call, so a page is the range from the
    // previous break up to this one. Calls after the last break are not looked at, and a page with
    // none of the three headings stays '?'.
    std::string kinds;
    size_t from = 0;
    for (size_t to : printer.breaks) {
      char kind = '?';
      for (size_t i = from; i < to; ++i) {
        const TCanvasCall& c = printer.canvas.Calls()[i];
        if (c.Kind != TCanvasCall::Op::TextOut) continue;
        if (c.Text == "Popis porostu:") kind = 'D';
        if (c.Text == "Těžba(m3 b.k.)") kind = 'P';
        if (c.Text == "Hospodářská kniha") kind = 'T';
      }
      kinds += kind;
      from = to;
    }
    return kinds;
  }
};

}  // namespace

TEST_F(SvolPagesTest, SidesAndGroupsPerPage) {
  // Three groups of 21 rows: two fit a page.
  struct Case {
    // With MinRows 20 a group takes its storey line and 20 rows. Two groups fill 42 rows and the
    // third needs a second page, hence two pages for one side and four for both.
    int side;
    const char* kinds;
  } cases[] = {{2, "DPDP"}, {1, "PP"}, {0, "DD"}};
  for (const Case& c : cases) {
    // The new division must come before SetUp, which then points stand into it; the groups of the
    // previous case go with the old tree.
    division = std::make_unique<TOddeleni>();
    SetUp();
    printer.canvas.Clear();
    printer.breaks.clear();
    Groups(3, 1);
    page = 5;
    TSvolBookPagesArgs a = Args(c.side, 20);
    PrintSvolBookPages(a);
    EXPECT_EQ(PageKinds(), c.kinds) << c.side;
    EXPECT_EQ(page, 5 + static_cast<int>(std::string(c.kinds).size())) << c.side;
  }
}

TEST_F(SvolPagesTest, TitlePageAtCounterZeroIsNotCounted) {
  Groups(1, 1);
  page = 0;
  TSvolBookPagesArgs a = Args(1, 6);
  PrintSvolBookPages(a);
  EXPECT_EQ(PageKinds(), "TP");
  // Two pages came out but the counter moved from 0 to 1: the title page leaves it alone.
  EXPECT_EQ(page, 1);
  // Not in the preview, nor with a single page asked for.
  printer.canvas.Clear();
  printer.breaks.clear();
  page = 0;
  a.OnlyPage = 3;
  PrintSvolBookPages(a);
  EXPECT_EQ(PageKinds(), "P");
}

TEST_F(SvolPagesTest, AStoreyTakesAtLeastMinRowsAfterItsLine) {
  // Seven groups of one storey with 2 species: 7 rows each with MinRows 6
  // (only six fit a page), 6 rows with MinRows 5 (all seven fit).
  Groups(7, 2);
  // The two halves bracket the page's capacity: 6 x 7 = 42 rows fit and 7 x 7 = 49 do not, while 7
  // x 6 = 42 fit again.
  TSvolBookPagesArgs a = Args(1, 6);
  PrintSvolBookPages(a);
  EXPECT_EQ(PageKinds(), "PP");
  printer.canvas.Clear();
  printer.breaks.clear();
  a = Args(1, 5);
  PrintSvolBookPages(a);
  EXPECT_EQ(PageKinds(), "P");
}

TEST_F(SvolPagesTest, ChosenSpeciesFoundWithATrailingBlank) {
  Groups(1, 0);
  auto* storey = static_cast<TEtaz*>(
      static_cast<TPorostniSkupina*>(stand->GetPorostniSkupinaMN()->Prvky()[0])->GetEtazMN()->Prvky()[0]);
  TDrevina* sm = Add<TDrevina>(storey->GetDrevinaMN(), "SM");
  // The blank is the point of the test: the chosen species is "SM", so a plain comparison would
  // leave its column without the 57.
  sm->DR_ZKR = "SM ";
  sm->DR_TO = 57;
  TSvolBookPagesArgs a = Args(1, 6);
  PrintSvolBookPages(a);
  EXPECT_EQ(printer.Texts("57").size(), 2u);  // the storey's volume and SM's column
  EXPECT_EQ(printer.Texts("SM").size(), 2u);  // the headings of both parts
}

TEST_F(SvolPagesTest, WideMarginMovesTheLayoutRight) {
  Groups(1, 1);
  TSvolBookPagesArgs a = Args(0, 6);
  PrintSvolBookPages(a);
  // Taken as a number before the record is cleared for the second print.
  const int narrow = printer.Texts("Popis porostu:")[0]->R.Left;
  printer.canvas.Clear();
  a.WideMargin = true;
  PrintSvolBookPages(a);
  const int wide = printer.Texts("Popis porostu:")[0]->R.Left;
  // The margin goes from 0.1 to 0.7 layout units. Each edge is converted by itself, since
  // converting the difference of 0.6 could round to another pixel.
  EXPECT_EQ(wide - narrow, LayoutToPixelsX(3300, 0.7) - LayoutToPixelsX(3300, 0.1));
}

TEST_F(SvolPagesTest, AGroupTallerThanAPageGoesOnOverPages) {
  Groups(2, 1);
  TSvolBookPagesArgs a = Args(1, 100);
  PrintSvolBookPages(a);
  // Each group of 101 rows takes three pages; the walk ends.
  EXPECT_EQ(PageKinds(), "PPPPPP");
  EXPECT_EQ(page, 5 + 6);
}

// A spread in the preview (pages one below another) and a listing page,
// against their reference pictures.
TEST_F(SvolPagesTest, SpreadAndListingLookAsDesigned) {
  ui::test::EnsureApplication();
  Groups(2, 2);
  stand->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10a");
  stand->MAJ_KOD = "101";
  for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky()) {
    auto* group = static_cast<TPorostniSkupina*>(g);
    group->Plocha = 1.5;
    group->LT = "3K9";
    group->PSK_TEXT = "Smrková tyčovina s bukem.";
    auto* storey = static_cast<TEtaz*>(group->GetEtazMN()->Prvky()[0]);
    storey->VEK = 35;
    storey->ZAKM = 9;
    storey->HS = 245;
    storey->ETAZ_PS = 1.5;
    storey->TV_P = 0.8;
    int zast = 60;
    for (TElement* r : storey->GetDrevinaMN()->Prvky()) {
      auto* dr = static_cast<TDrevina*>(r);
      dr->ZAST = zast;
      // The first species gets 60 and the second 40, together 100.
      zast = 40;
      dr->VYSKA = 18;
      dr->TLOUSTKA = 16;
      dr->DR_TV = 20;
    }
  }
  TFCanvOR form;
  TSvolBookPagesArgs a = Args(2, 6);
  // The preview draws on the form's canvas and has no printer to break pages on, so the picture is
  // made tall enough for the whole spread.
  a.ToPrinter = false;
  a.Printer = nullptr;
  a.DimY = 800;
  a.DimX = 800;
  a.Canvas = &form.PreparePage(850, 2250);
  PrintSvolBookPages(a);
  EXPECT_TRUE(ui::test::CheckImage(*form.Image1->Picture()->Bitmap(), "svol_spread"));

  TFCanvOR listingForm;
  // The listing keeps its position between calls; without the reset the picture would depend on
  // what was printed before.
  SvolListingState() = {};
  TSvolListingArgs l;
  l.Stand = stand;
  l.Page = &page;
  l.Canvas = &listingForm.PreparePage(1050, 200);
  l.First = true;
  l.ToPrinter = false;
  l.DimY = 1500;
  l.DimX = 1400;
  PrintStandListing(l);
  EXPECT_TRUE(ui::test::CheckImage(*listingForm.Image1->Picture()->Bitmap(), "svol_listing"));
}

// Two stands of the association's book and their listing on the PDF
// printer: pdftotext reads the headings, designations and values in order.
TEST_F(SvolPagesTest, BookAndListingOnThePdfPrinter) {
  rtl::test::TempDir dir;
  Groups(1, 1);
  auto* second = Add<TPorost>(stand->OwnerDilec()->GetPorostMN(), "b");
  second->POR = "b";
  auto* group = Add<TPorostniSkupina>(second->GetPorostniSkupinaMN(), "3");
  group->PSK = "3";
  group->Plocha = 2.25;
  auto* storey = Add<TEtaz>(group->GetEtazMN(), "1");
  storey->ETAZ = "1";
  storey->VEK = 47;
  Add<TDrevina>(storey->GetDrevinaMN(), "SM")->DR_ZKR = "SM";

  auto print = [&](const std::string& file, bool listing) {
    TBookPrinter book;
    book.FileName = dir.File(file);
    book.SetOrientation(poPortrait);
    book.BeginDoc();
    // Starting at 1 keeps the title page out, which the count of four pages below relies on.
    int32_t counter = 1;
    SvolListingState() = {};
    bool first = true;
    for (TPorost* s : {stand, second}) {
      if (listing) {
        TSvolListingArgs l;
        l.Stand = s;
        l.Page = &counter;
        l.Canvas = &book.Canvas();
        l.First = first;
        // DimY comes from the page's width and DimX from its height, as in Args.
        l.DimY = static_cast<int32_t>(std::lround(book.PageWidth() * 1.15));
        l.DimX = book.PageHeight();
        l.Printer = &book;
        PrintStandListing(l);
      } else {
        TSvolBookPagesArgs a = Args(2, 6);
        a.Stand = s;
        a.Page = &counter;
        a.Canvas = &book.Canvas();
        a.Printer = &book;
        a.DimY = static_cast<int32_t>(std::lround(book.PageWidth() * 1.15));
        a.DimX = book.PageHeight();
        PrintSvolBookPages(a);
      }
      first = false;
    }
    // Set up before EndDoc so that the answer is waiting when the message naming the file appears.
    rtl::test::Responder().Expect(rtl::mrOk, PrintedText(dir.File(file)));
    book.EndDoc();
    // With -raw the text comes in the order it was drawn. It is converted because the expected
    // pieces are compared with it byte by byte.
    return rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + dir.File(file) + "' -"));
  };
  auto inOrder = [](const std::string& text, std::initializer_list<const char*> pieces) {
    size_t at = 0;
    for (const char* piece : pieces) {
      const size_t found = text.find(piece, at);
      ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
      // Going on past the start of the match makes a repeated piece need a further occurrence, so
      // "Oddělení:" listed twice must be there twice. A failed ASSERT leaves just this lambda, and
      // the test runs on.
      at = found + 1;
    }
  };
  const std::string book = print("svol.pdf", false);
  inOrder(book, {"Oddělení:", "Popis porostu:", "Skup.", "Zásoba m.", "Těžba(m3 b.k.)", "Zalesnění(ha)",
                 "Oddělení:", "Popis porostu:", "2,25", "47", "SM", "Těžba(m3 b.k.)"});
  // Two stands with a description and a plan page each.
  EXPECT_EQ(PdfPageCount(dir.File("svol.pdf")), 4);
  const std::string listing = print("vypis.pdf", true);
  // After the headings come division 4, compartment 1, stand a, group 1, then the same for stand b
  // with group 3 and its values.
  inOrder(listing, {"Odd.", "Gen.klas.", "4", "1", "a", "1", "4", "1", "b", "3", "47", "2,25", "SM"});
  EXPECT_EQ(PdfPageCount(dir.File("vypis.pdf")), 1);
}

TEST_F(SvolPagesTest, AWordWiderThanItsColumnIsCutByCharacters) {
  Groups(1, 1);
  auto* group = static_cast<TPorostniSkupina*>(stand->GetPorostniSkupinaMN()->Prvky()[0]);
  const std::string word(200, 'W');
  group->PSK_TEXT = word;
  TSvolBookPagesArgs a = Args(0, 6);
  PrintSvolBookPages(a);
  std::string drawn;
  for (const TCanvasCall& c : printer.canvas.Calls())
    if (c.Kind == TCanvasCall::Op::TextOut && c.Text.find_first_not_of('W') == std::string::npos) drawn += c.Text;
  // The pieces joined in drawing order must give the 200 letters back, so a character lost or
  // drawn twice at a cut shows up.
  EXPECT_EQ(drawn, word);
}
