// Figures of given measures on the plane window: regular and star polygons (Euclidean,
// and hyperbolic in both models by side or by angle), the segment of given length, the
// grid, the circle by centre and radius, the two arcs, the vector sum and the copy of a
// subfigure; the commands that build them; counts from a step that would run past the
// tables or the references. Hyperbolic lengths are checked against the acosh form of
// the distance, not the kernel's.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/LabelCodes.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/exec/Transform.h"
#include "kernel/Codepage.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Dist;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

// Hyperbolic angle at v between the geodesics to p and q, from the law of cosines.
long double HypAngleAt(bool halfPlane, TVec2 p, TVec2 v, TVec2 q) {
    const long double a = kvtest::Distance(halfPlane, v, p), b = kvtest::Distance(halfPlane, v, q),
                      c = kvtest::Distance(halfPlane, p, q);
    return std::acos((std::cosh(a) * std::cosh(b) - std::cosh(c)) / (std::sinh(a) * std::sinh(b)));
}

long double EuclidAngleAt(TVec2 p, TVec2 v, TVec2 q) {
    const TVec2 u = p - v, w = q - v;
    return std::acos((u.x * w.x + u.y * w.y) / (std::hypot(u.x, u.y) * std::hypot(w.x, w.y)));
}

struct TMeasuresWin : TPlaneTestWin {
    explicit TMeasuresWin(bool hyperbolic = false, bool halfPlane = false)
        : TPlaneTestWin(hyperbolic, halfPlane) {
        SetRandomSeed(5);
    }
    int16_t Step(int16_t type, std::initializer_list<int16_t> refs, std::string_view t1 = {},
                 std::string_view t2 = {}, std::string_view t3 = {}, uint8_t variant = 0) {
        TStep& step = History().BeginStep(type, refs);
        step.SetTexts(t1, t2, t3);
        step.variant = variant;
        SetFirstExecution(true);
        std::string text;
        const int16_t code = ExecuteStep(&text);
        SetFirstExecution(false);
        if (code != 0) {
            History().DropPending();
            return code;
        }
        line_ = Cp1252ToUtf8(text);
        return CommitStep();
    }
    // The description of the last step that succeeded.
    const std::string& LastLine() const { return line_; }
    int16_t P(const char* label) { return Figure().PointOfLabel(test::Code(label)); }

private:
    std::string line_;
};

// The edges of the polygon a step made, from its segments.
struct TEdge {
    TVec2 a, b;
};
std::vector<TEdge> Edges(const TFigureModel& f, int first, int n) {
    std::vector<TEdge> out;
    for (int s = first; s < first + n; ++s)
        out.push_back({f.points[f.segments[s].points[0]], f.points[f.segments[s].points[1]]});
    return out;
}

} // namespace

// Equal sides and equal turns at every vertex, and the first side leaves vertex 1 at
// 3 pi k / n + pi / 2.
TEST(PlaneGivenMeasures, EuclideanRegularAndStarPolygons) {
    struct Case {
        int16_t n, k;
        const char* side;
        long double s;
    };
    const Case cases[] = {{4, 1, "1.5", 1.5L}, {5, 1, "2", 2}, {7, 2, "1", 1},
                          {7, 3, "0.8", 0.8L}, {6, 2, "1", 1}, {12, 5, "0.5", 0.5L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.k));
        TMeasuresWin w;
        const bool star = c.k > 1;
        ASSERT_EQ(w.Step(55, {c.n, star ? c.k : int16_t{-1}}, c.side, {}, {}, star ? 1 : 0), 0);
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastPoint() + 1, c.n);
        ASSERT_EQ(f.LastSegment() + 1, c.n);
        const std::vector<TEdge> e = Edges(f, 0, c.n);
        const long double turn = std::atan2(e[0].b.y - e[0].a.y, e[0].b.x - e[0].a.x);
        const long double want = 3 * Pi80 * c.k / c.n + Pi80 / 2;
        EXPECT_NEAR(std::remainder(turn - want, 2 * Pi80), 0, 1e-15L);
        EXPECT_EQ(e[0].a, f.points[0]);
        // Every vertex lies on one circle, and every side is a chord of the same angle.
        TVec2 centre(0, 0);
        for (int i = 0; i < c.n; ++i)
            centre = centre + f.points[i];
        centre = (1.0L / c.n) * centre;
        const long double R = c.s / (2 * std::sin(Pi80 * c.k / c.n));
        for (int i = 0; i < c.n; ++i) {
            EXPECT_NEAR(Dist(e[i].a, e[i].b), c.s, 1e-14L) << "side " << i;
            EXPECT_NEAR(Dist(centre, f.points[i]), R, 1e-14L) << "vertex " << i;
        }
        // Consecutive sides of a closed path meet at the same angle.
        const int g = std::gcd<int>(c.n, c.k), run = c.n / g;
        for (int i = 0; i < c.n; ++i) {
            const int next = i % run == run - 1 ? i - run + 1 : i + 1;
            EXPECT_EQ(e[i].b, e[next].a);
            EXPECT_NEAR(EuclidAngleAt(e[i].a, e[i].b, e[next].b), Pi80 - 2 * Pi80 * c.k / c.n, 1e-13L) << i;
        }
        EXPECT_TRUE(f.randomFigureFlag);
        // A replay keeps the vertices where they stand.
        const TVec2 v = f.points[2];
        w.ReplayHistory(nullptr, 0);
        EXPECT_EQ(f.points[2], v);
    }
    TMeasuresWin w;
    ASSERT_EQ(w.Step(55, {5, 2}, "1", {}, {}, 1), 0);
    EXPECT_NE(w.LastLine().find("polígono regular (5;2;1)"), std::string::npos) << w.LastLine();
}

