#include "plane/exec/PlanePointGrid.h"

namespace kv {

int16_t TPlanePointTraits::Scan(const TFigureModel& m, TVec2 p, Real tol, bool definedOnly) {
    if (definedOnly) return m.PointNear(p.x, p.y, tol);
    for (int i = 0; i <= m.LastPoint(); ++i)
        if (Near(m.points[i], p, tol)) return static_cast<int16_t>(i);
    return -1;
}

int16_t TPlanePointGrid::Find(const TFigureModel& model, TVec2 p) {
    if (!hash_.Scans()) {
        // Points given back since the build may stand again elsewhere: index afresh.
        if (model.LastPoint() < hash_.Last()) hash_.Build(model, hash_.Tolerance());
        hash_.CatchUp(model);
    }
    return hash_.Find(model, p, true);
}

} // namespace kv
