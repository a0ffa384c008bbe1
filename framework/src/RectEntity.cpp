/*
 * Gives elements a geometry: coordinates, an upright box, and entities that own such a box, among
 * them drawn rectangles, texts and a selection. A box starts empty with its bounds swapped and
 * grows by points or other boxes, which is how an entity gathers the extent of its children.
 * Beside the box an entity keeps a reference point stored relative to it, and the setters differ
 * in whether the box or the point stays in place. Streams are written base class first, and a
 * loader must read the same fields in the same order.
 */
#include "framework/RectEntity.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "rtl/Text.h"

namespace {

// An empty box has its minimum at +1e30 and its maximum at -1e30. Any ordinary first point is then
// below the one and above the other, so it becomes both bounds without a special case.
constexpr double kEmpty = 1e30;
// Below this an extent counts as none when a relative position is derived from it.
constexpr double kNoExtent = 1e-20;

}  // namespace

// ---------------------------------------------------------------- coordinates

const TClassInfo& TCoordinate::StaticClass() {
  // The description is built on the first call, and asking for the base's StaticClass() in the
  // arguments makes the base description exist first, whatever the order of calls.
  static const TClassInfo info = rtl::ClassBuilder<TCoordinate>("TCoordinate", &TElement::StaticClass(), "G_Rect")
      .noConstructor()
      .prop("X", &TCoordinate::GetX, &TCoordinate::SetX)
      .prop("Y", &TCoordinate::GetY, &TCoordinate::SetY);
  return info;
}

// Creates the copy through the runtime class, so a derived coordinate keeps its type; null if that
// class yields no TCoordinate.
TCoordinate* TCoordinate::Clone() {
  auto* copy = dynamic_cast<TCoordinate*>(ClassType().Create());
  if (!copy) return nullptr;
  copy->SetX(GetX());
  copy->SetY(GetY());
  copy->SetZ(GetZ());
  copy->CS = CS;
  return copy;
}

void TCoordinate::GetBounds(TBoxRecord& box) {
  box.MinX = box.MaxX = GetX();
  box.MinY = box.MaxY = GetY();
}

TElement* TCoordinate::CreateEnvelope() {
  TElement* env = TElement::CreateEnvelope();
  if (auto* c = dynamic_cast<TCoordinate*>(env)) {
    c->SetX(GetX());
    c->SetY(GetY());
    c->SetZ(GetZ());
  }
  return env;
}

void TCoordinate::SaveToWriter(TWriter& writer) {
  TElement::SaveToWriter(writer);
  writer.WriteInteger(CS);
}

// Mirrors SaveToWriter: base part, then CS cut to one byte. The derived classes append their
// values after this, so a field added here shifts all that follows in the stream.
void TCoordinate::LoadFromReader(TReader& reader, TEntity* loaded) {
  TElement::LoadFromReader(reader, loaded);
  CS = static_cast<uint8_t>(reader.ReadInteger());
}

const TClassInfo& T2DCoordinate::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<T2DCoordinate>("T2DCoordinate", &TCoordinate::StaticClass(), "G_Rect");
  return info;
}

void T2DCoordinate::SaveToWriter(TWriter& writer) {
  TCoordinate::SaveToWriter(writer);
  writer.WriteRawDouble(x_);
  writer.WriteRawDouble(y_);
}

void T2DCoordinate::LoadFromReader(TReader& reader, TEntity* loaded) {
  TCoordinate::LoadFromReader(reader, loaded);
  x_ = reader.ReadRawDouble();
  y_ = reader.ReadRawDouble();
}

const TClassInfo& T3DCoordinate::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<T3DCoordinate>("T3DCoordinate", &T2DCoordinate::StaticClass(), "G_Rect")
      .prop("Z", &T3DCoordinate::GetZ, &T3DCoordinate::SetZ);
  return info;
}

void T3DCoordinate::SaveToWriter(TWriter& writer) {
  T2DCoordinate::SaveToWriter(writer);
  writer.WriteFloat(z_);
}

void T3DCoordinate::LoadFromReader(TReader& reader, TEntity* loaded) {
  T2DCoordinate::LoadFromReader(reader, loaded);
  z_ = reader.ReadFloat();
}

// ---------------------------------------------------------------- TRectangle

