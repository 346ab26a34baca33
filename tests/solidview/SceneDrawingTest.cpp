// The scene by display mode on the recording backend: the depth sort (sorted on
// random keys, and the order of equal keys its sift gives), back faces left out of a
// lone convex solid in the painted mode, the cube's 9 solid and 3 dotted edges with
// assumed convexity, the halo of a nearer edge drawn over a farther one, a dotted
// drawing stopped after an edge (by a key: asked at once, then once per interval of
// the clock), and the window's layer, printout and trace entry points (an empty
// history draws nothing; a printout of a ray-traced view is empty; a trace's shapes
// leave the projected points as they were).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kernel/RefTable.h"
#include "platform/DcRecording.h"
#include "platform/KeyPoll.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Scene.h"
#include "support/SolidViewTestWin.h"

using namespace kv;

namespace {

std::vector<TDcRecord> SceneRecordsOf(const TRecordingDc& dc, TDcOp op) {
    std::vector<TDcRecord> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == op) out.push_back(r);
    return out;
}

TEST(SolidScene, TheHeapSortSortsRandomKeys) {
    std::mt19937 random(53);
    for (int n = 1; n <= 60; ++n) {
        TDepthOrder sort;
        sort.Reset(n);
        std::uniform_int_distribution<int> pick(0, n / 2); // many equal keys too
        for (int k = 1; k <= n; ++k)
            sort.key[static_cast<size_t>(k)] = pick(random) * 0.5L;
        HeapSortByDepth(sort);
        std::vector<int32_t> items(sort.order.begin() + 1, sort.order.end());
        std::vector<int32_t> sorted = items;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(sorted[static_cast<size_t>(k)], k + 1) << "not a permutation, n = " << n;
        for (int k = 1; k < n; ++k)
            ASSERT_LE(sort.key[static_cast<size_t>(items[static_cast<size_t>(k) - 1])],
                      sort.key[static_cast<size_t>(items[static_cast<size_t>(k)])])
                << "n = " << n << ", position " << k;
    }
}

