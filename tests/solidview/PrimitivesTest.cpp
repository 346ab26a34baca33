// The hidden-line primitives on the recording backend: the table of display mode,
// assumed convexity and PiCTeX output for a segment behind a square, where the pen
// changes against the analytic crossings, arcs sampled by rotation against cos and
// sin, the dashed hidden stretch of a polyline, the filling of full circles, and the
// segments and arcs that reach through or behind the eye.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/RefTable.h"
#include "platform/DcRecording.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Visibility.h"
#include "support/SolidViewTestWin.h"
#include "view/Pictex.h"

using namespace kv;

namespace {

const TPen VisiblePen{TPenStyle::Solid, 1, Rgb(255, 0, 0)};
const TPen HiddenPen{TPenStyle::Dot, 1, Rgb(0, 0, 255)};

// The square x = 0, |y|, |z| <= 1 seen from (10, 0.3, 0.2); a segment at x = -1 along
// y behind it is hidden where |10 y + 0.3| < 11: from y = -1.13 to y = 1.07.
struct TSquareScene {
    kvtest::TSolidViewTestWin w;
    TSquareScene() {
        const int16_t a = w.Point(0, -1, -1), b = w.Point(0, 1, -1), c = w.Point(0, 1, 1),
                      d = w.Point(0, -1, 1);
        w.Face({a, b, c, d});
        w.Look({10, 0.3L, 0.2L}, {0, 0, 0});
        w.MutableView().SetViewCentreHalf(0, 0, 4, 4, false);
        w.ProjectPoints(-1);
        w.SolidModel().sceneTolerance = 0;
    }
    TSolidViewContext Context(int16_t mode, bool convex) {
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.mode = mode;
        ctx.assumeConvex = convex;
        return ctx;
    }
};

const TVec3 SegA(-1, -3, 0), SegB(-1, 3, 0);

std::vector<TPen> StrokePens(const TRecordingDc& dc) {
    std::vector<TPen> pens;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline) pens.push_back(r.state.pen);
    return pens;
}

int CountOf(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST(SolidPrimitives, ModeConvexityAndPictexTable) {
    const TPen V = VisiblePen, H = HiddenPen;
    struct Case {
        int16_t mode;
        bool convex;
        std::vector<TPen> pens;
    };
    const Case cases[] = {
        // Assumed convexity: the midpoint is hidden, so the whole segment is hidden.
        {SolidModePainted, true, {H}},
        {SolidModeDotted, true, {H}},
        {SolidModeShown, true, {V}},
        {SolidModeRayTraced, true, {}},
        // Sampled: visible runs, and in mode 1 the hidden run with the hidden pen.
        {SolidModePainted, false, {V, V}},
        {SolidModeDotted, false, {V, H, V}},
        {SolidModeShown, false, {V}},
        {SolidModeRayTraced, false, {V, V}},
    };
    for (const Case& c : cases) {
        TSquareScene s;
        TRecordingDc dc;
        DrawSegment3D(s.Context(c.mode, c.convex), dc, SegA, SegB, VisiblePen, HiddenPen);
        EXPECT_EQ(StrokePens(dc), c.pens) << "mode " << c.mode << " convex " << c.convex;
    }
    // PiCTeX: a hidden run inside the segment is not written; a trailing one is written
    // dotted, except in the painted mode.
    struct PictexCase {
        int16_t mode;
        bool convex;
        TVec3 end;
        int segments;
        int dotted;
    };
    const PictexCase pictex[] = {
        {SolidModeDotted, false, SegB, 2, 0},
        {SolidModeDotted, false, TVec3(-1, 0, 0), 2, 1},
        {SolidModePainted, false, TVec3(-1, 0, 0), 1, 0},
        {SolidModeDotted, true, SegB, 1, 1},
        {SolidModePainted, true, SegB, 0, 0},
        {SolidModeShown, false, TVec3(-1, 0, 0), 1, 0},
    };
    for (const PictexCase& c : pictex) {
        TSquareScene s;
        TPictexWriter writer(s.w.View(), [](Real x) { return std::to_string(static_cast<double>(x)); });
        TSolidViewContext ctx = s.Context(c.mode, c.convex);
        ctx.pictex = &writer;
        TRecordingDc dc;
        DrawSegment3D(ctx, dc, SegA, c.end, VisiblePen, HiddenPen);
        const std::string& text = writer.Text();
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " convex " + std::to_string(c.convex));
        EXPECT_EQ(CountOf(text, "plot ") + CountOf(text, "putrule"), c.segments) << text;
        EXPECT_EQ(CountOf(text, "setdots"), c.dotted) << text;
        EXPECT_TRUE(StrokePens(dc).empty());
    }
}