const TClassInfo& TRectangle::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRectangle>("TRectangle", &TElement::StaticClass(), "G_Rect")
      .prop("MinX", &TRectangle::GetMinX, &TRectangle::SetMinX)
      .prop("MinY", &TRectangle::GetMinY, &TRectangle::SetMinY)
      .prop("MaxX", &TRectangle::GetMaxX, &TRectangle::SetMaxX)
      .prop("MaxY", &TRectangle::GetMaxY, &TRectangle::SetMaxY)
      .prop("Height", &TRectangle::GetHeight, &TRectangle::SetHeight)
      .prop("Width", &TRectangle::GetWidth, &TRectangle::SetWidth);
  return info;
}

TRectangle::TRectangle() {
  min_ = new T2DCoordinate;
  max_ = new T2DCoordinate;
  Reset();
}

TRectangle::~TRectangle() {
  delete min_;
  delete max_;
}

T2DCoordinate* TRectangle::Min() {
  if (!min_) min_ = new T2DCoordinate(kEmpty, kEmpty);
  return min_;
}

T2DCoordinate* TRectangle::Max() {
  if (!max_) max_ = new T2DCoordinate(-kEmpty, -kEmpty);
  return max_;
}

void TRectangle::Reset() {
  Min()->SetX(kEmpty);
  Min()->SetY(kEmpty);
  Max()->SetX(-kEmpty);
  Max()->SetY(-kEmpty);
}

// A single point, with minimum equal to maximum, is valid. The strict comparison with kEmpty
// rejects an axis that was never set, and NaN fails the comparisons as well.
bool TRectangle::IsValid() {
  double minX = GetMinX(), minY = GetMinY(), maxX = GetMaxX(), maxY = GetMaxY();
  return minX <= maxX && minY <= maxY && std::abs(minX) < kEmpty && std::abs(minY) < kEmpty &&
         std::abs(maxX) < kEmpty && std::abs(maxY) < kEmpty;
}

// Half the extent is added to the minimum, so 2 and 8 give 5. For an empty box the two large
// bounds cancel and the centre is 0.
void TRectangle::GetCenter(double& x, double& y) {
  x = (GetMaxX() - GetMinX()) / 2 + GetMinX();
  y = (GetMaxY() - GetMinY()) / 2 + GetMinY();
}

// The tests are not chained with else, because the first point in an empty box must set both the
// minimum and the maximum of an axis.
void TRectangle::GrowToPoint(double x, double y) {
  if (x < GetMinX()) SetMinX(x);
  if (x > GetMaxX()) SetMaxX(x);
  if (y < GetMinY()) SetMinY(y);
  if (y > GetMaxY()) SetMaxY(y);
}

// An empty box must be skipped: its corner at +1e30 would otherwise become the maximum here and
// the box could not shrink back by growing.
void TRectangle::GrowToRectangle(TRectangle* other) {
  if (!other || !other->IsValid()) return;
  GrowToPoint(other->GetMinX(), other->GetMinY());
  GrowToPoint(other->GetMaxX(), other->GetMaxY());
}

void TRectangle::Offset(double dx, double dy) {
  SetMinX(GetMinX() + dx);
  SetMaxX(GetMaxX() + dx);
  SetMinY(GetMinY() + dy);
  SetMaxY(GetMaxY() + dy);
}

TBoxRecord TRectangle::GetInflatedBox() {
  return {GetMinX() - 10, GetMinY() - 10, GetMaxX() + 10, GetMaxY() + 10};
}

TRectangle* TRectangle::Clone() {
  auto* copy = dynamic_cast<TRectangle*>(ClassType().Create());
  if (copy) copy->Assign(this);
  return copy;
}

void TRectangle::Assign(TElement* source) {
  auto* other = dynamic_cast<TRectangle*>(source);
  if (!other) return;
  SetMinX(other->GetMinX());
  SetMinY(other->GetMinY());
  SetMaxX(other->GetMaxX());
  SetMaxY(other->GetMaxY());
}

int32_t TRectangle::GetSize() { return TElement::GetSize() + Min()->GetSize() + Max()->GetSize(); }

TElement* TRectangle::CreateEnvelope() { return Clone(); }

