/*
 * Moves construction steps between three places: the pending step being built, the committed list
 * and the redo stack. BeginStep fills the pending step and FinishStep or CommitStep appends a copy
 * of it to the committed list; UndoRedo then passes steps between the ends of that list and the
 * redo stack. Replay depends on order, so a step's number is kept equal to its place in the list.
 * Undo, redo and removal end by asking the host to rebuild the figure, and label changes are
 * carried into the measurement texts before that.
 */
#include "engine/model/History.h"

#include <utility>

#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"

namespace kv {

namespace {

// Copy steps remember whether labels were saved in reference 39; redo takes the
// current choice.
bool TakesSaveLabelsChoice(int16_t type) {
    return type == 90 || type == 155 || type == 387 || (type >= 145 && type <= 150);
}

// The label codes a step of type 120 or 123 exchanges in the measurement texts:
// a rename's old and new code; for a swap, what its two points carry now (the
// exchange is its own inverse). False when the step names no valid codes.
bool LabelStepCodes(const TStep& step, const TFigureModel& model, int16_t& from, int16_t& to) {
    if (step.type == StepTypeRename) {
        from = step.refs[0];
        to = step.refs[2];
    } else {
        // The codes come from the points as they stand, so this has to run before the host
        // rebuilds the figure.
        if (!model.IsPointIndex(step.refs[0]) || !model.IsPointIndex(step.refs[1])) return false;
        from = model.LabelCodeOf(step.refs[0]);
        to = model.LabelCodeOf(step.refs[1]);
    }
    // On false the caller leaves the texts alone and reports 0, so the step itself is still undone
    // or redone.
    return IsValidLabelCode(from) && IsValidLabelCode(to);
}

// Renames (forward or back) or swaps inside the measurement texts; 142 and nothing
// changed when one of them would grow too long.
int16_t RelabelMeasures(const TStep& step, TFigureModel& model, bool undo) {
    if (step.type != StepTypeRename && step.type != StepTypeSwap) return 0;
    int16_t from, to;
    if (!LabelStepCodes(step, model, from, to)) return 0;
    if (step.type == StepTypeRename) {
        // A rename from 5 to 9 is undone as a rename from 9 to 5.
        if (undo) std::swap(from, to);
        // Asked before any text is touched, so a refusal leaves them all as they were.
        if (!model.MeasuresAcceptRename(from, to)) return CodeCalculationsTooLong;
        model.RenameInMeasures(from, to);
    } else {
        if (!model.MeasuresAcceptSwap(from, to)) return CodeCalculationsTooLong;
        model.SwapInMeasures(from, to);
    }
    return 0;
}

} // namespace

bool IsTransformationStep(int16_t type) {
    switch (type) {
    case 145:
    case 146:
    case 147:
    case 148:
    case 150:
    case 443:
    case 444:
    case 445:
    case 446:
    case 447:
        return true;
    default:
        return false;
    }
}

TStep& THistory::BeginStep(int16_t type, std::initializer_list<int16_t> refs,
                           std::initializer_list<Real> reals) {
    pending_.emplace(type, refs, reals);
    return *pending_;
}

TStep& THistory::BeginStep(const TStep& step) {
    // The old pending step is destroyed before the copy, so `step` must not be a reference to it.
    pending_.emplace();
    pending_->CopyFrom(step);
    pending_->number = -1;
    return *pending_;
}

int16_t THistory::CommitStep() {
    if (!pending_) return -1;
    if (!CanCommit()) return CodeNoRoom;
    TStep& step = steps_.emplace_back();
    step.CopyFrom(*pending_);
    // The size already counts the new step: after five steps it is 6 and the number is 5.
    step.number = static_cast<int16_t>(steps_.size() - 1);
    step.next = nullptr;
    pending_.reset();
    transformationFlag = IsTransformationStep(step.type);
    modified = true;
    FreeRedoStack();
    return 0;
}

int16_t THistory::FinishStep(int16_t code) {
    if (code != 0) {
        pending_.reset();
        return code;
    }
    int16_t result = CommitStep();
    // A refused commit leaves the step pending; here nobody will retry it, so it goes.
    if (result != 0) pending_.reset();
    return result;
}

bool THistory::CanUndo(int kind) const {
    if (steps_.empty() || kind < 0) return false;
    const TStep& last = steps_.back();
    if (kind > 0 && last.type != kind) return false;
    // With a mark of 4, step 5 can be undone and step 4 cannot. The second test protects step 0
    // when the mark is -1.
    return last.number > initialMark && last.number != 0;
}

int16_t THistory::UndoRedo(int kind, TFigureModel& model, TUndoRedoHost& host) {
    if (steps_.empty() || kind < -1) return SilentRefusal;
    if (kind >= 0) {
        const TStep& last = steps_.back();
        if (!host.HistoryUnlocked()) return SilentRefusal;
        if (!CanUndo(kind)) return SilentRefusal;
        // Relabelling comes before the step moves, so code 142 leaves both lists unchanged.
        if (int16_t code = RelabelMeasures(last, model, true)) return code;
        // `last` refers into steps_, so it must be copied before pop_back destroys it.
        redo_.push_back(last);
        steps_.pop_back();
        transformationFlag = false;
    } else {
        if (redo_.empty() || !host.HistoryUnlocked()) return SilentRefusal;
        TStep& step = redo_.back();
        if (int16_t code = RelabelMeasures(step, model, false)) return code;
        if (TakesSaveLabelsChoice(step.type)) step.refs[StepRefCount - 1] = saveLabels ? -1 : 1;
        // Taken before the push: with seven steps committed the redone one gets number 7.
        step.number = static_cast<int16_t>(steps_.size());
        step.next = nullptr;
        steps_.push_back(step);
        redo_.pop_back();
    }
    modified = true;
    host.RebuildAfterUndoRedo();
    return 0;
}

int16_t THistory::RemoveStep(int index, TUndoRedoHost& host) {
    if (index < 0 || index >= Count()) return SilentRefusal;
    if (steps_[static_cast<size_t>(index)].number <= initialMark) return SilentRefusal;
    if (!host.HistoryUnlocked()) return SilentRefusal;
    // Found out before the erase, which changes Count().
    const bool wasLast = index == Count() - 1;
    steps_.erase(steps_.begin() + index);
    // Removing step 2 of 0..4 turns the old 3 and 4 into 2 and 3; earlier numbers still hold.
    for (size_t i = static_cast<size_t>(index); i < steps_.size(); ++i)
        steps_[i].number = static_cast<int16_t>(i);
    // The steps undone before were made on the history as it stood.
    FreeRedoStack();
    if (wasLast) transformationFlag = false;
    modified = true;
    host.RebuildAfterUndoRedo();
    return 0;
}

void THistory::FreeHistory() {
    steps_.clear();
    pending_.reset();
    redo_.clear();
}

void THistory::DropStepsFrom(int count) {
    // Only the tail goes, so the numbers that remain need no change.
    if (count >= 0 && count < Count()) steps_.resize(static_cast<size_t>(count));
}

int16_t THistory::AppendRead(const TStep& step) {
    if (!CanCommit()) return CodeNoRoom;
    TStep& s = steps_.emplace_back();
    s.CopyFrom(step);
    s.number = static_cast<int16_t>(steps_.size() - 1);
    return 0;
}

int16_t THistory::Assign(std::vector<TStep>&& steps) {
    // Tested before the move, so a refusal leaves both the history and the caller's vector intact.
    if (steps.size() > static_cast<size_t>(MaxHistorySteps)) return CodeNoRoom;
    steps_ = std::move(steps);
    for (size_t i = 0; i < steps_.size(); ++i) {
        steps_[i].number = static_cast<int16_t>(i);
        steps_[i].next = nullptr;
    }
    pending_.reset();
    redo_.clear();
    transformationFlag = false;
    return 0;
}

} // namespace kv
