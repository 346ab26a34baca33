// Further cases of the plane painters on the recording backend: a circle record that
// degenerated into a line, hyperbolic lines on a diameter of the disk, and the
// dragged point drawn again on the top layer; a hypercycle about a vertical half-plane
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/Palette.h"
#include "plane/paint/CirclePaint.h"
#include "plane/paint/HypercyclePaint.h"
#include "plane/paint/SegmentPaint.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"

namespace {

using namespace kv;
using kvtest::TPlaneTestWin;

// The polylines drawn, each as world points.
std::vector<std::vector<TVec2>> Polylines(const TPlaneTestWin& w, const TRecordingDc& dc) {
    std::vector<std::vector<TVec2>> out;
    for (const TDcRecord& r : dc.Records()) {
        if (r.op != TDcOp::Polyline) continue;
        out.emplace_back();
        for (TPoint p : r.points)
            out.back().push_back({w.PixelToWorldX(p.x), w.PixelToWorldY(p.y)});
    }
    return out;
}

void ExpectDrawnNear(TVec2 got, TVec2 want, Real tolerance, const char* what) {
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), static_cast<double>(tolerance))
        << what;
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), static_cast<double>(tolerance))
        << what;
}

TEST(PlanePaintCases, ACircleThatIsNoLongerCurvedIsItsChordOrNothing) {
    TPlaneTestWin w;
    const int16_t c = w.Circle(w.Point(0, 0), w.Point(1, 0));
    w.Figure().circles[c].curved = 0;
    {
        TRecordingDc dc;
        DrawCircleRecord(w.PaintContext(dc), c);
        EXPECT_TRUE(Polylines(w, dc).empty()) << "one listed point: nothing";
    }
    const int16_t middle = w.Point(1.5L, 1), last = w.Point(2, 2);
    ASSERT_EQ(w.Figure().circles[c].AddPoint(middle), 1);
    ASSERT_EQ(w.Figure().circles[c].AddPoint(last), 1);
    TRecordingDc dc;
    DrawCircleRecord(w.PaintContext(dc), c);
    const auto lines = Polylines(w, dc);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    const Real pixel = w.ViewState().unitsPerPixelX;
    ExpectDrawnNear(lines[0].front(), {1, 0}, 2 * pixel, "from the first listed point");
    ExpectDrawnNear(lines[0].back(), {2, 2}, 2 * pixel, "to the last");
}

// On a diameter of the disk the model curve is straight: a segment stays between its
// points, a ray runs on to the rim, a whole line from rim to rim.
TEST(PlanePaintCases, HyperbolicLinesOnADiameterAreStraight) {
    struct Case {
        bool first, last;
        Real from, to;
    };
    const Case cases[] = {{false, false, -0.5L, 0.3L}, {false, true, -0.5L, 1}, {true, true, -1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.first) + std::to_string(k.last));
        TPlaneTestWin w(true);
        const int16_t s = w.Line(w.Point(-0.5L, 0), w.Point(0.3L, 0), k.first, k.last);
        ASSERT_EQ(w.Figure().segmentCurves[s].kind, 1);
        TRecordingDc dc;
        DrawSegmentRecord(w.PaintContext(dc), s);
        const auto lines = Polylines(w, dc);
        ASSERT_EQ(lines.size(), 1u);
        const Real pixel = w.ViewState().unitsPerPixelX;
        for (TVec2 p : lines[0])
            EXPECT_NEAR(static_cast<double>(p.y), 0, static_cast<double>(pixel));
        ExpectDrawnNear(lines[0].front(), {k.from, 0}, 2 * pixel, "first end");
        ExpectDrawnNear(lines[0].back(), {k.to, 0}, 2 * pixel, "last end");
    }
}

// The point being dragged is drawn once more in its own colour; index 0 is a point,
// -1 is none.
TEST(PlanePaintCases, TheDraggedPointIsDrawnAgainEvenAtIndexZero) {
    TPlaneTestWin w;
    for (TVec2 p : {TVec2{1, 1}, TVec2{-2, 0.5L}})
        w.Figure().attrs[w.Point(p.x, p.y)].mark = PointMarkColourDot;
    w.History().BeginStep(35);
    ASSERT_TRUE(
        w.BeginSteps().Commit(TCommitPolicy::Redraw)); // the top layer stays empty while the history is
    auto discs = [&](int dragged) {
        TRecordingDc dc;
        w.DrawTopLayer(dc, dragged);
        std::vector<TColorRef> out;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Ellipse) out.push_back(r.brush.color);
        return out;
    };
    const TColorRef point = PaletteColor(w.Colors().indices[1]),
                    dragged = PaletteColor(w.Colors().indices[2]);
    ASSERT_NE(point, dragged);
    EXPECT_EQ(discs(-1), (std::vector<TColorRef>{point, point}));
    EXPECT_EQ(discs(0), (std::vector<TColorRef>{point, point, dragged}));
    EXPECT_EQ(discs(1), (std::vector<TColorRef>{point, point, dragged}));
}

