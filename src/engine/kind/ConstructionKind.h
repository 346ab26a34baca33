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

#include <type_traits>

#include "engine/commands/DialogCommands.h"
#include "engine/tools/FigureTools.h"
#include "engine/tools/ToolTable.h"

namespace kv {

struct TConstructionKind {
    // Dialog type -> the module function its "desenhar" runs; a type without a row
    // does nothing and succeeds.
    TDialogCommandTable dialogs;

    // The mouse: mode -> the tool a window of the kind makes for it (the engine's text
    // and picture rows under the kind's), and how a window of the kind opens its macro
    // window ("A&brir macro"; none: the command does nothing).
    TToolTable tools{EngineToolRows()};
    void (*openMacroWindow)(TCommandTarget& window) = nullptr;
};

// The value of a kind whose rows are all those one level lists (registerDialogs, a
// level's static RegisterDialogs; registerTools, its RegisterTools, when it has tool
// rows of its own), built once.
template <auto registerDialogs, auto registerTools = nullptr> const TConstructionKind& KindOfLevelRows() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        registerDialogs(k.dialogs);
        if constexpr (!std::is_null_pointer_v<decltype(registerTools)>) registerTools(k.tools);
        return k;
    }();
    return kind;
}

} // namespace kv
