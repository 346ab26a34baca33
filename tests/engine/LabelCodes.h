#pragma once
// The code of a typed label ("A", "B_12", "Q'"), -1 when the text is none.

#include <cstdint>
#include <string>

#include "kernel/LabelCode.h"

namespace kv::test {

inline int16_t Code(const char* label) {
    int16_t out[4];
    std::string text = std::string(label) + "/";
    return ParseLabelCodes(text, out, 3) >= 0 ? out[0] : int16_t{-1};
}

} // namespace kv::test
