#pragma once
// Two small records with their makers: a rectangle of reals and three 16-bit values.

#include <cstdint>

#include "kernel/Vec2.h"

namespace kv {

struct TRealRect {
    Real xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
struct TShort3 {
    int16_t a = 0, b = 0, c = 0;
};

TRealRect MakeRealRect(TRealRect* r, Real xmin, Real xmax, Real ymin, Real ymax);
TShort3 MakeShort3(TShort3* r, int16_t a, int16_t b, int16_t c);

} // namespace kv
