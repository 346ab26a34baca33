// The starting patches of the tiling windows on the real plane window: every edge has
// the tiling's edge length and every vertex shows the angles of the tiling's vertex
// configuration, every pair of points at the edge length is joined, the slot counts,
// the turn by the step's angle and the mirror patch, the quadrilateral's half-turn,
// replays, descriptions and the refusal of a patch that does not start its figure.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/TilingLines.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::Dist;
using kvtest::TPlaneTestWin;

namespace {

struct TPatchWin : TPlaneTestWin {
    TPatchWin() { SetRandomSeed(5); }
    int16_t Patch(int16_t type, std::string_view angle = {}, uint8_t variant = 0) {
        TStep& step = History().BeginStep(type, {});
        step.variant = variant;
        if (!angle.empty()) step.SetTexts(angle, {}, {});
        const int16_t code = RunPendingStep(true);
        if (code != 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
};

struct TTiling {
    int16_t type;
    int points, boundary, lastLine;
    long double edge;
    std::vector<int> angles; // interior angles about a vertex, in degrees
    int surrounded;          // vertices with tiles all around them
};

const std::vector<TTiling>& Tilings() {
    static const std::vector<TTiling> t = {
        {11, 10, 10, 14, 2, {60, 60, 60, 90, 90}, 0},  {12, 13, 12, 17, 2, {60, 120, 60, 120}, 3},
        {13, 6, 6, 8, 2, {60, 60, 60, 60, 60, 60}, 0}, {14, 22, 18, 26, 2, {120, 120, 120}, 10},
        {15, 10, 8, 10, 2, {90, 135, 135}, 2},         {16, 9, 8, 11, 1, {90, 90, 90, 90}, 1},
        {17, 40, 30, 50, 2, {90, 120, 150}, 22},       {18, 21, 16, 31, 2, {60, 90, 120, 90}, 7},
        {19, 24, 22, 28, 2, {60, 150, 150}, 10},       {20, 15, 12, 25, 2, {60, 60, 90, 60, 90}, 3},
        {21, 20, 14, 36, 2, {60, 60, 60, 60, 120}, 6},
    };
    return t;
}

std::pair<int, int> Ends(const TFigureModel& f, int s) {
    const int a = f.segments[s].points[0], b = f.segments[s].LastPoint();
    return {std::min(a, b), std::max(a, b)};
}

// The angles between consecutive edges about point v, in degrees, ascending.
std::vector<long double> Gaps(const TFigureModel& f, int v) {
    std::vector<long double> dirs;
    for (int s = 0; s <= f.LastSegment(); ++s) {
        const auto [a, b] = Ends(f, s);
        if (a != v && b != v) continue;
        const TVec2 d = f.points[a == v ? b : a] - f.points[v];
        dirs.push_back(std::atan2(d.y, d.x) * 180 / Pi80);
    }
    std::sort(dirs.begin(), dirs.end());
    std::vector<long double> gaps;
    for (size_t i = 0; i < dirs.size(); ++i)
        gaps.push_back(i + 1 < dirs.size() ? dirs[i + 1] - dirs[i] : dirs[0] + 360 - dirs[i]);
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

bool Allowed(const std::vector<int>& angles, long double gap) {
    return std::any_of(angles.begin(), angles.end(), [&](int a) { return std::fabs(gap - a) < 1e-9L; });
}

// Whether point v is surrounded by tiles: all its gaps are angles of the tiling.
bool Interior(const TTiling& t, const std::vector<long double>& gaps) {
    return std::all_of(gaps.begin(), gaps.end(), [&](long double g) { return Allowed(t.angles, g); });
}

// Every patch, turned by an angle: the counts, the boundary cycle, the edge lengths,
// no record twice, every pair at the edge length joined, and the vertex angles of the
// tiling (a surrounded vertex has exactly the configuration, a boundary vertex only
// angles of it besides its outer gap).
TEST(PlaneTilingPatches, EdgesAndVertexAnglesAreThoseOfTheTiling) {
    for (const TTiling& t : Tilings())
        for (uint8_t variant : {uint8_t{0}, uint8_t{1}}) {
            if (variant && t.type != 21) continue;
            SCOPED_TRACE(testing::Message() << "type " << t.type << " variant " << int(variant));
            TPatchWin w;
            ASSERT_EQ(w.Patch(t.type, "0.7", variant), 0);
            const TFigureModel& f = w.Figure();
            ASSERT_EQ(f.LastPoint(), t.points - 1);
            ASSERT_EQ(f.LastSegment(), t.lastLine);
            for (int i = 0; i < t.points; ++i)
                EXPECT_TRUE(f.defined[i]) << i;
            for (int i = 0; i < t.boundary; ++i)
                EXPECT_EQ(Ends(f, i), std::make_pair(std::min(i, (i + 1) % t.boundary),
                                                     std::max(i, (i + 1) % t.boundary)))
                    << "record " << i;
            std::set<std::pair<int, int>> joined;
            for (int s = 0; s <= f.LastSegment(); ++s) {
                const auto [a, b] = Ends(f, s);
                EXPECT_EQ(f.segments[s].count, 2) << s;
                EXPECT_TRUE(f.segments[s].shown) << s;
                EXPECT_NEAR(static_cast<double>(Dist(f.points[a], f.points[b])), static_cast<double>(t.edge),
                            1e-12)
                    << "record " << s << ": " << a << "-" << b;
                EXPECT_TRUE(joined.insert({a, b}).second) << "twice: " << a << "-" << b;
            }
            for (int a = 0; a < t.points; ++a)
                for (int b = a + 1; b < t.points; ++b)
                    if (std::fabs(Dist(f.points[a], f.points[b]) - t.edge) < 1e-9L) {
                        EXPECT_TRUE(joined.count({a, b})) << "not joined: " << a << "-" << b;
                    }
            int surrounded = 0;
            std::vector<int> want = t.angles;
            std::sort(want.begin(), want.end());
            for (int v = 0; v < t.points; ++v) {
                const std::vector<long double> gaps = Gaps(f, v);
                ASSERT_GE(gaps.size(), 2u) << v;
                if (Interior(t, gaps)) {
                    ++surrounded;
                    ASSERT_EQ(gaps.size(), want.size()) << v;
                    for (size_t i = 0; i < gaps.size(); ++i)
                        EXPECT_NEAR(static_cast<double>(gaps[i]), want[i], 1e-9) << v;
                } else {
                    for (size_t i = 0; i + 1 < gaps.size(); ++i)
                        EXPECT_TRUE(Allowed(t.angles, gaps[i])) << v << ": " << static_cast<double>(gaps[i]);
                }
            }
            EXPECT_EQ(surrounded, t.surrounded);
        }
}

// Record 22 of the 3.3.3.3.6 patch joins points 16 and 13, which makes point 16 a
// full vertex of four triangles and a hexagon.
TEST(PlaneTilingPatches, TheSnubHexagonalPatchHasItsTwentySecondRecord) {
    TPatchWin w;
    ASSERT_EQ(w.Patch(21), 0);
    const TFigureModel& f = w.Figure();
    EXPECT_EQ(Ends(f, 22), std::make_pair(13, 16));
    const std::vector<long double> gaps = Gaps(f, 16);
    ASSERT_EQ(gaps.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(static_cast<double>(gaps[i]), 60, 1e-9);
    EXPECT_NEAR(static_cast<double>(gaps[4]), 120, 1e-9);
}

// The points are turned about the origin by the step's angle; the 3.3.3.3.6 patch by
// atan(sqrt 3 / 2) more, and its variant is the mirror image in the y axis.
TEST(PlaneTilingPatches, TheAngleTurnsThePatchAndTheVariantMirrorsIt) {
    {
        TPatchWin w;
        ASSERT_EQ(w.Patch(16), 0);
        const long double grid[9][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2},
                                        {1, 2}, {0, 2}, {0, 1}, {1, 1}};
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(static_cast<double>(w.Figure().points[i].x), static_cast<double>(grid[i][0]), 1e-15);
            EXPECT_NEAR(static_cast<double>(w.Figure().points[i].y), static_cast<double>(grid[i][1]), 1e-15);
        }
        EXPECT_EQ(w.Figure().LastSegment() + 1, 12);
    }
    {
        TPatchWin w;
        ASSERT_EQ(w.Patch(13, "0.5"), 0);
        // Point 2 is (3, sqrt 3): radius sqrt 12 at 30 degrees.
        const long double r = std::sqrt(12.0L), a = Pi80 / 6 + 0.5L;
        EXPECT_NEAR(static_cast<double>(w.Figure().points[2].x), static_cast<double>(r * std::cos(a)), 1e-15);
        EXPECT_NEAR(static_cast<double>(w.Figure().points[2].y), static_cast<double>(r * std::sin(a)), 1e-15);
    }
    TPatchWin right, left;
    ASSERT_EQ(right.Patch(21, "0.25"), 0);
    ASSERT_EQ(left.Patch(21, "0.25", 1), 0);
    const long double a = 0.25L + std::atan(std::sqrt(3.0L) / 2);
    EXPECT_NEAR(static_cast<double>(right.Figure().points[1].x), static_cast<double>(2 * std::cos(a)), 1e-15);
    EXPECT_NEAR(static_cast<double>(right.Figure().points[1].y), static_cast<double>(2 * std::sin(a)), 1e-15);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(left.Figure().points[i].x, -right.Figure().points[i].x) << i;
        EXPECT_EQ(left.Figure().points[i].y, right.Figure().points[i].y) << i;
    }
}

// The quadrilateral's vertices come from their boxes, and P4, P5 are the half-turn
// images of P0, P1 about the midpoint of P2P3, joined to the quadrilateral.
TEST(PlaneTilingPatches, TheQuadrilateralAndItsHalfTurnTile) {
    TPatchWin w;
    ASSERT_EQ(w.Patch(22), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 5);
    ASSERT_EQ(f.LastSegment(), 6);
    const long double boxes[4][4] = {{2.8L, 3.2L, 0.8L, 1.2L},
                                     {8.8L, 9.2L, 7.0L, 7.4L},
                                     {10.8L, 11.2L, 12.8L, 13.2L},
                                     {0.8L, 1.2L, 7.8L, 8.2L}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(f.points[i].x, boxes[i][0]);
        EXPECT_LE(f.points[i].x, boxes[i][1]);
        EXPECT_GE(f.points[i].y, boxes[i][2]);
        EXPECT_LE(f.points[i].y, boxes[i][3]);
    }
    const TVec2 m = (f.points[2] + f.points[3]) * 0.5L;
    for (auto [image, source] : {std::pair{4, 0}, std::pair{5, 1}}) {
        EXPECT_NEAR(static_cast<double>(f.points[image].x + f.points[source].x), static_cast<double>(2 * m.x),
                    1e-15);
        EXPECT_NEAR(static_cast<double>(f.points[image].y + f.points[source].y), static_cast<double>(2 * m.y),
                    1e-15);
    }
    // The image's sides have the lengths of the sides they come from.
    EXPECT_NEAR(static_cast<double>(Dist(f.points[4], f.points[5])),
                static_cast<double>(Dist(f.points[0], f.points[1])), 1e-14);
    const std::pair<int, int> want[] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {2, 4}, {4, 5}, {3, 5}};
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(Ends(f, s), want[s]) << s;
}

// A replay keeps the coordinates of the first execution and registers the same
// points and records; the history names the patch after its labels.
TEST(PlaneTilingPatches, ReplayKeepsThePatchAndTheHistoryNamesIt) {
    for (int16_t type : {int16_t{17}, int16_t{21}, int16_t{22}}) {
        TPatchWin w;
        ASSERT_EQ(w.Patch(type, type == 22 ? std::string_view{} : "1.1"), 0) << type;
        const TFigureModel& f = w.Figure();
        const int points = f.LastPoint(), lines = f.LastSegment();
        std::vector<TVec2> before(&f.points[0], &f.points[0] + points + 1);
        std::string listing;
        w.ReplayHistory(&listing, 0);
        EXPECT_EQ(f.LastPoint(), points) << type;
        EXPECT_EQ(f.LastSegment(), lines) << type;
        for (int i = 0; i <= points; ++i) {
            EXPECT_EQ(f.points[i].x, before[i].x) << type << " " << i;
            EXPECT_EQ(f.points[i].y, before[i].y) << type << " " << i;
        }
        const std::string text = Cp1252ToUtf8(listing);
        const char* want = type == 17   ? "principiante tess4612"
                           : type == 21 ? "principiante tess33336r"
                                        : "A-F principiante quadrilátero-tess";
        EXPECT_NE(text.find(want), std::string::npos) << text;
    }
}

// A patch writes absolute slots: after other objects it is refused with 6, keeps its
// slots and leaves the existing points where they were; an angle that does not
// evaluate is refused and keeps the slots too.
TEST(PlaneTilingPatches, APatchThatDoesNotStartItsFigureIsRefused) {
    for (int16_t type : {int16_t{13}, int16_t{22}}) {
        TPatchWin w;
        TFigureModel& f = w.Figure();
        w.Point(7, 8);
        TStep step;
        step.type = type;
        TExecContext ctx{f, step, true, w.Environment()};
        const auto rows = TilingPatchRows();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const TExecutorRow& r) { return r.type == type; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->executor(ctx, nullptr), 6) << type;
        EXPECT_EQ(f.points[0].x, 7);
        EXPECT_EQ(f.points[0].y, 8);
        EXPECT_EQ(f.LastPoint(), 6) << type;
        EXPECT_EQ(f.LastSegment(), type == 13 ? 8 : 6) << type;
    }
    TPatchWin w;
    TStep step;
    step.type = 13;
    step.SetTexts("((((", {}, {});
    TExecContext ctx{w.Figure(), step, true, w.Environment()};
    EXPECT_NE(TilingPatchRows()[2].executor(ctx, nullptr), 0);
    EXPECT_EQ(w.Figure().LastPoint(), 5);
    EXPECT_EQ(w.Figure().LastSegment(), 8);
    EXPECT_FALSE(w.Figure().defined[0]);
}

