#pragma once
// Printing of the graphic window kinds: where a picture goes on the sheet. The
// printout that draws one sheet with one document or several (each document at the
// margins of its own print layout) is the window's (TOLMPrintout, OLMWin.h).

#include <cstdint>

#include "framework/DocHeader.h"
#include "kernel/Vec2.h"

namespace kv {

class TDeviceContext;

// The longest printout title.
inline constexpr size_t PrintTitleMaxChars = 31;
// The largest drawing area or offset on a sheet, device pixels (27 inches at 1200
// per inch): layouts read from documents are not trusted to stay on the paper.
inline constexpr int32_t MaxPrintAreaPixels = 32767;

// What the printout reads of the device.
struct TPrintDevice {
    int32_t ppiX = 0, ppiY = 0;       // pixels per inch
    int32_t offsetX = 0, offsetY = 0; // printable area's offset from the sheet's corner
};
TPrintDevice ReadPrintDevice(const TDeviceContext& dc);

// The drawing area on the device, in device pixels from the printable area's corner.
struct TPrintArea {
    int32_t left = 0, top = 0, width = 1, height = 1;
    friend bool operator==(const TPrintArea&, const TPrintArea&) = default;
};

// The picture `printWidth` inches wide (at least a quarter inch) at the layout's
// margins, with the screen drawing area's height-to-width ratio.
TPrintArea ComputePrintArea(const TPrintDevice& device, const TPrintLayout& layout, Real printWidth,
                            int32_t screenWidth, int32_t screenHeight);

// The share of their point size at which texts print with a picture `printWidth`
// device pixels wide at `devicePpi` that is `screenWidth` pixels wide on a screen of
// `screenPpi`: the picture's own scale against the screen's size of the points, so
// that texts keep the screen's layout on a picture printed smaller than it shows
// there; never above 1 (a larger picture keeps the point sizes), 1 without measures.
Real ComputePrintTextScale(int32_t printWidth, int32_t screenWidth, int32_t devicePpi, int32_t screenPpi);

} // namespace kv
