// The sphere's side of the chain of circles (step 169, TSphereHooks): n circles of
// radius r2 along an inner circle of radius r1 about a centre, each touching the inner
// circle and its neighbours; an open chain, a ring closed around the inner circle, or
// a ring of circles as large as the inner one.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/exec/BasicSteps.h"
#include "kernel/Capacities.h"
#include "kernel/RegularPolygon.h"
#include "kernel/Vec3.h"
#include "sphere/exec/SphereExec.h"

namespace kv {

namespace {

// Radii and the cosines they give are checked against this.
constexpr Real ChainSlack = static_cast<Real>(1e-13);
// An open chain holds 1 to 50 circles, a ring 2 to 6.
constexpr int ChainOpenMost = 50;
constexpr int ChainRingLeast = 2;
constexpr int ChainRingMost = 6;

// The radii of the chain from the step: 0, or the code of a failing formula, 14 or 6.
// Mode 2 writes its radius into text 1 at a first execution.
int16_t ChainRadii(TExecContext& ctx, int n, int kind, Real& r1, Real& r2) {
    TStep& s = ctx.step;
    if (const int16_t fault = EvalStepNumber(ctx, 0, r1)) return fault;
    r2 = r1;
    if (kind == 0)
        if (const int16_t fault = EvalStepNumber(ctx, 1, r2)) return fault;
    const Real sine = sinl(Pi80 / n);
    if (kind == 1 && r1 >= ChainSlack) r2 = atanl(sinl(r1) * sine / (1 - cosl(r1) * sine));
    if (kind == 2) {
        r1 = r2 = acosl(std::min(Real{1}, static_cast<Real>(0.5) / sine));
        if (ctx.firstExecution) {
            char radius[StepTextFieldBytes];
            std::snprintf(radius, sizeof radius, "%16.14Lf", r1);
            char second[StepTextFieldBytes] = {}, third[StepTextFieldBytes] = {};
            const std::string_view t2 = s.FieldText(1), t3 = s.FieldText(2);
            std::memcpy(second, t2.data(), std::min(t2.size(), sizeof second - 1));
            std::memcpy(third, t3.data(), std::min(t3.size(), sizeof third - 1));
            s.SetTexts(radius, second, third);
        }
    }
    if (!(r1 >= ChainSlack) || !(r2 >= ChainSlack)) return CodePositiveValue;
    // The outer circles must stay apart from the centre's antipode.
    if (!(r1 + r2 + ChainSlack < Pi80)) return CodeInconsistent;
    return 0;
}

} // namespace

TCircleChainRules SphereCircleChainRules() {
    return {ChainOpenMost, ChainRingLeast, ChainRingMost, CodeInconsistent, false};
}

int16_t MakeSphereCircleChain(TExecContext& ctx, const TCircleChain& chain) {
    TFigureModel& m = ctx.model;
    const int n = chain.n, kind = chain.kind;
    const bool ring = chain.Ring();
    const int nPoints = chain.points;
    if (m.LastPoint() + 3 * n + 1 > MaxPoints - 1 || m.LastCircle() + chain.circles > m.CircleCap())
        return CodeNoRoom;
    Real r1 = 0, r2 = 0;
    if (const int16_t code = ChainRadii(ctx, n, kind, r1, r2)) return code;
    // The distance from the centre to where two neighbouring circles touch (a right
    // triangle with the centre of one of them).
    const Real cosTouch = cosl(r1 + r2) / cosl(r2);
    if (!(fabsl(cosTouch) <= 1 + ChainSlack)) return CodeInconsistent;
    const Real radii[3] = {r1, r2, acosl(std::clamp(cosTouch, Real{-1}, Real{1}))};

    TVec3* pts = &m.points3[chain.first];
    if (ctx.firstExecution) {
        const TVec3 w = SphereObserverDirection(ctx);
        SphRandomPointAbout(ctx.Random(), static_cast<Real>(0.1), static_cast<Real>(0.2), 0, 2 * Pi80, w,
                            pts[0]);
        SphRandomPointAbout(ctx.Random(), static_cast<Real>(0.3), static_cast<Real>(0.4), 0, 2 * Pi80, w,
                            pts[1]);
    }
    // The chain is built about the north pole, from the direction of the second slot,
    // then turned to the centre. A replay keeps points the computation finds where
    // they stand, so that replays do not creep.
    TVec3 before[3 * ChainOpenMost + 1];
    std::copy(pts, pts + nPoints, before);
    TVec3 centre = pts[0];
    if (!Vec3Normalize(centre)) return CodeInconsistent;
    SphereTurnFromPole(centre, pts[1], true);
    pts[0] = TVec3{0, 0, 1};
    if (SphCircleChain(pts, radii, n, ring) != 0) {
        std::copy(before, before + nPoints, pts);
        return CodeInconsistent;
    }
    pts[0] = centre;
    for (int k = 1; k < nPoints; ++k) {
        SphereTurnFromPole(centre, pts[k], false);
        Vec3Normalize(pts[k]);
    }
    if (!ctx.firstExecution)
        for (int k = 0; k < nPoints; ++k)
            if (Vec3TaxicabDistance(pts[k], before[k]) < ReplaySettleTolerance) pts[k] = before[k];

    AddCircleChain(ctx, chain, [&](int16_t c, int16_t p1) { return AddSphereCircle(m, c, p1, 360); });
    // The screen places depend on the points alone.
    ProjectSpherePoints(ctx, chain.first, m.LastPoint());
    return 0;
}

} // namespace kv
