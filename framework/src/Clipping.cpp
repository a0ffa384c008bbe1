/*
 * Clips segments, polylines and closed areas to a device rectangle whose y grows downwards.
 * ClipLine moves the outside ends of one segment to the border, guided by outcodes, and
 * ClipPolyline joins such segments into visible runs. For areas, TBorderBuffer projects an
 * entity's coordinates to pixels and its Clip passes them to TOrezavacPloch, which cuts the ring
 * by one side after another and hands back the points with their counts. The projection and
 * MinPointNo must be set before the entity for them to take part in building the points.
 */
#include "framework/Clipping.h"

#include <cmath>
#include <limits>
#include <utility>

#include "framework/Projection.h"
#include "rtl/Numbers.h"

namespace {

// Cohen-Sutherland needs at most four moves per end; more means the
// arithmetic no longer converges (values that are no numbers).
constexpr int kMaxClipSteps = 16;

int32_t RoundChecked(double value) {
  double r = std::nearbyint(value);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) throw EClipRange("Souřadnice mimo rozsah zařízení.");
  return static_cast<int32_t>(r);
}

}  // namespace

// The comparisons are strict, so a point on the border counts as inside. A corner region combines
// two bits, such as left and above.
int Outcode(const TRect& r, double x, double y) {
  int code = 0;
  if (x < r.Left) code = kOutLeft;
  else if (x > r.Right) code = kOutRight;
  if (y > r.Bottom) code |= kOutBelow;
  else if (y < r.Top) code |= kOutAbove;
  return code;
}

void TrivialTest(const TRect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool& inside, bool& needsClip) {
  int c1 = Outcode(r, x1, y1);
  int c2 = Outcode(r, x2, y2);
  inside = c1 == 0 && c2 == 0;
  // A shared bit means both ends lie beyond the same side, so the segment cannot be seen.
  // needsClip does not promise a visible part: in a rectangle from 0 to 100, the segment (-10, 5)
  // to (5, -10) sets it but misses the corner.
  needsClip = !inside && (c1 & c2) == 0;
}

void ClipLine(const TRect& r, double x1, double y1, double x2, double y2, bool& visible, int32_t& cx1,
              int32_t& cy1, int32_t& cx2, int32_t& cy2) {
  visible = false;
  // The ends are swapped while the outside one is moved; the results keep
  // the order in which the segment was given.
  bool swapped = false;
  for (int step = 0; step < kMaxClipSteps; ++step) {
    // The codes use rounded ends while the moves keep the fractions. An end at 100.4 thus counts
    // as inside a border at 100, and the loop does not chase fractions of a pixel.
    int c1 = Outcode(r, std::nearbyint(x1), std::nearbyint(y1));
    int c2 = Outcode(r, std::nearbyint(x2), std::nearbyint(y2));
    if (c1 == 0 && c2 == 0) {
      visible = true;
      break;
    }
    if (c1 & c2) break;
    // The moves below work on the first end only, so an inside first end changes places with the
    // outside one.
    if (c1 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(c1, c2);
      swapped = !swapped;
    }
    double dx = x2 - x1;
    if (dx != 0) {
      double m = (y2 - y1) / dx;
      if (c1 & kOutLeft) {
        // With Left = 0, the segment (-50, 0) to (50, 100) has m = 1, so its first end moves to
        // (0, 50).
        y1 += m * (r.Left - x1);
        x1 = r.Left;
      } else if (c1 & kOutRight) {
        y1 += m * (r.Right - x1);
        x1 = r.Right;
      } else if (c1 & kOutBelow) {
        // m is not zero for a horizontal segment here, because both its ends would share the below
        // or above bit and the loop would have stopped.
        x1 += (r.Bottom - y1) / m;
        y1 = r.Bottom;
      } else {
        x1 += (r.Top - y1) / m;
        y1 = r.Top;
      }
    } else if (c1 & kOutBelow) {
      y1 = r.Bottom;
    } else if (c1 & kOutAbove) {
      y1 = r.Top;
    } else {
      break;
    }
  }
  // The four results stay untouched for an invisible segment, so callers must test visible first.
  if (!visible) return;
  if (swapped) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // NaN passes Outcode as inside, and is stopped here with EClipRange.
  cx1 = RoundChecked(x1);
  cy1 = RoundChecked(y1);
  cx2 = RoundChecked(x2);
  cy2 = RoundChecked(y2);
}

