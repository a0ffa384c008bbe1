/*
 * Checks the plane geometry helpers and the shape elements built on them: points, lines, areas
 * with holes and chains of lines that may run either way. Shapes are built as parents whose
 * children are coordinates, then measured, hit-tested, edited through messages and sent through a
 * model file. Two conventions run through the expected values: a clockwise ring has a positive
 * area, and a chain keeps one direction flag for each line, packed into hex bytes. Inserting or
 * removing a line must move the flags along with the lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "framework/Geometry.h"
#include "framework/Message.h"
#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/PlaneGeometry.h"
#include "framework/TypeElements.h"
#include "rtl/Application.h"
#include "rtl/TestSupport.h"

namespace {


struct XY {
  double x, y;
};

// An element of class T whose children are the points, its box grown by them.
template <class T>
T* Shape(std::initializer_list<XY> points) {
  // Nothing here frees the element: the caller wraps it in a unique_ptr or hands it to a parent.
  auto* e = new T;
  for (XY p : points) e->AddAndGrow(new T2DCoordinate(p.x, p.y));
  return e;
}

// Rings are left open; the edge from the last point back to the first is implied.
const std::initializer_list<XY> kSquareCCW = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::initializer_list<XY> kSquareCW = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

std::vector<XY> Coords(TPolyElement& e) {
  std::vector<XY> v;
  // Null coordinates are skipped, so the result can be shorter than GetCoordsCount; check its size
  // before indexing.
  for (int i = 0; i < e.GetCoordsCount(); ++i)
    if (T2DCoordinate* c = e.GetCoord(i)) v.push_back({c->GetX(), c->GetY()});
  return v;
}

}  // namespace

TEST(PlaneGeometry, DirectionAnglePointAlongAndSegments) {
  struct Angle {
    double dx, dy, expected;
  };
  // Angles lie above 0 and up to 2 pi: pointing along +x gives 2 pi, not 0, and so does a zero
  // vector.
  for (Angle a : {Angle{10, 0, 2 * std::numbers::pi}, {0, 0, 2 * std::numbers::pi}, {0, 3, std::numbers::pi / 2}, {0, -3, 3 * std::numbers::pi / 2}, {-1, 0, std::numbers::pi},
                  {1, 1, std::numbers::pi / 4}, {-1, -1, 5 * std::numbers::pi / 4}, {1, -1, 7 * std::numbers::pi / 4}})
    EXPECT_NEAR(DirectionAngle(a.dx, a.dy), a.expected, 1e-12) << a.dx << " " << a.dy;

  double x, y;
  // The last two arguments are the distance from the start and the grid step, where 0 means no
  // snapping.
  PointAlong(x, y, 0, 0, 10, 0, 2.5, 0);
  EXPECT_EQ(x, 2.5);
  PointAlong(x, y, 0, 0, 10, 10, 100, 0);  // beyond the end: the end
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  // Start and end coincide, so there is no direction to divide by; the start comes back.
  PointAlong(x, y, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(x, 0);
  // 3.4 on a grid of 2 is 1.7 steps, which rounds to 2 steps and so to 4.
  PointAlong(x, y, 0, 0, 10, 0, 3.4, 2);  // snapped to the grid
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 0);

  // The distances are about 0.85 and 1.13 against a limit of 1.
  EXPECT_TRUE(IsNearPoint(0, 0, 0.6, 0.6, 1));
  EXPECT_FALSE(IsNearPoint(0, 0, 0.8, 0.8, 1));  // within on each axis, not by distance
  // The box has a small tolerance: 0.00005 beyond the end passes, 0.0002 does not. The test for
  // lying on the segment is tighter and rejects an offset of 0.000001.
  EXPECT_TRUE(IsInSegmentBox(10.00005, 0, 0, 0, 10, 0));
  EXPECT_FALSE(IsInSegmentBox(10.0002, 0, 0, 0, 10, 0));
  EXPECT_TRUE(IsOnSegment(5, 5, 0, 0, 10, 10));
  EXPECT_FALSE(IsOnSegment(5, 5.000001, 0, 0, 10, 10));
  // A vertical segment has no finite slope, so it needs its own check.
  EXPECT_TRUE(IsOnSegment(3, 7, 3, 0, 3, 10));  // vertical

  double fx, fy;
  PerpendicularFoot(0, 0, 10, 10, 10, 0, fx, fy);
  EXPECT_NEAR(fx, 5, 1e-12);
  EXPECT_NEAR(fy, 5, 1e-12);
  double dist;
  EXPECT_TRUE(SegmentHit(5, 3, 0, 0, 10, 0, dist));
  EXPECT_EQ(dist, 3);
  // The foot of the perpendicular from x = 12 falls beyond the end at 10, so there is no hit
  // although the line is only 3 away.
  EXPECT_FALSE(SegmentHit(12, 3, 0, 0, 10, 0, dist));
}

TEST(PlaneGeometry, LineIntersection) {
  struct Case {
    double l[8];
    bool none;
    double x, y;
    bool onFirst, onSecond;
  };
  // The lines are treated as endless, and the two flags tell whether the point lies on each
  // segment. The one from (2, -1) to (6, 3) is y = x - 3: it meets y = 0 at x = 3, inside, but y =
  // 5 at x = 8, past its end at 6. Both argument orders are tried, as horizontal lines are easy to
  // mishandle on one side only.
  const Case cases[] = {
      {{0, 0, 10, 10, 0, 1, 10, 11}, true, 0, 0, false, false},      // parallel
      {{0, 0, 10, 0, 0, 5, 10, 5}, true, 0, 0, false, false},        // both horizontal
      {{0, 0, 10, 0, 2, -1, 6, 3}, false, 3, 0, true, true},        // horizontal and sloped
      {{0, 0, 10, 0, 20, -1, 24, 3}, false, 21, 0, false, true},    // beyond the first segment
      {{2, -1, 6, 3, 0, 0, 10, 0}, false, 3, 0, true, true},        // the sloped one first
      {{2, -1, 6, 3, 0, 5, 10, 5}, false, 8, 5, false, true},
      {{100, 100, 110, 110, 100, 110, 110, 100}, false, 105, 105, true, true},
      {{0, 0, 0, 10, 0, 10, 5, 20}, false, 0, 10, true, true},      // meeting at the ends
  };
  for (const Case& c : cases) {
    double x = -1, y = -1;
    bool none, onFirst, onSecond;
    LineIntersection(c.l[0], c.l[1], c.l[2], c.l[3], c.l[4], c.l[5], c.l[6], c.l[7], x, y, none, onFirst, onSecond);
    EXPECT_EQ(none, c.none) << c.l[0] << "," << c.l[1] << " " << c.l[4] << "," << c.l[5];
    // For parallel lines the coordinates carry no meaning, so they are not compared.
    if (c.none) continue;
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
    EXPECT_EQ(onFirst, c.onFirst) << c.l[4] << "," << c.l[5];
    EXPECT_EQ(onSecond, c.onSecond) << c.l[4] << "," << c.l[5];
  }
}

TEST(PlaneGeometry, PointInPolygon) {
  struct Case {
    const char* what;
    std::initializer_list<XY> ring;
    double x, y;
    bool inside;
  };
  // A V-shaped notch from the top down to (3, 2), a U-shaped one with its
  // floor at y = 2 and a step whose horizontal edge lies at y = 2.
  const std::initializer_list<XY> vNotch = {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {3, 2}, {2, 4}, {0, 4}};
  const std::initializer_list<XY> uNotch = {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  const std::initializer_list<XY> step = {{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 4}, {0, 4}};
  // The same ring as step, begun at (4, 2). A count that compares neighbours must also work when
  // the list starts in the middle of an edge lying on the ray.
  const std::initializer_list<XY> stepFromRay = {{4, 2}, {6, 2}, {6, 4}, {0, 4}, {0, 0}, {4, 0}};
  // The ray runs to the right and boundary points count as outside. An edge along the ray counts
  // once if the ring passes from one side to the other, and not at all if it turns back. From (1,
  // 2), the step comes from below and leaves upwards: one crossing, inside. The floor of the U has
  // both neighbours above, so only the edge at x = 6 counts, again inside.
  const Case cases[] = {
      {"interior", kSquareCCW, 0.5, 0.5, true},
      {"clockwise interior", kSquareCW, 0.5, 0.5, true},
      {"outside", kSquareCCW, 1.5, 0.5, false},
      {"on an edge", kSquareCCW, 1, 0.5, false},
      {"on a vertex", kSquareCCW, 1, 1, false},
      {"ray touches a vertex", vNotch, 1, 2, true},
      {"in the notch", vNotch, 3, 3, false},
      {"ray along a floor it only touches", uNotch, 1, 2, true},
      {"ray along a step it crosses", step, 1, 2, true},
      {"the same, ring starting on the ray", stepFromRay, 1, 2, true},
      {"right of the step", step, 5, 1, false},
      {"ray through the top vertex", {{0, 0}, {4, 0}, {2, 3}}, 1, 0.5, true},
      {"through a vertex, outside", {{0, 0}, {4, 0}, {2, 3}}, -1, 3, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TAreaElement> area(Shape<TAreaElement>(c.ring));
    EXPECT_EQ(PointInPolygon(area.get(), c.x, c.y), c.inside) << c.what;
  }
  // Two points enclose nothing, whatever the position asked about.
  std::unique_ptr<TAreaElement> two(Shape<TAreaElement>({{0, 0}, {5, 5}}));
  EXPECT_FALSE(PointInPolygon(two.get(), 1, 1));
}

TEST(Geometry, AreasAndHoles) {
  RegisterFrameworkClasses();
  const std::initializer_list<XY> holeCW = {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}};
  struct Case {
    std::initializer_list<XY> ring;
    bool withHole;
    double area;
  };
  // The sign follows the ring's direction, and a hole reduces the size either way: 1 - 0.25 = 0.75
  // clockwise, -1 + 0.25 = -0.75 the other way.
  for (Case c : {Case{kSquareCCW, false, -1}, {kSquareCW, false, 1}, {kSquareCW, true, 0.75}, {kSquareCCW, true, -0.75}}) {
    std::unique_ptr<TAreaElement> a(Shape<TAreaElement>(c.ring));
    if (c.withHole) a->AddHole(Shape<TAreaElement>(holeCW));
    EXPECT_DOUBLE_EQ(a->GetArea(), c.area);
    EXPECT_DOUBLE_EQ(a->GetSavedArea(), a->GetWholeArea());
  }

  std::unique_ptr<TAreaElement> a(Shape<TAreaElement>(kSquareCW));
  auto* hole = Shape<TAreaElement>(holeCW);
  a->AddHole(hole);
  EXPECT_TRUE(hole->IsHole);
  // AddHole sets both the flag and the way back to the owner; an outer area has no owner.
  EXPECT_EQ(hole->GetHoleOwnerArea(), a.get());
  EXPECT_EQ(a->GetHoleOwnerArea(), nullptr);
  EXPECT_EQ(a->HoleAt(0.5, 0.5), hole);
  EXPECT_FALSE(a->ContainsPoint(0.5, 0.5, 0.01));  // in the hole
  EXPECT_TRUE(a->ContainsPoint(0.1, 0.5, 0.01));
  // 0.005 - 0.01 is -0.005, left of the box that starts at 0.
  EXPECT_FALSE(a->ContainsPoint(0.005, 0.5, 0.01));  // the tolerance square leaves the box
  // As a property the number is text with a decimal comma.
  EXPECT_EQ(a->GetPropValue("Area"), "0,75");

  // Marking reaches the holes and leaves their entity marked for writing in place.
  a->MarkTree();
  EXPECT_EQ(hole->ID, CurrentVisitMark());
  EXPECT_EQ(a->GetHoles()->ID, -2);

  // A coordinate that cannot be read ends the sum with a message.
  std::unique_ptr<TAreaElement> broken(Shape<TAreaElement>({{0, 0}, {0, 2}}));
  broken->SetNextElement(new TStringElement("x", ""));
  // The answer has to be queued before GetArea, because the message box opens during that call.
  rtl::test::Responder().Expect(rtl::mrOk, "GetCalculatedArea Error");
  EXPECT_DOUBLE_EQ(broken->GetArea(), 0);  // the one edge read adds 0
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  TAreaElement noRing;
  noRing.SetNextElement(new TStringElement("x", ""));
  noRing.SetNextElement(new T2DCoordinate(1, 1));
  EXPECT_EQ(noRing.GetWholeArea(), 0);  // no message: the first child is no coordinate
}

TEST(Geometry, MultiAreaSumsItsParts) {
  std::unique_ptr<TMultiAreaElement> m(new TMultiAreaElement);
  // Without parts the index is 0 rather than an error.
  EXPECT_EQ(m->GetFixedAreaIndex(), 0);
  auto* p1 = Shape<TAreaElement>(kSquareCW);
  auto* p2 = Shape<TAreaElement>({{10, 10}, {10, 12}, {12, 12}, {12, 10}});
  p1->FixedArea = 1.5;
  p2->FixedArea = 2;
  p1->FixedAreaIndex = p2->FixedAreaIndex = 3;
  m->AddAndGrow(p1);
  m->AddAndGrow(p2);
  // The unit square and the 2 by 2 square: 1 + 4. The fixed areas are summed separately from the
  // computed ones.
  EXPECT_DOUBLE_EQ(m->GetArea(), 5);
  EXPECT_DOUBLE_EQ(m->GetFixedArea(), 3.5);
  EXPECT_EQ(m->GetPropValue("FixedArea"), "3,5");
  EXPECT_EQ(m->GetFixedAreaIndex(), 3);
  EXPECT_TRUE(m->GetSameFAI());
  p2->FixedAreaIndex = 4;
  // Once the parts disagree on the index, the flag that they share one turns false.
  EXPECT_FALSE(m->GetSameFAI());
  EXPECT_EQ(m->FindAt(11, 11, 0), p2);
  EXPECT_TRUE(m->ContainsPoint(0.5, 0.5, 0));
  EXPECT_FALSE(m->ContainsPoint(5, 5, 0));  // in the box, in no part
}

TEST(Geometry, PolylineLengthsLabelAndHits) {
  RegisterFrameworkClasses();
  std::unique_ptr<TPolyLineElement> line(Shape<TPolyLineElement>({{0, 0}, {10, 0}}));
  // Puts the label at the middle of the line and turns it a quarter circle from the line's
  // direction. That direction is 2 pi here, so the sum 5 pi / 2 is stored without being reduced.
  line->SetPropValue("RecalculateLabelProps", "True");
  EXPECT_DOUBLE_EQ(line->GetX(), 5);
  EXPECT_DOUBLE_EQ(line->GetY(), 0);
  EXPECT_DOUBLE_EQ(line->Angle, std::numbers::pi / 2 + 2 * std::numbers::pi);
  EXPECT_EQ(line->GetMinX(), 0);  // the box stays

  std::unique_ptr<TPolyLineElement> bent(Shape<TPolyLineElement>({{0, 0}, {3, 4}, {3, 10}}));
  EXPECT_DOUBLE_EQ(bent->GetLength(), 11);
  // Only the final segment, from (3, 4) to (3, 10); the first one is 5 long.
  EXPECT_DOUBLE_EQ(bent->GetLastLength(), 6);
  struct At {
    double distance, x, y, angle;
  };
  // At 2.5, half of the first segment, the point is (1.5, 2). Exactly at the bend the next segment
  // already decides the angle: pi / 2 + pi / 2. At the end and beyond it the last point is
  // returned with angle 0.
  for (At a : {At{2.5, 1.5, 2, DirectionAngle(3, 4) + std::numbers::pi / 2}, {5, 3, 4, std::numbers::pi}, {11, 3, 10, 0}, {50, 3, 10, 0}}) {
    double x, y, angle;
    bent->GetPointAtDistance(a.distance, x, y, angle);
    EXPECT_NEAR(x, a.x, 1e-12) << a.distance;
    EXPECT_NEAR(y, a.y, 1e-12) << a.distance;
    EXPECT_NEAR(angle, a.angle, 1e-12) << a.distance;
  }
  TPolyLineElement empty;
  // Preset to 1 so that the zeros below prove the outputs are written even for a line without
  // points.
  double x = 1, y = 1, angle = 1;
  empty.GetPointAtDistance(3, x, y, angle);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(empty.GetLastLength(), 0);
  EXPECT_FALSE(empty.ContainsPoint(0, 0, 1));
  EXPECT_EQ(empty.FindAt(0, 0, 1), nullptr);
  EXPECT_FALSE(empty.IntersectsBox(-1, -1, 1, 1));

  // Backwards, index 0 is the last point, (3, 10). Index 3 is past the three points, and x, left
  // at 3 by the first call, comes back as 0.
  bent->GetDirectedXY(0, false, x, y);
  EXPECT_EQ(y, 10);
  bent->GetDirectedXY(3, true, x, y);
  EXPECT_EQ(x, 0);

  EXPECT_TRUE(bent->ContainsPoint(3.05, 7, 0.1));   // near a segment
  EXPECT_TRUE(bent->ContainsPoint(-0.05, 0, 0.1));  // near a vertex
  EXPECT_FALSE(bent->ContainsPoint(2, 7, 0.1));
  EXPECT_EQ(bent->FindAt(3, 7, 0.1), bent.get());
  EXPECT_TRUE(bent->IntersectsBox(3, 9, 4, 20));
  EXPECT_FALSE(bent->IntersectsBox(0, 5, 2, 20));  // in the line's box, off its segments

  TPointElement point;
  point.SetMinX(7);
  point.SetMinY(8);
  EXPECT_TRUE(point.IsValid());
  // Setting the minimum of a point moves its maximum too, so it cannot grow into a box.
  EXPECT_EQ(point.GetMaxX(), 7);
  EXPECT_TRUE(point.ContainsPoint(7.5, 8, -1));  // nearer than |tolerance| to the point
  // A distance equal to the tolerance is no longer a hit.
  EXPECT_FALSE(point.ContainsPoint(8, 8, 1));
  point.SetIsDone(true);
  // IsDone has no storage of its own but is read from ID: setting it gives 0, clearing it gives
  // -1, and an ID of 12 counts as done.
  EXPECT_EQ(point.ID, 0);
  point.ID = 12;
  EXPECT_EQ(point.GetPropValue("IsDone"), "True");
  point.SetPropValue("IsDone", "False");
  EXPECT_EQ(point.ID, -1);

  TTextElement text;
  text.SetMinX(0);
  text.SetMinY(0);
  text.SetMaxX(4);
  text.SetMaxY(1);
  EXPECT_TRUE(text.ContainsPoint(4, 1, 0));
  // Text is hit by its box alone, edges included; even a tolerance of 5 does not widen it.
  EXPECT_FALSE(text.ContainsPoint(4.1, 1, 5));
}

TEST(Geometry, DirectionFlagsOfAChain) {
  RegisterFrameworkClasses();
  for (const char* hex : {"0A", "0A1"}) {
    TPolyLineAreaElement chain;
    chain.SetLinesOriginesHex(hex);
    EXPECT_EQ(chain.GetLinesOriginesHex(), "0A");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(chain.IsForward(i), i == 1 || i == 3) << hex << " " << i;
  }
  TMultiPolyLineElement m;
  EXPECT_THROW(m.SetLinesOriginesHex("0G"), EConvertError);

  // Four lines, flags 0A; a new forwards line before the first moves every flag up.
  TPolyLineAreaElement chain;
  for (int i = 0; i < 4; ++i) chain.SetNextElement(Shape<TPolyLineElement>({{0, 0}, {1, 1}}));
  chain.SetLinesOriginesHex("0A");
  auto* first = Shape<TPolyLineElement>({{5, 5}, {6, 6}});
  chain.InsertLine(0, first, true);
  // 0A moved up one bit is 14 hex, and the new forwards line sets bit 0, giving 15.
  EXPECT_EQ(chain.GetLinesOriginesHex(), "15");
  chain.SetElementToRemove(first);
  EXPECT_EQ(chain.GetLinesOriginesHex(), "0A");
  EXPECT_EQ(chain.GetCount(), 4);
  // Removing only detaches the line, so it is the test's to delete.
  delete first;

  // A flag in the last bit of a byte carries into a new byte.
  chain.SetLinesOriginesHex("80");
  auto* another = Shape<TPolyLineElement>({{0, 0}, {1, 1}});
  chain.InsertLine(0, another, false);
  // 80 hex moved up one bit is 100 hex. The low byte is written first, hence 00 and then 01.
  EXPECT_EQ(chain.GetLinesOriginesHex(), "0001");
}

TEST(Geometry, ChainCoordinatesAndAreas) {
  RegisterFrameworkClasses();
  // The unit square clockwise from three lines: the middle one drawn the other way.
  auto chain = std::make_unique<TPolyLineAreaElement>();
  chain->AddCoords(Shape<TPolyLineElement>({{0, 0}, {0, 1}, {1, 1}}), true);
  chain->AddCoords(Shape<TPolyLineElement>({{1, 0}, {1, 1}}), false);
  chain->AddCoords(Shape<TPolyLineElement>({{1, 0}, {0, 0}}), true);
  EXPECT_EQ(chain->GetLinesOriginesHex(), "05");
  EXPECT_EQ(chain->GetMaxX(), 1);
  // Seven points are stored, but each line leaves out its last one, which the next line repeats: 2
  // + 1 + 1 = 4.
  EXPECT_EQ(chain->GetCoordsCount(), 4);
  std::vector<XY> ring = Coords(*chain);
  ASSERT_EQ(ring.size(), 4u);
  // The middle line read backwards starts at (1, 1), its second stored point.
  EXPECT_EQ(ring[2].x, 1);
  EXPECT_EQ(ring[2].y, 1);
  EXPECT_EQ(ring[3].y, 0);
  EXPECT_EQ(chain->GetCoord(4), nullptr);
  EXPECT_DOUBLE_EQ(chain->GetWholeArea(), 1);

  auto* hole = new TPolyLineAreaElement;
  hole->AddCoords(Shape<TPolyLineElement>({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.25}}), true);
  chain->AddHole(hole);
  chain->FixedArea = 0.7;
  // Returns a new element that the caller owns, with the holes converted and FixedArea carried
  // over.
  std::unique_ptr<TAreaElement> plain(chain->ToAreaWithHoles());
  EXPECT_EQ(plain->ClassName(), "TAreaElement");
  // 3 + 1 + 1 points, so the ring's first point is repeated at the end, unlike in the chain's own
  // count.
  EXPECT_EQ(plain->GetCount(), 5);  // the first line whole, then each without its first point
  EXPECT_EQ(plain->FixedArea, 0.7);
  EXPECT_EQ(plain->GetMaxY(), 1);
  ASSERT_TRUE(plain->GetHoles());
  EXPECT_EQ(plain->GetHoles()->GetCount(), 1);
  EXPECT_DOUBLE_EQ(plain->GetArea(), 0.75);
  EXPECT_DOUBLE_EQ(chain->GetArea(), 0.75);
  EXPECT_TRUE(chain->ContainsXY(0.1, 0.5));
  EXPECT_FALSE(chain->ContainsXY(1.5, 0.5));
  EXPECT_TRUE(chain->ContainsPoint(0.1, 0.5, 0));
  EXPECT_FALSE(chain->ContainsPoint(0.5, 0.5, 0));  // in the hole

  TMultiPolyLineElement multi;
  multi.AddCoords(Shape<TPolyLineElement>({{0, 0}, {3, 4}}), true);
  multi.AddCoords(Shape<TPolyLineElement>({{3, 10}, {3, 4}}), false);
  EXPECT_DOUBLE_EQ(multi.GetLength(), 11);
  // The same rule as in a closed chain: each line omits its last point, so the open end at (3, 10)
  // is not counted.
  EXPECT_EQ(multi.GetCoordsCount(), 2);
  EXPECT_EQ(multi.GetCoord(1)->GetY(), 4);
  EXPECT_TRUE(multi.ContainsPoint(3, 8, 0.1));
  // The hit is the child line, whereas a single polyline returns itself.
  EXPECT_EQ(multi.FindAt(3, 8, 0.1), multi.GetElement(1));
}

TEST(Geometry, InsertMessages) {
  RegisterFrameworkClasses();
  struct Case {
    bool senderForward;
    double senderAngle;
    int expectedIndex;
    bool expectedForward;
  };
  // The sender sits at index 1. If it runs forwards the new line takes its place at 1, otherwise
  // it goes after it at 2. A sender angle of 0 gives the new line the sender's direction, and
  // another angle the opposite one.
  for (Case c : {Case{true, 0, 1, true}, {true, 1, 1, false}, {false, 0, 2, false}, {false, 1.5, 2, true}}) {
    TMultiPolyLineElement chain;
    chain.AddCoords(Shape<TPolyLineElement>({{0, 0}, {1, 0}}), true);
    auto* sender = Shape<TPolyLineElement>({{1, 0}, {2, 0}});
    sender->Angle = c.senderAngle;
    chain.AddCoords(sender, c.senderForward);
    chain.AddCoords(Shape<TPolyLineElement>({{2, 0}, {3, 0}}), true);
    auto* line = Shape<TPolyLineElement>({{9, 9}, {8, 8}});
    TNerionMessage m(kInsertGeometryMessage, sender, &chain, line);
    bool handled = false;
    chain.HandleMessage(m, handled);
    EXPECT_TRUE(handled);
    ASSERT_EQ(chain.GetCount(), 4);
    EXPECT_EQ(chain.IndexOf(line), c.expectedIndex);
    EXPECT_EQ(chain.IsForward(c.expectedIndex), c.expectedForward);
    EXPECT_TRUE(chain.IsForward(3));  // the last line's flag moved with it
  }

  // A sender that is no child, or data that is no line, is ignored.
  TPolyLineAreaElement chain;
  chain.AddCoords(Shape<TPolyLineElement>({{0, 0}, {1, 0}}), true);
  // Both objects live on the stack, and the chain's count shows that it did not adopt the data.
  TPolyLineElement stranger;
  TPolyLineElement data;
  TNerionMessage m(kInsertGeometryMessage, &stranger, &chain, &data);
  bool handled = false;
  chain.HandleMessage(m, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(chain.GetCount(), 1);
  // Here the sender is a real child and the data a real line, so the message number alone must
  // cause the refusal.
  TNerionMessage other(65, chain.GetElement(0), &chain, &data);
  chain.HandleMessage(other, handled);
  EXPECT_EQ(chain.GetCount(), 1);

  TPolyLineString strings;
  auto* appended = new TPolyLineElement;
  // A string of lines has no order to fit into, so it accepts a message without a sender and
  // appends.
  TNerionMessage add(kInsertGeometryMessage, nullptr, &strings, appended);
  strings.HandleMessage(add, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(strings.GetElement(0), appended);
}

TEST(Geometry, AreaWithAHoleInAModelFile) {
  RegisterFrameworkClasses();
  rtl::test::TempDir dir;
  std::unique_ptr<TAreaElement> area(Shape<TAreaElement>({{100, 100}, {100, 110}, {110, 110}, {110, 100}}));
  area->SetName("porost");
  area->FixedArea = 1.25;
  area->AddHole(Shape<TAreaElement>({{102, 102}, {102, 104}, {104, 104}, {104, 102}}));
  TSave save(dir.File("area.qav"));
  save.SetInput(area.get());
  save.Execute();
  // Saving and loading are carried on through the application's messages, so these are processed
  // before the file is read and before the output is taken.
  Application().ProcessMessages();
  TLoad load(dir.File("area.qav"));
  load.Execute();
  Application().ProcessMessages();
  std::unique_ptr<TElement> back(load.GetOutput());
  auto* a = dynamic_cast<TAreaElement*>(back.get());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetName(), "porost");
  EXPECT_EQ(a->FixedArea, 1.25);
  EXPECT_EQ(a->GetMinX(), 100);
  EXPECT_EQ(a->GetMaxY(), 110);
  ASSERT_TRUE(a->GetHoles());
  ASSERT_EQ(a->GetHoles()->GetCount(), 1);
  auto* hole = dynamic_cast<TAreaElement*>(a->GetHoles()->GetElement(0));
  ASSERT_TRUE(hole);
  // The hole flag and the link to the owner must be there again after loading, or the hole would
  // no longer be recognised as part of this area.
  EXPECT_TRUE(hole->IsHole);
  EXPECT_EQ(hole->GetHoleOwnerArea(), a);
  // The outer 10 by 10 square less the 2 by 2 hole: 100 - 4.
  EXPECT_DOUBLE_EQ(a->GetArea(), 96);
}

TEST(Geometry, ClassesAreRegistered) {
  // Many tests call this within one program run, so repeated registration has to be harmless.
  RegisterFrameworkClasses();
  for (const char* name : {"TGeometry", "TPointElement", "TTextElement", "TPolyElement", "TPolyLineElement",
                           "TMultiPolyLineElement", "TAreaElement", "TMultiAreaElement", "TPolyLineAreaElement",
                           "THolesEntity", "TPointString", "TTextString", "TPolyLineString", "TAreaString"})
    EXPECT_NE(FindElementClass(name), nullptr) << name;
}
