// Figure lookups: the searches against brute-force searches over random tables, the
// ordered point lists of lines (plane, hyperbolic arc, 3-D) and circles, and the
// default texts of the line and circle dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "view/Hyperbolic.h"

using namespace kv;

namespace {

// Copies just the count entries in use, so comparisons ignore whatever the fixed array holds after
// them.
std::vector<int16_t> Listed(const TSegmentRec& s) {
    return {s.points, s.points + s.count};
}

// n defined points on a grid, labelled A, B, C ...
void AddGridPoints(TFigureModel& m, int n) {
    // Rows are seven points wide: point 9 lands at x = 9 % 7 = 2, y = 9 / 7 = 1. Indices run from
    // the first free slot, so on an empty model point i has index i.
    for (int i = 0; i < n; ++i)
        m.AddPoint(i % 7, i / 7, 0, -1);
}

// Scans exactly n slots. A caller that passes more than the used count also scans the -1 fillers,
// so v must then be a real index.
bool Holds(const int16_t* list, int n, int v) {
    return std::find(list, list + n, v) != list + n;
}

// --- random tables and the brute-force searches the lookups must agree with ---------------------

struct TRandomFigure {
    // The seed is fixed per round, so a failing round can be run again. Each draw advances the
    // generator: adding or moving one changes every figure and query drawn after it in that round.
    std::mt19937 rng;
    explicit TRandomFigure(unsigned seed) : rng(seed) {}

    // Both bounds are included and lo must not exceed hi, which is why callers guard tables that
    // may be empty.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Draws one of 100 values; with 75 the values 0 to 74 succeed.
    bool Coin(int percent) { return Pick(0, 99) < percent; }

