#include "solidview/paint/Visibility.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kernel/NumberText.h"
#include "solid/model/Camera.h"
#include "solid/model/SightTests.h"
#include "solid/model/SpaceInline.h"
#include "view/Clip.h"

namespace kv {

namespace {

// A face cut at the near plane keeps each corner and gains at most one per side.
constexpr int MaxCutFaceVertices = 2 * MaxFaceVertices;
// Pixels added around a curved object's projected box against rounding.
constexpr int32_t ObjectBoxMargin = 2;
// About this many cells across and down the drawing area, none under 8 pixels.
constexpr int32_t GridCellsAcross = 32;
constexpr int32_t MinCellPixels = 8, MaxCellPixels = 255;

// Distance of p in front of the eye along the line of sight, times |view|.
Real DepthTimesDistance(const TCameraState& c, const TVec3& p) {
    return space::Dot(c.observer - p, c.view);
}

Real NearLimit(const TCameraState& c) {
    return NearPlaneFraction * c.d * c.d;
}

bool Finite(const TVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

int CutPolygonAtNearPlane(const TCameraState& c, const TVec3* in, int n, TVec3* out) {
    const Real limit = NearLimit(c);
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const TVec3& p = in[i];
        const TVec3& q = in[(i + 1) % n];
        const Real dp = DepthTimesDistance(c, p) - limit, dq = DepthTimesDistance(c, q) - limit;
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) out[m++] = p + (dp / (dp - dq)) * (q - p);
    }
    return m;
}

// The pixel box of curved object k's enclosing box; false when a corner of it is not
// beyond the near plane, so that its projection says nothing.
bool SurfacePixelBox(const TSolidViewContext& ctx, int k, TRect& box) {
    const TFigureModel& m = *ctx.figure;
    const TSurfaceRec& s = m.surfaces[k];
    const auto point = [&m](int16_t i) { return m.IsPointIndex(i) ? m.points3[i] : TVec3(); };
    const TVec3 p = point(s.points[0]);
    TVec3 lo = p, hi = p;
    Real r = fabsl(s.params[0]);
    if (s.kind <= 2) {
        // The side between the end planes lies within the larger radius plus the
        // height of either end's centre.
        Vec3ExtendBounds(lo, point(s.points[1]), hi);
        r = std::max(r, fabsl(s.params[1])) + fabsl(s.params[2]);
    }
    const TVec3 pad(r, r, r);
    lo = lo - pad;
    hi = hi + pad;
    if (!Finite(lo) || !Finite(hi)) return false;
    const TCameraState& c = ctx.Camera();
    const TWorldView& view = *ctx.view;
    Real xmin = FarAway, xmax = -FarAway, ymin = FarAway, ymax = -FarAway;
    for (int corner = 0; corner < 8; ++corner) {
        const TVec3 q(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
        if (!InFrontOfEye(c, q)) return false;
        const TVec2 w = ProjectPoint(c, q);
        const Real x = view.WorldToPixelX(w.x), y = view.WorldToPixelY(w.y);
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
    box = TRect{RoundToInt(floorl(xmin)) - ObjectBoxMargin, RoundToInt(floorl(ymin)) - ObjectBoxMargin,
                RoundToInt(ceill(xmax)) + ObjectBoxMargin, RoundToInt(ceill(ymax)) + ObjectBoxMargin};
    return true;
}

namespace {

bool FaceCanHide(const TFaceRec& face) {
    return face.shown && face.count >= 3 && !face.transparent;
}

bool SurfaceCanHide(const TSurfaceRec& s) {
    return s.inUse && !s.transparent && (s.kind <= 3 || s.kind == 6) && s.kind >= 0;
}

// The screen polygon of a face with n valid vertices: their stored pixels, or, when one
// lies behind the near plane, the projection of the face's part beyond it. Its corner
// count.
int FaceScreenPolygon(const TSolidViewContext& ctx, const TFaceRec& face, int n, bool behind,
                      TPoint* pixels) {
    const TFigureModel& m = *ctx.figure;
    if (!behind) {
        for (int k = 0; k < n; ++k)
            pixels[k] = TPoint{m.screenX[face.vertices[k]], m.screenY[face.vertices[k]]};
        return n;
    }
    const TCameraState& c = ctx.Camera();
    TVec3 corners[MaxFaceVertices], cut[MaxCutFaceVertices];
    for (int k = 0; k < n; ++k)
        corners[k] = m.points3[face.vertices[k]];
    const int count = CutPolygonAtNearPlane(c, corners, n, cut);
    for (int k = 0; k < count; ++k)
        ProjectToPixel(c, *ctx.view, cut[k], pixels[k].x, pixels[k].y);
    return count;
}

// Reals that keep their relative precision in double (zero too), so that a plane
// value worked out in double has a known bound on its rounding.
#if LDBL_MANT_DIG == 64
// Read from the x87 extended format's bits (a 64-bit significand with its leading bit,
// then the sign and a 15-bit exponent): zero, or a normal value in [2^-930, 2^930),
// which lies inside [1e-280, 1e280]. A frame asks this thousands of times.
bool FastReal(const Real& v) {
    unsigned char bytes[sizeof(Real)];
    std::memcpy(bytes, &v, sizeof bytes);
    uint64_t significand = 0;
    uint16_t top = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&top, bytes + sizeof significand, sizeof top);
    const int biased = top & 0x7fff;
    if (biased == 0) return significand == 0;
    return (significand >> 63) != 0 && biased >= 16383 - 930 && biased < 16383 + 930;
}
#else
constexpr Real MinFastMagnitude = 1e-280L, MaxFastMagnitude = 1e280L;
bool FastReal(const Real& v) {
    const Real a = fabsl(v);
    return a == 0 || (a >= MinFastMagnitude && a <= MaxFastMagnitude);
}
#endif
// A plane value at the step towards the eye, the step and the value both worked out in
// double, is off the extended one by far less than this fraction of (|a| + |b| + |c|) m
// + |d| (m bounding the coordinates): beyond it, the value in double has the
// extended one's sign, which is nonzero. Tiny sums go to the extended test.
constexpr double PlaneSignMargin = 1e-14;
constexpr double MinFastTermSum = 1e-250;
// The eye's value on a face's plane within these bounds multiplies a value that double
// could decide without running out of the extended range.
constexpr Real MinFastEyeValue = 1e-1000L, MaxFastEyeValue = 1e1000L;

// The sign of the plane (a, b, c, d) at the step q in double, whose coordinates are at
// most m in size and a few roundings of m from the extended step's: whether
// a x + b y + c z - d is negative (`below`) for sure, and whether double cannot tell
// (`unsure`, NaN planes too).
void FastPlaneSign(const double* plane, const double* q, double m, bool& below, bool& unsure) {
    const double value = plane[0] * q[0] + plane[1] * q[1] + plane[2] * q[2] - plane[3];
    const double normSum = std::fabs(plane[0]) + std::fabs(plane[1]) + std::fabs(plane[2]);
    const double sum = normSum * m + std::fabs(plane[3]);
    const double margin = PlaneSignMargin * sum;
    const bool usable = sum > MinFastTermSum; // false for NaN too
    below = usable & (value < -margin);
    unsure = !usable | !((value > margin) | (value < -margin));
}

// p in double when each coordinate keeps its relative precision there.
bool ToDouble(const TVec3& p, double* out) {
    if (!FastReal(p.x) || !FastReal(p.y) || !FastReal(p.z)) return false;
    out[0] = static_cast<double>(p.x), out[1] = static_cast<double>(p.y), out[2] = static_cast<double>(p.z);
    return true;
}

double Dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double AbsDot3(const double* a, const double* b) {
    return std::fabs(a[0] * b[0]) + std::fabs(a[1] * b[1]) + std::fabs(a[2] * b[2]);
}

// Eight roundings of double: more than any of the short sums and products below makes
// relative to the magnitudes of its terms.
constexpr double RoundingBound = 0x1p-50;
// Depths and distances to the eye below these go to the extended routines, which
// treat the tiny ones apart.
constexpr double MinFastDepth = 1e-12, MinFastEyeDistance = 1e-12;
// The step towards the eye at most 1 / sqrt(4.5) of the way to it, so that it stays on
// the point's side of the eye.
constexpr double StepReachFactor = 4.5;
// A curved object's frame counts as orthonormal within this; a cone answers by its
// ball only when its apex height is at least this fraction of its base radius.
constexpr Real FrameTolerance = 1e-9L, MinConeSteepness = 0.01L;
// A sight line misses a ball only when it passes beyond the radius by this fraction of
// the lengths around it.
constexpr double BallMargin = 1e-5;

// A value rounded as RoundToInt does when it lies more than `bound` from a half.
bool RoundClear(double value, double bound, int32_t& out) {
    if (!(std::fabs(value) < 1e9) || !(bound < 0.25)) return false;
    const double whole = std::floor(value);
    const double part = value - whole;
    if (!(std::fabs(part - 0.5) > bound)) return false;
    out = static_cast<int32_t>(whole) + (part > 0.5 ? 1 : 0);
    return true;
}

} // namespace

bool InFrontOfEye(const TCameraState& camera, TVec3 p) {
    return DepthTimesDistance(camera, p) >= NearLimit(camera);
}

bool ClipToNearPlane(const TCameraState& camera, TVec3& a, TVec3& b) {
    const Real limit = NearLimit(camera);
    const Real da = DepthTimesDistance(camera, a) - limit, db = DepthTimesDistance(camera, b) - limit;
    if (!(da >= 0) && !(db >= 0)) return false;
    if (da >= 0 && db >= 0) return true;
    const TVec3 cut = a + (da / (da - db)) * (b - a);
    if (da < 0)
        a = cut;
    else
        b = cut;
    return true;
}

bool PixelInPolygonNonzero(int32_t x, int32_t y, const TPoint* polygon, int n) {
    int winding = 0;
    if (n <= 0) return false;
    // Each edge from its predecessor corner, the closing edge first.
    const TPoint* from = polygon + n - 1;
    for (int i = 0; i < n; from = polygon + i, ++i) {
        const TPoint& p = *from;
        const TPoint& q = polygon[i];
        const int64_t side =
            static_cast<int64_t>(q.x - p.x) * (y - p.y) - static_cast<int64_t>(x - p.x) * (q.y - p.y);
        if (p.y <= y) {
            if (q.y > y && side > 0) ++winding;
        } else if (q.y <= y && side < 0) {
            --winding;
        }
    }
    return winding != 0;
}

bool FaceHidesPoint(const TSolidViewContext& ctx, int f, TVec3 q, int32_t x, int32_t y) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsFaceIndex(f) || f >= ctx.model->facePlanes.size()) return false;
    const TFaceRec& face = m.faces[f];
    if (!FaceCanHide(face)) return false;
    const TCameraState& c = ctx.Camera();
    const TPlane& plane = ctx.model->facePlanes[f];
    if (!(PlaneValue(plane, c.observer) * PlaneValue(plane, q) < 0)) return false;
    if (!ctx.view->IsPixelInArea(x, y)) return false;
    const int n = std::min<int>(face.count, MaxFaceVertices);
    TPoint pixels[MaxCutFaceVertices];
    bool behind = false;
    for (int k = 0; k < n; ++k) {
        const int16_t v = face.vertices[k];
        if (v < 0 || v >= m.points3.size()) return false;
        behind = behind || !InFrontOfEye(c, m.points3[v]);
    }
    const int count = FaceScreenPolygon(ctx, face, n, behind, pixels);
    return count >= 3 && PixelInPolygonNonzero(x, y, pixels, count);
}