TEST(SolidScene, EqualKeysComeOutInTheSiftsOrder) {
    // Worked by hand through the sift: heap built from floor(n/2) down to 2, then
    // root sifted over 1..m and exchanged with m.
    struct Case {
        std::vector<Real> keys; // items 1..n
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {2, 3, 4, 1}},
        {{5, 5, 1}, {3, 2, 1}},
        {{2, 1}, {2, 1}},
        {{1, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        TDepthOrder sort;
        const int n = static_cast<int>(c.keys.size());
        sort.Reset(n);
        for (int k = 0; k < n; ++k)
            sort.key[static_cast<size_t>(k) + 1] = c.keys[static_cast<size_t>(k)];
        HeapSortByDepth(sort);
        EXPECT_EQ(std::vector<int32_t>(sort.order.begin() + 1, sort.order.end()), c.order);
    }
}

// The unit cube (faces in colour 5) from a generic eye that sees three faces.
struct TCubeScene {
    kvtest::TSolidViewTestWin w;
    explicit TCubeScene(TVec3 eye = {4, 3, 2.5L}) {
        w.UnitCube();
        for (int f = 0; f <= w.Figure().LastFace(); ++f)
            w.Figure().faces[f].colour = 5;
        w.Look(eye, {0.5L, 0.5L, 0.5L});
        w.BuildEdgeList();
    }
    TSolidViewContext Context(int16_t mode, bool convex) {
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.mode = mode;
        ctx.assumeConvex = convex;
        return ctx;
    }
};

TEST(SolidScene, ALoneConvexSolidLeavesOutItsBackFaces) {
    struct Case {
        const char* name;
        bool convex;
        int16_t groups;
        bool curved;
        size_t faces;
    };
    const Case cases[] = {
        {"one convex solid", true, 1, false, 3},
        {"convexity not assumed", false, 1, false, 6},
        {"a second point group", true, 2, false, 6},
        {"a curved object beside it", true, 1, true, 6},
    };
    for (const Case& c : cases) {
        TCubeScene scene;
        scene.w.Figure().SetGroupCounter(c.groups);
        if (c.curved) {
            scene.w.Cylinder({3, 3, 0}, 0.2L, 0.5L);
            scene.w.Look({4, 3, 2.5L}, {0.5L, 0.5L, 0.5L});
        }
        TSolidViewContext ctx = scene.Context(SolidModePainted, c.convex);
        TRecordingDc dc;
        TDepthOrder sort;
        DrawPainted(ctx, dc, sort);
        size_t faces = 0;
        for (const TDcRecord& r : SceneRecordsOf(dc, TDcOp::Polygon))
            faces += r.state.brush.color == ctx.fillColors[5];
        EXPECT_EQ(faces, c.faces) << c.name;
    }
}

TEST(SolidScene, FacesArePaintedFromTheFarthest) {
    TCubeScene scene;
    TSolidViewContext ctx = scene.Context(SolidModePainted, false);
    TRecordingDc dc;
    TDepthOrder sort;
    DrawPainted(ctx, dc, sort);
    const std::vector<TDcRecord> fills = SceneRecordsOf(dc, TDcOp::Polygon);
    ASSERT_EQ(fills.size(), 6u);
    // The eye (4, 3, 2.5) is nearest the faces x = 1, y = 1, z = 1 (painted last) and
    // farthest from x = 0 (painted first). Faces 5, 3, 1 are x = 1, y = 1, z = 1.
    const TFigureModel& m = scene.w.Figure();
    const auto pixelsOf = [&m](int f) {
        std::vector<TPoint> p;
        for (int k = 0; k < m.faces[f].count; ++k)
            p.push_back({m.screenX[m.faces[f].vertices[k]], m.screenY[m.faces[f].vertices[k]]});
        return p;
    };
    EXPECT_EQ(fills.front().points, pixelsOf(4));
    EXPECT_EQ(fills.back().points, pixelsOf(5));
}

TEST(SolidScene, WithAssumedConvexityTheCubeShowsNineSolidAndThreeDottedEdges) {
    TCubeScene scene;
    ASSERT_EQ(scene.w.SolidViewModel().edges.Count(), 12);
    TSolidViewContext ctx = scene.Context(SolidModeDotted, true);
    TRecordingDc dc;
    EXPECT_TRUE(DrawHiddenDotted(ctx, dc));
    int solid = 0, dotted = 0;
    for (const TDcRecord& r : SceneRecordsOf(dc, TDcOp::Polyline)) {
        solid += r.state.pen.style == TPenStyle::Solid;
        dotted += r.state.pen.style == TPenStyle::Dot;
    }
    EXPECT_EQ(solid, 9);
    EXPECT_EQ(dotted, 3);
}

// Stops after the given number of edges.
class TStopAfter : public TDrawingStop {
public:
    explicit TStopAfter(int edges) : left_(edges) {}
    bool StopRequested() override { return --left_ <= 0; }
    int Left() const { return left_; }

private:
    int left_;
};

TEST(SolidScene, ADottedDrawingStopsAfterTheCurrentEdge) {
    TCubeScene scene;
    TSolidViewContext ctx = scene.Context(SolidModeDotted, true);
    TStopAfter stop(2);
    ctx.stop = &stop;
    TRecordingDc dc;
    EXPECT_FALSE(DrawHiddenDotted(ctx, dc));
    EXPECT_EQ(SceneRecordsOf(dc, TDcOp::Polyline).size(), 2u);
}

// A clock the test moves by hand, in microseconds.
int64_t handClock = 0;
int64_t HandClock() {
    return handClock;
}

TEST(SolidScene, ATimedStopAsksAtOnceAndThenOncePerInterval) {
    // The clock at each question, and whether the inner stop is asked then.
    struct Case {
        int64_t at;
        bool asked;
    };
    const Case cases[] = {{100, true},   {100, false},  {4099, false}, {4100, true},
                          {4101, false}, {9000, true},  {9001, false}, {12999, false},
                          {13000, true}, {50000, true}, {50000, false}};
    TStopAfter inner(1000);
    TTimedStop stop(inner, 4000, &HandClock);
    for (const Case& c : cases) {
        handClock = c.at;
        const int before = inner.Left();
        EXPECT_FALSE(stop.StopRequested()) << c.at;
        EXPECT_EQ(before - inner.Left(), c.asked ? 1 : 0) << c.at;
    }
    // The inner stop's answer comes through when it is asked.
    TStopAfter once(1);
    TTimedStop timed(once, 4000, &HandClock);
    EXPECT_TRUE(timed.StopRequested());
}

TEST(SolidScene, AKeyStopsTheWindowsDottedDrawingAfterItsFirstEdge) {
    // The cube drawn without assumed convexity: each edge in visible and dotted
    // pieces; a key waiting when the drawing starts leaves one edge drawn.
    const auto sceneStrokes = [](bool key) {
        kvtest::TSolidViewTestWin w;
        EXPECT_EQ(w.PointXYZ("0.5", "0.5", "0.5"), 0);
        w.UnitCube();
        w.SolidModel().options.assumeConvex = false;
        w.Look({4, 3, 2.5L}, {0.5L, 0.5L, 0.5L});
        w.ViewOptions().mode = SolidModeDotted;
        const std::string caption = w.Caption();
        ClearPolledKeys();
        if (key) PushPolledKey({'S', 0}, &w);
        TRecordingDc dc;
        w.DrawFigureLayer(dc);
        EXPECT_EQ(w.Caption(), caption);
        ClearPolledKeys();
        int strokes = 0;
        for (const TDcRecord& r : SceneRecordsOf(dc, TDcOp::Polyline))
            strokes += r.state.pen.style == TPenStyle::Dot || r.state.pen.style == TPenStyle::Solid;
        return strokes;
    };
    const int whole = sceneStrokes(false), stopped = sceneStrokes(true);
    EXPECT_GE(whole, 12);
    EXPECT_GE(stopped, 1);
    EXPECT_LE(stopped, 2) << "one edge: a visible and a dotted piece at most";
}

TEST(SolidScene, ANearerEdgeCutsAHaloGapIntoAFartherOne) {
    // Two single-edge faces that cross on the screen: the farther (x = -1) first,
    // its halo and line, then the nearer one's halo over it and its line.
    kvtest::TSolidViewTestWin w;
    const int16_t a = w.Point(-1, -2, 0), b = w.Point(-1, 2, 0), c = w.Point(1, 0, -2), d = w.Point(1, 0, 2);
    w.Face({a, b});
    w.Face({c, d});
    w.Look({10, 0.2L, 0.3L}, {0, 0, 0});
    w.BuildEdgeList();
    TSolidViewContext ctx = w.ViewContext();
    ctx.options.mode = SolidModeShown;
    TRecordingDc dc;
    TDepthOrder sort;
    DrawHiddenShown(ctx, dc, sort);
    const std::vector<TDcRecord> strokes = SceneRecordsOf(dc, TDcOp::Polyline);
    ASSERT_EQ(strokes.size(), 4u);
    const TFigureModel& m = w.Figure();
    const TPoint far0{m.screenX[a], m.screenY[a]}, near0{m.screenX[c], m.screenY[c]};
    const int widths[] = {4, 1, 4, 1};
    const TPoint starts[] = {far0, far0, near0, near0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(strokes[static_cast<size_t>(k)].state.pen.width, widths[k]) << k;
        EXPECT_EQ(strokes[static_cast<size_t>(k)].points.front(), starts[k]) << k;
    }
    EXPECT_EQ(strokes[0].state.pen.color, ctx.background);
    EXPECT_EQ(strokes[1].state.pen.color, ctx.lineColor);
}

TEST(SolidScene, TheWindowsEntryPointsByModeAndHistory) {
    // An empty history: no figure layer at all.
    {
        kvtest::TSolidViewTestWin w;
        w.UnitCube();
        w.Look({4, 3, 2.5L}, {0.5L, 0.5L, 0.5L});
        TRecordingDc dc;
        w.DrawFigureLayer(dc);
        EXPECT_TRUE(dc.Records().empty());
    }
    // A figure made by a step: every mode draws its layer; a printout of the
    // ray-traced view holds nothing at all.
    for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown, SolidModeRayTraced}) {
        kvtest::TSolidViewTestWin w;
        w.SetRayTraceThreads(2);
        ASSERT_EQ(w.PointXYZ("1", "2", "3"), 0);
        w.UnitCube();
        w.Look({4, 3, 2.5L}, {0.5L, 0.5L, 0.5L});
        w.ViewOptions().mode = mode;
        TRecordingDc layer, printout;
        w.DrawFigureLayer(layer);
        w.DrawFigure(printout);
        EXPECT_FALSE(layer.Records().empty()) << mode;
        EXPECT_EQ(printout.Records().empty(), mode == SolidModeRayTraced) << mode;
        if (mode == SolidModeRayTraced) {
            EXPECT_EQ(SceneRecordsOf(layer, TDcOp::BitBlt).size(), 1u);
        }
    }
}

