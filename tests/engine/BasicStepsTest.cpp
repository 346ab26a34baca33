// The basic step executors on the Euclidean placement hooks: known values,
// reservations on failure, the circle of Apollonius, chains of circles in the plane
// and in the hyperbolic plane (against tools/ref_chains.py), deletions and pens.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StepMix.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/ModelStepText.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// Measures the stored coordinates with the Euclidean formula, even in a hyperbolic figure, where
// they are only model coordinates; HypDist serves for lengths there.
Real Dist(const TFigureModel& m, int a, int b) {
    TVec2 p = m.points[a], q = m.points[b];
    return Vec2Distance(&p, &q);
}

// The angle at vertex v of the triangle (a, v, b).
Real AngleAt(const TFigureModel& m, int a, int v, int b) {
    // The cosine is the dot product over the product of the two arm lengths, so in the triangle 3,
    // 4, 5 the arms at B give a dot product of 0 and the angle pi/2. The result lies in 0 to pi
    // and carries no turning sense. Both arms need a length, since a vertex that coincides with a
    // or b makes this 0/0.
    TVec2 p = m.points[a] - m.points[v], q = m.points[b] - m.points[v];
    return acosl(Vec2Dot(&p, &q) / sqrtl(Vec2Dot(&p, &p) * Vec2Dot(&q, &q)));
}

// Placement hooks that note reference 20 when the SSS placement is asked for.
class TNotingHooks : public TPlaneHooks {
public:
    // The reference is read before the base placement runs. It has to be caught here, because the
    // step holds -1 in it again once the executor has returned.
    int16_t PlaceTriangleSSS(TExecContext& ctx) override {
        kind = ctx.step.refs[20];
        return TPlaneHooks::PlaceTriangleSSS(ctx);
    }
    // Matches no expected kind, so a step that never reaches the SSS placement fails the
    // comparison.
    int16_t kind = -99;
};

// The table text is turned from code page 1252 into UTF-8, the same conversion Describe applies,
// so the two can be compared byte for byte.
std::string Colour(int n) {
    return Cp1252ToUtf8(std::string(ExecStrings().Get(StringColourNameFirst + n)));
}

// A plane figure with the triangle ABC of sides 3, 4, 5 (AB = 3, BC = 4, CA = 5).
struct BasicSteps : ::testing::Test {
    // The model reference below is bound to a member of the rig, so the rig has to be declared
    // first.
    TEngineRig rig;
    TFigureModel& m = rig.model;

    // Goes through Command, not Run, because the replay test edits this step as history[0]. The
    // triangle takes points 0 to 2 (A, B, C) and segments 0 to 2 (AB, BC, CA), so the first point
    // or segment a test adds has index 3. A failure here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0); }
    // Describing a step also executes it: the figure gains or changes objects just as with Run.
    // The step is a copy, so whatever the executor writes into its fields is lost to the caller.
    std::string Describe(TStep step) {
        std::string out;
        out.reserve(2048);
        rig.Run(step, &out);
        return Cp1252ToUtf8(out);
    }
};

TEST_F(BasicSteps, SidesThreeFourFiveHaveTheRightAngleOppositeFive) {
    EXPECT_NEAR(Dist(m, 0, 1), 3, 1e-15);
    EXPECT_NEAR(Dist(m, 1, 2), 4, 1e-15);
    EXPECT_NEAR(Dist(m, 2, 0), 5, 1e-15);
    EXPECT_NEAR(AngleAt(m, 0, 1, 2), Pi80 / 2, 1e-15); // B faces the side CA of length 5
    EXPECT_EQ(m.LastSegment(), 2);
    // The first and the last vertex carry the same group number, and it is above 0.
    EXPECT_EQ(m.defs[0].group, m.defs[2].group);
    EXPECT_GT(m.defs[0].group, 0);
}

TEST_F(BasicSteps, ReplaysKeepAMovedTriangleInItsPlaceAndTurn) {
    // Move the triangle as a drag would: turned about the origin, then shifted.
    const TVec2 shift(2, -1);
    for (int i = 0; i < 3; ++i) {
        Vec2Rotate(&m.points[i], 0.7L);
        m.points[i] = m.points[i] + shift;
    }
    // A copy taken before the replay, which writes the same point slots again.
    const TVec2 moved[3] = {m.points[0], m.points[1], m.points[2]};
    rig.Replay();
    for (int i = 0; i < 3; ++i) {
        // Compared exactly, not within a tolerance: with unchanged texts a replay may not shift a
        // point even by a rounding error.
        EXPECT_EQ(m.points[i].x, moved[i].x);
        EXPECT_EQ(m.points[i].y, moved[i].y);
    }
    // New sides: A stays, B stays on the ray from A, the turn of ABC is kept.
    rig.history[0].SetTexts("6", "8", "10");
    rig.Replay();
    EXPECT_EQ(m.points[0].x, moved[0].x);
    EXPECT_NEAR(Dist(m, 0, 1), 6, 1e-15);
    EXPECT_NEAR(Dist(m, 1, 2), 8, 1e-15);
    EXPECT_NEAR(AngleAt(m, 0, 1, 2), Pi80 / 2, 1e-15);
    // Three checks fix the new triangle's position. The cross product near 0 puts the new B on the
    // line of the old AB, the positive dot product puts it on the same side of A, and the positive
    // product of the two cross products keeps the turn. The crosses are twice the areas, 48 and 12
    // in size, and must agree in sign.
    EXPECT_NEAR(Vec2Cross(m.points[1] - m.points[0], moved[1] - moved[0]), 0, 1e-14);
    const TVec2 ab = m.points[1] - m.points[0], was = moved[1] - moved[0];
    EXPECT_GT(Vec2Dot(&ab, &was), 0);
    EXPECT_GT(Vec2Cross(m.points[1] - m.points[0], m.points[2] - m.points[0]) *
                  Vec2Cross(moved[1] - moved[0], moved[2] - moved[0]),
              0);
}

