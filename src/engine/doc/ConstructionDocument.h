#pragma once
// TConstructionDocument: the open document of a construction window as an object
// of its own. It owns the engine model everything reaches the figure and the
// history through (a read document's model is swapped in whole, and what the
// document made of the old one goes), the executor table and the environment the steps run with,
// the replayer and the document's counts. It is the site every step transaction
// commits to: a commit appends to its history and marks it modified, and the window
// hears of it once, through its listener, with the commit policy.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/EngineModel.h"
#include "framework/OpenDocument.h"

namespace kv {

// What a document tells the window that shows it.
class TDocumentListener {
public:
    virtual ~TDocumentListener() = default;
    // Once per committed transaction: what the policy asks of the view (its menu, a
    // redraw, the view fitted to the figure).
    virtual void StepCommitted(TCommitPolicy policy) = 0;
    // Steps a transaction had appended were taken back out of the history: the
    // figure is rebuilt from what stays, with the view's pictures of it.
    virtual void RebuildFigure() = 0;
    // A refusal to tell: message 400 + code.
    virtual void ShowCode(int16_t code) = 0;
};

// Where a document's executor table and environment come from: asked once, at the
// first step, when a window's kind has its overrides in place.
class TExecutorSupply {
public:
    virtual ~TExecutorSupply() = default;
    virtual std::span<const TExecutorRow> KindRows() = 0;
    virtual TExecEnvironment Environment() = 0;
};

class TConstructionDocument final : public TOpenDocument, public TStepSite {
public:
    // `model` is an engine model (of the window's kind); `modified` is the document's
    // modified mark, which the window's file state shows.
    TConstructionDocument(std::unique_ptr<TDocumentModel> model, bool& modified);
    ~TConstructionDocument() override;
    TConstructionDocument(const TConstructionDocument&) = delete;
    TConstructionDocument& operator=(const TConstructionDocument&) = delete;

    // --- the model ---
    TEngineModel& Model() { return static_cast<TEngineModel&>(TOpenDocument::Model()); }
    const TEngineModel& Model() const { return static_cast<const TEngineModel&>(TOpenDocument::Model()); }
    TFigureModel& Figure() override { return *Model().figure; }
    const TFigureModel& Figure() const { return *Model().figure; }
    THistory& History() override { return Model().history; }
    const THistory& History() const { return Model().history; }
    bool Modified() const override { return *modified_; }
    void SetModified(bool on) override { *modified_ = on; }

    void SetListener(TDocumentListener* listener) { listener_ = listener; }

    // --- the executors ---
    void SetExecutorSupply(TExecutorSupply* supply) { supply_ = supply; }
    // The table and the environment, once: the engine's rows with the kind's over them.
    void Equip(std::span<const TExecutorRow> kindRows, const TExecEnvironment& environment);
    // Both are made from the supply on first use.
    const TExecutorTable& Executors();
    TExecEnvironment& Environment();
    // Set while steps run for the first time (a command's step, not a replay).
    bool FirstExecution() const { return firstExecution_; }
    void SetFirstExecution(bool on) { firstExecution_ = on; }
    // Runs a step's executor over the figure.
    int16_t ExecuteStep(TStep& step, std::string* description, TListingSink* listing = nullptr);

    // --- replay ---
    // The replayer over the figure (made again after a read document's model came in).
    TReplayer& Replayer();
    // Whether the last slow replay was left early.
    bool SlowMotionFinished() const { return replayer_ && replayer_->SlowMotionFinished(); }
    // Bodies read and figures rebuilt whole (by a document's replay or the window's).
    struct TCounts {
        int bodyReads = 0;
        int replays = 0;
    };
    const TCounts& Counts() const { return counts_; }
    void CountBodyRead() { ++counts_.bodyReads; }
    void CountReplay() { ++counts_.replays; }

    // --- the step site ---
    // With `first` the first-execution flag is set while the step runs.
    int16_t Execute(TStep& step, bool first) override;
    // Appends the pending step to the history and marks the document modified: 0, or
    // the history's refusal with the step still pending.
    int16_t CommitPending() override;
    void Committed(TCommitPolicy policy) override;
    void ShowCode(int16_t code) override;
    void Rebuild() override;
    // The window's generator, through the environment (null before a document that
    // has no supply is equipped).
    TRandom* Generator() override;

protected:
    // The replayer held the old model's figure.
    void ModelSwapped() override { replayer_.reset(); }

private:
    void EquipFromSupply();

    bool* modified_;
    TDocumentListener* listener_ = nullptr;
    TExecutorSupply* supply_ = nullptr;
    std::unique_ptr<TExecutorTable> executors_;
    std::unique_ptr<TExecEnvironment> environment_;
    std::unique_ptr<TReplayer> replayer_;
    bool firstExecution_ = false;
    TCounts counts_;
};

} // namespace kv
