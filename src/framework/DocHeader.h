#pragma once
// The two blocks that start every document and every window-kind settings file:
// the 80-byte header (twenty int32: kind, version, placement, print layout, counts)
// and the style block (fonts with sizes and colours, colour slots, optional palette
// bytes).
//
// Reading checks both blocks in full before anything is handed out: a refused file
// leaves the caller's header, style block and the program palette untouched.

#include <array>
#include <climits>
#include <cstdint>

#include "framework/Palette.h"
#include "framework/StyleSlots.h"
#include "framework/WinPlacement.h"
#include "kernel/BinaryIO.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"

namespace kv {

inline constexpr size_t DocHeaderBytes = 80;
inline constexpr size_t StyleBlockSpareBytes = 68; // four 17-byte blocks without defined content
// Ten fonts, fifteen colour slots, no palette bytes.
inline constexpr size_t StyleBlockBytes = 68 * FontSlotCount + StyleBlockSpareBytes + 2 * ColorSlotCount;
static_assert(StyleBlockBytes == 778);

// Document kinds (header field 0).
inline constexpr int32_t KindPlane = 625;
inline constexpr int32_t KindHyperbolic = 441;
inline constexpr int32_t KindSolid = 676;
inline constexpr int32_t KindSpherical = 14641;
inline constexpr int32_t KindVoronoi = 1936;
inline constexpr int32_t KindKites = 1945;
inline constexpr int32_t KindRhombs = 1947;

// Print width, margins (inches) and scale (inches per world unit). Exactly one of
// width and scale is negative: the one not used.
struct TPrintLayout {
    Real width = 3.0L;
    Real left = 1.0L;
    Real top = 1.0L;
    Real scale = -1.0L / 2.54L;
    uint8_t frame = 0;
    uint8_t colorPrinter = 0;
};

struct TDocHeader {
    int32_t kind = 0;
    int32_t version = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t maximized = 0;
    int32_t colorChangesCount = 0; // option of command 56
    int32_t paletteCount = 0;      // palette bytes per channel after the style block
    int32_t printScale100 = 0;     // inches per world unit x 100
    int32_t printWidth100 = 0;     // inches x 100
    int32_t leftMargin100 = 0;
    int32_t topMargin100 = 0;
    int32_t printFrame = 0;
    int32_t colorPrinter = 0;
    int32_t fontCount = FontSlotCount;
    int32_t colorSlotCount = ColorSlotCount;
    std::array<int32_t, 3> reserved{};

    TWinPlacement Placement() const;
    void SetPlacement(const TWinPlacement& p);
    // Values stored x100; a stored scale of 0 stands for the default -1/2.54.
    TPrintLayout PrintLayout() const;
    void SetPrintLayout(const TPrintLayout& layout);
};

struct TDocStyleBlock {
    std::array<int32_t, FontSlotCount> pointSizes{};
    std::array<TLogFont, FontSlotCount> logFonts{};
    std::array<TColorRef, FontSlotCount> fontColors{};
    std::array<int16_t, ColorSlotCount> colorSlots{};
    // Palette entries 0 .. paletteCount-1 carried by the file (never written by us).
    int32_t paletteCount = 0;
    std::array<uint8_t, PaletteColorCount> red{}, green{}, blue{};
};

// Palette entries 0 .. count-1 that a file carried in its style block.
struct TPaletteBytes {
    int32_t count = 0;
    std::array<uint8_t, PaletteColorCount> red{}, green{}, blue{};
};
TPaletteBytes PaletteBytesOf(const TDocStyleBlock& style);
// Copies palette bytes (if any) into the program palette.
void ApplyPaletteBytes(const TPaletteBytes& bytes);

// A header as this program writes it: counts 10 and 15, no palette bytes.
TDocHeader MakeDocHeader(int32_t kind, int32_t version, const TWinPlacement& placement,
                         bool colorChangesCount, const TPrintLayout& layout);

void WriteDocHeader(TBinaryWriter& w, const TDocHeader& header);
// Writes the header's palette count of palette bytes (0 for our own headers).
void WriteStyleBlock(TBinaryWriter& w, const TDocHeader& header, const TDocStyleBlock& style);

// Whether a file is a document of `kind` in a version this program reads: reads the
// 80-byte header, whose kind must equal `kind` and whose version must lie in
// 1..maxVersion. Returns 0 and fills the header, or 11 and leaves it untouched. The
// open command's check and every document reader decide through it.
uint16_t ReadDocHeader(TBinaryReader& r, int32_t kind, TDocHeader* header, int32_t maxVersion = INT32_MAX);

// Reads and checks header (ReadDocHeader) and style block: 10 fonts with terminated
// face names, 15 colour slots, at most 25 palette bytes per channel, nothing cut short.
// Returns 0 and fills both outputs, or 11 and leaves them untouched.
uint16_t ReadHeaderAndStyle(TBinaryReader& r, int32_t kind, TDocHeader* header, TDocStyleBlock* style,
                            int32_t maxVersion = INT32_MAX);

// The style block of a window's slots, and back.
TDocStyleBlock StyleBlockFromSlots(const TFontSlots& fonts, const TColorSlots& colors);
void ApplyStyleBlock(const TDocStyleBlock& style, TFontSlots* fonts, TColorSlots* colors);
// Copies the block's palette bytes (if any) into the program palette.
void ApplyStylePalette(const TDocStyleBlock& style);

} // namespace kv
