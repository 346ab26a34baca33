#include "sphere/paint/SphereFill.h"

#include <cmath>
#include <cstring>
#include <limits>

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

using TOutlinePoint = TSphereFillKeeper::TOutlinePoint;

// A side whose ends' heights O.p lie farther than this times |O| from the limb's (1)
// is clipped by its ends' heights alone.
constexpr Real SideSureMargin = static_cast<Real>(1e-5);
// Ends this close to unit length count as unit vectors.
constexpr Real SideUnitTolerance = static_cast<Real>(1e-12);
// Sides kept at most; beyond it the kept ones are let go and worked out again.
constexpr size_t MostKeptSides = 8192;

TVec3 PointOfFrame(const TSphCircleFrame& f, Real c, Real s) {
    return f.centre + c * f.radial + s * f.binormal;
}

// The bytes that hold a Real's value (the x87 format leaves the rest of its room unused).
constexpr size_t RealValueBytes = std::numeric_limits<Real>::digits == 64 ? 10 : sizeof(Real);

// The same coordinates bit for bit, the signs of zeros too; compared as bytes, which is
// much cheaper than loading extended values.
bool SameBits(const TVec3& a, const TVec3& b) {
    return std::memcmp(&a.x, &b.x, RealValueBytes) == 0 && std::memcmp(&a.y, &b.y, RealValueBytes) == 0 &&
           std::memcmp(&a.z, &b.z, RealValueBytes) == 0;
}

// Appends what is seen of one piece, clipped with the answer r (p1, p2 the crossings
// it moved); `whole` is the piece's kept side, if any.
void AppendClipped(TClipArcResult r, const TSphereFillPiece& piece, TVec3 p1, TVec3 p2,
                   const TSphereFillSide* whole, std::vector<TOutlinePoint>& outline) {
    const bool startSeen = r == ClipArcAllVisible || r == ClipArcEndHidden || r == ClipArcMiddleHidden;
    // The stretch from the piece's start is the whole side only when nothing of it is cut.
    const TSphereFillSide* from = r == ClipArcAllVisible ? whole : nullptr;
    if (startSeen) {
        // The stretch from the piece's start (the previous piece's end) is this piece's curve.
        if (outline.empty()) {
            outline.push_back(TOutlinePoint{piece.p, piece.curve, from});
        } else {
            outline.back().next = piece.curve;
            outline.back().whole = from;
        }
    }
    switch (r) {
    case ClipArcAllVisible:
        outline.push_back(TOutlinePoint{piece.q, piece.curve});
        break;
    case ClipArcEndHidden:
        outline.push_back(TOutlinePoint{p2, SphereCurveLimb});
        break;
    case ClipArcStartHidden:
        outline.push_back(TOutlinePoint{p1, piece.curve});
        outline.push_back(TOutlinePoint{piece.q, piece.curve});
        break;
    case ClipArcMiddleVisible:
        outline.push_back(TOutlinePoint{p1, piece.curve});
        outline.push_back(TOutlinePoint{p2, SphereCurveLimb});
        break;
    case ClipArcMiddleHidden:
        outline.push_back(TOutlinePoint{p1, SphereCurveLimb});
        outline.push_back(TOutlinePoint{p2, piece.curve});
        outline.push_back(TOutlinePoint{piece.q, piece.curve});
        break;
    case ClipArcAllHidden:
        break;
    }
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
    AppendClipped(r, piece, p1, p2, nullptr, outline);
}