// Judging the segment by its ends and midpoint is sound only for one convex solid and
// no curved object: with a second point group or a curved object (here far from the
// segment) it is sampled like any other.
TEST(SolidPrimitives, AssumedConvexityJudgesByEndsAndMidpointOnlyForOneConvexSolid) {
    const TPen V = VisiblePen, H = HiddenPen;
    struct Case {
        const char* name;
        int16_t groups;
        bool curved;
        std::vector<TPen> pens;
    };
    const Case cases[] = {
        {"one point group", 1, false, {H}},
        {"two point groups", 2, false, {V, H, V}},
        {"a curved object", 1, true, {V, H, V}},
    };
    for (const Case& c : cases) {
        TSquareScene s;
        s.w.Figure().SetGroupCounter(c.groups);
        if (c.curved) s.w.Cylinder({0, 30, 0}, 0.5L, 1);
        TRecordingDc dc;
        DrawSegment3D(s.Context(SolidModeDotted, true), dc, SegA, SegB, VisiblePen, HiddenPen);
        EXPECT_EQ(StrokePens(dc), c.pens) << c.name;
    }
}

TEST(SolidPrimitives, ThePenChangesWithinOneSampleOfTheAnalyticCrossings) {
    TSquareScene s;
    const TSolidViewContext ctx = s.Context(SolidModeDotted, false);
    TRecordingDc dc;
    DrawSegment3D(ctx, dc, SegA, SegB, VisiblePen, HiddenPen);
    std::vector<const TDcRecord*> runs;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline) runs.push_back(&r);
    ASSERT_EQ(runs.size(), 3u);
    const TCameraState& c = s.w.Camera();
    const TVec2 a = ProjectPoint(c, SegA), b = ProjectPoint(c, SegB);
    const Real stepPixels =
        Vec2Distance(&a, &b) / SegmentSampleCount(ctx, a, b) * s.w.ViewState().pixelsPerUnitX;
    const auto pixelOf = [&](Real y) {
        TPoint p;
        s.w.WorldToPixel(ProjectPoint(c, TVec3(-1, y, 0)), &p);
        return p;
    };
    const auto near = [&](TPoint got, TPoint want) {
        return std::hypot(got.x - want.x, got.y - want.y) <= stepPixels + 2;
    };
    // Visible run up to the first crossing, hidden run between, visible run after.
    EXPECT_TRUE(near(runs[0]->points.back(), pixelOf(-1.13L)));
    EXPECT_TRUE(near(runs[1]->points.front(), pixelOf(-1.13L)));
    EXPECT_TRUE(near(runs[1]->points.back(), pixelOf(1.07L)));
    EXPECT_TRUE(near(runs[2]->points.front(), pixelOf(1.07L)));
    EXPECT_LT(stepPixels, 20);
}

TEST(SolidPrimitives, PlaneSegmentsAreClippedToTheView) {
    TSquareScene s;
    const TSolidViewContext ctx = s.Context(SolidModeShown, false);
    struct Case {
        TVec2 a, b;
        bool drawn;
    };
    // The view is [-4, 4] x [-4, 4]; far samples go to e^42 and must not reach the device.
    const Case cases[] = {{{-1, -1}, {1, 2}, true},
                          {{0, 0}, {FarAway, FarAway / 3}, true},
                          {{-FarAway, 0}, {FarAway, 1}, true},
                          {{10, 10}, {20, -5}, false}};
    for (const Case& c : cases) {
        TRecordingDc dc;
        DrawSegment2D(ctx, dc, c.a, c.b);
        ASSERT_EQ(dc.Records().size(), c.drawn ? 1u : 0u);
        for (const TDcRecord& r : dc.Records())
            for (const TPoint& p : r.points) {
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x, 500);
                EXPECT_GE(p.y, 0);
                EXPECT_LE(p.y, 500);
            }
    }
}