    // A list of n distinct points out of 0..points-1.
    std::vector<int16_t> Distinct(int n, int points) {
        // Shuffles all indices and keeps the first n, which rules out duplicates. n must not
        // exceed points, or resize would pad the list with zeros and repeat point 0.
        std::vector<int16_t> all(points);
        std::iota(all.begin(), all.end(), int16_t{0});
        std::shuffle(all.begin(), all.end(), rng);
        all.resize(n);
        return all;
    }
};

constexpr int RandomPoints = 12; // few points: many objects share them
constexpr int RandomRounds = 20;

// Overwrites records in place, so the table must already hold count entries. Lines, hypercycles
// and horocycles share the record type and are all filled here.
void FillSegments(TRandomFigure& g, TObjectTable<TSegmentRec>& table, int count) {
    for (int i = 0; i < count; ++i) {
        TSegmentRec& s = table[i];
        std::vector<int16_t> pts = g.Distinct(g.Pick(2, 5), RandomPoints);
        // The constructor lists the first two points; the loop then adds the others at position
        // s.count, which is the end of the list. Two to five points result, in random order.
        s = TSegmentRec(pts[0], pts[1], 0, 1, 0);
        for (size_t k = 2; k < pts.size(); ++k)
            s.InsertPoint(pts[k], s.count);
        // About a quarter of the objects are not in use. A search that forgot the flag would
        // return one of them and disagree with the brute force.
        s.shown = g.Coin(75);
    }
}

TEST(LookupsRandom, LineCircleAndCurveSearchesAgreeWithBruteForce) {
    for (int round = 0; round < RandomRounds; ++round) {
        TRandomFigure g(1000 + round);
        TFigureModel m(TFigureCapacities::Plane(true));
        AddGridPoints(m, RandomPoints);
        // Each count may be zero, so empty tables are covered too. The declarators are evaluated
        // from left to right, which keeps the draws in a fixed order.
        const int nSeg = g.Pick(0, 20), nCirc = g.Pick(0, 15), nHyp = g.Pick(0, 8), nHoro = g.Pick(0, 8);
        m.ReserveObjects(0, nSeg, nCirc, nHyp, nHoro);
        ASSERT_EQ(m.LastSegment(), nSeg - 1);
        FillSegments(g, m.segments, nSeg);
        FillSegments(g, m.hypercycles, nHyp);
        FillSegments(g, m.horocycles, nHoro);
        for (int i = 0; i < nCirc; ++i) {
            std::vector<int16_t> pts = g.Distinct(g.Pick(2, 4), RandomPoints);
            TCircleRec& c = m.circles[i];
            // The first drawn point is the centre and does not enter the point list, which starts
            // with the second. Four drawn points therefore give three listed ones.
            c = TCircleRec(pts[0], pts[1], -1, -1, 360);
            for (size_t k = 2; k < pts.size(); ++k)
                c.AddPoint(pts[k]);
            c.shown = g.Coin(75);
        }
        // The first reference of a hypercycle is a line index. Without lines the maximum keeps the
        // range valid and stores 0, a line that does not exist; the queries below must then find
        // nothing.
        for (int i = 0; i < nHyp; ++i)
            m.hypercycleCurves[i].refs[0] = static_cast<int16_t>(g.Pick(0, std::max(nSeg - 1, 0)));
        for (int i = 0; i < nHoro; ++i)
            m.horocycleCurves[i].refs[0] = static_cast<int16_t>(g.Pick(0, RandomPoints - 1));

        // Both indices run one step past each end of the point table, so -1 and 12 test the range
        // checks along with the valid pairs.
        for (int a = -1; a <= RandomPoints; ++a) {
            for (int b = -1; b <= RandomPoints; ++b) {
                const bool valid = a >= 0 && b >= 0 && a < RandomPoints && b < RandomPoints;
                // The loop stops at the first hit, so the lookup has to return the lowest matching
                // index when several lines share both points.
                int16_t line = -1;
                for (int i = 0; valid && a != b && i < nSeg && line < 0; ++i) {
                    const TSegmentRec& s = m.segments[i];
                    if (s.shown && Holds(s.points, s.count, a) && Holds(s.points, s.count, b)) line = i;
                }
                EXPECT_EQ(FindLineThrough(m, a, b), line) << "round " << round << " " << a << "," << b;

                int16_t circle = -1;
                // No range check is needed: centres and listed points come from 0 to 11, so -1 and
                // 12 match nothing. For a == b nothing matches either, as a centre is never in its
                // own list.
                for (int i = 0; i < nCirc && circle < 0; ++i) {
                    const TCircleRec& c = m.circles[i];
                    if (c.shown && c.centre == a && Holds(c.points, c.count, b)) circle = i;
                }
                EXPECT_EQ(FindCircleThrough(m, a, b), circle) << "round " << round;

                int16_t horo = -1;
                // Unlike the line search, a == b is allowed here. The reference point is drawn
                // independently of the list and may also be listed on the curve.
                for (int i = 0; valid && i < nHoro && horo < 0; ++i) {
                    const TSegmentRec& h = m.horocycles[i];
                    if (h.shown && m.horocycleCurves[i].refs[0] == a && Holds(h.points, h.count, b)) horo = i;
                }
                EXPECT_EQ(FindHorocycle(m, a, b), horo) << "round " << round;
            }
        }
        // This search is keyed by a line and a point, so the outer range follows the number of
        // lines, again with one index past each end.
        for (int line = -1; line <= nSeg; ++line) {
            for (int b = -1; b <= RandomPoints; ++b) {
                int16_t hyp = -1;
                const bool valid = line >= 0 && line < nSeg && b >= 0 && b < RandomPoints;
                for (int i = 0; valid && i < nHyp && hyp < 0; ++i) {
                    const TSegmentRec& h = m.hypercycles[i];
                    if (h.shown && m.hypercycleCurves[i].refs[0] == line && Holds(h.points, h.count, b))
                        hyp = i;
                }
                EXPECT_EQ(FindHypercycle(m, line, b), hyp) << "round " << round;
            }
        }
    }
}

TEST(LookupsRandom, CircleByCentreAndRadiusAgreesWithBruteForceInBothGeometries) {
    for (bool hyperbolic : {false, true}) {
        for (int round = 0; round < RandomRounds; ++round) {
            TRandomFigure g(2000 + round);
            TFigureModel m(TFigureCapacities::Plane(hyperbolic));
            // Points on a coarse grid inside the unit disk, so that centres coincide.
            for (int i = 0; i < RandomPoints; ++i)
                m.AddPoint((i % 4) * 0.2L - 0.3L, (i / 4) * 0.2L - 0.2L, 0, -1);
            const int nCirc = g.Pick(1, 15);
            m.ReserveObjects(0, 0, nCirc, 0, 0);
            for (int i = 0; i < nCirc; ++i) {
                TCircleRec& c = m.circles[i];
                c = TCircleRec(static_cast<int16_t>(g.Pick(0, RandomPoints - 1)),
                               static_cast<int16_t>(g.Pick(0, RandomPoints - 1)), -1, -1, 360);
                c.shown = g.Coin(75);
                // Replaces the radius without regard to the point the circle was made through. A
                // search that measured to that point instead of reading the stored size would fail
                // here.
                m.circleSizes[i].radius = g.Pick(1, 3) * 0.25L;
            }
            for (int k = 0; k < 30; ++k) {
                const TVec2 centre = m.points[g.Pick(0, RandomPoints - 1)];
                // A point at one of the stored radii (in the window's metric), or off by a little.
                const Real r = g.Pick(1, 3) * 0.25L + (g.Coin(20) ? 2e-5L : 0);
                // The extra 2e-5 is twice the tolerance of 1e-5, while stored radii lie 0.25
                // apart. Queries with that offset should therefore match no circle.
                TVec2 on = centre;
                if (hyperbolic) {
                    // The shift of 0.01 makes the two points differ, so that they give a direction
                    // in which to place the point at distance r.
                    on = TVec2(centre.x + 0.01L, centre.y);
                    ASSERT_TRUE(HypPointAtDistance(m.hypModel, centre, on, r));
                } else {
                    // The factors 0.6 and 0.8 form a unit vector, so the shift has length r: r =
                    // 0.5 moves the point by (0.3, 0.4).
                    on.x += r * 0.6L;
                    on.y += r * 0.8L;
                }
                // The distance is measured from the finished point instead of taking r, so
                // rounding in its placement enters the expected result as well.
                const Real d = PlaneDistance(hyperbolic, m.hypModel, centre, on);
                int16_t expected = -1;
                for (int i = 0; i < nCirc && expected < 0; ++i) {
                    const TCircleRec& c = m.circles[i];
                    // Centres are compared by distance and not by index, and both differences must
                    // stay below 1e-5. The first circle that passes wins.
                    if (c.shown &&
                        PlaneDistance(hyperbolic, m.hypModel, m.points[c.centre], centre) < 1e-5L &&
                        std::fabs(m.circleSizes[i].radius - d) < 1e-5L)
                        expected = i;
                }
                EXPECT_EQ(FindCircleByCentreRadius(m, centre, on), expected)
                    << (hyperbolic ? "hyperbolic" : "euclidean") << " round " << round;
            }
        }
    }
}

TEST(LookupsRandom, SolidSearchesAgreeWithBruteForce) {
    for (int round = 0; round < RandomRounds; ++round) {
        TRandomFigure g(3000 + round);
        TFigureModel m(TFigureCapacities::Solid());
        for (int i = 0; i < RandomPoints; ++i)
            m.AddPoint3D(i, i % 3, i % 5, 0, -1);
        const int nSurf = g.Pick(0, 20);
        for (int i = 0; i < nSurf; ++i) {
            std::vector<int16_t> pts = g.Distinct(4, RandomPoints);
            // Gives kind 3 in 50 percent of cases, kind 6 in 35 percent (half of 70) and kind 0 in
            // the remaining 15. Kind 0 serves as a decoy that neither search below may return.
            const int16_t kind = g.Coin(50) ? 3 : (g.Coin(70) ? 6 : 0);
            TSurfaceRec s(kind, pts[0], pts[1], g.Coin(50) ? pts[2] : int16_t{-1}, -1, 1, 0, 0, 0);
            s.shown = g.Coin(80);
            ASSERT_EQ(m.AddSurface(s), i);
        }
        const int nFace = g.Pick(0, 25);
        std::vector<TFaceRec> faces;
        for (int i = 0; i < nFace; ++i) {
            std::vector<int16_t> v = g.Distinct(g.Pick(3, 5), RandomPoints);
            TFaceRec f;
            f.SetVertices(static_cast<int>(v.size()), v.data());
            f.shown = g.Coin(80);
            ASSERT_EQ(m.AddFace(f), i);
        }
        for (int a = -1; a <= RandomPoints; ++a)
            for (int b = -1; b <= RandomPoints; ++b) {
                const bool valid = a >= 0 && b >= 0 && a < RandomPoints && b < RandomPoints && a != b;
                int16_t sphere = -1;
                for (int i = 0; valid && i < nSurf && sphere < 0; ++i) {
                    const TSurfaceRec& s = m.surfaces[i];
                    // All four slots are scanned, including slot 0 with the centre itself. That is
                    // why valid also demands a != b: otherwise every sphere would match its centre
                    // given twice.
                    if (s.shown && s.kind == 3 && s.points[0] == a && Holds(s.points, 4, b)) sphere = i;
                }
                EXPECT_EQ(FindSphere(m, a, b), sphere) << "round " << round;
                // Steps through 0, 3, 6 and 9, a sample of the third point that keeps the number
                // of queries down.
                for (int c = 0; c < RandomPoints; c += 3) {
                    int16_t disk = -1;
                    const bool all = a >= 0 && b >= 0 && a < RandomPoints && b < RandomPoints;
                    for (int i = 0; all && i < nSurf && disk < 0; ++i) {
                        const TSurfaceRec& s = m.surfaces[i];
                        // Disks match slot by slot, so order counts: a disk stored as 2, 5, 9 is
                        // not found by asking for 5, 2, 9.
                        if (s.shown && s.kind == 6 && s.points[0] == a && s.points[1] == b &&
                            s.points[2] == c)
                            disk = i;
                    }
                    EXPECT_EQ(FindDisk(m, a, b, c), disk) << "round " << round;
                }
            }
        for (int k = 0; k < 40; ++k) {
            // Half of the queries are the vertices of a stored face, shuffled.
            std::vector<int16_t> v;
            // The test for nFace comes first because Pick(0, -1) would be an invalid range. Purely
            // random vertex sets seldom hit a face, so the stored ones supply the positive cases.
            if (nFace > 0 && g.Coin(50)) {
                const TFaceRec& f = m.faces[g.Pick(0, nFace - 1)];
                v.assign(f.vertices, f.vertices + f.count);
                std::shuffle(v.begin(), v.end(), g.rng);
            } else {
                v = g.Distinct(g.Pick(3, 5), RandomPoints);
            }
            const int n = static_cast<int>(v.size());
            // Zero and -1 ask for a face holding the first three vertices, n for a face of exactly
            // n vertices. 2 can match nothing, as each face here has at least three.
            for (int asked : {0, -1, n, 2}) {
                int16_t expected = -1;
                for (int i = 0; i < nFace && expected < 0; ++i) {
                    const TFaceRec& f = m.faces[i];
                    const int need = asked <= 0 ? 3 : asked;
                    // With asked = 0 a face of five vertices qualifies if it holds v[0], v[1] and
                    // v[2]; with asked = 5 it must hold all five. The shown flag is not consulted,
                    // so a face not in use can be the expected answer.
                    bool ok = asked <= 0 ? f.count >= 3 : f.count == asked;
                    for (int j = 0; ok && j < need; ++j)
                        ok = Holds(f.vertices, f.count, v[j]);
                    if (ok) expected = i;
                }
                EXPECT_EQ(FindFaceByVertices(m, v.data(), asked), expected)
                    << "round " << round << " n " << asked;
            }
            TFaceRec query;
            query.SetVertices(n, v.data());
            int16_t equal = -1;
            for (int i = 0; i < nFace && equal < 0; ++i) {
                const TFaceRec& f = m.faces[i];
                // In contrast to the search by vertices, a face not in use is skipped here and the
                // counts must agree.
                if (!f.shown || f.count != n) continue;
                // Sorted copies make the comparison independent of the starting vertex and
                // direction: 3, 7, 5 equals 5, 3, 7.
                std::vector<int16_t> a(f.vertices, f.vertices + n), b(v);
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                if (a == b) equal = i;
            }
            EXPECT_EQ(FindEqualFace(m, query, m.LastPoint(), m.LastFace()), equal) << "round " << round;
        }
    }
}

// --- edge cases -----------------------------------------------------------------------------------

TEST(Lookups, LineThroughAPointAndItselfIsNone) {
    TFigureModel m;
    AddGridPoints(m, 3);
    m.AddSegment(0, 1);
    EXPECT_EQ(FindLineThrough(m, 0, 1), 0);
    EXPECT_EQ(FindLineThrough(m, 1, 0), 0);
    EXPECT_EQ(FindLineThrough(m, 0, 0), -1);
    EXPECT_EQ(FindLineThrough(m, 0, 3), -1); // beyond the last point
    EXPECT_EQ(FindLineThrough(m, -1, 0), -1);
    m.segments[0].shown = 0;
    EXPECT_EQ(FindLineThrough(m, 0, 1), -1);
}

TEST(Lookups, FaceByVerticesWithOneVertexFindsNothing) {
    TFigureModel m(TFigureCapacities::Solid());
    TFaceRec f;
    // The model has no points at all, yet the face is found below: this lookup compares vertex
    // numbers without consulting the point table.
    const int16_t v[] = {4, 5, 6};
    f.SetVertices(3, v);
    m.AddFace(f);
    EXPECT_EQ(FindFaceByVertices(m, v, 3), 0);
    EXPECT_EQ(FindFaceByVertices(m, v, 0), 0);
    EXPECT_EQ(FindFaceByVertices(m, v, 1), -1);
    EXPECT_EQ(FindFaceByVertices(m, v, 2), -1); // the face has three vertices
}

TEST(Lookups, EqualFaceIgnoresFacesNotInUseAndBeyondTheGivenLast) {
    TFigureModel m(TFigureCapacities::Solid());
    AddGridPoints(m, 8);
    TFaceRec f;
    const int16_t v[] = {1, 2, 3, 4};
    f.SetVertices(4, v);
    m.AddFace(f);
    m.AddFace(f);
    m.faces[0].shown = 0;
    const int16_t w[] = {4, 3, 2, 1};
    TFaceRec q;
    q.SetVertices(4, w);
    // The last argument is the highest face index searched. Face 0 is equal but not in use, so a
    // limit of 1 reaches its copy and a limit of 0 finds nothing.
    EXPECT_EQ(FindEqualFace(m, q, m.LastPoint(), 1), 1);
    EXPECT_EQ(FindEqualFace(m, q, m.LastPoint(), 0), -1);
    // A vertex the point table does not have matches nothing.
    EXPECT_EQ(FindEqualFace(m, q, 3, 1), -1);
}

// The first reference of a horocycle is a point: the lookup finds it also when the
// point's index lies beyond the last line index.
TEST(Lookups, HorocycleReferenceIsCheckedAsAPoint) {
    TFigureModel m(TFigureCapacities::Plane(true));
    AddGridPoints(m, 10);
    m.AddSegment(0, 1);
    m.ReserveObjects(0, 0, 0, 0, 1);
    m.horocycles[0] = TSegmentRec(8, 9, 0, 1, 0);
    m.horocycleCurves[0].refs[0] = 7;
    EXPECT_EQ(FindHorocycle(m, 7, 9), 0);
    // The points are 0 to 9, so 10 is one past the end. In the next query both points exist, but 6
    // is not the reference point.
    EXPECT_EQ(FindHorocycle(m, 7, 10), -1);
    EXPECT_EQ(FindHorocycle(m, 6, 9), -1);
}

TEST(Lookups, SphereNeedsTwoDifferentValidPoints) {
    TFigureModel m(TFigureCapacities::Solid());
    for (int i = 0; i < 3; ++i)
        m.AddPoint3D(i, 0, 0, 0, -1);
    // Point 0 is both the centre and the point on the sphere, so the slots alone would match the
    // query 0, 0. Refusing it depends on the check for two different points.
    TSurfaceRec s(3, 0, 0, -1, -1, 1, 0, 0, 0);
    s.shown = 1;
    m.AddSurface(s);
    EXPECT_EQ(FindSphere(m, 0, 0), -1);
    EXPECT_EQ(FindSphere(m, 0, 3), -1);
}

// --- point lists ----------------------------------------------------------------------------------

TEST(LookupsInsert, FullLineRefusesAndStaysUnchanged) {
    TFigureModel m;
    // Sixty points leave some off the line when it is full. Point 55 has to exist and be unlisted,
    // so that the full list is what refuses it; a larger MaxPointsOnSegment needs larger numbers
    // here.
    AddGridPoints(m, 60);
    int16_t line = m.AddSegment(0, 1);
    for (int16_t p = 2; p < MaxPointsOnSegment; ++p)
        ASSERT_EQ(InsertPointInLine(m, p, line), 1);
    ASSERT_EQ(m.segments[line].count, MaxPointsOnSegment);
    const std::vector<int16_t> before = Listed(m.segments[line]);
    EXPECT_EQ(InsertPointInLine(m, 55, line), 0);
    EXPECT_EQ(Listed(m.segments[line]), before);
    // The slot after the last permitted point still holds -1, so a full list keeps its end mark.
    // An insertion that wrote before checking the room would destroy it.
    EXPECT_EQ(m.segments[line].points[MaxPointsOnSegment], -1);
}

TEST(LookupsInsert, LineNotInUseOrUnknownRefuses) {
    TFigureModel m;
    AddGridPoints(m, 4);
    int16_t line = m.AddSegment(0, 1);
    m.segments[line].shown = 0;
    EXPECT_EQ(InsertPointInLine(m, 2, line), 0);
    EXPECT_EQ(m.segments[line].count, 2);
    // Index 1 is one past the single line, and -1 is the value lookups return for no line; both
    // must be refused without touching a record.
    EXPECT_EQ(InsertPointInLine(m, 2, 1), 0);
    EXPECT_EQ(InsertPointInLine(m, 2, -1), 0);
}

TEST(LookupsInsert, PlanePointBeforeTheFirstGoesFirst) {
    // With A as origin and AB = (2, 1) as unit, C lies at -1, D at 0.5 and E at 4. The order along
    // the line is therefore C, A, D, B, E.
    TFigureModel m;
    m.AddPoint(1, 1, 0, -1);    // A
    m.AddPoint(3, 2, 0, -1);    // B
    m.AddPoint(-1, 0, 0, -1);   // C, before A along AB
    m.AddPoint(2, 1.5L, 0, -1); // D, between
    m.AddPoint(9, 5, 0, -1);    // E, beyond B
    int16_t line = m.AddSegment(0, 1);
    EXPECT_EQ(InsertPointInLine(m, 2, line), 1);
    EXPECT_EQ(Listed(m.segments[line]), (std::vector<int16_t>{2, 0, 1}));
    // E goes in before D, so D has to find its place between A and B in a list that already
    // extends past both.
    InsertPointInLine(m, 4, line);
    InsertPointInLine(m, 3, line);
    EXPECT_EQ(Listed(m.segments[line]), (std::vector<int16_t>{2, 0, 3, 1, 4}));
}

TEST(LookupsInsert, RandomPointsAlongAPlaneLineEndSortedByTheirPlace) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> along(-3, 4);
    for (int round = 0; round < 20; ++round) {
        TFigureModel m;
        const TVec2 a(0.3L * round - 2, 1.5L), dir(std::cos(round * 0.4L), std::sin(round * 0.4L));
        std::vector<std::pair<Real, int16_t>> placed;
        for (int i = 0; i < 30; ++i) {
            // Points 0 and 1 define the line and get the places 0 and 1, which fixes origin and
            // direction. The others fall between -3 and 4, so insertion before, between and after
            // them all occur.
            const Real t = i == 0 ? 0 : i == 1 ? 1 : static_cast<Real>(along(rng));
            const TVec2 p = a + t * dir;
            m.AddPoint(p.x, p.y, 0, -1);
            placed.push_back({t, static_cast<int16_t>(i)});
        }
        int16_t line = m.AddSegment(0, 1);
        for (int16_t i = 2; i < 30; ++i)
            ASSERT_EQ(InsertPointInLine(m, i, line), 1);
        // Pairs sort by place first, so the indices read off afterwards give the order the list
        // must have.
        std::sort(placed.begin(), placed.end());
        std::vector<int16_t> expected;
        for (auto& [t, i] : placed)
            expected.push_back(i);
        EXPECT_EQ(Listed(m.segments[line]), expected) << "round " << round;
    }
}

