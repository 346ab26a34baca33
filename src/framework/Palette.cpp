/*
 * Turns colour indexes into drawing colours through one program-wide table, which starts as a copy
 * of a table built at compile time. PaletteColor and PaletteGrey read the changeable table at each
 * call, so an entry replaced through ProgramPalette shows in the next lookup, while DefaultPalette
 * keeps giving the constants. OrderedDither depends only on the fixed matrix and the pixel's
 * position.
 */
#include "framework/Palette.h"

#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {
namespace {

constexpr TPalette25 BuiltInPalette() {
    TPalette25 p;
    struct Entry {
        uint32_t rgb; // 0xRRGGBB
        int16_t grey;
    };
    constexpr Entry entries[PaletteColorCount] = {
        {0x000000, 0},   {0xffffff, 255}, {0xff00ff, 252}, {0xffff00, 246}, {0xff0000, 243},
        {0x00bf3f, 225}, {0x0000ff, 216}, {0x007f7f, 213}, {0xff7f00, 234}, {0xff007f, 219},
        {0xa02f00, 198}, {0x00ffff, 249}, {0xbfbf7f, 231}, {0x7f007f, 195}, {0x20ff00, 237},
        {0xff7f7f, 228}, {0x7f7f00, 210}, {0x002fa0, 189}, {0xe0e0e0, 240}, {0xc0c0c0, 222},
        {0xa0a0a0, 204}, {0x808080, 201}, {0x606060, 192}, {0x404040, 186}, {0xbf003f, 207},
    };
    for (int i = 0; i < PaletteColorCount; ++i) {
        // Each cast keeps the low byte left by the shift: 0xa02f00 gives red 0xa0, green 0x2f and
        // blue 0x00.
        p.red[i] = static_cast<uint8_t>(entries[i].rgb >> 16);
        p.green[i] = static_cast<uint8_t>(entries[i].rgb >> 8);
        p.blue[i] = static_cast<uint8_t>(entries[i].rgb);
        p.grey[i] = entries[i].grey;
    }
    return p;
}

constexpr TPalette25 BuiltIn = BuiltInPalette();

TPalette25& Current() {
    static TPalette25 palette = BuiltIn;
    return palette;
}

} // namespace

const std::array<std::array<int16_t, DitherSize>, DitherSize> DitherMatrix = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

const TPalette25& DefaultPalette() {
    return BuiltIn;
}

TPalette25& ProgramPalette() {
    return Current();
}

void ResetProgramPalette() {
    Current() = BuiltIn;
}

TColorRef PaletteColor(int index) {
    // An outside index falls to entry 0 here, whereas PaletteGrey wraps it: 26 gives entry 0 here
    // and entry 1 there.
    if (index < 1 || index >= PaletteColorCount) index = 0;
    const TPalette25& p = Current();
    return Rgb(p.red[index], p.green[index], p.blue[index]);
}

TColorRef PaletteGrey(int index) {
    // A negative index (a corrupt colour slot) must not reach the table.
    int i = ((index % PaletteColorCount) + PaletteColorCount) % PaletteColorCount;
    int g = Current().grey[i];
    return Rgb(g, g, g);
}

TColorRef OrderedDither(int level, int x, int y) {
    // The second modulo brings negative coordinates into the tile: x = -3 leaves -3, then 5.
    int entry = DitherMatrix[((y % DitherSize) + DitherSize) % DitherSize]
                            [((x % DitherSize) + DitherSize) % DitherSize];
    return entry < level ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
}

std::string PaletteColorName(int index) {
    if (index < 0 || index >= PaletteColorCount) return {};
    return LoadString(StringColourNameFirst + index);
}

} // namespace kv
