/*
 * Registers a maker for the solid window kind that builds the 3-D view level's own window and
 * applies the caller's setup before returning it.
 */
#include "solidview/SolidViewKinds.h"

#include "framework/WindowFactory.h"
#include "solidview/FigrQWin.h"

namespace kv {

void RegisterSolidViewWindowKinds(TWindowFactory& factory) {
    factory.Register(
        TWindowKind::Solid,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TFigrQWin(parent, title, false);
            ApplyKindSetup(*window, setup);
            return window;
        });
}

} // namespace kv
