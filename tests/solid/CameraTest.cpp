// The camera: projection and its inverse against the mpmath reference over several
// observers and points, the picture plane's own points, the far-away factor, the
// observer tests and the bounded adjustment, the placement of new solids and the
// reprojection of a figure with its face boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/NumberText.h"
#include "kernel/RefTable.h"
#include "solid/model/Camera.h"
#include "solid/model/Faces.h"
#include "support/SolidRig.h"
#include "view/ViewState.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;

namespace {

TCameraState Camera(TVec3 observer, TVec3 centre) {
    TCameraState c;
    c.observer = observer;
    c.viewCentre = centre;
    SetupCamera(c);
    return c;
}

TEST(SolidCamera, AxesAndDistanceAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_camera.tsv", "setup", "solid")) {
        const TCameraState c = Camera(At(r.in, 0), At(r.in, 3));
        SCOPED_TRACE(r.name);
        kvtest::ExpectNear3(c.right, At(r.out, 0), 1e-17L);
        kvtest::ExpectNear3(c.up, At(r.out, 3), 1e-17L);
        EXPECT_NEAR_XL(c.d, r.out.at(6), 1e-17L);
    }
}

TEST(SolidCamera, ProjectionAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_camera.tsv", "project", "solid")) {
        const TCameraState c = Camera(At(r.in, 0), At(r.in, 3));
        const TVec2 q = ProjectPoint(c, At(r.in, 6));
        EXPECT_TRUE(kvtest::Near(q, TVec2(r.out.at(0), r.out.at(1)), 1e-15L)) << r.name;
    }
}

TEST(SolidCamera, PicturePointsBackIntoSpaceAndRoundTrip) {
    for (const auto& r : LoadRefTable("solid_camera.tsv", "inverse", "solid")) {
        const TCameraState c = Camera(At(r.in, 0), At(r.in, 3));
        const Real x = r.in.at(6), y = r.in.at(7);
        const TVec3 X = PicturePointTo3D(c, x, y);
        SCOPED_TRACE(r.name);
        kvtest::ExpectNear3(X, At(r.out, 0), 1e-16L);
        // A point of the picture plane projects to its own coordinates.
        EXPECT_TRUE(kvtest::Near(ProjectPoint(c, X), TVec2(x, y), 1e-14L));
    }
}

TEST(SolidCamera, TheDefaultCameraSeesItsCentreAndLineOfSightAtTheOrigin) {
    const TCameraState c = Camera(DefaultObserver, DefaultViewCentre);
    for (Real s : {0.0L, 0.25L, -3.0L, 0.999L, 7.5L}) {
        const TVec2 q = ProjectPoint(c, c.viewCentre + s * (c.observer - c.viewCentre));
        EXPECT_NEAR(static_cast<double>(q.x), 0, 1e-15) << static_cast<double>(s);
        EXPECT_NEAR(static_cast<double>(q.y), 0, 1e-15) << static_cast<double>(s);
    }
    // Along the picture axes, and straight above the centre: x = 0, y > 0.
    const TVec2 a = ProjectPoint(c, c.viewCentre + 2.5L * c.right);
    const TVec2 b = ProjectPoint(c, c.viewCentre + -1.5L * c.up);
    EXPECT_TRUE(kvtest::Near(a, TVec2(2.5L, 0), 1e-16L));
    EXPECT_TRUE(kvtest::Near(b, TVec2(0, -1.5L), 1e-16L));
    const TVec2 above = ProjectPoint(c, c.viewCentre + TVec3(0, 0, 3));
    EXPECT_NEAR(static_cast<double>(above.x), 0, 1e-15);
    EXPECT_GT(above.y, 0);
    kvtest::ExpectNear3(PicturePointTo3D(c, 0, 0), c.viewCentre, 1e-18L);
}

