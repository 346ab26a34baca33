#pragma once
// A construction kind as a value: the one place where a kind plugs into the engine.
//
// Each kind's registration file builds its value once (PlaneKind() in
// plane/PlaneKinds.cpp, SolidKind() in solidview/SolidKinds.cpp, SphereKind() in
// sphere/SphereKinds.cpp; the special windows' values, copies of the plane's with rows
// of their own, in special/SpecialKinds.cpp; the launcher's windows take a copy that
// also opens their macro window, PlaneTopKind() and the like). The kind's window level
// hands it to the engine's base in its constructor (TFigrWin::SetKind), and the
// engine's levels call Kind()'s rows where a kind's answer differs. A window built on a
// lower level alone (the tests build them) gets that level's value; a test double lays
// its own rows over the value it was given.
//
// The rows, in the order below: the dialog commands (type -> module function); the
// steps (executor rows, step shapes, the window's geometry and placement hooks); the
// document's adapter and life cycle (read, taken, given back); the dialogs a kind shows
// in place of the engine's and its answers after a transformation, an undo or a fit;
// the operations answered per geometry (the regular polygon, a circle's line in the
// lists, the fill dialog's click); the mouse tools and the macro window; the painters
// (engine/kind/KindPainters.h). A row is plain data or a plain function taking the
// window it runs for, which a kind's function reaches by static_cast; a null row keeps
// the engine's own behaviour. Rows are asked once per command, drawing or document
// event, never per step or per item.
//
// A kind's window level is left choosing its menus and command modules; per-window state
// stays in the window and its modules.
//
// This file sits on the floor of the command modules, tools and painters: it may name
// everything a kind gives, and only the window levels and the registration files use it.

#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "engine/commands/DialogCommands.h"
#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/StepChecks.h"
#include "engine/kind/KindPainters.h"
#include "engine/tools/FigureTools.h"
#include "engine/tools/ToolTable.h"
#include "platform/DcTypes.h"

namespace kv {

class TKindDocument;
struct TEngineModel;

struct TConstructionKind {
    // Dialog type -> the module function its "desenhar" runs; a type without a row
    // does nothing and succeeds.
    TDialogCommandTable dialogs;

    // The steps: the kind's executor rows laid over the engine's common ones, what the
    // kind's own steps hold (for the checks of stored steps), and the window's geometry
    // and placement hooks they run with. The hooks are objects of the kind's level,
    // which reach its view and options; the engine asks for them once, when the
    // document's environment is made. Without a row the engine's own defaults serve.
    struct TStepHooks {
        TGeometryHooks& geometry;
        TPlacementHooks& placements;
    };
    std::span<const TExecutorRow> executorRows;
    std::span<const TStepShape> stepShapes;
    TStepHooks (*stepHooks)(TCommandTarget& window) = nullptr;

    // The document's life cycle: the adapter, and rows where a figure is read, taken or given back.

    // The kind's reader, writer and replay environment, made once for the window it
    // serves; none: the window reads and writes no documents of its own.
    std::unique_ptr<TKindDocument> (*makeDocument)(TCommandTarget& window) = nullptr;
    // After a body was read and checked: values the window fits to the screen.
    void (*modelBodyRead)(TEngineModel& model) = nullptr;
    // After the window-free replay of a document read: 0, or a code that refuses it
    // (a kind's own limits).
    int (*checkReplayedModel)(const TEngineModel& model) = nullptr;
    // A document was taken: before the engine shows it (the window lets go of what
    // showed the old figure, the kind's derived values follow the new one), and after
    // (the document's dialogs and picture).
    void (*beforeDocumentTaken)(TCommandTarget& window) = nullptr;
    void (*documentTaken)(TCommandTarget& window) = nullptr;
    // The window's pictures of a figure rebuilt without it (pixels, scenes), after a
    // document was taken or a slow replay ended.
    void (*projectTakenFigure)(TCommandTarget& window) = nullptr;
    // Steps a transaction ran were given back: the figure is rebuilt from the history
    // that stays; none: the whole replay.
    void (*rebuildGivenBackFigure)(TCommandTarget& window) = nullptr;

    // The dialogs a kind shows in place of the engine's, its "point needed" rule and its
    // answers after a transformation or an undo; each runs for the window it is given,
    // and a row left null leaves the engine's own behaviour.
    void (*showMirrorDialog)(TCommandTarget&) = nullptr;
    void (*editMeasurements)(TCommandTarget&) = nullptr;
    void (*enterSegments)(TCommandTarget&) = nullptr;
    void (*showLineIntersectionDialog)(TCommandTarget&) = nullptr;
    void (*refreshObjectDialogs)(TCommandTarget&) = nullptr;
    void (*refreshLinearDialog)(TCommandTarget&) = nullptr;
    void (*showVariableSlider)(TCommandTarget&, int variable) = nullptr;
    // The code that refuses to delete the point (an object still needs it), 0 when the
    // point may go; the engine's own rule lets every point go.
    int16_t (*pointNeeded)(TCommandTarget&, int point) = nullptr;
    void (*restoreFigureView)(TCommandTarget&) = nullptr;
    void (*transformationDone)(TCommandTarget&) = nullptr;
    void (*viewAfterUndoRedo)(TCommandTarget&) = nullptr;
    // Widens (extend) or makes the view so that the figure fits; the engine's levels
    // have no view of their own to fit.
    void (*fitViewToFigure)(TCommandTarget&, bool extend) = nullptr;

    // The engine's operations whose answer is the kind's (the window it runs for given).
    // "P&olígono regular ...": the kind's own command in place of the plane's regular
    // polygon (the unit commands'); none: the plane's.
    void (*newRegularPolygon)(TCommandTarget& window) = nullptr;
    // A circle's one-line text for the lists, appended, and whether the circle is in
    // use; none: the kind lists no circles (nothing written, true).
    bool (*describeCircle)(TCommandTarget& window, int circle, std::string& out, bool firstPointOnly,
                           bool withMeasures, bool withEquation) = nullptr;
    // The fill dialog's mouse mode: the label of the point a click names goes to the
    // dialog's polygon text; none: the plane's (the point within a few pixels).
    void (*addFillPointAt)(TCommandTarget& window, TPoint pixel) = nullptr;

    // The mouse: mode -> the tool a window of the kind makes for it (the engine's text
    // and picture rows under the kind's), and how a window of the kind opens its macro
    // window ("A&brir macro"; none: the command does nothing).
    TToolTable tools{EngineToolRows()};
    void (*openMacroWindow)(TCommandTarget& window) = nullptr;

    // The figure and top-layer painters.
    TKindPainters paint;
};

// The value of a kind whose rows are all those one level lists (registerDialogs, a
// level's static RegisterDialogs), built once; registerSteps, when given, lays a
// level's step rows (its static RegisterSteps) on it.
template <auto registerDialogs, auto registerSteps = nullptr> const TConstructionKind& KindOfLevelRows() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        registerDialogs(k.dialogs);
        if constexpr (!std::is_null_pointer_v<decltype(registerSteps)>) registerSteps(k);
        return k;
    }();
    return kind;
}

} // namespace kv
