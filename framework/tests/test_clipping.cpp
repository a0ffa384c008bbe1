#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "framework/Clipping.h"
#include "framework/Page.h"
#include "framework/Projection.h"

inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << "," << p.Y << ")"; }

namespace {

const TRect kBox{0, 0, 100, 100};

using Points = std::vector<TPoint>;

// An entity of the given model coordinates, its box grown by them.
std::unique_ptr<TRectEntity> Entity(const std::vector<std::pair<double, double>>& coords) {
  auto e = std::make_unique<TRectEntity>();
  for (auto [x, y] : coords) e->AddAndGrow(new T2DCoordinate(x, y));
  return e;
}

// One model metre per pixel, model (0, 0) at pixel (0, 100): pixel = (x, 100 - y).
struct Metric {
  std::unique_ptr<T_Page> page = std::make_unique<T_Page>();
  TPageProjection p;
  Metric() {
    page->PageRect = {0, 0, 200, 200};
    page->ClipRect = kBox;
    page->SetResolution(1, 1);
    p.Setup(100, 0, page.get(), 1);
  }
};

}  // namespace

TEST(Clipping, OutcodesAndTrivialTest) {
  struct Case {
    int x, y, code;
  } cases[] = {{50, 50, 0}, {0, 100, 0}, {-1, 50, 1}, {101, 50, 2}, {50, 101, 4}, {50, -1, 8}, {-1, -1, 9}, {101, 101, 6}};
  for (const Case& c : cases) EXPECT_EQ(Outcode(kBox, c.x, c.y), c.code) << c.x << "," << c.y;

  struct Trivial {
    int x1, y1, x2, y2;
    bool inside, needsClip;
  } trivial[] = {{1, 1, 99, 99, true, false}, {-10, 5, 10, 5, false, true}, {-10, -10, -5, 200, false, false},
                 {-10, 50, 110, 50, false, true}, {-10, -10, 110, -1, false, false}};
  for (const Trivial& t : trivial) {
    bool inside = !t.inside, needs = !t.needsClip;
    TrivialTest(kBox, t.x1, t.y1, t.x2, t.y2, inside, needs);
    EXPECT_EQ(inside, t.inside) << t.x1 << "," << t.y1;
    EXPECT_EQ(needs, t.needsClip) << t.x1 << "," << t.y1;
  }
}

