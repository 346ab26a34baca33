#include "solidview/paint/RayCaster.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "framework/Palette.h"
#include "solid/model/Camera.h"
#include "solid/model/Faces.h"
#include "solid/model/SpaceInline.h"
#include "solidview/paint/Visibility.h"

namespace kv {

const std::array<int16_t, PaletteColorCount> RayDarkness{64, 0, 1, 3,  4,  10, 13, 14, 7,  12, 19, 2, 8,
                                                         20, 6, 9, 15, 22, 5,  11, 17, 18, 21, 23, 16};

namespace {

using space::Dot;

constexpr Real FarT = FarAway;
// The progress report comes at most this often.
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool RayFinite(const TVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Real L1(const TVec3& v) {
    return fabsl(v.x) + fabsl(v.y) + fabsl(v.z);
}

// PointInPolygonPx on the closed polygon pts[0..n-1] (n >= 3) without a copy: the
// same crossings, the products in Wide (64 bits for a polygon whose box spans less
// than 2^31 pixels each way and a pixel inside that box).
template <class Wide>
[[gnu::always_inline]] inline bool InPixelPolygon(int32_t x, int32_t y, const TPointPx* pts, int32_t n) {
    int inside = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TPointPx& p = pts[i];
        const TPointPx& q = pts[i + 1 < n ? i + 1 : 0];
        if ((q.x < x) != (x <= p.x)) continue;
        const TPointPx& A = p.x < q.x ? p : q;
        const TPointPx& B = p.x < q.x ? q : p;
        const Wide lhs = (Wide{y} - A.y) * (Wide{B.x} - A.x);
        const Wide rhs = (Wide{B.y} - A.y) * (Wide{x} - A.x);
        if (lhs < rhs) inside ^= 1;
    }
    return inside != 0;
}

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return q - (a % b != 0 && a < 0 ? 1 : 0);
}

// clamp(b, 0, 100) truncated, -1 where b is not a number.
int TruncatedBrightness(double b) {
    if (!(b == b)) return -1;
    return b >= 100 ? 100 : b <= 0 ? 0 : static_cast<int>(b);
}

// Below this share of the direction's size the ray meets the face's plane too
// slantingly for a depth bound over a tile: such a face is tested on every ray.
constexpr Real SlantLimit = 1e-6L;
// The bound's allowance for the rounding of depths along rays at least that steep
// (the rounding stays below 1e-12 of the depth).
constexpr double DepthAllowance = 1e-9;

} // namespace

uint32_t PolygonRowCover(const TPointPx* pts, int32_t n, int32_t x0, int32_t y, int count) {
    // An edge counts for the pixels x with A.x < x <= B.x below it: (y - A.y) dx < dy (x - A.x).
    // Along the row that is an interval of x, found by one division per edge.
    const int64_t first = x0, last = int64_t{x0} + count - 1;
    uint32_t cover = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TPointPx& p = pts[i];
        const TPointPx& q = pts[i + 1 < n ? i + 1 : 0];
        if (p.x == q.x) continue;
        const TPointPx& A = p.x < q.x ? p : q;
        const TPointPx& B = p.x < q.x ? q : p;
        int64_t from = std::max<int64_t>(int64_t{A.x} + 1, first), to = std::min<int64_t>(B.x, last);
        if (from > to) continue;
        const int64_t dx = int64_t{B.x} - A.x, dy = int64_t{B.y} - A.y;
        const int64_t c = (int64_t{y} - A.y) * dx;
        if (dy == 0) {
            if (!(c < 0)) continue;
        } else if (dy > 0) {
            // dy u > c: u > c / dy.
            from = std::max(from, A.x + FloorDiv(c, dy) + 1);
        } else {
            // (-dy) u < -c: u <= ceil(-c / -dy) - 1 = floor((-c - 1) / -dy).
            to = std::min(to, A.x + FloorDiv(-c - 1, -dy));
        }
        if (from > to) continue;
        const int lo = static_cast<int>(from - first), hi = static_cast<int>(to - first);
        cover ^= (hi == 31 ? ~uint32_t{0} : (uint32_t{1} << (hi + 1)) - 1) & ~((uint32_t{1} << lo) - 1);
    }
    return cover;
}

// --- per frame --------------------------------------------------------------------------------

void TRayCaster::Prepare(const TSolidViewContext& ctx) {
    BeginPrepare(ctx);
    PrepareRays();
    PrepareFaces(ctx, 0, FaceSlots());
    PrepareBins(ctx);
    for (int row = 0; row < tilesY_; ++row)
        PrepareTileRow(row);
}

