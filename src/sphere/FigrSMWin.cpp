/*
 * Gives the spherical window its top-level kind and builds the macro window tied to it.
 */
#include "sphere/FigrSMWin.h"

#include <utility>

#include "engine/exec/Macro.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "sphere/SphereKindValue.h"

namespace kv {

TFigrSMWin::TFigrSMWin(TWindow* owner, std::string title) : TFigrSWin(owner, std::move(title)) {
    // The base constructor has already set SphereKind(), so this call must follow it.
    SetKind(SphereTopKind());
}

TFigrSMWin::~TFigrSMWin() = default;

TFigrSWin* TFigrSMWin::MakeMacroWindow() {
    auto* macro = new TFigrSWin(Parent(), LoadString(StringMacro));
    macro->BecomeMacroWindowOf(*this);
    return macro;
}

} // namespace kv
