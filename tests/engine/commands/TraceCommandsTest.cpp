// The trace module on a window-free host: which traces a moved control leaves
// stale, when the cache is computed (outside painting, once at a time, never while
// another loop polls the keys) and the trace list command.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WindowPartStub.h"
#include "engine/StepMix.h"
#include "engine/commands/TraceCommands.h"
#include "engine/model/History.h"
#include "framework/CommandIds.h"
#include "view/ViewState.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// The window's side over a rig: what the module asked is counted.
class TTraceModuleHost : public kvtest::TWindowPartStub<TTraceCommandsHost> {
public:
    TTraceModuleHost() { view.SetViewByCentre(0, 0, 20); }

    TFigureModel& Figure() override { return rig.model; }
    THistory& History() override { return rig.history; }
    TStepSite& StepSite() override { return rig; }
    TExprEngine& Expr() override { return rig.evaluator; }
    TTraceSet& Traces() override { return traces; }
    const TWorldView& View() const override { return view; }
    void RebuildFigure() override { rig.Replay(); }
    TPen TracePen(uint8_t colour, int16_t width) override {
        return TPen{TPenStyle::Solid, width, Rgb(colour, 0, 0)};
    }
    void DrawShapes(TDeviceContext&) override {}
    void DrawPointsAndLabels(TDeviceContext&) override {}
    bool AnimationRunning() const override { return animation; }
    bool KeysPolledElsewhere() const override { return otherLoop; }
    int PollKey() override {
        if (onPoll) onPoll();
        return 0;
    }
    void BeginTraceDrawing() override {}
    void EndTraceDrawing() override {}
    void RedrawLayer(int layer) override {
        EXPECT_EQ(layer, TCommandHost::BackgroundLayer);
        ++repaints;
    }
    bool OnScreen() const override { return onScreen; }
    bool UpdateScheduled() const override { return timer >= 0; }
    void ScheduleUpdate(int milliseconds) override { timer = milliseconds; }
    void CancelUpdate() override { timer = -1; }
    void RunTraceDialog(TTraceDialogHost& host) override {
        ++dialogs;
        if (onDialog) onDialog(host);
    }
    int16_t ColorSlot(int) const override { return 0; }
    void SetColorSlot(int, int16_t) override {}
    void EditColorSlot(int) override {}
    void HideColorWindow() override {}
    void ShowCode(int16_t) override {}
    void MarkModified() override {}
    void ClearMarks() override {}

    TEngineRig rig{7};
    TTraceSet traces;
    TWorldView view;
    bool animation = false, otherLoop = false, onScreen = true;
    int repaints = 0, dialogs = 0;
    int timer = -1; // the scheduled delay, -1 for none
    std::function<void()> onPoll;
    std::function<void(TTraceDialogHost&)> onDialog;
};

