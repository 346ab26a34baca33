#include "engine/exec/StepTransaction.h"

#include "engine/model/History.h"
#include "kernel/MessageCodes.h"

namespace kv {

int16_t TStepSite::CommitPending() {
    return History().CommitStep();
}

void TStepSite::Rebuild() {
    Figure().ResetObjectTables();
    for (TStep& step : History().Steps())
        Execute(step, false);
}

TStepTransaction::TStepTransaction(TStepSite& site) : site_(site) {
    const TFigureModel& f = site.Figure();
    const THistory& h = site.History();
    ends_ = f.TableEnds();
    historyCount_ = h.Count();
    historyModified_ = h.modified;
    transformation_ = h.transformationFlag;
    modified_ = site.Modified();
    style_ = f.currentStyle;
    groupCounter_ = f.GroupCounter();
    randomFigure_ = f.randomFigureFlag;
    generator_ = site.Generator();
    if (generator_) generatorState_ = *generator_;
}

TStepTransaction::~TStepTransaction() {
    if (!finished_) GiveBack();
}

int16_t TStepTransaction::Run(bool first) {
    THistory& h = site_.History();
    if (!h.HasPending()) return code_ = 0;
    ran_ = true;
    code_ = site_.Execute(h.Pending(), first);
    return code_;
}

int16_t TStepTransaction::Append() {
    if (code_ != 0) return code_;
    if (!site_.History().HasPending()) return 0;
    code_ = site_.CommitPending();
    return code_;
}

bool TStepTransaction::Commit(TCommitPolicy policy) {
    if (Finish(policy)) return true;
    // A refusal of the history: the steps the mouse makes and the quiet ones leave
    // it to their caller.
    if (refusedByHistory_ && policy != TCommitPolicy::Quiet && policy != TCommitPolicy::RedrawAtOnce)
        site_.ShowCode(code_);
    return false;
}

int16_t TStepTransaction::RunAndCommit(TCommitPolicy policy, bool first) {
    Run(first);
    if (Finish(policy)) return 0;
    // Nothing pending made nothing: no success either.
    if (code_ == 0) code_ = CodeNotFound;
    if (code_ > 0 && policy != TCommitPolicy::Quiet) site_.ShowCode(code_);
    return code_;
}

bool TStepTransaction::Finish(TCommitPolicy policy) {
    refusedByHistory_ = false;
    if (finished_) return false;
    bool accept = code_ == 0;
    if (policy == TCommitPolicy::RedrawAtOnce) accept = code_ <= 0;
    if (policy == TCommitPolicy::KeepUnlessNoRoom) accept = !IsRoomRefusal(code_);
    THistory& h = site_.History();
    if (accept && h.HasPending()) {
        if (const int16_t refused = site_.CommitPending()) {
            code_ = refused;
            refusedByHistory_ = true;
            GiveBack();
            return false;
        }
    }
    if (!accept || h.Count() <= historyCount_) {
        GiveBack();
        return false;
    }
    finished_ = true;
    site_.Figure().NoteChange();
    site_.Committed(policy);
    return true;
}

bool TStepTransaction::CommitChange(TCommitPolicy policy) {
    if (finished_) return false;
    finished_ = true;
    // The change was made in place (a drag's points): the commit is where it is told.
    site_.Figure().NoteChange();
    site_.SetModified(true);
    site_.Committed(policy);
    return true;
}

void TStepTransaction::GiveBack() {
    finished_ = true;
    THistory& h = site_.History();
    h.DropPending();
    const bool dropped = h.Count() > historyCount_;
    h.DropStepsFrom(historyCount_);
    h.modified = historyModified_;
    h.transformationFlag = transformation_;
    if (site_.Modified() != modified_) site_.SetModified(modified_);
    TFigureModel& f = site_.Figure();
    // The ends first: what a replay does not make again (the fill regions) goes
    // back only so.
    f.GiveBackTo(ends_);
    f.NoteChange();
    // A step that ran or was appended may have changed older objects: the figure is
    // made again from the steps that stay (a replay allocates nothing; a failure is
    // rare). Without steps before it there is nothing older that a step makes.
    if (dropped || (ran_ && h.Count() > 0)) site_.Rebuild();
    f.currentStyle = style_;
    f.SetGroupCounter(groupCounter_);
    f.randomFigureFlag = randomFigure_;
    if (generator_) *generator_ = generatorState_;
}

} // namespace kv
