// Random figures and random points on the plane window: the figures come back unchanged
// from a replay and from a saved document, the redraw of random steps moves them and
// what depends on them, the shapes are what their names say (in the Euclidean plane and
// in both hyperbolic models), the placement rules of the triangle and polygon sectors,
// and the refusals for counts from a step and for a figure without room.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/exec/Transform.h"
#include "kernel/Codepage.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::Cross;
using kvtest::Dist;
using kvtest::TPlaneTestWin;

namespace {

constexpr long double HalfWidth = 5; // the test window's view: -5..5

// The positions of the last n points.
std::vector<TVec2> Last(const TFigureModel& f, int n) {
    std::vector<TVec2> out;
    for (int i = f.LastPoint() - n + 1; i <= f.LastPoint(); ++i)
        out.push_back(f.points[i]);
    return out;
}

// Half-plane documents hold disk coordinates: a reloaded point may differ from the
// drawn one in its last bits, never more.
void ExpectSamePoints(const std::vector<TVec2>& got, const std::vector<TVec2>& want, bool exact) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (exact) {
            EXPECT_EQ(got[i], want[i]) << i;
            continue;
        }
        const long double tol = 1e-16L * (1 + std::fabs(want[i].x) + std::fabs(want[i].y));
        EXPECT_NEAR(got[i].x, want[i].x, tol) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << i;
    }
}

struct TRandomWin : TPlaneTestWin {
    explicit TRandomWin(bool hyperbolic = false, bool halfPlane = false, uint64_t seed = 11)
        : TPlaneTestWin(hyperbolic, halfPlane) {
        SetRandomSeed(seed);
    }
    // A random figure step with the style of the style box.
    int16_t Random(int16_t type, std::initializer_list<int16_t> refs = {}, uint8_t variant = 0) {
        TStep& step = History().BeginStep(type, refs);
        step.variant = variant;
        step.SetStyle(3, StyleBoxPen());
        const int16_t code = RunPendingStep(true);
        if (code != 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
};

struct TKind {
    const char* name;
    bool hyperbolic, halfPlane;
};
constexpr TKind Kinds[] = {{"Euclidean", false, false}, {"disk", true, false}, {"half-plane", true, true}};

struct TFigure {
    int16_t type;
    int points;
    int16_t count; // reference 0
    uint8_t variant;
    bool hyperbolicToo;
};
constexpr TFigure Figures[] = {
    {54, 2, -1, 0, true},  {57, 4, -1, 0, false}, {59, 4, -1, 0, false}, {60, 3, -1, 0, true},
    {61, 3, -1, 0, true},  {62, 7, 7, 0, true},   {62, 6, 6, 1, true},   {65, 4, -1, 0, true},
    {71, 4, -1, 0, false}, {72, 4, -1, 0, false}, {73, 3, -1, 0, true},  {75, 4, -1, 0, true},
};

} // namespace

// Every random figure is drawn once: a replay and a document saved and opened again give
// the very same figure, and the redraw of random steps gives another one.
TEST(PlaneRandomFigures, ReplayAndReloadKeepTheFigureAndTheRedrawChangesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TKind& kind : Kinds)
        for (const TFigure& fig : Figures) {
            if (kind.hyperbolic && !fig.hyperbolicToo) continue;
            SCOPED_TRACE(std::string(kind.name) + " type " + std::to_string(fig.type));
            TRandomWin w(kind.hyperbolic, kind.halfPlane);
            ASSERT_EQ(w.Random(fig.type, {fig.count}, fig.variant), 0);
            const TFigureModel& f = w.Figure();
            ASSERT_EQ(f.LastPoint() + 1, fig.points);
            const std::vector<TVec2> drawn = Last(f, fig.points);
            for (const TVec2& p : drawn)
                if (kind.hyperbolic) {
                    EXPECT_TRUE(kind.halfPlane ? p.y > 0 : p.x * p.x + p.y * p.y < 1) << "inside the model";
                } else {
                    // Near the view: the command fits the view to the figure.
                    EXPECT_LT(std::fabs(p.x), 3 * HalfWidth);
                    EXPECT_LT(std::fabs(p.y), 3 * HalfWidth);
                }
            w.ReplayHistory(nullptr, 0);
            ASSERT_EQ(f.LastPoint() + 1, fig.points);
            EXPECT_EQ(Last(f, fig.points), drawn) << "replay";

            const std::string path = dir.filePath("r.kv2").toStdString();
            w.SetFileName(path);
            ASSERT_TRUE(w.WriteBody());
            TRandomWin reader(kind.hyperbolic, kind.halfPlane, 99);
            reader.SetFileName(path);
            ASSERT_EQ(reader.ReadDocument(), 0);
            {
                SCOPED_TRACE("reloaded");
                ExpectSamePoints(Last(reader.Figure(), fig.points), drawn, !kind.halfPlane);
            }

            ASSERT_TRUE(w.Command(720)); // "Tor&nar aleatório"
            ASSERT_EQ(f.LastPoint() + 1, fig.points);
            EXPECT_NE(Last(f, fig.points), drawn) << "redrawn";
        }
}

