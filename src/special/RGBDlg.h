#pragma once
// TRGBDlg ("RGB"): the modeless values dialog of the colour-mixing demo. It shows the
// mixture's three channels; typed values move the colour point and set the brightness.

#include "framework/Dialogs.h"

namespace kv {

class TRGBWin;

inline constexpr const char* RgbDialogResource = "RGB";
inline constexpr int RgbRedEditId = 211;
inline constexpr int RgbGreenEditId = 212;
inline constexpr int RgbBlueEditId = 213;
inline constexpr int RgbApplyId = 91; // "aplicar"

class TRGBDlg : public TDlg {
public:
    TRGBDlg(TRGBWin& owner, const char* resourceName = RgbDialogResource);

    // The channels of the mixture as it stands (nothing without weights).
    void ShowValues();
    // The typed values: 17 for one that is negative or no number, else the point and
    // the brightness follow.
    void ApplyValues();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // Enter applies and keeps the dialog; "fechar" hides it.
    void CmOk() override;
    void CmCancel() override;

private:
    TRGBWin& owner_;
};

} // namespace kv
