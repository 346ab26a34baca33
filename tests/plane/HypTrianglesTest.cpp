// Triangles of given measures in the hyperbolic window, both models: the placed
// vertices measured with the closed forms of curvature -1 (acosh distances, angles
// after the disk motion to the centre) against the laws of cosines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plane/support/HypReference.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

// Runs construction steps in a hyperbolic test window and checks the figure they leave, once for
// each model. A test passes the given measures to RunStep as text, where 0 means success, then
// Measure reads the placed points back and turns them into sides and angles with the reference
// functions. The results are compared with the given measures, and ExpectLawsOfCosines ties the
// sides to the angles, which also covers the parts a step was not given. New windows start with an
// empty figure, so V1, V2 and V3 are points 0, 1 and 2.
constexpr long double Deg = Pi80 / 180;

struct TMeasured {
    // The sides are not stored opposite the angle of the same index: angle[0] at V1 faces side[2],
    // and angle[2] at V3 faces side[0].
    long double side[3];  // |V2V1|, |V1V3|, |V2V3|
    long double angle[3]; // at V1, V2, V3
    TVec2 v[4];
};

// The bound on LastPoint lets one function serve triangles, which fill v[0] to v[2], and
// quadrilaterals, which also fill v[3]. Sides and angles are computed in any case, so at least
// three points must exist from first on.
TMeasured Measure(const TPlaneTestWin& w, int first, bool hp) {
    const TFigureModel& f = w.Figure();
    TMeasured t{};
    for (int k = 0; k < 4 && first + k <= f.LastPoint(); ++k)
        t.v[k] = f.points[first + k];
    const TVec2 V1 = t.v[0], V2 = t.v[1], V3 = t.v[2];
    t.side[0] = kvtest::HypDistanceRef(hp, V2, V1);
    t.side[1] = kvtest::HypDistanceRef(hp, V1, V3);
    t.side[2] = kvtest::HypDistanceRef(hp, V2, V3);
    t.angle[0] = kvtest::HypAngleRef(hp, V2, V1, V3);
    t.angle[1] = kvtest::HypAngleRef(hp, V1, V2, V3);
    t.angle[2] = kvtest::HypAngleRef(hp, V1, V3, V2);
    return t;
}

// Both laws of cosines at every vertex.
void ExpectLawsOfCosines(const TMeasured& t, long double tol, const std::string& what) {
    // side opposite each vertex: V1 - |V2V3|, V2 - |V1V3|, V3 - |V2V1|
    const long double opp[3] = {t.side[2], t.side[1], t.side[0]};
    for (int k = 0; k < 3; ++k) {
        const long double a = opp[k], b = opp[(k + 1) % 3], c = opp[(k + 2) % 3];
        // Angles rotate with the same indices as the sides, so each side stays paired with its
        // opposite angle: k = 1 takes V2, then V3, then V1.
        const long double A = t.angle[k], B = t.angle[(k + 1) % 3], C = t.angle[(k + 2) % 3];
        EXPECT_NEAR(std::cosh(a), std::cosh(b) * std::cosh(c) - std::sinh(b) * std::sinh(c) * std::cos(A),
                    tol)
            << what << " sides, vertex " << k;
        // This second law gives a side from the angles alone, which is why three angles fix a
        // hyperbolic triangle's size.
        EXPECT_NEAR(std::cos(A), -std::cos(B) * std::cos(C) + std::sin(B) * std::sin(C) * std::cosh(a), tol)
            << what << " angles, vertex " << k;
    }
    // The inequality is strict because a sum of exactly 180 degrees belongs to a flat triangle.
    EXPECT_LT(t.angle[0] + t.angle[1] + t.angle[2], Pi80) << what;
}

const std::initializer_list<int16_t> Style = {-1, -1, -1, 0, 0, -1};

} // namespace

class HypTriangles : public testing::TestWithParam<bool> {};

// The parameter is true for the half-plane and false for the disk; it becomes the hp flag of the
// window and the reference functions.
INSTANTIATE_TEST_SUITE_P(Models, HypTriangles, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? "HalfPlane" : "Disk";
                         });