void TRectangle::SaveToWriter(TWriter& writer) {
  TElement::SaveToWriter(writer);
  writer.WriteFloat(GetMinX());
  writer.WriteFloat(GetMinY());
  writer.WriteFloat(GetMaxX());
  writer.WriteFloat(GetMaxY());
}

void TRectangle::LoadFromReader(TReader& reader, TEntity* loaded) {
  TElement::LoadFromReader(reader, loaded);
  SetMinX(reader.ReadFloat());
  SetMinY(reader.ReadFloat());
  SetMaxX(reader.ReadFloat());
  SetMaxY(reader.ReadFloat());
}

// ---------------------------------------------------------------- TRectEntity

const TClassInfo& TRectEntity::StaticClass() {
  // Positions that follow from other values are marked as not stored; the minimum, the size and
  // AbsRefX/AbsRefY stay stored. The AbsRef setters divide by the current size, so they give the
  // intended point only once the minimum and the size are set.
  static const TClassInfo info = rtl::ClassBuilder<TRectEntity>("TRectEntity", &TOwnerEntity::StaticClass(), "G_Rect")
      .field("Index", &TRectEntity::Index)
      .prop("MinX", &TRectEntity::GetMinX, &TRectEntity::SetMinX)
      .prop("MinY", &TRectEntity::GetMinY, &TRectEntity::SetMinY)
      .prop("MaxX", &TRectEntity::GetMaxX, &TRectEntity::SetMaxX).stored(false)
      .prop("MaxY", &TRectEntity::GetMaxY, &TRectEntity::SetMaxY).stored(false)
      .read("IsValid", &TRectEntity::IsValid).stored(false)
      .prop("Width", &TRectEntity::GetWidth, &TRectEntity::SetWidth)
      .prop("Height", &TRectEntity::GetHeight, &TRectEntity::SetHeight)
      .read("CenterX", &TRectEntity::GetCenterX).stored(false)
      .read("CenterY", &TRectEntity::GetCenterY).stored(false)
      .prop("X", &TRectEntity::GetX, &TRectEntity::SetX).stored(false)
      .prop("Y", &TRectEntity::GetY, &TRectEntity::SetY).stored(false)
      .prop("RelRefX", &TRectEntity::GetRelRefX, &TRectEntity::SetRelRefX).stored(false)
      .prop("RelRefY", &TRectEntity::GetRelRefY, &TRectEntity::SetRelRefY).stored(false)
      .prop("DeltaRefX", &TRectEntity::GetDeltaRefX, &TRectEntity::SetDeltaRefX).stored(false)
      .prop("DeltaRefY", &TRectEntity::GetDeltaRefY, &TRectEntity::SetDeltaRefY).stored(false)
      .prop("AbsRefX", &TRectEntity::GetAbsRefX, &TRectEntity::SetAbsRefX)
      .prop("AbsRefY", &TRectEntity::GetAbsRefY, &TRectEntity::SetAbsRefY)
      .prop("HorizAllign", &TRectEntity::GetHorizAllign, &TRectEntity::SetHorizAllign).stored(false)
      .prop("VertAllign", &TRectEntity::GetVertAllign, &TRectEntity::SetVertAllign).stored(false)
      .prop("RefPosition", &TRectEntity::GetRefPosition, &TRectEntity::SetRefPosition).stored(false)
      .write("DeltaX", &TRectEntity::SetDeltaX).stored(false)
      .write("DeltaY", &TRectEntity::SetDeltaY).stored(false)
      .write("UpdateNoReset", &TRectEntity::SetUpdateNoReset).stored(false)
      .write("UpdateByElement", &TRectEntity::SetUpdateByElement).stored(false);
  return info;
}

TRectEntity::~TRectEntity() {
  // The children go first, as with every entity; the box and the reference
  // point are the entity's own and go last.
  FreeAll();
  delete rectangle_;
  delete reference_;
}

TRectangle* TRectEntity::GetRectangle() {
  if (!rectangle_) rectangle_ = new TRectangle;
  return rectangle_;
}

// Takes ownership and deletes the former box, so pointers got earlier from GetRectangle become
// invalid. Passing the box already held must do nothing, or it would be deleted while still in
// use. After null, GetRectangle creates a new empty box.
void TRectEntity::SetRectangle(TRectangle* rectangle) {
  if (rectangle == rectangle_) return;
  delete rectangle_;
  rectangle_ = rectangle;
}

