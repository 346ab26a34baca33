// The slider of an animation variable against a fake window: scrolling, typed
// values and new limits, the animation buttons, the point copy, and a variable
// whose minimum equals its maximum.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/model/Animation.h"
#include "engine/model/StepTypes.h"
#include "kernel/NumberText.h"
#include "platform/Resources.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

// Drives the slider dialog with simulated user input and checks what reaches its host. The fake
// host owns the variables and settings, evaluates typed text with a real expression engine and
// logs the other requests in vectors, keeping their order. The fixture's Open builds a dialog on
// that host; a test then types, clicks or scrolls and compares variables, controls and logs.
// Opening already logs calls, so tests that compare the exact log empty it afterwards. The last
// test repeats the main paths through the Qt widgets themselves.
struct TFakeSlideWindow : TSlideHost {
    std::array<TAnimVar, AnimVariableCount> vars{};
    TAnimSettings settings;
    TExprEngine engine;
    int decimals = 5;
    std::vector<std::string> calls;
    std::vector<int> graphRanges;
    std::vector<int16_t> errors;
    std::vector<std::string> copied;
    std::vector<int16_t> undone;
    int modified = 0;
    // What the dialog looked like while the animation ran.
    std::vector<std::pair<int, bool>> animations;
    bool hiddenDuringAnimation = false;
    TSlideDlg* dialog = nullptr;

    // Hands out a reference into vars, so whatever the dialog writes is visible to the test at
    // once. The index is not range checked: it has to lie in 0 .. AnimVariableCount - 1, and
    // AnimTimeVariable is used as such an index too.
    TAnimVar& AnimVar(int i) override { return vars[static_cast<size_t>(i)]; }
    TAnimSettings& AnimSettings() override { return settings; }
    int Decimals() override { return decimals; }
    // Takes the x component of the engine's vector as the number. The value is written whatever
    // the outcome, so a caller has to look at the code before using it.
    int16_t Evaluate(std::string& text, Real& value) override {
        TVec3 v;
        const int16_t code = engine.Evaluate(text, v);
        value = v.x;
        return code;
    }
    void ClearTraceMarks() override { calls.push_back("clear traces"); }
    void ClearGraphMarks() override { calls.push_back("clear graph"); }
    void ReplayHistory() override { calls.push_back("replay"); }
    void RedrawGraph() override { calls.push_back("graph"); }
    void ProjectPoints() override { calls.push_back("project"); }
    void RecordTraceMarks() override { calls.push_back("record traces"); }
    void RecordGraphMark() override { calls.push_back("record graph"); }
    void AfterParameterStep() override { calls.push_back("after step"); }
    void RepaintFigure() override { calls.push_back("repaint"); }
    void MarkModified() override { ++modified; }
    void UpdateGraphRange(int variable) override { graphRanges.push_back(variable); }
    // Stands in for a whole animation run: it leaves the variable at 0.25, a value the dialog can
    // learn only by reading the variable again afterwards. The real-time flag is logged before it
    // is cleared, and clearing it keeps one run's choice out of the next case.
    void Animate(int variable, bool bounce) override {
        animations.emplace_back(variable, bounce);
        // Sampled here because the dialog is shown again by the time the click returns. Both
        // queries must agree, and without a registered dialog the answer is false.
        hiddenDuringAnimation = dialog && dialog->IsHidden() && !dialog->IsVisible();
        if (settings.realTime) calls.push_back("real time");
        vars[static_cast<size_t>(variable)].value = 0.25L;
        settings.realTime = false;
    }
    // Logs each label it is asked for, found or not; "A" is the one label that succeeds.
    bool CopyPoint(std::string_view label) override {
        copied.emplace_back(label);
        return label == "A";
    }
    void UndoStep(int16_t stepType) override { undone.push_back(stepType); }
    void ShowError(int16_t code) override { errors.push_back(code); }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

struct SlideDialog : ::testing::Test {
    TFakeSlideWindow window;
    // The variable picks the template: the time variable has its own. The host gets its raw
    // pointer before Create runs, while ownership goes to the caller, who must keep the dialog
    // alive for as long as the host may look at it. A failed Create is reported but does not end
    // the test.
    std::unique_ptr<TSlideDlg> Open(int variable) {
        auto dlg = std::make_unique<TSlideDlg>(
            nullptr, window, variable == AnimTimeVariable ? SlideTimeResource : SlideResource, variable);
        window.dialog = dlg.get();
        EXPECT_TRUE(dlg->Create());
        return dlg;
    }
};

TEST_F(SlideDialog, OpensWithTheCurrentValue) {
    // The order is minimum, value, maximum. A value of 0.25 over [0, 1] puts the slider at 0.25 /
    // 1 * 100 = 25.
    window.vars[1] = {0, 0.25L, 1};
    window.settings.pageSize = 7;
    auto dlg = Open(1);
    EXPECT_EQ(dlg->Caption(), "valor corrente de $");
    EXPECT_EQ(dlg->GetItemText(SlideValueId), "0.25000");
    EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), 25);
    EXPECT_EQ(dlg->GetScrollPage(SlideScrollId), 7);
    EXPECT_EQ(dlg->GetItemText(SlideLabelId), "");
    // Opening alone drops the old marks, once each, before the user has moved anything.
    EXPECT_EQ(window.Count("clear traces"), 1);
    EXPECT_EQ(window.Count("clear graph"), 1);

    window.vars[AnimTimeVariable].value = 3;
    // The text follows the host's number of decimals: 3 becomes "3.00" here, where five decimals
    // gave "0.25000" above.
    window.decimals = 2;
    auto time = Open(AnimTimeVariable);
    EXPECT_EQ(time->Caption(), "corrente [tempo]");
    EXPECT_EQ(time->GetItemText(SlideValueId), "3.00");
    EXPECT_FALSE(time->IsItemVisible(SlideScrollId));
}