// cosh(s/2) = cos(pi/n) / sin(alpha/2): by side the angle follows, by angle the side;
// an angle sum that reaches the Euclidean one is inconsistent.
TEST(PlaneGivenMeasures, HyperbolicRegularPolygonsBySideAndByAngle) {
    for (bool halfPlane : {false, true}) {
        SCOPED_TRACE(halfPlane ? "half-plane" : "disk");
        struct Case {
            int16_t n, mode;
            const char* side;
            const char* angle;
        };
        const Case cases[] = {{5, 1, "1", ""}, {7, 1, "0.4", ""}, {6, 2, "0.6", "100"}, {4, 2, "0.6", "60"}};
        for (const Case& c : cases) {
            TMeasuresWin w(true, halfPlane);
            ASSERT_EQ(w.Step(55, {c.n, c.mode}, c.side, c.angle), 0) << c.n;
            const TFigureModel& f = w.Figure();
            long double s, alpha;
            if (c.mode == 1) {
                s = std::stold(c.side);
                alpha = 2 * std::asin(std::cos(Pi80 / c.n) / std::cosh(s / 2));
            } else {
                alpha = std::stold(c.angle) * Pi80 / 180;
                s = 2 * std::acosh(std::cos(Pi80 / c.n) / std::sin(alpha / 2));
            }
            for (int i = 0; i < c.n; ++i) {
                const TVec2 a = f.points[i], b = f.points[(i + 1) % c.n], d = f.points[(i + 2) % c.n];
                EXPECT_NEAR(kvtest::Distance(halfPlane, a, b), s, 1e-11L) << c.n << " side " << i;
                EXPECT_NEAR(HypAngleAt(halfPlane, a, b, d), alpha, 1e-9L) << c.n << " angle " << i;
                EXPECT_TRUE(halfPlane ? a.y > 0 : a.x * a.x + a.y * a.y < 1);
            }
        }
        // n (180 - alpha) <= 360: no hyperbolic polygon.
        for (const char* angle : {"108", "120", "150"}) {
            TMeasuresWin w(true, halfPlane);
            EXPECT_EQ(w.Step(55, {5, 2}, "0.6", angle), 6) << angle;
        }
        TMeasuresWin w(true, halfPlane);
        EXPECT_EQ(w.Step(55, {6, 2}, "0.6", "120"), 6);
        EXPECT_EQ(w.Step(55, {6, 2}, "0.6", "119.99"), 0);
        // A hyperbolic star {7/2} by its side.
        TMeasuresWin star(true, halfPlane);
        ASSERT_EQ(star.Step(55, {7, 2}, "0.5", {}, {}, 1), 0);
        const TFigureModel& f = star.Figure();
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(kvtest::Distance(halfPlane, f.points[i], f.points[(i + 1) % 7]), 0.5L, 1e-11L) << i;
    }
    TMeasuresWin w(true);
    ASSERT_EQ(w.Step(55, {6, 2}, "0.6", "100"), 0);
    EXPECT_NE(w.LastLine().find("polígono regular (6;ângulo 100)"), std::string::npos) << w.LastLine();
}