TEST(SolidCamera, APointInTheObserversPlaneGoesFarAwayWithoutATrap) {
    // Axes that are exact in binary: V = (0, 4, 3), rho = 4, R = (-1, 0, 0).
    const TCameraState c = Camera(TVec3(0, 4, 3), TVec3(0, 0, 0));
    // O + 5 R lies in the plane through the observer parallel to the picture plane.
    const TVec3 p = c.observer + 5 * c.right;
    const TVec2 q = ProjectPoint(c, p);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    EXPECT_EQ(q.x / FarAway, 5 * c.d * c.d);
    TWorldView view;
    int32_t px = 0, py = 0;
    ProjectToPixel(c, view, p, px, py);
    EXPECT_EQ(px, std::numeric_limits<int32_t>::max());
    ProjectToPixel(c, view, c.viewCentre, px, py);
    EXPECT_EQ(px, 250);
    EXPECT_EQ(py, 250);
}

TEST(SolidCamera, ObserverTests) {
    TCameraState c = Camera(DefaultObserver, DefaultViewCentre);
    struct TCase {
        TVec3 observer;
        bool tooClose, tooFar;
    } cases[] = {
        {{1, 1, 500}, true, false},         // half-way point (1, 1, 250.5) over the box
        {{60, 80, 60}, false, false},       // the default
        {{3, 3, 1}, true, false},           // half-way (2, 2, 1): the corner counts
        {{3.0001L, 1, 1}, false, false},    // just beyond in x
        {{60002, 1, 1}, false, true},       // taxicab 60001 from C
        {{60000, 1, 1.5L}, false, false},   // 59999 + 0.5 is not beyond 60000
        {{30001, -29999, 1}, false, false}, // exactly 60000: not beyond
    };
    for (const TCase& k : cases) {
        EXPECT_EQ(ObserverTooClose(c, k.observer), k.tooClose) << static_cast<double>(k.observer.x);
        EXPECT_EQ(ObserverTooFar(c, k.observer), k.tooFar) << static_cast<double>(k.observer.x);
    }
}

TEST(SolidCamera, TheAdjustmentEndsWithAnAcceptableObserverWhateverItStartsFrom) {
    const Real inf = std::numeric_limits<Real>::infinity();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct TCase {
        const char* what;
        TVec3 centre, observer;
    } cases[] = {
        {"acceptable stays", {1, 1, 1}, {60, 80, 60}},
        {"too close doubles", {1, 1, 1}, {1.5L, 1.5L, 1}},
        {"too far halves", {1, 1, 1}, {1e9L, 1e9L, 1}},
        {"too close far from the origin", {1e7L, 1e7L, 1e7L}, {1e7L + 1, 1e7L + 1, 1e7L}},
        {"straight above the box", {1, 1, 1}, {1, 1, 50}},
        {"at the centre", {1, 1, 1}, {1, 1, 1}},
        {"infinite", {1, 1, 1}, {inf, 2, 3}},
        {"not a number", {1, 1, 1}, {nan, 2, 3}},
        {"far beyond the range of doubling", {1, 1, 1}, {1e4000L, 1e4000L, 0}},
    };
    for (const TCase& k : cases) {
        TCameraState c;
        c.viewCentre = k.centre;
        c.sceneMin = k.centre - TVec3(1, 1, 1);
        c.sceneMax = k.centre + TVec3(1, 1, 1);
        c.observer = k.observer;
        const TVec3 o = AdjustObserver(c);
        EXPECT_TRUE(ObserverAcceptable(c, o)) << k.what;
        if (ObserverAcceptable(c, k.observer)) {
            EXPECT_EQ(o, k.observer) << k.what;
        }
        c.observer = o;
        SetupCamera(c);
        const TVec2 q = ProjectPoint(c, k.centre + TVec3(0.5L, 0.25L, 0));
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << k.what;
    }
    // Doubling keeps the direction: the observer moves away along O - C.
    TCameraState c;
    c.observer = TVec3(1.5L, 1.5L, 1);
    const TVec3 o = AdjustObserver(c);
    const TVec3 v = o - c.viewCentre;
    EXPECT_NEAR(static_cast<double>(v.x), static_cast<double>(v.y), 1e-15);
    EXPECT_NEAR(static_cast<double>(v.z), 0, 1e-15);
    // A box of no size (which the scene box never is): the fallback uses a unit
    // diagonal and is at least a finite observer off the vertical.
    TCameraState flat;
    flat.sceneMin = flat.sceneMax = flat.viewCentre;
    flat.observer = flat.viewCentre;
    const TVec3 f = AdjustObserver(flat);
    kvtest::ExpectNear3(f - flat.viewCentre, TVec3(sqrtl(3), sqrtl(3), sqrtl(3)), 1e-18L);
}

