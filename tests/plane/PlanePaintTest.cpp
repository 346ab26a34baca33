#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plane/paint/CirclePaint.h"
#include "plane/paint/HypercyclePaint.h"
#include "plane/paint/SegmentPaint.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

// Every vertex of every line drawn, in world coordinates.
std::vector<TVec2> DrawnPoints(const TPlaneTestWin& w, const TRecordingDc& dc) {
    std::vector<TVec2> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline)
            for (TPoint p : r.points)
                out.push_back({w.PixelToWorldX(p.x), w.PixelToWorldY(p.y)});
    return out;
}

int Lines(const TRecordingDc& dc) {
    int n = 0;
    for (const TDcRecord& r : dc.Records())
        n += r.op == TDcOp::Polyline;
    return n;
}

} // namespace

// Lines and rays used to reach only 100000 times the distance of their points and
// stopped short in a view zoomed out far enough.
TEST(PlanePaint, RaysAndLinesThroughClosePointsReachTheEdgesOfTheView) {
    struct Case {
        bool first, last;
        Real left, right; // the world x the drawing must reach (within a few pixels)
    };
    const Case cases[] = {{false, true, 0, 1000}, {true, true, -1000, 1000}, {false, false, 0, 0.001L}};
    for (const Case& c : cases) {
        TPlaneTestWin w;
        w.SetViewByCentre(0, 0, 1000);
        const Real pixel = w.ViewState().unitsPerPixelX;
        TRecordingDc dc;
        w.DrawLineItem(dc, {0, 0}, {0.001L, 0}, c.first, c.last, {0, 1, 0}, nullptr);
        const std::vector<TVec2> drawn = DrawnPoints(w, dc);
        if (!c.first && !c.last) {
            EXPECT_TRUE(drawn.empty() || Lines(dc) == 1); // under a pixel: a dot at most
            continue;
        }
        ASSERT_FALSE(drawn.empty());
        Real lo = drawn[0].x, hi = drawn[0].x;
        for (TVec2 p : drawn)
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        EXPECT_NEAR(lo, c.left, 3 * pixel) << c.first << c.last;
        EXPECT_NEAR(hi, c.right, 3 * pixel) << c.first << c.last;
    }
}

TEST(PlanePaint, InvisibleObjectsAndHiddenLinesAreNotDrawn) {
    TPlaneTestWin w;
    const int16_t a = w.Point(-1, 0), b = w.Point(1, 0);
    w.Line(a, b);
    w.Circle(a, b);
    TRecordingDc both;
    w.DrawShapes(both);
    const int all = Lines(both);
    ASSERT_GT(all, 1);
    TRecordingDc circleOnly;
    w.Figure().segments[0].pen.style = 5;
    w.DrawShapes(circleOnly);
    EXPECT_EQ(Lines(circleOnly), all - 1);
    w.Figure().segments[0].pen.style = 0;
    w.SetHideLines(true);
    TRecordingDc hidden;
    w.DrawShapes(hidden);
    EXPECT_EQ(Lines(hidden), all - 1);
    w.Figure().circles[0].pen.style = 5;
    TRecordingDc nothing;
    w.DrawShapes(nothing);
    EXPECT_EQ(Lines(nothing), 0);
}

TEST(PlanePaint, AnEmptyEuclideanHistoryDrawsNoObjects) {
    TPlaneTestWin w;
    w.Line(w.Point(-1, 0), w.Point(1, 0));
    TRecordingDc empty;
    w.DrawFigureLayer(empty);
    EXPECT_EQ(Lines(empty), 0);
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    TRecordingDc drawn;
    w.DrawFigureLayer(drawn);
    EXPECT_EQ(Lines(drawn), 2);
    // The hyperbolic layer draws its objects without a history.
    TPlaneTestWin h(true);
    h.Line(h.Point(-0.5L, 0), h.Point(0.5L, 0));
    TRecordingDc hyperbolic;
    h.DrawFigureLayer(hyperbolic);
    EXPECT_EQ(Lines(hyperbolic), 1);
}