void TRayCaster::BeginPrepare(const TSolidViewContext& ctx) {
    const TFigureModel& m = *ctx.figure;
    const TCameraState& camera = ctx.Camera();
    const TWorldView& view = *ctx.view;
    observer_ = camera.observer;
    const TViewArea& area = view.Area();
    left_ = area.left, top_ = area.top;
    width_ = std::max<int32_t>(area.width, 0), height_ = std::max<int32_t>(area.height, 0);
    base_ = ctx.model->options.ambientLight;
    gain_ = ctx.model->options.directedLight;
    baseInDouble_ = static_cast<double>(base_);
    gainInDouble_ = static_cast<double>(gain_);
    background_ = static_cast<int16_t>(std::clamp<int>(ctx.backgroundIndex, 0, PaletteColorCount - 1));
    monochrome_ = ctx.monochrome;

    // The ray through a pixel meets the picture plane at an affine function of it.
    const auto at = [&](int32_t x, int32_t y) {
        return PicturePointTo3D(camera, view.PixelToWorldX(x), view.PixelToWorldY(y));
    };
    // Counted from the area's corner, as CastRay asks: a printed area stands far
    // from the device's corner.
    const TVec3 p00 = at(left_, top_);
    rayOrigin_ = p00 - observer_;
    rayStepX_ = at(left_ + 1, top_) - p00;
    rayStepY_ = at(left_, top_ + 1) - p00;
    directionScale_ = L1(rayOrigin_) + static_cast<Real>(width_) * L1(rayStepX_) +
                      static_cast<Real>(height_) * L1(rayStepY_);
    // D in double strays by under 4 units of 2^-53 of the scale in each component.
    directionSlack_ = static_cast<double>(0x1p-49L * directionScale_);

    // Each face's polygon gets a place of its own, so that faces can be prepared apart.
    const int slots =
        std::max(0, std::min<int>(m.LastFace() + 1, static_cast<int>(ctx.model->facePlanes.size())));
    faces_.resize(static_cast<size_t>(slots));
    facesInDouble_.resize(static_cast<size_t>(slots));
    int32_t points = 0;
    for (int f = 0; f < slots; ++f) {
        faces_[static_cast<size_t>(f)].first = points;
        points += 2 * std::clamp<int32_t>(m.faces[f].count, 0, MaxFaceVertices);
    }
    polygons_.resize(static_cast<size_t>(points));
    tilesX_ = (width_ + RayTileSize - 1) / RayTileSize;
    tilesY_ = (height_ + RayTileSize - 1) / RayTileSize;
}