// Points of a strongly curved geodesic of the disk (its carrying circle turns by 160
// degrees inside the disk), inserted in scrambled order, some beyond either end.
TEST(LookupsInsert, HyperbolicArcKeepsTheOrderAlongTheArc) {
    TFigureModel m(TFigureCapacities::Plane(true));
    // Ideal ends at 80 and 100 degrees: an arc that turns by 160 degrees about its centre.
    const Real half = 10 * DegToRad;
    // A geodesic's circle meets the unit circle at right angles, which requires |q|² = 1 +
    // radius². Here 1/cos² - tan² = 1 holds, with q at height about 1.0154 and a radius of about
    // 0.1763.
    const TVec2 q(0, 1 / std::cos(half));
    const Real radius = std::tan(half);
    // Angles about q of the arc inside the disk run from 270 - 80 to 270 + 80 degrees.
    auto at = [&](Real s) { // s in (0, 1) along the arc
        // The place s = 0.5 gives 270 degrees, the lowest point of the circle, at a height of
        // about 1.0154 - 0.1763 = 0.839.
        const Real phi = (270 - 80 + 160 * s) * DegToRad;
        return TVec2(q.x + radius * std::cos(phi), q.y + radius * std::sin(phi));
    };
    // The line is defined by the places 0.02 and 0.06, close to one end. Projected on their chord,
    // places beyond about 0.6 would run backwards, so ordering them as on a straight line would
    // misplace 0.7 to 0.98.
    const std::vector<Real> places = {0.02L, 0.06L, 0.95L, 0.5L,  0.7L, 0.85L,
                                      0.3L,  0.9L,  0.01L, 0.98L, 0.04L};
    for (Real s : places) {
        const TVec2 p = at(s);
        ASSERT_LT(p.x * p.x + p.y * p.y, 1);
        m.AddPoint(p.x, p.y, 0, -1);
    }
    int16_t line = m.AddSegment(0, 1);
    // The curve must be computed before the insertions, which depend on it for the order. The
    // checks below make sure it is an arc, kind 0, with the centre of its circle in points[2].
    m.HyperbolicSegmentCurve(line, 0, 1);
    ASSERT_EQ(m.segmentCurves[line].kind, 0);
    ASSERT_NEAR(static_cast<double>(m.segmentCurves[line].points[2].y), static_cast<double>(q.y), 1e-9);
    for (int16_t i = 2; i < static_cast<int16_t>(places.size()); ++i)
        ASSERT_EQ(InsertPointInLine(m, i, line), 1);

    std::vector<int16_t> expected(places.size());
    std::iota(expected.begin(), expected.end(), int16_t{0});
    // Sorting the indices by place gives 8, 0, 10, 1, 6, 3, 4, 5, 7, 2, 9. It runs upwards because
    // the first defining point has the smaller place.
    std::sort(expected.begin(), expected.end(), [&](int16_t a, int16_t b) { return places[a] < places[b]; });
    EXPECT_EQ(Listed(m.segments[line]), expected);
}

