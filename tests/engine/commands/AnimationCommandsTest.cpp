// The animation module on a window-free host: the loop and its refusals, the
// sliders in the dialog table, the scroll steps, the linked variables, the points
// of the temporary trace, copying a point and the command table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowPartStub.h"
#include "engine/StepMix.h"
#include "engine/commands/AnimationCommands.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/DialogTable.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// Time that moves only when someone sleeps: a wait of 20000 microseconds adds 20000 to now and
// returns at once, so the tests do not wait in real time.
struct TAnimModuleClock : TAnimClock {
    int64_t now = 0;
    int64_t NowMicros() override { return now; }
    void SleepMicros(int64_t micros) override { now += micros; }
};

// The window's side over a rig; what the module asked is written down.
class TAnimModuleHost : public kvtest::TWindowPartStub<TAnimationHost> {
public:
    TExprEngine& Expr() override { return rig.evaluator; }
    TFigureModel& Figure() override { return rig.model; }
    THistory& History() override { return rig.history; }
    TStepSite& StepSite() override { return rig; }
    TMacroPointList& TracedPoints() override { return traced; }
    void ReplayHistory() override { ++replays; }
    void ProjectPoints() override {}
    // Counts the frame and keeps the value # has in it. The window closes during frame
    // closeAtFrame; the default -1 matches no frame, as the count is already 1 here.
    void RenderFrame() override {
        ++frames;
        values.push_back(rig.evaluator.AnimVar(0).value);
        if (closeAtFrame == frames) onScreen = false;
    }
    void RedrawLayer(int layer) override {
        EXPECT_EQ(layer, TCommandHost::BackgroundLayer);
        ++repaints;
    }
    // Answers S from frame stopAtFrame on, so with 3 the polls after frames 1 and 2 find no key.
    // The default of 1 << 30 is out of reach for these loops.
    int PollKey() override { return frames >= stopAtFrame ? 'S' : 0; }
    bool OnScreen() const override { return onScreen; }
    bool AnimationRunning() const override { return running; }
    // Begin and end switch the flag that AnimationRunning reports, as well as writing the log, so
    // a loop under way is visible to the module.
    void BeginAnimationLoop(int titleString) override {
        log.push_back("begin " + std::to_string(titleString));
        running = true;
    }
    void EndAnimationLoop() override {
        log.push_back("end");
        running = false;
    }
    void ClearTraceMarks() override { log.push_back("clear trace marks"); }
    void RecordTraceMarks() override {}
    void ClearGraphMarks() override {}
    void RecordGraphMark() override {}
    void RedrawGraph() override {}
    void UpdateGraphRange(int) override {}
    void AfterParameterStep() override {}
    void ShowVariableSlider(int variable) override { log.push_back("slider " + std::to_string(variable)); }
    void UndoStep(int16_t) override {}
    void MarkModified() override { ++modified; }
    // Codes shown to the user are kept; an empty list means that the module reported nothing.
    void ShowCode(int16_t code) override { codes.push_back(code); }
    void UpdateMenu(int) override { ++menus; }
    int Decimals() const override { return 4; }
    TDialogTable& Dialogs() override { return dialogs; }
    TWindow* DialogParent() override { return nullptr; }

    TEngineRig rig{5};
    TMacroPointList traced = EmptyMacroPointList();
    bool onScreen = true, running = false;
    int frames = 0, stopAtFrame = 1 << 30, closeAtFrame = -1;
    int replays = 0, repaints = 0, modified = 0, menus = 0;
    std::vector<Real> values;
    std::vector<std::string> log;
    std::vector<int16_t> codes;
    TDialogTable dialogs; // after what the sliders' host reaches
};

class AnimationCommands : public ::testing::Test {
protected:
    // The hand-driven clock and the missing pacing make the number of frames depend on the host's
    // stop conditions alone, not on the speed of the machine.
    AnimationCommands() {
        anim.Animator().SetClock(clock);
        anim.Animator().SetPacing(false);
        anim.Settings().speed = 1;
    }
    // This body runs before the members are destroyed. The module, declared last, goes first, so
    // sliders left in the host's table would outlive the module that opened them.
    ~AnimationCommands() override { host.dialogs.Clear(); }

    // The clock and the host are declared before the module that uses them, so they are destroyed
    // after it. Keep this order.
    TAnimModuleClock clock;
    TAnimModuleHost host;
    TAnimationCommands anim{host};
};