void TRayCaster::PrepareRays() {
    const TPalette25& palette = ProgramPalette();
    for (int c = 0; c < PaletteColorCount; ++c) {
        const TColorRef p = Rgb(palette.red[c], palette.green[c], palette.blue[c]);
        for (int b = 0; b <= 100; ++b)
            shades_[static_cast<size_t>(c * 101 + b)] =
                Rgb(RgbRed(p) * b / 100, RgbGreen(p) * b / 100, RgbBlue(p) * b / 100);
    }
    columnRays_.resize(static_cast<size_t>(width_));
    for (int x = 0; x < width_; ++x)
        columnRays_[static_cast<size_t>(x)] = rayOrigin_ + static_cast<Real>(x) * rayStepX_;
    rowRays_.resize(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rowRays_[static_cast<size_t>(y)] = static_cast<Real>(y) * rayStepY_;
    const auto inDouble = [](const TVec3& v) {
        return TRayInDouble{static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
    };
    columnRaysInDouble_.resize(columnRays_.size());
    std::transform(columnRays_.begin(), columnRays_.end(), columnRaysInDouble_.begin(), inDouble);
    rowRaysInDouble_.resize(rowRays_.size());
    std::transform(rowRays_.begin(), rowRays_.end(), rowRaysInDouble_.begin(), inDouble);
}

void TRayCaster::PrepareFaces(const TSolidViewContext& ctx, int first, int end) {
    const TFigureModel& m = *ctx.figure;
    const TCameraState& camera = ctx.Camera();
    const TWorldView& view = *ctx.view;
    end = std::min(end, FaceSlots());
    for (int f = std::max(first, 0); f < end; ++f) {
        TFacePart& part = faces_[static_cast<size_t>(f)];
        const int32_t place = part.first;
        part = TFacePart{-1, 0, TVec3(), 0, 0, 0, -1, -1, place, 0};
        const TFaceRec& face = m.faces[f];
        if (!face.shown || face.transparent || face.count < 3 || face.count > MaxFaceVertices) continue;
        const TPlaneRec& plane = ctx.model->facePlanes[f];
        if (!HasNormal(plane)) continue;
        TVec3 corners[MaxFaceVertices], cut[2 * MaxFaceVertices];
        bool valid = true, behind = false;
        for (int k = 0; k < face.count && valid; ++k) {
            valid = m.IsPointIndex(face.vertices[k]);
            if (valid) corners[k] = m.points3[face.vertices[k]];
            behind = behind || (valid && !InFrontOfEye(camera, corners[k]));
        }
        if (!valid) continue;
        // A face reaching behind the eye is cut at the near plane before projecting.
        const TVec3* poly = corners;
        int n = face.count;
        if (behind) {
            n = CutPolygonAtNearPlane(camera, corners, face.count, cut);
            poly = cut;
        }
        if (n < 3) continue;
        TFacePart p{static_cast<int16_t>(f),
                    static_cast<int16_t>(std::clamp<int>(face.colour, 0, PaletteColorCount - 1)),
                    TVec3(plane.a, plane.b, plane.c),
                    plane.d,
                    INT32_MAX,
                    INT32_MAX,
                    INT32_MIN,
                    INT32_MIN,
                    place,
                    n};
        for (int k = 0; k < n; ++k) {
            TPointPx& px = polygons_[static_cast<size_t>(place + k)];
            ProjectToPixel(camera, view, poly[k], px.x, px.y);
            p.xmin = std::min(p.xmin, px.x), p.xmax = std::max(p.xmax, px.x);
            p.ymin = std::min(p.ymin, px.y), p.ymax = std::max(p.ymax, px.y);
        }
        p.eyeValue = Dot(p.normal, observer_) - p.d;
        constexpr int64_t Narrow = int64_t{1} << 31;
        p.narrow = int64_t{p.xmax} - p.xmin < Narrow && int64_t{p.ymax} - p.ymin < Narrow;
        part = p;
        // normal . D in double strays from the long double value by the roundings of
        // D's parts, of D and of the normal to double and of the products and sums:
        // each under 2^-53 of sum |n_i| |D_i|, which stays below |n|_1 times the
        // direction scale; 2^-48 leaves room for 32 of them.
        facesInDouble_[static_cast<size_t>(f)] = {
            static_cast<double>(p.normal.x),
            static_cast<double>(p.normal.y),
            static_cast<double>(p.normal.z),
            static_cast<double>(p.eyeValue),
            static_cast<double>(0x1p-48L * directionScale_ * L1(p.normal)),
            p.xmin,
            p.ymin,
            p.xmax,
            p.ymax,
            p.first,
            p.count,
            p.narrow};
    }
}

void TRayCaster::PrepareBins(const TSolidViewContext& ctx) {
    const TFigureModel& m = *ctx.figure;
    objects_.clear();
    for (int k = 0; k <= m.LastSurface(); ++k) {
        const TSurfaceRec& s = m.surfaces[k];
        if (!s.inUse || s.transparent || !m.IsPointIndex(s.points[0])) continue;
        TObjectPart o;
        o.index = static_cast<int16_t>(k);
        o.colour = static_cast<int16_t>(std::clamp<int>(s.fillColour, 0, PaletteColorCount - 1));
        o.centre = m.points3[s.points[0]];
        for (int j = 0; j < 3; ++j)
            o.frame[j] = s.frame[j];
        o.r = s.params[0];
        o.toCentre = o.centre - observer_;
        if (s.kind >= 0 && s.kind <= 2) {
            o.kind = 0;
            o.H = s.params[2];
            o.h0 = s.params[3];
            const bool cylinder = !(o.h0 <= FarAway);
            if (!cylinder && !(fabsl(o.h0) >= Eps)) continue;
            if (!cylinder) o.kind = 1;
            const TVec3 w = observer_ - o.centre;
            o.x0 = Dot(w, o.frame[0]), o.y0 = Dot(w, o.frame[1]), o.z0 = Dot(w, o.frame[2]);
            const Real R2 = o.r * o.r;
            o.c = cylinder ? o.y0 * o.y0 + o.x0 * o.x0 - R2
                           : R2 * o.z0 * (2 * o.h0 - o.z0) + o.h0 * o.h0 * (o.y0 * o.y0 + o.x0 * o.x0 - R2);
        } else if (s.kind == 3) {
            o.kind = 3;
            o.r2 = s.params[1];
            o.whole = o.r2 < -1 + Eps;
            if (!o.whole) {
                if (!m.IsPointIndex(s.points[1])) continue;
                o.axis = m.points3[s.points[1]] - o.centre;
                // Heights along the axis are measured in the radius's units: the cut
                // lies at r2 R, compared as r2 |axis|^2.
                o.capLimit = o.r2 * Dot(o.axis, o.axis);
                o.eyeHeight = Dot(observer_ - o.centre, o.axis);
            }
        } else if (s.kind == 6) {
            o.kind = 6;
            o.normalLength = sqrtl(Dot(o.frame[2], o.frame[2]));
            // A disc without a normal takes no part.
            if (!(o.normalLength > 0)) continue;
            o.planeValue = Dot(o.frame[2], o.toCentre);
        } else {
            continue;
        }
        if (!RayFinite(o.centre)) continue;
        objects_.push_back(o);
    }

    // Tiles of 16 x 16 pixels with their candidates, in index order so that the
    // nearest-first rule (equal depth: the lower index) stays the plain loop's.
    const int tiles = tilesX_ * tilesY_;
    const auto bin = [&](auto boxOf, size_t count, std::vector<int32_t>& start, std::vector<int32_t>& items) {
        start.assign(static_cast<size_t>(tiles) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                for (int t = 0; t < tiles; ++t)
                    start[static_cast<size_t>(t) + 1] += start[static_cast<size_t>(t)];
                items.resize(static_cast<size_t>(start[static_cast<size_t>(tiles)]));
                fill_.assign(start.begin(), start.end() - 1);
            }
            for (size_t i = 0; i < count; ++i) {
                TRect box; // right and bottom included
                if (!boxOf(i, box)) box = TRect{left_, top_, left_ + width_ - 1, top_ + height_ - 1};
                const int32_t x0 = std::max(box.left, left_) - left_,
                              x1 = std::min(box.right, left_ + width_ - 1) - left_;
                const int32_t y0 = std::max(box.top, top_) - top_,
                              y1 = std::min(box.bottom, top_ + height_ - 1) - top_;
                if (x0 > x1 || y0 > y1) continue;
                for (int ty = y0 / RayTileSize; ty <= y1 / RayTileSize; ++ty)
                    for (int tx = x0 / RayTileSize; tx <= x1 / RayTileSize; ++tx) {
                        const size_t t = static_cast<size_t>(ty * tilesX_ + tx);
                        if (pass == 0)
                            ++start[t + 1];
                        else
                            items[static_cast<size_t>(fill_[t]++)] = static_cast<int32_t>(i);
                    }
            }
        }
    };
    bin(
        [this](size_t i, TRect& box) {
            const TFacePart& f = faces_[i];
            // The screen box test is min <= x < max; a face that takes no part has an
            // empty box (its right before its left) and meets no tile.
            box = TRect{f.xmin, f.ymin, f.xmax - 1, f.ymax - 1};
            return true;
        },
        faces_.size(), faceStart_, faceItems_);
    bin([&ctx, this](size_t i, TRect& box) { return SurfacePixelBox(ctx, objects_[i].index, box); },
        objects_.size(), objectStart_, objectItems_);
    tileFaces_.resize(faceItems_.size());
}

void TRayCaster::PrepareTileRow(int ty) {
    // Each tile's faces nearest first by their depth bound over its rays, the index
    // deciding between equal bounds.
    if (ty < 0 || ty >= tilesY_) return;
    for (int tx = 0; tx < tilesX_; ++tx) {
        const size_t t = static_cast<size_t>(ty * tilesX_ + tx);
        const auto first = tileFaces_.begin() + faceStart_[t], last = tileFaces_.begin() + faceStart_[t + 1];
        if (first == last) continue;
        const int32_t x0 = tx * RayTileSize, y0 = ty * RayTileSize;
        const int32_t x1 = std::min(x0 + RayTileSize, width_) - 1,
                      y1 = std::min(y0 + RayTileSize, height_) - 1;
        const TVec3 corners[4] = {Direction(x0, y0), Direction(x1, y0), Direction(x0, y1), Direction(x1, y1)};
        for (int32_t j = faceStart_[t]; j < faceStart_[t + 1]; ++j) {
            const int32_t item = faceItems_[static_cast<size_t>(j)];
            const TFacePart& f = faces_[static_cast<size_t>(item)];
            // The face's box in the tile's own pixels (the binning made it meet the tile).
            const auto local = [](int64_t v, int32_t from) {
                return static_cast<uint8_t>(std::clamp<int64_t>(v - from, 0, RayTileSize - 1));
            };
            const int32_t ax = left_ + x0, ay = top_ + y0;
            tileFaces_[static_cast<size_t>(j)] = {NearestInTile(f, corners),
                                                  item,
                                                  local(f.xmin, ax),
                                                  local(f.ymin, ay),
                                                  local(int64_t{f.xmax} - 1, ax),
                                                  local(int64_t{f.ymax} - 1, ay)};
        }
        const auto before = [](const TTileFace& a, const TTileFace& b) {
            return a.nearest < b.nearest || (a.nearest == b.nearest && a.item < b.item);
        };
        // Mostly a handful of faces: an insertion sort, which never allocates.
        for (auto i = first + 1; i < last; ++i) {
            const TTileFace moving = *i;
            auto k = i;
            for (; k > first && before(moving, *(k - 1)); --k)
                *k = *(k - 1);
            *k = moving;
        }
    }
}

double TRayCaster::NearestInTile(const TFacePart& f, const TVec3* corners) const {
    // Along the rays of a tile, normal . D is affine in the pixel: where it keeps one
    // sign with the depth positive at the four corners, the depth over the tile lies
    // between the corners' depths.
    Real nearest = 0;
    for (int c = 0; c < 4; ++c) {
        const Real nd = Dot(f.normal, corners[c]);
        if (!(fabsl(nd) >= SlantLimit * directionScale_)) return -HUGE_VAL;
        const Real t = -f.eyeValue / nd;
        if (!(t > 0) || !std::isfinite(t)) return -HUGE_VAL;
        nearest = c == 0 ? t : std::min(nearest, t);
    }
    return static_cast<double>(nearest) * (1 - DepthAllowance);
}

int TRayCaster::TileOf(int32_t x, int32_t y) const {
    const int32_t cx = x - left_, cy = y - top_;
    if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return -1;
    return cy / RayTileSize * tilesX_ + cx / RayTileSize;
}

// --- one ray ------------------------------------------------------------------------------------

bool TRayCaster::PixelInFace(int32_t x, int32_t y, int f, TRayScratch& scratch) const {
    for (const TFacePart& part : faces_) {
        if (part.face != f || f < 0) continue;
        std::copy_n(polygons_.begin() + part.first, part.count, scratch.polygon.begin());
        return PointInPolygonPx(x, y, scratch.polygon.data(), part.count) != 0;
    }
    return false;
}

bool TRayCaster::HitObject(const TObjectPart& o, const TVec3& D, Real k, Real& t, Real& value) const {
    switch (o.kind) {
    case 0:
    case 1: {
        // The side strictly between base and top, as the sight test finds it.
        const Real Dx = Dot(D, o.frame[0]), Dy = Dot(D, o.frame[1]), Dz = Dot(D, o.frame[2]);
        const Real R2 = o.r * o.r;
        Real a, b;
        if (o.kind == 1) {
            const Real hh = o.h0 * o.h0;
            a = hh * (Dx * Dx + Dy * Dy) - Dz * Dz * R2;
            b = (o.h0 - o.z0) * Dz * R2 + hh * (o.y0 * Dy + o.x0 * Dx);
        } else {
            a = Dx * Dx + Dy * Dy;
            b = o.y0 * Dy + o.x0 * Dx;
        }
        const Real delta = b * b - a * o.c;
        if (!(delta >= Eps) || !(fabsl(a) + fabsl(b) >= Eps)) return false;
        const Real root = sqrtl(delta);
        Real roots[2];
        if (fabsl(a) >= Eps) {
            roots[0] = (-b - root) / a, roots[1] = (-b + root) / a;
        } else {
            roots[0] = roots[1] = -o.c / (2 * b);
        }
        bool hit = false;
        for (Real r : roots) {
            const Real z = o.z0 + Dz * r;
            if (!(r > 0 && z > 0 && z < o.H) || (hit && !(r < t))) continue;
            hit = true;
            t = r;
            // The unit normal at the hit: from the point of the axis where the
            // meridian's perpendicular through the hit meets it.
            const Real foot = o.kind == 0 ? z : z - R2 / (o.h0 * o.h0) * (o.h0 - z);
            TVec3 n = (observer_ + r * D) - (o.centre + foot * o.frame[2]);
            value = Vec3Normalize(n) ? fabsl(Dot(n, D)) * k : 0;
        }
        return hit;
    }
    case 3: {
        const Real DD = Dot(D, D);
        const Real tF = Dot(o.toCentre, D) / DD;
        const TVec3 F = observer_ + tF * D;
        const TVec3 off = o.centre - F;
        const Real rho = sqrtl(Dot(off, off));
        if (!(o.r >= rho + Eps)) return false;
        const Real h = sqrtl((o.r - rho) * (o.r + rho) / DD);
        if (o.whole) {
            t = tF - h;
        } else {
            const Real dAxis = Dot(D, o.axis);
            if (o.eyeHeight + (tF - h) * dAxis > o.capLimit)
                t = tF - h;
            else if (o.eyeHeight + (tF + h) * dAxis > o.capLimit)
                t = tF + h; // through the open side onto the inside of the cap
            else
                return false;
        }
        const TVec3 H = observer_ + t * D - o.centre;
        value = fabsl(Dot(H, D)) * k / o.r;
        return true;
    }
    case 6: {
        const Real nd = Dot(o.frame[2], D);
        if (!(fabsl(nd) >= Eps)) return false;
        t = o.planeValue / nd;
        const TVec3 X = observer_ + t * D - o.centre;
        if (!(Dot(X, X) <= o.r * o.r)) return false;
        value = fabsl(nd) * k / o.normalLength;
        return true;
    }
    default:
        return false;
    }
}

bool TRayCaster::NearestFaceInDouble(int32_t x, int32_t y, size_t tile, int32_t& nearest, double& nearestNd,
                                     TRayScratch* covers) const {
    const TRayInDouble& column = columnRaysInDouble_[static_cast<size_t>(x - left_)];
    const TRayInDouble& row = rowRaysInDouble_[static_cast<size_t>(y - top_)];
    const double Dx = column.x + row.x, Dy = column.y + row.y, Dz = column.z + row.z;
    const int32_t cx = (x - left_) % RayTileSize, cy = (y - top_) % RayTileSize;
    constexpr double NoDepth = static_cast<double>(FarT), DoubleEps = static_cast<double>(Eps);
    // The long double depth of the face hit so far lies in [low, high].
    double low = NoDepth, high = NoDepth;
    nearest = -1;
    for (int32_t j = faceStart_[tile]; j < faceStart_[tile + 1]; ++j) {
        const TTileFace& e = tileFaces_[static_cast<size_t>(j)];
        if (e.nearest > high) break;
        if (!(e.x0 <= cx && cx <= e.x1 && e.y0 <= cy && cy <= e.y1)) continue;
        const TFaceInDouble& f = facesInDouble_[static_cast<size_t>(e.item)];
        const TPointPx* polygon = polygons_.data() + f.first;
        if (covers && f.narrow) {
            // The face's pixels along this part of the row, the first time one asks.
            const size_t k = static_cast<size_t>(j);
            if (covers->stamp[k] != covers->part) {
                covers->stamp[k] = covers->part;
                covers->cover[k] = PolygonRowCover(polygon, f.count, x - cx + e.x0, y, e.x1 - e.x0 + 1)
                                   << e.x0;
            }
            if (!(covers->cover[k] >> cx & 1)) continue;
        } else if (!(f.narrow ? InPixelPolygon<int64_t>(x, y, polygon, f.count)
                              : InPixelPolygon<__int128>(x, y, polygon, f.count))) {
            continue;
        }
        const double nd = f.nx * Dx + f.ny * Dy + f.nz * Dz;
        const double size = std::fabs(nd);
        // Too slanting a ray (or too small a normal . D to be sure of |nd| >= Eps): undecided.
        if (!(size > 2 * f.slack && size - f.slack >= DoubleEps)) return false;
        const double depth = -f.eyeValue / nd;
        // The relative error of nd, twice over, and the roundings of the plane value,
        // the quotient and the long double quotient.
        const double spread = std::fabs(depth) * (2 * f.slack / (size - f.slack) + 0x1p-50);
        const double lo = depth - spread, hi = depth + spread;
        if (hi <= DoubleEps) continue; // behind the eye
        if (!(lo > DoubleEps)) return false;
        if (lo > high) continue;       // beyond the hit
        if (!(hi < low)) return false; // too near the hit to tell
        low = lo, high = hi;
        nearest = e.item;
        nearestNd = nd;
    }
    return true;
}

TRayHit TRayCaster::CastRay(int32_t x, int32_t y, TRayScratch&) const {
    const int tile = TileOf(x, y);
    if (tile < 0) return TRayHit{background_, 100};
    return CastRayInTile(x, y, static_cast<size_t>(tile));
}

TRayHit TRayCaster::CastRayInTile(int32_t x, int32_t y, size_t t, TRayScratch* covers) const {
    const TRayHit background{background_, 100};
    const int32_t objectsFirst = objectStart_[t], objectsEnd = objectStart_[t + 1];
    if (faceStart_[t] == faceStart_[t + 1] && objectsFirst == objectsEnd) return background;
    int32_t nearest = -1; // position in faces_ of the face hit
    double nd = 0;
    if (!NearestFaceInDouble(x, y, t, nearest, nd, covers)) return CastRayExactly(x, y, t);
    if (objectsFirst == objectsEnd) {
        if (nearest < 0) return background;
        // Brightness in double where the long double one surely truncates alike.
        const TFaceInDouble& f = facesInDouble_[static_cast<size_t>(nearest)];
        const TRayInDouble& column = columnRaysInDouble_[static_cast<size_t>(x - left_)];
        const TRayInDouble& row = rowRaysInDouble_[static_cast<size_t>(y - top_)];
        const double Dx = column.x + row.x, Dy = column.y + row.y, Dz = column.z + row.z;
        const double size = std::fabs(nd);
        const double length = std::sqrt(Dx * Dx + Dy * Dy + Dz * Dz);
        const double value = size * gainInDouble_ / length;
        // The relative errors of nd (as for the depth) and of |D| (D's own error over
        // its length), and a few units in the last place for each operation.
        const double b = value + baseInDouble_;
        const double spread = value * (2 * f.slack / (size - f.slack) + directionSlack_ / length + 0x1p-48) +
                              std::fabs(b) * 0x1p-48;
        const int low = TruncatedBrightness(b - spread), high = TruncatedBrightness(b + spread);
        if (low >= 0 && low == high)
            return TRayHit{faces_[static_cast<size_t>(nearest)].colour, static_cast<int16_t>(low)};
    }
    if (nearest < 0 && objectsFirst == objectsEnd) return background;
    // The face's depth and brightness, and the objects, in long double as ever.
    const TVec3 D = Direction(x - left_, y - top_);
    // Its root is positive exactly when it is.
    const Real DD = Dot(D, D);
    if (!(DD > 0)) return background;
    const Real k = gain_ / sqrtl(DD);
    TRayHit result = background;
    Real best = FarT, value = 0;
    if (nearest >= 0) {
        const TFacePart& f = faces_[static_cast<size_t>(nearest)];
        const Real nd = Dot(f.normal, D);
        best = -f.eyeValue / nd;
        result.colour = f.colour;
        value = fabsl(nd) * k;
    }
    for (int32_t j = objectsFirst; j < objectsEnd; ++j) {
        const TObjectPart& o = objects_[static_cast<size_t>(objectItems_[static_cast<size_t>(j)])];
        Real tObject = 0, v = 0;
        if (!HitObject(o, D, k, tObject, v) || !(tObject > Eps && tObject < best)) continue;
        best = tObject;
        result.colour = o.colour;
        value = v;
    }
    if (best < FarT) {
        // Never past full brightness, whatever the rounding of the angle.
        const Real b = std::clamp<Real>(value + base_, 0, 100);
        result.brightness = static_cast<int16_t>(b);
    }
    return result;
}

TRayHit TRayCaster::CastRayExactly(int32_t x, int32_t y, size_t t) const {
    TRayHit result{background_, 100};
    const TVec3 D = Direction(x - left_, y - top_);
    const Real DD = Dot(D, D);
    if (!(DD > 0)) return result;
    Real best = FarT;
    Real nearestNd = 0;
    int32_t nearest = -1;
    for (int32_t j = faceStart_[t]; j < faceStart_[t + 1]; ++j) {
        const TTileFace& e = tileFaces_[static_cast<size_t>(j)];
        // This face and every later one lie beyond the hit.
        if (e.nearest > best) break;
        const TFacePart& f = faces_[static_cast<size_t>(e.item)];
        if (!(f.xmin <= x && x < f.xmax && f.ymin <= y && y < f.ymax)) continue;
        const TPointPx* polygon = polygons_.data() + f.first;
        if (!(f.narrow ? InPixelPolygon<int64_t>(x, y, polygon, f.count)
                       : InPixelPolygon<__int128>(x, y, polygon, f.count)))
            continue;
        const Real nd = Dot(f.normal, D);
        if (!(fabsl(nd) >= Eps)) continue;
        const Real depth = -f.eyeValue / nd;
        // At equal depth the lower index wins, as when the faces come in index order.
        if (!(depth > Eps && (depth < best || (depth == best && e.item < nearest)))) continue;
        best = depth;
        nearest = e.item;
        nearestNd = nd;
    }
    const Real k = gain_ / sqrtl(DD);
    Real value = 0;
    if (nearest >= 0) {
        result.colour = faces_[static_cast<size_t>(nearest)].colour;
        value = fabsl(nearestNd) * k;
    }
    for (int32_t j = objectStart_[t]; j < objectStart_[t + 1]; ++j) {
        const TObjectPart& o = objects_[static_cast<size_t>(objectItems_[static_cast<size_t>(j)])];
        Real tObject = 0, v = 0;
        if (!HitObject(o, D, k, tObject, v) || !(tObject > Eps && tObject < best)) continue;
        best = tObject;
        result.colour = o.colour;
        value = v;
    }
    if (best < FarT) {
        const Real b = std::clamp<Real>(value + base_, 0, 100);
        result.brightness = static_cast<int16_t>(b);
    }
    return result;
}

TColorRef TRayCaster::PixelColour(TRayHit hit, int column, int row) const {
    const int c = std::clamp<int>(hit.colour, 0, PaletteColorCount - 1);
    const int b = std::clamp<int>(hit.brightness, 0, 100);
    // trunc((1 - b / 100) 10 + Dark) and trunc(channel b / 100) in integers: a factor
    // b x 0.01 in floating point falls just short of the step (100 x 0.01 < 1), and
    // black would then let light through.
    if (monochrome_) return OrderedDither((100 - b) / 10 + RayDarkness[static_cast<size_t>(c)], column, row);
    return shades_[static_cast<size_t>(c * 101 + b)];
}

TColorRef TRayCaster::BackgroundColour() const {
    return PixelColour(TRayHit{background_, 100}, 0, 0);
}

void TRayCaster::FitScratch(TRayScratch& scratch) const {
    if (scratch.stamp.size() >= tileFaces_.size()) return;
    scratch.stamp.assign(tileFaces_.size(), 0);
    scratch.cover.resize(tileFaces_.size());
    scratch.part = 0;
}

void TRayCaster::RenderRow(int row, TColorRef* out, TRayScratch& scratch) const {
    if (row < 0 || row >= height_) return;
    const int32_t y = top_ + row;
    const TColorRef background = BackgroundColour();
    FitScratch(scratch);
    for (int tx = 0; tx < tilesX_; ++tx) {
        const size_t t = static_cast<size_t>(row / RayTileSize * tilesX_ + tx);
        const int first = tx * RayTileSize, end = std::min(first + RayTileSize, width_);
        if (!monochrome_ && faceStart_[t] == faceStart_[t + 1] && objectStart_[t] == objectStart_[t + 1]) {
            std::fill(out + first, out + end, background);
            continue;
        }
        // A new part of a row: every cover worked out before is stale.
        if (++scratch.part == 0) {
            std::fill(scratch.stamp.begin(), scratch.stamp.end(), 0);
            scratch.part = 1;
        }
        for (int column = first; column < end; ++column)
            out[column] = PixelColour(CastRayInTile(left_ + column, y, t, &scratch), column, row);
    }
}

// --- the pool -------------------------------------------------------------------------------------

namespace {

// Faces prepared as one piece of work: a few tens of microseconds.
constexpr int FacesPerPiece = 32;

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

TRayTracePool::TRayTracePool(int threads) {
    Start(threads);
}

TRayTracePool::~TRayTracePool() {
    Stop();
}

void TRayTracePool::SetThreadCount(int threads) {
    Stop();
    Start(threads);
}

void TRayTracePool::Start(int threads) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    quit_ = false;
    scratch_.assign(static_cast<size_t>(threads), TRayScratch{});
    load_.assign(static_cast<size_t>(threads), TRayWorkerLoad{});
    workers_.reserve(static_cast<size_t>(threads - 1));
    for (int w = 1; w < threads; ++w)
        workers_.emplace_back([this, w] { Work(w); });
}

void TRayTracePool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
}

