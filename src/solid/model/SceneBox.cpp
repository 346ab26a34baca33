#include "solid/model/SceneBox.h"

#include <algorithm>
#include <cmath>

#include "solid/model/Camera.h"

namespace kv {

namespace {

constexpr Real NearlyAPoint = static_cast<Real>(0.0001); // taxicab extent
constexpr Real PointBoxMargin = static_cast<Real>(0.25);
constexpr Real SceneToleranceFactor = static_cast<Real>(0.0001);
constexpr Real FineToleranceFactor = static_cast<Real>(0.0001);
constexpr Real BoxPadding = static_cast<Real>(0.01);
constexpr Real FlatObjectDepth = static_cast<Real>(0.001);

// A place the box can hold: a number, nearer than the far-away mark the bounds start
// from (a damaged document's 1e4000 would make the box, the tolerance and the
// observer overflow).
bool IsFinite(TVec3 v) {
    const auto near = [](Real c) { return std::isfinite(c) && std::fabs(c) < FarAway; };
    return near(v.x) && near(v.y) && near(v.z);
}

} // namespace

void ExtendBoxBySurface(const TFigureModel& model, int i, TVec3& lo, TVec3& hi) {
    if (!model.IsSurfaceIndex(i) || model.points3.empty()) return;
    const TSurfaceRec& s = model.surfaces[i];
    int16_t first = -1;
    for (int16_t p : s.points)
        if (model.IsPointIndex(p)) {
            first = p;
            break;
        }
    if (first < 0) return;
    const TVec3 p = model.points3[first];
    const TVec3 q = model.IsPointIndex(s.points[1]) ? model.points3[s.points[1]] : p;
    const Real r1 = s.params[0], r2 = s.params[1], h = s.params[2];
    TVec3 u = s.frame[0], v = s.frame[1], w = s.frame[2], centre = p;
    if (s.kind >= 0 && s.kind <= 2) {
        centre = Vec3Midpoint(p, q);
        w = (h / 2) * w;
        const Real r = std::max(r1, r2);
        u = r * u;
        v = r * v;
    } else if (s.kind >= 3 && s.kind <= 5) {
        // The part of the sphere beyond the plane at parameter r2 of the axis from the
        // centre to the pole: from that plane (r2 r1 along the unit axis) to the pole.
        u = r1 * u;
        v = r1 * v;
        centre = Vec3Midpoint(q, p + (r2 * r1) * w);
        w = (r1 * (1 - r2) / 2) * w;
    } else {
        Vec3SetLength(w, FlatObjectDepth);
    }
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) {
                const TVec3 corner = centre + static_cast<Real>(1 - 2 * a) * u +
                                     static_cast<Real>(1 - 2 * b) * v + static_cast<Real>(1 - 2 * c) * w;
                if (IsFinite(corner)) Vec3ExtendBounds(lo, corner, hi);
            }
}

namespace {

// The unpadded box ComputeSceneBox describes.
void SceneBounds(const TSolidModel& model, TVec3& lo, TVec3& hi) {
    const TFigureModel& m = *model.figure;
    lo = TVec3(FarAway, FarAway, FarAway);
    hi = TVec3(-FarAway, -FarAway, -FarAway);
    if (!m.points3.empty())
        for (int i = 0; i <= m.LastPoint(); ++i)
            if (m.defined[i] && IsFinite(m.points3[i])) Vec3ExtendBounds(lo, m.points3[i], hi);
    for (int i = 0; i <= m.LastSurface(); ++i)
        if (m.surfaces[i].inUse) ExtendBoxBySurface(m, i, lo, hi);
    if (model.options.fixedAxisLengths) {
        const TVec3 a = model.options.axisLengths;
        Vec3ExtendBounds(lo, TVec3(a.x, 0, 0), hi);
        Vec3ExtendBounds(lo, TVec3(0, a.y, 0), hi);
        Vec3ExtendBounds(lo, TVec3(0, 0, a.z), hi);
    }
    // Nothing widened it: an empty figure has the box of a point at the origin.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) lo = hi = TVec3();
    if (Vec3TaxicabDistance(lo, hi) < NearlyAPoint) {
        const TVec3 margin(PointBoxMargin, PointBoxMargin, PointBoxMargin);
        lo = lo - margin;
        hi = hi + margin;
        Vec3ExtendBounds(lo, TVec3(), hi);
    }
}

} // namespace

Real SceneToleranceOf(const TSolidModel& model) {
    TVec3 lo, hi;
    SceneBounds(model, lo, hi);
    return SceneToleranceFactor * Vec3Distance(lo, hi);
}

namespace {

// The camera's box and view centre for the box (lo, hi), and its observer moved to see it.
void FitCameraToBox(TCameraState& camera, TVec3 lo, TVec3 hi) {
    camera.viewCentre = Vec3Midpoint(lo, hi);
    const TVec3 pad = BoxPadding * (hi - lo);
    camera.sceneMax = hi + pad;
    camera.sceneMin = lo - pad;
    camera.observer = AdjustObserver(camera);
}

} // namespace

void ComputeSceneBox(TSolidModel& model) {
    TVec3 lo, hi;
    SceneBounds(model, lo, hi);
    model.sceneTolerance = SceneToleranceFactor * Vec3Distance(lo, hi);
    model.figure->samePointTolerance = FineToleranceFactor * model.sceneTolerance;
    FitCameraToBox(model.camera, lo, hi);
}

TVec3 SceneObserverOf(const TSolidModel& model) {
    TVec3 lo, hi;
    SceneBounds(model, lo, hi);
    TCameraState camera = model.camera;
    FitCameraToBox(camera, lo, hi);
    // A scene no observer sees (a damaged file's) keeps the model's own.
    return ObserverAcceptable(camera, camera.observer) ? camera.observer : model.camera.observer;
}

} // namespace kv
