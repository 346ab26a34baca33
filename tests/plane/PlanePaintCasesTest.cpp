// Further cases of the plane painters on the recording backend: a circle record that
// degenerated into a line, hyperbolic lines on a diameter of the disk, and the
// dragged point drawn again on the top layer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/Palette.h"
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

void ExpectNear(TVec2 got, TVec2 want, Real tolerance, const char* what) {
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
        w.DrawCircleRecord(dc, c);
        EXPECT_TRUE(Polylines(w, dc).empty()) << "one listed point: nothing";
    }
    const int16_t middle = w.Point(1.5L, 1), last = w.Point(2, 2);
    ASSERT_EQ(w.Figure().circles[c].AddPoint(middle), 1);
    ASSERT_EQ(w.Figure().circles[c].AddPoint(last), 1);
    TRecordingDc dc;
    w.DrawCircleRecord(dc, c);
    const auto lines = Polylines(w, dc);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    const Real pixel = w.ViewState().unitsPerPixelX;
    ExpectNear(lines[0].front(), {1, 0}, 2 * pixel, "from the first listed point");
    ExpectNear(lines[0].back(), {2, 2}, 2 * pixel, "to the last");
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
        w.DrawLineRecord(dc, s);
        const auto lines = Polylines(w, dc);
        ASSERT_EQ(lines.size(), 1u);
        const Real pixel = w.ViewState().unitsPerPixelX;
        for (TVec2 p : lines[0])
            EXPECT_NEAR(static_cast<double>(p.y), 0, static_cast<double>(pixel));
        ExpectNear(lines[0].front(), {k.from, 0}, 2 * pixel, "first end");
        ExpectNear(lines[0].back(), {k.to, 0}, 2 * pixel, "last end");
    }
}

// The point being dragged is drawn once more in its own colour; index 0 is a point,
// -1 is none.
TEST(PlanePaintCases, TheDraggedPointIsDrawnAgainEvenAtIndexZero) {
    TPlaneTestWin w;
    for (TVec2 p : {TVec2{1, 1}, TVec2{-2, 0.5L}})
        w.Figure().attrs[w.Point(p.x, p.y)].mark = PointMarkColourDot;
    w.History().BeginStep(35);
    ASSERT_TRUE(w.FinishStep(0)); // the top layer stays empty while the history is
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

} // namespace