// Holds the reference point as a share of the box: 0 is the minimum side, 0.5 the middle and 1 the
// maximum side. It starts at the minimum corner.
T2DCoordinate* TRectEntity::GetRefCoordinate() {
  if (!reference_) reference_ = new T2DCoordinate(0, 0);
  return reference_;
}

void TRectEntity::SetRefCoordinate(T2DCoordinate* coordinate) {
  if (coordinate == reference_) return;
  delete reference_;
  reference_ = coordinate;
}

void TRectEntity::SetMinX(double value) { GetRectangle()->SetMinX(value); }
void TRectEntity::SetMinY(double value) { GetRectangle()->SetMinY(value); }

// A width of zero is replaced by a tiny one, so that code dividing by it has a usable divisor.
// Code that needs the true width asks the rectangle itself.
double TRectEntity::GetWidth() {
  double w = GetRectangle()->GetWidth();
  return w == 0 ? 0.00001 : w;
}

double TRectEntity::GetHeight() {
  double h = GetRectangle()->GetHeight();
  return h == 0 ? 0.00001 : h;
}

// The absolute reference must be read before the width changes and is then set again, which
// recomputes the share. With the minimum at 0 and the reference at 5, going from width 10 to 20
// changes the share from 0.5 to 0.25.
void TRectEntity::SetWidth(double value) {
  double x = GetAbsRefX();
  GetRectangle()->SetWidth(value);
  SetAbsRefX(x);
}

void TRectEntity::SetHeight(double value) {
  double y = GetAbsRefY();
  GetRectangle()->SetHeight(value);
  SetAbsRefY(y);
}

double TRectEntity::GetCenterX() {
  double x, y;
  GetRectangle()->GetCenter(x, y);
  return x;
}

double TRectEntity::GetCenterY() {
  double x, y;
  GetRectangle()->GetCenter(x, y);
  return y;
}

double TRectEntity::GetX() { return GetMinX() + GetRelRefX() * GetWidth(); }
double TRectEntity::GetY() { return GetMinY() + GetRelRefY() * GetHeight(); }

// Moves the box so that its reference point lands on the value. While the box is not valid, the
// axis collapses to that value instead: SetX(3) and then SetY(4) on an empty box give the single
// point (3, 4).
void TRectEntity::SetX(double value) {
  TRectangle* r = GetRectangle();
  if (r->IsValid()) {
    r->Offset(value - GetX(), 0);
  } else {
    r->SetMinX(value);
    r->SetMaxX(value);
  }
}

void TRectEntity::SetY(double value) {
  TRectangle* r = GetRectangle();
  if (r->IsValid()) {
    r->Offset(0, value - GetY());
  } else {
    r->SetMinY(value);
    r->SetMaxY(value);
  }
}

// Changes the share but keeps the reference point where it is, so the box moves. For a box from 0
// to 10, going from 0 to 0.5 changes the offset from 0 to 5; the shift of -5 gives a box from -5
// to 5, with the point still at 0.
void TRectEntity::SetRelRefX(double value) {
  if (value == GetRelRefX()) return;
  double old = GetDeltaRefX();
  GetRefCoordinate()->SetX(value);
  ShiftAroundReference(old - GetDeltaRefX(), 0);
}

void TRectEntity::SetRelRefY(double value) {
  if (value == GetRelRefY()) return;
  double old = GetDeltaRefY();
  GetRefCoordinate()->SetY(value);
  ShiftAroundReference(0, old - GetDeltaRefY());
}

void TRectEntity::SetRelRef(double x, double y) {
  if (x == GetRelRefX() && y == GetRelRefY()) return;
  double oldX = GetDeltaRefX(), oldY = GetDeltaRefY();
  GetRefCoordinate()->SetX(x);
  GetRefCoordinate()->SetY(y);
  ShiftAroundReference(oldX - GetDeltaRefX(), oldY - GetDeltaRefY());
}

namespace {

// Judges one axis alone, so an axis already placed can be shifted while the other is still empty;
// IsValid would refuse both.
bool AxisHasExtent(double min, double max) { return min <= max && std::abs(min) < kEmpty && std::abs(max) < kEmpty; }

}  // namespace

