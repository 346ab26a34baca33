#pragma once
// The pens of drawn items. A painter takes one TPenContext from its window at
// the start of a layer paint and makes each pen from it once per colour, width
// and style; the pens are plain values for the device context.

#include <array>
#include <cstdint>

#include "kernel/PenAttr.h"
#include "kernel/Records.h" // PaletteColorCount
#include "platform/DcTypes.h"

namespace kv {

// What of the window the pens depend on.
struct TPenContext {
    bool printing = false;
    bool colorPrinter = false;
    // Added to every width while printing.
    int16_t printThickness = 0;
    // While a metafile is recorded widths are multiplied by the high-resolution
    // factor (1, or 9 for high resolution).
    bool recordingMetafile = false;
    int16_t highResolutionFactor = 1;
    // "&Colorir": dashed and dotted items are drawn solid in one colour on the screen.
    // Multiplies the dashes and gaps of styled pens (TPen::styleScale).
    int32_t styleScale = 1;
    bool colorDashedLines = false;
    int16_t dashedLineColor = 20;
    // The window's item colour of every palette index (never the background's on
    // the screen). Indices outside the palette take PaletteColor's colour for them.
    std::array<TColorRef, PaletteColorCount> itemColors{};
};

// The device style of a line style: 1 dot, 2 dash, 3 dash-dot, 4 dash-dot-dot,
// 5 (invisible items) and -1 the null pen, anything else solid.
TPenStyle PenStyleOf(int style);
// The pen of an item.
TPen CreateItemPen(const TPenContext& context, TPenAttr attr);
TPen CreateItemPenFrom(const TPenContext& context, int16_t color, int16_t width, int16_t style);
// A pen of an explicit colour, its width widened the same way.
TPen CreatePenRGB(const TPenContext& context, TColorRef color, int16_t width,
                  TPenStyle style = TPenStyle::Solid);

} // namespace kv
