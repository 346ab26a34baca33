/*
 * Checks generators that build regular polygons, star polygons and circle chains in the plane, in
 * space and on the unit sphere. A test seeds the first entries of a point array, calls a generator
 * that fills the rest in place, requires return code 0 and then measures the result. Expected
 * values come from elementary geometry or from rows of SpaceSphereTable, where in holds the
 * arguments and out the finished points as one flat list of coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RefTable.h"
#include "kernel/RegularPolygon.h"
#include "kernel/Sphere.h"

using namespace kv;
using kvtest::ExpectNear3;
using kvtest::LoadRefTable;
using kvtest::SpaceSphereTable;
using kvtest::Unit;

namespace {

// Each coordinate is compared on its own, so two points that pass may lie up to sqrt(2) * tol
// apart. The default fits reference rows; closed-form polygon checks pass ClosedFormTol instead.
void ExpectNear2(TVec2 a, TVec2 e, Real tol = 1e-17L) {
    EXPECT_NEAR_XL(a.x, e.x, tol);
    EXPECT_NEAR_XL(a.y, e.y, tol);
}
Real Dist(TVec2 a, TVec2 b) {
    return Vec2Distance(&a, &b);
}
// Angle at the origin between a and b. For unit vectors this is the great-circle distance, so it
// compares directly with radii in radians.
Real Arc(TVec3 a, TVec3 b) {
    return Vec3Angle(a, ZeroVec3, b);
}

// The plane generators turn by the double value of 2 pi / n, so closed forms hold
// to about 1e-16 only; the references model that constant and are held tighter.
constexpr Real ClosedFormTol = 1e-15L;

} // namespace

TEST(RegularPolygon, SquareOnSide) {
    // The first two vertices fix both side length and orientation. The polygon grows to the left
    // of p[0] -> p[1], hence p[2] is (1, 1) and not (1, -1).
    TVec2 p[4] = {TVec2(0, 0), TVec2(1, 0)};
    EXPECT_EQ(Vec2PolygonOnSide(p, 4), 0);
    ExpectNear2(p[2], TVec2(1, 1), ClosedFormTol);
    ExpectNear2(p[3], TVec2(0, 1), ClosedFormTol);
}

TEST(RegularPolygon, PentagonDiagonalOverSideIsTheGoldenRatio) {
    TVec2 p[5] = {TVec2(0.3L, -0.2L), TVec2(1.4L, 0.5L)};
    ASSERT_EQ(Vec2PolygonOnSide(p, 5), 0);
    Real side = Dist(p[0], p[1]);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR_XL(Dist(p[i], p[(i + 1) % 5]), side, ClosedFormTol);
        // Two vertices further on is the far end of a diagonal. Dividing by side removes the
        // scale, so the oblique first side of length sqrt(1.1^2 + 0.7^2) does as well as a unit
        // side.
        EXPECT_NEAR_XL(Dist(p[i], p[(i + 2) % 5]) / side, GoldenRatio, ClosedFormTol);
    }
}

TEST(RegularPolygon, PolygonOnSideReference) {
    for (const auto& row : LoadRefTable(SpaceSphereTable, "onside")) {
        const auto& in = row.in;
        const auto& out = row.out;
        int n = static_cast<int>(in[0]);
        // Each vertex takes two numbers in out. The size is asserted before the loop below indexes
        // up to out[2 * n - 1].
        ASSERT_EQ(out.size(), 2u * n);
        std::vector<TVec2> p(n);
        p[0] = TVec2(in[1], in[2]);
        p[1] = TVec2(in[3], in[4]);
        EXPECT_EQ(Vec2PolygonOnSide(p.data(), static_cast<int16_t>(n)), 0);
        for (int k = 0; k < n; ++k)
            ExpectNear2(p[k], TVec2(out[2 * k], out[2 * k + 1]), 1e-17L);
    }
}

TEST(RegularPolygon, StarPolygonReference) {
    // {5/2}, {6/2}, {7/3}, {6/3}, {8/3}, {5/1} and a placed second vertex of {7/2}.
    for (const auto& row : LoadRefTable(SpaceSphereTable, "star")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 8u);
        // Row layout: vertex count, step, distance from p[0] to p[1], the flag that asks the
        // generator to place p[1] itself, then the two starting points.
        int n = static_cast<int>(in[0]);
        ASSERT_EQ(out.size(), 2u * n);
        std::vector<TVec2> p(n);
        p[0] = TVec2(in[4], in[5]);
        p[1] = TVec2(in[6], in[7]);
        EXPECT_EQ(Vec2StarPolygon(p.data(), static_cast<int16_t>(n), static_cast<int16_t>(in[1]), in[2],
                                  in[3] != 0),
                  0);
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE("star " + row.name + " vertex " + std::to_string(k));
            ExpectNear2(p[k], TVec2(out[2 * k], out[2 * k + 1]), 1e-17L);
        }
    }
}

TEST(RegularPolygon, PentagramVerticesAre144DegreesApart) {
    TVec2 p[5] = {TVec2(0, 0), TVec2(1, 0)};
    ASSERT_EQ(Vec2StarPolygon(p, 5, 2, 1, false), 0);
    TVec2 c = Vec2Centroid(p, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR_XL(Dist(p[i], p[(i + 1) % 5]), 1, ClosedFormTol);
        // A step of 2 in five gives 2 * 360 / 5 = 144 degrees. The angle is signed, so this also
        // pins the direction of travel, which a distance check cannot see.
        EXPECT_NEAR_XL(Vec2SignedAngle(p[i], c, p[(i + 1) % 5]), 144 * Pi80 / 180, ClosedFormTol);
    }
}

TEST(RegularPolygon, StarSixTwoIsTwoTriangles) {
    TVec2 p[6] = {TVec2(0, 0), TVec2(1, 0)};
    ASSERT_EQ(Vec2StarPolygon(p, 6, 2, 1, false), 0);
    TVec2 c = Vec2Centroid(p, 6);
    // With n = 6 and step 2 the walk returns to its start after three vertices. The second
    // triangle therefore begins at the neighbouring vertex, 60 degrees on, and fills p[3] to p[5].
    const Real degrees[6] = {0, 120, 240, 60, 180, 300};
    for (int i = 0; i < 6; ++i) {
        Real a = Vec2SignedAngle(p[0], c, p[i]) * RadToDeg;
        // Signed angles beyond a half turn come back negative: 240 degrees arrives as -120 and is
        // lifted by 360. The small threshold keeps a rounding error just below 0 at i = 0 from
        // turning into 360.
        if (a < -1e-9L) a += 360;
        EXPECT_NEAR_XL(a, degrees[i], 1e-13L) << i;
    }
    // The inner modulo wraps within one triangle: for t = 1, k = 2 it pairs p[5] with p[3], not
    // with p[0].
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR_XL(Dist(p[3 * t + k], p[3 * t + (k + 1) % 3]), 1, ClosedFormTol);
}

TEST(RegularPolygon, StarSixThreeIsThreeDistinctDigons) {
    // A step of n/2: every vertex is distinct and each pair is a diameter.
    TVec2 p[6] = {TVec2(0, 0), TVec2(2, 0)};
    ASSERT_EQ(Vec2StarPolygon(p, 6, 3, 2, false), 0);
    // A diameter of 2 means circumradius 1, so neighbouring vertices of the hexagon are 1 apart.
    // The bound 0.5 thus separates distinct vertices from coinciding ones without depending on
    // rounding.
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_GT(Dist(p[i], p[j]), 0.5L) << i << "," << j;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR_XL(Dist(p[2 * k], p[2 * k + 1]), 2, ClosedFormTol);
}

TEST(RegularPolygon, StarPlacesTheSecondVertex) {
    TVec2 p[4] = {TVec2(0, 0)};
    // With the flag set, p[1] is an output: it must land at distance 1 from p[0], and (-sqrt(0.5),
    // -sqrt(0.5)) does.
    ASSERT_EQ(Vec2StarPolygon(p, 4, 1, 1, true), 0);
    ExpectNear2(p[1], TVec2(-sqrtl(0.5L), -sqrtl(0.5L)), ClosedFormTol);
}

TEST(RegularPolygon, SpacePolygonReferenceAndClosing) {
    for (const auto& row : LoadRefTable(SpaceSphereTable, "poly3d")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 13u);
        int n = static_cast<int>(in[0]);
        ASSERT_EQ(out.size(), 3u * n);
        // One slot more: the n-th vertex closes on the first.
        std::vector<TVec3> p(n + 1);
        for (int k = 0; k < 3; ++k)
            p[k] = TVec3(in[4 + 3 * k], in[5 + 3 * k], in[6 + 3 * k]);
        // The count passed is n + 1, not n, so that the generator walks one step past the last
        // vertex; the table holds n vertices, and the extra one is compared with p[0].
        EXPECT_EQ(Vec3RegularPolygon(p.data(), static_cast<int16_t>(n + 1), in[1], in[2], in[3]), 0);
        for (int k = 0; k < n; ++k)
            ExpectNear3(p[k], TVec3(out[3 * k], out[3 * k + 1], out[3 * k + 2]), 5e-18L);
        ExpectNear3(p[n], p[0], 5e-18L);
    }
}

TEST(RegularPolygon, SphericalCubeFaceClosesOnItself) {
    // Face z = 1 of the cube projected on the sphere: interior angle 120 degrees.
    TVec3 p[6] = {Unit(TVec3(1, 1, 1)), Unit(TVec3(-1, 1, 1))};
    // The last argument is the turn at a vertex, the supplement of the interior angle: 180 - 120 =
    // 60 degrees. Six points on a four-sided face make p[4] and p[5] repeat the seeds.
    ASSERT_EQ(SphRegularPolygon(p, 6, Pi80 / 3), 0);
    ExpectNear3(p[2], Unit(TVec3(-1, -1, 1)));
    ExpectNear3(p[3], Unit(TVec3(1, -1, 1)));
    ExpectNear3(p[4], p[0]);
    ExpectNear3(p[5], p[1]);
}

TEST(RegularPolygon, SphericalOctantAndGreatCircle) {
    TVec3 p[4] = {TVec3(1, 0, 0), TVec3(0, 1, 0)};
    // The octant has interior angles of 90 degrees, so the turn is also 90, and the fourth point
    // falls back on the first.
    ASSERT_EQ(SphRegularPolygon(p, 4, Pi80 / 2), 0);
    ExpectNear3(p[2], TVec3(0, 0, 1));
    ExpectNear3(p[3], TVec3(1, 0, 0));
    // Turn 0 walks on along the great circle in equal steps.
    TVec3 q[7] = {TVec3(1, 0, 0), Unit(TVec3(1, 0.3L, 0.2L))};
    ASSERT_EQ(SphRegularPolygon(q, 7, 0), 0);
    // Normal of the plane through the seeds. A zero dot product keeps a point on their great
    // circle, and the arc test then fixes the step length.
    TVec3 n = Unit(Vec3Cross(q[0], q[1]));
    for (int i = 2; i < 7; ++i) {
        EXPECT_NEAR_XL(Vec3Dot(q[i], n), 0, 1e-17L);
        EXPECT_NEAR_XL(Arc(q[i - 1], q[i]), Arc(q[0], q[1]), 5e-18L);
    }
}

TEST(RegularPolygon, SphericalPentagonReference) {
    const auto rows = LoadRefTable(SpaceSphereTable, "sphpoly");
    ASSERT_EQ(rows.size(), 1u);
    const auto& in = rows[0].in;
    const auto& out = rows[0].out;
    ASSERT_EQ(in.size(), 8u);
    int n = static_cast<int>(in[0]);
    std::vector<TVec3> p(n);
    p[0] = TVec3(in[2], in[3], in[4]);
    p[1] = TVec3(in[5], in[6], in[7]);
    ASSERT_EQ(SphRegularPolygon(p.data(), n, in[1]), 0);
    for (int k = 0; k < n; ++k)
        ExpectNear3(p[k], TVec3(out[3 * k], out[3 * k + 1], out[3 * k + 2]), 5e-18L);
}

TEST(RegularPolygon, CircleChainClosesWithSixEqualCircles) {
    // r holds the centre circle's radius, the outer radius and the distance from p[0] to the
    // points between neighbours. Six unit circles round a unit circle have centres 2 away and 2
    // apart, so those points lie at sqrt(2^2 - 1^2) = sqrt(3).
    const Real r[3] = {1, 1, sqrtl(3.0L)};
    // Slot 0 is the centre, followed by three groups of n points, hence 3 * 6 + 1 = 19. The seed
    // p[1] = (5, 0) supplies only a direction: the call pulls it in to distance 1.
    TVec2 p[19] = {TVec2(0, 0), TVec2(5, 0)};
    ASSERT_EQ(Vec2CircleChain(p, r, 6, true), 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR_XL(Dist(p[0], p[i]), 1, 1e-18L);
        EXPECT_NEAR_XL(Dist(p[0], p[6 + i]), 2, 1e-18L);
        EXPECT_NEAR_XL(Dist(p[0], p[12 + i]), sqrtl(3.0L), 1e-18L);
        // Neighbouring outer circles touch, the last one the first.
        EXPECT_NEAR_XL(Dist(p[6 + i], p[6 + i % 6 + 1]), 2, 1e-17L);
    }
    ExpectNear2(p[7], TVec2(2, 0), 1e-18L);
}

TEST(RegularPolygon, CircleChainReferenceAndOpenEnd) {
    for (const auto& row : LoadRefTable(SpaceSphereTable, "chain")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 9u);
        int n = static_cast<int>(in[0]);
        bool closed = in[1] != 0;
        ASSERT_EQ(out.size(), 6u * n);
        const Real r[3] = {in[2], in[3], in[4]};
        // The fill value marks slots that the call has not written, which the open-chain check
        // below relies on.
        std::vector<TVec2> p(3 * n + 1, TVec2(77, 77));
        p[0] = TVec2(in[5], in[6]);
        p[1] = TVec2(in[7], in[8]);
        ASSERT_EQ(Vec2CircleChain(p.data(), r, n, closed), 0);
        for (int k = 1; k <= 3 * n; ++k) {
            if (k == 3 * n && !closed) {
                EXPECT_EQ(p[k], TVec2(77, 77)); // an open chain leaves the last slot alone
                continue;
            }
            // The table omits the centre p[0], so point k is found at pair k - 1.
            ExpectNear2(p[k], TVec2(out[2 * (k - 1)], out[2 * (k - 1) + 1]), 5e-18L);
        }
        // Stops at the pair n - 1, n: the last and first circles need touch only in a closed
        // chain, and this loop runs for open ones too.
        for (int k = 1; k < n; ++k)
            EXPECT_NEAR_XL(Dist(p[n + k], p[n + k + 1]), 2 * r[1], 5e-18L);
    }
}

TEST(RegularPolygon, SphericalCircleChainReference) {
    for (const auto& row : LoadRefTable(SpaceSphereTable, "sphchain")) {
        const auto& in = row.in;
        const auto& out = row.out;
        ASSERT_EQ(in.size(), 8u);
        int n = static_cast<int>(in[0]);
        bool closed = in[1] != 0;
        // Three groups of n points with three coordinates each make 9 * n numbers.
        ASSERT_EQ(out.size(), 9u * n);
        const Real r[3] = {in[2], in[3], in[4]};
        std::vector<TVec3> p(3 * n + 1, TVec3(77, 77, 77));
        // The centre is not part of the row; the table assumes the north pole.
        p[0] = TVec3(0, 0, 1);
        p[1] = TVec3(in[5], in[6], in[7]);
        ASSERT_EQ(SphCircleChain(p.data(), r, n, closed), 0);
        for (int k = 1; k <= 3 * n; ++k) {
            if (k == 3 * n && !closed) {
                EXPECT_EQ(p[k], TVec3(77, 77, 77));
                continue;
            }
            ExpectNear3(p[k], TVec3(out[3 * (k - 1)], out[3 * (k - 1) + 1], out[3 * (k - 1) + 2]), 5e-18L);
        }
        // Neighbouring outer circles touch: their poles are twice the outer radius apart,
        // and the touching point lies one outer radius from each.
        for (int k = 1; k < n; ++k) {
            EXPECT_NEAR_XL(Arc(p[n + k], p[n + k + 1]), 2 * r[1], 5e-18L);
            EXPECT_NEAR_XL(Arc(p[n + k], p[2 * n + k]), r[1], 5e-18L);
            EXPECT_NEAR_XL(Arc(p[n + k + 1], p[2 * n + k]), r[1], 5e-18L);
        }
    }
}
