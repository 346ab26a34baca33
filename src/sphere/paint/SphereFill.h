#pragma once
// The filled regions of the spherical window: a polygon of great-circle arcs between
// listed points, or the cap or sector of a circle of the figure. Only what lies on
// the observer's side of the limb is filled: each boundary piece is clipped at the
// limb, the outline follows the limb between where the boundary leaves the near side
// and where it comes back, and the sampled outline is projected to the picture
// plane. Window-free; nothing here changes the figure or the fill record.

#include <cstdint>
#include <span>
#include <vector>

#include "kernel/Sphere.h"
#include "solid/model/SolidModel.h"
#include "sphere/model/Limb.h"

namespace kv {

// The curve that leads on from a point of an outline.
enum TSphereCurve : int8_t {
    SphereCurveGreat = 0,  // a great circle (about the sphere's centre)
    SphereCurveRegion = 1, // the region's own circle
    SphereCurveLimb = 2,   // the limb
};

// A piece of a region's boundary from p to q, shorter than a half turn: a great-circle
// arc, or an arc of the region's circle (about the centre of its plane, axis its pole).
struct TSphereFillPiece {
    TVec3 p, q;
    TSphereCurve curve = SphereCurveGreat;
};

// The boundary of a circle region: a full circle's cap as three arcs of it; an arc's
// sector as the great-circle piece from the pole to the arc's start, the arc in at
// most three pieces (none reaching 170 degrees) and the great-circle piece from its
// end back to the pole. Returns the number of pieces (at most 5).
int CircleRegionPieces(TVec3 pole, const TSphCircleFrame& frame, bool full, Real arcDegrees,
                       TSphereFillPiece out[5]);

// The visible outline of a closed chain of pieces, sampled along its curves (the
// region's circle about frame.centre), as points of the sphere. Empty when nothing of
// the boundary is on the near side.
void SphereRegionOutline(TVec3 observer, const TSphereLimb& limb, const TSphCircleFrame& frame, TVec3 pole,
                         std::span<const TSphereFillPiece> pieces, std::vector<TVec3>& out);

// The projected outline of the polygon through the vertices (closed back to the
// first), ready to fill. Empty when nothing of it is on the near side.
void SphericalPolygonPicture(const TCameraState& camera, const TSphereLimb& limb,
                             std::span<const TVec3> vertices, std::vector<TVec2>& out);
// The same for the cap or sector of a circle (pole, frame, full flag, arc angle).
void CircleRegionPicture(const TCameraState& camera, const TSphereLimb& limb, TVec3 pole,
                         const TSphCircleFrame& frame, bool full, Real arcDegrees, std::vector<TVec2>& out);

} // namespace kv
