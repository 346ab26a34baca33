// The sphere's unit figures with a seeded generator: random vertices within their
// bands about the observer's direction, the right angle, the equal sides and the
// mirror symmetry of the random triangles, kites and rhombi, regular polygons against
// the closed form cos(s/2) = cos(pi/n) / sin(alpha/2), the polygon on a segment, the
// segment of given length; counts from a document checked before they are used, and
// a replay that draws nothing and keeps the figure.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "kernel/Capacities.h"
#include "kernel/RefTable.h"
#include "kernel/Vec3.h"
#include "sphere/support/SphereCentresRig.h"
#include "sphere/support/SphereTestGeometry.h"

using namespace kv;
using kvtest::TSphereCentresRig;

namespace {

// The sine of p's distance from the unit direction w.
long double FigTestSine(TVec3 w, TVec3 p) {
    const TVec3 c = Vec3Cross(w, p);
    return sqrtl(Vec3Dot(c, c));
}

TVec3 FigTestObserver(TSphereCentresRig& rig) {
    TVec3 w = rig.model.camera.observer;
    Vec3Normalize(w);
    return w;
}

TStep FigTestStep(int16_t type, std::initializer_list<int16_t> refs = {}, const char* text1 = "",
                  const char* text2 = "") {
    TStep s(type, refs);
    s.SetTexts(text1, text2, "");
    s.SetStyle(3, TPenAttr{4, 1, 0});
    return s;
}

// The listing line of the history's only step, on the figure it makes again.
std::string FigTestDescribeOnly(TSphereCentresRig& rig) {
    rig.Fig().ResetObjectTables();
    return rig.DescribeOnFigure(rig.history.Steps()[0]);
}

// Points first .. first + n - 1 of the figure.
std::vector<TVec3> FigTestVertices(const TFigureModel& m, int first, int n) {
    return std::vector<TVec3>(&m.points3[first], &m.points3[first] + n);
}

TEST(SphereFigures, RandomVerticesLieInTheirBandsAboutTheObserver) {
    for (uint64_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        TSphereCentresRig rig(seed);
        TFigureModel& m = rig.Fig();
        const TVec3 w = FigTestObserver(rig);

        ASSERT_EQ(rig.Command(FigTestStep(54)), 0);
        const TVec3 centre = m.points3[0], point = m.points3[1];
        EXPECT_GE(FigTestSine(w, centre), 0.2L);
        EXPECT_LE(FigTestSine(w, centre), 0.3L);
        EXPECT_GE(FigTestSine(w, point), 0.4L);
        EXPECT_LE(FigTestSine(w, point), 0.55L);
        // The circle has its frame and radius from the start.
        const int16_t c = m.LastCircle();
        EXPECT_NEAR(static_cast<double>(m.circleSizes[c].radius),
                    static_cast<double>(kvtest::SphTestArc(centre, point)), 1e-15);
        EXPECT_LT(Vec3TaxicabDistance(m.circleFrames[c].centre + m.circleFrames[c].radial, point), 1e-15L);
        EXPECT_EQ(m.defs[0].group, 0);

        ASSERT_EQ(rig.Command(FigTestStep(60)), 0);
        for (int i = 2; i <= 4; ++i) {
            EXPECT_GE(FigTestSine(w, m.points3[i]), 0.4L) << i;
            EXPECT_LE(FigTestSine(w, m.points3[i]), 0.7L) << i;
        }
        EXPECT_EQ(m.LastSegment(), 2);
        EXPECT_TRUE(m.randomFigureFlag);

        ASSERT_EQ(rig.Command(FigTestStep(61)), 0);
        const TVec3 v1 = m.points3[5], v2 = m.points3[6], v3 = m.points3[7];
        for (const TVec3 v : {v1, v2}) {
            EXPECT_GE(FigTestSine(w, v), 0.4L);
            EXPECT_LE(FigTestSine(w, v), 0.7L);
        }
        EXPECT_NEAR(static_cast<double>(kvtest::SphTestAngle(v2, v1, v3)), static_cast<double>(kv::Pi80 / 2),
                    1e-15);
        const long double k = cosl(kvtest::SphTestArc(v1, v3));
        EXPECT_GE(k, 0.4L - 1e-15L);
        EXPECT_LE(k, 0.7L + 1e-15L);
        EXPECT_GT(m.defs[5].group, 0);

        // Inscribed: on one circle about w, one vertex in each 72-degree sector, two
        // degrees inside it.
        ASSERT_EQ(rig.Command(FigTestStep(62, {5})), 0);
        TVec3 e1, e2;
        Vec3OrthoBasis(w, e1, e2, true);
        const long double h = Vec3Dot(m.points3[8], w);
        for (int k5 = 1; k5 <= 5; ++k5) {
            const TVec3 p = m.points3[7 + k5];
            EXPECT_NEAR(static_cast<double>(Vec3Dot(p, w)), static_cast<double>(h), 1e-15);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(p, p)), 1.0, 1e-15);
            // The azimuth from the start of the sector, which for k = 5 is the full turn.
            long double az = atan2l(Vec3Dot(p, e2), Vec3Dot(p, e1)) * 180 / kv::Pi80 - 72.0L * (k5 % 5);
            if (az < 0) az += 360;
            EXPECT_GE(az, 2 - 1e-9L) << k5;
            EXPECT_LE(az, 70 + 1e-9L) << k5;
        }
        EXPECT_GT(m.defs[8].group, 0);
        // Convex: every vertex on the sphere, the polygon turning one way.
        TStep convex = FigTestStep(62, {7});
        convex.variant = 1;
        ASSERT_EQ(rig.Command(convex), 0);
        const std::vector<TVec3> v = FigTestVertices(m, 13, 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(static_cast<double>(Vec3Dot(v[i], v[i])), 1.0, 1e-15);
            const TVec3 n = Vec3Cross(v[i], v[(i + 1) % 7]);
            EXPECT_GT(Vec3Dot(n, v[(i + 2) % 7]), 0) << i;
        }
        EXPECT_EQ(m.defs[13].group, 0);
    }
}