TEST(SolidPrimitives, ArcSamplesByRotationMatchCosAndSin) {
    TSquareScene s;
    const TSolidViewContext ctx = s.Context(SolidModeShown, false);
    const TVec3 centre(-2, 0.5L, 0.25L), u(0, 0.75L, 0), v(0, 0, 0.75L);
    struct Case {
        Real t0, t1;
        int n;
    };
    const Real pi = kv::Pi80;
    for (const Case& k : {Case{0, 2 * pi, 101}, Case{0.3L, 2.1L, 7}, Case{0, pi, -4}}) {
        const int count = k.n > 0 ? k.n : -k.n;
        std::vector<TVec2> points(static_cast<size_t>(count) + 1);
        std::vector<uint8_t> flags(static_cast<size_t>(count) + 1);
        EXPECT_FALSE(SampleArc3D(ctx, centre, u, v, k.t0, k.t1, k.n, points.data(), flags.data()));
        for (int i = 0; i <= count; ++i) {
            // A negative count walks from t1 back to t0.
            const Real t = k.n > 0 ? k.t0 + (k.t1 - k.t0) * i / count : k.t1 - (k.t1 - k.t0) * i / count;
            const TVec2 want = ProjectPoint(s.w.Camera(), centre + cosl(t) * u + sinl(t) * v);
            EXPECT_TRUE(kvtest::Near(points[static_cast<size_t>(i)], want, 1e-15L)) << k.n << " sample " << i;
            EXPECT_EQ(flags[static_cast<size_t>(i)], SampleVisible);
        }
    }
}

TEST(SolidPrimitives, AHiddenStretchInTheDottedModeShowsEveryOtherPiece) {
    TSquareScene s;
    std::vector<TVec2> points;
    for (int k = 0; k <= 8; ++k)
        points.push_back(TVec2(-0.5L + 0.1L * k, 0));
    const std::vector<uint8_t> flags{1, 0, 0, 0, 0, 0, 0, 1, 1};
    for (int16_t mode : {SolidModePainted, SolidModeDotted}) {
        TRecordingDc dc;
        DrawSampledPolyline(s.Context(mode, false), dc, points.data(), flags.data(), 8);
        std::vector<int32_t> starts;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Polyline) starts.push_back(r.points.front().x);
        std::vector<int32_t> want;
        // Pieces 2, 4 and 6 of the hidden stretch (its 1st, 3rd and 5th), then the
        // visible piece 8.
        const std::vector<int> pieces =
            mode == SolidModeDotted ? std::vector<int>{2, 4, 6, 8} : std::vector<int>{8};
        for (int j : pieces) {
            TPoint p;
            s.w.WorldToPixel(points[static_cast<size_t>(j - 1)], &p);
            want.push_back(p.x);
        }
        EXPECT_EQ(starts, want) << "mode " << mode;
    }
}

TEST(SolidPrimitives, APolylineLeavingTheViewIsCutAtItsEdgeAndResumesInside) {
    TSquareScene s;
    // The view [-4, 4]^2 on 500 x 500 pixels: 62.5 pixels a unit, so x = 3.2 is pixel
    // 450 and y = 0.8 row 200; a piece leaving the view stops one pixel inside it, at
    // pixel 499. The samples go out of the view and back, then through one behind the eye.
    const std::vector<TVec2> points{{3.2L, 0.8L},  {3.52L, 0.8L}, {4.8L, 0.8L}, {5.6L, 0.8L},
                                    {3.52L, 0.8L}, {3.2L, 0.8L},  {3.2L, 0.8L}, {2.88L, 0.8L}};
    const std::vector<uint8_t> flags{SampleVisible, SampleVisible,   SampleVisible, SampleVisible,
                                     SampleVisible, SampleBehindEye, SampleVisible, SampleVisible};
    TRecordingDc dc;
    DrawSampledPolyline(s.Context(SolidModeShown, false), dc, points.data(), flags.data(), 7);
    std::vector<std::vector<TPoint>> pieces;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline) pieces.push_back(r.points);
    const std::vector<std::vector<TPoint>> want{{{450, 200}, {470, 200}},
                                                {{470, 200}, {499, 200}},
                                                {{499, 200}, {470, 200}},
                                                {{450, 200}, {430, 200}}};
    EXPECT_EQ(pieces, want);
}

// A polyline that leaves the view for one sample and comes back is cut where it leaves
// and again where it returns: the piece back in starts at its own crossing of the side.
TEST(SolidPrimitives, APolylinePokingOutOfTheViewIsCutAtBothCrossings) {
    TSquareScene s;
    // 62.5 pixels a unit, the right side one pixel in at x = 3.984 (pixel 499): the way
    // out crosses it at y = 1.094 (row 181.625), the way back at y = 1.706 (row 143.375).
    const std::vector<TVec2> points{{3.2L, 0.8L}, {4.8L, 1.4L}, {3.2L, 2.0L}};
    const std::vector<uint8_t> flags{SampleVisible, SampleVisible, SampleVisible};
    TRecordingDc dc;
    DrawSampledPolyline(s.Context(SolidModeShown, false), dc, points.data(), flags.data(), 2);
    std::vector<std::vector<TPoint>> pieces;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline) pieces.push_back(r.points);
    const std::vector<std::vector<TPoint>> want{{{450, 200}, {499, 182}}, {{499, 143}, {450, 125}}};
    EXPECT_EQ(pieces, want);
}

