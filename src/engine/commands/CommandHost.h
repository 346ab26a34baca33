#pragma once
// What every command module needs of its window, and the command protocol.
//
// A command module owns one topic's commands and state and reaches its window only
// through a host: the figure and the history, the step transaction, the current
// drawing style, showing a code, the parent of its modal dialogs and the view. Each
// module's host adds what that topic needs; a window kind that changes a topic
// changes its host's answer, never the module.
//
// The protocol: a command builds its pending step in the history, runs it through
// a transaction (BeginSteps) and commits it under a policy, or the transaction gives
// everything back; a list command asks for its text, hands it to an operation that
// returns the code to show (the last one of a loop; 0 when nothing is to be shown)
// and shows a positive code.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/exec/StepTransaction.h"
#include "kernel/PenAttr.h"

namespace kv {

class TFigureModel;
class THistory;
class TWindow;

// A do/undo dialog to show: its template, the dialog command its "do" runs, the
// step type its "undo" takes back, and the texts a new dialog starts with.
struct TDoUndoRequest {
    std::string resource;
    int16_t command = 0;
    int16_t undoType = 0;
    std::array<std::string, 4> texts;
};

class TCommandHost {
public:
    virtual ~TCommandHost() = default;

    // --- the model ---
    virtual TFigureModel& Figure() = 0;
    virtual THistory& History() = 0;
    // What the step transactions of the commands commit to: a window's open document
    // (engine/doc/ConstructionDocument.h), a test's rig in its place.
    virtual TStepSite& StepSite() = 0;
    // The style new lines and circles are drawn in.
    virtual TPenAttr StyleBoxPen() = 0;

    // --- the window ---
    // Message 400 + code.
    virtual void ShowCode(int16_t code) = 0;
    // The owner of the modal dialogs a command opens (none in a test).
    virtual TWindow* DialogParent() = 0;
    // The view grows to hold the whole figure.
    virtual void FitViewToFigure() = 0;
    // The painting layers, lowest first.
    static constexpr int BackgroundLayer = 0, FigureLayer = 1, TopLayer = 2;
    // The painting layer and those above it are drawn again at the next paint.
    virtual void RedrawLayer(int layer) = 0;
    // The window is painted again from its layers as they are.
    virtual void Repaint() = 0;
    // The document has unsaved changes.
    virtual void MarkModified() = 0;
    // The menu's checks and greying follow the window's state; with `redraw` the
    // menu bar is drawn again.
    virtual void UpdateMenu(int redraw) = 0;
    // The open dialogs that list circles or objects refill their lists.
    virtual void RefreshObjectDialogs() = 0;
    // Opens (first use) or shows the window's modeless do/undo dialog of the
    // request's template; a dialog already made keeps its texts.
    virtual void ShowDoUndoDialog(const TDoUndoRequest& request) = 0;

    // A transaction over the host's figure and history.
    TStepTransaction BeginSteps() { return TStepTransaction(StepSite()); }
};

// The one-line prompt (caption and prompt are string-table entries; `size` counts the
// buffer's characters; `integer` takes digits only): true with the text on ok.
bool PromptLine(TCommandHost& host, int caption, int prompt, std::string& text, int size,
                bool integer = false);

// A list command: asks for its text and runs `operation` on it; a positive code is
// shown. Cancelling does nothing.
template <class Operation>
void AskList(TCommandHost& host, int caption, int prompt, int size, Operation&& operation,
             std::string text = {}) {
    if (!PromptLine(host, caption, prompt, text, size)) return;
    if (const int16_t code = std::forward<Operation>(operation)(std::string_view(text)); code > 0)
        host.ShowCode(code);
}

} // namespace kv
