// The sphere's circle, arc, crossing and incentre steps run through the spherical
// window's executor table: what they make on the unit sphere, their codes, and the
// placeholders a failing step leaves so that later steps keep their indices.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ExprText.h"
#include "engine/exec/BasicSteps.h"
#include "kernel/RefTable.h"
#include "kernel/SphereMeasure.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/support/SphereStepsFixture.h"

using namespace kv;
using namespace kvtest;

namespace {

// --- 92 ------------------------------------------------------------------------------------------

TEST(SphereCircleSteps, CircleByCentreAndRadiusPutsItsPointAtTheRadius) {
    // The radii run from a small circle to 2.5, which is wider than a hemisphere. The position
    // varies where the new point sits on the circle; here its distance from the centre is checked,
    // not its direction.
    struct TCase {
        const char* radius;
        TVec3 centre;
        int16_t position;
        Real r;
    } cases[] = {
        {"1.5707963267948966", {0, 0, 1}, 0, HalfPiDouble}, // a great circle as a circle record
        {"0.3", {0, 0, 1}, 2500, 0.3L},
        {"2.5", SphStepsLatLon(0.4L, -1.1L), 7321, 2.5L},
        {"0.05", SphStepsLatLon(-0.9L, 2.0L), 9999, 0.05L},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.radius);
        TSphStepsFigure f;
        const int16_t centre = f.P(c.centre);
        TStep s(92, {centre, c.position});
        s.SetText(c.radius);
        std::string text;
        ASSERT_EQ(f.Run(s, &text), 0);
        const int16_t p = f.m.LastPoint();
        // The new point must be at the asked distance and also of unit length, since a distance
        // alone could hold for a point that has left the sphere.
        EXPECT_NEAR(static_cast<double>(SphDistance(c.centre, f.At(p))), static_cast<double>(c.r), 1e-15);
        EXPECT_NEAR(static_cast<double>(Vec3Dot(f.At(p), f.At(p))), 1.0, 1e-15);
        const TCircleRec& rec = f.m.circles[f.m.LastCircle()];
        EXPECT_EQ(rec.centre, centre);
        EXPECT_EQ(rec.points[0], p);
        EXPECT_TRUE(rec.full);
        EXPECT_EQ(f.m.defs[p].group, -1);
        // The height changes sign with the hemisphere: for radius 2.5 it is about 1.571 - 2.5 =
        // -0.929.
        EXPECT_NEAR(static_cast<double>(f.m.circleFrames[f.m.LastCircle()].height),
                    static_cast<double>(kv::Pi80 / 2 - c.r), 1e-15);
        // rfind with start 0 is a test for a prefix, so whatever follows "raio " is left out of
        // the comparison. The new point is B because the centre took index 0, A.
        EXPECT_EQ(FormulaToUtf8(text).rfind("círculo através de B centro A raio ", 0), 0u) << text;
    }
}

// Fixes the zero of the position: with position 0 the point lies in the x-z plane on the side of
// positive x, 0.7 from the pole.
TEST(SphereCircleSteps, CircleAboutTheNorthPoleStartsTowardsX) {
    TSphStepsFigure f;
    TStep s(92, {f.P(0, 0, 1), 0});
    s.SetText("0.7");
    ASSERT_EQ(f.Run(s), 0);
    EXPECT_TRUE(SphStepsSame(f.At(1), {sinl(0.7L), 0, cosl(0.7L)}));
}

// Step 92 makes one point and one circle, so a refusal must still use up one slot of each.
// Otherwise the indices held by later steps would shift.
TEST(SphereCircleSteps, RefusedCirclesLeaveOnePointAndOneCircleSlot) {
    struct TCase {
        const char* radius;
        bool centreDefined;
        int16_t code;
    } cases[] = {
        {"0", true, 14},
        // The formulas' pi is the double value: that radius is too large.
        {"3.1415926535897932", true, 20},
        {"-1", true, 14},
        {"2+", true, 1},
        {"1", false, 2},
        // The later check's code replaces the earlier one's.
        {"2+", false, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.radius);
        TSphStepsFigure f;
        // Reference 7 has no point behind it. The pole is added all the same in the next line, so
        // the table holds one point in every case and the counts compare alike.
        const int16_t centre = c.centreDefined ? f.P(0, 0, 1) : int16_t{7};
        if (!c.centreDefined) f.P(0, 0, 1);
        // Taken just before the run, so that the slots counted afterwards are those the step
        // itself claimed.
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        TStep s(92, {centre, 0});
        s.SetText(c.radius);
        EXPECT_EQ(f.Run(s), c.code);
        ExpectSphStepsPlaceholders(f.m, before, 1, 0, 1);
    }
}