// Kite, rhombus and isosceles triangle from two sides and the angle between them.
TEST(SphereFigures, KitesRhombiAndIsoscelesTrianglesHaveTheirSymmetry) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        TSphereCentresRig rig(seed);
        TFigureModel& m = rig.Fig();
        ASSERT_EQ(rig.Command(FigTestStep(73)), 0);
        const TVec3 a = m.points3[0], b = m.points3[1], c = m.points3[2];
        EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(b, a)),
                    static_cast<double>(kvtest::SphTestArc(b, c)), 1e-15);
        EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(b, a)),
                    static_cast<double>(rig.history.Steps()[0].reals[0]), 1e-15);

        for (int16_t type : {65, 75}) {
            SCOPED_TRACE(type);
            const int first = m.LastPoint() + 1;
            ASSERT_EQ(rig.Command(FigTestStep(type)), 0);
            const std::vector<TVec3> q = FigTestVertices(m, first, 4);
            // D is B mirrored in the plane of A, C and the centre.
            TVec3 n = Vec3Cross(q[0], q[2]);
            Vec3Normalize(n);
            EXPECT_LT(Vec3TaxicabDistance(q[3], q[1] - 2 * Vec3Dot(q[1], n) * n), 1e-15L);
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(q[0], q[1])),
                        static_cast<double>(kvtest::SphTestArc(q[0], q[3])), 1e-15);
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(q[2], q[1])),
                        static_cast<double>(kvtest::SphTestArc(q[2], q[3])), 1e-15);
            if (type == 75) {
                EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(q[0], q[1])),
                            static_cast<double>(kvtest::SphTestArc(q[1], q[2])), 1e-15);
            }
        }
    }
}

// A replay draws nothing and rebuilds the figure where it stands.
TEST(SphereFigures, ReplayKeepsTheRandomFigures) {
    TSphereCentresRig rig(7);
    TFigureModel& m = rig.Fig();
    for (TStep s : {FigTestStep(54), FigTestStep(60), FigTestStep(61), FigTestStep(62, {6}),
                    FigTestStep(55, {5, 1}, "0.7"), FigTestStep(64, {}, "1.2")})
        ASSERT_EQ(rig.Command(s), 0) << s.type;
    const std::vector<TVec3> before = FigTestVertices(m, 0, m.LastPoint() + 1);
    const int lines = m.LastSegment(), circles = m.LastCircle();
    const TRandom generator = rig.random;
    rig.Replay();
    EXPECT_EQ(FigTestVertices(m, 0, m.LastPoint() + 1), before);
    EXPECT_EQ(m.LastSegment(), lines);
    EXPECT_EQ(m.LastCircle(), circles);
    TRandom after = rig.random, expected = generator;
    EXPECT_EQ(after.Next31(), expected.Next31());
}

