// The solid document as a value: a blank model for reading keeps the window's options
// and starts the camera afresh; the tables have the solid capacities and the
// reservation of the 3-D levels claims and gives back points only.

#include <gtest/gtest.h>

#include "solid/model/SolidModel.h"
#include "support/SolidRig.h"

using namespace kv;

namespace {

TEST(SolidModel, ABlankKeepsTheOptionsAndStartsTheCameraAfresh) {
    TSolidModel model;
    model.options.assumeConvex = false;
    model.options.ambientLight = 30;
    model.camera.observer = TVec3(1, 2, 3);
    model.figure->AddPoint3D(1, 1, 1, -1, -1);
    auto blank = model.Blank();
    auto* solid = dynamic_cast<TSolidModel*>(blank.get());
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->options.assumeConvex);
    EXPECT_EQ(solid->options.ambientLight, 30);
    EXPECT_EQ(solid->camera.observer, DefaultObserver);
    EXPECT_EQ(solid->camera.viewCentre, DefaultViewCentre);
    EXPECT_EQ(solid->figure->LastPoint(), -1);
    EXPECT_EQ(solid->figure->FaceCap(), MaxFaces - 1);
    EXPECT_EQ(solid->figure->SurfaceCap(), MaxSurfaces - 1);
    EXPECT_EQ(solid->facePlanes.size(), MaxFaces);
    EXPECT_EQ(solid->faceBoxes.size(), MaxFaces);
    EXPECT_EQ(solid->rotation[1], TVec3(0, 1, 0));
    EXPECT_EQ(solid->planeTolerance, DefaultPlaneTolerance);
    EXPECT_EQ(solid->options.rotationStep, DefaultRotationStep);
}

TEST(SolidModel, ReservationClaimsAndGivesBackPointsOnly) {
    kvtest::TSolidRig rig;
    TFigureModel& m = rig.Fig();
    rig.Point(0, 0, 0);
    rig.Point(1, 0, 0);
    const int16_t freeBefore = m.FreeLabelCode();
    EXPECT_TRUE(m.ReserveObjects(3, 5, 5, 0, 0));
    EXPECT_EQ(m.LastPoint(), 4);
    EXPECT_FALSE(m.IsPointDefined(4));
    EXPECT_EQ(m.LastSegment(), -1);
    EXPECT_EQ(m.LastCircle(), -1);
    m.ReserveObjects(-3, 0, 0, 0, 0);
    EXPECT_EQ(m.LastPoint(), 1);
    EXPECT_EQ(m.FreeLabelCode(), freeBefore);
    EXPECT_EQ(m.PointOfLabel(freeBefore), -1);
    EXPECT_EQ(m.PointOfLabel(1), 1);
}

} // namespace
