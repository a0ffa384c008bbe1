#pragma once
// Cutting lines and areas to a clip rectangle in device pixels (X to the
// right, Y downwards, the rectangle's borders inside).
//
// Lines go through a Cohen-Sutherland clipper in doubles; the coordinates of
// a placed entity become a pixel point buffer (TBorderBuffer) that a
// Sutherland-Hodgman clipper (TOrezavacPloch) cuts as a ring. Open polylines
// are cut segment by segment (ClipPolyline), so that no part of the border is
// drawn where the line runs outside.
#include <cstdint>
#include <vector>

#include "framework/RectEntity.h"
#include "print/Types.h"
#include "rtl/Exception.h"

class TPageProjection;

// A clipped coordinate beyond the 32-bit range.
class EClipRange : public Exception {
 public:
  using Exception::Exception;
};

// Bits of the outcode of a point against a rectangle.
enum : int { kOutLeft = 1, kOutRight = 2, kOutBelow = 4, kOutAbove = 8 };

// 1 left of the rectangle, else 2 right of it; plus 4 below it, else 8 above
// it; 0 inside, borders included.
int Outcode(const TRect& r, double x, double y);
// Inside: both ends inside. NeedsClip: the outcodes share no bit. Both false:
// the segment lies wholly outside.
void TrivialTest(const TRect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool& inside, bool& needsClip);
// Cohen-Sutherland on one segment; the results are rounded halves to even.
// EClipRange when a result does not fit 32 bits.
void ClipLine(const TRect& r, double x1, double y1, double x2, double y2, bool& visible, int32_t& cx1,
              int32_t& cy1, int32_t& cx2, int32_t& cy2);
// The visible runs of an open polyline, each of at least two points, in order.
std::vector<std::vector<TPoint>> ClipPolyline(const TRect& r, const std::vector<TPoint>& points);

// The pixel points of one placed entity. The inherited bounds are the model
// box of the clip area.
class TBorderBuffer : public TRectangle {
  SX_CLASS(TBorderBuffer)
 public:
  // Buffers larger than this (312,500 points) are not made.
  static constexpr int32_t kMaxBufferSize = 2500000;
  static constexpr int32_t kPointSize = 8;

  int32_t BufferSize = 0;  // bytes
  int32_t PointNo = 0;     // points stored
  int32_t MinPointNo = 0;  // fewer points give an empty buffer; 0 counts as 3
  int32_t ClipLeft = 0;
  int32_t ClipTop = 0;
  int32_t ClipRight = 0;
  int32_t ClipBottom = 0;

  void SetProjection(TPageProjection* projection) { projection_ = projection; }
  // Converts the entity's T2DCoordinate children into pixels; a point equal to
  // the one stored before it is not stored again.
  void SetRectEntity(TRectEntity* entity);
  void SetClipRect(const TRect& r);
  TRect GetClipRect() const { return {ClipLeft, ClipTop, ClipRight, ClipBottom}; }
  // The entity's box lies inside the model clip box: nothing to cut.
  bool EntityInsideClipBox();
  // Cuts the buffer as a ring to the clip rectangle.
  void Clip();
  const std::vector<TPoint>& Points() const { return points_; }
  // Hands the points over, leaving the buffer empty.
  std::vector<TPoint> TakePoints();

 private:
  void Free();
  TPageProjection* projection_ = nullptr;  // not owned
  TRectEntity* entity_ = nullptr;          // not owned
  std::vector<TPoint> points_;
};

// The area clipper (Sutherland-Hodgman over the sides that the input crosses,
// in the order left, top, right, bottom).
class TOrezavacPloch {
 public:
  // Takes the points over; no points mark the clipper as failed.
  TOrezavacPloch(const TRect& clip, int32_t count, int32_t byteSize, std::vector<TPoint> points);
  void Clip();
  // A copy of the result; nothing after a failure.
  void GetResult(std::vector<TPoint>& points, int32_t& byteSize, int32_t& count) const;
  bool Failed() const { return failed_; }

 private:
  enum Side { kLeft, kTop, kRight, kBottom };
  bool Inside(Side side, const TPoint& p) const;
  TPoint Intersection(Side side, const TPoint& p, const TPoint& c) const;
  void Write(const TPoint& p);
  void Pass(Side side);
  void CloseRing();
  void Swap();

  TRect clip_;
  bool sides_[4] = {false, false, false, false};
  std::vector<TPoint> input_;
  int32_t inputCount_ = 0;
  std::vector<TPoint> output_;
  int32_t outputCapacity_ = 0;
  bool failed_ = false;
};