void TRayTracePool::Work(int thread) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || (open_ && generation_ != seen); });
            if (quit_) return;
            seen = generation_;
            joined_.fetch_add(1, std::memory_order_relaxed);
        }
        Share(thread, nullptr);
        if (joined_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.notify_all();
        }
    }
}

void TRayTracePool::Share(int thread, TRayProgress* progress) {
    const TRayCaster& caster = *caster_;
    TRayScratch& scratch = scratch_[static_cast<size_t>(thread)];
    const double cpuAtStart = ThreadCpuMs();
    TRayWorkerLoad& load = load_[static_cast<size_t>(thread)];
    load = {};
    load.startMs = MsBetween(start_, TClock::now());
    // Only the calling thread tells the progress.
    const auto report = [&] {
        if (!progress || stopped_) return;
        const TClock::time_point now = TClock::now();
        if (now < nextReport_) return;
        nextReport_ = now + ProgressInterval;
        if (progress->Progress(firstRow_ + rowsDone_.load(std::memory_order_acquire), caster.Height())) {
            stop_ = true;
            stopped_ = true;
        }
    };
    if (preparing_) {
        // The rays and the faces, in pieces; the thread that finishes the last one bins.
        for (;;) {
            const int job = nextFirstJob_.fetch_add(1, std::memory_order_relaxed);
            if (job >= firstJobs_) break;
            const TClock::time_point jobStart = TClock::now();
            if (job == 0) {
                preparing_->PrepareRays();
            } else {
                const int from = (job - 1) * FacesPerPiece;
                preparing_->PrepareFaces(*ctx_, from, from + FacesPerPiece);
            }
            if (firstJobsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == firstJobs_) {
                const TClock::time_point from = TClock::now();
                preparing_->PrepareBins(*ctx_);
                // Every thread's scratch, here rather than on a thread's first row: one
                // that gets no row in one picture would otherwise allocate in the next.
                for (TRayScratch& each : scratch_)
                    preparing_->FitScratch(each);
                serialMs_ += MsBetween(from, TClock::now());
                binned_.store(true, std::memory_order_release);
                binned_.notify_all();
            }
            load.prepareMs += MsBetween(jobStart, TClock::now());
            report();
        }
        // A wait that sleeps rather than yields: on a shared core a yield may hand the
        // core to another program for a whole time slice.
        binned_.wait(false, std::memory_order_acquire);
    }
    // A thread takes a row of tiles, prepares it and renders the rows of pixels in it,
    // taking them one by one; once no row of tiles is left to take, it helps with the
    // rows the others have not taken yet. Until then no thread waits for another, so
    // that one held up (by the system, by a late wake) holds up nothing but its own rows.
    const uint64_t stamp = generation_;
    const int width = caster.Width();
    const auto rowsOf = [this](int group, int& from, int& end) {
        const int tileRow = groupFirst_ + group;
        from = std::max(firstRow_, tileRow * RayTileSize) - firstRow_;
        end = std::min(firstRow_ + rowCount_, (tileRow + 1) * RayTileSize) - firstRow_;
    };
    const auto renderRows = [&](int group) {
        int from = 0, end = 0;
        rowsOf(group, from, end);
        std::atomic_ref<int32_t> next(groupNext_[static_cast<size_t>(group)]);
        while (!stop_.load(std::memory_order_relaxed)) {
            const int row = from + next.fetch_add(1, std::memory_order_relaxed);
            if (row >= end) break;
            caster.RenderRow(firstRow_ + row, pixels_ + static_cast<size_t>(row) * width, scratch);
            rowDone_[static_cast<size_t>(row)] = 1;
            rowsDone_.fetch_add(1, std::memory_order_release);
            ++load.rows;
            report();
        }
    };
    for (;;) {
        const int group = nextGroup_.fetch_add(1, std::memory_order_relaxed);
        if (group >= groups_) break;
        if (preparing_) {
            // Even after a stop: the caster is left prepared.
            const TClock::time_point from = TClock::now();
            preparing_->PrepareTileRow(group);
            std::atomic_ref<uint64_t> ready(tileRowReady_[static_cast<size_t>(group)]);
            ready.store(stamp, std::memory_order_release);
            ready.notify_all();
            load.prepareMs += MsBetween(from, TClock::now());
            report();
        }
        renderRows(group);
    }
    for (int group = 0; group < groups_ && !stop_.load(std::memory_order_relaxed); ++group) {
        int from = 0, end = 0;
        rowsOf(group, from, end);
        if (from + std::atomic_ref<int32_t>(groupNext_[static_cast<size_t>(group)])
                       .load(std::memory_order_relaxed) >=
            end)
            continue;
        if (preparing_) {
            std::atomic_ref<uint64_t> ready(tileRowReady_[static_cast<size_t>(group)]);
            for (uint64_t seen = ready.load(std::memory_order_acquire); seen != stamp;
                 seen = ready.load(std::memory_order_acquire))
                ready.wait(seen, std::memory_order_acquire);
        }
        renderRows(group);
    }
    load.cpuMs = ThreadCpuMs() - cpuAtStart;
}

