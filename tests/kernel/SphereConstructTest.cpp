/*
 * Checks constructions on the unit sphere: circle intersections, triangle centres, tangent great
 * circles and the Soddy circles that touch three given ones. A circle is passed as its pole and a
 * point on it, so its radius is the distance between the two. Results are compared with reference
 * rows, with closed forms, or with the defining geometric property. A final table feeds degenerate
 * input and requires the documented failure result with finite outputs, and in many rows outputs
 * that were not written at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "RefTable.h"
#include "kernel/SphereConstruct.h"
#include "kernel/SphereMeasure.h"

using namespace kv;
using kvtest::At;
using kvtest::Finite;
using kvtest::LoadRefTable;
using kvtest::Near;
using kvtest::SphereTable;
using kvtest::Unit;

namespace {
::testing::AssertionResult WithinDistance(TVec3 got, TVec3 want, long double tol = 1e-15L) {
    // Uses the straight-line distance, which for close points on the sphere nearly equals the arc.
    // A NaN distance fails the comparison below and is therefore reported as a failure.
    long double d = Vec3Distance(got, want);
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << static_cast<double>(got.x) << ", " << static_cast<double>(got.y) << ", "
           << static_cast<double>(got.z) << ") is " << static_cast<double>(d) << " away from ("
           << static_cast<double>(want.x) << ", " << static_cast<double>(want.y) << ", "
           << static_cast<double>(want.z) << ")";
}

// Point at distance d from c, at the angle ang about c from the direction to towards.
TVec3 Around(TVec3 c, TVec3 towards, Real d, Real ang) {
    // Removing the part of towards along c leaves a tangent direction t, and w completes the
    // right-handed frame, so ang runs counter-clockwise seen from outside. towards must not be
    // parallel to c, or nothing is left to normalise. Around(N, X, 0.4, 0) is (sin 0.4, 0, cos
    // 0.4).
    TVec3 t = Unit(towards - Vec3Dot(c, towards) * c), w = Vec3Cross(c, t);
    return cosl(d) * c + sinl(d) * (cosl(ang) * t + sinl(ang) * w);
}

// The tangent great circle through a and b touches the circle about c of radius r
// at a, and the circle about c2 of radius r2 at b, with the circles on the same
// (outer) or opposite (inner) sides.
::testing::AssertionResult CommonTangent(TVec3 c1, Real r1, TVec3 a, TVec3 c2, Real r2, TVec3 b, bool inner) {
    const long double tol = 1e-12L;
    // m is the normal of the great circle through both touch points. That circle is undetermined
    // when they coincide, so normalising has to succeed before m is used.
    TVec3 m = Vec3Cross(a, b);
    if (!Vec3Normalize(m)) return ::testing::AssertionFailure() << "touch points coincide";
    // Sines of the signed distances from the poles to the great circle; the sign tells the side.
    Real k1 = Vec3Dot(m, c1), k2 = Vec3Dot(m, c2);
    if (fabsl(SphDistance(c1, a) - r1) > tol || fabsl(SphDistance(c2, b) - r2) > tol)
        return ::testing::AssertionFailure() << "touch point off its circle";
    // A great circle touches a circle of radius r when its distance from the pole is r, so |k|
    // must equal sin r. Together with the previous check this makes a and b the points of contact,
    // not mere crossings.
    if (fabsl(fabsl(k1) - sinl(r1)) > tol || fabsl(fabsl(k2) - sinl(r2)) > tol)
        return ::testing::AssertionFailure() << "not tangent: " << static_cast<double>(fabsl(k1) - sinl(r1))
                                             << ", " << static_cast<double>(fabsl(k2) - sinl(r2));
    // Opposite signs put the poles on opposite sides of the great circle, which is what an inner
    // tangent means.
    if ((k1 * k2 < 0) != inner) return ::testing::AssertionFailure() << "circles on the wrong sides";
    return ::testing::AssertionSuccess();
}
} // namespace

// --- tables ----------------------------------------------------------------------------

TEST(SphereConstruct, IntersectCirclesTable) {
    for (const auto& r : LoadRefTable(SphereTable, "sphcircles")) {
        SCOPED_TRACE(r.name);
        // Filled with a value off the sphere. The points are compared even in rows where the call
        // returns false, so the table also fixes what a failed intersection leaves in out.
        TVec3 out[2] = {TVec3(9, 9, 9), TVec3(9, 9, 9)};
        bool ok = SphIntersectCircles(At(r.in, 0), At(r.in, 3), At(r.in, 6), At(r.in, 9), out);
        EXPECT_EQ(ok, r.out[0] != 0);
        EXPECT_TRUE(WithinDistance(out[0], At(r.out, 1)));
        EXPECT_TRUE(WithinDistance(out[1], At(r.out, 4)));
    }
}

TEST(SphereConstruct, TriangleCentresTable) {
    for (const auto& r : LoadRefTable(SphereTable, "sphcentres")) {
        SCOPED_TRACE(r.name);
        // One row holds the triangle in nine inputs and 27 outputs: the circumcentre at 0, four
        // incentre points from 3 and four excentre points from 15. The call order does not matter,
        // as each result has its own buffer.
        TVec3 tri[3] = {At(r.in, 0), At(r.in, 3), At(r.in, 6)};
        TVec3 centre;
        ASSERT_TRUE(SphCircumcenter(tri[0], tri[1], tri[2], centre));
        EXPECT_TRUE(WithinDistance(centre, At(r.out, 0)));
        TVec3 in[4];
        SphIncenter(tri, in);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(WithinDistance(in[i], At(r.out, 3 + 3 * i))) << "incentre " << i;
        TVec3 ex[4];
        ASSERT_TRUE(SphExcenter(tri, ex));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(WithinDistance(ex[i], At(r.out, 15 + 3 * i))) << "excentre " << i;
    }
}

TEST(SphereConstruct, ExcentreOfAClockwiseTriangleIsTheFarPoint) {
    // Counter-clockwise seen from outside: the excentre opposite A, beyond BC.
    TVec3 A(1, 0, 0), B(0, 1, 0), C(0, 0, 1);
    // cw is the same triangle with B and C exchanged. Only the orientation differs, so a change in
    // the first output comes from the vertex order alone.
    TVec3 ccw[3] = {A, B, C}, cw[3] = {A, C, B}, out[4];
    ASSERT_TRUE(SphExcenter(ccw, out));
    EXPECT_TRUE(WithinDistance(out[0], Unit(TVec3(-1, 1, 1))));
    // Clockwise: its antipode, kept because stored figures were built with it.
    ASSERT_TRUE(SphExcenter(cw, out));
    EXPECT_TRUE(WithinDistance(out[0], Unit(TVec3(1, -1, -1))));
}

TEST(SphereConstruct, TangentsFromPointTable) {
    for (const auto& r : LoadRefTable(SphereTable, "sphtangents")) {
        SCOPED_TRACE(r.name);
        TVec3 out[2];
        // Arguments are the circle's pole, a point on the circle and the point from which the
        // tangents start. Return code 0 means success, unlike the bool functions above.
        ASSERT_EQ(SphTangentsFromPoint(At(r.in, 0), At(r.in, 3), At(r.in, 6), out), 0);
        EXPECT_TRUE(WithinDistance(out[0], At(r.out, 0), 1e-14L));
        EXPECT_TRUE(WithinDistance(out[1], At(r.out, 3), 1e-14L));
    }
}

TEST(SphereConstruct, CommonTangentsTable) {
    for (const auto& r : LoadRefTable(SphereTable, "sphcommon")) {
        SCOPED_TRACE(r.name);
        TVec3 c1 = At(r.in, 0), p1 = At(r.in, 3), c2 = At(r.in, 6), p2 = At(r.in, 9);
        bool inner = r.in.at(12) != 0;
        TVec3 out1[2], out2[2];
        ASSERT_EQ(SphCommonTangents(c1, p1, c2, p2, inner, out1, out2), 0);
        // The two tangents in either order, each with its own pair of touch points.
        TVec3 a0 = At(r.out, 1), b0 = At(r.out, 4), a1 = At(r.out, 7), b1 = At(r.out, 10);
        // The first touch point decides which tabulated tangent came first. Both ends are swapped
        // together, because out1[k] and out2[k] belong to the same tangent and must not be mixed
        // with the other one.
        bool straight = Vec3Distance(out1[0], a0) < 1e-9L;
        if (!straight) {
            std::swap(a0, a1);
            std::swap(b0, b1);
        }
        EXPECT_TRUE(WithinDistance(out1[0], a0, 1e-14L) && WithinDistance(out2[0], b0, 1e-14L));
        EXPECT_TRUE(WithinDistance(out1[1], a1, 1e-14L) && WithinDistance(out2[1], b1, 1e-14L));
    }
}

TEST(SphereConstruct, CommonTangentsReallyTouch) {
    // Centres of similitude at an obtuse distance (the first two) were folded back
    // by a principal arcsine, giving circles that are not tangent.
    struct Case {
        // These must succeed whatever the range formula says. The first has r1 - r2 = 1.1 and pi -
        // (r1 + r2) = 1.84, and D = 1.2 lies between them.
        Real r1, r2, D;
        bool inner;
    } fixed[] = {{1.2L, 0.1L, 1.2L, false},
                 {0.3L, 0.2L, 2.5L, true},
                 {0.2L, 0.5L, 0.8L, false},
                 {0.2L, 0.5L, 0.8L, true}};
    TVec3 c1 = Unit(TVec3(0.3L, -0.2L, 0.9L)), dir = Unit(TVec3(-1, 2, 0.5L));
    auto check = [&](Real r1, Real r2, Real D, bool inner, bool mustExist) {
        TVec3 c2 = Around(c1, dir, D, 0);
        // Any point at the right distance defines the same circle, so the directions and the
        // angles 0.7 and -1.1 are arbitrary; they only keep the points from lying in special
        // positions.
        TVec3 p1 = Around(c1, TVec3(0, 0, -1), r1, 0.7L), p2 = Around(c2, TVec3(1, 0, 0), r2, -1.1L);
        TVec3 out1[2], out2[2];
        int16_t code = SphCommonTangents(c1, p1, c2, p2, inner, out1, out2);
        // For radii below a quarter turn the tangents exist exactly when
        // |r1 -+ r2| < D < pi - (r1 +- r2) (outer: - then +; inner: + then -).
        Real lo = inner ? r1 + r2 : fabsl(r1 - r2), hi = PiDouble - (inner ? fabsl(r1 - r2) : r1 + r2);
        // Within 1e-9 of either bound neither exists nor clear holds, and both outcomes are
        // accepted there, since rounding may decide the case. A returned success is still checked
        // for true tangency.
        bool exists = D > lo + 1e-9L && D < hi - 1e-9L;
        bool clear = D < lo - 1e-9L || D > hi + 1e-9L;
        if (mustExist || exists) {
            EXPECT_EQ(code, 0);
        } else if (clear) {
            EXPECT_EQ(code, CodeNothingToShow);
        }
        // On failure the outputs carry no tangents, so there is nothing further to verify.
        if (code != 0) return;
        for (int k = 0; k < 2; ++k)
            EXPECT_TRUE(CommonTangent(c1, r1, out1[k], c2, r2, out2[k], inner)) << k;
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(::testing::Message() << c.r1 << " " << c.r2 << " " << c.D << " " << c.inner);
        check(c.r1, c.r2, c.D, c.inner, true);
    }
    // The sweep keeps radii under 1.5, below the quarter turn of 1.57 that the existence rule
    // needs, and D under pi. It crosses both bounds, so success and refusal are both exercised.
    for (Real r1 = 0.05L; r1 < 1.5L; r1 += 0.15L)
        for (Real r2 = 0.1L; r2 < 1.5L; r2 += 0.2L)
            for (Real D = 0.07L; D < 3.1L; D += 0.13L)
                for (bool inner : {false, true}) {
                    SCOPED_TRACE(::testing::Message()
                                 << static_cast<double>(r1) << " " << static_cast<double>(r2) << " "
                                 << static_cast<double>(D) << " " << inner);
                    check(r1, r2, D, inner, false);
                }
}

TEST(SphereConstruct, SoddyTable) {
    for (const auto& r : LoadRefTable(SphereTable, "soddy")) {
        SCOPED_TRACE(r.name);
        // P holds the poles of the three given circles and Q the points where they touch one
        // another. Q[i] lies between the two circles other than i.
        TVec3 P[3] = {At(r.in, 0), At(r.in, 3), At(r.in, 6)};
        TVec3 Q[3] = {At(r.in, 9), At(r.in, 12), At(r.in, 15)};
        TVec3 out1[4], out2[4];
        ASSERT_EQ(SphSoddyCircles(P, Q, out1, out2), 0);
        // When set, out1 has to be solution 0 of the row; otherwise the two solutions may come in
        // either order.
        bool ordered = r.out[0] != 0;
        // Solution j: pole at 1 + 13 j, radius after it, then the touch points
        // with circles 0, 2 and 1 (results [1], [2], [3]).
        int first = Vec3Distance(out1[0], At(r.out, 1)) < 1e-9L ? 0 : 1;
        if (ordered) {
            EXPECT_EQ(first, 0) << "out1 is the circle about -V3";
        }
        TVec3* outs[2] = {first == 0 ? out1 : out2, first == 0 ? out2 : out1};
        for (int j = 0; j < 2; ++j) {
            // A block is 3 numbers for the pole, 1 for the radius and 9 for the touch points, 13
            // in all. Solution 1 thus starts at 14, with its radius at 17 and its touch points at
            // 18, 21 and 24.
            size_t base = 1 + 13 * j;
            EXPECT_TRUE(WithinDistance(outs[j][0], At(r.out, base), 1e-14L)) << "pole " << j;
            EXPECT_TRUE(Near(SphDistance(outs[j][0], outs[j][1]), r.out.at(base + 3), 1e-14L))
                << "radius " << j;
            for (int i = 1; i <= 3; ++i)
                EXPECT_TRUE(WithinDistance(outs[j][i], At(r.out, base + 1 + 3 * i), 1e-14L))
                    << "touch " << j << "," << i;
        }
    }
}

TEST(SphereConstruct, TetrahedralSoddyPairClosedForm) {
    // Circles of radius half arccos(-1/3) about three vertices of a regular
    // tetrahedron; the Soddy pair is about the fourth vertex V3 and about -V3.
    Real s = 1 / sqrtl(3);
    // Each pair has dot product -1/3, so the vertices are arccos(-1/3), about 109.5 degrees,
    // apart. Circles of half that radius therefore touch pairwise at the midpoints of the arcs.
    TVec3 V0(s, s, s), V1(s, -s, -s), V2(-s, s, -s), V3(-s, -s, s);
    TVec3 P[3] = {V0, V1, V2};
    // Touch points of circles 1 and 2, 2 and 0, 0 and 1.
    TVec3 Q[3] = {Unit(V1 + V2), Unit(V2 + V0), Unit(V0 + V1)};
    TVec3 out1[4], out2[4];
    ASSERT_EQ(SphSoddyCircles(P, Q, out1, out2), 0);
    EXPECT_TRUE(WithinDistance(out1[0], -V3));
    EXPECT_TRUE(WithinDistance(out2[0], V3));
    // -V3 is arccos(1/3), about 70.53 degrees, from V0. Subtracting the given radius 54.74 leaves
    // 15.79 degrees, which is atan(sqrt(2) / 5).
    EXPECT_TRUE(Near(SphDistance(out1[0], out1[1]), atanl(sqrtl(2) / 5)));
    EXPECT_TRUE(Near(SphDistance(out2[0], out2[2]), 0.5L * acosl(-1.0L / 3)));
    // [1] on circle 0, [2] on circle 2, [3] on circle 1: the order in which the
    // Soddy step registers them on the three given circles.
    const TVec3 on[3] = {V0, V2, V1};
    // Every touch point must also lie on its given circle, so a swap of entries 2 and 3 would show
    // up here as a wrong distance.
    for (TVec3* out : {out1, out2})
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(Near(SphDistance(out[i], on[i - 1]), 0.5L * acosl(-1.0L / 3), 1e-14L)) << i;
    EXPECT_TRUE(WithinDistance(out2[1], Unit(V0 + V3)));
    EXPECT_TRUE(WithinDistance(out2[2], Unit(V2 + V3)));
    EXPECT_TRUE(WithinDistance(out2[3], Unit(V1 + V3)));
}

// --- closed forms and decisions ------------------------------------------------------------

TEST(SphereConstruct, Octant) {
    TVec3 tri[3] = {TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)}, out[4], centre;
    ASSERT_TRUE(SphCircumcenter(tri[0], tri[1], tri[2], centre));
    EXPECT_TRUE(WithinDistance(centre, Unit(TVec3(1, 1, 1))));
    SphIncenter(tri, out);
    // By symmetry the incentre equals the circumcentre. Entries 1 to 3 are the points where the
    // incircle meets the sides, entry i + 1 being the one opposite vertex i; here they are the
    // midpoints of the sides.
    EXPECT_TRUE(WithinDistance(out[0], Unit(TVec3(1, 1, 1))));
    EXPECT_TRUE(WithinDistance(out[1], Unit(TVec3(0, 1, 1))));
    EXPECT_TRUE(WithinDistance(out[2], Unit(TVec3(1, 0, 1))));
    EXPECT_TRUE(WithinDistance(out[3], Unit(TVec3(1, 1, 0))));
}

TEST(SphereConstruct, CircumcentreOfPointsOnOneGreatCircleFails) {
    // The triangle steps report such points as collinear (code 129).
    TVec3 out;
    // The first triple lies in the plane z = 0 and the second in y = z, so the failure is shown
    // not to depend on an axis-aligned plane.
    EXPECT_FALSE(SphCircumcenter(TVec3(1, 0, 0), TVec3(0, 1, 0), Unit(TVec3(-1, 1, 0)), out));
    EXPECT_FALSE(SphCircumcenter(TVec3(1, 0, 0), Unit(TVec3(1, 1, 1)), Unit(TVec3(0, -1, -1)), out));
    EXPECT_TRUE(Finite(out));
    // Just off the great circle still has its (nearly great) circle.
    EXPECT_TRUE(SphCircumcenter(TVec3(1, 0, 0), TVec3(0, 1, 0), Unit(TVec3(-1, 1, 1e-6L)), out));
}

TEST(SphereConstruct, IntersectGreatCircles) {
    TVec3 out[2];
    // The circles are the equator and the great circle x = 0. They meet at (0, 1, 0) and (0, -1,
    // 0), and c1 x c2 = Z x X = Y decides which comes first.
    ASSERT_TRUE(SphIntersectCircles(TVec3(0, 0, 1), TVec3(1, 0, 0), TVec3(1, 0, 0), TVec3(0, 1, 0), out));
    EXPECT_TRUE(WithinDistance(out[0], TVec3(0, 1, 0))); // side of c1 x c2
    EXPECT_TRUE(WithinDistance(out[1], TVec3(0, -1, 0)));
}

// --- degenerate input: failure values, never NaN or infinity ---------------------------------

TEST(SphereConstruct, DegenerateInputTable) {
    // K is finite but not on the sphere, so an output equal to it has not been overwritten by a
    // unit vector.
    const TVec3 N(0, 0, 1), X(1, 0, 0), Y(0, 1, 0), K(7, 7, 7);
    // small has radius 0.4 and big radius 2.0, more than a quarter turn. Tangents to small need a
    // point between 0.4 and pi - 0.4 = 2.74 from N, so the mirror-cap point at pi - 0.2 = 2.94 has
    // none. big is the same curve as a circle of radius 1.14 about -N, which puts -N inside it.
    TVec3 small = Around(N, X, 0.4L, 0), big = Around(N, X, 2.0L, 0);
    struct Case {
        const char* name;
        // The casts bring bool results and integer codes to one type: 0 is false for the bool
        // functions but success for those returning a code. The lambdas capture the locals above
        // by reference and run only within this test.
        std::function<int(TVec3*, TVec3*)> run; // result; writes into two 4-vector buffers
        int want;
        // False asks only for finite outputs: the function may write there before it gives up, or
        // may succeed.
        bool untouched;
    } cases[] = {
        {"circles with equal poles",
         [&](TVec3* o, TVec3*) { return (int)SphIntersectCircles(N, small, N, big, o); }, 0, true},
        {"circles with opposite poles",
         [&](TVec3* o, TVec3*) { return (int)SphIntersectCircles(N, small, -N, X, o); }, 0, true},
        {"disjoint circles",
         [&](TVec3* o, TVec3*) { return (int)SphIntersectCircles(N, small, -X, Around(-X, N, 0.1L, 0), o); },
         0, false},
        {"poles only just apart",
         [&](TVec3* o, TVec3*) {
             // The poles differ by 1e-15, so their cross product is almost zero. Dividing by its
             // square would blow up rounding errors, which is why finite output matters here.
             return (int)SphIntersectCircles(N, small, Unit(TVec3(1e-15L, 0, 1)), Y, o);
         },
         0, false},
        {"circumcentre of coincident points",
         [&](TVec3* o, TVec3*) { return (int)SphCircumcenter(X, X, Y, o[0]); }, 0, false},
        {"circumcentre with an antipodal pair",
         [&](TVec3* o, TVec3*) { return (int)SphCircumcenter(X, -X, N, o[0]); }, 0, false},
        {"circumcentre on the equator",
         [&](TVec3* o, TVec3*) { return (int)SphCircumcenter(X, Y, -X, o[0]); }, 0, false},
        {"incentre of coincident vertices",
         [&](TVec3* o, TVec3*) {
             TVec3 t[3] = {X, X, Y};
             // This call gives no status to test, so the lambda returns a constant 0 and the row
             // rests on the finiteness check.
             SphIncenter(t, o);
             return 0;
         },
         0, false},
        {"incentre of one point",
         [&](TVec3* o, TVec3*) {
             TVec3 t[3] = {X, X, X};
             SphIncenter(t, o);
             return 0;
         },
         0, false},
        {"excentre of coincident vertices",
         [&](TVec3* o, TVec3*) {
             TVec3 t[3] = {X, Y, Y};
             return (int)SphExcenter(t, o);
         },
         0, true},
        {"excentre of opposite vertices",
         [&](TVec3* o, TVec3*) {
             // Opposite vertices X and -X are joined by infinitely many great circles, so one side
             // of the triangle is undefined.
             TVec3 t[3] = {X, Y, -X};
             return (int)SphExcenter(t, o);
         },
         0, true},
        {"tangents from a point on the circle",
         [&](TVec3* o, TVec3*) { return (int)SphTangentsFromPoint(N, small, Around(N, Y, 0.4L, 1), o); }, 6,
         true},
        {"tangents from the centre",
         [&](TVec3* o, TVec3*) { return (int)SphTangentsFromPoint(N, small, N, o); }, 6, true},
        {"tangents to a great circle",
         [&](TVec3* o, TVec3*) { return (int)SphTangentsFromPoint(N, X, Unit(TVec3(1, 1, -1)), o); }, 6,
         true},
        {"tangents from the mirror cap",
         [&](TVec3* o, TVec3*) { return (int)SphTangentsFromPoint(N, small, Around(-N, X, 0.2L, 0), o); }, 6,
         true},
        {"tangents from the antipode",
         [&](TVec3* o, TVec3*) { return (int)SphTangentsFromPoint(N, small, -N, o); }, 6, true},
        {"tangents from outside a big circle",
         [&](TVec3* o, TVec3*) { return (int)SphTangentsFromPoint(N, big, -N, o); }, 6, true},
        // A circle shrunk to its pole: the great circle through it, touching "at" N twice.
        {"tangents to a point circle",
         [&](TVec3* o, TVec3*) { return (int)SphTangentsFromPoint(N, N, X, o); }, 0, false},
        {"common tangents of concentric circles",
         [&](TVec3* o, TVec3* o2) { return (int)SphCommonTangents(N, small, N, big, false, o, o2); }, 10,
         true},
        {"inner tangents of overlapping circles",
         [&](TVec3* o, TVec3* o2) {
             // The poles are pi / 2 = 1.571 apart, less than 0.4 + 1.3 = 1.7. The circles overlap,
             // and no great circle can touch both and pass between them.
             return (int)SphCommonTangents(N, small, X, Around(X, N, 1.3L, 0), true, o, o2);
         },
         10, true},
        {"outer tangents of nested circles",
         [&](TVec3* o, TVec3* o2) {
             // Every point of the second circle is at most 1.571 + 0.3 = 1.871 from N, inside the
             // first circle's radius of 2.0.
             return (int)SphCommonTangents(N, big, X, Around(X, N, 0.3L, 0), false, o, o2);
         },
         10, true},
        {"outer tangents across the sphere",
         [&](TVec3* o, TVec3* o2) {
             TVec3 c2 = Around(N, X, 2.9L, 0);
             // Here the upper bound is broken: outer tangents need D below pi - (0.3 + 0.9) =
             // 1.94, and the poles are 2.9 apart.
             return (int)SphCommonTangents(N, Around(N, Y, 0.3L, 0), c2, Around(c2, Y, 0.9L, 0), false, o,
                                           o2);
         },
         10, true},
        {"common tangents of point circles",
         [&](TVec3* o, TVec3* o2) { return (int)SphCommonTangents(N, N, X, X, false, o, o2); }, 10, true},
        {"Soddy with equal poles",
         [&](TVec3* o, TVec3* o2) {
             // Circles 1 and 2 share the pole N, so the three poles do not span a triangle.
             TVec3 P[3] = {X, N, N}, Q[3] = {Y, X, -Y};
             return (int)SphSoddyCircles(P, Q, o, o2);
         },
         3, true},
        {"Soddy with a touch point at Q0",
         [&](TVec3* o, TVec3* o2) {
             // Q[1] repeats Q[0], although three separate contacts are needed; the refusal must
             // come before any output is written.
             TVec3 P[3] = {X, N, Y}, Q[3] = {Y, Y, N};
             return (int)SphSoddyCircles(P, Q, o, o2);
         },
         3, true},
        {"Soddy of coincident touch points",
         [&](TVec3* o, TVec3* o2) {
             // Here the repeated pair is Q[1] and Q[2], with Q[0] opposite. The code is the same,
             // but this row allows the outputs to have been written.
             TVec3 P[3] = {X, N, Y}, Q[3] = {Y, -Y, -Y};
             return (int)SphSoddyCircles(P, Q, o, o2);
         },
         3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh buffers for each row, so nothing written by an earlier case can hide or imitate a
        // result.
        TVec3 o1[4] = {K, K, K, K}, o2[4] = {K, K, K, K};
        EXPECT_EQ(c.run(o1, o2), c.want);
        // All four entries of both buffers are inspected, even for functions that fill fewer, so a
        // write beyond the expected entries of an untouched case is noticed too.
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Finite(o1[i]) && Finite(o2[i])) << i;
            if (c.untouched) {
                EXPECT_TRUE(o1[i] == K && o2[i] == K) << i;
            }
        }
    }
}
