/*
 * Checks how a click, given in plane units, is matched to the lines, circles, hypercycles and
 * horocycles of a plane window, and how points and rays derived from existing objects are added. A
 * test adds points first, because lines and circles refer to them by index, and then calls a
 * finder or builder without calling Create on the window. Finders answer in a TObjectHits, where
 * first and second are record indices, -1 meaning none, and parameter says how far along the
 * object the hit lies. Records count from 0 in the order they are added, so the expected hits are
 * plain indices. Builders return 0 on success and a nonzero code otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plane/exec/PlaneExec.h"
#include "plane/support/PlaneTestWin.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

constexpr Real UnitsPerPixel = 0.02L; // the test window's units per pixel

} // namespace

TEST(PlaneHitTests, TheToleranceIsFivePixelsOfTheView) {
    TPlaneTestWin w;
    // Five pixels at 0.02 units each make 0.1 units; the offsets of 4 and 6 pixels used below fall
    // on either side of this limit.
    EXPECT_NEAR(w.HitTolerance(), 5 * UnitsPerPixel, 1e-18);
}

// A segment, a ray and a line from (0, 0) to (2, 0); clicks beside and beyond.
TEST(PlaneHitTests, SegmentsRaysAndLinesAreHitWhereTheyAreDrawn) {
    // One click and whether it should hit each of the three records; the flags stand in the order
    // in which the records are added.
    struct Case {
        const char* name;
        Real x, y;
        bool segment, ray, line;
    };
    // The tolerance widens a line sideways but does not lengthen it: 4 pixels beside the middle
    // hits the segment, while 4 pixels past its end misses although that is within 5 pixels.
    const Case cases[] = {
        {"4 px beside the middle", 1, 4 * UnitsPerPixel, true, true, true},
        {"6 px beside the middle", 1, 6 * UnitsPerPixel, false, false, false},
        {"4 px beyond B", 2 + 4 * UnitsPerPixel, 0, false, true, true},
        {"4 px before A", -4 * UnitsPerPixel, 0, false, false, true},
        {"far beyond B, on the line", 50, 0.01L, false, true, true},
    };
    for (const Case& c : cases) {
        TPlaneTestWin w;
        const int16_t a = w.Point(0, 0), b = w.Point(2, 0);
        // Records 0, 1 and 2 are the segment, the ray and the line. The two flags extend the first
        // and the last end, so (false, true) runs on beyond B only.
        w.Line(a, b);
        w.Line(a, b, false, true);
        w.Line(a, b, true, true);
        // Each record alone: hide the other two.
        for (int shown = 0; shown < 3; ++shown) {
            // All three records overlap between A and B, so the finder could report another one if
            // they stayed visible; hidden records are passed over.
            for (int i = 0; i < 3; ++i)
                w.Figure().segments[i].shown = i == shown;
            const TObjectHits h = w.LinesAt(c.x, c.y);
            const bool expected = shown == 0 ? c.segment : shown == 1 ? c.ray : c.line;
            // A miss leaves first at -1, which never equals a record number from 0 to 2, so one
            // comparison covers both hits and misses.
            EXPECT_EQ(h.first == shown, expected) << c.name << " record " << shown;
            EXPECT_EQ(h.second, -1) << c.name;
        }
    }
}

TEST(PlaneHitTests, AHitSnapsOntoTheLineAndGivesItsParameter) {
    TPlaneTestWin w;
    const int16_t a = w.Point(0, 0), b = w.Point(2, 0);
    w.Line(a, b);
    // p goes in as the click and comes out as the nearest point of the line: (0.5, 0.06) becomes
    // (0.5, 0).
    TVec2 p{0.5L, 3 * UnitsPerPixel};
    // The starting value -7 cannot be mistaken for a result. The snapped point lies 0.5 along a
    // length of 2, so t becomes 0.25.
    Real t = -7;
    ASSERT_TRUE(TFigrCWin::HitLineEuclidean({0, 0}, {2, 0}, &p, &t, w.HitTolerance(), false, false));
    EXPECT_NEAR(p.x, 0.5L, 1e-18);
    EXPECT_NEAR(p.y, 0, 1e-18);
    EXPECT_NEAR(t, 0.25L, 1e-18);
    EXPECT_NEAR(w.LinesAt(1.5L, -2 * UnitsPerPixel).parameter, 0.75L, 1e-18);
}

// The Euclidean window tests a box, the hyperbolic window the taxicab distance: a
// click 4.5 pixels off the diagonal is 3.2 pixels away in x and in y (inside the
// box) but 6.4 pixels in taxicab distance.
TEST(PlaneHitTests, BoxInTheEuclideanPlaneTaxicabInTheHyperbolic) {
    const Real d = 4.5L * UnitsPerPixel / std::sqrt(2.0L);
    // Moving by -d in x and +d in y goes at right angles to the diagonal, so the foot of the
    // perpendicular stays at (0.3, 0.3), well inside the segment.
    const Real x = 0.3L - d, y = 0.3L + d;
    TPlaneTestWin euclidean;
    euclidean.Line(euclidean.Point(0, 0), euclidean.Point(0.6L, 0.6L));
    EXPECT_EQ(euclidean.LinesAt(x, y).first, 0);
    // In the disk model a line through the origin is a straight diameter, so both windows test the
    // same drawn line and differ only in how they measure distance.
    TPlaneTestWin hyperbolic(true);
    hyperbolic.Line(hyperbolic.Point(0, 0), hyperbolic.Point(0.6L, 0.6L));
    EXPECT_EQ(hyperbolic.LinesAt(x, y).first, -1);
    // Closer in, the taxicab test passes too.
    const Real e = 3 * UnitsPerPixel / std::sqrt(2.0L);
    // Each coordinate is off by e / 2, about 1.06 pixels, so the taxicab distance is about 2.1
    // pixels and lies within the 5 allowed.
    EXPECT_EQ(hyperbolic.LinesAt(0.3L - e / 2, 0.3L + e / 2).first, 0);
}

TEST(PlaneHitTests, BothCrossingLinesAreFoundTheSecondFromTheSnappedPoint) {
    for (bool hyperbolic : {false, true}) {
        TPlaneTestWin w(hyperbolic);
        const int16_t o = w.Point(0, 0);
        w.Line(o, w.Point(0.5L, 0), true, true);          // the x-axis
        w.Line(o, w.Point(0, 0.5L), true, true);          // the y-axis
        w.Line(w.Point(0.1L, 0.4L), w.Point(0.4L, 0.4L)); // far from the click
        // The click (0.04, 0.06) is nearer to the y-axis, yet record 0 comes first: the order of
        // the records decides, not the distance. Snapping onto the x-axis gives (0.04, 0), still 2
        // pixels from the y-axis.
        const TObjectHits h = w.LinesAt(2 * UnitsPerPixel, 3 * UnitsPerPixel);
        EXPECT_EQ(h.first, 0) << hyperbolic;
        EXPECT_EQ(h.second, 1) << hyperbolic;
        // The second object is looked for from the point snapped onto the first: a
        // line 4 px from the click but 6 px from the snapped point is not found.
        TPlaneTestWin v(hyperbolic);
        const int16_t p = v.Point(0, 0);
        v.Line(p, v.Point(0.5L, 0), true, true);
        v.Line(v.Point(0, 6 * UnitsPerPixel), v.Point(0.5L, 6 * UnitsPerPixel), true, true);
        const TObjectHits g = v.LinesAt(0.2L, 2 * UnitsPerPixel);
        EXPECT_EQ(g.first, 0) << hyperbolic;
        EXPECT_EQ(g.second, -1) << hyperbolic;
    }
}

TEST(PlaneHitTests, NoCircleNearGivesNothingAndHalf) {
    TPlaneTestWin w;
    w.Circle(w.Point(0, 0), w.Point(1, 0));
    TObjectHits h;
    // The value 7 lies outside the range 0 to 1 of a real parameter, which shows whether a finder
    // wrote the field. The circle finder sets 0.5 even on a miss.
    h.parameter = 7;
    w.FindCirclesAt({3, 3}, h);
    EXPECT_EQ(h.first, -1);
    EXPECT_EQ(h.second, -1);
    EXPECT_EQ(h.parameter, 0.5L);
    // The other finders leave the parameter alone.
    h.parameter = 7;
    w.FindLinesAt({3, 3}, h);
    EXPECT_EQ(h.parameter, 7);
}

// A circle of radius 1 about the origin starting at (1, 0), clicked at angle phi
// just outside the circle.
TEST(PlaneHitTests, ArcsAreHitInsideTheirAngleWithAPositiveFraction) {
    // Arc and click angle are in degrees, and a negative arc runs clockwise. The fraction is the
    // click angle over the arc, so -80 on an arc of -90 gives 80 / 90, a positive number.
    struct Case {
        Real arc, phiDegrees;
        bool hit;
        Real fraction;
    };
    // The click at 200 degrees on the full circle must be counted the long way round, giving 200 /
    // 360; taken as -160 it would give a negative fraction.
    const Case cases[] = {
        {360, 200, true, 200.0L / 360}, {90, 45, true, 0.5L}, {90, 180, false, 0},
        {-90, -45, true, 0.5L},         {-90, 45, false, 0},  {-90, -80, true, 80.0L / 90},
    };
    for (const Case& c : cases) {
        TPlaneTestWin w;
        w.Circle(w.Point(0, 0), w.Point(1, 0), c.arc);
        const Real phi = c.phiDegrees * Pi80 / 180;
        // The click lies at radius 1.06, 3 pixels outside the circle and within tolerance, so only
        // the angle decides between hit and miss.
        const TObjectHits h =
            w.CirclesAt((1 + 3 * UnitsPerPixel) * cosl(phi), (1 + 3 * UnitsPerPixel) * sinl(phi));
        EXPECT_EQ(h.first == 0, c.hit) << c.arc << " " << c.phiDegrees;
        if (c.hit) {
            EXPECT_NEAR(h.parameter, c.fraction, 1e-15) << c.arc << " " << c.phiDegrees;
        }
    }
}

TEST(PlaneHitTests, DegenerateCirclesMissQuietly) {
    TVec2 p{0, 0};
    Real arc = 360;
    EXPECT_FALSE(TFigrCWin::HitCircleEuclidean({0, 0}, {0, 0}, &arc, 0.1L, &p)); // no radius
    // The point is passed by address and may be changed by a call, so it is set again before each
    // of the later ones.
    p = {0, 0};
    EXPECT_FALSE(TFigrCWin::HitCircleEuclidean({0, 0}, {1, 0}, &arc, 0.1L, &p)); // at the centre
    p = {1, 0.01L};
    arc = 0;
    EXPECT_FALSE(TFigrCWin::HitCircleEuclidean({0, 0}, {1, 0}, &arc, 0.1L, &p)); // no angle
    // The arc is passed by address as well: it goes in as 0, and the miss leaves -1 in it.
    EXPECT_EQ(arc, -1);
}

TEST(PlaneHitTests, AHyperbolicCircleIsHitOnItsModelImage) {
    TPlaneTestWin w(true);
    const TVec2 c{0.3L, 0.2L}, s{0.3L, 0.6L};
    w.Circle(w.Point(c.x, c.y), w.Point(s.x, s.y));
    TVec2 m;
    ASSERT_EQ(HypCircleToModel(THypModel::Disk, c, s, m), 1);
    // The radius is measured from m, not from c. A hyperbolic circle is drawn as an ordinary
    // circle in the disk, but its drawn centre differs from its hyperbolic one unless that is the
    // origin.
    const Real r = std::hypot(static_cast<double>(s.x - m.x), static_cast<double>(s.y - m.y));
    // The point of the model circle opposite the start, nudged outwards.
    const TVec2 far{m.x, m.y - r - 2 * UnitsPerPixel};
    const TObjectHits h = w.CirclesAt(far.x, far.y);
    EXPECT_EQ(h.first, 0);
    // Only the range is checked: the click is away from the start, so the fraction must lie
    // strictly between the two ends.
    EXPECT_GT(h.parameter, 0);
    EXPECT_LT(h.parameter, 1);
}

// 0 at A, 1 at B and 0.5 at the hyperbolic midpoint, in both models; the Euclidean
// midpoint of the model is not at 0.5.
TEST(PlaneHitTests, HyperbolicLineParameterMeasuresHyperbolicDistance) {
    struct Case {
        bool halfPlane;
        TVec2 a, b;
    };
    const Case cases[] = {
        {false, {-0.2L, 0.1L}, {0.7L, 0.3L}},
        {false, {0, 0}, {0.8L, 0}},
        {true, {-1, 1}, {2, 3}},
        {true, {0.5L, 0.5L}, {0.5L, 4}},
    };
    for (const Case& c : cases) {
        TPlaneTestWin w(true, c.halfPlane);
        const int16_t a = w.Point(c.a.x, c.a.y), b = w.Point(c.b.x, c.b.y);
        const int16_t line = w.Line(a, b);
        // The model must match the flag the window was built with, or the midpoint would be
        // computed in a different geometry from the parameter.
        const THypModel model = c.halfPlane ? THypModel::HalfPlane : THypModel::Disk;
        TVec2 mid;
        HypPointOnSegment(model, c.a, c.b, 0.5L, mid);
        EXPECT_NEAR(w.HypLineParameter(line, c.a, a, b), 0, 1e-12) << c.halfPlane;
        EXPECT_NEAR(w.HypLineParameter(line, c.b, a, b), 1, 1e-12) << c.halfPlane;
        // The tolerance is wider than at the ends because mid is itself a computed point. From (0,
        // 0) to (0.8, 0) in the disk, the hyperbolic midpoint is (0.5, 0).
        EXPECT_NEAR(w.HypLineParameter(line, mid, a, b), 0.5L, 1e-9) << c.halfPlane;
        const TVec2 euclideanMid = (c.a + c.b) * 0.5L;
        // Lengths grow towards the boundary, so the plain midpoint falls short of half way: for
        // (0, 0) to (0.8, 0) it is (0.4, 0), with a parameter of about 0.39.
        EXPECT_GT(fabsl(w.HypLineParameter(line, euclideanMid, a, b) - 0.5L), 1e-3) << c.halfPlane;
    }
}

TEST(PlaneHitTests, AHyperbolicSegmentIsHitOnlyOnItsDrawnPart) {
    TPlaneTestWin w(true);
    const int16_t a = w.Point(0, 0), b = w.Point(0.5L, 0);
    const int16_t s = w.Line(a, b);
    // The position is 0 between the end points, -1 before the first and 1 beyond the last.
    EXPECT_EQ(w.HypLinePosition(s, {0.25L, 0}), 0);
    EXPECT_EQ(w.HypLinePosition(s, {-0.1L, 0}), -1);
    EXPECT_EQ(w.HypLinePosition(s, {0.7L, 0}), 1);
    EXPECT_EQ(w.LinesAt(0.25L, 2 * UnitsPerPixel).first, 0);
    EXPECT_EQ(w.LinesAt(0.7L, 0).first, -1);
    // Changing the flag is enough for the finder to accept the part beyond B, with no call to
    // rebuild the curve. The side before A stays closed.
    w.Figure().segments[s].extendedLast = 1; // a ray to the boundary
    EXPECT_EQ(w.LinesAt(0.7L, 0).first, 0);
    EXPECT_EQ(w.LinesAt(-0.1L, 0).first, -1);
}

TEST(PlaneHitTests, CurvesOfTheHyperbolicPlaneAreFoundOnTheirModelCircles) {
    TPlaneTestWin w(true);
    TFigureModel& f = w.Figure();
    const int16_t a = w.Point(-0.5L, 0), b = w.Point(0.5L, 0), p = w.Point(0, 0.3L);
    const int16_t base = w.Line(a, b, true, true);
    // Makes room for one hypercycle and one horocycle; this must come before record 0 of either is
    // touched.
    f.ReserveObjects(0, 0, 0, 1, 1);
    f.hypercycles[0].shown = 1;
    // The finder works on the stored model curve, so the curve is computed from the base line and
    // the point before any search.
    f.HypercycleCurve(0, base, p);
    const TModelCurve& m = f.hypercycleCurves[0];
    // Kind 0 is a curve drawn as a circle, as opposed to the straight diameter that gives a
    // nonzero kind.
    ASSERT_EQ(m.kind, 0);
    // The hypercycle passes through its own point.
    TObjectHits h;
    w.FindHypercyclesAt({0, 0.3L + 2 * UnitsPerPixel}, h);
    EXPECT_EQ(h.first, 0);
    // h still holds the hit of the previous call, so the -1 also shows that the finder resets its
    // answer.
    w.FindHypercyclesAt({0, -0.3L}, h); // the mirror image is not on it
    EXPECT_EQ(h.first, -1);
    f.horocycles[0].shown = 1;
    f.HorocycleCurve(0, a, b, p);
    const TModelCurve& k = f.horocycleCurves[0];
    // The model circle: centre point 2, through the ideal point 0.
    const TVec2 centre = k.points[2];
    const Real r = std::hypot(static_cast<double>(k.points[0].x - centre.x),
                              static_cast<double>(k.points[0].y - centre.y));
    // The click is one pixel outside the rightmost point of the model circle, so the distance to
    // the circle is known without using the finder's own arithmetic.
    w.FindHorocyclesAt({centre.x + r + UnitsPerPixel, centre.y}, h);
    EXPECT_EQ(h.first, 0);
}

TEST(PlaneHitTests, PointsThatCirclesAndTwoPointSegmentsNeedCannotGo) {
    TPlaneTestWin w;
    const int16_t c = w.Point(0, 0), p = w.Point(1, 0), q = w.Point(2, 2), r = w.Point(3, 3),
                  s = w.Point(4, 4);
    const int16_t t = w.Point(5, 5), u = w.Point(6, 6);
    w.Circle(c, p);
    w.Line(q, r);
    const int16_t long3 = w.Line(s, t);
    // A third point makes this segment safe to shorten: taking away s or u still leaves two
    // points, which is why both give 0 below.
    w.Figure().segments[long3].InsertPoint(u, 2);
    const int16_t lone = w.Point(7, 7), centreOnly = w.Point(8, 8);
    // The circle is added and hidden in one step, using the index that Circle returns.
    w.Figure().circles[w.Circle(centreOnly, lone)].shown = 0; // hidden: needs nothing
    // The result is 0 when the point may go, 134 when a visible circle needs it and 133 when a
    // segment has only its two points.
    EXPECT_EQ(w.PointNeeded(c), 134);
    EXPECT_EQ(w.PointNeeded(p), 134); // the only listed point
    EXPECT_EQ(w.PointNeeded(q), 133);
    EXPECT_EQ(w.PointNeeded(r), 133);
    EXPECT_EQ(w.PointNeeded(s), 0);
    EXPECT_EQ(w.PointNeeded(u), 0);
    EXPECT_EQ(w.PointNeeded(centreOnly), 0);
}

TEST(PlaneHitTests, APointOnAPolygonGoesAlongItsPerimeter) {
    TPlaneTestWin w;
    TFigureModel& f = w.Figure();
    // Only the first index is kept because the face takes a range of four consecutive points;
    // adding another point in between would change the polygon.
    const int16_t v0 = w.Point(0, 0);
    w.Point(1, 0);
    w.Point(1, 1);
    w.Point(0, 1);
    TFaceRec square;
    ASSERT_TRUE(square.SetVertexRange(4, v0));
    square.Close();
    const int16_t polygon = f.AddFace(square);
    // The parameter is a fraction of the perimeter and whole turns drop out: 2.25 leaves 0.25,
    // which on a perimeter of 4 is one unit from v0, at (1, 0). In the same way 1.75 ends at (0,
    // 1).
    ASSERT_EQ(w.AddPointOnPolygon(polygon, 3, 2.25L), 0);
    const int16_t p = f.LastPoint();
    EXPECT_NEAR(f.points[p].x, 1, 1e-15);
    EXPECT_NEAR(f.points[p].y, 0, 1e-15);
    EXPECT_EQ(f.defs[p].polygon, polygon);
    EXPECT_EQ(f.defs[p].group, 3);
    ASSERT_EQ(w.AddPointOnPolygon(polygon, 3, 1.75L), 0);
    EXPECT_NEAR(f.points[f.LastPoint()].x, 0, 1e-15);
    EXPECT_NEAR(f.points[f.LastPoint()].y, 1, 1e-15);
    // The index just past the last polygon is refused with code 2.
    EXPECT_EQ(w.AddPointOnPolygon(polygon + 1, 3, 0.5L), 2);
}

TEST(PlaneHitTests, ARayAtAnAngleTurnsAndShortensTheDirection) {
    TPlaneTestWin w;
    TFigureModel& f = w.Figure();
    const int16_t v = w.Point(1, 1), b = w.Point(3, 1);
    ASSERT_EQ(w.AddRayAtAngle(v, b, Pi80 / 2, 2), 0);
    const int16_t p = f.LastPoint();
    EXPECT_NEAR(f.points[p].x, 1, 1e-15);
    // The direction from v to b is (2, 0). A quarter turn makes it (0, 2), and RayTurnFactor
    // scales it before it is added to v.
    EXPECT_NEAR(f.points[p].y, 1 + 2 * RayTurnFactor, 1e-15);
    const TSegmentRec& ray = f.segments[f.LastSegment()];
    EXPECT_EQ(ray.points[0], v);
    EXPECT_EQ(ray.LastPoint(), p);
    EXPECT_EQ(ray.extendedLast, 1);
    // The ray starts at v, so only its last end, beyond the new point, runs on.
    EXPECT_EQ(ray.extendedFirst, 0);
    EXPECT_EQ(ray.shown, 1);
}

TEST(PlaneHitTests, AHyperbolicRayGetsItsModelCurve) {
    TPlaneTestWin w(true);
    TFigureModel& f = w.Figure();
    const int16_t v = w.Point(0, 0), b = w.Point(0.5L, 0);
    ASSERT_EQ(w.AddHypRayAtAngle(v, b, Pi80 / 2, 0), 0);
    const TVec2 p = f.points[f.LastPoint()];
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_GT(p.y, 0);
    const TModelCurve& m = f.segmentCurves[f.LastSegment()];
    EXPECT_NE(m.kind, 0); // a diameter
    // The ray goes straight up from the centre, so its end on the boundary of the unit disk is (0,
    // 1).
    EXPECT_NEAR(m.points[1].y, 1, 1e-12);
}

// The builders used to assume room: at a full table they add nothing and say why.
TEST(PlaneHitTests, BuildersAtAFullTableReturnACodeAndAddNothing) {
    {
        TPlaneTestWin w;
        TFigureModel& f = w.Figure();
        const int16_t v = w.Point(0, 0), b = w.Point(1, 0);
        // Fills the segment table by raising its count to the maximum, so the next segment has no
        // room.
        f.ReserveObjects(0, MaxSegments, 0, 0, 0);
        const int16_t points = f.LastPoint();
        EXPECT_EQ(w.AddRayAtAngle(v, b, 1, 0), 117);
        // A ray needs both a point and a segment; when the segment does not fit, no stray point
        // may stay behind.
        EXPECT_EQ(f.LastPoint(), points);
    }
    {
        TPlaneTestWin w;
        TFigureModel& f = w.Figure();
        const int16_t v = w.Point(0, 0), b = w.Point(1, 0);
        TFaceRec tri;
        ASSERT_TRUE(tri.SetVertexRange(2, v));
        tri.Close();
        const int16_t polygon = f.AddFace(tri);
        // Now the point table is the full one, so both builders give code 4 instead of the 117 of
        // a full segment table.
        f.ReserveObjects(MaxPoints, 0, 0, 0, 0);
        const int16_t segments = f.LastSegment();
        EXPECT_EQ(w.AddRayAtAngle(v, b, 1, 0), 4);
        EXPECT_EQ(f.LastSegment(), segments);
        EXPECT_EQ(w.AddPointOnPolygon(polygon, 0, 0.5L), 4);
        // Indices start at 0, so MaxPoints - 1 is the last index of a full table, and it has not
        // moved.
        EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
    }
}

TEST(PlaneHitTests, TheHyperbolicAngleFractionIsAPartOfATurn) {
    TPlaneTestWin w(true);
    EXPECT_NEAR(w.HypAngleFraction({0, 0}, {0.5L, 0}, {0, 0.5L}), 0.25L, 1e-15);
    // Swapping the two directions turns the sign around: the result is -0.25, not the 0.75 of
    // going the long way.
    EXPECT_NEAR(w.HypAngleFraction({0, 0}, {0, 0.5L}, {0.5L, 0}), -0.25L, 1e-15);
}
