/*
 * Checks points on circles, hyperbolas and parabolas in space, and the parameter angles at which
 * such curves cross a plane. A curve is given by a point c and two vectors u and v, and its points
 * are evaluated from the cosine and sine of one angle. SolveCosSin is tested by itself and through
 * the plane crossings, whose angles are put back into the curve to confirm that they lie on the
 * plane. Calls without a solution must return false, and several tests prefill the outputs with -7
 * to see them left alone.
 */
#include "kernel/SpaceConic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RefTable.h"

using namespace kv;
using kvtest::Near;

namespace {

// Reads three consecutive inputs as a vector. The at() calls throw on a row that is too short
// instead of reading past its end.
TVec3 In3(const kvtest::RefRow& r, size_t i) {
    return {r.in.at(i), r.in.at(i + 1), r.in.at(i + 2)};
}

// Turns an angle back into a point, with kind numbered as in the table: 0 circle, 1 hyperbola,
// otherwise parabola.
TVec3 Evaluate(int kind, TVec3 c, TVec3 u, TVec3 v, Real t) {
    Real p = cosl(t), q = sinl(t);
    if (kind == 0) return Vec3PointOnCircle(c, u, v, p, q);
    if (kind == 1) return Vec3PointOnHyperbola(c, u, v, p, q);
    return Vec3PointOnParabola(c, u, v, p, q);
}

} // namespace

TEST(SpaceConic, PointsMatchTheParametrisations) {
    for (const auto& r : kvtest::LoadRefTable("space_conic.tsv", "point")) {
        SCOPED_TRACE(r.name);
        int kind = static_cast<int>(r.in.at(0));
        TVec3 c = In3(r, 1), u = In3(r, 4), v = In3(r, 7);
        Real p = r.in.at(10), q = r.in.at(11);
        TVec3 want(r.out.at(0), r.out.at(1), r.out.at(2));
        TVec3 got = kind == 0   ? Vec3PointOnCircle(c, u, v, p, q)
                    : kind == 1 ? Vec3PointOnHyperbola(c, u, v, p, q)
                                : Vec3PointOnParabola(c, u, v, p, q);
        // The hyperbola and the parabola magnify the rounding of p and q.
        EXPECT_TRUE(Near(got, want, kind == 0 ? 1e-17L : 1e-15L));
    }
}

TEST(SpaceConic, SolveCosSinMatchesReference) {
    for (const auto& r : kvtest::LoadRefTable("space_conic.tsv", "solve")) {
        SCOPED_TRACE(r.name);
        // Valid angles lie in [0, 2 pi), so -7 cannot be mistaken for a result.
        Real out[2] = {-7, -7};
        bool ok = SolveCosSin(r.in.at(0), r.in.at(1), r.in.at(2), out);
        // The table stores the number of solutions. A tangent case must be listed as 2 with the
        // angle repeated, because success always fills both slots.
        ASSERT_EQ(ok, r.out.at(0) == 2);
        if (!ok) {
            EXPECT_EQ(out[0], -7);
            EXPECT_EQ(out[1], -7);
            continue;
        }
        for (Real t : out) {
            EXPECT_GE(t, 0);
            EXPECT_LT(t, TwoPi);
        }
        // The solver's order depends on the phase of its input, while the row is compared in
        // ascending order.
        std::sort(out, out + 2);
        EXPECT_TRUE(Near(out[0], r.out.at(1), 1e-15L));
        EXPECT_TRUE(Near(out[1], r.out.at(2), 1e-15L));
    }
}

TEST(SpaceConic, PlaneCrossingsMatchReference) {
    for (const auto& r : kvtest::LoadRefTable("space_conic.tsv", "plane")) {
        SCOPED_TRACE(r.name);
        int kind = static_cast<int>(r.in.at(0));
        TVec3 c = In3(r, 1), u = In3(r, 4), v = In3(r, 7), n = In3(r, 10);
        Real d = r.in.at(13);
        Real out[2] = {-7, -7};
        // The final flag selects the circle when true and the hyperbola when false; the parabola
        // has its own entry point.
        bool ok = kind == 2 ? Vec3ParabolaPlaneAngles(c, u, v, n, d, out)
                            : Vec3CurvePlaneAngles(c, u, v, n, d, out, kind == 0);
        ASSERT_EQ(ok, r.out.at(0) == 2);
        if (!ok) continue;
        std::sort(out, out + 2);
        EXPECT_TRUE(Near(out[0], r.out.at(1), 1e-15L));
        EXPECT_TRUE(Near(out[1], r.out.at(2), 1e-15L));
        for (Real t : out)
            EXPECT_TRUE(Near(Vec3Dot(n, Evaluate(kind, c, u, v, t)), d, 1e-14L));
    }
}

