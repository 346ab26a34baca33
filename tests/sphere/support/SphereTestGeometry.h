#pragma once
// Distances and angles on the unit sphere written out for the tests, apart from the
// kernel's: the great-circle distance and the angle at a vertex of a triangle.

#include <cmath>

#include "kernel/Vec3.h"

namespace kvtest {

inline long double SphTestArc(kv::TVec3 a, kv::TVec3 b) {
    const kv::TVec3 c = kv::Vec3Cross(a, b);
    return atan2l(sqrtl(kv::Vec3Dot(c, c)), kv::Vec3Dot(a, b));
}

// The angle at b of the spherical triangle a b c, between the tangents towards a and c.
inline long double SphTestAngle(kv::TVec3 a, kv::TVec3 b, kv::TVec3 c) {
    const kv::TVec3 ta = a - kv::Vec3Dot(a, b) * b, tc = c - kv::Vec3Dot(c, b) * b;
    const kv::TVec3 x = kv::Vec3Cross(ta, tc);
    return atan2l(sqrtl(kv::Vec3Dot(x, x)), kv::Vec3Dot(ta, tc));
}

} // namespace kvtest
