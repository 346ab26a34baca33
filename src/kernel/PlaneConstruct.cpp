#include "kernel/PlaneConstruct.h"

#include <cmath>

namespace kv {

int16_t Vec2IntersectLines(TVec2 a, TVec2 b, TVec2 c, TVec2 d, Real& t, Real& s, TVec2& P) {
    P = TVec2();
    TVec2 u = b - a, w = c - a, v = d - c;
    Real D = Vec2Cross(u, v);
    if (fabsl(D) < Eps) return PosNone;
    t = Vec2Cross(w, v) / D;
    s = Vec2Cross(w, u) / D;
    if (fabsl(t) > 1e12L || fabsl(s) > 1e12L) return PosNone;
    P = a + t * u;
    return 0;
}

Real Vec2LineParameter(TVec2 a, TVec2 b, TVec2 p) {
    if (fabsl(b.x - a.x) > Eps) return (p.x - a.x) / (b.x - a.x);
    if (fabsl(b.y - a.y) > Eps) return (p.y - a.y) / (b.y - a.y);
    return 1000000;
}

int Vec2SameSide(TVec2 a, TVec2 b, TVec2 p, TVec2 q) {
    TVec2 d = b - a;
    return Vec2Cross(d, p - a) * Vec2Cross(d, q - a) > 0 ? 1 : 0;
}

int Vec2SetDistance(const TVec2* a, TVec2* p, Real len) {
    TVec2 d = *p - *a;
    if (!Vec2SetLength(&d, len)) return 0;
    *p = *a + d;
    return 1;
}

int Vec2ReflectInAxis(TVec2* p, TVec2 direction) {
    if (!Vec2Normalize(&direction)) return 0;
    Real c = direction.x, s = direction.y;
    Real C = c * c - s * s, S = 2 * c * s;
    Real x = p->x, y = -p->y;
    *p = TVec2(x * C - y * S, y * C + x * S);
    return 1;
}

int Vec2Invert(TVec2 centre, Real k, TVec2* p) {
    TVec2 v = *p - centre;
    Real q = Vec2Dot(&v, &v);
    // Sending the centre "far away" would put a huge but arbitrary point into
    // the figure; leaving it in place lets the caller decide.
    if (q < Eps) return 0;
    *p = centre + (k / q) * v;
    return 1;
}

Real Vec2CrossRatio(TVec2 p0, TVec2 p1, TVec2 p2, TVec2 p3) {
    Real den = Vec2Distance(&p1, &p3) * Vec2Distance(&p2, &p0);
    if (den == 0) return FarAway;
    return Vec2Distance(&p1, &p0) * Vec2Distance(&p2, &p3) / den;
}

void Vec2ApolloniusCircle(TVec2 a, TVec2 b, Real k, TVec2& centre, TVec2& P1, TVec2& P2, Real& radius) {
    radius = 0;
    if (k < Eps) {
        centre = P1 = P2 = a;
        return;
    }
    if (k > FarAway) {
        centre = P1 = P2 = b;
        return;
    }
    TVec2 d = b - a;
    P1 = a + (k / (k + 1)) * d;
    if (fabsl(1 - k) >= EpsFine) {
        P2 = a + (k / (k - 1)) * d;
    } else {
        // The circle degenerates into the perpendicular bisector: a far but
        // finite point keeps every later computation finite.
        P2 = a + (k < 1 ? 1 - 1e13L : 1 + 1e13L) * d;
    }
    centre = Vec2Midpoint(&P1, &P2);
    radius = Vec2Distance(&centre, &P1);
}

int PointInPolygonPx(int32_t x, int32_t y, TPointPx* pts, int32_t n) {
    if (n < 3) return 0;
    pts[n] = pts[0];
    int inside = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TPointPx& p = pts[i];
        const TPointPx& q = pts[i + 1];
        if ((q.x < x) != (x <= p.x)) continue;
        const TPointPx& A = p.x < q.x ? p : q;
        const TPointPx& B = p.x < q.x ? q : p;
        // 32-bit products overflow beyond ~46000 pixels and 64-bit ones for
        // projected vertices clamped near the 32-bit limits (33-bit differences).
        using Wide = __int128;
        Wide lhs = (Wide{y} - A.y) * (Wide{B.x} - A.x);
        Wide rhs = (Wide{B.y} - A.y) * (Wide{x} - A.x);
        if (lhs < rhs) inside ^= 1;
    }
    return inside;
}

bool Vec2InConvexPolygon(const TVec2* V, int16_t n, TVec2 p) {
    // Every caller treats the boundary as part of the polygon, so an edge
    // (cross product near zero) decides nothing; only a sign change rejects.
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        Real c = Vec2Cross(V[i] - p, V[i + 1] - V[i]);
        if (fabsl(c) < EpsFine) continue;
        int si = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = si;
        else if (si != sign)
            return false;
    }
    return true;
}

} // namespace kv
