#include "app/WindowKinds.h"

#include <utility>

namespace kv {

void TWindowFactory::Register(TWindowKind kind, TKindConstructor constructor) {
    constructors_[static_cast<size_t>(kind)] = std::move(constructor);
}

bool TWindowFactory::IsRegistered(TWindowKind kind) const {
    return static_cast<bool>(constructors_[static_cast<size_t>(kind)]);
}

TWindow* TWindowFactory::Build(TWindowKind kind, TWindow* parent, const std::string& title,
                               const TKindWindowSetup& setup) const {
    const TKindConstructor& constructor = constructors_[static_cast<size_t>(kind)];
    return constructor ? constructor(parent, title, setup) : nullptr;
}

void RegisterBuiltInWindowKinds(TWindowFactory& factory) {
    // No window kind is built yet: the plane, solid, spherical and special
    // windows register here as they arrive, e.g.
    //   factory.Register(TWindowKind::Plane, [](TWindow* parent, const std::string& title,
    //                                           const TKindWindowSetup& setup) { ... });
    (void)factory;
}

} // namespace kv
