#include <gtest/gtest.h>

#include <cmath>

#include "RefTable.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/TriangleCentres.h"

using namespace kv;
using kvtest::Finite;
using kvtest::LoadRefTable;
using kvtest::Near;
using kvtest::PlaneTable;

namespace {
void Triangle(const kvtest::RefRow& r, TVec2 tri[3]) {
    for (int i = 0; i < 3; ++i)
        tri[i] = r.In(2 * i);
}

Real Radius(const TVec2 circle[4]) {
    return Vec2Distance(&circle[0], &circle[1]);
}
} // namespace

// --- reference tables ---------------------------------------------------------

TEST(TriangleCentres, IncenterTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "incenter")) {
        SCOPED_TRACE(r.name);
        TVec2 tri[3], out[4];
        Real side[3];
        Triangle(r, tri);
        Vec2Incenter(tri, out, side);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Near(side[i], r.out[i]));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(out[i], r.Out(3 + 2 * i))) << i;
    }
}

TEST(TriangleCentres, CircumcenterTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "circumcenter")) {
        SCOPED_TRACE(r.name);
        TVec2 centre;
        EXPECT_EQ(Vec2Circumcenter(r.In(0), r.In(2), r.In(4), &centre), 1);
        EXPECT_TRUE(Near(centre, r.Out(0)));
    }
}

TEST(TriangleCentres, ExcenterTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "excenter")) {
        SCOPED_TRACE(r.name);
        TVec2 tri[3], out[4];
        Triangle(r, tri);
        EXPECT_EQ(Vec2Excenter(tri, out), 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(out[i], r.Out(2 * i))) << i;
    }
}

TEST(TriangleCentres, TangentsFromPointTable) {
    for (const auto& r : LoadRefTable(PlaneTable, "tangents")) {
        SCOPED_TRACE(r.name);
        TVec2 out[2];
        EXPECT_EQ(Vec2TangentsFromPoint(r.In(0), r.In(2), r.In(4), out), 0);
        EXPECT_TRUE(Near(out[0], r.Out(0)));
        EXPECT_TRUE(Near(out[1], r.Out(2)));
    }
}

TEST(TriangleCentres, CommonTangentsTable) {
    // Covers both orders of unequal radii, equal radii and inner tangents:
    // out1[0] is always on the left of c1 -> c2 and pairs with out2[0].
    for (const auto& r : LoadRefTable(PlaneTable, "common")) {
        SCOPED_TRACE(r.name);
        TVec2 out1[2], out2[2];
        EXPECT_EQ(Vec2CommonTangents(r.In(0), r.In(2), r.In(4), r.In(6), r.in[8] != 0, out1, out2),
                  static_cast<int16_t>(r.out[0]));
        EXPECT_TRUE(Near(out1[0], r.Out(1)));
        EXPECT_TRUE(Near(out1[1], r.Out(3)));
        EXPECT_TRUE(Near(out2[0], r.Out(5)));
        EXPECT_TRUE(Near(out2[1], r.Out(7)));
    }
}

TEST(TriangleCentres, SoddyCirclesTable) {
    // Externally touching triples in both orientations, and triples in which
    // circle 1, 2 or 3 holds the other two. Expected values: complex Descartes theorem.
    for (const auto& r : LoadRefTable(PlaneTable, "soddy")) {
        SCOPED_TRACE(r.name);
        const TVec2 P[2] = {r.In(0), r.In(2)}, Q[2] = {r.In(4), r.In(6)};
        const Real R[3] = {0, 0, r.in[8]};
        TVec2 out[2][4];
        ASSERT_EQ(Vec2SoddyCircles(P, Q, R, out[0], out[1]), 1);
        for (int k = 0; k < 2; ++k) {
            const size_t base = 9 * k;
            EXPECT_TRUE(Near(out[k][0], r.Out(base), 1e-14L)) << "centre " << k;
            EXPECT_TRUE(Near(Radius(out[k]), r.out[base + 2], 1e-14L)) << "radius " << k;
            for (int i = 1; i <= 3; ++i)
                EXPECT_TRUE(Near(out[k][i], r.Out(base + 1 + 2 * i), 1e-14L)) << "touch " << k << i;
        }
    }
}

