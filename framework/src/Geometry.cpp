/*
 * Holds the drawing's shapes: points, texts, polylines, areas with holes, and composites built
 * from them, with their hit tests, lengths and areas. A simple polyline or area keeps its
 * coordinates as child elements, and the measuring code walks those children in order. The two
 * chained shapes keep polylines as children instead, and a TLineChain stores one direction bit for
 * each child position, so adding, inserting or removing a line has to move the bits in step. A hit
 * test starts at FindAt, which gives the shape itself for a simple shape and the part that was hit
 * for a composite. An insert message reaches a shape through HandleMessage and its
 * HandleInsertMessage.
 */
#include "framework/Geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "framework/Message.h"
#include "framework/NerionClasses.h"
#include "framework/PlaneGeometry.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"

// ---------------------------------------------------------------- TGeometry

const TClassInfo& TGeometry::StaticClass() {
  // The info is built once, on the first call. Asking for the parent's StaticClass() here makes
  // the parent's info exist before this one refers to it.
  static const TClassInfo info = rtl::ClassBuilder<TGeometry>("TGeometry", &TRectEntity::StaticClass(), "G_Geometry")
      .field("Angle", &TGeometry::Angle)
      .field("GIndex", &TGeometry::GIndex)
      .prop("IsDone", &TGeometry::GetIsDone, &TGeometry::SetIsDone).stored(false);
  return info;
}

// A shape that takes no insertions leaves handled as it found it, so the message still counts as
// unanswered.
void TGeometry::HandleInsertMessage(TNerionMessage&, bool&) {}

// A simple shape answers with itself. The composites override this to name the part under the
// point.
TGeometry* TGeometry::FindAt(double x, double y, double tolerance) {
  return ContainsPoint(x, y, tolerance) ? this : nullptr;
}

// The comparison is strict, so a tolerance of 0 rejects even an exact hit. A negative tolerance
// counts by its magnitude.
bool TGeometry::ContainsPoint(double x, double y, double tolerance) {
  return Distance(x, y, GetX(), GetY()) < std::abs(tolerance);
}

// The base class has the first say. The insert step runs only while the message is still
// unhandled, so one message is not acted on twice.
void TGeometry::HandleMessage(TNerionMessage& message, bool& handled) {
  TRectEntity::HandleMessage(message, handled);
  if (!handled && message.Message == kInsertGeometryMessage) HandleInsertMessage(message, handled);
}

const TClassInfo& TGeometryString::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TGeometryString>("TGeometryString", &TGeometry::StaticClass(), "G_Geometry");
  return info;
}

// Takes whatever element the message carries as the next child, with no check of its class.
// Without data the message stays unhandled.
void TGeometryString::HandleInsertMessage(TNerionMessage& message, bool& handled) {
  if (!message.Data) return;
  SetNextElement(message.Data);
  handled = true;
}

const TClassInfo& TPointString::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPointString>("TPointString", &TGeometryString::StaticClass(), "G_Geometry");
  return info;
}

const TClassInfo& TTextString::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TTextString>("TTextString", &TGeometryString::StaticClass(), "G_Geometry");
  return info;
}

const TClassInfo& TPolyLineString::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPolyLineString>("TPolyLineString", &TGeometryString::StaticClass(), "G_Geometry");
  return info;
}

const TClassInfo& TAreaString::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TAreaString>("TAreaString", &TGeometryString::StaticClass(), "G_Geometry");
  return info;
}

// ---------------------------------------------------------------- TPointElement, TTextElement

const TClassInfo& TPointElement::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPointElement>("TPointElement", &TGeometry::StaticClass(), "G_Geometry");
  return info;
}

// A point has no extent, so the maximum follows the minimum and the rectangle stays collapsed to
// one place.
void TPointElement::SetMinX(double value) {
  TRectEntity::SetMinX(value);
  SetMaxX(value);
}

