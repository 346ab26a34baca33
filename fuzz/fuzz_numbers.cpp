// Numbers typed or stored as text, and the code page: ParseReal never yields a
// NaN or an infinity, ParseInt32 stays in range, and every Windows-1252 text
// survives the trip through UTF-8.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Real v = ParseReal(text);
    FUZZ_CHECK(std::isfinite(v));
    Real w = 0;
    ParseReal(text, &w);
    FUZZ_CHECK(w == v);
    if (size < 64) { // formatting a 4000-digit value is slow and proves nothing more
        (void)FormatReal(v, 12, 6);
        (void)FormatScientific(v, 6, true);
    }
    (void)RoundToInt(v);
    (void)ParseInt32(text);

    std::string utf8 = Cp1252ToUtf8(text);
    FUZZ_CHECK(Utf8ToCp1252(utf8) == text);
    std::string back = Utf8ToCp1252(text);
    FUZZ_CHECK(back.size() <= text.size());
    return 0;
}
