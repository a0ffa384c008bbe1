/*
 * Exercises rectangles that are placed in the model by a reference point, and the coordinates,
 * texts and drawn shapes related to them. A box starts empty, becomes valid when it is given a
 * point or grows over elements, and from then on moves with its reference point. That point is
 * held as a share of the box's width and height, so each setter must decide whether the box or the
 * absolute point stays; much of the arithmetic here pins down that choice. The remaining tests
 * cover streaming, copying, registration order and the growth of groups built by TGroupper.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/Groupper.h"
#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/RectEntity.h"
#include "framework/TypeElements.h"

namespace {

// A placed entity with the box (minX, minY)-(maxX, maxY).
std::unique_ptr<TRectEntity> Placed(double minX, double minY, double maxX, double maxY) {
  auto e = std::make_unique<TRectEntity>();
  e->SetMinX(minX);
  e->SetMinY(minY);
  e->SetMaxX(maxX);
  e->SetMaxY(maxY);
  return e;
}

// The element's record in the element-written stream, and a new element read back from it.
template <class T>
std::unique_ptr<T> RoundTrip(TElement& element, std::string* bytes = nullptr) {
  // The record starts with the class name, which has to be read first to create the right object;
  // LoadFromReader then takes the rest. The classes must be registered before this is called, or
  // the name cannot be resolved.
  TWriter writer;
  element.SaveToWriter(writer);
  if (bytes) *bytes = writer.Bytes();
  TReader reader(writer.Bytes().data(), writer.Bytes().size());
  std::unique_ptr<TElement> back(CreateElementByName(reader.ReadString()));
  TQuickEntity loaded;
  back->LoadFromReader(reader, &loaded);
  // The load has to consume exactly what the save wrote. A field missing on either side would
  // leave bytes over or run short.
  EXPECT_TRUE(reader.AtEnd());
  // The cast gives null when the element read back is of another class, so callers check the
  // result first.
  return std::unique_ptr<T>(dynamic_cast<T*>(back.release()));
}

// The bit pattern of the double, lowest byte first, for an exact comparison with the stream.
std::string RawDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  std::string s;
  for (int i = 0; i < 8; ++i) s += static_cast<char>(bits >> (8 * i));
  return s;
}

}  // namespace

TEST(RectEntity, EmptyBoxAndZeroExtent) {
  RegisterFrameworkClasses();
  TRectEntity e;
  EXPECT_FALSE(e.IsValid());
  // The value fits an empty box whose minimum is 1e30 and maximum -1e30: -1e30 - 1e30 = -2e30.
  // Callers have to check IsValid before they use the extent.
  EXPECT_DOUBLE_EQ(e.GetWidth(), -2e30);  // the empty extent is returned as it is
  EXPECT_DOUBLE_EQ(e.GetHeight(), -2e30);
  EXPECT_EQ(e.GetPropValue("IsValid"), "False");

  auto flat = Placed(2, 3, 2, 7);
  EXPECT_TRUE(flat->IsValid());
  // A valid box with no width, 2 - 2 = 0, reports a tiny positive width instead of 0.
  EXPECT_DOUBLE_EQ(flat->GetWidth(), 0.00001);
  EXPECT_DOUBLE_EQ(flat->GetHeight(), 4);

  TRectangle r;
  EXPECT_FALSE(r.IsValid());
  r.GrowToPoint(5, 6);  // the first point makes both corners
  EXPECT_TRUE(r.IsValid());
  EXPECT_EQ(r.GetMinX(), 5);
  EXPECT_EQ(r.GetMaxY(), 6);
  TRectangle invalid;
  r.GrowToRectangle(&invalid);
  EXPECT_EQ(r.GetMinX(), 5);
  TRectangle far;
  far.GrowToPoint(1e30, 0);  // beyond the model plane
  EXPECT_FALSE(far.IsValid());
  // The inflated box is 10 larger on each side: 5 - 10 = -5 and 6 + 10 = 16.
  TBoxRecord box = r.GetInflatedBox();
  EXPECT_EQ(box.MinX, -5);
  EXPECT_EQ(box.MaxY, 16);
}

TEST(RectEntity, SettingTheReferencePointPlacesThenMovesTheBox) {
  TRectEntity e;
  // One coordinate alone does not place the box. It becomes valid when the second is set, and is
  // then a single point.
  e.SetX(10);
  EXPECT_FALSE(e.IsValid());
  e.SetY(20);
  ASSERT_TRUE(e.IsValid());
  EXPECT_EQ(e.GetMinX(), 10);
  EXPECT_EQ(e.GetMaxX(), 10);
  EXPECT_EQ(e.GetMinY(), 20);
  EXPECT_EQ(e.GetMaxY(), 20);

  e.SetMaxX(14);
  e.SetMaxY(22);
  // The box is placed now, so setting X moves it without resizing: from 10..14 by -10 to 0..4. The
  // Y range is untouched.
  e.SetX(0);
  EXPECT_EQ(e.GetMinX(), 0);
  EXPECT_EQ(e.GetMaxX(), 4);
  EXPECT_EQ(e.GetMinY(), 20);
  // The delta properties move the box by the given amount: X from 0 to 1, and the top from 22 to
  // 21.
  e.SetPropValue("DeltaX", "1");
  e.SetPropValue("DeltaY", "-1");
  EXPECT_EQ(e.GetMinX(), 1);
  EXPECT_EQ(e.GetMaxY(), 21);
}

TEST(RectEntity, AlignmentKeepsTheAbsoluteReferencePoint) {
  // A label 10 wide and 2 high placed at (100, 50).
  auto label = Placed(0, 0, 10, 2);
  label->SetHorizAllign("left");
  label->SetX(100);
  label->SetY(50);
  EXPECT_EQ(label->GetMinX(), 100);

  // The reference point stays at 100 and the box moves under it: from 100..110 with the point on
  // its left edge to 90..100 with the point on its right edge. The word is matched without regard
  // to case and read back in capitals.
  label->SetHorizAllign("RIGHT");
  EXPECT_EQ(label->GetHorizAllign(), "RIGHT");
  EXPECT_EQ(label->GetMaxX(), 100);
  EXPECT_EQ(label->GetMinX(), 90);
  EXPECT_EQ(label->GetX(), 100);

  // Unknown words change nothing, neither the box nor the alignment; DOWN is still the vertical
  // one.
  label->SetHorizAllign("middle");  // no such word
  label->SetVertAllign("sideways");
  EXPECT_EQ(label->GetMaxX(), 100);
  EXPECT_EQ(label->GetVertAllign(), "DOWN");

  // With a height of 2 and the point at 50, centring gives 49..51.
  label->SetVertAllign("center");
  EXPECT_EQ(label->GetMinY(), 49);
  EXPECT_EQ(label->GetMaxY(), 51);
  EXPECT_EQ(label->GetY(), 50);

  // A quarter is none of the named alignments, so the word becomes OTHER and the position number
  // 0. The left edge is 100 - 0.25 * 10 = 97.5.
  label->SetRelRefX(0.25);
  EXPECT_EQ(label->GetHorizAllign(), "OTHER");
  EXPECT_EQ(label->GetRefPosition(), 0);
  EXPECT_EQ(label->GetX(), 100);
  EXPECT_EQ(label->GetMinX(), 97.5);
}

TEST(RectEntity, AlignmentOfAnEmptyBoxLeavesItEmpty) {
  // Aligned before it is placed, the box still becomes the points grown into it.
  TRectEntity e;
  // On a placed box a new alignment shifts the edges by a share of the extent. Here the extent is
  // -2e30, and such a shift would spoil the empty state that the first point has to replace.
  e.SetHorizAllign("RIGHT");
  e.SetVertAllign("TOP");
  EXPECT_FALSE(e.IsValid());
  T2DCoordinate a(3, 4), b(5, 8);
  e.SetUpdateByElement(&a);
  e.SetUpdateByElement(&b);
  ASSERT_TRUE(e.IsValid());
  EXPECT_EQ(e.GetMinX(), 3);
  EXPECT_EQ(e.GetMaxX(), 5);
  EXPECT_EQ(e.GetMaxY(), 8);
  // The alignment set beforehand takes effect once the box exists: X is its right edge, 5, and Y
  // its top edge, 8.
  EXPECT_EQ(e.GetX(), 5);
  EXPECT_EQ(e.GetY(), 8);
}

TEST(RectEntity, RefPositionNamesTheNinePoints) {
  struct Case {
    int position;
    double relX, relY;
  };
  // Numbers run up each column, then go to the next one to the right: relX is (n - 1) div 3 halves
  // and relY is (n - 1) mod 3 halves. For 6 that is 5 div 3 = 1, so 0.5, and 5 mod 3 = 2, so 1.
  for (Case c : {Case{1, 0, 0}, {2, 0, 0.5}, {3, 0, 1}, {4, 0.5, 0}, {5, 0.5, 0.5}, {6, 0.5, 1},
                 {7, 1, 0}, {8, 1, 0.5}, {9, 1, 1}}) {
    auto e = Placed(0, 0, 4, 2);
    e->SetRefPosition(c.position);
    EXPECT_EQ(e->GetRefPosition(), c.position);
    EXPECT_EQ(e->GetRelRefX(), c.relX) << c.position;
    EXPECT_EQ(e->GetRelRefY(), c.relY) << c.position;
    // The reference point stays at the box's old lower-left corner.
    EXPECT_EQ(e->GetX(), 0) << c.position;
    EXPECT_EQ(e->GetY(), 0) << c.position;
    EXPECT_EQ(e->GetMinX(), -4 * c.relX) << c.position;
  }
  auto e = Placed(0, 0, 4, 2);
  e->SetRefPosition(9);
  // Numbers outside 1 to 9 are ignored, and both the position and the box keep their state.
  for (int ignored : {0, 10, -1}) {
    e->SetRefPosition(ignored);
    EXPECT_EQ(e->GetRefPosition(), 9);
    EXPECT_EQ(e->GetMinX(), -4);
  }
}

TEST(RectEntity, RelativeDeltaAndAbsoluteReference) {
  auto e = Placed(10, 10, 20, 30);
  // 5 / 10 = 0.5 of the width, so the box shifts from 10..20 to 5..15.
  e->SetDeltaRefX(5);  // the box moves so that the reference point stays at (10, 10)
  EXPECT_EQ(e->GetRelRefX(), 0.5);
  EXPECT_EQ(e->GetMinX(), 5);
  EXPECT_EQ(e->GetX(), 10);
  // (25 - 10) / 20 = 0.75 of the height, or 15 above the bottom edge.
  e->SetAbsRefY(25);  // the box stays, the reference point moves
  EXPECT_EQ(e->GetMinY(), 10);
  EXPECT_EQ(e->GetRelRefY(), 0.75);
  EXPECT_EQ(e->GetDeltaRefY(), 15);

  // Width and height keep the left and bottom edge and the absolute reference point.
  e->SetWidth(20);
  EXPECT_EQ(e->GetMinX(), 5);
  EXPECT_EQ(e->GetMaxX(), 25);
  EXPECT_EQ(e->GetAbsRefX(), 10);
  EXPECT_EQ(e->GetRelRefX(), 0.25);
  // The box now ends at 20, but the reference point stays at 25, so it may lie outside the box:
  // (25 - 10) / 10 is a share of 1.5.
  e->SetHeight(10);
  EXPECT_EQ(e->GetMaxY(), 20);
  EXPECT_EQ(e->GetAbsRefY(), 25);

  // Without an extent the relative position falls back to 0.
  TRectEntity empty;
  empty.SetDeltaRefX(3);
  EXPECT_EQ(empty.GetRelRefX(), 0);
  empty.SetAbsRefY(3);
  EXPECT_EQ(empty.GetRelRefY(), 0);

  // A reference point given from outside: the box stays where it was.
  e->SetRefCoordinate(new T2DCoordinate(1, 1));
  // The coordinate holds shares of the extent, not model units: (1, 1) is the upper right corner,
  // so X is 5 + 1 * 20 = 25.
  EXPECT_EQ(e->GetMinX(), 5);
  EXPECT_EQ(e->GetX(), 25);
  // Null is accepted and puts the relative position back to 0.
  e->SetRefCoordinate(nullptr);
  EXPECT_EQ(e->GetRelRefX(), 0);
}

TEST(RectEntity, GrowingByChildren) {
  TRectEntity e;
  auto* point = new T2DCoordinate(3, 4);
  auto* emptyPlaced = new TRectEntity;
  auto* plain = new TStringElement("s", "x");
  e.SetNextElement(point);
  e.SetNextElement(emptyPlaced);
  e.SetNextElement(plain);
  // Only the point contributes. The empty rectangle must not bring its empty limits into the box,
  // and the string element has no position.
  e.UpdateByChildren();
  ASSERT_TRUE(e.IsValid());
  EXPECT_EQ(e.GetMinX(), 3);
  EXPECT_EQ(e.GetMaxX(), 3);
  EXPECT_EQ(e.GetMinY(), 4);
  EXPECT_EQ(e.GetMaxY(), 4);

  // Adds the element as the fourth child and grows the box over it in one call.
  e.AddAndGrow(Placed(-1, 0, 1, 10).release());
  EXPECT_EQ(e.GetCount(), 4);
  EXPECT_EQ(e.GetMinX(), -1);
  EXPECT_EQ(e.GetMaxY(), 10);
  // Null is accepted and leaves the box as it is.
  e.SetUpdateByElement(nullptr);
  T3DCoordinate outside(50, 50, 1);
  e.SetUpdateByElement(&outside);  // grows only; not kept
  EXPECT_EQ(e.GetMaxX(), 50);
  EXPECT_EQ(e.GetCount(), 4);

  // Growing can only enlarge the box, so the outside point at 50 goes away only when the box is
  // rebuilt from the children. The largest X is then 3, from the point, as the placed child ends
  // at 1.
  e.Recalculate();  // back to what the children give
  EXPECT_EQ(e.GetMaxX(), 3);
  // Assigning this property acts on the box: False empties it, and True grows it over the children
  // again.
  e.SetPropValue("UpdateNoReset", "False");
  EXPECT_FALSE(e.IsValid());
  e.SetPropValue("UpdateNoReset", "True");
  EXPECT_TRUE(e.IsValid());
}

TEST(RectEntity, BoxTestsIncludeTheBorders) {
  auto e = Placed(0, 0, 10, 5);
  // Boxes that share just one corner count as intersecting.
  EXPECT_TRUE(e->IntersectsBox(10, 5, 20, 20));
  EXPECT_FALSE(e->IntersectsBox(10.001, 0, 20, 5));
  EXPECT_TRUE(e->IsInsideBox(0, 0, 10, 5));
  EXPECT_FALSE(e->IsInsideBox(0, 0.1, 10, 5));
  EXPECT_TRUE(e->ContainsBox(0, 0, 10, 5));
  EXPECT_FALSE(e->ContainsBox(-1, 0, 10, 5));
  EXPECT_TRUE(e->ContainsPoint(10, 5, 0));
  // Even a tolerance of 100 does not let a point 0.5 beyond the edge count as contained.
  EXPECT_FALSE(e->ContainsPoint(10.5, 5, 100));  // the tolerance is for geometry
  T2DCoordinate c(0, 0);
  EXPECT_TRUE(e->ContainsCoordinate(&c, 0));
  EXPECT_FALSE(e->ContainsCoordinate(nullptr, 0));
}

TEST(RectEntity, ElementWrittenStreamRoundTrips) {
  RegisterFrameworkClasses();
  T2DCoordinate c2(1.5, -2);
  c2.CS = 7;
  // The bytes are kept to check their end: two for the coordinate system number 7 and 2 * 8 for
  // the doubles, 18 in all.
  std::string bytes;
  auto back2 = RoundTrip<T2DCoordinate>(c2, &bytes);
  ASSERT_TRUE(back2);
  EXPECT_EQ(back2->GetX(), 1.5);
  EXPECT_EQ(back2->GetY(), -2);
  EXPECT_EQ(back2->CS, 7);
  // After the coordinate system number, X and Y as 16 raw bytes.
  EXPECT_EQ(bytes.substr(bytes.size() - 18), std::string("\x02\x07", 2) + RawDouble(1.5) + RawDouble(-2));

  T3DCoordinate c3(1, 2, 3.25);
  auto back3 = RoundTrip<T3DCoordinate>(c3);
  ASSERT_TRUE(back3);
  EXPECT_EQ(back3->GetX(), 1);
  EXPECT_EQ(back3->GetZ(), 3.25);
  // A flat coordinate answers -1 for Z, so that value does not prove that a height was stored.
  EXPECT_EQ(T2DCoordinate().GetZ(), -1);

  TRectangle r;
  r.GrowToPoint(-1.25, 2);
  r.GrowToPoint(3, 4.5);
  auto backR = RoundTrip<TRectangle>(r);
  ASSERT_TRUE(backR);
  EXPECT_EQ(backR->GetMinX(), -1.25);
  EXPECT_EQ(backR->GetMaxY(), 4.5);

  auto placed = Placed(1, 2, 3, 4);
  placed->SetName("box");
  auto backE = RoundTrip<TRectEntity>(*placed);
  ASSERT_TRUE(backE);
  EXPECT_EQ(backE->GetName(), "box");
  EXPECT_EQ(backE->GetMinX(), 1);
  EXPECT_EQ(backE->GetMaxY(), 4);

  TText text;
  text.SetMinX(0);
  text.SetMinY(10);
  text.SetMaxX(30);
  text.SetMaxY(12.5);
  // The accented letter checks that text outside ASCII survives the round trip.
  text.Text = "Dílec 3a";
  text.Orientation = 90;
  auto backT = RoundTrip<TText>(text);
  ASSERT_TRUE(backT);
  EXPECT_EQ(backT->Text, "Dílec 3a");
  EXPECT_EQ(backT->Orientation, 90);
  EXPECT_EQ(backT->GetMinY(), 10);
  EXPECT_EQ(backT->GetMaxY(), 12.5);
  EXPECT_EQ(backT->GetMaxX(), 30);
}

TEST(RectEntity, EnvelopesAssignAndClones) {
  RegisterFrameworkClasses();
  T3DCoordinate c(1, 2, 3);
  // The envelope is a separate object owned by the caller. It keeps the actual class, so Z is not
  // lost.
  std::unique_ptr<TElement> ce(c.CreateEnvelope());
  auto* cc = dynamic_cast<T3DCoordinate*>(ce.get());
  ASSERT_TRUE(cc);
  EXPECT_EQ(cc->GetZ(), 3);
  std::unique_ptr<TCoordinate> clone(c.Clone());
  EXPECT_EQ(clone->ClassName(), "T3DCoordinate");
  EXPECT_EQ(clone->GetY(), 2);

  TDrawRectangle d;
  d.SetMinX(1);
  d.SetMinY(1);
  d.SetMaxX(2);
  d.SetMaxY(3);
  d.PenStyle = psDot;
  d.BrushColor = clRed;
  d.SetNextElement(new T2DCoordinate(1, 1));
  std::unique_ptr<TElement> de(d.CreateEnvelope());
  auto* dd = dynamic_cast<TDrawRectangle*>(de.get());
  ASSERT_TRUE(dd);
  EXPECT_EQ(dd->PenStyle, psDot);
  EXPECT_EQ(dd->BrushColor, clRed);
  EXPECT_EQ(dd->GetMaxY(), 3);
  // The child is counted in the envelope too, next to the box and the drawing attributes.
  EXPECT_EQ(dd->GetCount(), 1);
  EXPECT_EQ(d.GetPropValue("PenStyle"), "psDot");

  TRectEntity a;
  // Set to a value other than the source's, to show that Assign does not leave the old Index in
  // place.
  a.Index = 4;
  a.Assign(&d);
  EXPECT_EQ(a.Index, 0);
  EXPECT_EQ(a.GetMaxY(), 3);

  TText t;
  t.SetMinX(0);
  t.SetMinY(0);
  t.SetMaxX(5);
  t.SetMaxY(2);
  t.Text = "x";
  t.FontStyle = fsBold | fsItalic;
  t.SetNextElement(new T2DCoordinate(100, 100));
  // The child at (100, 100) would stretch a plain rectangle, but the text overrides the update and
  // ignores it.
  t.UpdateByChildren();  // a text keeps its size
  EXPECT_EQ(t.GetMaxY(), 2);
  EXPECT_EQ(t.GetMaxX(), 5);
  std::unique_ptr<TElement> te(t.CreateEnvelope());
  auto* tt = dynamic_cast<TText*>(te.get());
  ASSERT_TRUE(tt);
  EXPECT_EQ(tt->FontStyle, fsBold | fsItalic);
  EXPECT_EQ(tt->GetMaxY(), 2);
}

TEST(RectEntity, SelectedElementReadsTheNameWhileTheElementLives) {
  TSelectedElement s;
  EXPECT_EQ(s.GetPropValue("SelectName"), "");
  auto* e = new TStringElement("vybraný", "");
  s.Select(e);
  EXPECT_EQ(s.GetSelectName(), "vybraný");
  // The selection does not keep its element alive. It has to notice the deletion, so that the name
  // reads as empty instead of going through a dangling pointer.
  delete e;
  EXPECT_EQ(s.GetSelectName(), "");
}

TEST(RectEntity, ClassesAreRegisteredInOrder) {
  RegisterFrameworkClasses();
  for (const char* name : {"T2DCoordinate", "T3DCoordinate", "TRectangle", "TDrawRectangle", "TText", "TRectEntity",
                           "TSelectedElement"})
    EXPECT_NE(FindElementClass(name), nullptr) << name;
  // The abstract base cannot be created by name, and the result is null.
  EXPECT_EQ(CreateElementByName("TCoordinate"), nullptr);
  const TClassInfo& info = TRectEntity::StaticClass();
  // The order is checked from Index onwards, so the properties inherited before it may change
  // freely. The listed ones have to follow without a gap.
  int first = info.IndexOfProp("Index");
  const char* order[] = {"Index", "MinX", "MinY", "MaxX", "MaxY", "IsValid", "Width", "Height", "CenterX",
                         "CenterY", "X", "Y", "RelRefX", "RelRefY", "DeltaRefX", "DeltaRefY", "AbsRefX",
                         "AbsRefY", "HorizAllign", "VertAllign", "RefPosition", "DeltaX", "DeltaY",
                         "UpdateNoReset", "UpdateByElement"};
  for (int i = 0; i < static_cast<int>(std::size(order)); ++i) EXPECT_EQ(info.Props[first + i].Name, order[i]);
}

TEST(RectEntity, GroupperGrowsPlacedGroupsAndTheirPlacedOwners) {
  RegisterFrameworkClasses();
  TOwnerEntity source;
  auto* top = new TRectEntity;  // the output, itself placed
  TGroupper g;
  auto* levels = new TOwnerEntity;
  // One level with the single property Name: elements with equal names fall into the same group.
  auto* level = new TPropertyList;
  level->SetNextName("Name");
  levels->SetNextElement(level);
  g.SetCriterion(levels);
  g.SetOwnerClass("TRectEntity");
  g.SetOutput(top);
  struct Item {
    const char* group;
    double x, y;
  };
  for (Item it : {Item{"A", 1, 1}, {"A", 3, 5}, {"B", -2, 0}}) {
    // Elements filed by name: placed points.
    auto* p = new TRectEntity;
    p->SetName(it.group);
    p->SetX(it.x);
    p->SetY(it.y);
    source.SetNextElement(p);
    // The groupper takes one input per run and adds it to the same output, so the groups build up
    // over the loop.
    g.SetInput(p);
    g.Execute();
  }
  ASSERT_EQ(top->GetCount(), 2);
  auto* a = dynamic_cast<TRectEntity*>(top->GetElement(0));
  ASSERT_TRUE(a);
  // Group A spans its two points, (1, 1) and (3, 5). The output is a placed element too, so it
  // also grows over B's point and starts at -2.
  EXPECT_EQ(a->GetMinX(), 1);
  EXPECT_EQ(a->GetMaxX(), 3);
  EXPECT_EQ(a->GetMaxY(), 5);
  EXPECT_EQ(top->GetMinX(), -2);
  EXPECT_EQ(top->GetMaxY(), 5);
  // The test created the output and deletes it itself; the points were also filed in source.
  delete top;
}
