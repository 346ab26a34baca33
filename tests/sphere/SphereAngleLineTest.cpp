// The angle steps' great circle: its new point makes the asked angle with the
// direction towards the second point, against the kernel's spherical angle over a
// dense range of angles, and nothing is made from points that span no plane or when
// the tables are full.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ExprEngine.h"
#include "kernel/Random.h"
#include "kernel/SphereMeasure.h"
#include "solid/model/SolidModel.h"
#include "sphere/exec/SphereHooks.h"
#include "sphere/model/SphereArcs.h"

using namespace kv;

namespace {

struct TAngleLineRig {
    TAngleLineRig() : solid(TFigureCapacities::Spherical()), m(*solid.figure), random(1), hooks(solid) {}
    bool Run(int16_t a, int16_t b, Real theta, int16_t group = -1) {
        TExecContext ctx{m, step, true, env};
        return GreatCircleAtAngle(ctx, a, b, theta, group);
    }
    int16_t Point(TVec3 p) {
        Vec3Normalize(p);
        m.AddPoint3D(p.x, p.y, p.z, -1, -1);
        return m.LastPoint();
    }
    TSolidModel solid;
    TFigureModel& m;
    TExprEngine evaluator{2};
    TRandom random;
    TSphereHooks hooks;
    TExecEnvironment env{evaluator, random, hooks, hooks};
    TStep step;
};

TEST(SphereAngleLine, NewPointMakesTheAskedAngleAtTheVertex) {
    const TVec3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},
                              {{0.3L, -0.2L, 0.9L}, {-0.5L, 0.7L, 0.1L}},
                              {{-0.8L, 0.1L, -0.6L}, {-0.7L, 0.2L, -0.65L}}};
    for (const auto& pair : pairs) {
        // One figure per pair: each angle adds its point and its line.
        TAngleLineRig rig;
        const int16_t a = rig.Point(pair[0]), b = rig.Point(pair[1]);
        const TFigureModel& m = rig.m;
        for (int k = -179; k <= 179; k += 2) {
            const Real theta = k * kv::Pi80 / 180;
            const int16_t lastPoint = m.LastPoint(), lastSegment = m.LastSegment();
            ASSERT_TRUE(rig.Run(a, b, theta, 3)) << k;
            ASSERT_EQ(m.LastPoint(), lastPoint + 1);
            ASSERT_EQ(m.LastSegment(), lastSegment + 1);
            const int16_t p = m.LastPoint(), i = m.LastSegment();
            const TVec3 A = m.points3[a], B = m.points3[b], P = m.points3[p];
            EXPECT_NEAR(static_cast<double>(SphAngle(B, A, P, false)), static_cast<double>(theta), 1e-15)
                << k;
            EXPECT_NEAR(static_cast<double>(Vec3Dot(P, P)), 1, 1e-15);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(A, P)), 0.352, 1e-15);
            EXPECT_EQ(m.defs[p].group, 3);
            // A whole great circle from A through P, with its record.
            const TSegmentRec& s = m.segments[i];
            EXPECT_EQ(s.points[0], a);
            EXPECT_EQ(s.LastPoint(), p);
            EXPECT_TRUE(s.extendedFirst && s.extendedLast);
            const TGreatCircleRec& g = m.segmentGreatCircles[i];
            EXPECT_NEAR(static_cast<double>(g.angle), std::acos(0.352), 1e-15);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(g.pole, A)), 0, 1e-15);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(g.pole, P)), 0, 1e-15);
        }
    }
}

// Theta 0 keeps the new point on the great circle through A and B, on B's side.
TEST(SphereAngleLine, ZeroAngleFollowsTheLineTowardsB) {
    TAngleLineRig rig;
    const int16_t a = rig.Point({1, 0, 0}), b = rig.Point({0, 1, 0});
    ASSERT_TRUE(rig.Run(a, b, 0));
    const TVec3 P = rig.m.points3[2];
    EXPECT_NEAR(static_cast<double>(P.x), 0.352, 1e-18);
    EXPECT_NEAR(static_cast<double>(P.y), 0.936, 1e-18);
    EXPECT_NEAR(static_cast<double>(P.z), 0, 1e-18);
    EXPECT_NEAR(std::acos(0.352) * 180 / std::acos(-1.0), 69.39, 0.005);
}

TEST(SphereAngleLine, NothingMadeWithoutAPlaneOrRoom) {
    struct TCase {
        TVec3 b;
        const char* why;
    } cases[] = {{{1, 0, 0}, "equal"}, {{-1, 0, 0}, "opposite"}};
    for (const TCase& c : cases) {
        TAngleLineRig rig;
        const int16_t a = rig.Point({1, 0, 0}), b = rig.Point(c.b);
        EXPECT_FALSE(rig.Run(a, b, 0.5L)) << c.why;
        EXPECT_EQ(rig.m.LastPoint(), 1) << c.why;
        EXPECT_EQ(rig.m.LastSegment(), -1) << c.why;
    }
    // An undefined vertex.
    TAngleLineRig undefined;
    const int16_t a = undefined.Point({1, 0, 0}), b = undefined.Point({0, 1, 0});
    undefined.m.defined[a] = 0;
    EXPECT_FALSE(undefined.Run(a, b, 0.5L));
    EXPECT_EQ(undefined.m.LastPoint(), 1);
    // The segment table full: neither the point nor the line.
    TAngleLineRig full;
    const int16_t c = full.Point({1, 0, 0}), d = full.Point({0, 1, 0});
    while (full.m.AddSegment(c, d) >= 0) {
    }
    const int16_t lastSegment = full.m.LastSegment();
    EXPECT_FALSE(full.Run(c, d, 0.5L));
    EXPECT_EQ(full.m.LastPoint(), 1);
    EXPECT_EQ(full.m.LastSegment(), lastSegment);
}

} // namespace