TEST_F(SlideDialog, ScrollingSetsTheValueAndReplays) {
    window.vars[0] = {-1, 0, 3};
    auto dlg = Open(0);
    // Position is the distance from the minimum over the width of the range: (0 - -1) / (3 - -1) *
    // 100 = 25.
    EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), 25);
    window.calls.clear();
    dlg->UserScroll(SlideScrollId, 75);
    // The way back from position to value: -1 + 75 * 4 / 100 = 2. The comparison is exact, so the
    // expected value is computed in the same long double arithmetic.
    EXPECT_EQ(window.vars[0].value, -1 + 75 * 4.0L / 100);
    EXPECT_EQ(dlg->GetItemText(SlideValueId), "2.00000");
    EXPECT_TRUE(window.settings.parameterChanged);
    EXPECT_EQ(window.modified, 1);
    // The whole sequence is compared, not just its members: old marks go before the history is
    // replayed, new ones are recorded after the points are projected, and the repaint comes last.
    const std::vector<std::string> first = {"clear traces", "clear graph", "replay",
                                            "graph",        "project",     "record traces",
                                            "record graph", "after step",  "repaint"};
    EXPECT_EQ(window.calls, first);

    // Further movements of the same scroll keep the marks; after its end they go again.
    window.calls.clear();
    dlg->UserScroll(SlideScrollId, 100);
    // Position 100 has to give the maximum exactly, -1 + 100 * 4 / 100 = 3, with no rounding left
    // over.
    EXPECT_EQ(window.vars[0].value, 3);
    EXPECT_EQ(window.Count("clear traces"), 0);
    dlg->UserEndScroll(SlideScrollId);
    dlg->UserScroll(SlideScrollId, 0);
    EXPECT_EQ(window.vars[0].value, -1);
    EXPECT_EQ(window.Count("clear traces"), 1);
}

