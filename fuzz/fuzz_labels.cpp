// Typed label lists and label tokens, in strings and in fixed buffers: any
// bytes must parse within the buffers into valid codes, and every code parsed
// must have its display and TeX texts.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "kernel/LabelCode.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string list = text;
    InsertSubscriptMarks(list);
    SplitLabelSublists(list);
    int16_t codes[512];
    int16_t last = ParseLabelCodes(list, codes, 512);
    FUZZ_CHECK(last >= -1 && last < 512);
    for (int k = 0; k <= last; ++k) {
        if (codes[k] == LabelListMark) continue;
        FUZZ_CHECK(IsValidLabelCode(codes[k]));
        char out[LabelTextBytes];
        FUZZ_CHECK(LabelText(codes[k], out) == 1);
        FUZZ_CHECK(std::strlen(out) > 0 && std::strlen(out) < LabelTextBytes);
        FUZZ_CHECK(!LabelTeXText(codes[k]).empty());
    }

    // The fixed-buffer forms, as the step executors call them.
    char buffer[64] = {};
    std::memcpy(buffer, text.data(), std::min(text.size(), sizeof buffer - 1));
    InsertSubscriptMarks(buffer, sizeof buffer);
    FUZZ_CHECK(std::strlen(buffer) < sizeof buffer);
    SplitLabelSublists(buffer, sizeof buffer);
    FUZZ_CHECK(std::strlen(buffer) < sizeof buffer);

    std::vector<char> token(text.begin(), text.end());
    token.push_back('\0');
    if (NormaliseLabelToken(token.data())) (void)CheckLabelSyntax(token.data());
    FUZZ_CHECK(std::strlen(token.data()) <= text.size());

    int16_t small[3];
    int16_t at = ParseLabelToken(text, small, 3);
    FUZZ_CHECK(at == LabelTokenEmpty || at == LabelTokenBadSyntax || (at >= 0 && at < 3));
    for (int k = 0; k <= at; ++k)
        FUZZ_CHECK(small[k] == LabelRangeMark || IsValidLabelCode(small[k]) || small[k] == LabelListMark);
    return 0;
}