// The first text is the hypotenuse and the third a leg; the middle one stays empty because that
// leg is computed, sqrt(25 - 9) = 4, and left in reals[1]. The right angle falls at the last of
// the three points, so the hypotenuse joins the first two.
TEST_F(BasicSteps, HypotenuseFiveAndLegThreeGiveTheLegFour) {
    TStep step = TextStep(67, {-1, -1, -1, 0, 0, -1}, "5", "", "3");
    ASSERT_EQ(rig.Run(step), 0);
    EXPECT_NEAR(static_cast<double>(step.reals[1]), 4.0, 1e-15);
    const int a = m.LastPoint() - 2, b = a + 1, c = a + 2;
    EXPECT_NEAR(Dist(m, b, c), 4, 1e-15);
    EXPECT_NEAR(Dist(m, a, b), 5, 1e-15);
    EXPECT_NEAR(AngleAt(m, a, c, b), Pi80 / 2, 1e-15);
}

TEST_F(BasicSteps, AngleSideAngleAndSideAngleSide) {
    // The first angle belongs to the third point and the second angle to the second point, with
    // the side of length 2 between them. The angle left for the first point is 180 - 30 - 60 = 90
    // degrees.
    TStep ala = TextStep(51, {-1, -1, -1, 0, 0, -1}, "30", "2", "60");
    ASSERT_EQ(rig.Run(ala), 0);
    int a = m.LastPoint() - 2;
    EXPECT_NEAR(Dist(m, a + 1, a + 2), 2, 1e-15);              // the side between the angles
    EXPECT_NEAR(AngleAt(m, a + 1, a + 2, a), Pi80 / 6, 1e-15); // alpha at C
    EXPECT_NEAR(AngleAt(m, a + 2, a + 1, a), Pi80 / 3, 1e-15); // beta at B
    TStep lal = TextStep(52, {-1, -1, -1, 0, 0, -1}, "2", "60", "2");
    ASSERT_EQ(rig.Run(lal), 0);
    // The second triangle has its own three points, so the base index is taken again. Two sides of
    // 2 enclosing 60 degrees make it equilateral, which is why one loop can expect 2 for each
    // side.
    a = m.LastPoint() - 2;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(Dist(m, a + k, a + (k + 1) % 3), 2, 1e-15);
}

struct DegenerateCase {
    const char* name;
    int16_t type;
    const char *t1, *t2, *t3;
    int16_t kind;    // reference 20 at the placement
    Real ab, bc, ca; // the sides of the points on one line
};

