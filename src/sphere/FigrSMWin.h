#pragma once
// TFigrSMWin: the spherical window the launcher opens ("&Janela > Esférica"). It is
// never a macro window itself; its "A&brir macro" (its kind's row, SphereTopKind())
// opens a plain spherical window as the macro window of this one.

#include <string>

#include "sphere/FigrSWin.h"

namespace kv {

class TFigrSMWin : public TFigrSWin {
public:
    TFigrSMWin(TWindow* owner, std::string title);
    ~TFigrSMWin() override;

    // The macro window that OpenMacroWindow builds, not yet created (tests look at it
    // before it is shown): a spherical window titled "macro" that belongs to this
    // window's parent and lends its steps to this window.
    TFigrSWin* MakeMacroWindow();
};

} // namespace kv
