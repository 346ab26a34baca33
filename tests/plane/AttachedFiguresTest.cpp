/*
 * Runs construction steps on a test window and checks the figure model they leave behind: regular
 * polygons on a side, glide reflections, copies carried from one segment to another, and arrays of
 * tangent circles. A step is a type number with integer refs and texts; running it appends points,
 * lines and circles to the figure's tables and returns 0 or a code. Later steps refer to objects
 * by index, so much of the testing is about slots: a step that fails on replay must still claim
 * its slots, left undefined, or everything after it would shift. Expected positions come from
 * plane geometry worked out here or from a reference table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/exec/BasicSteps.h"
#include "kernel/Capacities.h"
#include "kernel/RefTable.h"
#include "plane/support/PlaneStepWin.h"

using namespace kv;
using kvtest::AngleAt;
using kvtest::Cross;
using kvtest::Dist;
using kvtest::Distance;
using kvtest::Dot;
using kvtest::InModel;
using kvtest::MakeStep;
using kvtest::TPlaneStepWin;

namespace {

// Read from a figure, these are the last used indices, not sizes; as the claimed argument below,
// they are numbers of slots.
struct AttachedCounts {
    int points, lines, circles;
};

AttachedCounts AttachedCountsOf(const TFigureModel& f) {
    return {f.LastPoint(), f.LastSegment(), f.LastCircle()};
}

// The claimed slots are there and hold nothing.
void ExpectAttachedReserved(const TFigureModel& f, AttachedCounts before, AttachedCounts claimed,
                            const std::string& what) {
    // Differences of last indices give the slots added since before was read. Only points are also
    // tested for being undefined; for lines and circles the count is all that is checked.
    EXPECT_EQ(f.LastPoint() - before.points, claimed.points) << what;
    EXPECT_EQ(f.LastSegment() - before.lines, claimed.lines) << what;
    EXPECT_EQ(f.LastCircle() - before.circles, claimed.circles) << what;
    for (int i = before.points + 1; i <= f.LastPoint(); ++i)
        EXPECT_FALSE(f.defined[i]) << what;
}

// The polygon's vertices in order: A, B, then the points the step added.
std::vector<TVec2> Vertices(const TFigureModel& f, int n, int firstNew) {
    // Needs A and B at indices 0 and 1. With n = 5 and firstNew = 2 the result is points 0 to 4.
    std::vector<TVec2> v = {f.points[0], f.points[1]};
    for (int i = 0; i < n - 2; ++i)
        v.push_back(f.points[firstNew + i]);
    return v;
}

// Whether some line record joins points a and b, either way.
bool Joined(const TFigureModel& f, int a, int b) {
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& s = f.segments[i];
        // A record can list more than two points; its first and last entries are taken as the
        // ends, so a point in between does not count as joined.
        const int p = s.points[0], q = s.points[s.count - 1];
        if ((p == a && q == b) || (p == b && q == a)) return true;
    }
    return false;
}

// Ref 0 is the number of sides, 1 and 2 the ends, and 3 an existing line to use as the side, or -1
// to have the step draw it. Ref 39 is 1 by default; the test that expects existing points to be
// reused passes -1. The pen style is stored from ref 4 on.
TStep Polygon(int16_t n, int16_t a, int16_t b, int16_t segment, int16_t reuse = 1) {
    TStep s = MakeStep(149, {{0, n}, {1, a}, {2, b}, {3, segment}, {39, reuse}});
    s.SetStyle(4, TPenAttr{0, 1, 0});
    return s;
}

} // namespace

// --- regular polygon on a segment --------------------------------------------------------------

TEST(AttachedRegularPolygon, EuclideanPolygonSharesTheSideAndLiesLeftOfAB) {
    for (int n : {3, 4, 5, 6, 9}) {
        for (bool given : {false, true}) {
            TPlaneStepWin w;
            w.Point(0.25, -0.5), w.Point(1.5, 0.25);
            const int16_t ab = given ? w.Line(0, 1) : int16_t{-1};
            const TFigureModel& f = w.Figure();
            std::string text;
            ASSERT_EQ(w.Run(Polygon(static_cast<int16_t>(n), 0, 1, ab), &text), 0) << n;
            ASSERT_EQ(f.LastPoint(), n - 1) << n;
            // The last line index is the same either way: a square draws 4 lines of its own, or 3
            // after the given one.
            EXPECT_EQ(f.LastSegment(), n - 1) << n << (given ? " on the given side" : " with its own side");
            const std::vector<TVec2> v = Vertices(f, n, 2);
            const TVec2 A = v[0], B = v[1];
            const Real side = Dist(A, B);
            // Circumcentre on the left normal of AB at distance (side / 2) cot(pi / n).
            const TVec2 mid = 0.5L * (A + B), normal(-(B - A).y / side, (B - A).x / side);
            const TVec2 centre = mid + (side / 2 / tanl(Pi80 / n)) * normal;
            // For a square of side 1 the centre lies 0.5 from the middle of AB and the radius is
            // about 0.7071.
            const Real radius = side / (2 * sinl(Pi80 / n));
            for (int i = 0; i < n; ++i) {
                const TVec2 p = v[i], q = v[(i + 1) % n];
                EXPECT_NEAR(Dist(p, q), side, 1e-15L) << n << " side " << i;
                EXPECT_NEAR(Dist(p, centre), radius, 1e-15L) << n << " vertex " << i;
                EXPECT_TRUE(Joined(f, i, (i + 1) % n)) << n << " side " << i;
                // A and B lie on the line itself, where the cross product is zero, so only the new
                // vertices can be tested for their side.
                if (i >= 2) {
                    EXPECT_GT(Cross(B - A, p - A), 0) << n << " vertex " << i << " left of A->B";
                }
            }
            EXPECT_NE(text.find("AB"), std::string::npos) << text;
            EXPECT_NE(text.find("polígono regular (" + std::to_string(n) + ")"), std::string::npos) << text;
        }
    }
}

TEST(AttachedRegularPolygon, SwappingTheEndsBuildsOnTheOtherSide) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 0);
    // The ends are passed as B, A. Left of that direction is below the x axis, hence the negative
    // height.
    ASSERT_EQ(w.Run(Polygon(3, 1, 0, -1)), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 2);
    EXPECT_NEAR(f.points[2].x, 0.5L, 1e-15L);
    EXPECT_NEAR(f.points[2].y, -sqrtl(3) / 2, 1e-15L);
}

TEST(AttachedRegularPolygon, HyperbolicPolygonHasEqualSidesAndTheClosedFormAngle) {
    for (bool halfPlane : {false, true}) {
        for (int n : {3, 4, 7}) {
            TPlaneStepWin w(true, halfPlane);
            const TVec2 a = InModel(halfPlane, {-0.2L, -0.1L}), b = InModel(halfPlane, {0.15L, -0.05L});
            w.Point(a.x, a.y), w.Point(b.x, b.y);
            ASSERT_EQ(w.Run(Polygon(static_cast<int16_t>(n), 0, 1, -1)), 0) << n;
            const TFigureModel& f = w.Figure();
            ASSERT_EQ(f.LastPoint(), n - 1);
            const std::vector<TVec2> v = Vertices(f, n, 2);
            const Real d = Distance(halfPlane, v[0], v[1]);
            // The centre, the middle of a side and a vertex form a right triangle with angle pi /
            // n at the centre, which gives sin(alpha / 2) = cos(pi / n) / cosh(d / 2). As d
            // shrinks to 0 this tends to the Euclidean angle pi (n - 2) / n, the upper limit
            // checked after the loop.
            const Real alpha = 2 * asinl(cosl(Pi80 / n) / coshl(d / 2));
            for (int i = 0; i < n; ++i) {
                // Adding n - 1 instead of subtracting 1 keeps the index from going negative: for i
                // = 0 it gives the last vertex.
                const TVec2 p = v[(i + n - 1) % n], q = v[i], r = v[(i + 1) % n];
                EXPECT_NEAR(Distance(halfPlane, q, r), d, 1e-12L) << halfPlane << " n " << n << " side " << i;
                EXPECT_NEAR(AngleAt(halfPlane, p, q, r), alpha, 1e-11L)
                    << halfPlane << " n " << n << " at " << i;
            }
            // Smaller than the Euclidean interior angle.
            EXPECT_LT(alpha, Pi80 * (n - 2) / n);
        }
    }
}

TEST(AttachedRegularPolygon, BuildingItAgainReusesTheVerticesAndKeepsTheSlots) {
    TPlaneStepWin w;
    // The ends are placed by steps of their own, so they belong to the history that Replay runs
    // again.
    ASSERT_EQ(w.Run(MakeStep(122, {-1}, "0", "0")), 0);
    ASSERT_EQ(w.Run(MakeStep(122, {-1}, "1", "0")), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(w.Run(Polygon(4, 0, 1, -1, -1)), 0);
    ASSERT_EQ(f.LastPoint(), 3);
    const int lines = f.LastSegment();
    ASSERT_EQ(w.Run(Polygon(4, 0, 1, 0, -1)), 0);
    // No vertex doubled: the two slots the step takes stay empty.
    ExpectAttachedReserved(f, {3, lines, f.LastCircle()}, {2, 3, 0}, "second square");
    // The new lines run between the old vertices: the first joins 1 and 2, and the third starts at
    // 3.
    EXPECT_EQ(f.segments[lines + 1].points[0], 1);
    EXPECT_EQ(f.segments[lines + 1].points[f.segments[lines + 1].count - 1], 2);
    EXPECT_EQ(f.segments[lines + 3].points[0], 3);
    // The replay finds the same points and the same slots.
    w.Replay();
    // Last point 3 plus the 2 empty slots. Were the slots released because the vertices already
    // exist, the indices of later objects would depend on what was found.
    EXPECT_EQ(f.LastPoint(), 5);
    EXPECT_EQ(f.LastSegment(), lines + 3);
    EXPECT_TRUE(f.defined[3]);
    EXPECT_FALSE(f.defined[4]);
}

TEST(AttachedRegularPolygon, HostileCountsAndMissingPointsKeepTheSlots) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 0);
    const TFigureModel& f = w.Figure();
    const AttachedCounts before = AttachedCountsOf(f);
    // A polygon needs at least 3 sides and must fit the tables. Counts outside that are refused
    // before a single slot is claimed.
    for (int16_t n : {int16_t{-5}, int16_t{0}, int16_t{2}, int16_t{30000}}) {
        EXPECT_EQ(w.Run(Polygon(n, 0, 1, -1)), CodeInconsistent) << n;
        ExpectAttachedReserved(f, before, {0, 0, 0}, "count " + std::to_string(n));
    }
    // Point 9 does not exist. A first run that fails claims nothing, since no later step depends
    // on its indices yet.
    EXPECT_EQ(w.Run(Polygon(5, 0, 9, -1)), CodeNotFound);
    ExpectAttachedReserved(f, before, {0, 0, 0}, "first execution");

    // A committed pentagon whose side point goes away on replay still takes its
    // three points and five lines, so the square after it keeps its indices.
    TPlaneStepWin r;
    ASSERT_EQ(r.Run(MakeStep(122, {-1}, "0", "0")), 0);
    ASSERT_EQ(r.Run(MakeStep(122, {-1}, "1", "0")), 0);
    ASSERT_EQ(r.Run(Polygon(5, 0, 1, -1)), 0);
    ASSERT_EQ(r.Run(Polygon(4, 0, 1, -1)), 0);
    const TFigureModel& g = r.Figure();
    const AttachedCounts full = AttachedCountsOf(g);
    // Step 2 is the pentagon, after the two point steps, and its ref 2 is the end B; there is no
    // point 77.
    r.History().Steps()[2].refs[2] = 77;
    r.Replay();
    EXPECT_EQ(g.LastPoint(), full.points);
    EXPECT_EQ(g.LastSegment(), full.lines);
    // The pentagon's points are 2 to 4 and the square's 5 and 6. The former are now empty, while
    // the latter must still be built at their old places.
    EXPECT_FALSE(g.defined[2]);
    EXPECT_TRUE(g.defined[full.points]);
}

TEST(AttachedRegularPolygon, TheEngineCommandBuildsItOnTheRealWindow) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(2, 0);
    const int16_t ab = w.Line(0, 1);
    EXPECT_EQ(w.CircleCommands().DoAttachRegularPolygon("4", "AB"), 0);
    const TFigureModel& f = w.Figure();
    // Point and Line put objects into the figure without adding to the history, so the command's
    // step is the only one.
    ASSERT_EQ(w.History().Steps().size(), 1u);
    EXPECT_EQ(w.History().Steps()[0].type, 149);
    ASSERT_EQ(f.LastPoint(), 3);
    EXPECT_EQ(f.LastSegment(), ab + 3) << "the given side is not drawn again";
    // Side 2 to the left of A to B gives the corners (2, 2) and (0, 2).
    EXPECT_NEAR(f.points[2].x, 2, 1e-15L);
    EXPECT_NEAR(f.points[2].y, 2, 1e-15L);
    EXPECT_NEAR(f.points[3].x, 0, 1e-15L);
    EXPECT_NEAR(f.points[3].y, 2, 1e-15L);
    // Too many sides for the tables: refused, and the figure keeps every object it had.
    for (const char* sides : {"7877", "7878"}) {
        // Only a refusal is asked for, not a particular code. 7878 is refused for the count alone
        // in the table of refusals below; 7877 is one less.
        EXPECT_NE(w.CircleCommands().DoAttachRegularPolygon(sides, "AB"), 0) << sides;
        EXPECT_EQ(f.LastPoint(), 3) << sides;
        EXPECT_EQ(f.LastSegment(), ab + 3) << sides;
        EXPECT_TRUE(f.defined[0] && f.defined[3]) << sides;
    }
    // A missing point: nothing committed, nothing left behind.
    EXPECT_NE(w.CircleCommands().DoAttachRegularPolygon("4", "AZ"), 0);
    // The size is still 1, so the failed command left the successful one as the only step.
    EXPECT_EQ(w.History().Steps().size(), 1u);
    EXPECT_EQ(f.LastPoint(), 3);
    EXPECT_EQ(f.LastSegment(), ab + 3);
}

namespace {

// The three models with their section of tools/ref_polygon_on_side.py's table.
struct PolySideModel {
    const char* section;
    bool hyperbolic, halfPlane;
};
constexpr PolySideModel PolySideModels[] = {
    {"euclid", false, false}, {"disk", true, false}, {"half", true, true}};

} // namespace

// The vertices of tools/ref_polygon_on_side.py (A, B, then the new points in order) in
// the Euclidean plane, the disk and the half-plane.
TEST(AttachedRegularPolygon, VerticesMatchTheReferenceInEachModel) {
    for (const PolySideModel& model : PolySideModels) {
        for (const kvtest::RefRow& r : kvtest::LoadRefTable("polygon_on_side.tsv", model.section, "plane")) {
            SCOPED_TRACE(std::string(model.section) + " " + r.name);
            // A row's inputs are the number of sides, then A and B. Its outputs are coordinate
            // pairs, so vertex i starts at 2 * i.
            const auto n = static_cast<int16_t>(r.in.at(0));
            TPlaneStepWin w(model.hyperbolic, model.halfPlane);
            w.Point(r.in.at(1), r.in.at(2)), w.Point(r.in.at(3), r.in.at(4));
            ASSERT_EQ(w.Run(Polygon(n, 0, 1, -1)), 0);
            const TFigureModel& f = w.Figure();
            ASSERT_EQ(f.LastPoint(), n - 1);
            EXPECT_EQ(f.LastSegment(), n - 1);
            for (int i = 0; i < n; ++i)
                EXPECT_TRUE(kvtest::Near(f.points[i], r.Out(2 * static_cast<size_t>(i)))) << "vertex " << i;
        }
    }
}

// Each refusal with its code, in the order the checks come (the side's ends before the
// room), and the slots a replay claims so that later steps keep their indices; a first
// execution claims none, nor does a count outside the tables. In every model.
TEST(AttachedRegularPolygon, RefusalsComeInTheirOrderAndAReplayKeepsTheSlots) {
    // A pentagon needs 3 points and 5 lines, or 4 lines on a given side. The expected claims are
    // these numbers, cut down to what is free: with room for 2 points it claims 2 points and still
    // all 5 lines.
    struct Case {
        const char* what;
        int16_t n, a, b;
        bool givenSide, first;
        int freePoints, freeLines; // slots left free in the tables, -1 for as many as there are
        int16_t code;
        int claimedPoints, claimedLines;
    } cases[] = {
        {"two sides", 2, 0, 1, false, false, -1, -1, CodeInconsistent, 0, 0},
        {"no sides", 0, 0, 1, false, false, -1, -1, CodeInconsistent, 0, 0},
        {"negative count", -4, 0, 1, true, false, -1, -1, CodeInconsistent, 0, 0},
        {"more vertices than the table", 7878, 0, 1, false, false, -1, -1, CodeInconsistent, 0, 0},
        {"a missing end", 5, 0, 40, false, false, -1, -1, CodeNotFound, 3, 5},
        {"a missing end on a given side", 5, 40, 1, true, false, -1, -1, CodeNotFound, 3, 4},
        {"a missing end at a first execution", 5, 0, 40, false, true, -1, -1, CodeNotFound, 0, 0},
        {"equal ends", 5, 0, 0, false, false, -1, -1, CodeNotFound, 3, 5},
        {"no room for the vertices", 5, 0, 1, false, false, 2, -1, CodeNoRoom, 2, 5},
        {"no room for the sides", 5, 0, 1, true, false, -1, 3, CodeNoRoom, 3, 3},
        {"no room at a first execution", 5, 0, 1, false, true, 2, -1, CodeNoRoom, 0, 0},
        {"no room and a missing end", 5, 0, 40, false, false, 2, -1, CodeNotFound, 2, 5},
    };
    for (const Case& c : cases) {
        for (const PolySideModel& model : PolySideModels) {
            // Equal ends span no side in the Euclidean plane only: the hyperbolic models
            // make a polygon of one point.
            if (c.a == c.b && model.hyperbolic) continue;
            SCOPED_TRACE(std::string(c.what) + " " + model.section);
            TPlaneStepWin w(model.hyperbolic, model.halfPlane);
            // The half-plane holds only points with y above 0, so the segment is raised to y = 1
            // there; in the other models it can start at the origin.
            const Real y = model.halfPlane ? 1 : 0;
            w.Point(0, y), w.Point(0.5L, y);
            const int16_t side = c.givenSide ? w.Line(0, 1) : int16_t{-1};
            TFigureModel& f = w.Figure();
            // Fills the table until exactly freePoints slots are left. MaxPoints is a size, hence
            // the - 1 to get its last index; SegmentCap on the next line is used as a last index
            // already.
            if (c.freePoints >= 0) w.Reserve(MaxPoints - 1 - f.LastPoint() - c.freePoints);
            if (c.freeLines >= 0) w.Reserve(0, f.SegmentCap() - f.LastSegment() - c.freeLines);
            // Must be read after the reserving above, or the filler slots would be counted as
            // claimed by the step.
            const AttachedCounts before = AttachedCountsOf(f);
            TStep step = Polygon(c.n, c.a, c.b, side);
            // Executed directly and not through Run, because the first-execution flag has to be
            // chosen for each case; false stands for a replay.
            EXPECT_EQ(w.Document().Execute(step, c.first), c.code);
            ExpectAttachedReserved(f, before, {c.claimedPoints, c.claimedLines, 0}, c.what);
        }
    }
}

// --- glide reflection -------------------------------------------------------------------------------

namespace {

// Reflection in the line through a along d, then the shift k d.
TVec2 Glide(TVec2 p, TVec2 a, TVec2 d, Real k) {
    // t places the foot of the perpendicular on the axis. With a = (0, 0), d = (1, 0) and k = 2,
    // the point (1, 1) has its foot at (1, 0), reflects to (1, -1) and ends at (3, -1).
    const Real t = Dot(p - a, d) / Dot(d, d);
    const TVec2 foot = a + t * d;
    return 2.0L * foot - p + k * d;
}

} // namespace

TEST(AttachedGlideReflection, EuclideanImagesAreTheReflectionShiftedAlongTheAxis) {
    struct Case {
        const char* factor;
        Real k;
    } cases[] = {{"2", 2}, {"0", 0}, {"-0.5", -0.5L}};
    for (const Case& c : cases) {
        TPlaneStepWin w;
        w.Point(0.5, -1), w.Point(2, 1), w.Point(3, 0.5), w.Point(-1, 4);
        // This line joins the two points that are mapped, so the step must copy it too; that is
        // why the last line index becomes 1.
        w.Line(2, 3);
        TFigureModel& f = w.Figure();
        std::string text;
        // Refs 0 and 1 are the ends of the axis AB. The first text is the shift as a multiple of
        // AB, the second names the points to map.
        ASSERT_EQ(w.Run(MakeStep(150, {{0, 0}, {1, 1}, {39, 1}}, c.factor, "C D"), &text), 0) << c.factor;
        ASSERT_EQ(f.LastPoint(), 5);
        EXPECT_EQ(f.LastSegment(), 1);
        const TVec2 d = f.points[1] - f.points[0];
        for (int i = 0; i < 2; ++i) {
            const TVec2 e = Glide(f.points[2 + i], f.points[0], d, c.k);
            EXPECT_NEAR(f.points[4 + i].x, e.x, 1e-17L) << c.factor;
            EXPECT_NEAR(f.points[4 + i].y, e.y, 1e-17L) << c.factor;
        }
        EXPECT_EQ(text, std::string("C'D' = transladar  C D (") + c.factor + ")*AB; e refletir AB");
    }
}

TEST(AttachedGlideReflection, TwiceIsTheTranslationByTwiceTheShift) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 2), w.Point(3, -1);
    ASSERT_EQ(w.Run(MakeStep(150, {{0, 0}, {1, 1}, {39, 1}}, "1.5", "C")), 0);
    // With variant 1 and no points named, the step works on the images made by the previous one:
    // point 3 is the image of C, and point 4 the image of point 3.
    TStep again = MakeStep(150, {{0, 0}, {1, 1}, {39, 1}}, "1.5", "");
    again.variant = 1;
    std::string text;
    ASSERT_EQ(w.Run(again, &text), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 4);
    // The two reflections cancel and the shifts add up: 2 * 1.5 = 3 times AB.
    const TVec2 shift = 3.0L * (f.points[1] - f.points[0]);
    EXPECT_NEAR(f.points[4].x, f.points[2].x + shift.x, 1e-17L);
    EXPECT_NEAR(f.points[4].y, f.points[2].y + shift.y, 1e-17L);
    EXPECT_NE(text.find("transladar suas imagens (1.5)*AB"), std::string::npos) << text;
}

TEST(AttachedGlideReflection, HyperbolicGlideCarriesAToBAndIsAMotion) {
    for (bool halfPlane : {false, true}) {
        TPlaneStepWin w(true, halfPlane);
        for (TVec2 p : {TVec2{-0.3L, 0.1L}, TVec2{0.2L, 0.3L}, TVec2{0.1L, -0.5L}}) {
            p = InModel(halfPlane, p);
            w.Point(p.x, p.y);
        }
        std::string text;
        // The factor 7 plays no part in the hyperbolic models: the shift is the one that carries A
        // to B, and the text names the axis without a factor.
        ASSERT_EQ(w.Run(MakeStep(150, {{0, 0}, {1, 1}, {39, 1}}, "7", "A C"), &text), 0) << halfPlane;
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastPoint(), 4);
        EXPECT_LT(Dist(f.points[3], f.points[1]), 1e-13L) << halfPlane;
        // Points 3 and 4 are the images of A and C, so their distance must equal that of A and C.
        EXPECT_NEAR(Distance(halfPlane, f.points[3], f.points[4]),
                    Distance(halfPlane, f.points[0], f.points[2]), 1e-11L)
            << halfPlane;
        // C changes sides of the axis: the orientation of A, B, C is reversed.
        EXPECT_EQ(text, "A'C' = transladar  A C; eixo AB; e refletir AB");
    }
}

TEST(AttachedGlideReflection, FailuresAndAFailingReplayKeepTheSlots) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 2), w.Point(3, 1);
    const TFigureModel& f = w.Figure();
    struct Case {
        int16_t a, b;
        const char* factor;
        int16_t code;
    } cases[] = {
        {0, 9, "1", CodeNotFound},
        {0, 9, "1+", CodeCannotUnderstand}, // the factor's failure wins
        {0, 0, "1", CodeCannotUnderstand},  // no axis
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.Run(MakeStep(150, {{0, c.a}, {1, c.b}}, c.factor, "C")), c.code) << c.factor;
        // Nothing is claimed on a failed first run; the three given points remain the only ones.
        EXPECT_EQ(f.LastPoint(), 2);
    }
    TPlaneStepWin r;
    r.Point(0, 0), r.Point(1, 2), r.Point(3, 1);
    ASSERT_EQ(r.Run(MakeStep(150, {{0, 0}, {1, 1}, {39, 1}}, "1", "A C")), 0);
    ASSERT_EQ(r.Run(MakeStep(150, {{0, 0}, {1, 2}, {39, 1}}, "1", "B")), 0);
    const AttachedCounts full = AttachedCountsOf(r.Figure());
    // An open bracket alone cannot be evaluated, so the first step now fails on replay. It must
    // still claim the slots of its two images, or the second step's image would move down from
    // index 5.
    r.History().Steps()[0].SetTexts("(", "A C", "");
    r.Replay();
    EXPECT_EQ(r.Figure().LastPoint(), full.points);
}

// --- a figure carried from one segment onto another ----------------------------------------------

TEST(AttachedFigure, MapsAOntoCAndBOntoDWithTheRatioOfTheSegments) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 0), w.Point(2, 3), w.Point(2, 5), w.Point(0.5, 1);
    // Both lines join named points, A to E and B to E, so both would be copied; ref 4 names the
    // one to leave out.
    const int16_t keep = w.Line(0, 4);
    const int16_t skip = w.Line(1, 4);
    TFigureModel& f = w.Figure();
    std::string text;
    ASSERT_EQ(w.Run(MakeStep(155, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, skip}, {39, 1}}, "A B E"), &text), 0);
    ASSERT_EQ(f.LastPoint(), 7);
    // z -> C + (z - A) (D - C) / (B - A) as complex numbers; here (D - C) / (B - A) = 2i.
    const TVec2 expected[] = {{2, 3}, {2, 5}, {0, 4}};
    // For E, (0.5 + i) * 2i = -2 + i, and adding C = 2 + 3i gives 4i, the point (0, 4).
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(f.points[5 + i].x, expected[i].x, 1e-15L) << i;
        EXPECT_NEAR(f.points[5 + i].y, expected[i].y, 1e-15L) << i;
    }
    EXPECT_EQ(f.LastSegment(), skip + 1) << "only the line " << keep << " is copied";
    EXPECT_TRUE(Joined(f, 5, 7));
    EXPECT_FALSE(Joined(f, 6, 7));
    EXPECT_NE(text.find(" = anexar copiar(A B E) com AB ==> CD"), std::string::npos) << text;
}

TEST(AttachedFigure, RefusalsInTheirOrder) {
    TPlaneStepWin w;
    // The last point lies exactly on the first, so that a segment between two different labels can
    // have no length.
    w.Point(0, 0), w.Point(1, 0), w.Point(2, 3), w.Point(2, 5), w.Point(0, 0);
    const TFigureModel& f = w.Figure();
    // When the target's ends are one label the code is 122, but when the source's ends are, the
    // later test for a zero length replaces it with CodeOutOfRange.
    struct Case {
        int16_t a, b, c, d, code;
    } cases[] = {
        {0, 1, 2, 9, CodeNotFound},
        {0, 1, 2, 2, 122},            // the same label twice
        {0, 4, 2, 3, CodeOutOfRange}, // a source segment of no length
        {0, 0, 2, 3, CodeOutOfRange}, // the last check wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.Run(MakeStep(155, {{0, c.a}, {1, c.b}, {2, c.c}, {3, c.d}, {4, -1}}, "A B")), c.code)
            << c.a << c.b << c.c << c.d;
        EXPECT_EQ(f.LastPoint(), 4);
    }
}

// --- arrays of equal tangent circles -------------------------------------------------------------

namespace {

// refs: 0 circles along y, 1 circles along x, 2 points, 3 circles, 4-6 style.
TStep RectArray(int16_t alongY, int16_t alongX, const char* radius, int16_t points = -1,
                int16_t circles = -1) {
    // Each circle takes two points, a centre and one on the circumference. The two counts are
    // worked out from rows and columns unless a caller passes its own to make them disagree. The
    // product is narrowed to 16 bits: 200 * 200 = 40000 becomes -25536.
    const int16_t e = static_cast<int16_t>(alongY * alongX);
    TStep s = MakeStep(
        167, {alongY, alongX, points < 0 ? static_cast<int16_t>(2 * e) : points, circles < 0 ? e : circles},
        radius);
    s.SetStyle(4, TPenAttr{0, 1, 0});
    return s;
}

TStep TriArray(int16_t k, const char* radius) {
    // Rows of k, k - 1, down to 1 circles: k = 3 gives 6 circles and 12 points.
    const int16_t e = static_cast<int16_t>(k * (k + 1) / 2);
    TStep s = MakeStep(168, {k, 0, static_cast<int16_t>(2 * e), e}, radius);
    s.SetStyle(4, TPenAttr{0, 1, 0});
    return s;
}

// Centres stand at every second point from first on. Each pair is visited once, and besides
// counting the contacts the loop fails the test if two circles overlap, so a right count cannot
// hide a wrong layout.
int TouchingPairs(const TFigureModel& f, int first, int circles, Real r) {
    int pairs = 0;
    for (int s = 0; s < circles; ++s)
        for (int t = s + 1; t < circles; ++t) {
            const Real d = Dist(f.points[first + 2 * s], f.points[first + 2 * t]);
            EXPECT_GT(d, 2 * r - 1e-15L) << "circles " << s << " and " << t << " overlap";
            if (fabsl(d - 2 * r) < 1e-15L) ++pairs;
        }
    return pairs;
}

} // namespace

TEST(CircleArrays, RectangularArrayCountsSpacingAndRoles) {
    struct Case {
        int16_t alongY, alongX;
        Real r;
        const char* text;
    } cases[] = {{2, 3, 0.5L, "0.5"}, {1, 4, 0.25L, "0.25"}, {3, 1, 1, "1"}, {3, 4, 0.2L, "0.2"}};
    for (const Case& c : cases) {
        TPlaneStepWin w;
        // An unrelated point at index 0 moves the array's points up by one, which shows that the
        // circles refer to the slots really used and not to a fixed start.
        w.Point(9, 9);
        const TFigureModel& f = w.Figure();
        std::string text;
        ASSERT_EQ(w.Run(RectArray(c.alongY, c.alongX, c.text), &text), 0) << c.text;
        const int e = c.alongY * c.alongX;
        ASSERT_EQ(f.LastPoint(), 2 * e);
        ASSERT_EQ(f.LastCircle(), e - 1);
        // Circle t = i * alongY + j: i along x, j along y, about the view's centre.
        for (int i = 0; i < c.alongX; ++i)
            for (int j = 0; j < c.alongY; ++j) {
                const int t = i * c.alongY + j;
                const TVec2 centre = f.points[1 + 2 * t];
                // Centres are 2r apart and balanced about 0: three circles along x with r = 0.5
                // stand at -1, 0 and 1.
                EXPECT_NEAR(centre.x, (2 * i - (c.alongX - 1)) * c.r, 1e-17L) << c.text << " " << t;
                EXPECT_NEAR(centre.y, (2 * j - (c.alongY - 1)) * c.r, 1e-17L) << c.text << " " << t;
                EXPECT_EQ(f.circles[t].centre, 1 + 2 * t);
                EXPECT_NEAR(Dist(centre, f.points[2 + 2 * t]), c.r, 1e-17L);
                EXPECT_NEAR(f.circleSizes[t].radius, c.r, 1e-17L) << "the radius entry is written";
            }
        // Contacts along x plus contacts along y: 2 rows of 3 give 2 * 2 + 1 * 3 = 7.
        const int neighbours = (c.alongX - 1) * c.alongY + (c.alongY - 1) * c.alongX;
        EXPECT_EQ(TouchingPairs(f, 1, e, c.r), neighbours) << c.text;
        const std::string size = std::to_string(c.alongY) + "x" + std::to_string(c.alongX);
        EXPECT_NE(text.find(" = " + size + " arranjo retangular de círculos  (" + c.text + ")"),
                  std::string::npos)
            << text;
        // The text is shortened with dots from 13 points on: 2 x 3 circles have 12 and are named
        // in full, 3 x 4 have 24.
        EXPECT_EQ(2 * e >= 13, text.find("...") != std::string::npos) << text;
    }
}

TEST(CircleArrays, ReplayFollowsTheFirstCircleAndTheSecondCentre) {
    TPlaneStepWin w;
    ASSERT_EQ(w.Run(RectArray(2, 2, "1")), 0);
    TFigureModel& f = w.Figure();
    // Move the first centre and turn the first circumference point by 90 degrees.
    f.points[0] = TVec2(10, 10);
    // The moved points lie 3 away from the first centre, yet the radius stays 1, since that comes
    // from the step's text. They only give the directions in which the array is laid out.
    f.points[1] = TVec2(10, 13);
    f.points[2] = TVec2(7, 10);
    w.Replay();
    ASSERT_EQ(f.LastPoint(), 7);
    // u points from the first centre to its circumference point and is taken twice per step of i;
    // wv is a whole step towards the second centre. Circle 3 therefore lands at (10, 10) + (0, 2)
    // + (-2, 0) = (8, 12).
    const TVec2 u(0, 1), wv(-2, 0);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const int t = i * 2 + j;
            const TVec2 e = TVec2(10, 10) + static_cast<Real>(2 * i) * u + static_cast<Real>(j) * wv;
            EXPECT_NEAR(f.points[2 * t].x, e.x, 1e-17L) << t;
            EXPECT_NEAR(f.points[2 * t].y, e.y, 1e-17L) << t;
            EXPECT_NEAR(Dist(f.points[2 * t + 1], f.points[2 * t]), 1, 1e-17L) << t;
        }
}

TEST(CircleArrays, TriangularArrayRowsTouchAndReplayKeepsMovedCircles) {
    for (int16_t k : {1, 2, 3, 5}) {
        TPlaneStepWin w;
        std::string text;
        ASSERT_EQ(w.Run(TriArray(k, "0.5"), &text), 0) << k;
        TFigureModel& f = w.Figure();
        const int e = k * (k + 1) / 2;
        ASSERT_EQ(f.LastPoint(), 2 * e - 1);
        ASSERT_EQ(f.LastCircle(), e - 1);
        // Each of the k (k - 1) / 2 small upright triangles of neighbours adds 3 contacts: k = 3
        // gives 9.
        EXPECT_EQ(TouchingPairs(f, 0, e, 0.5L), 3 * k * (k - 1) / 2) << k;
        // Bottom row of k circles on one horizontal line, the apex above its middle.
        EXPECT_NEAR(f.points[2 * (e - 1)].x, 0, 1e-17L) << k;
        // Rows of touching circles are r * sqrt 3 apart, and the apex is k - 1 rows up. It is the
        // last circle, with its centre at point 2 * (e - 1).
        EXPECT_NEAR(f.points[2 * (e - 1)].y - f.points[0].y, (k - 1) * sqrtl(3) * 0.5L, 1e-16L) << k;
        EXPECT_NE(text.find("arranjo triangular de círculos (0.5)"), std::string::npos) << text;
        // A single circle has only points 0 and 1, so there is no second centre to move.
        if (e > 1) {
            // Unlike the rectangular array, this one is not laid out again on replay: the moved
            // centre stays where it was put, and the first circle does not follow it.
            f.points[2] = TVec2(7, 7);
            w.Replay();
            EXPECT_EQ(f.points[2].x, 7) << "a replay keeps a moved circle";
            EXPECT_NEAR(f.points[0].x, -(k - 1) * 0.5L, 1e-17L);
        }
    }
}

TEST(CircleArrays, BadRadiusReservesAndHostileCountsAreRefused) {
    TPlaneStepWin w;
    w.Point(0, 0);
    const TFigureModel& f = w.Figure();
    AttachedCounts before = AttachedCountsOf(f);
    // A bad radius keeps the slots even on a first run, unlike the polygon's failures: 2 x 3
    // circles take 6 circles and 12 points. The counts are read again before each attempt because
    // the slots stay taken.
    EXPECT_EQ(w.Run(RectArray(2, 3, "0")), CodePositiveValue);
    ExpectAttachedReserved(f, before, {12, 0, 6}, "zero radius");
    before = AttachedCountsOf(f);
    EXPECT_EQ(w.Run(TriArray(3, "-1")), CodePositiveValue);
    ExpectAttachedReserved(f, before, {12, 0, 6}, "negative radius");
    before = AttachedCountsOf(f);
    EXPECT_EQ(w.Run(RectArray(2, 2, "1+")), CodeCannotUnderstand);
    ExpectAttachedReserved(f, before, {8, 0, 4}, "radius that does not evaluate");
    before = AttachedCountsOf(f);
    // These counts contradict each other or are not positive, so the number of slots to claim
    // cannot be relied on and nothing may be added. For instance 2 x 3 needs 6 circles and 12
    // points, and the cases with 5 circles or 10 points must be refused.
    struct Case {
        TStep step;
        const char* what;
    } cases[] = {
        {RectArray(0, 3, "1"), "no rows"},
        {RectArray(2, -3, "1"), "negative columns"},
        {RectArray(2, 3, "1", 12, 5), "circles not rows times columns"},
        {RectArray(2, 3, "1", 10, 6), "points not twice the circles"},
        {RectArray(200, 200, "1"), "overflowing product"},
        {TriArray(0, "1"), "empty triangle"},
        {MakeStep(168, {3, 0, 12, 5}, "1"), "triangle's circles not k(k+1)/2"},
    };
    for (Case& c : cases) {
        EXPECT_NE(w.Run(c.step), 0) << c.what;
        EXPECT_EQ(f.LastPoint(), before.points) << c.what;
        EXPECT_EQ(f.LastCircle(), before.circles) << c.what;
    }
    // Counts that agree but pass the circle table: refused for room.
    EXPECT_EQ(w.Run(RectArray(40, 40, "1")), CodeNoRoom);
}