void TPointElement::SetMinY(double value) {
  TRectEntity::SetMinY(value);
  SetMaxY(value);
}

const TClassInfo& TTextElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTextElement>("TTextElement", &TGeometry::StaticClass(), "G_Geometry")
      .field("Text", &TTextElement::Text);
  return info;
}

// Goes past TGeometry's distance test to the rectangle test, so a text can be hit anywhere on its
// box and not just near its position.
bool TTextElement::ContainsPoint(double x, double y, double tolerance) {
  return TRectEntity::ContainsPoint(x, y, tolerance);
}

// ---------------------------------------------------------------- TPolyElement

const TClassInfo& TPolyElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPolyElement>("TPolyElement", &TGeometry::StaticClass(), "G_Geometry")
      .read("CoordsCount", &TPolyElement::GetCoordsCount).stored(false)
      .read("Length", &TPolyElement::GetLengthProp).stored(false)
      .read("LastLength", &TPolyElement::GetLastLength).stored(false)
      .read("Area", &TPolyElement::GetAreaProp).stored(false)
      .write("RecalculateLabelProps", &TPolyElement::SetRecalculateLabelProps).stored(false);
  return info;
}

int32_t TPolyElement::GetCoordsCount() { return GetCount(); }

// The count covers children of every class, so an index within range can still give nullptr when
// that child is no coordinate. Callers have to check the result.
T2DCoordinate* TPolyElement::GetCoord(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  TElement* e = Items()[index];
  return e ? e->As<T2DCoordinate>() : nullptr;
}

// Adds the distances between neighbours; (0,0), (3,4), (3,10) gives 5 + 6 = 11. The side from the
// last coordinate back to the first is not counted. A child that is no coordinate resets prev, so
// neither segment beside it is added.
double TPolyElement::GetLength() {
  double length = 0;
  T2DCoordinate* prev = nullptr;
  for (int i = 0, n = GetCoordsCount(); i < n; ++i) {
    T2DCoordinate* c = GetCoord(i);
    if (prev && c) length += Distance(prev->GetX(), prev->GetY(), c->GetX(), c->GetY());
    prev = c;
  }
  return length;
}

double TPolyElement::GetLastLength() {
  int n = GetCoordsCount();
  // One coordinate makes no segment, and n - 2 would be negative.
  if (n < 2) return 0;
  T2DCoordinate* a = GetCoord(n - 2);
  T2DCoordinate* b = GetCoord(n - 1);
  return a && b ? Distance(a->GetX(), a->GetY(), b->GetX(), b->GetY()) : 0;
}

// Signed area of the ring: each side adds the trapezoid between itself and the x axis. For (0,0),
// (0,2), (3,2), (3,0) the sides add 0, 3 * 4 / 2 = 6, 0 and 0, so the result is 6; the same ring
// run the other way gives -6. Callers that need a size have to take the magnitude.
double TPolyElement::RingArea() {
  int n = GetCoordsCount();
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    T2DCoordinate* a = GetCoord(i);
    // The remainder leads the last coordinate back to the first, which closes the ring. With no
    // coordinates the loop body does not run, so there is no division by zero.
    T2DCoordinate* b = GetCoord((i + 1) % n);
    if (!a || !b) {
      rtl::ShowMessage("GetCalculatedArea Error");
      return sum;
    }
    sum += (b->GetX() - a->GetX()) * (b->GetY() + a->GetY()) / 2;
  }
  return sum;
}

double TPolyElement::GetArea() { return RingArea(); }

// Hands over the source's own elements and not clones; with forward false they go in from last to
// first.
void TPolyElement::AddCoords(TEntity* source, bool forward) {
  if (!source) return;
  // The pointers are copied first, so the walk stays valid if SetNextElement changes the source's
  // list.
  std::vector<TElement*> items(source->Items());
  if (forward) {
    for (TElement* e : items) SetNextElement(e);
  } else {
    for (auto it = items.rbegin(); it != items.rend(); ++it) SetNextElement(*it);
  }
}

