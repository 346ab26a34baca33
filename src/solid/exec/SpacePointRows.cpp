// The free point, the deletion of points and the vector sum in space: the solid
// window's (and the spherical window's) versions of the engine's point steps.

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"

namespace kv {

namespace {

constexpr int16_t FreePointGroup = 0;
// Pairs of a vector sum: 2k + 1 references follow the count.
constexpr int SpaceVectorSumMaxPairs = (StepRefCount - 2) / 2;

// --- step 121: free point ----------------------------------------------------------------

// The point takes the coordinates already standing in its slot: the creating command,
// a drag or the document put them there, so a replay brings it back where it was.
int16_t StepSpaceFreePoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int slot = m.LastPoint() + 1;
    if (slot >= MaxPoints || m.points3.empty()) return RefuseSolidStep(m, CodeNoRoom, 1);
    const TVec3 p = m.points3[slot];
    if (ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, FreePointGroup, -1) < 0)
        return RefuseSolidStep(m, CodeNoRoom, 1);
    const int16_t d[] = {DescString, StringMovable, ' ', DescNewest,      ' ',
                         DescString, StringAt,      ' ', DescCoordinates, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 141: delete points -------------------------------------------------------------

// The listed points become undefined and free their labels; faces and curved objects
// keep their vertex lists.
int16_t StepSpaceDeletePoint(TExecContext& ctx, std::string* description) {
    return DeletePoints(ctx, description, false);
}

// --- step 208: vector sum ----------------------------------------------------------------

bool SpaceVectorSumFits(const TStep& s, const TStepLimits& limits) {
    if (!CountWithin(s, 0, SpaceVectorSumMaxPairs) || s.refs[0] < 1) return false;
    for (int k = 1; k <= 2 * s.refs[0] + 1; ++k)
        if (s.refs[k] < -1 || s.refs[k] >= limits.points) return false;
    return true;
}

// The base point plus the k vectors (head - tail), and the edge from the base to it.
int16_t StepSpaceVectorSum(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    if (!SpaceVectorSumFits(ctx.step, m.Capacities())) return CodeOutOfRange;
    TSolidStepCounts counts;
    if (const int16_t code = CheckSolidStep(ctx, counts)) return code;
    const int k = ctx.step.refs[0];
    int16_t points[StepRefCount];
    if (ctx.DefinedPointRefs(1, 2 * k + 1, points)) return RefuseSolidStep(m, CodeNotFound, 1);
    const int16_t base = points[2 * k];
    TVec3 sum = m.points3[base];
    for (int i = 0; i < k; ++i)
        sum = sum + (m.points3[points[2 * i + 1]] - m.points3[points[2 * i]]);
    if (ctx.Geometry().AddPoint3D(ctx, sum.x, sum.y, sum.z, -1, -1) < 0)
        return RefuseSolidStep(m, CodeNoRoom, 1);
    const int16_t edge[] = {base, m.LastPoint()};
    AppendSolidFace(*hooks, edge, 2);
    const int16_t d[] = {DescLabel,       base, DescNewest, ' ', '=',    ' ', DescString,
                         StringVectorSum, '(',  DescText1,  ')', DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

bool SpaceDeletedPointsFit(const TStep& s, const TStepLimits& limits) {
    return PointListFits(s, 0, StepRefCount, limits);
}

} // namespace

std::span<const TExecutorRow> SpacePointRows() {
    static constexpr TExecutorRow rows[] = {
        {121, ExecLevelFigrPSWin, StepSpaceFreePoint},
        {141, ExecLevelFigrPSWin, StepSpaceDeletePoint},
        {208, ExecLevelFigrPSWin, StepSpaceVectorSum},
    };
    return rows;
}

std::span<const TStepShape> SpacePointShapes() {
    static constexpr TStepShape shapes[] = {
        {141, "", SpaceDeletedPointsFit},
        {208, "", SpaceVectorSumFits},
    };
    return shapes;
}

} // namespace kv