// The outline's stretches sampled into `out`, each along its curve; a stretch that is
// a whole kept side takes the side's samples, which are the ones it would get.
void SampleOutline(const TSphereLimb& limb, const TSphCircleFrame& frame, std::vector<TOutlinePoint>& outline,
                   std::vector<TVec3>& samples, std::vector<TVec3>& out) {
    out.clear();
    if (outline.empty()) return;
    if (Vec3TaxicabDistance(outline.back().p, outline.front().p) > OutlineCloseTolerance)
        outline.push_back(outline.front());
    for (size_t k = 0; k + 1 < outline.size(); ++k) {
        const TOutlinePoint& a = outline[k];
        const TVec3 b = outline[k + 1].p;
        const TVec3 about = a.next == SphereCurveLimb     ? limb.centre
                            : a.next == SphereCurveRegion ? frame.centre
                                                          : TVec3{};
        const TSphereFillSide* side = a.whole;
        const bool kept =
            side && a.next == SphereCurveGreat && SameBits(a.p, side->p) && SameBits(b, side->q);
        const int count = kept ? side->count : SphericalPolygonOutline(about, a.p, b, &samples);
        const std::vector<TVec3>& along = kept ? side->samples : samples;
        // Each stretch starts where the previous one ended: its first sample is left out.
        if (count < 2 || along.empty()) {
            if (out.empty()) out.push_back(a.p);
            out.push_back(b);
            continue;
        }
        out.insert(out.end(), along.begin() + (out.empty() ? 0 : 1), along.end());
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
    std::vector<TOutlinePoint> outline;
    outline.reserve(3 * pieces.size() + 2);
    for (const TSphereFillPiece& piece : pieces)
        AppendPiece(observer, limb, frame, pole, piece, outline);
    std::vector<TVec3> samples;
    SampleOutline(limb, frame, outline, samples, out);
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

void MakeSphereFillSide(TVec3 p, TVec3 q, TSphereFillSide& side) {
    side.p = p;
    side.q = q;
    side.axis = Vec3Cross(p, q);
    side.drawn = Vec3Normalize(side.axis);
    side.unit = fabsl(Vec3Dot(p, p) - 1) < SideUnitTolerance && fabsl(Vec3Dot(q, q) - 1) < SideUnitTolerance;
    side.alongP = Vec3Cross(side.axis, p);
    side.alongQ = Vec3Cross(side.axis, q);
    side.count = SphericalPolygonOutline(TVec3{}, p, q, &side.samples);
}

TClipArcResult ClipSphereFillSide(TVec3 observer, const TSphereLimb& limb, const TSphereFillSide& side,
                                  TVec3& p1, TVec3& p2) {
    p1 = side.p;
    p2 = side.q;
    if (side.unit) {
        const Real oo = Vec3Dot(observer, observer);
        const Real margin = SideSureMargin * sqrtl(oo);
        const Real hp = Vec3Dot(observer, side.p), hq = Vec3Dot(observer, side.q);
        if (hp > 1 + margin && hq > 1 + margin) return ClipArcAllVisible;
        // Along the arc O.x is A cos(t - t0): its highest point within the arc is one of
        // the ends unless it rises from p and falls towards q; A, its highest on the
        // whole great circle, bounds it always.
        Real high = hp > hq ? hp : hq;
        if (Vec3Dot(observer, side.alongP) > 0 && Vec3Dot(observer, side.alongQ) < 0) {
            const Real across = Vec3Dot(observer, side.axis), aa = oo - across * across;
            high = aa > 0 ? sqrtl(aa) : 0;
        }
        if (margin < 0.5L && high < 1 - margin) return ClipArcAllHidden;
    }
    return ClipArcToVisible(observer, limb, TVec3{}, side.axis, p1, p2);
}

const TSphereFillSide& TSphereFillKeeper::Side(int16_t from, int16_t to, TVec3 p, TVec3 q) {
    const uint32_t key = static_cast<uint32_t>(static_cast<uint16_t>(from)) << 16 | static_cast<uint16_t>(to);
    auto found = sides_.find(key);
    if (found == sides_.end()) {
        found = sides_.emplace(key, TSphereFillSide{}).first;
        MakeSphereFillSide(p, q, found->second);
    } else if (!SameBits(found->second.p, p) || !SameBits(found->second.q, q)) {
        MakeSphereFillSide(p, q, found->second);
    }
    return found->second;
}

void TSphereFillKeeper::PolygonPicture(const TCameraState& camera, const TSphereLimb& limb,
                                       std::span<const int16_t> codes, std::span<const TVec3> vertices,
                                       std::vector<TVec2>& out) {
    out.clear();
    const size_t n = vertices.size();
    if (n < 2 || codes.size() != n) return;
    // Let go before the sides of this polygon are taken: the outline points at them.
    if (sides_.size() + n > MostKeptSides) sides_.clear();
    outline_.clear();
    for (size_t k = 0; k < n; ++k) {
        const size_t next = (k + 1) % n;
        const TSphereFillSide& side = Side(codes[k], codes[next], vertices[k], vertices[next]);
        if (!side.drawn) continue; // the piece has no length
        TVec3 p1, p2;
        const TClipArcResult r = ClipSphereFillSide(camera.observer, limb, side, p1, p2);
        AppendClipped(r, TSphereFillPiece{side.p, side.q, SphereCurveGreat}, p1, p2, &side, outline_);
    }
    SampleOutline(limb, TSphCircleFrame{}, outline_, samples_, sphere_);
    ProjectOutline(camera, sphere_, out);
}

void TSphereFillKeeper::CirclePicture(const TCameraState& camera, const TSphereLimb& limb, TVec3 pole,
                                      const TSphCircleFrame& frame, bool full, Real arcDegrees,
                                      std::vector<TVec2>& out) {
    out.clear();
    TSphereFillPiece pieces[5];
    const int n = CircleRegionPieces(pole, frame, full, arcDegrees, pieces);
    outline_.clear();
    for (int k = 0; k < n; ++k)
        AppendPiece(camera.observer, limb, frame, pole, pieces[k], outline_);
    SampleOutline(limb, frame, outline_, samples_, sphere_);
    ProjectOutline(camera, sphere_, out);
}

} // namespace kv
