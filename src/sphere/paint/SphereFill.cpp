#include "sphere/paint/SphereFill.h"

#include <cmath>

#include "solid/model/Camera.h"
#include "sphere/model/SphereArcs.h"
#include "view/Fill.h"

namespace kv {

namespace {

// An outline that ends farther than this (taxicab) from its start is closed again.
constexpr Real OutlineCloseTolerance = static_cast<Real>(0.0001);
// Arcs of the region's circle are cut so that no piece reaches 170 degrees: one
// piece below 170, two from 170 up to 290 (cut at 126.87 degrees: cos -0.6, sin 0.8),
// three from 290 on (cut also at 233.13 degrees).
constexpr Real OnePieceBelow = 170;
constexpr Real TwoPiecesBelow = 290;
constexpr Real CutCos = static_cast<Real>(-0.6);
constexpr Real CutSin = static_cast<Real>(0.8);
// A full circle's cap: its first point and the points at 120 and 240 degrees.
constexpr Real CapThirdCos = static_cast<Real>(-0.5);
const Real CapThirdSin = sqrtl(3) / 2;

struct TOutlinePoint {
    TVec3 p;
    TSphereCurve next; // the curve from this point to the following one
};

TVec3 PointOfFrame(const TSphCircleFrame& f, Real c, Real s) {
    return f.centre + c * f.radial + s * f.binormal;
}

void AppendOutlinePoint(std::vector<TOutlinePoint>& outline, TVec3 p, TSphereCurve next) {
    outline.push_back(TOutlinePoint{p, next});
}

// Clips one piece at the limb and appends what is seen of it.
void AppendPiece(TVec3 observer, const TSphereLimb& limb, const TSphCircleFrame& frame, TVec3 pole,
                 const TSphereFillPiece& piece, std::vector<TOutlinePoint>& outline) {
    TVec3 centre{}, axis = pole;
    if (piece.curve == SphereCurveGreat) {
        axis = Vec3Cross(piece.p, piece.q);
        if (!Vec3Normalize(axis)) return; // the piece has no length
    } else {
        centre = frame.centre;
    }
    TVec3 p1 = piece.p, p2 = piece.q;
    const TClipArcResult r = ClipArcToVisible(observer, limb, centre, axis, p1, p2);
    const bool startSeen = r == ClipArcAllVisible || r == ClipArcEndHidden || r == ClipArcMiddleHidden;
    if (startSeen) {
        // The stretch from the piece's start (the previous piece's end) is this piece's curve.
        if (outline.empty())
            AppendOutlinePoint(outline, piece.p, piece.curve);
        else
            outline.back().next = piece.curve;
    }
    switch (r) {
    case ClipArcAllVisible:
        AppendOutlinePoint(outline, piece.q, piece.curve);
        break;
    case ClipArcEndHidden:
        AppendOutlinePoint(outline, p2, SphereCurveLimb);
        break;
    case ClipArcStartHidden:
        AppendOutlinePoint(outline, p1, piece.curve);
        AppendOutlinePoint(outline, piece.q, piece.curve);
        break;
    case ClipArcMiddleVisible:
        AppendOutlinePoint(outline, p1, piece.curve);
        AppendOutlinePoint(outline, p2, SphereCurveLimb);
        break;
    case ClipArcMiddleHidden:
        AppendOutlinePoint(outline, p1, SphereCurveLimb);
        AppendOutlinePoint(outline, p2, piece.curve);
        AppendOutlinePoint(outline, piece.q, piece.curve);
        break;
    case ClipArcAllHidden:
        break;
    }
}

void ProjectOutline(const TCameraState& camera, const std::vector<TVec3>& sphere, std::vector<TVec2>& out) {
    out.clear();
    out.reserve(sphere.size());
    for (TVec3 p : sphere)
        out.push_back(ProjectPoint(camera, p));
}

} // namespace

int CircleRegionPieces(TVec3 pole, const TSphCircleFrame& frame, bool full, Real arcDegrees,
                       TSphereFillPiece out[5]) {
    const TVec3 first = PointOfFrame(frame, 1, 0);
    if (full) {
        const TVec3 b = PointOfFrame(frame, CapThirdCos, CapThirdSin),
                    c = PointOfFrame(frame, CapThirdCos, -CapThirdSin);
        out[0] = {first, b, SphereCurveRegion};
        out[1] = {b, c, SphereCurveRegion};
        out[2] = {c, first, SphereCurveRegion};
        return 3;
    }
    // A negative arc runs the other way round the pole: the cuts mirror.
    const Real sign = arcDegrees < 0 ? -1 : 1, span = fabsl(arcDegrees);
    const Real a = arcDegrees * Pi80 / 180;
    const TVec3 end = PointOfFrame(frame, cosl(a), sinl(a));
    int n = 0;
    out[n++] = {pole, first, SphereCurveGreat};
    TVec3 from = first;
    if (span >= OnePieceBelow) {
        const TVec3 cut = PointOfFrame(frame, CutCos, sign * CutSin);
        out[n++] = {from, cut, SphereCurveRegion};
        from = cut;
    }
    if (span >= TwoPiecesBelow) {
        const TVec3 cut = PointOfFrame(frame, CutCos, -sign * CutSin);
        out[n++] = {from, cut, SphereCurveRegion};
        from = cut;
    }
    out[n++] = {from, end, SphereCurveRegion};
    out[n++] = {end, pole, SphereCurveGreat};
    return n;
}

void SphereRegionOutline(TVec3 observer, const TSphereLimb& limb, const TSphCircleFrame& frame, TVec3 pole,
                         std::span<const TSphereFillPiece> pieces, std::vector<TVec3>& out) {
    out.clear();
    std::vector<TOutlinePoint> outline;
    outline.reserve(3 * pieces.size() + 2);
    for (const TSphereFillPiece& piece : pieces)
        AppendPiece(observer, limb, frame, pole, piece, outline);
    if (outline.empty()) return;
    if (Vec3TaxicabDistance(outline.back().p, outline.front().p) > OutlineCloseTolerance)
        outline.push_back(outline.front());
    std::vector<TVec3> samples;
    for (size_t k = 0; k + 1 < outline.size(); ++k) {
        const TOutlinePoint& a = outline[k];
        const TVec3 b = outline[k + 1].p;
        const TVec3 about = a.next == SphereCurveLimb     ? limb.centre
                            : a.next == SphereCurveRegion ? frame.centre
                                                          : TVec3{};
        // Each stretch starts where the previous one ended: its first sample is left out.
        if (SphericalPolygonOutline(about, a.p, b, &samples) < 2 || samples.empty()) {
            if (out.empty()) out.push_back(a.p);
            out.push_back(b);
            continue;
        }
        out.insert(out.end(), samples.begin() + (out.empty() ? 0 : 1), samples.end());
    }
}

void SphericalPolygonPicture(const TCameraState& camera, const TSphereLimb& limb,
                             std::span<const TVec3> vertices, std::vector<TVec2>& out) {
    out.clear();
    const size_t n = vertices.size();
    if (n < 2) return;
    std::vector<TSphereFillPiece> pieces(n);
    for (size_t k = 0; k < n; ++k)
        pieces[k] = {vertices[k], vertices[(k + 1) % n], SphereCurveGreat};
    std::vector<TVec3> outline;
    SphereRegionOutline(camera.observer, limb, TSphCircleFrame{}, TVec3{}, pieces, outline);
    ProjectOutline(camera, outline, out);
}

void CircleRegionPicture(const TCameraState& camera, const TSphereLimb& limb, TVec3 pole,
                         const TSphCircleFrame& frame, bool full, Real arcDegrees, std::vector<TVec2>& out) {
    out.clear();
    TSphereFillPiece pieces[5];
    const int n = CircleRegionPieces(pole, frame, full, arcDegrees, pieces);
    std::vector<TVec3> outline;
    SphereRegionOutline(camera.observer, limb, frame, pole, std::span<const TSphereFillPiece>(pieces, n),
                        outline);
    ProjectOutline(camera, outline, out);
}

} // namespace kv