// A geodesic through the centre of the disk is straight in the model: ordered by
// the projection on the line, as in the plane.
TEST(LookupsInsert, StraightHyperbolicLineKeepsTheOrderAlongTheLine) {
    TFigureModel m(TFigureCapacities::Plane(true));
    // The direction (0.6, -0.8) has length 1, so each place is the signed distance from the
    // centre, and values below 1 in size stay inside the disk. The defining points at -0.2 and 0.1
    // make the order ascending.
    const std::vector<Real> places = {-0.2L, 0.1L, 0.5L, -0.7L, 0.3L, 0.9L, -0.4L};
    for (Real t : places)
        m.AddPoint(0.6L * t, -0.8L * t, 0, -1);
    int16_t line = m.AddSegment(0, 1);
    m.HyperbolicSegmentCurve(line, 0, 1);
    ASSERT_NE(m.segmentCurves[line].kind, 0);
    for (int16_t i = 2; i < static_cast<int16_t>(places.size()); ++i)
        ASSERT_EQ(InsertPointInLine(m, i, line), 1);
    EXPECT_EQ(Listed(m.segments[line]), (std::vector<int16_t>{3, 6, 0, 1, 4, 2, 5}));
}

TEST(LookupsInsert, SolidFiguresInsertDirectlyAfterTheFirstPoint) {
    TFigureModel m(TFigureCapacities::Solid());
    for (int i = 0; i < 4; ++i)
        m.AddPoint3D(i, 0, 0, 0, -1);
    int16_t line = m.AddSegment(0, 1);
    // Positions play no part in a solid figure. Inserting 3 gives 0, 3, 1 and then 2 gives 0, 2,
    // 3, 1, although the points lie at x = 0, 1, 2, 3.
    EXPECT_EQ(InsertPointInLine(m, 3, line), 1);
    EXPECT_EQ(InsertPointInLine(m, 2, line), 1);
    EXPECT_EQ(Listed(m.segments[line]), (std::vector<int16_t>{0, 2, 3, 1}));
}

