#pragma once
// Helpers shared by the drawing tests.

#include <climits>

#include "platform/Bitmap.h"
#include "platform/DcTypes.h"

namespace kv::test {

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
