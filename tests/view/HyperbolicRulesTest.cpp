// Rules of the hyperbolic kernel that stored figures and the other windows rely
// on: which of two results comes first (steps pick meeting and touch points by
// position), how a length agrees with the line parameter of the hit tests, and
// what the callers get when there is nothing to construct.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "HyperbolicSupport.h"
#include "kernel/PlaneConstruct.h"

using namespace kv;
using kvtest::BothModels;
using kvtest::ModelName;
using kvtest::Near;
using kvtest::ToModel;

// The hit tests measure along a line by the cross ratio with its ideal ends;
// the measurements use HypDistance. Both must give one length.
TEST(HyperbolicRules, DistanceIsTheLogarithmOfTheCrossRatioWithTheEnds) {
    struct {
        TVec2 p, q;
    } const diskPairs[] = {{{0, 0}, {0.5L, 0}},
                           {{0.3L, 0.4L}, {-0.2L, 0.1L}},
                           {{-0.7L, 0.1L}, {0.65L, -0.6L}},
                           {{0.1L, 0.8L}, {0.1L, -0.8L}}};
    for (auto [model, suffix] : BothModels) {
        (void)suffix;
        for (auto [p0, q0] : diskPairs) {
            TVec2 p = ToModel(model, p0), q = ToModel(model, q0);
            TGeodesic g;
            ASSERT_EQ(HypGeodesic(model, p, q, g), 0);
            Real cr = Vec2CrossRatio(g.end[0], p, q, g.end[1]);
            EXPECT_LT(cr, 1) << "the ends run end 0, P, Q, end 1";
            EXPECT_TRUE(Near(std::fabs(std::log(cr)), HypDistance(model, p, q), 1e-14L)) << ModelName(model);
        }
    }
    // A vertical half-plane line: its upper end is the far-away point.
    const TVec2 p(2, 0.5L), q(2, 3.25L);
    TGeodesic g;
    ASSERT_EQ(HypGeodesic(THypModel::HalfPlane, p, q, g), 0);
    EXPECT_TRUE(g.straight);
    EXPECT_TRUE(Near(std::fabs(std::log(Vec2CrossRatio(g.end[0], p, q, g.end[1]))),
                     HypDistance(THypModel::HalfPlane, p, q), 1e-14L));
}

TEST(HyperbolicRules, SuccessOfThePointConstructionsIsABoolean) {
    static_assert(
        std::is_same_v<decltype(HypPointAtDistance(THypModel::Disk, TVec2(), std::declval<TVec2&>(), 1)),
                       bool>);
    static_assert(std::is_same_v<decltype(HypIncenter(THypModel::Disk, nullptr, nullptr, true)), bool>);
}

// Lines that share an ideal end have no meeting point: the point the
// construction would take lies on the boundary.
TEST(HyperbolicRules, AsymptoticallyParallelLinesDoNotMeet) {
    // The diameter along the x axis, and the geodesic on the circle about (1, 1)
    // through the origin's far end (1, 0).
    const TVec2 a(-0.5L, 0), b(0.5L, 0), c(1 - std::cos(0.3L), 1 - std::sin(0.3L)),
        d(1 - std::cos(1.0L), 1 - std::sin(1.0L));
    for (auto [model, suffix] : BothModels) {
        (void)suffix;
        TVec2 x;
        EXPECT_EQ(HypIntersectLines(model, ToModel(model, a), ToModel(model, b), ToModel(model, c),
                                    ToModel(model, d), x),
                  CodeNoIntersection)
            << ModelName(model);
        // Turned a little towards the diameter, the second line meets it.
        TVec2 c2 = c, d2 = d;
        HypRotateAbout(THypModel::Disk, c, d, -0.05L, d2);
        EXPECT_EQ(HypIntersectLines(model, ToModel(model, a), ToModel(model, b), ToModel(model, c2),
                                    ToModel(model, d2), x),
                  0)
            << ModelName(model);
    }
}

// The order of the two meeting points of a line and a circle compares their
// difference with b - A: b moved with A to the centre of the disk, A itself
// not moved. Documents store that order, so the half-plane keeps it even where
// it puts the far point first.
TEST(HyperbolicRules, LineCircleOrderMixesTheMovedAndTheUnmovedPoint) {
    // In the moved picture: A at the centre, B at (0.6, 0), the circle about A
    // of model radius 0.4, meeting the line at (0.4, 0) (towards B) and (-0.4, 0).
    struct {
        THypModel model;
        TVec2 a;
        bool nearFirst;
    } const cases[] = {
        {THypModel::HalfPlane, {3, 1}, false}, // (b - A) points away from B
        {THypModel::Disk, {6 / 13.0L, 9 / 13.0L}, true},
        {THypModel::HalfPlane, {0.2L, 1.5L}, true},
    };
    for (const auto& c : cases) {
        TVec2 b(0.6L, 0), q(0, 0.4L);
        ASSERT_EQ(MoveFromOrigin(c.model, c.a, b), 1);
        ASSERT_EQ(MoveFromOrigin(c.model, c.a, q), 1);
        TVec2 out[2];
        ASSERT_NE(HypIntersectLineCircle(c.model, c.a, b, c.a, q, out), PosNone);
        TVec2 towardsB(0.4L, 0);
        MoveFromOrigin(c.model, c.a, towardsB);
        EXPECT_TRUE(Near(out[c.nearFirst ? 0 : 1], towardsB, 1e-14L)) << ModelName(c.model) << " " << c.a.x;
        EXPECT_EQ(HypDistance(c.model, out[0], b) < HypDistance(c.model, out[1], b), c.nearFirst);
    }
}

