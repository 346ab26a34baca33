#pragma once
// A line against the conics of the plane (for the bounce path) and against a
// sphere in space, a small 3 x 3 solver, and the polyline walks of the mouse
// tools. Position codes are those of Vec2IntersectLineCircle: 30 none; one
// point 1, 2, 33; two points, the far one first, 3, 4, 5, 6, 35, 67; 40 only
// for a line parallel to a parabola's axis or a hyperbola's asymptote.
// Nothing here allocates or keeps state.

#include <cstdint>

#include "kernel/Vec3.h"

namespace kv {

// A line that meets a parabola or hyperbola at most once (parallel to the axis
// or to an asymptote); callers treat it as a miss.
inline constexpr int16_t PosParallel = 40;

// Two-point position code from the far (tF) and near (tN) parameters along ab.
int16_t TwoPointPosition(Real tF, Real tN);

// Ellipse with foci F1, F2 through P. A given point on the focal segment (no
// ellipse) gives 30.
int16_t Vec2IntersectLineEllipse(TVec2 a, TVec2 b, TVec2 F1, TVec2 F2, TVec2 P, TVec2 out[2]);
// Parabola with directrix Q1Q2 and focus F; 1 for a degenerate line or
// directrix (outputs untouched).
int16_t Vec2IntersectLineParabola(TVec2 a, TVec2 b, TVec2 Q1, TVec2 Q2, TVec2 F, TVec2 out[2]);
// Hyperbola with foci F1, F2 through P; 1 when F1 = F2; a touching line and a
// given point on the focal line outside the foci give 30.
int16_t Vec2IntersectLineHyperbola(TVec2 a, TVec2 b, TVec2 F1, TVec2 F2, TVec2 P, TVec2 out[2]);
// P1 (towards b) and P2 are zero when the result is 30.
int16_t Vec3IntersectLineSphere(TVec3 a, TVec3 b, TVec3 centre, Real radius, TVec3& P1, TVec3& P2);
// Foot of p on line ab with h = |p foot|, s = |a foot| and its parameter t;
// false when a = b.
bool Vec3PerpendicularFoot(TVec3 p, TVec3 a, TVec3 b, TVec3& foot, Real& h, Real& s, Real& t);
// Solves the system with the given rows; 0, or 30 when it is singular.
int16_t SolveLinear3(TVec3 row1, TVec3 row2, TVec3 row3, TVec3 rhs, TVec3& x);
// First side V[k-1]V[k] of the polyline V[0..last] that the ray from a through
// b crosses (hit, parameter s on the side); false when none (k = last) or when
// a = b (k unchanged).
bool Vec2RayHitsPolyline(TVec2 a, TVec2 b, int16_t last, const TVec2* V, TVec2& hit, int16_t& k, Real& s);
// Closes V (V[n] = V[0]); len[i] = |V[i-1] V[i]| for i = 1..n and len[0] the
// perimeter. V and len hold n + 1 elements.
void Vec2PolylineLengths(int32_t n, TVec2* V, Real* len);
// Replaces V[0] by the point at the fraction f of the perimeter of the closed
// polygon V[0..n-1]; V needs room for n + 1 points (V[n] keeps the old V[0]).
// Nothing changes for f beyond 1.
void Vec2PointAlongPolyline(int32_t n, TVec2* V, Real f);

} // namespace kv
