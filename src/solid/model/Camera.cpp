#include "solid/model/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernel/NumberText.h"
#include "solid/model/Faces.h"
#include "solid/model/SpaceInline.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Each way, the observer's distance from the view centre changes by at most 2^64.
constexpr int ObserverAdjustSteps = 64;
constexpr Real TooFarFactor = 10000;

bool Finite(TVec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void SetupCamera(TCameraState& c) {
    const TVec3 V = c.observer - c.viewCentre;
    c.view = V;
    c.rho2 = V.x * V.x + V.y * V.y;
    c.d = sqrtl(c.rho2 + V.z * V.z);
    c.rho = sqrtl(c.rho2);
    if (c.rho > 0 && c.d > 0) {
        c.k1 = c.d * c.d / c.rho;
        c.k2 = c.d / c.rho;
        c.k3 = 1 / (c.d * c.rho);
        c.right = TVec3(-V.y / c.rho, V.x / c.rho, 0);
    } else {
        // Straight above or below the view centre (or at it): no horizontal
        // direction is singled out; x stays the right axis so nothing divides by 0.
        c.k1 = c.k2 = c.k3 = 0;
        c.right = TVec3(1, 0, 0);
    }
    c.up = Vec3Cross(V, c.right);
    if (!Vec3Normalize(c.up)) c.up = TVec3(0, 0, 1);
}

TVec2 ProjectPoint(const TCameraState& c, TVec3 p) {
    // Q = O - (d^2 / t) W meets the picture plane; R and U are across V, so
    // (Q - C) . R = -(d^2 / t) W . R and likewise for U.
    const TVec3 W = c.observer - p;
    const Real t = space::Dot(W, c.view);
    const Real s = fabsl(t) < Eps ? FarAway : 1 / t;
    const Real k = -c.d * c.d * s;
    return TVec2(k * space::Dot(W, c.right), k * space::Dot(W, c.up));
}

TVec2 ProjectToPixel(const TCameraState& camera, const TWorldView& view, TVec3 p, int32_t& px, int32_t& py) {
    const TVec2 q = ProjectPoint(camera, p);
    px = RoundToInt(view.WorldToPixelX(q.x));
    py = RoundToInt(view.WorldToPixelY(q.y));
    return q;
}

TVec3 PicturePointTo3D(const TCameraState& c, Real x, Real y) {
    return c.viewCentre + x * c.right + y * c.up;
}

void ProjectPoints(TSolidModel& model, const TWorldView& view, int p) {
    TFigureModel& m = *model.figure;
    const TCameraState& camera = model.camera;
    if (!m.points3.empty()) {
        const int first = p < 0 ? 0 : p;
        const int last = p < 0 ? m.LastPoint() : std::min(p, MaxPoints - 1);
        // The world view's own conversion, spelled out here so that a reprojection of
        // the whole figure makes no call per point for it.
        const TViewState& st = view.State();
        const TViewArea& a = view.Area();
        for (int i = first; i <= last; ++i) {
            const TVec2 q = ProjectPoint(camera, m.points3[i]);
            m.points[i] = q;
            m.screenX[i] = RoundToInt((q.x - st.xmin) * st.pixelsPerUnitX + a.left);
            m.screenY[i] = RoundToInt((st.ymax - q.y) * st.pixelsPerUnitY + a.top);
        }
    }
    const TViewArea& area = view.Area();
    for (int f = 0; f <= m.LastFace() && f < model.faceBoxes.size(); ++f) {
        const TFaceRec& face = m.faces[f];
        // The true extremes of the vertices' pixels, also off the drawing area; a face
        // without vertices gets the empty box (the area's size down to 0).
        TFaceBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        bool any = false;
        const int n = std::clamp<int>(face.count, 0, MaxFaceVertices);
        for (int k = 0; k < n; ++k) {
            const int16_t v = face.vertices[k];
            if (v < 0 || v >= MaxPoints) continue;
            any = true;
            box.xmin = std::min(box.xmin, m.screenX[v]);
            box.ymin = std::min(box.ymin, m.screenY[v]);
            box.xmax = std::max(box.xmax, m.screenX[v]);
            box.ymax = std::max(box.ymax, m.screenY[v]);
        }
        model.faceBoxes[f] = any ? box : TFaceBox{area.width, area.height, 0, 0};
    }
    UpdateFacePlanesOfPoint(model, p);
}

bool ObserverTooClose(const TCameraState& c, TVec3 observer) {
    const TVec3 h = c.viewCentre + static_cast<Real>(0.5) * (observer - c.viewCentre);
    return c.sceneMin.x <= h.x && h.x <= c.sceneMax.x && c.sceneMin.y <= h.y && h.y <= c.sceneMax.y;
}

bool ObserverTooFar(const TCameraState& c, TVec3 observer) {
    return Vec3TaxicabDistance(observer, c.viewCentre) >
           TooFarFactor * Vec3TaxicabDistance(c.sceneMax, c.sceneMin);
}

bool ObserverAcceptable(const TCameraState& c, TVec3 observer) {
    if (!Finite(observer) || ObserverTooClose(c, observer) || ObserverTooFar(c, observer)) return false;
    const TVec3 v = observer - c.viewCentre;
    const Real rho = sqrtl(v.x * v.x + v.y * v.y);
    const Real d = sqrtl(Vec3Dot(v, v));
    return d > 0 && rho > EpsFine * d;
}

TVec3 AdjustObserver(const TCameraState& c) {
    if (ObserverAcceptable(c, c.observer)) return c.observer;
    TVec3 v = c.observer - c.viewCentre;
    if (Finite(v)) {
        for (int k = 0; k < ObserverAdjustSteps && ObserverTooFar(c, c.viewCentre + v); ++k)
            v = static_cast<Real>(0.5) * v;
        for (int k = 0; k < ObserverAdjustSteps && ObserverTooClose(c, c.viewCentre + v); ++k)
            v = static_cast<Real>(2) * v;
        if (ObserverAcceptable(c, c.viewCentre + v)) return c.viewCentre + v;
    }
    Real diagonal = Vec3Distance(c.sceneMin, c.sceneMax);
    if (!(diagonal > 0) || !std::isfinite(diagonal)) diagonal = 1;
    const Real k = 3 * diagonal / sqrtl(3);
    return c.viewCentre + TVec3(k, k, k);
}

TVec3 PlaceNewSolid(const TCameraState& c, bool figureEmpty, TVec3 lo, TVec3 hi) {
    if (figureEmpty) return {};
    const TVec3& m = c.sceneMin;
    const TVec3& M = c.sceneMax;
    return TVec3(c.observer.x > 0 ? M.x - lo.x : m.x - hi.x, c.observer.y > 0 ? M.y - lo.y : m.y - hi.y,
                 c.viewCentre.z - (lo.z + hi.z) / 2);
}

} // namespace kv