// --- the hyperbolic tiling ---------------------------------------------------------------

// cosh of the hyperbolic distance in the disk, from its closed form.
long double CoshDist(TVec2 p, TVec2 q) {
    const long double dx = p.x - q.x, dy = p.y - q.y;
    return 1 + 2 * (dx * dx + dy * dy) / ((1 - p.x * p.x - p.y * p.y) * (1 - q.x * q.x - q.y * q.y));
}

// The angle at the vertex opposite the side of cosh ca, from the hyperbolic law of
// cosines.
long double AngleOpposite(long double ca, long double cb, long double cc) {
    const long double sb = std::sqrt(cb * cb - 1), sc = std::sqrt(cc * cc - 1);
    return std::acos((cb * cc - ca) / (sb * sc));
}

struct THypWin : TPlaneTestWin {
    THypWin() : TPlaneTestWin(true) {}
    int16_t Tiling(int16_t p, int16_t q, int16_t r, int16_t generations) {
        return RunStep(30, {p, q, r, generations}, "ladrilho");
    }
};

// The (p, q, r) patch about the centre: the fundamental triangle has the angles pi/p,
// pi/q, pi/r; the q-vertices form the regular p-gon of interior angle 2 pi/q (cosh of
// half its side cos(pi/p)/sin(pi/q)), the r-vertices are the midpoints of its sides.
TEST(PlaneHyperbolicTiling, TheCentralPatchIsTheRegularPolygonOfTheTriangleGroup) {
    struct TCase {
        int16_t p, q, r;
    };
    for (const TCase c : {TCase{7, 3, 2}, TCase{5, 4, 2}, TCase{4, 3, 3}, TCase{3, 3, 4}}) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.q << " " << c.r);
        THypWin w;
        ASSERT_EQ(w.Tiling(c.p, c.q, c.r, 0), 0);
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastPoint(), 2 * c.p);
        EXPECT_EQ(f.points[0].x, 0);
        EXPECT_EQ(f.points[0].y, 0);
        for (int i = 0; i <= f.LastPoint(); ++i)
            EXPECT_EQ(f.LabelCodeOf(i), i);
        const TVec2 o = f.points[0];
        for (int k = 0; k < c.p; ++k) {
            const TVec2 q = f.points[2 * k + 1], r = f.points[2 * k + 2];
            const TVec2 q2 = f.points[(2 * k + 2) % (2 * c.p) + 1];
            const long double toQ = CoshDist(o, q), toR = CoshDist(o, r), qr = CoshDist(q, r);
            EXPECT_NEAR(static_cast<double>(AngleOpposite(qr, toQ, toR)), static_cast<double>(Pi80 / c.p),
                        1e-12);
            EXPECT_NEAR(static_cast<double>(AngleOpposite(toR, toQ, qr)), static_cast<double>(Pi80 / c.q),
                        1e-12);
            EXPECT_NEAR(static_cast<double>(AngleOpposite(toQ, toR, qr)), static_cast<double>(Pi80 / c.r),
                        1e-12);
            if (c.r != 2) continue;
            const long double halfSide = std::sqrt((CoshDist(q, q2) + 1) / 2);
            EXPECT_NEAR(static_cast<double>(halfSide),
                        static_cast<double>(std::cos(Pi80 / c.p) / std::sin(Pi80 / c.q)), 1e-12);
            EXPECT_NEAR(static_cast<double>(CoshDist(q, r)), static_cast<double>(CoshDist(r, q2)), 1e-12);
        }
    }
}

