#include "solidview/SolidKinds.h"

#include <new>

#include "engine/model/HandOvers.h"
#include "framework/WindowFactory.h"
#include "platform/Application.h"
#include "solidview/FigrRMWin.h"

namespace kv {

namespace {

// "não posso criar a janela"
constexpr int16_t CodeNoWindow = 3;

} // namespace

int16_t OpenSolidOnPlaneBase(const TSolidOnBase& solid, const TWindowFactory* factory) {
    auto* window = new (std::nothrow) TFigrRMWin(solid.owner, solid.title);
    if (!window) return CodeNoWindow;
    // A new figure of the plane's: the notepad kept, neither the last document nor the
    // settings file read over it.
    TKindWindowSetup setup;
    setup.hasNotepad = true;
    setup.factory = factory;
    ApplyKindSetup(*window, setup);
    // Without a parent nothing else would free the window once it is closed.
    if (!window->Parent()) SetDeleteWhenShutDown(window, true);
    window->Create();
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