// The redraw of random steps moves the steps built on a random figure with it.
TEST(PlaneRandomFigures, StepsOnARandomTriangleFollowItsRedraw) {
    TRandomWin w;
    ASSERT_EQ(w.Random(60), 0);
    // The midpoint of the first side, and a random point on the second side.
    ASSERT_EQ(w.RunStep(101, {0, 1, 0}, "0.5"), 0);
    ASSERT_EQ(w.Random(81, {1, 2, 1}), 0);
    const TFigureModel& f = w.Figure();
    const Real t = f.defs[4].parameter;
    const TVec2 before = f.points[3];
    ASSERT_TRUE(w.Command(720));
    EXPECT_NE(f.points[3], before);
    const TVec2 mid = 0.5L * (f.points[0] + f.points[1]);
    EXPECT_NEAR(f.points[3].x, mid.x, 1e-15L);
    EXPECT_NEAR(f.points[3].y, mid.y, 1e-15L);
    EXPECT_NE(f.defs[4].parameter, t) << "the random point draws again";
    const TVec2 on = f.points[1] + f.defs[4].parameter * (f.points[2] - f.points[1]);
    EXPECT_NEAR(f.points[4].x, on.x, 1e-15L);
    EXPECT_NEAR(f.points[4].y, on.y, 1e-15L);
}

// One vertex in each 120-degree sector about the world origin, at least 2 degrees inside
// it, at 0.705 hx (0.618 in the disk); the isosceles triangle's apex is its first vertex.
TEST(PlaneRandomFigures, TrianglesKeepTheirSectorsAndRadius) {
    for (bool hyperbolic : {false, true})
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            TRandomWin w(hyperbolic, false, seed);
            ASSERT_EQ(w.Random(60), 0);
            ASSERT_EQ(w.Random(73), 0);
            const TFigureModel& f = w.Figure();
            const long double rho = hyperbolic ? 0.618L : 0.705L * HalfWidth;
            for (int i = 0; i < 3; ++i) {
                const TVec2 p = f.points[i];
                EXPECT_NEAR(std::hypot(p.x, p.y), rho, 1e-15L);
                long double deg = std::atan2(p.y, p.x) * 180 / Pi80;
                if (deg < 0) deg += 360;
                // Sectors 120..240, 240..360, 0..120 (360..480).
                const long double start = 120.0L * (i + 1);
                long double a = deg;
                while (a < start)
                    a += 360;
                EXPECT_GE(a, start + 2 - 1e-9L) << seed << " vertex " << i;
                EXPECT_LE(a, start + 118 + 1e-9L) << seed << " vertex " << i;
            }
            EXPECT_EQ(f.defs[0].group, 0) << "the random triangle's points move alone";
            const TVec2 A = f.points[3], B = f.points[4], C = f.points[5];
            EXPECT_NEAR(Dist(A, B), Dist(A, C), 1e-14L);
            EXPECT_GT(f.defs[3].group, 0);
            EXPECT_EQ(f.defs[3].group, f.defs[5].group);
        }
}