TEST_F(SlideDialog, TypedValuesMoveLimitsAndSlider) {
    // want holds minimum, value and maximum in that order. graphRange is the argument of the one
    // UpdateGraphRange call expected: the variable's index if a limit moved, -1 if the limits
    // stayed.
    struct Case {
        const char* typed;
        TAnimVar want;
        int position;
        int graphRange;
    };
    // Each row starts from # over [0, 1] at 0.5 with N = 100.
    const Case cases[] = {
        {"5", {0, 5, 5}, 100, 0},       // a new maximum: the slider goes to its end
        {"-1", {-1, -1, 1}, 0, 0},      // a new minimum
        {"1/4", {0, 0.25L, 1}, 25, -1}, // inside: no limit changes
        {"0.5", {0, 0.5L, 1}, 50, -1},
    };
    for (const Case& c : cases) {
        // Each row needs the starting limits back, since a row may have moved them, and an empty
        // range log, since the check below expects exactly one entry.
        window.vars[0] = {0, 0.5L, 1};
        window.graphRanges.clear();
        auto dlg = Open(0);
        dlg->UserTypeText(SlideValueId, c.typed);
        dlg->UserClick(IdOk);
        EXPECT_EQ(window.vars[0].minimum, c.want.minimum) << c.typed;
        EXPECT_EQ(window.vars[0].value, c.want.value) << c.typed;
        EXPECT_EQ(window.vars[0].maximum, c.want.maximum) << c.typed;
        // The position is taken over the new limits: "5" gives (5 - 0) / (5 - 0) * 100 = 100,
        // while "-1" becomes the minimum of [-1, 1] and gives 0.
        EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), c.position) << c.typed;
        EXPECT_EQ(window.graphRanges, std::vector<int>{c.graphRange}) << c.typed;
        EXPECT_TRUE(window.settings.parameterChanged);
        // OK applies the value and leaves the dialog open for the next one.
        EXPECT_FALSE(dlg->IsHidden());
    }
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(SlideDialog, UnreadableValueChangesNothing) {
    window.vars[2] = {0, 0.5L, 1};
    auto dlg = Open(2);
    // Opening has logged its clearing of the marks; without this the check for an empty log would
    // fail.
    window.calls.clear();
    // The sum lacks its second term, so the evaluator returns an error code. The dialog shows that
    // code once and stops before it touches the variable, the settings or the figure.
    dlg->UserTypeText(SlideValueId, "2+");
    dlg->UserClick(IdOk);
    EXPECT_EQ(window.errors, std::vector<int16_t>{CodeCannotUnderstand});
    EXPECT_EQ(window.vars[2].value, 0.5L);
    EXPECT_EQ(window.modified, 0);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(window.settings.parameterChanged);
}

TEST_F(SlideDialog, TypedTimeHasNoLimits) {
    window.vars[AnimTimeVariable] = {0, 0, 1};
    auto dlg = Open(AnimTimeVariable);
    // Below the minimum of 0, this value would move the limit of any other variable. For the time
    // variable the limits stay at 0 and 1, and the range update is still called once, with -1.
    dlg->UserTypeText(SlideValueId, "-7.5");
    dlg->UserClick(IdOk);
    EXPECT_EQ(window.vars[AnimTimeVariable].value, -7.5L);
    EXPECT_EQ(window.vars[AnimTimeVariable].minimum, 0);
    EXPECT_EQ(window.vars[AnimTimeVariable].maximum, 1); // TIME's step stays
    EXPECT_EQ(window.graphRanges, std::vector<int>{-1});
}

