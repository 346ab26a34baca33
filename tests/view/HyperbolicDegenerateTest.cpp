// Degenerate input to the hyperbolic kernel, in both models: coincident
// points, points on the boundary, huge distances, lines through one point. Each
// case states the answer the callers turn into a message; in none of them may
// an output be NaN or infinite, as replay would carry it into every later step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "HyperbolicSupport.h"

using namespace kv;
using kvtest::BothModels;
using kvtest::Finite;
using kvtest::ModelName;

namespace {

// Gathers what a case computed, so that the test loop can check every number for being finite in
// one place. A case that adds nothing is judged by its result and its own checks alone.
struct TOutputs {
    std::vector<TVec2> points;
    std::vector<Real> values;
    void Add(TVec2 p) { points.push_back(p); }
    void Add(const TVec2* p, int n) { points.insert(points.end(), p, p + n); }
    void Add(Real v) { values.push_back(v); }
};

struct TCase {
    const char* name;
    // For functions that return a code 0 means success, but for those that return a bool it means
    // refusal: "point at distance from A towards A" expects 0 because its answer is false.
    int code; // expected result (booleans as 1 and 0)
    // Disk points are carried to the model by M(); checks beyond the code go inside.
    std::function<int(THypModel, TOutputs&)> run;
};

// The model that M() converts to. The lambdas in the table capture nothing, so the test must set
// this before it runs them, to the same model it passes as their argument.
THypModel gModel;
// Lets the table state its points once, in disk coordinates, for both models. The calls sit inside
// the lambdas, so they run with the current model and not when the table is built.
TVec2 M(Real x, Real y) {
    return kvtest::ToModel(gModel, TVec2(x, y));
}

// The model's boundary as seen from the disk: (0.6, 0.8) and its opposite.
TVec2 Boundary() {
    // On the unit circle, since 0.36 + 0.64 = 1.
    return M(0.6L, 0.8L);
}

// The points are chosen so that the expected answer follows from the geometry. A case adds outputs
// after a refusal only where they must still be usable.
const TCase Cases[] = {
    {"geodesic of coincident points", CodeCoincident,
     [](THypModel m, TOutputs&) {
         TGeodesic g;
         return HypGeodesic(m, M(0.2L, 0.3L), M(0.2L, 0.3L), g);
     }},
    {"orthogonal circle of coincident points", CodeCoincident,
     [](THypModel, TOutputs&) {
         TGeodesic g;
         // Plain plane geometry that does not depend on the model, so the points do not pass
         // through M().
         return Vec2OrthogonalCircle(TVec2(1, 2), TVec2(3, 2), TVec2(1.5L, 2), TVec2(1.5L, 2), g);
     }},
    {"geodesic from the centre to a point next to it", 0,
     [](THypModel, TOutputs& o) {
         TGeodesic g;
         // With one point at the centre the geodesic is a diameter, which is a straight segment in
         // the disk, even though the other point is only 1e-7 away. Its end must be the full
         // boundary point (1, 0).
         int code = HypGeodesicDisk(TVec2(1e-7L, 0), TVec2(0, 0), g);
         o.Add(g.end, 2);
         EXPECT_TRUE(g.straight);
         EXPECT_TRUE(kvtest::Near(g.end[0], TVec2(1, 0)));
         return code;
     }},
    {"lines: the second line's points coincide", CodeCoincident,
     [](THypModel m, TOutputs&) {
         TVec2 x;
         // The first line is a proper one, so this passes only if the second pair of points is
         // tested too.
         return HypIntersectLines(m, M(-0.5L, 0), M(0.5L, 0), M(0.1L, 0.2L), M(0.1L, 0.2L), x);
     }},
    {"lines: two diameters meet at the centre", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         int code = HypIntersectLines(m, M(0.5L, 0), M(-0.5L, 0), M(0, 0.5L), M(0, -0.5L), x);
         o.Add(x);
         EXPECT_TRUE(kvtest::Near(x, M(0, 0), 1e-17L));
         return code;
     }},
    {"lines: both through the first point", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         int code = HypIntersectLines(m, M(0.3L, 0.1L), M(-0.5L, 0), M(0.3L, 0.1L), M(0, -0.5L), x);
         o.Add(x);
         // Exact, not near: the shared point has to be handed back as it was given.
         EXPECT_EQ(x, M(0.3L, 0.1L));
         return code;
     }},
    {"lines: ultraparallel", CodeNoIntersection,
     [](THypModel m, TOutputs&) {
         TVec2 x;
         // Ultraparallel lines share no point inside the disk and no end on its boundary either.
         return HypIntersectLines(m, M(-0.5L, 0.1L), M(0.5L, 0.1L), M(-0.5L, -0.1L), M(0.5L, -0.2L), x);
     }},
    {"foot from the line's first point", CodeCoincident,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         // The code reports the coincidence, yet the foot is still set, to the point itself, so a
         // caller that goes on has a valid point.
         int code = HypPerpendicular(m, M(0.1L, 0.1L), M(0.5L, 0), M(0.1L, 0.1L), x, HypPerpFoot);
         o.Add(x);
         EXPECT_EQ(x, M(0.1L, 0.1L));
         return code;
     }},
    {"foot on a line of coincident points", CodeCoincident,
     [](THypModel m, TOutputs&) {
         TVec2 x;
         return HypPerpendicular(m, M(0.1L, 0.1L), M(0.1L, 0.1L), M(0.5L, 0), x, HypPerpFoot);
     }},
    {"foot from a boundary point", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         // The point (1, 0) is also an end of this line, so the perpendicular has no proper
         // position. The case asks only for the code and a finite result.
         int code = HypPerpendicular(m, M(-0.5L, 0), M(0.5L, 0), M(1, 0), x, HypPerpFoot);
         o.Add(x);
         return code;
     }},
    {"perpendicular on a line of coincident points", CodeCoincident,
     [](THypModel m, TOutputs&) {
         TVec2 x;
         return HypPerpendicular(m, M(0.1L, 0.1L), M(0.1L, 0.1L), M(0.1L, 0.1L), x, HypPerpSecondPoint);
     }},
    {"tangents to a circle of no size", CodeCoincident,
     [](THypModel m, TOutputs&) {
         TVec2 out[2];
         // The arguments are the circle's centre, a point on it, and the point the tangents start
         // from. Equal first and second points make the radius zero.
         return HypTangentsFromPoint(m, M(0.1L, 0.2L), M(0.1L, 0.2L), M(0.6L, 0), out);
     }},
    {"tangents from a point inside the circle", CodeInconsistent,
     [](THypModel m, TOutputs&) {
         TVec2 out[2];
         return HypTangentsFromPoint(m, M(0.1L, 0.2L), M(0.5L, 0.2L), M(0.2L, 0.1L), out);
     }},
    {"tangents from a point on the circle", CodeInconsistent,
     [](THypModel m, TOutputs&) {
         TVec2 out[2];
         // The starting point repeats the circle's own point. The single tangent there is not
         // given; the answer is the same as for a point inside.
         return HypTangentsFromPoint(m, M(0.1L, 0.2L), M(0.5L, 0.2L), M(0.5L, 0.2L), out);
     }},
    {"outer tangents of concentric circles", CodeNotFound,
     [](THypModel m, TOutputs&) {
         TVec2 o1[2], o2[2];
         // Both circles have the centre (0.2, 0.1), so one lies wholly inside the other and no
         // line touches both.
         return HypCommonTangents(m, M(0.2L, 0.1L), M(0.4L, 0.1L), M(0.2L, 0.1L), M(0.6L, 0.1L), false, o1,
                                  o2);
     }},
    {"inner tangents of overlapping circles", CodeNotFound,
     [](THypModel m, TOutputs&) {
         TVec2 o1[2], o2[2];
         // True asks for the inner tangents. These cross between the circles, and there is no room
         // for that when the second centre, 0.45, lies inside the first circle, which reaches to
         // 0.5.
         return HypCommonTangents(m, M(0, 0), M(0.5L, 0), M(0.45L, 0), M(0.7L, 0), true, o1, o2);
     }},
    {"common perpendicular of two diameters", 0,
     [](THypModel m, TOutputs&) {
         TVec2 f1, f2;
         // Two lines that cross cannot have a common perpendicular, since it would form a triangle
         // with two right angles.
         return HypCommonPerpendicular(m, M(0.5L, 0), M(-0.5L, 0), M(0, 0.5L), M(0, -0.5L), f1, f2);
     }},
    {"common perpendicular of two lines through the first point", 0,
     [](THypModel m, TOutputs&) {
         TVec2 f1, f2;
         return HypCommonPerpendicular(m, M(0.2L, 0.1L), M(-0.5L, 0), M(0.2L, 0.1L), M(0, -0.5L), f1, f2);
     }},
    {"line and circle that do not meet", PosNone,
     [](THypModel m, TOutputs&) {
         TVec2 out[2];
         // The circle about (0, 0.6) comes closest to the line at its own point (0, 0.5), so it
         // stays above the line y = 0 throughout.
         return HypIntersectLineCircle(m, M(-0.5L, 0), M(0.5L, 0), M(0, 0.6L), M(0, 0.5L), out);
     }},
    {"great circle through antipodal points", CodeCollinear,
     [](THypModel, TOutputs& o) {
         TVec3 frame[3];
         Real angle;
         // Infinitely many great circles pass through opposite points, so the pair is refused; the
         // angle must be finite all the same.
         int code = SphGreatCircle(TVec3(0.6L, 0, 0.8L), TVec3(-0.6L, 0, -0.8L), frame, angle);
         o.Add(angle);
         return code;
     }},
    {"great circle through one point twice", CodeCollinear,
     [](THypModel, TOutputs&) {
         TVec3 frame[3];
         Real angle;
         return SphGreatCircle(TVec3(0, 1, 0), TVec3(0, 1, 0), frame, angle);
     }},
    {"distance of a boundary point to itself", 1,
     [](THypModel m, TOutputs& o) {
         Real d = HypDistance(m, Boundary(), Boundary());
         o.Add(d);
         // Equal points on the boundary do not count as distance 0; the answer is the fixed value
         // FarAway.
         return d == FarAway;
     }},
    {"distance to a boundary point is capped", 1,
     [](THypModel m, TOutputs& o) {
         Real d = HypDistance(m, M(0.1L, -0.3L), Boundary());
         o.Add(d);
         // The true distance is infinite. The cap replaces it by a fixed finite number that later
         // steps can calculate with.
         return d == HypBoundaryDistance;
     }},
    {"motion carrying a boundary point to the centre", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 p = Boundary();
         // No motion really brings a boundary point to the centre, so only the code and a finite
         // result are asked for.
         int code = MoveToOrigin(m, Boundary(), p);
         o.Add(p);
         return code;
     }},
    {"motion back onto the far side of the boundary", 0,
     [](THypModel m, TOutputs& o) {
         // Given directly and not through M(), so both models get the same numbers; they must come
         // back unchanged.
         TVec2 p(-0.6L, -0.8L);
         int code = MoveFromOrigin(m, Boundary(), p);
         EXPECT_EQ(p, TVec2(-0.6L, -0.8L));
         o.Add(p);
         return code;
     }},
    {"point at distance 20000", 1,
     [](THypModel m, TOutputs& o) {
         TVec2 b = M(0.3L, 0.2L);
         // Here b is the direction on entry and the new point on return. The exponential of 20000
         // is about 10^8686, far beyond the largest long double, so a direct formula would give
         // infinity.
         bool ok = HypPointAtDistance(m, M(0.1L, 0), b, 20000);
         o.Add(b);
         TVec2 disk = b;
         // Taken back to the disk, so one check serves both models: at this distance the point is
         // on the unit circle up to rounding.
         if (m == THypModel::HalfPlane) HalfPlaneToDisk(disk);
         EXPECT_NEAR(disk.x * disk.x + disk.y * disk.y, 1.0L, 1e-15L);
         return ok;
     }},
    {"point at 20000 times a segment", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         HypPointOnSegment(m, M(0.1L, 0), M(0.3L, 0.2L), 20000, x);
         o.Add(x);
         return 0;
     }},
    {"midpoint of a segment to the boundary", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         // The segment counts as having the capped length, so its middle lies at half of that from
         // the inner end.
         HypPointOnSegment(m, M(0.1L, 0), Boundary(), 0.5L, x);
         o.Add(x);
         EXPECT_NEAR(HypDistance(m, M(0.1L, 0), x), HypBoundaryDistance / 2, 1e-3L);
         return 0;
     }},
    {"rotation with dilation by 20000", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         HypRotateDilate(m, M(0.1L, 0), M(0.3L, 0.2L), 1, 20000, x);
         o.Add(x);
         return 0;
     }},
    {"circle through a boundary point", 1,
     [](THypModel m, TOutputs& o) {
         TVec2 c;
         int code = HypCircleToModel(m, M(0.1L, 0.2L), Boundary(), c);
         o.Add(c);
         return code;
     }},
    {"circle about a boundary point through itself", 1,
     [](THypModel m, TOutputs& o) {
         TVec2 c;
         int code = HypCircleToModel(m, Boundary(), Boundary(), c);
         o.Add(c);
         return code;
     }},
    {"circle of no size", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 c;
         int code = HypCircleToModel(m, M(0.1L, 0.2L), M(0.1L, 0.2L), c);
         // A circle of radius zero keeps its centre exactly, without rounding from the conversion.
         EXPECT_EQ(c, M(0.1L, 0.2L));
         o.Add(c);
         return code;
     }},
    {"angle with a side of no length", 0,
     [](THypModel m, TOutputs& o) {
         Real a = HypAngle(m, M(0.3L, 0.1L), M(0.3L, 0.1L), M(0, 0.5L));
         o.Add(a);
         // No direction exists on that side, and dividing by its length would give NaN; the agreed
         // answer is 0.
         EXPECT_EQ(a, 0);
         return 0;
     }},
    {"bisector with a side of no length", 0,
     [](THypModel m, TOutputs&) {
         TVec2 x;
         return HypBisector(m, M(0.3L, 0.1L), M(0.3L, 0.1L), M(0, 0.5L), x);
     }},
    {"point at distance from A towards A", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 b = M(0.3L, 0.1L);
         bool ok = HypPointAtDistance(m, M(0.3L, 0.1L), b, 1);
         // Towards itself there is no direction to go, so the call answers false and leaves b
         // where it was.
         EXPECT_EQ(b, M(0.3L, 0.1L));
         o.Add(b);
         return ok;
     }},
    {"regular polygon reaching the boundary", CodeNotFound,
     [](THypModel m, TOutputs&) {
         // The array has room for all five vertices, but only the first two points are given. The
         // second lies on the boundary.
         TVec2 pts[5] = {M(0, 0), M(1, 0)};
         return HypRegularPolygon(m, pts, 5, 1.5L);
     }},
    {"parallelism at a boundary point", 0,
     [](THypModel m, TOutputs& o) {
         Real a = HypParallelismAngle(m, M(0.1L, 0), Boundary());
         o.Add(a);
         EXPECT_GE(a, 0);
         // The angle shrinks towards 0 as the distance grows. Staying under 1e-5 degrees takes a
         // distance above about 16, which the capped one must still exceed.
         EXPECT_LT(a, 1e-5L);
         return 0;
     }},
    {"parallelism at no distance", 0,
     [](THypModel m, TOutputs& o) {
         Real a = HypParallelismAngle(m, M(0.1L, 0.4L), M(0.1L, 0.4L));
         o.Add(a);
         // At distance 0 the angle of parallelism is a right angle, which also shows that the
         // result is in degrees.
         EXPECT_NEAR(a, 90.0L, 1e-15L);
         return 0;
     }},
    {"polygon with a repeated vertex", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 pts[6] = {M(0, 0), M(0.5L, 0), M(0.5L, 0), M(0, 0.5L)};
         TVec2 out;
         HypPolygonAreaPerimeter(m, pts, 3, out);
         // Area and perimeter come back together in one TVec2, so they are checked like a point.
         o.Add(out);
         return 0;
     }},
    {"circumcentre of three points of one line", 0,
     [](THypModel m, TOutputs&) {
         TVec2 x;
         // On one line the perpendicular bisectors never meet, so no circumcentre exists.
         return HypCircumcenter(m, M(-0.5L, 0), M(0.1L, 0), M(0.6L, 0), x);
     }},
    {"incentre with two vertices at one place", 0,
     [](THypModel m, TOutputs&) {
         const TVec2 t[3] = {M(0.1L, 0.1L), M(0.1L, 0.1L), M(0.5L, -0.2L)};
         TVec2 out[4];
         return HypIncenter(m, t, out, true);
     }},
    {"centroid of one point three times", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         HypCentroid(m, M(0.2L, 0.3L), M(0.2L, 0.3L), M(0.2L, 0.3L), x);
         o.Add(x);
         return 0;
     }},
    {"transport along a line of one boundary point", 0,
     [](THypModel m, TOutputs&) {
         TVec2 x;
         return HypTransport(m, Boundary(), Boundary(), M(0.1L, 0.1L), x);
     }},
    {"rotation about a point onto itself", 0,
     [](THypModel m, TOutputs& o) {
         TVec2 x;
         HypRotateAbout(m, M(0.2L, 0.3L), M(0.2L, 0.3L), 1, x);
         o.Add(x);
         EXPECT_EQ(x, M(0.2L, 0.3L));
         return 0;
     }},
};

} // namespace

