#pragma once
// What a timed drawing leaves behind: the picture with every pixel written. A
// bitmap keeps a background fill pending until its pixels are read, so a benchmark
// reads them inside the timed part and the fill is timed with the drawing.

#include <benchmark/benchmark.h>

#include "platform/Bitmap.h"

namespace kv::bench {

inline void KeepPicture(const TBitmap& picture) {
    picture.SettleFill();
    benchmark::DoNotOptimize(picture.Pixel(0, 0));
}

} // namespace kv::bench
