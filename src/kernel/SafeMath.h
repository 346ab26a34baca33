#pragma once
// Guarded elementary functions shared by the kernel's callers: each writes its
// value through an output (0 on failure) and reports whether it could.

#include "kernel/Vec2.h"

namespace kv {

// arcsin x in radians; fails when |x| > 1 (exactly +-1 are accepted).
bool SafeArcSin(Real x, Real& angle);
// sin x / cos x; fails when |cos x| < Eps.
bool SafeTan(Real x, Real& value);

// Weights of X with respect to the triangle T0 T1 T2: w[i] is the (unsigned)
// area of the triangle of X and the two corners other than Ti, total their sum
// and largest the greatest of them. When total >= Eps the weights and largest
// are divided by total (barycentric coordinates for X inside) and the result
// is true; otherwise they stay areas and the result is false.
bool TriangleAreaWeights(TVec2 t0, TVec2 t1, TVec2 t2, TVec2 x, Real w[3], Real& total, Real& largest);
// The same with the corners in pts[0..2] and X in pts[3].
bool TriangleAreaWeights(const TVec2 pts[4], Real w[3], Real& total, Real& largest);

} // namespace kv
