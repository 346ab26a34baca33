// Background pictures (.bmp files) and clipboard pictures (PNG): a picture that
// loads has its size and can be read at its far corner.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "QtFuzzSupport.h"
#include "platform/Bitmap.h"

using namespace kv;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartOffscreenQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    for (bool png : {false, true}) {
        TBitmap b;
        if (!(png ? b.FromPng(bytes) : b.FromBmp(bytes))) continue;
        FUZZ_CHECK(!b.IsNull() && b.Width() > 0 && b.Height() > 0);
        FUZZ_CHECK(b.Pixel(b.Width() - 1, b.Height() - 1) != InvalidColor);
    }
    return 0;
}
