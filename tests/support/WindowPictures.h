#pragma once
// Test helpers over what a window shows: a picture placed by pixels.

#include <cstdint>

#include "platform/DcTypes.h"
#include "view/Pictures.h"

namespace kvtest {

// A picture of width x height pixels with its top-left corner at the pixel, appended to
// the window's pictures.
template <class W> void AddPictureAtPixel(W& w, kv::TPoint topLeft, int width, int height) {
    kv::TPictureNode p;
    p.sequenceId = static_cast<int32_t>(w.Pictures().size());
    p.xLeft = w.PixelToWorldX(topLeft.x);
    p.yTop = w.PixelToWorldY(topLeft.y);
    p.xRight = w.PixelToWorldX(topLeft.x + width);
    p.yBottom = w.PixelToWorldY(topLeft.y + height);
    w.Pictures().push_back(p);
}

} // namespace kvtest