bool SurfaceHidesPoint(const TSolidViewContext& ctx, int k, TVec3 q) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(k) || !SurfaceCanHide(m.surfaces[k])) return false;
    const TVec3 eye = ctx.Camera().observer;
    switch (m.surfaces[k].kind) {
    case 0:
    case 1:
    case 2:
        return IntersectLineCone(m, k, q, eye, nullptr, nullptr, nullptr);
    case 3:
        return IntersectSegmentSphere(m, k, q, eye, nullptr, nullptr);
    case 6:
        return IntersectSegmentDisk(m, k, q, eye, nullptr);
    default:
        return false;
    }
}

namespace {

// A step towards the eye, so that the point's own face or surface does not hide it.
TVec3 StepTowardsEye(const TSolidViewContext& ctx, const TVec3& p) {
    TVec3 toEye = ctx.Camera().observer - p;
    return Vec3SetLength(toEye, ctx.model->sceneTolerance) ? p + toEye : p;
}

// Whether the screen grid answers for p: it knows neither the display mode that shows
// everything nor the unit sphere.
bool GridAnswers(const TSolidViewContext& ctx) {
    return ctx.grid && ctx.Mode() != SolidModeShown && !ctx.unitSphere;
}

} // namespace

bool IsPointVisible(const TSolidViewContext& ctx, TVec3 p) {
    if (GridAnswers(ctx)) return ctx.grid->PointVisible(ctx, p, false);
    return InFrontOfEye(ctx.Camera(), p) && IsPointBeyondNearPlaneVisible(ctx, p);
}

