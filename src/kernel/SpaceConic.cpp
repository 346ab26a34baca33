#include "kernel/SpaceConic.h"

#include <cmath>
#include <numbers>

namespace kv {

TVec3 Vec3PointOnCircle(TVec3 c, TVec3 u, TVec3 v, Real p, Real q) {
    return c + p * u + q * v;
}

TVec3 Vec3PointOnHyperbola(TVec3 c, TVec3 u, TVec3 v, Real p, Real q) {
    Real r;
    if (fabsl(p) < Eps)
        r = p <= 0 ? -FarAway : FarAway;
    else
        r = 1 / p;
    return c + r * u + (r * q) * v;
}

TVec3 Vec3PointOnParabola(TVec3 c, TVec3 u, TVec3 v, Real p, Real q) {
    Real w = fabsl(p + 1) < Eps ? FarAway : 2 / (p + 1);
    return c + (w * p) * u + (w * q) * v;
}

bool SolveCosSin(Real a, Real b, Real c, Real out[2]) {
    Real r2 = a * a + b * b;
    if (!(r2 >= Eps) || !std::isfinite(r2)) return false;
    Real r = sqrtl(r2);
    a /= r;
    b /= r;
    c /= r;
    if (!(fabsl(c) <= 1)) return false;
    if (a < 0) {
        a = -a;
        b = -b;
        c = -c;
    }
    // a and c are within [-1, 1] but for rounding of the division.
    if (a > 1) a = 1;
    // pi to full extended precision, matching asinl: with the double value a
    // tangent case would give 0 and 2 pi instead of two equal angles.
    Real psi = asinl(a);
    if (b < 0) psi = Pi80 - psi;
    Real s = asinl(c);
    out[0] = s - psi;
    out[1] = Pi80 - s - psi;
    for (int i = 0; i < 2; ++i) {
        if (out[i] < 0) out[i] += 2 * Pi80;
        if (out[i] >= 2 * Pi80) out[i] = 0;
    }
    return true;
}

namespace {

// A plane parallel to the curve's own plane meets it nowhere; the equations
// multiplied through by cos t or 1 + cos t would answer with the parameters of
// the curve's points at infinity instead.
bool ParallelToCurve(TVec3 u, TVec3 v, TVec3 n) {
    Real nu = Vec3Dot(n, u), nv = Vec3Dot(n, v);
    return !(nu * nu + nv * nv >= Eps);
}

} // namespace

bool Vec3CurvePlaneAngles(TVec3 c, TVec3 u, TVec3 v, TVec3 n, Real d, Real out[2], bool ellipse) {
    if (ellipse) return SolveCosSin(Vec3Dot(n, u), Vec3Dot(n, v), d - Vec3Dot(n, c), out);
    if (ParallelToCurve(u, v, n)) return false;
    return SolveCosSin(Vec3Dot(n, c) - d, Vec3Dot(n, v), -Vec3Dot(n, u), out);
}

bool Vec3ParabolaPlaneAngles(TVec3 c, TVec3 u, TVec3 v, TVec3 n, Real d, Real out[2]) {
    if (ParallelToCurve(u, v, n)) return false;
    Real nc = Vec3Dot(n, c);
    return SolveCosSin(nc + 2 * Vec3Dot(n, u) - d, 2 * Vec3Dot(n, v), d - nc, out);
}

} // namespace kv
