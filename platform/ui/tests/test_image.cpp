// The picture control: a bitmap of the caller's size drawn on through its
// canvas, shown at its own size or stretched to the control.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

namespace {

struct ImageTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 640, 444);
    BuildControls(*form, {{&TImage::StaticClass, "Image1", "", 0, 0, 632, 410, nullptr, TAlign::alClient,
                           {{"Stretch", "1"}}}});
    image = &ControlByName<TImage>(*form, "Image1");
  }
  void TearDown() override { delete form; }

  // A white page with a frame, a diagonal line and a text running over its right edge.
  void DrawPage(int width, int height) {
    TBitmap& b = *image->Picture()->Bitmap();
    b.SetSize(width, height);
    TCanvas& c = image->Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect({0, 0, width, height});
    c.Pen().SetWidth(8);
    c.Rectangle(4, 4, width - 4, height - 4);
    c.MoveTo(0, 0);
    c.LineTo(width, height);
    c.Font().SetName("Arial");
    c.Font().SetSize(60);
    c.TextOut(width - 300, height / 3, W("Plochová tabulka přes okraj"));
  }

  TForm* form = nullptr;
  TImage* image = nullptr;
};

TEST_F(ImageTest, BitmapKeepsTheCallersSizeAndCutsOffWhatLiesBeyond) {
  EXPECT_TRUE(image->Stretch());
  EXPECT_EQ(&image->Canvas(), &image->Picture()->Bitmap()->Canvas());
  for (auto [w, h] : {std::pair{1500, 1500}, std::pair{1500, 4000}}) {
    DrawPage(w, h);
    image->Refresh();
    TBitmap& b = *image->Picture()->Bitmap();
    EXPECT_EQ(b.Width(), w);
    EXPECT_EQ(b.Height(), h);
    EXPECT_EQ(image->Picture()->Width(), w);
    EXPECT_EQ(image->Canvas().Pixel(w / 2, w / 2 * h / w), clBlack) << w << "x" << h;  // on the line
    EXPECT_EQ(image->Canvas().Pixel(w / 2, h - 40), clWhite);
  }
}

TEST_F(ImageTest, StretchedPictureFillsTheWindow) {
  DrawPage(1500, 1500);
  form->Show();
  image->Refresh();
  ui::test::ProcessEvents();
  EXPECT_EQ(image->BoundsRect(), (TRect{0, 0, form->ClientWidth(), form->ClientHeight()}));
  TBitmap shot;
  ui::test::GrabWindow(form, shot);
  ui::test::SaveScreenshot(form, "ui_image_stretch");
  EXPECT_TRUE(ui::test::CheckImage(shot, "ui_image_stretch"));
  // The frame's corners lie in the window's corners; the middle is on the line.
  EXPECT_EQ(shot.Canvas().Pixel(image->Width() / 2, image->Height() / 2) & 0xFFFFFF, clBlack);
}

TEST_F(ImageTest, ActualSizeShowsTheTopLeftPartAndAutoSizeTakesTheBitmapsSize) {
  DrawPage(1500, 1500);
  image->SetStretch(false);
  form->Show();
  image->Refresh();
  ui::test::ProcessEvents();
  TBitmap shot;
  ui::test::GrabWindow(form, shot);
  // Unscaled, the line runs through the window's diagonal from the corner at 45 degrees.
  EXPECT_EQ(shot.Canvas().Pixel(100, 100) & 0xFFFFFF, clBlack);
  EXPECT_EQ(shot.Canvas().Pixel(200, 100) & 0xFFFFFF, clWhite);

  image->SetAlign(TAlign::alNone);
  image->Picture()->Bitmap()->SetSize(200, 120);
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 200);
  EXPECT_EQ(image->Height(), 120);
  image->Picture()->Bitmap()->SetSize(300, 50);
  image->Refresh();
  EXPECT_EQ(image->Width(), 300);
  EXPECT_EQ(image->Height(), 50);
}

}  // namespace
