#include "sphere/SphereKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "framework/WindowFactory.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKindValue.h"

namespace kv {

const TConstructionKind& SphereKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigrQWin::RegisterDialogs(k.dialogs);
        // The sphere's tools replace the 3-D view level's: its points move on the sphere.
        k.tools.Lay(SphereToolRows(), [](TCommandTarget& t) -> TSphereToolHost& {
            return static_cast<TFigrSWin&>(t).SphereTools();
        });
        return k;
    }();
    return kind;
}

const TConstructionKind& SphereTopKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k = SphereKind();
        k.openMacroWindow = [](TCommandTarget& t) {
            TFigrSWin* macro = static_cast<TFigrSMWin&>(t).MakeMacroWindow();
            if (macro->Create()) macro->Show();
        };
        return k;
    }();
    return kind;
}

void RegisterSphereWindowKinds(TWindowFactory& factory) {
    factory.Register(
        TWindowKind::Sphere,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TFigrSMWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
}

} // namespace kv