// Backward, index 0 of four coordinates is number 3. An index outside the range stays outside when
// mirrored (-1 becomes 4), so it gives nullptr in both directions.
T2DCoordinate* TPolyElement::GetDirectedCoord(int index, bool forward) {
  return GetCoord(forward ? index : GetCoordsCount() - 1 - index);
}

void TPolyElement::GetDirectedXY(int index, bool forward, double& x, double& y) {
  if (T2DCoordinate* c = GetDirectedCoord(index, forward)) {
    x = c->GetX();
    y = c->GetY();
  } else {
    x = y = 0;
  }
}

// Finds the place that lies distance along the line, and the angle for a label there. With
// segments of 3 and 5 and a distance of 4, the first is passed (3 is not more than 4) and the
// place is 1 into the second.
void TPolyElement::GetPointAtDistance(double distance, double& x, double& y, double& angle) {
  x = y = angle = 0;
  int n = GetCoordsCount();
  if (n == 0) return;
  double walked = 0;
  for (int i = 0; i + 1 < n; ++i) {
    T2DCoordinate* a = GetCoord(i);
    T2DCoordinate* b = GetCoord(i + 1);
    if (!a || !b) continue;
    double segment = Distance(a->GetX(), a->GetY(), b->GetX(), b->GetY());
    // The comparison is strict, so a distance that ends exactly on a joint belongs to the
    // following segment and takes its angle.
    if (walked + segment > distance) {
      PointAlong(x, y, a->GetX(), a->GetY(), b->GetX(), b->GetY(), distance - walked, 0);
      // The angle is the segment's direction plus a quarter turn.
      angle = DirectionAngle(b->GetX() - a->GetX(), b->GetY() - a->GetY()) + std::numbers::pi / 2;
      return;
    }
    walked += segment;
  }
  // Reached when the distance is the full length or more: the last coordinate is the answer, and
  // the angle stays 0.
  if (T2DCoordinate* last = GetCoord(n - 1)) {
    x = last->GetX();
    y = last->GetY();
  }
}

// Assigning the property is the trigger and the value is ignored. The reference point moves to
// half the length, and Angle takes the angle found there.
void TPolyElement::SetRecalculateLabelProps(bool) {
  double x, y, angle;
  GetPointAtDistance(GetLength() / 2, x, y, angle);
  SetAbsRefX(x);
  SetAbsRefY(y);
  Angle = angle;
}

// ---------------------------------------------------------------- TPolyLineElement

const TClassInfo& TPolyLineElement::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPolyLineElement>("TPolyLineElement", &TPolyElement::StaticClass(), "G_Geometry");
  return info;
}

// Tries the coordinates first and the segments after them. The first pass also lets a line with a
// single coordinate be hit, as it has no segment to test.
bool TPolyLineElement::ContainsPoint(double x, double y, double tolerance) {
  int n = GetCoordsCount();
  for (int i = 0; i < n; ++i)
    if (T2DCoordinate* c = GetCoord(i); c && IsNearPoint(x, y, c->GetX(), c->GetY(), tolerance)) return true;
  for (int i = 0; i + 1 < n; ++i) {
    T2DCoordinate* a = GetCoord(i);
    T2DCoordinate* b = GetCoord(i + 1);
    if (!a || !b) continue;
    double dist;
    // dist is uninitialised until SegmentHit has succeeded, so the two conditions must keep this
    // order.
    if (SegmentHit(x, y, a->GetX(), a->GetY(), b->GetX(), b->GetY(), dist) && dist < tolerance) return true;
  }
  return false;
}

