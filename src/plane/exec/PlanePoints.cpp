// The steps every plane figure rests on: the free point, the point by coordinates
// and the meeting points of lines and circles, in the Euclidean and the hyperbolic
// window.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/MessageCodes.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// Successes the command handlers treat apart: the new point lies outside the view
// (the view is widened to the figure), or it lies beyond the drawn end of a
// hyperbolic segment that grew to reach it (the figure layer is drawn again).
constexpr int16_t CodeOutsideView = -1;
constexpr int16_t CodeGrewSegment = -2;

// Meeting points closer than this to an existing point are that point.
Real CoincidenceTolerance(TExecContext& ctx) {
    return static_cast<Real>(0.001) * ctx.Geometry().ViewBox().unitsPerPixel;
}

// The index of the point just added, or -1 (nothing added, one slot reserved) when
// the table or the labels are full.
int16_t AddComputedPoint(TFigureModel& m, TVec2 p, int16_t group) {
    if (m.AddPoint(p.x, p.y, group, -1) < 0) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return -1;
    }
    return m.LastPoint();
}

// One meeting point: an existing point stands for it (its slot stays reserved), or
// a new point is added and registered on both objects, a refusal giving 14. The
// point that stands for it, -1 when none could be added (code 4).
template <class Register>
int16_t PlaceMeetingPoint(TFigureModel& m, TVec2 p, int16_t standing, int16_t group, int16_t& code,
                          Register registerOnObjects) {
    if (standing >= 0) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return standing;
    }
    const int16_t i = AddComputedPoint(m, p, group);
    if (i < 0) {
        code = CodeNoRoom;
        return -1;
    }
    if (!registerOnObjects(i)) code = CodePositiveValue;
    return i;
}

// The labels of the points that stand for the meeting points, then the template.
void DescribeMeeting(const TExecContext& ctx, std::string* out, const int16_t (&standsFor)[2],
                     std::span<const int16_t> tail) {
    if (!out) return;
    int16_t t[40];
    size_t n = 0;
    for (const int16_t p : standsFor)
        if (p >= 0) t[n++] = 6, t[n++] = p;
    for (const int16_t v : tail)
        if (n < std::size(t)) t[n++] = v;
    DescribeStep(ctx, out, {t, n});
}

bool ShownSegment(const TFigureModel& m, int n) {
    return m.IsSegmentIndex(n) && m.segments[n].shown;
}

bool ShownCircle(const TFigureModel& m, int n) {
    return m.IsCircleIndex(n) && m.circles[n].shown;
}

// Whether the point may stand in the plane: finite, and in hyperbolic windows
// strictly inside the model (the open disk or the upper half-plane).
bool InsideModel(bool hyperbolic, THypModel model, TVec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (!hyperbolic) return true;
    if (model == THypModel::HalfPlane) return p.y > 0;
    return p.x * p.x + p.y * p.y < 1;
}

// --- step 121: free point -------------------------------------------------------------------

// The point takes the coordinates already standing in its slot: dragging moves them
// there and documents store them, so a replay puts the point back where it was.
int16_t StepFreePoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int slot = m.LastPoint() + 1;
    if (slot >= m.points.size() ||
        m.AddPoint(m.points[slot].x, m.points[slot].y, PointGroupFree, ctx.Ref(0)) < 0) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return CodeNoRoom;
    }
    if (!description) return 0;
    if (m.IsHyperbolic()) {
        const int16_t d[] = {DescString, StringMovable, ' ', DescNewest, DescEnd};
        DescribeStep(ctx, description, d);
        return 0;
    }
    // The coordinates travel in text 3, which is emptied again.
    std::string coords;
    const TVec2 p = m.points[slot];
    coords += '(';
    for (const Real c : {p.x, p.y}) {
        if (coords.size() > 1) coords += ',';
        std::string number = ctx.Evaluator().Hooks().FormatNumber(c);
        number.erase(0, number.find_first_not_of(' '));
        coords += number;
    }
    coords += ')';
    char* field = ctx.step.textArea + 2 * StepTextFieldBytes;
    std::memset(field, 0, StepTextFieldBytes);
    std::memcpy(field, coords.data(), std::min(coords.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
    const int16_t d[] = {DescString, StringMovable, ' ', DescNewest, ' ', '=', ' ', DescText3, DescEnd};
    DescribeStep(ctx, description, d);
    std::memset(field, 0, StepTextFieldBytes);
    return 0;
}

} // namespace

// --- step 122: point by coordinates ------------------------------------------------------------

void RecordTypedModel(TStep& step, THypModel model) {
    step.refs[TypedModelRef] = static_cast<int16_t>(model);
}

std::optional<THypModel> TypedModelOf(const TStep& step) {
    switch (step.refs[TypedModelRef]) {
    case static_cast<int16_t>(THypModel::Disk):
        return THypModel::Disk;
    case static_cast<int16_t>(THypModel::HalfPlane):
        return THypModel::HalfPlane;
    default:
        return std::nullopt;
    }
}