TEST(BasicStepsDegenerate, LineTrianglesSetReferenceTwentyAndArePlaced) {
    // The kind tells which vertex lies between the other two: 16 for C, 17 for A and 18 for B.
    // With sides 3, 4, 7 the side CA equals AB + BC, so B is in the middle and the kind is 18. For
    // the angle 0 the third side is the difference, |3 - 5| = 2; for 180 it is the sum, 3 + 4 = 7.
    const DegenerateCase cases[] = {
        {"LLL 3 4 7", 53, "3", "4", "7", 18, 3, 4, 7},
        {"LLL 7 3 4", 53, "7", "3", "4", 16, 7, 3, 4},
        {"LLL 3 7 4", 53, "3", "7", "4", 17, 3, 7, 4},
        {"LAL angle 0, c > a", 52, "3", "0", "5", 18, 3, 2, 5},
        {"LAL angle 0, c < a", 52, "5", "0", "3", 16, 5, 2, 3},
        {"LAL angle 180", 52, "3", "180", "4", 17, 3, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEngineRig rig;
        TNotingHooks hooks;
        TStep step = TextStep(c.type, {-1, -1, -1, 0, 0, -1}, c.t1, c.t2, c.t3);
        // The environment is put together by hand so that the noting hooks take the place of the
        // rig's own; evaluator and random source still come from the rig.
        TExecEnvironment env{rig.evaluator, rig.random, hooks, hooks};
        TExecContext ctx{rig.model, step, true, env};
        ASSERT_EQ(rig.table.Execute(step.type, ctx, nullptr), 0);
        EXPECT_EQ(hooks.kind, c.kind);
        // The mark is there only during the placement; the finished step must hold -1 again.
        EXPECT_EQ(step.refs[20], -1);
        const TFigureModel& m = rig.model;
        ASSERT_EQ(m.LastPoint(), 2);
        EXPECT_NEAR(Dist(m, 0, 1), c.ab, 1e-15);
        EXPECT_NEAR(Dist(m, 1, 2), c.bc, 1e-15);
        EXPECT_NEAR(Dist(m, 2, 0), c.ca, 1e-15);
        // The cross product is twice the area of the triangle, so 0 means that the three points
        // lie on one line.
        EXPECT_NEAR(Vec2Cross(m.points[1] - m.points[0], m.points[2] - m.points[0]), 0, 1e-14);
    }
}

// --- failures reserve exactly their objects ---------------------------------------------

struct FailureCase {
    const char* name;
    TStep step;
    int16_t code;
    // Slots the step has to claim although it fails, so that the objects of later steps keep their
    // indices. A triangle counts 3 points and 3 segments, a quadrilateral 4 and 4, a point on an
    // object 1 point.
    int points, segments, circles;
};

TEST_F(BasicSteps, FailuresReserveExactlyTheirObjects) {
    TStep hiddenLine(112, {1, 7});
    TStep pens(160, {37, 1, 0, 1});
    TStep negativePens(160, {-1, 1, 0, 1});
    TStep paletteless(160, {1, 25, 0, 1, 0});
    TStep styleless(160, {1, 2, 6, 1, 0});
    TStep ring(169, {3, 1, 10, 4, 0, 0, 0});
    ring.SetTexts("x+", "", "");
    // The references hold the number of outer circles, the kind, the stored point count and the
    // stored circle count. An open chain of 3 has 3 * 3 = 9 points and 3 + 1 = 4 circles, so the 8
    // given here is wrong; the step must still claim the true 9 and 4.
    TStep chainCounts(169, {3, 0, 8, 4, 0, 0, 0});
    chainCounts.SetTexts("1", "0.5", "");
    TStep onHypercycle(207, {0});
    TStep onHorocycle(209, {0});
    // Codes recur by cause: 1 for a text that gives no number, 2 for a reference to an undefined
    // object, 14 for a length or ratio of 0. Lengths that cannot close give 6, as in 3 + 4 < 8,
    // while angles that leave no figure, as in 90 + 90, give 17. A chain refused for its count or
    // kind claims nothing at all.
    const FailureCase cases[] = {
        {"LLL 3 4 8", TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "8"), 6, 3, 3, 0},
        {"ALA 90 + 90", TextStep(51, {-1, -1, -1, 0, 0, -1}, "90", "1", "90"), 17, 3, 3, 0},
        {"LLL unreadable", TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4+", "5"), 1, 3, 3, 0},
        {"LLL of a point", TextStep(53, {-1, -1, -1, 0, 0, -1}, "A", "4", "5"), 1, 3, 3, 0},
        {"LLL zero side", TextStep(53, {-1, -1, -1, 0, 0, -1}, "0", "4", "5"), 14, 3, 3, 0},
        {"HC leg too long", TextStep(67, {-1, -1, -1, 0, 0, -1}, "3", "", "5"), 6, 3, 3, 0},
        {"AAA in the plane", TextStep(50, {-1, -1, -1, 0, 0, -1}, "60", "60", "60"), 6, 3, 3, 0},
        {"quadrilateral 180", TextStep(56, {-1, -1, -1, 0, 0, -1}, "1", "180", "1"), 17, 4, 4, 0},
        {"quadrilateral side 0", TextStep(58, {-1, -1, -1, 0, 0, -1}, "1", "60", "0"), 14, 4, 4, 0},
        {"circle, centre undefined", TStep(91, {40, 1, -1, 0, 0, 0}), 2, 0, 0, 1},
        {"point on segment, bad text", TextStep(101, {0, 1, 0}, "1/"), 1, 1, 0, 0},
        {"point on segment, no segment", TextStep(101, {0, 1, 9}, "0.5"), 2, 1, 0, 0},
        {"point on circle, undefined", TextStep(102, {50, 1, 0}, "30"), 2, 1, 0, 0},
        {"segment, undefined", TStep(111, {0, 77, 0, 0, 0}), 2, 0, 1, 0},
        {"retract, hidden line", hiddenLine, 105, 0, 0, 0},
        {"Apollonius, undefined", TextStep(129, {0, 99, 0, 0, 0}, "2"), 2, 3, 0, 1},
        {"Apollonius, bad ratio", TextStep(129, {0, 1, 0, 0, 0}, "2*"), 1, 3, 0, 1},
        {"Apollonius, ratio 0", TextStep(129, {0, 1, 0, 0, 0}, "0"), 14, 3, 0, 1},
        {"movable on segment, no segment", TStep(201, {0, 1, 5}), 2, 1, 0, 0},
        {"movable on circle, no circle", TStep(202, {0, 1, 0}), 2, 1, 0, 0},
        {"point on hypercycle in the plane", onHypercycle, 2, 1, 0, 0},
        {"point on horocycle in the plane", onHorocycle, 2, 1, 0, 0},
        {"pens, 37 objects", pens, 6, 0, 0, 0},
        {"pens, negative count", negativePens, 6, 0, 0, 0},
        {"pens, colour outside the palette", paletteless, 6, 0, 0, 0},
        {"pens, line style 6", styleless, 6, 0, 0, 0},
        {"ring, bad text", ring, 8, 10, 0, 4}, // the evaluator's own code
        {"chain, stored counts wrong", chainCounts, 6, 9, 0, 4},
        {"open chain of 0", TStep(169, {0, 0, 0, 1, 0, 0, 0}), 17, 0, 0, 0},
        {"ring of 2", TStep(169, {2, 1, 7, 3, 0, 0, 0}), 17, 0, 0, 0},
        {"chain of 51", TStep(169, {51, 0, 153, 52, 0, 0, 0}), 17, 0, 0, 0},
        {"chain of kind 3", TStep(169, {5, 3, 16, 6, 0, 0, 0}), 17, 0, 0, 0},
    };
    // A hidden line for the retract case.
    m.segments[1].shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int p = m.LastPoint(), s = m.LastSegment(), k = m.LastCircle();
        // Run gets a copy, since executors write into the step and the table of cases is constant.
        TStep step = c.step;
        EXPECT_EQ(rig.Run(step), c.code);
        EXPECT_EQ(m.LastPoint() - p, c.points);
        EXPECT_EQ(m.LastSegment() - s, c.segments);
        EXPECT_EQ(m.LastCircle() - k, c.circles);
        // The claimed slots must exist but stay undefined or hidden, so that nothing of the failed
        // step shows in the figure.
        for (int i = p + 1; i <= m.LastPoint(); ++i)
            EXPECT_FALSE(m.defined[i]);
        for (int i = s + 1; i <= m.LastSegment(); ++i)
            EXPECT_FALSE(m.segments[i].shown);
        for (int i = k + 1; i <= m.LastCircle(); ++i)
            EXPECT_FALSE(m.circles[i].shown);
        // Negative counts give the claimed slots back, so each case starts from the same figure.
        // Without this the triangle cases would push the segment count past 9, and the case that
        // refers to a missing segment 9 would find a slot there.
        m.ReserveObjects(p - m.LastPoint(), s - m.LastSegment(), k - m.LastCircle(), 0, 0);
    }
}

// The failed step occupies circle 0, so the next circle is number 1. That one has centre A and
// passes through B, hence the radius 3.
TEST_F(BasicSteps, AFailedCircleKeepsTheIndexOfTheNextOne) {
    TStep failed(91, {40, 1, -1, 0, 0, 0});
    EXPECT_EQ(rig.Run(failed), 2);
    TStep next(91, {0, 1, -1, 0, 0, 0});
    ASSERT_EQ(rig.Run(next), 0);
    EXPECT_EQ(m.LastCircle(), 1);
    EXPECT_EQ(m.circles[1].centre, 0);
    EXPECT_NEAR(m.circleSizes[1].radius, 3, 1e-15);
}

// --- points on objects ------------------------------------------------------------------

