#pragma once
// TPreRGBWin: the Euclidean plane window with the brightness of the colour-mixing
// demo: the animation variable "#" on the slider "BRITE", in the slot the variable
// slider of "#" uses, so that command 691 shows the same slider again.

#include <string>

#include "plane/FigrEWin.h"

namespace kv {

inline constexpr const char* BrightnessSliderResource = "BRITE";
inline constexpr int BrightnessCaptionString = 245; // "brilho RVA"
inline constexpr int BrightnessVariable = 0;        // "#"
inline constexpr size_t BrightnessCaptionChars = 80;

class TPreRGBWin : public TFigrEWin {
public:
    TPreRGBWin(TWindow* owner, std::string title);

    // Makes the slider on first use, then shows it and makes it active. The window's
    // kind shows it for variable 0, in place of that variable's slider.
    virtual void ShowBrightnessSlider();
    // (current - minimum) / (maximum - minimum) of "#"; 0 when the range is empty.
    Real Brightness();
    // "#" takes v as it stands; the slider shows it.
    void SetBrightness(Real v);
};

} // namespace kv