bool IsPointBeyondNearPlaneVisible(const TSolidViewContext& ctx, TVec3 p) {
    const TCameraState& c = ctx.Camera();
    if (ctx.Mode() == SolidModeShown) return true;
    // The limb itself (O.p = 1) is seen: its samples land on either side of 1 by
    // rounding, which would break the outline into dots.
    if (ctx.unitSphere) return Vec3Dot(c.observer, p) > 1 - UnitSphereLimbTolerance;
    if (ctx.grid) return ctx.grid->PointVisible(ctx, p, true);
    const TVec3 q = StepTowardsEye(ctx, p);
    const TFigureModel& m = *ctx.figure;
    int32_t x = 0, y = 0;
    if (m.LastFace() >= 0) ProjectToPixel(c, *ctx.view, q, x, y);
    for (int f = 0; f <= m.LastFace(); ++f)
        if (FaceHidesPoint(ctx, f, q, x, y)) return false;
    for (int k = 0; k <= m.LastSurface(); ++k)
        if (SurfaceHidesPoint(ctx, k, q)) return false;
    return true;
}

void UpdateAllPointVisibility(const TSolidViewContext& ctx, TFigureModel& figure) {
    const int last = std::min<int>(figure.LastPoint(), figure.visible.size() - 1);
    const bool all =
        ctx.Mode() == SolidModeShown || (ctx.Mode() == SolidModeDotted && ctx.options.labelsInDotted);
    if (!all && GridAnswers(ctx)) {
        ctx.grid->UpdateVisible(ctx, figure, last);
        return;
    }
    for (int i = 0; i <= last; ++i)
        figure.visible[i] = all || IsPointVisible(ctx, figure.points3[i]) ? 1 : 0;
}

// --- the grid ------------------------------------------------------------------------------