TEST(PlanePaint, TheFigureLayerDrawsLinesThenCirclesThenCurves) {
    TPlaneTestWin w(true);
    TFigureModel& f = w.Figure();
    const int16_t a = w.Point(-0.5L, 0), b = w.Point(0.5L, 0), p = w.Point(0, 0.3L);
    w.Circle(a, p);
    f.circles[0].pen.colour = 3;
    w.Line(a, b, true, true);
    f.segments[0].pen.colour = 2;
    w.ReserveAll(0, 0, 0, 1, 1);
    f.HypercycleCurve(0, 0, p);
    f.hypercycles[0].shown = 1;
    f.hypercycles[0].pen = {4, 1, 0};
    f.HorocycleCurve(0, a, b, p);
    f.horocycles[0].shown = 1;
    f.horocycles[0].pen = {5, 1, 0};
    TRecordingDc dc;
    w.DrawFigureLayer(dc);
    std::vector<TColorRef> order;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline && (order.empty() || order.back() != r.state.pen.color))
            order.push_back(r.state.pen.color);
    std::vector<TColorRef> expected;
    for (int colour : {2, 3, 4, 5})
        expected.push_back(w.CreateItemPen({static_cast<int16_t>(colour), 1, 0}).color);
    EXPECT_EQ(order, expected);
}

// Geodesics: the carrying circle meets the unit circle at right angles, and a whole
// line of the half-plane is the upper half of its circle.
TEST(PlanePaint, GeodesicArcsLieOnCirclesOrthogonalToTheModel) {
    TPlaneTestWin disk(true);
    disk.Line(disk.Point(0.2L, 0.1L), disk.Point(0.5L, -0.3L), true, true);
    const TModelCurve& m = disk.Figure().segmentCurves[0];
    ASSERT_EQ(m.kind, 0);
    const TVec2 o = m.points[2];
    const Real r =
        std::hypot(static_cast<double>(m.points[0].x - o.x), static_cast<double>(m.points[0].y - o.y));
    EXPECT_NEAR(o.x * o.x + o.y * o.y, r * r + 1, 1e-12);
    TRecordingDc dc;
    DrawSegments(disk.PaintContext(dc));
    const Real pixel = disk.ViewState().unitsPerPixelX;
    for (TVec2 p : DrawnPoints(disk, dc))
        EXPECT_NEAR(std::hypot(static_cast<double>(p.x - o.x), static_cast<double>(p.y - o.y)), r, 2 * pixel);

    TPlaneTestWin half(true, true);
    half.SetDefaultHyperbolicView();
    half.Line(half.Point(-1, 1), half.Point(1, 1), true, true);
    TRecordingDc upper;
    DrawSegments(half.PaintContext(upper));
    const std::vector<TVec2> drawn = DrawnPoints(half, upper);
    ASSERT_FALSE(drawn.empty());
    const Real hp = half.ViewState().unitsPerPixelX;
    Real top = 0;
    for (TVec2 p : drawn) {
        EXPECT_GE(p.y, -2 * hp);
        top = std::max(top, p.y);
    }
    EXPECT_NEAR(top, std::sqrt(2.0L), 2 * hp);
}

