/*
 * Turns typed formulas into finite numbers and decides whether a point falls on the drawn part of
 * a line or arc. The extent tests check the record index and the defining points, then read the
 * order along the curve from the sign of a cross product, a dot product or an angle. In hyperbolic
 * figures they use the model curve or positions moved to the centre of the disk.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

constexpr Real DegreesPerRadian = 180 / Pi80;
// Serves as a length in the Taxicab tests at a ray's end, and as a bound on a dot product, a
// squared length, for segments.
constexpr Real EndTolerance = static_cast<Real>(1e-13);
// The value kind of a point result of the evaluator.
constexpr int16_t PointResultKind = -4;

Real Taxicab(TVec2 a, TVec2 b) {
    return fabsl(a.x - b.x) + fabsl(a.y - b.y);
}

} // namespace

int16_t EvalExpression(TExecContext& ctx, std::string_view text, Real& value) {
    // Set before anything can fail, so a refused formula leaves 0 behind.
    value = 0;
    char scratch[StepTextBufferBytes];
    const size_t n = std::min(text.size(), sizeof scratch - 1);
    // A string_view need not end in a zero, so the evaluator gets a terminated copy, cut to the
    // buffer.
    std::memcpy(scratch, text.data(), n);
    scratch[n] = '\0';
    TVec3 v;
    const int16_t result = ctx.Evaluator().Evaluate(scratch, v);
    if (result > 0) return result;
    if (result == PointResultKind || !std::isfinite(v.x)) return CodeCannotUnderstand;
    value = v.x;
    return 0;
}

bool IsInViewBox(const TViewBox& box, TVec2 point) {
    return fabsl(point.x - box.centre.x) <= box.halfWidth && fabsl(point.y - box.centre.y) <= box.halfHeight;
}

bool PointWithinLine(const TFigureModel& model, bool autoExtend, int line, TVec2 x) {
    if (!model.IsSegmentIndex(line)) return false;
    const TSegmentRec& r = model.segments[line];
    if (autoExtend || (r.extendedLast && r.extendedFirst)) return true;
    if (r.count < 2 || !model.IsPointIndex(r.points[0]) || !model.IsPointIndex(r.LastPoint())) return false;
    const TVec2 f = model.points[r.points[0]];
    const TVec2 l = model.points[r.LastPoint()];
    if (model.IsHyperbolic() && model.segmentCurves[line].kind == 0) {
        const TModelCurve& c = model.segmentCurves[line];
        const TVec2 o = c.points[2];
        const TVec2 s = r.extendedFirst ? c.points[0] : f;
        const TVec2 t = r.extendedLast ? c.points[1] : l;
        // The two products differ in sign when the radius from o to x runs between s and t; a zero
        // lets the ends count.
        return Vec2Cross(s - o, x - o) * Vec2Cross(t - o, x - o) <= 0;
    }
    const TVec2 w = l - f, u = x - f, v = x - l;
    if (r.extendedLast) return Vec2Dot(&w, &u) >= 0 || Taxicab(x, f) < EndTolerance;
    if (r.extendedFirst) return Vec2Dot(&w, &v) <= 0 || Taxicab(x, l) < EndTolerance;
    // The vectors from the two ends to x oppose each other only between them: with ends 0 and 4 on
    // an axis, x = 3 gives 3 * -1 = -3 (within), x = 5 gives 5 * 1 = 5 (outside).
    return Vec2Dot(&u, &v) < EndTolerance;
}

// With the first point moved to the centre of the disk the line is a diameter, and
// the order along it is that of the dot product with the image of the last point.
int HypLinePlace(const TFigureModel& model, int line, TVec2 x) {
    if (!model.IsSegmentIndex(line)) return 0;
    const TSegmentRec& r = model.segments[line];
    const int16_t first = r.points[0], last = r.LastPoint();
    if (r.count < 2 || !model.IsPointIndex(first) || !model.IsPointIndex(last)) return 0;
    const TVec2 f = model.points[first];
    TVec2 l = model.points[last];
    MoveToOrigin(model.hypModel, f, l);
    MoveToOrigin(model.hypModel, f, x);
    const Real along = Vec2Dot(&x, &l);
    if (!r.extendedFirst && along < 0) return -1;
    if (!r.extendedLast && along > Vec2Dot(&l, &l)) return 1;
    return 0;
}

bool PointWithinArc(const TFigureModel& model, int circle, TVec2 x) {
    if (!model.IsCircleIndex(circle)) return false;
    const TCircleRec& c = model.circles[circle];
    if (c.full) return true;
    if (c.count < 1 || !model.IsPointIndex(c.centre) || !model.IsPointIndex(c.points[0])) return false;
    const TVec2 centre = model.points[c.centre];
    const TVec2 first = model.points[c.points[0]];
    const Real radians =
        model.IsHyperbolic() ? HypAngle(model.hypModel, first, centre, x) : Vec2SignedAngle(first, centre, x);
    Real theta = radians * DegreesPerRadian;
    const Real alpha = c.arcAngle;
    // The sign of the arc angle is its direction of turn, so theta is brought to the same sign
    // first: for an arc of 270, theta = -100 becomes 260 and is within. The comparison is strict,
    // so the far end itself does not count.
    if (alpha > 0 && theta < 0) theta += 360;
    if (alpha <= 0 && theta > 0) theta -= 360;
    return fabsl(theta) < fabsl(alpha);
}

} // namespace kv
