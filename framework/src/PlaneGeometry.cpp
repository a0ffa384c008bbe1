#include "framework/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/Geometry.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSegmentBoxMargin = 0.0001;
constexpr double kOnLine = 1e-9;
constexpr double kHorizontal = 1e-20;
constexpr double kSteepest = 1e17;
constexpr double kFarthest = 1e20;

double SnapToGrid(double value, double grid) { return std::nearbyint(value / grid) * grid; }

// Lies V between A and B, both included?
bool Between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double DirectionAngle(double dx, double dy) {
  double angle;
  if (dx == 0) angle = dy > 0 ? kPi / 2 : dy < 0 ? -kPi / 2 : 0;
  else angle = std::atan(dy / dx);
  angle += dx >= 0 ? 2 * kPi : kPi;
  if (angle > 2 * kPi) angle -= 2 * kPi;
  return angle;
}

bool IsNearPoint(double x, double y, double px, double py, double tolerance) {
  return std::abs(x - px) <= tolerance && std::abs(y - py) <= tolerance && Distance(x, y, px, py) <= tolerance;
}

void PointAlong(double& x, double& y, double x1, double y1, double x2, double y2, double distance, double grid) {
  double length = Distance(x1, y1, x2, y2);
  if (length == 0 || length <= distance) {
    x = x2;
    y = y2;
  } else {
    x = x1 + (x2 - x1) * distance / length;
    y = y1 + (y2 - y1) * distance / length;
  }
  if (grid != 0) {
    x = SnapToGrid(x, grid);
    y = SnapToGrid(y, grid);
  }
}

bool IsInSegmentBox(double x, double y, double x1, double y1, double x2, double y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  return x >= x1 - kSegmentBoxMargin && x <= x2 + kSegmentBoxMargin && y >= y1 - kSegmentBoxMargin &&
         y <= y2 + kSegmentBoxMargin;
}

bool IsOnSegment(double x, double y, double x1, double y1, double x2, double y2) {
  if (!IsInSegmentBox(x, y, x1, y1, x2, y2)) return false;
  if (std::abs(x2 - x1) < kOnLine) return std::abs(x - x1) < kOnLine;
  return std::abs((y - y1) - (y2 - y1) * (x - x1) / (x2 - x1)) < kOnLine;
}

void PerpendicularFoot(double x1, double y1, double x2, double y2, double x, double y, double& footX, double& footY) {
  if (std::abs(x2 - x1) < kOnLine) {
    footX = x1;
    footY = y;
  } else if (std::abs(y2 - y1) < kOnLine) {
    footX = x;
    footY = y1;
  } else {
    double k = (y2 - y1) / (x2 - x1);
    double m = -1 / k;
    footX = (y1 - y + m * x - k * x1) / (m - k);
    footY = (x1 - x - k * y + m * y1) / (m - k);
  }
}

bool SegmentHit(double x, double y, double x1, double y1, double x2, double y2, double& dist) {
  double fx, fy;
  PerpendicularFoot(x1, y1, x2, y2, x, y, fx, fy);
  dist = Distance(x, y, fx, fy);
  return IsInSegmentBox(fx, fy, x1, y1, x2, y2);
}

void LineIntersection(double x1a, double y1a, double x1b, double y1b, double x2a, double y2a, double x2b,
                      double y2b, double& x, double& y, bool& none, bool& onFirst, bool& onSecond) {
  // Relative to the first point: the first line passes through the origin.
  const double ox = x1a, oy = y1a;
  x1b -= ox;
  y1b -= oy;
  x2a -= ox;
  y2a -= oy;
  x2b -= ox;
  y2b -= oy;
  x = y = 0;
  none = false;
  onFirst = onSecond = false;

  // Each line as X = k * Y + q.
  const bool flat1 = std::abs(y1b) <= kHorizontal;
  const bool flat2 = std::abs(y2b - y2a) <= kHorizontal;
  const double k1 = flat1 ? 0 : x1b / y1b, q1 = 0;
  const double k2 = flat2 ? 0 : (x2b - x2a) / (y2b - y2a);
  const double q2 = flat2 ? 0 : x2a - k2 * y2a;

  if (flat1 && flat2) {
    none = true;
  } else if (flat1) {
    y = 0;
    x = q2;
  } else if (flat2) {
    y = y2a;
    x = k1 * y;
  } else {
    const double d = k1 - k2;
    const double limit = std::abs(d) * kFarthest;
    if (std::abs(d) > kSteepest || !(std::abs(q2 - q1) < limit) || !(std::abs(k1 * q2 - k2 * q1) < limit)) {
      none = true;
    } else {
      y = (q2 - q1) / d;
      x = (k1 * q2 - k2 * q1) / d;
    }
  }
  if (none) return;
  onFirst = flat1 ? Between(x, 0, x1b) : Between(y, 0, y1b);
  onSecond = flat2 ? Between(x, x2a, x2b) : Between(y, y2a, y2b);
  x += ox;
  y += oy;
}

bool PointInPolygon(TPolyElement* area, double x, double y) {
  if (!area || area->GetCount() < 3) return false;
  struct P {
    double x, y;
  };
  std::vector<P> ring;
  for (int i = 0, n = area->GetCoordsCount(); i < n; ++i)
    if (T2DCoordinate* c = area->GetCoord(i)) ring.push_back({c->GetX(), c->GetY()});
  const int n = static_cast<int>(ring.size());
  if (n < 3) return false;

  int crossings = 0;
  for (int i = 0; i < n; ++i) {
    const P& a = ring[i];
    const P& b = ring[(i + 1) % n];
    if (IsOnSegment(x, y, a.x, a.y, b.x, b.y)) return false;
    if (std::max(a.x, b.x) < x) continue;                         // wholly left
    if (std::min(a.y, b.y) > y || std::max(a.y, b.y) < y) continue;  // wholly above or below
    // An edge that ends on the ray is left to the vertex rule below.
    if (a.y == y || b.y == y) continue;
    double ix, iy;
    bool none, onEdge, onRay;
    LineIntersection(a.x, a.y, b.x, b.y, x, y, kFarthest, y, ix, iy, none, onEdge, onRay);
    if (!none && onEdge && onRay) ++crossings;
  }

  // Vertices on the ray, one at a time or in runs joined by horizontal edges:
  // a crossing when the boundary arrives from one side and leaves to the other.
  auto side = [&](int i) { return ring[i].y > y ? 1 : ring[i].y < y ? -1 : 0; };
  int start = -1;
  for (int i = 0; i < n && start < 0; ++i)
    if (side(i) != 0) start = i;
  if (start < 0) return false;  // the whole ring lies on the line of the ray
  int arriving = side(start);
  for (int step = 1; step <= n;) {
    int i = (start + step) % n;
    if (side(i) != 0) {
      arriving = side(i);
      ++step;
      continue;
    }
    // A run of vertices on the line: all on the ray or all left of the point,
    // as the point lies on none of the edges between them.
    bool onRay = ring[i].x > x;
    int j = step;
    while (side((start + j) % n) == 0) ++j;
    int leaving = side((start + j) % n);
    if (onRay && leaving != arriving) ++crossings;
    arriving = leaving;
    step = j + 1;
  }
  return crossings % 2 == 1;
}