// cosh of the side opposite the angle a of the triangle with angles a, b, c (the
// hyperbolic law of cosines for angles).
long double CoshSide(long double a, long double b, long double c) {
    return (std::cos(b) * std::cos(c) + std::cos(a)) / (std::sin(b) * std::sin(c));
}

// The fundamental triangle's area from its sides alone (the hyperbolic form of
// l'Huilier's theorem): tan(E/4)^2 = tanh(s/2) tanh((s-a)/2) tanh((s-b)/2) tanh((s-c)/2).
long double AreaFromSides(long double a, long double b, long double c) {
    const long double s = (a + b + c) / 2;
    return 4 * std::atan(std::sqrt(std::tanh(s / 2) * std::tanh((s - a) / 2) * std::tanh((s - b) / 2) *
                                   std::tanh((s - c) / 2)));
}

// The patch before the generations: the fundamental triangle (angles pi/p, pi/q,
// pi/r, area pi (1 - 1/p - 1/q - 1/r)) and every second triangle about the centre
// filled in the fill colour, in both models.
TEST(PlaneHyperbolicTiling, TheFundamentalTriangleAndTheFilledTrianglesAboutTheCentre) {
    struct TCase {
        int16_t p, q, r;
    };
    for (const bool halfPlane : {false, true})
        for (const TCase c : {TCase{7, 3, 2}, TCase{5, 4, 2}, TCase{4, 3, 3}, TCase{3, 3, 4}}) {
            SCOPED_TRACE(testing::Message()
                         << c.p << " " << c.q << " " << c.r << " half-plane " << halfPlane);
            kvtest::TPlaneTestWin w(true, halfPlane);
            w.Colors().indices[5] = 11;
            ASSERT_EQ(w.RunStep(30, {c.p, c.q, c.r, 0}, "ladrilho"), 0);
            const TFigureModel& f = w.Figure();
            const TVec2 o = f.points[0], q = f.points[1], r = f.points[2];
            const long double toQ = kvtest::HypDistanceRef(halfPlane, o, q);
            const long double toR = kvtest::HypDistanceRef(halfPlane, o, r);
            const long double qr = kvtest::HypDistanceRef(halfPlane, q, r);
            EXPECT_NEAR(static_cast<double>(kvtest::HypAngleRef(halfPlane, q, o, r)), Pi80 / c.p, 1e-12);
            EXPECT_NEAR(static_cast<double>(kvtest::HypAngleRef(halfPlane, o, q, r)), Pi80 / c.q, 1e-12);
            EXPECT_NEAR(static_cast<double>(kvtest::HypAngleRef(halfPlane, o, r, q)), Pi80 / c.r, 1e-12);
            EXPECT_NEAR(static_cast<double>(AreaFromSides(toQ, toR, qr)),
                        Pi80 * (1 - 1.0 / c.p - 1.0 / c.q - 1.0 / c.r), 1e-12);
            const TFillRegionList& fills = w.Figure().fillRegions;
            ASSERT_EQ(fills.Count(), c.p);
            for (int k = 0; k < c.p; ++k) {
                const TFillRegion& region = fills.regions[static_cast<size_t>(k)];
                EXPECT_EQ(region.PointCount(), 3);
                EXPECT_EQ(region.points[0], 0);
                EXPECT_EQ(region.points[1], 2 * k + 1);
                EXPECT_EQ(region.points[2], 2 * k + 2);
                EXPECT_EQ(region.circle, -1);
                EXPECT_EQ(region.colour, 11);
                EXPECT_EQ(region.hatch, 0);
                EXPECT_EQ(region.number, k);
            }
        }
}

