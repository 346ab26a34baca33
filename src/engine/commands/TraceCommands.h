#pragma once
// The traces of a construction window as a command module: the trace list command,
// painting from the traces' cache and keeping that cache up to date with the
// figure. The cache is computed outside painting (a zero timer after the event
// that made it stale, or the callers that know what changed), because computing
// a trace rebuilds the figure many times and polls the keyboard.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/model/Traces.h"
#include "framework/CommandIds.h"
#include "kernel/Vec2.h"
#include "platform/CommandTable.h"

namespace kv {

// What the trace commands need of their window besides the figure, the history and
// the layers.
class TTraceCommandsHost : public TCommandHost {
public:
    // --- what the traces are computed from ---
    virtual TExprEngine& Expr() = 0;
    virtual TTraceSet& Traces() = 0;
    virtual const TWorldView& View() const = 0;
    // Replays the history for a trace (a figure of space is projected again).
    virtual void RebuildFigure() = 0;
    virtual TPen TracePen(uint8_t colour, int16_t width) = 0;
    virtual void DrawShapes(TDeviceContext& dc) = 0;
    virtual void DrawPointsAndLabels(TDeviceContext& dc) = 0;

    // --- the loops that poll the keyboard ---
    virtual bool AnimationRunning() const = 0;
    // Another loop collects the polled keys now (a slow replay, a drag).
    virtual bool KeysPolledElsewhere() const = 0;
    virtual int PollKey() = 0;
    // Around a computation that polls: the focus and "pressione S para sair" in the
    // title, then the title as it was.
    virtual void BeginTraceDrawing() = 0;
    virtual void EndTraceDrawing() = 0;

    // --- the screen ---
    virtual bool OnScreen() const = 0;
    // The zero timer that brings the cache up to date after the current event.
    virtual bool UpdateScheduled() const = 0;
    virtual void ScheduleUpdate(int milliseconds) = 0;
    virtual void CancelUpdate() = 0;

    // --- the trace list ---
    // Runs the modal list of traces over the given host.
    virtual void RunTraceDialog(TTraceDialogHost& host) = 0;
    virtual int16_t ColorSlot(int slot) const = 0;
    virtual void SetColorSlot(int slot, int16_t paletteIndex) = 0;
    virtual void EditColorSlot(int slot) = 0;
    virtual void HideColorWindow() = 0;
    // The temporary-trace marks and the graph window's marks go.
    virtual void ClearMarks() = 0;
};

class TTraceCommands {
public:
    static constexpr int CmRetraceId = 1164;
    // While another loop polls the keys the update waits this long between tries.
    static constexpr int RetryMilliseconds = 50;

    explicit TTraceCommands(TTraceCommandsHost& host);
    TTraceCommands(const TTraceCommands&) = delete;
    TTraceCommands& operator=(const TTraceCommands&) = delete;

    // Registers the module's commands in a window class's table; `of` finds the
    // module of the window the table serves.
    static void Register(TCommandTable& table, TModuleOf<TTraceCommands> of);

    // Painting draws what the cache holds; it never computes a trace.
    void DrawTraces(TDeviceContext& dc);
    // One trace straight into dc, without the cache.
    void DrawTrace(TDeviceContext& dc, int trace);
    // Brings the cache up to date (polling the keys: S stops the current and the later
    // traces), then the base layer follows. True when stopped.
    bool Update();
    // Whether the cache lags behind the figure, the list or the view.
    bool Stale();
    // The cache follows after the current event.
    void Changed(TTraceChange change);
    void ScheduleUpdate();
    // The update timer fired: the cache is brought up to date, or the timer waits for
    // another loop that polls the keys.
    void UpdateTimerFired();
    // A new document: what the traces were computed from is forgotten.
    void ForgetBasis() { basis_.taken = false; }

    // "A&nim > Traç&os ...": the trace list.
    void CmTraces();
    // "A&nim > &Retraçar": every trace is computed again from the figure as it
    // stands, whatever the cache believes, and the base layer drawn again.
    void CmRetrace();

    TTraceHost& TraceHost() { return traceHost_; }
    TTraceDialogHost& DialogHost() { return dialogHost_; }

private:
    class TComputeHost : public TTraceHost {
    public:
        explicit TComputeHost(TTraceCommandsHost& host) : host_(host) {}
        TFigureModel& Figure() override { return host_.Figure(); }
        TExprEngine& Evaluator() override { return host_.Expr(); }
        const TWorldView& View() const override { return host_.View(); }
        void RebuildFigure() override { host_.RebuildFigure(); }
        TPen TracePen(uint8_t colour, int16_t width) override { return host_.TracePen(colour, width); }
        void DrawShapes(TDeviceContext& dc) override { host_.DrawShapes(dc); }
        void DrawPointsAndLabels(TDeviceContext& dc) override { host_.DrawPointsAndLabels(dc); }
        bool AnimationRunning() const override { return host_.AnimationRunning(); }
        int PollKey() override { return host_.PollKey(); }
        void BeginTraceDrawing() override { host_.BeginTraceDrawing(); }
        void EndTraceDrawing() override { host_.EndTraceDrawing(); }

    private:
        TTraceCommandsHost& host_;
    };
    class TDialogHost : public TTraceDialogHost {
    public:
        explicit TDialogHost(TTraceCommands& module) : m_(module) {}
        TFigureModel& Figure() override { return m_.host_.Figure(); }
        TExprEngine& ExprEngine() override { return m_.host_.Expr(); }
        void ShowError(int16_t code) override { m_.host_.ShowCode(code); }
        int16_t ColorSlot(int slot) const override { return m_.host_.ColorSlot(slot); }
        void SetColorSlot(int slot, int16_t paletteIndex) override {
            m_.host_.SetColorSlot(slot, paletteIndex);
        }
        void EditColorSlot(int slot) override { m_.host_.EditColorSlot(slot); }
        void HideColorWindow() override { m_.host_.HideColorWindow(); }
        TTraceSet& Traces() override { return m_.host_.Traces(); }
        void MarkModified() override { m_.host_.MarkModified(); }
        void ClearMarks() override { m_.host_.ClearMarks(); }
        void AddTraceToView(const TTrace& trace) override;
        void TracesChanged() override;

    private:
        TTraceCommands& m_;
    };
    // What the traces were computed from: the history's and the redo list's
    // lengths, the animation variables and the points' parameters.
    struct TBasis {
        bool taken = false;
        int steps = 0, redo = 0;
        std::array<Real, 6> variables{};
        std::vector<Real> parameters;
    };
    // Compares the figure with the basis and marks the traces that depend on what
    // moved; the basis then follows the figure.
    void FollowBasis();

    TTraceCommandsHost& host_;
    TComputeHost traceHost_{host_};
    TDialogHost dialogHost_{*this};
    TBasis basis_;
    bool updating_ = false;
};

} // namespace kv