TEST_F(AnimationCommands, TheLoopRunsFrameByFrameUntilSOrTheWindowCloses) {
    host.rig.evaluator.AnimVar(0) = {0, 0.5L, 1};
    host.stopAtFrame = 3;
    EXPECT_EQ(anim.Animate(0, false), TAnimEnd::Stopped);
    EXPECT_EQ(host.frames, 3);
    EXPECT_EQ(host.replays, 3);
    ASSERT_EQ(host.values.size(), 3u);
    // The first frame already shows 0.51, one step of 0.01 on from 0.5: the variable moves before
    // the frame is drawn.
    EXPECT_NEAR(static_cast<double>(host.values[0]), 0.51, 1e-15);
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin " + std::to_string(AnimTitleString), "end"}));
    EXPECT_FALSE(anim.Settings().animating);

    // The window that goes away during the loop ends it.
    host.log.clear();
    // The stop and close conditions compare against this count, so it starts over for the second
    // loop.
    host.frames = 0;
    // Puts the S out of reach, so that only the closing window can end this loop.
    host.stopAtFrame = 1 << 30;
    host.closeAtFrame = 2;
    EXPECT_EQ(anim.Animate(0, true), TAnimEnd::WindowClosed);
    EXPECT_EQ(host.frames, 2);
    // The loop is closed properly on this way out too; otherwise the host would go on reporting a
    // running animation.
    EXPECT_EQ(host.log.back(), "end");
}

TEST_F(AnimationCommands, ALoopIsRefusedOutsideTheVariablesOrWhileOneRuns) {
    // Variables run from 0 to 6, so -1 and 7 are just outside. The last two cases name valid
    // variables but find a loop running, once by the host's flag and once by the module's own.
    struct Case {
        int variable;
        bool running, animating;
    } cases[] = {{-1, false, false}, {7, false, false}, {0, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        host.running = c.running;
        anim.Settings().animating = c.animating;
        // Set before each call to show that a refusal also drops the real-time request, which
        // would otherwise carry over to the next loop.
        anim.Settings().realTime = true;
        EXPECT_EQ(anim.Animate(c.variable, false), TAnimEnd::Stopped) << c.variable;
        EXPECT_FALSE(anim.Settings().realTime) << c.variable;
        EXPECT_EQ(host.frames, 0) << c.variable;
        // The empty log shows that a refused loop is turned away before BeginAnimationLoop.
        EXPECT_TRUE(host.log.empty()) << c.variable;
    }
}

TEST_F(AnimationCommands, ScrollStepsAreCheckedAndReachTheOpenSliders) {
    // The page is n divided by m in whole numbers: 50 and 7 give 7, 2 and 2 give 1. Code 17
    // refuses n below 2, m of 0, m above n, text that is no number, and 2147483648, one more than
    // 32 signed bits hold.
    struct Case {
        const char *n, *m;
        int16_t code;
        int32_t frames, page;
    } cases[] = {
        {"100", "10", 0, 100, 10},        {"2", "1", 0, 2, 2},       {"2", "2", 0, 2, 1},
        {"1", "1", 17, 100, 10},          {"10", "11", 17, 100, 10}, {"10", "0", 17, 100, 10},
        {"2147483648", "1", 17, 100, 10}, {"abc", "1", 17, 100, 10}, {"50", "7", 0, 50, 7},
    };
    anim.ShowSlider(0);
    anim.ShowSlider(6);
    TSlideDlg* hash = anim.Slider(0);
    ASSERT_NE(hash, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.n) + " " + c.m);
        // Reset for each case, so that a refusal can be seen to leave 100 and 10 untouched.
        anim.Settings().framesPerRange = 100;
        anim.Settings().pageSize = 10;
        const int modified = host.modified;
        EXPECT_EQ(anim.SetScrollSteps(c.n, c.m), c.code);
        EXPECT_EQ(anim.Settings().framesPerRange, c.frames);
        EXPECT_EQ(anim.Settings().pageSize, c.page);
        // Only accepted steps count as a change to the document.
        EXPECT_EQ(host.modified, modified + (c.code == 0 ? 1 : 0));
        if (c.code == 0) {
            // The slider was opened before the steps changed, so the new page has to be pushed to
            // it.
            EXPECT_EQ(hash->GetScrollPage(SlideScrollId), c.page);
        }
    }
}