// Compares the extents of each segment with the box, and touching edges count. A slanted segment
// therefore matches wherever its own rectangle meets the box: (0,0)-(10,10) matches a box from
// (8,1) to (9,2).
bool TPolyLineElement::IntersectsBox(double minX, double minY, double maxX, double maxY) {
  int n = GetCoordsCount();
  for (int i = 0; i + 1 < n; ++i) {
    T2DCoordinate* a = GetCoord(i);
    T2DCoordinate* b = GetCoord(i + 1);
    if (!a || !b) continue;
    if (std::max(a->GetX(), b->GetX()) >= minX && std::min(a->GetX(), b->GetX()) <= maxX &&
        std::max(a->GetY(), b->GetY()) >= minY && std::min(a->GetY(), b->GetY()) <= maxY)
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- TLineChain

bool TLineChain::Flag(int index) const {
  if (index < 0) return false;
  // The flags are packed eight to a byte, lowest bit first: index 10 is bit 2 of byte 1. An index
  // beyond the stored bytes reads as false, so backward lines at the end need no storage.
  size_t byte = static_cast<size_t>(index) / 8;
  return byte < flags_.size() && (static_cast<unsigned char>(flags_[byte]) >> (index % 8) & 1) != 0;
}

void TLineChain::SetFlag(int index, bool forward) {
  if (index < 0) return;
  size_t byte = static_cast<size_t>(index) / 8;
  // New bytes start at zero, so positions skipped by the growth read as backward.
  if (byte >= flags_.size()) flags_.resize(byte + 1, '\0');
  auto bits = static_cast<unsigned char>(flags_[byte]);
  unsigned char bit = static_cast<unsigned char>(1u << (index % 8));
  flags_[byte] = static_cast<char>(forward ? bits | bit : bits & ~bit);
}

// Opens a cleared place at index: flags 1, 0, 1 with index 1 become 1, 0, 0, 1.
void TLineChain::ShiftUp(int index) {
  if (index < 0) return;
  int top = static_cast<int>(flags_.size()) * 8;
  // Runs from the top down so that each flag is read before it is overwritten. Starting at top,
  // one past the last stored bit, keeps the highest flag from being lost.
  for (int i = top; i > index; --i) SetFlag(i, Flag(i - 1));
  SetFlag(index, false);
  // A byte that the shift has opened and left clear adds nothing.
  while (!flags_.empty() && flags_.back() == '\0' && static_cast<int>(flags_.size()) * 8 > top) flags_.pop_back();
}

// Closes the place at index: flags 1, 0, 1 with index 0 become 0, 1, 0. It runs upward so that
// each flag is read before it is replaced.
void TLineChain::ShiftDown(int index) {
  if (index < 0) return;
  int top = static_cast<int>(flags_.size()) * 8;
  for (int i = index; i + 1 < top; ++i) SetFlag(i, Flag(i + 1));
  // Nothing moves into the highest bit, so it is cleared; otherwise the last flag would stand
  // twice.
  if (top > index) SetFlag(top - 1, false);
}

std::string TLineChain::GetHex() const {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : flags_) {
    auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// Reads the digits in pairs, and a single digit left at the end is ignored. The result is built
// apart, so flags_ keeps its old value if a conversion throws.
void TLineChain::SetHex(const std::string& hex) {
  std::string flags;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    flags += static_cast<char>(rtl::StrToInt("$" + hex.substr(i, 2)));
  }
  flags_ = flags;
}

// Each line counts one coordinate less than it has, because its last one is the first of the next
// line. A closed ring of lines with 4 and 3 coordinates has 3 + 2 = 5. An empty line counts 0 and
// not -1.
int32_t TLineChain::CoordsCount(TEntity& chain) const {
  int32_t count = 0;
  for (TElement* e : chain.Items())
    if (auto* line = e ? e->As<TPolyLineElement>() : nullptr) count += std::max(0, line->GetCoordsCount() - 1);
  return count;
}

// Turns an index in the whole chain into a line and an index within it, by the same counting as
// CoordsCount. With lines of 4 and 3 coordinates, index 4 passes the first line's 3 and becomes
// index 1 of the second.
T2DCoordinate* TLineChain::Coord(TEntity& chain, int index) const {
  if (index < 0) return nullptr;
  const auto& items = chain.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* line = items[i] ? items[i]->As<TPolyLineElement>() : nullptr;
    if (!line) continue;
    int part = std::max(0, line->GetCoordsCount() - 1);
    // The flag goes by the position among all children, so a child that is no polyline is skipped
    // here but still uses up a flag.
    if (index < part) return line->GetDirectedCoord(index, Flag(static_cast<int>(i)));
    index -= part;
  }
  return nullptr;
}

void TLineChain::AddLine(TRectEntity& chain, TEntity* line, bool forward) {
  if (!line) return;
  chain.AddAndGrow(line);
  // The count is taken after the line was added, so this is the new line's own position.
  SetFlag(chain.GetCount() - 1, forward);
}

// An index equal to the count appends. The flags must shift before the new one is written, or the
// new line's direction would overwrite its neighbour's.
void TLineChain::InsertLine(TEntity& chain, int index, TEntity* line, bool forward) {
  if (!line || index < 0 || index > chain.GetCount()) return;
  chain.InsertElement(index, line);
  ShiftUp(index);
  SetFlag(index, forward);
}

// Puts the line in Data beside the line that sent the message. When either is no polyline, or the
// sender is not in this chain, the message stays unhandled.
void TLineChain::HandleInsert(TEntity& chain, TNerionMessage& message, bool& handled) {
  auto* sender = message.Sender ? message.Sender->As<TPolyLineElement>() : nullptr;
  auto* line = message.Data ? message.Data->As<TPolyLineElement>() : nullptr;
  if (!sender || !line) return;
  int at = chain.IndexOf(sender);
  if (at < 0) return;
  bool forward = Flag(at);
  // The new line takes the sender's direction, or the opposite one when the sender's Angle is not
  // 0.
  bool flag = sender->Angle != 0 ? !forward : forward;
  // A forward sender gets the line before it and a backward one after it, so in both cases the new
  // line lies at the sender's own first coordinate. A backward sender at position 2 puts it at
  // position 3.
  InsertLine(chain, forward ? at : at + 1, line, flag);
  handled = true;
}

// Must run while the element is still a child, since its position tells which flag to drop.
void TLineChain::Removing(TEntity& chain, TElement* element) {
  int at = element ? chain.IndexOf(element) : -1;
  if (at >= 0) ShiftDown(at);
}

// ---------------------------------------------------------------- TMultiPolyLineElement

const TClassInfo& TMultiPolyLineElement::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TMultiPolyLineElement>("TMultiPolyLineElement", &TPolyLineElement::StaticClass(), "G_Geometry")
          .prop("LinesOriginesHex", &TMultiPolyLineElement::GetLinesOriginesHex,
                &TMultiPolyLineElement::SetLinesOriginesHex);
  return info;
}

