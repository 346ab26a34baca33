/*
 * Finds the 2-D view that holds the whole scene box by projecting its corners and measuring their
 * spread.
 */
#include "solidview/model/SceneFit.h"

#include <algorithm>

#include "solid/model/Camera.h"

namespace kv {

namespace {

constexpr Real ExtentAllowance = static_cast<Real>(0.01);
constexpr Real HalfSizeShare = static_cast<Real>(0.55);

} // namespace

TSceneFit FitSceneToPicture(const TCameraState& camera) {
    const TVec3& lo = camera.sceneMin;
    const TVec3& hi = camera.sceneMax;
    TVec2 min(FarAway, FarAway), max(-FarAway, -FarAway);
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of `corner` choose the high x, y and z: corner 5 is (hi.x, lo.y, hi.z).
        const TVec3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
        const TVec2 q = ProjectPoint(camera, p);
        min.x = std::min(min.x, q.x), max.x = std::max(max.x, q.x);
        min.y = std::min(min.y, q.y), max.y = std::max(max.y, q.y);
    }
    TSceneFit fit;
    // Extremes of -1 and 3 give 4.01 * 0.55 = 2.2055; a zero extent still gives 0.0055.
    fit.halfWidth = (max.x + ExtentAllowance - min.x) * HalfSizeShare;
    fit.halfHeight = (max.y + ExtentAllowance - min.y) * HalfSizeShare;
    fit.centre = TVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
    return fit;
}

} // namespace kv
