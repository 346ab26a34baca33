/*
 * Computes products, quotients, powers and trigonometric functions under range checks, so that a
 * formula step fails instead of yielding an unusable value. The tests are written negated, as in
 * !(x <= limit), because a NaN fails every such comparison and is refused with the rest. SafeMul
 * and SafeDiv also turn results smaller than Eps into 0.
 */
#include "engine/ExprArith.h"

#include <cmath>

namespace kv {

namespace {
// Exponents beyond this are refused (or flushed to 0 below its negative).
constexpr Real ExpLimit = 5000;
} // namespace

bool SafeMul(Real a, Real b, Real& product) {
    product = 0;
    if (!(fabsl(a) <= FarAway) || !(fabsl(b) <= FarAway)) return false;
    Real p = a * b;
    if (!(fabsl(p) <= FarAway)) return false;
    product = fabsl(p) < Eps ? 0 : p;
    return true;
}

bool SafeDiv(Real a, Real b, Real& quotient) {
    quotient = 0;
    if (!(fabsl(a) <= FarAway) || !(fabsl(b) >= Eps)) return false;
    Real q = a / b;
    if (!(fabsl(q) <= FarAway)) return false;
    quotient = fabsl(q) < Eps ? 0 : q;
    return true;
}

bool SafeCot(Real x, Real& value) {
    value = 0;
    Real s = sinl(x);
    if (!(fabsl(s) >= Eps)) return false;
    value = cosl(x) / s;
    return true;
}

bool SafeSec(Real x, Real& value) {
    value = 0;
    Real c = cosl(x);
    if (!(fabsl(c) >= Eps)) return false;
    value = 1 / c;
    return true;
}

bool SafeCsc(Real x, Real& value) {
    value = 0;
    Real s = sinl(x);
    if (!(fabsl(s) >= Eps)) return false;
    value = 1 / s;
    return true;
}

bool SafeArcCos(Real x, Real& angle) {
    angle = 0;
    if (!(fabsl(x) <= 1)) return false;
    angle = acosl(x);
    return true;
}

bool SafePow(Real a, Real b, Real& power) {
    power = 0;
    if (!(a >= 0)) return false;
    // The power is e to b * ln a; a base below Eps takes -ExpLimit in place of its logarithm. So
    // 0^0 has exponent 0 and gives 1, while 0^2 has exponent -10000, which the last step turns
    // into 0.
    Real e = a < Eps ? -ExpLimit * b : b * logl(a);
    if (!(e <= ExpLimit)) return false;
    power = e > -ExpLimit ? expl(e) : 0;
    return true;
}

bool SafeExp(Real x, Real& value) {
    value = 0;
    if (!(x < ExpLimit)) return false;
    value = x > -ExpLimit ? expl(x) : 0;
    return true;
}

int LineSlopeIntercept(Real x1, Real y1, Real x2, Real y2, Real& slope, Real& intercept) {
    intercept = 0;
    if (fabsl(x2 - x1) < Eps) {
        slope = x1;
        return 0;
    }
    slope = (y2 - y1) / (x2 - x1);
    intercept = y1 - x1 * slope;
    return 1;
}

} // namespace kv
