/*
 * Checks the conversion between model coordinates in metres and page pixels, together with the
 * page it depends on. Page size, resolution and scale give the pixel size; the centre and the
 * page's middle pixel then give the origin, the model point of pixel (0, 0), from which the
 * conversions start. The tests trace rounding, overflow, fitting, rotation and copying through
 * these derived values. The later ones save a page and two projections, compare the raw bytes and
 * load them again, then check the registered classes and their property order.
 */
#include <gtest/gtest.h>

#include <numbers>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/Page.h"
#include "framework/Projection.h"
#include "rtl/TestSupport.h"

namespace {


// A page of width x height pixels at `res` pixels per metre both ways.
std::unique_ptr<T_Page> MakePage(int width, int height, double res) {
  auto page = std::make_unique<T_Page>();
  page->PageRect = {0, 0, width, height};
  page->ClipRect = page->PageRect;
  page->SetResolution(res, res);
  return page;
}

// The page of the examples: 1000 x 800 pixels at 10000 px/m, centre (1000, 2000), 1:5000.
struct Example {
  // The projection is given the raw pointer, so the page is declared first and therefore destroyed
  // last.
  std::unique_ptr<T_Page> page = MakePage(1000, 800, 10000);
  TPageProjection p;
  Example() {
    p.Setup(1000, 2000, page.get(), 5000);
  }
};

// Lowest byte first, whatever the host's byte order. The cast to unsigned makes the shift of a
// negative value well defined: -2 gives FE FF FF FF.
std::string Le32(int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

// Copies the bit pattern, so the comparison with the stream is exact and involves no rounding or
// formatting.
std::string Le64(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  std::string s;
  for (int i = 0; i < 8; ++i) s += static_cast<char>(bits >> (8 * i));
  return s;
}

}  // namespace

TEST(Projection, PixelsAndModelOfThePage) {
  Example e;
  // 5000 / 10000 = 0.5 m per pixel. The centre lies on pixel (500, 400), so pixel (0, 0) is at X
  // 1000 - 250 = 750 and Y 2000 + 200 = 2200.
  EXPECT_DOUBLE_EQ(e.p.GetPixelSizeX(), 0.5);
  EXPECT_DOUBLE_EQ(e.p.GetPixelSizeMax(), 0.5);
  double x, y;
  e.p.PixelToModel(500, 400, x, y);
  EXPECT_DOUBLE_EQ(x, 1000);
  EXPECT_DOUBLE_EQ(y, 2000);
  e.p.PixelToModel(0, 0, x, y);
  EXPECT_DOUBLE_EQ(x, 750);
  EXPECT_DOUBLE_EQ(y, 2200);

  // Halves round to the even pixel: (750.25 - 750) / 0.5 = 0.5 gives 0, 1.5 gives 2, 2.5 also
  // gives 2, and -0.5 gives 0. Values beyond 32 bits are clamped to the nearest limit, and NaN
  // becomes 0.
  struct Case {
    double model;
    int32_t px;
  } xs[] = {{750.25, 0}, {750.75, 2}, {751.25, 2}, {1000, 500}, {749.75, 0}, {1e20, std::numeric_limits<int32_t>::max()},
            {-1e20, std::numeric_limits<int32_t>::min()}, {std::nan(""), 0}};
  for (const Case& c : xs) EXPECT_EQ(e.p.ModelToPixX(c.model), c.px) << c.model;
  EXPECT_EQ(e.p.ModelToPixY(2200), 0);
  EXPECT_EQ(e.p.ModelToPixY(1800), 800);  // Y grows downwards on the page

  // Without clamping the conversion stops at the first value that does not fit.
  int32_t px = -1, py = -1;
  // X converts to 500 before Y overflows, so only Y is left at 0. Both outputs started at -1,
  // which shows that they are zeroed first.
  e.p.ModelToPixel(1000, 1e20, px, py);
  EXPECT_EQ(px, 500);
  EXPECT_EQ(py, 0);
  // Here X fails, so Y stays 0 although 2000 alone would give (2200 - 2000) / 0.5 = 400.
  e.p.ModelToPixel(1e20, 2000, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);

  TRect r = e.p.ModelBoxToPixelRect(750, 1800, 1250, 2200);
  EXPECT_EQ(r, (TRect{0, 0, 1000, 800}));
  TBoxRecord box;
  e.p.GetModelRect(box);
  EXPECT_DOUBLE_EQ(box.MinX, 750);
  EXPECT_DOUBLE_EQ(box.MinY, 1800);
  EXPECT_DOUBLE_EQ(box.MaxX, 1250);
  EXPECT_DOUBLE_EQ(box.MaxY, 2200);
  EXPECT_DOUBLE_EQ(e.p.GetModelMaxY(), 2200);

  // The clip box: the page's ClipRect only with UseClip.
  e.p.SetClipBox({800, 1900, 900, 2000});
  // Left (800 - 750) / 0.5 = 100 and right 300. The model's upper edge 2000 becomes the top, (2200
  // - 2000) / 0.5 = 400, and the lower edge 1900 becomes the bottom, 600.
  EXPECT_EQ(e.page->ClipRect, (TRect{100, 400, 300, 600}));
  e.p.GetModelClipRect(box);
  EXPECT_DOUBLE_EQ(box.MinX, 750);
  e.page->UseClip = true;
  e.p.GetModelClipRect(box);
  EXPECT_DOUBLE_EQ(box.MinX, 800);
  EXPECT_DOUBLE_EQ(box.MaxY, 2000);
}

TEST(Projection, CentrePixelOnTheClipRectangleDividesTowardsZero) {
  auto page = MakePage(1000, 800, 10000);
  page->ClipRect = {10, 20, 111, 221};
  page->CenterOnClip = true;
  TPageProjection p;
  p.Setup(0, 0, page.get(), 10000);  // 1 m per pixel
  EXPECT_DOUBLE_EQ(p.GetOriginX(), -500);  // without UseClip the page's own centre
  page->UseClip = true;
  // The page is set again after its fields change, so that the origin is derived from their
  // current values.
  p.SetPage(page.get());
  EXPECT_DOUBLE_EQ(p.GetOriginX(), -60);   // 10 + 101 div 2
  EXPECT_DOUBLE_EQ(p.GetOriginY(), 120);   // 20 + 201 div 2
  // Negative sizes tell truncation from flooring: -7 floored would be -4 and give an origin of 4,
  // not 3.
  page->PageRect = {0, 0, -7, -3};
  page->UseClip = false;
  p.SetPage(page.get());
  EXPECT_DOUBLE_EQ(p.GetOriginX(), 3);     // -7 div 2 = -3
  EXPECT_DOUBLE_EQ(p.GetOriginY(), -1);
}

TEST(Projection, ScaleLengthsAndFitting) {
  auto page = MakePage(1000, 800, 10000);  // 0.1 m x 0.08 m
  TPageProjection p;
  EXPECT_DOUBLE_EQ(p.GetVirtualScale(), 5000);
  EXPECT_EQ(p.GetPropValue("VirtualScale"), "5000");
  EXPECT_FALSE(p.IsOK());
  p.SetPage(page.get());
  // The larger of the two ratios wins, so that the whole box fits: 2000 / 0.1 = 20000 against 500
  // / 0.08 = 6250. In the second box it is 800 / 0.08 = 10000 against 100 / 0.1 = 1000.
  p.FitToBox({0, 0, 2000, 500});
  EXPECT_DOUBLE_EQ(p.GetScale(), 20000);
  EXPECT_DOUBLE_EQ(p.GetCenter_X(), 1000);
  EXPECT_DOUBLE_EQ(p.GetCenter_Y(), 250);
  EXPECT_TRUE(p.IsOK());
  p.FitToBox({0, 0, 100, 800});  // the height governs
  EXPECT_DOUBLE_EQ(p.GetScale(), 10000);

  // A page without resolution: the failure is swallowed and nothing changes.
  auto bare = std::make_unique<T_Page>();
  bare->PageRect = {0, 0, 100, 100};
  TPageProjection q;
  // SetPage lets the exception out to its caller, while FitToBox below returns normally.
  EXPECT_THROW(q.SetPage(bare.get()), EPageResolution);
  q.FitToBox({0, 0, 10, 10});
  EXPECT_DOUBLE_EQ(q.GetScale(), 0);
  EXPECT_EQ(q.ModelToPixX(5), 0);  // a pixel size of 0

  p.SetCenter(0, 0);
  p.SetScale(10);  // 1 mm per pixel
  EXPECT_DOUBLE_EQ(p.GetPixelSizeX(), 0.001);
  // 1e12 m would be 1e15 pixels. A length that does not fit in 32 bits becomes 0, unlike a
  // position, which ModelToPixX clamps to the limit.
  EXPECT_EQ(p.ModelLengthToPixX(1e12), 0);
  EXPECT_EQ(p.ModelLengthToPixX(0.0105), 10);  // 10.5 to even
  EXPECT_EQ(p.ModelLengthToPixY(-0.25), -250);
  EXPECT_DOUBLE_EQ(p.PixLengthToModel(7), 0.007);
  EXPECT_FALSE(p.IsOK());  // the centre (0, 0) counts as unset
  p.SetCenter_X(1);
  EXPECT_TRUE(p.IsOK());
  // A scale this large makes the projection not OK again, although its centre and page are set.
  p.SetScale(1e30);
  EXPECT_FALSE(p.IsOK());
}

TEST(Projection, AngleAndRotation) {
  Example e;
  double x = 1000, y = 2100;
  e.p.RotatePoint(x, y);  // an angle of exactly 0 turns nothing
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, 2100);