namespace {

// A running 64-bit fingerprint of the values a grid is built from.
class TFingerprint {
public:
    void Add(uint64_t v) {
        h_ = (h_ ^ v) * 0x100000001b3ULL;
        h_ ^= h_ >> 29;
    }
    // A real by its bits: equal values with equal bits (the x87 format's ten bytes).
    void Add(const Real& v) {
        unsigned char bytes[sizeof(Real)] = {};
        std::memcpy(bytes, &v, sizeof bytes);
        uint64_t low = 0;
        uint16_t high = 0;
        std::memcpy(&low, bytes, sizeof low);
        if constexpr (sizeof(Real) > sizeof low) std::memcpy(&high, bytes + sizeof low, sizeof high);
        Add(low);
        Add(static_cast<uint64_t>(high));
    }
    void Add(const TVec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

} // namespace

TVisibilityGrid::TBuildKey TVisibilityGrid::KeyOf(const TSolidViewContext& ctx) {
    TBuildKey k;
    const TFigureModel& m = *ctx.figure;
    const TCameraState& c = ctx.Camera();
    k.figure = &m;
    k.model = ctx.model;
    k.observer = c.observer, k.view = c.view, k.right = c.right, k.up = c.up;
    k.d = c.d, k.tolerance = ctx.model->sceneTolerance;
    const TViewState& st = ctx.view->State();
    k.xmin = st.xmin, k.xmax = st.xmax, k.ymin = st.ymin, k.ymax = st.ymax;
    k.pixelsPerUnitX = st.pixelsPerUnitX, k.pixelsPerUnitY = st.pixelsPerUnitY;
    const TViewArea& area = ctx.view->Area();
    k.left = area.left, k.top = area.top, k.width = area.width, k.height = area.height;
    k.lastFace = m.LastFace(), k.lastSurface = m.LastSurface(), k.lastPoint = m.LastPoint();
    k.points = m.points3.size();
    return k;
}

uint64_t TVisibilityGrid::Fingerprint(const TSolidViewContext& ctx) {
    const TFigureModel& m = *ctx.figure;
    // What Build reads of the faces and curved objects: their flags, vertices, planes
    // and frames, and the vertices' places in space and on the screen.
    TFingerprint print;
    const auto point = [&](int16_t v) {
        print.Add(static_cast<uint64_t>(static_cast<uint16_t>(v)));
        if (v < 0 || v >= m.points3.size()) return;
        print.Add(m.points3[v]);
        print.Add(static_cast<uint64_t>(static_cast<uint32_t>(m.screenX[v])) << 32 |
                  static_cast<uint32_t>(m.screenY[v]));
    };
    for (int f = 0; f <= m.LastFace(); ++f) {
        const TFaceRec& face = m.faces[f];
        print.Add(static_cast<uint64_t>(face.shown) | static_cast<uint64_t>(face.transparent) << 8 |
                  static_cast<uint64_t>(static_cast<uint16_t>(face.count)) << 16);
        if (!FaceCanHide(face)) continue;
        const int n = std::min<int>(face.count, MaxFaceVertices);
        for (int i = 0; i < n; ++i)
            point(face.vertices[i]);
        if (f < ctx.model->facePlanes.size()) {
            const TPlane& plane = ctx.model->facePlanes[f];
            print.Add(plane.a);
            print.Add(plane.b);
            print.Add(plane.c);
            print.Add(plane.d);
        }
    }
    for (int j = 0; j <= m.LastSurface(); ++j) {
        const TSurfaceRec& s = m.surfaces[j];
        print.Add(static_cast<uint64_t>(static_cast<uint16_t>(s.kind)) |
                  static_cast<uint64_t>(s.inUse) << 16 | static_cast<uint64_t>(s.transparent) << 24);
        if (!SurfaceCanHide(s)) continue;
        for (const int16_t v : s.points)
            point(v);
        for (const Real& r : s.params)
            print.Add(r);
        for (const TVec3& axis : s.frame)
            print.Add(axis);
    }
    return print.Value();
}

bool TVisibilityGrid::BuiltFor(const TSolidViewContext& ctx) const {
    if (!built_ || !ctx.figure || !ctx.model || !ctx.view) return false;
    // The camera, the view and the tables' ends first: a turn or a zoom differs there.
    TBuildKey k = KeyOf(ctx);
    k.fingerprint = key_.fingerprint;
    return k == key_ && Fingerprint(ctx) == key_.fingerprint;
}

void TVisibilityGrid::Build(const TSolidViewContext& ctx) {
    key_ = KeyOf(ctx);
    key_.fingerprint = Fingerprint(ctx);
    built_ = true;
    const TViewArea& area = ctx.view->Area();
    left_ = area.left, top_ = area.top;
    width_ = std::max<int32_t>(area.width, 1), height_ = std::max<int32_t>(area.height, 1);
    cellW_ = std::max(MinCellPixels, (width_ + GridCellsAcross - 1) / GridCellsAcross);
    cellH_ = std::max(MinCellPixels, (height_ + GridCellsAcross - 1) / GridCellsAcross);
    byCellW_.Set(static_cast<uint32_t>(cellW_));
    byCellH_.Set(static_cast<uint32_t>(cellH_));
    // A place in a cell fits in a byte, with room for the box of no place.
    cellBoxesUsable_ = cellW_ <= MaxCellPixels && cellH_ <= MaxCellPixels;
    cellsX_ = (width_ + cellW_ - 1) / cellW_;
    cellsY_ = (height_ + cellH_ - 1) / cellH_;
    const TRect whole{left_, top_, left_ + width_, top_ + height_};
    const TFigureModel& m = *ctx.figure;
    const TCameraState& c = ctx.Camera();
    SetUpFastCamera(ctx);

    ids_.clear();
    boxes_.clear();
    faceBoxes_.clear();
    vertexFront_.assign(static_cast<size_t>(std::max(m.points3.size(), 0)), 0);
    planes_.assign(static_cast<size_t>(std::max(m.LastFace() + 1, 0)), TFacePlane{});
    polygons_.assign(planes_.size(), TFacePolygon{});
    eyeValues_.assign(planes_.size(), 0);
    pixels_.clear();
    for (int f = 0; f <= m.LastFace(); ++f) {
        const TFaceRec& face = m.faces[f];
        if (!FaceCanHide(face)) continue;
        const int n = std::min<int>(face.count, MaxFaceVertices);
        bool behind = false, bad = false;
        for (int k = 0; k < n; ++k) {
            const int16_t v = face.vertices[k];
            if (v < 0 || v >= m.points3.size()) {
                bad = true;
                break;
            }
            // Faces share their vertices: each point's side of the near plane once.
            int8_t& front = vertexFront_[static_cast<size_t>(v)];
            if (front == 0) {
                const int side = DepthSide(m.points3[v]);
                front = side > 0 || (side == 0 && InFrontOfEye(c, m.points3[v])) ? 1 : -1;
            }
            behind = behind || front < 0;
        }
        if (bad) continue;
        TFacePolygon& polygon = polygons_[static_cast<size_t>(f)];
        TRect box;
        SightOfFace(ctx, f, n, behind, planes_[static_cast<size_t>(f)], polygon, box);
        // A polygon under three corners hides nothing; a face reaching behind the eye
        // may cover any cell.
        if (polygon.count < 3) continue;
        ids_.push_back(static_cast<int16_t>(f));
        boxes_.push_back(behind ? whole : box);
        faceBoxes_.push_back(box);
    }
    // Each cell's faces with their polygons' boxes beside them, read in a row.
    Fill(faces_, ids_, boxes_, &faceBoxes_, &cellBoxes_);

    ids_.clear();
    boxes_.clear();
    allSurfaces_.clear();
    for (int k = 0; k <= m.LastSurface(); ++k) {
        if (!SurfaceCanHide(m.surfaces[k])) continue;
        TRect box;
        if (!SurfacePixelBox(ctx, k, box)) box = whole;
        ids_.push_back(static_cast<int16_t>(k));
        boxes_.push_back(box);
        allSurfaces_.push_back(static_cast<int16_t>(k));
    }
    Fill(surfaces_, ids_, boxes_, nullptr, nullptr);
    balls_.assign(static_cast<size_t>(std::max(m.LastSurface() + 1, 0)), TBall{});
    for (int16_t k : allSurfaces_)
        BallOfSurface(ctx, k, balls_[static_cast<size_t>(k)]);
}

void TVisibilityGrid::SetUpFastCamera(const TSolidViewContext& ctx) {
    const TCameraState& c = ctx.Camera();
    const TViewState& st = ctx.view->State();
    const TViewArea& area = ctx.view->Area();
    const Real d2 = c.d * c.d, limit = NearLimit(c), tolerance = ctx.model->sceneTolerance;
    const Real reals[] = {c.observer.x,
                          c.observer.y,
                          c.observer.z,
                          c.view.x,
                          c.view.y,
                          c.view.z,
                          c.right.x,
                          c.right.y,
                          c.right.z,
                          c.up.x,
                          c.up.y,
                          c.up.z,
                          d2,
                          limit,
                          tolerance,
                          st.xmin,
                          st.ymax,
                          st.pixelsPerUnitX,
                          st.pixelsPerUnitY};
    camera_.usable =
        std::all_of(std::begin(reals), std::end(reals), [](const Real& v) { return FastReal(v); });
    const auto put = [](double* to, const TVec3& v) {
        to[0] = static_cast<double>(v.x), to[1] = static_cast<double>(v.y), to[2] = static_cast<double>(v.z);
    };
    put(camera_.observer, c.observer);
    put(camera_.view, c.view);
    put(camera_.right, c.right);
    put(camera_.up, c.up);
    camera_.d2 = static_cast<double>(d2), camera_.nearLimit = static_cast<double>(limit);
    camera_.tolerance = static_cast<double>(tolerance);
    camera_.xmin = static_cast<double>(st.xmin), camera_.ymax = static_cast<double>(st.ymax);
    camera_.pixelsPerUnitX = static_cast<double>(st.pixelsPerUnitX);
    camera_.pixelsPerUnitY = static_cast<double>(st.pixelsPerUnitY);
    camera_.left = area.left, camera_.top = area.top;
}

void TVisibilityGrid::SightOfFace(const TSolidViewContext& ctx, int f, int n, bool behind, TFacePlane& sight,
                                  TFacePolygon& polygon, TRect& box) {
    // The face's polygon as FaceHidesPoint makes it for each question.
    if (f >= ctx.model->facePlanes.size()) return;
    const TFaceRec& face = ctx.figure->faces[f];
    const TFigureModel& m = *ctx.figure;
    const size_t first = pixels_.size();
    if (!behind) {
        for (int k = 0; k < n; ++k)
            pixels_.push_back(TPoint{m.screenX[face.vertices[k]], m.screenY[face.vertices[k]]});
    } else {
        TPoint cut[MaxCutFaceVertices];
        const int count = FaceScreenPolygon(ctx, face, n, true, cut);
        pixels_.insert(pixels_.end(), cut, cut + std::max(count, 0));
    }
    const int count = static_cast<int>(pixels_.size() - first);
    if (count < 3) {
        pixels_.resize(first);
        return;
    }
    polygon.first = static_cast<int32_t>(first);
    polygon.count = count;
    box = TRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t k = first; k < pixels_.size(); ++k) {
        const TPoint p = pixels_[k];
        box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
    }
    const TPlane& plane = ctx.model->facePlanes[f];
    const Real eyeValue = PlaneValue(plane, ctx.Camera().observer);
    eyeValues_[static_cast<size_t>(f)] = eyeValue;
    const Real eye = fabsl(eyeValue);
    const bool fast = eye >= MinFastEyeValue && eye <= MaxFastEyeValue && FastReal(plane.a) &&
                      FastReal(plane.b) && FastReal(plane.c) && FastReal(plane.d);
    // Negating every coefficient negates the value in double exactly, rounding and all.
    const Real sign = eyeValue > 0 ? 1 : -1;
    const Real coefficients[4] = {plane.a, plane.b, plane.c, plane.d};
    for (int i = 0; i < 4; ++i)
        sight.plane[i] = fast ? static_cast<double>(sign * coefficients[i]) : std::nan("");
}

// What one question of the grid knows of its point: p, observer - p and the bound
// |observer| + |p| on each coordinate in double, and the step towards the eye in double
// and in the extended precision once something asks for it.
struct TVisibilityGrid::TPointQuery {
    // Left uninitialised where Prepare or the steps write before anything reads: a
    // frame makes thousands of these.
    TPointQuery() = default;
    explicit TPointQuery(const TVec3& point) : p(&point) {}
    const TVec3* p = nullptr;
    bool fast = false;
    double pd[3], w[3], mw[3];
    double t = 0, tBound = 0; // (observer - p) . view and the bound on its rounding
    bool haveFastStep = false;
    double qd[3], mq = 0; // the step and a bound on its coordinates' magnitudes
    bool haveStep = false;
    Real q[3];

