#pragma once
// Helpers shared by the drawing tests.

#include <climits>

#include "platform/Bitmap.h"
#include "platform/DcTypes.h"
#include "platform/Font.h"

namespace kv::test {

inline constexpr TColorRef Black = Rgb(0, 0, 0), White = Rgb(255, 255, 255), Red = Rgb(255, 0, 0),
                           Blue = Rgb(0, 0, 255), Green = Rgb(0, 160, 0);

// The 12-point Courier New the text tests draw with, on a 96-dpi screen.
inline TLogFont CourierNew12() {
    TLogFont f = MakeLogFont("Courier New", 12, 96);
    f.outPrecision = 8, f.clipPrecision = 2, f.quality = 1, f.pitchAndFamily = 49;
    return f;
}

// Box (right and bottom excluded) of the pixels that differ from the background.
inline TRect InkBox(const TBitmap& b, TColorRef background = Rgb(255, 255, 255)) {
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) {
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
    return r.left == INT_MAX ? TRect{} : r;
}

inline int CountColor(const TBitmap& b, TColorRef c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.Pixel(x, y) == c;
    return n;
}

inline TScreenDescription FixedScreen() {
    TScreenDescription s;
    s.widthPixels = 1280, s.heightPixels = 1024, s.logPixelsX = 96, s.logPixelsY = 96;
    s.widthMm = 320, s.heightMm = 256, s.bitsPerPixel = 32;
    return s;
}

} // namespace kv::test
