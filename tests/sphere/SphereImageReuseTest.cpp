// The sphere's image stages: reflecting twice in one great circle gives every point
// back, rotations and reflections keep the great-circle distances, and the reuse
// lookup of a large transformation (answered by the solid model's grid) finds exactly
// the points a linear search finds, never an undefined one.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/Transform.h"
#include "kernel/Random.h"
#include "kernel/SphereMeasure.h"
#include "solid/model/SolidModel.h"
#include "sphere/exec/SphereHooks.h"
#include "sphere/model/SpherePoints.h"

using namespace kv;

namespace {

// The sphere's hooks over a solid model that holds a spherical figure.
struct TImageReuseRig {
    TImageReuseRig() : solid(TFigureCapacities::Spherical()), model(*solid.figure), random(7), hooks(solid) {
        model.samePointTolerance = static_cast<Real>(2e-8);
    }
    TExecContext Context(TStep& step) { return TExecContext{model, step, true, env}; }
    TSolidModel solid;
    TFigureModel& model;
    TExprEngine evaluator{3};
    TRandom random;
    TSphereHooks hooks;
    TExecEnvironment env{evaluator, random, hooks, hooks};
};

::testing::AssertionResult ReuseNear(Real got, Real want, Real tol) {
    if (fabsl(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << static_cast<double>(got - want) << " apart";
}

TVec3 ReuseRandomPoint(TRandom& random) {
    return RandomSpherePoint(random);
}

TEST(SphereImageStages, ReflectingTwiceGivesThePointsBackAndDistancesStay) {
    TImageReuseRig rig;
    TFigureModel& m = rig.model;
    for (int k = 0; k < 40; ++k) {
        const TVec3 p = ReuseRandomPoint(rig.random);
        m.AddPoint3D(p.x, p.y, p.z, -1, -1);
        m.selected[k] = 1;
    }
    TStep step(147, {});
    TExecContext ctx = rig.Context(step);
    ASSERT_EQ(rig.hooks.CopyPointsForImages(ctx), 40);
    TImageWork& work = rig.hooks.Images3D();
    rig.hooks.ReflectImages(ctx, 0, 1);
    for (int i = 0; i < 40; ++i)
        for (int j = i + 1; j < 40; ++j)
            EXPECT_TRUE(ReuseNear(Vec3Dot(work.copy3[i], work.copy3[j]), Vec3Dot(m.points3[i], m.points3[j]),
                                  1e-17L));
    rig.hooks.ReflectImages(ctx, 0, 1);
    for (int i = 0; i < 40; ++i)
        EXPECT_LT(Vec3TaxicabDistance(work.copy3[i], m.points3[i]), 1e-17L) << i;
    // A turn about point 2 keeps every distance and the centre itself.
    rig.hooks.RotateDilateImages(ctx, 2, 1, static_cast<Real>(1.234));
    EXPECT_LT(Vec3TaxicabDistance(work.copy3[2], m.points3[2]), 1e-17L);
    for (int i = 0; i < 40; ++i)
        for (int j = i + 1; j < 40; ++j)
            EXPECT_TRUE(ReuseNear(Vec3Dot(work.copy3[i], work.copy3[j]), Vec3Dot(m.points3[i], m.points3[j]),
                                  1e-17L));
}

// 2000 points rotated in a 5000-point figure: the images of most of them fall on points
// already there (some also on an earlier duplicate, some on undefined points that must
// not be taken). Every image is the point a linear search finds.
TEST(SphereImageStages, ALargeRotationReusesWhatALinearSearchFinds) {
    TImageReuseRig rig;
    TFigureModel& m = rig.model;
    const TVec3 axis = {0, 0, 1};
    m.AddPoint3D(axis.x, axis.y, axis.z, -1, -1); // the centre, point 0
    const Real c = cosl(static_cast<Real>(30) * static_cast<Real>(3.141592653589793238462643383279502884L) /
                        180),
               s = sinl(static_cast<Real>(30) * static_cast<Real>(3.141592653589793238462643383279502884L) /
                        180);
    std::vector<TVec3> base;
    for (int k = 0; k < 2999; ++k) {
        base.push_back(ReuseRandomPoint(rig.random));
        const TVec3 p = base.back();
        m.AddPoint3D(p.x, p.y, p.z, -1, -1);
    }
    // Points 1..100 have a duplicate image early, at 2901..2999 there is a copy.
    for (int k = 0; k < 99; ++k) {
        const TVec3 p = Vec3RotateAboutAxis(axis, c, s, base[static_cast<size_t>(k)]);
        m.points3[2900 + k] = p;
    }
    for (int k = 0; k < 2000; ++k) {
        const TVec3 p = Vec3RotateAboutAxis(axis, c, s, base[static_cast<size_t>(k)]);
        m.AddPoint3D(p.x, p.y, p.z, -1, -1);
    }
    ASSERT_EQ(m.LastPoint(), 4999);
    // Every seventh copy is undefined and stays unused.
    for (int i = 3000; i <= 4999; i += 7)
        m.defined[i] = 0;
    m.defined[2950] = 0;
    // Select points 1..2000 through the image flags (the repeat form of the step).
    std::fill(m.imageFlags.begin(), m.imageFlags.end(), uint8_t{0});
    for (int i = 1; i <= 2000; ++i)
        m.imageFlags[i] = 1;
    TStep step(146, {0});
    step.SetTexts("30", "1", "");
    step.variant = 1;
    TExecContext ctx = rig.Context(step);
    ASSERT_EQ(StepRotateDilate(ctx, nullptr), 0);
    TImageWork& work = rig.hooks.Images3D();
    int reused = 0;
    for (int i = 1; i <= 2000; ++i) {
        const int16_t image = work.imageOf[i];
        ASSERT_GE(image, 0) << i;
        EXPECT_EQ(image, FindPointNear(m, work.copy3[i], m.samePointTolerance)) << i;
        EXPECT_TRUE(m.defined[image]) << i;
        if (image < 5000) ++reused;
    }
    EXPECT_GT(reused, 1600);
    EXPECT_EQ(work.imageOf[1], 2900);
    EXPECT_EQ(m.LastPoint(), 4999 + (2000 - reused));
}

// The image of a circle keeps its angular radius (the great-circle distance, not the
// chord) and gets its own frame, which the painters and hit tests read.
TEST(SphereImageStages, AnImageCircleHasItsRadiusOnTheSphereAndItsFrame) {
    TImageReuseRig rig;
    TFigureModel& m = rig.model;
    m.AddPoint3D(1, 0, 0, -1, -1);                   // the centre of the turn
    m.AddPoint3D(0, 0, 1, -1, -1);                   // the circle's centre
    m.AddPoint3D(sinl(1.2L), 0, cosl(1.2L), -1, -1); // a point of it, 1.2 away
    const int16_t circle = m.AddCircle(1, 2, 360);
    ASSERT_TRUE(SetSphericalCircleFrame(m, circle));
    std::fill(m.imageFlags.begin(), m.imageFlags.end(), uint8_t{0});
    m.imageFlags[1] = m.imageFlags[2] = 1;
    TStep step(146, {0});
    step.SetTexts("90", "1", "");
    step.variant = 1;
    TExecContext ctx = rig.Context(step);
    ASSERT_EQ(StepRotateDilate(ctx, nullptr), 0);
    ASSERT_EQ(m.LastCircle(), circle + 1);
    const int image = circle + 1;
    EXPECT_TRUE(ReuseNear(m.circleSizes[image].radius, 1.2L, 1e-15L));
    const TVec3 c = m.points3[m.circles[image].centre], q = m.points3[m.circles[image].points[0]];
    EXPECT_LT(Vec3TaxicabDistance(c, TVec3{0, -1, 0}), 1e-15L);
    const TSphCircleFrame& f = m.circleFrames[image];
    EXPECT_LT(Vec3TaxicabDistance(f.centre, Vec3Dot(q, c) * c), 1e-15L);
    EXPECT_LT(Vec3TaxicabDistance(f.centre + f.radial, q), 1e-15L);
}

} // namespace
