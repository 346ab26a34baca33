#pragma once
// The start patterns of the "Biblioteca": an orientation and a list of moves, each
// move its own undo step. Kites and darts have patterns 0..11, the rhombs window 1
// (its star), 10 and 11.

#include <cstdint>
#include <span>

#include "special/penrose/PenroseTiling.h"

namespace kv {

struct TPenrosePatternMove {
    int16_t edge, side, kind, colour;
};

struct TPenrosePattern {
    int16_t orientation = 0;
    std::span<const TPenrosePatternMove> moves;
};

// The window kind's pattern of that number; an empty one when it has none.
TPenrosePattern PenrosePattern(TPenroseKind kind, int number);

// Replaces the tiling's moves by the pattern's and rebuilds; false (nothing
// changed) when the kind has no such pattern.
bool LoadPenrosePattern(TPenroseTiling& tiling, int number);

} // namespace kv
