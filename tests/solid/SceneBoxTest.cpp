// The scene box: defined points only, curved objects by their extent, an empty or
// point-like figure about the origin, the padding, the view centre and the
// tolerances that follow its size, and an observer moved until it sees the scene.

#include <gtest/gtest.h>

#include "solid/model/Camera.h"
#include "solid/model/Frames.h"
#include "solid/model/SceneBox.h"
#include "support/SolidRig.h"

using namespace kv;
using kvtest::ExpectNear3;

namespace {

TEST(SolidSceneBox, DefinedPointsPaddedWithTheCentreAndTolerances) {
    kvtest::TSolidRig rig;
    rig.Point(1, 2, 3);
    rig.Point(-3, 0, 1);
    rig.Fig().ReserveObjects(1, 0, 0, 0, 0);
    rig.Fig().points3[2] = TVec3(100, 100, 100); // undefined: not in the box
    ComputeSceneBox(rig.model);
    const TCameraState& c = rig.model.camera;
    ExpectNear3(c.sceneMin, TVec3(-3.04L, -0.02L, 0.98L), 1e-17L);
    ExpectNear3(c.sceneMax, TVec3(1.04L, 2.02L, 3.02L), 1e-17L);
    ExpectNear3(c.viewCentre, TVec3(-1, 1, 2), 1e-18L);
    const Real diagonal = sqrtl(16 + 4 + 4);
    EXPECT_TRUE(kvtest::Near(rig.model.sceneTolerance, 1e-4L * diagonal, 1e-17L));
    EXPECT_TRUE(kvtest::Near(rig.Fig().samePointTolerance, 1e-8L * diagonal, 1e-17L));
    EXPECT_TRUE(ObserverAcceptable(c, c.observer));
}

TEST(SolidSceneBox, EmptyAndPointLikeFiguresGetABoxAboutTheOrigin) {
    for (bool onePoint : {false, true}) {
        kvtest::TSolidRig rig;
        if (onePoint) rig.Point(1, 1, 1);
        ComputeSceneBox(rig.model);
        const TCameraState& c = rig.model.camera;
        const TVec3 lo = onePoint ? TVec3(0, 0, 0) : TVec3(-0.25L, -0.25L, -0.25L);
        const TVec3 hi = onePoint ? TVec3(1.25L, 1.25L, 1.25L) : TVec3(0.25L, 0.25L, 0.25L);
        const TVec3 pad = static_cast<Real>(0.01) * (hi - lo);
        ExpectNear3(c.sceneMin, lo - pad, 1e-17L);
        ExpectNear3(c.sceneMax, hi + pad, 1e-17L);
        EXPECT_GT(rig.Fig().samePointTolerance, 0) << onePoint;
        EXPECT_TRUE(ObserverAcceptable(c, c.observer)) << onePoint;
    }
}

TEST(SolidSceneBox, CurvedObjectsWidenItByTheirExtent) {
    kvtest::TSolidRig rig;
    // A sphere of radius 2 about (5, 0, 0), its pole above; a cylinder of radius 1 and
    // height 4 standing on the origin.
    const int16_t c = rig.Point(5, 0, 0), pole = rig.Point(5, 0, 2);
    rig.Fig().AddSurface(TSurfaceRec(3, c, pole, -1, -1, 2, -1, 0, 0));
    const int16_t o = rig.Point(0, 0, 0), top = rig.Point(0, 0, 4);
    rig.Fig().AddSurface(TSurfaceRec(0, o, top, -1, -1, 1, 0, 4, 2 * FarAway));
    UpdateSurfaceFrames(rig.Fig());
    TVec3 lo(FarAway, FarAway, FarAway), hi(-FarAway, -FarAway, -FarAway);
    ExtendBoxBySurface(rig.Fig(), 0, lo, hi);
    ExpectNear3(lo, TVec3(3, -2, -2), 1e-18L);
    ExpectNear3(hi, TVec3(7, 2, 2), 1e-18L);
    // A hemisphere towards the pole reaches from the centre's plane to the pole.
    rig.Fig().surfaces[0].params[1] = 0;
    lo = TVec3(FarAway, FarAway, FarAway), hi = -lo;
    ExtendBoxBySurface(rig.Fig(), 0, lo, hi);
    ExpectNear3(lo, TVec3(3, -2, 0), 1e-18L);
    ExpectNear3(hi, TVec3(7, 2, 2), 1e-18L);
    lo = TVec3(FarAway, FarAway, FarAway), hi = -lo;
    ExtendBoxBySurface(rig.Fig(), 1, lo, hi);
    ExpectNear3(lo, TVec3(-1, -1, 0), 1e-18L);
    ExpectNear3(hi, TVec3(1, 1, 4), 1e-18L);
}

} // namespace
