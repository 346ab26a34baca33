#pragma once
// Generators that fill a caller's vertex array in place: regular and star
// polygons in the plane, in a plane of space and on the unit sphere, and chains
// of equal circles around a circle. Each returns 0, or CodeNotFound on
// degenerate input (then the points may be partly written).

#include <cstdint>

#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"

namespace kv {

// Regular n-gon on the side pts[0]pts[1], turning counter-clockwise; writes pts[2 .. n-1].
int16_t Vec2PolygonOnSide(TVec2* pts, int16_t n);
// Regular (step 1) or star polygon {n/step} with the given side, from pts[0] and
// pts[1] (or pts[1] placed here when placeSecond); writes pts[2 .. n-1]. A
// compound star continues with its next component one base angle further.
int16_t Vec2StarPolygon(TVec2* pts, int16_t n, int16_t step, Real side, bool placeSecond);
// Polygon in the plane of pts[0], pts[1], pts[2]: sides of the given length, each
// turned by the angle A (cosine, sine) towards pts[2]; writes pts[1 .. n-1].
int16_t Vec3RegularPolygon(TVec3* pts, int16_t n, Real side, Real cosA, Real sinA);
// Spherical polygon with every side as long as the arc pts[0]pts[1], turning left
// by turn at every vertex; writes pts[2 .. n-1].
int16_t SphRegularPolygon(TVec3* pts, int32_t n, Real turn);
// n circles of radius r[1] around the circle of radius r[0] about pts[0], the first
// towards pts[1]; r[2] is the distance from the centre of the points where
// neighbouring outer circles touch. Writes pts[1 .. n] (touching points on the inner
// circle), pts[n+1 .. 2n] (outer centres), pts[2n+1 .. 3n] (touching points of
// neighbours; pts[3n] only when closed).
int16_t Vec2CircleChain(TVec2* pts, const Real r[3], int32_t n, bool closed);
// The same on the unit sphere about the north pole pts[0], with angular radii.
int16_t SphCircleChain(TVec3* pts, const Real r[3], int32_t n, bool closed);

} // namespace kv
