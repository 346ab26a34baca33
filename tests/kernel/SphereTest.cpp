/*
 * Exercises rotations, dilations, circle frames and point placement on the unit sphere, with
 * hand-made cases, reference rows from SpaceSphereTable and round trips through inverse
 * operations. The point operations overwrite the point passed to them, so a test reloads or copies
 * it before using the start value again. Refused input is tested as well: there the point must
 * come back unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RefTable.h"
#include "kernel/Sphere.h"

using namespace kv;
using kvtest::At;
using kvtest::ExpectNear3;
using kvtest::LoadRefTable;
using kvtest::SpaceSphereTable;
using kvtest::Unit;

namespace {

// Points spread over the whole sphere, poles and near-poles included.
std::vector<TVec3> SpherePoints() {
    std::vector<TVec3> pts = {TVec3(0, 0, 1),  TVec3(0, 0, -1),          TVec3(1, 0, 0),
                              TVec3(0, -1, 0), Unit(TVec3(1e-9L, 0, 1)), Unit(TVec3(0, 1e-9L, -1))};
    for (int i = 0; i < 12; ++i) {
        // Latitudes run from -1.4 to 1.35, short of pi/2, and longitudes from -3 to 4.7. With the
        // six fixed points this makes 18 points, or 324 pairs in the round-trip test.
        Real lat = -1.4L + 0.25L * i, lon = 0.7L * i - 3;
        pts.push_back(TVec3(cosl(lat) * cosl(lon), cosl(lat) * sinl(lon), sinl(lat)));
    }
    return pts;
}

} // namespace

TEST(Sphere, RotateFromPoleEdgeCases) {
    TVec3 p(1, 0, 0);
    // With true the rotation carries the given point to the pole (0, 0, 1); with false it carries
    // the pole to that point.
    EXPECT_TRUE(SphRotateFromPole(TVec3(1, 0, 0), p, true));
    ExpectNear3(p, TVec3(0, 0, 1), 1e-19L);
    p = TVec3(0, 0, 1);
    EXPECT_TRUE(SphRotateFromPole(TVec3(1, 0, 0), p, false));
    ExpectNear3(p, TVec3(1, 0, 0), 1e-19L);
    TVec3 q(0.6L, 0, 0.8L);
    // Opposite points are joined by no single shortest arc, so the rotation from the south pole is
    // refused and q stays as it was. For the pole itself the rotation is the identity and
    // succeeds.
    EXPECT_FALSE(SphRotateFromPole(TVec3(0, 0, -1), q, true));
    EXPECT_EQ(q, TVec3(0.6L, 0, 0.8L));
    EXPECT_TRUE(SphRotateFromPole(TVec3(0, 0, 1), q, false));
    EXPECT_EQ(q, TVec3(0.6L, 0, 0.8L));
}

TEST(Sphere, RotateFromPoleReference) {
    for (const auto& row : LoadRefTable(SpaceSphereTable, "rotpole")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 6u);
        TVec3 a = At(in, 0), p = At(in, 3);
        EXPECT_TRUE(SphRotateFromPole(a, p, true));
        ExpectNear3(p, At(out, 0));
        // The first call overwrote p, so it is loaded again for the opposite direction, whose
        // result is the second triple of the row.
        p = At(in, 3);
        EXPECT_TRUE(SphRotateFromPole(a, p, false));
        ExpectNear3(p, At(out, 3));
        // Independent of the table: a rotated by its own rotation must land on the pole.
        TVec3 toPole = a;
        SphRotateFromPole(a, toPole, true);
        ExpectNear3(toPole, TVec3(0, 0, 1));
    }
}

TEST(Sphere, EveryRotationFollowedByItsInverseReturnsThePoint) {
    auto pts = SpherePoints();
    for (TVec3 a : pts) {
        for (TVec3 p : pts) {
            TVec3 q = p;
            // Results are ignored here because the south pole is among the values of a and is
            // refused. A refusal leaves the point alone, so the round trip can still close.
            SphRotateFromPole(a, q, true);
            SphRotateFromPole(a, q, false);
            ExpectNear3(q, p, 1e-17L);
            q = p;
            SphRotateFromPole(a, q, false);
            SphRotateFromPole(a, q, true);
            ExpectNear3(q, p, 1e-17L);
            // Rotation about the axis a and back.
            q = Vec3RotateAboutAxis(a, cosl(0.9L), sinl(0.9L), p);
            // The same cosine with the negated sine turns by -0.9 and undoes the first turn.
            ExpectNear3(Vec3RotateAboutAxis(a, cosl(0.9L), -sinl(0.9L), q), p, 1e-17L);
            // Rotation-dilation about a and its inverse, where the dilated point stays short of pi.
            Real dist = acosl(std::clamp<Real>(Vec3Dot(a, p), -1, 1));
            // The upper limit keeps the dilated distance at 2.0 * 1.4 = 2.8 at most, below pi. The
            // lower one drops pairs where p coincides with a and has no direction from it. The
            // clamp above is needed because rounding can push the dot product of two unit vectors
            // past 1, where acosl gives NaN.
            if (dist < 0.01L || dist > 2.0L) continue;
            q = p;
            ASSERT_TRUE(SphRotateDilatePoint(a, TVec2(cosl(2.1L), sinl(2.1L)), 1.4L, q));
            // The inverse negates the sine and takes the reciprocal of the factor.
            ASSERT_TRUE(SphRotateDilatePoint(a, TVec2(cosl(2.1L), -sinl(2.1L)), 1 / 1.4L, q));
            ExpectNear3(q, p, 5e-18L);
        }
    }
}

TEST(Sphere, PointAtDistance) {
    TVec3 b(0, 1, 0);
    // Computed in extended precision: a double pi is off by about 1.2e-16, and a quarter of that,
    // 3e-17, would already exceed the 1e-18 tolerance below.
    const Real quarterPi = acosl(-1.0L) / 4;
    SphPointAtDistance(TVec3(1, 0, 0), b, quarterPi);
    ExpectNear3(b, TVec3(sqrtl(0.5L), sqrtl(0.5L), 0), 1e-18L);
    // Distances of pi, below 0 or within 1e-14 of pi leave b alone.
    for (Real d : {PiDouble, Real(-0.1L), PiDouble - 1e-14L}) {
        b = TVec3(0, 1, 0);
        SphPointAtDistance(TVec3(1, 0, 0), b, d);
        EXPECT_EQ(b, TVec3(0, 1, 0)) << static_cast<double>(d);
    }
    // Here b is the antipode of the start point, so it names no direction to travel in and is
    // kept.
    b = TVec3(-1, 0, 0);
    SphPointAtDistance(TVec3(1, 0, 0), b, 1);
    EXPECT_EQ(b, TVec3(-1, 0, 0));
    for (const auto& row : LoadRefTable(SpaceSphereTable, "pointatdist")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 7u);
        b = At(in, 3);
        SphPointAtDistance(At(in, 0), b, in[6]);
        ExpectNear3(b, At(out, 0));
    }
}

TEST(Sphere, RotateDilatePoint) {
    TVec3 c(0, 0, 1), p(1, 0, 0);
    EXPECT_TRUE(SphRotateDilatePoint(c, TVec2(1, 0), 1, p));
    ExpectNear3(p, TVec3(1, 0, 0), 1e-19L);
    // The rotation is passed as cosine and sine: (0, 1) is a quarter turn about c, from the x axis
    // to the y axis.
    EXPECT_TRUE(SphRotateDilatePoint(c, TVec2(0, 1), 1, p));
    ExpectNear3(p, TVec3(0, 1, 0), 1e-19L);
    // Dilated beyond the antipode: refused, p kept.
    p = TVec3(1, 0, 0);
    // p lies pi/2 from c, and 2.5 * pi/2 = 3.93 is more than pi.
    EXPECT_FALSE(SphRotateDilatePoint(c, TVec2(1, 0), 2.5L, p));
    EXPECT_EQ(p, TVec3(1, 0, 0));
    for (const auto& row : LoadRefTable(SpaceSphereTable, "rotdilate")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 9u);
        p = At(in, 6);
        EXPECT_TRUE(SphRotateDilatePoint(At(in, 0), TVec2(in[3], in[4]), in[5], p));
        ExpectNear3(p, At(out, 0));
    }
}

TEST(Sphere, CircleFrame) {
    TSphCircleFrame f;
    // The circle about the pole (0, 0, 1) through (1, 0, 0) is the equator, so its centre is the
    // origin and its height 0. The binormal is the pole crossed with the radial vector.
    EXPECT_TRUE(SphCircleFrame(TVec3(0, 0, 1), TVec3(1, 0, 0), f, f.height));
    EXPECT_EQ(f.centre, ZeroVec3);
    EXPECT_EQ(f.height, 0);
    EXPECT_EQ(f.binormal, TVec3(0, 1, 0));
    for (const auto& row : LoadRefTable(SpaceSphereTable, "circleframe")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(out.size(), 10u);
        TVec3 c = At(in, 0);
        EXPECT_TRUE(SphCircleFrame(c, At(in, 3), f, f.height));
        ExpectNear3(f.centre, At(out, 0));
        ExpectNear3(f.radial, At(out, 3));
        ExpectNear3(f.binormal, At(out, 6));
        EXPECT_NEAR_XL(f.height, out[9], 1e-17L);
        // Every point of the circle keeps the same distance from the pole.
        for (Real t = 0; t < 6.3L; t += 0.5L) {
            TVec3 q = f.centre + cosl(t) * f.radial + sinl(t) * f.binormal;
            EXPECT_NEAR_XL(Vec3Dot(q, q), 1, 1e-17L);
            // The height equals pi/2 minus the angular distance from the pole c, so it is 0 on a
            // great circle.
            EXPECT_NEAR_XL(HalfPi - Vec3Angle(q, ZeroVec3, c), f.height, 5e-18L);
        }
    }
}

TEST(Sphere, SameHemisphereAndWeightedSum) {
    TVec3 a(1, 0, 0), b(0, 1, 0), c(0, 0, 1);
    EXPECT_TRUE(Vec3SameHemisphere(a, b, c, TVec3(1, 1, 1)));
    EXPECT_FALSE(Vec3SameHemisphere(a, b, c, TVec3(-1, -1, -1)));
    // In the plane x + y + z = 0, parallel to abc through the origin.
    EXPECT_FALSE(Vec3SameHemisphere(a, b, c, TVec3(1, -1, 0)));

    TVec3 v[3] = {TVec3(1, 0, 0), TVec3(0, 2, 0), TVec3(1, 1, 1)};
    Real w[3] = {2, 0.5L, -1};
    TVec3 out(9, 9, 9);
    // 2 * (1, 0, 0) + 0.5 * (0, 2, 0) - (1, 1, 1) = (1, 0, -1). The weights add up to 1.5, so no
    // normalising takes place, and the old contents of out do not count.
    Vec3WeightedSum(v, w, out);
    EXPECT_EQ(out, TVec3(1, 0, -1));
}