TEST(SolidScene, TheDisplayModeCommandsAndTheHighlightsEnabler) {
    kvtest::TSolidViewTestWin w;
    w.SetModified(false);
    w.SetDisplayMode(SolidModePainted);
    EXPECT_FALSE(w.IsModified()) << "the current mode again changes nothing";
    w.SetDisplayMode(SolidModeRayTraced);
    EXPECT_EQ(w.DisplayMode(), SolidModeRayTraced);
    EXPECT_TRUE(w.IsModified());
    w.SetModified(false);
    w.CmHighlights();
    EXPECT_FALSE(w.ViewOptions().highlights);
    EXPECT_TRUE(w.IsModified());
    w.SetDisplayMode(SolidModeDotted);
    w.SetModified(false);
    w.CmHighlights();
    EXPECT_TRUE(w.ViewOptions().highlights);
    EXPECT_FALSE(w.IsModified()) << "in modes 1 and 2 the option does not change the picture";
}

} // namespace

namespace {

TEST(SolidScene, SampledVisiblePiecesMatchTheRayReference) {
    // Mode 1 without assumed convexity: every edge of the cube and of the two boxes
    // that pass through each other, from the reference's eyes, drawn in visible pieces
    // whose ends lie within one sample step of the reference's (tools/ref_hiddenline.py).
    const TPen visible{TPenStyle::Solid, 1, Rgb(255, 0, 0)}, hidden{TPenStyle::Dot, 1, Rgb(0, 0, 255)};
    int compared = 0;
    for (const auto& r : kvtest::LoadRefTable("hiddenline.tsv", "edge", "solidview")) {
        SCOPED_TRACE(r.name);
        // A sight line along a face's side: hidden or not by rounding alone.
        if (r.out.at(0) != 0) continue;
        kvtest::TSolidViewTestWin w;
        if (r.name.rfind("cube", 0) == 0)
            w.UnitCube();
        else
            w.TwoBoxes();
        const Real xmin = r.in.at(7), xmax = r.in.at(8), ymin = r.in.at(9), ymax = r.in.at(10);
        w.MutableView().SetViewCentreHalf((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2,
                                          (ymax - ymin) / 2, true);
        w.Look(kvtest::At(r.in, 0), kvtest::At(r.in, 3));
        w.SolidModel().sceneTolerance = r.in.at(6);
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.mode = SolidModeDotted;
        ctx.assumeConvex = false;
        const TVec3 A = kvtest::At(r.in, 11), B = kvtest::At(r.in, 14);
        TRecordingDc dc;
        DrawSegment3D(ctx, dc, A, B, visible, hidden);
        int32_t ax = 0, ay = 0, bx = 0, by = 0;
        ProjectToPixel(w.Camera(), w.View(), A, ax, ay);
        ProjectToPixel(w.Camera(), w.View(), B, bx, by);
        const int samples = SegmentSampleCount(ctx, ProjectPoint(w.Camera(), A), ProjectPoint(w.Camera(), B));
        const Real step = hypotl(bx - ax, by - ay) / samples + 1.5L;
        const auto length = [](TPoint p, TPoint q) { return hypotl(p.x - q.x, p.y - q.y); };
        // Pieces (drawn, and the reference's) within one sample step of nothing do not count.
        std::vector<std::pair<TPoint, TPoint>> drawn, want;
        for (const TDcRecord& rec : SceneRecordsOf(dc, TDcOp::Polyline))
            if (rec.state.pen == visible && length(rec.points.front(), rec.points.back()) > step)
                drawn.emplace_back(rec.points.front(), rec.points.back());
        for (size_t k = 0; k < static_cast<size_t>(r.out.at(1)); ++k) {
            TPoint ends[2];
            for (int end = 0; end < 2; ++end)
                ProjectToPixel(w.Camera(), w.View(),
                               A + r.out.at(2 + 2 * k + static_cast<size_t>(end)) * (B - A), ends[end].x,
                               ends[end].y);
            if (length(ends[0], ends[1]) > step) want.emplace_back(ends[0], ends[1]);
        }
        ASSERT_EQ(drawn.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_LE(length(drawn[k].first, want[k].first), step) << "piece " << k << " start";
            EXPECT_LE(length(drawn[k].second, want[k].second), step) << "piece " << k << " end";
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

TEST(SolidScene, ATracesShapesLeaveTheProjectedPointsAsTheyWere) {
    // The shapes of a whole-figure trace are drawn from the points the figure's
    // rebuild projected: drawing them projects nothing again, in any mode.
    for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
        kvtest::TSolidViewTestWin w;
        ASSERT_EQ(w.PointXYZ("1", "2", "3"), 0);
        w.UnitCube();
        w.Look({4, 3, 2.5L}, {0.5L, 0.5L, 0.5L});
        w.ViewOptions().mode = mode;
        // The eye moves; the points keep the places the last projection gave them.
        w.Camera().observer = {-3, 4, 2};
        w.SetupCamera();
        const TFigureModel& f = w.Figure();
        const int n = f.LastPoint() + 1;
        ASSERT_GT(n, 0);
        const std::vector<TVec2> places(f.points.begin(), f.points.begin() + n);
        const std::vector<int32_t> xs(f.screenX.begin(), f.screenX.begin() + n);
        const std::vector<int32_t> ys(f.screenY.begin(), f.screenY.begin() + n);
        const std::vector<uint8_t> seen(f.visible.begin(), f.visible.begin() + n);
        TRecordingDc dc;
        w.DrawShapes(dc);
        EXPECT_FALSE(dc.Records().empty()) << mode;
        EXPECT_EQ(std::vector<TVec2>(f.points.begin(), f.points.begin() + n), places) << mode;
        EXPECT_EQ(std::vector<int32_t>(f.screenX.begin(), f.screenX.begin() + n), xs) << mode;
        EXPECT_EQ(std::vector<int32_t>(f.screenY.begin(), f.screenY.begin() + n), ys) << mode;
        EXPECT_EQ(std::vector<uint8_t>(f.visible.begin(), f.visible.begin() + n), seen) << mode;
    }
}

} // namespace