TEST(HyperbolicRules, OrderOfTouchPoints) {
    for (auto [model, suffix] : BothModels) {
        (void)suffix;
        // Tangents from a point on the right of the circle: the upper touch point first.
        TVec2 out[2];
        ASSERT_EQ(HypTangentsFromPoint(model, ToModel(model, {0, 0}), ToModel(model, {0.3L, 0}),
                                       ToModel(model, {0.8L, 0}), out),
                  0);
        for (TVec2& p : out)
            if (model == THypModel::HalfPlane) HalfPlaneToDisk(p);
        EXPECT_GT(out[0].y, 0.1L) << ModelName(model);
        EXPECT_LT(out[1].y, -0.1L) << ModelName(model);
        EXPECT_TRUE(Near(out[0], TVec2(out[1].x, -out[1].y), 1e-15L));

        // Common tangents with circle 2 on the right of circle 1: the tangent above the
        // centre line first; touch points on circle 1 in out1, on circle 2 in out2.
        for (bool inner : {false, true}) {
            TVec2 o1[2], o2[2];
            ASSERT_EQ(HypCommonTangents(model, ToModel(model, {-0.3L, 0}), ToModel(model, {-0.1L, 0}),
                                        ToModel(model, {0.4L, 0}), ToModel(model, {0.55L, 0}), inner, o1, o2),
                      0);
            for (TVec2* p : {&o1[0], &o1[1], &o2[0], &o2[1]})
                if (model == THypModel::HalfPlane) HalfPlaneToDisk(*p);
            EXPECT_GT(o1[0].y, 0.05L) << ModelName(model) << " inner " << inner;
            EXPECT_LT(o1[1].y, -0.05L) << ModelName(model) << " inner " << inner;
            // Outer tangents touch both circles on one side of the centre line, inner ones on opposite sides.
            EXPECT_EQ(o2[0].y > 0, !inner) << ModelName(model);
            EXPECT_EQ(o2[1].y > 0, inner) << ModelName(model);
            EXPECT_LT(o1[0].x, o2[0].x);
        }
    }
}

TEST(HyperbolicRules, CommonTangentsOfACircleAndAPoint) {
    for (auto [model, suffix] : BothModels) {
        (void)suffix;
        const TVec2 c = ToModel(model, {0.1L, 0.2L}), q = ToModel(model, {0.35L, 0.2L}),
                    p = ToModel(model, {-0.6L, -0.1L});
        TVec2 fromPoint[2];
        ASSERT_EQ(HypTangentsFromPoint(model, c, q, p, fromPoint), 0);
        TVec2 o1[2], o2[2];
        // The point first: it stands twice on its side, the touch points on the circle's.
        ASSERT_EQ(HypCommonTangents(model, p, p, c, q, false, o1, o2), 0);
        EXPECT_EQ(o1[0], p);
        EXPECT_EQ(o1[1], p);
        EXPECT_TRUE(Near(o2[0], fromPoint[0], 1e-15L));
        EXPECT_TRUE(Near(o2[1], fromPoint[1], 1e-15L));
        // The point second.
        ASSERT_EQ(HypCommonTangents(model, c, q, p, p, true, o1, o2), 0);
        EXPECT_EQ(o2[0], p);
        EXPECT_EQ(o2[1], p);
        EXPECT_TRUE(Near(o1[0], fromPoint[0], 1e-15L));
        // A point inside the circle has no tangents: the code of the tangents from a point.
        EXPECT_EQ(HypCommonTangents(model, ToModel(model, {0.2L, 0.2L}), ToModel(model, {0.2L, 0.2L}), c, q,
                                    false, o1, o2),
                  CodeInconsistent);
    }
}

TEST(HyperbolicRules, PointOnASegmentAndItsEnds) {
    for (auto [model, suffix] : BothModels) {
        (void)suffix;
        const TVec2 a = ToModel(model, {-0.5L, 0}), b = ToModel(model, {0.5L, 0});
        TVec2 x;
        HypPointOnSegment(model, a, b, 0.5L, x);
        EXPECT_TRUE(Near(x, ToModel(model, {0, 0}), 1e-18L)) << ModelName(model);
        HypPointOnSegment(model, a, a, 0.5L, x);
        EXPECT_TRUE(Near(x, a, 1e-18L)) << ModelName(model);
        HypPointOnSegment(model, a, b, 0, x);
        EXPECT_TRUE(Near(x, a, 1e-18L)) << ModelName(model);
    }
}

