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
#include "engine/kind/KindPainters.h"

namespace kv {

struct TConstructionKind {
    // Dialog type -> the module function its "desenhar" runs; a type without a row
    // does nothing and succeeds.
    TDialogCommandTable dialogs;

    // The figure and top-layer painters.
    TKindPainters paint;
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
