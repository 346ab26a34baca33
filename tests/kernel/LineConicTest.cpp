#include <gtest/gtest.h>

#include <cmath>

#include "RefTable.h"
#include "kernel/LineConic.h"

using namespace kv;
using kvtest::Finite;
using kvtest::LoadRefTable;
using kvtest::Near;
using kvtest::SphereTable;

// --- conics against the mpmath table -------------------------------------------

TEST(LineConic, ConicTables) {
    for (const char* section : {"parabola", "ellipse", "hyperbola"}) {
        for (const auto& r : LoadRefTable(SphereTable, section)) {
            SCOPED_TRACE(std::string(section) + ": " + r.name);
            TVec2 out[2] = {TVec2(7, 7), TVec2(7, 7)};
            TVec2 a = r.In(0), b = r.In(2);
            int16_t code;
            if (std::string(section) == "parabola")
                code = Vec2IntersectLineParabola(a, b, r.In(4), r.In(6), r.In(8), out);
            else if (std::string(section) == "ellipse")
                code = Vec2IntersectLineEllipse(a, b, r.In(4), r.In(6), r.In(8), out);
            else
                code = Vec2IntersectLineHyperbola(a, b, r.In(4), r.In(6), r.In(8), out);
            EXPECT_EQ(code, static_cast<int16_t>(r.out[0]));
            EXPECT_TRUE(Finite(out[0]) && Finite(out[1]));
            if (code == PosNone) continue;
            EXPECT_TRUE(Near(out[0], r.Out(1), 1e-14L));
            EXPECT_TRUE(Near(out[1], r.Out(3), 1e-14L));
        }
    }
}

TEST(LineConic, EllipseWithOneFocusIsTheCircle) {
    TVec2 F(1, 2), P(4, 6); // radius 5
    TVec2 want[2], got[2];
    for (TVec2 b : {TVec2(10, 3), TVec2(-3, 9), TVec2(0, 7.99L)}) {
        TVec2 a(-2, 1);
        int16_t c1 = Vec2IntersectLineCircle(a, b, F, 5, want);
        int16_t c2 = Vec2IntersectLineEllipse(a, b, F, F, P, got);
        EXPECT_EQ(c2, c1);
        if (c1 == PosNone) continue;
        EXPECT_TRUE(Near(got[0], want[0]));
        EXPECT_TRUE(Near(got[1], want[1]));
    }
}

TEST(LineConic, DegenerateConics) {
    const TVec2 keep(7, 7);
    TVec2 out[2] = {keep, keep};
    // A line or directrix without length: 1 and the outputs untouched.
    EXPECT_EQ(
        Vec2IntersectLineParabola(TVec2(1, 1), TVec2(1, 1), TVec2(-1, -1), TVec2(1, -1), TVec2(0, 1), out),
        1);
    EXPECT_EQ(
        Vec2IntersectLineParabola(TVec2(0, 0), TVec2(1, 1), TVec2(1, -1), TVec2(1, -1), TVec2(0, 1), out), 1);
    EXPECT_TRUE(out[0] == keep && out[1] == keep);
    EXPECT_EQ(
        Vec2IntersectLineHyperbola(TVec2(0, 0), TVec2(1, 1), TVec2(2, 0), TVec2(2, 0), TVec2(3, 0), out), 1);
    EXPECT_TRUE(out[0] == keep && out[1] == keep);
    // A given point on the focal segment (no ellipse) or on the focal line outside
    // the foci (no hyperbola): a miss, never a NaN from sqrt of a negative.
    EXPECT_EQ(
        Vec2IntersectLineEllipse(TVec2(0, -1), TVec2(0, 1), TVec2(-3, 0), TVec2(3, 0), TVec2(1, 0), out),
        PosNone);
    EXPECT_EQ(
        Vec2IntersectLineHyperbola(TVec2(0, -1), TVec2(5, 1), TVec2(-2, 0), TVec2(2, 0), TVec2(4, 0), out),
        PosNone);
    EXPECT_TRUE(Finite(out[0]) && Finite(out[1]));
    // Focus on the directrix and a line along the axis through it: finite output.
    int16_t c =
        Vec2IntersectLineParabola(TVec2(0, -3), TVec2(0, 3), TVec2(-1, 0), TVec2(1, 0), TVec2(0, 0), out);
    EXPECT_EQ(c, PosParallel);
    EXPECT_TRUE(Finite(out[0]) && Finite(out[1]));
}

