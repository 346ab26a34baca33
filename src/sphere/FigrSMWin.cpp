#include "sphere/FigrSMWin.h"

#include <utility>

#include "engine/exec/Macro.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

TFigrSMWin::TFigrSMWin(TWindow* owner, std::string title) : TFigrSWin(owner, std::move(title)) {}

TFigrSMWin::~TFigrSMWin() = default;

TFigrSWin* TFigrSMWin::MakeMacroWindow() {
    auto* macro = new TFigrSWin(Parent(), LoadString(StringMacro));
    macro->BecomeMacroWindowOf(*this);
    return macro;
}

void TFigrSMWin::OpenMacroWindow() {
    TFigrSWin* macro = MakeMacroWindow();
    if (macro->Create()) macro->Show();
}

} // namespace kv
