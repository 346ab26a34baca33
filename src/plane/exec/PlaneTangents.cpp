// Tangents from a point, at a point and common to two circles; the deletion of
// listed points; the translation of the selected part of the figure.

#include <algorithm>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/StringIds.h"
#include "kernel/TriangleCentres.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// The last point index and segment count from which the tangent steps have no room.
constexpr int TwoTangentsPointLimit = 7876;
// The room check refuses from this last index on, so 7873 is the highest that still passes, and
// the four touch points then take 7874 to 7877.
constexpr int FourTouchPointsLimit = 7874;
// Compared with the last index plus one: a last line of 8997 passes and two more end at 8999,
// while 8998 is refused.
constexpr int TangentSegmentLimit = 8999;

// Words of the descriptions.

int16_t ShownCircleRef(const TExecContext& ctx, int k) {
    // The sign is tested before the table is read, so a missing circle never becomes an index. A
    // hidden circle gives -1 too, and callers need only one test.
    const int16_t circle = ctx.CircleRef(k);
    return circle >= 0 && ctx.model.circles[circle].shown ? circle : int16_t{-1};
}

// The group all the points share when positive, else -1.
template <size_t N> int16_t SharedGroup(const TFigureModel& m, const int16_t (&points)[N]) {
    return GroupRule(m, points, static_cast<int>(N));
}

// The room checks of the tangent steps: 116 when the new points would pass the
// point table, 117 when the lines would pass the line table, else 0.
int16_t TangentRoom(const TFigureModel& m, int pointLimit, int points) {
    if (m.LastPoint() >= pointLimit || m.LastPoint() + points > MaxPoints - 1) return CodeOutOfLabels;
    return 0;
}

int16_t TangentLineRoom(const TFigureModel& m, int lines) {
    // The second test keeps the last new index from passing SegmentCap(); reaching it exactly is
    // allowed.
    if (m.LastSegment() + 1 >= TangentSegmentLimit || m.LastSegment() + lines > m.SegmentCap())
        return CodeTooManyLines;
    return 0;
}

} // namespace

// --- tangents ----------------------------------------------------------------------------