double TMultiPolyLineElement::GetLength() {
  double length = 0;
  for (TElement* e : Items())
    if (auto* p = e ? e->As<TPolyElement>() : nullptr) length += p->GetLength();
  return length;
}

void TMultiPolyLineElement::HandleInsertMessage(TNerionMessage& message, bool& handled) {
  chain_.HandleInsert(*this, message, handled);
}

bool TMultiPolyLineElement::ContainsPoint(double x, double y, double tolerance) {
  for (TElement* e : std::vector<TElement*>(Items()))
    if (auto* g = e ? e->As<TGeometry>() : nullptr; g && g->ContainsPoint(x, y, tolerance)) return true;
  return false;
}

// Gives the part that was hit, not the chain. Where parts overlap, the first in child order wins.
TGeometry* TMultiPolyLineElement::FindAt(double x, double y, double tolerance) {
  for (TElement* e : std::vector<TElement*>(Items()))
    if (auto* p = e ? e->As<TPolyElement>() : nullptr)
      if (TGeometry* found = p->FindAt(x, y, tolerance)) return found;
  return nullptr;
}

void TMultiPolyLineElement::SetElementToRemove(TElement* element) {
  // This comes before the base call because the element's position is needed to close the gap in
  // the flags.
  chain_.Removing(*this, element);
  TPolyLineElement::SetElementToRemove(element);
}