// n = 7: sectors of 51 degrees starting at 51, each vertex 2 degrees inside its sector.
TEST(PlaneRandomFigures, PolygonVerticesKeepTheirSectors) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        TRandomWin w(false, false, seed);
        ASSERT_EQ(w.Random(62, {7}), 0);
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastSegment(), 6);
        for (int i = 0; i < 7; ++i) {
            const TVec2 p = f.points[i];
            EXPECT_NEAR(std::hypot(p.x, p.y), 0.6L * HalfWidth, 1e-15L);
            long double deg = std::atan2(p.y, p.x) * 180 / Pi80;
            if (deg < 0) deg += 360;
            if (i == 6 && deg < 51) deg += 360; // the seventh sector runs 357..408
            EXPECT_GE(deg, 51 * (i + 1) + 2 - 1e-9L) << i;
            EXPECT_LE(deg, 51 * (i + 1) + 49 + 1e-9L) << i;
            EXPECT_EQ(f.segments[i].points[0], i);
            EXPECT_EQ(f.segments[i].points[1], (i + 1) % 7);
        }
        EXPECT_GT(f.defs[0].group, 0) << "inscribed: one group";
    }
    TRandomWin w;
    ASSERT_EQ(w.Random(62, {7}, 1), 0);
    EXPECT_EQ(w.Figure().defs[0].group, 0) << "convex: free points";
}

// The quadrilaterals are what their names say.
TEST(PlaneRandomFigures, QuadrilateralsHaveTheirShapes) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        TRandomWin w(false, false, seed);
        const TFigureModel& f = w.Figure();
        auto quad = [&](int16_t type) {
            EXPECT_EQ(w.Random(type), 0);
            return Last(f, 4);
        };
        constexpr long double Tol = 1e-13L;
        {
            const auto P = quad(59); // parallelogram
            EXPECT_NEAR((P[1] - P[0]).x, (P[2] - P[3]).x, Tol);
            EXPECT_NEAR((P[1] - P[0]).y, (P[2] - P[3]).y, Tol);
            EXPECT_GT(std::fabs(Cross(P[1] - P[0], P[3] - P[0])), 0.1L);
        }
        {
            const auto P = quad(72); // rectangle
            EXPECT_NEAR((P[1] - P[0]).x, (P[2] - P[3]).x, Tol);
            EXPECT_NEAR((P[1] - P[0]).y, (P[2] - P[3]).y, Tol);
            const TVec2 u = P[1] - P[0], v = P[3] - P[0];
            EXPECT_NEAR(u.x * v.x + u.y * v.y, 0, Tol);
        }
        {
            const auto P = quad(71); // isosceles trapezium
            EXPECT_NEAR(Cross(P[1] - P[0], P[2] - P[3]), 0, Tol);
            EXPECT_NEAR(Dist(P[0], P[3]), Dist(P[1], P[2]), Tol);
        }
        {
            const auto P = quad(57); // trapezium
            EXPECT_NEAR(Cross(P[1] - P[0], P[2] - P[3]), 0, Tol);
            // Consecutive along the boundary: the parallel sides run opposite ways.
            const TVec2 u = P[1] - P[0], v = P[3] - P[2];
            EXPECT_LT(u.x * v.x + u.y * v.y, 0);
        }
        {
            const auto P = quad(65); // kite: symmetric about the diagonal P1 P3
            EXPECT_NEAR(Dist(P[1], P[0]), Dist(P[1], P[2]), Tol);
            EXPECT_NEAR(Dist(P[3], P[0]), Dist(P[3], P[2]), Tol);
        }
        {
            const auto P = quad(75); // rhombus
            for (int i = 1; i < 4; ++i)
                EXPECT_NEAR(Dist(P[i], P[(i + 1) % 4]), Dist(P[0], P[1]), Tol);
        }
        EXPECT_TRUE(f.randomFigureFlag);
    }
}

// A figure read back is replayed without drawing: each random figure still marks it
// random, so "Tor&nar aleatório" stays available (the trapezium used to mark it only
// when it was first drawn).
TEST(PlaneRandomFigures, AReplayedRandomQuadrilateralStillMarksTheFigureRandom) {
    for (int16_t type : {57, 59, 71, 72}) {
        SCOPED_TRACE(type);
        TRandomWin w;
        ASSERT_EQ(w.Random(type), 0);
        w.Figure().randomFigureFlag = false;
        w.ReplayHistory(nullptr, 0);
        EXPECT_TRUE(w.Figure().randomFigureFlag);
    }
}

