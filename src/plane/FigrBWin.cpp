/*
 * Keeps the point tolerances in step with the zoom and works out the view box that frames the
 * figure. SyncView turns the view's x scale into a same-point tolerance, stored in the figure
 * model, and a near-point tolerance, stored in the window. FitPlaneView gathers the bounds of
 * points and circles, taking Euclidean radii from CircleRadius, and hands the box to SetViewBox.
 */
#include "plane/FigrBWin.h"

#include <cmath>
#include <utility>

namespace kv {

TFigrBWin::TFigrBWin(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrAWin(owner, std::move(title), hyperbolic) {}

TFigrBWin::~TFigrBWin() = default;

Real TFigrBWin::CircleRadius(int i) const {
    const TFigureModel& f = Figure();
    if (!f.IsCircleIndex(i)) return 0;
    const TCircleRec& c = f.circles[i];
    // The count is tested before points[0] is read, so a circle without listed points gives 0.
    if (c.count < 1 || !f.IsPointIndex(c.centre) || !f.IsPointIndex(c.points[0])) return 0;
    const TVec2 d = f.points[c.points[0]] - f.points[c.centre];
    const Real q = d.x * d.x + d.y * d.y;
    return q < Eps ? 0 : sqrtl(q);
}

void TFigrBWin::SyncView() {
    TFigrAWin::SyncView();
    const Real pixel = ViewState().unitsPerPixelX;
    Figure().samePointTolerance = SamePointToleranceOf(pixel);
    // At 0.02 units per pixel this gives 0.0002; zooming in makes it smaller.
    nearPointTolerance_ = pixel * NearPointPixels;
}

void TFigrBWin::FitPlaneView(bool extend) {
    if (IsHyperbolic() && !IsHalfPlane()) {
        InvalidateBuffer(1);
        Invalidate();
        return;
    }
    const TViewState& v = ViewState();
    TVec2 lo{FarAway, FarAway}, hi{-FarAway, -FarAway};
    if (extend) {
        lo = {v.xmin, v.ymin};
        hi = {v.xmax, v.ymax};
    }
    const TFigureModel& f = Figure();
    bool widened = false;
    // The call stands left of || so that it still runs, and extends the box, once widened is true.
    for (int i = 0; i <= f.LastPoint(); ++i)
        if (f.defined[i]) widened = Vec2ExtendBounds(&lo, f.points[i], &hi) != 0 || widened;
    for (int i = 0; i <= f.LastCircle(); ++i) {
        const TCircleRec& c = f.circles[i];
        if (!c.shown || c.count < 1 || !f.IsPointIndex(c.centre) || !f.IsPointIndex(c.points[0])) continue;
        TVec2 centre = f.points[c.centre];
        Real r = 0;
        if (IsHyperbolic()) {
            // The half-plane shows a hyperbolic circle as its Euclidean image.
            const TVec2 through = f.points[c.points[0]];
            TVec2 m;
            HypCircleToModel(centre, through, m);
            centre = m;
            r = Vec2Distance(&m, &through);
        } else {
            r = CircleRadius(i);
        }
        const TVec2 sides[4] = {{centre.x + r, centre.y},
                                {centre.x - r, centre.y},
                                {centre.x, centre.y + r},
                                {centre.x, centre.y - r}};
        for (TVec2 s : sides)
            widened = Vec2ExtendBounds(&lo, s, &hi) != 0 || widened;
    }
    TVec2 centre, half;
    if (extend) {
        centre = Vec2Midpoint(&lo, &hi);
        // The factor multiplies the full width: a box 10 wide gives a half width of 6 if it was
        // widened, and 5, the same box, if not.
        half = (hi - lo) * (widened ? FitGrowFactor : FitKeepFactor);
    } else {
        // An empty box (nothing defined) has its midpoint at the origin.
        const TVec2 c = Vec2Midpoint(&lo, &hi);
        // The margins keep a single point from giving a view of no size: its box becomes 0.2 wide
        // and the half width 0.13.
        const TVec2 margins[4] = {{c.x + FitFreshMargin, c.y},
                                  {c.x - FitFreshMargin, c.y},
                                  {c.x, c.y + FitFreshMargin},
                                  {c.x, c.y - FitFreshMargin}};
        for (TVec2 m : margins)
            Vec2ExtendBounds(&lo, m, &hi);
        centre = Vec2Midpoint(&lo, &hi);
        half = (hi - lo) * FitFreshFactor;
    }
    SetViewBox(centre.x, centre.y, half.x, half.y, false);
}

} // namespace kv
