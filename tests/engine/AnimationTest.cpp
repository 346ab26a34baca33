// The animation of the seven variables: per-frame moves at the limits, the loop
// against a fake window and a fake clock (keys, linked variables, real time,
// pacing, a window closed during the loop) and allocation-free frames.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/model/Animation.h"
#include "kernel/StringIds.h"

namespace kv {
namespace {

using TVars = std::array<TAnimVar, AnimVariableCount>;

// --- one variable's move -----------------------------------------------------------------------

TEST(AnimationMove, LimitsBounceOrWrap) {
    struct Case {
        Real value, step;
        bool bounce;
        Real wantValue, wantStep;
    };
    // Range [0, 1]; steps are exact binary fractions.
    const Case cases[] = {
        {0.5L, 0.25L, true, 0.75L, 0.25L},     // inside
        {1, 0.25L, true, 1, -0.25L},           // at the maximum: stays this frame, turns round
        {0.875L, 0.25L, true, 0.875L, -0.25L}, // would pass the maximum: stays as well
        {0.875L, 0.25L, false, 0, 0.25L},      // wraps to the minimum
        {0.125L, -0.25L, true, 0.125L, 0.25L}, // below: v − step (the step as it stands) = current
        {0.125L, -0.25L, false, 1, -0.25L},    // wraps to the maximum
        {0, -0.25L, true, 0, 0.25L},           // at the minimum
    };
    for (const Case& c : cases) {
        TAnimVar var{0, c.value, 1};
        Real step = c.step;
        AdvanceVariable(var, step, c.bounce);
        EXPECT_EQ(var.value, c.wantValue) << c.value << " + " << c.step << " bounce " << c.bounce;
        EXPECT_EQ(step, c.wantStep) << c.value << " + " << c.step << " bounce " << c.bounce;
        EXPECT_EQ(var.minimum, 0);
        EXPECT_EQ(var.maximum, 1);
    }
}

TEST(AnimationMove, EqualLimitsHoldTheValueAndFlipTheStepEveryFrame) {
    TVars vars{};
    vars[0] = {0.5L, 0.5L, 0.5L};
    TAnimSettings settings;
    TAnimSteps steps;
    steps.Begin(vars, settings, 0);
    EXPECT_EQ(steps.Step(0), 1.0L / 100); // a zero range takes 1/N
    for (int frame = 1; frame <= 6; ++frame) {
        steps.Advance(vars, true);
        EXPECT_EQ(vars[0].value, 0.5L) << frame;
        EXPECT_EQ(steps.Step(0), frame % 2 ? -0.01L : 0.01L) << frame;
    }
    // Wrapping lands on the one value there is.
    steps.Advance(vars, false);
    EXPECT_EQ(vars[0].value, 0.5L);
}

TEST(AnimationMove, StepsFromSpeedRangeAndFrames) {
    TVars vars{};
    vars[0] = {0, 0.5L, 2};
    vars[1] = {3, 3.5L, 1}; // maximum below the minimum: a negative step counts as too small
    vars[AnimTimeVariable] = {0, 7, 0.25L};
    TAnimSettings settings;
    settings.speed = 50; // limited to 0.1·N = 10
    TAnimSteps steps;
    steps.Begin(vars, settings, 0);
    EXPECT_EQ(settings.speed, 10);
    EXPECT_EQ(steps.Step(0), 10.0L * 2 / 100); // a tenth of the range
    EXPECT_EQ(steps.Step(1), 1.0L / 100);
    EXPECT_EQ(steps.Step(AnimTimeVariable), 0.25L); // TIME's step is its maximum slot
    steps.Advance(vars, true);
    EXPECT_EQ(vars[0].value, 0.5L + 0.2L);
}

TEST(AnimationMove, LinkedSet) {
    struct Case {
        std::array<uint8_t, AnimVariableCount> linked;
        int animated;
        std::array<bool, AnimVariableCount> moves;
    };
    const Case cases[] = {
        {{1, 0, 1, 0, 0, 0, 1}, 0, {true, false, true, false, false, false, true}},
        {{1, 0, 1, 0, 0, 0, 1}, 1, {false, true, false, false, false, false, false}}, // not linked itself
        {{1, 0, 0, 0, 0, 0, 0}, 0, {true, false, false, false, false, false, false}},
        {{0, 0, 0, 0, 0, 1, 1}, 6, {false, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        TVars vars{};
        TAnimSettings settings;
        settings.linked = c.linked;
        TAnimSteps steps;
        steps.Begin(vars, settings, c.animated);
        for (int i = 0; i < AnimVariableCount; ++i)
            EXPECT_EQ(steps.Moves(i), c.moves[static_cast<size_t>(i)])
                << "animated " << c.animated << " var " << i;
    }
}

TEST(AnimationKeys, ActionOfEachKey) {
    struct Case {
        int key;
        bool realTime;
        TAnimKey action;
    };
    const Case cases[] = {
        {' ', false, TAnimKey::Reverse}, {' ', true, TAnimKey::Reverse}, {'R', false, TAnimKey::Faster},
        {'R', true, TAnimKey::None},     {'L', false, TAnimKey::Slower}, {'L', true, TAnimKey::None},
        {'S', false, TAnimKey::Stop},    {'S', true, TAnimKey::Stop},    {0, false, TAnimKey::None},
        {'Q', false, TAnimKey::None},    {'r', false, TAnimKey::None}, // the poll gives capitals
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimKeyAction(c.key, c.realTime), c.action) << c.key << " " << c.realTime;
}

TEST(AnimationKeys, SpeedKeysScaleSpeedAndEveryStep) {
    TVars vars{};
    vars[0] = {0, 0, 1};
    vars[AnimTimeVariable].maximum = 0.5L;
    TAnimSettings settings;
    settings.speed = 1;
    TAnimSteps steps;
    steps.Begin(vars, settings, 0);
    EXPECT_TRUE(steps.ApplyKey(TAnimKey::Faster, settings));
    EXPECT_EQ(settings.speed, 1.25L);
    EXPECT_EQ(steps.Step(0), 0.01L * 1.25L);
    EXPECT_EQ(steps.Step(AnimTimeVariable), 0.5L * 1.25L);
    EXPECT_TRUE(steps.ApplyKey(TAnimKey::Slower, settings));
    EXPECT_EQ(settings.speed, 1.25L * 0.8L);
    EXPECT_FALSE(steps.ApplyKey(TAnimKey::Reverse, settings));
    EXPECT_EQ(steps.Step(AnimTimeVariable), -0.5L * 1.25L * 0.8L);
    EXPECT_EQ(settings.speed, 1.25L * 0.8L);
}

TEST(AnimationSlider, PositionUsesTheGuardedRange) {
    struct Case {
        TAnimVar var;
        int32_t frames;
        int32_t position;
    };
    const Case cases[] = {
        {{0, 0.5L, 1}, 100, 50},       {{0, 5, 5}, 100, 100},
        {{-1, -1, 1}, 10, 0},          {{0, 0.125L, 1}, 12, 1}, // 1.5 rounds towards zero
        {{0, 0.1875L, 1}, 12, 2},                               // 2.25
        {{0.5L, 0.5L, 0.5L}, 100, 0},                           // min = max: 0/0 without the guard
        {{0.5L, 0.7L, 0.5L}, 100, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderPosition(c.var, c.frames), c.position)
            << c.var.minimum << " " << c.var.value << " " << c.var.maximum;
}

// --- the loop ----------------------------------------------------------------------------------

struct TFakeClock : TAnimClock {
    int64_t now = 1000000;
    std::vector<int64_t> sleeps;
    int64_t NowMicros() override { return now; }
    void SleepMicros(int64_t micros) override {
        sleeps.push_back(micros);
        now += micros;
    }
};

// A window that records the animated values at every replay and answers the polls
// from a script of (frame, key) pairs.
struct TFakeAnimWindow : TAnimHost {
    TVars vars{};
    TAnimSettings settings;
    TFakeClock clock;
    TAnimator animator{clock};
    int64_t frameMicros = 50000; // what rendering a frame takes on the fake clock
    std::vector<std::pair<int, int>> keys;
    int closeAfterFrame = -1;
    int variable = 0;
    // Filled without allocating after reserve.
    std::vector<Real> values, timeValues;
    std::vector<TVars> snapshots;
    int frames = 0, modified = 0, begun = 0, ended = 0, title = 0;
    std::vector<int> graphRanges;
    bool orderOk = true;
    int stage = 0; // 1 graph, 2 replay, 3 project, 4 render

    TFakeAnimWindow() {
        animator.SetPacing(false);
        values.reserve(4096);
        timeValues.reserve(4096);
        snapshots.reserve(1100);
        graphRanges.reserve(16);
    }
    // The frame's calls come in order: graph, replay, projection, rendering, poll.
    void Stage(int from, int to) {
        orderOk = orderOk && stage == from;
        stage = to;
    }
    void BeginAnimation(int titleString) override {
        ++begun;
        title = titleString;
        orderOk = orderOk && settings.animating;
    }
    void RedrawGraph() override { Stage(0, 1); }
    void ReplayHistory() override {
        Stage(1, 2);
        values.push_back(vars[static_cast<size_t>(variable)].value);
        timeValues.push_back(vars[AnimTimeVariable].value);
        if (snapshots.size() < snapshots.capacity()) snapshots.push_back(vars);
    }
    void ProjectPoints() override { Stage(2, 3); }
    void RenderFrame() override {
        Stage(3, 4);
        clock.now += frameMicros;
    }
    int PollKey() override {
        Stage(4, 0);
        ++frames;
        for (const auto& [frame, key] : keys)
            if (frame == frames) return key;
        return 0;
    }
    bool WindowClosing() override { return closeAfterFrame >= 0 && frames >= closeAfterFrame; }
    void MarkModified() override { ++modified; }
    void EndAnimation() override {
        ++ended;
        orderOk = orderOk && !settings.animating;
    }
    void UpdateGraphRange(int v) override { graphRanges.push_back(v); }

    TAnimEnd Run(int n, bool bounce) {
        values.clear();
        timeValues.clear();
        snapshots.clear();
        frames = 0;
        return animator.Animate(*this, vars, settings, n, bounce);
    }
};

TEST(AnimationLoop, BounceAndWrapSequences) {
    // Range [0, 1], N = 16, speed 1: a step of 1/16.
    const Real e = 1.0L / 16;
    struct Case {
        bool bounce;
        std::vector<Real> values;
    };
    const Case cases[] = {
        {true, {13 * e, 14 * e, 15 * e, 16 * e, 16 * e, 15 * e, 14 * e}},
        {false, {13 * e, 14 * e, 15 * e, 16 * e, 0, e, 2 * e}},
    };
    for (const Case& c : cases) {
        TFakeAnimWindow w;
        w.vars[0] = {0, 12 * e, 1};
        w.settings.framesPerRange = 16;
        w.settings.speed = 1;
        w.keys = {{7, 'S'}};
        EXPECT_EQ(w.Run(0, c.bounce), TAnimEnd::Stopped);
        EXPECT_EQ(w.values, c.values) << "bounce " << c.bounce;
        EXPECT_EQ(w.frames, 7);
        EXPECT_TRUE(w.orderOk);
        EXPECT_EQ(w.begun, 1);
        EXPECT_EQ(w.ended, 1);
        EXPECT_EQ(w.title, AnimTitleString);
        EXPECT_FALSE(w.settings.animating);
        EXPECT_EQ(w.graphRanges, std::vector<int>{-1});
        EXPECT_EQ(w.modified, 0);
    }
}

TEST(AnimationLoop, BounceAtTheMinimumAndLinkedVariables) {
    const Real e = 1.0L / 8;
    TFakeAnimWindow w;
    w.settings.framesPerRange = 8;
    w.settings.speed = 0.5L; // a step of 1/16 over [0, 1], 1/4 over [0, 4]
    w.settings.linked = {1, 0, 1, 0, 0, 0, 0};
    w.vars[0] = {0, e, 1};
    w.vars[1] = {0, 0.5L, 1};
    w.vars[2] = {0, 1, 4};
    w.keys = {{1, ' '}, {6, 'S'}};
    w.Run(0, true);
    const Real h = e / 2;
    // Space after the first frame turns the steps round; at the minimum the value stays once.
    EXPECT_EQ(w.values, (std::vector<Real>{e + h, e, h, 0, 0, h}));
    EXPECT_EQ(w.vars[1].value, 0.5L); // not linked
    // # and @ move together: @ went 1.25, 1, 0.75, 0.5, 0.25, 0
    EXPECT_EQ(w.vars[2].value, 0);
}

TEST(AnimationLoop, SpeedKeysMarkTheDocumentAndStopOnS) {
    TFakeAnimWindow w;
    w.vars[0] = {0, 0, 1};
    w.settings.framesPerRange = 4;
    w.settings.speed = 0.2L; // a step of 0.05
    w.keys = {{1, 'R'}, {2, 'L'}, {3, 'X'}, {4, 'S'}};
    w.Run(0, true);
    EXPECT_EQ(w.frames, 4);
    EXPECT_EQ(w.modified, 2);
    EXPECT_EQ(w.settings.speed, 0.2L * 1.25L * 0.8L);
    ASSERT_EQ(w.values.size(), 4u);
    const Real s = 0.2L * 1 / 4;
    EXPECT_EQ(w.values[0], s);
    EXPECT_EQ(w.values[1], s + s * 1.25L);
    EXPECT_EQ(w.values[2], s + s * 1.25L + s * 1.25L * 0.8L);
}

// Runs written by tools/ref_anim.py from the loop's rules with the same 64-bit
// mantissa: every value of every frame must match exactly.
TEST(AnimationLoop, MatchesTheReferenceRunsValueForValue) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/anim_ref.tsv");
    ASSERT_TRUE(in.good());
    struct Run {
        std::string name;
        int animated = 0, frames = 0;
        bool bounce = false;
        Real endSpeed = 0;
        TFakeAnimWindow window;
        std::vector<TVars> expected;
    };
    std::vector<std::unique_ptr<Run>> runs;
    auto real = [](const std::string& text) { return std::strtold(text.c_str(), nullptr); };
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "scenario") {
            runs.push_back(std::make_unique<Run>());
            Run& r = *runs.back();
            std::string speed, endSpeed;
            int bounce = 0;
            fields >> r.name >> r.animated >> bounce >> r.window.settings.framesPerRange >> speed >>
                r.frames >> endSpeed;
            r.bounce = bounce != 0;
            r.window.settings.speed = real(speed);
            r.endSpeed = real(endSpeed);
            continue;
        }
        ASSERT_FALSE(runs.empty());
        Run& r = *runs.back();
        if (kind == "var") {
            int i = 0;
            std::string lo, value, hi;
            fields >> i >> lo >> value >> hi;
            r.window.vars[static_cast<size_t>(i)] = {real(lo), real(value), real(hi)};
        } else if (kind == "linked") {
            for (uint8_t& flag : r.window.settings.linked) {
                int f = 0;
                fields >> f;
                flag = static_cast<uint8_t>(f);
            }
        } else if (kind == "key") {
            int frame = 0, key = 0;
            fields >> frame >> key;
            r.window.keys.emplace_back(frame, key);
        } else if (kind == "frame") {
            int frame = 0;
            fields >> frame;
            TVars vars{};
            for (TAnimVar& v : vars) {
                std::string text;
                fields >> text;
                v.value = real(text);
            }
            r.expected.push_back(vars);
        }
    }
    ASSERT_EQ(runs.size(), 4u);
    for (auto& run : runs) {
        Run& r = *run;
        ASSERT_EQ(static_cast<int>(r.expected.size()), r.frames) << r.name;
        r.window.Run(r.animated, r.bounce);
        ASSERT_EQ(r.window.snapshots.size(), r.expected.size()) << r.name;
        int mismatches = 0;
        for (size_t f = 0; f < r.expected.size() && mismatches < 5; ++f)
            for (int i = 0; i < AnimVariableCount; ++i) {
                const Real got = r.window.snapshots[f][static_cast<size_t>(i)].value;
                const Real want = r.expected[f][static_cast<size_t>(i)].value;
                if (got != want) {
                    ++mismatches;
                    ADD_FAILURE() << r.name << " frame " << f + 1 << " var " << i << ": "
                                  << static_cast<double>(got) << " != " << static_cast<double>(want);
                }
            }
        EXPECT_EQ(r.window.settings.speed, r.endSpeed) << r.name;
    }
}

TEST(AnimationLoop, ClosingTheWindowEndsTheLoopAtTheNextPoll) {
    TFakeAnimWindow w;
    w.closeAfterFrame = 3;
    EXPECT_EQ(w.Run(0, false), TAnimEnd::WindowClosed);
    EXPECT_EQ(w.frames, 3);
    EXPECT_EQ(w.ended, 1);
    EXPECT_FALSE(w.settings.animating);
    EXPECT_EQ(w.graphRanges, std::vector<int>{-1});
}

TEST(AnimationLoop, RealTimeLearnsTheStepAndKeepsIt) {
    TFakeAnimWindow w;
    w.variable = AnimTimeVariable;
    w.vars[AnimTimeVariable] = {0, 0, 1}; // a step of 1 per frame to start with
    w.settings.realTime = true;
    w.keys = {{1, 'R'}, {20, 'S'}};
    w.Run(AnimTimeVariable, false);
    EXPECT_EQ(w.title, StringPressSToStop);
    EXPECT_EQ(w.modified, 0); // 'R' means nothing in real time
    // Frame 1 takes no tick (no time elapsed); frame 2 ticks after one period with TIME
    // 2 ahead of the last tick: the step becomes 1·0.05/2; frame 3 ticks with TIME
    // 0.025 ahead: 0.05 from then on.
    ASSERT_EQ(w.values.size(), 20u);
    EXPECT_EQ(w.values[0], 1);
    EXPECT_EQ(w.values[1], 2);
    EXPECT_NEAR(static_cast<double>(w.values[2]), 2.025, 1e-15);
    for (size_t f = 4; f < w.values.size(); ++f)
        EXPECT_NEAR(static_cast<double>(w.values[f] - w.values[f - 1]), 0.05, 1e-15) << f;
    EXPECT_NEAR(static_cast<double>(w.vars[AnimTimeVariable].maximum), 0.05, 1e-15);
    EXPECT_FALSE(w.settings.realTime);

    // The next frame-by-frame run starts with the learnt step.
    w.keys = {{3, 'S'}};
    const Real start = w.vars[AnimTimeVariable].value;
    w.Run(AnimTimeVariable, true);
    EXPECT_EQ(w.title, AnimTitleString);
    EXPECT_NEAR(static_cast<double>(w.values[2] - start), 0.15, 1e-14);
}

TEST(AnimationLoop, RealTimeCountsEveryPeriodOfASlowFrame) {
    // Frames of 100 ms: two periods per tick, so TIME still keeps one unit per second.
    TFakeAnimWindow w;
    w.variable = AnimTimeVariable;
    w.frameMicros = 100000;
    w.vars[AnimTimeVariable] = {0, 0, 1};
    w.settings.realTime = true;
    w.keys = {{10, 'S'}};
    w.Run(AnimTimeVariable, false);
    ASSERT_EQ(w.values.size(), 10u);
    for (size_t f = 4; f < w.values.size(); ++f)
        EXPECT_NEAR(static_cast<double>(w.values[f] - w.values[f - 1]), 0.1, 1e-15) << f;
}

TEST(AnimationLoop, PacingWaitsOnlyForFastFrames) {
    struct Case {
        int64_t frameMicros;
        bool pacing;
        bool sleeps;
    };
    const Case cases[] = {{5000, true, true}, {30000, true, false}, {5000, false, false}};
    for (const Case& c : cases) {
        TFakeAnimWindow w;
        w.frameMicros = c.frameMicros;
        w.animator.SetPacing(c.pacing);
        w.keys = {{5, 'S'}};
        w.Run(0, true);
        EXPECT_EQ(w.frames, 5);
        if (c.sleeps) {
            // The first frame does not wait; the others fill their share of a 60th of a second.
            ASSERT_EQ(w.clock.sleeps.size(), 4u);
            for (int64_t s : w.clock.sleeps)
                EXPECT_EQ(s, AnimFrameMicros - c.frameMicros);
        } else {
            EXPECT_TRUE(w.clock.sleeps.empty()) << c.frameMicros << " " << c.pacing;
        }
    }
}

TEST(AnimationLoop, FramesAllocateNothing) {
    TFakeAnimWindow w;
    w.settings.linked = {1, 1, 1, 1, 1, 1, 1};
    w.settings.realTime = true;
    w.keys = {{3, ' '}, {500, 'S'}};
    w.Run(0, true); // warm-up
    w.keys = {{3, ' '}, {7, 'R'}, {500, 'S'}};
    w.settings.realTime = true;
    w.values.clear();
    w.timeValues.clear();
    w.snapshots.clear();
    w.frames = 0;
    kvtest::StartCountingAllocations();
    w.animator.Animate(w, w.vars, w.settings, 0, false);
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    EXPECT_EQ(w.frames, 500);
}

} // namespace
} // namespace kv
