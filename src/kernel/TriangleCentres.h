#pragma once
// Incentre and excentre with their touch points, tangents from a point, common
// tangents of two circles and the Soddy circles of three touching circles.
// A circle is always given by its centre and one point on it. Allocation-free.

#include <cstdint>

#include "kernel/Vec2.h"

namespace kv {

// Result of Vec2CommonTangents when the asked tangents do not exist.
inline constexpr int16_t TangentsNone = 10;

// tri = A, B, C. side = (|BC|, |CA|, |AB|); out[0] the incentre, out[1..3] the
// touch points on AB, BC, CA. A degenerate triangle falls back to vertices.
void Vec2Incenter(const TVec2 tri[3], TVec2 out[4], Real side[3]);
// Excentre opposite A and its touch points on line AB, on BC, on line AC.
// 0 when b + c - a <= Eps: the centre is then (1e13, 1e13), the touch points are still written.
int Vec2Excenter(const TVec2 tri[3], TVec2 out[4]);
// Touch points of the tangents from q to the circle, out[0] turned counter-clockwise
// from the radius towards q; 0, or PosNone (30) when q is not outside the circle.
int16_t Vec2TangentsFromPoint(TVec2 centre, TVec2 point, TVec2 q, TVec2 out[2]);
// Touch points of the two outer (inner false) or inner common tangents; out1[k]
// (circle 1) and out2[k] (circle 2) lie on tangent k, out1[0] on the left of
// c1 -> c2. 0, or TangentsNone with nothing written.
int16_t Vec2CommonTangents(TVec2 c1, TVec2 p1, TVec2 c2, TVec2 p2, bool inner, TVec2 out1[2], TVec2 out2[2]);
// The two circles tangent to three mutually tangent circles. P: centres of
// circles 1 and 2; Q: touch points of circles 1-2 and 2-3; R[2] = |P0 P1|.
// Each result: [0] centre, [1] touch point with circle 2, [2] with circle 1,
// [3] with circle 3. out1 is the smaller circle (in the gap of three circles
// touching from outside), out2 the other. 0 when the data are degenerate or a
// result would be a line.
int Vec2SoddyCircles(const TVec2 P[2], const TVec2 Q[2], const Real R[3], TVec2 out1[4], TVec2 out2[4]);

} // namespace kv
