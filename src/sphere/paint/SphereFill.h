#pragma once
// The filled regions of the spherical window: a polygon of great-circle arcs between
// listed points, or the cap or sector of a circle of the figure. Only what lies on
// the observer's side of the limb is filled: each boundary piece is clipped at the
// limb, the outline follows the limb between where the boundary leaves the near side
// and where it comes back, and the sampled outline is projected to the picture
// plane. Window-free; nothing here changes the figure or the fill record.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "kernel/Sphere.h"
#include "solid/model/SolidModel.h"
#include "sphere/model/Limb.h"
#include "sphere/model/SphereArcs.h"
#include "view/ViewState.h"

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

// A great-circle side of a filled polygon from p to q as the outline takes it: what
// depends on its two ends alone, whatever the view.
struct TSphereFillSide {
    TVec3 p, q;
    TVec3 axis;         // p x q made unit: the pole the limb clip takes
    bool drawn = false; // false for a side without length, which the outline leaves out
    // Both ends unit vectors, so that the ends' heights settle the clip where they are
    // far enough from the limb's.
    bool unit = false;
    TVec3 alongP, alongQ;       // the arc's directions at p and q: axis x p, axis x q
    int count = 0;              // SphericalPolygonOutline's answer for the side
    std::vector<TVec3> samples; // its samples from p to q about the centre
};

// Works out the side from p to q in place (its samples' room kept).
void MakeSphereFillSide(TVec3 p, TVec3 q, TSphereFillSide& side);

// ClipArcToVisible of the side (about the centre, pole side.axis) from p1 = side.p
// to p2 = side.q, with the same answer and crossings; where the heights O.x settle
// it, without the crossings: both ends on the near side by a margin (an arc shorter
// than a half turn between them stays there), or the arc's highest point beyond the
// limb by a margin (an end, or where the arc turns back towards the limb). The margin
// (a hundred-thousandth of |O| in height, so that a crossing lies at least that far
// in angle from every point of the arc) leaves the clip's own tests far from their
// thresholds.
TClipArcResult ClipSphereFillSide(TVec3 observer, const TSphereLimb& limb, const TSphereFillSide& side,
                                  TVec3& p1, TVec3& p2);

// What the spherical window keeps for filling its regions from one paint to the next:
// the polygons' sides, which depend on the figure alone, by the point indices of their
// ends and checked against the ends' coordinates at every use (any change of the
// figure works a side out anew), and the room the outlines are worked out in, so that
// filling allocates nothing once it has painted.
class TSphereFillKeeper {
public:
    // SphericalPolygonPicture of the polygon through `vertices`, the figure's points
    // `codes` (as many), into `out`: the same points.
    void PolygonPicture(const TCameraState& camera, const TSphereLimb& limb, std::span<const int16_t> codes,
                        std::span<const TVec3> vertices, std::vector<TVec2>& out);
    // The same outline before it is projected, as points of the sphere (kept until the
    // next outline is worked out).
    const std::vector<TVec3>& PolygonOutline(TVec3 observer, const TSphereLimb& limb,
                                             std::span<const int16_t> codes, std::span<const TVec3> vertices);
    // CircleRegionPicture in the kept room.
    void CirclePicture(const TCameraState& camera, const TSphereLimb& limb, TVec3 pole,
                       const TSphCircleFrame& frame, bool full, Real arcDegrees, std::vector<TVec2>& out);
    // The sides kept.
    size_t SideCount() const { return sides_.size(); }

    // Room for the window's vertices, pictures and pixels.
    std::vector<TVec3> vertices;
    std::vector<TVec2> picture;
    std::vector<TPoint> pixels;

    struct TOutlinePoint {
        TVec3 p;
        TSphereCurve next;                      // the curve from this point to the following one
        const TSphereFillSide* whole = nullptr; // that curve is this whole side
    };

private:
    const TSphereFillSide& Side(int16_t from, int16_t to, TVec3 p, TVec3 q);

    std::unordered_map<uint32_t, TSphereFillSide> sides_;
    std::vector<TOutlinePoint> outline_;
    std::vector<TVec3> samples_, sphere_;
};

// The pixels of points of the sphere as the screen fill makes them of their projection
// (PixelOfPoint(view, ProjectPoint(camera, p))), worked out in double: each pixel is
// taken where the double value lies farther from a half pixel than a bound on how far
// it can lie from the extended one (the inputs' and each operation's roundings over
// the terms' magnitudes, times 16).
class TSpherePixelProjection {
public:
    TSpherePixelProjection(const TCameraState& camera, const TWorldView& view);
    // The outline's pixels into `out`, when the screen fill of its projection would fill
    // the polygon of these pixels as they are: every pixel sure, the outline surely
    // reaching into the view on every side (not wholly beside it) and surely within the
    // band beyond which the fill clips first. False otherwise, `out` left undefined.
    bool Pixels(std::span<const TVec3> outline, std::vector<TPoint>& out) const;

private:
    double o_[3], view_[3], right_[3], up_[3];
    double negativeDD_ = 0, xmin_ = 0, ymax_ = 0, ppuX_ = 0, ppuY_ = 0, left_ = 0, top_ = 0;
    // The pixel columns of xmin and xmax, the rows of ymax and ymin.
    double firstX_ = 0, lastX_ = 0, firstY_ = 0, lastY_ = 0;
    // Rounding bounds of the three dot products with W = O - p, and of k = -d^2 / t
    // relative to |k|.
    double errorT_ = 0, errorR_ = 0, errorU_ = 0, errorPerK_ = 0;
    bool usable_ = false;
};

} // namespace kv
