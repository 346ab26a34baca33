/*
 * Looks a point up by a linear scan, so among several points within tol the lowest index wins, not
 * the nearest.
 */
#include "sphere/model/SpherePoints.h"

namespace kv {

int16_t FindPointNear(const TFigureModel& model, TVec3 p, Real tol) {
    if (model.points3.empty()) return -1;
    const int last = model.LastPoint();
    for (int i = 0; i <= last; ++i)
        if (model.defined[i] && Vec3TaxicabDistance(model.points3[i], p) < tol)
            return static_cast<int16_t>(i);
    return -1;
}

} // namespace kv