void TRectEntity::ShiftAroundReference(double dx, double dy) {
  // An axis not placed yet stays empty: shifting its empty bounds would leave
  // one of them stuck far out, and the first point grown into it would no
  // longer become the box.
  TRectangle* r = GetRectangle();
  if (!AxisHasExtent(r->GetMinX(), r->GetMaxX())) dx = 0;
  if (!AxisHasExtent(r->GetMinY(), r->GetMaxY())) dy = 0;
  r->Offset(dx, dy);
}

// Takes the distance from the minimum side: 10 in a width of 40 is a share of 0.25. Setting it
// through SetRelRefX moves the box, not the point.
void TRectEntity::SetDeltaRefX(double value) {
  double w = GetWidth();
  SetRelRefX(value == 0 || w < kNoExtent ? 0 : value / w);
}

void TRectEntity::SetDeltaRefY(double value) {
  double h = GetHeight();
  SetRelRefY(value == 0 || h < kNoExtent ? 0 : value / h);
}

// Writes the share directly, so here the box stays and the point moves. With the minimum at 100
// and a width of 40, the value 110 gives 0.25; a negative or vanishing width gives 0.
void TRectEntity::SetAbsRefX(double value) {
  double w = GetWidth();
  GetRefCoordinate()->SetX(w < kNoExtent ? 0 : (value - GetMinX()) / w);
}

void TRectEntity::SetAbsRefY(double value) {
  double h = GetHeight();
  GetRefCoordinate()->SetY(h < kNoExtent ? 0 : (value - GetMinY()) / h);
}

// Exact comparison works because 0, 0.5 and 1 have exact binary forms. Any other share reads as
// OTHER, a word the setter ignores.
std::string TRectEntity::GetHorizAllign() {
  double r = GetRelRefX();
  if (r == 0) return "LEFT";
  if (r == 0.5) return "CENTER";
  if (r == 1) return "RIGHT";
  return "OTHER";
}

void TRectEntity::SetHorizAllign(const std::string& value) {
  std::string word = rtl::AnsiUpperCase(value);
  if (word == "LEFT") SetRelRefX(0);
  else if (word == "CENTER") SetRelRefX(0.5);
  else if (word == "RIGHT") SetRelRefX(1);
}

// The minimum side is DOWN, so Y grows upwards.
std::string TRectEntity::GetVertAllign() {
  double r = GetRelRefY();
  if (r == 0) return "DOWN";
  if (r == 0.5) return "CENTER";
  if (r == 1) return "TOP";
  return "OTHER";
}

void TRectEntity::SetVertAllign(const std::string& value) {
  std::string word = rtl::AnsiUpperCase(value);
  if (word == "DOWN") SetRelRefY(0);
  else if (word == "CENTER") SetRelRefY(0.5);
  else if (word == "TOP") SetRelRefY(1);
}

namespace {

// The relative position of the reference point for RefPosition 1..9: -1 for none.
int Step(double relative) {
  if (relative == 0) return 0;
  if (relative == 0.5) return 1;
  if (relative == 1) return 2;
  return -1;
}

}  // namespace

// Numbers the nine places column by column from the left and from the bottom up: 1 is bottom left,
// 3 top left, 5 the centre and 9 top right. 0 means the point is on none of them.
int32_t TRectEntity::GetRefPosition() {
  int x = Step(GetRelRefX()), y = Step(GetRelRefY());
  if (x < 0 || y < 0) return 0;
  return x * 3 + y + 1;
}

// Undoes the numbering above: for 8, 7 / 3 is 2 and 7 % 3 is 1, so the shares are 1 and 0.5. The
// range check keeps both indexes inside kSteps.
void TRectEntity::SetRefPosition(int32_t value) {
  if (value < 1 || value > 9) return;
  static constexpr double kSteps[] = {0, 0.5, 1};
  SetRelRef(kSteps[(value - 1) / 3], kSteps[(value - 1) % 3]);
}

void TRectEntity::SetUpdateNoReset(bool value) {
  if (value) UpdateByChildren();
  else GetRectangle()->Reset();
}