Real DistanceToSegment(TVec2 p, TVec2 a, TVec2 b) {
    const TVec2 u = b - a, v = p - a;
    const Real uu = u.x * u.x + u.y * u.y;
    const Real t = uu > 0 ? std::clamp<Real>((u.x * v.x + u.y * v.y) / uu, 0, 1) : 0;
    return std::hypot(v.x - t * u.x, v.y - t * u.y);
}

// A hypercycle about a vertical line of the half-plane is the Euclidean ray from the
// line's foot on the real axis through the hypercycle's point (the points at one
// distance from the line lie at one angle from it): every drawn vertex lies on that
// ray, the drawing runs through the point on to the edge of the view, and the finder
// sees it there.
TEST(PlanePaintCases, AHypercycleAboutAVerticalHalfPlaneLineIsARayFromItsFoot) {
    struct TCase {
        Real footX, x, y; // the base line x = footX, the hypercycle's point (x, y)
    };
    for (const TCase c : {TCase{1, 2, 1}, TCase{0, -0.5L, 2}, TCase{-1, -0.9L, 3}, TCase{0.5L, 3, 0.5L}}) {
        SCOPED_TRACE(testing::Message() << c.footX << " " << c.x << " " << c.y);
        TPlaneTestWin w(true, true);
        TFigureModel& f = w.Figure();
        const int16_t base = w.Line(w.Point(c.footX, 1), w.Point(c.footX, 2), true, true);
        const int16_t own = w.Point(c.x, c.y);
        ASSERT_TRUE(w.ReserveAll(0, 0, 0, 1, 0));
        f.hypercycles[0].shown = 1;
        f.hypercycles[0].pen = {4, 1, 0};
        f.HypercycleCurve(0, base, own);
        TRecordingDc dc;
        DrawHypercycle(w.PaintContext(dc), 0);
        const auto lines = Polylines(w, dc);
        ASSERT_FALSE(lines.empty());
        const Real pixel = w.ViewState().unitsPerPixelX;
        // Distance from the ray's carrier: the foot F and direction d = P - F.
        const TVec2 d(c.x - c.footX, c.y);
        const Real len = std::hypot(d.x, d.y);
        Real nearest = 1e9L, reach = 0;
        for (const std::vector<TVec2>& line : lines)
            for (size_t k = 0; k < line.size(); ++k) {
                const TVec2 p = line[k];
                const TVec2 v(p.x - c.footX, p.y);
                EXPECT_LT(std::fabs(d.x * v.y - d.y * v.x) / len, 2 * pixel) << p.x << " " << p.y;
                EXPECT_GT(d.x * v.x + d.y * v.y, -2 * pixel * len) << "behind the foot";
                reach = std::max<Real>(reach, (d.x * v.x + d.y * v.y) / len);
                if (k > 0) nearest = std::min(nearest, DistanceToSegment({c.x, c.y}, line[k - 1], p));
            }
        // Through the point, and on beyond it to the view's edge.
        const TViewState& view = w.ViewState();
        const Real toEdge = std::min(d.x > 0   ? (view.centre.x + view.halfWidth - c.footX) / (d.x / len)
                                     : d.x < 0 ? (c.footX - view.centre.x + view.halfWidth) / (-d.x / len)
                                               : 1e9L,
                                     (view.centre.y + view.halfHeight) / (d.y / len));
        ASSERT_GT(toEdge, len) << "the point lies in the view";
        EXPECT_LT(nearest, 2 * pixel);
        EXPECT_GT(reach, toEdge - 3 * pixel);
        // The finder sees it along the ray, not on its mirror image in the base line.
        TObjectHits h;
        w.FindHypercyclesAt({c.footX + 1.5L * d.x, 1.5L * d.y}, h);
        EXPECT_EQ(h.first, 0);
        w.FindHypercyclesAt({c.footX - d.x, d.y}, h);
        EXPECT_EQ(h.first, -1);
    }
}

} // namespace