TEST(Clipping, ClipLine) {
  struct Case {
    double x1, y1, x2, y2;
    bool visible;
    TPoint a, b;
  } cases[] = {
      {-10, 5, 10, 5, true, {0, 5}, {10, 5}},
      {10, 5, -10, 5, true, {10, 5}, {0, 5}},  // the results keep the given direction
      {-10, -10, -5, 200, false, {}, {}},      // both left: rejected at once
      {50, -20, 50, 150, true, {50, 0}, {50, 100}},
      {50, 150, 50, -20, true, {50, 100}, {50, 0}},
      {-50, -50, 150, 150, true, {0, 0}, {100, 100}},
      {20, 30, 40, 50, true, {20, 30}, {40, 50}},
      {-20, 40, 40, -20, true, {0, 20}, {20, 0}},
      {-20, 10, 10, -20, false, {}, {}},  // passes the corner outside
      {99.6, 50, 120, 50, true, {100, 50}, {100, 50}},  // 99.6 rounds onto the border: inside
  };
  for (const Case& c : cases) {
    bool visible = !c.visible;
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    ClipLine(kBox, c.x1, c.y1, c.x2, c.y2, visible, x1, y1, x2, y2);
    EXPECT_EQ(visible, c.visible) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    if (!c.visible || !visible) continue;
    EXPECT_EQ((TPoint{x1, y1}), c.a) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ((TPoint{x2, y2}), c.b) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  // A result that is no number in the integer range raises; the callers catch it.
  bool visible = false;
  int32_t a, b, c, d;
  EXPECT_THROW(ClipLine(kBox, std::nan(""), 5, 10, 5, visible, a, b, c, d), EClipRange);
}

TEST(Clipping, AreaClipper) {
  // A square larger on all sides: the clip rectangle's corners and the closing point.
  TOrezavacPloch big(kBox, 4, 32, {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}});
  big.Clip();
  Points out;
  int32_t bytes = -1, count = -1;
  big.GetResult(out, bytes, count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(bytes, 40);
  EXPECT_EQ(out.front(), out.back());
  Points corners(out.begin(), out.end() - 1);
  std::sort(corners.begin(), corners.end(), [](TPoint a, TPoint b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
  EXPECT_EQ(corners, (Points{{0, 0}, {0, 100}, {100, 0}, {100, 100}}));

  // A triangle through the left side: cut at X = 0, the intersection rounded.
  TOrezavacPloch tri(kBox, 3, 24, {{-30, 50}, {30, 20}, {30, 80}});
  tri.Clip();
  tri.GetResult(out, bytes, count);
  EXPECT_EQ(out, (Points{{0, 65}, {0, 35}, {30, 20}, {30, 80}, {0, 65}}));  // from the last point round

  // Wholly inside: no side is crossed and the points come back as given.
  TOrezavacPloch in(kBox, 3, 24, {{10, 10}, {20, 10}, {20, 20}});
  in.Clip();
  in.GetResult(out, bytes, count);
  EXPECT_EQ(out, (Points{{10, 10}, {20, 10}, {20, 20}}));

  // Wholly outside on one side: nothing remains.
  TOrezavacPloch away(kBox, 3, 24, {{-30, 10}, {-20, 10}, {-20, 20}});
  away.Clip();
  away.GetResult(out, bytes, count);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(count, 0);

  // No buffer: failed, an empty result.
  TOrezavacPloch none(kBox, 0, 0, {});
  EXPECT_TRUE(none.Failed());
  none.Clip();
  none.GetResult(out, bytes, count);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(bytes, 0);
}

TEST(Clipping, BorderBufferConversion) {
  Metric m;
  TBorderBuffer buffer;
  buffer.SetProjection(&m.p);
  auto e = Entity({{10, 10}, {10.2, 10.3}, {50, 10}, {50, 50}, {50, 50}});
  buffer.SetRectEntity(e.get());
  // A point on the pixel stored before it is stored once.
  EXPECT_EQ(buffer.Points(), (Points{{10, 90}, {50, 90}, {50, 50}}));
  EXPECT_EQ(buffer.PointNo, 3);
  EXPECT_EQ(buffer.BufferSize, 40);  // five children of 8 bytes

  // Two coordinates on one pixel: no buffer, whether 2 or 3 points are needed.
  auto dot = Entity({{10, 10}, {10.1, 10.1}});
  for (int minimum : {0, 2, 3}) {
    buffer.MinPointNo = minimum;
    buffer.SetRectEntity(dot.get());
    EXPECT_TRUE(buffer.Points().empty()) << minimum;
    EXPECT_EQ(buffer.PointNo, 0);
    EXPECT_EQ(buffer.BufferSize, 0);
  }
  auto line = Entity({{10, 10}, {20, 10}});
  buffer.MinPointNo = 2;
  buffer.SetRectEntity(line.get());
  EXPECT_EQ(buffer.PointNo, 2);
  buffer.MinPointNo = 0;  // counts as 3
  buffer.SetRectEntity(line.get());
  EXPECT_EQ(buffer.PointNo, 0);

  // More than 312,500 coordinates are not drawn at all.
  auto huge = std::make_unique<TRectEntity>();
  for (int i = 0; i < 312501; ++i) huge->SetNextElement(new T2DCoordinate(i % 90, i % 70));
  buffer.SetRectEntity(huge.get());
  EXPECT_EQ(buffer.PointNo, 0);
  EXPECT_EQ(buffer.BufferSize, 0);
}

TEST(Clipping, BorderBufferClipsOnlyWhatLeavesTheModelBox) {
  Metric m;
  TBorderBuffer buffer;
  buffer.SetProjection(&m.p);
  buffer.SetClipRect(kBox);
  TBoxRecord clipBox = m.p.PixelRectToModelBox(kBox);  // (0, 0) - (100, 100)
  buffer.SetMinX(clipBox.MinX);
  buffer.SetMinY(clipBox.MinY);
  buffer.SetMaxX(clipBox.MaxX);
  buffer.SetMaxY(clipBox.MaxY);

  auto square = Entity({{-10, -10}, {110, -10}, {110, 110}, {-10, 110}});
  buffer.SetRectEntity(square.get());
  buffer.Clip();
  EXPECT_EQ(buffer.PointNo, 5);
  EXPECT_EQ(buffer.BufferSize, 40);

  // The test is on the entity's stored box, not on its coordinates.
  square->GetRectangle()->Reset();
  square->GetRectangle()->GrowToPoint(10, 10);
  square->GetRectangle()->GrowToPoint(20, 20);
  buffer.SetRectEntity(square.get());
  buffer.Clip();
  EXPECT_EQ(buffer.PointNo, 4);
  EXPECT_EQ(buffer.Points().front(), (TPoint{-10, 110}));
}

TEST(Clipping, OpenPolylinesAreCutIntoRuns) {
  // Out through the right side and back in: two runs, nothing along the border.
  auto runs = ClipPolyline(kBox, {{10, 10}, {50, 10}, {150, 10}, {150, 60}, {50, 60}, {40, 70}});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (Points{{10, 10}, {50, 10}, {100, 10}}));
  EXPECT_EQ(runs[1], (Points{{100, 60}, {50, 60}, {40, 70}}));
  // Starting outside, crossing, ending outside.
  runs = ClipPolyline(kBox, {{-50, 50}, {150, 50}});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (Points{{0, 50}, {100, 50}}));
  EXPECT_TRUE(ClipPolyline(kBox, {{-50, -50}, {-10, -60}}).empty());
  EXPECT_TRUE(ClipPolyline(kBox, {{5, 5}}).empty());
}