TEST(PlaneRandomFigures, HyperbolicKiteRhombusAndRightTriangleHaveTheirShapes) {
    for (bool halfPlane : {false, true})
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(halfPlane ? "half-plane" : "disk");
            TRandomWin w(true, halfPlane, seed);
            const TFigureModel& f = w.Figure();
            ASSERT_EQ(w.Random(65), 0);
            auto P = Last(f, 4);
            EXPECT_NEAR(kvtest::Distance(halfPlane, P[0], P[1]), kvtest::Distance(halfPlane, P[0], P[3]),
                        1e-12L);
            EXPECT_NEAR(kvtest::Distance(halfPlane, P[2], P[1]), kvtest::Distance(halfPlane, P[2], P[3]),
                        1e-12L);
            ASSERT_EQ(w.Random(75), 0);
            P = Last(f, 4);
            for (int i = 1; i < 4; ++i)
                EXPECT_NEAR(kvtest::Distance(halfPlane, P[i], P[(i + 1) % 4]),
                            kvtest::Distance(halfPlane, P[0], P[1]), 1e-12L);
            for (const TVec2& p : P)
                EXPECT_TRUE(halfPlane ? p.y > 0 : p.x * p.x + p.y * p.y < 1);
            ASSERT_EQ(w.Random(61), 0);
            P = Last(f, 3);
            // Pythagoras of curvature -1: cosh c = cosh a cosh b.
            const long double a = kvtest::Distance(halfPlane, P[2], P[0]),
                              b = kvtest::Distance(halfPlane, P[2], P[1]),
                              c = kvtest::Distance(halfPlane, P[0], P[1]);
            EXPECT_NEAR(std::cosh(c), std::cosh(a) * std::cosh(b), 1e-12L);
        }
}

// The random circle's radius entry is the distance of its two points; it leaves the
// random-objects byte alone.
TEST(PlaneRandomFigures, RandomCircleRadiusInBothGeometries) {
    for (const TKind& kind : Kinds) {
        TRandomWin w(kind.hyperbolic, kind.halfPlane);
        ASSERT_EQ(w.Random(54), 0);
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastCircle(), 0);
        const long double r = kind.hyperbolic ? kvtest::Distance(kind.halfPlane, f.points[0], f.points[1])
                                              : Dist(f.points[0], f.points[1]);
        EXPECT_NEAR(f.circleSizes[0].radius, r, 1e-12L) << kind.name;
        EXPECT_EQ(f.circles[0].centre, 0);
        EXPECT_TRUE(f.circles[0].full);
        EXPECT_FALSE(f.randomFigureFlag) << kind.name;
    }
}

// A random point keeps its fraction of the segment, and of the arc, when the defining
// points move (the random triangle's and circle's points stay where they are put).
TEST(PlaneRandomFigures, RandomPointsKeepTheirFractionWhenTheirObjectMoves) {
    TRandomWin w;
    TFigureModel& f = w.Figure();
    ASSERT_EQ(w.Random(60), 0); // points 0, 1, 2; segment 0 joins 0 and 1
    ASSERT_EQ(w.Random(54), 0); // centre 3, point 4; circle 0
    ASSERT_EQ(w.Random(81, {0, 1, 0}), 0);
    ASSERT_EQ(w.Random(82, {3, 4, 0}), 0);
    const int16_t p = 5, r = 6;
    const Real t = f.defs[p].parameter, u = f.defs[r].parameter;
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1);
    EXPECT_EQ(f.defs[p].group, -1);
    EXPECT_EQ(f.defs[p].parent, 0);
    EXPECT_EQ(f.defs[r].secondParent, 0);
    EXPECT_TRUE(f.randomFigureFlag);
    f.points[1] = TVec2(-3, 4.5L);
    f.points[4] = TVec2(2, -1);
    w.ReplayHistory(nullptr, 0);
    EXPECT_EQ(f.defs[p].parameter, t);
    EXPECT_EQ(f.defs[r].parameter, u);
    const TVec2 want = f.points[0] + t * (f.points[1] - f.points[0]);
    EXPECT_NEAR(f.points[p].x, want.x, 1e-15L);
    EXPECT_NEAR(f.points[p].y, want.y, 1e-15L);
    const TVec2 c = f.points[3], v = TVec2(2, -1) - c;
    const long double turn = u * 2 * Pi80;
    EXPECT_NEAR(f.points[r].x, c.x + v.x * std::cos(turn) - v.y * std::sin(turn), 1e-14L);
    EXPECT_NEAR(f.points[r].y, c.y + v.x * std::sin(turn) + v.y * std::cos(turn), 1e-14L);
    // A hidden segment or an undefined end: code 2, one slot reserved for later steps.
    f.segments[0].shown = 0;
    const int last = f.LastPoint();
    ASSERT_EQ(w.RunStep(81, {0, 1, 0}), 2);
    EXPECT_EQ(f.LastPoint(), last + 1) << "one slot reserved";
    EXPECT_FALSE(f.defined[last + 1]);
    f.segments[0].shown = 1;
    ASSERT_EQ(w.RunStep(82, {3, 400, 0}), 2);
}