// The generations copy the fills as a transformation copies them: only with
// "&Preencher a cópia" on.
TEST(PlaneHyperbolicTiling, TheGenerationsFillTheirTilesOnlyWhenCopiesAreFilled) {
    for (const bool fillCopies : {true, false}) {
        kvtest::TPlaneTestWin w(true);
        w.CommandState().fillCopy = fillCopies;
        ASSERT_EQ(w.RunStep(30, {7, 3, 2, 1}, "ladrilho"), 0);
        EXPECT_EQ(w.Figure().fillRegions.Count(), fillCopies ? 21 : 7);
    }
}

// What tools/ref_hyperbolic_tiling.py finds for the triangles touching a vertex at
// most `generations` edges from the centre.
struct TTilingCase {
    int16_t p, q, r, generations;
    int points, edges, lines, fills, perLine;
};

// After the generations, in both models: the points, edges, merged lines and filled
// triangles of the reference; every record runs along one geodesic in order, its
// consecutive points one side of the fundamental triangle apart; no point, edge or
// line is made twice; every filled triangle is a tile turned like the fundamental
// one, every second tile filled.
TEST(PlaneHyperbolicTiling, GenerationsMakeExactlyTheEdgesOfTheTiling) {
    const TTilingCase cases[] = {
        {7, 3, 2, 0, 15, 28, 14, 7, 3},   {7, 3, 2, 1, 29, 70, 21, 21, 5},
        {7, 3, 2, 2, 85, 196, 49, 56, 7}, {7, 3, 2, 3, 127, 336, 70, 105, 9},
        {5, 4, 2, 2, 81, 190, 50, 55, 7}, {4, 3, 3, 2, 65, 152, 52, 44, 7},
        {3, 3, 4, 2, 61, 144, 57, 42, 7},
    };
    for (const bool halfPlane : {false, true})
        for (const TTilingCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.p << " " << c.q << " " << c.r << " generations "
                                            << c.generations << " half-plane " << halfPlane);
            kvtest::TPlaneTestWin w(true, halfPlane);
            ASSERT_EQ(w.RunStep(30, {c.p, c.q, c.r, c.generations}, "ladrilho"), 0);
            const TFigureModel& f = w.Figure();
            auto dist = [&](int a, int b) {
                return kvtest::HypDistanceRef(halfPlane, f.points[a], f.points[b]);
            };
            // Sides opposite the p-, q- and r-vertex.
            const long double A = Pi80 / c.p, B = Pi80 / c.q, C = Pi80 / c.r;
            const long double sides[3] = {std::acosh(CoshSide(A, B, C)), std::acosh(CoshSide(B, C, A)),
                                          std::acosh(CoshSide(C, A, B))};
            auto isSide = [&](long double d) {
                for (long double s : sides)
                    if (std::fabs(d - s) < 1e-9L) return true;
                return false;
            };
            ASSERT_EQ(f.LastPoint() + 1, c.points);
            EXPECT_EQ(f.LastSegment() + 1, c.lines);
            EXPECT_EQ(w.History()[0].refs[3], f.LastPoint());
            EXPECT_EQ(w.History()[0].refs[4], f.LastSegment());
            for (int i = 0; i <= f.LastPoint(); ++i) {
                EXPECT_TRUE(f.defined[i]);
                EXPECT_EQ(f.LabelCodeOf(i), i);
                EXPECT_EQ(f.attrs[i].labelShown, 0);
                for (int j = i + 1; j <= f.LastPoint(); ++j)
                    ASSERT_GT(dist(i, j), sides[0] / 2) << i << " and " << j;
            }
            std::set<std::pair<int, int>> edges;
            std::vector<int> onLines(static_cast<size_t>(c.points), 0);
            int aroundCentre = 0, longest = 0;
            for (int s = 0; s <= f.LastSegment(); ++s) {
                const TSegmentRec& l = f.segments[s];
                ASSERT_GE(l.count, 2) << s;
                longest = std::max<int>(longest, l.count);
                const int first = l.points[0], last = l.LastPoint();
                long double along = 0;
                for (int k = 0; k < l.count; ++k) {
                    const int a = l.points[k];
                    ASSERT_TRUE(f.IsPointIndex(a)) << s;
                    ++onLines[static_cast<size_t>(a)];
                    if (a == 0) aroundCentre += (k > 0) + (k + 1 < l.count);
                    EXPECT_NEAR(static_cast<double>(kvtest::DistanceToGeodesic(halfPlane, f.points[first],
                                                                               f.points[last], f.points[a])),
                                0, 1e-12)
                        << s;
                    if (k == 0) continue;
                    const int b = l.points[k - 1];
                    const long double d = dist(a, b);
                    EXPECT_TRUE(isSide(d)) << "record " << s << ": " << b << "-" << a << " " << d;
                    along += d;
                    EXPECT_TRUE(edges.insert({std::min(a, b), std::max(a, b)}).second) << b << "-" << a;
                }
                // In order along the line: the steps add up to the whole.
                EXPECT_NEAR(static_cast<double>(along), static_cast<double>(dist(first, last)), 1e-12) << s;
                for (int t = 0; t < s; ++t) {
                    const TSegmentRec& m = f.segments[t];
                    const bool same =
                        std::fabs(kvtest::DistanceToGeodesic(halfPlane, f.points[first], f.points[last],
                                                             f.points[m.points[0]])) < 1e-9L &&
                        std::fabs(kvtest::DistanceToGeodesic(halfPlane, f.points[first], f.points[last],
                                                             f.points[m.LastPoint()])) < 1e-9L;
                    EXPECT_FALSE(same) << "records " << t << " and " << s << " lie on one line";
                }
            }
            EXPECT_EQ(static_cast<int>(edges.size()), c.edges);
            EXPECT_EQ(longest, c.perLine);
            EXPECT_EQ(aroundCentre, 2 * c.p);
            for (int i = 0; i < c.points; ++i)
                EXPECT_GE(onLines[static_cast<size_t>(i)], 2) << i;
            // The filled tiles: listed p-, q-, r-vertex, sides in that order, turned
            // like the fundamental triangle, each once.
            const TFillRegionList& fills = w.Figure().fillRegions;
            ASSERT_EQ(fills.Count(), c.fills);
            for (int k = 0; k < c.p; ++k)
                EXPECT_EQ(fills.regions[static_cast<size_t>(k)].points[1], 2 * k + 1)
                    << "about the centre first";
            std::set<std::vector<int16_t>> tiles;
            for (const TFillRegion& region : fills.regions) {
                ASSERT_EQ(region.PointCount(), 3);
                const int16_t a = region.points[0], b = region.points[1], d = region.points[2];
                EXPECT_TRUE(edges.count({std::min(a, b), std::max(a, b)}) &&
                            edges.count({std::min(b, d), std::max(b, d)}) &&
                            edges.count({std::min(a, d), std::max(a, d)}))
                    << a << " " << b << " " << d;
                EXPECT_NEAR(static_cast<double>(dist(a, b)), static_cast<double>(sides[2]), 1e-9);
                EXPECT_NEAR(static_cast<double>(dist(b, d)), static_cast<double>(sides[0]), 1e-9);
                EXPECT_NEAR(static_cast<double>(dist(d, a)), static_cast<double>(sides[1]), 1e-9);
                const TVec2 pa = kvtest::ToDisk(halfPlane, f.points[a]),
                            pb = kvtest::ToDisk(halfPlane, f.points[b]),
                            pd = kvtest::ToDisk(halfPlane, f.points[d]);
                EXPECT_GT((pb.x - pa.x) * (pd.y - pa.y) - (pb.y - pa.y) * (pd.x - pa.x), 0);
                std::vector<int16_t> key = {a, b, d};
                std::sort(key.begin(), key.end());
                EXPECT_TRUE(tiles.insert(key).second);
            }
        }
}