namespace {

// The texts are evaluated at every execution, so the point follows the animation
// variables and measurements they use.
int16_t StepPointByCoordinates(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TVec2 p;
    const int16_t codeX = EvalExpression(ctx, ctx.step.FieldText(0), p.x);
    const int16_t codeY = EvalExpression(ctx, ctx.step.FieldText(1), p.y);
    int16_t code = codeY ? codeY : codeX;
    // The texts are coordinates of the model they were typed in; the figure may show
    // the other one.
    const THypModel typed = TypedModelOf(ctx.step).value_or(m.hypModel);
    // A hyperbolic point on or beyond the boundary has no distance to anything.
    if (!code && !InsideModel(m.IsHyperbolic(), typed, p)) code = CodeOutOfRange;
    if (!code && m.IsHyperbolic() && typed != m.hypModel) {
        HypConvertPoints(&p, 1, typed, m.hypModel);
        if (!InsideModel(true, m.hypModel, p)) code = CodeOutOfRange;
    }
    if (code) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return code;
    }
    if (AddComputedPoint(m, p, PointGroupFixed) < 0) return CodeNoRoom;
    const int16_t d[] = {DescNewest, ' ', '=', ' ', '(', DescText1, ',', DescText2, ')', DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 103: two lines ------------------------------------------------------------------------

int16_t StepIntersectLines(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const bool autoExtend = ctx.Placements().AutoExtend();
    int16_t pts[4];
    const int16_t line1 = ctx.Ref(4), line2 = ctx.Ref(5);
    int16_t code = 0;
    if (!ShownSegment(m, line1) || !ShownSegment(m, line2) || ctx.DefinedPointRefs(0, 4, pts) != 0)
        code = CodeNoSuchSegment;
    TVec2 p;
    bool off = false;
    if (!code && m.IsHyperbolic()) {
        code = HypIntersectLines(m.hypModel, m.points[pts[0]], m.points[pts[1]], m.points[pts[2]],
                                 m.points[pts[3]], p);
        if (!code) {
            off = HypLinePlace(m, line1, p) != 0 || HypLinePlace(m, line2, p) != 0;
            if (off && !autoExtend) code = CodeNoIntersection;
        }
    } else if (!code) {
        Real t = 0, s = 0;
        if (Vec2IntersectLines(m.points[pts[0]], m.points[pts[1]], m.points[pts[2]], m.points[pts[3]], t, s,
                               p) != 0 ||
            !PointWithinLine(m, autoExtend, line1, p) || !PointWithinLine(m, autoExtend, line2, p))
            code = CodeNoIntersection;
    }
    if (code) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return code;
    }
    const int16_t i = AddComputedPoint(m, p, GroupRule(m, pts, 4));
    if (i < 0) return CodeNoRoom;
    const int inserted1 = InsertPointInLine(m, i, line1);
    const int inserted2 = InsertPointInLine(m, i, line2);
    // A refused insertion stays a failure: only a clean success is marked for the
    // view or for redrawing.
    if (!inserted1 || !inserted2) {
        code = CodeNoRoom;
    } else {
        if (!IsInViewBox(ctx.Geometry().ViewBox(), p)) code = CodeOutsideView;
        if (off) code = CodeGrewSegment;
    }
    const int16_t d[] = {
        DescNewest, ' ',      '=',      ' ',    DescRef0, DescRef1, ' ', DescString, StringIntersectCurves,
        ' ',        DescRef2, DescRef3, DescEnd};
    DescribeStep(ctx, description, d);
    return code;
}

// --- step 104: a line and a circle -------------------------------------------------------------

int16_t StepIntersectLineCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const bool autoExtend = ctx.Placements().AutoExtend();
    int16_t pts[4];
    const int16_t line = ctx.Ref(4), circle = ctx.Ref(5);
    if (!ShownSegment(m, line) || !ShownCircle(m, circle) || ctx.DefinedPointRefs(0, 4, pts) != 0) {
        m.ReserveObjects(2, 0, 0, 0, 0);
        return CodeNotFound;
    }
    const TVec2 a = m.points[pts[0]], b = m.points[pts[1]], c = m.points[pts[2]], d = m.points[pts[3]];
    TVec2 meet[2];
    // P1 lies farther along the direction from A to B, P2 nearer; a tangent gives the
    // foot of the perpendicular twice.
    const int16_t position = m.IsHyperbolic() ? HypIntersectLineCircle(m.hypModel, a, b, c, d, meet)
                                              : Vec2IntersectLineCircle(a, b, c, Vec2Distance(&c, &d), meet);
    bool counts[2] = {false, false};
    if (position != PosNone)
        for (int k = 0; k < 2; ++k)
            counts[k] = PointWithinArc(m, circle, meet[k]) && PointWithinLine(m, autoExtend, line, meet[k]);
    if (!counts[0] && !counts[1]) {
        m.ReserveObjects(2, 0, 0, 0, 0);
        return CodeNotFound;
    }
    const Real tolerance = CoincidenceTolerance(ctx);
    const int16_t existing = ctx.DefinedPointRef(6);
    const int16_t group = GroupRule(m, pts, 4);
    int16_t code = 0;
    int16_t standsFor[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        if (!counts[k]) {
            m.ReserveObjects(1, 0, 0, 0, 0);
            continue;
        }
        const bool stands = existing >= 0 && Vec2Distance(&m.points[existing], &meet[k]) < tolerance;
        standsFor[k] =
            PlaceMeetingPoint(m, meet[k], stands ? existing : int16_t{-1}, group, code, [&](int16_t i) {
                const int inserted = InsertPointInLine(m, i, line);
                return AddPointToCircle(m, i, circle) && inserted;
            });
    }
    const int16_t tail[] = {' ',
                            '=',
                            ' ',
                            DescRef0,
                            DescRef1,
                            ' ',
                            DescString,
                            StringIntersectCurves,
                            ' ',
                            DescString,
                            StringCircleWord,
                            ' ',
                            DescRef2,
                            DescRef3,
                            DescEnd};
    DescribeMeeting(ctx, description, standsFor, tail);
    return code;
}

