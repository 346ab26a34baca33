/*
 * Implements the geometry of points and vectors in space on extended reals, from dot products up
 * to inscribed and circumscribed spheres. The larger constructions are built from Vec3Dot,
 * Vec3Cross, Vec3Triple and Vec3SetLength. Degeneracy tests are mostly written as !(value >= Eps)
 * so that NaN, which fails each ordered comparison, takes the degenerate branch too. Several of
 * them test a squared length or a product, so the same Eps stands for different distances. Points
 * come in by value, so an output may be the same variable as an input.
 */
#include "kernel/Vec3.h"

#include <cmath>

#include "kernel/Random.h"

namespace kv {

bool ClampUnitInterval(Real& x) {
    if (!(fabsl(x) <= 1 + EpsFine)) return false;
    if (x > 1) x = 1;
    if (x < -1) x = -1;
    return true;
}

bool Vec3Normalize(TVec3& v) {
    Real len = sqrtl(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(len >= Eps)) return false;
    Real k = 1 / len;
    v = TVec3(v.x * k, v.y * k, v.z * k);
    return true;
}

// Goes through the unit vector, so a length of 0 gives the zero vector and still returns true;
// false refers only to the incoming v.
bool Vec3SetLength(TVec3& v, Real len) {
    if (!Vec3Normalize(v)) return false;
    v = TVec3(v.x * len, v.y * len, v.z * len);
    return true;
}

Real Vec3Dot(TVec3 a, TVec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Real Vec3Distance(TVec3 a, TVec3 b) {
    Real dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return sqrtl(dx * dx + dy * dy + dz * dz);
}

TVec3 Vec3Midpoint(TVec3 a, TVec3 b) {
    return TVec3((a.x + b.x) * 0.5L, (a.y + b.y) * 0.5L, (a.z + b.z) * 0.5L);
}

// The tests for lo and hi are independent, so a box that starts inverted (lo above hi) takes both
// bounds from its first point.
void Vec3ExtendBounds(TVec3& lo, TVec3 p, TVec3& hi) {
    if (p.x < lo.x) lo.x = p.x;
    if (p.x > hi.x) hi.x = p.x;
    if (p.y < lo.y) lo.y = p.y;
    if (p.y > hi.y) hi.y = p.y;
    if (p.z < lo.z) lo.z = p.z;
    if (p.z > hi.z) hi.z = p.z;
}

TVec3 Vec3Cross(TVec3 a, TVec3 b) {
    return TVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Real Vec3Triple(TVec3 a, TVec3 b, TVec3 c) {
    return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
}

Real Vec3TaxicabDistance(TVec3 a, TVec3 b) {
    return fabsl(a.x - b.x) + fabsl(a.y - b.y) + fabsl(a.z - b.z);
}

TVec3 Vec3RotateAboutAxis(TVec3 axis, Real cosA, Real sinA, TVec3 p) {
    // Only the part across the axis turns; axis x perp is that part after a quarter turn. With
    // axis (0,0,1), cosA 0, sinA 1 and p (1,0,5): par (0,0,5), perp (1,0,0), result (0,1,5). A
    // non-unit axis would scale par by its squared length.
    TVec3 par = Vec3Dot(axis, p) * axis;
    TVec3 perp = p - par;
    return par + cosA * perp + sinA * Vec3Cross(axis, perp);
}

Real Vec3Angle(TVec3 p, TVec3 v, TVec3 q) {
    TVec3 u = p - v, w = q - v;
    Real m = Vec3Dot(u, u) * Vec3Dot(w, w);
    if (!(m >= Eps)) return 0;
    Real c = Vec3Dot(u, w) / sqrtl(m);
    // Cosines near -1 and 1 leave here, before rounding can make 1 - c * c negative; those near 0
    // leave before the division s / c.
    if (c < -1 + EpsFine) return PiDouble;
    if (c + EpsFine > 1) return 0;
    Real s = sqrtl(1 - c * c);
    if (fabsl(c) < EpsFine) return HalfPi;
    // atanl gives a negative angle for an obtuse one, hence the added half turn: c = -0.5 gives
    // -pi/3, then 2pi/3.
    Real a = atanl(s / c);
    if (a < 0) a += PiDouble;
    return a;
}

void Vec3PolygonAreaPerimeter(TVec3* P, int32_t last, TVec2& out) {
    out = TVec2();
    if (last < 0) return;
    // Closing the ring makes the cross products sum to twice the area vector wherever the origin
    // lies. For the unit square in the xy plane, last is 3, s is (0,0,2), the area 1 and the
    // perimeter 4.
    P[last + 1] = P[0];
    TVec3 s;
    for (int32_t i = 0; i <= last; ++i) {
        out.y += Vec3Distance(P[i], P[i + 1]);
        s = s + Vec3Cross(P[i], P[i + 1]);
    }
    out.x = sqrtl(Vec3Dot(s, s)) * 0.5L;
}

// t is 0 at a and 1 at b and is not limited to that range. For a (0,0,0), b (4,0,0), p (1,3,0), t
// is 4 / 16 = 0.25 and foot (1,0,0). On failure foot is p and t holds the squared length of b - a.
bool Vec3ProjectOnLine(TVec3 p, TVec3 a, TVec3 b, TVec3& foot, Real& t) {
    TVec3 d = b - a;
    foot = p;
    t = Vec3Dot(d, d);
    if (!(t >= Eps)) return false;
    t = Vec3Dot(p - a, d) / t;
    foot = a + t * d;
    return true;
}

void Vec3Decompose(TVec3 p, TVec3 n, TVec3& par, TVec3& perp) {
    Real nn = Vec3Dot(n, n);
    if (!(nn >= Eps)) {
        par = ZeroVec3;
        perp = p;
        return;
    }
    // Dividing by the squared length lets n have any length above the threshold.
    par = (Vec3Dot(p, n) / nn) * n;
    perp = p - par;
}

bool Vec3PlaneNormal(TVec3 p0, TVec3 p1, TVec3 p2, TVec3& out, bool unit) {
    TVec3 u = p0 - p1, w = p2 - p1;
    TVec3 n = Vec3Cross(w, u);
    out = n;
    // Normalizing a copy yields the collinearity verdict even when the caller wants the raw cross
    // product.
    TVec3 copy = n;
    bool ok = Vec3Normalize(copy);
    if (unit) out = copy;
    if (ok) return true;
    // Collinear points: any unit vector across p0 - p1 keeps callers going.
    if (fabsl(u.x) > Eps || fabsl(u.y) > Eps) {
        // This is across u because its dot product with u cancels; with x and y both tiny, u runs
        // along z and the x axis serves. Either way out has unit length even if unit is false.
        out = TVec3(-u.y, u.x, 0);
        Vec3Normalize(out);
    } else {
        out = TVec3(1, 0, 0);
    }
    return false;
}

int16_t Vec3Circumcenter(TVec3 a, TVec3 b, TVec3 c, TVec3& centre) {
    TVec3 u = b - a, w = c - a;
    Real U = Vec3Dot(u, u), W = Vec3Dot(w, w), K = Vec3Dot(u, w);
    // U * W - K * K is the squared length of u x w. For a (0,0,0), b (2,0,0), c (0,2,0), D is 32,
    // alpha and beta are 0.5 and the centre is (1,1,0).
    Real D = 2 * (U * W - K * K);
    int16_t code = 0;
    if (!(fabsl(D) >= Eps)) {
        code = CodeCollinear;
        D = D < 0 ? -Eps : Eps;
    }
    Real alpha = W * (U - K) / D, beta = U * (W - K) / D;
    centre = a + alpha * u + beta * w;
    return code;
}

TVec3 Vec3Incenter(TVec3 a, TVec3 b, TVec3 c) {
    // Each weight is the side opposite its vertex. For a (0,0,0), b (3,0,0), c (0,4,0), the
    // weights are 5, 4, 3 and the centre is (1,1,0).
    const Real la = Vec3Distance(b, c), lb = Vec3Distance(c, a), lc = Vec3Distance(a, b);
    const Real p = la + lb + lc;
    if (!(p >= Eps)) return a;
    return (la / p) * a + (lb / p) * b + (lc / p) * c;
}

int16_t Vec3Orthocenter(TVec3 a, TVec3 b, TVec3 c, TVec3& h) {
    TVec3 o;
    if (const int16_t code = Vec3Circumcenter(a, b, c, o)) return code;
    h = a + b + c - 2 * o;
    return 0;
}

void Vec3Insphere(TVec3 a, TVec3 b, TVec3 c, TVec3 d, TVec3& centre, TVec3& tB, TVec3& tC, TVec3& tD,
                  TVec3& tA) {
    TVec3 u = b - a, v = c - a, w = d - a;
    Real T = Vec3Triple(u, v, w);
    TVec3 nABC = Vec3Cross(u, v), nACD = Vec3Cross(v, w), nABD = Vec3Cross(w, u);
    TVec3 nBCD = nABC + nACD + nABD;
    // Lengths are taken now because the normals are rescaled in place below.
    Real lABC = sqrtl(Vec3Dot(nABC, nABC)), lACD = sqrtl(Vec3Dot(nACD, nACD));
    Real lABD = sqrtl(Vec3Dot(nABD, nABD)), lBCD = sqrtl(Vec3Dot(nBCD, nBCD));
    Real S = lABC + lACD + lABD + lBCD;
    Real r = 0;
    bool flat = !(fabsl(T) >= Eps) || !(S >= Eps);
    if (!flat) {
        // T is six times the volume and S twice the surface, so T / S is the radius. Its sign
        // follows the orientation, and a negative r turns the normals back so that the offsets
        // below hold for either orientation.
        r = T / S;
        // A face too small to carry a normal makes the tetrahedron as flat as the tests above.
        flat = !Vec3SetLength(nACD, r) || !Vec3SetLength(nABD, r) || !Vec3SetLength(nABC, r) ||
               !Vec3SetLength(nBCD, r);
    }
    if (flat) {
        centre = tB = tC = tD = tA = b;
        return;
    }
    TVec3 m = a + (1 / S) * (lACD * u + lABD * v + lABC * w);
    centre = m;
    tB = m - nACD;
    tC = m - nABD;
    tD = m - nABC;
    tA = m + nBCD;
}

int16_t Vec3Circumsphere(TVec3 a, TVec3 b, TVec3 c, TVec3 d, TVec3& centre) {
    TVec3 u = b - a, v = c - a, w = d - a;
    Real hu = Vec3Dot(u, u) * 0.5L, hv = Vec3Dot(v, v) * 0.5L, hw = Vec3Dot(w, w) * 0.5L;
    Real det = Vec3Triple(u, v, w);
    int16_t code = 0;
    if (!(fabsl(det) >= Eps)) {
        code = CodeCoplanar;
        det = det < 0 ? -Eps : Eps;
    }
    // Cramer's rule for the offset from a whose dot product with each edge is half that edge's
    // squared length. Edges of length 2 along the axes give 8 / 8 = 1 for each coordinate.
    Real x = Vec3Triple(TVec3(hu, u.y, u.z), TVec3(hv, v.y, v.z), TVec3(hw, w.y, w.z)) / det;
    Real y = Vec3Triple(TVec3(u.x, hu, u.z), TVec3(v.x, hv, v.z), TVec3(w.x, hw, w.z)) / det;
    Real z = Vec3Triple(TVec3(u.x, u.y, hu), TVec3(v.x, v.y, hv), TVec3(w.x, w.y, hw)) / det;
    centre = a + TVec3(x, y, z);
    return code;
}

void Vec3OrthoBasis(TVec3 n, TVec3& e1, TVec3& e2, bool scaled) {
    if (fabsl(n.x) > Eps || fabsl(n.y) > Eps)
        e1 = TVec3(-n.y, n.x, 0);
    else
        e1 = TVec3(1, 0, 0);
    // Order matters: n x e1 makes e1, e2, n right-handed. Unscaled, e1 and e2 may differ in
    // length.
    e2 = Vec3Cross(n, e1);
    if (scaled) {
        Real len = sqrtl(Vec3Dot(n, n));
        Vec3SetLength(e1, len);
        Vec3SetLength(e2, len);
    }
}

bool SphRandomPointAbout(TRandom& random, Real s0, Real s1, Real a0, Real a1, TVec3 pole, TVec3& out) {
    // Both values are drawn even on failure, so the generator advances the same way.
    Real s = random.Uniform(s0, s1);
    Real az = random.Uniform(a0, a1);
    TVec3 n = pole;
    if (!Vec3Normalize(n) || !ClampUnitInterval(s)) return false;
    TVec3 e1, e2;
    Vec3OrthoBasis(n, e1, e2, true);
    // The root is not negative, so the point stays on the pole's side of the sphere: s = 0.6 puts
    // 0.8 along n.
    out = (s * cosl(az)) * e1 + (s * sinl(az)) * e2 + sqrtl(1 - s * s) * n;
    return true;
}

int Vec2InRect(TVec2 p, Real xmin, Real xmax, Real ymin, Real ymax) {
    return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax ? 1 : 0;
}

} // namespace kv
