#pragma once
// Space points and vectors (also points of the unit sphere) in 80-bit extended
// reals: 30 bytes in files, x then y then z. The routines below keep no state
// and never allocate; degenerate input is answered through their results.

#include <cstdint>

#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"

namespace kv {

class TRandom;

struct TVec3 {
    Real x = 0;
    Real y = 0;
    Real z = 0;
    constexpr TVec3() = default;
    constexpr TVec3(Real ax, Real ay, Real az) : x(ax), y(ay), z(az) {}
};

constexpr TVec3 operator+(TVec3 a, TVec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr TVec3 operator-(TVec3 a, TVec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr TVec3 operator-(TVec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr TVec3 operator*(Real k, TVec3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
constexpr TVec3 operator*(TVec3 a, Real k) {
    return {k * a.x, k * a.y, k * a.z};
}
constexpr bool operator==(TVec3 a, TVec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline constexpr TVec3 ZeroVec3{};

// Length below Eps: false and v unchanged.
bool Vec3Normalize(TVec3& v);
// A negative length reverses the direction.
bool Vec3SetLength(TVec3& v, Real len);
Real Vec3Dot(TVec3 a, TVec3 b);
Real Vec3Distance(TVec3 a, TVec3 b);
TVec3 Vec3Midpoint(TVec3 a, TVec3 b);
void Vec3ExtendBounds(TVec3& lo, TVec3 p, TVec3& hi);
TVec3 Vec3Cross(TVec3 a, TVec3 b);
// a . (b x c): six times the signed volume of the tetrahedron on the three edges.
Real Vec3Triple(TVec3 a, TVec3 b, TVec3 c);
Real Vec3TaxicabDistance(TVec3 a, TVec3 b);
// Rotates p about the unit axis through the origin (counter-clockwise seen from its tip).
TVec3 Vec3RotateAboutAxis(TVec3 axis, Real cosA, Real sinA, TVec3 p);
// Unsigned angle pvq in [0, pi].
Real Vec3Angle(TVec3 p, TVec3 v, TVec3 q);
// P must hold last + 2 points: P[last + 1] becomes P[0]. out.x = area, out.y = perimeter.
void Vec3PolygonAreaPerimeter(TVec3* P, int32_t last, TVec2& out);
bool Vec3ProjectOnLine(TVec3 p, TVec3 a, TVec3 b, TVec3& foot, Real& t);
void Vec3Decompose(TVec3 p, TVec3 n, TVec3& par, TVec3& perp);
// (p2 - p1) x (p0 - p1); 0 for collinear points, out then a unit vector across p0 - p1.
bool Vec3PlaneNormal(TVec3 p0, TVec3 p1, TVec3 p2, TVec3& out, bool unit);
// 0, or CodeCollinear with a centre computed on a clamped determinant.
int16_t Vec3Circumcenter(TVec3 a, TVec3 b, TVec3 c, TVec3& centre);
// The centre of the inscribed circle, (|BC| a + |CA| b + |AB| c) / perimeter; a
// itself when the three points (nearly) coincide.
TVec3 Vec3Incenter(TVec3 a, TVec3 b, TVec3 c);
// The meeting point of the altitudes, a + b + c - 2 circumcentre: 0, or
// CodeCollinear (h then unchanged).
int16_t Vec3Orthocenter(TVec3 a, TVec3 b, TVec3 c, TVec3& h);
// Centre of the inscribed sphere and its touching points on the faces opposite
// b, c, d and a; a flat tetrahedron gives five copies of b.
void Vec3Insphere(TVec3 a, TVec3 b, TVec3 c, TVec3 d, TVec3& centre, TVec3& tB, TVec3& tC, TVec3& tD,
                  TVec3& tA);
// 0, or CodeCoplanar with a centre computed on a clamped determinant.
int16_t Vec3Circumsphere(TVec3 a, TVec3 b, TVec3 c, TVec3 d, TVec3& centre);
// Two vectors across n; with scaled set both get the length of n.
void Vec3OrthoBasis(TVec3 n, TVec3& e1, TVec3& e2, bool scaled);
// Random point of the unit sphere whose distance from the pole has its sine in
// [s0, s1], at an azimuth in [a0, a1], drawn from `random`. False (out unchanged)
// for a zero pole or a sine outside [-1, 1].
bool SphRandomPointAbout(TRandom& random, Real s0, Real s1, Real a0, Real a1, TVec3 pole, TVec3& out);

// Bounds included.
int Vec2InRect(TVec2 p, Real xmin, Real xmax, Real ymin, Real ymax);

// Clamps a cosine or sine that rounding pushed just past +-1 (by at most
// EpsFine); false for a value genuinely out of range (or not a number).
bool ClampUnitInterval(Real& x);

} // namespace kv