TEST(HyperbolicRules, WholeTablesSwitchModels) {
    TVec2 pts[4] = {{0, 0}, {1, 0}, {-1, 0}, {0.3L, 0.4L}};
    HypConvertPoints(pts, 3, THypModel::Disk, THypModel::HalfPlane);
    EXPECT_TRUE(Near(pts[0], TVec2(0, 1), 1e-18L));
    EXPECT_TRUE(Near(pts[1], TVec2(1, 0), 1e-18L));
    EXPECT_TRUE(Near(pts[2], TVec2(-1, 0), 1e-18L));
    EXPECT_EQ(pts[3], TVec2(0.3L, 0.4L)) << "only the first count points";
    HypConvertPoints(pts, 3, THypModel::HalfPlane, THypModel::HalfPlane);
    EXPECT_TRUE(Near(pts[0], TVec2(0, 1), 1e-18L)) << "no conversion within one model";
}

TEST(HyperbolicRules, GreatCircleFrame) {
    const TVec3 p(0.6L, 0, 0.8L), q(0, 1, 0);
    TVec3 f[3];
    Real angle;
    ASSERT_EQ(SphGreatCircle(p, q, f, angle), 0);
    EXPECT_TRUE(Near(angle, std::acos(0.0L), 1e-15L));
    kvtest::ExpectNear3(f[0], p);
    kvtest::ExpectNear3(f[2], TVec3(-0.8L, 0, 0.6L)); // p x q
    // q lies at t = angle on p cos t + f[1] sin t.
    kvtest::ExpectNear3(std::cos(angle) * p + std::sin(angle) * f[1], q, 1e-15L);
    // A general pair, q at t = angle as well.
    const TVec3 a = kvtest::Unit(TVec3(0.3L, -0.5L, 0.8L)), b = kvtest::Unit(TVec3(-0.7L, 0.1L, 0.2L));
    ASSERT_EQ(SphGreatCircle(a, b, f, angle), 0);
    EXPECT_TRUE(Near(angle, std::acos(Vec3Dot(a, b)), 1e-15L));
    kvtest::ExpectNear3(std::cos(angle) * a + std::sin(angle) * f[1], b, 1e-15L);
    EXPECT_TRUE(Near(Vec3Dot(f[1], f[1]), 1, 1e-18L));
}

TEST(HyperbolicRules, OrthogonalCircleOfAnyReferenceCircle) {
    // Reference circle about (2, 3) of radius 2.
    const TVec2 o(2, 3), r(4, 3);
    struct {
        TVec2 p, q;
    } const cases[] = {{{2.5L, 3.5L}, {1.2L, 2.1L}}, {{1, 3}, {3, 3}}, {{2, 3}, {2.5L, 4}}};
    for (auto [p, q] : cases) {
        TGeodesic g;
        ASSERT_EQ(Vec2OrthogonalCircle(o, r, p, q, g), 0);
        for (TVec2 e : g.end)
            EXPECT_TRUE(Near(Vec2Distance(&e, &o), 2, 1e-17L)) << "ends on the reference circle";
        // Ends ordered so that the first is on P's side.
        EXPECT_LT(Vec2CrossRatio(g.end[0], p, q, g.end[1]), 1);
        if (g.straight) {
            EXPECT_NEAR(Vec2Cross(q - p, o - p), 0, 1e-17L);
            continue;
        }
        const Real radius2 =
            (g.centre.x - p.x) * (g.centre.x - p.x) + (g.centre.y - p.y) * (g.centre.y - p.y);
        const TVec2 qc = q - g.centre, oc = o - g.centre;
        EXPECT_TRUE(Near(Vec2Dot(&qc, &qc), radius2, 1e-17L)) << "through Q";
        EXPECT_TRUE(Near(Vec2Dot(&oc, &oc), radius2 + 4, 1e-17L)) << "orthogonal";
    }
    TGeodesic g;
    EXPECT_EQ(Vec2OrthogonalCircle(o, r, TVec2(2.5L, 3.5L), TVec2(2.5L, 3.5L), g), CodeCoincident);
}

TEST(HyperbolicRules, WindowDistanceFollowsTheGeometry) {
    const TVec2 p(0, 1), q(0, std::exp(1.0L));
    EXPECT_TRUE(Near(PlaneDistance(false, THypModel::HalfPlane, p, q), std::exp(1.0L) - 1, 1e-18L));
    EXPECT_TRUE(Near(PlaneDistance(true, THypModel::HalfPlane, p, q), 1, 1e-18L));
    EXPECT_TRUE(Near(PlaneDistance(true, THypModel::Disk, TVec2(), TVec2(0.5L, 0)), std::log(3.0L), 1e-18L));
}
