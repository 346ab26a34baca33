#pragma once
// Constructions on the unit sphere: the meeting points of two circles, the
// circumcentre, incentre and excentre of a spherical triangle with their touch
// points, tangents from a point, common tangents of two circles and the Soddy
// circles of three mutually tangent circles. A circle is given by its pole and
// a point on it; all points are unit vectors. Nothing here allocates.

#include <cstdint>

#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"

namespace kv {

// out[0] on the side of c1 x c2, out[1] the other; false (and out untouched for
// equal or opposite poles, zero vectors for circles that miss) when they do not meet.
bool SphIntersectCircles(TVec3 c1, TVec3 q1, TVec3 c2, TVec3 q2, TVec3 out[2]);
// Pole of the circle through a, b, c on the side of the three points. False for
// coincident or opposite points and for three points on one great circle.
bool SphCircumcenter(TVec3 a, TVec3 b, TVec3 c, TVec3& out);
// tri = A, B, C; out[0] the incentre, out[1..3] the touch points on BC, CA, AB.
void SphIncenter(const TVec3 tri[3], TVec3 out[4]);
// The excentre opposite A with its touch points on the great circles BC, CA, AB.
// For a clockwise triangle (seen from outside) out[0] is the antipode of that
// excentre, as stored figures have it. False when two vertices are equal or opposite.
bool SphExcenter(const TVec3 tri[3], TVec3 out[4]);
// Touch points of the great circles through q tangent to the circle (pole c
// through p), out[0] on the side of c x q. 0, or 6 when there is none: q on or
// inside the circle, or on or inside its mirror cap about -c (which covers a
// great circle and every point outside a circle larger than a hemisphere).
int16_t SphTangentsFromPoint(TVec3 c, TVec3 p, TVec3 q, TVec3 out[2]);
// Touch points of the outer (or inner) common tangent great circles of two
// circles; out1[k] and out2[k] lie on one tangent. 0, or 10 when there are none.
int16_t SphCommonTangents(TVec3 c1, TVec3 p1, TVec3 c2, TVec3 p2, bool inner, TVec3 out1[2], TVec3 out2[2]);
// The two circles tangent to three mutually tangent circles; see the definition
// for the order of P and Q. 0, else 1 (out1 failed) + 2 (out2 failed); 3 for
// degenerate input.
int16_t SphSoddyCircles(const TVec3 P[3], const TVec3 Q[3], TVec3 out1[4], TVec3 out2[4]);

} // namespace kv
