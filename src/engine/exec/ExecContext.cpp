/*
 * Gives the hooks their fallback behaviour and the step executors their shared helpers. A geometry
 * that overrides nothing mostly gets a neutral 0, or a code or -1 where a result was needed. Two
 * functions here rest on other hooks: the triangle from two sides and an angle ends in the
 * three-side placement, and an image point is found or added by the geometry's own lookups. A
 * step's first execution records or creates, while a replay has to land on the same slots and
 * positions, which the settling and count helpers see to.
 */
#include "engine/exec/ExecContext.h"

#include <cmath>

#include "engine/exec/ModelStepText.h"
#include "kernel/Random.h"

namespace kv {

int16_t TPlacementHooks::PlaceQuadrilateral(TExecContext&, int16_t) {
    return 0;
}
int16_t TPlacementHooks::PlaceTriangleAAA(TExecContext&) {
    return CodeInconsistent;
}
int16_t TPlacementHooks::PlaceTriangleASA(TExecContext&) {
    return 0;
}
// On entry reals 0 and 2 are the sides and real 1 the angle; real 1 is then overwritten with the
// third side, so the angle must be set again before another call. Sides 3 and 4 with a right angle
// give sqrt(9 + 16 - 0) = 5.
int16_t TPlacementHooks::PlaceTriangleSAS(TExecContext& ctx) {
    TStep& s = ctx.step;
    Real* r = s.reals;
    const Real w = cosl(r[1]);
    // Angles near 0 or pi take the third side directly as a difference or sum, so rounding cannot
    // put a negative number under the root.
    if (w + EpsFine > 1) {
        s.refs[20] = r[2] < r[0] ? 16 : 18;
        r[1] = fabsl(r[0] - r[2]);
    } else if (w + 1 < EpsFine) {
        s.refs[20] = 17;
        r[1] = r[0] + r[2];
    } else {
        r[1] = sqrtl(r[0] * r[0] + r[2] * r[2] - 2 * r[0] * r[2] * w);
    }
    return PlaceTriangleSSS(ctx);
}
int16_t TPlacementHooks::PlaceTriangleSSS(TExecContext&) {
    return 0;
}
int16_t TPlacementHooks::PlacePointOnSegment(TExecContext&, int16_t, int16_t, int16_t, Real) {
    return 0;
}
int16_t TPlacementHooks::PlacePointOnCircle(TExecContext&, int16_t, int16_t, int16_t, Real) {
    return 0;
}
int16_t TPlacementHooks::PlacePointOnHypercycle(TExecContext&, int16_t, Real) {
    return 0;
}
int16_t TPlacementHooks::PlacePointOnHorocycle(TExecContext&, int16_t, Real) {
    return 0;
}
int16_t TPlacementHooks::PlaceRegularPolygonOnSide(TExecContext&, int16_t, int16_t, int, TVec3*) {
    return CodeNotFound;
}
int16_t TPlacementHooks::GatherSoddyCircles(TExecContext&, TSoddyWork&) {
    return CodeNotFound;
}
int16_t TPlacementHooks::SolveSoddyCircles(TExecContext&, TSoddyWork&) {
    return CodeCollinear;
}
int16_t TPlacementHooks::FindSoddyCircle(const TFigureModel&, const TSoddyCircle&) {
    return -1;
}
bool TPlacementHooks::IsSoddyCircle(const TFigureModel&, int, const TSoddyCircle&) {
    return false;
}
int TPlacementHooks::UnmatchedSoddyCircle(const TSoddyWork&) {
    return 0;
}
int16_t TPlacementHooks::AddPointAt(TExecContext&, const TVec3&, int16_t) {
    return -1;
}
int16_t TPlacementHooks::AddFullCircle(TExecContext&, int, int16_t, int16_t, int16_t, int16_t) {
    return -1;
}

Real TGeometryHooks::Distance(const TFigureModel& model, int16_t a, int16_t b) {
    // The bound is the whole table, not its used part; a bad index gives 0, the same answer as two
    // coincident points.
    if (a < 0 || a >= MaxPoints || b < 0 || b >= MaxPoints) return 0;
    TVec2 p = model.points[a], q = model.points[b];
    return Vec2Distance(&p, &q);
}

bool TGeometryHooks::ListedRadius(const TFigureModel& model, int circle, Real& radius) const {
    if (!model.IsCircleIndex(circle)) return false;
    radius = model.circleSizes[circle].radius;
    return true;
}

int TGeometryHooks::CopyPointsForImages(TExecContext& ctx) {
    TImageWork& work = Images();
    const int n = ctx.model.LastPoint() + 1;
    for (int i = 0; i < n; ++i)
        work.copy[i] = ctx.model.points[i];
    return n;
}
void TGeometryHooks::RotateDilateImages(TExecContext&, int16_t, Real, Real) {}
void TGeometryHooks::ReflectImages(TExecContext&, int16_t, int16_t) {}
int16_t TGeometryHooks::AddImagePoint(TExecContext& ctx, int16_t source, int16_t group, int16_t code,
                                      int16_t type, bool reuse) {
    TFigureModel& m = ctx.model;
    if (source < 0 || source >= MaxPoints) return -1;
    int16_t image = reuse ? FindImagePoint(m, source) : int16_t{-1};
    if (image < 0) {
        const int slot = m.LastPoint() + 1;
        // The slot after the last point is the one this replay fills next, so the point still
        // standing there keeps its place; at the table's end there is no such slot.
        const bool keep = type == CopySubfigureType() && !ctx.firstExecution && slot < MaxPoints;
        image = AddImagePointAt(ctx, source, keep ? slot : -1, group, code);
        if (image < 0) return -1;
    }
    Images().imageOf[source] = image;
    return image;
}
int16_t TGeometryHooks::FindImagePoint(const TFigureModel&, int16_t) {
    return -1;
}
int16_t TGeometryHooks::AddImagePointAt(TExecContext&, int16_t, int, int16_t, int16_t) {
    return -1;
}

void SettlePoint(TVec2& slot, TVec2 value) {
    // The added 1 keeps the tolerance from shrinking to nothing near the origin: at x = 999 the
    // scale is 1000 and the tolerance 1e-9.
    const Real scale = 1 + fmaxl(fabsl(value.x), fabsl(value.y));
    if (fabsl(value.x - slot.x) <= ReplaySettleTolerance * scale &&
        fabsl(value.y - slot.y) <= ReplaySettleTolerance * scale)
        return;
    slot = value;
}

int16_t TExecContext::RefCount(int k, int16_t& count) const {
    count = 0;
    if (k < 0 || k >= StepRefCount) return CodeNotFound;
    int16_t n = step.refs[k];
    // With k = 37 a count of 2 fits (references 38 and 39), while 3 is refused; count stays 0 on
    // refusal, so a loop over it does nothing.
    if (n < 0 || k + 1 + n > StepRefCount) return CodeInconsistent;
    count = n;
    return 0;
}

int16_t TExecContext::DefinedPointRefs(int first, int n, int16_t* out) const {
    if (int16_t code = CheckRefs(first, n)) return code;
    for (int i = 0; i < n; ++i) {
        out[i] = DefinedPointRef(first + i);
        if (out[i] < 0) return CodeNotFound;
    }
    return 0;
}

void DescribeStep(const TExecContext& ctx, std::string* out, std::span<const int16_t> codes) {
    DescribeStep(ctx, ctx.step, out, codes);
}

void DescribeStep(const TExecContext& ctx, const TStep& step, std::string* out,
                  std::span<const int16_t> codes) {
    if (!out) return;
    TModelStepTextSource source(ctx.model, step, ExecStrings());
    StepText(source, out, codes);
}

TVec3 RandomSpherePoint(TRandom& random) {
    // Separate statements fix the order of the two draws, so a seeded generator repeats the same
    // point.
    Real theta = random.Uniform(0, PiDouble);
    Real phi = random.Uniform(0, TwoPi);
    return TVec3(sinl(theta) * cosl(phi), sinl(theta) * sinl(phi), cosl(theta));
}

// A first execution must call this after adding its objects, since it stores the indices reached.
// On replay a stored last point of 12 against a current 10 asks for 2 slots, against 14 for -2.
void SyncStepCounts(TExecContext& ctx) {
    TFigureModel& m = ctx.model;
    TStep& step = ctx.step;
    if (ctx.firstExecution) {
        step.lastPoint = m.LastPoint();
        step.lastSegment = m.LastSegment();
        step.lastCircle = m.LastCircle();
        return;
    }
    m.ReserveObjects(step.lastPoint - m.LastPoint(), step.lastSegment - m.LastSegment(),
                     step.lastCircle - m.LastCircle(), 0, 0);
}

} // namespace kv