TEST_F(SlideDialog, FixingLimits) {
    // takes tells whether the typed number is accepted as a limit; position is read for accepted
    // rows only, as a refused one must leave the slider at 50.
    struct Case {
        int button;
        const char* typed;
        bool takes;
        int position;
    };
    // A low limit must lie strictly below the maximum and a high one strictly above the minimum,
    // so 1 and 0 are refused. The current value does not count: 0.75 as low limit passes although
    // the value is 0.5, and gives {0.75, 0.75, 1}.
    const Case cases[] = {
        {SlideFixLowId, "-2", true, 0},   {SlideFixLowId, "0.75", true, 0},
        {SlideFixLowId, "1", false, 0},  // not below the maximum
        {SlideFixLowId, "3", false, 0},  // above the maximum: nothing
        {SlideFixLowId, "x(", false, 0}, // no number: silently nothing
        {SlideFixHighId, "4", true, 100}, {SlideFixHighId, "0.25", true, 100},
        {SlideFixHighId, "0", false, 0},  {SlideFixHighId, "-1", false, 0},
    };
    for (const Case& c : cases) {
        window.vars[3] = {0, 0.5L, 1};
        window.modified = 0;
        window.graphRanges.clear();
        auto dlg = Open(3);
        dlg->UserTypeText(SlideValueId, c.typed);
        dlg->UserClick(c.button);
        // Parsed for every row but used only where the limit is taken, so the unreadable "x(" does
        // not matter here.
        const Real typed = ParseReal(c.typed);
        if (c.takes) {
            EXPECT_EQ(c.button == SlideFixLowId ? window.vars[3].minimum : window.vars[3].maximum, typed)
                << c.typed;
            // The value moves onto the new limit, which is why the slider ends at 0 or at 100.
            EXPECT_EQ(window.vars[3].value, typed) << c.typed;
            EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), c.position) << c.typed;
            EXPECT_EQ(window.modified, 1);
            EXPECT_EQ(window.graphRanges, std::vector<int>{3});
        } else {
            EXPECT_EQ(window.vars[3].minimum, 0) << c.typed;
            EXPECT_EQ(window.vars[3].value, 0.5L) << c.typed;
            EXPECT_EQ(window.vars[3].maximum, 1) << c.typed;
            EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), 50) << c.typed;
            EXPECT_EQ(window.modified, 0);
            EXPECT_TRUE(window.graphRanges.empty());
        }
    }
    // Unlike OK, the limit buttons report no error for text they cannot read.
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(SlideDialog, EqualLimitsGiveTheGuardedPosition) {
    window.vars[4] = {0.5L, 0.5L, 0.5L};
    auto dlg = Open(4);
    // The range has width 0, so value minus minimum over width would be 0 / 0; the position is 0
    // instead.
    EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), 0);
    dlg->UserTypeText(SlideValueId, "0.5");
    dlg->UserClick(IdOk);
    EXPECT_EQ(window.vars[4].value, 0.5L);
    EXPECT_EQ(window.vars[4].minimum, 0.5L);
    EXPECT_EQ(window.vars[4].maximum, 0.5L);
    EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), 0);
    EXPECT_EQ(dlg->GetItemText(SlideValueId), "0.50000");
    // Typing 0.5 passes neither limit, as it equals both, so this counts as a value inside the
    // range.
    EXPECT_EQ(window.graphRanges, std::vector<int>{-1});
    // A scroll over an empty range stays on the one value.
    dlg->UserScroll(SlideScrollId, 40);
    EXPECT_EQ(window.vars[4].value, 0.5L);
}

TEST_F(SlideDialog, AnimationButtonsHideRunAndShowAgain) {
    struct Case {
        int variable;
        int button;
        bool bounce;
        bool realTime;
    };
    // For an ordinary variable the two buttons differ in the bounce argument. For the time
    // variable the wrap button also sets the real-time flag before the run.
    const Case cases[] = {
        {0, SlideBounceId, true, false},
        {5, SlideWrapId, false, false},
        {AnimTimeVariable, SlideBounceId, true, false}, // "auto": frame by frame
        {AnimTimeVariable, SlideWrapId, false, true},   // "tempo": real time
    };
    for (const Case& c : cases) {
        window.vars[static_cast<size_t>(c.variable)] = {0, 0.5L, 1};
        window.animations.clear();
        window.calls.clear();
        auto dlg = Open(c.variable);
        // Shown first, so that the checks after the click prove a return to the screen and not
        // just the state of a dialog that was never visible.
        dlg->Show();
        dlg->UserClick(c.button);
        // Has to stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(window.animations.size(), 1u);
        EXPECT_EQ(window.animations[0], std::make_pair(c.variable, c.bounce));
        EXPECT_TRUE(window.hiddenDuringAnimation) << c.variable;
        EXPECT_EQ(window.Count("real time"), c.realTime ? 1 : 0) << c.variable;
        EXPECT_FALSE(dlg->IsHidden());
        EXPECT_TRUE(dlg->IsVisible());
        // The fake run ended at 0.25, so the text and the slider must have been refreshed from the
        // variable.
        EXPECT_EQ(dlg->GetItemText(SlideValueId), "0.25000");
        if (c.variable != AnimTimeVariable) {
            EXPECT_EQ(dlg->GetScrollPos(SlideScrollId), 25);
        }
    }
}

