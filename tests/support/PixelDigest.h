#pragma once
// A picture's digest for the layer pixel tests: FNV-1a over the pixels' colours, row
// by row. A picture of fewer than three colours shows no figure, and its digest
// proves nothing, so the test that takes it fails.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "platform/Bitmap.h"

namespace kvtest {

inline std::string LayerPixelDigest(const kv::TBitmap& b) {
    uint64_t h = 14695981039346656037ull;
    std::set<uint32_t> colours;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t c = b.Pixel(x, y);
            if (colours.size() < 3) colours.insert(c);
            for (int k = 0; k < 4; ++k)
                h = (h ^ ((c >> (8 * k)) & 0xFF)) * 1099511628211ull;
        }
    EXPECT_GE(colours.size(), 3u) << "the layer drew nothing";
    char t[17];
    std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
    return t;
}

} // namespace kvtest
