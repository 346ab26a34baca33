/*
 * Gives the solid executors their access to the camera, the pixels and the 3-D point table. For
 * image steps the point positions are first copied, then each copy is looked up among the existing
 * points or added as a new point. Between BeginImages and EndImages a grid answers those lookups
 * and must hear of each added image; otherwise the table is scanned. SolidHooksOf is the way from
 * an execution context to these hooks.
 */
#include "solid/exec/SolidHooks.h"

#include "engine/model/StepTypes.h"
#include "solid/exec/LibraryPolyhedron.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/Camera.h"
#include "view/ViewState.h"

namespace kv {

int16_t TSolidHooks::BuildPolyhedronFromTables(TExecContext& ctx, const TPolyhedronCall& call,
                                               std::string* description) {
    return BuildLibraryPolyhedron(ctx, call, description);
}

TVec3 TSolidHooks::PlaceNewSolid(TVec3 lo, TVec3 hi) const {
    const TSolidModel& m = Model();
    // The kv:: prefix is needed: inside the class the plain name would find this member instead of
    // the camera's function. The flag tells whether the figure is still empty.
    return kv::PlaceNewSolid(m.camera, m.figure->LastPoint() < 0, lo, hi);
}

bool TSolidHooks::ProjectToPixel(TVec3 p, int32_t& px, int32_t& py) const {
    const TWorldView* view = View();
    if (!view) return false;
    kv::ProjectToPixel(Model().camera, *view, p, px, py);
    return true;
}

int TSolidHooks::CopyPointsForImages(TExecContext& ctx) {
    TFigureModel& m = ctx.model;
    if (m.points3.empty()) return 0;
    TImageWork& work = Images3D();
    const int last = m.LastPoint();
    for (int i = 0; i <= last; ++i)
        work.copy3[i] = m.points3[i];
    return last + 1;
}

void TSolidHooks::BeginImages(const TFigureModel& model) {
    grid_.Build(model, model.samePointTolerance);
    gridActive_ = true;
}

int16_t TSolidHooks::FindImagePoint(const TFigureModel& model, int16_t source) {
    if (model.points3.empty()) return -1;
    return ReusedPointNear(model, Images3D().copy3[source], false);
}

int16_t TSolidHooks::AddImagePointAt(TExecContext& ctx, int16_t source, int slot, int16_t group,
                                     int16_t code) {
    TFigureModel& m = ctx.model;
    if (m.points3.empty()) return -1;
    // A slot of 0 or more takes the coordinates from the figure's own table; a negative one takes
    // the moved copy of the source point.
    const TVec3 p = slot >= 0 ? m.points3[slot] : Images3D().copy3[source];
    if (AddPoint3D(ctx, p.x, p.y, p.z, group, code) < 0) return -1;
    const int16_t image = m.LastPoint();
    // Without this the active grid would miss the new point, and a later image of the same step at
    // the same place could not reuse it.
    ImagePointAdded(m, image);
    return image;
}

int16_t TSolidHooks::ReusedPointNear(const TFigureModel& model, TVec3 p, bool definedOnly) const {
    if (gridActive_) return grid_.Find(model, p, definedOnly);
    if (!definedOnly) return model.PointNear3D(p, model.samePointTolerance);
    if (model.points3.empty()) return -1;
    // Going upward makes the lowest index win, as the grid lookup promises. The distance must be
    // strictly below the tolerance.
    for (int i = 0; i <= model.LastPoint(); ++i)
        if (model.defined[i] && Vec3TaxicabDistance(model.points3[i], p) < model.samePointTolerance)
            return static_cast<int16_t>(i);
    return -1;
}

TSolidHooks* SolidHooksOf(TExecContext& ctx) {
    // The engine knows its geometries only by their roles; the space kinds find their
    // own hooks behind them by the tag only these hooks give.
    TGeometryHooks& geometry = ctx.Geometry();
    // The tag is compared by address, not by its value, and this check is what makes the cast
    // below valid.
    if (geometry.KindTag() != &SolidHooksTag) return nullptr;
    TSolidHooks* hooks = static_cast<TSolidHooks*>(&geometry);
    // Hooks whose model holds another figure are refused, since their camera and faces would not
    // belong to the context's points.
    return hooks->Model().figure.get() == &ctx.model ? hooks : nullptr;
}

} // namespace kv
