// The sphere's line steps through the spherical window's executor table: bisector,
// typed angle, perpendicular and altitude, tangents and the polar triangle; their
// geometry on the unit sphere, their codes and placeholders; and the order of the
// points a sphere line lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/ExprText.h"
#include "engine/model/Lookups.h"
#include "kernel/RefTable.h"
#include "kernel/SphereMeasure.h"
#include "sphere/support/SphereStepsFixture.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using namespace kvtest;

namespace {

// The angle SphAngle gives between a tangent and the radius at the touching point. The tangent
// tests take its absolute value first, so the turning sense does not matter.
constexpr long double SphLinesHalfPi = kv::Pi80 / 2;

// The pole of line n's great circle.
TVec3 SphLinesPole(const TFigureModel& m, int n) {
    // Two great circles cross at a right angle exactly when the dot product of their poles is 0,
    // and a point lies on a great circle when its dot product with the pole is 0. The tests below
    // use both facts.
    return m.segmentGreatCircles[n].pole;
}

// --- 113 and 114 -------------------------------------------------------------------------------

TEST(SphereLineSteps, BisectorHalvesTheAngleInEitherOrder) {
    // The vertex is the second point. The first two rows swap the arms of one angle, and the third
    // has no symmetry that could hide a mistake.
    struct TCase {
        const char* name;
        TVec3 a, b, c;
    } cases[] = {
        {"right angle at the pole", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"the same, other order", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"general", SphStepsLatLon(0.2L, 0.1L), SphStepsLatLon(0.7L, 1.0L), SphStepsLatLon(-0.3L, 1.9L)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh figure per case numbers the points from 0: A, B and C are 0, 1 and 2, so the
        // point the step makes is 3, named D in the text.
        TSphStepsFigure f;
        f.P(c.a);
        f.P(c.b);
        f.P(c.c);
        TStep s(113, {0, 1, 2});
        std::string text;
        ASSERT_EQ(f.Run(s, &text), 0);
        const TVec3 x = f.At(3);
        // The great circle through B and X makes equal angles with BA and BC (X lies
        // on it, or its antipode does).
        const Real left = fabsl(SphAngle(c.a, c.b, x, false)), right = fabsl(SphAngle(x, c.b, c.c, false));
        // The absolute values compare sizes alone, so the check holds whichever way round the arms
        // are given.
        EXPECT_NEAR(static_cast<double>(left), static_cast<double>(right), 1e-15);
        // The bisector is the newest line and runs on past both of its points, as a whole great
        // circle does.
        const TSegmentRec& line = f.m.segments[f.m.LastSegment()];
        EXPECT_TRUE(line.extendedFirst && line.extendedLast);
        EXPECT_EQ(FormulaToUtf8(text), "semi-reta BD bissecionar ângulo ABC");
    }
    // At the pole between the meridians through x and y: the great circle through (1,1,0).
    TSphStepsFigure f;
    f.P(1, 0, 0);
    f.P(0, 0, 1);
    f.P(0, 1, 0);
    TStep s(113, {0, 1, 2});
    ASSERT_EQ(f.Run(s), 0);
    // The plane halving the angle between the x and y meridians is x = y. Comparing the two
    // coordinates therefore accepts any point of that circle, wherever on it the step puts its
    // point.
    EXPECT_NEAR(static_cast<double>(f.At(3).x - f.At(3).y), 0, 1e-15);
}

TEST(SphereLineSteps, TypedAngleOfZeroStaysOnTheLineAndOppositePointsFail) {
    TSphStepsFigure f;
    const int16_t a = f.P(1, 0, 0), b = f.P(0, 1, 0);
    TStep s(114, {a, b});
    s.SetText("0");
    std::string text;
    ASSERT_EQ(f.Run(s, &text), 0);
    // A = (1, 0, 0) and B = (0, 1, 0) span the equator, so an angle of 0 must leave the new point
    // at z = 0.
    EXPECT_NEAR(static_cast<double>(f.At(2).z), 0, 1e-15);
    // The new point stands at a fixed distance from A, not at B: its x is 0.352, so the arc is
    // about 1.211, while B is a quarter turn (about 1.571) away.
    EXPECT_NEAR(static_cast<double>(SphDistance(f.At(a), f.At(2))), static_cast<double>(acosl(0.352L)),
                1e-15);
    // The points (0.352, 0.936, 0) and (0.352, -0.936, 0) pass both checks above. The sign of y
    // picks the one on B's side.
    EXPECT_GT(f.At(2).y, 0);
    EXPECT_EQ(FormulaToUtf8(text), "ângulo BAC = 0");

    // The refusals, each leaving one point and one line.
    struct TCase {
        const char* name;
        TVec3 b;
        bool sameRef;
        const char* angle;
        int16_t code;
    } cases[] = {
        {"opposite points", {-1, 0, 0}, false, "30", 6},
        {"the same point", {0, 1, 0}, true, "30", 122},
        {"no formula", {0, 1, 0}, false, "30+", 1},
    };
    // Opposite points lie on infinitely many common great circles, so no base line is fixed and
    // the code is 6. Naming one point twice has a code of its own, 122, and a formula that does
    // not parse gives 1.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSphStepsFigure g;
        const int16_t p = g.P(1, 0, 0), q = g.P(c.b);
        // Taken after the base points are in, so that the comparison at the end counts just what
        // the step itself claimed.
        const TSphStepsEnds before = SphStepsEndsOf(g.m);
        // The repeated point is the same index given twice, not a second point at the same place.
        // The point q is still added in that case but not used.
        TStep t(114, {p, c.sameRef ? p : q});
        t.SetText(c.angle);
        EXPECT_EQ(g.Run(t), c.code);
        ExpectSphStepsPlaceholders(g.m, before, 1, 1, 0);
    }
}

// --- 115 ---------------------------------------------------------------------------------------

TEST(SphereLineSteps, PerpendicularsMeetTheLineAtRightAngles) {
    // The kinds differ in how the line ends: 3 runs on past both ends, 4 stops at the foot on the
    // given line, and 0 stops at a point a fixed distance away.
    for (int16_t kind : {3, 4, 0}) {
        SCOPED_TRACE(kind);
        TSphStepsFigure f;
        // A and B lie on the equator at longitudes 0 and 1.2, and P is off it at longitude 2.0.
        // The perpendicular is then P's own meridian.
        const int16_t a = f.P(1, 0, 0), b = f.P(SphStepsLatLon(0, 1.2L)), p = f.P(SphStepsLatLon(0.6L, 2.0L));
        const int16_t line = f.Line(a, b, false);
        TStep s(115, {p, a, b, line, kind});
        std::string text;
        ASSERT_EQ(f.Run(s, &text), 0);
        const int n = f.m.LastSegment();
        // Perpendicular circles have perpendicular poles, so this holds for the three kinds,
        // wherever the second point lies.
        EXPECT_NEAR(static_cast<double>(Vec3Dot(SphLinesPole(f.m, n), SphLinesPole(f.m, line))), 0, 1e-15);
        const TSegmentRec& made = f.m.segments[n];
        EXPECT_EQ(made.points[0], p);
        EXPECT_EQ(made.extendedFirst && made.extendedLast, kind == 3);
        const int16_t x = f.m.LastPoint();
        if (kind == 4) {
            // The foot lies on the line and is listed between its ends.
            EXPECT_NEAR(static_cast<double>(f.At(x).z), 0, 1e-15);
            // The foot is on the equator at longitude 2.0 or opposite it, in both cases outside
            // the arc from 0 to 1.2. It is still listed in the middle, since an inserted point
            // does not displace the arc's ends.
            EXPECT_EQ(f.m.segments[line].count, 3);
            EXPECT_EQ(f.m.segments[line].points[1], x);
        } else {
            // For kinds 3 and 0 the second point is placed by distance: a dot product of 0.8 is an
            // arc of about 0.6435 from P.
            EXPECT_NEAR(static_cast<double>(Vec3Dot(f.At(p), f.At(x))), 0.8, 1e-15);
        }
        EXPECT_EQ(FormulaToUtf8(text), "CD perpendicular à AB");
    }
}

TEST(SphereLineSteps, PerpendicularFromThePoleFailsAndAltitudeFromTheLineEndsThere) {
    TSphStepsFigure f;
    const int16_t a = f.P(1, 0, 0), b = f.P(0, 1, 0), pole = f.P(0, 0, 1), on = f.P(SphStepsLatLon(0, 0.5L));
    const int16_t line = f.Line(a, b, true);
    const TSphStepsEnds before = SphStepsEndsOf(f.m);
    // From (0, 0, 1) every great circle meets the equator at a right angle, so no single
    // perpendicular exists and the step gives 6.
    TStep s(115, {pole, a, b, line, 3});
    EXPECT_EQ(f.Run(s), 6);
    ExpectSphStepsPlaceholders(f.m, before, 1, 1, 0);
    TStep t(115, {on, a, b, line, 4});
    ASSERT_EQ(f.Run(t), 0);
    // The foot of a point already on the line is that point's own position. It is read through
    // LastPoint because the failed step before has left a placeholder, which shifts the numbering.
    EXPECT_TRUE(SphStepsSame(f.At(f.m.LastPoint()), f.At(on)));
}

// --- 135, 136, 137 ----------------------------------------------------------------------------------

TEST(SphereLineSteps, TangentsFromAPointTouchAtRightAngles) {
    TSphStepsFigure f;
    // The circle has its centre at latitude 0.3 and passes through latitude 0.7 on the same
    // meridian, so its radius is 0.4. C lies well outside it.
    const int16_t a = f.P(SphStepsLatLon(0.3L, 0.1L)), b = f.P(SphStepsLatLon(0.3L + 0.4L, 0.1L)),
                  c = f.P(SphStepsLatLon(-0.5L, 1.4L));
    const int16_t circle = f.Circle(a, b);
    TStep s(135, {a, b, c, circle});
    std::string text;
    ASSERT_EQ(f.Run(s, &text), 0);
    // A, B and C are 0 to 2, so the two touching points are 3 and 4. At each, the radius and the
    // line to C must form a right angle, and the distance to A must be the radius.
    for (int16_t t : {3, 4}) {
        EXPECT_NEAR(static_cast<double>(fabsl(SphAngle(f.At(a), f.At(t), f.At(c), false))),
                    static_cast<double>(SphLinesHalfPi), 1e-14);
        EXPECT_NEAR(static_cast<double>(SphDistance(f.At(a), f.At(t))), 0.4, 1e-14);
        // Place 0 of the circle's list holds the point it was drawn through, so a touching point
        // added by the step is found at 1 or later.
        EXPECT_GE(f.m.circles[circle].IndexOf(t), 1);
    }
    EXPECT_EQ(f.m.segments[f.m.LastSegment()].points[0], c);
    EXPECT_EQ(FormulaToUtf8(text), "CE, CD tangente à circunferência AB");
    // From inside the circle: none, two points and two lines reserved.
    const int16_t inside = f.P(SphStepsLatLon(0.4L, 0.1L));
    const TSphStepsEnds before = SphStepsEndsOf(f.m);
    // This point is 0.1 from the centre of a circle of radius 0.4. The failing step still claims
    // the slots a success would fill, so that later objects keep their indexes.
    TStep u(135, {a, b, inside, circle});
    EXPECT_EQ(f.Run(u), 6);
    ExpectSphStepsPlaceholders(f.m, before, 2, 2, 0);
}

TEST(SphereLineSteps, TangentAtAListedPointIsAcrossTheRadius) {
    TSphStepsFigure f;
    const int16_t a = f.P(SphStepsLatLon(0.3L, 0.1L)), b = f.P(SphStepsLatLon(1.0L, 0.1L));
    const int16_t circle = f.Circle(a, b);
    TStep s(136, {a, b, circle});
    std::string text;
    ASSERT_EQ(f.Run(s, &text), 0);
    // The radius AB and the line from B to the new point 2 meet at a right angle. The new point is
    // put 1.0 from B, which fixes where on the tangent it stands.
    EXPECT_NEAR(static_cast<double>(fabsl(SphAngle(f.At(a), f.At(b), f.At(2), false))),
                static_cast<double>(SphLinesHalfPi), 1e-15);
    EXPECT_NEAR(static_cast<double>(SphDistance(f.At(b), f.At(2))), 1.0, 1e-15);
    EXPECT_EQ(FormulaToUtf8(text), "BC = tangente à circunferência AB");
    // On the circle but not listed on it.
    TVec3 other = SphStepsLatLon(0.3L, 0.1L);
    // Walks 0.7 from the centre along the unit vector pointing east, which is perpendicular to it.
    // The circle's radius is 1.0 - 0.3 = 0.7, so the result lies on the circle although the circle
    // does not list it.
    other = cosl(0.7L) * other + sinl(0.7L) * TVec3{-sinl(0.1L), cosl(0.1L), 0};
    const int16_t d = f.P(other);
    const TSphStepsEnds before = SphStepsEndsOf(f.m);
    TStep t(136, {a, d, circle});
    // The step goes by the circle's list of points, not by distance, so a point that merely
    // happens to lie on the circle is refused.
    EXPECT_EQ(f.Run(t), 6);
    ExpectSphStepsPlaceholders(f.m, before, 1, 1, 0);
}

TEST(SphereLineSteps, CommonTangentsTouchBothCirclesAtRightAngles) {
    // The centres are about 1.19 apart, more than the radii 0.25 and 0.35 together, so both
    // variants have two tangents.
    for (uint8_t inner : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(inner));
        TSphStepsFigure f;
        const TVec3 c1 = SphStepsLatLon(0.1L, 0.2L), c2 = SphStepsLatLon(0.3L, 1.4L);
        const int16_t a = f.P(c1), b = f.P(SphStepsLatLon(0.1L + 0.25L, 0.2L));
        const int16_t k1 = f.Circle(a, b);
        const int16_t c = f.P(c2), d = f.P(SphStepsLatLon(0.3L - 0.35L, 1.4L));
        const int16_t k2 = f.Circle(c, d);
        TStep s(137, {a, b, k1, c, d, k2});
        s.variant = inner;
        std::string text;
        ASSERT_EQ(f.Run(s, &text), 0);
        for (int k = 0; k < 2; ++k) {
            // The four given points are 0 to 3. Tangent 0 touches the first circle at 4 and the
            // second at 5, tangent 1 at 6 and 7, which the text calls EF and GH.
            const int16_t t1 = static_cast<int16_t>(4 + 2 * k), t2 = static_cast<int16_t>(5 + 2 * k);
            EXPECT_NEAR(static_cast<double>(SphDistance(c1, f.At(t1))), 0.25, 1e-14);
            EXPECT_NEAR(static_cast<double>(SphDistance(c2, f.At(t2))), 0.35, 1e-14);
            EXPECT_NEAR(static_cast<double>(fabsl(SphAngle(c1, f.At(t1), f.At(t2), false))),
                        static_cast<double>(SphLinesHalfPi), 1e-13);
            EXPECT_NEAR(static_cast<double>(fabsl(SphAngle(c2, f.At(t2), f.At(t1), false))),
                        static_cast<double>(SphLinesHalfPi), 1e-13);
            EXPECT_GE(f.m.circles[k1].IndexOf(t1), 1);
            EXPECT_GE(f.m.circles[k2].IndexOf(t2), 1);
        }
        EXPECT_EQ(FormulaToUtf8(text),
                  "EF círculo AB e tangente à circunferência CD\r\nGH círculo AB e tangente à "
                  "circunferência CD");
    }
}

