#include "BookTestSupport.h"
#include "folimark/FCanvOR.h"
#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/TestDriver.h"

namespace {

// Forms need the widget application, which must come before the first canvas.
struct WidgetApplicationFirst : ::testing::Environment {
  void SetUp() override { ui::test::EnsureApplication(); }
};
[[maybe_unused]] ::testing::Environment* const kWidgetApplicationFirst =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationFirst);

}  // namespace

TEST_F(BookStandTest, PreviewOnTheImageOfItsForm) {
  TFCanvOR form;
  EXPECT_EQ(form.Caption(), "FCanvOR");
  EXPECT_EQ(form.Width(), 902);
  EXPECT_EQ(form.Height(), 568);
  EXPECT_TRUE(form.Image1->AutoSize());

  // The surface follows the page: nothing of a page larger than 1500 pixels is cut off.
  const int width = 2000, height = 1400;
  args.Canvas = &form.PreparePage(width, height);
  EXPECT_EQ(form.Image1->Picture()->Width(), width);
  args.Printer = nullptr;
  args.OnPrinter = false;
  args.NoPageBreaks = true;
  args.PageWidth = width;
  args.PageHeight = height;
  args.ScreenHeight = height;
  args.PageSide = 4;
  Group("1", 2);
  PrintStand();
  const TBitmap& page = *form.Image1->Picture()->Bitmap();
  // The designation block is filled with the strip colour at the right edge of the page.
  const int x = LayoutToPixelsX(width - 2, 22.3) + LayoutToPixelsX(width - 2, 1.4) - 3;
  EXPECT_GT(x, 1500);
  TBitmap& editable = const_cast<TBitmap&>(page);
  EXPECT_EQ(editable.Canvas().Pixel(x, LayoutToPixelsY(height - 22, 0.6) * 2 + 6), clYellow);
  EXPECT_TRUE(ui::test::CheckImage(page, "book_preview_page"));
}

namespace {

// How many pixels of the window's picture have the colour.
int PreviewPixelsOfColour(TForm& form, TColor colour) {
  TBitmap shot;
  ui::test::GrabWindow(&form, shot);
  int count = 0;
  for (int y = 0; y < shot.Height(); y += 2)
    for (int x = 0; x < shot.Width(); x += 2)
      if (shot.Canvas().Pixel(x, y) == colour) ++count;
  return count;
}

}  // namespace

TEST(PreviewForm, PageLargerThanTheWindowScrollsToItsBottomRightCorner) {
  TFCanvOR form;
  const int width = 2000, height = 1400;
  TCanvas& canvas = form.PreparePage(width, height);
  canvas.Brush().SetColor(clRed);
  canvas.FillRect(TRect{width - 30, height - 30, width, height});
  form.Image1->Repaint();
  form.Show();
  ui::test::ProcessEvents();

  TControlScrollBar& horz = *form.ScrollBox1->HorzScrollBar();
  TControlScrollBar& vert = *form.ScrollBox1->VertScrollBar();
  EXPECT_EQ(horz.Range(), width);
  EXPECT_EQ(vert.Range(), height);
  EXPECT_EQ(PreviewPixelsOfColour(form, clRed), 0);

  horz.SetPosition(horz.Range());
  vert.SetPosition(vert.Range());
  ui::test::ProcessEvents();
  EXPECT_GT(horz.Position(), width - form.Width());
  EXPECT_GT(vert.Position(), height - form.Height());
  // The corner's square is seen whole: 15 × 15 of its pixels are looked at.
  EXPECT_EQ(PreviewPixelsOfColour(form, clRed), 15 * 15);
}
