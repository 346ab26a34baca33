// The view of the scene against the mpmath reference (tools/ref_solidview.py):
// projections with points near the eye's plane, the picture point in space, segments
// cut at the near plane, the 2-D view fitted to the scene box and the bisection of
// the axis lengths; and the scene box, the observer correction and the fitting on a
// window.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel/RefTable.h"
#include "solid/model/Camera.h"
#include "solidview/model/SceneFit.h"
#include "solidview/paint/Axes.h"
#include "solidview/paint/Visibility.h"
#include "support/SolidViewTestWin.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;

namespace {

TCameraState ViewCamera(TVec3 observer, TVec3 centre) {
    TCameraState c;
    c.observer = observer;
    c.viewCentre = centre;
    SetupCamera(c);
    return c;
}

TEST(SolidViewReference, ProjectionsIncludingPointsNearTheEye) {
    for (const auto& r : LoadRefTable("solidview.tsv", "project", "solidview")) {
        const TCameraState c = ViewCamera(At(r.in, 0), At(r.in, 3));
        const TVec2 q = ProjectPoint(c, At(r.in, 6));
        EXPECT_TRUE(kvtest::Near(q.x, r.out.at(0), 1e-15L)) << r.name;
        EXPECT_TRUE(kvtest::Near(q.y, r.out.at(1), 1e-15L)) << r.name;
    }
}

TEST(SolidViewReference, PicturePointsRoundTrip) {
    for (const auto& r : LoadRefTable("solidview.tsv", "inverse", "solidview")) {
        const TCameraState c = ViewCamera(At(r.in, 0), At(r.in, 3));
        const Real x = r.in.at(6), y = r.in.at(7);
        const TVec3 p = PicturePointTo3D(c, x, y);
        SCOPED_TRACE(r.name);
        kvtest::ExpectNear3(p, At(r.out, 0), 1e-15L);
        EXPECT_TRUE(kvtest::Near(ProjectPoint(c, p), TVec2(x, y), 1e-15L));
    }
}

TEST(SolidViewReference, SegmentsAreCutAtTheNearPlane) {
    for (const auto& r : LoadRefTable("solidview.tsv", "near", "solidview")) {
        const TCameraState c = ViewCamera(At(r.in, 0), At(r.in, 3));
        TVec3 a = At(r.in, 6), b = At(r.in, 9);
        const bool kept = ClipToNearPlane(c, a, b);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(kept, r.out.at(0) != 0);
        // The drawing skips a second clip of a segment reported whole: that report
        // holds exactly where nothing was cut, and the ends come back as they went in.
        TVec3 a2 = At(r.in, 6), b2 = At(r.in, 9);
        bool whole = false;
        EXPECT_EQ(ClipToNearPlane(c, a2, b2, whole), kept);
        const bool untouched = kept && At(r.out, 1) == At(r.in, 6) && At(r.out, 4) == At(r.in, 9);
        EXPECT_EQ(whole, untouched);
        if (whole) EXPECT_TRUE(a2 == At(r.in, 6) && b2 == At(r.in, 9));
        if (!kept) continue;
        kvtest::ExpectNear3(a, At(r.out, 1), 1e-15L);
        kvtest::ExpectNear3(b, At(r.out, 4), 1e-15L);
        // What is kept projects to finite points, however close to the eye.
        EXPECT_TRUE(kvtest::Finite(ProjectPoint(c, a)) && kvtest::Finite(ProjectPoint(c, b)));
    }
}

TEST(SolidViewReference, TheFittedViewHoldsTheEightCornersWithItsMargin) {
    for (const auto& r : LoadRefTable("solidview.tsv", "fit", "solidview")) {
        TCameraState c = ViewCamera(At(r.in, 0), At(r.in, 3));
        c.sceneMin = At(r.in, 6);
        c.sceneMax = At(r.in, 9);
        const TSceneFit fit = FitSceneToPicture(c);
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(kvtest::Near(fit.centre, TVec2(r.out.at(0), r.out.at(1)), 1e-15L));
        EXPECT_TRUE(kvtest::Near(fit.halfWidth, r.out.at(2), 1e-15L));
        EXPECT_TRUE(kvtest::Near(fit.halfHeight, r.out.at(3), 1e-15L));
        // Every corner lies within 1/1.1 of the half-sizes from the centre.
        for (int k = 0; k < 8; ++k) {
            const TVec3 p(k & 1 ? c.sceneMax.x : c.sceneMin.x, k & 2 ? c.sceneMax.y : c.sceneMin.y,
                          k & 4 ? c.sceneMax.z : c.sceneMin.z);
            const TVec2 q = ProjectPoint(c, p);
            EXPECT_LE(fabsl(q.x - fit.centre.x), fit.halfWidth / 1.1L) << k;
            EXPECT_LE(fabsl(q.y - fit.centre.y), fit.halfHeight / 1.1L) << k;
        }
    }
}

TEST(SolidViewReference, AxisLengthsLieWithinTheBisectionBounds) {
    for (const auto& r : LoadRefTable("solidview.tsv", "axes", "solidview")) {
        const TCameraState c = ViewCamera(At(r.in, 0), At(r.in, 3));
        TWorldView view;
        const Real xmin = r.in.at(6), xmax = r.in.at(7), ymin = r.in.at(8), ymax = r.in.at(9);
        ASSERT_EQ(view.SetViewCentreHalf((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2,
                                         (ymax - ymin) / 2, true),
                  0);
        const TVec3 lengths = ComputeAxisLengths(c, view);
        const Real got[3] = {lengths.x, lengths.y, lengths.z};
        const Real L = r.out.at(3);
        // 16 halvings of [0.5, L] leave the last inside length at most this short.
        const Real bound = (L - 0.5L) / 65536;
        for (int a = 0; a < 3; ++a) {
            const Real exit = r.out.at(static_cast<size_t>(a));
            const Real inside = got[a] / 0.9L;
            SCOPED_TRACE(r.name + " axis " + std::to_string(a));
            EXPECT_LE(inside, exit * (1 + 1e-15L));
            EXPECT_GE(inside, (exit - bound) * (1 - 1e-15L));
        }
    }
}

// --- the scene box and the observer on a window ------------------------------------------------

TEST(SolidViewScene, OnePointGivesHalfAUnitAboutItAndTheOriginPadded) {
    kvtest::TSolidViewTestWin w;
    w.PointXYZ("0", "0", "0");
    w.ComputeSceneBox();
    const TCameraState& c = w.Camera();
    kvtest::ExpectNear3(c.sceneMin, TVec3(-0.255L, -0.255L, -0.255L), 1e-17L);
    kvtest::ExpectNear3(c.sceneMax, TVec3(0.255L, 0.255L, 0.255L), 1e-17L);
    EXPECT_TRUE(kvtest::Near(w.SolidModel().sceneTolerance, 1e-4L * sqrtl(0.75L), 1e-15L));
    // The figure's same-point tolerance is the scene's fine tolerance.
    EXPECT_TRUE(kvtest::Near(w.Figure().samePointTolerance, 1e-8L * sqrtl(0.75L), 1e-15L));
}

TEST(SolidViewScene, ACurvedObjectWidensTheBoxByItsExtent) {
    kvtest::TSolidViewTestWin w;
    w.Cylinder({0, 0, 0}, 1, 4);
    UpdateSurfaceFrames(w.Figure());
    w.ComputeSceneBox();
    const TCameraState& c = w.Camera();
    const TVec3 pad(0.02L, 0.02L, 0.04L);
    kvtest::ExpectNear3(c.sceneMin, TVec3(-1, -1, 0) - pad, 1e-17L);
    kvtest::ExpectNear3(c.sceneMax, TVec3(1, 1, 4) + pad, 1e-17L);
}

TEST(SolidViewScene, TheObserverCorrectionEndsFiniteForTheHangingCases) {
    const Real inf = std::numeric_limits<Real>::infinity();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct Case {
        const char* name;
        TVec3 far;      // a figure point
        TVec3 observer; // the observer before the correction
    };
    const Case cases[] = {
        {"far from the origin", TVec3(1e30L, -1e30L, 1e30L), DefaultObserver},
        {"on the vertical over the box", TVec3(2, 2, 2), TVec3(1, 1, 60)},
        {"infinite observer", TVec3(1, 1, 1), TVec3(inf, 0, 0)},
        {"observer not a number", TVec3(1, 1, 1), TVec3(nan, 1, 1)},
    };
    for (const Case& k : cases) {
        kvtest::TSolidViewTestWin w;
        w.Point(0, 0, 0);
        w.Point(k.far.x, k.far.y, k.far.z);
        w.Camera().observer = k.observer;
        w.ComputeSceneBox();
        const TVec3 o = w.Camera().observer;
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(kvtest::Finite(o));
        EXPECT_TRUE(ObserverAcceptable(w.Camera(), o));
    }
}

TEST(SolidViewScene, FittingShowsTheWholeBoxAndTheSphericalVariantKeepsItsView) {
    kvtest::TSolidViewTestWin w;
    w.Box({-3, 0, 0}, {5, 2, 1});
    w.FitViewToFigure(true);
    const TCameraState& c = w.Camera();
    for (int k = 0; k < 8; ++k) {
        const TVec3 p(k & 1 ? c.sceneMax.x : c.sceneMin.x, k & 2 ? c.sceneMax.y : c.sceneMin.y,
                      k & 4 ? c.sceneMax.z : c.sceneMin.z);
        EXPECT_TRUE(w.IsInView(ProjectPoint(c, p))) << k;
    }
    kvtest::TSolidViewTestWin sphere(true);
    sphere.Point(40, 40, 40);
    const TViewState before = sphere.ViewState();
    sphere.FitViewToFigure(true);
    EXPECT_EQ(sphere.ViewState().halfWidth, before.halfWidth);
    EXPECT_EQ(sphere.ViewState().centre.x, before.centre.x);
}

} // namespace
