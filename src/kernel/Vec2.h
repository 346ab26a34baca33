#pragma once
// Plane points and vectors in 80-bit extended reals, the kernel's global
// constants, and the plane routines every construction, view and export uses.
// Everything here is allocation-free.

#include <cstdint>

namespace kv {

using Real = long double;
static_assert(sizeof(long double) >= 10, "the geometry needs x87 80-bit extended reals");

struct TVec2 {
    Real x = 0;
    Real y = 0;
    constexpr TVec2() = default;
    constexpr TVec2(Real ax, Real ay) : x(ax), y(ay) {}
};

constexpr TVec2 operator+(TVec2 a, TVec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr TVec2 operator-(TVec2 a, TVec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr TVec2 operator*(Real k, TVec2 a) {
    return {k * a.x, k * a.y};
}
constexpr TVec2 operator*(TVec2 a, Real k) {
    return {k * a.x, k * a.y};
}
constexpr bool operator==(TVec2 a, TVec2 b) {
    return a.x == b.x && a.y == b.y;
}

struct TVec3;

// --- constants -------------------------------------------------------------
// The stored ones are double values widened to 80 bits, bit for bit.
inline constexpr Real Eps = static_cast<Real>(1e-16);
inline constexpr Real EpsFine = static_cast<Real>(1e-13);
inline constexpr Real PolarLimit = static_cast<Real>(5e18);
inline constexpr Real TwoPi = static_cast<Real>(6.283185307179586);
inline constexpr Real DegToRad = static_cast<Real>(0.017453292519943295);
inline constexpr Real RadToDeg = static_cast<Real>(57.29577951308232);
// The double values of pi and pi/2, as the angle routines return them.
inline constexpr Real PiDouble = static_cast<Real>(3.141592653589793);
inline constexpr Real HalfPiDouble = static_cast<Real>(1.5707963267948966);
// pi and the degree to the full 80 bits, for the routines that compute in them.
inline constexpr Real Pi80 = 3.141592653589793238462643383279502884L;
inline constexpr Real DegToRad80 = Pi80 / 180;
inline constexpr Real TwoPi80 = 2 * Pi80;
// The quarter turn of the space and sphere code: the same double value.
inline constexpr Real HalfPi = HalfPiDouble;
// e^42 in double precision: the coordinate of an infinitely far point.
inline constexpr Real FarAway = 1739274941520500992.0L;

// Computed at start-up in extended precision (see InitGlobalConstants).
extern Real GoldenRatio;
extern Real Sqrt2;
extern Real Sqrt3;
extern Real HalfSqrt3;
extern Real TwoSqrt6Over3;
extern TVec2 ComplexOne;
extern TVec2 ZeroVec2;

// Fills the computed constants; idempotent. Also run by a static initialiser,
// so the values are ready before main().
void InitGlobalConstants();

// --- operations --------------------------------------------------------------
int Vec2Normalize(TVec2* v);
int Vec2SetLength(TVec2* v, Real length);
void Vec2Rotate(TVec2* v, Real angle);
Real Vec2Dot(const TVec2* a, const TVec2* b);
Real Vec2Distance(const TVec2* a, const TVec2* b);
TVec2 Vec2Midpoint(const TVec2* a, const TVec2* b);
Real Vec2Cross(TVec2 a, TVec2 b);
Real Vec2TaxicabDistance(const TVec2* a, const TVec2* b);
int Vec2FromPolar(Real r, Real angle, TVec2* out);
void Vec2RotateAbout(TVec2 centre, TVec2 direction, TVec2* p);
int Vec2ProjectOnLine(TVec2 p, TVec2 a, TVec2 b, TVec2* foot, Real* t);
int Vec2PerpendicularFoot(TVec2 p, TVec2 a, TVec2 b, TVec2* foot, Real* distToFoot, Real* distAToFoot,
                          Real* t);
Real Vec2SignedAngle(TVec2 p, TVec2 v, TVec2 q);
TVec2 Vec2Centroid(const TVec2* points, int16_t n);
// Rewrites the first n points as offsets from vertex 0.
TVec2 Vec2PolygonCentroid(TVec2* points, int16_t n);
// points needs room for index m + 1 (the closing copy of vertex 0).
void Vec2PolygonAreaPerimeter(TVec2* points, int16_t m, TVec2* out);

// Position codes of a line meeting a circle (and of the other line routines).
inline constexpr int16_t PosNone = 30;
int16_t Vec2IntersectLineCircle(TVec2 a, TVec2 b, TVec2 centre, Real r, TVec2 out[2]);

// Results of Vec2IntersectCircles: 1 tangent (P1 = P2), 2 none, 3..6 two points
// with P1 on the counter-clockwise side of the ray from centre 1 to centre 2.
inline constexpr int16_t CirclesTangent = 1;
inline constexpr int16_t CirclesNone = 2;
int16_t Vec2IntersectCircles(TVec2 c1, TVec2 p1, TVec2 c2, TVec2 p2, TVec2 out[2]);

int Vec2Circumcenter(TVec2 a, TVec2 b, TVec2 c, TVec2* centre);
// Widens the box [lo, hi] to hold p; returns 1 when it had to widen, else 0.
int Vec2ExtendBounds(TVec2* lo, TVec2 p, TVec2* hi);

} // namespace kv