bool TRayTracePool::Run(TRayCaster* preparing, const TRayCaster& caster, const TSolidViewContext* ctx,
                        int first, int count, std::vector<TColorRef>& pixels, TRayProgress* progress) {
    const TClock::time_point start = TClock::now();
    serialMs_ = 0;
    double beginMs = 0;
    if (preparing) {
        preparing->BeginPrepare(*ctx);
        beginMs = serialMs_ = MsBetween(start, TClock::now());
    }
    first = std::clamp(first, 0, caster.Height());
    const int rows = std::clamp(count, 0, caster.Height() - first), width = caster.Width();
    pixels.resize(static_cast<size_t>(rows) * width);
    for (TRayWorkerLoad& load : load_)
        load = {};
    if (!preparing && (rows == 0 || width == 0)) return true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        preparing_ = preparing;
        ctx_ = ctx;
        caster_ = &caster;
        pixels_ = pixels.data();
        firstRow_ = first;
        rowCount_ = width > 0 ? rows : 0;
        firstJobs_ = preparing ? 1 + (caster.FaceSlots() + FacesPerPiece - 1) / FacesPerPiece : 0;
        // Preparing, every row of tiles, whether the band reaches it or not.
        groupFirst_ = preparing ? 0 : first / RayTileSize;
        groups_ = preparing       ? caster.TileRows()
                  : rowCount_ > 0 ? (first + rows - 1) / RayTileSize - groupFirst_ + 1
                                  : 0;
        if (tileRowReady_.size() < static_cast<size_t>(groups_))
            tileRowReady_.resize(static_cast<size_t>(groups_));
        if (groupNext_.size() < static_cast<size_t>(groups_)) groupNext_.resize(static_cast<size_t>(groups_));
        std::fill_n(groupNext_.begin(), groups_, 0);
        start_ = start;
        rowDone_.assign(static_cast<size_t>(rows), 0);
        // Here rather than on a thread's first row (see the binning for a shared
        // preparation).
        if (!preparing)
            for (TRayScratch& scratch : scratch_)
                caster.FitScratch(scratch);
        nextFirstJob_ = 0;
        firstJobsDone_ = 0;
        binned_ = false;
        nextGroup_ = 0;
        rowsDone_ = 0;
        stop_ = false;
        stopped_ = false;
        nextReport_ = start + ProgressInterval;
        ++generation_;
        open_ = !workers_.empty();
    }
    if (!workers_.empty()) wake_.notify_all();
    Share(0, progress);
    load_[0].prepareMs += beginMs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    // The others' last rows.
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (joined_.load(std::memory_order_acquire) > 0) {
            if (finished_.wait_for(lock, ProgressInterval,
                                   [this] { return joined_.load(std::memory_order_acquire) == 0; }))
                break;
            if (!progress || stopped_) continue;
            lock.unlock();
            if (progress->Progress(first + rowsDone_.load(std::memory_order_acquire), caster.Height())) {
                stop_ = true;
                stopped_ = true;
            }
            lock.lock();
        }
    }
    if (!stopped_) return true;
    // Rows never started (or cut short by the stop) take the background.
    const TColorRef background = caster.BackgroundColour();
    for (int row = 0; row < rows; ++row)
        if (!rowDone_[static_cast<size_t>(row)])
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * width, width, background);
    return false;
}

} // namespace kv
