/*
 * Finds the lowest-indexed point near p by plain scan.
 */
#include "solid/model/PointGrid.h"

namespace kv {

int16_t TSpacePointTraits::Scan(const TFigureModel& m, TVec3 p, Real tol, bool definedOnly) {
    if (!definedOnly) return m.PointNear3D(p, tol);
    // The loop indexes points3 unchecked, so an empty table leaves here.
    if (m.points3.empty()) return -1;
    for (int i = 0; i <= m.LastPoint(); ++i)
        if (m.defined[i] && Near(m.points3[i], p, tol)) return static_cast<int16_t>(i);
    return -1;
}

} // namespace kv