struct TSphRegularCase {
    int16_t n, mode;
    const char* text;
    int16_t code;
    long double side, degrees; // expected, when given (negative: not checked)
};

TEST(SphereFigures, RegularPolygonsAgreeWithTheClosedForm) {
    const TSphRegularCase cases[] = {
        {3, 1, "1.5707963267948966192", 0, kv::Pi80 / 2, 90},
        {3, 2, "90", 0, kv::Pi80 / 2, 90},
        {4, 1, "1", 0, 1, -1},
        {5, 2, "120", 0, -1, 120},
        {7, 1, "0.5", 0, 0.5L, -1},
        {12, 2, "160", 0, -1, 160},
        {3, 1, "2.2", 6, -1, -1}, // perimeter above 2 pi
        {3, 2, "50", 6, -1, -1},  // angle sum below 180 degrees
        {4, 2, "90", 6, -1, -1},  // a plane square
        {3, 2, "180", 6, -1, -1}, // no corner at all
        {3, 1, "0", 14, -1, -1},
        {3, 2, "-5", 14, -1, -1},
        {3, 1, "2*", 1, -1, -1},
    };
    for (const TSphRegularCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " n=" + std::to_string(c.n));
        TSphereCentresRig rig(3);
        TFigureModel& m = rig.Fig();
        TStep step = FigTestStep(55, {c.n, c.mode}, c.mode == 1 ? c.text : "", c.mode == 2 ? c.text : "");
        TExecContext ctx = rig.Context(step, true);
        ASSERT_EQ(rig.table.Execute(55, ctx, nullptr), c.code);
        ASSERT_EQ(m.LastPoint(), c.n - 1);
        ASSERT_EQ(m.LastSegment(), c.n - 1);
        if (c.code) {
            EXPECT_FALSE(m.IsPointDefined(0));
            continue;
        }
        const std::vector<TVec3> v = FigTestVertices(m, 0, c.n);
        const long double s = kvtest::SphTestArc(v[0], v[1]);
        const long double alpha = kvtest::SphTestAngle(v[c.n - 1], v[0], v[1]);
        for (int i = 0; i < c.n; ++i) {
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(v[i], v[(i + 1) % c.n])),
                        static_cast<double>(s), 2e-15);
            EXPECT_NEAR(
                static_cast<double>(kvtest::SphTestAngle(v[(i + c.n - 1) % c.n], v[i], v[(i + 1) % c.n])),
                static_cast<double>(alpha), 2e-15);
        }
        EXPECT_NEAR(static_cast<double>(cosl(s / 2)),
                    static_cast<double>(cosl(kv::Pi80 / c.n) / sinl(alpha / 2)), 1e-15);
        if (c.side >= 0) {
            EXPECT_NEAR(static_cast<double>(s), static_cast<double>(c.side), 1e-15);
        }
        if (c.degrees >= 0) {
            EXPECT_NEAR(static_cast<double>(alpha * 180 / kv::Pi80), static_cast<double>(c.degrees), 1e-12);
        }
        EXPECT_GT(m.defs[0].group, 0);
        EXPECT_TRUE(m.randomFigureFlag);
    }
}

TEST(SphereFigures, RegularPolygonFollowsItsDraggedFirstVertex) {
    TSphereCentresRig rig(5);
    TFigureModel& m = rig.Fig();
    ASSERT_EQ(rig.Command(FigTestStep(55, {6, 1}, "0.4")), 0);
    TVec3 moved = m.points3[0] + TVec3{0.1L, -0.05L, 0.02L};
    Vec3Normalize(moved);
    m.points3[0] = moved;
    rig.Replay();
    EXPECT_EQ(m.points3[0], moved);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(m.points3[i], m.points3[(i + 1) % 6])), 0.4, 2e-15)
            << i;
    EXPECT_EQ(FigTestDescribeOnly(rig), "ABCDEF = polígono regular(6; comprimento 0.4)");
}