// --- closed forms -------------------------------------------------------------

TEST(TriangleCentres, ReferenceTriangleCentres) {
    // a = 6, b = 9, c = 13 with B = (0, 0), C = (6, 0): A = (31/3, sqrt(560)/3).
    const TVec2 tri[3] = {{31.0L / 3, sqrtl(560) / 3}, {0, 0}, {6, 0}};
    TVec2 out[4];
    Real side[3];
    Vec2Incenter(tri, out, side);
    EXPECT_TRUE(Near(side[0], 6, 1e-18L));
    EXPECT_TRUE(Near(side[1], 9, 1e-18L));
    EXPECT_TRUE(Near(side[2], 13, 1e-18L));
    EXPECT_TRUE(Near(out[0], TVec2(5, 1.690308509457033155019L), 1e-18L));
    TVec2 centre;
    ASSERT_EQ(Vec2Circumcenter(tri[0], tri[1], tri[2], &centre), 1);
    EXPECT_TRUE(Near(centre, TVec2(3, 6.782362894196345534515L), 1e-17L));
}

TEST(TriangleCentres, RightTriangleIncircleAndExcircle) {
    const TVec2 tri[3] = {{0, 0}, {4, 0}, {0, 3}};
    TVec2 in[4], ex[4];
    Real side[3];
    Vec2Incenter(tri, in, side);
    EXPECT_TRUE(Near(in[0], TVec2(1, 1), 1e-18L));
    EXPECT_TRUE(Near(in[2], TVec2(1.6L, 1.8L), 1e-18L));
    EXPECT_EQ(Vec2Excenter(tri, ex), 1);
    EXPECT_TRUE(Near(ex[0], TVec2(6, 6), 1e-18L));
    EXPECT_TRUE(Near(ex[2], TVec2(2.4L, 1.2L), 1e-18L));
}

TEST(TriangleCentres, DescartesRadiiOneTwoThree) {
    // Radii 1, 2, 3 centred at (0, 0), (3, 0), (0, 4): the inner Soddy circle has
    // radius 6/23 about (21/23, 20/23), the outer one radius 6 about (3, 4).
    const TVec2 P[2] = {{0, 0}, {3, 0}}, Q[2] = {{1, 0}, {1.8L, 1.6L}};
    const Real R[3] = {5, 4, 3};
    TVec2 inner[4], outer[4];
    ASSERT_EQ(Vec2SoddyCircles(P, Q, R, inner, outer), 1);
    EXPECT_TRUE(Near(inner[0], TVec2(21.0L / 23, 20.0L / 23), 1e-17L));
    EXPECT_TRUE(Near(Radius(inner), 6.0L / 23, 1e-17L));
    EXPECT_TRUE(Near(outer[0], TVec2(3, 4), 1e-16L));
    EXPECT_TRUE(Near(Radius(outer), 6, 1e-16L));
    // Descartes: (k1 + k2 + k3 + k4)^2 = 2 (k1^2 + k2^2 + k3^2 + k4^2), k4 < 0 when enclosing.
    for (Real k4 : {1 / Radius(inner), -1 / Radius(outer)}) {
        Real k[4] = {1, 0.5L, 1.0L / 3, k4};
        Real s = k[0] + k[1] + k[2] + k[3], q = 0;
        for (Real v : k)
            q += v * v;
        EXPECT_TRUE(Near(s * s, 2 * q, 1e-16L));
    }
}