// A circle by centre and radius has its point at distance r from the centre, in each
// geometry; a disk circle about the centre of the disk starts along +x.
TEST(PlaneGivenMeasures, CircleByCentreAndRadiusLiesAtTheRadius) {
    {
        TMeasuresWin w;
        const int16_t c = w.Point(1, -2);
        ASSERT_EQ(w.Step(92, {c, 2500}, "3"), 0);
        const TFigureModel& f = w.Figure();
        EXPECT_NEAR(f.points[1].x, 1, 1e-15L);
        EXPECT_NEAR(f.points[1].y, 1, 1e-15L);
        EXPECT_NEAR(f.circleSizes[0].radius, 3, 1e-15L);
        EXPECT_EQ(f.defs[1].group, -1);
        EXPECT_NE(w.LastLine().find("círculo através de B centro A raio 3"), std::string::npos)
            << w.LastLine();
    }
    for (bool halfPlane : {false, true}) {
        const TVec2 centres[] = {halfPlane ? TVec2(0.3L, 0.7L) : TVec2(0.3L, -0.4L),
                                 halfPlane ? TVec2(-2, 3) : TVec2(-0.85L, 0.1L)};
        for (const TVec2 C : centres)
            for (int16_t k : {int16_t{0}, int16_t{2}, int16_t{5}}) {
                TMeasuresWin w(true, halfPlane);
                const int16_t c = w.Point(C.x, C.y);
                ASSERT_EQ(w.Step(92, {c, k}, "1.25"), 0);
                const TFigureModel& f = w.Figure();
                EXPECT_NEAR(kvtest::Distance(halfPlane, C, f.points[1]), 1.25L, 1e-12L)
                    << halfPlane << " " << k;
                EXPECT_NEAR(f.circleSizes[0].radius, 1.25L, 1e-12L);
            }
    }
    TMeasuresWin w(true);
    const int16_t c = w.Point(0, 0);
    ASSERT_EQ(w.Step(92, {c, 0}, "0.8"), 0);
    EXPECT_NEAR(w.Figure().points[1].x, std::tanh(0.4L), 1e-15L);
    EXPECT_NEAR(w.Figure().points[1].y, 0, 1e-15L);
    EXPECT_NEAR(w.Figure().circleSizes[0].radius, 0.8L, 1e-12L);
    // Codes: the last failing test wins; each reserves a point and a circle.
    EXPECT_EQ(w.Step(92, {c, 0}, "-1"), 14);
    EXPECT_EQ(w.Step(92, {c, 0}, "x+"), 1);
    EXPECT_EQ(w.Step(92, {77, 0}, "x+"), 2);
}

// An arc of a given angle spans it and ends at the centre's distance; the arc to a point
// takes the signed angle, turned positive when asked, and refuses an end off the circle.
TEST(PlaneGivenMeasures, ArcsSpanTheirAngle) {
    for (int geometry = 0; geometry < 3; ++geometry) {
        const bool hyperbolic = geometry > 0, halfPlane = geometry == 2;
        SCOPED_TRACE(geometry);
        TMeasuresWin w(hyperbolic, halfPlane);
        const TVec2 A = halfPlane ? TVec2(0.2L, 1) : hyperbolic ? TVec2(0.1L, 0.2L) : TVec2(1, 1);
        const TVec2 B = halfPlane ? TVec2(0.9L, 1.3L) : hyperbolic ? TVec2(0.5L, 0.1L) : TVec2(3, 2);
        const int16_t a = w.Point(A.x, A.y), b = w.Point(B.x, B.y);
        ASSERT_EQ(w.Step(94, {a, b}, "75"), 0);
        const TFigureModel& f = w.Figure();
        const TVec2 P = f.points[2];
        const long double angle = hyperbolic ? HypAngleAt(halfPlane, B, A, P) : EuclidAngleAt(B, A, P);
        EXPECT_NEAR(angle, 75 * Pi80 / 180, 1e-12L);
        const long double r = hyperbolic ? kvtest::Distance(halfPlane, A, B) : Dist(A, B);
        EXPECT_NEAR(hyperbolic ? kvtest::Distance(halfPlane, A, P) : Dist(A, P), r, 1e-12L);
        EXPECT_EQ(f.circles[0].arcAngle, 75);
        EXPECT_EQ(f.circles[0].count, 2);
        EXPECT_EQ(f.circles[0].points[1], 2);
        EXPECT_NEAR(f.circleSizes[0].radius, r, 1e-12L);
        // The arc from B to P clockwise: the angle is negative, or positive the long way.
        ASSERT_EQ(w.Step(93, {a, 2, b}), 0);
        EXPECT_NEAR(f.circles[1].arcAngle, -75, 1e-10L);
        ASSERT_EQ(w.Step(93, {a, 2, b}, {}, {}, {}, 1), 0);
        EXPECT_NEAR(f.circles[2].arcAngle, 285, 1e-10L);
        if (hyperbolic) {
            EXPECT_NEAR(f.circleSizes[2].extent, 285 * Pi80 / 180, 1e-10L);
        }
        const int16_t off = w.Point(A.x + (B.x - A.x) / 2, A.y + (B.y - A.y) / 2);
        EXPECT_EQ(w.Step(93, {a, b, off}), 6);
    }
    TMeasuresWin w;
    const int16_t a = w.Point(0, 0), b = w.Point(1, 0);
    ASSERT_EQ(w.Step(94, {a, b}, "90"), 0);
    EXPECT_NE(w.LastLine().find("BC = arco (90); centro A"), std::string::npos) << w.LastLine();
}