// A hyperbolic arc stored with a negative angle was drawn as the complementary arc
// while its hit test used the signed one; it keeps its sign now.
TEST(PlanePaint, ANegativeHyperbolicArcKeepsItsSign) {
    for (Real degrees : {-90.0L, 90.0L}) {
        TPlaneTestWin w(true);
        TFigureModel& f = w.Figure();
        const int16_t c = w.Point(0.2L, 0.1L), s = w.Point(0.2L, 0.5L);
        const int16_t i = w.Circle(c, s, degrees);
        f.circles[i].full = 0;
        f.circleSizes[i].extent = degrees * Pi80 / 180;
        TVec2 m;
        ASSERT_EQ(HypCircleToModel(THypModel::Disk, f.points[c], f.points[s], m), 1);
        TRecordingDc dc;
        DrawCircles(w.PaintContext(dc));
        const std::vector<TVec2> drawn = DrawnPoints(w, dc);
        ASSERT_GT(drawn.size(), 3u);
        int wrongSide = 0;
        const Real pixel = w.ViewState().unitsPerPixelX;
        for (TVec2 p : drawn) {
            const TVec2 start = f.points[s];
            const Real angle = Vec2SignedAngle(start, m, p);
            const Real chord =
                std::hypot(static_cast<double>(p.x - start.x), static_cast<double>(p.y - start.y));
            if (chord > 3 * pixel && (angle > 0) != (degrees > 0)) ++wrongSide;
        }
        EXPECT_EQ(wrongSide, 0) << degrees;
        // The found fraction and the drawing agree: a point of the drawn arc is hit.
        const TVec2 mid = drawn[drawn.size() / 2];
        EXPECT_EQ(w.CirclesAt(mid.x, mid.y).first, i) << degrees;
    }
}

TEST(PlanePaint, AHypercycleOnItsCentresSideIsTheMajorArc) {
    TPlaneTestWin w(true);
    TFigureModel& f = w.Figure();
    // Two lines: a chord of the disk and a short geodesic near the boundary with its
    // ends at +-30 degrees (carried by the circle about (2/sqrt 3, 0) of radius 1/sqrt 3).
    const int16_t a = w.Point(-0.5L, 0.2L), b = w.Point(0.5L, 0.2L);
    const int16_t chord = w.Line(a, b, true, true);
    const Real cx = 2 / std::sqrt(3.0L), r = 1 / std::sqrt(3.0L), t = 160 * Pi80 / 180;
    const int16_t c = w.Point(cx - r, 0), d = w.Point(cx + r * cosl(t), r * sinl(t));
    const int16_t near = w.Line(c, d, true, true);
    w.ReserveAll(0, 0, 0, 3, 0);
    // One hypercycle on each side of the chord; one about the short line reaching
    // far beyond its ends' chord: the major arc of its model circle.
    const int16_t above = w.Point(0, 0.6L), below = w.Point(0, -0.3L), far = w.Point(-0.5L, 0);
    f.HypercycleCurve(0, chord, above);
    f.HypercycleCurve(1, chord, below);
    f.HypercycleCurve(2, near, far);
    const int16_t own[3] = {above, below, far};
    for (int k = 0; k < 3; ++k) {
        f.hypercycles[k].shown = 1;
        const TModelCurve& m = f.hypercycleCurves[k];
        ASSERT_EQ(m.kind, 0);
        const TVec2 p = f.points[own[k]];
        TRecordingDc dc;
        DrawHypercycle(w.PaintContext(dc), k);
        const std::vector<TVec2> drawn = DrawnPoints(w, dc);
        ASSERT_FALSE(drawn.empty());
        // The drawn arc passes through the hypercycle's own point.
        Real nearest = 10;
        for (TVec2 q : drawn)
            nearest = std::min<Real>(
                nearest, std::hypot(static_cast<double>(q.x - p.x), static_cast<double>(q.y - p.y)));
        EXPECT_LT(nearest, 3 * w.ViewState().unitsPerPixelX) << k;
        // And the finder sees it there.
        TObjectHits h;
        w.FindHypercyclesAt(p, h);
        EXPECT_EQ(h.first, k) << k;
    }
}

TEST(PlanePaint, TheModelIsFilledWhiteWithABlackRim) {
    for (bool halfPlane : {false, true}) {
        TPlaneTestWin w(true, halfPlane);
        w.Colors().indices[ModelSlot] = WhitePaletteIndex;
        TRecordingDc dc;
        w.DrawModelBoundary(dc);
        bool filled = false;
        for (const TDcRecord& r : dc.Records()) {
            if (r.op == TDcOp::Polygon || r.op == TDcOp::FillRegion || r.op == TDcOp::Pie ||
                r.op == TDcOp::Ellipse || r.op == TDcOp::Rectangle || r.op == TDcOp::FillRect) {
                filled = true;
                EXPECT_EQ(r.state.brush.color, Rgb(255, 255, 255)) << halfPlane;
            }
        }
        EXPECT_TRUE(filled) << halfPlane;
        EXPECT_EQ(dc.State().pen, TPen{}) << "the pen comes back";
    }
    TPlaneTestWin euclidean;
    TRecordingDc none;
    euclidean.DrawModelBoundary(none);
    EXPECT_TRUE(none.Records().empty());
}

