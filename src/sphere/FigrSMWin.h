#pragma once
// TFigrSMWin: the spherical window the launcher opens ("&Janela > Esférica"). It is
// never a macro window itself; its "A&brir macro" opens a plain spherical window as
// the macro window of this one.

#include <string>

#include "sphere/FigrSWin.h"

namespace kv {

class TFigrSMWin : public TFigrSWin {
public:
    TFigrSMWin(TWindow* owner, std::string title);
    ~TFigrSMWin() override;

    // A spherical macro window titled "macro", shown at once; it belongs to this
    // window's parent and lends its steps to this window.
    void OpenMacroWindow() override;
    // The macro window that OpenMacroWindow builds, not yet created (tests look at it
    // before it is shown).
    TFigrSWin* MakeMacroWindow();
};

} // namespace kv
