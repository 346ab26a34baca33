#pragma once
// The bounce path of a plane window without the window: a ray from a start point
// towards a second point, reflected off line records, circles and three-point conics
// up to a number of impacts. The mirrors are gathered from the figure into a scene
// of plain values, so that a path is built again only when the scene changes.
//
// All of it is Euclidean, in hyperbolic windows too, where a line record stands for
// the straight line through its first and last listed points.

#include <cstdint>
#include <vector>

#include "kernel/Vec2.h"
#include "plane/model/PlaneModel.h"

namespace kv {

class TFigureModel;

// Impacts allowed in the settings; a new window asks for BounceImpactsDefault.
inline constexpr int16_t BounceImpactsMin = 1;
inline constexpr int16_t BounceImpactsMax = 1000;
// The colour slot of the path ("saltar").
inline constexpr int BounceColorSlot = 11;

struct TBounceLine {
    TVec2 a, b; // first and last listed point
    bool extendedFirst = false, extendedLast = false;
    int16_t index = -1; // line record
    bool operator==(const TBounceLine&) const = default;
};

struct TBounceCircle {
    TVec2 centre, first; // the first listed point fixes the radius and starts an arc
    Real radius = 0;
    // Signed arc in degrees, counter-clockwise from `first`; whole circles are full.
    Real arcDegrees = 0;
    bool full = true;
    int16_t index = -1; // circle record
    bool operator==(const TBounceCircle&) const = default;
};

// An ellipse or hyperbola by its foci p[0], p[1] and a point p[2]; a parabola by
// its directrix p[0] p[1] and focus p[2].
struct TBounceConic {
    TVec2 p[3];
    int16_t index = -1; // entry of the conic list
    bool operator==(const TBounceConic&) const = default;
};

// The mirrors and what of the view the path depends on.
struct TBounceScene {
    std::vector<TBounceLine> lines;
    std::vector<TBounceCircle> circles;
    std::vector<TBounceConic> ellipses, parabolas, hyperbolas;
    // A curve just left counts as met again only beyond this (taxicab) distance.
    Real nearTolerance = 0;
    // Length of the last leg when nothing is met: 2 (half-width + half-height).
    Real reach = 0;

    void Clear();
    bool operator==(const TBounceScene&) const = default;
};

// Gathers the shown line records and curved circles whose points are defined, and
// the three-point conics (Euclidean figures only). A conic by directrix and focus
// with e != 1 joins the ellipses or hyperbolas in its foci form; a negative e or a
// frame that cannot be made leaves it out. `conics` may be null. Keeps capacity.
void CollectBounceScene(const TFigureModel& model, const std::vector<TPlaneConic>* conics, Real nearTolerance,
                        Real halfWidth, Real halfHeight, TBounceScene& scene);

// Where the path starts and how far it goes.
struct TBounceStart {
    TVec2 start, toward;
    int16_t impacts = BounceImpactsDefault; // brought into 1..1000
    // The object the start point lies on: it is not met again where the ray leaves it.
    TBounceKind kind = TBounceKind::None;
    int16_t index = -1;
    bool operator==(const TBounceStart&) const = default;
};

struct TBounceHit {
    TVec2 at;
    Real t = FarAway; // along the ray's direction vector
    TBounceKind kind = TBounceKind::None;
    int16_t index = -1; // the object's own index
    int slot = -1;      // its place in the scene's list
};

// The nearest impact ahead of p along d, in the order lines, circles, ellipses,
// parabolas, hyperbolas (a later one wins only when strictly nearer, so ties keep
// the earlier). The object last hit (kind, index) is never met again at p. False
// when nothing is met.
bool NextBounceImpact(const TBounceScene& scene, TVec2 p, TVec2 d, TBounceKind lastKind, int16_t lastIndex,
                      TBounceHit* hit);
// The direction of the mirror line at the impact (the tangent of a curve).
TVec2 BounceMirror(const TBounceScene& scene, const TBounceHit& hit);

// The path's points from the start: each impact up to the requested number, then
// half of the next leg; a leg that meets nothing runs `reach` on and ends it. The
// vector keeps its capacity.
void BuildBouncePath(const TBounceScene& scene, const TBounceStart& start, std::vector<TVec2>& path);

// The path kept until its scene or start changes.
class TBounceCache {
public:
    // The path for the scene in `scratch` (taken over when it differs from the
    // cached one; `scratch` then holds the old scene, to be refilled next time).
    const std::vector<TVec2>& Update(TBounceScene& scratch, const TBounceStart& start);
    void Invalidate() { valid_ = false; }
    // How often a path was built (for the tests of the cache).
    long Builds() const { return builds_; }

private:
    TBounceScene scene_;
    TBounceStart start_;
    std::vector<TVec2> path_;
    bool valid_ = false;
    long builds_ = 0;
};

} // namespace kv
