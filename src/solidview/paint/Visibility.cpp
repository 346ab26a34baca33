#include "solidview/paint/Visibility.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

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
constexpr int32_t GridCellsAcross = 64;
constexpr int32_t MinCellPixels = 8;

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
// most m in size and a few roundings of m from the extended step's: a x + b y + c z - d,
// or 0 where double cannot tell. normSum: |a| + |b| + |c|.
int FastPlaneSign(const double* plane, double normSum, const double* q, double m) {
    const double value = plane[0] * q[0] + plane[1] * q[1] + plane[2] * q[2] - plane[3];
    const double sum = normSum * m + std::fabs(plane[3]);
    if (!(sum > MinFastTermSum)) return 0; // NaN too
    const double margin = PlaneSignMargin * sum;
    return value > margin ? 1 : value < -margin ? -1 : 0;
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
        for (int i = 0; i <= last; ++i)
            figure.visible[i] = ctx.grid->PointVisible(ctx, figure.points3[i], false) ? 1 : 0;
        return;
    }
    for (int i = 0; i <= last; ++i)
        figure.visible[i] = all || IsPointVisible(ctx, figure.points3[i]) ? 1 : 0;
}

// --- the grid ------------------------------------------------------------------------------

void TVisibilityGrid::Build(const TSolidViewContext& ctx) {
    const TViewArea& area = ctx.view->Area();
    left_ = area.left, top_ = area.top;
    width_ = std::max<int32_t>(area.width, 1), height_ = std::max<int32_t>(area.height, 1);
    cellW_ = std::max(MinCellPixels, (width_ + GridCellsAcross - 1) / GridCellsAcross);
    cellH_ = std::max(MinCellPixels, (height_ + GridCellsAcross - 1) / GridCellsAcross);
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
    sights_.assign(static_cast<size_t>(std::max(m.LastFace() + 1, 0)), TFaceSight{});
    eyeValues_.assign(sights_.size(), 0);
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
        TFaceSight& sight = sights_[static_cast<size_t>(f)];
        TRect box;
        SightOfFace(ctx, f, n, behind, sight, box);
        // A polygon under three corners hides nothing; a face reaching behind the eye
        // may cover any cell.
        if (sight.count < 3) continue;
        ids_.push_back(static_cast<int16_t>(f));
        boxes_.push_back(behind ? whole : box);
        const TRect& b = box;
        faceBoxes_.push_back(TItemBox{b.left, b.top,
                                      static_cast<uint32_t>(static_cast<int64_t>(b.right) - b.left),
                                      static_cast<uint32_t>(static_cast<int64_t>(b.bottom) - b.top)});
    }
    // Each cell's faces with their polygons' boxes beside them, read in a row.
    Fill(faces_, ids_, boxes_, &faceBoxes_, &itemBoxes_);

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

void TVisibilityGrid::SightOfFace(const TSolidViewContext& ctx, int f, int n, bool behind, TFaceSight& sight,
                                  TRect& box) {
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
    sight.first = static_cast<int32_t>(first);
    sight.count = count;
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
    sight.fast = eye >= MinFastEyeValue && eye <= MaxFastEyeValue && FastReal(plane.a) && FastReal(plane.b) &&
                 FastReal(plane.c) && FastReal(plane.d);
    sight.plane[0] = static_cast<double>(plane.a), sight.plane[1] = static_cast<double>(plane.b);
    sight.plane[2] = static_cast<double>(plane.c), sight.plane[3] = static_cast<double>(plane.d);
    sight.normSum = std::fabs(sight.plane[0]) + std::fabs(sight.plane[1]) + std::fabs(sight.plane[2]);
    sight.eyeAbove = eyeValue > 0;
}

// What one question of the grid knows of its point: p, observer - p and the bound
// |observer| + |p| on each coordinate in double, and the step towards the eye in double
// and in the extended precision once something asks for it.
struct TVisibilityGrid::TPointQuery {
    // Left uninitialised where Prepare or the steps write before anything reads: a
    // frame makes thousands of these.
    explicit TPointQuery(const TVec3& point) : p(point) {}
    const TVec3& p;
    bool fast = false;
    double pd[3], w[3], mw[3];
    double t = 0, tBound = 0; // (observer - p) . view and the bound on its rounding
    bool haveFastStep = false;
    double qd[3], mq = 0; // the step and a bound on its coordinates' magnitudes
    bool haveStep = false;
    Real q[3];