// In both hyperbolic models a random point lies on its segment at its fraction of the
// hyperbolic distance and on its circle at its fraction of the turn; a replay, a saved
// and reopened document and the redraw of random steps all keep that.
TEST(PlaneRandomFigures, HyperbolicRandomPointsLieOnTheirObjects) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TKind& kind : Kinds) {
        if (!kind.hyperbolic) continue;
        SCOPED_TRACE(kind.name);
        const bool hp = kind.halfPlane;
        TRandomWin w(true, hp);
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(w.Random(60), 0); // points 0, 1, 2
        ASSERT_EQ(w.Random(54), 0); // centre 3, point 4; circle 0
        ASSERT_EQ(f.segments[0].points[0], 0);
        ASSERT_EQ(f.segments[0].points[1], 1);
        ASSERT_EQ(w.Random(81, {0, 1, 0}), 0);
        ASSERT_EQ(w.Random(82, {3, 4, 0}), 0);
        const int16_t p = 5, r = 6;
        auto expectOnObjects = [&](const TFigureModel& m, const char* when) {
            SCOPED_TRACE(when);
            const TVec2 a = m.points[0], b = m.points[1], c = m.points[3], q = m.points[4];
            const Real t = m.defs[p].parameter, u = m.defs[r].parameter;
            EXPECT_TRUE(hp ? m.points[p].y > 0
                           : m.points[p].x * m.points[p].x + m.points[p].y * m.points[p].y < 1);
            EXPECT_NEAR(kvtest::OffGeodesic(hp, a, b, m.points[p]), 0, 1e-13L);
            EXPECT_NEAR(kvtest::Distance(hp, a, m.points[p]), t * kvtest::Distance(hp, a, b), 1e-12L);
            EXPECT_NEAR(kvtest::Distance(hp, m.points[p], b), (1 - t) * kvtest::Distance(hp, a, b), 1e-12L);
            EXPECT_NEAR(kvtest::Distance(hp, c, m.points[r]), kvtest::Distance(hp, c, q), 1e-12L);
            const long double turn = std::fmod(static_cast<long double>(u) * 2 * Pi80, 2 * Pi80);
            EXPECT_NEAR(kvtest::HypAngleRef(hp, q, c, m.points[r]), std::min(turn, 2 * Pi80 - turn), 1e-12L);
            const TSegmentRec& seg = m.segments[0];
            EXPECT_NE(std::find(seg.points, seg.points + seg.count, p), seg.points + seg.count) << "listed";
            EXPECT_EQ(m.defs[p].parent, 0);
            EXPECT_EQ(m.defs[r].secondParent, 0);
        };
        expectOnObjects(f, "drawn");
        const std::vector<TVec2> drawn = Last(f, 2);

        w.ReplayHistory(nullptr, 0);
        EXPECT_EQ(Last(f, 2), drawn) << "replay";
        expectOnObjects(f, "replayed");

        const std::string path = dir.filePath("points.kv2").toStdString();
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
        TRandomWin reader(true, hp, 99);
        reader.SetFileName(path);
        ASSERT_EQ(reader.ReadDocument(), 0);
        ExpectSamePoints(Last(reader.Figure(), 2), drawn, !hp);
        expectOnObjects(reader.Figure(), "reloaded");

        ASSERT_TRUE(w.Command(720)); // "Tor&nar aleatório"
        EXPECT_NE(Last(f, 2), drawn) << "redrawn";
        expectOnObjects(f, "redrawn");
    }
}