// A replay restores the stored numbers of points and lines and leaves the points.
TEST(PlaneHyperbolicTiling, ReplayRestoresTheStoredCounts) {
    THypWin w;
    ASSERT_EQ(w.Tiling(5, 4, 2, 1), 0);
    const TFigureModel& f = w.Figure();
    const int points = f.LastPoint(), lines = f.LastSegment();
    const int fills = w.Figure().fillRegions.Count();
    const TVec2 last = f.points[points];
    w.ReplayHistory(nullptr, 0);
    EXPECT_EQ(w.Figure().fillRegions.Count(), fills);
    EXPECT_EQ(f.LastPoint(), points);
    EXPECT_EQ(f.LastSegment(), lines);
    EXPECT_EQ(f.points[points].x, last.x);
    EXPECT_TRUE(f.defined[points]);
    EXPECT_EQ(f.LabelCodeOf(points), points);
}

// Triangle groups that are not hyperbolic, orders and generation counts out of range,
// a tiling after other objects, stored counts beyond the tables, and a full table.
TEST(PlaneHyperbolicTiling, RefusesWhatItCannotBuild) {
    struct TCase {
        int16_t p, q, r, generations, code;
    };
    for (const TCase c :
         {TCase{3, 3, 3, 0, 6}, TCase{2, 3, 6, 0, 6}, TCase{2, 4, 4, 0, 6}, TCase{1, 7, 7, 0, 6},
          TCase{7, 3, 2, -1, 17}, TCase{7, 3, 2, 13, 17}, TCase{7, 3, 2000, 0, 6}}) {
        THypWin w;
        EXPECT_EQ(w.Tiling(c.p, c.q, c.r, c.generations), c.code)
            << c.p << c.q << c.r << " " << c.generations;
    }
    {
        THypWin w;
        w.Point(0.1L, 0.2L);
        EXPECT_EQ(w.Tiling(7, 3, 2, 0), 6);
        EXPECT_EQ(w.Figure().points[0].x, 0.1L);
    }
    {
        // The tables fill during the second generation: the step stops with 4 and
        // takes back the fill regions it laid down.
        THypWin w;
        EXPECT_EQ(w.Tiling(64, 64, 64, 2), 4);
        EXPECT_EQ(w.Figure().fillRegions.Count(), 0);
        EXPECT_EQ(w.History().Count(), 0);
    }
    THypWin w;
    TStep step;
    step.type = 30;
    step.refs[3] = 30000;
    step.refs[4] = 5;
    TExecContext ctx{w.Figure(), step, false, w.Environment()};
    const auto rows = TilingPatchRows();
    EXPECT_EQ(rows.back().type, 30);
    EXPECT_EQ(rows.back().executor(ctx, nullptr), 6);
    step.refs[3] = 3;
    step.refs[4] = 30000;
    EXPECT_EQ(rows.back().executor(ctx, nullptr), 6);
    EXPECT_EQ(w.Figure().LastPoint(), -1);
}

