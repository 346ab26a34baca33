// Hyperbolic triangles of given measures (curvature -1): the laws of cosines give the
// two sides at V2 and the angle between them; the triangle is laid out with V2 moved
// to the centre of the disk, where the sides are radii, and moved back.

#include <algorithm>
#include <cmath>

#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneHooks.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

constexpr Real AngleSumTolerance = static_cast<Real>(1e-13);
// First placements put V2 within this distance of the disk's centre in x and y.
constexpr Real FirstPlacementSpread = static_cast<Real>(0.3);

// Model radius, at the centre of the disk, of a point at hyperbolic distance x.
Real RadiusOfDistance(Real x) {
    const Real e = expl(x);
    return (e - 1) / (e + 1);
}

// The same from cosh x (at least 1).
Real RadiusOfCosh(Real X) {
    const Real e = X + sqrtl(std::max<Real>(X * X - 1, 0));
    return (e - 1) / (e + 1);
}

// Writes V1, V2, V3 into the three slots after the last point: |V2V1| has model
// radius rp and |V2V3| model radius rq at the centre, the angle at V2 runs
// counter-clockwise from V1 to V3. A first execution draws V2; a replay keeps V2 and
// the direction from V2 to V1. 0, or 4 without room for the slots.
int16_t PlaceAtSecondVertex(TExecContext& ctx, Real rp, Real rq, Real cosB, Real sinB, int slots) {
    TFigureModel& m = ctx.model;
    const int first = m.LastPoint() + 1;
    if (first + slots - 1 > MaxPoints - 1) return CodeNoRoom;
    const THypModel model = m.hypModel;
    TVec2& V1 = m.points[first];
    TVec2& V2 = m.points[first + 1];
    TVec2& V3 = m.points[first + 2];
    if (ctx.firstExecution) {
        TRandom& random = ctx.Random();
        const Real x = random.Uniform(-FirstPlacementSpread, FirstPlacementSpread);
        const Real y = random.Uniform(-FirstPlacementSpread, FirstPlacementSpread);
        V2 = TVec2(x, y);
        V1 = 2 * V2;
        if (model == THypModel::HalfPlane) {
            DiskToHalfPlane(V2);
            DiskToHalfPlane(V1);
        }
    }
    TVec2 d = V1;
    // A V1 dragged onto V2 (or off the model) leaves no direction: take the x axis.
    if (!MoveToOrigin(model, V2, d) || !Vec2Normalize(&d)) d = TVec2(1, 0);
    TVec2 v1 = rp * d;
    TVec2 v3 = rq * d;
    v3 = TVec2(v3.x * cosB - v3.y * sinB, v3.x * sinB + v3.y * cosB);
    MoveFromOrigin(model, V2, v1);
    MoveFromOrigin(model, V2, v3);
    SettlePoint(V1, v1);
    SettlePoint(V3, v3);
    return 0;
}

} // namespace

int16_t PlaceHypTriangleAAA(TExecContext& ctx) {
    Real* r = ctx.step.reals;
    for (int k = 0; k < 3; ++k)
        r[k] *= DegToRad80;
    const Real A = r[0], B = r[1], C = r[2];
    if (A + B + C + AngleSumTolerance > Pi80) return CodeInconsistent;
    // Sides opposite A (V1V2) and C (V2V3) from the angles.
    const Real coshA = (cosl(A) + cosl(B) * cosl(C)) / (sinl(B) * sinl(C));
    const Real coshC = (cosl(C) + cosl(A) * cosl(B)) / (sinl(A) * sinl(B));
    return PlaceAtSecondVertex(ctx, RadiusOfCosh(coshA), RadiusOfCosh(coshC), cosl(B), sinl(B), 3);
}

int16_t PlaceHypTriangleSAS(TExecContext& ctx, bool fourthVertex) {
    const Real* r = ctx.step.reals;
    if (int16_t code = PlaceAtSecondVertex(ctx, RadiusOfDistance(r[0]), RadiusOfDistance(r[2]), cosl(r[1]),
                                           sinl(r[1]), fourthVertex ? 4 : 3))
        return code;
    if (!fourthVertex) return 0;
    // V4: the mirror image of V2 in the line V1V3, which runs through the centre once
    // V1 is moved there.
    TFigureModel& m = ctx.model;
    const int first = m.LastPoint() + 1;
    const TVec2 V1 = m.points[first];
    TVec2 v2 = m.points[first + 1], v3 = m.points[first + 2];
    if (!MoveToOrigin(m.hypModel, V1, v2) || !MoveToOrigin(m.hypModel, V1, v3)) return CodeInconsistent;
    TVec2 n(-v3.y, v3.x);
    if (!Vec2Normalize(&n)) return CodeInconsistent;
    TVec2 v4 = v2;
    ReflectPointInLine(TVec2(0, 0), n, &v4);
    if (!MoveFromOrigin(m.hypModel, V1, v4)) return CodeInconsistent;
    SettlePoint(m.points[first + 3], v4);
    return 0;
}

int16_t PlaceHypTriangleSSS(TExecContext& ctx) {
    const Real* r = ctx.step.reals;
    // The angle at V2 between the sides r0 (to V1) and r2 (to V3), opposite r1.
    const Real cosB =
        std::clamp<Real>((coshl(r[0]) * coshl(r[2]) - coshl(r[1])) / (sinhl(r[0]) * sinhl(r[2])), -1, 1);
    const Real sinB = sqrtl(1 - cosB * cosB);
    return PlaceAtSecondVertex(ctx, RadiusOfDistance(r[0]), RadiusOfDistance(r[2]), cosB, sinB, 3);
}

} // namespace kv
