/*
 * Planar and spatial generators step vectors through a constant turn, so the sines and cosines are
 * taken once before the loop. The side-based polygons turn an edge and add it to the previous
 * point, while the star and the two chains turn radius vectors about a fixed centre or axis.
 * SphRegularPolygon instead derives each vertex from the two before it. Seed points are read
 * before a loop overwrites them, and tolerance tests are negated comparisons so that a NaN fails
 * too.
 */
#include "kernel/RegularPolygon.h"

#include <cmath>

namespace kv {

namespace {
// Counter-clockwise turn by the angle whose cosine and sine are given.
inline TVec2 Turn(TVec2 v, Real c, Real s) {
    return TVec2(v.x * c - v.y * s, v.x * s + v.y * c);
}
inline TVec3 TurnAboutZ(TVec3 v, Real c, Real s) {
    return TVec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}
} // namespace

int16_t Vec2PolygonOnSide(TVec2* pts, int16_t n) {
    if (n < 3) return CodeNotFound;
    TVec2 d = pts[1] - pts[0];
    if (!(d.x * d.x + d.y * d.y >= Eps)) return CodeNotFound;
    Real a = TwoPi / n;
    Real c = cosl(a), s = sinl(a);
    // With n = 4 and a first side (1, 0) from the origin, the quarter turns add (0, 1) and (-1,
    // 0), giving (1, 1) and (0, 1).
    for (int i = 2; i < n; ++i) {
        d = Turn(d, c, s);
        pts[i] = pts[i - 1] + d;
    }
    return 0;
}

int16_t Vec2StarPolygon(TVec2* pts, int16_t n, int16_t step, Real side, bool placeSecond) {
    // A step that is a multiple of n has no circumcircle (sin h = 0).
    if (n < 3 || step < 1 || step % n == 0 || !(fabsl(side) >= Eps)) return CodeNotFound;
    Real a = TwoPi / n;
    Real b = step * a;
    Real h = b * 0.5L;
    if (placeSecond) {
        // Seen from the centre, this puts pts[0] at angle b and pts[1] at 2b: for n = 4, step 1,
        // straight above and straight left.
        Real phi = HalfPi + b + h;
        pts[1] = TVec2(pts[0].x + side * cosl(phi), pts[0].y + side * sinl(phi));
    }
    Real R = (side * 0.5L) / sinl(h);
    // u starts along the side and ends as the radius from C to pts[1]. The given side must match
    // the distance pts[0]pts[1], or pts[0] is off the circle.
    TVec2 u = pts[0] - pts[1];
    if (!Vec2SetLength(&u, R)) return CodeNotFound;
    Vec2Rotate(&u, HalfPi + h);
    TVec2 C = pts[1] - u;
    Real cb = cosl(b), sb = sinl(b), ca = cosl(a), sa = sinl(a);
    // k is the position, counted in base angles, of the next vertex within its
    // component; back at 0 the component is closed and the next one starts one
    // base angle further. Reduced at once so that a step of n/2 (digons) is seen.
    int k = (2 * step) % n;
    if (k == 0) u = Turn(u, ca, sa);
    for (int i = 2; i < n; ++i) {
        u = Turn(u, cb, sb);
        pts[i] = C + u;
        k = (k + step) % n;
        // For n = 6, step 2 the vertices take positions 0, 2, 4; then k is 0, and the extra turn
        // leads on to 1, 3, 5.
        if (k == 0) u = Turn(u, ca, sa);
    }
    return 0;
}

int16_t Vec3RegularPolygon(TVec3* pts, int16_t n, Real side, Real cosA, Real sinA) {
    if (n < 3) return CodeNotFound;
    TVec3 e1 = pts[1] - pts[0], e2 = pts[2] - pts[1];
    TVec3 N = Vec3Cross(e1, e2);
    if (!Vec3Normalize(N)) return CodeNotFound;
    TVec3 v = e1;
    if (!Vec3SetLength(v, side)) return CodeNotFound;
    TVec3 w = Vec3Cross(N, v);
    for (int i = 1; i < n; ++i) {
        pts[i] = pts[i - 1] + v;
        v = cosA * v + sinA * w;
        // N is a unit vector perpendicular to v, so w has the length of v and the turn keeps the
        // side length.
        w = Vec3Cross(N, v);
    }
    return 0;
}

int16_t SphRegularPolygon(TVec3* pts, int32_t n, Real turn) {
    if (n < 3) return CodeNotFound;
    Real ct = cosl(turn), st = sinl(turn);
    for (int32_t i = 2; i < n; ++i) {
        TVec3 P = pts[i - 1], Q = pts[i - 2];
        // Equal or opposite neighbours give no arc to continue.
        TVec3 u = Vec3Cross(Q, P);
        if (!Vec3Normalize(u)) return CodeNotFound;
        Real k = Vec3Dot(Q, P);
        if (!ClampUnitInterval(k)) return CodeNotFound;
        Real s = sqrtl(1 - k * k);
        // t is the unit tangent at P that continues the arc, and u points to its left; turn = 0
        // therefore stays on the same great circle.
        TVec3 t = Vec3Cross(u, P);
        pts[i] = k * P + s * (ct * t + st * u);
    }
    return 0;
}

int16_t Vec2CircleChain(TVec2* pts, const Real r[3], int32_t n, bool closed) {
    if (n < 1 || !(r[1] >= Eps) || !(r[0] + r[1] >= Eps)) return CodeNotFound;
    TVec2 C = pts[0];
    TVec2 d = pts[1] - C;
    if (!Vec2Normalize(&d)) return CodeNotFound;
    // The sine of half the angle between neighbouring outer centres. With r[0] = r[1] it is 1/2,
    // so the step is 60 degrees and six circles close the ring.
    Real q = r[1] / (r[0] + r[1]);
    if (!ClampUnitInterval(q)) return CodeNotFound;
    Real half = asinl(q);
    Real phi = 2 * half;
    TVec2 v1 = r[0] * d, v2 = (r[0] + r[1]) * d;
    TVec2 v3 = Turn(r[2] * d, cosl(half), sinl(half));
    Real c = cosl(phi), s = sinl(phi);
    for (int32_t i = 1; i <= n; ++i) {
        pts[i] = C + v1;
        pts[n + i] = C + v2;
        if (closed || i < n) pts[2 * n + i] = C + v3;
        v1 = Turn(v1, c, s);
        v2 = Turn(v2, c, s);
        v3 = Turn(v3, c, s);
    }
    return 0;
}

int16_t SphCircleChain(TVec3* pts, const Real r[3], int32_t n, bool closed) {
    if (n < 1 || !(r[1] >= Eps)) return CodeNotFound;
    TVec3 nh = Vec3Cross(pts[0], pts[1]);
    if (!Vec3Normalize(nh)) return CodeNotFound;
    // Horizontal unit direction towards pts[1]. It relies on pts[0] being the north pole, since
    // the later turns are about the z axis.
    TVec3 t = Vec3Cross(nh, pts[0]);
    Real sOuter = sinl(r[0] + r[1]);
    if (!(fabsl(sOuter) >= Eps)) return CodeNotFound;
    Real q = sinl(r[1]) / sOuter;
    if (!ClampUnitInterval(q)) return CodeNotFound;
    Real psi = asinl(q);
    Real s0 = sinl(r[0]), s2 = sinl(r[2]);
    TVec3 v1(s0 * t.x, s0 * t.y, cosl(r[0]));
    TVec3 v2(sOuter * t.x, sOuter * t.y, cosl(r[0] + r[1]));
    TVec3 tt = TurnAboutZ(t, cosl(psi), sinl(psi));
    TVec3 v3(s2 * tt.x, s2 * tt.y, cosl(r[2]));
    Real c = cosl(2 * psi), s = sinl(2 * psi);
    for (int32_t i = 1; i <= n; ++i) {
        pts[i] = v1;
        pts[n + i] = v2;
        if (closed || i < n) pts[2 * n + i] = v3;
        v1 = TurnAboutZ(v1, c, s);
        v2 = TurnAboutZ(v2, c, s);
        v3 = TurnAboutZ(v3, c, s);
    }
    return 0;
}

} // namespace kv