TEST(SpaceConic, SolveCosSinClosedForms) {
    // The equation is a cos t + b sin t = c. The order is tested here: phase atan2(b, a) minus
    // acos(c / sqrt(a^2 + b^2)) comes first, so {1, 0, 0} gives 0 - 90 degrees, wrapped to 270,
    // then 90. {1, 1, 2} fails since the left side never exceeds sqrt(2).
    struct Case {
        Real a, b, c;
        bool ok;
        Real t0, t1;
    } cases[] = {
        {1, 0, 0, true, 3 * Pi80 / 2, Pi80 / 2},
        {0, 1, 0, true, 0, Pi80},
        {1, 0, 1, true, 0, 0}, // tangent: two equal angles
        {0, -2, 2, true, 3 * Pi80 / 2, 3 * Pi80 / 2},
        {1, 1, 2, false, 0, 0},
        {0, 0, 0, false, 0, 0},
        {1e-9L, 0, 0, false, 0, 0}, // a^2 + b^2 below Eps
        {NAN, 1, 0, false, 0, 0},
        {1, 0, NAN, false, 0, 0},
        {INFINITY, 1, 0, false, 0, 0},
        {1, INFINITY, 0, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.c);
        Real out[2] = {-7, -7};
        ASSERT_EQ(SolveCosSin(k.a, k.b, k.c, out), k.ok);
        if (k.ok) {
            EXPECT_TRUE(Near(out[0], k.t0, 1e-15L));
            EXPECT_TRUE(Near(out[1], k.t1, 1e-15L));
        } else {
            EXPECT_EQ(out[0], -7);
            EXPECT_EQ(out[1], -7);
        }
    }
}

TEST(SpaceConic, CircleMeetsPlaneXHalfAtSixtyDegrees) {
    Real out[2];
    // On the unit circle x = 0.5 reduces to cos t = 0.5, so t is -60 or 60 degrees; the first is
    // reported as 300.
    ASSERT_TRUE(
        Vec3CurvePlaneAngles(TVec3(), TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(1, 0, 0), 0.5L, out, true));
    EXPECT_TRUE(Near(out[0], 5 * Pi80 / 3, 1e-15L));
    EXPECT_TRUE(Near(out[1], Pi80 / 3, 1e-15L));
}

TEST(SpaceConic, VerticesAndFarPoints) {
    const TVec3 c(1, -2, 0.5L), u(0.3L, 0.4L, -1.2L), v(-0.7L, 0.2L, 0.1L);
    EXPECT_TRUE(Near(Vec3PointOnHyperbola(c, u, v, 1, 0), c + u, 1e-18L));
    // Where p is 0 the hyperbola runs to infinity and a point at distance scale FarAway stands in.
    // Zero takes the negative branch, while a tiny positive p gives the positive one.
    EXPECT_TRUE(Near(Vec3PointOnHyperbola(c, u, v, 0, 1), c - FarAway * (u + v), 1e-18L));
    EXPECT_TRUE(Near(Vec3PointOnHyperbola(c, u, v, 1e-17L, 1), c + FarAway * (u + v), 1e-18L));
    EXPECT_TRUE(Near(Vec3PointOnParabola(c, u, v, 1, 0), c + u, 1e-18L));
    EXPECT_TRUE(Near(Vec3PointOnParabola(c, u, v, 0, 1), c + 2 * v, 1e-18L));
    EXPECT_TRUE(Near(Vec3PointOnCircle(c, u, v, 0.6L, 0.8L), c + 0.6L * u + 0.8L * v, 1e-18L));
    // At t = pi the parabola has no point: far out towards -u, never NaN.
    TVec3 far = Vec3PointOnParabola(c, u, v, -1, 0);
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y) && std::isfinite(far.z));
    EXPECT_TRUE(Near(far, c - FarAway * u, 1e-18L));
}

// The curve lies in a plane parallel to the cutting plane: no crossing, where
// the equation multiplied through would report the points at infinity.
TEST(SpaceConic, ParallelPlaneHasNoCrossing) {
    // The plane is z = 2.5 and the curves lie in z = 1. Both n . u and n . v are 0 and d - n . c
    // is 3, so multiplying the hyperbola's equation by cos t leaves 0 = 3 cos t, which 90 and 270
    // degrees would falsely satisfy.
    const TVec3 c(0, 0, 1), u(1, 0, 0), v(0, 1, 0), n(0, 0, 2);
    Real out[2] = {-7, -7};
    EXPECT_FALSE(Vec3CurvePlaneAngles(c, u, v, n, 5, out, true));
    EXPECT_FALSE(Vec3CurvePlaneAngles(c, u, v, n, 5, out, false));
    EXPECT_FALSE(Vec3ParabolaPlaneAngles(c, u, v, n, 5, out));
    EXPECT_EQ(out[0], -7);
    // A plane along the hyperbola's asymptote u + v still meets it once, and
    // the other parameter is the point at infinity on that asymptote.
    ASSERT_TRUE(Vec3CurvePlaneAngles(TVec3(), u, v, TVec3(1, -1, 0), 0.5L, out, false));
    // The real crossing is (1.25, 0.75, 0), where x - y = 0.5, reached with cos t = 0.8 and sin t
    // = 0.6. Its angle is below pi / 2, so sorting puts it first.
    std::sort(out, out + 2);
    EXPECT_TRUE(
        Near(Vec3Dot(TVec3(1, -1, 0), Vec3PointOnHyperbola(TVec3(), u, v, cosl(out[0]), sinl(out[0]))), 0.5L,
             1e-15L));
    EXPECT_TRUE(Near(out[1], Pi80 / 2, 1e-15L));
}