// The counts on the tiling's pattern, against tools/ref_hyperbolic_tiling.py (which
// reflects triangles in the disk): the points and edge records of each request, the
// centre of every kind of vertex, orders up to the largest; a count stops soon after
// it passes its limits.
TEST(PlaneHyperbolicTiling, TheCountsOnThePatternAreThoseOfTheTiling) {
    struct TCase {
        int16_t p, q, r, generations;
        int points, edges;
    };
    const TCase cases[] = {
        {7, 3, 2, 0, 15, 28},    {7, 3, 2, 1, 29, 70},   {7, 3, 2, 3, 127, 336}, {7, 3, 2, 9, 2927, 8008},
        {2, 3, 7, 4, 221, 572},  {3, 7, 2, 4, 217, 582}, {4, 3, 3, 4, 313, 768}, {3, 3, 4, 4, 301, 738},
        {5, 4, 2, 5, 651, 1650}, {2, 4, 5, 4, 297, 736}, {6, 4, 2, 3, 265, 648}, {64, 64, 64, 0, 129, 256},
        {3, 3, 64, 1, 385, 774},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.p << " " << c.q << " " << c.r << " generations " << c.generations);
        const int16_t orders[3] = {c.p, c.q, c.r};
        TTilingCount count;
        ASSERT_TRUE(CountHyperbolicTiling(orders, c.generations, 100000, 100000, count));
        EXPECT_EQ(count.points, c.points);
        EXPECT_EQ(count.edges, c.edges);
    }
    const int16_t orders[3] = {7, 3, 2};
    TTilingCount count;
    ASSERT_TRUE(CountHyperbolicTiling(orders, 12, 1000, 100000, count));
    EXPECT_GT(count.points, 1000);
    EXPECT_LT(count.points, 2000);
    const int16_t euclidean[3] = {3, 3, 3}, tooLarge[3] = {7, 3, 65};
    EXPECT_FALSE(CountHyperbolicTiling(euclidean, 1, 100000, 100000, count));
    EXPECT_FALSE(CountHyperbolicTiling(tooLarge, 1, 100000, 100000, count));
}

