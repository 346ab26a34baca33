/*
 * The guards are negated comparisons, so a NaN argument also takes the failure path.
 */
#include "kernel/SafeMath.h"

#include <cmath>

namespace kv {

bool SafeArcSin(Real x, Real& angle) {
    angle = 0;
    if (!(fabsl(x) <= 1)) return false;
    angle = asinl(x);
    return true;
}

bool SafeTan(Real x, Real& value) {
    value = 0;
    Real c = cosl(x);
    if (!(fabsl(c) >= Eps)) return false;
    value = sinl(x) / c;
    return true;
}

namespace {
Real TriangleArea(TVec2 a, TVec2 b, TVec2 c) {
    TVec2 p[4] = {a, b, c, TVec2()};
    TVec2 out;
    Vec2PolygonAreaPerimeter(p, 2, &out);
    return out.x;
}
} // namespace

bool TriangleAreaWeights(TVec2 t0, TVec2 t1, TVec2 t2, TVec2 x, Real w[3], Real& total, Real& largest) {
    w[0] = TriangleArea(x, t1, t2);
    w[1] = TriangleArea(x, t2, t0);
    w[2] = TriangleArea(x, t0, t1);
    largest = w[0];
    if (w[1] > largest) largest = w[1];
    if (w[2] > largest) largest = w[2];
    // The areas are unsigned, so for X outside the triangle the total exceeds its area. With
    // corners (0, 0), (1, 0), (0, 1) and X = (1, 1) each area is 1/2, and every weight becomes 1/3
    // although X is outside.
    total = w[0] + w[1] + w[2];
    if (!(total >= Eps)) return false;
    for (int i = 0; i < 3; ++i)
        w[i] /= total;
    largest /= total;
    return true;
}

bool TriangleAreaWeights(const TVec2 pts[4], Real w[3], Real& total, Real& largest) {
    return TriangleAreaWeights(pts[0], pts[1], pts[2], pts[3], w, total, largest);
}

} // namespace kv