  e.p.SetAngle(0.1);  // the rotation centre (0, 0) becomes the centre
  EXPECT_DOUBLE_EQ(e.p.RotateCenter_X, 1000);
  EXPECT_DOUBLE_EQ(e.p.RotateCenter_Y, 2000);
  // Moving the centre must not drag the rotation centre along, so the turns below still go around
  // (1000, 2000).
  e.p.SetCenter(500, 500);
  e.p.SetAngle(0.1);  // set again: the rotation centre stays
  EXPECT_DOUBLE_EQ(e.p.RotateCenter_X, 1000);
  EXPECT_DOUBLE_EQ(e.p.GetAngle(), 0.1);

  // At pi/2 the model turns clockwise: north becomes east, east becomes south.
  e.p.SetAngle(std::numbers::pi / 2);
  // With offsets dx and dy from the rotation centre, the result is dx cos + dy sin and dy cos - dx
  // sin. For (1000, 2100) the offset (0, 100) becomes (100, 0), hence (1100, 2000). The cosine of
  // the rounded pi/2 is not exactly 0, so the comparison needs a tolerance.
  struct Case {
    double x, y, ex, ey;
  } cases[] = {{1000, 2100, 1100, 2000}, {1100, 2000, 1000, 1900}, {1000, 2000, 1000, 2000}, {900, 2000, 1000, 2100}};
  for (const Case& c : cases) {
    double rx = c.x, ry = c.y;
    e.p.RotatePoint(rx, ry);
    EXPECT_NEAR(rx, c.ex, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(ry, c.ey, 1e-9) << c.x << "," << c.y;
  }
}

TEST(Projection, AssignCopiesTheMappingButNotTheRotation) {
  Example e;
  e.p.SetAngle(0.3);
  e.p.SetVirtualScale(2000);
  // This page has a resolution of its own, so copied values can be told from recomputed ones: on
  // it, scale 5000 would give 5000 / 1000 = 5 m per pixel and an origin of 1000 - 100 * 5 = 500.
  auto page = MakePage(200, 100, 1000);
  TPageProjection copy;
  copy.SetPage(page.get());
  copy.Assign(&e.p);
  EXPECT_DOUBLE_EQ(copy.GetCenter_X(), 1000);
  EXPECT_DOUBLE_EQ(copy.GetScale(), 5000);
  EXPECT_DOUBLE_EQ(copy.GetVirtualScale(), 2000);
  EXPECT_DOUBLE_EQ(copy.GetPixelSizeX(), 0.5);  // copied after the setters ran on its own page
  EXPECT_DOUBLE_EQ(copy.GetOriginX(), 750);
  EXPECT_DOUBLE_EQ(copy.GetAngle(), 0);
  EXPECT_DOUBLE_EQ(copy.RotateCenter_X, 0);

  T_Page other;
  other.Reserved = 9;
  e.page->Reserved = 4;
  e.page->UseClip = e.page->CenterOnClip = true;
  e.page->Color = 0x123456;
  other.Assign(e.page.get());
  // Assign leaves the target's Reserved alone but takes over the colour, the rectangles and both
  // clip flags.
  EXPECT_EQ(other.Reserved, 9);
  EXPECT_EQ(other.Color, 0x123456);
  EXPECT_TRUE(other.UseClip && other.CenterOnClip);
  EXPECT_EQ(other.PageRect, e.page->PageRect);
  EXPECT_EQ(other.GetWidth(), 1000);
  EXPECT_EQ(other.GetPropValue("Height"), "800");
}

TEST(Projection, ElementWrittenStreamRoundTrip) {
  RegisterFrameworkClasses();
  rtl::test::TempDir dir;
  auto root = std::make_unique<TOwnerEntity>();
  auto* page = new T_Page;
  page->Reserved = -2;
  page->Color = 0xFFFFFF;
  // The two resolutions differ, so swapped axes would show in the bytes and in the pixel sizes.
  // Both values are exact in binary.
  page->SetResolution(3779.5, 1200.25);
  page->PageRect = {1, 2, 803, 604};
  page->ClipRect = {-5, 6, 70, 80};
  auto* projection = new TPageProjection;
  auto* loose = new TPageProjection;  // a projection without a page
  root->SetNextElement(page);
  root->SetNextElement(projection);
  root->SetNextElement(loose);
  projection->Setup(1000, 2000, page, 5000);
  projection->SetVirtualScale(2500);
  loose->SetCenter(7, 8);

  TSaver saver;
  saver.SetName(dir.File("page.qav"));
  saver.SetInput(root.get());
  saver.Execute();
  std::string bytes = dir.Read("page.qav");
  // The page's raw block of 56 bytes and the projection's of 64, field by field.
  std::string pageBlock = Le32(-2) + Le32(0xFFFFFF) + Le64(3779.5) + Le64(1200.25) + Le32(1) + Le32(2) + Le32(803) +
                          Le32(604) + Le32(-5) + Le32(6) + Le32(70) + Le32(80);
  // Two integers, two doubles and two rectangles of four integers: 8 + 16 + 32 = 56.
  ASSERT_EQ(pageBlock.size(), 56u);
  EXPECT_NE(bytes.find(pageBlock), std::string::npos);
  // The block ends with the X origin. The Y origin is not among these eight doubles, so loading
  // has to derive it again.
  std::string projectionBlock = Le64(1000) + Le64(2000) + Le64(5000) + Le64(2500) + Le64(projection->GetPixelSizeX()) +
                                Le64(projection->GetPixelSizeY()) + Le64(projection->GetPixelSizeMax()) +
                                Le64(projection->GetOriginX());
  size_t at = bytes.find(projectionBlock);
  ASSERT_NE(at, std::string::npos);
  // The page is stored as a reference by its ID, directly after the 64 bytes. Encoding the ID with
  // TWriter avoids assuming how many bytes the integer takes.
  TWriter id;
  id.WriteInteger(page->ID);
  EXPECT_EQ(bytes.substr(at + 64, id.Bytes().size()), id.Bytes());
  TWriter none;
  // Written alone, so that the end of the buffer is the page reference, which is -1 when there is
  // no page.
  loose->SaveToWriter(none);
  TWriter minusOne;
  minusOne.WriteInteger(-1);
  EXPECT_EQ(none.Bytes().substr(none.Bytes().size() - minusOne.Bytes().size()), minusOne.Bytes());

  TLoader loader;
  loader.SetName(dir.File("page.qav"));
  loader.Execute();
  std::unique_ptr<TElement> back(loader.GetOutput());
  auto* entity = dynamic_cast<TEntity*>(back.get());
  ASSERT_NE(entity, nullptr);
  ASSERT_EQ(entity->GetCount(), 3);
  auto* page2 = dynamic_cast<T_Page*>(entity->GetElement(0));
  auto* projection2 = dynamic_cast<TPageProjection*>(entity->GetElement(1));
  auto* loose2 = dynamic_cast<TPageProjection*>(entity->GetElement(2));
  ASSERT_TRUE(page2 && projection2 && loose2);
  EXPECT_EQ(page2->Reserved, -2);
  EXPECT_EQ(page2->ClipRect, (TRect{-5, 6, 70, 80}));
  EXPECT_DOUBLE_EQ(page2->VRes, 1200.25);
  EXPECT_FALSE(page2->UseClip);
  // The stored ID has to resolve to the page object loaded from the same stream, not to the one
  // that was saved.
  EXPECT_EQ(projection2->GetPage(), page2);
  EXPECT_DOUBLE_EQ(projection2->GetVirtualScale(), 2500);
  EXPECT_DOUBLE_EQ(projection2->GetOriginY(), projection->GetOriginY());  // recomputed through SetPage
  EXPECT_EQ(projection2->ModelToPixX(1000), projection->ModelToPixX(1000));
  EXPECT_EQ(loose2->GetPage(), nullptr);
  EXPECT_DOUBLE_EQ(loose2->GetCenter_Y(), 8);
}

TEST(Projection, Registration) {
  RegisterFrameworkClasses();
  for (const char* name : {"T_Page", "TProjection", "TPageProjection"}) EXPECT_NE(FindElementClass(name), nullptr) << name;
  // An abstract class can be found by name, but creating it gives null.
  EXPECT_EQ(FindElementClass("TProjection")->Create(), nullptr);  // abstract
  const TClassInfo& c = TPageProjection::StaticClass();
  std::vector<std::string> names;
  // Counting from the end checks the class's last properties in order without depending on how
  // many come before them.
  for (size_t i = c.Props.size() - 12; i < c.Props.size(); ++i) names.push_back(c.Props[i].Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Scale", "Angle", "RotateCenter_X", "RotateCenter_Y", "VirtualScale",
                                             "Center_X", "Center_Y", "IsOK", "ModelMinX", "ModelMinY", "ModelMaxX",
                                             "ModelMaxY"}));
  EXPECT_FALSE(c.FindProp("IsOK")->Writable());
  EXPECT_EQ(c.FindProp("ModelMinX")->StoredFlag, rtl::Stored::Never);
  const TClassInfo& pc = T_Page::StaticClass();
  EXPECT_EQ(pc.Props[pc.Props.size() - 4].Name, "Width");
  EXPECT_FALSE(pc.FindProp("HRes")->Writable());
}
