#pragma once
// Guarded arithmetic of formula evaluation: each writes its result through an
// output (0 on failure) and tells whether it could. The thresholds keep results
// out of the far-away range and away from near-singular divisions.

#include "kernel/SafeMath.h"
#include "kernel/Vec2.h"

namespace kv {

bool SafeMul(Real a, Real b, Real& product);
bool SafeDiv(Real a, Real b, Real& quotient);
// Angles in radians.
bool SafeCot(Real x, Real& value);
bool SafeSec(Real x, Real& value);
bool SafeCsc(Real x, Real& value);
// arccos x in radians; fails when |x| > 1.
bool SafeArcCos(Real x, Real& angle);
bool SafePow(Real a, Real b, Real& power);
bool SafeExp(Real x, Real& value);

// The line through (x1, y1) and (x2, y2): 1 with slope and intercept, or 0 with
// slope := x1 (and intercept 0) when it is vertical.
int LineSlopeIntercept(Real x1, Real y1, Real x2, Real y2, Real& slope, Real& intercept);

} // namespace kv
