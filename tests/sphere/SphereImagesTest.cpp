// The geometry of the sphere: the images of the reflection and rotation steps
// against closed forms, and which existing point an image reuses.

#include <gtest/gtest.h>

#include "engine/ExprEngine.h"
#include "engine/exec/Transform.h"
#include "kernel/Random.h"
#include "solid/model/SolidModel.h"
#include "sphere/exec/SphereHooks.h"

using namespace kv;

namespace {

kv::TStep TextStep(int16_t type, std::initializer_list<int16_t> refs, const char* t1, const char* t2 = "",
                   const char* t3 = "") {
    kv::TStep s(type, refs);
    s.SetTexts(t1, t2, t3);
    return s;
}

// The spherical images through the reflection and rotation steps, with the sphere's
// hooks over a solid model that holds a spherical figure.
struct TSphereRig {
    TSphereRig() : solid(TFigureCapacities::Spherical()), model(*solid.figure), random(1), hooks(solid) {}
    int16_t Run(TStep& step) {
        TExecContext ctx{model, step, true, env};
        return step.type == 147 ? StepReflect(ctx, nullptr) : StepRotateDilate(ctx, nullptr);
    }
    TSolidModel solid;
    TFigureModel& model;
    TExprEngine evaluator{2};
    TRandom random;
    TSphereHooks hooks;
    TExecEnvironment env{evaluator, random, hooks, hooks};
};

TEST(UnitSphericalReflection, MirrorsInTheGreatCircleAndNothingForOppositePoints) {
    const TVec3 sources[] = {{0.6L, 0, 0.8L}, {0, -0.28L, 0.96L}, {0.48L, 0.6L, -0.64L}};
    struct TCase {
        TVec3 a, b;
        bool moves;
    } cases[] = {{{1, 0, 0}, {0, 1, 0}, true}, {{0, 0, 1}, {0, 0, -1}, false}, {{0, 1, 0}, {0, 1, 0}, false}};
    for (const TCase& c : cases) {
        TSphereRig rig;
        TFigureModel& m = rig.model;
        m.AddPoint3D(c.a.x, c.a.y, c.a.z, -1, -1);
        m.AddPoint3D(c.b.x, c.b.y, c.b.z, -1, -1);
        for (TVec3 p : sources)
            m.AddPoint3D(p.x, p.y, p.z, -1, -1);
        TStep step = TextStep(147, {0, 1}, "", "CDE");
        step.refs[39] = 1;
        ASSERT_EQ(rig.Run(step), 0);
        ASSERT_EQ(m.LastPoint(), 7);
        for (int i = 0; i < 3; ++i) {
            const TVec3 p = sources[i], q = m.points3[5 + i];
            EXPECT_NEAR(static_cast<double>(q.x), static_cast<double>(p.x), 1e-18);
            EXPECT_NEAR(static_cast<double>(q.y), static_cast<double>(p.y), 1e-18);
            EXPECT_NEAR(static_cast<double>(q.z), static_cast<double>(c.moves ? -p.z : p.z), 1e-18);
        }
    }
}

TEST(UnitSphericalRotation, AQuarterTurnAboutThePole) {
    TSphereRig rig;
    TFigureModel& m = rig.model;
    m.AddPoint3D(0, 0, 1, -1, -1);
    m.AddPoint3D(0.6L, 0, 0.8L, -1, -1);
    TStep step = TextStep(146, {0}, "90", "1", "B");
    step.refs[39] = 1;
    ASSERT_EQ(rig.Run(step), 0);
    const TVec3 q = m.points3[2];
    EXPECT_NEAR(static_cast<double>(q.x), 0, 1e-18);
    EXPECT_NEAR(static_cast<double>(q.y), 0.6, 1e-18);
    EXPECT_NEAR(static_cast<double>(q.z), 0.8, 1e-18);
}

// A reflection in the equator with reuse: the image of C = (0.6, 0, 0.8) falls on
// (0.6, 0, -0.8), where point D stands. A defined D is the image; an undefined D
// (left by a failed step, its position stale) is passed over for a new point.
TEST(UnitSphericalImageReuse, TakesOnlyADefinedPointAtTheImage) {
    struct TCase {
        bool defined;
        int16_t image;
        int lastPoint;
    } cases[] = {{true, 3, 3}, {false, 4, 4}};
    for (const TCase& c : cases) {
        TSphereRig rig;
        TFigureModel& m = rig.model;
        m.AddPoint3D(1, 0, 0, -1, -1);
        m.AddPoint3D(0, 1, 0, -1, -1);
        m.AddPoint3D(0.6L, 0, 0.8L, -1, -1);
        m.AddPoint3D(0.6L, 0, -0.8L, -1, -1);
        m.defined[3] = c.defined ? 1 : 0;
        TStep step = TextStep(147, {0, 1}, "", "C");
        step.refs[39] = -1;
        ASSERT_EQ(rig.Run(step), 0) << c.defined;
        EXPECT_EQ(m.LastPoint(), c.lastPoint) << c.defined;
        EXPECT_EQ(rig.hooks.Images().imageOf[2], c.image) << c.defined;
        EXPECT_EQ(m.points3[c.image], (TVec3{0.6L, 0, -0.8L})) << c.defined;
        EXPECT_TRUE(m.defined[c.image]) << c.defined;
    }
}

} // namespace
