// The animation and the sliders as a construction window runs them: the frames go
// through the window's replay and rendering, the title and the menu during and
// after the loop, real time on a fake clock, the sliders of the seven variables and
// the parameter-changed flag.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/dialogs/SlideDlg.h"
#include "engine/model/StepTypes.h"
#include "engine/support/MenuAnimTestWin.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "platform/KeyPoll.h"
#include "platform/Keys.h"
#include "platform/Resources.h"

namespace kv {
namespace {

using kvtest::TMenuAnimTestWin;

// A speed of 1: steps of a hundredth of the range per frame.
struct WindowAnimation : ::testing::Test {
    TMenuAnimTestWin w;
    void SetUp() override {
        ClearPolledKeys();
        w.AnimSettings().speed = 1;
    }
    void TearDown() override { ClearPolledKeys(); }
    TAnimVar& Var(int i) { return w.Expr().AnimVar(i); }
};

TEST_F(WindowAnimation, BounceRunsFrameByFrameThroughTheWindowUntilS) {
    ASSERT_EQ(w.AddPointStep(1, 1), 0);
    Var(0) = {0, 0.97L, 1};
    w.keys = {{6, 'S'}};
    const int replays = w.replays;
    const std::string caption = w.Caption();
    TMenuItem item;
    item.id = 1170;
    item.text = "link";
    w.SetMenu({item});
    w.AnimSettings().linked = {1, 1, 0, 0, 0, 0, 0};

    EXPECT_EQ(w.Animate(0, true), TAnimEnd::Stopped);
    EXPECT_EQ(w.frames, 6);
    EXPECT_EQ(w.replays - replays, 6);
    // Steps of a hundredth: up to the maximum, the frame that would pass it keeps the
    // value and turns back.
    const std::vector<Real> expected = {0.98L, 0.99L, 1.0L, 1.0L, 0.99L, 0.98L};
    ASSERT_EQ(w.values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(static_cast<double>(w.values[i]), static_cast<double>(expected[i]), 1e-15) << i;
    EXPECT_EQ(w.frameCaption, LoadString(AnimTitleString));
    EXPECT_EQ(w.Caption(), caption);
    EXPECT_FALSE(w.AnimSettings().animating);
    EXPECT_FALSE(w.AnimationRunning());
    EXPECT_FALSE(w.Figure().busy);
    // The menu was brought up to date at the end (two linked variables).
    w.FindMenuItem(1170)->checked = false;
    w.ClearRun();
    w.keys = {{1, 'S'}};
    w.Animate(1, false);
    EXPECT_TRUE(w.FindMenuItem(1170)->checked);
}

TEST_F(WindowAnimation, KeysOfTheLoop) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;
        Real lastStep; // value change of the last frame
        bool modified;
    };
    const Case cases[] = {
        {"space reverses", {{3, ' '}, {5, 'S'}}, -0.01L, false},
        {"R is faster", {{2, 'R'}, {4, 'S'}}, 0.0125L, true},
        {"L is slower", {{2, 'l'}, {4, 'S'}}, 0.008L, true},
    };
    for (const Case& c : cases) {
        TMenuAnimTestWin win;
        ClearPolledKeys();
        win.AnimSettings().speed = 1;
        win.Expr().AnimVar(0) = {0, 0.5L, 1};
        win.SetModified(false);
        win.keys = c.keys;
        win.Animate(0, true);
        ASSERT_GE(win.values.size(), 2u) << c.name;
        const Real last = win.values.back() - win.values[win.values.size() - 2];
        EXPECT_NEAR(static_cast<double>(last), static_cast<double>(c.lastStep), 1e-15) << c.name;
        EXPECT_EQ(win.IsModified(), c.modified) << c.name;
    }
}

TEST_F(WindowAnimation, AnAcceleratorEndsTheLoopAndRunsAfterIt) {
    // F2 stands for a menu accelerator: the loop stops at that frame and the command
    // waits until the loop is over.
    const int f2 = ParseKeyChord("F2")->key;
    w.SetAccelerators({{{f2, 0}, TMenuAnimTestWin::TestCommandId}});
    Var(0) = {0, 0, 1};
    w.keys = {{3, f2}};
    EXPECT_EQ(w.Animate(0, true), TAnimEnd::Stopped);
    EXPECT_EQ(w.frames, 3);
    EXPECT_EQ(w.PendingCommand(), std::optional<int>(TMenuAnimTestWin::TestCommandId));
    EXPECT_TRUE(w.handled.empty());
    EXPECT_TRUE(w.RunPendingCommand());
    EXPECT_EQ(w.handled, std::vector<int>{TMenuAnimTestWin::TestCommandId});
}

TEST_F(WindowAnimation, NoSecondLoopWhileOneRunsAndNoVariableOutOfRange) {
    Var(0) = {0, 0, 1};
    Var(1) = {0, 0.5L, 1};
    TAnimEnd inner = TAnimEnd::WindowClosed;
    w.duringFrame = [&](int frame) {
        if (frame == 2) inner = w.Animate(1, true);
    };
    w.keys = {{4, 'S'}};
    w.Animate(0, true);
    EXPECT_EQ(inner, TAnimEnd::Stopped);
    EXPECT_EQ(w.frames, 4);
    EXPECT_EQ(Var(1).value, 0.5L);
    w.duringFrame = nullptr;
    w.ClearRun();
    EXPECT_EQ(w.Animate(7, true), TAnimEnd::Stopped);
    EXPECT_EQ(w.Animate(-1, true), TAnimEnd::Stopped);
    EXPECT_EQ(w.frames, 0);
}

TEST_F(WindowAnimation, RealTimeTimeOnAFakeClockLearnsItsStep) {
    // Frames of 50 ms: every frame is one tick; TIME starts with a step of 1 per frame.
    Var(AnimTimeVariable) = {0, 0, 1};
    w.watched = AnimTimeVariable;
    w.ShowVariableSlider(AnimTimeVariable);
    TSlideDlg* time = w.VariableSlider(AnimTimeVariable);
    ASSERT_NE(time, nullptr);
    w.keys = {{30, 'S'}};
    time->UserClick(SlideWrapId); // "tempo"
    EXPECT_EQ(w.frameCaption, LoadString(StringPressSToStop));
    ASSERT_EQ(w.values.size(), 30u);
    // Once converged, TIME advances 0.05 per tick of 50 ms.
    for (size_t f = 5; f < w.values.size(); ++f)
        EXPECT_NEAR(static_cast<double>(w.values[f] - w.values[f - 1]), 0.05, 1e-15) << f;
    // The maximum slot keeps the learnt step; real time is off again.
    EXPECT_NEAR(static_cast<double>(Var(AnimTimeVariable).maximum), 0.05, 1e-15);
    EXPECT_FALSE(w.AnimSettings().realTime);
    EXPECT_TRUE(time->IsVisible());

    // "auto" then runs frame by frame with that step, whatever the clock does.
    w.ClearRun();
    w.frameMicros = 7;
    w.keys = {{4, 'S'}};
    const Real start = Var(AnimTimeVariable).value;
    time->UserClick(SlideBounceId);
    EXPECT_EQ(w.frameCaption, LoadString(AnimTitleString));
    ASSERT_EQ(w.values.size(), 4u);
    EXPECT_NEAR(static_cast<double>(w.values[3] - start), 0.2, 1e-14);
    // The dialog shows the value the loop left.
    EXPECT_EQ(time->GetItemText(SlideValueId), FormatReal(Var(AnimTimeVariable).value, 7, 5));
}

// --- sliders ---------------------------------------------------------------------------------

TEST_F(WindowAnimation, SlidersAreMadeOnceAndShownAgain) {
    struct Case {
        int variable;
        const char* resource;
        const char* caption;
    };
    const Case cases[] = {{0, SlideResource, "valor corrente de #"},
                          {3, SlideResource, "valor corrente de &"},
                          {5, SlideResource, "valor corrente de ?"},
                          {AnimTimeVariable, SlideTimeResource, "corrente [tempo]"}};
    for (const Case& c : cases) {
        w.ShowVariableSlider(c.variable);
        TSlideDlg* slider = w.VariableSlider(c.variable);
        ASSERT_NE(slider, nullptr) << c.variable;
        EXPECT_EQ(slider->ResourceName(), c.resource);
        EXPECT_EQ(slider->Caption(), c.caption);
        EXPECT_EQ(slider->Variable(), c.variable);
        EXPECT_TRUE(slider->IsVisible());
        slider->UserClick(IdCancel); // "fechar" hides it
        EXPECT_FALSE(slider->IsVisible());
        w.ShowVariableSlider(c.variable);
        EXPECT_EQ(w.VariableSlider(c.variable), slider);
        EXPECT_TRUE(slider->IsVisible());
        EXPECT_FALSE(slider->IsHidden());
    }
    EXPECT_EQ(w.VariableSlider(1), nullptr);
    w.ShowVariableSlider(7);
    w.ShowVariableSlider(-1);
    EXPECT_EQ(w.VariableSlider(7), nullptr);
}

TEST_F(WindowAnimation, AReopenedSliderShowsTheValueTheLoopLeft) {
    Var(2) = {0, 0.25L, 1};
    w.ShowVariableSlider(2);
    TSlideDlg* slider = w.VariableSlider(2);
    ASSERT_NE(slider, nullptr);
    slider->UserClick(IdCancel);
    w.watched = 2;
    w.keys = {{25, 'S'}};
    w.Animate(2, true);
    w.ShowVariableSlider(2);
    EXPECT_EQ(slider->GetScrollPos(SlideScrollId), 50);
    EXPECT_EQ(slider->GetItemText(SlideValueId), "0.50000");
}

TEST_F(WindowAnimation, ScrollingReplaysTheWindowAndSetsTheParameterFlagOnce) {
    ASSERT_EQ(w.AddPointStep(1, 1), 0);
    Var(0) = {-1, 0, 3};
    w.ShowVariableSlider(0);
    TSlideDlg* slider = w.VariableSlider(0);
    ASSERT_NE(slider, nullptr);
    w.SetModified(false);
    EXPECT_FALSE(w.TakeParameterChange());
    const int replays = w.replays;
    slider->UserScroll(SlideScrollId, 75);
    EXPECT_EQ(Var(0).value, -1 + 75 * 4.0L / 100);
    EXPECT_EQ(w.replays - replays, 1);
    EXPECT_TRUE(w.IsModified());
    // One flag for sliders and typed values: the collector takes it once.
    EXPECT_TRUE(w.TakeParameterChange());
    EXPECT_FALSE(w.TakeParameterChange());
    slider->SetItemText(SlideValueId, "1/4");
    slider->UserClick(IdOk);
    EXPECT_EQ(Var(0).value, 0.25L);
    EXPECT_TRUE(w.TakeParameterChange());
    EXPECT_FALSE(w.AnimSettings().parameterChanged);
}

TEST_F(WindowAnimation, TypedValuesGoThroughTheWindowsFormulas) {
    struct Case {
        const char* typed;
        Real value, minimum, maximum;
        int position;
    };
    const Case cases[] = {
        {"5", 5, 0, 5, 100},         // beyond the maximum: the new maximum, slider at its end
        {"2-3", -1, -1, 1, 0},       // below the minimum: the new minimum
        {"#/2+1/4", 0.5L, 0, 1, 50}, // the variable itself is in the formula (0.5 before)
    };
    for (const Case& c : cases) {
        TMenuAnimTestWin win;
        win.Expr().AnimVar(0) = {0, 0.5L, 1};
        win.ShowVariableSlider(0);
        TSlideDlg* slider = win.VariableSlider(0);
        ASSERT_NE(slider, nullptr);
        slider->SetItemText(SlideValueId, c.typed);
        slider->UserClick(IdOk);
        const TAnimVar& v = win.Expr().AnimVar(0);
        EXPECT_EQ(v.value, c.value) << c.typed;
        EXPECT_EQ(v.minimum, c.minimum) << c.typed;
        EXPECT_EQ(v.maximum, c.maximum) << c.typed;
        EXPECT_EQ(slider->GetScrollPos(SlideScrollId), c.position) << c.typed;
    }
}

TEST_F(WindowAnimation, AFixedLimitReplaysTheWindowOnlyWhenItTakes) {
    struct Case {
        int button;
        const char* typed;
        Real minimum, maximum, value;
        int position;
        bool taken;
    };
    const Case cases[] = {
        {SlideFixLowId, "2", 0, 1, 0.5L, 50, false}, // above the maximum: nothing
        {SlideFixLowId, "1/4", 0.25L, 1, 0.25L, 0, true},
        {SlideFixHighId, "-1", 0, 1, 0.5L, 50, false}, // below the minimum: nothing
        {SlideFixHighId, "3", 0, 3, 3, 100, true},
    };
    for (const Case& c : cases) {
        TMenuAnimTestWin win;
        ASSERT_EQ(win.AddPointStep(1, 1), 0);
        win.Expr().AnimVar(0) = {0, 0.5L, 1};
        win.ShowVariableSlider(0);
        TSlideDlg* slider = win.VariableSlider(0);
        ASSERT_NE(slider, nullptr);
        win.SetModified(false);
        const int replays = win.replays;
        slider->SetItemText(SlideValueId, c.typed);
        slider->UserClick(c.button);
        const TAnimVar& v = win.Expr().AnimVar(0);
        EXPECT_EQ(v.minimum, c.minimum) << c.typed;
        EXPECT_EQ(v.maximum, c.maximum) << c.typed;
        EXPECT_EQ(v.value, c.value) << c.typed;
        EXPECT_EQ(slider->GetScrollPos(SlideScrollId), c.position) << c.typed;
        EXPECT_EQ(win.replays - replays, c.taken ? 1 : 0) << c.typed;
        EXPECT_EQ(win.IsModified(), c.taken) << c.typed;
    }
}

TEST_F(WindowAnimation, VertexAtCopiesThePointAndUndoTakesItBack) {
    ASSERT_EQ(w.AddPointStep(1.5L, -2, 0), 0); // label code 0: "A"
    w.ShowVariableSlider(0);
    TSlideDlg* slider = w.VariableSlider(0);
    ASSERT_NE(slider, nullptr);
    const int steps = w.History().Count();

    slider->SetItemText(SlideLabelId, "ZZ9");
    slider->UserClick(SlideCopyPointId);
    EXPECT_EQ(w.History().Count(), steps);

    slider->SetItemText(SlideLabelId, "A");
    slider->UserClick(SlideCopyPointId);
    ASSERT_EQ(w.History().Count(), steps + 1);
    EXPECT_EQ(w.History()[steps].type, StepTypeFreePoint);
    ASSERT_EQ(w.Figure().LastPoint(), 1);
    EXPECT_EQ(w.Figure().points[1].x, 1.5L);
    EXPECT_EQ(w.Figure().points[1].y, -2);
    EXPECT_NE(w.Figure().LabelCodeOf(1), w.Figure().LabelCodeOf(0));

    slider->UserClick(SlideUndoId);
    EXPECT_EQ(w.History().Count(), steps);
    EXPECT_EQ(w.Figure().LastPoint(), 0);
}

} // namespace
} // namespace kv