TEST(LookupsAppend, CirclesAndCurvesTakePointsUntilFull) {
    TFigureModel m(TFigureCapacities::Plane(true));
    AddGridPoints(m, 60);
    int16_t c = m.AddCircle(0, 1, 360);
    m.ReserveObjects(0, 0, 0, 1, 1);
    m.hypercycles[0] = TSegmentRec(2, 3, 0, 1, 0);
    m.horocycles[0] = TSegmentRec(4, 5, 0, 1, 0);

    // The three functions share one signature, model, point and object index, and return 1 or 0,
    // so a plain sum counts the accepted points. A circle starts with one listed point because its
    // centre is not in the list.
    struct TCase {
        const char* name;
        int (*add)(TFigureModel&, int16_t, int);
        int start; // points listed at the start
    } cases[] = {
        {"circle", AddPointToCircle, 1},
        {"hypercycle", AddPointToHypercycle, 2},
        {"horocycle", AddPointToHorocycle, 2},
    };
    for (const TCase& k : cases) {
        EXPECT_EQ(k.add(m, 10, -1), 0) << k.name;
        EXPECT_EQ(k.add(m, 10, 1), 0) << k.name; // beyond the last object
        int added = 0;
        // Offers 54 points, 6 to 59, none of them listed at the start. The circle takes 49 and
        // each curve 48; the rest must be refused.
        for (int16_t p = 6; p < 60; ++p)
            added += k.add(m, p, 0);
        EXPECT_EQ(added, 50 - k.start) << k.name;
    }
    EXPECT_EQ(m.circles[c].count, 50);
    EXPECT_EQ(m.circles[c].points[1], 6);
    EXPECT_EQ(m.hypercycles[0].points[2], 6);
    EXPECT_EQ(m.horocycles[0].count, 50);

    m.circles[c].shown = 0;
    // Lowering the count makes room again, so the refusal below cannot come from a full list.
    m.circles[c].count = 3;
    EXPECT_EQ(AddPointToCircle(m, 7, c), 0);
    EXPECT_EQ(m.circles[c].count, 3);
}

