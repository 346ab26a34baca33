// A window kind's settings file. Accepted settings hold only numbers, a bounded
// document name, and write out and read back to the same bytes.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "framework/KindSettings.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader peek(data, size);
    int32_t kind = peek.I32();
    TBinaryReader r(data, size);
    TKindSettings s;
    uint16_t code = ReadKindSettings(r, kind, &s);
    FUZZ_CHECK(code == 0 || code == CodeCannotOpen);
    if (code != 0) return 0;
    for (const auto* reals : {&s.realsA, &s.realsB, &s.realsC})
        for (Real v : *reals)
            FUZZ_CHECK(std::isfinite(v));
    FUZZ_CHECK(s.documentName.size() < SettingsDocNameBytes);
    int32_t delay = 0;
    std::array<int16_t, ItemColorCount> colors{};
    TakeBaseSettings(s, &delay, &colors);

    TBinaryWriter w;
    WriteKindSettings(w, s);
    TBinaryReader back(w.Data());
    TKindSettings again;
    FUZZ_CHECK(ReadKindSettings(back, kind, &again) == 0 && back.AtEnd());
    TBinaryWriter w2;
    WriteKindSettings(w2, again);
    FUZZ_CHECK(w2.Data() == w.Data());
    return 0;
}
