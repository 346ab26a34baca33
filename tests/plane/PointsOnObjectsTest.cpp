/*
 * Builds small figures in plane windows, runs point-on-object steps on them and checks the
 * resulting tables: coordinates, parameters, membership lists, return codes and reserved slots.
 * The hyperbolic cases describe their points in disk coordinates, convert them to the model under
 * test and measure the results with the reference helpers. A movable point takes its parameter
 * from the figure slot it is about to occupy, so that slot has to be filled just before the step
 * runs. The later tests enter one level higher, through typed labels, dialog commands and the
 * variable slider, and check which history steps come out and that refusals add none.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/dialogs/SlideDlg.h"
#include "plane/exec/PlaneExec.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::HypAngleRef;
using kvtest::HypDistanceRef;
using kvtest::TPlaneTestWin;

namespace {

// A hyperbolic model under test. The same flag has to go to the window and to the reference
// helpers, otherwise coordinates of one model would be measured with the metric of the other.
struct Model {
    const char* name;
    bool halfPlane;
};
constexpr Model Models[] = {{"disk", false}, {"half-plane", true}};

// Takes the position in disk coordinates whichever model the window uses, so one set of numbers
// describes the same hyperbolic figure in both. Returns the index the window gives the point.
int16_t AddPoint(TPlaneTestWin& w, bool halfPlane, TVec2 disk) {
    const TVec2 p = kvtest::FromDisk(halfPlane, disk);
    return w.Point(p.x, p.y);
}

// The parameter the next point's slot carries into a replay.
void StoreNextParameter(TPlaneTestWin& w, Real t) {
    // The slot is found as LastPoint() + 1 at the moment of the call. Adding another point between
    // this call and the step would give the value to that point instead.
    w.Figure().defs[w.Figure().LastPoint() + 1].parameter = t;
}

// Looks only at the first r.count entries; whatever lies beyond them in the array does not count
// as listed. Hypercycle and horocycle records are checked with it too.
bool Lists(const TSegmentRec& r, int16_t point) {
    for (int k = 0; k < r.count; ++k)
        if (r.points[k] == point) return true;
    return false;
}

// The comparison is strict, so a point on the model's boundary (the x axis or the unit circle)
// counts as outside.
bool InsideModel(bool halfPlane, TVec2 p) {
    return halfPlane ? p.y > 0 : p.x * p.x + p.y * p.y < 1;
}

} // namespace

// --- hyperbolic segments and circles ---------------------------------------------------------

TEST(PointsOnHyperbolicObjects, ASegmentPointSitsAtItsFractionOfTheDistance) {
    for (const Model& g : Models) {
        TPlaneTestWin w(true, g.halfPlane);
        const int16_t a = AddPoint(w, g.halfPlane, {-0.3, 0.4}), b = AddPoint(w, g.halfPlane, {0.6, -0.2});
        const int16_t line = w.Line(a, b);
        const TFigureModel& f = w.Figure();
        // The whole length is measured in the window's own model, as the expected values below are
        // fractions of this hyperbolic length and not of the straight distance between the
        // coordinates.
        const Real ab = HypDistanceRef(g.halfPlane, f.points[a], f.points[b]);
        // Typed parameter (101), then the stored one of a movable point (201).
        ASSERT_EQ(w.RunStep(101, {a, b, line}, "0.25"), 0) << g.name;
        StoreNextParameter(w, 0.7L);
        ASSERT_EQ(w.RunStep(201, {a, b, line}), 0) << g.name;
        const Real want[] = {0.25L, 0.7L};
        for (int k = 0; k < 2; ++k) {
            // The line adds no point, so the two steps fill the slots right after b: b + 1 holds
            // the typed 0.25 and b + 2 the stored 0.7.
            const int16_t p = static_cast<int16_t>(b + 1 + k);
            const TVec2 P = f.points[p];
            EXPECT_NEAR(HypDistanceRef(g.halfPlane, f.points[a], P), want[k] * ab, 1e-12L) << g.name << k;
            // Together with the distance from a, this places the point between the ends. For 0.25
            // the two distances are 0.25 ab and 0.75 ab; they add up to ab, which holds only on
            // the segment itself.
            EXPECT_NEAR(HypDistanceRef(g.halfPlane, P, f.points[b]), (1 - want[k]) * ab, 1e-12L)
                << g.name << k;
            EXPECT_TRUE(Lists(f.segments[line], p)) << g.name << k;
        }
        // Running the step must leave the stored parameter in the slot as it was, since a later
        // replay reads it from there again.
        EXPECT_NEAR(f.defs[b + 2].parameter, 0.7L, 1e-18L);
    }
}

TEST(PointsOnHyperbolicObjects, ACirclePointKeepsTheRadiusAndTurnsByTheAngle) {
    for (const Model& g : Models) {
        TPlaneTestWin w(true, g.halfPlane);
        const int16_t c = AddPoint(w, g.halfPlane, {0.2, 0.1}), q = AddPoint(w, g.halfPlane, {0.5, 0.3});
        const int16_t circle = w.Circle(c, q);
        const TFigureModel& f = w.Figure();
        const Real r = HypDistanceRef(g.halfPlane, f.points[c], f.points[q]);
        ASSERT_EQ(w.RunStep(102, {c, q, circle}, "90"), 0) << g.name;
        // A movable point at a quarter of the full circle.
        StoreNextParameter(w, 0.25L);
        ASSERT_EQ(w.RunStep(202, {c, q, circle}), 0) << g.name;
        // Both points get the same checks, because 90 typed degrees and the stored 0.25 of a full
        // turn are the same angle. They occupy the two slots after q.
        for (int16_t p : {int16_t(q + 1), int16_t(q + 2)}) {
            const TVec2 P = f.points[p];
            EXPECT_NEAR(HypDistanceRef(g.halfPlane, f.points[c], P), r, 1e-12L) << g.name << p;
            // The right isosceles triangle: cosh QP = cosh^2 r.
            EXPECT_NEAR(coshl(HypDistanceRef(g.halfPlane, f.points[q], P)), coshl(r) * coshl(r), 1e-11L)
                << g.name << p;
            EXPECT_NEAR(HypAngleRef(g.halfPlane, f.points[q], f.points[c], P), HalfPi, 1e-11L) << g.name << p;
            EXPECT_GE(f.circles[circle].IndexOf(p), 1) << g.name << p;
        }
    }
}

// --- hypercycles and horocycles --------------------------------------------------------------

TEST(PointsOnHyperbolicObjects, AHypercyclePointAtOneHalfLiesMidArcOnTheCurvesSide) {
    // Base line symmetric about the y axis of the disk (the real diameter, or a
    // geodesic off the centre), the curve's point on either side of it.
    struct Case {
        const char* name;
        TVec2 a, b, own;
    };
    // Every base line has its ends at (-x, y) and (x, y), so its symmetry axis is x = 0 and the
    // middle of the arc can be recognised by its disk abscissa alone. The curve's own point stays
    // off that axis, so the new point cannot pass by merely copying it.
    const Case cases[] = {{"diameter, above", {-0.5, 0}, {0.5, 0}, {0.1, 0.3}},
                          {"diameter, below", {-0.5, 0}, {0.5, 0}, {0.2, -0.4}},
                          {"off centre, centre side", {-0.4, 0.3}, {0.4, 0.3}, {0.3, 0.1}},
                          {"off centre, far side", {-0.4, 0.3}, {0.4, 0.3}, {-0.1, 0.6}}};
    for (const Model& g : Models)
        for (const Case& c : cases) {
            TPlaneTestWin w(true, g.halfPlane);
            const int16_t a = AddPoint(w, g.halfPlane, c.a), b = AddPoint(w, g.halfPlane, c.b),
                          own = AddPoint(w, g.halfPlane, c.own);
            const int16_t line = w.Line(a, b);
            ASSERT_EQ(w.RunStep(130, {line, own}), 0) << g.name << c.name;
            const TFigureModel& f = w.Figure();
            const int16_t n = f.LastHypercycle();
            const Real d = kvtest::DistanceToGeodesic(g.halfPlane, f.points[a], f.points[b], f.points[own]);
            StoreNextParameter(w, 0.5L);
            ASSERT_EQ(w.RunStep(207, {n}), 0) << g.name << c.name;
            const int16_t p = f.LastPoint();
            // The symmetry argument is made in the disk, so the result is converted back before
            // its abscissa and its side are checked; the distance check keeps using the window's
            // own coordinates.
            const TVec2 P = f.points[p], D = kvtest::ToDisk(g.halfPlane, P);
            EXPECT_TRUE(InsideModel(g.halfPlane, P)) << g.name << c.name;
            EXPECT_NEAR(kvtest::DistanceToGeodesic(g.halfPlane, f.points[a], f.points[b], P), d, 1e-10L)
                << g.name << c.name;
            // Mid-arc: on the symmetry axis, on the side of the curve's point.
            EXPECT_NEAR(D.x, 0, 1e-12L) << g.name << c.name;
            // The side of the base line (symmetric about the y axis of the disk).
            auto side = [&](TVec2 X) {
                if (c.a.y == 0) return X.y;
                // A geodesic off the centre is an arc of a circle around (0, k) that meets the
                // unit circle at right angles, hence r * r = k * k - 1. For a = (-0.4, 0.3), k =
                // 1.25 / 0.6 = 2.083 and r = 1.828. The function is positive inside that circle:
                // (-0.1, 0.6) gives about 0.34 and (0.3, 0.1) about -0.18. A diameter has y = 0
                // and would divide by zero, so it is handled first.
                const Real k = (1 + c.a.x * c.a.x + c.a.y * c.a.y) / (2 * c.a.y), r = sqrtl(k * k - 1);
                return r - std::hypot(X.x, X.y - k);
            };
            // The product is positive only when both points lie strictly on the same side; a point
            // on the base line gives 0 and fails.
            EXPECT_GT(side(D) * side(c.own), 0) << g.name << c.name;
            EXPECT_EQ(f.hypercycles[n].count, 2) << g.name << c.name;
            EXPECT_TRUE(Lists(f.hypercycles[n], p)) << g.name << c.name;
            // A point bound to a curve carries group -1, unlike the free copy in the CopyPoint
            // test, which has group 0.
            EXPECT_EQ(f.defs[p].group, -1) << g.name << c.name;
        }
}

TEST(PointsOnHyperbolicObjects, HypercyclePointsFollowTheirStoredParameter) {
    for (const Model& g : Models) {
        TPlaneTestWin w(true, g.halfPlane);
        const int16_t a = AddPoint(w, g.halfPlane, {-0.5, 0}), b = AddPoint(w, g.halfPlane, {0.5, 0}),
                      own = AddPoint(w, g.halfPlane, {0.1, 0.3});
        ASSERT_EQ(w.RunStep(130, {w.Line(a, b), own}), 0);
        const TFigureModel& f = w.Figure();
        // t and 1 - t lie mirror to each other about the symmetry axis.
        StoreNextParameter(w, 0.2L);
        // The window is new in each pass and has a single hypercycle, so its index is 0. Both
        // steps refer to the same curve and their points follow own directly.
        ASSERT_EQ(w.RunStep(207, {0}), 0) << g.name;
        StoreNextParameter(w, 0.8L);
        ASSERT_EQ(w.RunStep(207, {0}), 0) << g.name;
        const TVec2 P = kvtest::ToDisk(g.halfPlane, f.points[own + 1]),
                    Q = kvtest::ToDisk(g.halfPlane, f.points[own + 2]);
        EXPECT_NEAR(P.x, -Q.x, 1e-12L) << g.name;
        EXPECT_NEAR(P.y, Q.y, 1e-12L) << g.name;
        EXPECT_GT(P.y, 0) << g.name;
        // Keeps the mirror check from passing trivially: two points that both landed on the axis
        // would also satisfy P.x = -Q.x.
        EXPECT_GT(fabsl(P.x), 0.05L) << g.name;
        EXPECT_NEAR(f.defs[own + 1].parameter, 0.2L, 1e-18L);
    }
}

TEST(PointsOnHyperbolicObjects, AHorocyclePointLiesOnTheHorocycle) {
    for (const Model& g : Models) {
        TPlaneTestWin w(true, g.halfPlane);
        const int16_t a = AddPoint(w, g.halfPlane, {-0.4, 0.2}), b = AddPoint(w, g.halfPlane, {0.5, 0.1});
        const int16_t line = w.Line(a, b);
        ASSERT_EQ(w.RunStep(138, {a, b, line, b}, "AB"), 0) << g.name;
        const TFigureModel& f = w.Figure();
        const int16_t n = f.LastHorocycle();
        const TModelCurve& curve = f.horocycleCurves[n];
        // The checks below read points[2] as the centre of the circle that draws the horocycle, so
        // they rely on a curve of kind 0; any other kind stops the test here.
        ASSERT_EQ(curve.kind, 0) << g.name;
        const TVec2 K = curve.points[2];
        // An ordinary straight distance, not a hyperbolic one: in either model the horocycle is
        // drawn as a circle, and the point has to keep that circle's radius about K.
        const Real rho = std::hypot(K.x - f.points[b].x, K.y - f.points[b].y);
        // Each pass adds one more point to the same horocycle. With t = 0 the turn is zero and the
        // new point falls on b.
        for (Real t : {0.0L, 0.3L, 0.75L}) {
            StoreNextParameter(w, t);
            ASSERT_EQ(w.RunStep(209, {n}), 0) << g.name << t;
            const TVec2 P = f.points[f.LastPoint()];
            EXPECT_NEAR(std::hypot(K.x - P.x, K.y - P.y), rho, 1e-12L) << g.name << t;
            // Turned by 2 pi t about the model circle's centre from the curve's point.
            const Real turn = atan2l(P.y - K.y, P.x - K.x) - atan2l((f.points[b] - K).y, (f.points[b] - K).x);
            // The difference of two atan2l values can be a whole turn away from 2 pi t. For t =
            // 0.75 it may come out as -pi / 2 instead of 3 pi / 2; remainderl removes the full
            // turn and leaves only the real error.
            EXPECT_NEAR(remainderl(turn - TwoPi * t, TwoPi), 0, 1e-12L) << g.name << t;
            EXPECT_TRUE(Lists(f.horocycles[n], f.LastPoint())) << g.name << t;
            if (t > 0) {
                EXPECT_TRUE(InsideModel(g.halfPlane, P)) << g.name << t;
            }
        }
    }
}

TEST(PointsOnHyperbolicObjects, AFullObjectRefusesWithItsCodeAndKeepsTheSlot) {
    TPlaneTestWin w(true);
    const int16_t a = w.Point(-0.5, 0), b = w.Point(0.5, 0), own = w.Point(0.1, 0.3);
    const int16_t line = w.Line(a, b), circle = w.Circle(a, own);
    ASSERT_EQ(w.RunStep(130, {line, own}), 0);
    TFigureModel& f = w.Figure();
    // Only the counters are raised to their limits and the entries behind them are not filled in.
    // This is enough to make the lists look full to the steps, but these lists must not be read
    // afterwards.
    f.segments[line].count = MaxPointsOnSegment;
    f.circles[circle].count = MaxPointsOnCircle;
    f.hypercycles[0].count = MaxPointsOnCircle;
    const int before = f.LastPoint();
    EXPECT_EQ(w.RunStep(101, {a, b, line}, "0.5"), 9);
    EXPECT_EQ(w.RunStep(102, {a, own, circle}, "30"), 14);
    // A full hypercycle refuses with the same code as a full circle, while a full segment has its
    // own code, 9.
    EXPECT_EQ(w.RunStep(207, {0}), 14);
    // Each refusal keeps its point's slot, undefined.
    EXPECT_EQ(f.LastPoint(), before + 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(f.IsPointDefined(before + k)) << k;
    // The refused point was not appended: the count stays at the limit instead of passing it.
    EXPECT_EQ(f.segments[line].count, MaxPointsOnSegment);
}

// --- point on a polygon ------------------------------------------------------------------------

namespace {

// Runs a polygon point step through the pending step of the history. A refused step is dropped
// before its code is returned, so the history keeps only steps that worked; otherwise the result
// is that of the commit.
int16_t RunPolygonStep(TPlaneTestWin& w, std::initializer_list<int16_t> refs, std::string_view list,
                       std::string_view parameter, bool typed) {
    TStep& step = w.History().BeginStep(204, refs);
    step.SetTexts(list, parameter, {});
    // Variant 1 makes the step use the parameter text, variant 0 the value already stored in the
    // new point's slot.
    step.variant = typed ? 1 : 0;
    const int16_t code = w.RunPendingStep(true);
    if (code) {
        w.History().DropPending();
        return code;
    }
    return w.CommitStep();
}

} // namespace

TEST(PointOnPolygon, OnlyTheFractionalPartOfTheParameterCounts) {
    // A 4 x 2 rectangle: perimeter 12, three quarters are 9 along, 1 short of (0, 2).
    struct Case {
        const char* text;
        TVec2 want;
    };
    // The sides are 4, 2, 4 and 2 long, walked from (0, 0) towards (4, 0). 1.75 leaves 0.75, or 9
    // units: 4 + 2 and 3 more along the top, which ends at (1, 2). -0.25 wraps upwards to the same
    // 0.75. 0.25 is 3 units along the bottom, and 0.5 is 6 units, exactly the vertex (4, 2).
    const Case cases[] = {{"1.75", {1, 2}}, {"0.25", {3, 0}}, {"-0.25", {1, 2}}, {"0.5", {4, 2}}};
    for (const Case& c : cases) {
        TPlaneTestWin w;
        w.Point(0, 0), w.Point(4, 0), w.Point(4, 2), w.Point(0, 2);
        ASSERT_EQ(RunPolygonStep(w, {0, 1, 2, 3}, "ABCD", c.text, true), 0) << c.text;
        const TFigureModel& f = w.Figure();
        ASSERT_EQ(f.LastPoint(), 4);
        EXPECT_NEAR(f.points[4].x, c.want.x, 1e-15L) << c.text;
        EXPECT_NEAR(f.points[4].y, c.want.y, 1e-15L) << c.text;
        // The step also makes a polygon record with the four vertices, and the new point refers to
        // it by index.
        ASSERT_EQ(f.LastFace(), 0);
        EXPECT_EQ(f.faces[0].count, 4);
        EXPECT_EQ(f.defs[4].polygon, 0);
    }
}

TEST(PointOnPolygon, AnUntypedParameterIsReadFromThePointSlot) {
    TPlaneTestWin w;
    w.Point(0, 0), w.Point(4, 0), w.Point(4, 2), w.Point(0, 2);
    StoreNextParameter(w, 3.5L);
    ASSERT_EQ(RunPolygonStep(w, {0, 1, 2, 3}, "ABCD", "", false), 0);
    EXPECT_NEAR(w.Figure().points[4].x, 4, 1e-15L);
    EXPECT_NEAR(w.Figure().points[4].y, 2, 1e-15L);
    // The position uses only the fraction 0.5, 6 units along and so the vertex (4, 2), but the
    // slot keeps the full 3.5; the whole part is not stripped from the stored value.
    EXPECT_NEAR(w.Figure().defs[4].parameter, 3.5L, 1e-18L);
}

TEST(PointOnPolygon, RefusalsReserveOnePointAndAFullPolygonTableReservesNothing) {
    // `fourth` is the index given as the last vertex, where 9 names a point that does not exist.
    // `reserved` is the number of point slots the call must leave behind, whether or not the point
    // in them is defined.
    struct Case {
        const char* name;
        TVec2 v[4];
        int16_t fourth;
        bool fillFaces;
        int16_t code;
        int reserved;
    };
    // The arrowhead's vertex mean (2, 0.975) lies below its notch, outside it.
    const Case cases[] = {{"arrowhead", {{0, 0}, {2, 2}, {4, 0}, {2, 1.9}}, 3, false, 144, 1},
                          {"undefined vertex", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 9, false, 2, 1},
                          {"no polygon record left", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 3, true, 4, 0},
                          {"convex", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 3, false, 0, 1}};
    // The executor is looked up by its step type and called directly, so its own code and
    // reservations can be seen without what the window does around a step.
    TExecutor exec = nullptr;
    for (const TExecutorRow& r : PointOnObjectRows())
        if (r.type == 204) exec = r.executor;
    ASSERT_NE(exec, nullptr);
    for (const Case& c : cases) {
        TPlaneTestWin w;
        for (TVec2 v : c.v)
            w.Point(v.x, v.y);
        TFigureModel& f = w.Figure();
        // Adds empty records until AddFace returns a negative index, which leaves no room for the
        // polygon the step needs.
        if (c.fillFaces)
            while (f.AddFace(TFaceRec{}) >= 0) {
            }
        const int faces = f.LastFace();
        // As a replay of a history runs it: a refusal keeps the point's slot.
        TStep step(204, {0, 1, 2, c.fourth});
        step.SetTexts("ABCD", "0.5", {});
        step.variant = 1;
        TExecContext ctx{f, step, false, w.Environment()};
        EXPECT_EQ(exec(ctx, nullptr), c.code) << c.name;
        EXPECT_EQ(f.LastPoint(), 3 + c.reserved) << c.name;
        EXPECT_EQ(f.LastFace(), faces + (c.code ? 0 : 1)) << c.name;
        // Slot 4 must be undefined after every refusal, also in the full-table case, where no slot
        // was reserved and the index lies past the last point.
        EXPECT_EQ(f.IsPointDefined(4), c.code == 0) << c.name;
    }
}

TEST(PointOnPolygon, TheDescriptionNamesTheListAndATypedParameter) {
    TPlaneTestWin w;
    w.Point(0, 0), w.Point(4, 0), w.Point(4, 2);
    TExecutor exec = nullptr;
    for (const TExecutorRow& r : PointOnObjectRows())
        if (r.type == 204) exec = r.executor;
    ASSERT_NE(exec, nullptr);
    // Both passes work on one figure. The first leaves its point D there, so the second one names
    // its point E. The text 1/3 is set both times, but it appears in the description only when the
    // variant says it was typed.
    for (bool typed : {true, false}) {
        TStep step(204, {0, 1, 2});
        step.SetTexts("ABC", "1/3", {});
        step.variant = typed ? 1 : 0;
        TExecContext ctx{w.Figure(), step, false, w.Environment()};
        std::string text;
        ASSERT_EQ(exec(ctx, &text), 0);
        EXPECT_EQ(text, typed ? "D sobre ABC (1/3)" : "E sobre ABC") << typed;
    }
}

// --- typed-input creators ------------------------------------------------------------------------

namespace {

// A, B on a shown line, C off it, D on no line; in the disk.
struct TCreatorWin : TPlaneTestWin {
    int16_t line;
    // The points come first because the line refers to them by index: 0 and 1 are A and B.
    TCreatorWin() : TPlaneTestWin(true) {
        Point(-0.5, 0), Point(0.5, 0), Point(0.1, 0.3), Point(0.2, -0.4);
        line = Line(0, 1);
    }
};

} // namespace

TEST(PointCreators, APairThatNamesNoLineIsRefusedBeforeAnyStep) {
    struct Case {
        const char* pair;
        const char* point;
        int16_t code;
    };
    // One label instead of two, or a label without a point, gives 2. The same point twice gives
    // 122. A and C both exist but no line joins them, which gives 135. Only AB with C gets as far
    // as making a step.
    const Case cases[] = {{"A", "C", 2},    {"AZ", "C", 2},   {"AB", "Z", 2},
                          {"AA", "C", 122}, {"AC", "C", 135}, {"AB", "C", 0}};
    for (const Case& c : cases) {
        TCreatorWin w;
        EXPECT_EQ(w.PointCreators().DoEquidistantCurve(c.pair, c.point), c.code) << c.pair << " " << c.point;
        EXPECT_EQ(w.History().Count(), c.code ? 0 : 1) << c.pair;
        EXPECT_EQ(w.Figure().LastHypercycle(), c.code ? -1 : 0) << c.pair;
    }
}

TEST(PointCreators, AFailedStepGivesBackWhatItsExecutorReserved) {
    // In a Euclidean window the hyperbolic executors refuse with 2 after reserving.
    TPlaneTestWin w;
    w.Point(-0.5, 0), w.Point(0.5, 0), w.Point(0.1, 0.3);
    w.Line(0, 1);
    // The counts before the three calls. Line AB and point C exist, so the labels are accepted and
    // the refusals come from the steps themselves.
    const int points = w.Figure().LastPoint(), lines = w.Figure().LastSegment();
    EXPECT_EQ(w.PointCreators().DoEquidistantCurve("AB", "C"), 2);
    EXPECT_EQ(w.PointCreators().DoHorocycle("AB", "B"), 2);
    EXPECT_EQ(w.PointCreators().DoHyperbolicParallel("AB", "C"), 2);
    const TFigureModel& f = w.Figure();
    EXPECT_EQ(f.LastHypercycle(), -1);
    EXPECT_EQ(f.LastHorocycle(), -1);
    // Unlike the refused steps run directly in the full-object test, which keep their slots, a
    // refused command must leave the figure's counts as it found them, as no step in the history
    // would account for the extra slots.
    EXPECT_EQ(f.LastPoint(), points);
    EXPECT_EQ(f.LastSegment(), lines);
    EXPECT_EQ(w.History().Count(), 0);
}

TEST(PointCreators, TheHyperbolicStepsAreBuiltFromTheTypedLabels) {
    TCreatorWin w;
    ASSERT_EQ(w.PointCreators().DoHyperbolicParallel("AB ", "C"), 0);
    const TStep* s = w.History().Last();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, 119);
    // The references are the point C first, then A and B in the typed order, then the line that
    // joins them. The blank after AB is removed before the text is stored.
    EXPECT_EQ(s->refs[0], 2);
    EXPECT_EQ(s->refs[1], 0);
    EXPECT_EQ(s->refs[2], 1);
    EXPECT_EQ(s->refs[3], w.line);
    EXPECT_EQ(s->FieldText(0), "AB");
    // The window started with points 0 to 3, so the step has added two.
    EXPECT_EQ(w.Figure().LastPoint(), 5);

    ASSERT_EQ(w.PointCreators().DoHorocycle("AB", "B"), 0);
    EXPECT_EQ(w.History().Last()->type, 138);
    EXPECT_EQ(w.Figure().LastHorocycle(), 0);

    // Two lines that never meet, A'B' and C'D' (points 6..9): one common perpendicular.
    TCreatorWin v;
    // These are points 4 and 5, labelled E and F. Their geodesic lies on a circle around (0, 1.5)
    // with radius sqrt(1.25) = 1.118, so its lowest point is at y = 0.382 and it stays clear of
    // the diameter AB.
    v.Point(-0.5, 0.5), v.Point(0.5, 0.5);
    const int16_t second = v.Line(4, 5);
    v.Figure().segments[v.line].shown = 1;
    ASSERT_EQ(v.PointCreators().DoCommonPerpendicular("AB", "EF"), 0);
    EXPECT_EQ(v.History().Last()->type, 139);
    EXPECT_EQ(v.History().Last()->refs[1], second);
    // Six points existed before, 0 to 5; the common perpendicular adds two more, 6 and 7.
    EXPECT_EQ(v.Figure().LastPoint(), 7);
    EXPECT_EQ(v.PointCreators().DoCommonPerpendicular("AB", "E"), 2);
    EXPECT_EQ(v.PointCreators().DoCommonPerpendicular("AA", "EF"), 122);
}

TEST(PointCreators, APolygonPointTakesATypedOrADrawnParameter) {
    TPlaneTestWin w;
    w.Point(0, 0), w.Point(4, 0), w.Point(4, 2), w.Point(0, 2);
    ASSERT_EQ(w.PointCreators().DoPointOnPolygon("ABCD", "1.75", 2), 0);
    const TFigureModel& f = w.Figure();
    EXPECT_NEAR(f.points[4].x, 1, 1e-15L);
    EXPECT_NEAR(f.points[4].y, 2, 1e-15L);
    EXPECT_EQ(w.History().Last()->variant, 1);
    // Drawn: an edge index plus a fraction in [0.2, 0.8).
    for (int k = 0; k < 20; ++k) {
        ASSERT_EQ(w.PointCreators().DoPointOnPolygon("ABCD", "", 0), 0);
        // The drawn value is read back from the new point's slot. The limits are checked on the
        // part after the edge index, so a drawn point keeps away from the polygon's corners; with
        // four edges the largest index is 3 and t stays below 4.
        const Real t = f.defs[f.LastPoint()].parameter;
        EXPECT_GE(t - floorl(t), 0.2L);
        EXPECT_LT(t - floorl(t), 0.8L);
        EXPECT_LT(t, 4);
    }
    // Point D still has its slot but is no longer defined, so the list ABCD is refused like one
    // with an unknown label.
    w.Figure().defined[3] = 0;
    EXPECT_EQ(w.PointCreators().DoPointOnPolygon("ABCD", "0.5", 2), 2);
    std::string many;
    // Makes a list of 25 labels, A and B in turn, to exceed the length the command accepts. The
    // code 17 shows that the length is what gets refused, not the repeated labels.
    for (int k = 0; k < 25; ++k)
        many += "AB"[k % 2];
    EXPECT_EQ(w.PointCreators().DoPointOnPolygon(many, "0.5", 2), 17);
}

// The history and the tables as text, to compare two windows.
std::string DialogRowFigureText(TPlaneTestWin& w) {
    // Two windows are equal here only if the numbers match bit for bit, which is stricter than ==:
    // 0 and -0 differ. Undefined points are written out too. Segments, circles and curves enter
    // only by their last index, so a difference inside those records does not show.
    std::string out;
    const auto put = [&out](const Real& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        // Ten bytes hold the whole value of an 80-bit x87 long double. Padding bytes after them
        // have no fixed content and could make equal numbers look different.
        for (int k = 0; k < 10; ++k)
            out += std::to_string(b[k]) + ".";
    };
    for (int i = 0; i < w.History().Count(); ++i) {
        const TStep& s = w.History()[i];
        out += std::to_string(s.type) + "/" + std::to_string(s.variant) + ":";
        for (int16_t r : s.refs)
            out += std::to_string(r) + ",";
        for (const Real& v : s.reals)
            put(v);
        out += "|" + s.GetText() + "\n";
    }
    const TFigureModel& f = w.Figure();
    out += std::to_string(f.LastPoint()) + " " + std::to_string(f.LastSegment()) + " " +
           std::to_string(f.LastCircle()) + " " + std::to_string(f.LastHypercycle()) + " " +
           std::to_string(f.LastHorocycle()) + "\n";
    for (int i = 0; i <= f.LastPoint(); ++i) {
        out += std::to_string(f.defined[i]) + ":";
        put(f.points[i].x);
        put(f.points[i].y);
        put(f.defs[i].parameter);
    }
    return out;
}

// A dialog's "desenhar" hands its texts and radio choice to its type's row: in the
// plane windows each dialog type makes what the operation it names makes, called
// directly on a twin window; the types of the 3-D windows' dialogs do nothing here.
TEST(PointCreators, EachPlaneDialogTypeRunsTheOperationItNames) {
    using W = TPlaneTestWin;
    // Each row gives what the dialog would hand over, its texts and its radio choice, next to the
    // call that must have the same effect. The polygon is typed as ADBC because the frame's points
    // form a convex outline in that order, while ABCD would cross itself.
    const struct {
        bool hyperbolic;
        int type;
        std::array<std::string, 5> texts;
        int option;
        std::function<int16_t(W&)> direct;
    } cases[] = {
        {true,
         18,
         {"ADBC", "0.5", "", "", ""},
         2,
         [](W& w) { return w.PointCreators().DoPointOnPolygon("ADBC", "0.5", 2); }},
        {true,
         19,
         {"AB", "C", "", "", ""},
         0,
         [](W& w) { return w.PointCreators().DoHyperbolicParallel("AB", "C"); }},
        {true,
         20,
         {"AB", "C", "", "", ""},
         0,
         [](W& w) { return w.PointCreators().DoEquidistantCurve("AB", "C"); }},
        {true, 21, {"AB", "B", "", "", ""}, 0, [](W& w) { return w.PointCreators().DoHorocycle("AB", "B"); }},
        {true,
         22,
         {"AB", "EF", "", "", ""},
         0,
         [](W& w) { return w.PointCreators().DoCommonPerpendicular("AB", "EF"); }},
        {false,
         13,
         {"0.1", "0.2", "", "", ""},
         0,
         [](W& w) { return w.Attachments().PointByXY("0.1", "0.2"); }},
        {false, 15, {"ABC", "CD", "", "", ""}, 0, [](W& w) { return w.Attachments().Attach("ABC", "CD"); }},
        {false, 34, {"ABC", "CD", "EF", "", ""}, 2, [](W& w) { return w.Attachments().Attach("ABC", "CD"); }},
        // The engine's rows in a plane window.
        {false, 1, {"AB", "30", "", "", ""}, 0, [](W& w) { return w.LineCommands().DoAngle("AB", "30"); }},
        {false,
         3,
         {"AB", "C", "", "", ""},
         0,
         [](W& w) { return w.LineCommands().DoLineThroughPoint("AB", "C", 3); }},
        {false,
         9,
         {"AB", "CD", "", "", ""},
         0,
         [](W& w) { return w.LineCommands().DoIntersection("AB", "CD"); }},
        {false,
         14,
         {"4", "AB", "", "", ""},
         0,
         [](W& w) { return w.CircleCommands().DoAttachRegularPolygon("4", "AB"); }},
        {false,
         16,
         {"AB", "C", "", "", ""},
         0,
         [](W& w) { return w.UnitCommands().DoReflection("AB", "C"); }},
    };
    const auto frame = [](W& w) {
        // Both windows start from the same seed, so an operation that draws random numbers draws
        // the same ones in each and the texts can still be compared exactly.
        w.SetRandomSeed(7);
        w.Point(-0.5, 0), w.Point(0.5, 0), w.Point(0.1, 0.3), w.Point(0.2, -0.4);
        w.Point(-0.5, 0.5), w.Point(0.5, 0.5);
        w.Line(0, 1), w.Line(2, 3);
        // E and F get a line of their own, marked as shown, because the common perpendicular row
        // needs a second line that does not meet AB.
        w.Figure().segments[w.Line(4, 5)].shown = 1;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        W byDialog(c.hyperbolic), direct(c.hyperbolic);
        frame(byDialog);
        frame(direct);
        TDialogArgs args;
        args.texts = c.texts;
        args.option = c.option;
        EXPECT_EQ(c.direct(direct), 0);
        // Without this check two operations that both did nothing would compare as equal and the
        // row would prove nothing.
        EXPECT_GT(direct.History().Count(), 0) << "the operation made a step";
        EXPECT_EQ(byDialog.DialogCommand(c.type, args), 0);
        EXPECT_EQ(DialogRowFigureText(byDialog), DialogRowFigureText(direct));
    }
    W w;
    frame(w);
    const std::string before = DialogRowFigureText(w);
    TDialogArgs args;
    args.texts = {"A", "B", "C", "10", "20"};
    // These types return 0 like a successful command, so the return value cannot show that they
    // did nothing; the comparison with the earlier text does.
    for (int type : {31, 32, 33, 35, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53}) {
        EXPECT_EQ(w.DialogCommand(type, args), 0) << type;
        EXPECT_EQ(DialogRowFigureText(w), before) << type;
    }
}

// --- a copy of a point ("vértice em" of the variable sliders) -------------------------------

// The copy is a free point (step 121) where the named point stands, in both geometries;
// with every label used the window says "fora das legendas" and builds nothing.
TEST(CopyPoint, ACopyIsAFreePointAndAFullFigureGets116) {
    // The message script is shared between tests, so earlier messages are removed before any are
    // counted.
    kvtest::Script().Clear();
    // The null entry stands for the Euclidean window. The cast gives it the same type as the other
    // two, which the braced list needs to deduce its element type.
    for (const Model* m : {static_cast<const Model*>(nullptr), &Models[0], &Models[1]}) {
        SCOPED_TRACE(m ? m->name : "Euclidean");
        TPlaneTestWin w(m != nullptr, m && m->halfPlane);
        TFigureModel& f = w.Figure();
        const TVec2 at = kvtest::FromDisk(m && m->halfPlane, {0.25L, -0.5L});
        w.Point(0.1L, 0.2L), w.Point(at.x, at.y);
        w.ShowVariableSlider(0);
        TSlideDlg* slider = w.VariableSlider(0);
        ASSERT_NE(slider, nullptr);
        slider->SetItemText(SlideLabelId, "B");
        slider->UserClick(SlideCopyPointId);
        ASSERT_EQ(w.History().Count(), 1);
        EXPECT_EQ(w.History()[0].type, 121);
        ASSERT_EQ(f.LastPoint(), 2);
        // Compared exactly: the copy takes over the coordinates of B and does not compute them
        // anew.
        EXPECT_EQ(f.points[2], at);
        EXPECT_EQ(f.defs[2].group, 0);
        // The copy stays where it was made on replay.
        w.ReplayHistory(nullptr, 0);
        EXPECT_EQ(f.points[2], at);

        // Fills the figure up to its last slot. The assertion inside the loop also ends the test
        // if AddPoint fails, as LastPoint() might then never reach the limit.
        while (f.LastPoint() < MaxPoints - 1)
            ASSERT_GE(f.AddPoint(0.1L, 0.3L, 0, -1), 0);
        ASSERT_LT(f.FreeLabelCode(), 0);
        slider->UserClick(SlideCopyPointId);
        // The second click must give exactly one message and leave the history and the last point
        // untouched, so the copy is refused before anything is written.
        EXPECT_EQ(kvtest::CountMessages(116), 1);
        EXPECT_EQ(w.History().Count(), 1);
        EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
        EXPECT_TRUE(f.defined[MaxPoints - 1]);
        EXPECT_EQ(f.points[MaxPoints - 1], TVec2(0.1L, 0.3L));
        // Removes the message of this pass, so the next geometry starts its count from zero.
        kvtest::Script().Clear();
    }
}
