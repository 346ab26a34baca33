#pragma once
// TRGBWin: the colour-mixing demo. A triangle R, V, A, the colour point C inside it and
// a swatch rectangle: C's barycentric weights (rgb/RgbMix.h) mix red, green and blue,
// the brightness "#" scales the mixture; the swatch shows it, each sub-triangle the
// pure colour of its opposite corner, and the values dialog its channels. C cannot be
// dragged out of the triangle, nor a corner to where the triangle would lose C.
// The window keeps no documents; its settings file is the plane's.

#include <string>

#include "special/PreRGBWin.h"
#include "special/RGBDlg.h"
#include "special/rgb/RgbMix.h"

namespace kv {

inline constexpr int CmRgbValuesId = 892;
// The figure: the corners 0..2, the colour point 3, the swatch 4..7.
inline constexpr int RgbSwatchFirst = 4;
inline constexpr Real RgbStartBrightness = static_cast<Real>(2) / 3;

class TRGBWin : public TPreRGBWin, public TRGBHost {
public:
    TRGBWin(TWindow* owner, std::string title);
    ~TRGBWin() override;

    // Once, on the empty history of a new window: the triangle, C, the labels, the
    // swatch, the three measurement texts of the weights, the view.
    void BuildFigure();
    // Shows the values dialog and makes it active; its values are not refreshed.
    void ShowRGBDialog();
    TRGBDlg* ValuesDialog() const;
    // The values dialog, while it is shown, takes the channels as they are now; each
    // change of C, the corners or "#" calls it.
    void RefreshValues();

    // C's weights now; false when the triangle is degenerate or a point is missing.
    bool Weights(TRgbWeights& out) const;
    // The channels shown: false without weights.
    bool Channels(TRgbChannels& out);
    // C moves there without a step (the typed values).
    void MoveColourPoint(TVec2 at);
    // "#" takes v; the slider and the values dialog show it.
    void SetBrightness(Real v);
    // A drag, the slider, an animation frame or an undo moved the figure.
    void ReplayHistory(std::string* listing, int replayFlag) override;

    // The values dialog's host.
    TWindow& RgbWindow() override { return *this; }
    const TFigureModel& RgbFigure() override { return Figure(); }
    bool RgbChannels(TRgbChannels& out) override { return Channels(out); }
    void ShowRgbCode(int16_t code) override { ShowCode(code); }
    void SetRgbBrightness(Real brightness) override { SetBrightness(brightness); }
    void MoveRgbColourPoint(TVec2 at) override { MoveColourPoint(at); }
    void RgbValuesApplied() override;

    bool CanClose() override { return true; }
    bool IsOutsideDomain(TVec2 point, int index) const override;
    using TPreRGBWin::IsOutsideDomain;
    // The figure layer (the row of the window's kind): the swatch and the three
    // sub-triangles in their colours, then the axes and the grid.
    void DrawMixture(TDeviceContext& dc);

protected:
    void SetupWindow() override;
    // Then the brightness slider and the values dialog, once the window is on the
    // screen: beside it and above it, the two side by side.
    void ShowWidget() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void OpenControlDialogs();
    bool controlDialogsPending_ = false;
    // Fills the polygon of the points in the colour (skipped when one is undefined).
    void FillPoints(TDeviceContext& dc, std::initializer_list<int16_t> points, TColorRef colour);
};

} // namespace kv
