// Points made from other points or from typed coordinates, and the enlarged copy of a
// subfigure: the copy, the point relative to a frame of points, the feet of the
// perpendiculars on a line and on a plane, the point by three formulas, the points a
// condensed document keeps and the point on the normal of a plane.

#include <cmath>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/exec/SolidImages.h"

namespace kv {

namespace {

constexpr int StringEnlargedWord = 198;    // "ampliado"
constexpr int StringPlaneNormalWord = 653; // "normal a um dado plano"
constexpr int StringRelativeWord = 770;    // "relativo à"
constexpr int StringFootWord = 771;        // "pé da altitude do"
constexpr int StringRetrievedWord = 854;   // "pontos retrieved"

constexpr int16_t RetrievedGroup = 1;
// Reference 39 of a copy: below 0, images reuse points standing at their positions.
constexpr int CopyReuseRef = 39;

// Text `field` of the step as a formula: the evaluator's result (0 or minus the kind of
// value, or a positive code) and the value.
int16_t EvalFieldValue(TExecContext& ctx, int field, TVec3& value) {
    char text[StepTextFieldBytes + 1];
    const std::string_view t = ctx.step.FieldText(field);
    std::memcpy(text, t.data(), t.size());
    text[t.size()] = '\0';
    return ctx.Evaluator().Evaluate(text, value);
}

// Steps 401 and 442 keep the free points' group 0 as well.
constexpr int16_t LowestSharedGroup = PointGroupFree;

// A derived point with the next free label, and with `from` the edge from it: the
// step's room was checked before. Its index.
int16_t AddDerivedPoint(TExecContext& ctx, TSolidHooks& hooks, TVec3 p, int16_t group, int16_t from = -1) {
    TFigureModel& m = ctx.model;
    if (ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, group, -1) < 0) return -1;
    const int16_t point = m.LastPoint();
    if (from >= 0) {
        const int16_t edge[] = {from, point};
        AppendSolidFace(hooks, edge, 2);
    }
    return point;
}

// Solid hooks and room for the step's point (and edge): 0, or the code (6 without
// hooks, 4 with the point reserved).
int16_t BeginDerived(TExecContext& ctx, TSolidHooks*& hooks) {
    hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TSolidStepCounts counts;
    return CheckSolidStep(ctx, counts);
}

// --- step 390: enlarged copy of a subfigure ------------------------------------------------------

// The first execution draws the rotation and the offset; it keeps the offset in reals 1
// to 3 and the seed of the rotation in real 4, so that a replay finds the same image
// positions for the points its images reuse. New image points take the positions
// their slots hold: the copy stays where it was first put.
int16_t StepCopySubfigure3D(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TStep& s = ctx.step;
    TSolidModel& model = hooks->Model();
    m.SelectLabels(s.FieldText(1));
    if (ctx.firstExecution) {
        TRandom& random = ctx.Random();
        s.reals[4] = static_cast<Real>(random.Next31());
        const TVec3 v = hooks->PlaceNewSolid(model.camera.sceneMin, model.camera.sceneMax);
        const Real k = random.Uniform(0, 1) + 1;
        s.reals[1] = k * v.x;
        s.reals[2] = k * v.y;
        s.reals[3] = k * v.z;
    }
    const bool rotate = s.variant != 0;
    if (rotate) {
        Real seed = s.reals[4];
        if (!std::isfinite(seed)) seed = 0;
        TRandom turn(static_cast<uint64_t>(fabsl(fmodl(seed, static_cast<Real>(1ULL << 62)))));
        const Real angle = turn.Uniform(0, 1) * TwoPi80;
        SetRotationMatrix(model, RandomSpherePoint(turn), angle);
    }
    const Real f = s.reals[0];
    const TVec3 offset(s.reals[1], s.reals[2], s.reals[3]);
    hooks->CopyPointsForImages(ctx);
    TImageWork& work = hooks->Images3D();
    for (int i = 0; i <= m.LastPoint(); ++i) {
        if (!m.selected[i]) continue;
        TVec3 p = f * m.points3[i];
        if (rotate) RotateVector(model, p);
        work.copy3[i] = p + offset;
    }
    const int16_t group = m.NextGroup();
    TImageStart start;
    // A copy that does not fit is refused whole on its first execution.
    const int16_t code = CreateImagesOfSelection(ctx, s.type, ctx.Ref(CopyReuseRef) < 0, group, -1, &start);
    ReserveStepPoints(ctx, start);
    if (code) return code;
    const int16_t made = static_cast<int16_t>(m.LastPoint() - start.points);
    const int16_t d[] = {DescLastLabelsUpTo,
                         made,
                         12,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringCopyWord,
                         '(',
                         DescText2,
                         ')',
                         ' ',
                         DescString,
                         StringEnlargedWord,
                         ' ',
                         DescText1,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 401: point by coordinates relative to points -------------------------------------------

// With two coordinates reference 4 holds the label list's end mark, as the command
// stores it; only the third coordinate's point there is an index.
bool RelativeCountFits(const TStep& s, const TStepLimits& limits) {
    return s.refs[0] >= 1 && s.refs[0] <= 3 &&
           (s.refs[0] < 3 || (s.refs[4] >= -1 && s.refs[4] < limits.points));
}

// A + x (B - A) [+ y (C - A)] [+ z (D - A)] with n = reference 0 coordinates.
int16_t StepPointByRelativeCoordinates(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    if (!RelativeCountFits(ctx.step, m.Capacities())) return CodeOutOfRange;
    TSolidHooks* hooks = nullptr;
    if (const int16_t code = BeginDerived(ctx, hooks)) return code;
    const int n = ctx.step.refs[0];
    int16_t points[4];
    Real c[3] = {};
    // A and B, x; then C and y; then D and z: the first missing piece names the code.
    for (int i = 0; i < n; ++i) {
        if (ctx.DefinedPointRefs(i == 0 ? 1 : i + 2, i == 0 ? 2 : 1, points + (i == 0 ? 0 : i + 1)))
            return RefuseSolidStep(m, CodeNotFound, 1);
        if (const int16_t fault = EvalSolidText(ctx, i, TTextRule::Number, c[i]))
            return RefuseSolidStep(m, fault, 1);
    }
    const TVec3 A = m.points3[points[0]];
    TVec3 P = A;
    for (int i = 0; i < n; ++i)
        P = P + c[i] * (m.points3[points[i + 1]] - A);
    AddDerivedPoint(ctx, *hooks, P, GroupRule(m, points, n + 1, LowestSharedGroup));
    if (n == 1) {
        const int16_t d[] = {DescNewest, ' ',      DescString, StringAt,           ' ',
                             DescText1,  ' ',      DescString, StringRelativeWord, ' ',
                             DescRef1,   DescRef2, DescEnd};
        DescribeStep(ctx, description, d);
    } else if (n == 2) {
        const int16_t d[] = {DescNewest,         ' ', DescString, StringAt, ' ',      '(',
                             DescText1,          ',', DescText2,  ')',      ' ',      DescString,
                             StringRelativeWord, ' ', DescRef1,   DescRef2, DescRef3, DescEnd};
        DescribeStep(ctx, description, d);
    } else {
        const int16_t d[] = {
            DescNewest, ' ',      DescString, StringAt, ' ',    '(',        DescText1,          ',',
            DescText2,  ',',      DescText3,  ')',      ' ',    DescString, StringRelativeWord, ' ',
            DescRef1,   DescRef2, DescRef3,   DescRef4, DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

// --- steps 402, 403: feet of perpendiculars ------------------------------------------------------

// The foot F of C on the line AB, and the edge from C to it.
int16_t StepFootOnLine(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    if (const int16_t code = BeginDerived(ctx, hooks)) return code;
    int16_t p[3];
    if (ctx.DefinedPointRefs(0, 3, p)) return RefuseSolidStep(m, CodeNotFound, 1);
    TVec3 foot;
    Real t = 0;
    if (!Vec3ProjectOnLine(m.points3[p[2]], m.points3[p[0]], m.points3[p[1]], foot, t))
        return RefuseSolidStep(m, CodeCoincident, 1);
    AddDerivedPoint(ctx, *hooks, foot, GroupRule(m, p, 3), p[2]);
    const int16_t d[] = {DescNewest,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringFootWord,
                         ' ',
                         DescRef2,
                         ' ',
                         DescString,
                         StringPerpendicularTo,
                         ' ',
                         DescRef0,
                         DescRef1,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// The foot F of D on the plane ABC, and the edge from D to it.
int16_t StepFootOnPlane(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    if (const int16_t code = BeginDerived(ctx, hooks)) return code;
    int16_t p[4];
    if (ctx.DefinedPointRefs(0, 4, p)) return RefuseSolidStep(m, CodeNotFound, 1);
    const TVec3 A = m.points3[p[0]], D = m.points3[p[3]];
    TVec3 n;
    if (!Vec3PlaneNormal(A, m.points3[p[1]], m.points3[p[2]], n, false))
        return RefuseSolidStep(m, CodeCollinear, 1);
    const TVec3 F = D - (Vec3Dot(D - A, n) / Vec3Dot(n, n)) * n;
    AddDerivedPoint(ctx, *hooks, F, GroupRule(m, p, 4), p[3]);
    const int16_t d[] = {DescNewest,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringFootWord,
                         ' ',
                         DescRef3,
                         ' ',
                         DescString,
                         StringPerpendicularTo,
                         ' ',
                         DescString,
                         StringPlane,
                         ' ',
                         DescRef0,
                         DescRef1,
                         DescRef2,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 422: point by three coordinate formulas -------------------------------------------------

// Reference 0 below 0: the formulas are evaluated at every execution. Otherwise the
// point is fixed: the first execution evaluates them, a replay keeps the coordinates
// its slot holds, and reference 0 is its group.
int16_t StepPointByCoordinates3D(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    if (const int16_t code = BeginDerived(ctx, hooks)) return code;
    const int16_t fixedGroup = ctx.Ref(0);
    const int slot = m.LastPoint() + 1;
    if (ctx.firstExecution || fixedGroup < 0) {
        TVec3 p = m.points3[slot];
        int16_t code = 0;
        TVec3 v;
        const int16_t r1 = EvalFieldValue(ctx, 0, v);
        if (r1 > 0 || !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            code = r1 > 0 ? r1 : CodeCannotUnderstand;
        else
            p = v;
        for (int field = 1; field <= 2; ++field) {
            const int16_t r = EvalFieldValue(ctx, field, v);
            if (r > 0 || !std::isfinite(v.x))
                code = r > 0 ? r : CodeCannotUnderstand;
            else if (field == 1)
                p.y = v.x;
            else
                p.z = v.x;
        }
        if (!code && m.IsSpherical() && !Vec3Normalize(p)) code = CodeInconsistent;
        if (code) return RefuseSolidStep(m, code, 1);
        m.points3[slot] = p;
    }
    m.AddPoints(1, fixedGroup >= 0 ? fixedGroup : int16_t{-1}, ctx.firstExecution, 1, PointMarkColourDot);
    if (fixedGroup >= 0) {
        const int16_t d[] = {DescNewest, ' ', '=', ' ', DescCoordinates, DescEnd};
        DescribeStep(ctx, description, d);
    } else {
        const int16_t d[] = {DescNewest, ' ',       '=', ' ',       '(', DescText1,
                             ',',        DescText2, ',', DescText3, ')', DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

// --- step 423: the points a condensed document keeps ----------------------------------------------

// Points 0..reference 0 become defined with the labels and coordinates their slots
// keep, all in group 1. They are the first points of the figure: later in a history
// the step would overwrite points, so it refuses.
int16_t StepRetrievedPoints(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int last = ctx.step.refs[0];
    if (last < -1 || last >= MaxPoints || m.points3.empty()) return CodeOutOfRange;
    if (m.LastPoint() >= 0 || m.LastFace() >= 0) return CodeInconsistent;
    m.SetGroupCounter(RetrievedGroup);
    for (int i = 0; i <= last; ++i) {
        const TVec3 p = m.points3[i];
        ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, RetrievedGroup, m.attrs[i].labelCode);
    }
    const int16_t d[] = {DescNumber, static_cast<int16_t>(last + 1), ' ', DescString, StringRetrievedWord,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 442: point on the normal of a plane ---------------------------------------------------

// D = B + the normal (C - B) x (A - B): of length text 1 in mode 0 (a negative length
// the other way), as it stands (twice the triangle's area) otherwise; and the edge BD.
int16_t StepPlaneNormal(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    if (const int16_t code = BeginDerived(ctx, hooks)) return code;
    int16_t p[3];
    if (ctx.DefinedPointRefs(0, 3, p)) return RefuseSolidStep(m, CodeNotFound, 1);
    const bool scaled = ctx.Ref(3) == 0;
    const TVec3 B = m.points3[p[1]];
    TVec3 n;
    if (!Vec3PlaneNormal(m.points3[p[0]], B, m.points3[p[2]], n, scaled))
        return RefuseSolidStep(m, CodeCollinear, 1);
    if (scaled) {
        TVec3 v;
        const int16_t result = EvalFieldValue(ctx, 0, v);
        if (result > 0) return RefuseSolidStep(m, FormulaFault(result), 1);
        if (!std::isfinite(v.x)) return RefuseSolidStep(m, CodeCannotUnderstand, 1);
        if (!Vec3SetLength(n, v.x)) return RefuseSolidStep(m, CodeCollinear, 1);
    }
    AddDerivedPoint(ctx, *hooks, B + n, GroupRule(m, p, 3, LowestSharedGroup), p[1]);
    if (scaled) {
        const int16_t d[] = {DescRef1, DescNewest, ' ', '=',       ' ', DescString, StringPlaneNormalWord,
                             '(',      DescText3,  ',', DescText1, ')', DescEnd};
        DescribeStep(ctx, description, d);
    } else {
        const int16_t d[] = {DescRef1, DescNewest, ' ', '=',    ' ', DescString, StringPlaneNormalWord,
                             '(',      DescText3,  ')', DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

} // namespace

std::span<const TExecutorRow> DerivedPointRows() {
    static constexpr TExecutorRow rows[] = {
        {390, ExecLevelFigrPSWin, StepCopySubfigure3D},
        {401, ExecLevelFigrPSWin, StepPointByRelativeCoordinates},
        {402, ExecLevelFigrPSWin, StepFootOnLine},
        {403, ExecLevelFigrPSWin, StepFootOnPlane},
        {422, ExecLevelFigrPSWin, StepPointByCoordinates3D},
        {423, ExecLevelFigrPSWin, StepRetrievedPoints},
        {442, ExecLevelFigrPSWin, StepPlaneNormal},
    };
    return rows;
}

std::span<const TStepShape> DerivedPointShapes() {
    static constexpr TStepShape shapes[] = {
        {401, ".ppp", RelativeCountFits}, {402, "ppp"}, {403, "pppp"}, {423, "n"}, {442, "ppp"},
    };
    return shapes;
}

} // namespace kv
