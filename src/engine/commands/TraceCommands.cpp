#include "engine/commands/TraceCommands.h"

#include <array>
#include <cmath>
#include <tuple>

#include "engine/ExprEngine.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"

namespace kv {

namespace {

// Equal values, NaN counting as equal to NaN (an undefined parameter stays so).
bool SameTraceValue(Real a, Real b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

TTraceCommands::TTraceCommands(TTraceCommandsHost& host) : host_(host) {}

void TTraceCommands::Register(TCommandTable& table, TModuleOf<TTraceCommands> of) {
    TModuleCommands<TTraceCommands> m(table, of);
    m.On(CmTracesId, &TTraceCommands::CmTraces);
    m.On(CmRetraceId, &TTraceCommands::CmRetrace);
}

// --- painting from the cache --------------------------------------------------------------

void TTraceCommands::DrawTraces(TDeviceContext& dc) {
    host_.Traces().DrawTraces(dc, traceHost_);
}

void TTraceCommands::DrawTrace(TDeviceContext& dc, int trace) {
    TTraceSet& traces = host_.Traces();
    if (trace < 0 || trace >= traces.Count()) return;
    const TTrace t = traces[trace];
    kv::DrawTrace(dc, t, traceHost_);
}

// --- keeping the cache up to date ---------------------------------------------------------

void TTraceCommands::FollowBasis() {
    TBasis& b = basis_;
    const TFigureModel& f = host_.Figure();
    const THistory& history = host_.History();
    TExprEngine& expr = host_.Expr();
    // Points past the last one take no part in the figure; a new last point comes
    // with a new step.
    const int n = f.LastPoint() + 1;
    const int steps = history.Count();
    const int redo = static_cast<int>(history.RedoSteps().size());
    bool whole = !b.taken || steps != b.steps || redo != b.redo || static_cast<int>(b.parameters.size()) != n;
    // Each variable is looked up in the document once a check (the paint asks every time).
    std::array<Real, std::tuple_size_v<decltype(b.variables)>> variables;
    for (size_t v = 0; v < variables.size(); ++v)
        variables[v] = expr.AnimVar(static_cast<int>(v)).value;
    int moved = 0;
    bool movedVariable = false;
    int16_t movedControl = -1;
    if (!whole) {
        for (int v = 0; v < static_cast<int>(b.variables.size()); ++v)
            if (!SameTraceValue(variables[static_cast<size_t>(v)], b.variables[static_cast<size_t>(v)])) {
                ++moved;
                movedVariable = true;
                movedControl = static_cast<int16_t>(v);
            }
        for (int i = 0; i < n; ++i)
            if (!SameTraceValue(f.defs[i].parameter, b.parameters[static_cast<size_t>(i)])) {
                ++moved;
                movedVariable = false;
                movedControl = static_cast<int16_t>(i);
            }
    }
    // One control that moved leaves the traces it drives alone: they set it themselves.
    if (whole || moved > 1)
        host_.Traces().Invalidate(TTraceChange::Figure);
    else if (moved == 1)
        host_.Traces().ParameterChanged(movedVariable, movedControl);
    b.taken = true;
    b.steps = steps;
    b.redo = redo;
    b.variables = variables;
    b.parameters.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        b.parameters[static_cast<size_t>(i)] = f.defs[i].parameter;
}

bool TTraceCommands::Stale() {
    if (host_.Traces().Empty()) return false;
    FollowBasis();
    return host_.Traces().NeedsUpdate(host_.View());
}

bool TTraceCommands::Update() {
    // A paint or timer that runs inside the key poll must not start another round.
    if (updating_ || !Stale()) return false;
    updating_ = true;
    const bool stopped = host_.Traces().Update(traceHost_);
    updating_ = false;
    // The figure is back as it was: nothing moved for the basis.
    FollowBasis();
    host_.RedrawLayer(TCommandHost::BackgroundLayer);
    return stopped;
}

void TTraceCommands::Changed(TTraceChange change) {
    host_.Traces().Invalidate(change);
    ScheduleUpdate();
}

void TTraceCommands::ScheduleUpdate() {
    if (host_.OnScreen() && !host_.UpdateScheduled()) host_.ScheduleUpdate(0);
}

void TTraceCommands::UpdateTimerFired() {
    // Another loop is polling (an animation, a slow replay, our own update): later.
    if (host_.KeysPolledElsewhere() || host_.AnimationRunning() || updating_) {
        host_.ScheduleUpdate(RetryMilliseconds);
        return;
    }
    host_.CancelUpdate();
    Update();
}

// --- the trace list -----------------------------------------------------------------------

void TTraceCommands::CmTraces() {
    host_.RunTraceDialog(dialogHost_);
}

void TTraceCommands::CmRetrace() {
    if (host_.Traces().Empty()) return;
    host_.Traces().Invalidate(TTraceChange::Figure);
    host_.RedrawLayer(TCommandHost::BackgroundLayer);
    Update();
}

void TTraceCommands::TDialogHost::AddTraceToView(const TTrace& trace) {
    // What moved since the last computation is computed with the new trace.
    m_.FollowBasis();
    m_.updating_ = true;
    m_.host_.Traces().AddTraceToView(trace, m_.traceHost_);
    m_.updating_ = false;
    m_.FollowBasis();
    m_.host_.RedrawLayer(TCommandHost::BackgroundLayer);
}

void TTraceCommands::TDialogHost::TracesChanged() {
    m_.Update();
    m_.host_.RedrawLayer(TCommandHost::BackgroundLayer);
}

} // namespace kv
