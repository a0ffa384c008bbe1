/*
 * Checks fonts, brushes and canvas drawing against fixed measures and pixels. Text is measured on
 * recording canvases, which take a resolution of their own, so the 600 ppi cases need no printer.
 * The BitmapCanvas tests draw through C() and read the bitmap's rows back with At or InkBox, so
 * drawing and checking reach the same pixels by different ways. Pen, brush and font settings stay
 * on the canvas from step to step, and later steps of a test rely on what earlier ones set.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "print/Bitmap.h"
#include "print/Canvas.h"
#include "print/RecordingCanvas.h"

using print::test::Cz;
using print::test::InkBox;
using print::test::PixelAt;

// Heights are negative and come from size * ppi / 72, rounded: 8 pt at 96 ppi is 10.67, so -11.
// Size has to find its way back: 11 * 72 / 96 = 8.25 gives 8.
TEST(Font, SizeAndHeightFollowTheResolution) {
  struct Case { int ppi, size, height; } cases[] = {
      {96, 8, -11}, {96, 10, -13}, {96, 12, -16}, {600, 3, -25}, {600, 8, -67}, {600, 12, -100}, {600, 24, -200}};
  for (const auto& c : cases) {
    TFont f;
    f.SetPixelsPerInch(c.ppi);
    f.SetSize(c.size);
    EXPECT_EQ(f.Height(), c.height) << c.ppi << " ppi, " << c.size << " pt";
    EXPECT_EQ(f.Size(), c.size) << c.ppi << " ppi, " << c.size << " pt";
  }
  // A screen font given to a printer font keeps its points, not its pixels.
  TFont screen, printer;
  printer.SetPixelsPerInch(600);
  screen.SetSize(11);
  screen.SetStyle(fsBold);
  // 11 pt would be -15 at 96 ppi, but 11 * 600 / 72 = 91.7 makes it -92 here: the height is
  // computed anew and the target's resolution stays.
  printer.Assign(screen);
  EXPECT_EQ(printer.Size(), 11);
  EXPECT_EQ(printer.Height(), -92);
  EXPECT_EQ(printer.Style(), fsBold);
  EXPECT_EQ(printer.PixelsPerInch(), 600);
}

TEST(Font, RotationLastsUntilTheFontChanges) {
  TFont f;
  f.SetEscapement(900);
  f.SetColor(clRed);
  EXPECT_EQ(f.Escapement(), 900);  // the colour is no part of the font handle
  // Either a new size or a new style puts the escapement back to 0, so code that draws rotated
  // text sets the escapement last.
  f.SetSize(12);
  EXPECT_EQ(f.Escapement(), 0);
  f.SetEscapement(900);
  f.SetStyle(fsBold);
  EXPECT_EQ(f.Escapement(), 0);
}

TEST(Brush, ColourMakesAClearBrushSolid) {
  TBrush b;
  b.SetStyle(bsClear);
  // A brush meant to stay clear must get its bsClear after the colour, not before it.
  b.SetColor(clYellow);
  EXPECT_EQ(b.Style(), bsSolid);
  EXPECT_EQ(ColorToRGB(clYellow), 0x00FFFFu);
  EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFFu);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
  EXPECT_EQ(ColorToRGB(cl3DLight), 0xE3E3E3u);
}

// Layouts wrap, shrink and centre by these numbers: they must not drift.
TEST(Canvas, TextMetricsOfTheMappedFonts) {
  struct Case { const char* name; int ppi; int size; TFontStyles style; const char* text; int width, height; } cases[] = {
      {"Arial", 96, 10, 0, "Hello", 30, 15},
      {"Arial CE", 96, 8, 0, "Žluťoučký kůň", 69, 12},
      {"ARIAL", 96, 12, fsBold, "Ochrana přírody:   .", 147, 18},
      {"Arial", 600, 7, 0, "I", 16, 65},
      {"Arial CE", 600, 22, fsBold, "Lesní hospodářský plán", 2095, 204},
      {"MS Sans Serif", 96, 8, 0, "Porost 12a", 59, 13},
      {"Courier New", 96, 10, 0, "0123456789", 78, 15},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas(1000, 1000, c.ppi);
    canvas.Font().SetName(c.name);
    canvas.Font().SetSize(c.size);
    canvas.Font().SetStyle(c.style);
    canvas.Font().SetCharset(EASTEUROPE_CHARSET);
    std::string text = Cz(c.text);
    EXPECT_EQ(canvas.TextWidth(text), c.width) << c.name << " " << c.text;
    EXPECT_EQ(canvas.TextHeight(text), c.height) << c.name << " " << c.text;
  }
  // Measured again on one canvas going from font to font, each text in each
  // font: a font answers for itself, whatever was measured before.
  TRecordingCanvas canvas(1000, 1000, 96);
  // The second round returns to each font after the others were measured, so a measure kept from
  // another font, style or resolution would show.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      // The resolution goes first because SetSize turns points into pixels with it.
      canvas.SetMetrics(1000, 1000, c.ppi);
      canvas.Font().SetName(c.name);
      canvas.Font().SetSize(c.size);
      canvas.Font().SetStyle(c.style);
      EXPECT_EQ(canvas.TextExtent(Cz(c.text)), (TSize{c.width, c.height})) << c.name << " " << c.text;
    }
  // A positive height is the whole cell.
  canvas.SetMetrics(1000, 1000, 96);
  canvas.Font().SetName("Arial");
  canvas.Font().SetStyle(0);
  canvas.Font().SetHeight(15);
  EXPECT_EQ(canvas.TextHeight("Hello"), 15);
  canvas.Font().SetHeight(-15);
  // A negative height counts the characters without the leading inside the cell, so the cell comes
  // out taller: 10 pt Arial above has height -13 and measures 15.
  EXPECT_GT(canvas.TextHeight("Hello"), 15);
}

TEST(Canvas, TextMeasuresTheSameOnEverySurface) {
  TBitmap bitmap(100, 100);
  TRecordingCanvas recording(100, 100, 96);
  for (TCanvas* c : {&bitmap.Canvas(), static_cast<TCanvas*>(&recording)}) {
    c->Font().SetName("Arial CE");
    c->Font().SetSize(9);
  }
  std::string text = Cz("Dřevina: smrk ztepilý");
  EXPECT_EQ(bitmap.Canvas().TextExtent(text), recording.TextExtent(text));
  // A rotated font measures along its own baseline.
  bitmap.Canvas().Font().SetEscapement(900);
  // The recording canvas still has its unrotated font, so equal extents show that the angle does
  // not enter the measure.
  EXPECT_EQ(bitmap.Canvas().TextExtent(text), recording.TextExtent(text));
}

class BitmapCanvas : public ::testing::Test {
 protected:
  BitmapCanvas() : bitmap(60, 40) {}
  TCanvas& C() { return bitmap.Canvas(); }
  // Gives 0xBBGGRR, the same order as TColor, so clRed reads as 0x0000FF.
  uint32_t At(int x, int y) { return PixelAt(bitmap, x, y); }
  TBitmap bitmap;
};

TEST_F(BitmapCanvas, RectangleFillAndFrameCoverTheirPixelsExactly) {
  EXPECT_EQ(C().ClipRect(), Rect(0, 0, 60, 40));
  EXPECT_EQ(C().PixelsPerInchX(), 96);
  EXPECT_EQ(C().DeviceWidth(), 60);
  C().Pen().SetColor(clBlack);
  C().Brush().SetColor(clRed);
  // The right and bottom edges are excluded: the frame lies on pixels 10 and 19, and pixel 20
  // stays white.
  C().Rectangle(10, 10, 20, 20);
  EXPECT_EQ(At(10, 10), 0x000000u);
  EXPECT_EQ(At(19, 19), 0x000000u);
  EXPECT_EQ(At(15, 15), 0x0000FFu);
  EXPECT_EQ(At(20, 20), 0xFFFFFFu);
  EXPECT_EQ(At(20, 15), 0xFFFFFFu);

  C().Brush().SetColor(static_cast<TColor>(0x8000));
  C().FillRect(Rect(30, 5, 35, 8));
  // The box spans both shapes: left 10 and bottom 20 come from the rectangle, top 5 and right 35
  // from the fill.
  EXPECT_EQ(InkBox(bitmap), Rect(10, 5, 35, 20));
  EXPECT_EQ(At(34, 7), 0x008000u);
  EXPECT_EQ(At(35, 7), 0xFFFFFFu);

  C().Brush().SetColor(clBlue);
  // The frame takes the brush's colour, not the black pen's, and leaves the inside untouched.
  C().FrameRect(Rect(40, 20, 50, 30));
  EXPECT_EQ(At(40, 20), 0xFF0000u);
  EXPECT_EQ(At(49, 29), 0xFF0000u);
  EXPECT_EQ(At(45, 25), 0xFFFFFFu);
  EXPECT_EQ(C().Pixel(45, 29), clBlue);

  // A clear brush fills nothing.
  C().Brush().SetStyle(bsClear);
  C().FillRect(Rect(0, 30, 10, 40));
  EXPECT_EQ(At(5, 35), 0xFFFFFFu);
}

TEST_F(BitmapCanvas, LinesMoveThePenAndWidePensStaySolid) {
  C().MoveTo(5, 5);
  C().LineTo(25, 5);
  EXPECT_EQ(C().PenPos(), Point(25, 5));
  EXPECT_EQ(At(5, 5), 0u);
  EXPECT_EQ(At(15, 5), 0u);
  EXPECT_EQ(At(15, 6), 0xFFFFFFu);

  C().Pen().SetWidth(3);
  C().Pen().SetStyle(psDot);
  C().MoveTo(5, 20);
  C().LineTo(45, 20);
  // Three pixels from either end are left out, so only the body of the line is tested; a width of
  // 3 around y = 20 covers rows 19 to 21.
  for (int x = 8; x < 42; ++x) ASSERT_EQ(At(x, 20), 0u) << x;
  EXPECT_EQ(At(20, 19), 0u);
  EXPECT_EQ(At(20, 21), 0u);

  // A thin dotted line leaves gaps.
  C().Pen().SetWidth(1);
  int ink = 0;
  C().MoveTo(0, 30);
  C().LineTo(40, 30);
  for (int x = 0; x < 40; ++x) ink += At(x, 30) == 0u;
  // Only the presence of both dots and gaps is required, not an exact pattern.
  EXPECT_GT(ink, 5);
  EXPECT_LT(ink, 35);
}

TEST_F(BitmapCanvas, ClipRectCutsDrawing) {
  C().SetClipRect(Rect(10, 10, 30, 30));
  EXPECT_EQ(C().ClipRect(), Rect(10, 10, 30, 30));
  C().Brush().SetColor(clBlack);
  C().FillRect(Rect(0, 0, 60, 40));
  EXPECT_EQ(InkBox(bitmap), Rect(10, 10, 30, 30));
  C().RemoveClip();
  EXPECT_EQ(C().ClipRect(), Rect(0, 0, 60, 40));
  C().FillRect(Rect(50, 0, 60, 5));
  EXPECT_EQ(At(55, 2), 0u);
}

TEST_F(BitmapCanvas, PolygonsFillAlternatelyAndBadRingsAreRefused) {
  C().Brush().SetColor(clBlack);
  // Both squares run in the same direction, so the inner one becomes a hole only under alternate
  // filling; a winding fill would paint (20, 20) black.
  std::vector<TPoint> rings{{5, 5}, {35, 5}, {35, 35}, {5, 35}, {15, 15}, {25, 15}, {25, 25}, {15, 25}};
  EXPECT_TRUE(C().PolyPolygon(rings, {4, 4}));
  EXPECT_EQ(At(10, 10), 0u);
  EXPECT_EQ(At(20, 20), 0xFFFFFFu);  // the hole
  EXPECT_EQ(At(40, 20), 0xFFFFFFu);

  TBitmap before;
  before.Assign(bitmap);
  // 4 + 3 covers only 7 of the 8 points. The next call adds up to 8 but holds a ring too short to
  // enclose anything.
  EXPECT_FALSE(C().PolyPolygon(rings, {4, 3}));   // counts do not add up
  EXPECT_FALSE(C().PolyPolygon(rings, {7, 1}));   // a ring of one point
  EXPECT_FALSE(C().PolyPolygon({}, {}));
  EXPECT_EQ(InkBox(bitmap), InkBox(before));

  C().Brush().SetColor(clRed);
  C().Polygon({{40, 5}, {55, 5}, {55, 20}});
  // The slanted side passes x = 53 at y = 18, so (53, 8) lies well inside the triangle.
  EXPECT_EQ(At(53, 8), 0x0000FFu);
  C().Polyline({{40, 30}, {55, 30}, {55, 38}});
  EXPECT_EQ(At(45, 30), 0u);
  EXPECT_EQ(At(55, 35), 0u);
}

TEST_F(BitmapCanvas, TextIsOpaqueOnASolidBrushAndRotatesAboutItsCorner) {
  bitmap.SetSize(200, 200);
  C().Font().SetName("Arial");
  C().Font().SetSize(10);
  C().Font().SetColor(clBlack);
  C().Brush().SetColor(clYellow);
  std::string text = Cz("Výměra");
  TSize size = C().TextExtent(text);
  C().TextOut(10, 10, text);
  // TextOut leaves the pen at the end of the text, on the same top line.
  EXPECT_EQ(C().PenPos(), Point(10 + size.cx, 10));
  EXPECT_EQ(At(10, 10), 0x00FFFFu);  // the background, top-left of the cell
  EXPECT_EQ(At(10 + size.cx - 1, 10 + size.cy - 1), 0x00FFFFu);
  EXPECT_EQ(At(10 + size.cx, 10 + size.cy), 0xFFFFFFu);

  // Transparent, rotated by 90 degrees: the text runs upwards from (x, y).
  bitmap.SetSize(0, 0);
  // A resize keeps the old pixels that still fit, so without the step through 0 x 0 the yellow
  // text would remain and spoil InkBox.
  bitmap.SetSize(200, 200);
  C().Brush().SetStyle(bsClear);
  C().Font().SetEscapement(900);
  C().TextOut(50, 150, text);
  // With a clear brush no cell background is painted, so the box holds the glyphs alone. The
  // unrotated extent swaps its sides: cy bounds the width to the right of 50, cx the height above
  // 150.
  TRect ink = InkBox(bitmap);
  EXPECT_GE(ink.Left, 50);
  EXPECT_LE(ink.Right, 50 + size.cy);
  EXPECT_LE(ink.Bottom, 150);
  EXPECT_GE(ink.Top, 150 - size.cx - 1);  // a glyph may reach a pixel past its advance
  EXPECT_GT(ink.Height(), size.cx / 2);
  EXPECT_LT(ink.Width(), size.cy);
}

TEST_F(BitmapCanvas, TextRectFillsAndCuts) {
  bitmap.SetSize(200, 60);
  C().Font().SetName("Arial");
  C().Font().SetSize(12);
  C().Brush().SetColor(clAqua);
  C().TextRect(Rect(10, 10, 40, 40), 12, 12, Cz("Dlouhý text, který přesahuje"));
  EXPECT_EQ(At(38, 38), 0xFFFF00u);
  // The long text would run past x = 40; the box ending exactly there proves the cut.
  EXPECT_EQ(InkBox(bitmap), Rect(10, 10, 40, 40));
}

TEST_F(BitmapCanvas, PixelsAndPictures) {
  C().SetPixel(3, 4, clRed);
  EXPECT_EQ(C().Pixel(3, 4), clRed);
  EXPECT_EQ(At(3, 4), 0x0000FFu);
  // Column 60 is the first one past the 60-pixel width; outside the bitmap the answer is clNone,
  // not an exception.
  EXPECT_EQ(C().Pixel(60, 0), clNone);
  EXPECT_EQ(C().Pixel(-1, 0), clNone);

  TBitmap picture(4, 2);
  picture.Canvas().Brush().SetColor(clBlue);
  picture.Canvas().FillRect(Rect(0, 0, 4, 2));
  C().Draw(10, 10, picture);
  // The box runs from the single pixel at (3, 4) to the far corner of the 4 x 2 picture, 10 + 4
  // and 10 + 2.
  EXPECT_EQ(InkBox(bitmap), Rect(3, 4, 14, 12));
  C().StretchDraw(Rect(20, 20, 40, 30), picture);
  EXPECT_EQ(At(20, 20), 0xFF0000u);
  EXPECT_EQ(At(39, 29), 0xFF0000u);
  EXPECT_EQ(At(40, 30), 0xFFFFFFu);
}
