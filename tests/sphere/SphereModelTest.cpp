// The spherical document as a value: a new window's view, what a blank document
// keeps, and the camera's guard on the observer.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "solid/model/Camera.h"
#include "sphere/model/SphereModel.h"

using namespace kv;

namespace {

double SphereModelD(Real x) {
    return static_cast<double>(x);
}

TEST(SphereDocument, NewWindowLooksAtTheUnitSphereFromTheDefaultObserver) {
    const TSphereModel m;
    EXPECT_TRUE(m.figure->IsSpherical());
    EXPECT_EQ(m.camera.observer, (TVec3{6, 8, 5}));
    EXPECT_EQ(m.camera.viewCentre, (TVec3{0, 0, 0}));
    EXPECT_EQ(m.camera.sceneMin, (TVec3{-0.7L, -0.7L, -0.7L}));
    EXPECT_EQ(m.camera.sceneMax, (TVec3{0.7L, 0.7L, 0.7L}));
    EXPECT_NEAR(SphereModelD(m.sceneTolerance), 2e-4, 1e-20);
    EXPECT_NEAR(SphereModelD(m.figure->samePointTolerance), 2e-8, 1e-21);
    EXPECT_NEAR(SphereModelD(m.hitTolerance), 0.05, 1e-18);
    EXPECT_EQ(m.rotationCentre, (TVec3{0, 0, 0}));
    EXPECT_TRUE(m.options.fixedAxisLengths);
    EXPECT_EQ(m.options.axisLengths, (TVec3{1.35L, 1.35L, 1.35L}));
    // The camera and the limb are set up: |O| = sqrt 125.
    EXPECT_NEAR(SphereModelD(m.camera.d), std::sqrt(125.0), 1e-14);
    EXPECT_NEAR(SphereModelD(sqrtl(Vec3Dot(m.limb.centre, m.limb.centre))), 1 / std::sqrt(125.0), 1e-16);
}

TEST(SphereDocument, BlankKeepsTheWindowOptionsAndStartsTheView) {
    TSphereModel m;
    m.view.mode = SolidModeDotted;
    m.options.assumeConvex = false;
    m.camera.observer = TVec3{0, 3, 4};
    m.rotationCentre = TVec3{0, 0, 1};
    m.figure->AddPoint3D(0, 0, 1, -1, -1);
    const std::unique_ptr<TDocumentModel> blank = m.Blank();
    const auto* s = dynamic_cast<const TSphereModel*>(blank.get());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->figure->IsSpherical());
    EXPECT_EQ(s->figure->LastPoint(), -1);
    EXPECT_EQ(s->view.mode, SolidModeDotted);
    EXPECT_FALSE(s->options.assumeConvex);
    EXPECT_EQ(s->camera.observer, DefaultSphereObserver);
    EXPECT_EQ(s->rotationCentre, (TVec3{0, 0, 0}));
}

// An observer at the centre, inside the sphere, on it or not a number never reaches
// the camera's arithmetic: the default observer takes its place.
TEST(SphereDocument, CameraReplacesAnObserverItCannotUse) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const TVec3 bad[] = {{0, 0, 0}, {0, 0, 0.5L}, {0.6L, 0.8L, 0}, {nan, 1, 1}};
    for (TVec3 o : bad) {
        TSphereModel m;
        m.camera.observer = o;
        SetupSphereCamera(m);
        EXPECT_EQ(m.camera.observer, DefaultSphereObserver);
        EXPECT_NEAR(SphereModelD(m.camera.d), std::sqrt(125.0), 1e-14);
        EXPECT_TRUE(std::isfinite(m.limb.point.x) && std::isfinite(m.limb.point.y) &&
                    std::isfinite(m.limb.point.z));
    }
    TSphereModel m;
    m.camera.observer = TVec3{0, 3, 4};
    SetupSphereCamera(m);
    EXPECT_EQ(m.camera.observer, (TVec3{0, 3, 4}));
    EXPECT_NEAR(SphereModelD(m.camera.d), 5, 1e-16);
    EXPECT_NEAR(SphereModelD(Vec3Dot(m.camera.observer, m.limb.point)), 1, 1e-15);
}

} // namespace
