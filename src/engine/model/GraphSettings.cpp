/*
 * Builds and repairs the graph window's settings. GraphLookOf gathers the borrowed values,
 * ResetGraphSettings lays them over the member defaults, and MakeGraphSettings runs that reset
 * before adding a placement.
 */
#include "engine/model/GraphSettings.h"

#include "view/AxesGrid.h"

namespace kv {

TGraphLook GraphLookOf(const TFontSlots& fonts, const TColorSlots& colors, Real zoomFactor,
                       const TPrintLayout& printLayout) {
    TGraphLook look;
    look.gridColour = colors.indices[GridColorSlot];
    look.backgroundColour = colors.indices[0];
    look.font = fonts.logFonts[0];
    look.fontPointSize = fonts.pointSizes[0];
    look.fontColour = fonts.colors[0];
    look.zoomFactor = zoomFactor;
    look.printLayout = printLayout;
    return look;
}

TWinPlacement DefaultGraphPlacement(const TScreenInfo& screen) {
    TWinPlacement p;
    int32_t half = screen.width / 2;
    p.x = half;
    p.y = screen.captionMenuHeight + 160;
    // Multiplying comes first because 3 / 4 alone is 0 in integers: a screen 1366 wide has half
    // 683 and gives 2049 / 4 = 512.
    p.width = p.height = 3 * half / 4;
    p.maximized = 0;
    return p;
}

void ResetGraphSettings(TGraphSettings* settings, const TGraphLook& look) {
    // Saved because the assignment below overwrites the whole struct, placement included.
    TWinPlacement placement = settings->placement;
    *settings = TGraphSettings();
    settings->placement = placement;
    settings->gridColour = look.gridColour;
    settings->backgroundColour = look.backgroundColour;
    settings->font = look.font;
    settings->fontPointSize = look.fontPointSize;
    settings->fontColour = look.fontColour;
    settings->zoomFactor = look.zoomFactor;
    settings->printLayout = look.printLayout;
}

TGraphSettings MakeGraphSettings(const TGraphLook& look, const TWinPlacement& placement) {
    TGraphSettings s;
    ResetGraphSettings(&s, look);
    s.placement = placement;
    return s;
}

bool FitPlottedPair(TGraphSettings* settings, size_t count) {
    auto fits = [count](int16_t v) { return v >= 0 && static_cast<size_t>(v) < count; };
    // One bad index resets both: with count 3, the pair 2 and 3 becomes 0 and 1. With fewer than
    // two texts, 0 and 1 do not fit either, so the answer is true on each call.
    if (fits(settings->horizontalChoice) && fits(settings->verticalChoice)) return false;
    settings->horizontalChoice = 0;
    settings->verticalChoice = 1;
    return true;
}

} // namespace kv