// --- dialog texts -----------------------------------------------------------------------------------

TEST(LookupsTexts, StepTriangleCodesLabelsAndGroup) {
    TFigureModel m;
    m.AddPoint(0, 0, 4, -1);         // A, group 4
    m.AddPoint(1, 0, 4, -1);         // B, group 4
    m.AddPoint(0, 1, 4, -1);         // C, group 4
    m.AddPoint(1, 1, 0, -1);         // D, free
    m.ReserveObjects(1, 0, 0, 0, 0); // E, not defined
    // Code 0 means three usable points, 122 a repeated point and 2 a point that is undefined or
    // does not exist. The group is reported when all three points share one; free points, of group
    // 0, give -1.
    struct TCase {
        const char* name;
        std::initializer_list<int16_t> refs;
        int16_t code;
        const char* text;
        int16_t group;
    } cases[] = {
        {"one group", {0, 1, 2}, 0, "ABC", 4},
        {"a free point among them", {0, 1, 3}, 0, "ABD", -1},
        {"free points", {3, 3, 3}, 122, "DDD", -1},
        {"two equal", {0, 2, 0}, 122, "ACA", -1},
        {"undefined before equal", {4, 0, 0}, 2, "EAA", -1},
        {"no point", {0, 1, 9}, 2, "AB", -1},
    };
    for (const TCase& c : cases) {
        TStep step(100, c.refs);
        // The starting values match no expected result, so an output the call failed to write
        // would show. In each case, refused ones included, triangle must receive the references as
        // they stand.
        int16_t triangle[3] = {-5, -5, -5};
        std::string text = "old text";
        int16_t group = 99;
        EXPECT_EQ(GetStepTriangle(m, step, triangle, text, group), c.code) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(group, c.group) << c.name;
        EXPECT_TRUE(std::equal(triangle, triangle + 3, c.refs.begin())) << c.name;
    }
}

