#include "solidview/FigrRMWin.h"

#include <utility>

#include "engine/exec/Macro.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

TFigrRMWin::TFigrRMWin(TWindow* owner, std::string title) : TFigrRWin(owner, std::move(title), false) {}

TFigrRMWin::~TFigrRMWin() = default;

void TFigrRMWin::OpenMacroWindow() {
    auto* macro = new TFigrRWin(Parent(), LoadString(StringMacro), true);
    macro->BecomeMacroWindowOf(*this);
    if (macro->Create()) macro->Show();
}

} // namespace kv