TEST_F(SlideDialog, CopyPointUndoAndClose) {
    auto dlg = Open(0);
    dlg->UserClick(SlideCopyPointId); // no label: nothing asked
    EXPECT_TRUE(window.copied.empty());
    dlg->UserTypeText(SlideLabelId, "A");
    dlg->UserClick(SlideCopyPointId);
    // 26 letters are typed but 19 reach the host, A to S: the label is cut before the request is
    // made.
    dlg->UserTypeText(SlideLabelId, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    dlg->UserClick(SlideCopyPointId);
    EXPECT_EQ(window.copied, (std::vector<std::string>{"A", "ABCDEFGHIJKLMNOPQRS"}));
    dlg->UserClick(SlideUndoId);
    EXPECT_EQ(window.undone, std::vector<int16_t>{StepTypeFreePoint});
    // Cancel hides the dialog and does not delete it; the owner can still query it.
    dlg->UserClick(IdCancel);
    EXPECT_TRUE(dlg->IsHidden());
}

TEST_F(SlideDialog, TemplatesHoldTheirControls) {
    // Create is not called here: the controls and their visibility can be queried on a dialog that
    // has only been constructed.
    TSlideDlg one(nullptr, window, SlideResource, 0);
    for (int id : {SlideValueId, SlideScrollId, SlideFixLowId, SlideBounceId, SlideWrapId, SlideFixHighId,
                   SlideLabelId, SlideCopyPointId, SlideUndoId, int(IdCancel)})
        EXPECT_TRUE(one.HasControl(id)) << id;
    TSlideDlg time(nullptr, window, SlideTimeResource, AnimTimeVariable);
    for (int id : {SlideValueId, SlideBounceId, SlideWrapId, int(IdCancel), SlideScrollId, 271, SlideLabelId})
        EXPECT_TRUE(time.HasControl(id)) << id;
    // These three are part of the time template, as checked above, but hidden.
    for (int id : {SlideScrollId, 271, SlideLabelId})
        EXPECT_FALSE(time.IsItemVisible(id)) << id;
}

// --- the native dialog ----------------------------------------------------------------------

using kvtest::Settle;

using kvtest::Native;

using SlideDialogOnScreen = SlideDialog;

TEST_F(SlideDialogOnScreen, DragsAndTypedValues) {
    window.vars[0] = {0, 0.5L, 2};
    auto dlg = Open(0);
    dlg->Show();
    Settle(200);
    auto* bar = Native<QScrollBar>(*dlg, SlideScrollId);
    auto* value = Native<QLineEdit>(*dlg, SlideValueId);
    auto* ok = Native<QAbstractButton>(*dlg, IdOk);
    // The pointers are used directly from here on, so a missing widget must end the test.
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(value, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 25);
    EXPECT_EQ(value->text().toStdString(), "0.50000");
    // By hand: KORVANE_SHOT=/tmp/slider.png keeps a picture of the slider.
    if (const char* shot = std::getenv("KORVANE_SHOT")) dlg->Widget()->grab().save(shot);

    // Two drags: the marks go at the start of each.
    window.calls.clear();
    // Each drag presses, moves twice and releases, which gives four replays but two clearings of
    // the marks. The last position is 80 + 1 = 81, and 81 * 2 / 100 = 1.62 is the value left
    // behind.
    for (int drag = 0; drag < 2; ++drag) {
        bar->setSliderDown(true);
        bar->setSliderPosition(60 + drag);
        bar->setSliderPosition(80 + drag);
        bar->setSliderDown(false);
    }
    Settle(50);
    EXPECT_EQ(window.Count("clear traces"), 2);
    EXPECT_EQ(window.Count("replay"), 4);
    EXPECT_EQ(window.vars[0].value, 81 * 2.0L / 100);
    EXPECT_EQ(value->text().toStdString(), "1.62000");

    EXPECT_TRUE(ok->isVisible());
    // A typed value beyond the maximum moves the limit and sends the slider to its end.
    // Typed, then Enter: the default button takes it.
    value->setFocus();
    // With everything selected, the insertion replaces the old text instead of adding to it.
    value->selectAll();
    value->insert("5");
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(value, &enter);
    Settle(50);
    // 5 lies above the old maximum of 2, so the range becomes [0, 5] and the slider goes to 100.
    EXPECT_EQ(window.vars[0].maximum, 5);
    EXPECT_EQ(bar->value(), 100);
    dlg->Destroy();
}

} // namespace
} // namespace kv