// A listing replays with a description: the tangents' great circles follow the circles
// all the same.
TEST(SphereLineSteps, CommonTangentsRecomputeTheirGreatCirclesInAListing) {
    TSphStepsFigure f;
    const int16_t a = f.P(SphStepsLatLon(0.1L, 0.2L)), b = f.P(SphStepsLatLon(0.35L, 0.2L));
    const int16_t k1 = f.Circle(a, b);
    const int16_t c = f.P(SphStepsLatLon(0.3L, 1.4L)), d = f.P(SphStepsLatLon(-0.05L, 1.4L));
    const int16_t k2 = f.Circle(c, d);
    // Marks the figure as it was before the step. Giving back to this mark lets the second run
    // claim the same indexes again.
    const TFigureModel::TTableEnds ends = f.m.TableEnds();
    TStep s(137, {a, b, k1, c, d, k2});
    ASSERT_EQ(f.Run(s), 0);
    const TVec3 before = SphLinesPole(f.m, f.m.LastSegment());
    // Move the second circle and run the step again, as a listing does.
    f.m.GiveBackTo(ends);
    // Centre and rim point move together and stay 0.35 apart, so the radius is unchanged and a
    // different tangent comes from the position alone.
    f.m.points3[c] = SphStepsLatLon(0.5L, 1.7L);
    f.m.points3[d] = SphStepsLatLon(0.15L, 1.7L);
    // Cuts the list to its first point, the one the circle was drawn through, so that no touching
    // point of the first run remains in it.
    f.m.circles[k2].count = 1;
    std::string text;
    // The first run asked for no text and this one does. Asking for a description must not make
    // the step skip the great circles.
    ASSERT_EQ(f.Run(s, &text), 0);
    const int n = f.m.LastSegment();
    const TSegmentRec& line = f.m.segments[n];
    // A pole left over from the first run would equal the old one, so a clear difference shows it
    // was computed anew. The next two checks show that it fits the line's new ends.
    EXPECT_GT(Vec3TaxicabDistance(SphLinesPole(f.m, n), before), 1e-3);
    EXPECT_NEAR(static_cast<double>(Vec3Dot(SphLinesPole(f.m, n), f.At(line.points[0]))), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(Vec3Dot(SphLinesPole(f.m, n), f.At(line.LastPoint()))), 0, 1e-15);
}

