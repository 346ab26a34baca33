#pragma once
// The fixed 25-colour palette every colour of a figure refers to by index, its
// names, the grey levels used on monochrome printers and the ordered-dither matrix.

#include <array>
#include <cstdint>
#include <string>

#include "kernel/Records.h"   // PaletteColorCount
#include "platform/DcTypes.h" // TColorRef

namespace kv {

inline constexpr int DitherSize = 8;
inline constexpr int DitherLevels = 64;

struct TPalette25 {
    std::array<uint8_t, PaletteColorCount> red{};
    std::array<uint8_t, PaletteColorCount> green{};
    std::array<uint8_t, PaletteColorCount> blue{};
    std::array<int16_t, PaletteColorCount> grey{};
};

// The built-in tables.
const TPalette25& DefaultPalette();
// The palette all windows draw with. A document that carries its own palette bytes
// replaces entries here (for every window), as the document format allows.
TPalette25& ProgramPalette();
void ResetProgramPalette();

// Palette colour of the index; an index outside 1..24 gives entry 0 (black).
TColorRef PaletteColor(int index);
// Grey level of entry (index mod 25) as an RGB grey.
TColorRef PaletteGrey(int index);
// 8x8 Bayer threshold matrix, indexed [y mod 8][x mod 8].
extern const std::array<std::array<int16_t, DitherSize>, DitherSize> DitherMatrix;
// Black when the matrix entry at (x, y) is below the level, else white; level 0 is
// white everywhere and 64 black everywhere.
TColorRef OrderedDither(int level, int x, int y);

// The colour's name, string 30 + index (UTF-8); empty outside 0..24.
std::string PaletteColorName(int index);

} // namespace kv
