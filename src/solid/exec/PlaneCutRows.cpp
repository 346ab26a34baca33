// Plane cuts (448, 450) and the discarding of one side of a cut (449, 451).

#include <algorithm>
#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/exec/SurfaceSteps.h"

namespace kv {

namespace {

constexpr int StringRemoveVerticesOf = 775; // "remover vértices de"
constexpr int StringSameSideAs = 776;       // "on same side of plane as"

// The points a cut step leaves: the recorded last point index, kept within the step's
// start and the table, whatever a document or a macro brought.
int RecordedLastPoint(const TStep& step, int start) {
    return std::clamp<int>(step.lastPoint, std::max(start, -1), MaxPoints - 1);
}

// Brings the table up to the recorded index; never gives back a point the step (or
// one before it) made.
void ReserveRecorded(TExecContext& ctx, int start) {
    const int missing = RecordedLastPoint(ctx.step, start) - ctx.model.LastPoint();
    if (missing > 0) ctx.model.ReserveObjects(missing, 0, 0, 0, 0);
}

// The plane of the step, which becomes the model's current and cutting plane: 0 or
// the plane's code (the planes then stay as they were).
int16_t SetCuttingPlane(TExecContext& ctx, TSolidModel& model, TPlane& plane) {
    const int16_t code = CuttingPlaneOf(ctx, plane);
    if (!code) model.currentPlane = model.cuttingPlane = plane;
    return code;
}

// 448 and 450: the plane, the listed solids, the cut; then the step's recorded points,
// whatever happened.
int16_t StepPlaneCut(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int start = m.LastPoint();
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TSolidModel& model = hooks->Model();
    TPlane plane;
    int16_t code = SetCuttingPlane(ctx, model, plane);
    if (!code) {
        DescribePlaneCut(ctx, description);
        m.SelectLabels(ctx.step.FieldText(2));
        const TCutFlags flags{ctx.Ref(StepRefCount - 1) < 0, ctx.Ref(StepRefCount - 2) < 0};
        code = CutSolidsByPlane(ctx, model, hooks->CutWork(), flags, RecordedLastPoint(ctx.step, start));
    }
    ReserveRecorded(ctx, start);
    return code;
}

// 449 and 451: hides the faces and curved objects of the listed solids on the side of
// the vertex (reference 3; 451: reference 5, where the cut command puts it beside D
// and E) and undefines the listed points there; a step made by this version's cut
// command then closes what stays with its section.
int16_t StepPlaneCutDiscard(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int start = m.LastPoint();
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TSolidModel& model = hooks->Model();
    TPlane plane;
    int16_t code = SetCuttingPlane(ctx, model, plane);
    const int vertexRef = ctx.step.type == 451 ? 5 : 3;
    const int16_t P = ctx.DefinedPointRef(vertexRef);
    if (!code) {
        if (P < 0)
            code = CodeNotFound;
        else if (fabsl(PlaneValue(plane, m.points3[P])) < model.planeTolerance)
            code = CodeCoplanar;
    }
    if (code) {
        if (!ctx.firstExecution) ReserveRecorded(ctx, start);
        return code;
    }
    m.SelectLabels(ctx.step.FieldText(2));
    TCutWork& work = hooks->CutWork();
    int16_t* side = work.side.data();
    ClassifyPointsByPlane(m, plane, model.planeTolerance, m.LastPoint(), side);
    const int s = side[P];
    const bool cap = ctx.Ref(CutCapKeptSideRef) == 1;
    if (cap) {
        // The cap's faces must fit before anything is hidden.
        const int caps = CapKeptSide(nullptr, m, nullptr, work, plane, model.planeTolerance, s);
        if (m.LastFace() + caps > m.FaceCap()) return CodeNoRoom;
        ClassifyPointsByPlane(m, plane, model.planeTolerance, m.LastPoint(), side);
    }
    for (int f = 0; f <= m.LastFace(); ++f)
        if (FaceTouchesSide(m, side, f, s)) m.faces[f].shown = 0;
    for (int c = 0; c <= m.LastSurface(); ++c)
        if (SurfaceTouchesSide(m, side, c, s)) m.surfaces[c].inUse = 0;
    for (int i = 0; i <= m.LastPoint(); ++i) {
        if (!m.selected[i] || s * side[i] < 1) continue;
        m.defined[i] = 0;
        m.ReleaseLabel(static_cast<int16_t>(i));
    }
    if (cap) CapKeptSide(&m, m, &model, work, plane, model.planeTolerance, s);
    // remover vértices de T3 on same side of plane as P
    const int16_t d[] = {DescString,
                         StringRemoveVerticesOf,
                         ' ',
                         DescText3,
                         ' ',
                         DescString,
                         StringSameSideAs,
                         ' ',
                         static_cast<int16_t>(10 + vertexRef)};
    DescribeStep(ctx, description, d);
    return 0;
}

constexpr TExecutorRow CutRows[] = {
    {448, ExecLevelFigrPSWin, &StepPlaneCut},
    {449, ExecLevelFigrPSWin, &StepPlaneCutDiscard},
    {450, ExecLevelFigrPSWin, &StepPlaneCut},
    {451, ExecLevelFigrPSWin, &StepPlaneCutDiscard},
};

// References 0-2 the plane's points (or unused), 3 the discarded vertex; the oriented
// cuts add D and E, and 451 its vertex in reference 5.
constexpr TStepShape CutShapes[] = {
    {448, "pppp"},
    {449, "pppp"},
    {450, "ppppp"},
    {451, "pppppp"},
};

} // namespace

std::span<const TExecutorRow> PlaneCutRows() {
    return CutRows;
}

std::span<const TStepShape> PlaneCutShapes() {
    return CutShapes;
}

} // namespace kv
