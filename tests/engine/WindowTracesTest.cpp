// Traces on a construction window: a point that runs on a known circle as # varies,
// traced through the window's cache (computed outside painting, drawn by painting),
// compared with the analytic positions and with the uncached drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/support/PaintTestWin.h"
#include "engine/win/Figr10Win.h"
#include "platform/DcRecording.h"
#include "platform/Interaction.h"
#include "platform/KeyPoll.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::TPaintTestWin;

constexpr TVec2 Centre{1, 0.5L};
constexpr Real Radius = 2;

// Where the traced point stands for # = t.
TVec2 OnCircle(Real t) {
    // acos(-1) is pi, so # from 0 to 1 is one full turn: t = 0 gives (3, 0.5), t = 0.25 gives (1,
    // 2.5), and t = 1 is back at the start up to rounding.
    const Real a = 2 * std::acos(Real{-1}) * t;
    return {Centre.x + Radius * std::cos(a), Centre.y + Radius * std::sin(a)};
}

// One drawn stroke in device pixels. Equality is exact, which works because the expected ends go
// through the window's own world-to-pixel mapping.
struct TSegment {
    TPoint a, b;
    friend bool operator==(const TSegment&, const TSegment&) = default;
};
// Lets gtest print the ends of the segments when a comparison fails.
std::ostream& operator<<(std::ostream& os, const TSegment& s) {
    return os << "(" << s.a.x << "," << s.a.y << ")-(" << s.b.x << "," << s.b.y << ")";
}

// Cuts each recorded polyline into single segments: n points give n - 1, and one point gives none.
// No segment joins one polyline to the next, so a break in a path shows up as a missing segment.
std::vector<TSegment> Segments(const TRecordingDc& dc) {
    std::vector<TSegment> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline)
            for (size_t i = 1; i < r.points.size(); ++i)
                out.push_back({r.points[i - 1], r.points[i]});
    return out;
}

class WindowTraces : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::Script().Clear();
        kvtest::FrameView(w);
        // The path traces in these tests do not step through 0.7, so a # left at a traced value
        // would be noticed.
        w.Hash() = 0.7L;
        point = w.OnCircle(Centre, Radius);
        ASSERT_GE(point, 0);
        w.ReplayHistory(nullptr, 1);
    }
    // A negative traced index stands for the fixture's own point; a default argument cannot name a
    // non-static member, so the choice is made in the body.
    TTrace Path(int16_t steps, Real start, Real end, int traced = -1) const {
        return TTrace(TraceKindPath, true, 0, static_cast<int16_t>(traced < 0 ? point : traced), start, end,
                      steps, 4, 0);
    }
    TPoint Pixel(Real t) const {
        TPoint p;
        w.WorldToPixel(OnCircle(t), &p);
        return p;
    }
    // Draws the stored traces into a fresh recorder. Drawing does not compute them, so a test
    // calls UpdateTraces first.
    std::vector<TSegment> Cached() {
        TRecordingDc dc;
        w.DrawTraces(dc);
        return Segments(dc);
    }

    TPaintTestWin w;
    int point = -1;
};

TEST_F(WindowTraces, PathVerticesAreTheAnalyticPositions) {
    w.Traces().Append(Path(8, 0, 1));
    EXPECT_TRUE(w.TracesStale());
    // False means the update ran to its end; a stop by S answers true.
    EXPECT_FALSE(w.UpdateTraces());
    EXPECT_FALSE(w.TracesStale());
    std::vector<TSegment> expected;
    // Eight steps mean nine positions, # = 0, 1/8 and so on up to 1, and therefore eight segments.
    for (int i = 0; i < 8; ++i)
        expected.push_back({Pixel(i / 8.0L), Pixel((i + 1) / 8.0L)});
    EXPECT_EQ(Cached(), expected);
    TRecordingDc dc;
    w.DrawTraces(dc);
    ASSERT_FALSE(dc.Records().empty());
    EXPECT_EQ(dc.Records()[0].state.pen.color, w.DeviceColor(4, true));
    EXPECT_EQ(dc.Records()[0].state.pen.width, 1);
}