// ---------------------------------------------------------------- TAreaElement

const TClassInfo& TAreaElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TAreaElement>("TAreaElement", &TPolyElement::StaticClass(), "G_Geometry")
      .prop("Holes", &TAreaElement::GetHoles, &TAreaElement::SetHoles)
      .field("IsHole", &TAreaElement::IsHole)
      .read("SavedArea", &TAreaElement::GetSavedArea).stored(false)
      .propT<double>(
          "FixedArea", [](TAreaElement& a) { return a.GetFixedArea(); },
          [](TAreaElement& a, double v) { a.FixedArea = v; })
      .propT<uint8_t>(
          "FixedAreaIndex", [](TAreaElement& a) { return static_cast<uint8_t>(a.GetFixedAreaIndex()); },
          [](TAreaElement& a, uint8_t v) { a.FixedAreaIndex = v; })
      .read("HoleOwnerArea", &TAreaElement::GetHoleOwnerArea).stored(false)
      .read("WholeArea", &TAreaElement::GetWholeArea).stored(false)
      .read("SameFAI", &TAreaElement::GetSameFAIProp).stored(false);
  return info;
}

TAreaElement::~TAreaElement() {
  // The area owns its holes. The member is cleared before the delete, so code that runs during the
  // destruction finds no holes.
  TRectEntity* holes = holes_;
  holes_ = nullptr;
  delete holes;
}

// Takes ownership and deletes the holes held before, but not when the same object is assigned
// again. Null leaves the area without holes.
void TAreaElement::SetHoles(TRectEntity* holes) {
  if (holes != holes_) {
    delete holes_;
    holes_ = holes;
  }
  if (auto* h = holes_ ? holes_->As<THolesEntity>() : nullptr) h->SetOwnerArea(this);
}

// Climbs from a hole to the THolesEntity above it and asks that for the area. An area not flagged
// as a hole has no such owner.
TAreaElement* TAreaElement::GetHoleOwnerArea() {
  if (!IsHole) return nullptr;
  auto* holes = dynamic_cast<THolesEntity*>(FindOwnerByClass(THolesEntity::StaticClass()));
  return holes ? holes->GetOwnerArea() : nullptr;
}

// Area of the ring without regard to holes, also kept in savedArea_. The check of the first
// coordinate gives 0 for an empty ring.
double TAreaElement::GetWholeArea() {
  savedArea_ = GetCoord(0) ? RingArea() : 0;
  return savedArea_;
}

double TAreaElement::GetArea() {
  // The holes take from the ring's magnitude whichever way the ring runs.
  double whole = GetWholeArea();
  double holes = 0;
  if (holes_)
    for (TElement* e : std::vector<TElement*>(holes_->Items()))
      if (auto* hole = e ? e->As<TAreaElement>() : nullptr) holes += std::abs(hole->GetWholeArea());
  // The sign of the ring is kept: a ring of -100 with holes of 20 and -10 gives -(100 - 30) = -70.
  return whole < 0 ? -(-whole - holes) : whole - holes;
}

// The holder is made with the first hole, so an area without holes carries none.
void TAreaElement::AddHole(TAreaElement* hole) {
  if (!hole) return;
  if (!holes_) {
    auto* holes = new THolesEntity;
    holes->SetOwnerArea(this);
    holes_ = holes;
  }
  holes_->AddAndGrow(hole);
  hole->IsHole = true;
}