// Every drawer leaves the device context with the pen it found, on every path.
TEST(PlanePaint, DrawersGiveThePenBack) {
    TPlaneTestWin w(true);
    TFigureModel& f = w.Figure();
    const int16_t a = w.Point(-0.5L, 0), b = w.Point(0.5L, 0), p = w.Point(0, 0.3L);
    w.Line(a, b);
    f.segments[0].pen = {3, 2, 1};
    w.Line(a, p);
    f.segments[1].pen = {4, 1, 0};
    w.Circle(a, p);
    f.circles[0].pen = {6, 1, 2};
    f.segments[w.Line(a, a)].pen = {7, 1, 0}; // degenerate: returns early
    const TPen mine{TPenStyle::Dash, 3, Rgb(1, 2, 3)};
    TRecordingDc dc;
    dc.SelectPen(mine);
    w.DrawFigureLayer(dc);
    EXPECT_EQ(dc.State().pen, mine);
    DrawSegmentRecord(w.PaintContext(dc), 0);
    DrawCircleRecord(w.PaintContext(dc), 0);
    w.DrawLineItem(dc, {0, 0}, {0.1L, 0.1L}, false, true, {5, 1, 0}, nullptr);
    EXPECT_EQ(dc.State().pen, mine);
    // The objects were drawn in their own pens.
    bool ownPen = false;
    for (const TDcRecord& r : dc.Records())
        ownPen = ownPen || r.state.pen == w.CreateItemPen({3, 2, 1});
    EXPECT_TRUE(ownPen);
}

// A horocycle is drawn as the model circle the figure computes for it: tangent to the
// disk at its ideal point and through its own point.
TEST(PlanePaint, AHorocycleIsDrawnTangentToTheDiskAtItsIdealPoint) {
    TPlaneTestWin w(true);
    TFigureModel& f = w.Figure();
    const int16_t a = w.Point(-0.5L, 0), b = w.Point(0.5L, 0), p = w.Point(0, 0.3L);
    w.ReserveAll(0, 0, 0, 0, 1);
    f.HorocycleCurve(0, a, b, p);
    f.horocycles[0].shown = 1;
    f.horocycles[0].pen = {5, 1, 0};
    const TModelCurve& m = f.horocycleCurves[0];
    const TVec2 ideal = m.points[0], centre = m.points[2];
    const Real radius =
        sqrtl((ideal.x - centre.x) * (ideal.x - centre.x) + (ideal.y - centre.y) * (ideal.y - centre.y));
    // Tangent inside the unit circle at the ideal point, through p.
    EXPECT_NEAR(sqrtl(centre.x * centre.x + centre.y * centre.y) + radius, 1, 1e-12L);
    const TVec2 own = f.points[p];
    EXPECT_NEAR(sqrtl((own.x - centre.x) * (own.x - centre.x) + (own.y - centre.y) * (own.y - centre.y)),
                radius, 1e-12L);
    TRecordingDc dc;
    w.DrawFigureLayer(dc);
    // Every drawn pixel of the curve lies on that circle (within a pixel or two).
    const TViewState& v = w.ViewState();
    int drawn = 0;
    for (const TDcRecord& r : dc.Records()) {
        if (r.op != TDcOp::Polyline) continue;
        for (const TPoint& q : r.points) {
            const Real x = v.xmin + q.x * v.unitsPerPixelX, y = v.ymax - q.y * v.unitsPerPixelY;
            const Real d = sqrtl((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
            EXPECT_NEAR(d, radius, 3 * v.unitsPerPixelX);
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 10);
}