TEST_F(WindowTraces, TwoStepsGiveThreePositionsAndTheFigureComesBack) {
    w.Traces().Append(Path(2, 0, 0.5L));
    const int before = w.replays;
    // Copied by value, since the update moves the figure's points while it steps #.
    const TVec2 at = w.Figure().points[point];
    w.UpdateTraces();
    // # = 0, 0.25 and 0.5 take one replay each; the fourth puts the figure back at # = 0.7.
    EXPECT_EQ(w.replays - before, 4) << "three positions and the figure rebuilt once more";
    EXPECT_EQ(Cached(), (std::vector<TSegment>{{Pixel(0), Pixel(0.25L)}, {Pixel(0.25L), Pixel(0.5L)}}));
    EXPECT_EQ(w.Hash(), 0.7L);
    EXPECT_EQ(w.Figure().points[point].x, at.x);
    EXPECT_EQ(w.Figure().points[point].y, at.y);
}

TEST_F(WindowTraces, UndefinedPositionsBreakThePath) {
    const int gap = w.OnCircle(Centre, Radius, true); // undefined for 0.3 < # < 0.6
    // With eight steps, # = 0.375 and # = 0.5 fall in the gap. The run from 0 to 0.25 leaves two
    // segments, the run from 0.625 to 1 leaves three, and nothing bridges them.
    w.Traces().Append(Path(8, 0, 1, gap));
    w.UpdateTraces();
    EXPECT_EQ(Cached(), (std::vector<TSegment>{{Pixel(0), Pixel(0.125L)},
                                               {Pixel(0.125L), Pixel(0.25L)},
                                               {Pixel(0.625L), Pixel(0.75L)},
                                               {Pixel(0.75L), Pixel(0.875L)},
                                               {Pixel(0.875L), Pixel(1)}}));
}

TEST_F(WindowTraces, SStopsTheCurrentAndLaterTracesAndTheFigureReturns) {
    w.Traces().Append(Path(8, 0, 1));
    w.Traces().Append(Path(4, 0, 0.5L));
    const TVec2 at = w.Figure().points[point];
    const std::string title = w.Caption();
    // Scripted keys are filed by replay count: this S arrives after three more replays, at # = 0,
    // 0.125 and 0.25, which leaves two segments.
    w.keys[w.replays + 3] = 'S';
    EXPECT_TRUE(w.UpdateTraces());
    EXPECT_TRUE(w.keys.empty());
    // Three positions of the first trace, nothing of the second.
    EXPECT_EQ(Cached(), (std::vector<TSegment>{{Pixel(0), Pixel(0.125L)}, {Pixel(0.125L), Pixel(0.25L)}}));
    EXPECT_EQ(w.Hash(), 0.7L);
    EXPECT_EQ(w.Figure().points[point].x, at.x);
    EXPECT_EQ(w.Figure().points[point].y, at.y);
    EXPECT_EQ(w.Caption(), title) << "the title comes back";
    // Stopped traces wait for the next change; then both are drawn whole.
    EXPECT_FALSE(w.TracesStale());
    // A new fixed point changes the history, which makes both traces due again.
    w.Fixed(-3, -3);
    w.UpdateTraces();
    EXPECT_EQ(Cached().size(), 8u + 4u);
}

TEST_F(WindowTraces, SPressedInTheWindowStopsThroughTheKeyPoll) {
    w.Traces().Append(Path(8, 0, 1));
    // The polled keys live outside this window, so they are emptied before and after: a leftover
    // key could stop this update or one in a later test.
    ClearPolledKeys();
    PushPolledKey({'s', 0});
    EXPECT_TRUE(w.UpdateTraces());
    EXPECT_TRUE(Cached().empty()) << "one position draws no segment";
    EXPECT_EQ(w.Hash(), 0.7L);
    ClearPolledKeys();
}

TEST_F(WindowTraces, CachedAndUncachedDrawingsAreEqual) {
    const int gap = w.OnCircle(Centre, Radius, true);
    w.Traces().Append(Path(8, 0, 1, gap));
    w.Traces().Append(TTrace(TraceKindFigure, true, 0, 0, 0, 0.5L, 4, 9, 2));
    w.Traces().Append(Path(5, 0.1L, 0.9L));
    w.UpdateTraces();
    TRecordingDc cached, direct;
    w.DrawTraces(cached);
    for (int i = 0; i < w.Traces().Count(); ++i)
        w.DrawTrace(direct, i);
    // Must hold before the loop, which indexes both recordings by the size of the first.
    ASSERT_EQ(cached.Records().size(), direct.Records().size());
    // Keeps two nearly empty recordings from passing as equal.
    ASSERT_GT(cached.Records().size(), 8u);
    for (size_t i = 0; i < cached.Records().size(); ++i) {
        const TDcRecord &a = cached.Records()[i], &b = direct.Records()[i];
        EXPECT_EQ(a.op, b.op) << i;
        EXPECT_EQ(a.points, b.points) << i;
        EXPECT_EQ(a.state.pen, b.state.pen) << i;
    }
}