// --- step 105: two circles ----------------------------------------------------------------------

int16_t StepIntersectCircles(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[4];
    const int16_t circle1 = ctx.Ref(4), circle2 = ctx.Ref(5);
    if (!ShownCircle(m, circle1) || !ShownCircle(m, circle2) || ctx.DefinedPointRefs(0, 4, pts) != 0) {
        m.ReserveObjects(2, 0, 0, 0, 0);
        return CodeNotFound;
    }
    const TCircleRec& r1 = m.circles[circle1];
    const TCircleRec& r2 = m.circles[circle2];
    int16_t common[2];
    const int shared = FirstTwoCommon(r1.points, std::clamp<int>(r1.count, 0, MaxPointsOnCircle), r2.points,
                                      std::clamp<int>(r2.count, 0, MaxPointsOnCircle), common);
    // Two circles listing two common points already share both meeting points.
    if (shared >= 2) {
        m.ReserveObjects(2, 0, 0, 0, 0);
        return CodeNotFound;
    }
    const TVec2 b = m.points[pts[1]], d = m.points[pts[3]];
    TVec2 centre1 = m.points[pts[0]], centre2 = m.points[pts[2]];
    if (m.IsHyperbolic()) {
        // The model figures of hyperbolic circles are Euclidean circles.
        HypCircleToModel(m.hypModel, m.points[pts[0]], b, centre1);
        HypCircleToModel(m.hypModel, m.points[pts[2]], d, centre2);
    }
    // P1 lies on the counter-clockwise side of the ray from centre 1 to centre 2.
    TVec2 meet[2];
    const int16_t result = Vec2IntersectCircles(centre1, b, centre2, d, meet);
    if (result == CirclesNone) {
        m.ReserveObjects(2, 0, 0, 0, 0);
        return CodeNotFound;
    }
    const Real tolerance = CoincidenceTolerance(ctx);
    // Both looked up before either point is added.
    const int16_t near[2] = {m.PointNear(meet[0].x, meet[0].y, tolerance),
                             m.PointNear(meet[1].x, meet[1].y, tolerance)};
    const int16_t group = GroupRule(m, pts, 4);
    const int made = result == CirclesTangent ? 1 : 2;
    int16_t code = 0;
    int16_t standsFor[2] = {-1, -1};
    for (int k = 0; k < made; ++k)
        standsFor[k] =
            PlaceMeetingPoint(m, meet[k], shared >= 1 ? near[k] : int16_t{-1}, group, code, [&](int16_t i) {
                const int appended = AddPointToCircle(m, i, circle1);
                return AddPointToCircle(m, i, circle2) && appended;
            });
    // Touching circles meet once: the second slot stays reserved.
    if (made == 1) m.ReserveObjects(1, 0, 0, 0, 0);
    const int16_t tail[] = {' ',
                            '=',
                            ' ',
                            DescString,
                            StringCircleWord,
                            ' ',
                            DescRef0,
                            DescRef1,
                            ' ',
                            DescString,
                            StringIntersectCurves,
                            ' ',
                            DescString,
                            StringCircleWord,
                            ' ',
                            DescRef2,
                            DescRef3,
                            DescEnd};
    DescribeMeeting(ctx, description, standsFor, tail);
    return code;
}

} // namespace

std::span<const TExecutorRow> PlanePointRows() {
    static const TExecutorRow rows[] = {
        {103, ExecLevelFigrC2Win, &StepIntersectLines},
        {104, ExecLevelFigrC2Win, &StepIntersectLineCircle},
        {105, ExecLevelFigrC2Win, &StepIntersectCircles},
        {121, ExecLevelFigrC2Win, &StepFreePoint},
        {122, ExecLevelFigrC2Win, &StepPointByCoordinates},
    };
    return rows;
}

} // namespace kv
