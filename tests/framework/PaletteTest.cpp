/*
 * Checks the colour palette, the 8x8 ordered dither, and the default font and colour slots against
 * values written out here. FromHex and Grey turn the readable table rows into stored colours,
 * which are then compared with what the palette functions return. The program palette is global
 * state that one test alters, so the tests reading it call ResetProgramPalette first and do not
 * depend on the order they run in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/Palette.h"
#include "framework/StyleSlots.h"

using namespace kv;

namespace {

struct PaletteRow {
    const char* rgb;
    const char* name;
    int grey;
};

// The palette as documented: RGB, name (string 30 + index) and monochrome grey level.
const PaletteRow Documented[PaletteColorCount] = {
    {"#000000", "preto", 0},         {"#ffffff", "branco", 255}, {"#ff00ff", "magenta", 252},
    {"#ffff00", "amarelo", 246},     {"#ff0000", "rubro", 243},  {"#00bf3f", "kiwi", 225},
    {"#0000ff", "azul escuro", 216}, {"#007f7f", "musgo", 213},  {"#ff7f00", "abóbora", 234},
    {"#ff007f", "rosa choque", 219}, {"#a02f00", "marrom", 198}, {"#00ffff", "azul claro", 249},
    {"#bfbf7f", "ocre", 231},        {"#7f007f", "roxo", 195},   {"#20ff00", "verde limão", 237},
    {"#ff7f7f", "salmão", 228},      {"#7f7f00", "oliva", 210},  {"#002fa0", "azul marinho", 189},
    {"#e0e0e0", "cinza1", 240},      {"#c0c0c0", "cinza2", 222}, {"#a0a0a0", "cinza3", 204},
    {"#808080", "cinza4", 201},      {"#606060", "cinza5", 192}, {"#404040", "cinza6", 186},
    {"#bf003f", "vinho", 207},
};

// "#rrggbb" as a stored colour 0x00BBGGRR.
TColorRef FromHex(const char* text) {
    // Skips the "#" and swaps the outer bytes while green stays in place: "#ff7f00" parses as
    // 0xff7f00 and is returned as 0x007fff.
    unsigned long v = std::strtoul(text + 1, nullptr, 16);
    return static_cast<TColorRef>(((v >> 16) & 255) | (v & 0xff00) | ((v & 255) << 16));
}

TColorRef Grey(int g) {
    // Multiplying by 0x010101 copies the level into all three bytes, so 207 (0xcf) becomes
    // 0xcfcfcf. This holds for levels 0 to 255; a larger one would carry into the next byte.
    return static_cast<TColorRef>(g * 0x010101);
}

constexpr TColorRef Black = 0, White = 0xffffff;

} // namespace

TEST(Palette, ColoursNamesAndGreysAsDocumented) {
    ResetProgramPalette();
    for (int i = 0; i < PaletteColorCount; ++i) {
        SCOPED_TRACE(i);
        TColorRef expected = FromHex(Documented[i].rgb);
        // Entry 0 is black, which PaletteColor also gives for every index outside 1..24.
        EXPECT_EQ(PaletteColor(i), expected);
        EXPECT_EQ(PaletteColorName(i), Documented[i].name);
        EXPECT_EQ(PaletteGrey(i), Grey(Documented[i].grey));
        // The default palette keeps the bare level, while PaletteGrey above returns it spread over
        // the three channels.
        EXPECT_EQ(DefaultPalette().grey[i], Documented[i].grey);
    }
}

TEST(Palette, IndicesOutsideTheTable) {
    ResetProgramPalette();
    // Colours do not wrap: 25 is one past the last entry and gives black. Grey levels below wrap
    // modulo 25 instead, so 26 reads entry 1 and 50 reads entry 0.
    EXPECT_EQ(PaletteColor(25), Black);
    EXPECT_EQ(PaletteColor(-1), Black);
    EXPECT_EQ(PaletteColor(1000), Black);
    EXPECT_EQ(PaletteGrey(26), Grey(255)); // entry 1
    EXPECT_EQ(PaletteGrey(50), Grey(0));
    // A corrupt negative slot index must stay inside the table.
    EXPECT_EQ(PaletteGrey(-24), Grey(255));
    // The C++ remainder keeps the sign (-1 % 25 is -1), so a negative index has to be brought back
    // up: -1 reads entry 24, whose level is 207.
    EXPECT_EQ(PaletteGrey(-1), Grey(207));
    EXPECT_EQ(PaletteColorName(25), "");
    EXPECT_EQ(PaletteColorName(-1), "");
}

TEST(Palette, ProgramPaletteCanBeChangedAndReset) {
    ResetProgramPalette();
    // Red is the low byte of a stored colour and entry 4 has no green or blue, so the whole colour
    // becomes 1. The default palette must not share this storage, or the reset would have nothing
    // to restore from.
    ProgramPalette().red[4] = 1;
    EXPECT_EQ(PaletteColor(4), 1u);
    EXPECT_EQ(DefaultPalette().red[4], 255);
    ResetProgramPalette();
    EXPECT_EQ(PaletteColor(4), FromHex("#ff0000"));
}

// The 8x8 Bayer matrix in closed form: bits of (x xor y) and y interleaved, most
// significant from the lowest bit of the coordinates.
TEST(Palette, DitherMatrixIsTheBayerMatrix) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int expected = 0;
            // For x = 3, y = 0, bit 0 of x ^ y gives 32 and bit 1 gives 8, so the entry is 40. For
            // x = 0, y = 1, the xor gives 32 and y itself gives 16, so it is 48.
            for (int b = 0; b < 3; ++b)
                expected |= ((((x ^ y) >> b) & 1) << (2 * (2 - b) + 1)) | (((y >> b) & 1) << (2 * (2 - b)));
            EXPECT_EQ(DitherMatrix[y][x], expected) << x << "," << y;
        }
    // Literal values check the formula as well as the table, so a mistake made in both would still
    // show.
    const int firstRow[8] = {0, 32, 8, 40, 2, 34, 10, 42};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(DitherMatrix[0][x], firstRow[x]);
}

TEST(Palette, OrderedDither) {
    EXPECT_EQ(OrderedDither(33, 1, 0), Black); // entry 32 is below 33
    EXPECT_EQ(OrderedDither(32, 1, 0), White);
    EXPECT_EQ(OrderedDither(33, 9, 8), Black); // the matrix repeats every 8 pixels
    int blackAt32 = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The entries run from 0 to 63 and a pixel is black when its entry is below the level,
            // so level 0 blackens nothing and level 64 everything.
            EXPECT_EQ(OrderedDither(0, x, y), White);
            EXPECT_EQ(OrderedDither(64, x, y), Black);
            blackAt32 += OrderedDither(32, x, y) == Black;
        }
    EXPECT_EQ(blackAt32, 32); // level n blackens n of the 64 cells
}

TEST(StyleSlots, DefaultFonts) {
    struct Row {
        int dpi, points, height;
    };
    // -points * dpi / 72, rounded to nearest.
    const Row rows[] = {{96, 12, -16}, {96, 10, -13},  {96, 8, -11},
                        {72, 10, -10}, {120, 10, -17}, {600, 12, -100}};
    // The rows give dpi first, but the function takes points first. 10 points at 96 dpi is 13.33
    // and gives -13; at 120 dpi it is 16.67 and gives -17, which truncation would miss.
    for (const Row& r : rows)
        EXPECT_EQ(FontHeightForPoints(r.points, r.dpi), r.height) << r.dpi << " " << r.points;
    EXPECT_EQ(FontHeightForPoints(-12, 96), 16);

    TFontSlots fontSlots;
    SetDefaultFonts(&fontSlots, 96);
    const char* faces[FontSlotCount] = {"Courier New",     "Symbol",          "Courier New", "Courier New",
                                        "Times New Roman", "Times New Roman", "Courier New", "Courier New",
                                        "Courier New",     "Courier New"};
    const int points[FontSlotCount] = {12, 10, 10, 8, 12, 10, 10, 10, 10, 10};
    for (int i = 0; i < FontSlotCount; ++i) {
        SCOPED_TRACE(i);
        const TLogFont& f = fontSlots.logFonts[i];
        EXPECT_STREQ(f.faceName, faces[i]);
        EXPECT_EQ(fontSlots.pointSizes[i], points[i]);
        EXPECT_EQ(f.height, FontHeightForPoints(points[i], 96));
        EXPECT_EQ(f.weight, 400);
        // Only slot 1, the Symbol face, has a character set other than 0; only slots 4 and 5, the
        // Times New Roman faces, differ in pitch and family.
        EXPECT_EQ(f.charSet, i == 1 ? 2 : 0);
        EXPECT_EQ(f.pitchAndFamily, i == 4 || i == 5 ? 2 : 49);
        EXPECT_EQ(f.outPrecision, 8);
        EXPECT_EQ(f.clipPrecision, 2);
        EXPECT_EQ(f.quality, 1);
        // The combined value is 0 only when each of the six fields is 0.
        EXPECT_EQ(f.width | f.escapement | f.orientation | f.italic | f.underline | f.strikeOut, 0);
        EXPECT_EQ(fontSlots.colors[i], 0u);
        EXPECT_EQ(fontSlots.allowColor[i], 0);
        EXPECT_EQ(fontSlots.titles[i], "fonte da janela de texto");
    }
    EXPECT_EQ(fontSlots.defaultTextSlot, 4);
    EXPECT_EQ(fontSlots.fontsBelongToDocument, 1);
}

TEST(StyleSlots, ColourSlotDefaults) {
    TColorSlots colourSlots;
    for (int i = 0; i < ColorSlotCount; ++i) {
        // Entry 19 of the palette is the light grey #c0c0c0. Only slot 0, the background, starts
        // with a title and a callback code other than -1.
        EXPECT_EQ(colourSlots.indices[i], 19);
        EXPECT_EQ(colourSlots.callbackCodes[i], i == 0 ? 0 : -1);
        EXPECT_EQ(colourSlots.titles[i], i == 0 ? "cor de fundo" : "");
    }
}