TEST(SphereLineSteps, CommonTangentsCheckRoomBeforeComputing) {
    struct TCase {
        const char* name;
        int freeLines, freePoints;
        int16_t code;
    } cases[] = {
        {"one line slot", 1, 100, 117}, {"three point slots", 100, 3, 116}, {"no tangent", 100, 100, 10}};
    // The circles are nested in the three cases: radius about 0.37 around the pole, and radius
    // 0.05 at about 0.07 from it. Getting 117 or 116 instead of 10 in the first two shows that
    // room is checked before geometry.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSphStepsFigure f;
        const int16_t a = f.P(0, 0, 1), b = f.P(SphStepsLatLon(1.2L, 0));
        const int16_t k1 = f.Circle(a, b);
        // The second circle inside the first when there should be no tangent.
        const int16_t cc = f.P(SphStepsLatLon(1.5L, 0)), d = f.P(SphStepsLatLon(1.45L, 0));
        const int16_t k2 = f.Circle(cc, d);
        // Fills the tables up to the wanted room. The last point may have index MaxPoints - 1,
        // while the last line may have index SegmentCap() itself, hence the extra 1 for points
        // alone.
        f.m.ReserveObjects(MaxPoints - 1 - c.freePoints - f.m.LastPoint(),
                           f.m.SegmentCap() - c.freeLines - f.m.LastSegment(), 0, 0, 0);
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        TStep s(137, {a, b, k1, cc, d, k2});
        EXPECT_EQ(f.Run(s), c.code);
        // A full claim is four points and two lines, cut to the room there is: 4 and 1 in the
        // first case, 3 and 2 in the second, 4 and 2 in the third.
        ExpectSphStepsPlaceholders(f.m, before, std::min(4, c.freePoints), std::min(2, c.freeLines), 0);
    }
}

