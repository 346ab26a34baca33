// The painting layers: which layers are drawn again after which invalidation, and
// that each layer is drawn over a copy of the one below it.
#include <gtest/gtest.h>

#include <vector>

#include "framework/LayerStack.h"
#include "framework/PreWin.h"
#include "platform/DcRecording.h"
#include "platform/DeviceContext.h"

using namespace kv;

namespace {

// Each layer marks its own pixel (level, 0) in its own colour.
const TColorRef LevelColor[LayerCount] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};

struct TDrawLog {
    std::vector<int> levels;
    TLayerStack::TDrawLayer Callback() {
        return [this](int level, TDeviceContext& dc) {
            levels.push_back(level);
            dc.SetPixel(level, 0, LevelColor[level]);
        };
    }
};

TLayerStack BuiltAndDrawn() {
    TLayerStack stack;
    stack.Rebuild(2, 8, 4);
    TDrawLog log;
    stack.Ensure(2, log.Callback());
    return stack;
}

} // namespace

// A request counts when it throws away the picture the top layer holds (or, before any
// layer is built, always): what a one-shot overlay goes with.
TEST(LayerStack, RedrawRequestsCountTheTopPicturesThrownAway) {
    struct TCase {
        const char* what;
        void (*request)(TLayerStack&);
        int counted; // on a drawn stack, then again at once
    } cases[] = {
        {"top layer invalidated", [](TLayerStack& s) { s.Invalidate(2); }, 1},
        {"base invalidated", [](TLayerStack& s) { s.Invalidate(0); }, 1},
        {"rebuilt at a new size", [](TLayerStack& s) { s.Rebuild(2, 6, 3); }, 1},
        {"a lower layer rebuilt", [](TLayerStack& s) { s.Rebuild(0, 8, 4); }, 1},
        {"a lower layer marked invalid", [](TLayerStack& s) { s.SetValid(1, false); }, 1},
        {"a layer marked valid", [](TLayerStack& s) { s.SetValid(1, true); }, 0},
        {"no layer", [](TLayerStack& s) { s.Invalidate(3); }, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLayerStack stack = BuiltAndDrawn();
        const uint64_t drawn = stack.RedrawRequests();
        c.request(stack);
        EXPECT_EQ(stack.RedrawRequests(), drawn + c.counted);
        // Until the top layer is drawn again there is no picture to throw away.
        if (stack.IsValid(2)) continue;
        c.request(stack);
        EXPECT_EQ(stack.RedrawRequests(), drawn + c.counted);
        TDrawLog log;
        stack.Ensure(2, log.Callback());
        const uint64_t redrawn = stack.RedrawRequests();
        EXPECT_EQ(redrawn, drawn + c.counted) << "a drawing requests nothing";
        c.request(stack);
        EXPECT_EQ(stack.RedrawRequests(), redrawn + c.counted);
    }
    // Nothing built yet: every invalidation counts, the first build does not.
    TLayerStack fresh;
    fresh.Invalidate(2);
    fresh.Invalidate(0);
    EXPECT_EQ(fresh.RedrawRequests(), 2u);
    fresh.Rebuild(2, 8, 4);
    EXPECT_EQ(fresh.RedrawRequests(), 2u);
}

TEST(LayerStack, EachLayerIsDrawnOverACopyOfTheOneBelow) {
    TLayerStack stack;
    stack.Rebuild(2, 8, 4);
    TDrawLog log;
    stack.Ensure(2, log.Callback());
    EXPECT_EQ(log.levels, (std::vector<int>{0, 1, 2}));
    for (int level = 0; level < LayerCount; ++level) {
        ASSERT_NE(stack.Layer(level), nullptr);
        EXPECT_TRUE(stack.IsValid(level));
        // Its own mark and those of the layers below, none of those above.
        for (int mark = 0; mark < LayerCount; ++mark)
            EXPECT_EQ(stack.Layer(level)->Pixel(mark, 0) == LevelColor[mark], mark <= level)
                << "layer " << level << ", mark " << mark;
    }
}

TEST(LayerStack, InvalidatingALayerRedrawsItAndThoseAbove) {
    struct TCase {
        int invalidated; // -1: none
        int ensured;
        std::vector<int> redrawn;
        std::vector<bool> validAfter;
    } cases[] = {
        {-1, 2, {}, {true, true, true}},    {0, 2, {0, 1, 2}, {true, true, true}},
        {1, 2, {1, 2}, {true, true, true}}, {2, 2, {2}, {true, true, true}},
        {5, 2, {}, {true, true, true}},     {0, 1, {0, 1}, {true, true, false}},
        {1, 0, {}, {true, false, false}},
    };
    for (const TCase& c : cases) {
        TLayerStack stack = BuiltAndDrawn();
        if (c.invalidated >= 0) stack.Invalidate(c.invalidated);
        TDrawLog log;
        stack.Ensure(c.ensured, log.Callback());
        EXPECT_EQ(log.levels, c.redrawn) << c.invalidated << " then " << c.ensured;
        for (int level = 0; level < LayerCount; ++level)
            EXPECT_EQ(stack.IsValid(level), c.validAfter[level]) << c.invalidated << " layer " << level;
    }
}

// A window that marks one layer invalid by hand still gets those above it redrawn
// over the new copy.
TEST(LayerStack, ALayerRedrawnBelowValidOnesRedrawsThemToo) {
    TLayerStack stack = BuiltAndDrawn();
    stack.SetValid(1, false);
    stack.Layer(0)->Fill(Rgb(9, 9, 9)); // what a redrawn layer 1 copies
    TDrawLog log;
    stack.Ensure(2, log.Callback());
    EXPECT_EQ(log.levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(stack.Layer(2)->Pixel(5, 2), Rgb(9, 9, 9));
    EXPECT_NE(stack.Layer(2)->Pixel(0, 0), LevelColor[0]);
}

TEST(LayerStack, LayersNeverBuiltAreLeftOut) {
    TLayerStack stack;
    TDrawLog log;
    stack.Ensure(2, log.Callback());
    EXPECT_TRUE(log.levels.empty());
    stack.Rebuild(0, 4, 4); // only the base layer
    stack.Ensure(2, log.Callback());
    EXPECT_EQ(log.levels, (std::vector<int>{0}));
    EXPECT_EQ(stack.Layer(1), nullptr);
    EXPECT_FALSE(stack.IsValid(1));
}

// Where the lower layers are not kept (a base that covers its whole layer at every
// paint), each layer is drawn straight into the top one from the state a fresh
// context starts with: the top shows what the kept stack shows,
// though each level leaves its context changed (pen, raster operation, clip), and the
// lower layers stay invalid, so that the next paint draws them all again.
TEST(LayerStack, LowerLayersNotKeptAreDrawnIntoTheTopAsOverCopies) {
    std::vector<int> drawn;
    const TLayerStack::TDrawLayer draw = [&drawn](int level, TDeviceContext& dc) {
        drawn.push_back(level);
        if (level == 0) dc.FillRect({0, 0, 12, 8}, TBrush::Solid(Rgb(255, 255, 255))); // a base covers all
        // Each level's own line, with what the context holds when the level starts.
        dc.MoveTo(0, level);
        dc.LineTo(12, 2 + level);
        dc.SetPixel(level, 5, LevelColor[level]);
        dc.SelectPen({TPenStyle::Solid, 1, LevelColor[level]});
        dc.SetRop2(TRop2::Xor);
        dc.IntersectClipRect({0, 0, 3, 3});
        dc.MoveTo(0, 6);
        dc.LineTo(12, 0);
    };
    TLayerStack kept, straight;
    straight.SetLowerLayersKept(false);
    for (TLayerStack* s : {&kept, &straight}) {
        s->Rebuild(2, 12, 8);
        s->Layer(2)->Fill(Rgb(200, 200, 200)); // whatever a former paint left there
    }
    kept.Ensure(2, draw);
    drawn.clear();
    straight.Ensure(2, draw);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(straight.Layer(2)->ToPng(), kept.Layer(2)->ToPng());
    EXPECT_FALSE(straight.IsValid(0));
    EXPECT_FALSE(straight.IsValid(1));
    EXPECT_TRUE(straight.IsValid(2));
    drawn.clear();
    straight.Invalidate(2);
    straight.Ensure(2, draw);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(straight.Layer(2)->ToPng(), kept.Layer(2)->ToPng());
}

namespace {

// A window with three layers that records which of them it draws.
class TLayeredWin : public TPreWin {
public:
    TLayeredWin() : TPreWin(nullptr, "camadas") {
        SetInvalidateLevel(2);
        MoveWindow({0, 0, 40, 30});
        SetAreaToClient();
    }
    void DrawLayer(int level, TDeviceContext& dc) override {
        drawn.push_back(level);
        TPreWin::DrawLayer(level, dc);
    }
    std::vector<int> drawn;
};

int Blits(const TRecordingDc& dc) {
    int n = 0;
    for (const TDcRecord& r : dc.Records())
        n += r.op == TDcOp::BitBlt;
    return n;
}

} // namespace

TEST(LayerStack, WindowPaintRedrawsOnlyFromTheInvalidatedLayerUp) {
    TLayeredWin win;
    TRecordingDc first;
    win.Paint(first);
    EXPECT_EQ(win.drawn, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Blits(first), 1); // the top layer onto the window

    struct TCase {
        int level;
        bool keepBase;
        std::vector<int> redrawn;
    } cases[] = {{2, false, {2}}, {1, false, {1, 2}}, {0, false, {0, 1, 2}}, {0, true, {}}, {-1, false, {}}};
    for (const TCase& c : cases) {
        win.drawn.clear();
        win.InvalidateBuffer(c.level, c.keepBase);
        TRecordingDc dc;
        win.Paint(dc);
        EXPECT_EQ(win.drawn, c.redrawn) << c.level << " " << c.keepBase;
        EXPECT_EQ(Blits(dc), 1);
    }
}
