#include "solidview/SolidKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "engine/model/HandOvers.h"
#include "framework/WindowFactory.h"
#include "kernel/MessageCodes.h"
#include "platform/Application.h"
#include "solidview/FigrRMWin.h"
#include "solidview/SolidKindValue.h"
#include "solidview/ViewPainters.h"

namespace kv {

const TConstructionKind& SolidKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigrQWin::RegisterDialogs(k.dialogs);
        TLinearCommands::RegisterDialogs(k.dialogs, [](TCommandTarget& t) -> TLinearCommands& {
            return static_cast<TFigrRWin&>(t).Linear();
        });
        TSpaceTransformCommands::RegisterDialogs(k.dialogs,
                                                 [](TCommandTarget& t) -> TSpaceTransformCommands& {
                                                     return static_cast<TFigrRWin&>(t).Transforms();
                                                 });
        k.paint.figureLayer = &ViewFigureLayer;
        k.paint.topLayer = &SolidTopLayer;
        k.paint.figure = &ViewFigure;
        k.paint.shapes = &ViewShapes;
        k.paint.pointVisible = &ViewPointVisible;
        return k;
    }();
    return kind;
}

int16_t OpenSolidOnPlaneBase(const TSolidOnBase& solid, const TWindowFactory* factory, TFigrRWin** made) {
    auto* window = new TFigrRMWin(solid.owner, solid.title);
    if (made) *made = window;
    // A new figure of the plane's: the notepad kept, neither the last document nor the
    // settings file read over it.
    TKindWindowSetup setup;
    setup.hasNotepad = true;
    setup.factory = factory;
    ApplyKindSetup(*window, setup);
    if (!window->Create()) {
        delete window;
        if (made) *made = nullptr;
        return CodeLowMemory;
    }
    // A document window has no parent: nothing else frees it once it is closed.
    SetDeleteWhenShutDown(window, true);
    window->Show();
    return window->BuildSolidOnPlaneBase(solid.prism ? 1 : 0, static_cast<int>(solid.base.size()),
                                         solid.base.data(), solid.points, solid.attrs, solid.apexOffset);
}

void RegisterSolidWindowKinds(TWindowFactory& factory) {
    factory.Register(
        TWindowKind::Solid,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TFigrRMWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
    const TWindowFactory* self = &factory;
    factory.RegisterHandOver<TSolidOnBase>(
        TWindowKind::Solid, [self](const TSolidOnBase& solid) { return OpenSolidOnPlaneBase(solid, self); });
}

} // namespace kv
