#pragma once
// Plane routines shared by the geometry elements, the clipping and the
// devices. Model units (metres, Y up), doubles throughout; the tolerances are
// part of the contract: segments are widened by 0.0001 for box tests, points
// lie on a line within 1e-9.
class TPolyElement;

double Distance(double x1, double y1, double x2, double y2);
// The polar angle of the vector in radians, in (0, 2*pi]; the zero vector gives 2*pi.
double DirectionAngle(double dx, double dy);
// Within Tolerance on each axis and by distance.
bool IsNearPoint(double x, double y, double px, double py, double tolerance);
// The point at Distance from (X1, Y1) towards (X2, Y2); the end point when the
// segment is no longer than Distance. A non-zero Grid rounds both results to
// its nearest multiple.
void PointAlong(double& x, double& y, double x1, double y1, double x2, double y2, double distance, double grid);
// The point lies in the segment's bounding box widened by 0.0001.
bool IsInSegmentBox(double x, double y, double x1, double y1, double x2, double y2);
// The point lies on the segment (within 1e-9 of its line, in its widened box).
bool IsOnSegment(double x, double y, double x1, double y1, double x2, double y2);
// The foot of the perpendicular from (X, Y) to the line through the two points.
void PerpendicularFoot(double x1, double y1, double x2, double y2, double x, double y, double& footX, double& footY);
// The foot from (X, Y) onto the segment: true when it lies in the segment's
// box; Dist is its distance from the point.
bool SegmentHit(double x, double y, double x1, double y1, double x2, double y2, double& dist);
// The intersection of the line through (X1a, Y1a), (X1b, Y1b) with the line
// through (X2a, Y2a), (X2b, Y2b). None for parallel (or numerically parallel)
// lines; OnFirst and OnSecond tell whether it lies on each segment, ends included.
void LineIntersection(double x1a, double y1a, double x1b, double y1b, double x2a, double y2a, double x2b,
                      double y2b, double& x, double& y, bool& none, bool& onFirst, bool& onSecond);
// Crossing test of a ray towards +X against the area's ring (the last
// coordinate joined to the first). Points on an edge or a vertex are outside.
bool PointInPolygon(TPolyElement* area, double x, double y);