TEST_F(BasicSteps, PointsOnSegmentsFollowTheLineAndStopAtAFullLine) {
    // Segment 0 is AB; points at 0.75 then 0.25 are listed A, 0.25, 0.75, B.
    TStep p1 = TextStep(101, {0, 1, 0}, "3/4");
    TStep p2 = TextStep(101, {0, 1, 0}, "1/2-1/4");
    ASSERT_EQ(rig.Run(p1), 0);
    ASSERT_EQ(rig.Run(p2), 0);
    const TSegmentRec& ab = m.segments[0];
    // The list holds the two ends and the two new points in order along the segment, not in order
    // of creation: point 4 at 0.25 comes before point 3 at 0.75.
    ASSERT_EQ(ab.count, 4);
    EXPECT_EQ(ab.points[1], 4);
    EXPECT_EQ(ab.points[2], 3);
    TVec2 expected = m.points[0] + 0.75L * (m.points[1] - m.points[0]);
    EXPECT_EQ(m.points[3].x, expected.x);
    EXPECT_EQ(m.points[3].y, expected.y);
    EXPECT_EQ(m.defs[3].group, m.defs[0].group); // both ends share the triangle's group

    // Points at the same parameter are accepted again and again, so repeating 0.5 is enough to
    // fill the list.
    while (m.segments[0].count < MaxPointsOnSegment) {
        TStep more = TextStep(101, {0, 1, 0}, "0.5");
        ASSERT_EQ(rig.Run(more), 0);
    }
    const int last = m.LastPoint();
    TStep full = TextStep(101, {0, 1, 0}, "0.5");
    // The full segment refuses the point with code 9, yet the step still claims its slot and
    // leaves it undefined.
    EXPECT_EQ(rig.Run(full), 9);
    EXPECT_EQ(m.LastPoint(), last + 1);
    EXPECT_FALSE(m.defined[last + 1]);
}

TEST_F(BasicSteps, PointsOnCirclesTurnAboutTheCentreAndStopAtAFullCircle) {
    // Centre B, passing through A, so the radius is 3 and A is the first point in the circle's
    // list. The point turned by 90 degrees therefore comes second.
    TStep circle(91, {1, 0, -1, 0, 0, 0});
    ASSERT_EQ(rig.Run(circle), 0);
    TStep on = TextStep(102, {1, 0, 0}, "90");
    ASSERT_EQ(rig.Run(on), 0);
    const int p = m.LastPoint();
    EXPECT_NEAR(Dist(m, 1, p), 3, 1e-15);
    EXPECT_NEAR(AngleAt(m, 0, 1, p), Pi80 / 2, 1e-15);
    EXPECT_EQ(m.circles[0].points[1], p);
    while (m.circles[0].count < MaxPointsOnCircle) {
        TStep more = TextStep(102, {1, 0, 0}, "10");
        ASSERT_EQ(rig.Run(more), 0);
    }
    const int last = m.LastPoint();
    TStep full = TextStep(102, {1, 0, 0}, "10");
    // A full circle answers with 14, unlike a full segment, which answers with 9; the point slot
    // is claimed in both cases.
    EXPECT_EQ(rig.Run(full), 14);
    EXPECT_EQ(m.LastPoint(), last + 1);
}

TEST_F(BasicSteps, MovablePointsTakeTheParameterOfTheirSlot) {
    TStep circle(91, {1, 0, -1, 0, 0, 0});
    ASSERT_EQ(rig.Run(circle), 0);
    // The parameter is written into slot 3 before the point exists, because the step reads it from
    // the slot its new point will get. On AB, of length 3, the value 0.25 gives the distance 0.75
    // from A.
    m.defs[3].parameter = 0.25L;
    TStep onSegment(201, {0, 1, 0});
    ASSERT_EQ(rig.Run(onSegment), 0);
    EXPECT_NEAR(Dist(m, 0, 3), 0.75, 1e-15);
    EXPECT_EQ(m.defs[3].parent, 0);
    EXPECT_EQ(m.defs[3].polygon, 0);
    EXPECT_EQ(m.defs[3].spare, 1);
    m.defs[4].parameter = 0.25L; // a quarter of the full circle
    TStep onCircle(202, {1, 0, 0});
    ASSERT_EQ(rig.Run(onCircle), 0);
    EXPECT_NEAR(AngleAt(m, 0, 1, 4), Pi80 / 2, 1e-15);
    EXPECT_EQ(m.defs[4].secondParent, 0);
    // Describe runs the step once more and so makes point 5, named F. The cut is in bytes: the
    // accented letter takes two in UTF-8, so these seven characters are eight bytes long.
    EXPECT_EQ(Describe(TStep(202, {1, 0, 0})).substr(0, 8), "móvel F");
}

// --- the circle of Apollonius -----------------------------------------------------------

TEST_F(BasicSteps, ApolloniusCirclePointsKeepTheRatio) {
    // Ratios on both sides of 1 put the circle around one or the other base point. The value 1 is
    // left out, since equal distances give a line and not a circle.
    for (const char* ratio : {"2.5", "0.4", "1/3", "7"}) {
        SCOPED_TRACE(ratio);
        TStep step = TextStep(129, {0, 2, -1, 1, 0, 0}, ratio);
        ASSERT_EQ(rig.Run(step), 0);
        const Real k = step.reals[0] == 0 ? 0 : 0; // the ratio is not stored
        (void)k;
        Real ratioValue = 0;
        std::string text = ratio;
        // The text is read by the rig's evaluator because a ratio may be an expression such as
        // 1/3.
        rig.evaluator.EvalNumber(text, ratioValue);
        // The centre is the last of the three points, and the two before it lie on the circle. For
        // the ratio 2.5 and AC = 5 the line AC is cut at 5 * 2.5 / 3.5 = 3.571 and 5 * 2.5 / 1.5 =
        // 8.333 from A, which gives a centre at 5.952 and a radius of 2.381.
        const int c = m.LastPoint();
        const TCircleRec& circle = m.circles[m.LastCircle()];
        EXPECT_EQ(circle.centre, c);
        EXPECT_EQ(circle.points[0], c - 1);
        EXPECT_EQ(circle.points[1], c - 2);
        const Real radius = m.circleSizes[m.LastCircle()].radius;
        for (int i = 0; i < 16; ++i) {
            const Real t = i * Pi80 / 8;
            const TVec2 x = m.points[c] + radius * TVec2(cosl(t), sinl(t));
            TVec2 a = m.points[0], b = m.points[2];
            const Real q = Vec2Distance(&x, &a) / Vec2Distance(&x, &b);
            // The quotient is compared with 1, so the tolerance is relative and equally strict for
            // the ratios 0.4 and 7.
            EXPECT_NEAR(q / ratioValue, 1, 1e-15) << "sample " << i;
        }
    }
}

