#include "kernel/SphereMeasure.h"

#include <cmath>

namespace kv {

namespace {
// The double values, as the measurement texts have always shown them.
constexpr Real OneThirdDouble = static_cast<Real>(1.0 / 3.0);
} // namespace

Real SphDistance(TVec3 a, TVec3 b) {
    Real g = Vec3Dot(a, b);
    if (g < EpsFine - 1) return PiDouble;
    if (g + EpsFine > 1) return 0;
    return acosl(g);
}

Real SphAngle(TVec3 p, TVec3 v, TVec3 q, bool turning) {
    // m1 continues the arc from p through v, m2 leaves v towards q.
    TVec3 m1 = Vec3Cross(Vec3Cross(p, v), v);
    TVec3 m2 = Vec3Cross(Vec3Cross(v, q), v);
    if (!Vec3Normalize(m1) || !Vec3Normalize(m2)) return 0;
    TVec3 n = Vec3Cross(m1, m2);
    // The angle between the unit tangents from both its sine and cosine: exact
    // near 0 and pi, where an arccosine loses half the digits.
    Real theta = atan2l(sqrtl(Vec3Dot(n, n)), Vec3Dot(m1, m2));
    if (!turning) theta -= PiDouble;
    if (Vec3Dot(n, v) < 0) theta = -theta;
    return theta;
}

void SphPolygonAreaPerimeter(TVec3* pts, int32_t last, TVec2& out) {
    out = ZeroVec2;
    if (last < 0) return;
    pts[last + 1] = pts[0];
    pts[last + 2] = pts[1];
    if (last == 0) return;
    for (int32_t i = 1; i <= last + 1; ++i) {
        out.x += SphAngle(pts[i - 1], pts[i], pts[i + 1], true);
        out.y += SphDistance(pts[i - 1], pts[i]);
    }
    // Gauss-Bonnet: 2 pi minus the total turning, whichever way round.
    out.x = TwoPi - fabsl(out.x);
}

Real Vec3SolidAngle(TVec3* pts, int32_t n) {
    for (int32_t i = 1; i <= n; ++i) {
        pts[i] = pts[i] - pts[0];
        if (!Vec3Normalize(pts[i])) return 0;
    }
    TVec2 out;
    SphPolygonAreaPerimeter(pts + 1, n - 1, out);
    return out.x;
}

Real SphereVolume(const TVec3 pts[2]) {
    Real r = Vec3Distance(pts[1], pts[0]);
    return (4 * PiDouble) * r * r * r * OneThirdDouble;
}

Real ConeVolume(const TVec3 pts[3]) {
    Real r = Vec3Distance(pts[0], pts[1]), h = Vec3Distance(pts[0], pts[2]);
    return PiDouble * r * r * h * OneThirdDouble;
}

} // namespace kv
