#include "framework/WindowFactory.h"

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

} // namespace kv