// --- line and sphere, foot ----------------------------------------------------------

TEST(LineConic, LineSphere) {
    TVec3 P1(9, 9, 9), P2(9, 9, 9);
    // Through the centre with a and b inside: the far point lies beyond b.
    EXPECT_EQ(Vec3IntersectLineSphere(TVec3(-0.5L, 0, 0), TVec3(0.5L, 0, 0), ZeroVec3, 1, P1, P2), 35);
    EXPECT_TRUE(Near(P1, TVec3(1, 0, 0)));
    EXPECT_TRUE(Near(P2, TVec3(-1, 0, 0)));
    // Sphere of radius 2 about (1, 1, 1), line parallel to z at distance sqrt(2).
    TVec3 c(1, 1, 1);
    EXPECT_EQ(Vec3IntersectLineSphere(TVec3(2, 2, 5), TVec3(2, 2, 6), c, 2, P1, P2), 3);
    EXPECT_TRUE(Near(P1, TVec3(2, 2, 1 + std::sqrt(2.0L))));
    EXPECT_TRUE(Near(P2, TVec3(2, 2, 1 - std::sqrt(2.0L))));
    // Tangent lines report where the touching point lies.
    EXPECT_EQ(Vec3IntersectLineSphere(TVec3(3, 1, -4), TVec3(3, 1, -2), c, 2, P1, P2), 33);
    EXPECT_TRUE(Near(P1, TVec3(3, 1, 1)) && Near(P2, TVec3(3, 1, 1)));
    EXPECT_EQ(Vec3IntersectLineSphere(TVec3(3, 1, 4), TVec3(3, 1, 2), c, 2, P1, P2), 33);
    EXPECT_EQ(Vec3IntersectLineSphere(TVec3(3, 1, -4), TVec3(3, 1, 4), c, 2, P1, P2), 2);
    EXPECT_EQ(Vec3IntersectLineSphere(TVec3(3, 1, 2), TVec3(3, 1, 4), c, 2, P1, P2), 1);
    // A miss and a line without length clear the outputs.
    EXPECT_EQ(Vec3IntersectLineSphere(TVec3(4, 1, 0), TVec3(4, 1, 1), c, 2, P1, P2), PosNone);
    EXPECT_TRUE(P1 == ZeroVec3 && P2 == ZeroVec3);
    P1 = P2 = TVec3(9, 9, 9);
    EXPECT_EQ(Vec3IntersectLineSphere(c, c, c, 2, P1, P2), PosNone);
    EXPECT_TRUE(P1 == ZeroVec3 && P2 == ZeroVec3);
}

TEST(LineConic, PerpendicularFoot) {
    TVec3 foot;
    Real h = 0, s = 0, t = 0;
    ASSERT_TRUE(Vec3PerpendicularFoot(TVec3(1, 5, 2), TVec3(-1, 0, 0), TVec3(3, 0, 0), foot, h, s, t));
    EXPECT_TRUE(Near(foot, TVec3(1, 0, 0)));
    EXPECT_TRUE(Near(h, std::sqrt(29.0L)));
    EXPECT_TRUE(Near(s, 2));
    EXPECT_TRUE(Near(t, 0.5L));
    EXPECT_FALSE(Vec3PerpendicularFoot(TVec3(1, 5, 2), TVec3(3, 0, 0), TVec3(3, 0, 0), foot, h, s, t));
}

// --- 3 x 3 solver ----------------------------------------------------------------

