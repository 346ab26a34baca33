#pragma once
// Plane point constructions and tests: line meeting points, parameters along a
// line, side tests, inversion, the cross ratio, the circle of Apollonius and
// the point-in-polygon tests. All allocation-free; they run inside replay.

#include <cstdint>

#include "kernel/Vec2.h"

namespace kv {

// A screen point in device pixels, laid out as the system's POINT record.
struct TPointPx {
    int32_t x = 0;
    int32_t y = 0;
};

// Meeting point of line ab with line cd: P = a + t(b - a) = c + s(d - c).
// 0, or PosNone (30) for parallel lines (t, s untouched) or a parameter beyond
// 1e12 (t, s already written). P is (0, 0) whenever the result is 30.
int16_t Vec2IntersectLines(TVec2 a, TVec2 b, TVec2 c, TVec2 d, Real& t, Real& s, TVec2& P);
// Parameter of p along ab from one coordinate; 1000000 when a = b.
Real Vec2LineParameter(TVec2 a, TVec2 b, TVec2 p);
// 1 when p and q lie strictly on the same side of line ab.
int Vec2SameSide(TVec2 a, TVec2 b, TVec2 p, TVec2 q);
// Moves p along the ray a -> p to distance len from a (negative: the opposite ray);
// 0 and p unchanged when p coincides with a.
int Vec2SetDistance(const TVec2* a, TVec2* p, Real len);
// Reflects p in the line through the origin along direction; 0 (p unchanged)
// when the direction has no length.
int Vec2ReflectInAxis(TVec2* p, TVec2 direction);
// Inversion of p in the circle about centre whose squared radius is k.
// A point at the centre has no image: it stays where it is and the result is 0.
int Vec2Invert(TVec2 centre, Real k, TVec2* p);
// (|p1 p0| |p2 p3|) / (|p1 p3| |p2 p0|). When the denominator vanishes a point
// lies at an end: the ratio is FarAway, whose logarithm is this program's
// "infinitely far" distance.
Real Vec2CrossRatio(TVec2 p0, TVec2 p1, TVec2 p2, TVec2 p3);
// Circle of the points X with |X a| = k |X b|, with its two points on line ab
// (P1 dividing ab internally, P2 externally).
void Vec2ApolloniusCircle(TVec2 a, TVec2 b, Real k, TVec2& centre, TVec2& P1, TVec2& P2, Real& radius);
// Even-odd test of the pixel (x, y) against the closed polygon pts[0..n-1];
// pts needs room for n + 1 points: pts[n] is overwritten with pts[0].
int PointInPolygonPx(int32_t x, int32_t y, TPointPx* pts, int32_t n);
// V holds n + 1 vertices of a convex polygon, V[n] repeating V[0]. True when p
// lies inside or on it (either orientation); a cross product below EpsFine in
// size counts as on an edge. True for n <= 0.
bool Vec2InConvexPolygon(const TVec2* V, int16_t n, TVec2 p);

} // namespace kv
