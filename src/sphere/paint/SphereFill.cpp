#include "sphere/paint/SphereFill.h"

#include <algorithm>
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

// The kernel's dot product, inline: a side's clip takes several.
inline Real Dot(const TVec3& a, const TVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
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
        const Real oo = Dot(observer, observer);
        const Real margin = SideSureMargin * sqrtl(oo);
        const Real hp = Dot(observer, side.p), hq = Dot(observer, side.q);
        if (hp > 1 + margin && hq > 1 + margin) return ClipArcAllVisible;
        // Along the arc O.x is A cos(t - t0): its highest point within the arc is one of
        // the ends unless it rises from p and falls towards q; A, its highest on the
        // whole great circle, bounds it always.
        Real high = hp > hq ? hp : hq;
        if (Dot(observer, side.alongP) > 0 && Dot(observer, side.alongQ) < 0) {
            const Real across = Dot(observer, side.axis), aa = oo - across * across;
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
    ProjectOutline(camera, PolygonOutline(camera.observer, limb, codes, vertices), out);
}

const std::vector<TVec3>& TSphereFillKeeper::PolygonOutline(TVec3 observer, const TSphereLimb& limb,
                                                            std::span<const int16_t> codes,
                                                            std::span<const TVec3> vertices) {
    sphere_.clear();
    const size_t n = vertices.size();
    if (n < 2 || codes.size() != n) return sphere_;
    // Let go before the sides of this polygon are taken: the outline points at them.
    if (sides_.size() + n > MostKeptSides) sides_.clear();
    outline_.clear();
    for (size_t k = 0; k < n; ++k) {
        const size_t next = (k + 1) % n;
        const TSphereFillSide& side = Side(codes[k], codes[next], vertices[k], vertices[next]);
        if (!side.drawn) continue; // the piece has no length
        TVec3 p1, p2;
        const TClipArcResult r = ClipSphereFillSide(observer, limb, side, p1, p2);
        AppendClipped(r, TSphereFillPiece{side.p, side.q, SphereCurveGreat}, p1, p2, &side, outline_);
    }
    SampleOutline(limb, TSphCircleFrame{}, outline_, samples_, sphere_);
    return sphere_;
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

namespace {

constexpr double Unit = std::numeric_limits<double>::epsilon() / 2;
// The bound on a pixel's rounding is taken this many times over.
constexpr double PixelBoundSafety = 16;
// Pixels this far beyond the view still lie well inside the band beyond which the
// screen fill clips first (30000 pixels).
constexpr double PixelGuardReach = 20000;
// Added before truncating to round pixels within that reach of the view.
constexpr double PixelShift = 1 << 20;
// Points farther than this from the centre in any coordinate are left to the extended
// projection (the sphere's are unit vectors).
constexpr double PointReach = 2;

Real Coord(const TVec3& p, int i) {
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}

} // namespace

TSpherePixelProjection::TSpherePixelProjection(const TCameraState& camera, const TWorldView& view) {
    const TVec3 vectors[4] = {camera.observer, camera.view, camera.right, camera.up};
    double* into[4] = {o_, view_, right_, up_};
    double sums[4] = {0, 0, 0, 0};
    bool finite = true;
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < 3; ++i) {
            into[v][i] = static_cast<double>(Coord(vectors[v], i));
            sums[v] += std::fabs(into[v][i]);
            finite = finite && std::isfinite(into[v][i]);
        }
    // |W| = |O - p| per coordinate at most reach for the points taken (|p| per
    // coordinate at most PointReach); each of W's coordinates is off by at most 3
    // roundings of reach, and a dot product with a vector of coordinate sum S by at
    // most 8 roundings of reach times S.
    const double reach = std::max({std::fabs(o_[0]), std::fabs(o_[1]), std::fabs(o_[2])}) + PointReach;
    errorT_ = 8 * Unit * reach * sums[1];
    errorR_ = 8 * Unit * reach * sums[2];
    errorU_ = 8 * Unit * reach * sums[3];
    const double dd = static_cast<double>(-camera.d * camera.d);
    negativeDD_ = dd;
    // k = -d^2 / t is off by errorT / |t| = errorT |k| / d^2 relatively, and 4 roundings.
    errorPerK_ = dd < 0 ? errorT_ / -dd : 0;
    const TViewState& st = view.State();
    const TViewArea& area = view.Area();
    xmin_ = static_cast<double>(st.xmin), ymax_ = static_cast<double>(st.ymax);
    ppuX_ = static_cast<double>(st.pixelsPerUnitX), ppuY_ = static_cast<double>(st.pixelsPerUnitY);
    left_ = area.left, top_ = area.top;
    firstX_ = left_;
    lastX_ = (static_cast<double>(st.xmax) - xmin_) * ppuX_ + left_;
    firstY_ = top_;
    lastY_ = (ymax_ - static_cast<double>(st.ymin)) * ppuY_ + top_;
    usable_ = finite && std::isfinite(dd) && dd < 0 && std::isfinite(xmin_) && std::isfinite(ymax_) &&
              std::isfinite(ppuX_) && std::isfinite(ppuY_) && ppuX_ > 0 && ppuY_ > 0 &&
              std::isfinite(lastX_) && std::isfinite(lastY_) && lastX_ - firstX_ > 2 &&
              lastY_ - firstY_ > 2 && std::isfinite(errorPerK_);
}

bool TSpherePixelProjection::Pixels(std::span<const TVec3> outline, std::vector<TPoint>& out) const {
    if (!usable_) return false;
    out.resize(outline.size());
    bool right = false, left = false, below = false, above = false;
    const double lowX = firstX_ - PixelGuardReach, highX = lastX_ + PixelGuardReach;
    const double lowY = firstY_ - PixelGuardReach, highY = lastY_ + PixelGuardReach;
    const double absXmin = std::fabs(xmin_), absYmax = std::fabs(ymax_), absLeft = std::fabs(left_),
                 absTop = std::fabs(top_);
    for (size_t k = 0; k < outline.size(); ++k) {
        const double px = static_cast<double>(outline[k].x), py = static_cast<double>(outline[k].y),
                     pz = static_cast<double>(outline[k].z);
        if (!(std::fabs(px) <= PointReach && std::fabs(py) <= PointReach && std::fabs(pz) <= PointReach))
            return false;
        const double w0 = o_[0] - px, w1 = o_[1] - py, w2 = o_[2] - pz;
        const double t = w0 * view_[0] + w1 * view_[1] + w2 * view_[2];
        if (!(std::fabs(t) > PixelBoundSafety * errorT_)) return false;
        const double k0 = negativeDD_ / t, absK = std::fabs(k0);
        const double relativeK = absK * errorPerK_ + 5 * Unit;
        const double x = k0 * (w0 * right_[0] + w1 * right_[1] + w2 * right_[2]);
        const double y = k0 * (w0 * up_[0] + w1 * up_[1] + w2 * up_[2]);
        const double ax = (x - xmin_) * ppuX_ + left_;
        const double ay = (ymax_ - y) * ppuY_ + top_;
        if (!(ax > lowX && ax < highX && ay > lowY && ay < highY)) return false;
        const double absX = std::fabs(x), absY = std::fabs(y);
        const double boundX =
            PixelBoundSafety * (ppuX_ * (absK * errorR_ + absX * relativeK + 3 * Unit * (absX + absXmin)) +
                                3 * Unit * (std::fabs(ax) + absLeft));
        const double boundY =
            PixelBoundSafety * (ppuY_ * (absK * errorU_ + absY * relativeK + 3 * Unit * (absY + absYmax)) +
                                3 * Unit * (std::fabs(ay) + absTop));
        // The nearest whole numbers, by truncating numbers made positive (exact: they
        // are far below 2^52).
        const double nx = static_cast<double>(static_cast<int64_t>(ax + PixelShift + 0.5)) - PixelShift;
        const double ny = static_cast<double>(static_cast<int64_t>(ay + PixelShift + 0.5)) - PixelShift;
        if (!(0.5 - std::fabs(ax - nx) > boundX && 0.5 - std::fabs(ay - ny) > boundY)) return false;
        out[k] = {static_cast<int32_t>(nx), static_cast<int32_t>(ny)};
        // Whether some point lies surely within the view's sides, one side at a time.
        left = left || ax >= firstX_ + 1;
        right = right || ax <= lastX_ - 1;
        above = above || ay >= firstY_ + 1;
        below = below || ay <= lastY_ - 1;
    }
    return left && right && above && below;
}

} // namespace kv