// Ten generations of (7, 3, 2) make 14350 edges (tools/ref_hyperbolic_tiling.py counts
// 8008 for nine), more than the line table holds: the request is refused with 4 before
// anything is laid down, so even the executor alone, without the command that gives
// objects back, leaves the tables and the fills as they were. Nine generations still
// fit.
TEST(PlaneHyperbolicTiling, ARequestThatCannotFitIsRefusedBeforeTheWork) {
    {
        THypWin w;
        TStep step;
        step.type = 30;
        for (int16_t k = 0; k < 4; ++k)
            step.refs[k] = std::array<int16_t, 4>{7, 3, 2, 10}[static_cast<size_t>(k)];
        TExecContext ctx{w.Figure(), step, true, w.Environment()};
        EXPECT_EQ(TilingPatchRows().back().executor(ctx, nullptr), CodeNoRoom);
        EXPECT_EQ(w.Figure().LastPoint(), -1);
        EXPECT_EQ(w.Figure().LastSegment(), -1);
        EXPECT_EQ(w.Figure().fillRegions.Count(), 0);
        EXPECT_EQ(step.refs[3], 10);
    }
    for (const bool halfPlane : {false, true}) {
        kvtest::TPlaneTestWin w(true, halfPlane);
        w.CommandState().fillCopy = true;
        EXPECT_EQ(w.RunStep(30, {7, 3, 2, 10}, "ladrilho"), CodeNoRoom);
        EXPECT_EQ(w.Figure().LastPoint(), -1);
        EXPECT_EQ(w.Figure().fillRegions.Count(), 0);
        EXPECT_EQ(w.History().Count(), 0);
        ASSERT_EQ(w.RunStep(30, {7, 3, 2, 9}, "ladrilho"), 0);
        EXPECT_EQ(w.Figure().LastPoint() + 1, 2927);
        EXPECT_EQ(w.Figure().LastSegment() + 1, 1302);
    }
}

