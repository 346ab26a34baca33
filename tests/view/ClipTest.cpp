/*
 * Checks segment clipping, the plane kept in a view and the segment-plane intersection against
 * values found by other means. A second clipper, written here, gives the expected ends for tabled
 * and random segments, while the remaining tests use ends, normals and parameters worked out by
 * hand. The functions under test write their results through their arguments, so the tests copy
 * the inputs or preset the outputs first and can then also check that a refusal wrote nothing.
 * Comparisons are exact where the arithmetic is exact or a value must stay untouched, and use a
 * tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "view/Clip.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

// Another clipper for the expected values: Liang-Barsky on the parameter of
// P + t (Q - P), t in [0, 1] (or unbounded for the whole line).
bool LiangBarsky(const TRealRect& r, TVec2 p, TVec2 q, bool line, TVec2* a, TVec2* b) {
    // For a whole line, p and q must differ: with dx = dy = 0 and p inside, no side narrows the
    // infinite bounds and the ends become NaN.
    Real t0 = line ? -std::numeric_limits<Real>::infinity() : 0;
    Real t1 = line ? std::numeric_limits<Real>::infinity() : 1;
    Real dx = q.x - p.x, dy = q.y - p.y;
    // A point at parameter t is inside side k when pk[k] * t <= qk[k]; the sides come in the order
    // left, right, bottom, top.
    const Real pk[4] = {-dx, dx, -dy, dy};
    const Real qk[4] = {p.x - r.xmin, r.xmax - p.x, p.y - r.ymin, r.ymax - p.y};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this side, so t cannot decide: a negative qk lies beyond it, while zero lies
        // on it and is kept. Skipping also avoids the division by zero.
        if (pk[k] == 0) {
            if (qk[k] < 0) return false;
            continue;
        }
        Real s = qk[k] / pk[k];
        // A negative pk means the line enters through this side and raises t0, a positive one that
        // it leaves and lowers t1. From (-2, 0) to (3, 0.5) in Box, left gives -1 / -5 = 0.2 and
        // right 4 / 5 = 0.8, so the ends are (-1, 0.1) and (2, 0.4).
        if (pk[k] < 0) {
            // Strict, so that a single common point counts as a hit: (-2, 0) to (0, -2) has t0 =
            // t1 = 0.5 and yields the corner (-1, -1) twice.
            if (s > t1) return false;
            t0 = std::max(t0, s);
        } else {
            if (s < t0) return false;
            t1 = std::min(t1, s);
        }
    }
    *a = {p.x + dx * t0, p.y + dy * t0};
    *b = {p.x + dx * t1, p.y + dy * t1};
    return true;
}

// A non-square rectangle, so that a mix-up of x and y shows.
const TRealRect Box{-1, 2, -1, 1};

double AsDouble(Real v) {
    return static_cast<double>(v);
}

// The tolerance is absolute and suits coordinates of Box's size, where neighbouring doubles are at
// most about 4e-16 apart.
void ExpectNear(TVec2 got, TVec2 want, const char* what) {
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), 1e-15) << what;
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), 1e-15) << what;
}

} // namespace

TEST(ClipSegment, AgreesWithLiangBarsky) {
    // With extend set, the segment stands for the whole line through p and q, so a hit may lie
    // outside both points. A result of 1 means a part is kept, 0 that nothing is.
    struct Case {
        const char* name;
        TVec2 p, q;
        bool extend;
        int result;
    } cases[] = {
        {"inside", {0, 0}, {1, 0.5L}, false, 1},
        {"one edge", {0, 0}, {3, 0.5L}, false, 1},
        {"one edge, entering", {3, 0.5L}, {0, 0}, false, 1},
        {"two edges, found right before left", {-2, 0}, {3, 0.5L}, false, 1},
        {"two edges, top and bottom", {0.5L, -3}, {1, 3}, false, 1},
        {"exactly through a corner", {-2, -2}, {0, 0}, false, 1},
        {"touching only a corner", {-2, 0}, {0, -2}, false, 1},
        {"along the top edge", {-2, 1}, {3, 1}, false, 1},
        {"vertical", {0.5L, -3}, {0.5L, 3}, false, 1},
        {"vertical with |dx| below 1e-16", {0.5L, -3}, {0.5L + 1e-17L, 3}, false, 1},
        {"outside", {3, 3}, {4, 5}, false, 0},
        {"outside, passing the corner", {1.5L, 2}, {3, 0.5L}, false, 0},
        {"ends short of the rectangle", {-3, 0}, {-2, 0}, false, 0},
        {"extend from inside", {0, 0}, {1, 0.5L}, true, 1},
        {"extend from outside", {3, 3}, {4, 4}, true, 1},
        {"extend, line misses", {3, 0}, {4, 5}, true, 0},
    };
    for (const Case& c : cases) {
        // The clipper overwrites p and q, so it works on copies and c keeps the input for the
        // reference and for the refusal check.
        TVec2 p = c.p, q = c.q, a, b;
        bool expected = LiangBarsky(Box, c.p, c.q, c.extend, &a, &b);
        // Tests the table before the clipper, so a mistyped row is not mistaken for a clipping
        // error. It also ensures that a and b were written whenever the ends are compared below.
        ASSERT_EQ(expected, c.result == 1) << c.name << ": the table disagrees with the reference";
        EXPECT_EQ(ClipSegmentToRect(Box, p, q, c.extend), c.result) << c.name;
        if (c.result == 1) {
            ExpectNear(p, a, c.name);
            ExpectNear(q, b, c.name);
        } else {
            EXPECT_TRUE(p == c.p && q == c.q) << c.name << ": a refused segment must stay as it was";
        }
    }
}

// The second call starts from p and q as the first one left them, which is why the exact
// comparison between the two comes first.
TEST(ClipSegment, InsideSegmentIsLeftAloneUnlessExtended) {
    TVec2 p{0.1L, 0.2L}, q{0.3L, -0.4L};
    ASSERT_EQ(ClipSegment(-1, 2, -1, 1, p, q, false), 1);
    EXPECT_TRUE(p == TVec2(0.1L, 0.2L) && q == TVec2(0.3L, -0.4L));
    // Extended: the line x = 0.1 + t / 5, y = 0.2 - 3t/5 meets y = 1 and y = -1.
    ASSERT_EQ(ClipSegment(-1, 2, -1, 1, p, q, true), 1);
    // y = 1 is reached at t = -4/3, behind p, and y = -1 at t = 2, beyond q. Both ends must
    // therefore move outwards, to x = -1/6 and x = 0.5, and keep their order.
    ExpectNear(p, {0.1L - 0.8L / 3, 1}, "first end");
    ExpectNear(q, {0.1L + 1.2L / 3, -1}, "last end");
}

TEST(ClipSegment, RandomSegmentsAgreeWithLiangBarsky) {
    // The fixed seed repeats the same sequence on every run, so the index printed by a failure
    // identifies its segment. Coordinates reach well past Box, giving misses as well as cuts.
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> coord(-4, 4);
    for (int i = 0; i < 20000; ++i) {
        TVec2 p0{coord(rng), coord(rng)}, q0{coord(rng), coord(rng)};
        // Odd rounds clip the whole line and even ones the segment, 10000 of each.
        bool extend = i % 2 == 1;
        TVec2 p = p0, q = q0, a, b;
        bool expected = LiangBarsky(Box, p0, q0, extend, &a, &b);
        int got = ClipSegmentToRect(Box, p, q, extend);
        ASSERT_EQ(got, expected ? 1 : 0) << i;
        // The reference leaves a and b unset on a miss, so there is nothing to compare.
        if (!expected) continue;
        // Near-tangent cuts may lose a few ulps more than the reference.
        ASSERT_NEAR(static_cast<double>(p.x), static_cast<double>(a.x), 1e-12) << i;
        ASSERT_NEAR(static_cast<double>(p.y), static_cast<double>(a.y), 1e-12) << i;
        ASSERT_NEAR(static_cast<double>(q.x), static_cast<double>(b.x), 1e-12) << i;
        ASSERT_NEAR(static_cast<double>(q.y), static_cast<double>(b.y), 1e-12) << i;
    }
}

TEST(ClipSegment, SegmentsBesideTheBoxAreRefusedAndThoseOnItsSidesKept) {
    // Box: x in [-1, 2], y in [-1, 1]. Wholly beyond one side (far, or a hair),
    // the segment is refused as it was; with an end on a side, or running along
    // one, it is kept, whatever the length of the part beyond.
    const Real hair = 1e-15L;
    // In the last row dx = 2048 and the left side is 1024 away, so t is exactly 0.5 and the point
    // exactly (-1, 1). Powers of two keep rounding from turning this touch into a miss.
    struct Case {
        const char* name;
        TVec2 p, q;
        int result;
        TVec2 a, b; // the kept part
    } cases[] = {
        {"far left", {-50, -0.5L}, {-3, 0.5L}, 0, {}, {}},
        {"far right, crossing y's range", {3, -5}, {1e6L, 5}, 0, {}, {}},
        {"far above", {-5, 3}, {7, 1e9L}, 0, {}, {}},
        {"far below", {0, -2}, {1, -1e-3L - 1}, 0, {}, {}},
        {"a hair left of the left side", {-1 - hair, -0.5L}, {-1 - hair, 0.5L}, 0, {}, {}},
        {"a hair above the top", {-5, 1 + hair}, {5, 1 + hair}, 0, {}, {}},
        {"ending on the left side", {-1e6L, 0.5L}, {-1, 0.5L}, 1, {-1, 0.5L}, {-1, 0.5L}},
        {"along the right side", {2, -7}, {2, 7}, 1, {2, -1}, {2, 1}},
        {"along the bottom, from far beyond", {-1e9L, -1}, {0, -1}, 1, {-1, -1}, {0, -1}},
        {"touching the corner from far", {-1025, -1023}, {1023, 1025}, 1, {-1, 1}, {-1, 1}},
    };
    for (const Case& c : cases) {
        TVec2 p = c.p, q = c.q;
        ASSERT_EQ(ClipSegmentToRect(Box, p, q, false), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_TRUE(p == c.p && q == c.q) << c.name << ": a refused segment must stay as it was";
        } else {
            ExpectNear(p, c.a, c.name);
            ExpectNear(q, c.b, c.name);
        }
    }
}

TEST(ClipSegment, EqualParametersKeepTheEarlierCrossingFirst) {
    // This segment passes the corner (-1, -1) so closely that the left and the
    // bottom edge give the same t in long double, at points one ulp apart: the
    // left edge is tried first, so its crossing must stay the first end.
    TVec2 p{-0x9.ca923f317428p-2L, -0xb.48da9a5c65ep-2L};
    // Hexadecimal literals fix the exact bits; a rounded decimal could lose the tie that the test
    // depends on.
    TVec2 q{-0x9.0e9012f835079a4p-4L, -0xe.887f4df57b82e12p-5L};
    Real dx = q.x - p.x, dy = q.y - p.y;
    // Exact equality is intended: without the tie, the checks below would no longer exercise the
    // order of the edges.
    ASSERT_EQ((-1 - p.x) / dx, (-1 - p.y) / dy) << "the fixture lost its equal parameters";
    TVec2 a = p, b = q;
    ASSERT_EQ(ClipSegmentToRect(Box, a, b, false), 1);
    EXPECT_EQ(a.x, -1);
    EXPECT_GT(a.y, -1) << "the bottom edge's crossing came first";
    // q lies inside Box, so only the first end may change.
    EXPECT_TRUE(b == q);
}

TEST(ClipSegment, DiagonalsThroughTheCornersOfTheViewAreKept) {
    // In square views the diagonal runs exactly through the corners of the clip
    // box (the view shrunk by a pixel); rounding put both of its crossings a few
    // ulps outside, and the diagonal disappeared from these views.
    struct Case {
        int32_t pixels;
        Real halfWidth, far;
    } cases[] = {{500, 5, 100}, {500, 5, 1e6L}, {400, 1, 100}, {1000, 2.5L, 100}, {1000, 10, 1e6L}};
    for (const Case& c : cases) {
        TWorldView view;
        view.SetArea({0, 0, c.pixels, c.pixels, false});
        ASSERT_EQ(view.SetViewByCentre(0, 0, c.halfWidth), 0);
        // The clip box ends one pixel inside the view, so the expected corner is taken from the
        // view's own state.
        const Real corner = view.State().xmax - view.State().unitsPerPixelX;
        // Rounding errors grow with the coordinates, so the tolerance scales with the view: 5e-15
        // for a half width of 5.
        const Real tol = 1e-15L * c.halfWidth;
        TVec2 p{-c.far, -c.far}, q{0, 0};
        ASSERT_EQ(view.ClipToView(p, q), 1)
            << c.pixels << " " << AsDouble(c.halfWidth) << " from the corner to the centre";
        EXPECT_NEAR(AsDouble(p.x), AsDouble(-corner), AsDouble(tol));
        EXPECT_NEAR(AsDouble(p.y), AsDouble(-corner), AsDouble(tol));
        EXPECT_TRUE(q == TVec2(0, 0));
        // The previous call cut p and q, so both ends are set anew before each diagonal.
        p = {-c.far, -c.far}, q = {c.far, c.far};
        ASSERT_EQ(view.ClipToView(p, q), 1)
            << c.pixels << " " << AsDouble(c.halfWidth) << " corner to corner";
        EXPECT_NEAR(AsDouble(p.x), AsDouble(-corner), AsDouble(tol));
        EXPECT_NEAR(AsDouble(q.y), AsDouble(corner), AsDouble(tol));
        p = {c.far, -c.far}, q = {-c.far, c.far};
        ASSERT_EQ(view.ClipToView(p, q), 1)
            << c.pixels << " " << AsDouble(c.halfWidth) << " the other diagonal";
        EXPECT_NEAR(AsDouble(p.x), AsDouble(corner), AsDouble(tol));
        EXPECT_NEAR(AsDouble(q.x), AsDouble(-corner), AsDouble(tol));
    }
}

// --- planes -----------------------------------------------------------------------------------

TEST(StoredPlane, FromThreePointsIsTheUnitNormalAndCollinearPointsChangeNothing) {
    TWorldView view;
    ASSERT_EQ(view.SetPlaneFrom3Points({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1);
    // The three points span x + y + z = 1; dividing by the normal's length, sqrt(3), makes a, b, c
    // and d all 1 / sqrt(3).
    const Real k = 1 / sqrtl(3);
    const TPlane& plane = view.State().plane;
    // Doubles near 0.577 are about 1.1e-16 apart, so 1e-18 in effect demands the same double after
    // narrowing.
    EXPECT_NEAR(static_cast<double>(plane.a), static_cast<double>(k), 1e-18);
    EXPECT_NEAR(static_cast<double>(plane.b), static_cast<double>(k), 1e-18);
    EXPECT_NEAR(static_cast<double>(plane.c), static_cast<double>(k), 1e-18);
    EXPECT_NEAR(static_cast<double>(plane.d), static_cast<double>(k), 1e-18);
    // The value at the origin is -d, which pins the sign convention a x + b y + c z - d.
    EXPECT_NEAR(static_cast<double>(view.ViewPlaneValue({0, 0, 0})), static_cast<double>(-k), 1e-18);

    // A copy by value, so the refused calls below cannot alter what they are compared with.
    TPlane before = plane;
    // Three distinct points on one line, then two coinciding points: neither set determines a
    // normal.
    EXPECT_EQ(view.SetPlaneFrom3Points({0, 0, 0}, {1, 1, 1}, {3, 3, 3}), 0);
    EXPECT_EQ(view.SetPlaneFrom3Points({2, 2, 2}, {2, 2, 2}, {5, 1, 0}), 0);
    const TPlane& after = view.State().plane;
    EXPECT_TRUE(after.a == before.a && after.b == before.b && after.c == before.c && after.d == before.d);
}

TEST(StoredPlane, SetPlaneNormalisesTheRecordOrRefusesIt) {
    struct Case {
        // d is divided by the normal's length too, or the plane would move: {3, 4, 0, 10} has
        // length 5 and becomes {0.6, 0.8, 0, 2}. A zero, tiny or infinite normal is refused.
        TPlane in;
        int result;
        TPlane out; // the record afterwards
    } cases[] = {
        {{0, 0, 2, 4}, 1, {0, 0, 1, 2}},
        {{3, 4, 0, 10}, 1, {0.6L, 0.8L, 0, 2}},
        {{1e-17L, 0, 0, 1}, 0, {1e-17L, 0, 0, 1}},
        {{0, 0, 0, 1}, 0, {0, 0, 0, 1}},
        {{std::numeric_limits<Real>::infinity(), 0, 0, 1},
         0,
         {std::numeric_limits<Real>::infinity(), 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, so planeSet cannot be left over from an earlier success.
        TWorldView view;
        TPlane record = c.in;
        // SetPlane normalises the caller's record in place, hence the copy of c.in.
        EXPECT_EQ(view.SetPlane(record), c.result) << static_cast<double>(c.in.a);
        EXPECT_EQ(view.State().planeSet, c.result == 1);
        if (c.result == 0) {
            EXPECT_TRUE(record.a == c.in.a && record.b == c.in.b && record.c == c.in.c && record.d == c.in.d);
            continue;
        }
        EXPECT_NEAR(static_cast<double>(record.a), static_cast<double>(c.out.a), 1e-18);
        EXPECT_NEAR(static_cast<double>(record.b), static_cast<double>(c.out.b), 1e-18);
        EXPECT_NEAR(static_cast<double>(record.c), static_cast<double>(c.out.c), 1e-18);
        EXPECT_NEAR(static_cast<double>(record.d), static_cast<double>(c.out.d), 1e-18);
        EXPECT_EQ(view.State().plane.d, record.d);
    }
}

TEST(SegmentPlaneIntersection, ClassifiesTheCrossingByItsParameter) {
    // The plane z = 0; P = (0, 0, a) and Q = (0, 0, a - 1) cross it at t = a
    // exactly, with a tolerance that is a power of two.
    const Real tau = ldexpl(1, -20);
    // Much smaller than tau, yet still representable beside 1 in a 64-bit significand, so it steps
    // just past a limit.
    const Real hair = ldexpl(1, -60);
    const TPlane plane{0, 0, 1, 0};
    // The rows fix which class owns each limit: -tau belongs to P, tau and 1 - tau to the stretch
    // between, and 1 + tau to Q.
    struct Case {
        Real t;
        int16_t result;
    } cases[] = {
        {-tau - hair, CrossBeforeP},
        {-tau, CrossAtP},
        {0, CrossAtP},
        {tau - hair, CrossAtP},
        {tau, CrossBetween},
        {0.5L, CrossBetween},
        {1 - tau, CrossBetween},
        {1 - tau + hair, CrossAtQ},
        {1, CrossAtQ},
        {1 + tau, CrossAtQ},
        {1 + tau + hair * 4, CrossBeyondQ},
    };
    for (const Case& c : cases) {
        TVec3 x{7, 7, 7};
        Real t = -99;
        EXPECT_EQ(SegmentPlaneIntersection(plane, {0, 0, c.t}, {0, 0, c.t - 1}, tau, &x, &t), c.result)
            << static_cast<double>(c.t);
        // Exact, since P and Q differ by exactly 1 in z and the division adds no rounding.
        EXPECT_EQ(t, c.t);
        EXPECT_EQ(x.z, 0);
    }
}

TEST(SegmentPlaneIntersection, ParallelSegmentsWriteNothing) {
    const Real tau = ldexpl(1, -20);
    const TPlane plane{0, 0, 1, 0};
    // Being in the plane needs a distance strictly below the tolerance: tau / 2 qualifies, tau
    // itself is only parallel. The last row divides 5 by tau, giving t = 5 * 2^20, far beyond Q.
    struct Case {
        TVec3 p, q;
        int16_t result;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, CrossSegmentInPlane},
        {{0, 0, tau / 2}, {1, 0, tau / 2}, CrossSegmentInPlane},
        {{0, 0, 1}, {5, 2, 1}, CrossParallel},
        {{0, 0, tau}, {1, 0, tau}, CrossParallel},
        // A difference of exactly the tolerance is no longer parallel.
        {{0, 0, 5}, {0, 0, 5 - tau}, CrossBeyondQ},
    };
    for (const Case& c : cases) {
        // Values no case would produce, so that any write to x or t shows.
        TVec3 x{7, 7, 7};
        Real t = -99;
        EXPECT_EQ(SegmentPlaneIntersection(plane, c.p, c.q, tau, &x, &t), c.result);
        if (c.result == CrossSegmentInPlane || c.result == CrossParallel) {
            EXPECT_TRUE(x == TVec3(7, 7, 7));
            EXPECT_EQ(t, -99);
        }
    }
}
