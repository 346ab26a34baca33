#pragma once
// One step transaction: how every command, dialog, mouse mode and macro makes
// construction steps. It records the history's length, the document's modified
// marks and the end of every table of the figure; the command builds its pending
// step, runs it through the kind's executor table and commits it under a policy.
// A transaction that is not committed gives back, when it goes out of scope,
// everything beyond what it recorded: a failing step leaves the figure, the history,
// the modified marks and the window's generator exactly as they were, whatever tables
// it touched. A step may also change older objects (hide a face, put a point on an
// old line) before it fails; no table end shows that, so once a step has run the
// figure is rebuilt from the history that stays.

#include <cstdint>

#include "engine/model/FigureModel.h"
#include "kernel/PenAttr.h"
#include "kernel/Random.h"

namespace kv {

class THistory;
struct TStep;

// How a committed step shows itself.
enum class TCommitPolicy : uint8_t {
    // Commits on code 0; the figure layer is redrawn.
    Redraw,
    // Commits on code 0 or a negative code (done, with a remark such as a line
    // extended to reach the new point); the window repaints at once. Mouse steps.
    RedrawAtOnce,
    // Commits on code 0, redraws and fits the view to the figure.
    FitView,
    // Commits whatever the executor answered, except a refusal for lack of room,
    // which would fail at every replay (deletions, random figures, repetitions).
    KeepUnlessNoRoom,
    // Commits on code 0 and leaves the showing to the caller.
    Quiet,
};

// What a transaction works on: a window's open document (TConstructionDocument in
// engine/doc) or a window-free rig in its place.
class TStepSite {
public:
    virtual ~TStepSite() = default;
    virtual TFigureModel& Figure() = 0;
    virtual THistory& History() = 0;
    // The document's own modified mark (the history keeps one of its own).
    virtual bool Modified() const = 0;
    virtual void SetModified(bool on) = 0;
    // Executes the step through the kind's executor table, without a description;
    // with `first` the first-execution flag is set while it runs.
    virtual int16_t Execute(TStep& step, bool first) = 0;
    // Appends the pending step to the history: 0, or the refusal (the step stays
    // pending). The document also sets its modified mark.
    virtual int16_t CommitPending();
    // Once per committed transaction: what the policy asks of the window (its menu,
    // a redraw, the view fitted).
    virtual void Committed(TCommitPolicy) {}
    // A commit the history refused is reported.
    virtual void ShowCode(int16_t) {}
    // Steps the transaction ran were given back: the figure is rebuilt from the
    // history that stays (they may have changed older objects). By default every
    // step runs again through Execute over tables cleared as a replay clears them.
    virtual void Rebuild();
    // The generator the steps draw from, null when the site has none: a transaction
    // that gives back puts it back as it found it, so that the next step draws what
    // it would have drawn without the failed attempt.
    virtual TRandom* Generator() { return nullptr; }
};

class TStepTransaction {
public:
    explicit TStepTransaction(TStepSite& site);
    ~TStepTransaction();
    TStepTransaction(const TStepTransaction&) = delete;
    TStepTransaction& operator=(const TStepTransaction&) = delete;

    // Runs the pending step (0 and nothing run without one); the code is kept for
    // Commit.
    int16_t Run(bool first);
    // The code of the last run, or the one a command decided on instead.
    int16_t Code() const { return code_; }
    void SetCode(int16_t code) { code_ = code; }
    // Appends the pending step after a successful run and keeps the transaction
    // open, so that a later failure of a multi-step command gives it back too.
    // 0, or the code that stopped it.
    int16_t Append();
    // Finishes: under the policy the pending step is committed and the window
    // shows it, or everything is given back. True when committed. A commit the
    // history refuses gives back too; Code() then holds the refusal, which is told
    // except under RedrawAtOnce and Quiet.
    bool Commit(TCommitPolicy policy);
    // Runs the pending step and finishes under the policy: how a command makes one
    // step. 0 when committed; otherwise what stopped it: the executor's code, the
    // history's refusal, or 2 when no step was pending. A positive code is shown
    // once, under every policy but Quiet, whose caller tells it.
    int16_t RunAndCommit(TCommitPolicy policy, bool first = true);
    // Finishes with a change the command made in place of a step (a dragged point's
    // place, which the point table keeps and the document stores): the document is
    // marked modified and the window hears of it once under the policy, as of a
    // committed step. Nothing is appended, so undo and redo go on over the same steps.
    // False when the transaction was finished already.
    bool CommitChange(TCommitPolicy policy);
    // Finishes by giving everything back now.
    void GiveBack();
    bool Finished() const { return finished_; }
    // The table ends recorded when the transaction began.
    const TFigureModel::TTableEnds& Ends() const { return ends_; }

private:
    // Commit without showing a refusal of the history.
    bool Finish(TCommitPolicy policy);

    TStepSite& site_;
    TFigureModel::TTableEnds ends_;
    int historyCount_ = 0;
    bool historyModified_ = false;
    bool transformation_ = false;
    bool modified_ = false;
    // State an executor sets before it may fail.
    TPenAttr style_;
    int16_t groupCounter_ = 0;
    bool randomFigure_ = false;
    TRandom* generator_ = nullptr;
    TRandom generatorState_;
    // Whether a step ran: it may have changed objects older than the recorded ends.
    bool ran_ = false;
    int16_t code_ = 0;
    bool refusedByHistory_ = false;
    bool finished_ = false;
};

} // namespace kv
