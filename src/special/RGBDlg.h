#pragma once
// TRGBDlg ("RGB"): the modeless values dialog of the colour-mixing demo. It shows the
// mixture's three channels; typed values move the colour point and set the brightness.

#include <cstdint>

#include "framework/Dialogs.h"
#include "kernel/Vec2.h"
#include "special/rgb/RgbMix.h"

namespace kv {

class TFigureModel;

inline constexpr const char* RgbDialogResource = "RGB";
inline constexpr int RgbRedEditId = 211;
inline constexpr int RgbGreenEditId = 212;
inline constexpr int RgbBlueEditId = 213;
inline constexpr int RgbApplyId = 91; // "aplicar"

// What the values dialog needs of the demo's window.
class TRGBHost {
public:
    virtual ~TRGBHost() = default;
    // The window the dialog stands on.
    virtual TWindow& RgbWindow() = 0;
    virtual const TFigureModel& RgbFigure() = 0;
    // The channels shown: false without weights.
    virtual bool RgbChannels(TRgbChannels& out) = 0;
    virtual void ShowRgbCode(int16_t code) = 0;
    // Typed values set the brightness and move C without a step; then the figure is
    // drawn again.
    virtual void SetRgbBrightness(Real brightness) = 0;
    virtual void MoveRgbColourPoint(TVec2 at) = 0;
    virtual void RgbValuesApplied() = 0;
};

class TRGBDlg : public TDlg {
public:
    TRGBDlg(TRGBHost& host, const char* resourceName = RgbDialogResource);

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
    TRGBHost& host_;
};

} // namespace kv
