#pragma once
// The dot product, cross product and taxicab distance of space vectors for the
// solid model's hot loops (projection, sight tests, the reuse grid): the same
// arithmetic as the kernel's routines, taken by reference and inlined, so that a
// test over thousands of points does not pass 80-bit vectors through calls.

#include <cmath>

#include "kernel/Vec3.h"

namespace kv::space {

inline Real Dot(const TVec3& a, const TVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline TVec3 Cross(const TVec3& a, const TVec3& b) {
    return TVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline Real Taxicab(const TVec3& a, const TVec3& b) {
    return fabsl(a.x - b.x) + fabsl(a.y - b.y) + fabsl(a.z - b.z);
}

} // namespace kv::space
