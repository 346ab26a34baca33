// The sphere's lines: the bisector of an angle, the great circle at a typed angle, the
// perpendicular and the altitude, the tangents from a point, at a point and common
// to two circles, and the polar triangle. Each makes great circles or arcs of them
// with their great-circle records.

#include <cmath>
#include <cstring>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/SphereConstruct.h"
#include "kernel/SphereMeasure.h"
#include "kernel/StringIds.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/model/SphereArcs.h"

namespace kv {

namespace {

constexpr int StringPolarTriangle = 253; // "triângulo polar"
constexpr Real DegreesToRadians = Pi80 / 180;

// Kinds of step 115.
constexpr int16_t PerpendicularWhole = 3;
constexpr int16_t PerpendicularAltitude = 4;

// Whether the unit vector along v could be taken (v is then that unit vector).
bool SphUnit(TVec3& v) {
    return sqrtl(Vec3Dot(v, v)) >= SphExecEps && Vec3Normalize(v);
}

// --- 113: bisector of the angle ABC -----------------------------------------------------

int16_t StepSphBisectAngle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t tri[3], group = -1;
    // Text 1 holds the command's list of angles: the labels are not written there.
    int16_t code = SphereStepTriangle(ctx, tri, group, false);
    if (!code) code = SphereRoomCode(m, 1, 1, 0);
    if (code) return SphereReserveAndFail(m, code, 1, 1, 0);
    const Real theta = SphAngle(m.points3[tri[0]], m.points3[tri[1]], m.points3[tri[2]], false);
    m.SetCurrentStyle(ctx.step, 3);
    if (!GreatCircleAtAngle(ctx, tri[1], tri[0], theta / 2, group))
        return SphereReserveAndFail(m, CodeInconsistent, 1, 1, 0);
    const int16_t t[] = {DescString,        StringRay, ' ',      DescRef1, DescNewest, ' ',    DescString,
                         StringBisectAngle, ' ',       DescRef0, DescRef1, DescRef2,   DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 114: great circle at a typed angle to AB ------------------------------------------------

int16_t StepSphAngleByValue(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[2];
    int16_t code = 0;
    if (ctx.DefinedPointRefs(0, 2, pts) != 0)
        code = CodeNotFound;
    else if (pts[0] == pts[1])
        code = CodeDuplicateLabel;
    Real degrees = 0;
    if (const int16_t fault = EvalStepNumber(ctx, 0, degrees)) code = fault;
    if (const int16_t room = SphereRoomCode(m, 1, 1, 0)) code = room;
    if (code) return SphereReserveAndFail(m, code, 1, 1, 0);
    m.SetCurrentStyle(ctx.step, 3);
    // Opposite A and B fix no direction: the step fails rather than make nothing,
    // which would shift the numbering of every later step.
    if (!GreatCircleAtAngle(ctx, pts[0], pts[1], degrees * DegreesToRadians, GroupRule(m, pts, 2)))
        return SphereReserveAndFail(m, CodeInconsistent, 1, 1, 0);
    const int16_t t[] = {DescString, StringAngle, ' ', DescRef1,  DescRef0, DescNewest,
                         ' ',        '=',         ' ', DescText1, DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 115: perpendicular through P to a line, and the altitude ----------------------------------

int16_t StepSphPerpendicular(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[3];
    const int16_t line = ctx.Ref(3), kind = ctx.Ref(4);
    int16_t code = ctx.DefinedPointRefs(0, 3, pts) != 0 || !SphereLineShown(m, line)
                       ? CodeNotFound
                       : SphereRoomCode(m, 1, 1, 0);
    TVec3 n{};
    if (!code) {
        const TVec3 P = m.points3[pts[0]];
        n = Vec3Cross(P, m.segmentGreatCircles[line].pole);
        if (!SphUnit(n)) code = CodeInconsistent; // P is a pole of the line
    }
    if (code) return SphereReserveAndFail(m, code, 1, 1, 0);
    const TVec3 P = m.points3[pts[0]];
    // The altitude ends at its foot on the line; the others turn arccos 0.8 from P
    // along the perpendicular great circle.
    const TVec3 X = kind == PerpendicularAltitude
                        ? Vec3Cross(m.segmentGreatCircles[line].pole, n)
                        : static_cast<Real>(0.8) * P + static_cast<Real>(0.6) * Vec3Cross(P, n);
    const int16_t x = AddSpherePoint(ctx, X, GroupRule(m, pts, 3));
    if (x < 0) return SphereReserveAndFail(m, CodeNoRoom, 1, 1, 0);
    m.SetCurrentStyle(ctx.step, 5);
    AddSphereLine(m, pts[0], x, kind == PerpendicularWhole);
    if (kind == PerpendicularAltitude) InsertPointInLine(m, x, line);
    const int16_t t[] = {DescRef0, DescNewest, ' ',      DescString, StringPerpendicularTo,
                         ' ',      DescRef1,   DescRef2, DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 135: tangents from C to the circle about A through B ---------------------------------------

int16_t StepSphTangentsFromPoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[3];
    const int16_t circle = ctx.Ref(3);
    int16_t code = ctx.DefinedPointRefs(0, 3, pts) != 0 || !SphereCircleShown(m, circle)
                       ? CodeNotFound
                       : SphereRoomCode(m, 2, 2, 0);
    TVec3 touch[2];
    if (!code) code = SphTangentsFromPoint(m.points3[pts[0]], m.points3[pts[1]], m.points3[pts[2]], touch);
    if (code) return SphereReserveAndFail(m, code, 2, 2, 0);
    const int16_t group = GroupRule(m, pts, 3);
    m.SetCurrentStyle(ctx.step, 4);
    for (int k = 0; k < 2; ++k) {
        const int16_t t = AddSpherePoint(ctx, touch[k], group);
        if (t < 0) return SphereReserveAndFail(m, CodeNoRoom, 2 - k, 2 - k, 0);
        m.circles[circle].AddPoint(t); // a circle listing 50 points keeps its list
        AddSphereLine(m, pts[2], t, false);
    }
    const int16_t t[] = {DescRef2,   DescNewest,      ',', ' ',      DescRef2, DescSecondNewest, ' ',
                         DescString, StringTangentTo, ' ', DescRef0, DescRef1, DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 136: tangent at a listed point B of the circle about A ---------------------------------------

int16_t StepSphTangentAtPoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[2];
    const int16_t circle = ctx.Ref(2);
    int16_t code = ctx.DefinedPointRefs(0, 2, pts) != 0 || !SphereCircleShown(m, circle)
                       ? CodeNotFound
                       : SphereRoomCode(m, 1, 1, 0);
    TVec3 n{};
    if (!code) {
        n = Vec3Cross(m.points3[pts[0]], m.points3[pts[1]]);
        if (m.circles[circle].IndexOf(pts[1]) < 0 || !SphUnit(n)) code = CodeInconsistent;
    }
    if (code) return SphereReserveAndFail(m, code, 1, 1, 0);
    // One radian from B along the great circle across the radius AB.
    const TVec3 X = cosl(1) * m.points3[pts[1]] + sinl(1) * n;
    const int16_t x = AddSpherePoint(ctx, X, GroupRule(m, pts, 2));
    if (x < 0) return SphereReserveAndFail(m, CodeNoRoom, 1, 1, 0);
    m.SetCurrentStyle(ctx.step, 3);
    AddSphereLine(m, pts[1], x, true);
    const int16_t t[] = {DescRef1,        DescNewest, ' ',      '=',      ' ',    DescString,
                         StringTangentTo, ' ',        DescRef0, DescRef1, DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 137: common tangents of two circles ----------------------------------------------------------

int16_t StepSphCommonTangents(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t circle1 = ctx.Ref(2), circle2 = ctx.Ref(5);
    int16_t pts[4];
    int16_t code = 0;
    if (ctx.DefinedPointRefs(0, 2, pts) != 0 || ctx.DefinedPointRefs(3, 2, pts + 2) != 0 ||
        !SphereCircleShown(m, circle1) || !SphereCircleShown(m, circle2))
        code = CodeNotFound;
    else if (m.LastSegment() + 2 > m.SegmentCap())
        code = CodeTooManyLines;
    else if (m.LastPoint() + 4 > MaxPoints - 1)
        code = CodeOutOfLabels;
    TVec3 on1[2], on2[2];
    if (!code)
        code = SphCommonTangents(m.points3[pts[0]], m.points3[pts[1]], m.points3[pts[2]], m.points3[pts[3]],
                                 ctx.step.variant != 0, on1, on2);
    if (code) return SphereReserveAndFail(m, code, 4, 2, 0);
    const int16_t group = GroupRule(m, pts, 3);
    m.SetCurrentStyle(ctx.step, 6);
    for (int k = 0; k < 2; ++k) {
        const int16_t a = AddSpherePoint(ctx, on1[k], group);
        if (a < 0) return SphereReserveAndFail(m, CodeOutOfLabels, 4 - 2 * k, 2 - k, 0);
        m.circles[circle1].AddPoint(a);
        const int16_t b = AddSpherePoint(ctx, on2[k], group);
        if (b < 0) return SphereReserveAndFail(m, CodeOutOfLabels, 3 - 2 * k, 2 - k, 0);
        m.circles[circle2].AddPoint(b);
        // The great-circle record is made at every execution, a listing's included:
        // the tangents move with the circles.
        AddSphereLine(m, a, b, false);
    }
    const int16_t t[] = {DescFourthNewest, DescThirdNewest, ' ', DescString, StringCircle, ' ',
                         DescRef0,         DescRef1,        ' ', DescString, StringAnd,    ' ',
                         DescString,       StringTangentTo, ' ', DescRef3,   DescRef4,     DescNewLine,
                         DescSecondNewest, DescNewest,      ' ', DescString, StringCircle, ' ',
                         DescRef0,         DescRef1,        ' ', DescString, StringAnd,    ' ',
                         DescString,       StringTangentTo, ' ', DescRef3,   DescRef4,     DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 170: polar triangle -----------------------------------------------------------------------

int16_t StepSphPolarTriangle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t tri[3], group = -1;
    int16_t code = SphereStepTriangle(ctx, tri, group, true);
    // Text 2 is the step's scratch: it stays empty.
    std::memset(ctx.step.textArea + StepTextFieldBytes, 0, StepTextFieldBytes);
    if (!code) code = SphereRoomCode(m, 3, 3, 0);
    TVec3 polar[3];
    if (!code) {
        for (int k = 0; k < 3; ++k) {
            polar[k] = Vec3Cross(m.points3[tri[(k + 1) % 3]], m.points3[tri[(k + 2) % 3]]);
            if (!SphUnit(polar[k])) code = CodeInconsistent; // two vertices equal or opposite
        }
    }
    if (code) return SphereReserveAndFail(m, code, 3, 3, 0);
    int16_t made[3];
    for (int k = 0; k < 3; ++k) {
        made[k] = AddSpherePoint(ctx, polar[k], group);
        if (made[k] < 0) return SphereReserveAndFail(m, CodeNoRoom, 3 - k, 3, 0);
    }
    m.SetCurrentStyle(ctx.step, 4);
    for (int k = 0; k < 3; ++k)
        AddSphereLine(m, made[k], tri[(k + 1) % 3], false);
    const int16_t t[] = {DescThirdNewest,
                         DescSecondNewest,
                         DescNewest,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringPolarTriangle,
                         '(',
                         DescText1,
                         ')',
                         ' ',
                         DescStyleNote,
                         4,
                         DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

} // namespace

std::span<const TExecutorRow> SphereLineStepRows() {
    static const TExecutorRow rows[] = {
        {113, ExecLevelFigrSWin, StepSphBisectAngle},    {114, ExecLevelFigrSWin, StepSphAngleByValue},
        {115, ExecLevelFigrSWin, StepSphPerpendicular},  {135, ExecLevelFigrSWin, StepSphTangentsFromPoint},
        {136, ExecLevelFigrSWin, StepSphTangentAtPoint}, {137, ExecLevelFigrSWin, StepSphCommonTangents},
        {170, ExecLevelFigrSWin, StepSphPolarTriangle},
    };
    return rows;
}

} // namespace kv
