#include "framework/WindowFactory.h"

#include "framework/OLMWin.h"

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

void ApplyKindSetup(TOLMWin& window, const TKindWindowSetup& setup) {
    window.SetHasNotepad(setup.hasNotepad);
    window.SetOpenLast(setup.openLast);
    window.SetReadSettings(setup.readSettings);
    window.SetStartupDocumentName(setup.startupFile);
}

} // namespace kv