// The 2 x 2 unit grid is a unit square with two row lines and two column lines; the
// origin stays through replays and the texts are followed.
TEST(PlaneGivenMeasures, GridOfGivenSizeAndAngle) {
    TMeasuresWin w;
    ASSERT_EQ(w.Step(66, {2, 2}, "1", "1", "0", 1), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 3);
    ASSERT_EQ(f.LastSegment(), 3);
    const TVec2 O = f.points[0];
    EXPECT_EQ(f.points[1], O + TVec2(1, 0));
    EXPECT_EQ(f.points[2], O + TVec2(0, 1));
    EXPECT_EQ(f.points[3], O + TVec2(1, 1));
    const int16_t lines[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(f.segments[s].count, 2);
        EXPECT_EQ(f.segments[s].points[0], lines[s][0]) << s;
        EXPECT_EQ(f.segments[s].points[1], lines[s][1]) << s;
    }
    EXPECT_NE(w.LastLine().find("A-D = 2-por-2 grade (1;1;0 graus)"), std::string::npos) << w.LastLine();
    EXPECT_GT(f.defs[0].group, 0);

    // 4 columns by 3 rows at 30 degrees: rows along u, columns along v.
    TMeasuresWin t;
    ASSERT_EQ(t.Step(66, {4, 3}, "3", "4", "30", 1), 0);
    const TFigureModel& g = t.Figure();
    const TVec2 o = g.points[0];
    const long double c = std::cos(Pi80 / 6), s = std::sin(Pi80 / 6);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            const TVec2 want = o + TVec2(j * c - i * 2 * s, j * s + i * 2 * c);
            EXPECT_NEAR(g.points[i * 4 + j].x, want.x, 1e-15L);
            EXPECT_NEAR(g.points[i * 4 + j].y, want.y, 1e-15L);
        }
    EXPECT_EQ(g.segments[3].count, 3) << "the first column lists its three points";
    t.ReplayHistory(nullptr, 0);
    EXPECT_EQ(g.points[0], o);
    // Bad texts: code 1 and the slots kept.
    TMeasuresWin bad;
    EXPECT_EQ(bad.Step(66, {3, 2}, "0", "1", "0", 1), 1);
    EXPECT_EQ(bad.Figure().LastPoint(), 5);
    EXPECT_EQ(bad.Figure().LastSegment(), 4);
}

// A segment of given length and direction, and one whose length is an animation variable.
TEST(PlaneGivenMeasures, SegmentByLengthFollowsItsTexts) {
    TMeasuresWin w;
    ASSERT_EQ(w.Step(64, {}, "2.5", "30"), 0);
    const TFigureModel& f = w.Figure();
    const TVec2 a = f.points[0];
    EXPECT_NEAR(f.points[1].x - a.x, 2.5L * std::cos(Pi80 / 6), 1e-15L);
    EXPECT_NEAR(f.points[1].y - a.y, 1.25L, 1e-15L);
    EXPECT_LE(std::fabs(a.x), 0.1L);
    EXPECT_LE(std::fabs(a.y), 0.1L);
    EXPECT_NE(w.LastLine().find("AB = segmento (2.5;30 graus)"), std::string::npos) << w.LastLine();

    TMeasuresWin anim;
    anim.Expr().AnimVar(0).value = 2;
    ASSERT_EQ(anim.Step(64, {}, "#", "90"), 0);
    const TVec2 first = anim.Figure().points[0];
    for (long double v : {0.5L, 3.0L, 1.75L}) {
        anim.Expr().AnimVar(0).value = v;
        anim.ReplayHistory(nullptr, 0);
        EXPECT_EQ(anim.Figure().points[0], first);
        EXPECT_NEAR(Dist(anim.Figure().points[0], anim.Figure().points[1]), v, 1e-15L);
    }
    EXPECT_EQ(w.Step(64, {}, "0", "0"), 1);
    EXPECT_EQ(w.Step(64, {}, "1", "a+"), 1);
}

