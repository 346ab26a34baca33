#pragma once
// Line attributes of a drawn object: palette colour, width in pixels and line
// style (0 solid, 1 dot, 2 dash, 3 dash-dot, 4 dash-dot-dot, 5 invisible;
// -1 only for the invisible pen of the pen maker).

#include <cstdint>

namespace kv {

struct TPenAttr {
    int16_t colour = 0;
    int16_t width = 0;
    int16_t style = 0;
};

} // namespace kv
