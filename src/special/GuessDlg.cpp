/*
 * Shows one check box per flag of an array the caller owns, and on every close check copies the
 * boxes back into it, refusing to close while none is ticked.
 */
#include "special/GuessDlg.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

TGuessDlg::TGuessDlg(TWindow* owner, TGuessKinds& kinds) : TDlg(owner, "GUESS"), kinds_(kinds) {}

void TGuessDlg::SetupWindow() {
    for (int i = 0; i < GuessKindCount; ++i)
        SetCheck(GuessFirstKindBoxId + i, kinds_[static_cast<size_t>(i)] != 0);
    TDlg::SetupWindow();
}

bool TGuessDlg::CanClose() {
    int ticked = 0;
    for (int i = 0; i < GuessKindCount; ++i) {
        const bool on = IsChecked(GuessFirstKindBoxId + i);
        // Stored before the count is tested, so a refused close leaves the flags at zero.
        kinds_[static_cast<size_t>(i)] = on ? 1 : 0;
        ticked += on ? 1 : 0;
    }
    if (ticked == 0) {
        MessageBox(Parent() ? Parent() : this, MessageText(CodeNeedAtLeastOne), "hmm...");
        return false;
    }
    return TDlg::CanClose();
}

} // namespace kv