// Only coordinates and box entities have an extent to add; other elements leave the box unchanged,
// as does an entity whose own box is empty.
void TRectEntity::GrowBy(TElement* element) {
  if (!element) return;
  if (auto* c = element->As<TCoordinate>()) {
    GetRectangle()->GrowToPoint(c->GetX(), c->GetY());
  } else if (auto* e = element->As<TRectEntity>()) {
    GetRectangle()->GrowToRectangle(e->GetRectangle());
  }
}

void TRectEntity::AddAndGrow(TElement* element) {
  GrowBy(element);
  SetNextElement(element);
}

// Only enlarges the present box, using the children's boxes as they stand without recalculating
// them. It loops over a copy in case the list of children changes meanwhile.
void TRectEntity::UpdateByChildren() {
  for (TElement* child : std::vector<TElement*>(Items())) GrowBy(child);
}

// The reset lets the box shrink after children were moved or removed. Nested entities must be
// recalculated first, since their present boxes are what is gathered.
void TRectEntity::Recalculate() {
  GetRectangle()->Reset();
  UpdateByChildren();
}

// Boxes that only touch at an edge count as intersecting, since the comparisons include equality.
bool TRectEntity::IntersectsBox(double minX, double minY, double maxX, double maxY) {
  TRectangle* r = GetRectangle();
  return r->GetMaxX() >= minX && r->GetMinX() <= maxX && r->GetMaxY() >= minY && r->GetMinY() <= maxY;
}

bool TRectEntity::IsInsideBox(double minX, double minY, double maxX, double maxY) {
  TRectangle* r = GetRectangle();
  return r->GetMinX() >= minX && r->GetMaxX() <= maxX && r->GetMinY() >= minY && r->GetMaxY() <= maxY;
}

bool TRectEntity::ContainsBox(double minX, double minY, double maxX, double maxY) {
  TRectangle* r = GetRectangle();
  return minX >= r->GetMinX() && maxX <= r->GetMaxX() && minY >= r->GetMinY() && maxY <= r->GetMaxY();
}

// Points on the border belong to the box. The third argument has no effect here.
bool TRectEntity::ContainsPoint(double x, double y, double) {
  TRectangle* r = GetRectangle();
  return x >= r->GetMinX() && x <= r->GetMaxX() && y >= r->GetMinY() && y <= r->GetMaxY();
}

bool TRectEntity::ContainsCoordinate(TCoordinate* coordinate, double tolerance) {
  return coordinate && ContainsPoint(coordinate->GetX(), coordinate->GetY(), tolerance);
}

// Copies Index and the box, but neither the children nor the reference point. The box is cloned
// because SetRectangle takes ownership of what it is given.
void TRectEntity::Assign(TElement* source) {
  auto* other = dynamic_cast<TRectEntity*>(source);
  if (!other || other == this) return;
  Index = other->Index;
  SetRectangle(other->GetRectangle()->Clone());
}

int32_t TRectEntity::GetSize() {
  return TOwnerEntity::GetSize() + GetRectangle()->GetSize() + GetRefCoordinate()->GetSize();
}

TElement* TRectEntity::CreateEnvelope() {
  TElement* env = TOwnerEntity::CreateEnvelope();
  if (auto* e = dynamic_cast<TRectEntity*>(env)) e->GetRectangle()->Assign(GetRectangle());
  return env;
}

// Writes the four bounds after the base part; the reference point is not written here.
void TRectEntity::SaveToWriter(TWriter& writer) {
  TOwnerEntity::SaveToWriter(writer);
  TRectangle* r = GetRectangle();
  writer.WriteFloat(r->GetMinX());
  writer.WriteFloat(r->GetMinY());
  writer.WriteFloat(r->GetMaxX());
  writer.WriteFloat(r->GetMaxY());
}

void TRectEntity::LoadFromReader(TReader& reader, TEntity* loaded) {
  TOwnerEntity::LoadFromReader(reader, loaded);
  TRectangle* r = GetRectangle();
  r->SetMinX(reader.ReadFloat());
  r->SetMinY(reader.ReadFloat());
  r->SetMaxX(reader.ReadFloat());
  r->SetMaxY(reader.ReadFloat());
}

// ---------------------------------------------------------------- TDrawRectangle, TText