// --- chains of circles ---------------------------------------------------------------

struct ChainPoints {
    // Index layout of a chain whose centre is point P, with i counted from 1: T(i) is where outer
    // circle i touches the inner one, C(i) its centre, D(i) where it touches the next one. For n =
    // 5 and P = 0 these are 1 to 5, 6 to 10 and 11 onwards. An open chain lacks the last D, so it
    // has 3n points and a ring has 3n + 1.
    int P, n;
    int T(int i) const { return P + i; }
    int C(int i) const { return P + n + i; }
    int D(int i) const { return P + 2 * n + i; }
};

TEST(BasicStepsChain, PlaneChainsTouchTheirNeighboursAndTheInnerCircle) {
    struct Case {
        int n, kind;
        const char *R, *r;
    } cases[] = {
        {5, 0, "1.5", "0.4"}, {1, 0, "1", "2"}, {6, 1, "1", ""}, {17, 1, "2.5", ""}, {3, 2, "1", ""}};
    for (const auto& c : cases) {
        // One number names the case: 61 stands for n = 6 and kind 1.
        SCOPED_TRACE(c.n * 10 + c.kind);
        TEngineRig rig;
        const bool ring = c.kind > 0;
        TStep step(169, {static_cast<int16_t>(c.n), static_cast<int16_t>(c.kind),
                         static_cast<int16_t>(3 * c.n + ring), static_cast<int16_t>(c.n + 1), 2, 0, 0});
        step.SetTexts(c.R, c.r, "");
        ASSERT_EQ(rig.Run(step), 0);
        const TFigureModel& m = rig.model;
        ASSERT_EQ(m.LastPoint(), 3 * c.n + ring - 1);
        ASSERT_EQ(m.LastCircle(), c.n);
        const ChainPoints q{0, c.n};
        const Real R = std::stold(c.R);
        // Circle 0 is the inner one and circles 1 to n the outer ones. The radius is read from the
        // model because a ring's outer radius follows from n and R as R * s / (1 - s) with s =
        // sin(pi/n); for n = 6 and R = 1 that is 0.5 / 0.5 = 1. In the Euclidean plane kind 2
        // keeps the R of its text as well.
        const Real r = m.circleSizes[1].radius;
        if (!ring) {
            EXPECT_NEAR(r, std::stold(c.r), 1e-15);
        }
        for (int i = 1; i <= c.n; ++i) {
            EXPECT_NEAR(Dist(m, q.P, q.T(i)), R, 1e-15);
            EXPECT_NEAR(Dist(m, q.P, q.C(i)), R + r, 1e-14);
            EXPECT_NEAR(Dist(m, q.C(i), q.T(i)), r, 1e-14);
            if (i < c.n || ring) {
                // In a ring the last circle touches the first one again, while an open chain has
                // no pair to check there.
                const int next = i < c.n ? i + 1 : 1;
                EXPECT_NEAR(Dist(m, q.C(i), q.C(next)), 2 * r, 1e-14);
                EXPECT_NEAR(Dist(m, q.C(i), q.D(i)), r, 1e-14);
                EXPECT_NEAR(Dist(m, q.C(next), q.D(i)), r, 1e-14);
            }
        }
        // The view box of the rig is centred at (1, 2) with half sizes 8 and 6.
        EXPECT_LE(fabsl(m.points[0].x - 1), 0.2L * 8);
        // With the half height 6 the centre may lie at most 0.2 * 6 = 1.2 above or below the
        // middle of the view.
        EXPECT_LE(fabsl(m.points[0].y - 2), 0.2L * 6);
        EXPECT_EQ(m.attrs[0].mark, PointMarkColourDot);
        EXPECT_EQ(m.circles[0].count, c.n);
    }
}

// Rows "section name inputs... | expected..." of tools/ref_chains.py.
std::vector<std::vector<std::string>> ChainRows(const std::string& section) {
    // A file that cannot be opened yields no rows, not an error, so the callers check the number
    // of rows before they loop over them.
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/chains.tsv");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            cells.push_back(cell);
        // The section name stays in cell 0, so a row's own name is cell 1 and its inputs start at
        // cell 2.
        if (cells[0] == section) rows.push_back(cells);
    }
    return rows;
}

// The distance depends on the model as well as on the coordinates: the same two points are
// differently far apart in the disk and in the half-plane.
Real HypDist(const TFigureModel& m, int a, int b) {
    return HypDistance(m.hypModel, m.points[a], m.points[b]);
}

// Expects the chain to be the first thing in the figure, with its centre at point 0, the inner
// circle at 0 and the outer ones from 1. Lengths are hyperbolic, the stored radii included.
void CheckHyperbolicRing(const TFigureModel& m, int n, Real R, Real r, bool ring) {
    const ChainPoints q{0, n};
    for (int i = 1; i <= n; ++i) {
        EXPECT_NEAR(HypDist(m, q.P, q.T(i)), R, 1e-13);
        EXPECT_NEAR(HypDist(m, q.P, q.C(i)), R + r, 1e-13);
        EXPECT_NEAR(HypDist(m, q.C(i), q.T(i)), r, 1e-13);
        if (i < n || ring) {
            const int next = i < n ? i + 1 : 1;
            EXPECT_NEAR(HypDist(m, q.C(i), q.C(next)), 2 * r, 1e-13);
            EXPECT_NEAR(HypDist(m, q.C(i), q.D(i)), r, 1e-13);
        }
        EXPECT_NEAR(m.circleSizes[i].radius, r, 1e-13);
    }
}

