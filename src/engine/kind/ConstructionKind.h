#pragma once
// A construction kind as a value: where a kind plugs into the engine.
//
// Each kind's registration file builds one (PlaneKind() in plane/PlaneKinds.cpp,
// SolidKind() in solidview/SolidKinds.cpp, SphereKind() in sphere/SphereKinds.cpp; the
// special windows take the value of the kind they are built on) and its window level
// hands it to the engine's base (TFigrWin::SetKind); the engine calls the value where
// a kind's answer differs, instead of a virtual the kind's level overrides. The engine's
// levels have their own value for a window that is no kind (the common rows only).
//
// It holds the kind's dialog-command rows, laid over the engine's common ones. The
// kind's document adapter, executor rows and step shapes, tool rows, figure and
// top-layer painters and geometry hooks are still answered by the kind's level
// (KindDocument, KindExecutorRows, KindStepShapes, MakeKindTool, DrawFigureLayer,
// DrawTopLayer, GeometryHooks) and join this value one by one.
//
// This file sits on the floor of the command modules, tools and painters: it may name
// everything a kind gives, and only the window levels and the registration files use it.

#include "engine/commands/DialogCommands.h"

namespace kv {

struct TConstructionKind {
    // Dialog type -> the module function its "desenhar" runs; a type without a row
    // does nothing and succeeds.
    TDialogCommandTable dialogs;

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
};

// The value of a kind whose rows are all those one level lists (registerDialogs, a
// level's static RegisterDialogs), built once.
template <auto registerDialogs> const TConstructionKind& KindOfLevelRows() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        registerDialogs(k.dialogs);
        return k;
    }();
    return kind;
}

} // namespace kv
