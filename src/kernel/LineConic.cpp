/*
 * Intersects a line through two points with conics and a sphere, solves a 3 x 3 linear system and
 * walks along polylines. Most intersections are expressed as parameters on the line, 0 at a and 1
 * at b, which shared helpers turn into a position code. The ellipse is instead stretched into a
 * circle and takes its code from the circle routine. Degenerate input is sorted out by Eps tests
 * ahead of the divisions and roots it would spoil.
 */
#include "kernel/LineConic.h"

#include <cmath>

#include "kernel/PlaneConstruct.h"

namespace kv {

// Expects tF >= tN, and the tests depend on their order. Parameters 1.5 and 0.5 fall through to 4,
// 0.7 and 0.2 give 6, and 0.7 and -1 give 5.
int16_t TwoPointPosition(Real tF, Real tN) {
    if (tF <= 0) return 3;
    if (tN >= 1) return 67;
    if (tN <= 0 && tF >= 1) return 35;
    if (tF >= 1) return 4;
    if (tN > 0) return 6;
    return 5;
}

namespace {

int16_t OnePointPosition(Real t) {
    if (t < 0) return 1;
    if (t > 1) return 33;
    return 2;
}

// Moves p perpendicular to the line F1F2 by the factor k (p stays when the
// foci coincide: the stretch is 1 there).
TVec2 StretchFromAxis(TVec2 p, TVec2 F1, TVec2 F2, Real k) {
    TVec2 foot;
    Real t;
    if (!Vec2ProjectOnLine(p, F1, F2, &foot, &t)) return p;
    return foot + k * (p - foot);
}

} // namespace

int16_t Vec2IntersectLineEllipse(TVec2 a, TVec2 b, TVec2 F1, TVec2 F2, TVec2 P, TVec2 out[2]) {
    TVec2 m = Vec2Midpoint(&F1, &F2);
    Real A = (Vec2Distance(&P, &F1) + Vec2Distance(&P, &F2)) * 0.5L;
    Real c = Vec2Distance(&F1, &F2) * 0.5L;
    // The square of the minor half axis, factored to lose less precision when A and c are close. A
    // distance sum of 10 with foci 6 apart gives A = 5, c = 3, BB = 8 * 2 = 16 and B = 4.
    Real BB = (A + c) * (A - c);
    // P on the focal segment: the "ellipse" is that segment, with no circle to map to.
    if (!(BB >= Eps)) {
        out[0] = out[1] = TVec2();
        return PosNone;
    }
    Real B = sqrtl(BB);
    // Stretching by A / B across the focal axis makes the ellipse a circle of radius A round m.
    // Such a map keeps ratios along a line, so the circle's code holds for the ellipse and only
    // the points need mapping back.
    TVec2 a1 = StretchFromAxis(a, F1, F2, A / B), b1 = StretchFromAxis(b, F1, F2, A / B);
    int16_t code = Vec2IntersectLineCircle(a1, b1, m, A, out);
    if (code == PosNone) return code;
    out[0] = StretchFromAxis(out[0], F1, F2, B / A);
    out[1] = StretchFromAxis(out[1], F1, F2, B / A);
    return code;
}

int16_t Vec2IntersectLineParabola(TVec2 a, TVec2 b, TVec2 Q1, TVec2 Q2, TVec2 F, TVec2 out[2]) {
    TVec2 d = b - a, g = Q2 - Q1;
    if (Vec2Dot(&d, &d) < Eps || Vec2Dot(&g, &g) < Eps) return 1;
    TVec2 nL(-d.y, d.x), nG(-g.y, g.x);
    Real t, s;
    TVec2 W, X, T;
    Real dg = Vec2Dot(&d, &g);
    bool parallel = fabsl(dg) < Eps;
    if (!parallel) {
        // With g pointing the same way as d, W + g below leads to the point further towards b,
        // which must come first.
        if (dg < 0) g = -1 * g;
        // W: foot on the directrix of the curve point whose tangent runs along ab;
        // X: midpoint of the chord on ab; T: that point of contact.
        parallel = Vec2IntersectLines(F, F - nL, Q1, Q2, t, s, W) != 0;
        if (!parallel) {
            // FW is perpendicular to ab, so its perpendicular bisector, through M along d, is the
            // tangent parallel to ab.
            TVec2 M = Vec2Midpoint(&F, &W);
            parallel = Vec2IntersectLines(a, b, W, W + nG, t, s, X) != 0 ||
                       Vec2IntersectLines(W, W + nG, M, M + d, t, s, T) != 0;
        }
    }
    if (parallel) {
        // At most one meeting point: where ab crosses the perpendicular bisector
        // of the focus and the line's foot on the directrix.
        Vec2IntersectLines(a, b, Q1, Q2, t, s, W);
        TVec2 M = Vec2Midpoint(&F, &W), FW = W - F;
        Vec2IntersectLines(a, b, M, M + TVec2(-FW.y, FW.x), t, s, out[0]);
        out[1] = out[0];
        return PosParallel;
    }
    out[0] = T;
    TVec2 Y = 2 * T - X;
    TVec2 YF = Y - F, YW = Y - W;
    // D is the square of half the chord, measured along the directrix. For focus (0, 1), directrix
    // y = -1 and the line y = 4, T is (0, 0), Y is (0, -4) and D = 25 - 9 = 16, so the points lie
    // at x = 4 and x = -4.
    Real D = Vec2Dot(&YF, &YF) - Vec2Dot(&YW, &YW);
    if (D + Eps < 0) return PosNone;
    if (D < Eps) {
        out[1] = out[0];
        return 2;
    }
    Vec2SetLength(&g, sqrtl(D));
    // The feet of the two curve points on the directrix; lines through them parallel to the axis
    // cut ab at the points themselves.
    TVec2 W1 = W + g, W2 = W - g;
    if (Vec2IntersectLines(a, b, W1, W1 + nG, t, s, out[0]) != 0 ||
        Vec2IntersectLines(a, b, W2, W2 + nG, t, s, out[1]) != 0)
        return PosNone;
    return TwoPointPosition(Vec2LineParameter(a, b, out[0]), Vec2LineParameter(a, b, out[1]));
}

int16_t Vec2IntersectLineHyperbola(TVec2 a, TVec2 b, TVec2 F1, TVec2 F2, TVec2 P, TVec2 out[2]) {
    TVec2 C = Vec2Midpoint(&F1, &F2);
    TVec2 u = F2 - C;
    Real A = fabsl(Vec2Distance(&P, &F1) - Vec2Distance(&P, &F2)) * 0.5L;
    // Must be computed before u is normalised, while its length is still half the focal distance.
    Real BB = Vec2Dot(&u, &u) - A * A;
    if (!Vec2Normalize(&u)) return 1;
    // P on the focal line outside the foci: the curve degenerates into two rays.
    if (!(BB >= Eps)) return PosNone;
    Real AA = A * A, B = sqrtl(BB);
    TVec2 v(-u.y, u.x);
    TVec2 w = a - C, e = b - a;
    Real px = Vec2Dot(&w, &u), py = Vec2Dot(&w, &v), dx = Vec2Dot(&e, &u), dy = Vec2Dot(&e, &v);
    // Putting a + t * e into the curve's equation gives q * t * t - 2 * k * t + r = 0, where q
    // vanishes for a line parallel to an asymptote. D is a quarter of the discriminant divided by
    // AA * BB, hence the factor A * B in the root.
    Real q = BB * dx * dx - AA * dy * dy;
    Real cr = px * dy - py * dx;
    Real D = cr * cr + q;
    if (D < Eps) return PosNone;
    Real k = AA * py * dy - BB * px * dx;
    if (fabsl(q) < Eps) {
        if (fabsl(k) < Eps) return PosNone;
        Real t = 0.5L * (BB * (px * px - AA) - AA * py * py) / k;
        out[0] = a + t * e;
        out[1] = a;
        return PosParallel;
    }
    Real root = sqrtl(D) * A * B;
    Real t1 = (k - root) / q, t2 = (k + root) / q;
    // A negative q reverses the order of the two roots, so they are sorted here.
    Real tN = fminl(t1, t2), tF = fmaxl(t1, t2);
    out[0] = a + tF * e;
    out[1] = a + tN * e;
    return TwoPointPosition(tF, tN);
}

bool Vec3PerpendicularFoot(TVec3 p, TVec3 a, TVec3 b, TVec3& foot, Real& h, Real& s, Real& t) {
    if (!Vec3ProjectOnLine(p, a, b, foot, t)) return false;
    h = Vec3Distance(p, foot);
    s = Vec3Distance(a, foot);
    return true;
}

int16_t Vec3IntersectLineSphere(TVec3 a, TVec3 b, TVec3 centre, Real radius, TVec3& P1, TVec3& P2) {
    P1 = P2 = ZeroVec3;
    TVec3 foot;
    Real h, s, t;
    if (!Vec3PerpendicularFoot(centre, a, b, foot, h, s, t)) return PosNone;
    if (!(h <= radius + Eps)) return PosNone;
    if (radius < h + Eps) {
        P1 = P2 = foot;
        return OnePointPosition(t);
    }
    TVec3 d = b - a;
    // radius >= h + Eps and |d|^2 >= Eps (the foot exists): the root is real.
    Real w = sqrtl((radius + h) * (radius - h) / Vec3Dot(d, d));
    P1 = foot + w * d;
    P2 = foot - w * d;
    return TwoPointPosition(t + w, t - w);
}

// Gauss-Jordan elimination on a local copy. Rows are exchanged only when a pivot is below Eps, and
// x is written only on success.
int16_t SolveLinear3(TVec3 row1, TVec3 row2, TVec3 row3, TVec3 rhs, TVec3& x) {
    // Augmented rows [m1 m2 m3 | r].
    Real m[3][4] = {
        {row1.x, row1.y, row1.z, rhs.x}, {row2.x, row2.y, row2.z, rhs.y}, {row3.x, row3.y, row3.z, rhs.z}};
    auto swapRows = [&m](int i, int j) {
        for (int c = 0; c < 4; ++c) {
            Real tmp = m[i][c];
            m[i][c] = m[j][c];
            m[j][c] = tmp;
        }
    };
    if (fabsl(m[0][0]) < Eps) {
        if (fabsl(m[1][0]) >= Eps)
            swapRows(0, 1);
        else if (fabsl(m[2][0]) >= Eps)
            swapRows(0, 2);
        else
            return PosNone;
    }
    // Runs downwards so that the pivot is divided last; divided first it would become 1 and leave
    // the rest of the row unscaled.
    for (int c = 3; c >= 0; --c)
        m[0][c] /= m[0][0];
    for (int r = 1; r < 3; ++r) {
        Real f = m[r][0];
        for (int c = 0; c < 4; ++c)
            m[r][c] -= f * m[0][c];
    }
    if (fabsl(m[1][1]) < Eps) {
        if (fabsl(m[2][1]) >= Eps)
            swapRows(1, 2);
        else
            return PosNone;
    }
    for (int c = 3; c >= 1; --c)
        m[1][c] /= m[1][1];
    // The step of 2 visits rows 0 and 2 and skips the pivot row, which would otherwise cancel
    // itself.
    for (int r = 0; r < 3; r += 2) {
        Real f = m[r][1];
        for (int c = 1; c < 4; ++c)
            m[r][c] -= f * m[1][c];
    }
    if (fabsl(m[2][2]) < Eps) return PosNone;
    Real x3 = m[2][3] / m[2][2];
    x = TVec3(m[0][3] - m[0][2] * x3, m[1][3] - m[1][2] * x3, x3);
    return 0;
}

// Takes the first side in polyline order, which need not be the one nearest to a. Both ends of a
// side count, so a hit on a shared corner belongs to the earlier side.
bool Vec2RayHitsPolyline(TVec2 a, TVec2 b, int16_t last, const TVec2* V, TVec2& hit, int16_t& k, Real& s) {
    if (Vec2TaxicabDistance(&a, &b) < EpsFine) return false;
    k = 0;
    while (k < last) {
        ++k;
        Real t;
        if (Vec2IntersectLines(a, b, V[k - 1], V[k], t, s, hit) == 0 && t > 0 && s >= 0 && s <= 1)
            return true;
    }
    return false;
}

void Vec2PolylineLengths(int32_t n, TVec2* V, Real* len) {
    if (n < 0) return;
    V[n] = V[0];
    len[0] = 0;
    for (int32_t i = 1; i <= n; ++i) {
        len[i] = Vec2Distance(&V[i - 1], &V[i]);
        len[0] += len[i];
    }
}

void Vec2PointAlongPolyline(int32_t n, TVec2* V, Real f) {
    if (n <= 0) return;
    // Two passes over the sides instead of a table of their lengths.
    V[n] = V[0];
    Real perimeter = 0;
    for (int32_t i = 1; i <= n; ++i)
        perimeter += Vec2Distance(&V[i - 1], &V[i]);
    // For a unit square and f = 0.375 this is 1.5: the first side uses up 1, and the remaining 0.5
    // gives the middle of side V[1]V[2].
    Real rest = f * perimeter;
    int32_t i = 0;
    Real side = Vec2Distance(&V[0], &V[1]);
    while (i < n && rest > side) {
        ++i;
        rest -= side;
        // After the last side there is no V[i + 1] to measure to.
        if (i < n) side = Vec2Distance(&V[i], &V[i + 1]);
    }
    if (i >= n) return;
    // A side of almost no length would make the division below meaningless, so its start point is
    // taken.
    if (side < Eps)
        V[0] = V[i];
    else
        V[0] = V[i] + (rest / side) * (V[i + 1] - V[i]);
}

} // namespace kv