// Returns one run for each unbroken visible stretch. In a rectangle from 0 to 100, the points
// (50,50), (150,50), (150,80), (50,80) give two runs: (50,50)-(100,50) and (100,80)-(50,80).
std::vector<std::vector<TPoint>> ClipPolyline(const TRect& r, const std::vector<TPoint>& points) {
  std::vector<std::vector<TPoint>> runs;
  std::vector<TPoint> run;
  auto flush = [&] {
    if (run.size() >= 2) runs.push_back(std::move(run));
    run.clear();
  };
  for (size_t i = 1; i < points.size(); ++i) {
    const TPoint& a = points[i - 1];
    const TPoint& b = points[i];
    bool visible = false;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    try {
      ClipLine(r, a.X, a.Y, b.X, b.Y, visible, x1, y1, x2, y2);
    } catch (const EClipRange&) {
      // ClipLine sets visible before it rounds, so the flag may be true when the exception
      // arrives.
      visible = false;
    }
    if (!visible) {
      flush();
      continue;
    }
    TPoint from{x1, y1}, to{x2, y2};
    // A start that differs from the last stored point means the line came back in from outside, so
    // a new run begins on the border.
    if (run.empty() || !(run.back() == from)) {
      flush();
      run.push_back(from);
    }
    run.push_back(to);
    // The segment leaves the rectangle: the run ends on the border.
    if (!(to == b)) flush();
  }
  flush();
  return runs;
}

// ---------------------------------------------------------------- TBorderBuffer

const TClassInfo& TBorderBuffer::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TBorderBuffer>("TBorderBuffer", &TRectangle::StaticClass(), "Clipping")
      .write("Projection", &TBorderBuffer::SetProjection)
      .write("RectEntity", &TBorderBuffer::SetRectEntity);
  return info;
}

void TBorderBuffer::Free() {
  points_.clear();
  points_.shrink_to_fit();
  BufferSize = 0;
  PointNo = 0;
}

// Hands the points over to the caller; Free then resets the counts, so they do not describe points
// that are gone.
std::vector<TPoint> TBorderBuffer::TakePoints() {
  std::vector<TPoint> points = std::move(points_);
  Free();
  return points;
}

void TBorderBuffer::SetClipRect(const TRect& r) {
  ClipLeft = r.Left;
  ClipTop = r.Top;
  ClipRight = r.Right;
  ClipBottom = r.Bottom;
}

void TBorderBuffer::SetRectEntity(TRectEntity* entity) {
  // The pointer is kept and read again by Clip, so the entity must outlive that call.
  entity_ = entity;
  Free();
  if (!entity || !projection_) return;
  // Computed in 64 bits so that a large count cannot overflow before it is compared with the
  // limit. An entity over the limit leaves the buffer empty.
  int64_t size = static_cast<int64_t>(entity->GetCount()) * kPointSize;
  if (size > kMaxBufferSize) return;
  points_.reserve(static_cast<size_t>(entity->GetCount()));
  for (TElement* child : entity->Items()) {
    auto* c = child ? child->As<T2DCoordinate>() : nullptr;
    if (!c) continue;
    TPoint p{projection_->ModelToPixX(c->GetX()), projection_->ModelToPixY(c->GetY())};
    // Drops neighbours that fall on the same pixel. Equal first and last points of a closed ring
    // remain, as they are not neighbours.
    if (!points_.empty() && points_.back() == p) continue;
    points_.push_back(p);
  }
  // Zero stands for the default of 3 points; a shape that shrinks to fewer pixels than the minimum
  // is dropped whole.
  int32_t minimum = MinPointNo == 0 ? 3 : MinPointNo;
  if (static_cast<int32_t>(points_.size()) < minimum) {
    Free();
    return;
  }
  BufferSize = static_cast<int32_t>(size);
  PointNo = static_cast<int32_t>(points_.size());
}

bool TBorderBuffer::EntityInsideClipBox() {
  return entity_ && entity_->IsInsideBox(GetMinX(), GetMinY(), GetMaxX(), GetMaxY());
}

void TBorderBuffer::Clip() {
  if (points_.empty() || EntityInsideClipBox()) return;
  // The points move into the clipper and come back through GetResult, so a failed clip leaves the
  // buffer empty with zero counts.
  TOrezavacPloch clipper(GetClipRect(), PointNo, BufferSize, std::move(points_));
  clipper.Clip();
  clipper.GetResult(points_, BufferSize, PointNo);
}

// ---------------------------------------------------------------- TOrezavacPloch