TEST(TriangleCentres, SoddyOfThreeEqualCircles) {
    // Unit circles about an equilateral triangle of side 2: radii 2/sqrt3 -+ 1 about the centroid.
    const TVec2 c[3] = {{0, 0}, {2, 0}, {1, sqrtl(3)}};
    const TVec2 P[2] = {c[0], c[1]}, Q[2] = {{1, 0}, Vec2Midpoint(&c[1], &c[2])};
    const Real R[3] = {2, 2, 2};
    TVec2 out1[4], out2[4];
    ASSERT_EQ(Vec2SoddyCircles(P, Q, R, out1, out2), 1);
    const TVec2 centroid(1, sqrtl(3) / 3);
    EXPECT_TRUE(Near(out1[0], centroid, 1e-17L));
    EXPECT_TRUE(Near(out2[0], centroid, 1e-16L));
    EXPECT_TRUE(Near(Radius(out1), 2 / sqrtl(3) - 1, 1e-17L));
    EXPECT_TRUE(Near(Radius(out2), 2 / sqrtl(3) + 1, 1e-16L));
}

TEST(TriangleCentres, SoddyWithCentresInOneLine) {
    // Circles of radius 1.05 about (0, 0) and (2.1, 0) inside the circle of
    // radius 2.1 about (1.05, 0): the touch point Q1 = (3.15, 0) lies opposite Q0
    // on circle 2, and rounding pushes the square root's argument just below 0
    // (about -5e-20). Both Soddy circles have radius 0.7, about (1.05, +-1.4).
    const TVec2 P[2] = {{0, 0}, {2.1L, 0}}, Q[2] = {{1.05L, 0}, {3.15L, 0}};
    const Real R[3] = {0, 0, 2.1L};
    TVec2 out1[4], out2[4];
    ASSERT_EQ(Vec2SoddyCircles(P, Q, R, out1, out2), 1);
    EXPECT_TRUE(Near(Radius(out1), 0.7L, 1e-17L));
    EXPECT_TRUE(Near(Radius(out2), 0.7L, 1e-17L));
    EXPECT_TRUE(Near(out1[0], TVec2(1.05L, out1[0].y < 0 ? -1.4L : 1.4L), 1e-17L));
    EXPECT_TRUE(Near(out2[0], TVec2(1.05L, -out1[0].y), 1e-17L));
}

TEST(TriangleCentres, TangentsOrderAndPointOnCircle) {
    TVec2 out[2] = {{7, 7}, {7, 7}};
    ASSERT_EQ(Vec2TangentsFromPoint({0, 0}, {1, 0}, {2, 0}, out), 0);
    EXPECT_GT(out[0].y, 0); // counter-clockwise first
    EXPECT_EQ(Vec2TangentsFromPoint({0, 0}, {1, 0}, {1, 0}, out), PosNone);
    EXPECT_EQ(Vec2TangentsFromPoint({0, 0}, {1, 0}, {0.5L, 0}, out), PosNone);
}

// --- degenerate input -----------------------------------------------------------

TEST(TriangleCentres, DegenerateTrianglesFallBackToVertices) {
    const TVec2 pinched[3] = {{2, 3}, {2, 3}, {5, -1}};
    TVec2 out[4];
    Real side[3];
    Vec2Incenter(pinched, out, side);
    for (const auto& p : out)
        EXPECT_EQ(p, TVec2(2, 3));

    const TVec2 point[3] = {{2, 3}, {2, 3}, {2, 3}};
    Vec2Incenter(point, out, side);
    for (const auto& p : out)
        EXPECT_EQ(p, TVec2(2, 3));
    EXPECT_EQ(Vec2Excenter(point, out), 0);
    EXPECT_EQ(out[0], TVec2(1e13L, 1e13L));
    for (const auto& p : out)
        EXPECT_TRUE(Finite(p));

    // A on segment BC: b + c - a = 0.
    const TVec2 flat[3] = {{1, 0}, {0, 0}, {4, 0}};
    EXPECT_EQ(Vec2Excenter(flat, out), 0);
    for (const auto& p : out)
        EXPECT_TRUE(Finite(p));
}

