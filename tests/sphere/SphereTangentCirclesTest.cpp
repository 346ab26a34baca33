// The sphere's tangent and Soddy circles: three circles about three centres touch
// pairwise at the centres' incircle touch points; the Soddy circles touch all three
// (from outside, or from inside a circle that encloses the others); the tolerance
// of tangency; a Soddy circle already drawn is not made again; hostile references
// are refused without dropping anything.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/model/Lookups.h"
#include "kernel/Capacities.h"
#include "kernel/SphereMeasure.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/support/SphereCentresRig.h"

using namespace kv;
using kvtest::TSphereCentresRig;

namespace {

// The point at distance d from a towards b.
TVec3 TanToward(TVec3 a, TVec3 b, Real d) {
    TVec3 t = b - Vec3Dot(a, b) * a;
    Vec3Normalize(t);
    return cosl(d) * a + sinl(d) * t;
}

// The point at distance d from a, turned by ang (counter-clockwise seen from
// outside) from the direction towards b.
TVec3 TanTurned(TVec3 a, TVec3 b, Real d, Real ang) {
    TVec3 t = b - Vec3Dot(a, b) * a;
    Vec3Normalize(t);
    const TVec3 w = Vec3Cross(a, t);
    return cosl(d) * a + sinl(d) * (cosl(ang) * t + sinl(ang) * w);
}

struct TTanCircle {
    TVec3 centre;
    Real radius;
};

TTanCircle TanCircleOf(const TFigureModel& m, int k) {
    const TVec3 c = m.points3[m.circles[k].centre];
    return {c, SphDistance(c, m.points3[m.circles[k].points[0]])};
}

// Two circles touch: the distance of their centres is the sum of the radii, or their
// difference when one encloses the other; and the point lies on both.
::testing::AssertionResult TanTouch(const TTanCircle& a, const TTanCircle& b, TVec3 at, Real tol = 1e-12L) {
    const Real d = SphDistance(a.centre, b.centre);
    const Real outer = fabsl(d - (a.radius + b.radius)), inner = fabsl(d - fabsl(a.radius - b.radius));
    const Real onA = fabsl(SphDistance(a.centre, at) - a.radius),
               onB = fabsl(SphDistance(b.centre, at) - b.radius);
    if (std::fmin(outer, inner) <= tol && onA <= tol && onB <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "outer " << static_cast<double>(outer) << ", inner " << static_cast<double>(inner) << ", off a "
           << static_cast<double>(onA) << ", off b " << static_cast<double>(onB);
}

// Three centres of side lengths d01, d02, d12 about a general place on the sphere.
void TanCentres(Real d01, Real d02, Real d12, TVec3 c[3]) {
    c[0] = TVec3(0.3L, -0.2L, 0.9L);
    Vec3Normalize(c[0]);
    c[1] = TanToward(c[0], TVec3(0, 1, 0), d01);
    const Real ang = acosl((cosl(d12) - cosl(d01) * cosl(d02)) / (sinl(d01) * sinl(d02)));
    c[2] = TanTurned(c[0], c[1], d02, ang);
}

// A shown circle about a new point c through a new point at distance r from it.
int16_t TanGivenCircle(TSphereCentresRig& rig, TVec3 c, Real r) {
    TFigureModel& m = rig.Fig();
    const int16_t centre = rig.Point(c);
    const int16_t on = rig.Point(TanToward(c, TVec3(0.1L, 0.7L, -0.7L), r));
    const int16_t k = m.AddCircle(centre, on, 360);
    m.circles[k].shown = 1;
    return k;
}

// The Soddy step over three given circles.
TStep TanSoddyStep(const TFigureModel& m, const int16_t circles[3]) {
    TStep step(127,
               {m.circles[circles[0]].centre, m.circles[circles[1]].centre, m.circles[circles[2]].centre});
    for (int i = 0; i < 3; ++i)
        step.refs[7 + i] = circles[i];
    step.variant = 1;
    return step;
}

// Each Soddy circle made from circle `first` on touches the three given circles at
// its listed touch points (touch point 1 on circle 0, 2 on circle 2, 3 on circle 1),
// and those points are listed on the given circles too.
void TanExpectSoddy(const TFigureModel& m, const int16_t given[3], int first) {
    for (int k = first; k <= m.LastCircle(); ++k) {
        SCOPED_TRACE(k);
        const TTanCircle s = TanCircleOf(m, k);
        const int which[3] = {0, 2, 1};
        for (int t = 0; t < 3; ++t) {
            const int16_t tp = m.circles[k].points[t];
            EXPECT_TRUE(TanTouch(s, TanCircleOf(m, given[which[t]]), m.points3[tp])) << t;
            EXPECT_GT(m.circles[given[which[t]]].IndexOf(tp), 0) << t;
        }
    }
}

TEST(SphereTangentCircles, EquilateralCentresGiveEqualCirclesTouchingAtTheMidpoints) {
    TSphereCentresRig rig;
    TVec3 c[3];
    TanCentres(kv::Pi80 / 3, kv::Pi80 / 3, kv::Pi80 / 3, c);
    const int16_t p[3] = {rig.FreePoint(c[0]), rig.FreePoint(c[1]), rig.FreePoint(c[2])};
    ASSERT_EQ(rig.Command(TStep(133, {p[0], p[1], p[2], 0})), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastCircle(), 2);
    ASSERT_EQ(m.LastPoint(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.circles[i].centre, p[i]);
        EXPECT_NEAR(static_cast<double>(m.circleSizes[i].radius), static_cast<double>(kv::Pi80 / 6), 1e-15);
        // T(i+1) is the midpoint of the side opposite centre i.
        TVec3 mid = c[(i + 1) % 3] + c[(i + 2) % 3];
        Vec3Normalize(mid);
        EXPECT_LT(static_cast<double>(Vec3Distance(m.points3[3 + i], mid)), 1e-15) << i;
    }
    EXPECT_EQ(rig.Describe(), "circunferências tangentes AF BD CE");
}

// Scalene centres, with and without the side lines drawn, and with the Soddy part.
TEST(SphereTangentCircles, ThreeCirclesTouchPairwiseAndTheirSoddyCirclesTouchAll) {
    for (bool lines : {false, true}) {
        SCOPED_TRACE(lines);
        TSphereCentresRig rig;
        TVec3 c[3];
        TanCentres(0.8L, 1.1L, 0.6L, c);
        const int16_t p[3] = {rig.FreePoint(c[0]), rig.FreePoint(c[1]), rig.FreePoint(c[2])};
        if (lines)
            for (int i = 0; i < 3; ++i)
                rig.SegmentStep(p[(i + 1) % 3], p[(i + 2) % 3]);
        ASSERT_EQ(rig.Command(TStep(133, {p[0], p[1], p[2], 1})), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastCircle(), 4);
        ASSERT_EQ(m.LastPoint(), 2 + 3 + 8);
        const int16_t first = 3; // T1
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            // Circles i and i + 1 touch at T(i + 3 mod 3 + 1), on the side through both.
            const int16_t t = static_cast<int16_t>(first + (i + 2) % 3);
            EXPECT_TRUE(TanTouch(TanCircleOf(m, i), TanCircleOf(m, j), m.points3[t])) << i;
            if (lines) {
                const int16_t s = static_cast<int16_t>((i + 2) % 3); // the line through centres i, j
                EXPECT_GE(m.segments[s].IndexOf(t), 0) << i;
            }
        }
        const int16_t given[3] = {0, 1, 2};
        TanExpectSoddy(m, given, 3);
        EXPECT_EQ(rig.history.Steps().back().refs[10], 2);
        EXPECT_EQ(rig.history.Steps().back().refs[11], 8);
    }
}

// Given circles: from outside, and one enclosing the two others.
TEST(SphereTangentCircles, SoddyCirclesOfGivenCircles) {
    struct TGiven {
        const char* what;
        Real r[3];
        bool enclosing; // circle 0 holds the others, touching them from inside
    };
    const TGiven cases[] = {
        {"outside", {0.3L, 0.5L, 0.4L}, false},
        {"enclosing", {1.0L, 0.3L, 0.4L}, true},
    };
    for (const TGiven& g : cases) {
        SCOPED_TRACE(g.what);
        TSphereCentresRig rig;
        TVec3 c[3];
        if (g.enclosing)
            TanCentres(g.r[0] - g.r[1], g.r[0] - g.r[2], g.r[1] + g.r[2], c);
        else
            TanCentres(g.r[0] + g.r[1], g.r[0] + g.r[2], g.r[1] + g.r[2], c);
        TFigureModel& m = rig.Fig();
        int16_t given[3];
        for (int i = 0; i < 3; ++i)
            given[i] = TanGivenCircle(rig, c[i], g.r[i]);
        TStep step = TanSoddyStep(m, given);
        TExecContext ctx = rig.Context(step, true);
        ASSERT_EQ(rig.table.Execute(127, ctx, nullptr), 0);
        EXPECT_EQ(m.LastCircle(), 4);
        TanExpectSoddy(m, given, 3);
    }
}

// Tangency is accepted within 1e-5 and refused beyond; two enclosing circles are
// refused.
TEST(SphereTangentCircles, TangencyToleranceAndEnclosure) {
    struct TMiss {
        Real radius2; // circle 2's radius, 0.4 touching exactly
        int16_t code;
    };
    for (const TMiss& t : {TMiss{0.4L + 0.9e-5L, 0}, TMiss{0.4L - 0.9e-5L, 0}, TMiss{0.4L + 1.1e-5L, 6},
                           TMiss{0.4L - 1.1e-5L, 6}}) {
        SCOPED_TRACE(static_cast<double>(t.radius2));
        TSphereCentresRig rig;
        TVec3 c[3];
        TanCentres(0.8L, 0.7L, 0.9L, c);
        const Real r[3] = {0.3L, 0.5L, t.radius2};
        int16_t given[3];
        for (int i = 0; i < 3; ++i)
            given[i] = TanGivenCircle(rig, c[i], r[i]);
        TStep step = TanSoddyStep(rig.Fig(), given);
        TExecContext ctx = rig.Context(step, true);
        EXPECT_EQ(rig.table.Execute(127, ctx, nullptr), t.code);
    }
    // Circles 0 and 1 each hold both other centres.
    TSphereCentresRig rig;
    TVec3 c[3];
    TanCentres(0.1L, 0.5L, 0.5L, c);
    const int16_t given[3] = {TanGivenCircle(rig, c[0], 1.0L), TanGivenCircle(rig, c[1], 1.1L),
                              TanGivenCircle(rig, c[2], 0.05L)};
    TStep step = TanSoddyStep(rig.Fig(), given);
    int16_t touchGroup;
    TVec3 centres[3], touch[4];
    Real d[3];
    TExecContext ctx = rig.Context(step, true);
    EXPECT_EQ(GatherTangentCircles(ctx, centres, touch, d, touchGroup), 6);
}

namespace {
// Three circles tangent about a triangle (circles 0-2, step 133) and both their
// Soddy circles (3 and 4).
void DrawBothSoddyCircles(TSphereCentresRig& rig, const int16_t (&given)[3]) {
    TVec3 c[3];
    TanCentres(0.8L, 0.7L, 0.9L, c);
    const int16_t p[3] = {rig.FreePoint(c[0]), rig.FreePoint(c[1]), rig.FreePoint(c[2])};
    ASSERT_EQ(rig.Command(TStep(133, {p[0], p[1], p[2], 0})), 0);
    ASSERT_EQ(rig.Command(TanSoddyStep(rig.Fig(), given)), 0);
    ASSERT_EQ(rig.Fig().LastCircle(), 4);
}
} // namespace

// With one Soddy circle drawn only the other is made; with both, 9.
TEST(SphereTangentCircles, ADrawnSoddyCircleIsNotMadeAgain) {
    TSphereCentresRig rig;
    const int16_t given[3] = {0, 1, 2};
    ASSERT_NO_FATAL_FAILURE(DrawBothSoddyCircles(rig, given));
    TFigureModel& m = rig.Fig();
    EXPECT_EQ(rig.Command(TanSoddyStep(m, given)), 9);
    EXPECT_EQ(m.LastCircle(), 4);
    // The second Soddy circle is deleted: the step makes it alone, and records so.
    m.circles[4].shown = 0;
    const int lastPoint = m.LastPoint();
    ASSERT_EQ(rig.Command(TanSoddyStep(m, given)), 0);
    EXPECT_EQ(m.LastCircle(), 5);
    EXPECT_EQ(m.LastPoint(), lastPoint + 4);
    const TStep& made = rig.history.Steps().back();
    EXPECT_EQ(made.refs[10], 1);
    EXPECT_EQ(made.refs[11], 4);
    EXPECT_EQ(made.refs[12], 3);
    EXPECT_LT(
        static_cast<double>(SphDistance(m.points3[m.circles[5].centre], m.points3[m.circles[4].centre])),
        1e-12);
    // A replay makes the same one again.
    rig.Replay();
    EXPECT_EQ(m.LastCircle(), 5);
    EXPECT_EQ(m.LastPoint(), lastPoint + 4);
}

// A replay of a step that made one circle, whose avoided circle now matches neither
// solution: the sphere leaves out the first and makes the second (the plane does the
// opposite, see TriangleCentresSoddy).
TEST(SphereTangentCircles, AReplayWhoseAvoidedCircleMatchesNeitherMakesTheSecond) {
    TSphereCentresRig rig;
    const int16_t given[3] = {0, 1, 2};
    ASSERT_NO_FATAL_FAILURE(DrawBothSoddyCircles(rig, given));
    TFigureModel& m = rig.Fig();
    const Real first = TanCircleOf(m, 3).radius, second = TanCircleOf(m, 4).radius;
    ASSERT_GT(fabsl(first - second), 1e-3L);
    TStep& step = rig.history.Steps().back();
    step.refs[10] = 1;
    step.refs[11] = 4;
    step.refs[12] = given[0];
    rig.Replay();
    EXPECT_EQ(m.LastCircle(), 3);
    EXPECT_NEAR(static_cast<double>(TanCircleOf(m, 3).radius), static_cast<double>(second), 1e-12);
}

// Hostile steps from a document: references outside their tables or the counts of a
// replay out of range are refused (2 or 6), and the slots a replay claims are bounded
// (0..8 points, 0..2 circles); nothing is dropped.
// A failed first execution keeps the slots of the three touch points and circles
// alone, whether the Soddy part is asked for or not.
TEST(SphereTangentCircles, AFailedFirstExecutionKeepsTheSlotsOfItsOwnObjects) {
    for (const int16_t soddy : {0, 1}) {
        SCOPED_TRACE(soddy);
        TSphereCentresRig rig;
        TFigureModel& m = rig.Fig();
        const int16_t a = rig.Point(TVec3(1, 0, 0)), b = rig.Point(TVec3(0, 1, 0));
        TStep step(133, {a, b, 77, soddy});
        const int lastPoint = m.LastPoint(), lastCircle = m.LastCircle();
        EXPECT_EQ(rig.Execute(step, true), 2);
        EXPECT_EQ(m.LastPoint(), lastPoint + 3);
        EXPECT_EQ(m.LastCircle(), lastCircle + 3);
    }
}

TEST(SphereTangentCircles, HostileStepsAreRefusedWithBoundedPlaceholders) {
    struct THostile {
        const char* what;
        int16_t type;
        int16_t refs[13];
        uint8_t variant;
        int16_t code;
        int points, circles;
    };
    const THostile cases[] = {
        {"centres out of range", 127, {30000, 1, 2, 0, -1, -1, -1, 0, 1, 2, 2, 8, -1}, 1, 2, 8, 2},
        {"counts negative", 127, {-7, 1, 2, 0, -1, -1, -1, 0, 1, 2, -3, -5, 40}, 1, 2, 0, 0},
        {"counts too large", 127, {0, 2, 4, 0, -1, -1, -1, 0, 1, 2, 100, 9999, -1}, 1, 6, 8, 2},
        {"circles out of range", 127, {0, 2, 4, 0, -1, -1, -1, 0, 1, 999, 2, 8, -1}, 1, 2, 8, 2},
        {"tangent circles, centre undefined",
         133,
         {0, 1, 77, 1, -1, -1, -1, -1, -1, -1, 1, 4, -1},
         0,
         2,
         7,
         4},
        {"tangent circles, hostile ref 3",
         133,
         {0, 1, 77, 500, -1, -1, -1, -1, -1, -1, 2, -5, -1},
         0,
         2,
         3,
         5},
    };
    for (const THostile& h : cases) {
        SCOPED_TRACE(h.what);
        TSphereCentresRig rig;
        TFigureModel& m = rig.Fig();
        // Three circles about points 0, 2, 4 that do not touch; point 0 repeated in 1.
        for (int i = 0; i < 3; ++i)
            TanGivenCircle(rig, TVec3(i == 0, i == 1, i == 2), 0.1L);
        TStep step(h.type);
        for (int k = 0; k < 13; ++k)
            step.refs[k] = h.refs[k];
        step.variant = h.variant;
        const int lastPoint = m.LastPoint(), lastCircle = m.LastCircle();
        EXPECT_EQ(rig.Replayed(step), h.code);
        EXPECT_EQ(m.LastPoint(), lastPoint + h.points);
        EXPECT_EQ(m.LastCircle(), lastCircle + h.circles);
    }
}

} // namespace