// The vector sum is O + sum (head - tail), joined to O by a segment.
TEST(PlaneGivenMeasures, VectorSumAddsTheVectorsToTheBase) {
    TMeasuresWin w;
    const int16_t a = w.Point(0, 0), b = w.Point(1, 2), c = w.Point(3, 3), d = w.Point(2, 5),
                  o = w.Point(-1, 1);
    ASSERT_EQ(w.Step(208, {2, a, b, c, d, o}, "AB CD"), 0);
    const TFigureModel& f = w.Figure();
    EXPECT_EQ(f.points[5], TVec2(-1 + 1 - 1, 1 + 2 + 2));
    EXPECT_EQ(f.segments[0].points[0], o);
    EXPECT_EQ(f.segments[0].points[1], 5);
    EXPECT_EQ(f.segments[0].pen.colour, 0);
    EXPECT_EQ(f.segments[0].pen.width, 0);
    EXPECT_NE(w.LastLine().find("EF = soma de vetores (AB CD)"), std::string::npos) << w.LastLine();
    EXPECT_EQ(w.Step(208, {1, a, 99, o}), 2);
}

// Counts from a step that would divide by zero, run past the tables or past the 40
// references give a code and reserve only what fits.
TEST(PlaneGivenMeasures, HostileCountsGiveACode) {
    for (int16_t n : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{-4}, int16_t{361}, int16_t{30000}}) {
        TMeasuresWin w;
        const int16_t code = w.Step(55, {n, -1}, "1");
        if (n == 361)
            EXPECT_EQ(code, 0) << "361 vertices fit";
        else
            EXPECT_NE(code, 0) << n;
        EXPECT_LE(w.Figure().LastPoint(), MaxPoints - 1);
    }
    for (int16_t k : {int16_t{0}, int16_t{7}, int16_t{20}, int16_t{-1}}) {
        TMeasuresWin w;
        EXPECT_EQ(w.Step(55, {7, k}, "1", {}, {}, 1), 17) << k;
        EXPECT_EQ(w.Figure().LastPoint(), 6) << "n slots kept";
    }
    struct Grid {
        int16_t m, n;
    };
    for (const Grid g :
         {Grid{1, 60}, Grid{60, 1}, Grid{0, 0}, Grid{-3, 5}, Grid{30000, 30000}, Grid{51, 2}}) {
        TMeasuresWin w;
        EXPECT_EQ(w.Step(66, {g.m, g.n}, "1", "1", "0", 1), 17) << g.m << "x" << g.n;
        EXPECT_LE(w.Figure().LastPoint() + 1, 50 * 50);
    }
    for (int16_t k : {int16_t{0}, int16_t{20}, int16_t{-2}, int16_t{32767}}) {
        TMeasuresWin w;
        w.Point(0, 0);
        EXPECT_NE(w.Step(208, {k, 0, 0, 0}), 0) << k;
    }
    TMeasuresWin w;
    EXPECT_EQ(w.Step(208, {19, 0}), 2) << "19 pairs reach reference 39";
}

