#pragma once
// Points of the circles, ellipses, hyperbolas and parabolas of space, given by
// a point c and two frame vectors u and v and evaluated from the cosine p and
// sine q of the curve parameter, and the parameters where such a curve meets
// a plane n.x = d. Nothing here allocates.

#include "kernel/Vec3.h"

namespace kv {

// c + p u + q v: the ellipse with centre c (a circle for orthogonal u and v of
// equal length).
TVec3 Vec3PointOnCircle(TVec3 c, TVec3 u, TVec3 v, Real p, Real q);
// c + sec u + tan v, the hyperbola with centre c; near p = 0 the point is sent
// FarAway (towards -u when p <= 0).
TVec3 Vec3PointOnHyperbola(TVec3 c, TVec3 u, TVec3 v, Real p, Real q);
// c + (2p/(1 + p)) u + (2q/(1 + p)) v, the parabola with vertex c + u opening
// towards -u (c is the focus for orthogonal u and v of equal length). At
// p = -1, where the parabola has no point, the factor 2/(1 + p) is FarAway.
TVec3 Vec3PointOnParabola(TVec3 c, TVec3 u, TVec3 v, Real p, Real q);

// The solutions in [0, 2 pi) of a cos t + b sin t = c, out untouched and false
// when there are none (or a and b vanish). A tangent case gives two equal
// angles.
bool SolveCosSin(Real a, Real b, Real c, Real out[2]);
// The two parameters where the ellipse (ellipse set) or the hyperbola of c, u,
// v meets the plane n.x = d. A plane parallel to the curve's plane gives false.
// Where the plane runs along an asymptote, one parameter is the asymptote's
// point at infinity (cos t = 0).
bool Vec3CurvePlaneAngles(TVec3 c, TVec3 u, TVec3 v, TVec3 n, Real d, Real out[2], bool ellipse);
// The two parameters where the parabola of c, u, v meets the plane n.x = d;
// false for a plane parallel to the parabola's plane.
bool Vec3ParabolaPlaneAngles(TVec3 c, TVec3 u, TVec3 v, TVec3 n, Real d, Real out[2]);

} // namespace kv