TAreaElement* TAreaElement::HoleAt(double x, double y) {
  if (!holes_) return nullptr;
  for (TElement* e : std::vector<TElement*>(holes_->Items())) {
    auto* hole = e ? e->As<TAreaElement>() : nullptr;
    // The rectangle test is the cheap one and goes first. It names TRectEntity because the area's
    // own ContainsPoint would also look at holes within the hole.
    if (hole && hole->TRectEntity::ContainsPoint(x, y, 0) && hole->ContainsXY(x, y)) return hole;
  }
  return nullptr;
}

// Looks at the ring alone; ContainsXYWithHoles is the one that leaves the holes out.
bool TAreaElement::ContainsXY(double x, double y) { return PointInPolygon(this, x, y); }

bool TAreaElement::ContainsXYWithHoles(double x, double y) { return ContainsXY(x, y) && !HoleAt(x, y); }

bool TAreaElement::ContainsPoint(double x, double y, double tolerance) {
  // The tolerance widens only the box test. The ring and the holes are tested with the exact
  // point.
  return ContainsBox(x - tolerance, y - tolerance, x + tolerance, y + tolerance) && ContainsXYWithHoles(x, y);
}

void TAreaElement::Mark() {
  TPolyElement::Mark();
  // The holes hang on holes_, apart from the coordinates, so they are marked separately.
  if (holes_) {
    holes_->Mark();
    holes_->ID = -2;
  }
}

// ---------------------------------------------------------------- TMultiAreaElement

const TClassInfo& TMultiAreaElement::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TMultiAreaElement>("TMultiAreaElement", &TAreaElement::StaticClass(), "G_Geometry");
  return info;
}

double TMultiAreaElement::GetArea() {
  double sum = 0;
  for (TElement* e : std::vector<TElement*>(Items()))
    if (auto* p = e ? e->As<TPolyElement>() : nullptr) sum += p->GetArea();
  return sum;
}

double TMultiAreaElement::GetFixedArea() {
  double sum = 0;
  for (TElement* e : Items())
    if (auto* a = e ? e->As<TAreaElement>() : nullptr) sum += a->GetFixedArea();
  return sum;
}

// The first child speaks for all of them; GetSameFAI tells whether the others agree. Empty gives
// 0.
int32_t TMultiAreaElement::GetFixedAreaIndex() {
  if (GetCount() == 0) return 0;
  auto* first = Items()[0] ? Items()[0]->As<TAreaElement>() : nullptr;
  return first ? first->GetFixedAreaIndex() : 0;
}

// An area without parts counts as uniform, and children that are no areas are passed over.
bool TMultiAreaElement::GetSameFAI() {
  int32_t first = GetFixedAreaIndex();
  for (TElement* e : Items())
    if (auto* a = e ? e->As<TAreaElement>() : nullptr; a && a->GetFixedAreaIndex() != first) return false;
  return true;
}

bool TMultiAreaElement::ContainsPoint(double x, double y, double tolerance) {
  // A cheap test of the whole box spares the walk through the parts.
  if (!ContainsBox(x - tolerance, y - tolerance, x + tolerance, y + tolerance)) return false;
  for (TElement* e : std::vector<TElement*>(Items()))
    if (auto* g = e ? e->As<TGeometry>() : nullptr; g && g->ContainsPoint(x, y, tolerance)) return true;
  return false;
}

TGeometry* TMultiAreaElement::FindAt(double x, double y, double tolerance) {
  for (TElement* e : std::vector<TElement*>(Items()))
    if (auto* g = e ? e->As<TGeometry>() : nullptr)
      if (TGeometry* found = g->FindAt(x, y, tolerance)) return found;
  return nullptr;
}

// ---------------------------------------------------------------- TPolyLineAreaElement

const TClassInfo& TPolyLineAreaElement::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPolyLineAreaElement>("TPolyLineAreaElement", &TAreaElement::StaticClass(), "G_Geometry")
          .prop("LinesOriginesHex", &TPolyLineAreaElement::GetLinesOriginesHex,
                &TPolyLineAreaElement::SetLinesOriginesHex);
  return info;
}

