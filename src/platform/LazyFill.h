#pragma once
// A bitmap filled with one colour whose pixels are not written until something
// needs them. The layers of a window start as the background over the whole
// picture, and a layer drawn over a copy of the one below starts as that copy: when
// the layer below is the background alone, the copy is that background again, and
// neither the background nor the copy is written until the layer above draws on
// it, once.

#include <cstddef>
#include <cstdint>

#include "platform/FillPixels.h"

namespace kv {

class TLazyFill {
public:
    // The whole picture holds `pixel` from here on, nothing written.
    void Start(uint32_t pixel) {
        pixel_ = pixel;
        on_ = true;
    }
    // Forgets the fill without writing it: the picture was replaced.
    void Drop() { on_ = false; }
    // Whether the fill is pending: every pixel is Pixel(), none written.
    bool On() const { return on_; }
    uint32_t Pixel() const { return pixel_; }

    // Writes the fill into the width x height picture whose rows are `rowStep`
    // pixels apart, and ends it.
    void Settle(uint32_t* bits, int width, int height, ptrdiff_t rowStep) {
        if (!on_) return;
        on_ = false;
        if (rowStep == width) {
            FillPixels(bits, bits + rowStep * height, pixel_);
            return;
        }
        for (int y = 0; y < height; ++y)
            FillPixels(bits + y * rowStep, bits + y * rowStep + width, pixel_);
    }

private:
    bool on_ = false;
    uint32_t pixel_ = 0;
};

} // namespace kv