TEST(BasicStepsChain, HyperbolicRingsMatchTheReference) {
    auto rings = ChainRows("ring");
    auto congruent = ChainRows("congruent");
    ASSERT_EQ(rings.size(), 6u);
    ASSERT_EQ(congruent.size(), 5u);
    for (THypModel model : {THypModel::Disk, THypModel::HalfPlane}) {
        for (const auto& row : rings) {
            SCOPED_TRACE(row[1]);
            TEngineRig rig(7, TFigureCapacities::Plane(true));
            rig.model.hypModel = model;
            const int n = std::stoi(row[2]);
            TStep step(169, {static_cast<int16_t>(n), 1, static_cast<int16_t>(3 * n + 1),
                             static_cast<int16_t>(n + 1), 0, 0, 0});
            step.SetTexts(row[3], "", "");
            ASSERT_EQ(rig.Run(step), 0);
            CheckHyperbolicRing(rig.model, n, std::stold(row[3]), std::stold(row[5]), true);
        }
        for (const auto& row : congruent) {
            SCOPED_TRACE(row[1]);
            TEngineRig rig(8, TFigureCapacities::Plane(true));
            rig.model.hypModel = model;
            const int n = std::stoi(row[2]);
            TStep step(169, {static_cast<int16_t>(n), 2, static_cast<int16_t>(3 * n + 1),
                             static_cast<int16_t>(n + 1), 0, 0, 0});
            // The text 1 is only a placeholder: a hyperbolic congruent ring has its radius fixed
            // by n, and the step replaces the text with the computed value. Inner and outer radius
            // are equal, so R is passed for both below.
            step.SetTexts("1", "", "");
            ASSERT_EQ(rig.Run(step), 0);
            const Real R = std::stold(row[4]);
            CheckHyperbolicRing(rig.model, n, R, R, true);
            // The computed radius is written back with 14 decimals.
            EXPECT_NEAR(std::stold(std::string(step.FieldText(0))), R, 1e-14);
        }
    }
}

TEST(BasicStepsChain, HyperbolicOpenChainsTouchTheirNeighbours) {
    for (THypModel model : {THypModel::Disk, THypModel::HalfPlane}) {
        TEngineRig rig(9, TFigureCapacities::Plane(true));
        rig.model.hypModel = model;
        TStep step(169, {4, 0, 12, 5, 0, 0, 0});
        step.SetTexts("0.8", "0.3", "");
        ASSERT_EQ(rig.Run(step), 0);
        CheckHyperbolicRing(rig.model, 4, 0.8L, 0.3L, false);
    }
}

TEST(BasicStepsChain, HyperbolicRingLimits) {
    // In a congruent ring sin(pi/n) = sinh R / sinh 2R = 1 / (2 cosh R), which is below 1/2 for R
    // > 0, so n must exceed 6; n = 7 gives R of about 0.545. For kind 1 the outer radius grows
    // without bound as sin(pi/n) * e^R nears 1, which for n = 5 happens at R of about 0.531, below
    // the 0.6 tried here.
    struct Case {
        int n, kind;
        const char* R;
        int16_t code;
    } cases[] = {
        {6, 2, "1", 17}, // congruent rings need 7 circles
        {3, 2, "1", 17},
        {5, 1, "0.6", 6}, // sin(pi/5) e^0.6 > 1: no ring around so large a circle
        {7, 2, "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n * 10 + c.kind);
        TEngineRig rig(3, TFigureCapacities::Plane(true));
        TStep step(169, {static_cast<int16_t>(c.n), static_cast<int16_t>(c.kind),
                         static_cast<int16_t>(3 * c.n + 1), static_cast<int16_t>(c.n + 1), 0, 0, 0});
        step.SetTexts(c.R, "", "");
        EXPECT_EQ(rig.Run(step), c.code);
        // The refused rings also claim their 3n + 1 points and n + 1 circles, so the last indices
        // are the same for failure and success.
        EXPECT_EQ(rig.model.LastPoint(), 3 * c.n);
        EXPECT_EQ(rig.model.LastCircle(), c.n);
    }
}

// Every point of chains in the Euclidean plane, the disk and the half-plane against
// tools/ref_chains.py: the chain is made, its centre and direction point are put at
// the reference's P and Q, and a replay places the rest from them.
TEST(BasicStepsChain, EveryPointMatchesTheReferenceInEachModel) {
    const auto rows = ChainRows("points");
    ASSERT_EQ(rows.size(), 10u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[1]);
        const int model = std::stoi(row[2]), n = std::stoi(row[3]), kind = std::stoi(row[4]);
        const bool ring = kind > 0;
        TEngineRig rig(5, TFigureCapacities::Plane(model > 0));
        if (model == 2) rig.model.hypModel = THypModel::HalfPlane;
        TStep step(169, {static_cast<int16_t>(n), static_cast<int16_t>(kind),
                         static_cast<int16_t>(3 * n + ring), static_cast<int16_t>(n + 1), 0, 0, 0});
        step.SetTexts(row[5], ring ? "" : row[6], "");
        // Command keeps the step in the history, which the replay below needs.
        ASSERT_EQ(rig.Command(step), 0);
        TFigureModel& m = rig.model;
        const int count = 3 * n + (ring ? 1 : 0);
        ASSERT_EQ(m.LastPoint(), count - 1);
        // Twelve leading cells are followed by an x and a y for each point, so point k is found in
        // cells 12 + 2k and 13 + 2k. A ring of 3 has 10 points and thus 32 cells.
        ASSERT_EQ(row.size(), 12u + 2 * count);
        m.points[0] = TVec2(std::stold(row[7]), std::stold(row[8]));
        m.points[1] = TVec2(std::stold(row[9]), std::stold(row[10]));
        rig.Replay();
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(m.points[k].x, std::stold(row[12 + 2 * k]), 1e-15);
            EXPECT_NEAR(m.points[k].y, std::stold(row[13 + 2 * k]), 1e-15);
        }
    }
}

