#pragma once
// Measures on the unit sphere and of solids: great-circle distance, angles at
// a vertex of a spherical path, area and perimeter of a spherical polygon, the
// solid angle of a polyhedral corner, and the volumes of a sphere and a cone.
// None reports an error; degenerate input gives the values stated below.

#include <cstdint>

#include "kernel/Vec3.h"

namespace kv {

// Great-circle distance of two unit vectors; 0 or pi near the ends of [-1, 1].
Real SphDistance(TVec3 a, TVec3 b);
// At v on the path p -> v -> q: the angle from arc vp to arc vq, positive
// counter-clockwise seen from outside, or with turning the turning angle
// (pi minus the interior angle, positive for a left turn). 0 when p or q
// coincides with v or is opposite to it.
Real SphAngle(TVec3 p, TVec3 v, TVec3 q, bool turning);
// out.x = area, out.y = perimeter of the closed polygon pts[0..last] in either
// orientation; pts needs two spare elements, which get copies of pts[0], pts[1].
// A polygon of fewer than two vertices has area 0.
void SphPolygonAreaPerimeter(TVec3* pts, int32_t last, TVec2& out);
// Solid angle of the corner pts[0] whose neighbours pts[1..n] run around it;
// rewrites pts[1..n] (unit directions) and needs two spare elements after them.
// 0 when a neighbour lies on the corner.
Real Vec3SolidAngle(TVec3* pts, int32_t n);
// pts[0] centre, pts[1] a point of the sphere.
Real SphereVolume(const TVec3 pts[2]);
// pts[0] base centre, pts[1] a point of the base circle, pts[2] the apex.
Real ConeVolume(const TVec3 pts[3]);

} // namespace kv
