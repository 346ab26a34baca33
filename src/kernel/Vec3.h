#pragma once
// Space points and vectors (also points of the unit sphere) in 80-bit extended
// reals: 30 bytes in files, x then y then z.

#include "kernel/Vec2.h"

namespace kv {

struct TVec3 {
    Real x = 0;
    Real y = 0;
    Real z = 0;
    constexpr TVec3() = default;
    constexpr TVec3(Real ax, Real ay, Real az) : x(ax), y(ay), z(az) {}
};

constexpr TVec3 operator+(TVec3 a, TVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr TVec3 operator-(TVec3 a, TVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr TVec3 operator-(TVec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr TVec3 operator*(Real k, TVec3 a) { return {k * a.x, k * a.y, k * a.z}; }
constexpr TVec3 operator*(TVec3 a, Real k) { return {k * a.x, k * a.y, k * a.z}; }
constexpr bool operator==(TVec3 a, TVec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline constexpr TVec3 ZeroVec3{};

} // namespace kv
