// What the solid executors share: room, refusal, the placement of a new solid's
// reference vertex, the new points in their group and the faces with their planes.

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/Faces.h"

namespace kv {

void DescribeSolidStep(const TExecContext& ctx, std::string* out, std::span<const int16_t> codes) {
    if (!out) return;
    TModelStepTextSource source(ctx.model, ctx.step, ExecStrings());
    StepText(source, out, codes);
}

bool SolidRoomFor(const TFigureModel& m, const TSolidStepCounts& counts) {
    return m.LastPoint() + counts.points <= MaxPoints - 1 && m.LastFace() + counts.faces <= m.FaceCap() &&
           m.LastSurface() + counts.surfaces <= m.SurfaceCap();
}

int16_t RefuseSolidStep(TFigureModel& m, int16_t code, int points) {
    if (points > 0) m.ReserveObjects(points, 0, 0, 0, 0);
    return code;
}

int16_t CheckSolidStep(TExecContext& ctx, TSolidStepCounts& counts) {
    if (!SolidStepCounts(ctx.step, counts)) return ExecCodeOutOfRange;
    if (!SolidRoomFor(ctx.model, counts)) return RefuseSolidStep(ctx.model, ExecCodeNoRoom, counts.points);
    return 0;
}

TVec3 PlaceSolidAnchor(TExecContext& ctx, TSolidHooks& hooks, TVec3 lo, TVec3 hi, TVec3 shift) {
    TVec3& slot = ctx.model.points3[ctx.model.LastPoint() + 1];
    if (ctx.firstExecution) slot = hooks.PlaceNewSolid(lo, hi) + shift;
    return slot;
}

int AddSolidPoints(TExecContext& ctx, int n) {
    TFigureModel& m = ctx.model;
    const int16_t group = m.NextGroup();
    return m.AddPoints(n, group, ctx.firstExecution, 1, PointMarkColourDot);
}

namespace {

int16_t AppendClosedFace(TSolidHooks& hooks, TFaceRec& face) {
    TSolidModel& model = hooks.Model();
    const int16_t index = model.figure->AddFace(face);
    if (index >= 0) ComputeFacePlane(model, index);
    return index;
}

} // namespace

int16_t AppendSolidFace(TSolidHooks& hooks, const int16_t* vertices, int n) {
    TFaceRec face;
    if (!face.SetVertices(n, vertices)) return -1;
    return AppendClosedFace(hooks, face);
}

int16_t AppendSolidFaceRange(TSolidHooks& hooks, int16_t first, int n) {
    TFaceRec face;
    if (!face.SetVertexRange(n, first)) return -1;
    return AppendClosedFace(hooks, face);
}

} // namespace kv