TEST(SolidPrimitives, ArcsFillOnlyFullCirclesAndCountsBelowOneDrawNothing) {
    TSquareScene s;
    // Beside the square, seen whole.
    const TVec3 centre(-2, 2.5L, 0.25L), u(0, 0.5L, 0), v(0, 0, 0.5L);
    const TPenAttr pen{0, 1, 0};
    struct Case {
        int16_t mode;
        bool highlights;
        Real sweep;
        int n;
        int polygons, polylines;
    };
    const Real pi = kv::Pi80;
    const Case cases[] = {
        {SolidModePainted, true, 2 * pi, 24, 1, 0}, {SolidModePainted, true, pi, 24, 0, 24},
        {SolidModeDotted, true, 2 * pi, 24, 0, 24}, {SolidModeRayTraced, false, 2 * pi, 24, 0, 0},
        {SolidModePainted, true, 2 * pi, 0, 0, 0},  {SolidModePainted, true, 2 * pi, -3, 0, 0},
    };
    for (const Case& c : cases) {
        TSolidViewContext ctx = s.Context(c.mode, false);
        ctx.options.highlights = c.highlights;
        TRecordingDc dc;
        DrawArc3D(ctx, dc, centre, u, v, 0, c.sweep, c.n, pen, 5, false);
        int polygons = 0, polylines = 0;
        for (const TDcRecord& r : dc.Records()) {
            polygons += r.op == TDcOp::Polygon;
            polylines += r.op == TDcOp::Polyline;
        }
        EXPECT_EQ(polygons, c.polygons) << c.mode << " " << c.n;
        EXPECT_EQ(polylines, c.polylines) << c.mode << " " << c.n;
    }
    // Without the highlights option a full circle in mode 0 is filled without outline.
    TSolidViewContext ctx = s.Context(SolidModePainted, false);
    ctx.options.highlights = false;
    TRecordingDc dc;
    DrawArc3D(ctx, dc, centre, u, v, 0, 2 * pi, 24, pen, 5, false);
    ASSERT_EQ(dc.Records().size(), 1u);
    EXPECT_EQ(dc.Records()[0].state.pen.style, TPenStyle::Null);
}

TEST(SolidPrimitives, ASegmentThroughTheEyeIsCutAndCappedAndAnArcBehindItIsNotFilled) {
    TSquareScene s;
    const TCameraState& c = s.w.Camera();
    const TVec3 through = c.observer + 10 * (c.observer - c.viewCentre);
    for (bool convex : {false, true}) {
        TRecordingDc dc;
        const TSolidViewContext ctx = s.Context(SolidModeDotted, convex);
        DrawSegment3D(ctx, dc, TVec3(-1, -0.5L, 0.5L), through, VisiblePen, HiddenPen);
        const TRect area{0, 0, 500, 500};
        EXPECT_FALSE(dc.Records().empty());
        EXPECT_LE(dc.Records().size(), static_cast<size_t>(MaxCurveSamples));
        for (const TDcRecord& r : dc.Records())
            for (const TPoint& p : r.points) {
                EXPECT_GE(p.x, area.left - 1);
                EXPECT_LE(p.x, area.right + 1);
            }
    }
    // Near the eye the projected length is huge: the count is capped.
    const TVec2 a = ProjectPoint(c, TVec3(-1, 0, 0));
    const TVec2 b = ProjectPoint(c, c.observer + 1.0001e-3L * (c.viewCentre - c.observer) + TVec3(0, 1, 0));
    EXPECT_EQ(SegmentSampleCount(s.Context(SolidModeDotted, false), a, b), MaxCurveSamples);
    // A circle about the eye reaches behind it: it is outlined, never filled, and
    // no piece joins a sample behind the eye.
    TSolidViewContext ctx = s.Context(SolidModePainted, false);
    TRecordingDc dc;
    DrawArc3D(ctx, dc, c.observer, TVec3(0, 2, 0), TVec3(2, 0, 0), 0, 2 * kv::Pi80, 36, TPenAttr{0, 1, 0}, 5,
              false);
    for (const TDcRecord& r : dc.Records())
        EXPECT_NE(r.op, TDcOp::Polygon);
}

} // namespace
