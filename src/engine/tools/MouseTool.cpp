/*
 * Gives the mouse tools their shared way of turning a click into a history step. A step is begun
 * on the host's history, run in a transaction over its document, and kept or given back by the
 * result. For a free point the order matters: FreePointLabel or FreePointLabelOrTell checks label
 * and room first, the caller has the position waiting in the next slot, and CommitFreePoint then
 * runs the step without checking again.
 */
#include "engine/tools/MouseTool.h"

#include <utility>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"

namespace kv {

namespace {

class TRightPressTool : public TMouseTool {
public:
    TRightPressTool(std::unique_ptr<TMouseTool> inner, std::function<void(const TToolInput&)> right)
        : inner_(std::move(inner)), right_(std::move(right)) {}

    // Without an inner tool the answer is false, so the mouse is not held and the unguarded calls
    // below are not reached.
    bool Press(const TToolInput& in) override { return inner_ && inner_->Press(in); }
    void Move(const TToolInput& in) override { inner_->Move(in); }
    void Release(const TToolInput& in) override { inner_->Release(in); }
    // The inner tool's own right press is not called; right_ replaces it, and an empty right_ does
    // nothing.
    void PressRight(const TToolInput& in) override {
        if (right_) right_(in);
    }
    void Cancel() override { inner_->Cancel(); }
    void DrawOverlay(TDeviceContext& dc) override { inner_->DrawOverlay(dc); }
    TToolSubject Subject() const override { return inner_ ? inner_->Subject() : TToolSubject::None; }
    int Held() const override { return inner_ ? inner_->Held() : -1; }

private:
    // Move, Release, Cancel and DrawOverlay come only after Press held the mouse.
    std::unique_ptr<TMouseTool> inner_;
    std::function<void(const TToolInput&)> right_;
};

} // namespace

bool CommitToolStep(TMouseToolHost& host, bool firstExecution) {
    // A refused step would fail again at every replay: it is not kept.
    return host.BeginSteps().RunAndCommit(TCommitPolicy::RedrawAtOnce, firstExecution) == 0;
}

std::unique_ptr<TMouseTool> WithRightPress(std::unique_ptr<TMouseTool> inner,
                                           std::function<void(const TToolInput&)> right) {
    return std::make_unique<TRightPressTool>(std::move(inner), std::move(right));
}

int16_t FreePointLabel(TFigureModel& f, int16_t& code) {
    const int16_t label = f.FreeLabelCode();
    code = 0;
    if (label < 0) {
        code = CodeOutOfLabels;
    } else if (f.LastPoint() >= MaxPoints - 1) {
        // LastPoint() is an index counted from 0, so at MaxPoints - 1 the last slot is already
        // taken.
        code = CodeNoRoom;
    }
    return code == 0 ? label : int16_t{-1};
}

int16_t FreePointLabelOrTell(TMouseToolHost& host) {
    int16_t code = 0;
    const int16_t label = FreePointLabel(host.Figure(), code);
    if (label < 0) host.ShowCode(code);
    return label;
}

int16_t CommitFreePoint(TMouseToolHost& host, int16_t label) {
    host.History().BeginStep(StepTypeFreePoint, {label});
    // Mouse steps show at once; a refusal is shown and leaves nothing behind.
    if (host.BeginSteps().RunAndCommit(TCommitPolicy::RedrawAtOnce) != 0) return -1;
    // The step has just added its point at the end of the table, so the last index is the new
    // point's.
    return static_cast<int16_t>(host.Figure().LastPoint());
}

} // namespace kv