TEST(LookupsTexts, LineSuggestions) {
    TFigureModel m;
    m.AddPoint(0, 0, 0, -1);         // A
    m.ReserveObjects(1, 0, 0, 0, 0); // B, not defined
    m.AddPoint(2, 0, 0, -1);         // C
    m.AddPoint(3, 0, 0, -1);         // D
    m.AddPoint(4, 1, 0, -1);         // E
    m.AddSegment(0, 1);              // AB: B is not defined, the line does not qualify
    int16_t cd = m.AddSegment(2, 3);
    // Appending A makes it the last point of the list. The suggestions below name a line by its
    // first and last listed points, so this one reads CA and D is the point between.
    m.segments[cd].InsertPoint(0, 2); // C D A
    std::string text, second;

    EXPECT_TRUE(SuggestLineLabels(m, text, SuggestOneLine, second));
    EXPECT_EQ(text, "CA");
    EXPECT_EQ(second, "");
    EXPECT_TRUE(SuggestLineLabels(m, text, SuggestLineSecondPoint, second));
    EXPECT_EQ(text, "CA");
    EXPECT_EQ(second, "D");
    // B is passed over because it is not defined, and C, D and A lie on the line, which leaves E
    // as the first point off it.
    EXPECT_TRUE(SuggestLineLabels(m, text, SuggestLineAndPoint, second));
    EXPECT_EQ(second, "E");
    // Only one line qualifies: two lines cannot be suggested.
    EXPECT_FALSE(SuggestLineLabels(m, text, SuggestTwoLines, second));

    m.AddSegment(4, 3);
    EXPECT_TRUE(SuggestLineLabels(m, text, SuggestTwoLines, second));
    EXPECT_EQ(text, "CA");
    EXPECT_EQ(second, "ED");

    // Every defined point on the line: no point off it.
    TFigureModel n;
    AddGridPoints(n, 2);
    n.AddSegment(0, 1);
    // Leftover text shows that a refused suggestion clears second instead of keeping the old
    // value.
    text = second = "x";
    EXPECT_FALSE(SuggestLineLabels(n, text, SuggestLineAndPoint, second));
    EXPECT_EQ(second, "");
    TFigureModel empty;
    EXPECT_FALSE(SuggestLineLabels(empty, text, SuggestOneLine, second));
    EXPECT_EQ(text, "");
}