// Counts and choices from a document or a macro are checked before anything uses them:
// the step refuses with 17 (or 1 for a choice that is neither side nor angle) and
// claims the slots of what it would make, clamped to the tables.
TEST(SphereFigures, StoredCountsOutsideTheCommandsRangeAreRefused) {
    struct TCountCase {
        int16_t type, n, second;
        int16_t code;
        int points, lines;
    } cases[] = {
        {55, 0, 1, 17, 0, 0},   {55, 1, 1, 17, 1, 1},   {55, 2, 2, 17, 2, 2},
        {55, -3, 1, 17, 0, 0},  {55, 5, 3, 1, 5, 5},    {55, 5, 0, 1, 5, 5},
        {62, 0, -1, 17, 0, 0},  {62, 2, -1, 17, 2, 2},  {62, 361, -1, 17, 361, 361},
        {149, 0, -1, 17, 0, 0}, {149, 2, -1, 17, 0, 2}, {149, 7878, -1, 17, 7876, 7878},
    };
    for (const TCountCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " n=" + std::to_string(c.n));
        TSphereCentresRig rig(2);
        TFigureModel& m = rig.Fig();
        const int16_t a = rig.Point({0, 0, 1}), b = rig.Point({1, 0, 1});
        TStep step =
            c.type == 149 ? FigTestStep(149, {c.n, a, b, -1}) : FigTestStep(c.type, {c.n, c.second}, "0.5");
        EXPECT_EQ(rig.Replayed(step), c.code);
        EXPECT_EQ(m.LastPoint(), 1 + c.points);
        EXPECT_EQ(m.LastSegment(), c.lines - 1);
        for (int i = 2; i <= m.LastPoint(); ++i)
            ASSERT_FALSE(m.IsPointDefined(i)) << i;
    }
    // A count that no table holds claims what is left and no more.
    TSphereCentresRig rig(2);
    TStep huge = FigTestStep(55, {32767, 1}, "0.5");
    EXPECT_EQ(rig.Replayed(huge), 17);
    EXPECT_EQ(rig.Fig().LastPoint(), MaxPoints - 1);
}

TEST(SphereFigures, NoRoomIsRefusedBeforeAnythingIsDrawn) {
    for (TStep s : {FigTestStep(55, {5, 1}, "0.3"), FigTestStep(62, {5}), FigTestStep(65), FigTestStep(75)}) {
        TSphereCentresRig rig(2);
        TFigureModel& m = rig.Fig();
        m.ReserveObjects(MaxPoints - 3, 0, 0, 0, 0);
        const TRandom generator = rig.random;
        TExecContext ctx = rig.Context(s, true);
        EXPECT_EQ(rig.table.Execute(s.type, ctx, nullptr), 4) << s.type;
        EXPECT_EQ(m.LastPoint(), MaxPoints - 1);
        TRandom after = rig.random, expected = generator;
        EXPECT_EQ(after.Next31(), expected.Next31()) << s.type;
    }
}