TEST_P(HypTriangles, ThreeAnglesGiveTheTriangleOfThoseAngles) {
    const bool hp = GetParam();
    struct Case {
        const char *r0, *r1, *r2; // at V3, V2, V1
        long double d0, d1, d2;
    };
    // The angle sums are 170, 90, 130 and 6 degrees, all below 180. The last case has sides of
    // about 7.7 to 8.8, where cosh reaches the thousands.
    const Case cases[] = {{"50", "60", "60", 50, 60, 60},
                          {"30", "30", "30", 30, 30, 30},
                          {"10", "100", "20", 10, 100, 20},
                          {"1", "2", "3", 1, 2, 3}};
    for (const Case& c : cases) {
        TPlaneTestWin w(true, hp);
        ASSERT_EQ(w.RunStep(50, Style, c.r0, c.r1, c.r2), 0) << c.r0 << c.r1 << c.r2;
        const TMeasured t = Measure(w, 0, hp);
        const std::string what = std::string(c.r0) + "-" + c.r1 + "-" + c.r2;
        const long double tol = 1e-12L;
        // The texts run backwards over the vertices: 10-100-20 must give 100 at V2, 10 at V3 and
        // 20 at V1.
        EXPECT_NEAR(t.angle[1], c.d1 * Deg, tol) << what;
        EXPECT_NEAR(t.angle[2], c.d0 * Deg, tol) << what;
        EXPECT_NEAR(t.angle[0], c.d2 * Deg, tol) << what;
        ExpectLawsOfCosines(t, 1e-11L, what);
        EXPECT_EQ(w.Figure().LastSegment(), 2) << "the three sides";
    }
}

TEST_P(HypTriangles, EqualAnglesGiveEqualSidesAndTooLargeAnglesAreRefused) {
    const bool hp = GetParam();
    TPlaneTestWin w(true, hp);
    ASSERT_EQ(w.RunStep(50, Style, "30", "30", "30"), 0);
    const TMeasured t = Measure(w, 0, hp);
    // cosh a = (cos A + cos^2 A) / sin^2 A for the equilateral triangle.
    const long double A = 30 * Deg;
    // For 30 degrees this is acosh((0.866 + 0.75) / 0.25) = acosh(6.464), about 2.553.
    const long double side =
        std::acosh((std::cos(A) + std::cos(A) * std::cos(A)) / (std::sin(A) * std::sin(A)));
    for (long double s : t.side)
        EXPECT_NEAR(s, side, 1e-12L);
    // 50-60-60 is isosceles: |V2V1| (opposite 50) differs, the other two are equal.
    TPlaneTestWin w2(true, hp);
    ASSERT_EQ(w2.RunStep(50, Style, "50", "60", "60"), 0);
    const TMeasured u = Measure(w2, 0, hp);
    EXPECT_NEAR(u.side[1], u.side[2], 1e-12L);

    // 60-60-60 sums to exactly 180 and tests the limit itself; 60-70-60 lies beyond it at 190.
    for (const char* big : {"60", "70"}) {
        TPlaneTestWin v(true, hp);
        EXPECT_EQ(v.RunStep(50, Style, "60", big, "60"), 6) << big;
        for (int i = 0; i <= v.Figure().LastPoint(); ++i)
            EXPECT_FALSE(v.Figure().defined[i]) << "a refused step defines no point";
    }
}

TEST_P(HypTriangles, TwoSidesAndTheAngleBetweenThem) {
    const bool hp = GetParam();
    struct Case {
        const char *p, *beta, *q;
    };
    const Case cases[] = {{"1", "90", "1"}, {"0.5", "120", "2"}, {"3", "20", "1.5"}};
    for (const Case& c : cases) {
        TPlaneTestWin w(true, hp);
        // The texts are |V2V1|, the angle at V2 in degrees and |V2V3|. The third side is checked
        // only through the laws of cosines: for 1, 90, 1 it is acosh(cosh(1)^2), about 1.513.
        ASSERT_EQ(w.RunStep(52, Style, c.p, c.beta, c.q), 0) << c.beta;
        const TMeasured t = Measure(w, 0, hp);
        const long double tol = 1e-12L;
        EXPECT_NEAR(t.side[0], std::stold(c.p), tol) << c.beta;
        EXPECT_NEAR(t.side[2], std::stold(c.q), tol) << c.beta;
        EXPECT_NEAR(t.angle[1], std::stold(c.beta) * Deg, tol) << c.beta;
        ExpectLawsOfCosines(t, 1e-11L, c.beta);
    }
}

TEST_P(HypTriangles, ThreeSidesIncludingTheHypotenuseAndLegForm) {
    const bool hp = GetParam();
    struct Case {
        const char *a, *b, *c;
    };
    // The last case is nearly flat: 0.3 + 2.4 exceeds 2.5 by only 0.2.
    const Case cases[] = {{"1", "1.2", "0.7"}, {"2", "2", "2"}, {"0.3", "2.5", "2.4"}};
    for (const Case& c : cases) {
        TPlaneTestWin w(true, hp);
        ASSERT_EQ(w.RunStep(53, Style, c.a, c.b, c.c), 0) << c.a;
        const TMeasured t = Measure(w, 0, hp);
        EXPECT_NEAR(t.side[0], std::stold(c.a), 1e-12L) << c.a;
        EXPECT_NEAR(t.side[1], std::stold(c.b), 1e-12L) << c.a;
        EXPECT_NEAR(t.side[2], std::stold(c.c), 1e-12L) << c.a;
        ExpectLawsOfCosines(t, 1e-11L, c.a);
    }
    // Hypotenuse 2 (V2V1) and leg 1 (V2V3): the right angle lies opposite the
    // hypotenuse, at V3.
    TPlaneTestWin w(true, hp);
    ASSERT_EQ(w.RunStep(67, Style, "2", "", "1"), 0);
    const TMeasured t = Measure(w, 0, hp);
    EXPECT_NEAR(t.side[0], 2, 1e-12L);
    EXPECT_NEAR(t.angle[2], Pi80 / 2, 1e-12L);
    // With a right angle at V3 the cosine term of the first law vanishes. The other leg is
    // acosh(3.762 / 1.543), about 1.54.
    EXPECT_NEAR(std::cosh(t.side[0]), std::cosh(t.side[1]) * std::cosh(t.side[2]), 1e-11L) << "Pythagoras";
}