    TVec3 Step(const TSolidViewContext& ctx) {
        if (!haveStep) {
            const TVec3 v = StepTowardsEye(ctx, *p);
            q[0] = v.x, q[1] = v.y, q[2] = v.z;
            haveStep = true;
        }
        return TVec3(q[0], q[1], q[2]);
    }
    void FastStep(double tolerance) {
        if (haveFastStep) return;
        const double r = tolerance / std::sqrt(Dot3(w, w));
        for (int i = 0; i < 3; ++i) {
            qd[i] = pd[i] + w[i] * r;
            mq = std::max(mq, std::fabs(pd[i]) + mw[i] * std::fabs(r));
        }
        haveFastStep = true;
    }
};

bool TVisibilityGrid::Prepare(TPointQuery& query) const {
    if (!camera_.usable || !ToDouble(*query.p, query.pd)) return false;
    for (int i = 0; i < 3; ++i) {
        query.w[i] = camera_.observer[i] - query.pd[i];
        query.mw[i] = std::fabs(camera_.observer[i]) + std::fabs(query.pd[i]);
    }
    query.t = Dot3(query.w, camera_.view);
    query.tBound = RoundingBound * AbsDot3(query.mw, camera_.view);
    // The step towards the eye stays on the near side of the eye, and its length is one
    // the extended routine sets (see FastPixel).
    const double ww = Dot3(query.w, query.w);
    query.fast = ww >= MinFastEyeDistance * MinFastEyeDistance &&
                 ww >= StepReachFactor * camera_.tolerance * camera_.tolerance && std::isfinite(ww);
    return query.fast;
}

int TVisibilityGrid::DepthSide(double t, double tBound) const {
    // The extended depth lies within the bound of the one in double, and the near
    // limit within its own rounding.
    const double diff = t - camera_.nearLimit;
    const double bound = 2 * (tBound + RoundingBound * camera_.nearLimit);
    return diff > bound ? 1 : diff < -bound ? -1 : 0;
}

int TVisibilityGrid::DepthSide(const TVec3& p) const {
    double pd[3], w[3], mw[3];
    if (!camera_.usable || !ToDouble(p, pd)) return 0;
    for (int i = 0; i < 3; ++i) {
        w[i] = camera_.observer[i] - pd[i];
        mw[i] = std::fabs(camera_.observer[i]) + std::fabs(pd[i]);
    }
    return DepthSide(Dot3(w, camera_.view), RoundingBound * AbsDot3(mw, camera_.view));
}

bool TVisibilityGrid::FastPixel(const TVec3& p, int32_t& x, int32_t& y) const {
    TPointQuery query(p);
    return Prepare(query) && FastPixel(query, x, y);
}

bool TVisibilityGrid::FastPixel(const TPointQuery& query, int32_t& x, int32_t& y) const {
    // The step towards the eye moves the point along its own ray from the eye, so it
    // projects where the point does; the extended projection of the step differs from
    // the exact one by far less than double's own rounding. Each pixel coordinate is
    // rounded here when it lies clear of a half by more than twice the bound on that
    // rounding.
    const double t = query.t;
    if (!(t > MinFastDepth) || !(query.tBound < 1e-6 * t)) return false;
    const double a = Dot3(query.w, camera_.right), b = Dot3(query.w, camera_.up);
    const double k = camera_.d2 / t;
    const double wx = -k * a, wy = -k * b;
    const double dx =
        k * (std::fabs(a) * query.tBound / t + RoundingBound * AbsDot3(query.mw, camera_.right)) +
        RoundingBound * std::fabs(wx);
    const double dy = k * (std::fabs(b) * query.tBound / t + RoundingBound * AbsDot3(query.mw, camera_.up)) +
                      RoundingBound * std::fabs(wy);
    const double px = (wx - camera_.xmin) * camera_.pixelsPerUnitX + camera_.left;
    const double py = (camera_.ymax - wy) * camera_.pixelsPerUnitY + camera_.top;
    const double bx = 2 * (std::fabs(camera_.pixelsPerUnitX) *
                               (dx + RoundingBound * (std::fabs(wx) + std::fabs(camera_.xmin))) +
                           RoundingBound * std::fabs(px));
    const double by = 2 * (std::fabs(camera_.pixelsPerUnitY) *
                               (dy + RoundingBound * (std::fabs(wy) + std::fabs(camera_.ymax))) +
                           RoundingBound * std::fabs(py));
    return RoundClear(px, bx, x) && RoundClear(py, by, y);
}

bool TVisibilityGrid::PointVisible(const TSolidViewContext& ctx, const TVec3& p, bool inFront) const {
    TPointQuery query(p);
    int32_t x = 0, y = 0;
    const int at = Locate(ctx, query, inFront, x, y);
    return at == LocatedInCell ? !Hides(ctx, query, x, y, PlaceOf(x, y)) : at == LocatedSeen;
}

inline int TVisibilityGrid::Locate(const TSolidViewContext& ctx, TPointQuery& query, bool inFront, int32_t& x,
                                   int32_t& y) const {
    const bool fast = Prepare(query);
    if (!inFront) {
        const int side = fast ? DepthSide(query.t, query.tBound) : 0;
        if (side < 0 || (side == 0 && !InFrontOfEye(ctx.Camera(), *query.p))) return LocatedHidden;
    }
    const TFigureModel& m = *ctx.figure;
    if (m.LastFace() < 0 && m.LastSurface() < 0) return LocatedSeen;
    if (!fast || !FastPixel(query, x, y)) ProjectToPixel(ctx.Camera(), *ctx.view, query.Step(ctx), x, y);
    return LocatedInCell;
}

inline bool TVisibilityGrid::Hides(const TSolidViewContext& ctx, TPointQuery& query, int32_t x, int32_t y,
                                   const TCellPlace& at) const {
    // A face hides nothing whose pixel lies outside the area.
    if (ctx.view->IsPixelInArea(x, y) && AnyFaceHides(ctx, query, x, y, at)) return true;
    for (int16_t k : SurfacesIn(at.cell)) {
        if (query.fast && MissesBall(query, k)) continue;
        if (SurfaceHidesPoint(ctx, k, query.Step(ctx))) return true;
    }
    return false;
}

void TVisibilityGrid::UpdateVisible(const TSolidViewContext& ctx, TFigureModel& figure, int last) const {
    // The points go in runs: first every pixel of a run, whose steps do not wait on one
    // another, then the cells' faces, each cell's entries fetched a few points ahead.
    constexpr int Run = 64, Ahead = 4;
    TPointQuery queries[Run];
    int32_t xs[Run], ys[Run];
    TCellPlace places[Run];
    int8_t at[Run];
    for (int first = 0; first <= last; first += Run) {
        const int n = std::min(Run, last + 1 - first);
        for (int j = 0; j < n; ++j) {
            queries[j] = TPointQuery(figure.points3[first + j]);
            xs[j] = 0, ys[j] = 0;
            at[j] = static_cast<int8_t>(Locate(ctx, queries[j], false, xs[j], ys[j]));
            places[j] = at[j] == LocatedInCell ? PlaceOf(xs[j], ys[j]) : TCellPlace{};
        }
        for (int j = 0; j < n; ++j) {
            if (j + Ahead < n) FetchCell(places[j + Ahead].cell);
            const bool seen = at[j] == LocatedInCell ? !Hides(ctx, queries[j], xs[j], ys[j], places[j])
                                                     : at[j] == LocatedSeen;
            figure.visible[first + j] = seen ? 1 : 0;
        }
    }
}

void TVisibilityGrid::FetchCell(int cell) const {
    if (cell < 0 || faces_.start.empty()) return;
    const auto from = static_cast<size_t>(faces_.start[cell]),
               end = static_cast<size_t>(faces_.start[cell + 1]);
    if (from == end) return;
    __builtin_prefetch(faces_.items.data() + from);
    for (size_t k = from; k < end; k += 16)
        __builtin_prefetch(cellBoxes_.data() + k);
}

uint32_t TVisibilityGrid::BoxesHolding(const uint32_t* boxes, int n, uint32_t place) {
    uint32_t holding = 0;
#if defined(__SSE2__)
    // Four boxes a step: each byte at most the place's, then all four bytes of a box.
    const __m128i at = _mm_set1_epi32(static_cast<int32_t>(place));
    for (int k = 0; k < n; k += 4) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(boxes + k));
        const __m128i atMost = _mm_cmpeq_epi8(_mm_max_epu8(b, at), at);
        const __m128i all = _mm_cmpeq_epi32(atMost, _mm_set1_epi32(-1));
        holding |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(all))) << k;
    }
    return n >= 32 ? holding : holding & ((1u << n) - 1);