TEST(SphereFigures, PolygonOnASegment) {
    const long double q = kv::Pi80 / 4;
    // A square on a side of 1: equal sides and angles, by the closed form.
    {
        TSphereCentresRig rig(4);
        TFigureModel& m = rig.Fig();
        const int16_t a = rig.FreePoint({1, 0, 0}), b = rig.FreePoint({cosl(1), sinl(1), 0});
        ASSERT_EQ(rig.Command(FigTestStep(149, {4, a, b, -1})), 0);
        ASSERT_EQ(m.LastPoint(), 3);
        ASSERT_EQ(m.LastSegment(), 3);
        const std::vector<TVec3> v = FigTestVertices(m, 0, 4);
        const long double alpha = kvtest::SphTestAngle(v[3], v[0], v[1]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(v[i], v[(i + 1) % 4])), 1.0, 2e-15) << i;
            EXPECT_NEAR(static_cast<double>(kvtest::SphTestAngle(v[(i + 3) % 4], v[i], v[(i + 1) % 4])),
                        static_cast<double>(alpha), 2e-15);
        }
        EXPECT_NEAR(static_cast<double>(cosl(0.5L)), static_cast<double>(cosl(q) / sinl(alpha / 2)), 1e-15);
        EXPECT_EQ(rig.Describe(), "ABCD = polígono regular (4)");
        // The same square again takes the two vertices that are there, and keeps the
        // slots of the points it did not make.
        TStep again = FigTestStep(149, {4, a, b, 0});
        ASSERT_EQ(rig.Command(again), 0);
        EXPECT_EQ(m.LastPoint(), 5);
        EXPECT_FALSE(m.IsPointDefined(4));
        EXPECT_EQ(m.segments[m.LastSegment()].points[0], 3);
    }
    // A side of a quarter turn or more leaves no room for a square.
    for (const long double side : {kv::Pi80 / 2, 1.7L, 3.0L}) {
        TSphereCentresRig rig(4);
        const int16_t a = rig.Point({1, 0, 0}), b = rig.Point({cosl(side), sinl(side), 0});
        TStep s = FigTestStep(149, {4, a, b, -1});
        TExecContext ctx = rig.Context(s, true);
        EXPECT_EQ(rig.table.Execute(149, ctx, nullptr), 20) << static_cast<double>(side);
        EXPECT_EQ(rig.Fig().LastPoint(), 1);
    }
    // Equal ends span no side; an undefined end is not found.
    TSphereCentresRig rig(4);
    const int16_t a = rig.Point({1, 0, 0}), b = rig.Point({0, 1, 0});
    TStep same = FigTestStep(149, {5, a, a, -1});
    EXPECT_EQ(rig.Replayed(same), 127);
    EXPECT_EQ(rig.Fig().LastPoint(), 4);
    TStep missing = FigTestStep(149, {5, a, 40, -1});
    EXPECT_EQ(rig.Replayed(missing), 2);
    EXPECT_EQ(rig.Fig().LastPoint(), 7);
    (void)b;
}

// The polygon on a segment against tools/ref_polygon_on_side.py: A, B, then the new
// vertices in order.
TEST(SphereFigures, PolygonOnASegmentMatchesTheReference) {
    for (const kvtest::RefRow& r : kvtest::LoadRefTable("polygon_on_side.tsv", "sphere", "sphere")) {
        SCOPED_TRACE(r.name);
        const auto n = static_cast<int16_t>(r.in.at(0));
        TSphereCentresRig rig(4);
        TFigureModel& m = rig.Fig();
        const int16_t a = rig.FreePoint(kvtest::At(r.in, 1)), b = rig.FreePoint(kvtest::At(r.in, 4));
        ASSERT_EQ(rig.Command(FigTestStep(149, {n, a, b, -1})), 0);
        ASSERT_EQ(m.LastPoint(), n - 1);
        EXPECT_EQ(m.LastSegment(), n - 1);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(kvtest::Near(m.points3[i], kvtest::At(r.out, 3 * static_cast<size_t>(i)))) << i;
    }
}

// The room comes before the side's ends: each refusal with its code and the slots a
// replay claims (what is left of a full table); a first execution claims none.
TEST(SphereFigures, PolygonOnASegmentChecksTheRoomBeforeTheEnds) {
    struct TRoomCase {
        const char* what;
        int16_t b;
        bool givenSide, first;
        int freePoints, freeLines; // slots left free in the tables, -1 for as many as there are
        int16_t code;
        int claimedPoints, claimedLines;
    } cases[] = {
        {"no room for the vertices", 1, false, false, 2, -1, 4, 2, 5},
        {"no room for the sides", 1, true, false, -1, 3, 4, 3, 3},
        {"no room at a first execution", 1, false, true, 2, -1, 4, 0, 0},
        {"no room and a missing end", 40, false, false, 2, -1, 4, 2, 5},
        {"a missing end on a given side", 40, true, false, -1, -1, 2, 3, 4},
    };
    for (const TRoomCase& c : cases) {
        SCOPED_TRACE(c.what);
        TSphereCentresRig rig(4);
        TFigureModel& m = rig.Fig();
        const int16_t a = rig.Point({1, 0, 0}), b = rig.Point({0, 1, 0});
        const int16_t side = c.givenSide ? rig.Line(a, b) : int16_t{-1};
        if (c.freePoints >= 0) m.ReserveObjects(MaxPoints - 1 - m.LastPoint() - c.freePoints, 0, 0, 0, 0);
        if (c.freeLines >= 0) m.ReserveObjects(0, m.SegmentCap() - m.LastSegment() - c.freeLines, 0, 0, 0);
        const int points = m.LastPoint(), lines = m.LastSegment();
        // The command's shape: the given side in reference 3, the style from 4.
        TStep s(149, {5, a, c.b == 1 ? b : c.b, side});
        s.SetStyle(4, TPenAttr{4, 1, 0});
        TExecContext ctx = rig.Context(s, c.first);
        EXPECT_EQ(rig.table.Execute(149, ctx, nullptr), c.code);
        EXPECT_EQ(m.LastPoint() - points, c.claimedPoints);
        EXPECT_EQ(m.LastSegment() - lines, c.claimedLines);
        for (int i = points + 1; i <= m.LastPoint(); ++i)
            ASSERT_FALSE(m.IsPointDefined(i)) << i;
    }
    // A count outside the command's range claims its slots at a first execution too.
    TSphereCentresRig rig(4);
    const int16_t a = rig.Point({1, 0, 0}), b = rig.Point({0, 1, 0});
    TStep two = FigTestStep(149, {2, a, b, -1});
    TExecContext ctx = rig.Context(two, true);
    EXPECT_EQ(rig.table.Execute(149, ctx, nullptr), 17);
    EXPECT_EQ(rig.Fig().LastPoint(), 1);
    EXPECT_EQ(rig.Fig().LastSegment(), 1);
}