TEST_F(WindowTraces, PaintingDrawsTheCacheWithoutReplayingOrPolling) {
    w.Traces().Append(Path(8, 0, 1));
    // An S waits at the very next replay. If painting replayed and polled, the key would be used
    // up and the count below would drop to 0.
    w.keys[w.replays + 1] = 'S';
    const int before = w.replays;
    TRecordingDc dc;
    w.Paint(dc);
    w.Paint(dc);
    EXPECT_EQ(w.replays, before);
    EXPECT_EQ(w.keys.size(), 1u) << "no key was polled";
    // Otherwise the waiting S would cut short the real update that follows.
    w.keys.clear();
    // The update outside painting makes the background stale, and the next paint
    // draws it with the traces.
    w.UpdateTraces();
    EXPECT_FALSE(w.IsLayerValid(TFigr10Win::LayerBackground));
    w.ResetCounts();
    w.Paint(dc);
    EXPECT_EQ(w.backgrounds, 1);
}

TEST_F(WindowTraces, WhatChangedDecidesWhatIsComputedAgain) {
    w.Traces().Append(Path(8, 0, 1));                                      // driven by #
    w.Traces().Append(TTrace(TraceKindFigure, true, 1, 0, 0, 1, 4, 9, 0)); // driven by $
    w.UpdateTraces();
    // Counts only the replays of the update itself: the counter is read after the change, because
    // a change such as a new point may replay too. A trace of n steps costs n + 1 positions and
    // one rebuild, so 5 + 1 for four steps and 9 + 1 for eight.
    auto replaysFor = [&](auto change) {
        change();
        const int before = w.replays;
        w.UpdateTraces();
        return w.replays - before;
    };
    // # drives the first trace: only the second depends on its value.
    EXPECT_EQ(replaysFor([&] { w.Hash() = 0.2L; }), 5 + 1);
    // A view change leaves the path (world positions) and redoes the whole figure.
    EXPECT_EQ(replaysFor([&] { ASSERT_EQ(w.Zoom(true), 0); }), 5 + 1);
    // The history: both.
    EXPECT_EQ(replaysFor([&] { w.Fixed(2, 2); }), 9 + 1 + 5 + 1);
    // With nothing changed, not even the rebuilding replay is spent.
    EXPECT_EQ(replaysFor([] {}), 0);
    // A point's parameter moved: every trace here depends on it.
    EXPECT_EQ(replaysFor([&] { w.Figure().defs[point].parameter = 0.25L; }), 9 + 1 + 5 + 1);
}

TEST_F(WindowTraces, RetraceDrawsTheTracesAfresh) {
    w.Traces().Append(Path(2, 0, 1));
    w.UpdateTraces();
    const int before = w.replays;
    ASSERT_TRUE(w.Command(1164));
    // Nothing was stale, yet the command computes again: three positions for two steps, plus the
    // rebuild.
    EXPECT_EQ(w.replays - before, 4);
    EXPECT_FALSE(w.IsLayerValid(TFigr10Win::LayerBackground));
}

TEST_F(WindowTraces, TheTraceDialogAddsAComputedTrace) {
    // The answers are queued before the command because its dialogs run inside it. The list dialog
    // opens the edit dialog on "new" and takes its OK after that one closes.
    kvtest::Script().AnswerDialog("TRACEINV").Press(TraceNewId).Press(IdOk);
    // The path of the circle's point (label A) while # runs from 0 to 1 in 4 steps.
    kvtest::Script().AnswerDialog("TRACEEDIT").Type(TraceStepsId, "4").Press(IdOk);
    // Cleared so that the flag found set below can only come from the command.
    w.SetModified(false);
    ASSERT_TRUE(w.Command(740));
    ASSERT_EQ(w.Traces().Count(), 1);
    EXPECT_TRUE(w.IsModified());
    EXPECT_FALSE(w.TracesStale());
    EXPECT_EQ(Cached().size(), 4u);
    // "apagar todos" (answered yes) empties the list.
    kvtest::Script().AnswerDialog("TRACEINV").Press(TraceDeleteAllId).Press(IdOk);
    kvtest::Script().AnswerMessage(IdYes);
    ASSERT_TRUE(w.Command(740));
    EXPECT_TRUE(w.Traces().Empty());
    EXPECT_TRUE(Cached().empty());
}

} // namespace
} // namespace kv