#else
    for (int j = 0; j < n; ++j) {
        bool holds = true;
        for (int shift = 0; shift < 32; shift += 8)
            holds = holds & (((boxes[j] >> shift) & 255) <= ((place >> shift) & 255));
        holding |= static_cast<uint32_t>(holds) << j;
    }
    return holding;
#endif
}

bool TVisibilityGrid::AnyFaceHides(const TSolidViewContext& ctx, TPointQuery& query, int32_t x, int32_t y,
                                   const TCellPlace& at) const {
    const int cell = at.cell;
    if (cell < 0 || faces_.start.empty()) return false;
    const int32_t end = faces_.start[cell + 1];
    for (int32_t chunk = faces_.start[cell]; chunk < end; chunk += 32) {
        // Outside its polygon's box the winding number is 0. The boxes of a run of
        // entries are tested together, without a branch the processor could not foretell.
        const int32_t n = std::min<int32_t>(32, end - chunk);
        const uint32_t holding = !cellBoxesUsable_ ? (n == 32 ? ~0u : (1u << n) - 1)
                                                   : BoxesHolding(cellBoxes_.data() + chunk, n, at.place);
        const int16_t* ids = faces_.items.data() + chunk;
        for (uint32_t bits = holding; bits != 0; bits &= bits - 1) {
            const auto f = static_cast<size_t>(ids[std::countr_zero(bits)]);
            // The eye and the step strictly on opposite sides of the face's plane: in
            // double where it can tell, else in the extended precision.
            bool below = false, open = true;
            if (query.fast) {
                query.FastStep(camera_.tolerance);
                FastPlaneSign(planes_[f].plane, query.qd, query.mq, below, open);
            }
            if (open) below = eyeValues_[f] * PlaneValue(ctx.model->facePlanes[f], query.Step(ctx)) < 0;
            if (!below) continue;
            const TFacePolygon& g = polygons_[f];
            if (PixelInPolygonNonzero(x, y, pixels_.data() + g.first, g.count)) return true;
        }
    }
    return false;
}

