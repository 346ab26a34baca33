/*
 * Computes with plane vectors, lines, circles and polygons, the larger routines building on the
 * small ones: circle against circle reduces to line against circle, which rests on the
 * perpendicular foot and the projection. Degenerate input is caught by comparing with Eps and
 * reported through a return code or a fallback value. Since Eps is mostly held against squared
 * lengths, it there means a length of about 1e-8. The computed constants are filled by a static
 * object before main().
 */
#include "kernel/Vec2.h"

#include <cmath>

namespace kv {

Real GoldenRatio;
Real Sqrt2;
Real Sqrt3;
Real HalfSqrt3;
Real TwoSqrt6Over3;
TVec2 ComplexOne;
TVec2 ZeroVec2;

void InitGlobalConstants() {
    GoldenRatio = (sqrtl(5.0L) + 1.0L) * 0.5L;
    Sqrt2 = sqrtl(2.0L);
    Sqrt3 = sqrtl(3.0L);
    HalfSqrt3 = Sqrt3 * 0.5L;
    // The factor is the double value of one third, so the product matches 2*sqrt(6)/3, about
    // 1.63299, only to double precision. Dividing by 3 instead would change the low bits.
    TwoSqrt6Over3 = sqrtl(24.0L) * static_cast<Real>(0.3333333333333333);
    ComplexOne = TVec2(1, 0);
    ZeroVec2 = TVec2(0, 0);
}

namespace {
// Must stay below the constants it fills. Static initialisers in other source files have no fixed
// order relative to this one and may still read zeros.
struct ConstantsInit {
    ConstantsInit() { InitGlobalConstants(); }
} constantsInit;
} // namespace

// Returns 0 and leaves v unchanged when its squared length is below Eps, so callers can go on
// using the old value.
int Vec2Normalize(TVec2* v) {
    Real q = v->x * v->x + v->y * v->y;
    if (q < Eps) return 0;
    Real len = sqrtl(q);
    if (len < Eps) return 0;
    v->x /= len;
    v->y /= len;
    return 1;
}

// A negative length reverses the direction. On failure v keeps its old value.
int Vec2SetLength(TVec2* v, Real length) {
    if (!Vec2Normalize(v)) return 0;
    v->x *= length;
    v->y *= length;
    return 1;
}

void Vec2Rotate(TVec2* v, Real angle) {
    Real c = cosl(angle), s = sinl(angle);
    // The new x waits in a local because the new y still needs the old one.
    Real x = v->x * c - v->y * s;
    v->y = v->x * s + v->y * c;
    v->x = x;
}

Real Vec2Dot(const TVec2* a, const TVec2* b) {
    return a->x * b->x + a->y * b->y;
}

Real Vec2Distance(const TVec2* a, const TVec2* b) {
    Real dx = b->x - a->x, dy = b->y - a->y;
    Real q = dx * dx + dy * dy;
    // The result is either exactly 0 or at least about 1e-8, so a later comparison of a distance
    // with Eps amounts to a test for 0.
    return q < Eps ? 0 : sqrtl(q);
}

TVec2 Vec2Midpoint(const TVec2* a, const TVec2* b) {
    return TVec2((a->x + b->x) * 0.5L, (a->y + b->y) * 0.5L);
}

Real Vec2Cross(TVec2 a, TVec2 b) {
    return a.x * b.y - a.y * b.x;
}

Real Vec2TaxicabDistance(const TVec2* a, const TVec2* b) {
    return fabsl(a->x - b->x) + fabsl(a->y - b->y);
}

int Vec2FromPolar(Real r, Real angle, TVec2* out) {
    // Beyond this the sine and cosine of an extended real lose all meaning.
    if (!(fabsl(angle) <= PolarLimit)) {
        *out = TVec2();
        return 0;
    }
    *out = TVec2(r * cosl(angle), r * sinl(angle));
    return 1;
}

// Multiplies the offset from centre by direction as complex numbers. A direction (cos, sin) gives
// a pure rotation; one of another length also scales the offset by that length.
void Vec2RotateAbout(TVec2 centre, TVec2 direction, TVec2* p) {
    TVec2 d = *p - centre;
    p->x = centre.x + d.x * direction.x - d.y * direction.y;
    p->y = centre.y + d.x * direction.y + d.y * direction.x;
}

// t is the position along the line in units of the segment, 0 at a and 1 at b, and is not limited
// to that range. When a and b coincide, foot and t are not written.
int Vec2ProjectOnLine(TVec2 p, TVec2 a, TVec2 b, TVec2* foot, Real* t) {
    TVec2 d = b - a;
    Real dd = Vec2Dot(&d, &d);
    if (dd < Eps) return 0;
    TVec2 ap = p - a;
    *t = Vec2Dot(&ap, &d) / dd;
    *foot = a + *t * d;
    return 1;
}

int Vec2PerpendicularFoot(TVec2 p, TVec2 a, TVec2 b, TVec2* foot, Real* distToFoot, Real* distAToFoot,
                          Real* t) {
    if (!Vec2ProjectOnLine(p, a, b, foot, t)) return 0;
    *distToFoot = Vec2Distance(&p, foot);
    *distAToFoot = Vec2Distance(&a, foot);
    return 1;
}

Real Vec2SignedAngle(TVec2 p, TVec2 v, TVec2 q) {
    TVec2 u = p - v, w = q - v;
    Real n = Vec2Dot(&u, &u) * Vec2Dot(&w, &w);
    // n is the product of both squared arm lengths, so the angle is 0 once the product of the arm
    // lengths falls below about 1e-8.
    if (n < Eps) return 0;
    Real c = Vec2Dot(&u, &w) / sqrtl(n);
    Real theta;
    if (c < -0.9999999999999L) {
        theta = PiDouble;
    } else if (c > 0.9999999999999L) {
        theta = 0;
    } else {
        Real s = sqrtl(1 - c * c);
        if (fabsl(c) <= Eps) {
            theta = HalfPiDouble;
        } else {
            theta = atanl(s / c);
            // The arc tangent is negative for obtuse angles and is moved up by pi. For u = (1, 0),
            // w = (-1, 1) it gives -0.785, which becomes 2.356.
            if (theta < 0) theta += PiDouble;
        }
    }
    // For a straight angle the sign hangs on the rounding of the cross product; an exact 0 gives
    // +pi.
    return Vec2Cross(u, w) < 0 ? -theta : theta;
}

TVec2 Vec2Centroid(const TVec2* points, int16_t n) {
    TVec2 sum;
    if (n <= 0) return sum;
    for (int i = 0; i < n; ++i)
        sum = sum + points[i];
    return (1.0L / n) * sum;
}

TVec2 Vec2PolygonCentroid(TVec2* points, int16_t n) {
    if (n <= 0) return TVec2();
    TVec2 origin = points[0];
    for (int i = 0; i < n; ++i)
        points[i] = points[i] - origin;
    Real s = 0;
    TVec2 a;
    // Fans triangles out from vertex 0, which is now the origin, so edges touching it add nothing.
    // s becomes twice the signed area, and its sign cancels in the quotient. For (0,0), (3,0),
    // (0,3): s = 9, a = (27, 27), centroid (1, 1).
    for (int i = 2; i < n; ++i) {
        Real k = Vec2Cross(points[i - 1], points[i]);
        s += k;
        a = a + k * (points[i - 1] + points[i]);
    }
    if (fabsl(3 * s) < Eps) return origin;
    return origin + (1.0L / (3 * s)) * a;
}

// m is the index of the last vertex, not the count. The cross products sum to twice the signed
// area: a unit square has m = 3, sum 2 or -2, area 1 and perimeter 4.
void Vec2PolygonAreaPerimeter(TVec2* points, int16_t m, TVec2* out) {
    if (m < 0) {
        *out = TVec2();
        return;
    }
    points[m + 1] = points[0];
    Real area = 0, perimeter = 0;
    for (int i = 0; i <= m; ++i) {
        area += Vec2Cross(points[i], points[i + 1]);
        perimeter += Vec2Distance(&points[i], &points[i + 1]);
    }
    *out = TVec2(fabsl(area) / 2, perimeter);
}

int16_t Vec2IntersectLineCircle(TVec2 a, TVec2 b, TVec2 centre, Real r, TVec2 out[2]) {
    out[0] = out[1] = TVec2();
    TVec2 d = b - a;
    TVec2 foot;
    Real h, af, t;
    if (!Vec2PerpendicularFoot(centre, a, b, &foot, &h, &af, &t)) return PosNone;
    if (h > r + Eps) return PosNone;
    if (r < h + Eps) {
        out[0] = out[1] = foot;
        if (t < 0) return 1;
        if (t > 1) return 33;
        return 2;
    }
    // (r + h)(r - h) > 0 here because r >= h + Eps.
    Real e = sqrtl((r + h) * (r - h) / Vec2Dot(&d, &d));
    // e is the half chord in units of t, so t + e and t - e place both points against the segment.
    // With centre (0,0), r = 5, a = (-10,3), b = (10,3): t = 0.5, e = 0.2, points (4,3) and
    // (-4,3), code 6.
    out[0] = foot + e * d;
    out[1] = foot - e * d;
    Real t2 = t + e, t1 = t - e;
    // The order matters: each test relies on the earlier ones having failed. 35 means that the
    // segment lies within the chord, 3 and 67 that both points lie before a or beyond b. Codes
    // above 32 reduce modulo 32 to the basic code.
    if (t2 <= 0) return 3;
    if (t1 >= 1) return 67;
    if (t1 <= 0 && t2 >= 1) return 35;
    if (t2 >= 1) return 4;
    if (t1 > 0) return 6;
    return 5;
}

int16_t Vec2IntersectCircles(TVec2 c1, TVec2 p1, TVec2 c2, TVec2 p2, TVec2 out[2]) {
    out[0] = out[1] = TVec2();
    Real r1 = Vec2Distance(&c1, &p1), r2 = Vec2Distance(&c2, &p2);
    Real dist = Vec2Distance(&c1, &c2);
    if (dist < Eps) return CirclesNone;
    if (r1 + r2 < dist - Eps) return CirclesNone;        // apart
    if (fabsl(r1 - r2) > dist + Eps) return CirclesNone; // one inside the other
    TVec2 centreLine = c2 - c1;
    // Circles that touch within the tolerance meet in one point: the user sees
    // them touching and expects the touching point, not "no intersection".
    if (fabsl(r1 + r2 - dist) <= Eps || fabsl(fabsl(r1 - r2) - dist) <= Eps) {
        // For r1 = 1, r2 = 3 and centres (0,0) and (2,0), k = -0.5 gives the touching point (-1,
        // 0).
        Real k = r1 / dist;
        // Internal contact with the first circle inside the second lies behind c1.
        if (fabsl(r1 + r2 - dist) > Eps && r1 < r2) k = -k;
        out[0] = out[1] = c1 + k * centreLine;
        return CirclesTangent;
    }
    // Finds where the common chord crosses the centre line, then intersects the chord's line with
    // circle 1. dir is the centre line turned left, which puts out[0] on that side. With radii 5
    // and centres (0,0), (6,0): k = 0.5, m = (3,0), out[0] = (3,4).
    Real k = (dist * dist + r1 * r1 - r2 * r2) * 0.5L / (dist * dist);
    TVec2 m = c1 + k * centreLine;
    TVec2 dir(-centreLine.y, centreLine.x);
    int16_t c = Vec2IntersectLineCircle(m, m + dir, c1, r1, out);
    // A touching code 2 must become 1 before the reduction, because 2 means no intersection here.
    // PosNone stays above 6 and is then turned into 2.
    if (c == 2) c = 1;
    c = c % 32;
    if (c > 6) c = 2;
    if (c == CirclesNone) out[0] = out[1] = TVec2();
    return c;
}

// Solves relative to a, with k four times the signed area of the triangle; collinear points give
// the far point and 0. For (0,0), (4,0), (0,2): k = 16, centre (2, 1).
int Vec2Circumcenter(TVec2 a, TVec2 b, TVec2 c, TVec2* centre) {
    TVec2 u = b - a, w = c - a;
    Real k = 2 * Vec2Cross(u, w);
    if (fabsl(k) < Eps) {
        *centre = TVec2(FarAway, FarAway);
        return 0;
    }
    Real uu = Vec2Dot(&u, &u), ww = Vec2Dot(&w, &w);
    *centre = a + TVec2((w.y * uu - u.y * ww) / k, (u.x * ww - w.x * uu) / k);
    return 1;
}

int Vec2ExtendBounds(TVec2* lo, TVec2 p, TVec2* hi) {
    int widened = 0;
    // The four tests are independent, so a box started inverted, with lo above hi, takes both
    // corners from its first point.
    if (p.x < lo->x) lo->x = p.x, widened = 1;
    if (p.y < lo->y) lo->y = p.y, widened = 1;
    if (p.x > hi->x) hi->x = p.x, widened = 1;
    if (p.y > hi->y) hi->y = p.y, widened = 1;
    return widened;
}

} // namespace kv
