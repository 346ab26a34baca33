/*
 * Covers the stored constants and the plane vector functions: lengths, angles, intersections of
 * lines and circles, centres, polygon measures, bounds and rotations. Circles are passed as a
 * centre and a point on the rim. Results come back through pointers or arrays, while the return
 * value is a success flag or a position code, so the tests look at both. Degenerate input, such as
 * collinear points or a line given by one point twice, has its own expected outcome in several
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kernel/Vec2.h"

using namespace kv;

namespace {
bool SameBits(long double a, long double b) {
    // An x87 extended value fills 10 bytes; the remaining bytes of a long double are padding with
    // no defined contents and would make equal values differ.
    return std::memcmp(&a, &b, 10) == 0;
}
} // namespace

TEST(KernelConstants, StoredConstantsAreDoubleValuesBitExact) {
    // The literals lack the L suffix on purpose: 1e-16 is rounded to double first and then
    // widened, which gives other bits than 1e-16L.
    EXPECT_TRUE(SameBits(Eps, static_cast<long double>(1e-16)));
    EXPECT_TRUE(SameBits(EpsFine, static_cast<long double>(1e-13)));
    EXPECT_TRUE(SameBits(TwoPi, static_cast<long double>(2 * M_PI)));
    EXPECT_TRUE(SameBits(DegToRad, static_cast<long double>(M_PI / 180)));
    EXPECT_TRUE(SameBits(RadToDeg, static_cast<long double>(180 / M_PI)));
    EXPECT_TRUE(SameBits(PolarLimit, static_cast<long double>(5e18)));
    // e^42 in double precision is an integer: 1739274941520500992.
    EXPECT_TRUE(SameBits(FarAway, static_cast<long double>(std::exp(42.0))));
    EXPECT_EQ(static_cast<unsigned long long>(FarAway), 1739274941520500992ULL);
}

TEST(KernelConstants, ComputedConstantsInExtendedPrecision) {
    // Closed forms: phi^2 = phi + 1, sqrt2^2 = 2, within a few extended ulps.
    EXPECT_NEAR(GoldenRatio * GoldenRatio - GoldenRatio - 1, 0.0L, 1e-18L);
    EXPECT_NEAR(GoldenRatio, 1.6180339887498948482045868L, 2e-19L);
    EXPECT_NEAR(Sqrt2, 1.4142135623730950488016887L, 2e-19L);
    EXPECT_NEAR(Sqrt3, 1.7320508075688772935274463L, 2e-19L);
    EXPECT_NEAR(HalfSqrt3, 0.8660254037844386467637232L, 2e-19L);
    // sqrt(24) times the double value of 1/3, not the exact 2 sqrt(6)/3.
    EXPECT_EQ(TwoSqrt6Over3, sqrtl(24.0L) * static_cast<long double>(1.0 / 3.0));
    EXPECT_EQ(ComplexOne, TVec2(1, 0));
}

TEST(Vec2, NormalizeRefusesTinyVectors) {
    TVec2 v(1e-9L, 0);
    // A vector of length 1e-9 is too short to give a direction: the result is 0 and v keeps its
    // value.
    EXPECT_EQ(Vec2Normalize(&v), 0);
    EXPECT_EQ(v, TVec2(1e-9L, 0));
    TVec2 w(3, 4);
    // (3, 4) has length 5, so setting the length to 10 doubles it to (6, 8).
    EXPECT_EQ(Vec2SetLength(&w, 10), 1);
    EXPECT_NEAR(w.x, 6, 1e-18L);
    EXPECT_NEAR(w.y, 8, 1e-18L);
}

// The angle runs from p to q about the vertex in the middle argument, counter-clockwise positive.
// Opposite arms give +pi, and (1, 0) to (-1, -1) gives -3/4 pi rather than 5/4 pi.
TEST(Vec2, SignedAngle) {
    struct Case {
        TVec2 p, q;
        long double expected;
    } cases[] = {
        {{1, 0}, {0, 1}, static_cast<long double>(M_PI / 2)},
        {{0, 1}, {1, 0}, -static_cast<long double>(M_PI / 2)},
        {{1, 0}, {-1, 0}, static_cast<long double>(M_PI)},
        {{1, 0}, {1, 1}, 0.78539816339744830962L},
        {{1, 0}, {-1, -1}, -2.35619449019234492885L},
        {{1, 0}, {2, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Vec2SignedAngle(c.p, TVec2(), c.q), c.expected, 1e-17L);
    // An arm of length 0 has no direction; the angle is then 0.
    EXPECT_EQ(Vec2SignedAngle(TVec2(), TVec2(), TVec2(1, 0)), 0);
}

// The unit circle is cut by the line through a and b, and the code tells where the cuts lie. 6
// means both are on the segment, 5 only the first, 4 only the second, and 3 neither. For a
// tangent, 2 means the touch point is on the segment and 1 that it is not. In these cases 32 is
// added for a cut beyond b: (-3, 0) to (-2, 0) has two and gives 3 + 64 = 67. 30 means no cut, or
// a equal to b.
TEST(Vec2, LineCirclePositionCodes) {
    struct Case {
        TVec2 a, b;
        int code;
        TVec2 p1, p2;
    } cases[] = {
        {{-2, 0}, {2, 0}, 6, {1, 0}, {-1, 0}},        {{0, 0}, {2, 0}, 5, {1, 0}, {-1, 0}},
        {{-0.5L, 0}, {0.5L, 0}, 35, {1, 0}, {-1, 0}}, {{2, 0}, {3, 0}, 3, {1, 0}, {-1, 0}},
        {{-3, 0}, {-2, 0}, 67, {1, 0}, {-1, 0}},      {{-2, 0}, {0, 0}, 4, {1, 0}, {-1, 0}},
        {{-1, 1}, {1, 1}, 2, {0, 1}, {0, 1}},         {{1, 1}, {2, 1}, 1, {0, 1}, {0, 1}},
        {{-2, 1}, {-1, 1}, 33, {0, 1}, {0, 1}},       {{-1, 2}, {1, 2}, 30, {0, 0}, {0, 0}},
        {{1, 1}, {1, 1}, 30, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        TVec2 out[2];
        EXPECT_EQ(Vec2IntersectLineCircle(c.a, c.b, TVec2(), 1, out), c.code)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
        // The first point is the one farther along the direction from a to b. A tangent stores its
        // touch point twice, and code 30 leaves both points at the origin.
        EXPECT_NEAR(out[0].x, c.p1.x, 1e-17L);
        EXPECT_NEAR(out[0].y, c.p1.y, 1e-17L);
        EXPECT_NEAR(out[1].x, c.p2.x, 1e-17L);
        EXPECT_NEAR(out[1].y, c.p2.y, 1e-17L);
    }
}

TEST(Vec2, TwoCirclesFirstPointOnCounterClockwiseSide) {
    TVec2 out[2];
    // Centres (0,0) and (1,0), radius 1 each: meet at (1/2, +-sqrt3/2).
    int code = Vec2IntersectCircles(TVec2(0, 0), TVec2(1, 0), TVec2(1, 0), TVec2(2, 0), out);
    // Two crossing points are reported by one of the codes 3 to 6; which of them is left open
    // here.
    EXPECT_GE(code, 3);
    EXPECT_LE(code, 6);
    EXPECT_NEAR(out[0].x, 0.5L, 1e-17L);
    EXPECT_NEAR(out[0].y, 0.86602540378443864676L, 1e-17L); // left of the ray c1 -> c2
    EXPECT_NEAR(out[1].y, -0.86602540378443864676L, 1e-17L);
    // Swapping the circles swaps the sides.
    Vec2IntersectCircles(TVec2(1, 0), TVec2(2, 0), TVec2(0, 0), TVec2(1, 0), out);
    // The ray now runs from (1, 0) to (0, 0), so its left side is below the x axis.
    EXPECT_LT(out[0].y, 0);
}

// Circles touch when the centre distance equals the sum or the difference of the radii. In the
// second case the radii are 2 and 1 and the centres 1 apart, so they touch from inside at (2, 0).
// A distance of 2.5 between unit circles exceeds 1 + 1, so those stay apart.
TEST(Vec2, TouchingCirclesMeetInOnePoint) {
    struct Case {
        TVec2 c1, p1, c2, p2;
        int code;
        TVec2 touch;
    } cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, CirclesTangent, {1, 0}},    // outside each other
        {{0, 0}, {2, 0}, {1, 0}, {2, 0}, CirclesTangent, {2, 0}},    // second inside the first
        {{1, 0}, {2, 0}, {0, 0}, {2, 0}, CirclesTangent, {2, 0}},    // first inside the second
        {{0, 0}, {1, 0}, {2.5L, 0}, {3.5L, 0}, CirclesNone, {0, 0}}, // apart
        {{0, 0}, {3, 0}, {0.5L, 0}, {1, 0}, CirclesNone, {0, 0}},    // nested, not touching
        {{0, 0}, {1, 0}, {0, 0}, {2, 0}, CirclesNone, {0, 0}},       // concentric
    };
    for (const auto& c : cases) {
        TVec2 out[2];
        EXPECT_EQ(Vec2IntersectCircles(c.c1, c.p1, c.c2, c.p2, out), c.code);
        EXPECT_NEAR(out[0].x, c.touch.x, 1e-17L);
        EXPECT_NEAR(out[0].y, c.touch.y, 1e-17L);
        // A single touch point fills both places, and without any meeting point both hold the
        // origin.
        EXPECT_EQ(out[0], out[1]);
    }
}

TEST(Vec2, Circumcenter) {
    TVec2 c;
    EXPECT_EQ(Vec2Circumcenter(TVec2(0, 0), TVec2(1, 1), TVec2(2, 2), &c), 0);
    // Collinear points have no circumcentre; besides the result 0, the output is set to a
    // recognisable far point.
    EXPECT_EQ(c, TVec2(FarAway, FarAway));
    // In a right triangle the circumcentre is the middle of the hypotenuse, here between (4, 0)
    // and (0, 2).
    ASSERT_EQ(Vec2Circumcenter(TVec2(0, 0), TVec2(4, 0), TVec2(0, 2), &c), 1);
    EXPECT_NEAR(c.x, 2, 1e-18L);
    EXPECT_NEAR(c.y, 1, 1e-18L);
}

TEST(Vec2, PolarLimit) {
    TVec2 p(5, 5);
    // The angle 6e18 is above PolarLimit, 5e18. Unlike the refusal in Vec2Normalize, this one
    // clears the output instead of keeping it.
    EXPECT_EQ(Vec2FromPolar(1, 6e18L, &p), 0);
    EXPECT_EQ(p, TVec2());
    EXPECT_EQ(Vec2FromPolar(2, static_cast<long double>(M_PI / 2), &p), 1);
    EXPECT_NEAR(p.x, 0, 1e-15L); // the double value of pi/2 is off by 6e-17
    EXPECT_NEAR(p.y, 2, 1e-18L);
}

TEST(Vec2, PolygonMeasures) {
    // Four vertices in an array of five: the call gets the last index, 3, and needs one more
    // element behind it for the closing point.
    TVec2 square[5] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    TVec2 out;
    Vec2PolygonAreaPerimeter(square, 3, &out);
    EXPECT_EQ(out, TVec2(4, 8));
    EXPECT_EQ(square[4], TVec2(0, 0));
    // A last index of -1 stands for a polygon without vertices, with area and perimeter 0.
    Vec2PolygonAreaPerimeter(square, -1, &out);
    EXPECT_EQ(out, TVec2());

    // L-shaped hexagon: area centroid differs from the vertex mean.
    TVec2 l[6] = {{1, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}};
    // Both centroid functions take the number of vertices, not the last index. The x values add up
    // to 12, so the vertex mean is 2.
    TVec2 mean = Vec2Centroid(l, 6);
    EXPECT_NEAR(mean.x, 2, 1e-18L);
    // The lower 2x1 strip has its centre at (2, 1.5) and the upper unit square at (1.5, 2.5).
    // Weighted by area, x = (2 * 2 + 1.5) / 3 = 11/6, and y is the same.
    TVec2 g = Vec2PolygonCentroid(l, 6);
    // Two unit squares stacked on a 2x1 strip: centroid (1 + 5/6, 1 + 5/6).
    EXPECT_NEAR(g.x, 1 + 5.0L / 6, 1e-18L);
    EXPECT_NEAR(g.y, 1 + 5.0L / 6, 1e-18L);
}

TEST(Vec2, ExtendBoundsReportsWidening) {
    TVec2 lo(0, 0), hi(1, 1);
    EXPECT_EQ(Vec2ExtendBounds(&lo, TVec2(0.5L, 0.5L), &hi), 0);
    // One point can move both corners: x = 2 raises hi.x and y = -1 lowers lo.y.
    EXPECT_EQ(Vec2ExtendBounds(&lo, TVec2(2, -1), &hi), 1);
    EXPECT_EQ(lo, TVec2(0, -1));
    EXPECT_EQ(hi, TVec2(2, 1));
}

TEST(Vec2, RotationsAndProjection) {
    TVec2 v(1, 0);
    Vec2Rotate(&v, static_cast<long double>(M_PI / 2));
    EXPECT_NEAR(v.x, 0, 1e-16L);
    EXPECT_NEAR(v.y, 1, 1e-18L);
    TVec2 p(2, 1);
    // The turn is given as cosine and sine, (0, 1). The offset (1, 0) from the centre becomes (0,
    // 1), so p ends at (1, 2).
    Vec2RotateAbout(TVec2(1, 1), TVec2(0, 1), &p); // quarter turn about (1,1)
    EXPECT_NEAR(p.x, 1, 1e-18L);
    EXPECT_NEAR(p.y, 2, 1e-18L);
    TVec2 foot;
    long double h, af, t;
    // The foot of (1, 3) on the line from (0, 0) to (4, 0) is (1, 0). The other outputs are the
    // height 3, the distance 1 from the line's first point, and that distance as a fraction of the
    // length, 1/4.
    EXPECT_EQ(Vec2PerpendicularFoot(TVec2(1, 3), TVec2(0, 0), TVec2(4, 0), &foot, &h, &af, &t), 1);
    EXPECT_EQ(foot, TVec2(1, 0));
    EXPECT_EQ(h, 3);
    EXPECT_EQ(af, 1);
    EXPECT_EQ(t, 0.25L);
    // Two equal points define no line, so there is no foot and the result is 0.
    EXPECT_EQ(Vec2PerpendicularFoot(TVec2(1, 3), TVec2(0, 0), TVec2(0, 0), &foot, &h, &af, &t), 0);
}
