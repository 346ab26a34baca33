/*
 * Runs construction steps, identified by number, in a step window and checks the returned code and
 * what the step leaves in the figure's tables. A typical test places points and lines, builds a
 * step with MakeStep, passes it to Run and reads the result through Figure(). Objects are
 * addressed by index, counted from 0 in order of creation, so the order of the Point, Line, Circle
 * and Run calls decides which slots the assertions look at. The hyperbolic tests mostly repeat one
 * construction in the disk and the half-plane, and the failure tests compare table sizes before
 * and after a step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/model/Lookups.h"
#include "plane/exec/PlaneExec.h"
#include "plane/support/PlaneStepWin.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::AngleAt;
using kvtest::CollinearDefect;
using kvtest::CoshDistance;
using kvtest::Cross;
using kvtest::Dist;
using kvtest::Distance;
using kvtest::Dot;
using kvtest::InModel;
using kvtest::MakeStep;
using kvtest::TPlaneStepWin;

namespace {

// Ratio of the new ray's length VP to its first arm, for the Euclidean bisector and the angle by
// value. The assertions that use it allow 1e-15, so the digits have to agree with the factor the
// step applies; a change in the eleventh decimal already fails.
constexpr Real RayFactor = 0.69314718056L;
// Ratio of the distance from P to the second point of a parallel to the length of AB, checked for
// kind 2 of step 115 in the Euclidean plane.
constexpr Real LengthFactor = 1.2345678910111213L;

struct ConstructionGeometry {
    const char* name;
    bool hyperbolic;
    bool halfPlane;
};
// The two models that the hyperbolic tests loop over; the name labels their failure messages and
// halfPlane selects the model in the window and in the measuring helpers.
constexpr ConstructionGeometry Hyperbolic[] = {{"disk", true, false}, {"half-plane", true, true}};

// Holds the last index in use of each table rather than a size, so three points give 2. Only
// differences between two snapshots are counts.
struct ConstructionCounts {
    int points, lines, circles, hypercycles, horocycles;
};

// Takes the snapshot. It has to be called after the setup and before the step, or the setup's own
// objects would be counted as claimed by the step.
ConstructionCounts ConstructionCountsOf(const TFigureModel& f) {
    return {f.LastPoint(), f.LastSegment(), f.LastCircle(), f.LastHypercycle(), f.LastHorocycle()};
}

// The slots a step claimed since `before`, every one of them undefined or hidden.
void ExpectConstructionReserved(const TFigureModel& f, const ConstructionCounts& before,
                                const ConstructionCounts& claimed, const char* what) {
    // The differences must match exactly, in the order points, lines, circles, hypercycles,
    // horocycles: {1, 1, 0, 0, 0} means one point and one line and nothing else.
    const ConstructionCounts now = ConstructionCountsOf(f);
    EXPECT_EQ(now.points - before.points, claimed.points) << what;
    EXPECT_EQ(now.lines - before.lines, claimed.lines) << what;
    EXPECT_EQ(now.circles - before.circles, claimed.circles) << what;
    EXPECT_EQ(now.hypercycles - before.hypercycles, claimed.hypercycles) << what;
    EXPECT_EQ(now.horocycles - before.horocycles, claimed.horocycles) << what;
    // The snapshot holds last indexes, so the claimed slots run from before + 1 up to and
    // including now. With three points before and one claimed, only index 3 is looked at.
    for (int i = before.points + 1; i <= now.points; ++i)
        EXPECT_FALSE(f.defined[i]) << what;
    for (int i = before.lines + 1; i <= now.lines; ++i)
        EXPECT_FALSE(f.segments[i].shown) << what;
    for (int i = before.circles + 1; i <= now.circles; ++i)
        EXPECT_FALSE(f.circles[i].shown) << what;
}

} // namespace

// --- the point in a triangle ------------------------------------------------------------------

TEST(PlanePointInTriangle, RelativeCoordinatesPlaceThePointInBothGeometries) {
    struct Case {
        const char* u;
        const char* v;
        Real x, y;
    };
    // A (1, 1), B (3, 1), C (1, 4): A + u (B - A) + v (C - A) on the stored coordinates.
    const Case cases[] = {
        {"0", "0", 1, 1}, {"1", "0", 3, 1}, {"0.5", "0.5", 2, 2.5}, {"2*0.25", "-1", 2, -2}};
    for (bool hyperbolic : {false, true}) {
        for (const Case& c : cases) {
            TPlaneStepWin w(hyperbolic);
            // The construction is affine in the coordinates, so scaling the vertices by s scales
            // the expected point by s too. Unscaled, (1, 4) would lie far outside the unit disk.
            const Real s = hyperbolic ? 0.1L : 1; // inside the disk
            w.Point(s * 1, s * 1), w.Point(s * 3, s * 1), w.Point(s * 1, s * 4);
            // The three entries after the leading 2 are the indexes of A, B and C; the two texts
            // are u and v.
            ASSERT_EQ(w.Run(MakeStep(106, {2, 0, 1, 2}, c.u, c.v)), 0) << c.u << " " << c.v;
            const TFigureModel& f = w.Figure();
            ASSERT_EQ(f.LastPoint(), 3);
            // EXPECT_NEAR compares as double, and at values of 0.1 and more neighbouring doubles
            // lie further apart than 1e-18, so in effect this asks for the same double.
            EXPECT_NEAR(f.points[3].x, s * c.x, 1e-18L) << c.u << " " << c.v;
            EXPECT_NEAR(f.points[3].y, s * c.y, 1e-18L) << c.u << " " << c.v;
        }
    }
}

TEST(PlanePointInTriangle, GroupIsThatOfAWheneverBAndCCarryIt) {
    TPlaneStepWin w;
    for (int i = 0; i < 3; ++i)
        w.Point(i, i * i);
    TFigureModel& f = w.Figure();
    // The groups are written straight into the definitions before the step runs, since the new
    // point takes its group from those of its vertices at that time.
    f.defs[0].group = f.defs[1].group = f.defs[2].group = 7;
    ASSERT_EQ(w.Run(MakeStep(106, {2, 0, 1, 2}, "0.2", "0.3")), 0);
    EXPECT_EQ(f.defs[3].group, 7);
    // One differing vertex is enough: with groups 7, 7, 8 the next point, index 4, gets -1 instead
    // of A's 7.
    f.defs[2].group = 8;
    ASSERT_EQ(w.Run(MakeStep(106, {2, 0, 1, 2}, "0.2", "0.3")), 0);
    EXPECT_EQ(f.defs[4].group, -1);
}

TEST(PlanePointInTriangle, ATextThatFailsOutranksAnUndefinedVertex) {
    struct Case {
        const char* name;
        int16_t c;
        const char* u;
        int16_t code;
    };
    // Index 5 is undefined because only points 0 to 2 exist. The row "both" settles the order: a
    // bad text gives 1 even when a vertex would give 2. The last row shows that a point's name is
    // no number here.
    const Case cases[] = {{"undefined vertex", 5, "0.5", 2},
                          {"bad text", 2, "0.5+", 1},
                          {"both", 5, "(", 1},
                          {"a point", 2, "A", 1}};
    for (const Case& c : cases) {
        TPlaneStepWin w;
        w.Point(0, 0), w.Point(1, 0), w.Point(0, 1);
        const ConstructionCounts before = ConstructionCountsOf(w.Figure());
        EXPECT_EQ(w.Run(MakeStep(106, {2, 0, 1, c.c}, c.u, "0.5")), c.code) << c.name;
        // The failed step still claims one point, as many as a successful one makes, so the
        // indexes of objects made later do not depend on whether this step worked.
        ExpectConstructionReserved(w.Figure(), before, {1, 0, 0, 0, 0}, c.name);
    }
}

TEST(PlanePointInTriangle, DescriptionNamesTheTriangleAndTheTexts) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(1, 0), w.Point(0, 1);
    std::string text;
    ASSERT_EQ(w.Run(MakeStep(106, {2, 0, 1, 2}, "0.5", "0.25"), &text), 0);
    // Indexes appear as letters, 0 as A and so on, so the new point 3 is D. The coordinates appear
    // as the texts that were entered.
    EXPECT_EQ(text, "D sobre triângulo ABC para (0.5,0.25)");
}

// --- turned rays --------------------------------------------------------------------------------

TEST(PlaneTurnedRays, TheEuclideanBisectorHalvesTheSignedAngle) {
    struct Case {
        const char* name;
        TVec2 a, c;
    };
    // The vertex is (0.5, 0.25) in each row, so the angles are those of the differences from it.
    // Only "clockwise" has a negative cross product and so turns the other way.
    const Case cases[] = {{"quarter", {2, 0}, {0, 3}},
                          {"clockwise", {1, 1}, {1, -2}},
                          {"obtuse", {3, 0.5}, {-2, 1}},
                          {"reflex side", {-1, -1}, {1, -0.2}}};
    for (const Case& c : cases) {
        TPlaneStepWin w;
        w.Point(c.a.x, c.a.y), w.Point(0.5, 0.25), w.Point(c.c.x, c.c.y);
        // The second reference is the vertex; the first and third are points on the arms. The 3
        // and 0 that follow set the pen.
        ASSERT_EQ(w.Run(MakeStep(113, {0, 1, 2, 3, 0, -1})), 0) << c.name;
        const TFigureModel& f = w.Figure();
        const TVec2 V = f.points[1], A = f.points[0] - V, C = f.points[2] - V, P = f.points[3] - V;
        // atan2l gives the signed angle from VA to VC between -pi and pi, so half of it lies
        // inside the smaller angle. For "clockwise" VA = (0.5, 0.75) and VC = (0.5, -2.25): cross
        // -1.5, dot -1.4375, about -133.8 degrees, and the ray lies at -66.9 degrees from VA.
        const Real whole = atan2l(Cross(A, C), Dot(A, C));
        EXPECT_NEAR(atan2l(Cross(A, P), Dot(A, P)), whole / 2, 1e-15L) << c.name;
        EXPECT_NEAR(atan2l(Cross(P, C), Dot(P, C)), whole / 2, 1e-15L) << c.name;
        // The length follows the first arm VA alone; the length of VC has no influence, so
        // swapping the arms would move P along the same ray.
        EXPECT_NEAR(hypotl(P.x, P.y), RayFactor * hypotl(A.x, A.y), 1e-15L) << c.name;
        // A ray from V through the new point in the step's style.
        const TSegmentRec& ray = f.segments[0];
        EXPECT_EQ(ray.points[0], 1);
        EXPECT_EQ(ray.points[1], 3);
        EXPECT_TRUE(ray.extendedLast);
        EXPECT_FALSE(ray.extendedFirst);
        // The step carries 3 and 0 and the pen comes out as 4 and 1, each one higher than its
        // entry.
        EXPECT_EQ(ray.pen.colour, 4);
        EXPECT_EQ(ray.pen.width, 1);
    }
}

TEST(PlaneTurnedRays, TheHyperbolicBisectorHalvesTheAngleInBothModels) {
    for (const ConstructionGeometry& g : Hyperbolic) {
        TPlaneStepWin w(true, g.halfPlane);
        const TVec2 pts[] = {{0.6, 0.1}, {0.1, 0.2}, {-0.3, 0.7}};
        for (TVec2 p : pts) {
            p = InModel(g.halfPlane, p);
            w.Point(p.x, p.y);
        }
        ASSERT_EQ(w.Run(MakeStep(113, {0, 1, 2})), 0) << g.name;
        const TFigureModel& f = w.Figure();
        const TVec2 A = f.points[0], V = f.points[1], C = f.points[2], P = f.points[3];
        const Real whole = AngleAt(g.halfPlane, A, V, C);
        // Both halves are checked, which rules out a ray turned by half the angle away from C.
        EXPECT_NEAR(AngleAt(g.halfPlane, A, V, P), whole / 2, 1e-13L) << g.name;
        EXPECT_NEAR(AngleAt(g.halfPlane, P, V, C), whole / 2, 1e-13L) << g.name;
        // The ray's model curve runs through V and P.
        const TModelCurve& curve = f.segmentCurves[0];
        // For a curve of kind 0 points[2] is the centre of the circle, so equal distances from it
        // put V and P on the same arc. Another kind has no such centre to measure from and is left
        // out.
        if (curve.kind == 0) {
            EXPECT_NEAR(Dist(curve.points[2], V), Dist(curve.points[2], P), 1e-13L) << g.name;
        }
    }
}

TEST(PlaneTurnedRays, AngleByValuePutsTheRayCounterClockwiseFromVB) {
    TPlaneStepWin w;
    w.Point(1, 1), w.Point(4, 2);
    std::string text;
    // The vertex comes first here and the point on the arm second, unlike the bisector, where the
    // vertex is in the middle. The text is the angle in degrees.
    ASSERT_EQ(w.Run(MakeStep(114, {0, 1, -1, 0, 0, -1}, "90"), &text), 0);
    const TFigureModel& f = w.Figure();
    const TVec2 VB = f.points[1] - f.points[0], VP = f.points[2] - f.points[0];
    EXPECT_NEAR(Dot(VB, VP), 0, 1e-15L);
    // The right angle alone would fit both sides; the positive cross product fixes the
    // counter-clockwise one. VB = (3, 1) gives VP along (-1, 3), with a cross product of 10 times
    // RayFactor.
    EXPECT_GT(Cross(VB, VP), 0);
    EXPECT_NEAR(hypotl(VP.x, VP.y), RayFactor * hypotl(VB.x, VB.y), 1e-15L);
    // rfind with start 0 returns 0 only if the text begins with the pattern, so whatever follows
    // "(cor " is left unchecked. The arm, the vertex and the new point are named in that order.
    EXPECT_EQ(text.rfind("ângulo BAC = 90 (cor ", 0), 0u) << text;

    for (const ConstructionGeometry& g : Hyperbolic) {
        TPlaneStepWin h(true, g.halfPlane);
        const TVec2 v = InModel(g.halfPlane, {0.2, -0.3}), b = InModel(g.halfPlane, {-0.4, 0.1});
        h.Point(v.x, v.y), h.Point(b.x, b.y);
        ASSERT_EQ(h.Run(MakeStep(114, {0, 1}, "40")), 0) << g.name;
        const TFigureModel& hf = h.Figure();
        // The step takes degrees while AngleAt answers in radians, so 40 is compared as about
        // 0.698.
        EXPECT_NEAR(AngleAt(g.halfPlane, hf.points[1], hf.points[0], hf.points[2]), 40 * Pi80 / 180, 1e-13L)
            << g.name;
    }
}

TEST(PlaneTurnedRays, FailuresReserveAPointAndALine) {
    struct Case {
        const char* name;
        int16_t type;
        int16_t r0, r1, r2;
        const char* text;
        int16_t code;
    };
    // Code 2 stands for an undefined point and 122 for coinciding ones, and a text that fails
    // outranks both, as the last two rows show. For the bisector it is enough that the two arm
    // points are the same, even away from the vertex.
    const Case cases[] = {
        {"bisector, undefined point", 113, 0, 1, 9, "", 2},
        {"bisector, two coincide", 113, 0, 1, 0, "", 122},
        {"angle, undefined vertex", 114, 9, 1, -1, "30", 2},
        {"angle, vertex is the point", 114, 1, 1, -1, "30", 122},
        {"angle, the text fails last", 114, 1, 1, -1, "30*", 1},
        {"angle, the text fails after an undefined point", 114, 9, 0, -1, "+", 1},
    };
    for (const Case& c : cases) {
        TPlaneStepWin w;
        w.Point(0, 0), w.Point(1, 0), w.Point(0, 1);
        const ConstructionCounts before = ConstructionCountsOf(w.Figure());
        EXPECT_EQ(w.Run(MakeStep(c.type, {c.r0, c.r1, c.r2}, c.text)), c.code) << c.name;
        // Bisector and angle claim the same slots, one point and one line, whichever check stops
        // them.
        ExpectConstructionReserved(w.Figure(), before, {1, 1, 0, 0, 0}, c.name);
    }
}

// --- parallels, perpendiculars, altitude feet --------------------------------------------------

TEST(PlanePerpendicular, EuclideanKindsGiveParallelPerpendicularAndFoot) {
    const TVec2 P{1, 2}, A{-1, -0.5}, B{3, 0.5};
    // Kind 2 asks for the parallel through P, 3 for the perpendicular through P and 4 for the foot
    // of the altitude from P.
    for (int16_t kind : {2, 3, 4}) {
        TPlaneStepWin w;
        w.Point(P.x, P.y), w.Point(A.x, A.y), w.Point(B.x, B.y);
        const int16_t line = w.Line(1, 2);
        // P comes first, then the two points of the base line, the line's index and the kind. The
        // next two entries set the pen, again one lower than the stored colour and width.
        ASSERT_EQ(w.Run(MakeStep(115, {0, 1, 2, line, kind, 1, 1, 0})), 0) << kind;
        const TFigureModel& f = w.Figure();
        const TVec2 Q = f.points[3], d = Q - P, ab = B - A;
        const TSegmentRec& made = f.segments[1];
        EXPECT_EQ(made.points[0], 0);
        EXPECT_EQ(made.points[1], 3);
        EXPECT_EQ(made.pen.colour, 2);
        EXPECT_EQ(made.pen.width, 2);
        switch (kind) {
        case 2:
            EXPECT_NEAR(Cross(d, ab), 0, 1e-15L);
            // A parallel has no natural second point, so its distance from P is fixed as a
            // multiple of AB's length.
            EXPECT_NEAR(hypotl(d.x, d.y), LengthFactor * hypotl(ab.x, ab.y), 1e-15L);
            break;
        case 3:
            EXPECT_NEAR(Dot(d, ab), 0, 1e-15L);
            EXPECT_GT(Cross(ab, d), 0); // turned counter-clockwise
            break;
        case 4:
            // Together the two checks fix the foot: PQ is at right angles to AB and Q lies on AB.
            // Here AB = (4, 1) and AP = (2, 2.5), so the foot lies at 10.5 / 17 of AB, about
            // (1.471, 0.118).
            EXPECT_NEAR(Dot(d, ab), 0, 1e-15L);
            EXPECT_NEAR(Cross(Q - A, ab), 0, 1e-15L);
            // The foot also becomes a listed point of the base line, so this step changes an
            // existing line besides adding its own.
            EXPECT_GE(f.segments[line].IndexOf(3), 0);
            break;
        }
        // Parallel and perpendicular are full lines, extended past both points, while the altitude
        // is a segment from P to its foot.
        EXPECT_EQ(made.extendedFirst != 0, kind != 4) << kind;
        EXPECT_EQ(made.extendedLast != 0, kind != 4) << kind;
    }
}

TEST(PlanePerpendicular, PointsOnTheLineGiveTheLineItselfOrTheSamePlace) {
    TPlaneStepWin w;
    // The third point is twice the second, so P lies on the line AB, beyond B. Both steps below
    // then have no distance between P and the line to work with.
    w.Point(0, 0), w.Point(2, 1), w.Point(4, 2);
    const int16_t line = w.Line(0, 1);
    ASSERT_EQ(w.Run(MakeStep(115, {2, 0, 1, line, 2})), 0);
    const TFigureModel& f = w.Figure();
    EXPECT_NEAR(Cross(f.points[3] - f.points[0], f.points[1] - f.points[0]), 0, 1e-15L);
    EXPECT_TRUE(f.segments[1].extendedFirst && f.segments[1].extendedLast);
    // The foot of a point on AB: a new point at its place, inserted into AB.
    ASSERT_EQ(w.Run(MakeStep(115, {2, 0, 1, line, 4})), 0);
    // The foot coincides with P, yet it is a point of its own with index 4; P is not reused.
    EXPECT_EQ(f.LastPoint(), 4);
    EXPECT_NEAR(f.points[4].x, 4, 1e-15L);
    EXPECT_NEAR(f.points[4].y, 2, 1e-15L);
    EXPECT_GE(f.segments[line].IndexOf(4), 0);
}

TEST(PlanePerpendicular, HyperbolicFootAndPerpendicularMeetAtRightAngles) {
    for (const ConstructionGeometry& g : Hyperbolic) {
        TPlaneStepWin w(true, g.halfPlane);
        const TVec2 pts[] = {{0.1, 0.5}, {-0.6, -0.1}, {0.5, -0.3}};
        for (TVec2 p : pts) {
            // The coordinates are meant for the disk, and some have a negative y, which the upper
            // half-plane does not contain, so they have to pass through InModel before they are
            // placed.
            p = InModel(g.halfPlane, p);
            w.Point(p.x, p.y);
        }
        const int16_t line = w.Line(1, 2);
        // The foot is made first and gets index 3; the perpendicular's second point then gets 4. F
        // and Q below rely on this order.
        ASSERT_EQ(w.Run(MakeStep(115, {0, 1, 2, line, 4})), 0) << g.name;
        ASSERT_EQ(w.Run(MakeStep(115, {0, 1, 2, line, 3})), 0) << g.name;
        const TFigureModel& f = w.Figure();
        const TVec2 P = f.points[0], A = f.points[1], B = f.points[2], F = f.points[3], Q = f.points[4];
        // Pythagoras at the foot, towards both points of the line.
        EXPECT_NEAR(CoshDistance(g.halfPlane, P, A),
                    CoshDistance(g.halfPlane, P, F) * CoshDistance(g.halfPlane, F, A), 1e-12L)
            << g.name;
        // In the hyperbolic plane a right angle at F means cosh PB = cosh PF * cosh FB. Distances
        // alone thus prove the angle, without measuring one in the model.
        EXPECT_NEAR(CoshDistance(g.halfPlane, P, B),
                    CoshDistance(g.halfPlane, P, F) * CoshDistance(g.halfPlane, F, B), 1e-12L)
            << g.name;
        // Pythagoras shows the right angle; this shows that F lies on the line itself. The defect
        // is 0 when the three points are on one geodesic.
        EXPECT_NEAR(CollinearDefect(g.halfPlane, A, F, B), 0, 1e-12L) << g.name;
        // The perpendicular through P passes through the foot.
        EXPECT_NEAR(CollinearDefect(g.halfPlane, P, Q, F), 0, 1e-12L) << g.name;
        EXPECT_GE(f.segments[line].IndexOf(3), 0);
    }
}

// The hyperbolic window has its own parallels (two through a point): a "parallel" of
// this step there is the perpendicular, as the kernel's second-point mode gives it.
TEST(PlanePerpendicular, AHyperbolicParallelIsThePerpendicular) {
    TPlaneStepWin w(true);
    w.Point(0.1, 0.5), w.Point(-0.6, -0.1), w.Point(0.5, -0.3);
    const int16_t line = w.Line(1, 2);
    ASSERT_EQ(w.Run(MakeStep(115, {0, 1, 2, line, 2})), 0);
    ASSERT_EQ(w.Run(MakeStep(115, {0, 1, 2, line, 3})), 0);
    const TFigureModel& f = w.Figure();
    // The comparison is exact on purpose of nothing but equality: kinds 2 and 3 must arrive at the
    // same coordinates, without any rounding between them.
    EXPECT_EQ(f.points[3].x, f.points[4].x);
    EXPECT_EQ(f.points[3].y, f.points[4].y);
    EXPECT_TRUE(f.segments[1].extendedFirst && f.segments[1].extendedLast);
}

// The model curve of a new hyperbolic line used to be computed only when the step ran
// without a description, so a listing, which replays into fresh tables, left the
// curves of the replay before it: after a drag they no longer ran through the points.
TEST(PlanePerpendicular, AListingLeavesModelCurvesThroughTheirPoints) {
    struct Case {
        const char* name;
        TStep step;
        int points, lines; // what the step makes
        int16_t moved;
        TVec2 to;
    };
    const Case cases[] = {{"perpendicular", MakeStep(115, {0, 1, 2, 0, 3}), 1, 1, 0, {-0.2, 0.6}},
                          {"common perpendicular", MakeStep(139, {0, 1}), 2, 1, 3, {0.7, 0.1}}};
    for (const Case& c : cases) {
        TPlaneStepWin w(true);
        w.Point(0.1, 0.5), w.Point(-0.6, -0.1), w.Point(0.5, -0.3), w.Point(0.6, 0.3);
        w.Line(1, 2);
        w.Line(0, 3);
        TFigureModel& f = w.Figure();
        // The common perpendicular inserts its feet into both base lines, so these are copied
        // before the step. Without putting them back the replay would start from lines that
        // already list points about to be made again.
        const TSegmentRec lines[2] = {f.segments[0], f.segments[1]};
        ASSERT_EQ(w.Run(c.step), 0) << c.name;
        const int16_t made = f.LastSegment();
        const TModelCurve before = f.segmentCurves[made];
        // The executor again over a moved point, with a description, as a listing runs it.
        f.points[c.moved] = c.to;
        f.ReserveObjects(-c.points, -c.lines, 0, 0, 0);
        for (int line = 0; line < 2; ++line)
            f.segments[line] = lines[line];
        std::string text;
        // This executes the recorded step again and asks for a description, the way on which the
        // curve has to be refreshed as well.
        ASSERT_EQ(w.ExecuteStepOf(w.History().Steps()[0], &text), 0) << c.name;
        ASSERT_FALSE(text.empty());
        const TModelCurve& after = f.segmentCurves[made];
        const TSegmentRec& r = f.segments[made];
        TGeodesic g;
        // The reference is a geodesic computed afresh through the line's points as they now are;
        // its centre must agree with the stored curve's.
        ASSERT_EQ(HypGeodesic(f.hypModel, f.points[r.points[0]], f.points[r.points[1]], g), 0);
        EXPECT_NEAR(after.points[2].x, g.centre.x, 1e-15L) << c.name;
        EXPECT_NEAR(after.points[2].y, g.centre.y, 1e-15L) << c.name;
        // Guards the test itself: had the move left the centre where it was, the two checks above
        // would pass on a stale curve too.
        EXPECT_GT(Dist(after.points[2], before.points[2]), 1e-3L) << c.name;
    }
}

TEST(PlanePerpendicular, FailuresReserveAPointAndALine) {
    struct Case {
        const char* name;
        bool hideLine;
        int16_t p, kind;
        bool parallelLine;
    };
    // Three different causes share code 2: a hidden base line, point index 7 that does not exist,
    // and a kind outside those the step knows.
    const Case cases[] = {{"line not shown", true, 0, 3, false},
                          {"undefined point", false, 7, 3, false},
                          {"unknown kind", false, 0, 9, false}};
    for (const Case& c : cases) {
        TPlaneStepWin w;
        w.Point(1, 2), w.Point(0, 0), w.Point(1, 0);
        const int16_t line = w.Line(1, 2);
        if (c.hideLine) w.Figure().segments[line].shown = 0;
        const ConstructionCounts before = ConstructionCountsOf(w.Figure());
        EXPECT_EQ(w.Run(MakeStep(115, {c.p, 1, 2, line, c.kind})), 2) << c.name;
        ExpectConstructionReserved(w.Figure(), before, {1, 1, 0, 0, 0}, c.name);
    }
}

TEST(PlanePerpendicular, DescriptionsNameTheKind) {
    TPlaneStepWin w;
    w.Point(1, 2), w.Point(0, 0), w.Point(1, 0);
    const int16_t line = w.Line(1, 2);
    std::string perpendicular, parallel;
    // Both steps run in one window, so the perpendicular's new point is D and the parallel's is E.
    ASSERT_EQ(w.Run(MakeStep(115, {0, 1, 2, line, 3, 0, 0, 0}), &perpendicular), 0);
    ASSERT_EQ(w.Run(MakeStep(115, {0, 1, 2, line, 2, 0, 0, 0}), &parallel), 0);
    EXPECT_EQ(perpendicular.rfind("AD perpendicular à BC (cor ", 0), 0u) << perpendicular;
    EXPECT_EQ(parallel.rfind("AE paralela à BC (cor ", 0), 0u) << parallel;
}

// --- the Poincaré arc --------------------------------------------------------------------------

TEST(PlanePoincareArc, MatchesTheOrthogonalCircleOfTheReference) {
    const auto rows = kvtest::PlaneRefRows("poincare_arc");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) {
        TPlaneStepWin w;
        // Each row supplies the centre of the circle, a point on it and the two points inside that
        // the arc must pass through.
        w.Point(r.in[0], r.in[1]), w.Point(r.in[2], r.in[3]), w.Point(r.in[4], r.in[5]),
            w.Point(r.in[6], r.in[7]);
        const int16_t k = w.Circle(0, 1);
        ASSERT_EQ(w.Run(MakeStep(118, {k, 2, 3})), 0) << r.name;
        const TFigureModel& f = w.Figure();
        // The flatter the arc, the further away its centre, and the rounding error grows with it,
        // so the tolerance is scaled by the centre's distance from the origin.
        const Real scale = 1 + Dist(f.points[4], {0, 0});
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(f.points[4 + i].x, r.out[2 * i], 1e-15L * scale) << r.name << " point " << i;
            EXPECT_NEAR(f.points[4 + i].y, r.out[2 * i + 1], 1e-15L * scale) << r.name << " point " << i;
        }
        const TCircleRec& arc = f.circles[1];
        // The step makes three points in a fixed order: the arc's centre 4 and its ends 5 and 6.
        // The ends are listed on the new circle record, the centre is kept apart.
        EXPECT_EQ(arc.centre, 4);
        EXPECT_EQ(arc.count, 2);
        EXPECT_EQ(arc.points[0], 5);
        EXPECT_EQ(arc.points[1], 6);
        EXPECT_NEAR(arc.arcAngle, r.out[6], 1e-12L) << r.name;
        EXPECT_TRUE(arc.curved);
        EXPECT_NEAR(f.circleSizes[1].radius, Dist(f.points[4], f.points[5]), 1e-15L * scale);
    }
}

TEST(PlanePoincareArc, ADiameterIsDrawnStraight) {
    TPlaneStepWin w;
    w.Point(0, 0), w.Point(2, 0), w.Point(0.5, 0.5), w.Point(-1, -1);
    const int16_t k = w.Circle(0, 1);
    std::string text;
    ASSERT_EQ(w.Run(MakeStep(118, {k, 2, 3}), &text), 0);
    const TFigureModel& f = w.Figure();
    // Both points lie on y = x through the centre of the circle, so no circle of finite radius is
    // orthogonal to it through them; the record stays a circle, marked as not curved.
    EXPECT_FALSE(f.circles[1].curved);
    // The ends are the diameter's, the one near P first.
    EXPECT_NEAR(f.points[5].x, sqrtl(2), 1e-15L);
    EXPECT_NEAR(f.points[5].y, sqrtl(2), 1e-15L);
    EXPECT_NEAR(f.points[6].x, -sqrtl(2), 1e-15L);
    // The ends are F and G because the centre E is claimed before them, even though a straight arc
    // has no use for it.
    EXPECT_EQ(text, "arco FG através de CD centro E, perpendicular à círculo AB");
}

TEST(PlanePoincareArc, FailuresReserveThreePointsAndACircle) {
    struct Case {
        const char* name;
        TVec2 p, q;
        int fillCircles;
        bool hide;
        int16_t code;
    };
    // The circle has radius 2 about the origin, so (3, 0) is outside and (2, 0) exactly on it;
    // both give 17. The last row adds 999 circles to the one already there, and the step then
    // refuses with 147.
    const Case cases[] = {{"outside", {0.5, 0.5}, {3, 0}, 0, false, 17},
                          {"on the circle", {0.5, 0.5}, {2, 0}, 0, false, 17},
                          {"coincident", {0.5, 0.5}, {0.5, 0.5}, 0, false, 127},
                          {"not shown", {0.5, 0.5}, {0, 1}, 0, true, 2},
                          {"a thousand circles", {0.5, 0.5}, {0, 1}, 999, false, 147}};
    for (const Case& c : cases) {
        TPlaneStepWin w;
        w.Point(0, 0), w.Point(2, 0), w.Point(c.p.x, c.p.y), w.Point(c.q.x, c.q.y);
        const int16_t k = w.Circle(0, 1);
        w.Figure().circles[k].shown = !c.hide;
        w.Figure().ReserveObjects(0, 0, c.fillCircles, 0, 0);
        // Taken after the filler circles were reserved, so that only the step's own circle is
        // counted.
        const ConstructionCounts before = ConstructionCountsOf(w.Figure());
        EXPECT_EQ(w.Run(MakeStep(118, {k, 2, 3})), c.code) << c.name;
        ExpectConstructionReserved(w.Figure(), before, {3, 0, 1, 0, 0}, c.name);
    }
}

// --- the hyperbolic parallels -------------------------------------------------------------------

namespace {

// P, Q, E on one geodesic: in the disk the circle through them is orthogonal to the
// unit circle (|O|^2 = 1 + rho^2), in the half-plane its centre lies on the real axis;
// or they lie on a straight geodesic.
void ExpectOnOneGeodesic(bool halfPlane, TVec2 P, TVec2 Q, TVec2 E, const std::string& what) {
    // Twice the cross product of the two sides, which is 0 when the points are in line. It is also
    // the divisor of the centre formula below, so that case has to be dealt with first.
    const Real k = 2 * Cross(Q - P, E - P);
    // A straight geodesic is a vertical line in the half-plane and a diameter in the disk, hence
    // equal x in the one and a zero cross product of P and Q in the other.
    if (fabsl(k) < 1e-12L) {
        if (halfPlane)
            EXPECT_NEAR(P.x, Q.x, 1e-15L) << what;
        else
            EXPECT_NEAR(Cross(P, Q), 0, 1e-15L) << what;
        return;
    }
    const TVec2 u = Q - P, w = E - P;
    const Real uu = Dot(u, u), ww = Dot(w, w);
    // Centre of the circle through the three points, computed relative to P. For P (0, 1), Q (0.6,
    // 0.8), E (1, 0): k = -0.8, uu = 0.4, ww = 2, the offset is (0, -1) and O = (0, 0), on the
    // real axis as the half-plane demands.
    const TVec2 O = P + TVec2((w.y * uu - u.y * ww) / k, (u.x * ww - w.x * uu) / k);
    if (halfPlane)
        EXPECT_NEAR(O.y, 0, 1e-12L * (1 + Dist(O, P))) << what;
    else
        EXPECT_NEAR(Dot(O, O) - Dot(O - P, O - P), 1, 1e-12L) << what;
}

} // namespace

TEST(PlaneHyperbolicParallels, RaysRunFromThePointToBothIdealEnds) {
    struct Case {
        const char* name;
        TVec2 p, a, b;
    };
    const Case cases[] = {{"centre", {0, 0}, {-0.2, 0.5}, {0.6, 0.3}},
                          {"general", {0.3, -0.4}, {-0.5, 0.2}, {0.4, 0.5}},
                          {"on the line's side", {-0.1, 0.7}, {-0.6, -0.1}, {0.7, 0.1}}};
    for (const ConstructionGeometry& g : Hyperbolic)
        for (const Case& c : cases) {
            const std::string what = std::string(g.name) + ", " + c.name;
            TPlaneStepWin w(true, g.halfPlane);
            for (TVec2 p : {c.p, c.a, c.b}) {
                p = InModel(g.halfPlane, p);
                w.Point(p.x, p.y);
            }
            const int16_t line = w.Line(1, 2);
            std::string text;
            ASSERT_EQ(w.Run(MakeStep(119, {0, 1, 2, line, 3, 0, -1}, "BC"), &text), 0) << what;
            const TFigureModel& f = w.Figure();
            for (int i = 0; i < 2; ++i) {
                // The first two points of the base line's curve are its ideal ends, and the new
                // points follow the same order: point 3 belongs to end 0 and point 4 to end 1.
                const TVec2 E = f.segmentCurves[line].points[i], Q = f.points[3 + i];
                ExpectOnOneGeodesic(g.halfPlane, f.points[0], Q, E, what);
                // Q between P and E.
                EXPECT_LT(Dist(Q, E), Dist(f.points[0], E)) << what;
                const TSegmentRec& ray = f.segments[1 + i];
                EXPECT_EQ(ray.points[0], 0);
                EXPECT_EQ(ray.points[1], 3 + i);
                EXPECT_TRUE(ray.extendedLast && !ray.extendedFirst);
                // From the centre of the disk the geodesics are straight radii, so Q can be given
                // outright as a fraction of E. The factor is 0.693 exactly; RayFactor has more
                // digits and would miss the tolerance.
                if (!g.halfPlane && c.p.x == 0 && c.p.y == 0) {
                    EXPECT_NEAR(Q.x, 0.693L * E.x, 1e-15L) << what;
                    EXPECT_NEAR(Q.y, 0.693L * E.y, 1e-15L) << what;
                }
            }
            // One step makes both rays and describes them in a single text, with the line named by
            // the text passed in the step.
            EXPECT_EQ(text.rfind("AD paralela à BC; AE paralela à BC (cor ", 0), 0u) << text;
        }
}

// With the ideal end on the diameter through P, beyond the centre, the ray used to
// leave P on its own side, away from the end it is parallel to.
TEST(PlaneHyperbolicParallels, RaysAlongTheLineThroughThePointTurnTowardsTheirEnds) {
    for (const ConstructionGeometry& g : Hyperbolic) {
        TPlaneStepWin w(true, g.halfPlane);
        // P on the line AB: in the disk a diameter, in the half-plane a vertical line.
        const std::array<TVec2, 3> pts =
            g.halfPlane ? std::array<TVec2, 3>{TVec2{0.2, 1.5}, TVec2{0.2, 0.5}, TVec2{0.2, 3}}
                        : std::array<TVec2, 3>{TVec2{0.3, 0}, TVec2{-0.5, 0}, TVec2{0.5, 0}};
        for (TVec2 p : pts)
            w.Point(p.x, p.y);
        const int16_t line = w.Line(1, 2);
        ASSERT_EQ(w.Run(MakeStep(119, {0, 1, 2, line}, "BC")), 0) << g.name;
        const TFigureModel& f = w.Figure();
        const TVec2 P = f.points[0];
        for (int i = 0; i < 2; ++i) {
            const TVec2 E = f.segmentCurves[line].points[i], Q = f.points[3 + i];
            // The sign tells the direction. In the disk P is (0.3, 0): towards the end at (1, 0) Q
            // must lie right of P, and towards (-1, 0) left of it, although that way leads through
            // the centre.
            EXPECT_GT(Dot(Q - P, E - P), 0) << g.name << " end " << i;
            EXPECT_NEAR(Cross(Q - P, E - P), 0, 1e-9L * Dist(E, P)) << g.name << " end " << i;
        }
    }
}

TEST(PlaneHyperbolicParallels, FailuresReserveTwoPointsAndTwoLines) {
    struct Case {
        const char* name;
        bool hyperbolic;
        bool hide;
        int16_t p;
    };
    // The step exists only for hyperbolic windows; a Euclidean one gives the same code 2 as a
    // hidden line or an undefined point.
    const Case cases[] = {{"Euclidean window", false, false, 0},
                          {"line not shown", true, true, 0},
                          {"undefined point", true, false, 9}};
    for (const Case& c : cases) {
        TPlaneStepWin w(c.hyperbolic);
        w.Point(0.1, 0.1), w.Point(-0.5, 0.3), w.Point(0.5, 0.3);
        const int16_t line = w.Line(1, 2);
        w.Figure().segments[line].shown = !c.hide;
        const ConstructionCounts before = ConstructionCountsOf(w.Figure());
        EXPECT_EQ(w.Run(MakeStep(119, {c.p, 1, 2, line})), 2) << c.name;
        ExpectConstructionReserved(w.Figure(), before, {2, 2, 0, 0, 0}, c.name);
    }
}

// --- hypercycle and horocycle ---------------------------------------------------------------

TEST(PlaneHypercycle, PointsOfTheCurveKeepTheirDistanceToTheBaseLine) {
    for (const ConstructionGeometry& g : Hyperbolic) {
        TPlaneStepWin w(true, g.halfPlane);
        // Disk: the base line is the real diameter, sinh d = 2|y| / (1 - |X|^2).
        // Half-plane: the unit half-circle, sinh d = ||X|^2 - 1| / (2 y).
        const TVec2 pts[] = {g.halfPlane ? TVec2{-0.6, 0.8} : TVec2{-0.5, 0},
                             g.halfPlane ? TVec2{0.8, 0.6} : TVec2{0.5, 0},
                             g.halfPlane ? TVec2{0.3, 1.7} : TVec2{0.1, 0.3}};
        for (TVec2 p : pts)
            w.Point(p.x, p.y);
        const int16_t line = w.Line(0, 1);
        std::string text;
        // The step names the base line and one point that the curve passes through; that point
        // becomes the only one listed on the curve.
        ASSERT_EQ(w.Run(MakeStep(130, {line, 2}), &text), 0) << g.name;
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastHypercycle(), 0);
        EXPECT_EQ(f.hypercycles[0].count, 1);
        EXPECT_EQ(f.hypercycles[0].points[0], 2);
        EXPECT_EQ(f.hypercycles[0].pen.colour, 6);
        EXPECT_TRUE(f.hypercycles[0].shown);
        // The sinh of the distance from the base line, by the formulas above. The curve's point
        // gives 0.6 / 0.9, about 0.667, in the disk and 1.98 / 3.4, about 0.582, in the
        // half-plane.
        auto sinhDistance = [&](TVec2 X) {
            const Real r2 = Dot(X, X);
            return g.halfPlane ? fabsl(r2 - 1) / (2 * X.y) : 2 * fabsl(X.y) / (1 - r2);
        };
        const TModelCurve& c = f.hypercycleCurves[0];
        ASSERT_EQ(c.kind, 0);
        const TVec2 K = c.points[2];
        const Real rho = Dist(K, f.points[2]), want = sinhDistance(f.points[2]);
        int samples = 0;
        for (int k = 0; k < 64; ++k) {
            const Real t = 2 * Pi80 * k / 64;
            const TVec2 X = K + rho * TVec2(cosl(t), sinl(t));
            // Outside the model the formula has no meaning, and near the boundary its divisor
            // tends to 0 and magnifies rounding, so a margin of 1e-3 is kept.
            const bool inside = g.halfPlane ? X.y > 1e-3L : Dot(X, X) < 1 - 1e-3L;
            // In the disk only samples on the same side of the base line as the given point count;
            // in the half-plane this condition does not apply.
            if (!inside || (g.halfPlane ? false : X.y * f.points[2].y < 0)) continue;
            ++samples;
            EXPECT_NEAR(sinhDistance(X), want, 1e-12L * (1 + want)) << g.name << " sample " << k;
        }
        // Without a minimum number of samples the loop could skip every one and the test would
        // pass with nothing compared.
        EXPECT_GT(samples, 5) << g.name;
        EXPECT_EQ(text, "curva equidistante (hiperciclo) (AB,C)");
    }
}

TEST(PlaneHorocycle, TheCurveTouchesTheBoundaryAndNeedsAListedPoint) {
    for (const ConstructionGeometry& g : Hyperbolic) {
        TPlaneStepWin w(true, g.halfPlane);
        const TVec2 a = InModel(g.halfPlane, {-0.4, 0.2}), b = InModel(g.halfPlane, {0.5, 0.1}),
                    off = InModel(g.halfPlane, {0.1, 0.6});
        w.Point(a.x, a.y), w.Point(b.x, b.y), w.Point(off.x, off.y);
        const int16_t line = w.Line(0, 1);
        // A point off the line: 6 and one horocycle slot.
        ConstructionCounts before = ConstructionCountsOf(w.Figure());
        // Code 6 means that the point is not listed on the line; the last reference is the point
        // the horocycle has to pass through.
        EXPECT_EQ(w.Run(MakeStep(138, {0, 1, line, 2}, "AB")), 6) << g.name;
        ExpectConstructionReserved(w.Figure(), before, {0, 0, 0, 0, 1}, g.name);
        std::string text;
        ASSERT_EQ(w.Run(MakeStep(138, {0, 1, line, 1}, "AB"), &text), 0) << g.name;
        const TFigureModel& f = w.Figure();
        // The refused attempt keeps its horocycle slot, so the successful curve is not the first;
        // its index has to be read from the table.
        const int16_t n = f.LastHorocycle();
        EXPECT_EQ(f.horocycles[n].points[0], 1);
        EXPECT_EQ(f.horocycles[n].pen.colour, 5);
        const TModelCurve& c = f.horocycleCurves[n];
        const TVec2 K = c.points[2];
        const Real rho = Dist(K, f.points[1]);
        // Tangent to the boundary at the ideal point.
        if (g.halfPlane)
            EXPECT_NEAR(K.y, rho, 1e-12L * (1 + rho)) << g.name;
        else
            EXPECT_NEAR(hypotl(K.x, K.y) + rho, 1, 1e-13L) << g.name;
        // The curve's first point must also lie on the circle, at the same radius from K as the
        // listed point B.
        EXPECT_NEAR(Dist(K, c.points[0]), rho, 1e-12L * (1 + rho)) << g.name;
        EXPECT_EQ(text, "horociclo (AB,B)");
    }
}

TEST(PlaneHypercycle, FailuresReserveTheirCurve) {
    TPlaneStepWin w(true);
    w.Point(-0.5, 0), w.Point(0.5, 0), w.Point(0.1, 0.3);
    const int16_t line = w.Line(0, 1);
    ConstructionCounts before = ConstructionCountsOf(w.Figure());
    EXPECT_EQ(w.Run(MakeStep(130, {line, 8})), 2);
    ExpectConstructionReserved(w.Figure(), before, {0, 0, 0, 1, 0}, "hypercycle");
    // The snapshot is renewed before each step, because the slots of the failed step before it
    // remain claimed.
    before = ConstructionCountsOf(w.Figure());
    w.Figure().segments[line].shown = 0;
    EXPECT_EQ(w.Run(MakeStep(138, {0, 1, line, 0})), 2);
    ExpectConstructionReserved(w.Figure(), before, {0, 0, 0, 0, 1}, "horocycle");
    TPlaneStepWin e;
    e.Point(0, 0), e.Point(1, 0), e.Point(0, 1);
    const int16_t el = e.Line(0, 1);
    before = ConstructionCountsOf(e.Figure());
    EXPECT_EQ(e.Run(MakeStep(130, {el, 2})), 2);
    ExpectConstructionReserved(e.Figure(), before, {0, 0, 0, 1, 0}, "Euclidean hypercycle");
}

// --- the common perpendicular ----------------------------------------------------------------------

TEST(PlaneCommonPerpendicular, FeetMatchTheLeastDistanceOfTheReference) {
    for (const ConstructionGeometry& g : Hyperbolic) {
        const auto rows = kvtest::PlaneRefRows(g.halfPlane ? "hyp_common_perpendicular_half"
                                                           : "hyp_common_perpendicular_disk");
        ASSERT_EQ(rows.size(), 2u);
        for (const auto& r : rows) {
            TPlaneStepWin w(true, g.halfPlane);
            for (int i = 0; i < 4; ++i)
                w.Point(r.in[2 * i], r.in[2 * i + 1]);
            // The order of the lines fixes that of the feet: point 4 lies on the first line and
            // point 5 on the second.
            const int16_t l1 = w.Line(0, 1), l2 = w.Line(2, 3);
            std::string text;
            ASSERT_EQ(w.Run(MakeStep(139, {l1, l2, -1, 5, 0, 0}, "AB", "CD"), &text), 0)
                << g.name << " " << r.name;
            const TFigureModel& f = w.Figure();
            const Real tol = 1e-13L;
            EXPECT_NEAR(f.points[4].x, r.out[0], tol) << g.name << " " << r.name;
            EXPECT_NEAR(f.points[4].y, r.out[1], tol) << g.name << " " << r.name;
            EXPECT_NEAR(f.points[5].x, r.out[2], tol) << g.name << " " << r.name;
            EXPECT_NEAR(f.points[5].y, r.out[3], tol) << g.name << " " << r.name;
            EXPECT_NEAR(Distance(g.halfPlane, f.points[4], f.points[5]), r.out[4], 1e-13L);
            // Right angles at both feet (Pythagoras towards a point of each line).
            EXPECT_NEAR(CoshDistance(g.halfPlane, f.points[5], f.points[0]),
                        CoshDistance(g.halfPlane, f.points[5], f.points[4]) *
                            CoshDistance(g.halfPlane, f.points[4], f.points[0]),
                        1e-11L);
            // The same right angle test as for the first foot, now at the foot on the second line
            // towards its point C.
            EXPECT_NEAR(CoshDistance(g.halfPlane, f.points[4], f.points[2]),
                        CoshDistance(g.halfPlane, f.points[4], f.points[5]) *
                            CoshDistance(g.halfPlane, f.points[5], f.points[2]),
                        1e-11L);
            // Each foot is inserted into its own base line, so the step alters both lines it was
            // given.
            EXPECT_GE(f.segments[l1].IndexOf(4), 0);
            EXPECT_GE(f.segments[l2].IndexOf(5), 0);
            const TSegmentRec& made = f.segments[2];
            EXPECT_TRUE(made.extendedFirst && made.extendedLast);
            EXPECT_EQ(made.pen.colour, 6);
            EXPECT_EQ(text.rfind("EF perpendicular à AB,CD (cor ", 0), 0u) << text;
        }
    }
}

TEST(PlaneCommonPerpendicular, MeetingLinesAndFullLines) {
    TPlaneStepWin w(true);
    // AB is the horizontal diameter and CD crosses it near (0.05, 0). Lines that meet have no
    // common perpendicular, since a triangle with two right angles would result; the step answers
    // 2.
    w.Point(-0.5, 0), w.Point(0.5, 0), w.Point(0, -0.5), w.Point(0.1, 0.5);
    const int16_t l1 = w.Line(0, 1), l2 = w.Line(2, 3);
    ConstructionCounts before = ConstructionCountsOf(w.Figure());
    EXPECT_EQ(w.Run(MakeStep(139, {l1, l2})), 2);
    ExpectConstructionReserved(w.Figure(), before, {2, 1, 0, 0, 0}, "meeting lines");

    // A line that lists 50 points refuses its foot: 4, with the objects made.
    TPlaneStepWin full(true);
    full.Point(-0.6, 0.1), full.Point(-0.5, 0.5), full.Point(0.5, -0.2), full.Point(0.6, 0.3);
    const int16_t f1 = full.Line(0, 1), f2 = full.Line(2, 3);
    TFigureModel& f = full.Figure();
    // The line starts with its two points, so 48 more bring it to 50.
    for (int i = 0; i < 48; ++i) {
        f.ReserveObjects(1, 0, 0, 0, 0);
        f.segments[f1].InsertPoint(f.LastPoint(), 1);
    }
    before = ConstructionCountsOf(f);
    full.History().BeginStep(MakeStep(139, {f1, f2}));
    EXPECT_EQ(full.RunPendingStep(true), 4);
    const ConstructionCounts now = ConstructionCountsOf(f);
    EXPECT_EQ(now.points - before.points, 2);
    EXPECT_EQ(now.lines - before.lines, 1);
    // Code 4 differs from the failures above: the two feet and the line are made although the
    // insertion was refused. now.points is the index of the last new point, and it must be
    // defined.
    EXPECT_TRUE(f.defined[now.points]);
}

TEST(PlaneConstructionRows, EveryRowLiesOverTheDispatchList) {
    // Both sets of rows are laid over one table, and then each listed step number must be supplied
    // by the same executor level. A step added to either set is covered here only once its number
    // is in the list.
    TExecutorTable table;
    EXPECT_TRUE(table.Overlay(PlaneConstructionRows()));
    EXPECT_TRUE(table.Overlay(PlaneTangentRows()));
    for (int16_t type : {106, 113, 114, 115, 118, 119, 130, 138, 139, 135, 136, 137, 141, 145})
        EXPECT_EQ(table.Find(type)->suppliedBy, ExecLevelFigrC2Win) << type;
}