// --- 93 and 94 --------------------------------------------------------------------------------

TEST(SphereCircleSteps, ArcToAPointTurnsTheSignedAngleOrTheCounterclockwiseOne) {
    // From B to C about the pole is 90 degrees clockwise, which variant 0 stores as -90 and
    // variant 1 as the counterclockwise turn 360 - 90 = 270.
    struct TCase {
        uint8_t ccl;
        Real degrees;
    } cases[] = {{0, -90}, {1, 270}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ccl));
        TSphStepsFigure f;
        // C a quarter turn clockwise from B about the pole, seen from outside.
        const int16_t a = f.P(0, 0, 1), b = f.P(1, 0, 0), cc = f.P(0, -1, 0);
        TStep s(93, {a, b, cc});
        s.variant = c.ccl;
        std::string text;
        ASSERT_EQ(f.Run(s, &text), 0);
        const int16_t n = f.m.LastCircle();
        const TCircleRec& rec = f.m.circles[n];
        EXPECT_NEAR(static_cast<double>(rec.arcAngle), static_cast<double>(c.degrees), 1e-12);
        // Step 93 makes no point of its own: the circle lists B, which fixes its radius, and then
        // the existing point C.
        EXPECT_EQ(rec.count, 2);
        EXPECT_EQ(rec.points[1], cc);
        // The arc ends at C.
        const TSphCircleFrame& fr = f.m.circleFrames[n];
        const Real end = rec.arcAngle * kv::Pi80 / 180;
        // Walks the frame from B by the stored angle, in radians. Both -90 and 270 land on C, so
        // this check shows that the arc closes on its end point, while the check of arcAngle above
        // tells the two variants apart.
        EXPECT_TRUE(SphStepsSame(fr.centre + cosl(end) * fr.radial + sinl(end) * fr.binormal, f.At(cc)));
        EXPECT_EQ(text, "BC = arco; centro A");
    }
}

// C lies at latitude 1e-12, so it is 1e-12 nearer to the pole than B on the equator, which is
// enough for code 6. The placeholder is a circle slot alone, as the step makes no points.
TEST(SphereCircleSteps, ArcToAPointAtAnotherDistanceFailsLeavingItsCircleSlot) {
    TSphStepsFigure f;
    const int16_t a = f.P(0, 0, 1), b = f.P(1, 0, 0), c = f.P(SphStepsLatLon(1e-12L, 2));
    const TSphStepsEnds before = SphStepsEndsOf(f.m);
    TStep s(93, {a, b, c});
    EXPECT_EQ(f.Run(s), 6);
    ExpectSphStepsPlaceholders(f.m, before, 0, 0, 1);
    // Within 1e-13 it is the same circle.
    TSphStepsFigure g;
    TStep t(93, {g.P(0, 0, 1), g.P(1, 0, 0), g.P(SphStepsLatLon(1e-14L, 2))});
    EXPECT_EQ(g.Run(t), 0);
}

// The third reference selects the wording: -1 puts the formula into the description, 0 leaves it
// out. The geometry check turns B from longitude 0 to pi/2 at the same latitude.
TEST(SphereCircleSteps, ArcByAngleTurnsInThePositiveSenseAboutItsCentre) {
    TSphStepsFigure f;
    const int16_t a = f.P(0, 0, 1), b = f.P(SphStepsLatLon(0.5L, 0));
    TStep s(94, {a, b, -1});
    s.SetText("90");
    std::string text;
    ASSERT_EQ(f.Run(s, &text), 0);
    EXPECT_TRUE(SphStepsSame(f.At(2), SphStepsLatLon(0.5L, kv::Pi80 / 2)));
    const TCircleRec& rec = f.m.circles[f.m.LastCircle()];
    // Exact equality is meant: the angle is kept in degrees as the formula gave it, without a trip
    // through radians that could round it.
    EXPECT_EQ(rec.arcAngle, 90);
    EXPECT_EQ(rec.points[0], b);
    EXPECT_EQ(rec.points[1], 2);
    EXPECT_EQ(text, "BC = arco(90); centro A");
    // A step made by the mouse (reference 2 set) names no formula.
    TStep t(94, {a, b, 0});
    t.SetText("45");
    // Runs on the same figure, so C is already taken by the first arc and the new end point is D.
    ASSERT_EQ(f.Run(t, &text), 0);
    EXPECT_EQ(text, "BD = arco; centro A");
}