TEST(SphereFigures, SegmentOfGivenLength) {
    TSphereCentresRig rig(9);
    TFigureModel& m = rig.Fig();
    const TVec3 w = FigTestObserver(rig);
    ASSERT_EQ(rig.Command(FigTestStep(64, {}, "1")), 0);
    EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(m.points3[0], m.points3[1])), 1.0, 1e-15);
    // The midpoint of the two points first drawn lies within its band about w.
    EXPECT_LE(FigTestSine(w, m.points3[0]), sinl(acosl(0.6L) + asinl(0.3L)) + 1e-15L);
    EXPECT_EQ(m.LastSegment(), 0);
    EXPECT_EQ(FigTestDescribeOnly(rig), "AB = segmento(1)");
    // Dragged, the first end keeps the length towards the second.
    TVec3 moved = m.points3[0] + TVec3{0, 0.2L, 0};
    Vec3Normalize(moved);
    m.points3[0] = moved;
    rig.Replay();
    EXPECT_NEAR(static_cast<double>(kvtest::SphTestArc(m.points3[0], m.points3[1])), 1.0, 1e-15);
    // Lengths outside (0, pi) are not understood; the step keeps two points and a line.
    for (const char* text : {"3.1415926535897932385", "0", "-1", "4", "x"}) {
        TStep s = FigTestStep(64, {}, text);
        const int points = m.LastPoint(), lines = m.LastSegment();
        EXPECT_EQ(rig.Replayed(s), 1) << text;
        EXPECT_EQ(m.LastPoint(), points + 2);
        EXPECT_EQ(m.LastSegment(), lines + 1);
    }
}

// A drag replays every step at each mouse move: after the first pass the unit figures,
// the chain and the tessellation allocate nothing.
TEST(SphereFigures, ReplayingTheFiguresAllocatesNothing) {
    TSphereCentresRig rig(8);
    const int16_t a = rig.FreePoint({0, 0.2L, 1}), b = rig.FreePoint({0.5L, 0.2L, 1});
    TStep chain(169, {4, 1, 13, 5});
    chain.SetTexts("0.3", "", "");
    for (TStep s : {FigTestStep(54), FigTestStep(55, {9, 2}, "", "150"), FigTestStep(60), FigTestStep(61),
                    FigTestStep(62, {8}), FigTestStep(64, {}, "0.9"), FigTestStep(73),
                    FigTestStep(149, {6, a, b, -1}), chain})
        ASSERT_EQ(rig.Command(s), 0) << s.type;
    TSphereCentresRig tess;
    TStep tiling(31, {3, 2, 3, 5});
    tiling.SetTexts("(2,3,5)", "", "");
    ASSERT_EQ(tess.Command(tiling), 0);
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 2) kvtest::StartCountingAllocations();
        for (TSphereCentresRig* r : {&rig, &tess}) {
            r->Fig().ResetObjectTables();
            for (TStep& s : r->history.Steps())
                EXPECT_EQ(r->Replayed(s), 0) << s.type;
        }
        if (pass == 2) {
            EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
        }
    }
}

} // namespace
