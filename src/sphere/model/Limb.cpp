/*
 * Computes the limb, the circle bounding what an observer sees of the unit sphere, and tests
 * points against it. SphereLimb swaps an unusable observer for the default before building the
 * frame that LimbPointAt walks. SpherePointVisible takes its observer as given.
 */
#include "sphere/model/Limb.h"

#include <cmath>

namespace kv {

namespace {
// Display mode in which every hidden line is shown.
constexpr int16_t ShowAllMode = 2;
// Below this length the horizontal radius is taken as missing (observer on the
// vertical axis).
constexpr Real HorizontalTolerance = static_cast<Real>(1e-16);
} // namespace

bool ValidSphereObserver(TVec3 observer) {
    if (!std::isfinite(observer.x) || !std::isfinite(observer.y) || !std::isfinite(observer.z)) return false;
    const Real d = sqrtl(Vec3Dot(observer, observer));
    return std::isfinite(d) && d > 1 + SphereObserverMargin;
}

TVec3 SphereObserverOrDefault(TVec3 observer) {
    return ValidSphereObserver(observer) ? observer : DefaultSphereObserver;
}

TSphereLimb SphereLimb(TVec3 observer) {
    TSphereLimb limb;
    const TVec3 o = SphereObserverOrDefault(observer);
    const Real d = sqrtl(Vec3Dot(o, o));
    limb.direction = o * (1 / d);
    limb.centre = limb.direction * (1 / d);
    // Tangency puts the limb in the plane dot(o, p) = 1: for d = 2 the centre lies 0.5 out and r
    // is about 0.866.
    const Real r = sqrtl(1 - 1 / (d * d));
    const TVec3 e = limb.direction;
    const Real h = hypotl(e.x, e.y);
    limb.u = h < HorizontalTolerance ? TVec3{r, 0, 0} : TVec3{-e.y * (r / h), e.x * (r / h), 0};
    // Unit direction is perpendicular to u, so v also has length r.
    limb.v = Vec3Cross(limb.direction, limb.u);
    limb.point = limb.centre + limb.u;
    return limb;
}

TVec3 LimbPointAt(const TSphereLimb& limb, Real t) {
    return limb.centre + cosl(t) * limb.u + sinl(t) * limb.v;
}

// A point exactly on the limb gives 1 and counts as hidden.
bool SpherePointVisible(TVec3 observer, TVec3 p, int16_t displayMode) {
    return displayMode == ShowAllMode || Vec3Dot(observer, p) > 1;
}

} // namespace kv