TEST(LookupsTexts, CircleSuggestions) {
    TFigureModel m;
    m.AddPoint(0, 0, 0, -1); // A centre
    m.AddPoint(2, 0, 0, -1); // B on the circle
    m.AddPoint(1, 0, 0, -1); // C inside
    m.AddPoint(0, 2, 0, -1); // D on the circle, listed
    m.AddPoint(5, 5, 0, -1); // E outside
    int16_t c = m.AddCircle(0, 1, 360);
    m.circles[c].AddPoint(3);
    std::string text, second;
    EXPECT_TRUE(SuggestCircleLabels(m, text, 0, second));
    EXPECT_EQ(text, "AB");
    // C does not lie on the circle either, but it is inside, at distance 1 of a radius of 2. The
    // suggestion passes over it and takes E, which is outside.
    EXPECT_TRUE(SuggestCircleLabels(m, text, 1, second));
    EXPECT_EQ(second, "E");
    EXPECT_FALSE(SuggestCircleLabels(m, text, 2, second));
    m.AddCircle(2, 3, 360);
    EXPECT_TRUE(SuggestCircleLabels(m, text, 2, second));
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(second, "CD");
    // Without E no defined point lies outside the first circle, and C inside is no substitute, so
    // the suggestion fails.
    m.defined[4] = 0;
    EXPECT_FALSE(SuggestCircleLabels(m, text, 1, second));
}

TEST(LookupsTexts, CircleListMarksCirclesNotInUse) {
    TFigureModel m;
    AddGridPoints(m, 3);
    std::vector<std::string> lines = {"stale"};
    // Without a callback the listing is refused, but the stale lines are cleared all the same.
    EXPECT_FALSE(ListCircles(m, nullptr, lines));
    EXPECT_TRUE(lines.empty());
    m.AddCircle(0, 1, 360);
    m.AddCircle(1, 2, 360);
    m.circles[1].shown = 0;
    // The callback writes the circle's text and returns whether the circle is in use; on false the
    // listing adds the mark to that text. It also checks the flags it receives: first part only,
    // no measures, no equation.
    TDescribeCircle describe = [&](int i, std::string& out, bool firstOnly, bool measures, bool equation) {
        EXPECT_TRUE(firstOnly && !measures && !equation);
        m.CircleName(i, out);
        return m.circles[i].shown != 0;
    };
    EXPECT_TRUE(ListCircles(m, describe, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"AB", "BC [não utilizado]"}));
}

// Executors keep point lists and look objects up at every replay: no allocation.
TEST(LookupsAllocation, ReplayLookupsAllocateNothing) {
    TFigureModel m(TFigureCapacities::Plane(true));
    AddGridPoints(m, 40);
    const int16_t line = m.AddSegment(0, 1);
    m.HyperbolicSegmentCurve(line, 0, 1);
    const int16_t circle = m.AddCircle(2, 3, 360);
    m.ReserveObjects(0, 0, 0, 1, 1);
    m.hypercycles[0] = TSegmentRec(4, 5, 0, 1, 0);
    m.horocycles[0] = TSegmentRec(6, 7, 0, 1, 0);
    TStep step(100, {0, 1, 2});
    int16_t triangle[3];
    std::string text;
    // Room for the label text is reserved before counting starts, so writing three labels does not
    // make the string grow.
    text.reserve(64);
    int16_t group = 0;
    auto replay = [&] {
        // Resetting the counts returns each list to its starting points, so every pass performs
        // the same insertions. Without it the lists would fill up and later passes would test
        // refusals instead.
        m.segments[line].count = 2;
        m.circles[circle].count = 1;
        m.hypercycles[0].count = 2;
        m.horocycles[0].count = 2;
        for (int16_t p = 8; p < 30; ++p) {
            InsertPointInLine(m, p, line);
            AddPointToCircle(m, p, circle);
            AddPointToHypercycle(m, p, 0);
            AddPointToHorocycle(m, p, 0);
        }
        FindLineThrough(m, 0, 29);
        FindCircleThrough(m, 2, 29);
        FindCircleByCentreRadius(m, m.points[2], m.points[3]);
        FindHypercycle(m, 0, 29);
        FindHorocycle(m, 6, 29);
        GetStepTriangle(m, step, triangle, text, group);
    };
    // The first pass runs uncounted, so storage that is set up once and then reused does not count
    // against the replays.
    replay(); // warm-up
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 10; ++i)
        replay();
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    // Two defining points plus the 22 points from 8 to 29 make 24, which shows that the counted
    // passes really inserted and were not refused.
    EXPECT_EQ(m.segments[line].count, 24);
}

} // namespace