// The copy of a subfigure makes images scaled about a random centre, and keeps them on
// replay; the commands reach the executors on the plane window.
TEST(PlaneGivenMeasures, CommandsBuildTheFigures) {
    Script().Clear();
    TMeasuresWin w;
    Script().AnswerDialog("REGPOLY").Type(211, "5").Type(212, "2").Press(IdOk);
    ASSERT_TRUE(w.Command(707));
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Dist(f.points[i], f.points[(i + 1) % 5]), 2, 1e-14L);
    Script().AnswerDialog("STARPOLY").Type(211, "7").Type(212, "3").Type(213, "1").Press(IdOk);
    ASSERT_TRUE(w.Command(711));
    ASSERT_EQ(f.LastPoint(), 11);
    EXPECT_NEAR(Dist(f.points[5], f.points[6]), 1, 1e-14L);
    kvtest::AnswerPrompt("3");
    kvtest::AnswerPrompt("90");
    ASSERT_TRUE(w.Command(705));
    ASSERT_EQ(f.LastPoint(), 13);
    EXPECT_NEAR(f.points[13].y - f.points[12].y, 3, 1e-15L);

    // A copy at twice the size: distances double.
    ASSERT_EQ(w.CopySubfigure("ABC", "2", true), 0);
    ASSERT_EQ(f.LastPoint(), 16);
    EXPECT_NEAR(Dist(f.points[14], f.points[15]), 2 * Dist(f.points[0], f.points[1]), 1e-13L);
    EXPECT_NEAR(Dist(f.points[15], f.points[16]), 2 * Dist(f.points[1], f.points[2]), 1e-13L);
    EXPECT_GT(f.defs[14].group, 0);
    const TVec2 copy = f.points[15];
    w.ReplayHistory(nullptr, 0);
    EXPECT_EQ(f.points[15], copy) << "the copy keeps its place";

    TArcTexts texts;
    texts.centre = "A";
    texts.radius = "1.5";
    ASSERT_EQ(w.MakeCircleOrArc(2, texts, false), 0);
    const int circle = f.LastCircle();
    ASSERT_GE(circle, 0);
    EXPECT_NEAR(Dist(f.points[f.circles[circle].centre], f.points[f.circles[circle].points[0]]), 1.5L,
                1e-15L);

    ASSERT_EQ(w.LineCommands().VectorSumFromText("AB CD; E"), 0);
    const TVec2 want = f.points[w.P("E")] + (f.points[w.P("B")] - f.points[w.P("A")]) +
                       (f.points[w.P("D")] - f.points[w.P("C")]);
    EXPECT_NEAR(f.points[f.LastPoint()].x, want.x, 1e-15L);
    EXPECT_NEAR(f.points[f.LastPoint()].y, want.y, 1e-15L);

    // The hyperbolic polygon by its angle.
    TMeasuresWin h(true);
    Script().AnswerDialog("HREGPOLY").Type(211, "6").Type(213, "100").Press(IdOk);
    ASSERT_TRUE(h.Command(876));
    ASSERT_EQ(h.Figure().LastPoint(), 5);
    EXPECT_NEAR(HypAngleAt(false, h.Figure().points[0], h.Figure().points[1], h.Figure().points[2]),
                100 * Pi80 / 180, 1e-9L);
}

// Without room a regular polygon writes nothing, so the command that drops the step
// leaves the tables as they were.
TEST(PlaneGivenMeasures, ARegularPolygonWithoutRoomLeavesTheTables) {
    TMeasuresWin w;
    TFigureModel& f = w.Figure();
    ASSERT_TRUE(f.ReserveObjects(MaxPoints - 4, 0, 0, 0, 0));
    EXPECT_EQ(w.Step(55, {5, -1}, "1"), CodeOutOfLabels);
    EXPECT_EQ(f.LastPoint(), MaxPoints - 5);
    EXPECT_EQ(f.LastSegment(), -1);
    ASSERT_TRUE(f.ReserveObjects(-(MaxPoints - 4), f.SegmentCap() - 2, 0, 0, 0));
    EXPECT_EQ(w.Step(55, {5, -1}, "1"), CodeTooManyLines);
    EXPECT_EQ(f.LastPoint(), -1);
    EXPECT_EQ(f.LastSegment(), f.SegmentCap() - 3);
}

// In a replayed document a step without room reserves what still fits, so that the steps
// after it keep their indices as far as the tables reach.
TEST(PlaneGivenMeasures, ADocumentStepWithoutRoomReservesWhatFits) {
    TMeasuresWin w;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(w.Step(66, {50, 50}, "1", "1", "0"), 0);
    ASSERT_EQ(w.Step(55, {300, -1}, "1"), 0);
    const int before = w.Figure().LastPoint();
    TStep big(55, {100, -1});
    big.SetTexts("1", "", "");
    ASSERT_EQ(w.History().AppendRead(big), 0);
    w.ReplayHistory(nullptr, 0);
    EXPECT_EQ(w.Figure().LastPoint(), MaxPoints - 1);
    for (int i = before + 1; i < MaxPoints; ++i)
        ASSERT_FALSE(w.Figure().defined[i]) << i;
}
