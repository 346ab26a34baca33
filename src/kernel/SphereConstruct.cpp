#include "kernel/SphereConstruct.h"

#include <cmath>

#include "kernel/LineConic.h"
#include "kernel/Sphere.h"
#include "kernel/SphereMeasure.h"

namespace kv {

namespace {

// Foot of x on the great circle with unit normal n, normalised.
TVec3 FootOnGreatCircle(TVec3 n, TVec3 x) {
    TVec3 t = Vec3Cross(Vec3Cross(n, x), n);
    Vec3Normalize(t);
    return t;
}

// Both points where the line through X0 along the unit vector d meets the unit
// sphere, out[0] = X0 + l d; false when it misses.
bool LineMeetsUnitSphere(TVec3 X0, TVec3 d, TVec3 out[2]) {
    return Vec3IntersectLineSphere(X0 - d, X0 + d, ZeroVec3, 1, out[0], out[1]) != PosNone;
}

} // namespace

bool SphIntersectCircles(TVec3 c1, TVec3 q1, TVec3 c2, TVec3 q2, TVec3 out[2]) {
    TVec3 d = Vec3Cross(c1, c2);
    // |c1 x c2| rather than sqrt(1 - (c1.c2)^2): the latter rounds to 0 for
    // poles that are only just apart.
    Real s = sqrtl(Vec3Dot(d, d));
    if (!Vec3Normalize(d)) return false;
    TVec3 e = Vec3Cross(d, c1);
    Real k = Vec3Dot(c1, c2), h1 = Vec3Dot(c1, q1), h2 = Vec3Dot(c2, q2);
    // The point of the line common to both circle planes nearest the origin.
    TVec3 X0 = h1 * c1 + ((h2 - k * h1) / s) * e;
    return LineMeetsUnitSphere(X0, d, out);
}

bool SphCircumcenter(TVec3 a, TVec3 b, TVec3 c, TVec3& out) {
    TVec3 l1 = Vec3Cross(Vec3Cross(a, b), Vec3Midpoint(a, b));
    TVec3 l2 = Vec3Cross(Vec3Cross(b, c), Vec3Midpoint(b, c));
    out = Vec3Cross(l1, l2);
    if (!Vec3SameHemisphere(a, b, c, out)) out = -out;
    if (!Vec3Normalize(out)) return false;
    // Three points of one great circle: its pole is no centre on the side of the
    // points, and the triangle steps call them collinear.
    return fabsl(Vec3Dot(out, a)) >= EpsFine;
}

void SphIncenter(const TVec3 tri[3], TVec3 out[4]) {
    TVec3 nAB = Vec3Cross(tri[0], tri[1]), nBC = Vec3Cross(tri[1], tri[2]), nCA = Vec3Cross(tri[2], tri[0]);
    Vec3Normalize(nAB);
    Vec3Normalize(nBC);
    Vec3Normalize(nCA);
    // Equally far from the three sides; the side test keeps the inner one.
    out[0] = Vec3Cross(nAB - nBC, nCA - nBC);
    Vec3Normalize(out[0]);
    if (!Vec3SameHemisphere(tri[0], tri[1], tri[2], out[0])) out[0] = -out[0];
    out[1] = FootOnGreatCircle(nBC, out[0]);
    out[2] = FootOnGreatCircle(nCA, out[0]);
    out[3] = FootOnGreatCircle(nAB, out[0]);
}

bool SphExcenter(const TVec3 tri[3], TVec3 out[4]) {
    TVec3 nAB = Vec3Cross(tri[0], tri[1]), nBC = Vec3Cross(tri[1], tri[2]), nCA = Vec3Cross(tri[2], tri[0]);
    if (!Vec3Normalize(nAB) || !Vec3Normalize(nBC) || !Vec3Normalize(nCA)) return false;
    // No side test: stored figures have the antipode for a clockwise triangle.
    out[0] = Vec3Cross(nAB + nBC, nBC + nCA);
    Vec3Normalize(out[0]);
    out[1] = FootOnGreatCircle(nBC, out[0]);
    out[2] = FootOnGreatCircle(nCA, out[0]);
    out[3] = FootOnGreatCircle(nAB, out[0]);
    return true;
}

int16_t SphTangentsFromPoint(TVec3 c, TVec3 p, TVec3 q, TVec3 out[2]) {
    Real h = Vec3Dot(c, p), g = Vec3Dot(c, q);
    if (h < g + Eps) return CodeInconsistent; // on or inside the circle
    // Tangents need |g| <= h: q inside the mirror cap about -c has none, and a
    // great circle (h = 0) has none through a point off it.
    if (g + h < Eps) return CodeInconsistent;
    // Touch points T: c.T = h and q.T = k; n runs along the line of both planes.
    Real k = g / h;
    Real ss = 1 - g * g;
    TVec3 n = Vec3Cross(c, q);
    if (!(ss >= Eps) || !Vec3Normalize(n)) return CodeInconsistent;
    TVec3 m = Vec3Cross(q, n);
    TVec3 X0 = k * q + (fabsl(h - k * g) / sqrtl(ss)) * m;
    TVec3 pair[2];
    if (!LineMeetsUnitSphere(X0, n, pair)) return CodeInconsistent;
    out[0] = pair[0];
    out[1] = pair[1];
    return 0;
}

int16_t SphCommonTangents(TVec3 c1, TVec3 p1, TVec3 c2, TVec3 p2, bool inner, TVec3 out1[2], TVec3 out2[2]) {
    Real D = SphDistance(c1, c2), r1 = SphDistance(c1, p1), r2 = SphDistance(c2, p2);
    if (inner && D < r1 + r2 + Eps) return CodeNothingToShow;
    if (!inner && D < fabsl(r1 - r2) + Eps) return CodeNothingToShow;
    if (D < Eps) return CodeNothingToShow;
    Real s1 = sinl(r1), s2 = sinl(r2), cD = cosl(D);
    Real Q = inner ? s1 * s1 + s2 * s2 + 2 * s1 * s2 * cD : s1 * s1 + s2 * s2 - 2 * s1 * s2 * cD;
    if (Q < EpsFine) return CodeNothingToShow;
    // x: distance from c1 to the centre of similitude S, from
    // sin r1 / sin |S c1| = sin r2 / sin |S c2|. Taken with its cosine, so that
    // an obtuse x (beyond c1 for a small second circle) is not folded back.
    Real x = atan2l(sinl(D) * s1, inner ? s2 + s1 * cD : s2 - s1 * cD);
    if (inner) x = -x;
    TVec3 S = c1;
    SphPointAtDistance(c2, S, D + x);
    TVec3 t1[2], t2[2];
    if (SphTangentsFromPoint(c1, p1, S, t1) != 0 || SphTangentsFromPoint(c2, p2, S, t2) != 0)
        return CodeNothingToShow;
    out1[0] = t1[0];
    out1[1] = t1[1];
    out2[0] = t2[0];
    out2[1] = t2[1];
    return 0;
}

// The touch points are taken in the order in which the tangent-circle steps
// gather them: P[0], P[1], P[2] are the poles of circles 0, 1, 2, and
//   Q[0] is where circles 1 and 2 touch,
//   Q[1] where circles 2 and 0 touch,
//   Q[2] where circles 0 and 1 touch
// (the incentre's touch points on the sides opposite P[0], P[1], P[2]).
// Each result then lists its pole and its touch points with circle 0 ([1]),
// with circle 2 ([2], the circle through Q[0] and Q[1]) and with circle 1 ([3],
// through Q[0] and Q[2]).
// Stereographic projection from Q[0] sends circles 1 and 2 to parallel lines
// and circle 0 to a circle between them; the Soddy circles are its two copies
// shifted along the lines by its diameter (out1 towards the side of P[0] as
// seen from the great circle through P[1], P[2], out2 away from it).
int16_t SphSoddyCircles(const TVec3 P[3], const TVec3 Q[3], TVec3 out1[4], TVec3 out2[4]) {
    TVec3 e[3];
    e[1] = Vec3Cross(P[1], P[2]);
    if (!Vec3Normalize(e[1])) return 3;
    if (Vec3Dot(e[1], P[0]) < 0) e[1] = -e[1];
    e[0] = Vec3Cross(e[1], Q[0]);
    e[2] = Q[0];
    Real x[3], y[3];
    for (int i = 1; i <= 2; ++i) {
        Real den = 1 - Vec3Dot(Q[i], Q[0]);
        if (!(fabsl(den) >= Eps)) return 3;
        x[i] = Vec3Dot(Q[i], e[0]) / den;
        y[i] = Vec3Dot(Q[i], e[1]) / den;
    }
    Real W = fabsl(x[1] - x[2]), xm = (x[1] + x[2]) * 0.5L;
    auto unproject = [&e](Real px, Real py, TVec3& out) {
        Real sigma = px * px + py * py;
        Real w[3] = {2 * px / (sigma + 1), 2 * py / (sigma + 1), (sigma - 1) / (sigma + 1)};
        Vec3WeightedSum(e, w, out);
    };
    int16_t result = 0;
    TVec3* outs[2] = {out1, out2};
    for (int j = 0; j < 2; ++j) {
        TVec3* out = outs[j];
        Real w = j == 0 ? W : -W;
        unproject(x[1], y[1] + w, out[2]);
        unproject(x[2], y[1] + w, out[3]);
        unproject(xm, y[2] + w * 0.5L, out[1]);
        if (!SphCircumcenter(out[1], out[2], out[3], out[0])) result = static_cast<int16_t>(result + (j + 1));
    }
    return result;
}

} // namespace kv