const TClassInfo& TDrawRectangle::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TDrawRectangle>("TDrawRectangle", &TRectEntity::StaticClass(), "G_Rect")
      .field("PenColor", &TDrawRectangle::PenColor)
      .field("PenStyle", &TDrawRectangle::PenStyle)
      .field("PenWidth", &TDrawRectangle::PenWidth)
      .field("BrushColor", &TDrawRectangle::BrushColor)
      .field("BrushStyle", &TDrawRectangle::BrushStyle);
  return info;
}

TElement* TDrawRectangle::CreateEnvelope() {
  TElement* env = TRectEntity::CreateEnvelope();
  if (auto* d = dynamic_cast<TDrawRectangle*>(env)) {
    d->PenColor = PenColor;
    d->PenStyle = PenStyle;
    d->PenWidth = PenWidth;
    d->BrushColor = BrushColor;
    d->BrushStyle = BrushStyle;
  }
  return env;
}

const TClassInfo& TText::StaticClass() {
  // The setter keeps only the low four bits of the mask, so 26 (binary 11010) is stored as 10
  // (binary 01010).
  static const TClassInfo info = rtl::ClassBuilder<TText>("TText", &TRectEntity::StaticClass(), "G_Rect")
      .field("Text", &TText::Text)
      .field("Orientation", &TText::Orientation)
      .field("Color", &TText::Color)
      .field("FontName", &TText::FontName)
      .propT<rtl::SetMask>(
          "FontStyle", [](TText& t) { return rtl::SetMask{t.FontStyle}; },
          [](TText& t, rtl::SetMask v) { t.FontStyle = static_cast<TFontStyles>(v.Bits & 0x0F); })
      .field("Charset", &TText::Charset);
  return info;
}

void TText::UpdateByChildren() { SetHeight(GetRectangle()->GetMaxY() - GetRectangle()->GetMinY()); }

TElement* TText::CreateEnvelope() {
  TElement* env = TRectEntity::CreateEnvelope();
  if (auto* t = dynamic_cast<TText*>(env)) {
    t->Text = Text;
    t->FontName = FontName;
    t->FontStyle = FontStyle;
    t->Charset = Charset;
    t->Color = Color;
    t->Orientation = Orientation;
    // Takes the height from the rectangle, because the entity's own GetHeight would turn zero into
    // 0.00001.
    t->SetHeight(GetRectangle()->GetHeight());
  }
  return env;
}

void TText::SaveToWriter(TWriter& writer) {
  TRectEntity::SaveToWriter(writer);
  writer.WriteString(Text);
  writer.WriteFloat(Orientation);
  writer.WriteFloat(GetRectangle()->GetHeight());
}

void TText::LoadFromReader(TReader& reader, TEntity* loaded) {
  TRectEntity::LoadFromReader(reader, loaded);
  Text = reader.ReadString();
  Orientation = reader.ReadFloat();
  // Comes after the base class has loaded the box, because SetHeight works on those bounds and
  // recomputes the vertical reference share from them.
  SetHeight(reader.ReadFloat());
}

// ---------------------------------------------------------------- TSelectedElement

const TClassInfo& TSelectedElement::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TSelectedElement>("TSelectedElement", &TRectEntity::StaticClass(), "G_Rect")
          .read("SelectName", &TSelectedElement::GetSelectName).stored(false);
  return info;
}

// The selection is held as a reference number, not as a pointer, so an element deleted meanwhile
// is found as null instead of being a dangling address.
TElement* TSelectedElement::Selected() const { return dynamic_cast<TElement*>(TObject::FromRefNumber(selectedRef_)); }

void TSelectedElement::Select(TElement* element) { selectedRef_ = element ? element->RefNumber() : 0; }

std::string TSelectedElement::GetSelectName() {
  try {
    if (TElement* e = Selected()) return e->GetName();
  } catch (const std::exception&) {
    // a name that cannot be read is no name
  }
  return {};
}

// Makes the classes of this group known to the element registry. TCoordinate, described without a
// constructor, is not among them.
void RegisterRectEntityClasses() {
  for (const TClassInfo* c :
       {&T2DCoordinate::StaticClass(), &T3DCoordinate::StaticClass(), &TRectangle::StaticClass(),
        &TDrawRectangle::StaticClass(), &TText::StaticClass(), &TRectEntity::StaticClass(),
        &TSelectedElement::StaticClass()})
    RegisterElementClass(*c);
}