static int16_t StepTangentsFromPoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1), c = ctx.DefinedPointRef(2);
    const int16_t circle = ShownCircleRef(ctx, 3);
    // Room is checked before the references, so a full table is reported even when a point or the
    // circle is missing too. The other two tangent steps look at the references first.
    int16_t code = TangentRoom(m, TwoTangentsPointLimit, 2);
    if (!code) code = TangentLineRoom(m, 2);
    if (!code && (a < 0 || b < 0 || c < 0 || circle < 0)) code = CodeNotFound;
    TVec2 touch[2];
    if (!code) {
        const TVec2 A = m.points[a], B = m.points[b], C = m.points[c];
        const int16_t kernel = m.IsHyperbolic() ? HypTangentsFromPoint(m.hypModel, A, B, C, touch)
                                                : Vec2TangentsFromPoint(A, B, C, touch);
        // Whatever nonzero result the kernel gives, the step reports this one code.
        if (kernel) code = CodeInconsistent;
    }
    // The counts match the two points and two lines that a success adds, so a refused step takes
    // up as many slots as one that works.
    if (code) return ReserveAndFail(m, code, 2, 2);
    const int16_t abc[] = {a, b, c};
    const int16_t group = SharedGroup(m, abc);
    m.SetCurrentStyle(ctx.step, 4);
    // The results of AddPlanePoint are used as indices unchecked, which rests on the room checks
    // above. The second touch point ends up newest, so the description names its line first.
    for (const TVec2& t : touch) {
        const int16_t p = AddPlanePoint(m, t, group);
        // A circle that lists 50 points already does without this one.
        m.circles[circle].AddPoint(p);
        AddPlaneLine(m, c, p, false, false);
    }
    const int16_t d[] = {
        DescRef2,        DescNewest, ',',      ' ',      DescRef2, DescSecondNewest, ' ', DescString,
        StringTangentTo, ' ',        DescRef0, DescRef1, ' ',      DescStyleNote,    4,   DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// The tangent at B is drawn as a line through B and a new helper point Q, found by a quarter turn
// of the radius AB in the Euclidean plane and by a perpendicular in the hyperbolic one. Only Q is
// added as a point, and it is not listed on the circle.
static int16_t StepTangentAtPoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    const int16_t circle = ShownCircleRef(ctx, 2);
    if (a < 0 || b < 0 || circle < 0) return ReserveAndFail(m, CodeNotFound, 1, 1);
    // B must be listed on the circle: only an IndexOf result of 1 or more passes, so 0 is refused
    // as well.
    if (m.circles[circle].IndexOf(b) < 1) return ReserveAndFail(m, CodeInconsistent, 1, 1);
    // With this limit and one point, both tests in TangentRoom come to the same: the last index
    // must be below MaxPoints - 1.
    int16_t code = TangentRoom(m, MaxPoints - 1, 1);
    if (!code) code = TangentLineRoom(m, 1);
    if (code) return ReserveAndFail(m, code, 1, 1);
    const TVec2 A = m.points[a], B = m.points[b];
    TVec2 Q;
    if (m.IsHyperbolic()) {
        // The perpendicular to the radius AB at B.
        if (const int16_t kernel = HypPerpendicular(m.hypModel, A, B, B, Q, HypPerpSecondPoint))
            return ReserveAndFail(m, kernel, 1, 1);
    } else {
        // B plus the vector AB turned a quarter counter-clockwise, so Q lies as far from B as A
        // does. With A (0,0) and B (3,0), Q is (3,3).
        Q = TVec2(B.x - (B.y - A.y), B.y + (B.x - A.x));
    }
    const int16_t ab[] = {a, b};
    const int16_t q = AddPlanePoint(m, Q, SharedGroup(m, ab));
    m.SetCurrentStyle(ctx.step, 3);
    AddPlaneLine(m, b, q, true, true);
    const int16_t d[] = {DescRef1, DescNewest, ' ',           DescString, StringTangentTo, ' ', DescRef0,
                         DescRef1, ' ',        DescStyleNote, 3,          DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// Points 0 and 1 with circle 2 give the first circle, points 3 and 4 with circle 5 the second. A
// nonzero variant asks the kernel for the inner pair of tangents, zero for the outer pair.
static int16_t StepCommonTangents(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    const int16_t d = ctx.DefinedPointRef(3), e = ctx.DefinedPointRef(4);
    const int16_t c1 = ShownCircleRef(ctx, 2), c2 = ShownCircleRef(ctx, 5);
    int16_t code = a < 0 || b < 0 || d < 0 || e < 0 || c1 < 0 || c2 < 0 ? CodeNotFound : int16_t{0};
    if (!code) code = TangentLineRoom(m, 2);
    if (!code) code = TangentRoom(m, FourTouchPointsLimit, 4);
    TVec2 on1[2], on2[2];
    if (!code) {
        const TVec2 A = m.points[a], B = m.points[b], D = m.points[d], E = m.points[e];
        const bool inner = ctx.step.variant != 0;
        // Unlike the tangents from a point, the kernel's own code is passed on as the step's
        // result.
        code = m.IsHyperbolic() ? HypCommonTangents(m.hypModel, A, B, D, E, inner, on1, on2)
                                : Vec2CommonTangents(A, B, D, E, inner, on1, on2);
    }
    if (code) return ReserveAndFail(m, code, 4, 2);
    const int16_t inputs[] = {a, b, d, e};
    const int16_t group = SharedGroup(m, inputs);
    m.SetCurrentStyle(ctx.step, 6);
    // The points are added as first circle, second circle, for one tangent and then the other. The
    // description relies on this order: fourth and third newest name the first tangent, second
    // newest and newest the second.
    for (int k = 0; k < 2; ++k) {
        const int16_t p = AddPlanePoint(m, on1[k], group);
        m.circles[c1].AddPoint(p);
        const int16_t q = AddPlanePoint(m, on2[k], group);
        m.circles[c2].AddPoint(q);
        AddPlaneLine(m, p, q, false, false);
    }
    // clang-format off
    const int16_t t[] = {DescFourthNewest, DescThirdNewest, ' ', DescString, StringTangentTo, ' ', DescString, StringCircleWord, ' ', DescRef0, DescRef1, ' ', DescString, StringAnd, ' ', DescString, StringTangentTo, ' ', DescRef3, DescRef4, DescNewLine, DescSecondNewest, DescNewest, ' ', DescString, StringTangentTo, ' ', DescString, StringCircleWord, ' ', DescRef0, DescRef1, ' ', DescString, StringAnd, ' ', DescString, StringTangentTo, ' ', DescRef3, DescRef4, ' ', DescStyleNote, 6, DescEnd};
    // clang-format on
    DescribeStep(ctx, description, t);
    return 0;
}

// --- deleting points -------------------------------------------------------------------------

// Lines and circles stop listing the deleted points.
static int16_t StepDeletePoint(TExecContext& ctx, std::string* description) {
    return DeletePoints(ctx, description, true);
}

// --- translation -------------------------------------------------------------------------------

namespace {} // namespace

static int16_t StepTranslate(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    if (a < 0 || b < 0) return RefuseImageStep(ctx, CodeNotFound);
    Real k = 0;
    // The number is evaluated in both geometries, so a fault in it refuses the step in a
    // hyperbolic window too, although k is not handed to that translation.
    if (const int16_t fault = EvalStepNumber(ctx, 0, k)) return RefuseImageStep(ctx, fault);
    // A nonzero variant selects with an empty list; otherwise the labels come from the second text
    // field.
    if (s.variant)
        m.SelectLabels({});
    else
        m.SelectLabels(s.FieldText(1));
    // The last indices must be taken before any image is made: they mark where the old figure ends
    // for FinishImageStep and, for the points, for TranslationText.
    const int p = m.LastPoint(), l = m.LastSegment(), c = m.LastCircle();
    ctx.Geometry().CopyPointsForImages(ctx);
    // The Euclidean shift is k times the vector from a to b: for a (1,1), b (4,3) and k = 2 it is
    // (6,4).
    if (m.IsHyperbolic())
        TranslateImagesHyperbolic(ctx, a, b);
    else
        TranslateImages(ctx, k * (m.points[b] - m.points[a]));
    // A refusal here is returned without any text being written.
    const int16_t code = FinishImageStep(ctx, ctx.step.type, p, l, c, -1);
    if (code || !description) return code;
    int16_t t[32];
    // The text may fill at most 31 of the 32 entries, since a closing 0 is written after it. The
    // span passed on leaves that 0 out.
    const int len = TranslationText(ctx, p, t);
    t[len] = 0;
    DescribeStep(ctx, description, std::span<const int16_t>(t, len));
    return 0;
}

std::span<const TExecutorRow> PlaneTangentRows() {
    // Static, because the returned span only points at the rows and they must outlive the call.
    static constexpr TExecutorRow rows[] = {
        {135, ExecLevelFigrC2Win, StepTangentsFromPoint}, {136, ExecLevelFigrC2Win, StepTangentAtPoint},
        {137, ExecLevelFigrC2Win, StepCommonTangents},    {141, ExecLevelFigrC2Win, StepDeletePoint},
        {145, ExecLevelFigrC2Win, StepTranslate},
    };
    return rows;
}

} // namespace kv
