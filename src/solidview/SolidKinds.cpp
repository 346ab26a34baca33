#include "solidview/SolidKinds.h"

#include "framework/WindowFactory.h"
#include "solidview/FigrRMWin.h"

namespace kv {

void RegisterSolidWindowKinds(TWindowFactory& factory) {
    factory.Register(
        TWindowKind::Solid,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TFigrRMWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
}

} // namespace kv
