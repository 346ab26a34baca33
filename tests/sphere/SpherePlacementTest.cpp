// Where the engine's triangle, quadrilateral and point-on-object steps put their points
// on the sphere: every triangle from two sides and the angle, three sides or three
// angles satisfies both spherical laws of cosines; impossible data give 6 and leave no
// NaN; the fourth vertex mirrors B in AC; points on a line at a ratio and on a circle
// at an angle; the great-circle distance of the image circles.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "sphere/exec/SpherePlacement.h"
#include "sphere/support/SphereStepsFixture.h"

using namespace kv;

namespace {

Real Vec3Length(TVec3 v) {
    return sqrtl(Vec3Dot(v, v));
}
using kvtest::SphStepsLatLon;

// The sides (cosines and sines from dot and cross products) and the angles (cosines
// from the unit tangents) of the triangle A, B, C.
struct TPlacedTriangle {
    TVec3 A, B, C;
    Real CosSide(TVec3 p, TVec3 q) const { return Vec3Dot(p, q); }
    Real SinSide(TVec3 p, TVec3 q) const { return Vec3Length(Vec3Cross(p, q)); }
    static TVec3 Tangent(TVec3 at, TVec3 to) {
        TVec3 t = to - Vec3Dot(to, at) * at;
        Vec3Normalize(t);
        return t;
    }
    Real CosAngle(TVec3 at, TVec3 p, TVec3 q) const { return Vec3Dot(Tangent(at, p), Tangent(at, q)); }
    Real SinAngle(TVec3 at, TVec3 p, TVec3 q) const {
        return Vec3Length(Vec3Cross(Tangent(at, p), Tangent(at, q)));
    }
};

// Both laws of cosines at every vertex, to 1e-15.
void ExpectLawsOfCosines(const TPlacedTriangle& t) {
    const TVec3 v[3] = {t.A, t.B, t.C};
    for (int k = 0; k < 3; ++k) {
        const TVec3 X = v[k], Y = v[(k + 1) % 3], Z = v[(k + 2) % 3];
        // The side opposite X and the two sides at X.
        const Real cosOpp = t.CosSide(Y, Z);
        const Real cb = t.CosSide(X, Y), sb = t.SinSide(X, Y), cc = t.CosSide(X, Z), sc = t.SinSide(X, Z);
        const Real cosX = t.CosAngle(X, Y, Z);
        EXPECT_NEAR(cosOpp, cb * cc + sb * sc * cosX, 1e-15) << "sides at vertex " << k;
        const Real cosY = t.CosAngle(Y, Z, X), sinY = t.SinAngle(Y, Z, X);
        const Real cosZ = t.CosAngle(Z, X, Y), sinZ = t.SinAngle(Z, X, Y);
        EXPECT_NEAR(cosX, -cosY * cosZ + sinY * sinZ * cosOpp, 1e-15) << "angles at vertex " << k;
    }
}

bool PlacedFinite(const TFigureModel& m) {
    for (int i = 0; i < MaxPoints; ++i) {
        const TVec3 p = m.points3[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

struct TPlaceFigure : kvtest::TSphStepsFigure {
    TStep step;
    // Runs a placement hook on the step's values as a first execution.
    int16_t Place(int kind, Real v0, Real v1, Real v2, bool fourth = false) {
        step = TStep(52, {});
        step.reals[0] = v0;
        step.reals[1] = v1;
        step.reals[2] = v2;
        TExecContext ctx{m, step, true, w.Environment()};
        TPlacementHooks& hooks = w.PlacementHooks();
        return kind == 0   ? hooks.PlaceTriangleAAA(ctx)
               : kind == 1 ? (fourth ? hooks.PlaceQuadrilateral(ctx, step.type) : hooks.PlaceTriangleSAS(ctx))
                           : hooks.PlaceTriangleSSS(ctx);
    }
    TPlacedTriangle Placed() const {
        const int s = m.LastPoint() + 1;
        return {m.points3[s], m.points3[s + 1], m.points3[s + 2]};
    }
};

constexpr int PlaceAAA = 0, PlaceSAS = 1, PlaceSSS = 2;

TEST(SpherePlacement, TrianglesSatisfyBothLawsOfCosines) {
    struct TCase {
        int kind;
        Real v0, v1, v2;
    };
    const TCase cases[] = {
        {PlaceSAS, 1.0L, 1.2L, 0.7L},
        {PlaceSAS, 0.3L, 2.9L, 2.5L},
        {PlaceSAS, 2.8L, 0.2L, 0.4L},
        {PlaceSAS, kv::Pi80 / 2, kv::Pi80 / 2, kv::Pi80 / 2},
        {PlaceSSS, 1.0L, 1.3L, 0.8L},
        {PlaceSSS, 2.0L, 2.1L, 1.9L},
        {PlaceSSS, 0.01L, 0.015L, 0.012L},
        {PlaceAAA, 90, 90, 90},
        {PlaceAAA, 100, 70, 30},
        {PlaceAAA, 170, 120, 125},
        {PlaceAAA, 61, 61, 61},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << ": " << static_cast<double>(c.v0) << ", "
                                          << static_cast<double>(c.v1) << ", " << static_cast<double>(c.v2));
        TPlaceFigure f;
        ASSERT_EQ(f.Place(c.kind, c.v0, c.v1, c.v2), 0);
        const TPlacedTriangle t = f.Placed();
        for (TVec3 p : {t.A, t.B, t.C})
            EXPECT_NEAR(Vec3Length(p), 1, 1e-18);
        ExpectLawsOfCosines(t);
        // The data come back: sides BC, BA and the angle at B, or the three angles.
        if (c.kind == PlaceSAS) {
            EXPECT_NEAR(t.CosSide(t.B, t.C), cosl(c.v0), 1e-15);
            EXPECT_NEAR(t.CosSide(t.B, t.A), cosl(c.v2), 1e-15);
            EXPECT_NEAR(t.CosAngle(t.B, t.A, t.C), cosl(c.v1), 1e-15);
        } else if (c.kind == PlaceSSS) {
            EXPECT_NEAR(t.CosSide(t.B, t.C), cosl(c.v0), 1e-15);
            EXPECT_NEAR(t.CosSide(t.C, t.A), cosl(c.v1), 1e-15);
            EXPECT_NEAR(t.CosSide(t.B, t.A), cosl(c.v2), 1e-15);
        } else {
            EXPECT_NEAR(t.CosAngle(t.A, t.B, t.C), cosl(c.v0 * kv::Pi80 / 180), 1e-15);
            EXPECT_NEAR(t.CosAngle(t.B, t.C, t.A), cosl(c.v1 * kv::Pi80 / 180), 1e-15);
            EXPECT_NEAR(t.CosAngle(t.C, t.A, t.B), cosl(c.v2 * kv::Pi80 / 180), 1e-15);
        }
    }
}

// Three right angles place the octant triangle; C turns clockwise from BA seen from
// outside above B, as in the octant A = x, B = y, C = z.
TEST(SpherePlacement, ThreeRightAnglesPlaceTheOctant) {
    TPlaceFigure f;
    ASSERT_EQ(f.Place(PlaceAAA, 90, 90, 90), 0);
    const TPlacedTriangle t = f.Placed();
    EXPECT_NEAR(Vec3Dot(t.A, t.B), 0, 1e-18);
    EXPECT_NEAR(Vec3Dot(t.B, t.C), 0, 1e-18);
    EXPECT_NEAR(Vec3Dot(t.C, t.A), 0, 1e-18);
    EXPECT_LT(Vec3Dot(Vec3Cross(t.A, t.C), t.B), 0);
}

TEST(SpherePlacement, ImpossibleDataGiveSixAndNoNaN) {
    struct TCase {
        int kind;
        Real v0, v1, v2;
        const char* why;
    };
    const TCase cases[] = {
        {PlaceAAA, 60, 60, 60, "angle sum of 180"},
        {PlaceAAA, 180, 90, 90, "a straight angle"},
        {PlaceAAA, 170, 170, 10, "a polar triangle that does not close"},
        {PlaceSSS, kv::Pi80, 1, 1, "a side of pi"},
        {PlaceSSS, 2.5L, 2.5L, 2.5L, "a perimeter above 2 pi"},
        {PlaceSSS, 0.5L, 1.2L + 1e-6L, 0.7L, "a side longer than the other two"},
        {PlaceSAS, kv::Pi80, 1, 1, "a side of pi"},
        {PlaceSAS, 1, 1, NAN, "a side that is no number"},
        {PlaceAAA, NAN, 90, 90, "an angle that is no number"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.why);
        TPlaceFigure f;
        f.P(0, 0, 1);
        EXPECT_EQ(f.Place(c.kind, c.v0, c.v1, c.v2), 6);
        EXPECT_TRUE(PlacedFinite(f.m));
    }
}

// A degenerate triangle whose cosine rounds just past -1 is clamped: B becomes a
// straight angle and C lies on the continuation of AB.
TEST(SpherePlacement, ACosineJustPastOneIsClamped) {
    TPlaceFigure f;
    ASSERT_EQ(f.Place(PlaceSSS, 0.5L, 1.2L, 0.7L), 0);
    EXPECT_NEAR(f.step.reals[1], kv::Pi80, 1e-9);
    const TPlacedTriangle t = f.Placed();
    EXPECT_TRUE(PlacedFinite(f.m));
    EXPECT_NEAR(Vec3Dot(t.A, t.C), cosl(1.2L), 1e-15);
}

// The fourth vertex mirrors B in the great circle AC: the quadrilateral is symmetric
// about its diagonal.
TEST(SpherePlacement, TheFourthVertexMirrorsBInTheDiagonal) {
    TPlaceFigure f;
    ASSERT_EQ(f.Place(PlaceSAS, 0.9L, 1.1L, 0.6L, true), 0);
    const int s = f.m.LastPoint() + 1;
    const TVec3 A = f.m.points3[s], B = f.m.points3[s + 1], C = f.m.points3[s + 2], D = f.m.points3[s + 3];
    EXPECT_NEAR(Vec3Dot(A, D), Vec3Dot(A, B), 1e-15);
    EXPECT_NEAR(Vec3Dot(C, D), Vec3Dot(C, B), 1e-15);
    EXPECT_NEAR(Vec3Length(D), 1, 1e-18);
    EXPECT_LT(Vec3Dot(Vec3Cross(A, C), B) * Vec3Dot(Vec3Cross(A, C), D), 0) << "on the other side";
}

// A replay keeps the first two slots where they stand: dragged vertices carry the
// triangle with them.
TEST(SpherePlacement, AReplayKeepsTheFirstTwoSlots) {
    TPlaceFigure f;
    ASSERT_EQ(f.Place(PlaceSAS, 1.0L, 1.2L, 0.7L), 0);
    const int s = f.m.LastPoint() + 1;
    const TVec3 B = SphStepsLatLon(0.3L, 1.0L);
    f.m.points3[s + 1] = B;
    TExecContext ctx{f.m, f.step, false, f.w.Environment()};
    f.step.reals[0] = 1.0L;
    f.step.reals[1] = 1.2L;
    f.step.reals[2] = 0.7L;
    ASSERT_EQ(f.w.PlacementHooks().PlaceTriangleSAS(ctx), 0);
    EXPECT_TRUE(kvtest::SphStepsSame(f.m.points3[s + 1], B));
    EXPECT_NEAR(Vec3Dot(f.m.points3[s], B), cosl(0.7L), 1e-15);
}

// New triangles appear where the user looks: the first two slots lie in their sine
// bands about the observer's direction.
TEST(SpherePlacement, NewTrianglesAreDrawnAboutTheObserver) {
    TPlaceFigure f;
    TVec3 towards = f.w.Camera().observer;
    ASSERT_TRUE(Vec3Normalize(towards));
    for (int k = 0; k < 20; ++k) {
        ASSERT_EQ(f.Place(PlaceSAS, 0.2L, 1.0L, 0.3L), 0);
        const TPlacedTriangle t = f.Placed();
        const Real sinB = Vec3Length(Vec3Cross(t.B, towards));
        EXPECT_GE(sinB, 0.40L - 1e-15L);
        EXPECT_LE(sinB, 0.50L + 1e-15L);
        EXPECT_GT(Vec3Dot(t.B, towards), 0);
    }
}

TEST(SpherePlacement, PointsOnALineAndOnACircle) {
    kvtest::TSphStepsFigure f;
    const TVec3 A = SphStepsLatLon(0.2L, 0.1L), B = SphStepsLatLon(0.7L, 1.3L);
    const int16_t a = f.P(A), b = f.P(B);
    const int16_t line = f.Line(a, b, false);
    TStep step(201, {});
    TExecContext ctx{f.m, step, true, f.w.Environment()};
    TPlacementHooks& hooks = f.w.PlacementHooks();
    struct TRatio {
        Real t;
        TVec3 want;
    };
    TVec3 mid = A + B;
    Vec3Normalize(mid);
    for (const TRatio& r : {TRatio{0.5L, mid}, TRatio{0, A}, TRatio{1, B}}) {
        ASSERT_EQ(hooks.PlacePointOnSegment(ctx, a, b, line, r.t), 0);
        EXPECT_TRUE(kvtest::SphStepsSame(f.At(f.m.LastPoint()), r.want)) << static_cast<double>(r.t);
    }
    EXPECT_EQ(f.m.segments[line].count, 5);

    const TVec3 C = SphStepsLatLon(0.9L, -0.4L), Q = SphStepsLatLon(0.4L, 0.2L);
    const int16_t c = f.P(C), q = f.P(Q);
    const int16_t circle = f.Circle(c, q);
    ASSERT_EQ(hooks.PlacePointOnCircle(ctx, c, q, circle, 0), 0);
    EXPECT_TRUE(kvtest::SphStepsSame(f.At(f.m.LastPoint()), Q));
    ASSERT_EQ(hooks.PlacePointOnCircle(ctx, c, q, circle, kv::Pi80), 0);
    // The opposite point of the circle: Q turned half a turn about the axis through C.
    EXPECT_TRUE(kvtest::SphStepsSame(f.At(f.m.LastPoint()), 2 * Vec3Dot(Q, C) * C - Q));
    EXPECT_EQ(f.m.circles[circle].count, 3);
    // A full line or circle refuses the point with 9; the point stays for the step to drop.
    f.m.segments[line].count = MaxPointsOnSegment;
    EXPECT_EQ(hooks.PlacePointOnSegment(ctx, a, b, line, 0.25L), 9);
    f.m.circles[circle].count = MaxPointsOnCircle;
    EXPECT_EQ(hooks.PlacePointOnCircle(ctx, c, q, circle, 1), 9);
}

TEST(SpherePlacement, TheDistanceIsTheGreatCircleArc) {
    kvtest::TSphStepsFigure f;
    const int16_t a = f.P(1, 0, 0), b = f.P(0, 1, 0), c = f.P(-1, 0, 0);
    TGeometryHooks& g = f.w.GeometryHooks();
    EXPECT_NEAR(g.Distance(f.m, a, b), kv::Pi80 / 2, 1e-15);
    EXPECT_NEAR(g.Distance(f.m, a, c), kv::Pi80, 1e-15);
    EXPECT_EQ(g.Distance(f.m, a, 7000), 0);
}

// The engine's triangle step through the window's executors: "90", "90", "90" makes the
// octant; "60" three times is refused with exactly the step's placeholders.
TEST(SpherePlacement, TheEngineTriangleStepUsesThePlacement) {
    kvtest::TSphStepsFigure f;
    TStep ok(50, {});
    ok.SetTexts("90", "90", "90");
    ASSERT_EQ(f.Run(ok), 0);
    ASSERT_EQ(f.m.LastPoint(), 2);
    EXPECT_NEAR(Vec3Dot(f.At(0), f.At(1)), 0, 1e-18);
    EXPECT_NEAR(Vec3Dot(f.At(1), f.At(2)), 0, 1e-18);
    EXPECT_EQ(f.m.LastSegment(), 2);
    const kvtest::TSphStepsEnds before = kvtest::SphStepsEndsOf(f.m);
    TStep bad(50, {});
    bad.SetTexts("60", "60", "60");
    EXPECT_EQ(f.Run(bad), 6);
    kvtest::ExpectSphStepsPlaceholders(f.m, before, 3, 3, 0);
    EXPECT_TRUE(PlacedFinite(f.m));
}

} // namespace

namespace {

// The window with its objects made by steps, so that what a right click commits
// stands on a history that replays.
struct TClickFigure {
    kvtest::TSphereTestWin w;
    TFigureModel& m = w.Figure();
    int16_t Command(const TStep& step) {
        w.History().BeginStep(step);
        TStepTransaction txn = w.BeginSteps();
        txn.Run(true);
        return txn.Commit(TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
    }
    int16_t FreePoint(TVec3 p) {
        Vec3Normalize(p);
        m.points3[m.LastPoint() + 1] = p;
        EXPECT_EQ(Command(TStep(121)), 0);
        return m.LastPoint();
    }
    int16_t Segment(int16_t a, int16_t b) {
        EXPECT_EQ(Command(TStep(111, {a, b})), 0);
        return m.LastSegment();
    }
    int16_t Circle(int16_t c, int16_t p) {
        EXPECT_EQ(Command(TStep(91, {c, p})), 0);
        return m.LastCircle();
    }
};

TEST(SpherePlacementAtClick, CrossingsMovablePointsAndNothingNear) {
    TClickFigure f;
    const Real deg = kv::Pi80 / 180;
    const int16_t a = f.FreePoint({1, 0, 0}), b = f.FreePoint({0, 1, 0});
    const int16_t c = f.FreePoint({0, 0, 1});
    const int16_t d =
        f.FreePoint({cosl(20 * deg) * cosl(45 * deg), cosl(20 * deg) * sinl(45 * deg), -sinl(20 * deg)});
    const int16_t ab = f.Segment(a, b);
    f.Segment(c, d); // the meridian at 45 degrees, crossing AB in its middle
    const int steps = f.w.History().Count();

    // Near the crossing of the two lines: the intersection step.
    const TVec3 middle = {sqrtl(0.5L), sqrtl(0.5L), 0};
    const int before = f.m.LastPoint();
    EXPECT_LE(f.w.PlacePointAtClick(middle), 0);
    ASSERT_EQ(f.w.History().Count(), steps + 1);
    ASSERT_GT(f.m.LastPoint(), before);
    EXPECT_TRUE(kvtest::SphStepsSame(f.m.points3[f.m.LastPoint()], middle, 1e-13L));

    // Near AB only, a quarter of the way: a movable point there, on AB.
    const TVec3 quarter = {cosl(22.5L * deg), sinl(22.5L * deg), 0};
    EXPECT_LE(f.w.PlacePointAtClick(quarter), 0);
    ASSERT_EQ(f.w.History().Count(), steps + 2);
    EXPECT_EQ(f.w.History()[steps + 1].type, 201);
    const int16_t onLine = f.m.LastPoint();
    EXPECT_TRUE(kvtest::SphStepsSame(f.m.points3[onLine], quarter, 1e-13L));
    bool listed = false;
    for (int k = 0; k < f.m.segments[ab].count; ++k)
        listed = listed || f.m.segments[ab].points[k] == onLine;
    EXPECT_TRUE(listed);

    // Near a circle only: a movable point at the click's place on it.
    const int16_t g = f.FreePoint({-sinl(30 * deg), 0, -cosl(30 * deg)});
    const int16_t s = f.FreePoint({0, 0, -1});
    f.Circle(s, g);
    const TVec3 onCircle = {0, -sinl(30 * deg), -cosl(30 * deg)};
    const int withCircle = f.w.History().Count();
    EXPECT_LE(f.w.PlacePointAtClick(onCircle), 0);
    ASSERT_EQ(f.w.History().Count(), withCircle + 1);
    EXPECT_EQ(f.w.History()[withCircle].type, 202);
    EXPECT_TRUE(kvtest::SphStepsSame(f.m.points3[f.m.LastPoint()], onCircle, 1e-13L));

    // Far from every line and circle: nothing made.
    const int last = f.m.LastPoint();
    EXPECT_EQ(f.w.PlacePointAtClick(SphStepsLatLon(-0.3L, 2.5L)), -1);
    EXPECT_EQ(f.m.LastPoint(), last);
    EXPECT_EQ(f.w.History().Count(), withCircle + 1);
}

} // namespace
