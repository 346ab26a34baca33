#pragma once
// Vertex coordinates of the built-in figures (tiling prototiles, library solids,
// spherical tessellations) are stored as signed 16-bit codes into this table:
// code c stands for CoordValueTable[|c|], negated when c < 0.

#include <cmath>
#include <cstdint>

#include "kernel/Vec2.h"

namespace kv {

inline constexpr int CoordValueCount = 469;
extern const Real CoordValueTable[CoordValueCount];

inline Real CoordValue(int16_t code) {
    int i = code < 0 ? -code : code;
    Real v = CoordValueTable[i];
    return code < 0 ? -v : v;
}

// Converts a run of codes into reals in one pass.
inline void CoordValues(const int16_t* codes, int count, Real* values) {
    for (int k = 0; k < count; ++k)
        values[k] = CoordValue(codes[k]);
}

// Whether the index names an entry of the table that holds a value.
inline bool CoordValueKnown(int index) {
    return index >= 0 && index < CoordValueCount && !std::isnan(CoordValueTable[index]);
}

} // namespace kv
