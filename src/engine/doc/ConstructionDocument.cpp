#include "engine/doc/ConstructionDocument.h"

#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/model/History.h"

namespace kv {

TConstructionDocument::TConstructionDocument(std::unique_ptr<TDocumentModel> model, bool& modified)
    : TOpenDocument(std::move(model)), modified_(&modified) {}

TConstructionDocument::~TConstructionDocument() = default;

void TConstructionDocument::Equip(std::span<const TExecutorRow> kindRows,
                                  const TExecEnvironment& environment) {
    executors_ = std::make_unique<TExecutorTable>(EngineCommonRows(), kindRows);
    environment_ = std::make_unique<TExecEnvironment>(environment);
    replayer_.reset();
}

void TConstructionDocument::EquipFromSupply() {
    // A document without a supply is equipped by its owner before its first step.
    if (supply_) Equip(supply_->KindRows(), supply_->Environment());
}

const TExecutorTable& TConstructionDocument::Executors() {
    if (!executors_) EquipFromSupply();
    return *executors_;
}

TExecEnvironment& TConstructionDocument::Environment() {
    if (!environment_) EquipFromSupply();
    return *environment_;
}

int16_t TConstructionDocument::ExecuteStep(TStep& step, std::string* description, TListingSink* listing) {
    // A step run outside a replay changes the figure (a replay counts itself once).
    Figure().NoteChange();
    TExecContext ctx{Figure(), step, firstExecution_, Environment(), listing};
    return Executors().Execute(step.type, ctx, description);
}

TReplayer& TConstructionDocument::Replayer() {
    // The replayer holds the figure it rebuilds: made for the model the document has.
    if (!replayer_) replayer_ = std::make_unique<TReplayer>(Figure(), Executors(), Environment());
    return *replayer_;
}

int16_t TConstructionDocument::Execute(TStep& step, bool first) {
    const bool old = firstExecution_;
    if (first) firstExecution_ = true;
    const int16_t code = ExecuteStep(step, nullptr);
    firstExecution_ = old;
    return code;
}

int16_t TConstructionDocument::CommitPending() {
    if (const int16_t code = History().CommitStep()) return code;
    SetModified(true);
    return 0;
}

void TConstructionDocument::Committed(TCommitPolicy policy) {
    if (listener_) listener_->StepCommitted(policy);
}

void TConstructionDocument::ShowCode(int16_t code) {
    if (listener_) listener_->ShowCode(code);
}

TRandom* TConstructionDocument::Generator() {
    if (!environment_ && !supply_) return nullptr;
    return &Environment().random;
}

void TConstructionDocument::Rebuild() {
    if (listener_) {
        listener_->RebuildFigure();
        return;
    }
    // Without a window the figure is rebuilt here, as a window's whole replay does.
    Replayer().Replay(History().Steps());
    CountReplay();
    DropPointEntriesPastLastPoint(Model());
}

} // namespace kv