TOrezavacPloch::TOrezavacPloch(const TRect& clip, int32_t count, int32_t byteSize, std::vector<TPoint> points)
    : clip_(clip), input_(std::move(points)) {
  inputCount_ = count < 0 ? 0 : count;
  if (inputCount_ > static_cast<int32_t>(input_.size())) inputCount_ = static_cast<int32_t>(input_.size());
  input_.resize(static_cast<size_t>(inputCount_));
  if (input_.empty()) {
    failed_ = true;
    return;
  }
  // Marks the sides that some point lies beyond; Clip skips the others. Cutting adds points only
  // between existing ones, so no further side can become necessary later.
  for (const TPoint& p : input_) {
    if (p.X < clip.Left) sides_[kLeft] = true;
    if (p.Y < clip.Top) sides_[kTop] = true;
    if (p.X > clip.Right) sides_[kRight] = true;
    if (p.Y > clip.Bottom) sides_[kBottom] = true;
  }
}

bool TOrezavacPloch::Inside(Side side, const TPoint& p) const {
  switch (side) {
    case kLeft: return p.X >= clip_.Left;
    case kTop: return p.Y >= clip_.Top;
    case kRight: return p.X <= clip_.Right;
    case kBottom: return p.Y <= clip_.Bottom;
  }
  return false;
}

// The two points must lie on opposite sides of the border, which keeps the divisor from zero. With
// Right = 100, (50, 0) and (150, 100) give (100, 50).
TPoint TOrezavacPloch::Intersection(Side side, const TPoint& p, const TPoint& c) const {
  double px = p.X, py = p.Y, cx = c.X, cy = c.Y;
  if (side == kLeft || side == kRight) {
    double s = side == kLeft ? clip_.Left : clip_.Right;
    return {static_cast<int>(s), rtl::ClampedRound32((s - px) * (cy - py) / (cx - px) + py)};
  }
  double s = side == kTop ? clip_.Top : clip_.Bottom;
  return {rtl::ClampedRound32((s - py) * (cx - px) / (cy - py) + px), static_cast<int>(s)};
}

void TOrezavacPloch::Write(const TPoint& p) {
  if (failed_) return;
  // Exceeding the capacity fails the whole clip, and GetResult then returns no points instead of a
  // cut-off ring.
  if (static_cast<int32_t>(output_.size()) >= outputCapacity_) {
    failed_ = true;
    return;
  }
  output_.push_back(p);
}

// Starting with the last point as the previous one includes the edge that closes the ring. An edge
// coming in writes the crossing and its end, an edge going out only the crossing, so a point adds
// at most two.
void TOrezavacPloch::Pass(Side side) {
  TPoint prev = input_[static_cast<size_t>(inputCount_ - 1)];
  for (const TPoint& cur : input_) {
    if (Inside(side, cur)) {
      if (!Inside(side, prev)) Write(Intersection(side, prev, cur));
      Write(cur);
    } else if (Inside(side, prev)) {
      Write(Intersection(side, prev, cur));
    }
    if (failed_) return;
    prev = cur;
  }
}

// The cut may have removed the point that closed the ring, so the first one is repeated unless it
// already ends the list.
void TOrezavacPloch::CloseRing() {
  if (output_.size() > 2 && !(output_.front() == output_.back())) Write(output_.front());
}

// Makes the result of this side the input of the next, with room for two output points per input
// point.
void TOrezavacPloch::Swap() {
  input_ = std::move(output_);
  inputCount_ = static_cast<int32_t>(input_.size());
  output_ = {};
  outputCapacity_ = 2 * inputCount_;
  output_.reserve(static_cast<size_t>(outputCapacity_));
}

void TOrezavacPloch::Clip() {
  if (failed_) return;
  outputCapacity_ = 2 * inputCount_;
  output_.reserve(static_cast<size_t>(outputCapacity_));
  for (Side side : {kLeft, kTop, kRight, kBottom}) {
    if (!sides_[side]) continue;
    // Pass reads the last input point, so it must not run once a side has cut everything away.
    // That case is an empty result, not a failure.
    if (inputCount_ == 0) break;
    Pass(side);
    if (!failed_) CloseRing();
    if (failed_) break;
    Swap();
  }
  // The result is already in input_, where the last Swap put it, or the unchanged points if no
  // side was marked.
  output_ = {};
}

void TOrezavacPloch::GetResult(std::vector<TPoint>& points, int32_t& byteSize, int32_t& count) const {
  if (failed_) {
    points.clear();
    byteSize = 0;
    count = 0;
    return;
  }
  points = input_;
  count = inputCount_;
  byteSize = count * TBorderBuffer::kPointSize;
}