    TVec3 Step(const TSolidViewContext& ctx) {
        if (!haveStep) {
            const TVec3 v = StepTowardsEye(ctx, p);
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
    if (!camera_.usable || !ToDouble(query.p, query.pd)) return false;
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
    const bool fast = Prepare(query);
    if (!inFront) {
        const int side = fast ? DepthSide(query.t, query.tBound) : 0;
        if (side < 0 || (side == 0 && !InFrontOfEye(ctx.Camera(), p))) return false;
    }
    const TFigureModel& m = *ctx.figure;
    if (m.LastFace() < 0 && m.LastSurface() < 0) return true;
    int32_t x = 0, y = 0;
    if (!fast || !FastPixel(query, x, y)) ProjectToPixel(ctx.Camera(), *ctx.view, query.Step(ctx), x, y);
    // A face hides nothing whose pixel lies outside the area.
    if (ctx.view->IsPixelInArea(x, y) && AnyFaceHides(ctx, query, x, y)) return false;
    for (int16_t k : SurfacesAt(x, y)) {
        if (fast && MissesBall(query, k)) continue;
        if (SurfaceHidesPoint(ctx, k, query.Step(ctx))) return false;
    }
    return true;
}

bool TVisibilityGrid::AnyFaceHides(const TSolidViewContext& ctx, TPointQuery& query, int32_t x,
                                   int32_t y) const {
    const int cell = CellOf(x, y);
    if (cell < 0 || faces_.start.empty()) return false;
    const int32_t end = faces_.start[cell + 1];
    for (int32_t chunk = faces_.start[cell]; chunk < end; chunk += 32) {
        // Outside its polygon's box the winding number is 0. The boxes of a run of
        // entries are tested without a branch each, which the processor could not
        // foretell.
        const int32_t n = std::min<int32_t>(32, end - chunk);
        uint32_t holding = 0;
        for (int32_t j = 0; j < n; ++j)
            holding |= static_cast<uint32_t>(itemBoxes_[static_cast<size_t>(chunk + j)].Holds(x, y)) << j;
        for (; holding != 0; holding &= holding - 1) {
            const int16_t f = faces_.items[static_cast<size_t>(chunk + std::countr_zero(holding))];
            const TFaceSight& s = sights_[static_cast<size_t>(f)];
            // The eye and the step strictly on opposite sides of the plane.
            int side = 0;
            if (query.fast && s.fast) {
                query.FastStep(camera_.tolerance);
                side = FastPlaneSign(s.plane, s.normSum, query.qd, query.mq);
            }
            if (side != 0) {
                if ((side > 0) == s.eyeAbove) continue;
            } else if (!(eyeValues_[static_cast<size_t>(f)] *
                             PlaneValue(ctx.model->facePlanes[f], query.Step(ctx)) <
                         0)) {
                continue;
            }
            if (PixelInPolygonNonzero(x, y, pixels_.data() + s.first, s.count)) return true;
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
    if (x < left_ || y < top_ || x - left_ >= width_ || y - top_ >= height_) return -1;
    return (y - top_) / cellH_ * cellsX_ + (x - left_) / cellW_;
}

void TVisibilityGrid::Fill(TBins& bins, const std::vector<int16_t>& ids, const std::vector<TRect>& boxes,
                           const std::vector<TItemBox>* tags, std::vector<TItemBox>* itemTags) {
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
    if (itemTags) itemTags->resize(bins.items.size());
    next_.assign(bins.start.begin(), bins.start.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i)
        if (range(boxes[i], cx0, cx1, cy0, cy1))
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const auto at = static_cast<size_t>(next_[cy * cellsX_ + cx]++);
                    bins.items[at] = ids[i];
                    if (itemTags) (*itemTags)[at] = (*tags)[i];
                }
}

std::span<const int16_t> TVisibilityGrid::FacesAt(int32_t x, int32_t y) const {
    const int cell = CellOf(x, y);
    if (cell < 0 || faces_.start.empty()) return {};
    return {faces_.items.data() + faces_.start[cell], faces_.items.data() + faces_.start[cell + 1]};
}

std::span<const int16_t> TVisibilityGrid::SurfacesAt(int32_t x, int32_t y) const {
    const int cell = CellOf(x, y);
    if (cell < 0 || surfaces_.start.empty()) return allSurfaces_;
    return {surfaces_.items.data() + surfaces_.start[cell],
            surfaces_.items.data() + surfaces_.start[cell + 1]};
}

} // namespace kv