namespace {

// Random sequences of the triangle and tangent-circle steps over random points,
// committed as the commands do (refused ones given back), give the same tables after
// a replay, bit for bit.
TEST(SphereTangentCircles, RandomSequencesReplayBitForBit) {
    std::mt19937 gen(60);
    std::uniform_real_distribution<double> coord(-1, 1);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        TSphereCentresRig rig;
        TFigureModel& m = rig.Fig();
        for (int i = 0; i < 6; ++i)
            rig.FreePoint(TVec3(coord(gen), coord(gen), coord(gen)));
        int made = 0;
        for (int s = 0; s < 12; ++s) {
            std::uniform_int_distribution<int> pick(0, m.LastPoint());
            const int16_t a = static_cast<int16_t>(pick(gen)), b = static_cast<int16_t>(pick(gen)),
                          c = static_cast<int16_t>(pick(gen));
            const int16_t lines[3] = {FindLineThrough(m, a, b), FindLineThrough(m, b, c),
                                      FindLineThrough(m, c, a)};
            switch (std::uniform_int_distribution<int>(0, 6)(gen)) {
            case 0:
                made += rig.Command(TStep(124, {a, b, c})) == 0;
                break;
            case 1:
                made += rig.Command(TStep(128, {a, b, c})) == 0;
                break;
            case 2:
                made += rig.Command(TStep(131, {a, b, c})) == 0;
                break;
            case 3:
                if (lines[0] < 0) rig.SegmentStep(a, b);
                if (lines[1] < 0) rig.SegmentStep(b, c);
                if (lines[2] < 0) rig.SegmentStep(c, a);
                made += rig.Command(TStep(132, {a, b, c, FindLineThrough(m, a, b), FindLineThrough(m, b, c),
                                                FindLineThrough(m, c, a)})) == 0;
                break;
            case 4:
                made += rig.Command(TStep(134, {a, b, c, lines[0], lines[1], lines[2]})) == 0;
                break;
            default:
                made += rig.Command(TStep(133, {a, b, c, 1})) == 0;
                break;
            }
        }
        const int lastPoint = m.LastPoint(), lastCircle = m.LastCircle(), lastSegment = m.LastSegment();
        std::vector<TVec3> points(m.points3.begin(), m.points3.begin() + lastPoint + 1);
        std::vector<TCircleRec> circles(m.circles.begin(), m.circles.begin() + lastCircle + 1);
        std::vector<TSphCircleFrame> frames(m.circleFrames.begin(), m.circleFrames.begin() + lastCircle + 1);
        std::vector<TSegmentRec> segments(m.segments.begin(), m.segments.begin() + lastSegment + 1);
        rig.Replay();
        ASSERT_EQ(m.LastPoint(), lastPoint);
        ASSERT_EQ(m.LastCircle(), lastCircle);
        ASSERT_EQ(m.LastSegment(), lastSegment);
        const auto same = [](TVec3 p, TVec3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
        for (int p = 0; p <= lastPoint; ++p)
            EXPECT_TRUE(same(m.points3[p], points[p])) << p;
        for (int k = 0; k <= lastCircle; ++k) {
            EXPECT_EQ(m.circles[k].centre, circles[k].centre) << k;
            ASSERT_EQ(m.circles[k].count, circles[k].count) << k;
            for (int i = 0; i < circles[k].count; ++i)
                EXPECT_EQ(m.circles[k].points[i], circles[k].points[i]) << k;
            EXPECT_TRUE(same(m.circleFrames[k].centre, frames[k].centre) &&
                        same(m.circleFrames[k].radial, frames[k].radial))
                << k;
        }
        for (int k = 0; k <= lastSegment; ++k) {
            ASSERT_EQ(m.segments[k].count, segments[k].count) << k;
            for (int i = 0; i < segments[k].count; ++i)
                EXPECT_EQ(m.segments[k].points[i], segments[k].points[i]) << k;
        }
        EXPECT_GT(made, 0);
    }
}

} // namespace