// Step 94 claims a point and a circle. When the circle table is full the point slot is still
// taken, so the expected number of circle slots drops to 0 for that case while the point count
// stays 1.
TEST(SphereCircleSteps, ArcByAngleRefusesEqualOppositeOrMissingPointsWithItsSlots) {
    struct TCase {
        const char* name;
        TVec3 b;
        const char* angle;
        bool roomForCircle;
        int16_t code;
    } cases[] = {
        {"equal", {0, 0, 1}, "30", true, 127},
        // Opposite points span no circle: the new point would be B itself.
        {"opposite", {0, 0, -1}, "30", true, 6},
        {"no formula", {1, 0, 0}, "3*", true, 1},
        {"circle table full", {1, 0, 0}, "30", false, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSphStepsFigure f;
        const int16_t a = f.P(0, 0, 1), b = f.P(c.b);
        // Indices run from 0 to CircleCap() inclusive, so CircleCap() + 1 records fill an empty
        // table completely.
        if (!c.roomForCircle) f.m.ReserveObjects(0, 0, f.m.CircleCap() + 1, 0, 0);
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        TStep s(94, {a, b, -1});
        s.SetText(c.angle);
        EXPECT_EQ(f.Run(s), c.code);
        ExpectSphStepsPlaceholders(f.m, before, 1, 0, c.roomForCircle ? 1 : 0);
    }
}

// --- 103 ---------------------------------------------------------------------------------------

TEST(SphereCircleSteps, TwoGreatCirclesCrossAtTheTwoPointsOnBoth) {
    TSphStepsFigure f;
    const int16_t a = f.P(1, 0, 0), b = f.P(SphStepsLatLon(0, 1)), c = f.P(SphStepsLatLon(0.3L, 0.2L)),
                  d = f.P(SphStepsLatLon(-0.6L, 2.9L));
    const int16_t l1 = f.Line(a, b, true), l2 = f.Line(c, d, true);
    TStep s(103, {a, b, c, d, l1, l2, -1});
    std::string text;
    ASSERT_EQ(f.Run(s, &text), 0);
    ASSERT_EQ(f.m.LastPoint(), 5);
    for (int16_t x : {4, 5}) {
        // A zero product with a line's pole means that the point is on its great circle. Both
        // lines are whole, so no check against the ends of an arc is needed.
        EXPECT_NEAR(static_cast<double>(Vec3Dot(f.At(x), f.m.segmentGreatCircles[l1].pole)), 0, 1e-15);
        EXPECT_NEAR(static_cast<double>(Vec3Dot(f.At(x), f.m.segmentGreatCircles[l2].pole)), 0, 1e-15);
        // IndexOf gives a position in the line's own list of points, so the step must also have
        // entered each crossing in both records.
        EXPECT_GE(f.m.segments[l1].IndexOf(x), 0);
        EXPECT_GE(f.m.segments[l2].IndexOf(x), 0);
    }
    EXPECT_TRUE(SphStepsSame(f.At(4), -f.At(5)));
    EXPECT_EQ(text, "E,F = AB interceptar CD");
}

// A crossing that is dropped leaves its slot undefined instead of closing the gap. Both parts
// therefore expect two claimed slots, whether one point or none is made.
TEST(SphereCircleSteps, CrossingsOfLinesLeaveOutTheSharedPointAndMissedArcsButKeepTwoSlots) {
    // Two lines through A: only its antipode is new.
    TSphStepsFigure f;
    const int16_t a = f.P(0, 0, 1), b = f.P(1, 0, 0), c = f.P(0, 1, 0);
    const int16_t l1 = f.Line(a, b, true), l2 = f.Line(a, c, true);
    TStep s(103, {a, b, a, c, l1, l2});
    // The seventh reference names the point common to both lines; the other tests pass -1 there,
    // meaning that the lines share none.
    s.refs[6] = a;
    std::string text;
    ASSERT_EQ(f.Run(s, &text), 0);
    ASSERT_EQ(f.m.LastPoint(), 4);
    // The test accepts the antipode in either slot, but requires the other one to be undefined.
    const int made = f.m.IsPointDefined(3) ? 3 : 4;
    EXPECT_FALSE(f.m.IsPointDefined(made == 3 ? 4 : 3));
    EXPECT_TRUE(SphStepsSame(f.At(made), {0, 0, -1}));

    // Two short arcs far apart: nothing, still two slots, success.
    TSphStepsFigure g;
    const int16_t p = g.P(1, 0, 0), q = g.P(SphStepsLatLon(0, 0.2L)), r = g.P(SphStepsLatLon(0.5L, 1.5L)),
                  t = g.P(SphStepsLatLon(0.9L, 1.6L));
    // Passing false makes these short arcs instead of whole great circles, so a crossing of the
    // two great circles counts for nothing unless it falls within both arcs.
    const int16_t s1 = g.Line(p, q, false), s2 = g.Line(r, t, false);
    const TSphStepsEnds before = SphStepsEndsOf(g.m);
    TStep u(103, {p, q, r, t, s1, s2, -1});
    ASSERT_EQ(g.Run(u, &text), 0);
    ExpectSphStepsPlaceholders(g.m, before, 2, 0, 0);
    // The description has nothing before the equals sign, since no point was made that could be
    // named.
    EXPECT_EQ(text, " = AB interceptar CD");
}

// All four points lie on the equator, so left as they are the lines give 143. The two broken cases
// keep that geometry and yet expect 135, which shows that the references are checked before the
// great circles are compared.
TEST(SphereCircleSteps, CrossingOfLinesRefusals) {
    enum TBreak { None, HideLine, RefOutOfRange };
    struct TCase {
        const char* name;
        TBreak how;
        int16_t code;
    } cases[] = {{"one great circle", None, 143},
                 {"a line not shown", HideLine, 135},
                 {"a reference out of range", RefOutOfRange, 135}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSphStepsFigure f;
        const int16_t a = f.P(1, 0, 0), b = f.P(0, 1, 0), cc = f.P(SphStepsLatLon(0, 2)),
                      d = f.P(SphStepsLatLon(0, -2));
        const int16_t l1 = f.Line(a, b, true), l2 = f.Line(cc, d, true);
        TStep s(103, {a, b, cc, d, l1, l2, -1});
        if (c.how == HideLine) f.m.segments[l2].shown = 0;
        // Far beyond the segments in the figure; the step has to reject the index before it reads
        // a record through it.
        if (c.how == RefOutOfRange) s.refs[5] = 30000;
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        EXPECT_EQ(f.Run(s), c.code);
        ExpectSphStepsPlaceholders(f.m, before, 2, 0, 0);
    }
}

// --- 104 ---------------------------------------------------------------------------------------

// A circle wider than a hemisphere has its plane beyond the centre: its crossings with a
// line lie at its own radius, not at the supplement.
TEST(SphereCircleSteps, LineCircleCrossingsLieOnBothForEveryRadius) {
    // The centre is at latitude 0.35, so a circle about it meets the equator for radii between
    // 0.35 and pi - 0.35, about 2.79. All four radii fall inside that range, and the last two are
    // wider than a hemisphere.
    for (Real rho : {0.4L, 1.2L, 2 * kv::Pi80 / 3, 2.6L}) {
        SCOPED_TRACE(static_cast<double>(rho));
        TSphStepsFigure f;
        const int16_t a = f.P(1, 0, 0), b = f.P(0, 1, 0);
        const TVec3 C = SphStepsLatLon(0.35L, 0.2L);
        const int16_t c = f.P(C);
        TStep cs(92, {c, 1234});
        char radius[64];
        // Twenty-one significant digits carry an 80-bit long double through text and back
        // unchanged; fewer digits would add an error of their own to the 1e-14 comparison below.
        std::snprintf(radius, sizeof radius, "%.21Lg", rho);
        cs.SetText(radius);
        ASSERT_EQ(f.Run(cs), 0);
        const int16_t q = f.m.LastPoint(), circle = f.m.LastCircle();
        const int16_t line = f.Line(a, b, true);
        TStep s(104, {a, b, c, q, line, circle, -1});
        ASSERT_EQ(f.Run(s), 0);
        ASSERT_EQ(f.m.LastPoint(), q + 2);
        for (int16_t x : {int16_t(q + 1), int16_t(q + 2)}) {
            ASSERT_TRUE(f.m.IsPointDefined(x));
            EXPECT_NEAR(static_cast<double>(f.At(x).z), 0, 1e-15);
            // For radius 2.6 a crossing computed for the supplement would lie at about 0.54 from
            // the centre and fail here, although it too would be on the equator.
            EXPECT_NEAR(static_cast<double>(SphDistance(C, f.At(x))), static_cast<double>(rho), 1e-14);
            // Index 0 of a circle holds the point it was made through, so a crossing has to come
            // at 1 or later. A line has no such bound here.
            EXPECT_GE(f.m.circles[circle].IndexOf(x), 1);
            EXPECT_GE(f.m.segments[line].IndexOf(x), 0);
        }
    }
}

// The two refusals have different codes. A circle about the line's own pole lies in a parallel
// plane and gives 6; one centred at latitude 1.0 with radius 0.3 comes down to latitude 0.7,
// misses the equator and gives 2.
TEST(SphereCircleSteps, LineCircleRefusals) {
    struct TCase {
        const char* name;
        TVec3 centre;
        const char* radius;
        int16_t code;
    } cases[] = {
        {"centre at the line's pole", {0, 0, 1}, "0.5", 6},
        {"circle clear of the line", SphStepsLatLon(1.0L, 0), "0.3", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSphStepsFigure f;
        const int16_t a = f.P(1, 0, 0), b = f.P(0, 1, 0), centre = f.P(c.centre);
        TStep cs(92, {centre, 0});
        cs.SetText(c.radius);
        ASSERT_EQ(f.Run(cs), 0);
        const int16_t q = f.m.LastPoint(), circle = f.m.LastCircle();
        const int16_t line = f.Line(a, b, true);
        // Taken after the circle and the line are made, so the two slots expected below belong to
        // step 104 alone.
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        TStep s(104, {a, b, centre, q, line, circle, -1});
        EXPECT_EQ(f.Run(s), c.code);
        ExpectSphStepsPlaceholders(f.m, before, 2, 0, 0);
    }
}

// --- 105 ---------------------------------------------------------------------------------------

TEST(SphereCircleSteps, TwoCirclesCrossAtTheirRadiiOrFailWhenApart) {
    // The centres are about 0.83 apart. Radii 0.6 and 0.5 add up to 1.1 and the circles cross; 0.2
    // and 0.3 reach only 0.5 and give code 2. In the middle case the circle of radius 1.9 is wider
    // than a hemisphere, and the two still cross.
    struct TCase {
        Real r1, r2;
        int16_t code;
    } cases[] = {{0.6L, 0.5L, 0}, {1.9L, 1.4L, 0}, {0.2L, 0.3L, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.r1));
        TSphStepsFigure f;
        const TVec3 C1 = SphStepsLatLon(0.1L, 0.1L), C2 = SphStepsLatLon(0.4L, 0.9L);
        const int16_t c1 = f.P(C1), c2 = f.P(C2);
        int16_t q[2], n[2];
        for (int k = 0; k < 2; ++k) {
            // Builds each circle with step 92 and keeps the point and the record it made, because
            // step 105 refers to a circle by its centre, its point and its record together.
            TStep cs(92, {k ? c2 : c1, static_cast<int16_t>(1000 + 3000 * k)});
            char radius[64];
            std::snprintf(radius, sizeof radius, "%.21Lg", k ? c.r2 : c.r1);
            cs.SetText(radius);
            ASSERT_EQ(f.Run(cs), 0);
            q[k] = f.m.LastPoint();
            n[k] = f.m.LastCircle();
        }
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        TStep s(105, {c1, q[0], c2, q[1], n[0], n[1], -1});
        ASSERT_EQ(f.Run(s), c.code);
        if (c.code) {
            ExpectSphStepsPlaceholders(f.m, before, 2, 0, 0);
            continue;
        }
        // Each crossing is measured from both centres, so a point that lies on one circle alone
        // would fail.
        for (int x = before.points + 1; x <= before.points + 2; ++x) {
            EXPECT_NEAR(static_cast<double>(SphDistance(C1, f.At(x))), static_cast<double>(c.r1), 1e-14);
            EXPECT_NEAR(static_cast<double>(SphDistance(C2, f.At(x))), static_cast<double>(c.r2), 1e-14);
            EXPECT_GE(f.m.circles[n[0]].IndexOf(static_cast<int16_t>(x)), 1);
            EXPECT_GE(f.m.circles[n[1]].IndexOf(static_cast<int16_t>(x)), 1);
        }
    }
}

// --- 107 ---------------------------------------------------------------------------------------

TEST(SphereCircleSteps, IncentreAgreesWithTheReferenceTriangles) {
    // Each row supplies three vertices of three coordinates each, read at offsets 0, 3 and 6. They
    // become points 0 to 2, so the incentre is point 3, D.
    for (const auto& r : kvtest::LoadRefTable("sphere_steps.tsv", "steptriangle", "sphere")) {
        SCOPED_TRACE(r.name);
        TSphStepsFigure f;
        for (int k = 0; k < 3; ++k)
            f.P(kvtest::At(r.in, 3 * k));
        TStep s(107, {0, 1, 2});
        std::string text;
        ASSERT_EQ(f.Run(s, &text), 0);
        EXPECT_TRUE(SphStepsSame(f.At(3), kvtest::At(r.out, 0)));
        EXPECT_EQ(text, "D = incentro(ABC)");
        // The run also leaves the names of the vertices in the step's first text field.
        EXPECT_EQ(s.FieldText(0), "ABC");
    }
}

// A repeated vertex has its own code, 122, apart from the 2 for an index past the table or below
// zero. Each refusal uses up the one point slot an incentre would have taken.
TEST(SphereCircleSteps, IncentreRefusesRepeatedOrMissingVertices) {
    struct TCase {
        int16_t refs[3];
        int16_t code;
    } cases[] = {{{0, 1, 1}, 122}, {{0, 1, 9}, 2}, {{-1, 1, 2}, 2}};
    for (const TCase& c : cases) {
        TSphStepsFigure f;
        f.P(1, 0, 0);
        f.P(0, 1, 0);
        f.P(0, 0, 1);
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        TStep s(107, {c.refs[0], c.refs[1], c.refs[2]});
        EXPECT_EQ(f.Run(s), c.code);
        ExpectSphStepsPlaceholders(f.m, before, 1, 0, 0);
    }
}

// --- room --------------------------------------------------------------------------------------

TEST(SphereCircleSteps, FullPointTableGivesFourAndNoOverrun) {
    TSphStepsFigure f;
    const int16_t a = f.P(0, 0, 1), b = f.P(1, 0, 0), c = f.P(0, 1, 0);
    const int16_t line = f.Line(b, c, true), line2 = f.Line(a, b, true);
    const int16_t circle = f.Circle(a, b);
    // Fills the table up to its last index, MaxPoints - 1, with the three points already present
    // counted in.
    f.m.ReserveObjects(MaxPoints - 1 - f.m.LastPoint(), 0, 0, 0, 0);
    ASSERT_EQ(f.m.LastPoint(), MaxPoints - 1);
    TStep steps[] = {TStep(92, {a, 0}), TStep(94, {a, b, -1}), TStep(103, {b, c, a, b, line, line2, -1}),
                     TStep(107, {a, b, c}), TStep(105, {a, b, a, b, circle, circle, -1})};
    // Steps 92 and 94 get readable formulas, so that a bad text, code 1, cannot be what stops
    // them.
    steps[0].SetText("0.5");
    steps[1].SetText("30");
    for (TStep& s : steps) {
        SCOPED_TRACE(s.type);
        // Taken anew for each step, since all five run on one figure.
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        const int16_t code = f.Run(s);
        // Either code is accepted; what matters is the next check, that the last point index has
        // not moved past the end of the table.
        EXPECT_TRUE(code == 4 || code == 2) << code;
        EXPECT_EQ(f.m.LastPoint(), before.points);
    }
}

} // namespace
