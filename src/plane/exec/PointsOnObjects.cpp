// Points placed on objects: the hyperbolic placements the engine's point-on-object
// steps call through the window's hooks, the point on a polygon and the point on a
// three-point conic.

#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/LineConic.h"
#include "kernel/MessageCodes.h"
#include "plane/exec/PlaneExec.h"
#include "plane/model/Conics.h"
#include "view/Hyperbolic.h"
#include "view/OLMWing.h"

namespace kv {

namespace {

constexpr Real OnEdgeTolerance = static_cast<Real>(1e-13);

// The group shared by two points when positive, else -1.
int16_t SharedGroupOf(const TFigureModel& m, int16_t a, int16_t b) {
    const int16_t pair[] = {a, b};
    return GroupRule(m, pair, 2);
}

TVec2 TurnAbout(TVec2 centre, TVec2 p, Real radians) {
    TVec2 d = p - centre;
    Vec2Rotate(&d, radians);
    return centre + d;
}

bool OutsideModel(const TFigureModel& m, const TOLMWing* window, TVec2 p) {
    if (window) return window->IsOutsideDomain(p);
    if (m.hypModel == THypModel::HalfPlane) return p.y <= 0;
    return p.x * p.x + p.y * p.y > 1;
}

// The vertices' mean lies inside or on the polygon, tested as for a convex one.
bool MeanInside(const TVec2* v, int n) {
    const TVec2 mean = Vec2Centroid(v, static_cast<int16_t>(n));
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const TVec2 a = v[i], b = v[(i + 1) % n];
        const Real c = Vec2Cross(b - a, mean - a);
        if (fabsl(c) < OnEdgeTolerance) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

int16_t StepPointOnPolygon(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    // Every success adds a polygon record: a full table refuses before any slot is
    // claimed.
    if (m.LastFace() >= m.FaceCap()) return CodeNoRoom;
    int16_t vertices[MaxFaceVertices];
    TVec2 v[FaceSlots];
    int n = 0;
    int16_t code = 0;
    while (n < MaxFaceVertices && ctx.Ref(n) >= 0) {
        const int16_t p = ctx.DefinedPointRef(n);
        if (p < 0) code = CodeNotFound;
        vertices[n] = p;
        if (p >= 0) v[n] = m.points[p];
        ++n;
    }
    if (n == 0) code = CodeNotFound;
    if (!code && !MeanInside(v, n)) code = CodeTooConcave;
    const int16_t slot = static_cast<int16_t>(m.LastPoint() + 1);
    Real t = 0;
    if (!code) {
        if (ctx.step.variant)
            code = EvalStepNumber(ctx, 1, t);
        else if (slot < MaxPoints)
            t = m.defs[slot].parameter;
    }
    if (!code && !PlaneTablesFit(m, 1, 0, 0)) code = CodeNoRoom;
    if (code) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return code;
    }
    TFaceRec face;
    face.SetVertices(n, vertices);
    const int16_t polygon = m.AddFace(face);
    // Only the fractional part places the point; a negative parameter counts from the end.
    Vec2PointAlongPolyline(n, v, t - floorl(t));
    const int16_t point = AddPlanePoint(m, v[0], GroupRule(m, vertices, n));
    if (point < 0) return CodeNoRoom;
    m.defs[point].polygon = polygon;
    m.defs[point].parameter = t;
    if (description) {
        const int16_t typed[] = {DescNewest, ' ', DescString, StringOn, ' ',    DescText1,
                                 ' ',        '(', DescText2,  ')',      DescEnd};
        const int16_t drawn[] = {DescNewest, ' ', DescString, StringOn, ' ', DescText1, DescEnd};
        DescribeStep(ctx, description,
                     ctx.step.variant ? std::span<const int16_t>(typed) : std::span<const int16_t>(drawn));
    }
    return 0;
}

// A number from step text `field`: 1 when it does not evaluate to a finite number.
int16_t StepNumber(TExecContext& ctx, int field, Real& value) {
    if (const int16_t code = EvalStepNumber(ctx, field, value)) return code;
    return std::isfinite(value) ? int16_t{0} : CodeCannotUnderstand;
}

// References: 0 the conic's kind (1 directrix, 2 ellipse, 3 hyperbola), 1-3 its
// points; text 1 the coordinate, text 2 the eccentricity. Conics belong to the
// Euclidean plane: a hyperbolic figure (only from a document) gets 1.
int16_t StepPointOnConic(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t kind = ctx.Ref(0);
    int16_t code = 0;
    if (m.IsHyperbolic())
        code = CodeCannotUnderstand;
    else if (kind < ConicStepDirectrix || kind > ConicStepHyperbola)
        code = CodeInconsistent;
    Real t = 0, e = 1;
    if (!code) code = StepNumber(ctx, 0, t);
    if (!code && kind == ConicStepDirectrix) {
        code = StepNumber(ctx, 1, e);
        if (!code && e < 0) code = CodePositiveValue;
    }
    // Every success adds a point: without room the step refuses before writing.
    if (!code && !PlaneTablesFit(m, 1, 0, 0)) code = CodeNoRoom;
    if (!code) {
        code = kind == ConicStepDirectrix
                   ? AddPointOnDirectrixConic(m, ctx.Ref(1), ctx.Ref(2), ctx.Ref(3), e, t)
                   : AddPointOnFocalConic(m, kind == ConicStepEllipse, ctx.Ref(1), ctx.Ref(2), ctx.Ref(3), t);
    }
    if (code) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return code;
    }
    if (description) {
        int16_t word = StringConic;
        if (kind == ConicStepEllipse)
            word = StringEllipse;
        else if (kind == ConicStepHyperbola)
            word = StringHyperbola;
        else if (fabsl(e - 1) < ParabolaTolerance)
            word = StringParabola;
        const int16_t d[] = {DescNewest, ' ',        DescString, StringOn, ' ',       DescString,
                             word,       '(',        DescRef1,   DescRef2, DescRef3,  ')',
                             ' ',        DescString, StringAt,   ' ',      DescText1, DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

} // namespace

TVec2 HypercyclePointAt(const TModelCurve& curve, TVec2 own, Real t, const TFigureModel& m,
                        const TOLMWing* window) {
    const TVec2 e0 = curve.points[0], e1 = curve.points[1];
    if (curve.kind == 1) return e0 + t * (e1 - e0);
    const TVec2 M = curve.points[2];
    Real a = Vec2SignedAngle(e0, M, e1);
    // The hypercycle is the arc on its point's side of the chord, away from M.
    const Real sideM = Vec2Cross(e1 - e0, M - e0), sideOwn = Vec2Cross(e1 - e0, own - e0);
    if ((sideM > 0) == (sideOwn > 0)) a = a >= 0 ? a - TwoPi : a + TwoPi;
    const TVec2 p = TurnAbout(M, e0, t * a);
    if (!OutsideModel(m, window, p)) return p;
    return TurnAbout(M, e0, -t * a);
}

int16_t PlacePointOnHypSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t segment, Real t) {
    TFigureModel& m = ctx.model;
    if (!m.IsPointDefined(a) || !m.IsPointDefined(b) || !m.IsSegmentIndex(segment)) return CodeNotFound;
    if (m.segments[segment].count >= MaxPointsOnSegment) return CodeNothingToDo;
    TVec2 p;
    HypPointOnSegment(m.hypModel, m.points[a], m.points[b], t, p);
    const int16_t point = AddPlanePoint(m, p, SharedGroupOf(m, a, b));
    if (point < 0) return CodeNoRoom;
    InsertPointInLine(m, point, segment);
    return 0;
}

int16_t PlacePointOnHypCircle(TExecContext& ctx, int16_t circle, int16_t q, Real radians) {
    TFigureModel& m = ctx.model;
    if (!m.IsCircleIndex(circle) || !m.IsPointDefined(q)) return CodeNotFound;
    const int16_t c = m.circles[circle].centre;
    if (!m.IsPointDefined(c)) return CodeNotFound;
    if (m.circles[circle].count >= MaxPointsOnCircle) return CodePositiveValue;
    TVec2 p;
    HypRotateAbout(m.hypModel, m.points[c], m.points[q], radians, p);
    const int16_t point = AddPlanePoint(m, p, SharedGroupOf(m, c, q));
    if (point < 0) return CodeNoRoom;
    AddPointToCircle(m, point, circle);
    return 0;
}

int16_t PlacePointOnHypercycleAt(TExecContext& ctx, int16_t n, Real t, const TOLMWing* window) {
    TFigureModel& m = ctx.model;
    if (!m.IsHypercycleIndex(n) || n >= m.hypercycleCurves.size()) return CodeNotFound;
    const TModelCurve& curve = m.hypercycleCurves[n];
    if (!m.IsPointDefined(curve.refs[1])) return CodeNotFound;
    if (m.hypercycles[n].count >= MaxPointsOnCircle) return CodePositiveValue;
    const TVec2 p = HypercyclePointAt(curve, m.points[curve.refs[1]], t, m, window);
    const int16_t point = AddPlanePoint(m, p, PointGroupFixed);
    if (point < 0) return CodeNoRoom;
    AddPointToHypercycle(m, point, n);
    return 0;
}

int16_t PlacePointOnHorocycleAt(TExecContext& ctx, int16_t n, Real t) {
    TFigureModel& m = ctx.model;
    if (!m.IsHorocycleIndex(n) || n >= m.horocycleCurves.size()) return CodeNotFound;
    const TModelCurve& curve = m.horocycleCurves[n];
    const int16_t first = curve.refs[0], through = curve.refs[2];
    if (!m.IsPointDefined(first) || !m.IsPointDefined(through)) return CodeNotFound;
    if (m.horocycles[n].count >= MaxPointsOnCircle) return CodePositiveValue;
    const TVec2 q = m.points[through];
    // A horocycle straight in the model (about an ideal point at infinity) runs
    // through its point and the frame's third point.
    const TVec2 p =
        curve.kind == 1 ? q + t * (curve.points[1] - q) : TurnAbout(curve.points[2], q, TwoPi * t);
    const int16_t group = m.defs[first].group > 0 ? m.defs[first].group : PointGroupFixed;
    const int16_t point = AddPlanePoint(m, p, group);
    if (point < 0) return CodeNoRoom;
    AddPointToHorocycle(m, point, n);
    return 0;
}

std::span<const TExecutorRow> PointOnObjectRows() {
    static const TExecutorRow rows[] = {
        {203, ExecLevelFigrC2Win, &StepPointOnConic},
        {204, ExecLevelFigrC2Win, &StepPointOnPolygon},
    };
    return rows;
}

} // namespace kv