TEST_F(AnimationCommands, SlidersAreKeptPerVariableInTheDialogTable) {
    EXPECT_EQ(anim.Slider(0), nullptr);
    for (int v : {0, 5, 6})
        anim.ShowSlider(v);
    anim.ShowSlider(7); // no such variable
    // Four showings leave three entries, because variable 7 adds none.
    EXPECT_EQ(host.dialogs.Size(), 3u);
    EXPECT_EQ(host.dialogs.Find(TAnimationCommands::SliderKey(5)), anim.Slider(5));
    EXPECT_EQ(anim.Slider(6)->ResourceName(), SlideTimeResource);
    EXPECT_EQ(anim.Slider(5)->ResourceName(), SlideResource);
    EXPECT_NE(TAnimationCommands::SliderKey(0), TAnimationCommands::SliderKey(1));
    // A second showing keeps the slider and shows it again.
    TSlideDlg* first = anim.Slider(0);
    first->Hide();
    anim.ShowSlider(0);
    // The same pointer: a second showing must not replace a dialog that others may hold.
    EXPECT_EQ(anim.Slider(0), first);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(host.codes.empty());
}

TEST_F(AnimationCommands, LinkedVariablesAndTracedPointsFollowWhatWasTyped) {
    anim.SetLinkedVariables("# & ?");
    // One flag for each variable, by index: # is 0, & is 3 and ? is 5. The names come back in
    // index order without the spaces that were typed.
    EXPECT_EQ(anim.Settings().linked, (std::array<uint8_t, AnimVariableCount>{1, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(anim.LinkedVariableNames(), "#&?");
    anim.SetLinkedVariables("");
    EXPECT_EQ(anim.LinkedVariableNames(), "");

    // A triangle ABC: labels past the last point and unknown ones are left out.
    ASSERT_EQ(host.rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
    anim.SetTracedPoints("C A Z B");
    // The labels become point indices, A = 0, B = 1, C = 2, in the order typed. Z leaves no hole:
    // B moves up to place 2, and -1 ends the list.
    EXPECT_EQ(host.traced[0], 2);
    EXPECT_EQ(host.traced[1], 0);
    EXPECT_EQ(host.traced[2], 1);
    EXPECT_EQ(host.traced[3], -1);
    anim.SetTracedPoints("");
    // An empty text puts the end mark first, which clears the earlier list.
    EXPECT_EQ(host.traced[0], -1);
}

TEST_F(AnimationCommands, CopyingAPointMakesAStepAtItsPlace) {
    ASSERT_EQ(host.rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
    const int steps = host.rig.history.Count();
    // Read before the copy is made, since the copy takes this label.
    const int16_t freeLabel = host.rig.model.FreeLabelCode();
    EXPECT_FALSE(anim.CopyPointAt("Q"));
    // An unknown label must leave no step behind in the history.
    EXPECT_EQ(host.rig.history.Count(), steps);
    EXPECT_TRUE(anim.CopyPointAt("B"));
    ASSERT_EQ(host.rig.history.Count(), steps + 1);
    // The step names the next free label and stands where B stands.
    const TStep& copy = host.rig.history[steps];
    EXPECT_EQ(copy.type, StepTypeFreePoint);
    EXPECT_EQ(copy.refs[0], freeLabel);
    // B is point 1. The step holds its coordinates as numbers, and they are equal to the last bit
    // because nothing is computed on the way.
    EXPECT_EQ(copy.reals[0], host.rig.model.points[1].x);
    EXPECT_EQ(copy.reals[1], host.rig.model.points[1].y);
    EXPECT_EQ(copy.reals[2], 1);
    EXPECT_TRUE(host.codes.empty());
}

TEST_F(AnimationCommands, TheTableRoutesTheCommandsToTheTargetsModule) {
    // The handlers receive only a TCommandTarget. The function given to Register casts it back to
    // TTarget, which is valid only as long as the target passed in really is one.
    struct TTarget : TCommandTarget {
        TAnimationCommands* module = nullptr;
    } target;
    target.module = &anim;
    TCommandTable table;
    TAnimationCommands::Register(
        table, [](TCommandTarget& t) -> TAnimationCommands& { return *static_cast<TTarget&>(t).module; });
    for (int id : {691, 696, 697, 1169, 1170, 1133})
        EXPECT_NE(table.FindHandler(id), nullptr) << id;
    (*table.FindHandler(693))(target, 693);
    // Command 693 arrives at the module as variable 2, and opening its slider also marks the
    // document as modified.
    EXPECT_EQ(host.log, (std::vector<std::string>{"slider 2"}));
    EXPECT_EQ(host.modified, 1);
    // The parameter-changed flag is taken once.
    anim.Settings().parameterChanged = true;
    EXPECT_TRUE(anim.TakeParameterChange());
    EXPECT_FALSE(anim.TakeParameterChange());
}

} // namespace