// --- 170 ---------------------------------------------------------------------------------------

TEST(SphereLineSteps, PolarTriangleHasTheSupplementarySidesAndIsItsOwnPolarsPolar) {
    // Each table row gives the three vertices as nine numbers. Its results hold the polar vertices
    // from place 5 on and the polar sides from place 14 on.
    for (const auto& r : LoadRefTable("sphere_steps.tsv", "steptriangle", "sphere")) {
        SCOPED_TRACE(r.name);
        TSphStepsFigure f;
        for (int k = 0; k < 3; ++k)
            f.P(At(r.in, 3 * k));
        TStep s(170, {0, 1, 2});
        s.SetStyle(4, {2, 1, 0});
        std::string text;
        ASSERT_EQ(f.Run(s, &text), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(SphStepsSame(f.At(3 + k), At(r.out, 5 + 3 * k)));
            // Side k is the one opposite polar vertex k: for k = 0 it joins points 4 and 5, and
            // for k = 2 points 3 and 4.
            EXPECT_NEAR(static_cast<double>(SphDistance(f.At(3 + (k + 1) % 3), f.At(3 + (k + 2) % 3))),
                        static_cast<double>(r.out[14 + k]), 1e-15);
            // Each new vertex is a quarter turn from the next vertex of the triangle.
            const TSegmentRec& side = f.m.segments[k];
            // The figure had no lines before, so the step's lines are 0 to 2. They join 3 to 1, 4
            // to 2 and 5 to 0.
            EXPECT_EQ(side.points[0], 3 + k);
            EXPECT_EQ(side.LastPoint(), (k + 1) % 3);
        }
        // Searching backwards from place 0 can match at the very start alone, so this tests the
        // beginning of the text and leaves the part in the second parenthesis open.
        EXPECT_EQ(FormulaToUtf8(text).rfind("DEF = triângulo polar(ABC) (", 0), 0u) << text;
        EXPECT_EQ(s.FieldText(1), "");
        // The polar of the polar triangle is the triangle, or for a clockwise one its
        // antipodes.
        TStep t(170, {3, 4, 5});
        ASSERT_EQ(f.Run(t), 0);
        // The sign of the triple product is the triangle's orientation: positive for
        // counterclockwise seen from outside. The second polar is the triangle multiplied by this
        // sign.
        const Real side = Vec3Triple(f.At(0), f.At(1), f.At(2)) > 0 ? 1 : -1;
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(SphStepsSame(f.At(6 + k), side * f.At(k)));
    }
}

