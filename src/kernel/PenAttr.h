#pragma once
#include <cstdint>

namespace kv {

struct TPenAttr {
    int16_t colour = 0, width = 0, style = 0;
};

} // namespace kv