TEST_P(HypTriangles, TheFourthVertexMirrorsV2InTheLineV1V3) {
    const bool hp = GetParam();
    TPlaneTestWin w(true, hp);
    // Quadrilateral: side 1.5, angle 70 degrees at V2, side 0.8.
    ASSERT_EQ(w.RunStep(58, Style, "1.5", "70", "0.8"), 0);
    const TMeasured t = Measure(w, 0, hp);
    ASSERT_EQ(w.Figure().LastPoint(), 3);
    const TVec2 V1 = t.v[0], V2 = t.v[1], V3 = t.v[2], V4 = t.v[3];
    const long double tol = 1e-12L;
    EXPECT_NEAR(kvtest::HypDistanceRef(hp, V1, V4), kvtest::HypDistanceRef(hp, V1, V2), tol);
    EXPECT_NEAR(kvtest::HypDistanceRef(hp, V3, V4), kvtest::HypDistanceRef(hp, V3, V2), tol);
    // Equal distances to V1 and V3 would also hold if V4 coincided with V2; the opposite sign of
    // the offset rules that out.
    EXPECT_NEAR(kvtest::DistanceToGeodesic(hp, V1, V3, V4), -kvtest::DistanceToGeodesic(hp, V1, V3, V2), tol);
    // Keeps the sign comparison meaningful: with V2 on the line both offsets would be zero and it
    // would pass for V4 = V2.
    EXPECT_GT(std::fabs(kvtest::DistanceToGeodesic(hp, V1, V3, V2)), 0.1L);
    EXPECT_EQ(w.Figure().LastSegment(), 3);
}

TEST_P(HypTriangles, AReplayKeepsV2AndTheDirectionToV1) {
    const bool hp = GetParam();
    TPlaneTestWin w(true, hp);
    ASSERT_EQ(w.RunStep(52, Style, "1", "90", "1"), 0);
    TFigureModel& f = w.Figure();
    // Drag V2 and V1 elsewhere; the replay keeps V2 and the direction from V2 to V1.
    const TVec2 V2 = kvtest::FromDisk(hp, {-0.2L, 0.35L});
    const TVec2 towards = kvtest::FromDisk(hp, {0.3L, -0.1L});
    f.points[1] = V2;
    f.points[0] = towards;
    w.ReplayHistory(nullptr, 0);
    const TMeasured t = Measure(w, 0, hp);
    // Compared exactly, since the replay must leave V2 untouched rather than recompute it.
    EXPECT_EQ(f.points[1].x, V2.x);
    EXPECT_EQ(f.points[1].y, V2.y);
    EXPECT_NEAR(t.side[0], 1, 1e-12L);
    EXPECT_NEAR(t.side[2], 1, 1e-12L);
    EXPECT_NEAR(t.angle[1], Pi80 / 2, 1e-12L);
    EXPECT_NEAR(kvtest::DistanceToGeodesic(hp, V2, towards, t.v[0]), 0, 1e-12L) << "V1 on the ray towards V1";
    // Lying on the line does not tell the two directions apart. The dragged V1 is about 1.43 from
    // V2, so the new V1 at distance 1 is about 0.43 from it, but would be about 2.43 away on the
    // wrong side.
    EXPECT_LT(kvtest::HypDistanceRef(hp, t.v[0], towards), kvtest::HypDistanceRef(hp, V2, towards))
        << "on the side of the old V1";
    // Dragged onto V2, V1 leaves no direction: the triangle still stands, along x.
    f.points[0] = f.points[1];
    w.ReplayHistory(nullptr, 0);
    const TMeasured u = Measure(w, 0, hp);
    EXPECT_NEAR(u.side[0], 1, 1e-12L);
    EXPECT_NEAR(u.angle[1], Pi80 / 2, 1e-12L);
    // Normalising a zero-length direction would divide zero by zero and put NaN into the point.
    EXPECT_TRUE(std::isfinite(static_cast<double>(f.points[0].x)));
}