// A 3-4-5 triangle, the circle about A through B with D on it (parameter 0.1), the
// segment AB with F on it at #: a trace of F run by #, one run by D.
class TraceCommands : public ::testing::Test {
protected:
    TraceCommands() {
        TEngineRig& rig = host.rig;
        EXPECT_EQ(rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
        EXPECT_EQ(rig.Command(TStep(91, {0, 1, -1, 0, 0, 0})), 0);
        rig.model.defs[rig.model.LastPoint() + 1].parameter = 0.1L;
        EXPECT_EQ(rig.Command(TStep(202, {0, 1, rig.model.LastCircle()})), 0);
        d = rig.model.LastPoint();
        EXPECT_EQ(rig.Command(TStep(111, {0, 1, 0, 0, 0})), 0);
        rig.evaluator.AnimVar(0).value = 0.25L;
        EXPECT_EQ(rig.Command(TextStep(101, {0, 1, rig.model.LastSegment()}, "#")), 0);
        f = rig.model.LastPoint();
        rig.Replay();
    }
    TTrace ByHash() const { return TTrace(TraceKindPath, true, 0, f, 0, 1, 10, 4, 0); }
    TTrace ByD() const { return TTrace(TraceKindPath, false, d, f, 0, 1, 10, 4, 0); }

    TTraceModuleHost host;
    TTraceCommands traces{host};
    int16_t d = -1, f = -1;
};

TEST_F(TraceCommands, AMovedControlLeavesStaleOnlyTheTracesItDoesNotRun) {
    struct Case {
        const char* what;
        std::function<void(TTraceModuleHost&, int16_t)> change;
        int recomputed; // traces computed again
    };
    const Case cases[] = {
        {"nothing", [](TTraceModuleHost&, int16_t) {}, 0},
        {"# moved", [](TTraceModuleHost& h, int16_t) { h.rig.evaluator.AnimVar(0).value = 0.75L; }, 1},
        {"D moved", [](TTraceModuleHost& h, int16_t p) { h.rig.model.defs[p].parameter = 0.3L; }, 1},
        {"both moved",
         [](TTraceModuleHost& h, int16_t p) {
             h.rig.evaluator.AnimVar(0).value = 0.5L;
             h.rig.model.defs[p].parameter = 0.6L;
         },
         2},
        {"a variable no trace runs",
         [](TTraceModuleHost& h, int16_t) { h.rig.evaluator.AnimVar(3).value = 9; }, 2},
        {"a step more",
         [](TTraceModuleHost& h, int16_t) {
             EXPECT_EQ(h.rig.Command(TStep(111, {0, 2, 0, 0, 0})), 0);
         },
         2},
    };
    EXPECT_FALSE(traces.Stale());
    host.traces.Append(ByHash());
    host.traces.Append(ByD());
    ASSERT_TRUE(traces.Stale());
    long before = host.traces.Rebuilds();
    EXPECT_FALSE(traces.Update());
    // Both traces run the same number of steps.
    const long perTrace = (host.traces.Rebuilds() - before) / 2;
    ASSERT_GT(perTrace, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(host, d);
        EXPECT_EQ(traces.Stale(), c.recomputed > 0);
        before = host.traces.Rebuilds();
        const int repaints = host.repaints;
        traces.Update();
        EXPECT_EQ(host.traces.Rebuilds() - before, c.recomputed * perTrace);
        EXPECT_EQ(host.repaints, repaints + (c.recomputed > 0 ? 1 : 0));
        EXPECT_FALSE(traces.Stale());
    }
}

TEST_F(TraceCommands, TheCacheIsComputedAfterTheEventAndOneRoundAtATime) {
    host.traces.Append(ByHash());
    // Off the screen nothing is scheduled; on it, one zero timer.
    host.onScreen = false;
    traces.Changed(TTraceChange::Figure);
    EXPECT_EQ(host.timer, -1);
    host.onScreen = true;
    traces.Changed(TTraceChange::Figure);
    EXPECT_EQ(host.timer, 0);
    host.timer = 7;
    traces.ScheduleUpdate();
    EXPECT_EQ(host.timer, 7);

    // While another loop polls the keys the timer waits and nothing is computed.
    for (bool* busy : {&host.otherLoop, &host.animation}) {
        *busy = true;
        traces.UpdateTimerFired();
        EXPECT_EQ(host.timer, TTraceCommands::RetryMilliseconds);
        EXPECT_TRUE(traces.Stale());
        *busy = false;
    }
    // A paint or timer inside the computation's key poll starts no second round.
    int nested = 0;
    host.onPoll = [&] {
        if (nested++ == 0) {
            EXPECT_FALSE(traces.Update());
            traces.UpdateTimerFired();
            EXPECT_EQ(host.timer, TTraceCommands::RetryMilliseconds);
        }
    };
    const long before = host.traces.Rebuilds();
    host.timer = 0;
    traces.UpdateTimerFired();
    EXPECT_GT(nested, 0);
    EXPECT_EQ(host.timer, TTraceCommands::RetryMilliseconds); // set again by the nested fire
    EXPECT_FALSE(traces.Stale());
    const long once = host.traces.Rebuilds() - before;
    // Computing again changes nothing: nothing is stale.
    traces.UpdateTimerFired();
    EXPECT_EQ(host.timer, -1);
    EXPECT_EQ(host.traces.Rebuilds() - before, once);
}

TEST_F(TraceCommands, TheTraceListRunsOnTheModuleAndComputesANewTrace) {
    // The command reaches the module of the window the table serves.
    struct TTarget : TCommandTarget {
        TTraceCommands* module = nullptr;
    } target;
    target.module = &traces;
    TCommandTable table;
    TTraceCommands::Register(
        table, [](TCommandTarget& t) -> TTraceCommands& { return *static_cast<TTarget&>(t).module; });
    const TCommandTable::THandler* handler = table.FindHandler(CmTracesId);
    ASSERT_NE(handler, nullptr);

    host.onDialog = [&](TTraceDialogHost& dialog) {
        EXPECT_EQ(&dialog, &traces.DialogHost());
        EXPECT_EQ(&dialog.Traces(), &host.traces);
        dialog.AddTraceToView(ByD());
    };
    (*handler)(target, CmTracesId);
    EXPECT_EQ(host.dialogs, 1);
    ASSERT_EQ(host.traces.Count(), 1);
    EXPECT_GT(host.traces.Rebuilds(), 0);
    EXPECT_EQ(host.repaints, 1);
    // The new trace is computed and what it moved is the basis again.
    EXPECT_FALSE(traces.Stale());

    // A trace that went away: the base layer follows at once.
    host.onDialog = [&](TTraceDialogHost& dialog) {
        dialog.Traces().Remove(0);
        dialog.TracesChanged();
    };
    traces.CmTraces();
    EXPECT_EQ(host.repaints, 2);
    EXPECT_TRUE(host.traces.Empty());
}

TEST_F(TraceCommands, RetraceComputesEveryTraceAgain) {
    // Nothing to draw again: nothing happens.
    traces.CmRetrace();
    EXPECT_EQ(host.repaints, 0);
    host.traces.Append(ByHash());
    host.traces.Append(ByD());
    traces.Update();
    ASSERT_FALSE(traces.Stale());
    const long before = host.traces.Rebuilds();
    const int repaints = host.repaints;
    traces.CmRetrace();
    EXPECT_GT(host.traces.Rebuilds(), before);
    EXPECT_GT(host.repaints, repaints);
    EXPECT_FALSE(traces.Stale());
    // As much as computing both the first time.
    const long again = host.traces.Rebuilds() - before;
    traces.CmRetrace();
    EXPECT_EQ(host.traces.Rebuilds() - before, 2 * again);
}

} // namespace
