// The launcher's settings file: a placement and two options that write out and
// read back unchanged; the placement check never overflows.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "app/FigrFrame.h"
#include "framework/WinPlacement.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    TFrameSettings s;
    if (!DecodeFrameSettings(bytes, &s)) {
        FUZZ_CHECK(size < size_t(FrameSettingsBytes));
        return 0;
    }
    for (TPlacementUse use :
         {TPlacementUse::LauncherFrame, TPlacementUse::Document, TPlacementUse::SettingsFile}) {
        (void)IsPlacementAcceptable(s.placement, use, TScreenInfo{1920, 1080, 40});
        (void)IsPlacementAcceptable(s.placement, use, TScreenInfo{});
    }
    std::vector<uint8_t> written = EncodeFrameSettings(s);
    FUZZ_CHECK(written.size() == size_t(FrameSettingsBytes));
    TFrameSettings again;
    FUZZ_CHECK(DecodeFrameSettings(written, &again));
    FUZZ_CHECK(EncodeFrameSettings(again) == written);
    return 0;
}