// A tiling's tables as one digest (FNV-1a): every point's coordinates bit for bit, its
// definition and label; each line's points in order, pen and model curve; each fill's
// points, number, colour and hatch in list order.
class TTablesDigest {
public:
    explicit TTablesDigest(const TFigureModel& f) {
        Add(f.LastPoint());
        for (int i = 0; i <= f.LastPoint(); ++i) {
            Add(f.points[i]);
            Add(f.defined[i]);
            Add(f.LabelCodeOf(i));
        }
        Add(f.LastSegment());
        for (int s = 0; s <= f.LastSegment(); ++s) {
            const TSegmentRec& l = f.segments[s];
            Add(l.count);
            for (int k = 0; k < l.count; ++k)
                Add(l.points[k]);
            Add(l.shown);
            Add(l.pen.colour);
            Add(l.pen.width);
            Add(l.pen.style);
            const TModelCurve& c = f.segmentCurves[s];
            Add(c.kind);
            for (const TVec2& p : c.points)
                Add(p);
        }
        Add(f.fillRegions.Count());
        for (const TFillRegion& r : f.fillRegions.regions) {
            for (int k = 0; k < r.PointCount(); ++k)
                Add(r.points[k]);
            Add(r.number);
            Add(r.circle);
            Add(r.colour);
            Add(r.hatch);
        }
    }
    uint64_t Value() const { return h_; }

private:
    void Bytes(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    template <class T> void Add(T v) { Bytes(&v, sizeof v); }
    // The ten bytes of each 80-bit coordinate, not the padding after them.
    void Add(const TVec2& p) {
        Bytes(&p.x, 10);
        Bytes(&p.y, 10);
    }
    uint64_t h_ = 14695981039346656037ull;
};

// The tables the largest tilings leave, in both models, with the fills copied or not,
// are those the step left before its line merge and its fill copies looked things up
// through indexes (digests taken on the scanning code): the same points bit for bit,
// the same lines in the same order, the same fills in the same order.
TEST(PlaneHyperbolicTiling, LargeTilingsKeepTheirTablesBitForBit) {
    const struct {
        int16_t p, q, r, generations;
        bool halfPlane, fillCopies;
        uint64_t digest;
    } cases[] = {
        {7, 3, 2, 9, false, true, 0xc076f5776c08e25aull},  {7, 3, 2, 9, true, false, 0x4f19ed12e2e5c425ull},
        {7, 3, 2, 7, true, true, 0x970c4037a112bd4eull},   {5, 4, 2, 5, false, true, 0x837147f7de6ac76eull},
        {3, 3, 4, 5, true, true, 0xac457ecf6bb46731ull},   {2, 3, 7, 6, false, true, 0xa7486204a0bcff17ull},
        {4, 3, 3, 4, false, false, 0xebf95fcffabd7100ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.q << " " << c.r << " generations " << c.generations
                                        << " half-plane " << c.halfPlane << " fill copies " << c.fillCopies);
        kvtest::TPlaneTestWin w(true, c.halfPlane);
        w.CommandState().fillCopy = c.fillCopies;
        ASSERT_EQ(w.RunStep(30, {c.p, c.q, c.r, c.generations}, "ladrilho"), 0);
        EXPECT_EQ(TTablesDigest(w.Figure()).Value(), c.digest);
    }
}

// A point lies on the line through two points when it is nearer than the tolerance to
// the circle orthogonal to the rim through them, however close to the tolerance it
// comes: places just inside and just outside it, from a few parts in 10^17 (which
// doubles cannot tell apart) to 10^-9, along a small and a large circle, each decided
// as the circle's closed form says.
TEST(PlaneHyperbolicTiling, APointAtTheToleranceFromALineIsDecidedByItsExactDistance) {
    const std::pair<TVec2, TVec2> chords[] = {{TVec2(0.9L, 0.1L), TVec2(0.8L, 0.45L)},
                                              {TVec2(0.3L, 0.2L), TVec2(-0.2L, 0.35L)},
                                              {TVec2(-0.05L, -0.7L), TVec2(0.6L, -0.55L)}};
    const long double offsets[] = {3e-17L, 2e-16L, 1e-15L, 1e-13L, 1e-11L, 1e-9L};
    for (const auto& [A, B] : chords) {
        // The centre c with c.A = (|A|^2 + 1) / 2 and c.B = (|B|^2 + 1) / 2; r^2 = |c|^2 - 1.
        const long double ka = (A.x * A.x + A.y * A.y + 1) / 2, kb = (B.x * B.x + B.y * B.y + 1) / 2;
        const long double det = A.x * B.y - A.y * B.x;
        const TVec2 c((ka * B.y - kb * A.y) / det, (A.x * kb - B.x * ka) / det);
        const long double r = std::sqrt(c.x * c.x + c.y * c.y - 1);
        TFigureModel m{TFigureCapacities::Plane(true)};
        const int16_t a = m.AddPoint(A.x, A.y, -1, -1), b = m.AddPoint(B.x, B.y, -1, -1);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        for (const long double t : {0.2L, 0.5L, 0.8L})
            for (const long double offset : offsets)
                for (const int side : {-1, 1}) {
                    // Along the arc between A and B, off the circle (on either side of
                    // it) by the tolerance less the offset (side 1) or more.
                    TVec2 u = (A - c) * (1 - t) + (B - c) * t;
                    u = u * (1 / std::sqrt(u.x * u.x + u.y * u.y));
                    const long double off = static_cast<long double>(SameLineTolerance) - side * offset;
                    for (const int across : {-1, 1}) {
                        const TVec2 X = c + u * (r + across * off);
                        const int16_t p = m.AddPoint(X.x, X.y, -1, -1);
                        ASSERT_GE(p, 0);
                        EXPECT_EQ(OnTilingLine(m, a, b, p), side > 0)
                            << "chord " << A.x << "," << A.y << " t " << static_cast<double>(t) << " offset "
                            << static_cast<double>(offset) << " side " << side << " across " << across;
                    }
                }
    }
}

// The merge looks the records up through an index of their lines; it must join what
// the scan of every record joins. The edges of a tiling, cut from its merged lines and
// shuffled, with decoys: points a few millionths off a line (within the merge's
// tolerance, so that a decoy record joins that line in both) and a hundred thousandths
// off (outside it, so such a record stays a line of its own).
TEST(PlaneHyperbolicTiling, TheIndexedMergeJoinsWhatTheScanJoins) {
    for (const bool halfPlane : {false, true}) {
        SCOPED_TRACE(halfPlane ? "half-plane" : "disk");
        kvtest::TPlaneTestWin w(true, halfPlane);
        ASSERT_EQ(w.RunStep(30, {7, 3, 2, 3}, "ladrilho"), 0);
        const TFigureModel& tiling = w.Figure();
        ASSERT_EQ(tiling.LastSegment() + 1, 70);
        std::vector<std::pair<int16_t, int16_t>> edges;
        for (int s = 0; s <= tiling.LastSegment(); ++s)
            for (int k = 1; k < tiling.segments[s].count; ++k)
                edges.push_back({tiling.segments[s].points[k - 1], tiling.segments[s].points[k]});
        ASSERT_EQ(edges.size(), 336u);
        TFigureModel merged{TFigureCapacities::Plane(true)}, scanned{TFigureCapacities::Plane(true)};
        for (TFigureModel* m : {&merged, &scanned}) {
            m->hypModel = tiling.hypModel;
            for (int i = 0; i <= tiling.LastPoint(); ++i)
                m->AddPoint(tiling.points[i].x, tiling.points[i].y, -1, static_cast<int16_t>(i));
        }
        // Decoys beside lines 5, 20 and 40 in the disk: two points off the line's
        // carrier by `off` on one side, joined by a record that comes first: the line
        // joins it when its points are within the tolerance.
        std::vector<std::pair<int16_t, int16_t>> decoys;
        int lonely = 0;
        for (const auto& [line, off] : {std::pair{5, 4e-6L}, std::pair{20, 2e-5L}, std::pair{40, 3e-6L}}) {
            const TSegmentRec& l = tiling.segments[line];
            ASSERT_GE(l.count, 3);
            TVec2 a = kvtest::ToDisk(halfPlane, tiling.points[l.points[0]]),
                  b = kvtest::ToDisk(halfPlane, tiling.points[l.points[1]]),
                  c = kvtest::ToDisk(halfPlane, tiling.points[l.points[2]]);
            int16_t ends[2];
            for (int e = 0; e < 2; ++e) {
                // At the line's second and third vertex, pushed across it.
                const TVec2 at = e == 0 ? b : c;
                TVec2 n(-(c.y - a.y), c.x - a.x);
                n = n * (1 / std::sqrt(n.x * n.x + n.y * n.y));
                TVec2 p = at + n * off;
                p = kvtest::FromDisk(halfPlane, p);
                for (TFigureModel* m : {&merged, &scanned})
                    ends[e] = m->AddPoint(p.x, p.y, -1, -1);
            }
            decoys.push_back({ends[0], ends[1]});
            lonely += off > SameLineTolerance;
        }
        // The tiling's edges shuffled, some turned round.
        std::vector<size_t> order(edges.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = (i * 97) % order.size();
        for (TFigureModel* m : {&merged, &scanned})
            for (const auto& [a, b] : decoys)
                ASSERT_GE(m->AddSegment(a, b), 0);
        for (TFigureModel* m : {&merged, &scanned})
            for (size_t i : order) {
                auto [a, b] = edges[i];
                if (i % 3 == 0) std::swap(a, b);
                ASSERT_GE(m->AddSegment(a, b), 0);
            }
        MergeTilingLines(merged);
        MergeTilingLinesByScan(scanned);
        ASSERT_EQ(merged.LastSegment(), scanned.LastSegment());
        EXPECT_EQ(merged.LastSegment() + 1, 70 + lonely);
        for (int s = 0; s <= merged.LastSegment(); ++s) {
            ASSERT_EQ(merged.segments[s].count, scanned.segments[s].count) << s;
            for (int k = 0; k < merged.segments[s].count; ++k)
                EXPECT_EQ(merged.segments[s].points[k], scanned.segments[s].points[k]) << s << " " << k;
        }
    }
}

} // namespace
