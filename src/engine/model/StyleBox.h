#pragma once
// The pen of the current-style box, which construction commands copy into their
// steps: wide pens are solid or invisible, since dotted and dashed lines are drawn
// one pixel wide only.

#include <cstdint>

#include "kernel/PenAttr.h"

namespace kv {

inline constexpr int16_t LineStyleSolid = 0;
inline constexpr int16_t LineStyleInvisible = 5;
inline constexpr int16_t MaxStyleBoxWidth = 12;

// Takes a width of 0..12 (others are ignored); from 2 on, line styles 1..4 become solid.
void SelectStyleBoxWidth(TPenAttr& pen, int16_t width);
// The next line style: 0..5 in turn; with a width above 1, solid and invisible alternate.
void NextStyleBoxLineStyle(TPenAttr& pen);

} // namespace kv
