#pragma once
// TGuessDlg ("GUESS"): which kinds of transformation the guessing game's examples
// may use, one check box each; at least one must stay ticked.

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "special/guess/GuessModel.h"

namespace kv {

inline constexpr int GuessFirstKindBoxId = 270; // + kind

class TGuessDlg : public TDlg {
public:
    // The flags are read into the boxes at set-up and written back by the close check.
    TGuessDlg(TWindow* owner, TGuessKinds& kinds);

    bool CanClose() override;

protected:
    void SetupWindow() override;

private:
    TGuessKinds& kinds_;
};

} // namespace kv
