#include "solidview/paint/Visibility.h"

#include <algorithm>
#include <cmath>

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
constexpr Real MinFastMagnitude = 1e-280L, MaxFastMagnitude = 1e280L;
bool FastReal(Real v) {
    const Real a = fabsl(v);
    return a == 0 || (a >= MinFastMagnitude && a <= MaxFastMagnitude);
}
// The rounding of a plane value in double stays far under this fraction of the sum of
// its terms' magnitudes; beyond it, the value in double has the exact value's sign and
// so the extended one's, which is nonzero. Tiny sums go to the extended test.
constexpr double PlaneSignMargin = 1e-14;
constexpr double MinFastTermSum = 1e-250;
// The eye's value on a face's plane within these bounds multiplies a value that double
// could decide without running out of the extended range.
constexpr Real MinFastEyeValue = 1e-1000L, MaxFastEyeValue = 1e1000L;

// The sign of the plane (a, b, c, d) at q: a x + b y + c z - d, or 0 where double
// cannot tell.
int FastPlaneSign(const double* plane, const double* q) {
    const double ax = plane[0] * q[0], by = plane[1] * q[1], cz = plane[2] * q[2];
    const double value = ax + by + cz - plane[3];
    const double sum = std::fabs(ax) + std::fabs(by) + std::fabs(cz) + std::fabs(plane[3]);
    if (!(sum > MinFastTermSum)) return 0; // NaN too
    const double margin = PlaneSignMargin * sum;
    return value > margin ? 1 : value < -margin ? -1 : 0;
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
    for (int i = 0; i < n; ++i) {
        const TPoint& p = polygon[i];
        const TPoint& q = polygon[(i + 1) % n];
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

bool IsPointVisible(const TSolidViewContext& ctx, TVec3 p) {
    return InFrontOfEye(ctx.Camera(), p) && IsPointBeyondNearPlaneVisible(ctx, p);
}

bool IsPointBeyondNearPlaneVisible(const TSolidViewContext& ctx, TVec3 p) {
    const TCameraState& c = ctx.Camera();
    if (ctx.Mode() == SolidModeShown) return true;
    // The limb itself (O.p = 1) is seen: its samples land on either side of 1 by
    // rounding, which would break the outline into dots.
    if (ctx.unitSphere) return Vec3Dot(c.observer, p) > 1 - UnitSphereLimbTolerance;
    // A step towards the eye, so that the point's own face or surface does not hide it.
    TVec3 toEye = c.observer - p;
    const TVec3 q = Vec3SetLength(toEye, ctx.model->sceneTolerance) ? p + toEye : p;
    const TFigureModel& m = *ctx.figure;
    int32_t x = 0, y = 0;
    if (m.LastFace() >= 0 || (ctx.grid && m.LastSurface() >= 0)) ProjectToPixel(c, *ctx.view, q, x, y);
    if (ctx.grid) {
        // A face hides nothing whose pixel lies outside the area.
        if (ctx.view->IsPixelInArea(x, y) && ctx.grid->AnyFaceHides(ctx, q, x, y)) return false;
        for (int16_t k : ctx.grid->SurfacesAt(x, y))
            if (SurfaceHidesPoint(ctx, k, q)) return false;
        return true;
    }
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

    std::vector<int16_t> ids;
    std::vector<TRect> boxes;
    sights_.assign(static_cast<size_t>(std::max(m.LastFace() + 1, 0)), TFaceSight{});
    pixels_.clear();
    for (int f = 0; f <= m.LastFace(); ++f) {
        const TFaceRec& face = m.faces[f];
        if (!FaceCanHide(face)) continue;
        TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        bool behind = false, bad = false;
        for (int k = 0; k < std::min<int>(face.count, MaxFaceVertices); ++k) {
            const int16_t v = face.vertices[k];
            if (v < 0 || v >= m.points3.size()) {
                bad = true;
                break;
            }
            behind = behind || !InFrontOfEye(c, m.points3[v]);
            box.left = std::min(box.left, m.screenX[v]), box.right = std::max(box.right, m.screenX[v]);
            box.top = std::min(box.top, m.screenY[v]), box.bottom = std::max(box.bottom, m.screenY[v]);
        }
        if (bad) continue;
        ids.push_back(static_cast<int16_t>(f));
        boxes.push_back(behind ? whole : box);
        SightOfFace(ctx, f, behind, sights_[static_cast<size_t>(f)]);
    }
    Fill(faces_, cellsX_ * cellsY_, ids, boxes);
    // Each cell's faces with their polygons' boxes beside them, read in a row.
    itemBoxes_.resize(faces_.items.size());
    for (size_t i = 0; i < faces_.items.size(); ++i)
        itemBoxes_[i] = sights_[static_cast<size_t>(faces_.items[i])].box;

    ids.clear();
    boxes.clear();
    allSurfaces_.clear();
    for (int k = 0; k <= m.LastSurface(); ++k) {
        if (!SurfaceCanHide(m.surfaces[k])) continue;
        TRect box;
        if (!SurfacePixelBox(ctx, k, box)) box = whole;
        ids.push_back(static_cast<int16_t>(k));
        boxes.push_back(box);
        allSurfaces_.push_back(static_cast<int16_t>(k));
    }
    Fill(surfaces_, cellsX_ * cellsY_, ids, boxes);
}

void TVisibilityGrid::SightOfFace(const TSolidViewContext& ctx, int f, bool behind, TFaceSight& sight) {
    // The face's polygon as FaceHidesPoint makes it for each question.
    if (f >= ctx.model->facePlanes.size()) return;
    const TFaceRec& face = ctx.figure->faces[f];
    const TCameraState& c = ctx.Camera();
    TPoint pixels[MaxCutFaceVertices];
    const int count =
        FaceScreenPolygon(ctx, face, std::min<int>(face.count, MaxFaceVertices), behind, pixels);
    if (count < 3) return;
    sight.first = static_cast<int32_t>(pixels_.size());
    sight.count = count;
    sight.box = TRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int k = 0; k < count; ++k) {
        const TPoint p = pixels[k];
        pixels_.push_back(p);
        sight.box.left = std::min(sight.box.left, p.x), sight.box.right = std::max(sight.box.right, p.x);
        sight.box.top = std::min(sight.box.top, p.y), sight.box.bottom = std::max(sight.box.bottom, p.y);
    }
    const TPlane& plane = ctx.model->facePlanes[f];
    sight.eyeValue = PlaneValue(plane, c.observer);
    const Real eye = fabsl(sight.eyeValue);
    sight.fast = eye >= MinFastEyeValue && eye <= MaxFastEyeValue && FastReal(plane.a) && FastReal(plane.b) &&
                 FastReal(plane.c) && FastReal(plane.d);
    sight.plane[0] = static_cast<double>(plane.a), sight.plane[1] = static_cast<double>(plane.b);
    sight.plane[2] = static_cast<double>(plane.c), sight.plane[3] = static_cast<double>(plane.d);
}

bool TVisibilityGrid::AnyFaceHides(const TSolidViewContext& ctx, const TVec3& q, int32_t x, int32_t y) const {
    const int cell = CellOf(x, y);
    if (cell < 0 || faces_.start.empty()) return false;
    double qd[3] = {};
    bool fast = false, converted = false;
    for (int32_t i = faces_.start[cell]; i < faces_.start[cell + 1]; ++i) {
        // Outside its polygon's box (empty for a face that hides nothing) the winding
        // number is 0.
        const TRect& b = itemBoxes_[static_cast<size_t>(i)];
        if (x < b.left || x > b.right || y < b.top || y > b.bottom) continue;
        const int16_t f = faces_.items[static_cast<size_t>(i)];
        const TFaceSight& s = sights_[static_cast<size_t>(f)];
        if (!converted) {
            qd[0] = static_cast<double>(q.x);
            qd[1] = static_cast<double>(q.y);
            qd[2] = static_cast<double>(q.z);
            fast = FastReal(q.x) && FastReal(q.y) && FastReal(q.z);
            converted = true;
        }
        // The eye and q strictly on opposite sides of the plane.
        const int side = fast && s.fast ? FastPlaneSign(s.plane, qd) : 0;
        if (side != 0) {
            if ((side > 0) == (s.eyeValue > 0)) continue;
        } else if (!(s.eyeValue * PlaneValue(ctx.model->facePlanes[f], q) < 0)) {
            continue;
        }
        if (PixelInPolygonNonzero(x, y, pixels_.data() + s.first, s.count)) return true;
    }
    return false;
}

int TVisibilityGrid::CellOf(int32_t x, int32_t y) const {
    if (x < left_ || y < top_ || x - left_ >= width_ || y - top_ >= height_) return -1;
    return (y - top_) / cellH_ * cellsX_ + (x - left_) / cellW_;
}

void TVisibilityGrid::Fill(TBins& bins, int cells, const std::vector<int16_t>& ids,
                           const std::vector<TRect>& boxes) const {
    // Boxes here hold their right and bottom pixels; cells are counted, then filled.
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
    bins.items.assign(static_cast<size_t>(bins.start[cells]), 0);
    std::vector<int32_t> next(bins.start.begin(), bins.start.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i)
        if (range(boxes[i], cx0, cx1, cy0, cy1))
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx)
                    bins.items[static_cast<size_t>(next[cy * cellsX_ + cx]++)] = ids[i];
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
