#include "kernel/TriangleCentres.h"

#include <cmath>

#include "kernel/PlaneConstruct.h"

namespace kv {

namespace {
// Side length as the triangle routines take it: 0 below the tolerance.
Real SideLength(TVec2 p, TVec2 q) {
    TVec2 d = q - p;
    Real qq = Vec2Dot(&d, &d);
    return qq < Eps ? 0 : sqrtl(qq);
}
} // namespace

void Vec2Incenter(const TVec2 tri[3], TVec2 out[4], Real side[3]) {
    const TVec2 A = tri[0], B = tri[1], C = tri[2];
    Real a = SideLength(B, C), b = SideLength(C, A), c = SideLength(A, B);
    side[0] = a;
    side[1] = b;
    side[2] = c;
    Real p = a + b + c;
    out[0] = p < Eps ? A : B + (c / p) * (C - B) - (a / p) * (B - A);
    out[1] = c < Eps ? A : B - (((c + a - b) * 0.5L) / c) * (B - A);
    out[2] = a < Eps ? B : C - (((a + b - c) * 0.5L) / a) * (C - B);
    out[3] = b < Eps ? C : A - (((b + c - a) * 0.5L) / b) * (A - C);
}

int Vec2Excenter(const TVec2 tri[3], TVec2 out[4]) {
    const TVec2 A = tri[0], B = tri[1], C = tri[2];
    Real a = SideLength(B, C), b = SideLength(C, A), c = SideLength(A, B);
    Real d = b + c - a, s = (a + b + c) * 0.5L;
    int ok = d > Eps ? 1 : 0;
    out[0] = ok ? A + (c / d) * (C - A) + (b / d) * (B - A) : TVec2(1e13L, 1e13L);
    out[1] = c < Eps ? A : A + (s / c) * (B - A);
    out[2] = a < Eps ? B : B + ((s - c) / a) * (C - B);
    out[3] = b < Eps ? C : A + (s / b) * (C - A);
    return ok;
}

int16_t Vec2TangentsFromPoint(TVec2 centre, TVec2 point, TVec2 q, TVec2 out[2]) {
    Real r = Vec2Distance(&centre, &point);
    TVec2 v = q - centre;
    Real D = SideLength(TVec2(), v);
    if (D < r + Eps) return PosNone;
    // 0 <= k < 1 here, so the arc cosine is always defined.
    Real k = r / D;
    Real alpha = acosl(k);
    TVec2 w = k * v;
    TVec2 w1 = w, w2 = w;
    Vec2Rotate(&w1, alpha);
    Vec2Rotate(&w2, -alpha);
    out[0] = centre + w1;
    out[1] = centre + w2;
    return 0;
}

int16_t Vec2CommonTangents(TVec2 c1, TVec2 p1, TVec2 c2, TVec2 p2, bool inner, TVec2 out1[2], TVec2 out2[2]) {
    TVec2 dc = c2 - c1;
    Real D = SideLength(c1, c2);
    Real r1 = Vec2Distance(&c1, &p1), r2 = Vec2Distance(&c2, &p2);
    if (D < Eps) return TangentsNone;
    if (inner ? D < r1 + r2 + Eps : D < fabsl(r1 - r2) + Eps) return TangentsNone;
    // Two circles of radius 0 have no centre of similitude for inner tangents.
    if (inner && r1 + r2 < Eps) return TangentsNone;
    if (!inner && fabsl(r1 - r2) < Eps) {
        TVec2 u(-dc.y, dc.x);
        Vec2Normalize(&u); // cannot fail: D >= Eps
        out1[0] = c1 + r1 * u;
        out1[1] = c1 - r1 * u;
        out2[0] = c2 + r2 * u;
        out2[1] = c2 - r2 * u;
        return 0;
    }
    TVec2 S = c1 + (r1 / (inner ? r1 + r2 : r1 - r2)) * dc;
    // A circle of radius 0, or rounding at the limit where the tangents merge,
    // leaves the centre of similitude on a circle: no tangents then, rather
    // than a success with touch points never written.
    TVec2 t1[2], t2[2];
    if (Vec2TangentsFromPoint(c1, p1, S, t1) != 0 || Vec2TangentsFromPoint(c2, p2, S, t2) != 0)
        return TangentsNone;
    int swap = !inner && r2 > r1;
    out1[0] = t1[swap];
    out1[1] = t1[1 - swap];
    out2[0] = t2[swap];
    out2[1] = t2[1 - swap];
    return 0;
}

int Vec2SoddyCircles(const TVec2 P[2], const TVec2 Q[2], const Real R[3], TVec2 out1[4], TVec2 out2[4]) {
    // Inversion in the unit circle about Q0 turns circles 1 and 2 into parallel
    // lines, circle 3 into a circle between them, and the Soddy circles into the
    // two circles of the same size beside it.
    Real t1 = Vec2Distance(&P[0], &Q[0]);
    Real t2 = Vec2Distance(&P[1], &Q[0]);
    if (t1 < Eps || t2 < Eps || !(R[2] >= Eps)) return 0;
    TVec2 e = (1 / R[2]) * (P[1] - P[0]);
    int arrangement = 1;
    if (t1 > R[2] && t1 > t2)
        arrangement = 2; // circle 1 contains circle 2
    else if (t2 > R[2] && t2 > t1)
        arrangement = 3; // circle 2 contains circle 1
    Real h1 = 0.5L / t1, h2 = 0.5L / t2;
    Real w = arrangement == 1 ? h1 + h2 : fabsl(h2 - h1);
    TVec2 L2 = arrangement == 2 ? Q[0] - h2 * e : Q[0] + h2 * e;
    TVec2 L1 = arrangement == 3 ? Q[0] + h1 * e : Q[0] - h1 * e;
    TVec2 Dv = Q[1] - Q[0];
    Real dd = Vec2Dot(&Dv, &Dv);
    if (dd < Eps) return 0;
    // The image of Q1 lies on the image line of circle 2 at distance 1/|Dv|
    // from Q0; consistent data keep ff >= 0 up to rounding (which is clamped),
    // anything clearly below means Q1 is not on circle 2.
    Real ff = 1 / dd - h2 * h2;
    if (ff < 0) {
        if (ff < -1e-9L * (h2 * h2)) return 0;
        ff = 0;
    }
    Real f = sqrtl(ff);
    TVec2 n = Vec2Cross(e, Dv) > 0 ? TVec2(-e.y, e.x) : TVec2(e.y, -e.x);
    TVec2 X2 = L2 + f * n, X1 = L1 + f * n;
    out1[1] = X2 + w * n;
    out1[2] = X1 + w * n;
    out1[3] = Vec2Midpoint(&X1, &out1[1]);
    out2[1] = X2 - w * n;
    out2[2] = X1 - w * n;
    out2[3] = Vec2Midpoint(&out2[2], &X2);
    // Image points lie at least min(h1, h2) from Q0; only circles of enormous
    // radius bring them so close that they no longer invert.
    for (int i = 1; i <= 3; ++i)
        if (!Vec2Invert(Q[0], 1, &out1[i]) || !Vec2Invert(Q[0], 1, &out2[i])) return 0;
    if (!Vec2Circumcenter(out1[1], out1[2], out1[3], &out1[0])) return 0;
    if (!Vec2Circumcenter(out2[1], out2[2], out2[3], &out2[0])) return 0;
    return 1;
}

} // namespace kv
