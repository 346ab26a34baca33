#include <cmath>

#include "engine/ExprEngine.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/win/Figr10Win.h"
#include "platform/KeyPoll.h"

namespace kv {

namespace {

constexpr int CmTracesId = 740;
// While another loop polls the keys the update waits this long between tries.
constexpr int TraceRetryMilliseconds = 50;

// Equal values, NaN counting as equal to NaN (an undefined parameter stays so).
bool SameValue(Real a, Real b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

void TFigr10Win::SetupTraceCommands(TCommandTable& table) {
    table.On(CmTracesId, &TFigr10Win::CmTraces);
}

// --- painting from the cache --------------------------------------------------------------

void TFigr10Win::DrawTraces(TDeviceContext& dc) {
    Traces().DrawTraces(dc, traceHost_);
}

void TFigr10Win::DrawTrace(TDeviceContext& dc, int trace) {
    if (trace < 0 || trace >= Traces().Count()) return;
    const TTrace t = Traces()[trace];
    kv::DrawTrace(dc, t, traceHost_);
}

// --- keeping the cache up to date ---------------------------------------------------------

void TFigr10Win::FollowTraceBasis() {
    TTraceBasis& b = traceBasis_;
    const TFigureModel& f = Figure();
    // Points past the last one take no part in the figure; a new last point comes
    // with a new step.
    const int n = f.LastPoint() + 1;
    const int steps = History().Count();
    const int redo = static_cast<int>(History().RedoSteps().size());
    bool whole = !b.taken || steps != b.steps || redo != b.redo || static_cast<int>(b.parameters.size()) != n;
    int moved = 0;
    bool movedVariable = false;
    int16_t movedControl = -1;
    if (!whole) {
        for (int v = 0; v < static_cast<int>(b.variables.size()); ++v)
            if (!SameValue(Expr().AnimVar(v).value, b.variables[static_cast<size_t>(v)])) {
                ++moved;
                movedVariable = true;
                movedControl = static_cast<int16_t>(v);
            }
        for (int i = 0; i < n; ++i)
            if (!SameValue(f.defs[i].parameter, b.parameters[static_cast<size_t>(i)])) {
                ++moved;
                movedVariable = false;
                movedControl = static_cast<int16_t>(i);
            }
    }
    // One control that moved leaves the traces it drives alone: they set it themselves.
    if (whole || moved > 1)
        Traces().Invalidate(TTraceChange::Figure);
    else if (moved == 1)
        Traces().ParameterChanged(movedVariable, movedControl);
    b.taken = true;
    b.steps = steps;
    b.redo = redo;
    for (int v = 0; v < static_cast<int>(b.variables.size()); ++v)
        b.variables[static_cast<size_t>(v)] = Expr().AnimVar(v).value;
    b.parameters.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        b.parameters[static_cast<size_t>(i)] = f.defs[i].parameter;
}

bool TFigr10Win::TracesStale() {
    if (Traces().Empty()) return false;
    FollowTraceBasis();
    return Traces().NeedsUpdate(View());
}

bool TFigr10Win::UpdateTraces() {
    // A paint or timer that runs inside the key poll must not start another round.
    if (updatingTraces_ || !TracesStale()) return false;
    updatingTraces_ = true;
    const bool stopped = Traces().Update(traceHost_);
    updatingTraces_ = false;
    // The figure is back as it was: nothing moved for the basis.
    FollowTraceBasis();
    InvalidateBuffer(LayerBackground);
    Invalidate();
    return stopped;
}

void TFigr10Win::TracesChanged(TTraceChange change) {
    Traces().Invalidate(change);
    ScheduleTraceUpdate();
}

void TFigr10Win::ScheduleTraceUpdate() {
    if (IsCreated() && !HasTimer(TraceUpdateTimer)) SetTimer(TraceUpdateTimer, 0);
}

void TFigr10Win::EvTimer(int id) {
    if (id != TraceUpdateTimer) {
        TFigr09Win::EvTimer(id);
        return;
    }
    // Another loop is polling (an animation, a slow replay, our own update): later.
    if (IsCollectingPolledKeys() || AnimationRunning() || updatingTraces_) {
        SetTimer(TraceUpdateTimer, TraceRetryMilliseconds);
        return;
    }
    KillTimer(TraceUpdateTimer);
    UpdateTraces();
}

// --- the window as the traces see it ------------------------------------------------------

void TFigr10Win::TWindowTraceHost::RebuildFigure() {
    window_.ReplayHistory(nullptr, 1);
    if (window_.Figure().IsThreeDimensional()) window_.ProjectPoints(-1);
}

TPen TFigr10Win::TWindowTraceHost::TracePen(uint8_t colour, int16_t width) {
    return TPen{TPenStyle::Solid, width, window_.DeviceColor(colour, true)};
}

void TFigr10Win::TWindowTraceHost::DrawPointsAndLabels(TDeviceContext& dc) {
    window_.DrawPointsAndLabels(dc, -1, window_.Colors().indices[PointColorSlot]);
}

void TFigr10Win::TWindowTraceHost::BeginTraceDrawing() {
    if (window_.IsCreated()) window_.SetFocus();
    title_ = window_.Caption();
    window_.SetStatusTitle(1, 0, 0); // "pressione S para sair"
}

void TFigr10Win::TWindowTraceHost::EndTraceDrawing() {
    window_.SetCaption(title_);
}

// --- the trace dialogs --------------------------------------------------------------------

int16_t TFigr10Win::TWindowTraceDialogHost::ColorSlot(int slot) const {
    if (slot < 0 || slot >= ColorSlotCount) return 0;
    return window_.Colors().indices[static_cast<size_t>(slot)];
}

void TFigr10Win::TWindowTraceDialogHost::SetColorSlot(int slot, int16_t paletteIndex) {
    if (slot < 0 || slot >= ColorSlotCount) return;
    window_.Colors().indices[static_cast<size_t>(slot)] = paletteIndex;
}

void TFigr10Win::TWindowTraceDialogHost::ClearMarks() {
    window_.ClearTraceMarks();
    window_.ClearGraphMarks();
}

void TFigr10Win::TWindowTraceDialogHost::AddTraceToView(const TTrace& trace) {
    // What moved since the last computation is computed with the new trace.
    window_.FollowTraceBasis();
    window_.updatingTraces_ = true;
    window_.Traces().AddTraceToView(trace, window_.traceHost_);
    window_.updatingTraces_ = false;
    window_.FollowTraceBasis();
    window_.InvalidateBuffer(LayerBackground);
    window_.Invalidate();
}

void TFigr10Win::TWindowTraceDialogHost::TracesChanged() {
    window_.InvalidateBuffer(LayerBackground);
    window_.UpdateTraces();
    window_.Invalidate();
}

void TFigr10Win::CmTraces() {
    TTraceDlg dlg(this, traceDialogHost_);
    dlg.Execute();
}

} // namespace kv