// Runs the whole table once for each model. The checks are not fatal, so one failing case does not
// hide the others.
TEST(HyperbolicDegenerate, EveryCaseAnswersWithoutNaN) {
    for (auto [model, suffix] : BothModels) {
        (void)suffix;
        // Must come before the cases, because M() and Boundary() read it.
        gModel = model;
        for (const TCase& c : Cases) {
            TOutputs out;
            // The call also fills the outputs and runs the case's own checks, so it has to come
            // before the two loops.
            EXPECT_EQ(c.run(model, out), c.code) << c.name << " (" << ModelName(model) << ")";
            for (TVec2 p : out.points)
                EXPECT_TRUE(Finite(p)) << c.name << " (" << ModelName(model) << ")";
            for (Real v : out.values)
                EXPECT_TRUE(std::isfinite(v)) << c.name << " (" << ModelName(model) << ")";
        }
    }
}

TEST(HyperbolicDegenerate, DiskPointsAtTheHalfPlanesInfinityStayFinite) {
    // In the half-plane model the disk point (0, 1) is infinity. The three points are that one,
    // one just inside the disk, and one beside it that lies outside by a hair, as 1 + 1e-18
    // exceeds 1.
    for (TVec2 p : {TVec2(0, 1), TVec2(0, 1 - 1e-10L), TVec2(1e-9L, 1)}) {
        TVec2 q = p;
        DiskToHalfPlane(q);
        EXPECT_TRUE(Finite(q)) << p.x << " " << p.y;
    }
    TVec2 near(0, 1 - 1e-10L);
    DiskToHalfPlane(near);
    // Being finite is not enough: a point this near to infinity must still land high up, so
    // returning some small substitute for it fails here.
    EXPECT_GT(near.y, 1e6L);
}
