/*
 * Tests a canvas that stores drawing calls so that they can be played back on another surface.
 * DrawPage is the shared script: it runs through shapes, pens, brushes, clipping, rotated text and
 * pictures. One test looks directly at the stored calls and the drawing state kept with them. The
 * other two run the script into a recording and replay it, once onto a bitmap that must match
 * direct drawing and once onto the PDF printer, whose text is read back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "PrintTestSupport.h"
#include "print/Bitmap.h"
#include "print/Printer.h"
#include "print/RecordingCanvas.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

using print::test::Cz;
using print::test::PdfTextLines;
using print::test::Sorted;

namespace {

// A small page of everything a layout draws, at k times its size.
void DrawPage(TCanvas& c, int k = 1) {
  // R and P multiply plain coordinates by k, while font sizes and pen widths are passed on
  // unscaled. With k = 6, R(10, 10, 150, 40) becomes 60, 60, 900, 240.
  auto R = [k](int l, int t, int r, int b) { return Rect(l * k, t * k, r * k, b * k); };
  auto P = [k](std::initializer_list<std::pair<int, int>> points) {
    std::vector<TPoint> out;
    for (auto [x, y] : points) out.push_back({x * k, y * k});
    return out;
  };
  c.Font().SetName("Arial CE");
  c.Font().SetCharset(EASTEUROPE_CHARSET);
  c.Font().SetSize(9);
  c.Font().SetStyle(fsBold);
  c.Brush().SetColor(clYellow);
  c.Rectangle(R(10, 10, 150, 40));
  c.TextOut(15 * k, 15 * k, Cz("Porost 12a"));
  c.Brush().SetStyle(bsClear);
  c.Font().SetStyle(0);
  c.TextOut(15 * k, 50 * k, Cz("Zásoba: 312 m3"));
  c.Pen().SetWidth(3);
  c.MoveTo(10 * k, 80 * k);
  c.LineTo(190 * k, 80 * k);
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(psDot);
  c.Polyline(P({{10, 90}, {100, 90}, {100, 120}}));
  c.Pen().SetStyle(psSolid);
  c.Brush().SetColor(static_cast<TColor>(0x8000));
  c.Polygon(P({{120, 90}, {190, 90}, {155, 130}}));
  // The counts {4, 4} split the eight points into two outlines, the square from 10 to 60 and the
  // smaller one from 25 to 45 inside it.
  c.PolyPolygon(P({{10, 130}, {60, 130}, {60, 180}, {10, 180}, {25, 145}, {45, 145}, {45, 165}, {25, 165}}),
                {4, 4});
  c.FillRect(R(70, 140, 90, 150));
  c.Brush().SetColor(clRed);
  c.FrameRect(R(95, 140, 115, 150));
  TRect e = R(120, 140, 150, 170);
  c.Ellipse(e.Left, e.Top, e.Right, e.Bottom);
  // The clip ends at x = 180, so it has to be removed again before the pixel at 195 can be drawn.
  c.SetClipRect(R(0, 0, 180, 200));
  c.Font().SetEscapement(900);
  c.Brush().SetStyle(bsClear);
  c.TextOut(170 * k, 190 * k, Cz("Dřevina"));
  c.RemoveClip();
  c.SetPixel(195 * k, 195 * k, clBlue);
  // The bitmap dies when this function returns, yet a recording is replayed after that, so the
  // recorded call must not depend on this object still being alive.
  TBitmap picture(6, 4);
  picture.Canvas().Brush().SetColor(clBlue);
  picture.Canvas().FillRect(Rect(0, 0, 3, 4));
  c.Draw(100 * k, 180 * k, picture);
  c.StretchDraw(R(130, 180, 160, 196), picture);
  c.Brush().SetColor(clAqua);
  c.Font().SetSize(8);  // unrotated again
  c.TextRect(R(10, 185, 60, 198), 12 * k, 186 * k, Cz("Oříznutý text"));
}

}  // namespace

TEST(RecordingCanvas, KeepsEveryCallWithItsArgumentsAndState) {
  TRecordingCanvas rec(200, 200);
  rec.Font().SetName("Arial CE");
  rec.Font().SetSize(12);
  rec.Font().SetStyle(fsBold);
  rec.Brush().SetColor(clYellow);
  rec.TextOut(10, 20, Cz("Výměra"));
  rec.Pen().SetWidth(3);
  rec.MoveTo(0, 5);
  rec.LineTo(50, 5);
  rec.FillRect(Rect(1, 2, 3, 4));
  // An outline of one point cannot be drawn, so the call returns false, but it is still recorded
  // with its arguments.
  EXPECT_FALSE(rec.PolyPolygon({{0, 0}, {1, 1}}, {1, 1}));
  EXPECT_EQ(rec.Lines(), (std::vector<std::string>{Cz("TextOut(10,20,Výměra)"), "MoveTo(0,5)", "LineTo(50,5)",
                                                   "FillRect(1,2,3,4)", "PolyPolygon(0,0 1,1;1,1)"}));
  // Each index follows the order of the calls: 0 is the TextOut, 1 the MoveTo and 2 the LineTo.
  // State belongs to the call, so width 3, set after the text, is looked up at index 2.
  const TCanvasCall& text = rec.Calls()[0];
  EXPECT_EQ(text.Font.Size(), 12);
  EXPECT_EQ(text.Font.Style(), fsBold);
  EXPECT_EQ(text.Brush.Color(), clYellow);
  EXPECT_EQ(rec.Calls()[2].Pen.Width(), 3);
  // The canvas measures and moves its pen as a real surface would.
  EXPECT_EQ(rec.PenPos(), Point(50, 5));
  EXPECT_EQ(rec.ClipRect(), Rect(0, 0, 200, 200));
  EXPECT_GT(rec.TextWidth("Porost"), 30);
}

TEST(RecordingCanvas, ReplayDrawsTheSamePictureAsDirectDrawing) {
  TBitmap direct(200, 200), replayed(200, 200);
  DrawPage(direct.Canvas());
  TRecordingCanvas rec(200, 200);
  DrawPage(rec);
  rec.Replay(replayed.Canvas());
  int differing = 0;
  // A row is 200 pixels of 3 bytes, hence 600. Counting rows that differ gives one number for the
  // whole picture instead of a failure per row.
  for (int y = 0; y < 200; ++y)
    differing += std::memcmp(direct.ScanLine(y), replayed.ScanLine(y), 600) != 0;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(print::test::InkBox(direct), print::test::InkBox(replayed));
  EXPECT_EQ(replayed.Canvas().Pixel(195, 195), clBlue);
  EXPECT_EQ(replayed.Canvas().Pixel(140, 35), clYellow);
}

TEST(RecordingCanvas, ReplayOntoThePdfPrinter) {
  rtl::test::TempDir dir;
  TPrinter printer;
  // The recording takes its size and resolution from the printer, because font heights follow from
  // the pixels per inch and are compared after the replay.
  TRecordingCanvas rec(printer.PageWidth(), printer.PageHeight(), printer.PixelsPerInch());
  DrawPage(rec, 6);
  printer.FileName = dir.File("zaznam.pdf");
  printer.BeginDoc();
  rec.Replay(printer.Canvas());
  // The replay leaves the target with the state of the last recorded call, here the size 8 set
  // just before TextRect.
  EXPECT_EQ(printer.Canvas().Font().Size(), 8);
  EXPECT_EQ(printer.Canvas().Font().Height(), rec.Font().Height());
  printer.EndDoc();
  // A clip hides text on the page, but the PDF keeps it whole.
  EXPECT_EQ(PdfTextLines(dir.File("zaznam.pdf"), 1),
            Sorted({"Porost 12a", "Zásoba: 312 m3", "Dřevina", "Oříznutý text"}));
  if (const char* keep = std::getenv("SX_KEEP_PDF")) rtl::CopyFile(dir.File("zaznam.pdf"), std::string(keep) + "/zaznam.pdf");
}