bool TVisibilityGrid::MissesBall(TPointQuery& query, int k) const {
    if (k < 0 || static_cast<size_t>(k) >= balls_.size()) return false;
    const TBall& ball = balls_[static_cast<size_t>(k)];
    if (!(ball.radius >= 0)) return false;
    // The sight segment from the eye: to the point itself, which holds the step to it
    // between (for a step towards the eye), or else to the step.
    double u[3];
    if (camera_.tolerance >= 0) {
        for (int i = 0; i < 3; ++i)
            u[i] = -query.w[i];
    } else {
        query.FastStep(camera_.tolerance);
        for (int i = 0; i < 3; ++i)
            u[i] = query.qd[i] - camera_.observer[i];
    }
    // Far wider than what the objects' crossing routines round, even where a sight line
    // grazes the side, and than the cancellation below; taxicab lengths bound the
    // straight ones from above.
    const double reach = ball.radius + BallMargin * (ball.radius + ball.slack + ball.eyeTaxicab +
                                                     std::fabs(u[0]) + std::fabs(u[1]) + std::fabs(u[2]));
    const double eu = Dot3(ball.fromEye, u), uu = Dot3(u, u);
    // The closest point of the segment to the centre: the eye, the far end, or between.
    if (!(eu > 0)) return ball.eyeDistance2 > reach * reach;
    if (!(eu < uu)) {
        const double d[3] = {ball.fromEye[0] - u[0], ball.fromEye[1] - u[1], ball.fromEye[2] - u[2]};
        return Dot3(d, d) > reach * reach;
    }
    return ball.eyeDistance2 * uu - eu * eu > reach * reach * uu;
}

void TVisibilityGrid::BallOfSurface(const TSolidViewContext& ctx, int k, TBall& ball) const {
    ball = TBall{};
    const TFigureModel& m = *ctx.figure;
    const TSurfaceRec& s = m.surfaces[k];
    if (!m.IsPointIndex(s.points[0])) return;
    TVec3 centre = m.points3[s.points[0]];
    Real radius = fabsl(s.params[0]), slack = 0;
    if (s.kind <= 2) {
        // The side lies in the frame's coordinates between z = 0 and z = H, within the
        // larger of the end radii of the axis; only an orthonormal frame makes those
        // lengths in space.
        const TVec3* F = s.frame;
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j)
                if (!(fabsl(space::Dot(F[i], F[j]) - (i == j ? 1 : 0)) <= FrameTolerance)) return;
        const Real R = radius, H = s.params[2], h0 = s.params[3];
        Real rmax = R;
        if (h0 <= FarAway) {
            // A cone much flatter than wide solves a badly conditioned quadratic.
            if (!(fabsl(h0) >= MinConeSteepness * R)) return;
            rmax = std::max(R, fabsl(R * (h0 - H) / h0));
            slack = fabsl(h0);
        }
        centre = centre + (H / 2) * F[2];
        radius = sqrtl(rmax * rmax + H * H / 4);
    }
    if (!Finite(centre) || !FastReal(radius) || !FastReal(slack) || !FastReal(centre.x) ||
        !FastReal(centre.y) || !FastReal(centre.z))
        return;
    ball.centre[0] = static_cast<double>(centre.x), ball.centre[1] = static_cast<double>(centre.y);
    ball.centre[2] = static_cast<double>(centre.z);
    ball.radius = static_cast<double>(radius), ball.slack = static_cast<double>(slack);
    for (int i = 0; i < 3; ++i)
        ball.fromEye[i] = ball.centre[i] - camera_.observer[i];
    ball.eyeDistance2 = Dot3(ball.fromEye, ball.fromEye);
    ball.eyeTaxicab = std::fabs(ball.fromEye[0]) + std::fabs(ball.fromEye[1]) + std::fabs(ball.fromEye[2]);
    if (!camera_.usable || !std::isfinite(ball.eyeDistance2)) ball.radius = -1;
}