TEST(SphereLineSteps, PolarTriangleOfTheOctantInBothOrientations) {
    TSphStepsFigure f;
    f.P(1, 0, 0);
    f.P(0, 1, 0);
    f.P(0, 0, 1);
    TStep s(170, {0, 1, 2});
    ASSERT_EQ(f.Run(s), 0);
    TStep t(170, {0, 2, 1});
    ASSERT_EQ(f.Run(t), 0);
    // Each polar vertex is the normalized cross product of the other two vertices. For the octant
    // y × z = x, so the polar coincides with the triangle.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(SphStepsSame(f.At(3 + k), f.At(k)));
    // Swapping two vertices flips each cross product: z × y = -x, y × x = -z and x × z = -y. The
    // results follow the order 0, 2, 1 in which the vertices were given.
    EXPECT_TRUE(SphStepsSame(f.At(6), -f.At(0)));
    EXPECT_TRUE(SphStepsSame(f.At(7), -f.At(2)));
    EXPECT_TRUE(SphStepsSame(f.At(8), -f.At(1)));
    // Opposite vertices: no polar.
    const int16_t opposite = f.P(-1, 0, 0);
    const TSphStepsEnds before = SphStepsEndsOf(f.m);
    // The first and third vertices are opposite, so their cross product is zero and one polar
    // vertex has no direction. The three points and three lines are claimed all the same.
    TStep u(170, {0, 1, opposite});
    EXPECT_EQ(f.Run(u), 6);
    ExpectSphStepsPlaceholders(f.m, before, 3, 3, 0);
}

// --- every line step: room and hostile references --------------------------------------------