// Counts from a step are checked before anything is placed.
TEST(PlaneRandomFigures, PolygonCountsFromAStepAreRefused) {
    for (int16_t n : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{361}, int16_t{30000}, int16_t{-7}}) {
        const int reserved = std::clamp<int>(n, 0, MaxPoints);
        {
            TRandomWin w;
            EXPECT_EQ(w.Random(62, {n}), 17) << n;
            EXPECT_EQ(w.Figure().LastPoint() + 1, reserved) << "undefined slots as far as they fit " << n;
            EXPECT_EQ(w.Figure().LastSegment() + 1, std::min(reserved, w.Figure().SegmentCap() + 1)) << n;
            for (int i = 0; i < reserved; ++i)
                ASSERT_FALSE(w.Figure().defined[i]) << n;
        }
        if (reserved + 6 > MaxPoints) continue;
        // A document step in the middle of a history: the steps after it keep their points.
        TRandomWin w;
        ASSERT_EQ(w.Random(60), 0);
        ASSERT_EQ(w.History().AppendRead(TStep(62, {n})), 0);
        ASSERT_EQ(w.History().AppendRead(TStep(60)), 0);
        w.ReplayHistory(nullptr, 0);
        const TFigureModel& f = w.Figure();
        EXPECT_EQ(f.LastPoint() + 1, 3 + reserved + 3) << n;
        EXPECT_TRUE(f.defined[3 + reserved]) << n;
    }
    TRandomWin w;
    EXPECT_EQ(w.Random(62, {360}), 0) << "one degree a sector";
}

// A figure without room for its points or segments makes nothing and is never committed.
TEST(PlaneRandomFigures, AFigureWithoutRoomMakesNothing) {
    kvtest::Script().Clear();
    TRandomWin w;
    TFigureModel& f = w.Figure();
    ASSERT_TRUE(f.ReserveObjects(MaxPoints - 1, 0, 0, 0, 0)); // one slot left
    const int points = f.LastPoint();
    for (int16_t type : {int16_t{54}, int16_t{57}, int16_t{59}, int16_t{60}, int16_t{61}, int16_t{65},
                         int16_t{71}, int16_t{72}, int16_t{73}, int16_t{75}}) {
        EXPECT_EQ(w.Random(type), CodeOutOfLabels) << type;
        EXPECT_EQ(f.LastPoint(), points) << type;
        EXPECT_EQ(f.LastSegment(), -1) << type;
    }
    const int steps = w.History().Count();
    ASSERT_TRUE(w.Command(712)); // "&Aleatório > &Triângulo"
    EXPECT_EQ(w.History().Count(), steps) << "a room refusal is not committed";
    EXPECT_EQ(kvtest::CountMessages(CodeOutOfLabels), 1);
}

// The random polygon command asks for at most 360 sides (one degree a sector): more is
// refused before a step is made, since the command commits whatever the step returns.
TEST(PlaneRandomFigures, PolygonCommandRefusesMoreSidesThanSectors) {
    kvtest::Script().Clear();
    TRandomWin w;
    kvtest::AnswerPrompt("361");
    ASSERT_TRUE(w.Command(714)); // "Polígono in&scrito ..."
    EXPECT_EQ(w.History().Count(), 0);
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    kvtest::AnswerPrompt("9");
    ASSERT_TRUE(w.Command(715)); // "Polígono con&vexo ..."
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 8);
    EXPECT_TRUE(w.Figure().randomFigureFlag);
}

// The history lines name the figure after its new points.
TEST(PlaneRandomFigures, DescriptionsNameTheFigures) {
    TRandomWin w;
    ASSERT_EQ(w.Random(60), 0);
    ASSERT_EQ(w.Random(62, {7}), 0);
    ASSERT_EQ(w.Random(54), 0);
    ASSERT_EQ(w.Random(81, {0, 1, 0}), 0);
    std::string listing;
    w.ReplayHistory(&listing, 0);
    const std::string text = Cp1252ToUtf8(listing);
    for (const char* want : {"ABC = triângulo qualquer (cor", "DEFGHIJ = polígono inscrito qualquer (7) (cor",
                             "KL = círculo qualquer (cor", "móvel M para "})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

// The Euclidean shapes in a hyperbolic document keep their slots and make nothing.
TEST(PlaneRandomFigures, EuclideanShapesInAHyperbolicWindowKeepTheirSlots) {
    for (int16_t type : {int16_t{57}, int16_t{59}, int16_t{71}, int16_t{72}}) {
        TRandomWin w(true);
        EXPECT_EQ(w.Random(type), 2) << type;
        EXPECT_EQ(w.Figure().LastPoint(), 3) << type;
        EXPECT_EQ(w.Figure().LastSegment(), 3) << type;
        EXPECT_FALSE(w.Figure().defined[0]) << type;
    }
}
