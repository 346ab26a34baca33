// Metafile pictures, as pasted or embedded: a picture is refused or played;
// the converter used to check our own writer is given only what the walk passes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "QtFuzzSupport.h"
#include "platform/Bitmap.h"
#include "platform/EmfCheck.h"
#include "platform/EmfPicture.h"
#include "platform/PaintDc.h"

using namespace kv;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartOffscreenQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    // The converter (the tests' check of our writer) gets only what the walk passes.
    std::vector<uint8_t> copy;
    if (CheckEmfForConverter(bytes, &copy)) FUZZ_CHECK(copy.size() <= size);
    TEmfPicture picture(std::move(bytes));
    if (!picture.IsValid()) return 0;
    TBitmap bitmap(24, 24);
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(bitmap);
    uint16_t code = picture.Play(*dc, TRect{0, 0, 24, 24});
    FUZZ_CHECK(code == 0 || code == 11);
    return 0;
}