TEST(SphereLineSteps, FullTablesAndHostileReferencesNeverOverrun) {
    struct TCase {
        TStep step;
        int points, lines;
    };
    TSphStepsFigure f;
    const int16_t a = f.P(0, 0, 1), b = f.P(1, 0, 0), c = f.P(0, 1, 0);
    const int16_t line = f.Line(b, c, true);
    const int16_t circle = f.Circle(a, b);
    TCase cases[] = {
        {TStep(113, {a, b, c}), 1, 1},          {TStep(114, {a, b}), 1, 1},
        {TStep(115, {a, b, c, line, 3}), 1, 1}, {TStep(135, {a, b, c, circle}), 2, 2},
        {TStep(136, {a, b, circle}), 1, 1},     {TStep(170, {a, b, c}), 3, 3},
    };
    // Step 114 needs a formula. Without one it could fail for its text before it reached the full
    // table.
    cases[1].step.SetText("30");
    // A full point table: 4 (or 6, 116 where that check comes first), nothing written.
    f.m.ReserveObjects(MaxPoints - 1 - f.m.LastPoint(), 0, 0, 0, 0);
    for (TCase& c : cases) {
        SCOPED_TRACE(c.step.type);
        // Taken anew for each step, because the lines claimed by the failed steps add up in the
        // one shared figure.
        const TSphStepsEnds before = SphStepsEndsOf(f.m);
        const int16_t code = f.Run(c.step);
        EXPECT_TRUE(code == 4 || code == 6) << code;
        EXPECT_EQ(f.m.LastPoint(), before.points);
        // The line table still has room, so the lines are claimed in full even though no point
        // could be.
        EXPECT_EQ(f.m.LastSegment(), before.segments + c.lines);
    }
    // References outside every table: 2 or 6, the placeholders and nothing else.
    TSphStepsFigure g;
    g.P(0, 0, 1);
    for (int16_t type : {113, 114, 115, 135, 136, 137, 170}) {
        SCOPED_TRACE(type);
        TStep s(type, {-5, 30000, 7877, -1, 9000, 1000});
        // Fills a slot beyond the six given above, so that a step reading further also meets a
        // wild index.
        s.refs[6] = 12345;
        s.SetText("1");
        const TSphStepsEnds before = SphStepsEndsOf(g.m);
        const int16_t code = g.Run(s);
        EXPECT_TRUE(code == 2 || code == 122 || code == 6) << code;
        // The single real point must come through unharmed. The step must still claim points of
        // its own, as the next check shows.
        EXPECT_TRUE(g.m.IsPointDefined(0));
        EXPECT_GT(g.m.LastPoint(), before.points);
    }
}

// --- the order of a sphere line's points -----------------------------------------------------------

TEST(SphereLineSteps, PointsInsertedIntoALineKeepTheirOrderAlongItAndItsEnds) {
    struct TCase {
        const char* name;
        bool whole;
        Real lastAt;
        Real inserts[5];
    } cases[] = {
        {"arc", false, 2.0L, {1.5L, 0.3L, 1.0L, 2.5L, -0.4L}},
        // A whole great circle: the turn from the first point, modulo a full turn.
        {"great circle", true, 1.0L, {5.0L, 0.5L, 3.0L, -1.0L, 0.8L}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSphStepsFigure f;
        const int16_t first = f.P(SphStepsLatLon(0, 0)), last = f.P(SphStepsLatLon(0, c.lastAt));
        const int16_t line = f.Line(first, last, c.whole);
        // In the arc, 2.5 and -0.4 lie outside the stretch from 0 to 2.0, yet go between the ends
        // like the others. The middle then reads 0.3, 1.0, 1.5, 2.5 and 5.88, the last being -0.4
        // plus a full turn.
        for (Real at : c.inserts)
            ASSERT_EQ(InsertPointInLine(f.m, f.P(SphStepsLatLon(0, at)), line), 1);
        const TSegmentRec& s = f.m.segments[line];
        ASSERT_EQ(s.count, 7);
        EXPECT_EQ(s.points[0], first);
        EXPECT_EQ(s.LastPoint(), last);
        Real previous = -1;
        // Leaves out both ends. The last point keeps its place whatever its turn, so at 1.0 in the
        // great circle case it follows points at 3.0, 5.0 and 5.28.
        for (int i = 1; i < s.count - 1; ++i) {
            Real turn = atan2l(f.At(s.points[i]).y, f.At(s.points[i]).x);
            // atan2l gives -π to π. Adding a full turn to negative values measures them forward
            // from the first point, so 5.0, which comes back as about -1.28, is 5.0 again.
            if (turn < 0) turn += 2 * kv::Pi80;
            EXPECT_GT(turn, previous) << i;
            previous = turn;
        }
    }
}

} // namespace

