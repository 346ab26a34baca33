/*
 * The motions split a point into parts along and across an axis built from cross products, then
 * recombine them with a cosine and sine. This needs unit input vectors.
 */
#include "kernel/Sphere.h"

#include <cmath>

namespace kv {

bool SphRotateFromPole(TVec3 a, TVec3& p, bool toPole) {
    TVec3 n = Vec3Cross(a, TVec3(0, 0, 1));
    Real s = sqrtl(Vec3Dot(n, n));
    if (!(s >= Eps)) return a.z > 0;
    TVec3 u = (1 / s) * n;
    Real c = a.z;
    TVec3 par = Vec3Dot(u, p) * u;
    TVec3 perp = p - par;
    TVec3 w = Vec3Cross(u, perp);
    // Only the part of p across the axis u turns; c and s are the cosine and sine of the angle
    // from a to the pole, and the sign of s sets the direction.
    p = toPole ? par + c * perp + s * w : par + c * perp - s * w;
    return true;
}

void SphPointAtDistance(TVec3 a, TVec3& b, Real d) {
    if (!(d >= 0) || d + EpsFine > PiDouble) return;
    TVec3 n = Vec3Cross(a, b);
    if (!Vec3Normalize(n)) return;
    TVec3 t = Vec3Cross(n, a);
    b = cosl(d) * a + sinl(d) * t;
}

bool SphRotateDilatePoint(TVec3 c, TVec2 turn, Real factor, TVec3& p) {
    TVec3 n = Vec3Cross(c, p);
    if (!Vec3Normalize(n)) return false;
    TVec3 w = Vec3Cross(n, c);
    Real k = Vec3Dot(p, c);
    if (!ClampUnitInterval(k)) return false;
    // A distance of 30 degrees with factor 2 becomes 60; a result reaching pi is refused.
    Real theta = acosl(k) * factor;
    if (!(theta + Eps <= PiDouble)) return false;
    p = cosl(theta) * c + sinl(theta) * (turn.x * w + turn.y * n);
    return true;
}

bool SphCircleFrame(TVec3 c, TVec3 p, TSphCircleFrame& frame, Real& height) {
    frame.centre = Vec3Dot(p, c) * c;
    frame.radial = p - frame.centre;
    frame.binormal = Vec3Cross(c, frame.radial);
    height = HalfPi - Vec3Angle(p, ZeroVec3, c);
    return true;
}

bool Vec3SameHemisphere(TVec3 a, TVec3 b, TVec3 c, TVec3 d) {
    TVec3 n = Vec3Cross(b - a, c - b);
    // Reversing the order of a, b, c flips both factors, so the product does not depend on
    // orientation.
    return Vec3Dot(n, a) * Vec3Dot(n, d) > 0;
}

void Vec3WeightedSum(const TVec3 v[3], const Real w[3], TVec3& out) {
    out = ZeroVec3;
    for (int i = 0; i < 3; ++i)
        out = out + w[i] * v[i];
}

} // namespace kv
