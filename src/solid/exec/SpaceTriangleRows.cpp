// A space triangle's circumcentre, incentre and orthocentre: points in the triangle's
// plane, refused with the plane window's codes where the triangle is degenerate.

#include "engine/exec/BasicSteps.h"
#include "engine/exec/TriangleText.h"
#include "engine/model/Lookups.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"

namespace kv {

namespace {

// The centre of the triangle in references 0..2 (whose labels go to text 1 at every
// execution, so a renamed vertex shows in the next listing), "P = <name>(ABC)". The
// triangle's codes come first: 2 for a vertex undefined, 122 for a vertex given twice;
// then `compute`'s.
template <class Compute>
int16_t SpaceTrianglePoint(TExecContext& ctx, std::string* description, int16_t nameId, Compute compute) {
    TFigureModel& m = ctx.model;
    TSolidStepCounts counts;
    if (const int16_t code = CheckSolidStep(ctx, counts)) return code;
    int16_t tri[3], group = -1;
    int16_t code = GetStepTriangleLabels(m, ctx.step, tri, group);
    TVec3 p;
    if (!code) code = compute(m.points3[tri[0]], m.points3[tri[1]], m.points3[tri[2]], p);
    if (code) return RefuseSolidStep(m, code, 1);
    if (ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, group, -1) < 0)
        return RefuseSolidStep(m, CodeNoRoom, 1);
    DescribeTrianglePoint(ctx, description, nameId);
    return 0;
}

int16_t StepSpaceCircumcentre(TExecContext& ctx, std::string* description) {
    return SpaceTrianglePoint(ctx, description, StringCircumcentre, [](TVec3 a, TVec3 b, TVec3 c, TVec3& p) {
        return Vec3Circumcenter(a, b, c, p);
    });
}

int16_t StepSpaceIncentre(TExecContext& ctx, std::string* description) {
    return SpaceTrianglePoint(ctx, description, StringIncentre, [](TVec3 a, TVec3 b, TVec3 c, TVec3& p) {
        p = Vec3Incenter(a, b, c);
        return int16_t{0};
    });
}

int16_t StepSpaceOrthocentre(TExecContext& ctx, std::string* description) {
    return SpaceTrianglePoint(ctx, description, WordOrthocentre, [](TVec3 a, TVec3 b, TVec3 c, TVec3& p) {
        return Vec3Orthocenter(a, b, c, p);
    });
}

} // namespace

std::span<const TExecutorRow> SpaceTriangleRows() {
    static constexpr TExecutorRow rows[] = {
        {107, ExecLevelFigrPSWin, StepSpaceIncentre},
        {124, ExecLevelFigrPSWin, StepSpaceCircumcentre},
        {128, ExecLevelFigrPSWin, StepSpaceOrthocentre},
    };
    return rows;
}

std::span<const TStepShape> SpaceTriangleShapes() {
    static constexpr TStepShape shapes[] = {
        {107, "ppp"},
        {124, "ppp"},
        {128, "ppp"},
    };
    return shapes;
}

} // namespace kv
