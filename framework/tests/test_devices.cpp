#include <gtest/gtest.h>

#include <numbers>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/CanvasText.h"
#include "framework/Device.h"
#include "framework/Geometry.h"
#include "framework/NerionClasses.h"
#include "framework/PrintDevice.h"
#include "print/Bitmap.h"
#include "print/Printer.h"
#include "print/RecordingCanvas.h"
#include "rtl/Files.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"
#include "ui/TestDriver.h"

namespace {

constexpr double kHRes96 = 96 * 1000 / 25.4;  // pixels per metre at 96 pixels per inch

// A device on a recording canvas of 200 x 200 pixels at 96 dpi, one model
// metre per pixel around (100, 100): model (x, y) is pixel (x, 200 - y).
struct Recorded {
  TRecordingCanvas canvas{200, 200, 96};
  TCanvasDevice device;
  explicit Recorded(double metresPerPixel = 1) {
    device.SetCanvas(&canvas);
    device.GetProjection()->SetCenter(100, 100);
    device.GetProjection()->SetScale(kHRes96 * metresPerPixel);
    canvas.Clear();
  }
  std::vector<std::string> Lines() { return canvas.Lines(); }
};

using Lines = std::vector<std::string>;

template <class T>
T* Ring(T* element, const std::vector<std::pair<double, double>>& coords) {
  for (auto [x, y] : coords) element->AddAndGrow(new T2DCoordinate(x, y));
  return element;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

// A canvas whose texts measure 50 x 12 pixels ("I" 4 pixels wide).
class FixedTextCanvas : public TRecordingCanvas {
 public:
  TSize TextExtent(const std::string& text) override { return {text == "I" ? 4 : 50, 12}; }
};

}  // namespace

TEST(Devices, PageFromTheCanvas) {
  TRecordingCanvas canvas(640, 480, 96);
  TCanvasDevice device;
  EXPECT_EQ(device.GetCount(), 2);  // the page and the projection
  EXPECT_EQ(device.GetProjection()->GetPage(), nullptr);  // not connected before UpdatePage
  EXPECT_EQ(device.GetHandle(), 0);
  device.GetProjection()->SetScale(1000);
  device.SetCanvas(&canvas);
  EXPECT_NE(device.GetHandle(), 0);
  T_Page* page = device.GetPage();
  EXPECT_NEAR(page->HRes, 3779.527559, 1e-6);
  EXPECT_DOUBLE_EQ(page->VRes, page->HRes);
  EXPECT_EQ(page->PageRect, (TRect{0, 0, 640, 480}));
  EXPECT_EQ(page->ClipRect, page->PageRect);
  EXPECT_EQ(device.GetProjection()->GetPage(), page);
  EXPECT_NEAR(device.GetProjection()->GetPixelSizeX(), 0.2645833, 1e-7);

  // KeepPage: another canvas leaves the page alone.
  TRecordingCanvas small(100, 100, 96);
  device.KeepPage = true;
  device.SetCanvas(&small);
  EXPECT_EQ(page->PageRect, (TRect{0, 0, 640, 480}));
}

TEST(Devices, LinesAndClipping) {
  Recorded r;
  r.device.MoveTo(10, 10);
  r.device.LineTo(50, 10);
  r.device.LineTo(50.2, 10.3);  // the same pixel: nothing
  EXPECT_EQ(r.Lines(), (Lines{"MoveTo(10,190)", "LineTo(50,190)"}));

  r.canvas.Clear();
  r.device.GetPage()->UseClip = true;
  r.device.GetPage()->ClipRect = {20, 20, 180, 180};
  r.device.MoveTo(100, 100);
  r.device.LineTo(300, 100);  // leaves through the right side
  r.device.LineTo(150, 150);  // comes back in
  r.device.LineTo(100, 150);  // inside
  r.device.LineTo(100, 500);  // out through the top
  r.device.LineTo(300, 500);  // wholly outside: nothing
  EXPECT_EQ(r.Lines(), (Lines{"MoveTo(100,100)", "MoveTo(100,100)", "LineTo(180,100)", "MoveTo(180,60)",
                              "LineTo(150,50)", "LineTo(100,50)", "MoveTo(100,50)", "LineTo(100,20)"}));
  EXPECT_EQ(r.device.CurX, 300);
  EXPECT_EQ(r.device.CurY, -300);

  // A point that is no number projects to pixel 0, and the line is cut there.
  r.canvas.Clear();
  r.device.MoveTo(100, 100);
  r.device.LineTo(std::nan(""), 100);
  EXPECT_EQ(r.Lines().back(), "LineTo(20,100)");
}

TEST(Devices, RotatedLinesAndAreas) {
  Recorded r;
  r.device.GetProjection()->SetAngle(std::numbers::pi / 2);  // about the centre (100, 100)
  r.device.MoveTo(100, 150);                    // north becomes east
  r.device.LineTo(150, 100);                    // east becomes south
  EXPECT_EQ(r.Lines(), (Lines{"MoveTo(150,100)", "LineTo(100,150)"}));

  r.canvas.Clear();
  std::unique_ptr<TRectEntity> square(Ring(new TRectEntity, {{100, 100}, {120, 100}, {120, 110}, {100, 110}}));
  r.device.Polygon(square.get());
  EXPECT_EQ(r.Lines(), (Lines{"Polygon(100,100 100,120 110,120 110,100)"}));
  EXPECT_EQ(square->GetCount(), 4);  // the entity itself is not touched
}

TEST(Devices, PolylinesAreDrawnAsVisibleRuns) {
  Recorded r;
  std::unique_ptr<TRectEntity> line(Ring(new TRectEntity, {{10, 190}, {50, 190}, {300, 190}, {300, 140}, {50, 140}}));
  r.device.Polyline(line.get());
  // Polylines clip to ClipRect whether or not UseClip is set.
  EXPECT_EQ(r.Lines(), (Lines{"Polyline(10,10 50,10 200,10)", "Polyline(200,60 50,60)"}));

  r.canvas.Clear();
  std::unique_ptr<TRectEntity> inside(Ring(new TRectEntity, {{10, 10}, {20, 20}, {30, 10}}));
  r.device.Polyline(inside.get());
  EXPECT_EQ(r.Lines(), (Lines{"Polyline(10,190 20,180 30,190)"}));
  r.canvas.Clear();
  std::unique_ptr<TRectEntity> dot(Ring(new TRectEntity, {{10, 10}, {10.2, 10.2}}));
  r.device.Polyline(dot.get());
  TElement notPlaced;
  r.device.Polyline(&notPlaced);
  EXPECT_TRUE(r.Lines().empty());
}

TEST(Devices, AreasWithHoles) {
  Recorded r;
  uint64_t beeps = rtl::BeepCount();
  std::unique_ptr<TAreaElement> area(Ring(new TAreaElement, {{20, 20}, {180, 20}, {180, 180}, {20, 180}}));
  r.device.PolyPolygon(area.get());  // no holes entity: a polygon
  area->SetHoles(new THolesEntity);  // an empty one: a polygon too
  r.device.PolyPolygon(area.get());
  Lines plain{"Polygon(20,180 180,180 180,20 20,20)", "Polygon(20,180 180,180 180,20 20,20)"};
  EXPECT_EQ(r.Lines(), plain);

  r.canvas.Clear();
  area->AddHole(Ring(new TAreaElement, {{40, 40}, {60, 40}, {60, 60}}));
  area->AddHole(Ring(new TAreaElement, {{100, 100}, {250, 100}, {250, 150}, {100, 150}}));  // cut at the edge
  r.device.PolyPolygon(area.get());
  ASSERT_EQ(r.canvas.Calls().size(), 1u);
  const TCanvasCall& call = r.canvas.Calls()[0];
  EXPECT_EQ(call.Kind, TCanvasCall::Op::PolyPolygon);
  EXPECT_EQ(call.Counts, (std::vector<int>{4, 3, 5}));

  std::vector<TPoint> points;
  std::vector<int> counts;
  int32_t bytes = 0, rings = 0;
  r.device.BuildRings(area.get(), points, counts, bytes, rings);
  EXPECT_EQ(rings, 3);
  EXPECT_EQ(bytes, 12 * 8);
  EXPECT_EQ(points, call.Points);

  // Wholly outside: nothing to draw and no beep.
  r.canvas.Clear();
  std::unique_ptr<TAreaElement> away(Ring(new TAreaElement, {{-90, -90}, {-50, -90}, {-50, -50}}));
  away->AddHole(Ring(new TAreaElement, {{-80, -80}, {-70, -80}, {-70, -70}}));
  r.device.PolyPolygon(away.get());
  r.device.BuildRings(away.get(), points, counts, bytes, rings);
  EXPECT_EQ(rings, 0);
  EXPECT_TRUE(points.empty());
  EXPECT_TRUE(r.Lines().empty());
  EXPECT_EQ(rtl::BeepCount(), beeps);
}

TEST(Devices, PenFontAndText) {
  Recorded r(0.5);
  r.device.SetPenWidth(0.1);
  EXPECT_EQ(r.canvas.Pen().Width(), 1);
  r.device.SetPenWidth(2);
  EXPECT_EQ(r.canvas.Pen().Width(), 4);

  r.canvas.Font().SetStyle(fsBold);
  r.canvas.Font().SetName("Arial");
  r.device.SetFontAngle(90);
  EXPECT_EQ(r.canvas.Font().Escapement(), 900);
  EXPECT_EQ(r.canvas.Font().Style(), fsBold);
  EXPECT_EQ(r.canvas.Font().Name(), "Arial");
  EXPECT_DOUBLE_EQ(r.device.FontAngle, 90);
  // The helper: the same rule, nothing remembered, nothing for a nil canvas.
  r.device.FontAngle = 0;
  SetFontAngle(&r.canvas, 45.04);
  EXPECT_EQ(r.canvas.Font().Escapement(), 450);
  EXPECT_EQ(r.canvas.Font().Style(), fsBold);
  EXPECT_DOUBLE_EQ(r.device.FontAngle, 0);
  SetFontAngle(static_cast<TCanvas*>(nullptr), 90);

  // Text is drawn transparent at the projected top-left corner; the brush stays.
  r.canvas.Brush().SetColor(clYellow);
  r.device.TextOut("Porost", 110, 90);  // pixel (120, 120) at 0.5 m per pixel
  ASSERT_EQ(r.canvas.Calls().size(), 1u);
  EXPECT_EQ(r.canvas.Calls()[0].ToString(), "TextOut(120,120,Porost)");
  EXPECT_EQ(r.canvas.Calls()[0].Brush.Style(), bsClear);
  EXPECT_EQ(r.canvas.Brush().Style(), bsSolid);
  EXPECT_EQ(r.canvas.Brush().Color(), clYellow);
  int w = r.device.TextWidth("Porost");
  EXPECT_GT(w, 0);
  EXPECT_DOUBLE_EQ(r.device.TextWidthModel("Porost"), w * 0.5);
  EXPECT_DOUBLE_EQ(r.device.TextHeightModel("Porost"), r.device.TextHeight("Porost") * 0.5);
  r.device.SetTextColor(clRed);
  EXPECT_EQ(r.device.GetTextColor(), clRed);
}

TEST(Devices, ClearBoxesAndPictures) {
  Recorded r;
  T_Page* page = r.device.GetPage();
  page->SetColor(clAqua);
  r.device.Open();  // = Clear
  page->UseClip = true;
  page->SetClipRect({20, 30, 40, 50});
  r.device.Clear();
  ASSERT_EQ(r.canvas.Calls().size(), 2u);
  EXPECT_EQ(r.canvas.Calls()[0].ToString(), "FillRect(0,0,200,200)");
  EXPECT_EQ(r.canvas.Calls()[1].ToString(), "FillRect(20,30,40,50)");
  EXPECT_EQ(r.canvas.Calls()[1].Brush.Color(), clAqua);

  r.canvas.Clear();
  r.device.FillBox({10, 20, 30, 40});
  r.device.FrameBox({10, 20, 30, 40});
  r.device.Rectangle(10, 20, 30, 40);
  TBitmap picture(10, 10);
  r.device.StretchDraw(5, 5, 10, 190, 30, 20, 3, 3, &picture);  // the top-left corner, W right, H down
  r.device.StretchDrawPixel(1, 2, 3, 4, 0, 0, 0, 0, &picture);
  r.device.Draw(&picture, 10, 190);
  r.device.DrawPixel(7, 8, &picture);
  EXPECT_EQ(r.Lines(), (Lines{"FillRect(10,160,30,180)", "FrameRect(10,160,30,180)", "Rectangle(10,180,30,160)",
                              "StretchDraw(10,10,40,30,10x10)", "StretchDraw(1,2,4,6,10x10)", "Draw(10,10,10x10)",
                              "Draw(7,8,10x10)"}));
}

TEST(Devices, AbstractOperationsNameThemselves) {
  TDevice device;
  try {
    device.Clear();
    FAIL() << "no error";
  } catch (const EAbstractError& e) {
    EXPECT_NE(std::string(e.what()).find("TDevice.Clear"), std::string::npos) << e.what();
  }
  EXPECT_THROW(device.GetHandle(), EAbstractError);
  EXPECT_THROW(device.UpdatePage(), EAbstractError);
  EXPECT_THROW(device.Open(), EAbstractError);
  EXPECT_EQ(device.GetPen(), nullptr);
  device.SetPenWidth(3);  // no pen: nothing
  device.LineTo(1, 2);
  TCanvasDevice canvasDevice;
  EXPECT_THROW(canvasDevice.WriteLine("x"), EAbstractError);
  EXPECT_THROW(canvasDevice.ReservedOperation(), EAbstractError);
  canvasDevice.SetVisible(true);
  canvasDevice.Clear();  // no canvas: nothing
  canvasDevice.LineTo(1, 2);
}

TEST(Devices, TextHelpers) {
  EXPECT_EQ(LayoutToPixelsX(2860, 14.3), 1430);
  EXPECT_EQ(LayoutToPixelsY(2000, 0.25), 25);
  EXPECT_EQ(LayoutToPixelsY(2, 5), 0);  // 0.5 to even
  EXPECT_EQ(LayoutToPixelsY(6, 5), 2);  // 1.5 to even
  FixedTextCanvas c;
  TextOutCentered(&c, 0, 101, 7, "abc");
  TextOutCentered(&c, -101, 0, 7, "abc");  // -151 div 2 towards zero
  TextOutRight(&c, 200, 1, "abc");
  TextOutRightPadded(&c, 200, 2, "abc");
  TextOutCenteredByHeight(&c, 0, 100, 3, "abc");
  TextOutCentered(nullptr, 0, 1, 2, "x");
  EXPECT_EQ(c.Lines(), (Lines{"TextOut(25,7,abc)", "TextOut(-75,7,abc)", "TextOut(150,1,abc)", "TextOut(146,2,abc)",
                              "TextOut(44,3,abc)"}));
}

TEST(Devices, BitmapDeviceAndDeviceTool) {
  RegisterFrameworkClasses();
  TBitmapDevice device;
  device.OwnsBitmap = true;
  device.SetBitmap(new TBitmap(50, 40));
  EXPECT_EQ(device.GetPage()->PageRect, (TRect{0, 0, 50, 40}));
  device.SetBitmap(new TBitmap(60, 30));  // the first one is freed
  EXPECT_EQ(device.GetPage()->GetWidth(), 60);
  device.GetProjection()->SetCenter(30, 15);
  device.GetProjection()->SetScale(kHRes96);
  device.SetPixel(10, 5, clRed);
  EXPECT_EQ(device.GetPixel(10, 5), clRed);

  ASSERT_NE(FindElementClass("TDeviceTool"), nullptr);
  EXPECT_EQ(FindElementClass("TCanvasDevice"), nullptr);  // devices are made by their constructors
  TDeviceTool tool;
  EXPECT_DOUBLE_EQ(tool.GetScale(), 0);
  tool.SetScale(5);  // no device: ignored
  tool.SetDevice(&device);
  EXPECT_DOUBLE_EQ(tool.GetScale(), kHRes96);
  tool.SetPropValue("Scale", "2000");
  EXPECT_DOUBLE_EQ(device.GetProjection()->GetScale(), 2000);
}

TEST(Devices, PrintDeviceWritesOnePage) {
  rtl::test::TempDir dir;
  TPrinter& printer = Printer();
  printer.FileName = dir.File("mapa.pdf");
  auto device = std::make_unique<TPrintDevice>();
  EXPECT_EQ(device->GetName(), "PRINTER");
  EXPECT_EQ(printer.Title, "NERION MAPPER");
  EXPECT_TRUE(printer.Printing());
  EXPECT_EQ(device->GetPage()->Color, clWhite);
  EXPECT_EQ(device->GetPage()->GetWidth(), printer.PageWidth());
  device->GetProjection()->SetCenter(500, 500);
  device->GetProjection()->SetScale(2000);
  device->Open();  // does not clear the paper
  device->LineToPixel(10, 20);
  EXPECT_EQ(device->CurX, 10);
  EXPECT_EQ(device->CurY, 20);
  std::unique_ptr<TRectEntity> area(Ring(new TRectEntity, {{480, 480}, {520, 480}, {520, 520}, {480, 520}}));
  device->GetCanvas()->Brush().SetColor(clGreen);
  device->Polygon(area.get());
  device->GetCanvas()->Font().SetSize(12);
  device->TextOut("Porost 12a", 470, 470);
  TBitmap picture(20, 10);
  device->StretchDraw(5, 0, 480, 540, 20, 10, 10, 10, &picture);
  device.reset();  // ends the job
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(Shell("pdfinfo '" + dir.File("mapa.pdf") + "' | grep '^Pages:' | tr -s ' '"), "Pages: 1\n");
  EXPECT_NE(Shell("pdftotext '" + dir.File("mapa.pdf") + "' -").find("Porost 12a"), std::string::npos);

  // A device for the caller's job leaves the job running.
  printer.FileName = dir.File("job.pdf");
  printer.BeginDoc();
  std::unique_ptr<TPrintDevice> external(TPrintDevice::CreateForJob());
  EXPECT_EQ(external->GetName(), "extPRINTER");
  EXPECT_TRUE(external->ExternalJob);
  external->SetCaption("Mapa");
  EXPECT_EQ(printer.Title, "Mapa");
  external.reset();
  EXPECT_TRUE(printer.Printing());
  printer.EndDoc();
  EXPECT_TRUE(rtl::FileExists(dir.File("job.pdf")));

  // A job of its own that was aborted ends as aborted: no file, no error.
  printer.FileName = dir.File("aborted.pdf");
  device = std::make_unique<TPrintDevice>();
  printer.Abort();
  device.reset();
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(rtl::FileExists(dir.File("aborted.pdf")));
  printer.FileName.clear();
}

TEST(Devices, BitmapDrawingMatchesItsReference) {
  TBitmapDevice device;
  device.OwnsBitmap = true;
  device.SetBitmap(new TBitmap(240, 180));
  TPageProjection* p = device.GetProjection();
  p->SetCenter(120, 90);
  p->SetScale(kHRes96);  // one metre per pixel: model (x, y) is pixel (x, 180 - y)
  T_Page* page = device.GetPage();
  page->SetColor(clWhite);
  device.Clear();
  page->UseClip = true;
  page->SetClipRect({10, 10, 230, 170});
  TCanvas* canvas = device.GetCanvas();
  canvas->Pen().SetColor(clNavy);
  canvas->Brush().SetColor(clGray);
  device.FrameBox(p->PixelRectToModelBox(page->ClipRect));

  // An area with two holes, running out of the clip rectangle on the left.
  std::unique_ptr<TAreaElement> area(Ring(new TAreaElement, {{-20, 30}, {150, 30}, {150, 150}, {-20, 150}}));
  area->AddHole(Ring(new TAreaElement, {{30, 60}, {70, 60}, {70, 120}, {30, 120}}));
  area->AddHole(Ring(new TAreaElement, {{100, 90}, {130, 70}, {130, 130}}));
  canvas->Pen().SetColor(clGreen);
  canvas->Brush().SetColor(clLime);
  device.PolyPolygon(area.get());

  // A polyline leaving the clip rectangle at the top and coming back.
  std::unique_ptr<TRectEntity> line(Ring(new TRectEntity, {{160, 20}, {200, 200}, {220, 60}, {260, 40}, {200, 20}}));
  canvas->Pen().SetColor(clBlue);
  canvas->Pen().SetWidth(2);
  device.Polyline(line.get());

  // Model lines cut at the clip rectangle.
  canvas->Pen().SetColor(clRed);
  canvas->Pen().SetWidth(1);
  device.MoveTo(0, 0);
  device.LineTo(240, 180);
  device.LineTo(240, 0);

  // A rotated square and a rotated text.
  p->SetAngle(0.5);
  std::unique_ptr<TRectEntity> square(Ring(new TRectEntity, {{170, 120}, {200, 120}, {200, 150}, {170, 150}}));
  canvas->Pen().SetColor(clBlack);
  canvas->Brush().SetColor(clYellow);
  device.Polygon(square.get());
  p->SetAngle(0);
  canvas->Font().SetName("Arial");
  canvas->Font().SetSize(11);
  canvas->Font().SetStyle(fsBold);
  canvas->Font().SetColor(clMaroon);
  device.SetFontAngle(30);
  device.TextOut("Porost 12a", 40, 60);

  // Fonts antialias differently between machines: 0.4 % of the pixels may differ.
  EXPECT_TRUE(ui::test::CheckImage(*device.GetBitmap(), "device_drawing", {48, 240 * 180 * 4 / 1000}));
}
