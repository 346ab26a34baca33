#pragma once
// The limb of the unit sphere seen from an observer outside it: the circle along
// which the lines of sight touch the sphere, and the visibility of sphere points
// (nearer than the limb). Window-free: the spherical window keeps one of these beside
// its camera and recomputes it whenever the observer changes.

#include <cstdint>

#include "kernel/Vec3.h"

namespace kv {

// The observer of a new spherical window and of "Restaurar".
inline constexpr TVec3 DefaultSphereObserver{6, 8, 5};
// How far outside the sphere the observer must stay: on the sphere the limb
// collapses to a point, inside it has no real radius.
inline constexpr Real SphereObserverMargin = static_cast<Real>(1e-6);

struct TSphereLimb {
    TVec3 centre;    // centre of the limb circle, 1/|O| from the sphere's centre
    TVec3 direction; // unit vector from the sphere's centre towards the observer
    TVec3 point;     // one point of the limb: centre + u
    TVec3 u;         // first radius vector, horizontal
    TVec3 v;         // second radius vector: direction x u
};

// A finite observer with |O| > 1 + SphereObserverMargin.
bool ValidSphereObserver(TVec3 observer);
// The observer when valid, otherwise DefaultSphereObserver (settings and documents
// may hold anything).
TVec3 SphereObserverOrDefault(TVec3 observer);
// The limb seen from a valid observer. Seen from straight above or below, u lies
// along the x axis, so that the limb is still a whole circle.
TSphereLimb SphereLimb(TVec3 observer);
// The limb point at angle t: centre + cos t u + sin t v.
TVec3 LimbPointAt(const TSphereLimb& limb, Real t);
// A sphere point p is visible when O.p > 1 (strictly: a point on the limb is hidden);
// with every hidden line shown (display mode 2) every point is.
bool SpherePointVisible(TVec3 observer, TVec3 p, int16_t displayMode);

} // namespace kv