int TVisibilityGrid::CellOf(int32_t x, int32_t y) const {
    return PlaceOf(x, y).cell;
}

inline TVisibilityGrid::TCellPlace TVisibilityGrid::PlaceOf(int32_t x, int32_t y) const {
    const int64_t dx = static_cast<int64_t>(x) - left_, dy = static_cast<int64_t>(y) - top_;
    if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) return {};
    const uint32_t cx = byCellW_(static_cast<uint32_t>(dx)), cy = byCellH_(static_cast<uint32_t>(dy));
    const auto px = static_cast<uint32_t>(dx) - cx * static_cast<uint32_t>(cellW_);
    const auto py = static_cast<uint32_t>(dy) - cy * static_cast<uint32_t>(cellH_);
    return {static_cast<int>(cy) * cellsX_ + static_cast<int>(cx),
            (px | (255 - px) << 8 | py << 16 | (255 - py) << 24) & 0xffffffffu};
}

namespace {

// The part of the pixels lo..hi (lo <= hi) within the cell's `size` pixels from
// `origin`, as a cell box keeps it: its first place in the low byte, 255 - its last in
// the high one; a part that misses the cell starts at 255, beyond every place.
inline uint32_t CellSpan(int32_t lo, int32_t hi, int32_t origin, int32_t size) {
    const int64_t a = static_cast<int64_t>(lo) - origin, b = static_cast<int64_t>(hi) - origin;
    const auto first = static_cast<uint32_t>(b < 0 || a >= size ? 255 : std::max<int64_t>(a, 0));
    return first | static_cast<uint32_t>(255 - std::clamp<int64_t>(b, 0, size - 1)) << 8;
}

} // namespace

void TVisibilityGrid::Fill(TBins& bins, const std::vector<int16_t>& ids, const std::vector<TRect>& boxes,
                           const std::vector<TRect>* polygonBoxes, std::vector<uint32_t>* cellBoxes) {
    // Boxes here hold their right and bottom pixels; cells are counted, then filled.
    const int cells = cellsX_ * cellsY_;
    bins.start.assign(static_cast<size_t>(cells) + 1, 0);
    const auto range = [this](const TRect& b, int& cx0, int& cx1, int& cy0, int& cy1) {
        const int32_t x0 = std::max(b.left, left_), x1 = std::min(b.right, left_ + width_ - 1);
        const int32_t y0 = std::max(b.top, top_), y1 = std::min(b.bottom, top_ + height_ - 1);
        if (x0 > x1 || y0 > y1) return false;
        cx0 = (x0 - left_) / cellW_, cx1 = (x1 - left_) / cellW_;
        cy0 = (y0 - top_) / cellH_, cy1 = (y1 - top_) / cellH_;
        return true;
    };
    int cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;
    for (const TRect& b : boxes)
        if (range(b, cx0, cx1, cy0, cy1))
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx)
                    ++bins.start[static_cast<size_t>(cy * cellsX_ + cx) + 1];
    for (int c = 0; c < cells; ++c)
        bins.start[c + 1] += bins.start[c];
    bins.items.resize(static_cast<size_t>(bins.start[cells]));
    // BoxesHolding reads whole groups of four.
    if (cellBoxes) cellBoxes->resize(bins.items.size() + 4, 255);
    next_.assign(bins.start.begin(), bins.start.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!range(boxes[i], cx0, cx1, cy0, cy1)) continue;
        const int16_t id = ids[i];
        for (int cy = cy0; cy <= cy1; ++cy) {
            int32_t* next = next_.data() + static_cast<size_t>(cy) * cellsX_;
            if (!cellBoxes) {
                for (int cx = cx0; cx <= cx1; ++cx)
                    bins.items[static_cast<size_t>(next[cx]++)] = id;
                continue;
            }
            // The polygon's box in this row of cells, then in each cell of the row.
            const TRect& r = (*polygonBoxes)[i];
            const bool covers = r.left == boxes[i].left && r.right == boxes[i].right;
            const uint32_t rows = CellSpan(r.top, r.bottom, top_ + cy * cellH_, cellH_) << 16;
            if (covers) {
                // The columns between the first and the last are the polygon box's whole.
                const uint32_t first = rows | CellSpan(r.left, r.right, left_ + cx0 * cellW_, cellW_);
                const uint32_t inner = rows | static_cast<uint32_t>(255 - (cellW_ - 1)) << 8;
                const uint32_t last = rows | CellSpan(r.left, r.right, left_ + cx1 * cellW_, cellW_);
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const auto at = static_cast<size_t>(next[cx]++);
                    bins.items[at] = id;
                    (*cellBoxes)[at] = cx == cx0 ? first : cx == cx1 ? last : inner;
                }
                continue;
            }
            for (int cx = cx0; cx <= cx1; ++cx) {
                const auto at = static_cast<size_t>(next[cx]++);
                bins.items[at] = id;
                (*cellBoxes)[at] = rows | CellSpan(r.left, r.right, left_ + cx * cellW_, cellW_);
            }
        }
    }
}

std::span<const int16_t> TVisibilityGrid::FacesAt(int32_t x, int32_t y) const {
    const int cell = CellOf(x, y);
    if (cell < 0 || faces_.start.empty()) return {};
    return {faces_.items.data() + faces_.start[cell], faces_.items.data() + faces_.start[cell + 1]};
}

std::span<const int16_t> TVisibilityGrid::SurfacesAt(int32_t x, int32_t y) const {
    return SurfacesIn(CellOf(x, y));
}

inline std::span<const int16_t> TVisibilityGrid::SurfacesIn(int cell) const {
    if (cell < 0 || surfaces_.start.empty()) return allSurfaces_;
    return {surfaces_.items.data() + surfaces_.start[cell],
            surfaces_.items.data() + surfaces_.start[cell + 1]};
}

} // namespace kv