TEST(LineConic, SolveLinear3) {
    struct Case {
        const char* name;
        TVec3 r1, r2, r3, x;
    } cases[] = {
        {"general", {2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}, {2, 3, -1}},
        {"zero corner, rows 1 and 2 exchanged", {0, 2, 1}, {1, 1, 1}, {2, 1, 3}, {1, -1, 4}},
        {"zero corner, rows 1 and 3 exchanged", {0, 2, 1}, {0, 1, 3}, {4, 1, 1}, {0.5L, 2, -3}},
        {"second pivot from row 3", {1, 2, 3}, {2, 4, 7}, {1, 3, 1}, {-1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVec3 rhs(Vec3Dot(c.r1, c.x), Vec3Dot(c.r2, c.x), Vec3Dot(c.r3, c.x));
        TVec3 x;
        ASSERT_EQ(SolveLinear3(c.r1, c.r2, c.r3, rhs, x), 0);
        EXPECT_TRUE(Near(x, c.x, 1e-17L));
    }
    TVec3 x(5, 5, 5);
    EXPECT_EQ(SolveLinear3({0, 1, 2}, {0, 3, 4}, {0, 5, 7}, {1, 2, 3}, x), PosNone); // zero first column
    EXPECT_EQ(SolveLinear3({1, 2, 3}, {2, 4, 6}, {1, 1, 1}, {1, 2, 3}, x), PosNone); // rows 1, 2 parallel
    EXPECT_EQ(SolveLinear3({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, x), PosNone); // rank 2
    EXPECT_TRUE(Finite(x));
}

// --- polylines -----------------------------------------------------------------------

TEST(LineConic, RayHitsPolyline) {
    const TVec2 V[5] = {TVec2(0, 0), TVec2(4, 0), TVec2(4, 4), TVec2(0, 4), TVec2(0, 0)};
    TVec2 hit;
    int16_t k = -1;
    Real s = -1;
    ASSERT_TRUE(Vec2RayHitsPolyline(TVec2(1, 2), TVec2(2, 3), 4, V, hit, k, s));
    EXPECT_EQ(k, 3); // the top side, V[2] V[3]
    EXPECT_TRUE(Near(hit, TVec2(3, 4)));
    EXPECT_TRUE(Near(s, 0.25L));
    // Behind the ray start nothing counts: only the side ahead.
    ASSERT_TRUE(Vec2RayHitsPolyline(TVec2(1, 2), TVec2(0.5L, 2), 4, V, hit, k, s));
    EXPECT_EQ(k, 4);
    EXPECT_TRUE(Near(hit, TVec2(0, 2)));
    // Open polyline missed by the ray: k ends at last.
    EXPECT_FALSE(Vec2RayHitsPolyline(TVec2(1, 2), TVec2(0.5L, 2), 2, V, hit, k, s));
    EXPECT_EQ(k, 2);
    // a = b: no ray, k left alone.
    k = 17;
    EXPECT_FALSE(Vec2RayHitsPolyline(TVec2(1, 2), TVec2(1, 2), 4, V, hit, k, s));
    EXPECT_EQ(k, 17);
}

TEST(LineConic, PolylineLengthsAndWalk) {
    TVec2 V[5] = {TVec2(0, 0), TVec2(3, 0), TVec2(3, 4), TVec2(0, 4), TVec2(99, 99)};
    Real len[5];
    Vec2PolylineLengths(4, V, len);
    EXPECT_TRUE(V[4] == V[0]);
    EXPECT_TRUE(Near(len[0], 14));
    EXPECT_TRUE(Near(len[1], 3) && Near(len[2], 4) && Near(len[3], 3) && Near(len[4], 4));

    struct Case {
        Real f;
        TVec2 want;
    } cases[] = {{0, {0, 0}}, {0.5L, {3, 4}}, {0.25L, {3, 0.5L}}, {0.9L, {0, 1.4L}}, {1, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.f));
        TVec2 W[5] = {TVec2(0, 0), TVec2(3, 0), TVec2(3, 4), TVec2(0, 4), TVec2(99, 99)};
        Vec2PointAlongPolyline(4, W, c.f);
        EXPECT_TRUE(Near(W[0], c.want));
        EXPECT_TRUE(W[4] == TVec2(0, 0)); // keeps the former V[0]
    }
    TVec2 W[5] = {TVec2(0, 0), TVec2(3, 0), TVec2(3, 4), TVec2(0, 4), TVec2(99, 99)};
    Vec2PointAlongPolyline(4, W, 1.5L);
    EXPECT_TRUE(W[0] == TVec2(0, 0));
    // A polygon of one repeated point has no length: V[0] stays.
    TVec2 D[3] = {TVec2(2, 2), TVec2(2, 2), TVec2()};
    Vec2PointAlongPolyline(2, D, 0.5L);
    EXPECT_TRUE(D[0] == TVec2(2, 2));
}
