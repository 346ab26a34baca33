/*
 * Each test lays points in a step window, adds lines or circles on them, runs a numbered
 * construction step through Run and reads the result back from the tables of Figure(). Indices
 * count from 0 in creation order, so after three points the next step's first new point is 3, and
 * the checks rely on this. Results are compared with reference rows or with identities that hold
 * exactly when an angle is right, the hyperbolic ones in both the disk and the half-plane. Other
 * tests pin down what a failing, repeated or replayed step leaves in the tables.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plane/support/PlaneStepWin.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::CoshDistance;
using kvtest::Cross;
using kvtest::Dist;
using kvtest::Distance;
using kvtest::Dot;
using kvtest::InModel;
using kvtest::MakeStep;
using kvtest::TPlaneStepWin;

namespace {

struct TangentModel {
    const char* name;
    bool halfPlane;
};
// The flag goes both to the window's constructor and to the distance helpers. The two must agree,
// or distances would be measured in a model other than the one the points were built in.
constexpr TangentModel TangentModels[] = {{"disk", false}, {"half-plane", true}};

// These are the last indices in use, not sizes: an empty table gives -1. Only the difference
// between two readings is a number of slots.
struct TangentCounts {
    int points, lines;
};

TangentCounts TangentCountsOf(const TFigureModel& f) {
    return {f.LastPoint(), f.LastSegment()};
}

// A failed step may still claim slots, but must leave its points undefined and its lines hidden.
// The caller has to read `before` right before the run, since anything reserved in between would
// count as claimed.
void ExpectTangentReserved(const TFigureModel& f, TangentCounts before, TangentCounts claimed,
                           const std::string& what) {
    EXPECT_EQ(f.LastPoint() - before.points, claimed.points) << what;
    EXPECT_EQ(f.LastSegment() - before.lines, claimed.lines) << what;
    // `before` holds an index already in use, so the first claimed slot is the one after it. With
    // nothing claimed the loop is empty.
    for (int i = before.points + 1; i <= f.LastPoint(); ++i)
        EXPECT_FALSE(f.defined[i]) << what;
    for (int i = before.lines + 1; i <= f.LastSegment(); ++i)
        EXPECT_FALSE(f.segments[i].shown) << what;
}

} // namespace

// --- tangents from a point ------------------------------------------------------------------

TEST(PlaneTangentsFromPoint, TouchPointsMatchThalesCircle) {
    for (const auto& r : kvtest::PlaneRefRows("tangents_from_point")) {
        TPlaneStepWin w;
        // A row's inputs are the centre, a point on the circle and the outside point, as x, y
        // pairs. They become points 0, 1 and 2, so the touch points must come out as 3 and 4.
        w.Point(r.in[0], r.in[1]), w.Point(r.in[2], r.in[3]), w.Point(r.in[4], r.in[5]);
        const int16_t k = w.Circle(0, 1);
        // The first of the three trailing values is 2 and the new lines are expected in colour 3.
        // The common tangents below pass 4 and expect 5.
        ASSERT_EQ(w.Run(MakeStep(135, {0, 1, 2, k, 2, 0, 0})), 0) << r.name;
        const TFigureModel& f = w.Figure();
        const TVec2 A = f.points[0], C = f.points[2];
        // The radius and the tangent meet at a right angle, so the squared tangent length is d2 -
        // r2. For the unit circle at the origin and C at (2, 0), d2 is 4 and r2 is 1. The touch
        // points are (0.5, ±0.866) and the squared length is 1.5² + 0.75 = 3.
        const Real d2 = Dot(C - A, C - A), r2 = Dot(f.points[1] - A, f.points[1] - A);
        for (int i = 0; i < 2; ++i) {
            const TVec2 T = f.points[3 + i];
            // Rounding errors grow with the size of the coordinates, so the tolerance grows with
            // the distance of C from the centre.
            const Real tol = 1e-15L * (1 + Dist(C, A));
            EXPECT_NEAR(T.x, r.out[2 * i], tol) << r.name << " touch " << i;
            EXPECT_NEAR(T.y, r.out[2 * i + 1], tol) << r.name << " touch " << i;
            EXPECT_NEAR(Dot(C - T, C - T), d2 - r2, 1e-14L * d2) << r.name;
            EXPECT_NEAR(Dot(T - A, T - C), 0, 1e-14L * d2) << r.name;
            // Listed on the circle, joined to C by a segment in the step's style.
            EXPECT_EQ(f.circles[k].points[1 + i], 3 + i);
            // The figure had no lines before the step, so line i is the one that goes to touch
            // point 3 + i.
            const TSegmentRec& s = f.segments[i];
            EXPECT_EQ(s.points[0], 2);
            EXPECT_EQ(s.points[1], 3 + i);
            EXPECT_FALSE(s.extendedFirst || s.extendedLast);
            EXPECT_EQ(s.pen.colour, 3);
        }
    }
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 0), w.Point(2, 0);
    std::string text;
    ASSERT_EQ(w.Run(MakeStep(135, {0, 1, 2, w.Circle(0, 1), 0, 0, 0}), &text), 0);
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // text after it open. The second touch point, E, is named before the first, D.
    EXPECT_EQ(text.rfind("CE, CD tangente à circunferência AB (cor ", 0), 0u) << text;
}

TEST(PlaneTangentsFromPoint, HyperbolicTouchPointsMatchTheRightTriangle) {
    for (const TangentModel& g : TangentModels) {
        for (const auto& r : kvtest::PlaneRefRows(g.halfPlane ? "hyp_tangents_half" : "hyp_tangents_disk")) {
            TPlaneStepWin w(true, g.halfPlane);
            w.Point(r.in[0], r.in[1]), w.Point(r.in[2], r.in[3]), w.Point(r.in[4], r.in[5]);
            const int16_t k = w.Circle(0, 1);
            ASSERT_EQ(w.Run(MakeStep(135, {0, 1, 2, k})), 0) << g.name << " " << r.name;
            const TFigureModel& f = w.Figure();
            // Either order: the reference takes the turn from AC, the kernel its own.
            const TVec2 T0 = f.points[3], T1 = f.points[4];
            const TVec2 R0{r.out[0], r.out[1]}, R1{r.out[2], r.out[3]};
            // One flag decides both pairings. Two kernel points that fell on the same reference
            // point would therefore fail one of the two comparisons.
            const bool swapped = Dist(T0, R0) > Dist(T0, R1);
            EXPECT_LT(Dist(T0, swapped ? R1 : R0), 1e-13L) << g.name << " " << r.name;
            EXPECT_LT(Dist(T1, swapped ? R0 : R1), 1e-13L) << g.name << " " << r.name;
            // This is Pythagoras in the hyperbolic plane: with the right angle at T, cosh AC =
            // cosh AT * cosh TC. It holds for either touch point, so the order does not matter
            // here.
            for (const TVec2& T : {T0, T1})
                EXPECT_NEAR(CoshDistance(g.halfPlane, f.points[0], f.points[2]),
                            CoshDistance(g.halfPlane, f.points[0], T) *
                                CoshDistance(g.halfPlane, T, f.points[2]),
                            1e-12L);
            EXPECT_NE(f.segmentCurves[0].points[2].x, 0) << "the new lines carry their model curves";
        }
    }
}

TEST(PlaneTangentsFromPoint, FailuresReserveTwoPointsAndTwoLines) {
    struct Case {
        const char* name;
        TVec2 c;
        // The fill numbers are slots reserved before the run to bring a table to its limit. `code`
        // is the result the step must return.
        int fillPoints, fillLines;
        bool hide;
        int16_t code;
        int claimed = 2; // the table's last slot only, when full
    };
    // Three points and 7874 reserved slots leave room for one more point, hence the single claimed
    // slot in that row. In the row for the lines both line slots still count as claimed although
    // the step fails with 117.
    const Case cases[] = {{"point on the circle", {1, 0}, 0, 0, false, 6},
                          {"point inside", {0.2, 0.3}, 0, 0, false, 6},
                          {"circle not shown", {3, 0}, 0, 0, true, 2},
                          {"no room for the points", {3, 0}, 7876 - 2, 0, false, 116, 1},
                          {"no room for the lines", {3, 0}, 0, 8999, false, 117}};
    for (bool hyperbolic : {false, true}) {
        for (const Case& c : cases) {
            TPlaneStepWin w(hyperbolic);
            // The disk model lies inside the unit circle, so an outside point at x = 3 has to be
            // scaled to 0.75. Circle and point shrink together about the origin, which keeps the
            // point on, inside or outside the circle as in the plane case.
            const Real s = hyperbolic ? 0.25L : 1;
            w.Point(0, 0), w.Point(s, 0), w.Point(s * c.c.x, s * c.c.y);
            const int16_t k = w.Circle(0, 1);
            TFigureModel& f = w.Figure();
            f.circles[k].shown = !c.hide;
            f.ReserveObjects(c.fillPoints, c.fillLines, 0, 0, 0);
            // Read after the filling, so that the reserved slots are not taken for slots the step
            // claimed.
            const TangentCounts before = TangentCountsOf(f);
            const std::string what = std::string(c.name) + (hyperbolic ? " (disk)" : "");
            EXPECT_EQ(w.Run(MakeStep(135, {0, 1, 2, k})), c.code) << what;
            ExpectTangentReserved(f, before, {c.claimed, 2}, what);
        }
    }
}

// --- tangent at a point ------------------------------------------------------------------------

TEST(PlaneTangentAtPoint, IsPerpendicularToTheRadius) {
    TPlaneStepWin w;
    w.Point(1, 1), w.Point(3, 2);
    const int16_t k = w.Circle(0, 1);
    std::string text;
    ASSERT_EQ(w.Run(MakeStep(136, {0, 1, k, 1, 0, 0}), &text), 0);
    const TFigureModel& f = w.Figure();
    // The radius from (1, 1) to (3, 2) is (2, 1). Turned by a quarter it is (-1, 2), and added to
    // B it gives (2, 4).
    EXPECT_NEAR(f.points[2].x, 2, 1e-18L);
    EXPECT_NEAR(f.points[2].y, 4, 1e-18L);
    const TSegmentRec& s = f.segments[0];
    EXPECT_EQ(s.points[0], 1);
    EXPECT_EQ(s.points[1], 2);
    // The tangent at a point runs on past both of its points, unlike the lines from an outside
    // point, which end at C and at the touch point.
    EXPECT_TRUE(s.extendedFirst && s.extendedLast);
    EXPECT_EQ(text.rfind("BC tangente à circunferência AB (cor ", 0), 0u) << text;

    for (const TangentModel& g : TangentModels) {
        TPlaneStepWin h(true, g.halfPlane);
        const TVec2 a = InModel(g.halfPlane, {0.1, -0.2}), b = InModel(g.halfPlane, {0.5, 0.3});
        h.Point(a.x, a.y), h.Point(b.x, b.y);
        ASSERT_EQ(h.Run(MakeStep(136, {0, 1, h.Circle(0, 1)})), 0) << g.name;
        const TFigureModel& hf = h.Figure();
        const TVec2 A = hf.points[0], B = hf.points[1], Q = hf.points[2];
        // The angle at B is right if cosh AQ equals cosh AB times cosh BQ, so Q lies on the
        // tangent at B.
        EXPECT_NEAR(CoshDistance(g.halfPlane, A, Q),
                    CoshDistance(g.halfPlane, A, B) * CoshDistance(g.halfPlane, B, Q), 1e-12L)
            << g.name;
    }
}

TEST(PlaneTangentAtPoint, APointNotListedOnTheCircleIsRefused) {
    TPlaneStepWin w;
    // Point 2 is at distance 1 from the centre, so it does lie on the circle by its coordinates.
    // It is refused with 6 because the circle's own list does not hold it: membership counts, not
    // position.
    w.Point(0, 0), w.Point(1, 0), w.Point(0, 1);
    const int16_t k = w.Circle(0, 1);
    TangentCounts before = TangentCountsOf(w.Figure());
    EXPECT_EQ(w.Run(MakeStep(136, {0, 2, k})), 6);
    ExpectTangentReserved(w.Figure(), before, {1, 1}, "not listed");
    // The refused step kept a point and a line slot, so the counts are read anew before the second
    // failure.
    before = TangentCountsOf(w.Figure());
    EXPECT_EQ(w.Run(MakeStep(136, {0, 9, k})), 2);
    ExpectTangentReserved(w.Figure(), before, {1, 1}, "undefined");
}

// --- common tangents ------------------------------------------------------------------------------

TEST(PlaneCommonTangents, TouchPointsMatchTheCentresOfSimilitude) {
    for (const auto& r : kvtest::PlaneRefRows("common_tangents")) {
        TPlaneStepWin w;
        for (int i = 0; i < 4; ++i)
            w.Point(r.in[2 * i], r.in[2 * i + 1]);
        const int16_t c1 = w.Circle(0, 1), c2 = w.Circle(2, 3);
        TStep step = MakeStep(137, {0, 1, c1, 2, 3, c2, 4, 0, 0});
        // Variant 0 asks for the outer tangents and 1 for the inner ones; the last input of the
        // row says which.
        step.variant = r.in[8] != 0;
        ASSERT_EQ(w.Run(step), 0) << r.name;
        const TFigureModel& f = w.Figure();
        // Creation order: T1 on circle 1, T2 on circle 2, their line; then the second pair.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(f.points[4 + i].x, r.out[2 * i], 1e-15L * 8) << r.name << " point " << i;
            EXPECT_NEAR(f.points[4 + i].y, r.out[2 * i + 1], 1e-15L * 8) << r.name << " point " << i;
        }
        // Pair k uses points 4 + 2k and 5 + 2k: 4 and 5 for the first line, 6 and 7 for the
        // second.
        for (int k = 0; k < 2; ++k) {
            const TSegmentRec& s = f.segments[k];
            EXPECT_EQ(s.points[0], 4 + 2 * k);
            EXPECT_EQ(s.points[1], 5 + 2 * k);
            EXPECT_EQ(s.pen.colour, 5);
            // Right angles at both touch points.
            const TVec2 T1 = f.points[4 + 2 * k], T2 = f.points[5 + 2 * k];
            EXPECT_NEAR(Dot(T2 - T1, T1 - f.points[0]), 0, 1e-14L) << r.name;
            EXPECT_NEAR(Dot(T2 - T1, T2 - f.points[2]), 0, 1e-14L) << r.name;
        }
        // Each circle lists its own point and then its two touch points: 4 and 6 on the first, 5
        // and 7 on the second.
        EXPECT_EQ(f.circles[c1].count, 3);
        EXPECT_EQ(f.circles[c1].points[1], 4);
        EXPECT_EQ(f.circles[c2].points[2], 7);
    }
}

TEST(PlaneCommonTangents, EqualCirclesGiveParallelsAndTouchingOnesNoInnerTangents) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 0), w.Point(3, 1), w.Point(4, 1);
    const int16_t c1 = w.Circle(0, 1), c2 = w.Circle(2, 3);
    ASSERT_EQ(w.Run(MakeStep(137, {0, 1, c1, 2, 3, c2})), 0);
    const TFigureModel& f = w.Figure();
    // Both radii are 1, so the outer centre of similitude has gone to infinity and the tangents
    // run parallel to the line of centres. A zero cross product shows that without needing the
    // touch points themselves.
    const TVec2 centres = f.points[2] - f.points[0];
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(Cross(f.points[5 + 2 * k] - f.points[4 + 2 * k], centres), 0, 1e-15L);

    // Circles touching from outside: 10 for the inner tangents, outer ones exist.
    TPlaneStepWin t;
    // The radii are 1 and 2 and the centres are 3 apart, so the circles meet at (1, 0), where both
    // defining points lie. The two inner tangents fall together there and have no length between
    // their touch points.
    t.Point(0, 0), t.Point(1, 0), t.Point(3, 0), t.Point(1, 0);
    const int16_t t1 = t.Circle(0, 1), t2 = t.Circle(2, 3);
    TStep inner = MakeStep(137, {0, 1, t1, 2, 3, t2});
    inner.variant = 1;
    const TangentCounts before = TangentCountsOf(t.Figure());
    EXPECT_EQ(t.Run(inner), 10);
    ExpectTangentReserved(t.Figure(), before, {4, 2}, "touching, inner");
    // The failed run kept its slots; this one on the same circles must still succeed after them.
    EXPECT_EQ(t.Run(MakeStep(137, {0, 1, t1, 2, 3, t2})), 0);
    // Nested circles have neither.
    TPlaneStepWin n;
    // The small circle has radius 0.5 and its centre is 0.5 from the large one's, so it reaches
    // only 1 out of 3.
    n.Point(0, 0), n.Point(3, 0), n.Point(0.5, 0), n.Point(1, 0);
    EXPECT_EQ(n.Run(MakeStep(137, {0, 1, n.Circle(0, 1), 2, 3, n.Circle(2, 3)})), 10);
}

TEST(PlaneCommonTangents, HyperbolicTangentsMeetBothRadiiAtRightAngles) {
    for (const TangentModel& g : TangentModels) {
        for (uint8_t inner : {0, 1}) {
            TPlaneStepWin w(true, g.halfPlane);
            const TVec2 pts[] = {{-0.5, 0.1}, {-0.3, 0.1}, {0.4, -0.2}, {0.4, 0.05}};
            for (TVec2 p : pts) {
                p = InModel(g.halfPlane, p);
                w.Point(p.x, p.y);
            }
            // A braced list is evaluated from left to right, so the circle around point 0 is
            // created before the one around point 2.
            TStep step = MakeStep(137, {0, 1, w.Circle(0, 1), 2, 3, w.Circle(2, 3)});
            step.variant = inner;
            ASSERT_EQ(w.Run(step), 0) << g.name << " inner " << int(inner);
            const TFigureModel& f = w.Figure();
            for (int k = 0; k < 2; ++k) {
                const TVec2 T1 = f.points[4 + 2 * k], T2 = f.points[5 + 2 * k];
                const TVec2 A = f.points[0], D = f.points[2];
                // Equal distances put each touch point on its circle. The cosh products below then
                // show the right angle there, and the two together make the line a tangent.
                EXPECT_NEAR(Distance(g.halfPlane, A, T1), Distance(g.halfPlane, A, f.points[1]), 1e-12L);
                EXPECT_NEAR(Distance(g.halfPlane, D, T2), Distance(g.halfPlane, D, f.points[3]), 1e-12L);
                EXPECT_NEAR(CoshDistance(g.halfPlane, A, T2),
                            CoshDistance(g.halfPlane, A, T1) * CoshDistance(g.halfPlane, T1, T2), 1e-11L)
                    << g.name << " inner " << int(inner) << " tangent " << k;
                EXPECT_NEAR(CoshDistance(g.halfPlane, D, T1),
                            CoshDistance(g.halfPlane, D, T2) * CoshDistance(g.halfPlane, T2, T1), 1e-11L)
                    << g.name << " inner " << int(inner) << " tangent " << k;
            }
        }
    }
}

// The model curves of the tangent lines used to be computed only without a
// description: a listing replays into fresh tables and left the curves of the replay
// before it, which no longer ran through the touch points after a drag.
TEST(PlaneCommonTangents, AListingRecomputesTheModelCurves) {
    TPlaneStepWin w(true);
    w.Point(-0.5, 0.1), w.Point(-0.3, 0.1), w.Point(0.4, -0.2), w.Point(0.4, 0.05);
    ASSERT_EQ(w.Run(MakeStep(137, {0, 1, w.Circle(0, 1), 2, 3, w.Circle(2, 3)})), 0);
    TFigureModel& f = w.Figure();
    // The centre and the point of the first circle both move by (0.05, 0.2), as a drag would leave
    // them, while the touch points and curves are still those of the old place.
    f.points[0] = TVec2(-0.45, 0.3);
    f.points[1] = TVec2(-0.25, 0.3);
    // Negative numbers give back the four points and two lines of the step, so that running it
    // again fills the same slots.
    f.ReserveObjects(-4, -2, 0, 0, 0);
    // Only the circles' own points stay listed, as before the step first ran.
    f.circles[0].count = f.circles[1].count = 1;
    std::string text;
    ASSERT_EQ(w.ExecuteStepOf(w.History().Steps()[0], &text), 0);
    // ExecuteStepOf hands back text in code page 1252, while the expected words are written in
    // UTF-8.
    text = Cp1252ToUtf8(text);
    EXPECT_NE(text.find("tangente à circunferência círculo AB e tangente à circunferência CD"),
              std::string::npos)
        << text;
    for (int k = 0; k < 2; ++k) {
        TGeodesic g;
        // The geodesic is computed afresh through the touch points as they are now. A curve left
        // from before the move would have another centre.
        ASSERT_EQ(HypGeodesic(f.hypModel, f.points[4 + 2 * k], f.points[5 + 2 * k], g), 0);
        EXPECT_NEAR(f.segmentCurves[k].points[2].x, g.centre.x, 1e-15L) << k;
        EXPECT_NEAR(f.segmentCurves[k].points[2].y, g.centre.y, 1e-15L) << k;
    }
}

// --- deleting points -------------------------------------------------------------------------------

TEST(PlaneDeletePoint, RecordsKeepWhatTheyCannotDoWithout) {
    TPlaneStepWin w;
    for (int i = 0; i < 5; ++i)
        w.Point(i, 0);
    TFigureModel& f = w.Figure();
    const int16_t two = w.Line(0, 1);
    const int16_t three = w.Line(2, 4);
    // The line now lists 2, 3, 4, one more than the two points a line needs.
    f.segments[three].InsertPoint(3, 1);
    const int16_t lonely = w.Circle(3, 4);
    const int16_t pair = w.Circle(1, 2);
    f.circles[pair].AddPoint(4);
    std::string text;
    // 1, 3 and 4 are deleted; the -1 ends the list, so the 2 behind it is not reached.
    ASSERT_EQ(w.Run(MakeStep(141, {1, 3, 4, -1, 2}, "B D E"), &text), 0);
    for (int16_t p : {1, 3, 4})
        EXPECT_FALSE(f.defined[p]) << p;
    EXPECT_TRUE(f.defined[2]) << "the list ends at the first negative reference";
    EXPECT_EQ(f.segments[two].count, 2);         // its two points stay
    EXPECT_EQ(f.segments[three].IndexOf(3), -1); // one of three goes
    // Point 3 could go, but then 4 is one of the last two and stays listed although it is no
    // longer defined.
    EXPECT_EQ(f.segments[three].count, 2);
    EXPECT_EQ(f.circles[lonely].IndexOf(4), 1); // its only point stays
    EXPECT_EQ(f.circles[pair].IndexOf(4), -1);
    EXPECT_EQ(f.circles[pair].count, 1);
    // The labels are free again; the points keep their display records.
    EXPECT_EQ(f.PointOfLabel(1), -1);
    EXPECT_EQ(f.LabelCodeOf(1), 1);
    EXPECT_EQ(f.FreeLabelCode(), 1);
    // The new point takes slot 5 and not the freed slot 1, so the indices in other records keep
    // their meaning. Its label is code 1, the lowest of those set free.
    w.Point(9, 9);
    EXPECT_EQ(f.PointOfLabel(1), 5);
    EXPECT_EQ(text, "apagar ponto: B D E");
}

TEST(PlaneDeletePoint, IndicesOutsideTheTableAreSkipped) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 0);
    // Both large indices lie far past the last point. Unlike a negative one they do not end the
    // list: point 1, standing between them, is still deleted.
    ASSERT_EQ(w.Run(MakeStep(141, {9000, 1, 7000})), 0);
    EXPECT_TRUE(w.Figure().defined[0]);
    EXPECT_FALSE(w.Figure().defined[1]);
}

// --- translation -------------------------------------------------------------------------------------

TEST(PlaneTranslate, EuclideanImagesMoveByTheFactorTimesTheVector) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 2), w.Point(3, 1), w.Point(-1, 4);
    TFigureModel& f = w.Figure();
    w.Line(2, 3);
    w.Circle(2, 3);
    std::string text;
    // Each pair is a position in the step and its value. Points 0 and 1 give the vector (1, 2),
    // the first text is the factor and the second names the points to move. Twice the vector is
    // (2, 4), so C goes from (3, 1) to (5, 5).
    ASSERT_EQ(w.Run(MakeStep(145, {{0, 0}, {1, 1}, {39, 1}}, "2", "C D"), &text), 0);
    ASSERT_EQ(f.LastPoint(), 5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(f.points[4 + i].x, f.points[2 + i].x + 2, 1e-18L);
        EXPECT_NEAR(f.points[4 + i].y, f.points[2 + i].y + 4, 1e-18L);
    }
    // The line and the circle hang on the two selected points, so each gets an image as well. The
    // step also records the last index of every table.
    EXPECT_EQ(f.LastSegment(), 1);
    EXPECT_EQ(f.LastCircle(), 1);
    const TStep& s = w.History().Steps()[0];
    EXPECT_EQ(s.lastPoint, 5);
    EXPECT_EQ(s.lastSegment, 1);
    EXPECT_EQ(s.lastCircle, 1);
    EXPECT_EQ(text, "C'D' = transladar  C D (2)*AB");
}

TEST(PlaneTranslate, AZeroFactorPutsImagesOnTheirSources) {
    for (int16_t reuse : {1, -1}) {
        TPlaneStepWin w;
        w.Point(0, 0), w.Point(1, 2), w.Point(3, 1), w.Point(-1, 4);
        w.Line(2, 3);
        const TFigureModel& f = w.Figure();
        // With 1 in position 39 the images are new points even where they coincide with their
        // sources. With -1 the sources are marked as images and no point is added.
        ASSERT_EQ(w.Run(MakeStep(145, {{0, 0}, {1, 1}, {39, reuse}}, "0", "C D")), 0) << reuse;
        if (reuse < 0) {
            EXPECT_EQ(f.LastPoint(), 3) << "the sources are their own images";
            EXPECT_TRUE(f.imageFlags[2] && f.imageFlags[3]);
        } else {
            ASSERT_EQ(f.LastPoint(), 5);
            EXPECT_EQ(f.points[4].x, f.points[2].x);
            EXPECT_EQ(f.points[5].y, f.points[3].y);
        }
    }
}

TEST(PlaneTranslate, TheHyperbolicTranslationCarriesAToB) {
    for (const TangentModel& g : TangentModels) {
        TPlaneStepWin w(true, g.halfPlane);
        const TVec2 pts[] = {{-0.3, 0.1}, {0.2, 0.4}, {0.1, -0.5}};
        for (TVec2 p : pts) {
            p = InModel(g.halfPlane, p);
            w.Point(p.x, p.y);
        }
        std::string text;
        ASSERT_EQ(w.Run(MakeStep(145, {{0, 0}, {1, 1}, {39, 1}}, "5", "A C"), &text), 0) << g.name;
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastPoint(), 4);
        // A lands on B although the factor is 5: in the hyperbolic plane the motion is fixed by A
        // and B alone, and the description leaves the factor out.
        EXPECT_LT(Dist(f.points[3], f.points[1]), 1e-14L) << g.name;
        // A motion: the distance between the images is that between the sources.
        EXPECT_NEAR(Distance(g.halfPlane, f.points[3], f.points[4]),
                    Distance(g.halfPlane, f.points[0], f.points[2]), 1e-12L)
            << g.name;
        EXPECT_EQ(text, "A'C' = transladar  A C; eixo AB");
    }
}

TEST(PlaneTranslate, FailuresAndAReplayThatFailsKeepLaterIndices) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 2), w.Point(3, 1);
    // Point 9 does not exist, which gives 2; the factor "1+" in the next run is not a complete
    // expression and gives 1.
    EXPECT_EQ(w.Run(MakeStep(145, {{0, 0}, {1, 9}}, "1", "C")), 2);
    EXPECT_EQ(w.Run(MakeStep(145, {{0, 0}, {1, 1}}, "1+", "C")), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 2) << "a first execution that fails makes nothing";

    // A triangle from typed sides, then its translation, then the repetition by the
    // saved selection: replayed with a broken factor the translation keeps its slots.
    TPlaneStepWin r;
    TStep tri(53);
    tri.SetTexts("3", "4", "5");
    tri.SetStyle(3, TPenAttr{0, 1, 0});
    ASSERT_EQ(r.Run(tri), 0);
    ASSERT_EQ(r.Run(MakeStep(145, {{0, 0}, {1, 1}, {39, 1}}, "1", "A B C")), 0);
    // The selection is empty and the variant is 1, so the step moves the images of the step before
    // it. Points 0 to 2 are the triangle, 3 to 5 its images and 6 to 8 theirs.
    TStep again = MakeStep(145, {{0, 0}, {1, 1}, {39, 1}}, "1", "");
    again.variant = 1;
    ASSERT_EQ(r.Run(again), 0);
    const TFigureModel& f = r.Figure();
    ASSERT_EQ(f.LastPoint(), 8);
    EXPECT_NE(r.Listing().find("transladar suas imagens (1)*AB"), std::string::npos) << r.Listing();
    // The factor is broken in the history itself, so the failure appears only when the steps are
    // replayed.
    r.History().Steps()[1].SetTexts("(", "A B C", "");
    r.Replay();
    // The failed translation still holds slots 3 to 5, undefined. Without them the last step's
    // points would slide down from 6 to 8 and no longer fit the indices recorded in the history.
    EXPECT_EQ(f.LastPoint(), 8);
    EXPECT_EQ(f.LastSegment(), r.History().Steps()[2].lastSegment);
    EXPECT_FALSE(f.defined[4]);
}
