/*
 * Checks the 3-vector kernel in three ways: hand-worked values, closed forms, and rows of a
 * reference table. A row holds flat lists of numbers, and At(list, i) takes the vector that starts
 * at index i, so the input's length is asserted before it is read. Values that come out exact are
 * compared with EXPECT_EQ, the rest within a tolerance. Degenerate input is tested beside the
 * regular cases, because the functions report it through a return value or a fixed fallback result
 * that callers may rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RefTable.h"
#include "kernel/Random.h"
#include "kernel/Vec3.h"

using namespace kv;
using kvtest::At;
using kvtest::Finite;
using kvtest::LoadRefTable;
using kvtest::SpaceSphereTable;

namespace {

// Doubles near 1 are about 2.2e-16 apart, so this bound only has meaning where long double is
// wider than double.
constexpr Real Tol = 1e-17L;

// The tolerance is absolute for small vectors and relative for large ones: the scale is the sum of
// the expected components' sizes, but at least 1. For (-2, -4, -4) it is 10, so a tolerance of
// 1e-18 allows 1e-17 in each component.
void ExpectNearScaled(TVec3 actual, TVec3 expected, Real tol = Tol) {
    Real scale = std::max<Real>(1, fabsl(expected.x) + fabsl(expected.y) + fabsl(expected.z));
    EXPECT_NEAR_XL(actual.x, expected.x, tol * scale);
    EXPECT_NEAR_XL(actual.y, expected.y, tol * scale);
    EXPECT_NEAR_XL(actual.z, expected.z, tol * scale);
}

} // namespace

TEST(Vec3, NormalizeAndSetLength) {
    // A length of 1e-17 counts as zero: the call returns false and must leave the vector as it
    // was.
    TVec3 tiny(1e-17L, 0, 0);
    EXPECT_FALSE(Vec3Normalize(tiny));
    EXPECT_EQ(tiny, TVec3(1e-17L, 0, 0));
    TVec3 v(3, 0, 4);
    EXPECT_TRUE(Vec3Normalize(v));
    ExpectNearScaled(v, TVec3(0.6L, 0, 0.8L), 1e-19L);
    // (1, 2, 2) has length 3, so asking for -6 multiplies it by -2. A negative length reverses the
    // direction.
    TVec3 w(1, 2, 2);
    EXPECT_TRUE(Vec3SetLength(w, -6));
    ExpectNearScaled(w, TVec3(-2, -4, -4), 1e-18L);
}

TEST(Vec3, SmallProductsAndMeasures) {
    TVec3 a(1, 2, 3), b(-2, 0.5L, 4);
    // -2 + 1 + 12 = 11.
    EXPECT_EQ(Vec3Dot(a, b), 11);
    EXPECT_EQ(Vec3Cross(a, b), TVec3(6.5L, -10, 4.5L));
    EXPECT_EQ(Vec3Triple(TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)), 1);
    // Exchanging two arguments flips the sign, so the triple product tells the orientation.
    EXPECT_EQ(Vec3Triple(TVec3(0, 1, 0), TVec3(1, 0, 0), TVec3(0, 0, 1)), -1);
    EXPECT_EQ(Vec3Distance(TVec3(1, 1, 1), TVec3(3, 4, 7)), 7);
    EXPECT_EQ(Vec3Distance(a, a), 0);
    EXPECT_EQ(Vec3TaxicabDistance(a, b), 3 + 1.5L + 1);
    EXPECT_EQ(Vec3Midpoint(a, b), TVec3(-0.5L, 1.25L, 3.5L));
    TVec3 lo(0, 0, 0), hi(1, 1, 1);
    // Both corners are updated in place. The point lowers lo.x to -1 and raises hi.z to 2, while
    // its y of 0.5 is already inside and changes nothing.
    Vec3ExtendBounds(lo, TVec3(-1, 0.5L, 2), hi);
    EXPECT_EQ(lo, TVec3(-1, 0, 0));
    EXPECT_EQ(hi, TVec3(1, 1, 2));
}

TEST(Vec3, AngleEdgeCasesAndReference) {
    TVec3 o;
    // The vertex is the middle argument. An arm of length zero has no direction, and the angle is
    // then 0.
    EXPECT_EQ(Vec3Angle(o, o, TVec3(1, 0, 0)), 0);
    EXPECT_EQ(Vec3Angle(TVec3(2, 0, 0), o, TVec3(-3, 0, 0)), PiDouble);
    EXPECT_EQ(Vec3Angle(TVec3(0, 2, 0), o, TVec3(0, 0, 5)), HalfPi);
    for (const auto& row : LoadRefTable(SpaceSphereTable, "angle")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 9u);
        EXPECT_NEAR_XL(Vec3Angle(At(in, 0), At(in, 3), At(in, 6)), out[0], 1e-17L) << row.name;
    }
}

TEST(Vec3, RotateAboutAxisMatchesReferenceAndUndoes) {
    for (const auto& row : LoadRefTable(SpaceSphereTable, "rotaxis")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 8u);
        // The eight inputs are the axis, two scalars and, from index 5, the point.
        TVec3 axis = At(in, 0), p = At(in, 5);
        TVec3 r = Vec3RotateAboutAxis(axis, in[3], in[4], p);
        ExpectNearScaled(r, At(out, 0));
        // Negating the second scalar must bring the image back to p, which tests the rotation
        // without the table's output.
        ExpectNearScaled(Vec3RotateAboutAxis(axis, in[3], -in[4], r), p);
    }
}

TEST(Vec3, PolygonAreaPerimeter) {
    // Four corners in five slots: the call is given the last index, 3, and writes a copy of the
    // first corner after it, so the array needs one spare slot.
    TVec3 square[5] = {TVec3(0, 0, 7), TVec3(1, 0, 7), TVec3(1, 1, 7), TVec3(0, 1, 7)};
    TVec2 out;
    Vec3PolygonAreaPerimeter(square, 3, out);
    EXPECT_NEAR_XL(out.x, 1, 1e-18L);
    EXPECT_NEAR_XL(out.y, 4, 1e-18L);
    EXPECT_EQ(square[4], square[0]);
    // A last index of -1 means no corners; area and perimeter must then be set to 0, not left at 1
    // and 4.
    Vec3PolygonAreaPerimeter(square, -1, out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);

    const auto rows = LoadRefTable(SpaceSphereTable, "polyarea");

    ASSERT_EQ(rows.size(), 1u);

    const auto& in = rows[0].in;

    const auto& ref = rows[0].out;
    ASSERT_EQ(in.size(), 16u);
    // Five corners and the slot for the closing copy. The input is the last index followed by the
    // corners, 1 + 5 * 3 = 16 numbers.
    TVec3 pts[6];
    for (int i = 0; i < 5; ++i)
        pts[i] = At(in, 1 + 3 * i);
    Vec3PolygonAreaPerimeter(pts, static_cast<int32_t>(in[0]), out);
    EXPECT_NEAR_XL(out.x, ref[0], 5e-18L);
    EXPECT_NEAR_XL(out.y, ref[1], 5e-18L);
}

TEST(Vec3, ProjectOnLineAndDecompose) {
    TVec3 foot;
    // Starts at a value neither call should return, so the first check proves that t was written.
    Real t = -1;
    EXPECT_TRUE(Vec3ProjectOnLine(TVec3(1, 5, 2), TVec3(0, 0, 0), TVec3(4, 0, 0), foot, t));
    EXPECT_EQ(foot, TVec3(1, 0, 0));
    EXPECT_EQ(t, 0.25L);
    // Coincident ends: the foot is the point itself and t keeps the squared length.
    EXPECT_FALSE(Vec3ProjectOnLine(TVec3(1, 5, 2), TVec3(1, 1, 1), TVec3(1, 1, 1), foot, t));
    EXPECT_EQ(foot, TVec3(1, 5, 2));
    EXPECT_EQ(t, 0);

    TVec3 par, perp;
    // The parallel part is (6 / 4) * (0, 0, 2) = (0, 0, 3), and the rest is perpendicular.
    Vec3Decompose(TVec3(1, 2, 3), TVec3(0, 0, 2), par, perp);
    EXPECT_EQ(par, TVec3(0, 0, 3));
    EXPECT_EQ(perp, TVec3(1, 2, 0));
    // A direction of length 1e-9 is already treated as zero here, though normalizing refuses only
    // a far shorter vector in the test above. All of the input then goes to the perpendicular
    // part.
    Vec3Decompose(TVec3(1, 2, 3), TVec3(0, 0, 1e-9L), par, perp);
    EXPECT_EQ(par, ZeroVec3);
    EXPECT_EQ(perp, TVec3(1, 2, 3));
}

TEST(Vec3, PlaneNormal) {
    TVec3 n;
    // The sign follows the order of the points: it is (third - second) x (first - second), here y
    // x x = -z.
    EXPECT_TRUE(Vec3PlaneNormal(TVec3(1, 0, 0), ZeroVec3, TVec3(0, 1, 0), n, true));
    EXPECT_EQ(n, TVec3(0, 0, -1));
    // Points on one line give false, yet n still receives a unit vector at right angles to that
    // line.
    EXPECT_FALSE(Vec3PlaneNormal(TVec3(0, 0, 1), ZeroVec3, TVec3(0, 0, 3), n, true));
    EXPECT_EQ(n, TVec3(1, 0, 0));
    EXPECT_FALSE(Vec3PlaneNormal(TVec3(1, 0, 0), ZeroVec3, TVec3(3, 0, 0), n, false));
    EXPECT_EQ(n, TVec3(0, 1, 0));

    const auto rows = LoadRefTable(SpaceSphereTable, "planenormal");

    ASSERT_EQ(rows.size(), 1u);

    const auto& in = rows[0].in;

    const auto& out = rows[0].out;
    ASSERT_EQ(in.size(), 9u);
    // The row holds one expected vector for each value of the flag, at index 0 for false and at 3
    // for true.
    EXPECT_TRUE(Vec3PlaneNormal(At(in, 0), At(in, 3), At(in, 6), n, false));
    ExpectNearScaled(n, At(out, 0));
    EXPECT_TRUE(Vec3PlaneNormal(At(in, 0), At(in, 3), At(in, 6), n, true));
    ExpectNearScaled(n, At(out, 3));
}

TEST(Vec3, Circumcenter) {
    TVec3 c;
    // In a right triangle the centre is the middle of the hypotenuse, here (1, 1, 0).
    EXPECT_EQ(Vec3Circumcenter(ZeroVec3, TVec3(2, 0, 0), TVec3(0, 2, 0), c), 0);
    ExpectNearScaled(c, TVec3(1, 1, 0), 1e-19L);
    // Besides the code, the output must stay free of infinities and NaN.
    EXPECT_EQ(Vec3Circumcenter(ZeroVec3, TVec3(1, 1, 1), TVec3(2, 2, 2), c), CodeCollinear);
    EXPECT_TRUE(Finite(c));
    for (const auto& row : LoadRefTable(SpaceSphereTable, "circumcenter")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 9u);
        EXPECT_EQ(Vec3Circumcenter(At(in, 0), At(in, 3), At(in, 6), c), 0);
        ExpectNearScaled(c, At(out, 0), 5e-18L);
    }
}

TEST(Vec3, CircumsphereClosedFormsAndReference) {
    TVec3 c;
    // Regular tetrahedron inscribed in the cube [-1, 1]^3: centre 0, radius sqrt 3.
    TVec3 a(1, 1, 1), b(1, -1, -1), cc(-1, 1, -1), d(-1, -1, 1);
    EXPECT_EQ(Vec3Circumsphere(a, b, cc, d, c), 0);
    ExpectNearScaled(c, ZeroVec3, 1e-18L);
    EXPECT_NEAR_XL(Vec3Distance(c, d), sqrtl(3.0L), 1e-18L);
    EXPECT_EQ(Vec3Circumsphere(ZeroVec3, TVec3(2, 0, 0), TVec3(0, 2, 0), TVec3(0, 0, 2), c), 0);
    ExpectNearScaled(c, TVec3(1, 1, 1), 1e-18L);
    // The corners of a square lie on infinitely many spheres, so no centre can be chosen.
    EXPECT_EQ(Vec3Circumsphere(ZeroVec3, TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(1, 1, 0), c), CodeCoplanar);
    EXPECT_TRUE(Finite(c));
    for (const auto& row : LoadRefTable(SpaceSphereTable, "circumsphere")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 12u);
        EXPECT_EQ(Vec3Circumsphere(At(in, 0), At(in, 3), At(in, 6), At(in, 9), c), 0);
        ExpectNearScaled(c, At(out, 0), 5e-18L);
        // out[3] is the radius, and each of the four input points must lie at that distance.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR_XL(Vec3Distance(c, At(in, 3 * k)), out[3], 5e-18L);
    }
}

TEST(Vec3, InsphereClosedForms) {
    TVec3 m, tB, tC, tD, tA;
    // Regular tetrahedron: centre 0, inradius 1/sqrt 3, each touching point the
    // centroid of its face.
    TVec3 a(1, 1, 1), b(1, -1, -1), c(-1, 1, -1), d(-1, -1, 1);
    // Each touching point is named after the vertex opposite its face, and the one opposite the
    // first vertex comes last: tB lies on the face a, c, d.
    Vec3Insphere(a, b, c, d, m, tB, tC, tD, tA);
    ExpectNearScaled(m, ZeroVec3, 1e-18L);
    EXPECT_NEAR_XL(Vec3Distance(m, tB), 1 / sqrtl(3.0L), 1e-18L);
    ExpectNearScaled(tB, (1.0L / 3) * (a + c + d), 1e-18L);
    ExpectNearScaled(tC, (1.0L / 3) * (a + b + d), 1e-18L);
    ExpectNearScaled(tD, (1.0L / 3) * (a + b + c), 1e-18L);
    ExpectNearScaled(tA, (1.0L / 3) * (b + c + d), 1e-18L);

    // The unit corner tetrahedron, in both orientations: r = 1/(3 + sqrt 3).
    const Real r = 1 / (3 + sqrtl(3.0L));
    TVec3 e1(1, 0, 0), e2(0, 1, 0), e3(0, 0, 1);
    // The second pass exchanges e2 and e3 and also the outputs tC and tD, so the same expectations
    // hold for both orientations.
    for (int flip = 0; flip < 2; ++flip) {
        if (flip)
            Vec3Insphere(ZeroVec3, e1, e3, e2, m, tB, tD, tC, tA);
        else
            Vec3Insphere(ZeroVec3, e1, e2, e3, m, tB, tC, tD, tA);
        ExpectNearScaled(m, TVec3(r, r, r), 1e-18L);
        ExpectNearScaled(tB, TVec3(0, r, r), 1e-18L);
        ExpectNearScaled(tC, TVec3(r, 0, r), 1e-18L);
        ExpectNearScaled(tD, TVec3(r, r, 0), 1e-18L);
        // tA lies on the slanted face x + y + z = 1, at distance r from the centre.
        EXPECT_NEAR_XL(tA.x + tA.y + tA.z, 1, 1e-18L);
        EXPECT_NEAR_XL(Vec3Distance(m, tA), r, 1e-18L);
    }
    Vec3Insphere(ZeroVec3, 2 * e1, 2 * e2, 2 * e3, m, tB, tC, tD, tA);
    ExpectNearScaled(m, TVec3(2 * r, 2 * r, 2 * r), 1e-18L);

    // Four coplanar points: five copies of the second.
    TVec3 q(1, 0, 0);
    Vec3Insphere(ZeroVec3, q, TVec3(0, 1, 0), TVec3(1, 1, 0), m, tB, tC, tD, tA);
    for (TVec3 v : {m, tB, tC, tD, tA})
        EXPECT_EQ(v, q);
}

TEST(Vec3, InsphereReference) {
    TVec3 m, t[4];
    for (const auto& row : LoadRefTable(SpaceSphereTable, "insphere")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 12u);
        ASSERT_EQ(out.size(), 16u);
        // The outputs are the centre, the radius at index 3, and four touching points from index 4
        // on.
        Vec3Insphere(At(in, 0), At(in, 3), At(in, 6), At(in, 9), m, t[0], t[1], t[2], t[3]);
        ExpectNearScaled(m, At(out, 0), 5e-18L);
        for (int k = 0; k < 4; ++k) {
            ExpectNearScaled(t[k], At(out, 4 + 3 * k), 5e-18L);
            EXPECT_NEAR_XL(Vec3Distance(m, t[k]), out[3], 5e-18L);
        }
    }
}

TEST(Vec3, OrthoBasis) {
    TVec3 e1, e2;
    // Without the flag e1 has length 1 and e2 the length of n; with it both have the length of n.
    Vec3OrthoBasis(TVec3(0, 0, 5), e1, e2, false);
    EXPECT_EQ(e1, TVec3(1, 0, 0));
    EXPECT_EQ(e2, TVec3(0, 5, 0));
    Vec3OrthoBasis(TVec3(0, 0, 5), e1, e2, true);
    EXPECT_EQ(e1, TVec3(5, 0, 0));
    EXPECT_EQ(e2, TVec3(0, 5, 0));
    TVec3 n(1, -2, 2);
    Vec3OrthoBasis(n, e1, e2, true);
    EXPECT_NEAR_XL(Vec3Dot(e1, n), 0, 1e-18L);
    EXPECT_NEAR_XL(Vec3Dot(e2, n), 0, 1e-18L);
    EXPECT_NEAR_XL(Vec3Dot(e1, e2), 0, 1e-18L);
    EXPECT_NEAR_XL(Vec3Distance(e1, ZeroVec3), 3, 1e-18L);
    EXPECT_NEAR_XL(Vec3Distance(e2, ZeroVec3), 3, 1e-18L);
}

TEST(Vec3, RandomPointAboutPoleStaysInItsBand) {
    TRandom random(12345);
    // The pole has length 3 and is passed as it is; n is its unit vector, needed for the dot
    // products below.
    TVec3 pole(1, 2, -2), n = (1.0L / 3) * pole;
    for (int i = 0; i < 200; ++i) {
        TVec3 p;
        ASSERT_TRUE(SphRandomPointAbout(random, 0.2L, 0.5L, 0, TwoPi, pole, p));
        EXPECT_NEAR_XL(Vec3Dot(p, p), 1, 1e-18L);
        // The sine of the distance from the pole lies within [s0, s1].
        Real s = sqrtl(std::max<Real>(0, 1 - Vec3Dot(p, n) * Vec3Dot(p, n)));
        EXPECT_GE(s, 0.2L - 1e-18L);
        EXPECT_LE(s, 0.5L + 1e-18L);
        // The sine is the same near the opposite pole, so the sign of the dot product must settle
        // the side.
        EXPECT_GT(Vec3Dot(p, n), 0);
    }
}

TEST(Vec3, RandomPointAboutDrawsOnlyFromTheGeneratorItIsGiven) {
    // A copy taken before the draws; both must give the same next number afterwards.
    TRandom programBefore = ProgramRandom();
    TRandom a(2024), b(2024);
    TVec3 pole(0, 0, 1), p, q;
    ASSERT_TRUE(SphRandomPointAbout(a, 0.1L, 0.9L, 0, TwoPi, pole, p));
    ASSERT_TRUE(SphRandomPointAbout(b, 0.1L, 0.9L, 0, TwoPi, pole, q));
    // Equal generators give equal points (replay), and the program's own sequence is untouched.
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.z, q.z);
    EXPECT_EQ(ProgramRandom().Next31(), programBefore.Next31());
    // A failed draw still advances the generator by its two values.
    TRandom c(2024), d(2024);
    EXPECT_FALSE(SphRandomPointAbout(c, 0.1L, 0.9L, 0, TwoPi, ZeroVec3, p));
    d.Next31();
    d.Next31();
    EXPECT_EQ(c.Next31(), d.Next31());
}

// The limits come as x from, x to, y from, y to, so (1, 2) is a corner of the rectangle.
TEST(Vec2, InRectCountsTheBorder) {
    EXPECT_EQ(Vec2InRect(TVec2(1, 2), 1, 3, 0, 2), 1);
    EXPECT_EQ(Vec2InRect(TVec2(2, 1), 1, 3, 0, 2), 1);
    EXPECT_EQ(Vec2InRect(TVec2(3.0001L, 1), 1, 3, 0, 2), 0);
    EXPECT_EQ(Vec2InRect(TVec2(2, -0.0001L), 1, 3, 0, 2), 0);
}