TEST(SolidCamera, NewSolidsGoBesideTheSceneOnTheObserversSide) {
    TCameraState c;
    struct TCase {
        TVec3 observer;
        bool empty;
        TVec3 want;
    } cases[] = {
        {{60, 80, 60}, true, {0, 0, 0}},       {{60, 80, 60}, false, {2, 2, 0.5L}},
        {{-60, 80, 60}, false, {-1, 2, 0.5L}}, {{60, -80, 60}, false, {2, -1, 0.5L}},
        {{0, 0, 60}, false, {-1, -1, 0.5L}},
    };
    for (const TCase& k : cases) {
        c.observer = k.observer;
        EXPECT_EQ(PlaceNewSolid(c, k.empty, TVec3(0, 0, 0), TVec3(1, 1, 1)), k.want)
            << static_cast<double>(k.observer.x) << " " << static_cast<double>(k.observer.y);
    }
}

TEST(SolidCamera, ReprojectionFillsPixelsAndTheTrueExtremesOfFaceBoxes) {
    kvtest::TSolidRig rig;
    kvtest::AddPrism(rig, 4, 1, 2);
    SetupCamera(rig.model.camera);
    // A face far off to the right of the picture, off the drawing area.
    const TCameraState& cam = rig.model.camera;
    const TVec3 far = cam.viewCentre + 1000 * cam.right;
    const int16_t a = rig.Point(far.x, far.y, far.z);
    const TVec3 b3 = far + cam.right, d3 = far + cam.up;
    const int16_t b = rig.Point(b3.x, b3.y, b3.z), d = rig.Point(d3.x, d3.y, d3.z);
    const int16_t off = rig.Face({a, b, d});
    TWorldView view;
    ProjectPoints(rig.model, view, -1);
    const TFigureModel& m = rig.Fig();
    for (int i = 0; i <= m.LastPoint(); ++i) {
        const TVec2 q = ProjectPoint(rig.model.camera, m.points3[i]);
        EXPECT_EQ(m.points[i].x, q.x);
        EXPECT_EQ(m.screenX[i], RoundToInt(view.WorldToPixelX(q.x)));
        EXPECT_EQ(m.screenY[i], RoundToInt(view.WorldToPixelY(q.y)));
    }
    for (int f = 0; f <= m.LastFace(); ++f) {
        const TFaceBox& box = rig.model.faceBoxes[f];
        int32_t xmin = INT32_MAX, ymin = INT32_MAX, xmax = INT32_MIN, ymax = INT32_MIN;
        for (int k = 0; k < m.faces[f].count; ++k) {
            const int16_t v = m.faces[f].vertices[k];
            xmin = std::min(xmin, m.screenX[v]), xmax = std::max(xmax, m.screenX[v]);
            ymin = std::min(ymin, m.screenY[v]), ymax = std::max(ymax, m.screenY[v]);
        }
        EXPECT_EQ(box.xmin, xmin) << f;
        EXPECT_EQ(box.ymax, ymax) << f;
        EXPECT_TRUE(HasNormal(rig.model.facePlanes[f])) << f;
    }
    const TFaceBox& box = rig.model.faceBoxes[off];
    // 1000 units right of the centre at 50 pixels a unit: its true pixels, far
    // beyond the 500-pixel area.
    EXPECT_GT(box.xmin, 50000);
    EXPECT_GT(box.xmax, box.xmin);
}

} // namespace
