#pragma once
// The construction history: the committed steps in the order they were made (the
// figure is what replaying them builds), the step a command is building, and the
// steps that undo took off, most recently undone last.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "kernel/MessageCodes.h"
#include "kernel/Records.h"

namespace kv {

class TFigureModel;

// Step numbers are 16-bit: 0 .. MaxHistorySteps - 1.
inline constexpr int MaxHistorySteps = 32767;
// UndoRedo's answer when it refuses without a message.
inline constexpr int16_t SilentRefusal = -1;

// What undo and redo need from the window.
class TUndoRedoHost {
public:
    virtual ~TUndoRedoHost() = default;
    // False while the history features are protected and not unlocked.
    virtual bool HistoryUnlocked() { return true; }
    // Replays the history into the tables and refreshes what shows them.
    virtual void RebuildAfterUndoRedo() = 0;
};

// The transformation steps that enable "Repetir último".
bool IsTransformationStep(int16_t type);

class THistory {
public:
    // --- committed steps ---
    int Count() const { return static_cast<int>(steps_.size()); }
    bool Empty() const { return steps_.empty(); }
    std::span<TStep> Steps() { return steps_; }
    std::span<const TStep> Steps() const { return steps_; }
    TStep& operator[](int i) { return steps_[static_cast<size_t>(i)]; }
    const TStep& operator[](int i) const { return steps_[static_cast<size_t>(i)]; }
    TStep* Last() { return steps_.empty() ? nullptr : &steps_.back(); }
    // Whether one more step can be committed.
    bool CanCommit() const { return Count() < MaxHistorySteps; }

    // --- the pending step ---
    bool HasPending() const { return pending_.has_value(); }
    TStep& Pending() { return *pending_; }
    // Starts a new pending step (dropping one that was not finished).
    TStep& BeginStep(int16_t type, std::initializer_list<int16_t> refs = {},
                     std::initializer_list<Real> reals = {});
    TStep& BeginStep(const TStep& step);
    void DropPending() { pending_.reset(); }

    // Appends the pending step: number = last + 1 (0 for the first), link null;
    // the transformation flag follows its type; the document becomes modified and
    // the redo list is emptied. 0, or 4 when the history already holds
    // MaxHistorySteps steps (the step stays pending), or -1 without a pending step.
    int16_t CommitStep();
    // code != 0: drops the pending step and returns the code. 0: commits it and
    // returns what CommitStep returned (a refused commit also drops the step).
    int16_t FinishStep(int16_t code);

    // kind 0 undoes the last step, -1 redoes the most recently undone one, a
    // positive kind undoes the last step only when it has that type. Renames and
    // swaps of labels are undone and redone in the measurement texts as well.
    // 0 when done; SilentRefusal; or 142 (nothing changed) when a measurement text
    // would pass 60 characters.
    int16_t UndoRedo(int kind, TFigureModel& model, TUndoRedoHost& host);
    // Whether UndoRedo(kind) with kind >= 0 would take a step back, the protection
    // aside: the last step exists, has that type (kind 0: any) and is neither the
    // first step nor one before the initial mark.
    bool CanUndo(int kind) const;

    // Takes committed step `index` out of the history (a restoring action of a dialog:
    // the step that deleted an object or changed an attribute goes as if never made).
    // The later steps are numbered again from their places, so that the numbers, the
    // count a document stores and the initial-history mark agree; the redo list is
    // emptied and the figure rebuilt. SilentRefusal, with nothing changed, for an index
    // outside the history, a step at or before the initial-history mark, or history
    // features that are protected and stay locked.
    int16_t RemoveStep(int index, TUndoRedoHost& host);

    void FreeRedoStack() { redo_.clear(); }
    // Every step, the pending one and the redo list.
    void FreeHistory();
    // Drops the committed steps from position `count` on (a failed multi-step change
    // taking itself back); the redo list stays.
    void DropStepsFrom(int count);
    // Undone steps, the most recently undone last.
    std::span<const TStep> RedoSteps() const { return redo_; }

    // A step read from a document, appended with the next number. 0, or 4 when full.
    int16_t AppendRead(const TStep& step);
    // The steps of a document replace the history (numbered in order; the pending step
    // and the redo list go). 4 and nothing changed when there are more than
    // MaxHistorySteps.
    int16_t Assign(std::vector<TStep>&& steps);

    // --- flags ---
    bool transformationFlag = false; // the last step is a transformation
    // Steps numbered up to the mark are neither undone nor listed.
    int16_t initialMark = -1;
    // "&Transf > &Salvar legendas".
    bool saveLabels = true;
    // Set by every change; the window moves it to its document-modified state.
    bool modified = false;

private:
    std::vector<TStep> steps_;
    std::vector<TStep> redo_;
    std::optional<TStep> pending_;
};

} // namespace kv