// Joins the lines into one plain ring of cloned coordinates, and the caller owns the result. Lines
// with 4 and 3 coordinates give 4 + 2 = 6.
TAreaElement* TPolyLineAreaElement::ToAreaElement() {
  auto* area = new TAreaElement;
  bool first = true;
  const auto& items = Items();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* line = items[i] ? items[i]->As<TPolyLineElement>() : nullptr;
    if (!line) continue;
    bool forward = chain_.Flag(static_cast<int>(i));
    // Every line after the first starts where the one before ended.
    for (int j = first ? 0 : 1, n = line->GetCoordsCount(); j < n; ++j)
      if (T2DCoordinate* c = line->GetDirectedCoord(j, forward)) area->SetNextElement(c->Clone());
    first = false;
  }
  // The rectangle and the reference coordinate are cloned too, so the new area can be deleted
  // without touching this one. Both have to exist at this point.
  area->SetRectangle(GetRectangle()->Clone());
  area->SetRefCoordinate(static_cast<T2DCoordinate*>(GetRefCoordinate()->Clone()));
  return area;
}

// Adds the fixed values and the holes to the plain ring. Only holes that are themselves made of
// lines are converted, and holes inside a hole are not followed.
TAreaElement* TPolyLineAreaElement::ToAreaWithHoles() {
  TAreaElement* area = ToAreaElement();
  area->FixedArea = FixedArea;
  area->FixedAreaIndex = FixedAreaIndex;
  if (TRectEntity* holes = GetHoles())
    for (TElement* e : std::vector<TElement*>(holes->Items()))
      if (auto* hole = e ? e->As<TPolyLineAreaElement>() : nullptr) area->AddHole(hole->ToAreaElement());
  return area;
}

void TPolyLineAreaElement::HandleInsertMessage(TNerionMessage& message, bool& handled) {
  chain_.HandleInsert(*this, message, handled);
}

// The children here are lines and not coordinates, so the polygon test runs on a temporary plain
// area. Every call clones all the coordinates, which makes it a costly test.
bool TPolyLineAreaElement::ContainsXY(double x, double y) {
  std::unique_ptr<TAreaElement> area(ToAreaWithHoles());
  return area->ContainsXY(x, y);
}

void TPolyLineAreaElement::SetElementToRemove(TElement* element) {
  // As with the polyline chain, the flags close up while the element's position can still be
  // found.
  chain_.Removing(*this, element);
  TAreaElement::SetElementToRemove(element);
}

// ---------------------------------------------------------------- THolesEntity

const TClassInfo& THolesEntity::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<THolesEntity>("THolesEntity", &TRectEntity::StaticClass(), "G_Geometry")
      .read("OwnerArea", &THolesEntity::GetOwnerArea).stored(false);
  return info;
}

// The area is kept by reference number and not owned. The result is nullptr when the number leads
// to no area.
TAreaElement* THolesEntity::GetOwnerArea() const {
  return dynamic_cast<TAreaElement*>(TObject::FromRefNumber(ownerAreaRef_));
}

void THolesEntity::SetOwnerArea(TAreaElement* area) { ownerAreaRef_ = area ? area->RefNumber() : 0; }

void RegisterGeometryClasses() {
  // The list holds addresses of function-local statics, which live until the program ends, so the
  // registry may keep them.
  for (const TClassInfo* c :
       {&TGeometry::StaticClass(), &TPointElement::StaticClass(), &TTextElement::StaticClass(),
        &TPolyElement::StaticClass(), &TPolyLineElement::StaticClass(), &TMultiPolyLineElement::StaticClass(),
        &TAreaElement::StaticClass(), &TMultiAreaElement::StaticClass(), &TPolyLineAreaElement::StaticClass(),
        &THolesEntity::StaticClass(), &TPointString::StaticClass(), &TTextString::StaticClass(),
        &TPolyLineString::StaticClass(), &TAreaString::StaticClass()})
    RegisterElementClass(*c);
}