// Which code a chain the step cannot make gives, in the order the checks run (the
// kind and count first, claiming nothing; then the stored counts, the radii, the
// congruent ring's count, the radii's signs, a ring's room inside the hyperbolic
// plane, the room in the tables, the chain itself), and the slots it claims.
TEST(BasicStepsChain, RefusalsComeInTheirOrderAndClaimTheChainsSlots) {
    struct Case {
        const char* name;
        bool hyperbolic;
        int16_t refs[4];
        const char *R, *r;
        int roomLeft; // points left in the table; -1 for all
        int16_t code;
        // When the table is too short only the remaining slots are claimed: a chain of 9 points
        // with room for 8 takes 8, and still its 4 circles.
        int points, circles; // slots claimed
    } cases[] = {
        {"kind 3 with wrong stored counts", false, {3, 3, 1, 1}, "x+", "", -1, 17, 0, 0},
        {"ring of 2 in the hyperbolic plane", true, {2, 1, 7, 3}, "1", "", -1, 17, 0, 0},
        {"open chain of 51", true, {51, 0, 153, 52}, "1", "1", -1, 17, 0, 0},
        {"stored counts before the texts", false, {3, 0, 9, 5}, "x+", "0.5", -1, 6, 9, 4},
        {"an outer radius the evaluator refuses", false, {3, 0, 9, 4}, "1", "A", -1, 8, 9, 4},
        {"the evaluator's code before the congruent count", true, {6, 2, 19, 7}, "x+", "", -1, 8, 19, 7},
        {"a congruent ring of 6", true, {6, 2, 19, 7}, "1", "", -1, 17, 19, 7},
        {"a congruent ring of 7 ignores its text's sign", true, {7, 2, 22, 8}, "-1", "", -1, 0, 22, 8},
        {"inner radius 0", false, {3, 0, 9, 4}, "0", "0.5", -1, 14, 9, 4},
        {"outer radius below 0", false, {3, 0, 9, 4}, "1", "-0.5", -1, 14, 9, 4},
        {"a ring's radius 0", true, {5, 1, 16, 6}, "0", "", -1, 14, 16, 6},
        {"the sign before the room", false, {3, 0, 9, 4}, "0", "0.5", 8, 14, 8, 4},
        {"a ring too large before the room", true, {5, 1, 16, 6}, "0.6", "", 8, 6, 8, 6},
        {"no room for the points", false, {3, 0, 9, 4}, "1", "0.5", 8, 4, 8, 4},
        {"room for the points", false, {3, 0, 9, 4}, "1", "0.5", 9, 0, 9, 4},
        {"an open chain the disk cannot hold", true, {4, 0, 12, 5}, "50", "1", -1, 6, 12, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEngineRig rig(3, TFigureCapacities::Plane(c.hyperbolic));
        TFigureModel& m = rig.model;
        ASSERT_EQ(rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
        // Uses up point slots until exactly roomLeft are free. With the triangle in place and 8
        // left, the last index becomes MaxPoints - 9.
        if (c.roomLeft >= 0) m.ReserveObjects(MaxPoints - 1 - m.LastPoint() - c.roomLeft, 0, 0, 0, 0);
        const int p = m.LastPoint(), k = m.LastCircle();
        TStep step(169, {c.refs[0], c.refs[1], c.refs[2], c.refs[3], 0, 0, 0});
        step.SetTexts(c.R, c.r, "");
        EXPECT_EQ(rig.Run(step), c.code);
        EXPECT_EQ(m.LastPoint() - p, c.points);
        EXPECT_EQ(m.LastCircle() - k, c.circles);
        // A chain is made whole or not at all: on success each claimed point is defined, on any
        // failure none is.
        for (int i = p + 1; i <= m.LastPoint(); ++i)
            EXPECT_EQ(m.defined[i] != 0, c.code == 0) << i;
    }
    // The circle table full.
    TEngineRig rig(3);
    TFigureModel& m = rig.model;
    ASSERT_EQ(rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
    // CircleCap is itself a valid last index. Starting from no circles this reservation ends at
    // CircleCap - 3, which leaves 3 slots for the 4 circles of the chain; the step takes those 3
    // and fails with code 4.
    m.ReserveObjects(0, 0, m.CircleCap() - 2, 0, 0);
    TStep step(169, {3, 0, 9, 4, 0, 0, 0});
    step.SetTexts("1", "0.5", "");
    EXPECT_EQ(rig.Run(step), 4);
    EXPECT_EQ(m.LastCircle(), m.CircleCap());
}

// --- deletions, pens, lines -------------------------------------------------------------

TEST_F(BasicSteps, DeletionsStopAfterThirteenTriples) {
    // 20 lines; a step whose references are all triples (none negative).
    for (int i = 0; i < 20; ++i) {
        // Each of these steps draws AB again, so the new segments are numbers 3 to 22, lying on
        // each other.
        TStep s(111, {0, 1, 0, 0, 0});
        ASSERT_EQ(rig.Run(s), 0);
    }
    // Each triple holds the two end points and then the segment number: 0, 1, 3, then 0, 1, 4 and
    // so on. Thirteen triples reach segment 15, so 16 and above must survive. With no negative
    // reference to end the list, the step has to stop by its own limit.
    TStep del(142);
    for (int k = 0; k < StepRefCount; ++k)
        del.refs[k] = static_cast<int16_t>(k % 3 == 2 ? 3 + k / 3 : k % 3);
    ASSERT_EQ(rig.Run(del), 0);
    for (int i = 3; i < 16; ++i)
        EXPECT_FALSE(m.segments[i].shown) << i;
    for (int i = 16; i <= m.LastSegment(); ++i)
        EXPECT_TRUE(m.segments[i].shown) << i;
    EXPECT_EQ(del.FieldText(0), "AB AB AB AB AB AB AB AB AB AB AB AB AB ");
}

TEST_F(BasicSteps, DeletingCirclesAndAllSegments) {
    TStep c1(91, {0, 1, -1, 0, 0, 0}), c2(91, {1, 2, -1, 0, 0, 0});
    ASSERT_EQ(rig.Run(c1), 0);
    ASSERT_EQ(rig.Run(c2), 0);
    // The triple names the points B and C and then circle 1; circle 0 shares point B but must stay
    // visible.
    TStep del(143, {1, 2, 1});
    EXPECT_EQ(Describe(del), "apagar circunferência: BC ");
    EXPECT_TRUE(m.circles[0].shown);
    EXPECT_FALSE(m.circles[1].shown);
    EXPECT_EQ(Describe(TStep(144)), "todos os segmentos apagados");
    for (int i = 0; i <= m.LastSegment(); ++i)
        EXPECT_FALSE(m.segments[i].shown);
}

TEST_F(BasicSteps, PenAttributesChangeTheListedObjects) {
    // The references are the object count, colour, style, width and then the objects, here
    // segments 0 and 2. Segment 1 lies between them and must keep its own colour.
    TStep pens(160, {2, 4, 3, 2, 0, 2});
    pens.variant = 1;
    pens.SetText("ABCA");
    EXPECT_EQ(Describe(pens), "reta (cor " + Colour(4) + ", espessura 2, estilo " +
                                  Cp1252ToUtf8(std::string(ExecStrings().Get(173 + 3))) + "): ABCA");
    EXPECT_EQ(m.segments[0].pen.colour, 4);
    EXPECT_EQ(m.segments[0].pen.width, 2);
    EXPECT_EQ(m.segments[0].pen.style, 3);
    EXPECT_EQ(m.segments[2].pen.colour, 4);
    EXPECT_NE(m.segments[1].pen.colour, 4);
}

TEST_F(BasicSteps, SegmentsLinesAndRaysAndTheirExtensions) {
    // The colour reference 3 is described as colour 4, one higher, whereas the pen step describes
    // its colour number as given.
    TStep ray(117, {0, 2, -1, 3, 0, -1});
    EXPECT_EQ(Describe(ray),
              "semi-reta AC " + std::string("(cor ") + Colour(4) + ", espessura 1, estilo sólido)");
    EXPECT_TRUE(m.segments[3].extendedLast);
    EXPECT_FALSE(m.segments[3].extendedFirst);
    TStep line(116, {0, 2, -1, 3, 0, 0});
    rig.Run(line);
    EXPECT_TRUE(m.segments[4].extendedLast);
    EXPECT_TRUE(m.segments[4].extendedFirst);
    // The step switches the extension at one end, chosen by the sign of the first reference: 1
    // means the last point, -1 the first. The ray already runs on past C, so the first call takes
    // that back; nothing extends past A yet, so the second call adds it and names the line from C
    // to A.
    TStep retract(112, {1, 3});
    EXPECT_EQ(Describe(retract), "retrair AC");
    EXPECT_FALSE(m.segments[3].extendedLast);
    TStep extendFirst(112, {-1, 3});
    EXPECT_EQ(Describe(extendFirst), "estender CA");
    EXPECT_TRUE(m.segments[3].extendedFirst);
}

TEST_F(BasicSteps, DescriptionsOfTrianglesQuadrilateralsAndChains) {
    const std::string note = " (cor " + Colour(3) + ", espessura 1, estilo sólido)";
    EXPECT_EQ(Describe(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), "DEF = LLL(3,4,5)" + note);
    EXPECT_EQ(Describe(TextStep(67, {-1, -1, -1, 2, 0, -1}, "5", "", "3")), "GHI = HC(5,3)" + note);
    EXPECT_EQ(Describe(TextStep(63, {-1, -1, -1, 2, 0, -1}, "5", "60", "3")),
              "JKLM = LAL trapézio isósceles (5,60,3)" + note);
    // The letters follow from the slots used so far: the ring's 10 points are N to W, with centre
    // N, contacts O to Q on the inner circle, outer centres R to T and mutual contacts U to W. The
    // description shows the first pair RU and the last pair TW. The order of the steps matters
    // here, as the names X and Y below depend on it.
    TStep ring(169, {3, 1, 10, 4, 0, 0, 0});
    ring.SetTexts("1", "", "");
    EXPECT_EQ(Describe(ring), "NO(RU,...,TW) = anel de circunferências (3,1)");
    TStep point = TextStep(101, {0, 1, 0}, "1/2");
    EXPECT_EQ(Describe(point), "X sobre segmento AB para 1/2");
    TStep onCircle = TextStep(102, {13, 14, 0}, "30");
    EXPECT_EQ(Describe(onCircle), "Y sobre círculo NO para 30graus");
}

TEST_F(BasicSteps, QuadrilateralsHaveTheirSidesAndAngle) {
    // The three types share the sides 5 and 3 and the angle of 60 degrees at the first vertex;
    // they differ in the remaining sides. Type 56 repeats 5 on the opposite side, type 58 pairs
    // equal neighbours (5, 5 and 3, 3), and type 63 has equal legs of 3.
    for (int16_t type : {56, 58, 63}) {
        SCOPED_TRACE(type);
        TStep step = TextStep(type, {-1, -1, -1, 0, 0, -1}, "5", "60", "3");
        ASSERT_EQ(rig.Run(step), 0);
        const int p = m.LastPoint() - 3;
        EXPECT_NEAR(Dist(m, p, p + 1), 5, 1e-15);
        EXPECT_NEAR(Dist(m, p, p + 3), 3, 1e-15);
        EXPECT_NEAR(AngleAt(m, p + 1, p, p + 3), Pi80 / 3, 1e-15);
        // First vertex: the view centre (1, 2) less offsets drawn in [0.4 half size, 1).
        EXPECT_NEAR(1 - m.points[p].x, step.reals[3], 1e-18);
        EXPECT_GE(step.reals[3], 1); // drawn between 1 and 0.4 times the half width 8
        EXPECT_LE(step.reals[3], 3.2L);
        if (type == 56) {
            EXPECT_NEAR(Dist(m, p + 2, p + 3), 5, 1e-15);
        }
        if (type == 58) {
            EXPECT_NEAR(Dist(m, p + 1, p + 2), 5, 1e-15);
            EXPECT_NEAR(Dist(m, p + 3, p + 2), 3, 1e-15);
        }
        if (type == 63) {
            EXPECT_NEAR(Dist(m, p + 1, p + 2), 3, 1e-15);
        }
    }
}

TEST(BasicStepsRows, TheCommonRowsLieOverTheDispatchList) {
    TExecutorTable table;
    EXPECT_TRUE(table.Overlay(EngineCommonRows()));
    // A sample of step types with the executor expected for each. The supplier must differ from
    // the base level, which shows that the overlaid row has taken effect and not merely that some
    // row exists for the type.
    const std::pair<int, const char*> named[] = {
        {50, "StepTriangle"},          {67, "StepTriangle"},     {63, "StepQuadrilateral"},
        {91, "StepCircleCentrePoint"}, {117, "StepSegment"},     {129, "StepApolloniusCircle"},
        {160, "StepPenAttributes"},    {169, "StepCircleChain"}, {209, "StepPointOnHorocycle"}};
    for (const auto& [type, name] : named) {
        const TExecutorTable::TRow* row = table.Find(type);
        ASSERT_NE(row, nullptr) << type;
        EXPECT_STREQ(row->name, name);
        EXPECT_NE(row->suppliedBy, ExecLevelBase) << type;
    }
    EXPECT_NE(table.Find(326)->suppliedBy, ExecLevelBase);
}

} // namespace