namespace {

// --- replays ---------------------------------------------------------------------------------

// The steps of the sphere over a few base points, with references drawn at random
// among the objects the figure has when each is made, so that some fail.
std::vector<TStep> SphLinesRandomSteps(TSphStepsFigure& f, unsigned seed, int count) {
    // A fixed seed gives the same steps on each run, so a failure can be repeated.
    std::mt19937 draw(seed);
    // An empty table yields -1. This also avoids a remainder by zero, since last + 1 would be 0.
    const auto pick = [&](int last) { return static_cast<int16_t>(last < 0 ? -1 : draw() % (last + 1)); };
    std::vector<TStep> steps;
    for (int i = 0; i < count; ++i) {
        const int16_t p = f.m.LastPoint(), l = f.m.LastSegment(), c = f.m.LastCircle();
        const int16_t types[] = {91, 116, 92, 93, 94, 103, 104, 105, 107, 113, 114, 115, 135, 136, 137, 170};
        const int16_t type = types[draw() % std::size(types)];
        // The six slots start as point references. The switch then replaces those that the type
        // reads as a line, a circle or a plain number.
        TStep s(type, {pick(p), pick(p), pick(p), pick(p), pick(p), pick(p)});
        switch (type) {
        case 92:
            s.refs[1] = static_cast<int16_t>(draw() % 10000);
            s.SetText("0.7");
            break;
        case 94:
            s.refs[2] = -1;
            s.SetText("75");
            break;
        case 114:
            s.SetText("40");
            break;
        case 103:
            s.refs[4] = pick(l), s.refs[5] = pick(l);
            break;
        case 104:
            s.refs[4] = pick(l), s.refs[5] = pick(c);
            break;
        case 105:
            s.refs[4] = pick(c), s.refs[5] = pick(c);
            break;
        case 115:
            s.refs[3] = pick(l), s.refs[4] = static_cast<int16_t>(3 + draw() % 2);
            break;
        case 135:
            s.refs[3] = pick(c);
            break;
        case 136:
            s.refs[2] = pick(c);
            break;
        case 137:
            s.refs[2] = pick(c), s.refs[5] = pick(c);
            break;
        default:
            break;
        }
        if (type == 103 || type == 104 || type == 105) s.refs[6] = -1;
        // Run at once, so that the next draw can refer to what this step made, placeholders
        // included. Failed steps are kept too, because leaving one out would shift the later
        // indexes in a replay.
        f.Run(s);
        steps.push_back(s);
    }
    return steps;
}

struct TSphLinesSnapshot {
    std::vector<TVec3> points;
    std::vector<uint8_t> defined;
    std::vector<std::vector<int16_t>> lines, circles;
    std::vector<TGreatCircleRec> great;
    std::vector<TSphCircleFrame> frames;
};

TSphLinesSnapshot SphLinesSnapshotOf(const TFigureModel& m) {
    TSphLinesSnapshot s;
    for (int i = 0; i <= m.LastPoint(); ++i) {
        s.points.push_back(m.points3[i]);
        s.defined.push_back(m.defined[i]);
    }
    for (int i = 0; i <= m.LastSegment(); ++i) {
        const TSegmentRec& r = m.segments[i];
        // The count is held at 0 or more, so a record with a negative count gives an empty list
        // instead of a reversed range.
        s.lines.push_back({r.points, r.points + std::max<int>(r.count, 0)});
        // The shown value goes behind the points, so comparing two lists compares it as well.
        s.lines.back().push_back(r.shown);
        s.great.push_back(m.segmentGreatCircles[i]);
    }
    for (int i = 0; i <= m.LastCircle(); ++i) {
        const TCircleRec& r = m.circles[i];
        s.circles.push_back({r.points, r.points + std::max<int>(r.count, 0)});
        s.circles.back().push_back(r.shown);
        s.frames.push_back(m.circleFrames[i]);
    }
    return s;
}

// The same 80-bit values (the padding of a long double aside).
bool SphLinesBitsEqual(const TVec3& a, const TVec3& b) {
    // Ten bytes are the value itself; the rest of a long double is padding with arbitrary content.
    // Comparing bytes is stricter than ==, as 0 and -0 differ.
    return std::memcmp(&a.x, &b.x, 10) == 0 && std::memcmp(&a.y, &b.y, 10) == 0 &&
           std::memcmp(&a.z, &b.z, 10) == 0;
}

TEST(SphereLineSteps, RandomSequencesReplayBitForBit) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        TSphStepsFigure f;
        for (int k = 0; k < 6; ++k)
            f.P(SphStepsLatLon(0.3L * k - 0.7L, 1.1L * k));
        const TFigureModel::TTableEnds base = f.m.TableEnds();
        std::vector<TStep> steps = SphLinesRandomSteps(f, seed, 40);
        const TSphLinesSnapshot first = SphLinesSnapshotOf(f.m);
        f.m.GiveBackTo(base);
        for (TStep& s : steps)
            f.Run(s);
        const TSphLinesSnapshot again = SphLinesSnapshotOf(f.m);
        ASSERT_EQ(again.points.size(), first.points.size());
        for (size_t i = 0; i < first.points.size(); ++i) {
            // The position of an undefined point means nothing, so it is not compared. The
            // comparison of the flags below makes sure that the same points are undefined in both
            // runs.
            if (first.defined[i]) {
                EXPECT_TRUE(SphLinesBitsEqual(again.points[i], first.points[i])) << i;
            }
        }
        EXPECT_EQ(again.defined, first.defined);
        EXPECT_EQ(again.lines, first.lines);
        EXPECT_EQ(again.circles, first.circles);
        for (size_t i = 0; i < first.great.size(); ++i)
            EXPECT_TRUE(SphLinesBitsEqual(again.great[i].pole, first.great[i].pole)) << i;
        for (size_t i = 0; i < first.frames.size(); ++i)
            EXPECT_TRUE(SphLinesBitsEqual(again.frames[i].centre, first.frames[i].centre)) << i;
    }
}

