// Image lists: numbering with empty images, transparency, drawing.
#include <gtest/gtest.h>

#include "print/Bitmap.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"
#include "ui/ImgList.h"
#include "ui/TestDriver.h"

namespace {

constexpr TColor kGray = 8421504;  // the explorer's transparent colour

void WriteBitmap(const std::string& path, TColor colour) {
  TBitmap b(20, 20);
  b.Canvas().Brush().SetColor(kGray);
  b.Canvas().FillRect({0, 0, 20, 20});
  b.Canvas().Brush().SetColor(colour);
  b.Canvas().FillRect({5, 5, 15, 15});
  b.SaveToFile(path);
}

TEST(ImageList, MissingFileKeepsTheNumberingAndGrayIsTransparent) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  WriteBitmap(dir.File("a.bmp"), clRed);
  WriteBitmap(dir.File("c.bmp"), clBlue);
  TImageList list(nullptr);
  list.SetWidth(20);
  list.SetHeight(20);
  for (const char* name : {"a.bmp", "missing.bmp", "c.bmp"}) {
    TBitmap b;
    try {
      b.LoadFromFile(dir.File(name));
    } catch (const Exception&) {
      // an unreadable picture stays an empty image
    }
    list.AddMasked(b, kGray);
  }
  ASSERT_EQ(list.Count(), 3);

  // Drawn on white: gray shows the ground, the middle its colour.
  struct Case {
    int index;
    TColor corner, middle;
  } cases[] = {{0, clWhite, clRed}, {1, clWhite, clWhite}, {2, clWhite, clBlue}};
  for (const auto& c : cases) {
    TBitmap target(20, 20);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect({0, 0, 20, 20});
    list.Draw(target.Canvas(), 0, 0, c.index);
    target.Canvas().ReleasePainter();
    EXPECT_EQ(target.Canvas().Pixel(1, 1), c.corner) << c.index;
    EXPECT_EQ(target.Canvas().Pixel(10, 10), c.middle) << c.index;
  }
  TBitmap spare(20, 20);
  list.Draw(spare.Canvas(), 0, 0, 7);  // a number outside the list draws nothing
  spare.Canvas().ReleasePainter();
  EXPECT_EQ(spare.Canvas().Pixel(10, 10), clWhite);
}

}  // namespace