TEST(TriangleCentres, DegenerateTangentsGiveFailureCodes) {
    const TVec2 unset(-7, -7);
    struct Case {
        const char* name;
        TVec2 c1, p1, c2, p2;
        bool inner;
    } cases[] = {
        {"concentric", {1, 1}, {2, 1}, {1, 1}, {4, 1}, false},
        {"concentric inner", {1, 1}, {2, 1}, {1, 1}, {4, 1}, true},
        {"overlapping inner", {0, 0}, {2, 0}, {3, 0}, {5, 0}, true},
        {"touching inner", {0, 0}, {1, 0}, {3, 0}, {5, 0}, true},
        {"nested outer", {0, 0}, {5, 0}, {1, 0}, {2, 0}, false},
        // Circles of radius 0 put the centre of similitude on a circle.
        {"zero radii inner", {0, 0}, {0, 0}, {3, 0}, {3, 0}, true},
        {"zero radius outer", {0, 0}, {0, 0}, {3, 0}, {4, 0}, false},
        {"zero radius inner", {0, 0}, {0, 0}, {3, 0}, {4, 0}, true},
    };
    for (const auto& c : cases) {
        TVec2 out1[2] = {unset, unset}, out2[2] = {unset, unset};
        EXPECT_EQ(Vec2CommonTangents(c.c1, c.p1, c.c2, c.p2, c.inner, out1, out2), TangentsNone) << c.name;
        EXPECT_EQ(out1[0], unset) << c.name; // nothing written
        EXPECT_EQ(out2[1], unset) << c.name;
    }
    // Two points as circles: the line through them, twice, never NaN.
    TVec2 out1[2], out2[2];
    EXPECT_EQ(Vec2CommonTangents({0, 0}, {0, 0}, {3, 0}, {3, 0}, false, out1, out2), 0);
    EXPECT_TRUE(Finite(out1[0]) && Finite(out1[1]) && Finite(out2[0]) && Finite(out2[1]));

    TVec2 out[2] = {unset, unset};
    EXPECT_EQ(Vec2TangentsFromPoint({0, 0}, {0, 0}, {0, 0}, out), PosNone);
    EXPECT_EQ(out[0], unset);
    // Radius 0 seen from outside: both touch points are the centre.
    EXPECT_EQ(Vec2TangentsFromPoint({1, 2}, {1, 2}, {4, 6}, out), 0);
    EXPECT_EQ(out[0], TVec2(1, 2));
    EXPECT_EQ(out[1], TVec2(1, 2));
}

TEST(TriangleCentres, DegenerateSoddyDataFailWithoutNaN) {
    struct Case {
        const char* name;
        TVec2 P0, P1, Q0, Q1;
        Real R2;
    } cases[] = {
        {"circle 1 of radius 0", {1, 0}, {3, 0}, {1, 0}, {1.8L, 1.6L}, 2},
        {"circle 2 of radius 0", {0, 0}, {1, 0}, {1, 0}, {1.8L, 1.6L}, 1},
        {"coincident touch points", {0, 0}, {3, 0}, {1, 0}, {1, 0}, 3},
        {"centre distance 0", {0, 0}, {3, 0}, {1, 0}, {1.8L, 1.6L}, 0},
        // Q1 lies well outside circle 2: no consistent third circle.
        {"Q1 off circle 2", {0, 0}, {3, 0}, {1, 0}, {7, 0}, 3},
    };
    for (const auto& c : cases) {
        const TVec2 P[2] = {c.P0, c.P1}, Q[2] = {c.Q0, c.Q1};
        const Real R[3] = {0, 0, c.R2};
        TVec2 out1[4], out2[4];
        EXPECT_EQ(Vec2SoddyCircles(P, Q, R, out1, out2), 0) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Finite(out1[i]) && Finite(out2[i])) << c.name;
    }
    // Unit circles about (0, 0) and (2, 0) and the circle of radius 1/4 about
    // (1, 3/4): the outer Soddy "circle" is the line y = 1: no result.
    const TVec2 P[2] = {{0, 0}, {2, 0}}, Q[2] = {{1, 0}, {1.2L, 0.6L}};
    const Real R[3] = {0, 0, 2};
    TVec2 out1[4], out2[4];
    EXPECT_EQ(Vec2SoddyCircles(P, Q, R, out1, out2), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Finite(out1[i]) && Finite(out2[i]));
}