// Dragging a point so that an early step fails keeps every later object at its index.
TEST(SphereLineSteps, AFailingStepDuringADragKeepsLaterObjectsBound) {
    TSphStepsFigure f;
    const int16_t a = f.P(SphStepsLatLon(0.3L, 0.1L)), b = f.P(SphStepsLatLon(0.7L, 0.1L)),
                  c = f.P(SphStepsLatLon(-0.5L, 1.4L)), d = f.P(SphStepsLatLon(0.2L, -1.0L));
    const TFigureModel::TTableEnds base = f.m.TableEnds();
    TStep circle(91, {a, b});
    TStep tangents(135, {a, b, c, 0});
    TStep line(116, {c, d});
    TStep bisector(113, {a, c, d});
    TStep arc(94, {c, d, -1});
    arc.SetText("50");
    TStep* steps[] = {&circle, &tangents, &line, &bisector, &arc};
    std::vector<TSphStepsEnds> ends;
    for (TStep* s : steps) {
        ASSERT_EQ(f.Run(*s), 0) << s->type;
        ends.push_back(SphStepsEndsOf(f.m));
    }
    // C moves inside the circle: the tangents fail, everything after keeps its slots
    // and its defining points.
    f.m.GiveBackTo(base);
    // About 0.05 from the circle's centre, whose radius is 0.4. Only step 1, the tangents from C,
    // depends on C being outside.
    f.m.points3[c] = SphStepsLatLon(0.35L, 0.12L);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const int16_t code = f.Run(*steps[i]);
        EXPECT_EQ(code, i == 1 ? 6 : 0) << steps[i]->type;
        // The last indexes after each step must match the first pass, the failed step included.
        // One slot too few would make the steps behind it refer to the wrong objects.
        EXPECT_EQ(SphStepsEndsOf(f.m).points, ends[i].points) << i;
        EXPECT_EQ(SphStepsEndsOf(f.m).segments, ends[i].segments) << i;
        EXPECT_EQ(SphStepsEndsOf(f.m).circles, ends[i].circles) << i;
    }
    // The line CD was the newest line after step 2, so the end noted there is its index. Its ends
    // are still C and D although the step before it failed.
    const TSegmentRec& l = f.m.segments[ends[2].segments];
    EXPECT_EQ(l.points[0], c);
    EXPECT_EQ(l.LastPoint(), d);
    EXPECT_EQ(f.m.circles[ends[4].circles].centre, c);
}

// A drag replays the steps at every mouse move: after the first pass nothing is
// allocated, a failing step's placeholders included.
TEST(SphereLineSteps, ReplayingTheStepsAllocatesNothing) {
    TSphStepsFigure f;
    for (int k = 0; k < 6; ++k)
        f.P(SphStepsLatLon(0.3L * k - 0.7L, 1.1L * k));
    const TFigureModel::TTableEnds base = f.m.TableEnds();
    std::vector<TStep> steps = SphLinesRandomSteps(f, 11, 60);
    for (int pass = 0; pass < 3; ++pass) {
        f.m.GiveBackTo(base);
        // The first two passes let the buffers reach their final size. Counting begins after the
        // figure is given back, so it covers the steps alone.
        if (pass == 2) kvtest::StartCountingAllocations();
        for (TStep& s : steps)
            f.Run(s);
        if (pass == 2) {
            EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
        }
    }
}

} // namespace

namespace {

// The polar triangle from its menu item: a made triangle is committed, a refused one
// shows its code and gives back the placeholders its step claimed.
TEST(SphereLineSteps, PolarTriangleCommandCommitsOrGivesBack) {
    struct TCase {
        const char* name;
        TVec3 third;
        int16_t code;
        int points, lines;
    } cases[] = {{"octant", {0, 0, 1}, 0, 6, 3}, {"opposite vertices", {-1, 0, 0}, 6, 3, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSphereTestWin w;
        w.Point(1, 0, 0);
        w.Point(0, 1, 0);
        w.Point(c.third.x, c.third.y, c.third.z);
        const int steps = w.History().Count();
        // Counted before and after, so that messages left by earlier cases do not matter.
        const int before = CountMessages(c.code);
        // The answer must be waiting before the command runs, because the command asks for the
        // three points while it runs.
        AnswerPrompt("ABC");
        ASSERT_TRUE(w.Command(837));
        EXPECT_EQ(w.Figure().LastPoint() + 1, c.points);
        // A refused triangle leaves no lines and just the three given points. This differs from
        // running the step directly, where the placeholders stay.
        EXPECT_EQ(w.Figure().LastSegment() + 1, c.lines);
        // The history grows by one step for a made triangle and not at all for a refused one.
        EXPECT_EQ(w.History().Count(), steps + (c.code ? 0 : 1));
        if (c.code) {
            EXPECT_EQ(CountMessages(c.code), before + 1);
        }
    }
}

} // namespace
