// The scroll box: controls larger than the box are reached through its
// scroll bars, whose range follows the controls.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"
#include "ui/TestDriver.h"

namespace {

struct ScrollBoxTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 640, 444);
    BuildControls(*form, {
        {&TScrollBox::StaticClass, "ScrollBox1", "", 0, 0, 632, 410, nullptr, TAlign::alClient},
        {&TImage::StaticClass, "Image1", "ScrollBox1", 0, 0, 100, 100, nullptr, TAlign::alNone, {{"AutoSize", "True"}}},
    });
    box = &ControlByName<TScrollBox>(*form, "ScrollBox1");
    image = &ControlByName<TImage>(*form, "Image1");
  }
  void TearDown() override { delete form; }

  // A white page with a blue square in its top-left corner and a red one in
  // its bottom-right corner.
  void DrawPage(int width, int height) {
    TBitmap& b = *image->Picture()->Bitmap();
    b.SetSize(width, height);
    TCanvas& c = image->Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect({0, 0, width, height});
    c.Brush().SetColor(clBlue);
    c.FillRect({0, 0, 40, 40});
    c.Brush().SetColor(clRed);
    c.FillRect({width - 40, height - 40, width, height});
    image->Repaint();
  }

  // How many pixels of the window show the colour (every other pixel looked at).
  int PixelsOnScreen(TColor colour) {
    TBitmap shot;
    ui::test::GrabWindow(form, shot);
    int count = 0;
    for (int y = 0; y < shot.Height(); y += 2)
      for (int x = 0; x < shot.Width(); x += 2)
        if (shot.Canvas().Pixel(x, y) == colour) ++count;
    return count;
  }

  TForm* form = nullptr;
  TScrollBox* box = nullptr;
  TImage* image = nullptr;
};

TEST_F(ScrollBoxTest, PageLargerThanTheWindowScrollsToItsBottomRightCorner) {
  DrawPage(2000, 1400);
  form->Show();
  ui::test::ProcessEvents();
  EXPECT_EQ(box->HorzScrollBar()->Range(), 2000);
  EXPECT_EQ(box->VertScrollBar()->Range(), 1400);
  EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());

  // At the start the top-left corner is seen, the bottom-right one is not.
  EXPECT_EQ(box->HorzScrollBar()->Position(), 0);
  EXPECT_GT(PixelsOnScreen(clBlue), 300);
  EXPECT_EQ(PixelsOnScreen(clRed), 0);

  // Positions beyond the end stop where the page's last column and row are seen.
  box->HorzScrollBar()->SetPosition(100000);
  box->VertScrollBar()->SetPosition(100000);
  ui::test::ProcessEvents();
  const int x = box->HorzScrollBar()->Position(), y = box->VertScrollBar()->Position();
  EXPECT_GT(x, 2000 - 640);
  EXPECT_LT(x, 2000 - 400);
  EXPECT_GT(y, 1400 - 444);
  EXPECT_LT(y, 1400 - 250);
  EXPECT_GT(PixelsOnScreen(clRed), 300);
  EXPECT_EQ(PixelsOnScreen(clBlue), 0);

  box->HorzScrollBar()->SetPosition(-5);
  box->VertScrollBar()->SetPosition(0);
  ui::test::ProcessEvents();
  EXPECT_EQ(box->HorzScrollBar()->Position(), 0);
  EXPECT_GT(PixelsOnScreen(clBlue), 300);
}

TEST_F(ScrollBoxTest, RangeFollowsTheControlsAndASmallPageNeedsNoScrolling) {
  DrawPage(300, 200);
  form->Show();
  ui::test::ProcessEvents();
  EXPECT_EQ(box->HorzScrollBar()->Range(), 300);
  EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
  EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
  box->VertScrollBar()->SetPosition(50);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);

  // A larger page drawn while the window is open, then a control moved further out.
  DrawPage(900, 3000);
  ui::test::ProcessEvents();
  EXPECT_EQ(box->HorzScrollBar()->Range(), 900);
  EXPECT_EQ(box->VertScrollBar()->Range(), 3000);
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  image->SetBounds(200, 100, image->Width(), image->Height());
  ui::test::ProcessEvents();
  EXPECT_EQ(box->HorzScrollBar()->Range(), 1100);
  EXPECT_EQ(box->VertScrollBar()->Range(), 3100);
}

}  // namespace
