/*
 * Converts the two leading blocks of a document between file bytes, plain structures and the
 * values a window works with. On the way out, MakeDocHeader and StyleBlockFromSlots gather the
 * state and the two writers emit it; on the way in, ReadHeaderAndStyle reads the header, checks
 * its counts and then reads the style block. The order of the fields is the file format, so
 * writers and readers must change together. Palette bytes take their own route and end in the
 * palette that the whole program shares.
 */
#include "framework/DocHeader.h"
#include "kernel/NumberText.h"

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

constexpr Real Hundredths = 0.01L;

} // namespace

TWinPlacement TDocHeader::Placement() const {
    TWinPlacement p;
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.maximized = maximized != 0 ? 1 : 0;
    return p;
}

void TDocHeader::SetPlacement(const TWinPlacement& p) {
    x = p.x;
    y = p.y;
    width = p.width;
    height = p.height;
    maximized = p.maximized != 0 ? 1 : 0;
}

TPrintLayout TDocHeader::PrintLayout() const {
    TPrintLayout layout;
    // Zero cannot be a real scale, so it is free to stand for the default. Other values divide by
    // 100: 50 gives 0.5 inches per world unit, and a negative one stays negative, which marks the
    // scale as unused.
    layout.scale = printScale100 == 0 ? -1.0L / 2.54L : printScale100 * Hundredths;
    layout.width = printWidth100 * Hundredths;
    layout.left = leftMargin100 * Hundredths;
    layout.top = topMargin100 * Hundredths;
    layout.frame = printFrame != 0 ? 1 : 0;
    layout.colorPrinter = colorPrinter != 0 ? 1 : 0;
    return layout;
}

void TDocHeader::SetPrintLayout(const TPrintLayout& layout) {
    // Only hundredths survive the file: a width of 3.0 becomes 300, and the default scale of
    // -0.3937 becomes -39 and comes back as -0.39, still negative and so still unused.
    printScale100 = RoundToInt(layout.scale * 100);
    printWidth100 = RoundToInt(layout.width * 100);
    leftMargin100 = RoundToInt(layout.left * 100);
    topMargin100 = RoundToInt(layout.top * 100);
    printFrame = layout.frame != 0 ? 1 : 0;
    colorPrinter = layout.colorPrinter != 0 ? 1 : 0;
}

TDocHeader MakeDocHeader(int32_t kind, int32_t version, const TWinPlacement& placement,
                         bool colorChangesCount, const TPrintLayout& layout) {
    TDocHeader h;
    h.kind = kind;
    h.version = version;
    h.SetPlacement(placement);
    h.colorChangesCount = colorChangesCount ? 1 : 0;
    // With a count of zero here, WriteStyleBlock adds no palette bytes; the two must agree,
    // because a reader takes the number of bytes from the header.
    h.paletteCount = 0;
    h.SetPrintLayout(layout);
    h.fontCount = FontSlotCount;
    h.colorSlotCount = ColorSlotCount;
    return h;
}

void WriteDocHeader(TBinaryWriter& w, const TDocHeader& h) {
    const int32_t fields[] = {h.kind,
                              h.version,
                              h.x,
                              h.y,
                              h.width,
                              h.height,
                              h.maximized,
                              h.colorChangesCount,
                              h.paletteCount,
                              h.printScale100,
                              h.printWidth100,
                              h.leftMargin100,
                              h.topMargin100,
                              h.printFrame,
                              h.colorPrinter,
                              h.fontCount,
                              h.colorSlotCount,
                              h.reserved[0],
                              h.reserved[1],
                              h.reserved[2]};
    // Twenty fields of four bytes make the 80 bytes; a field added or dropped here stops the build
    // instead of shifting everything behind it in the file.
    static_assert(sizeof fields == DocHeaderBytes);
    for (int32_t v : fields)
        w.I32(v);
}

// Sizes, fonts and colours go out as three separate runs, not font by font. Without palette bytes
// the block has 680 bytes for ten fonts, 68 spare ones and 30 for fifteen slots, 778 in all.
void WriteStyleBlock(TBinaryWriter& w, const TDocHeader& header, const TDocStyleBlock& s) {
    for (int32_t size : s.pointSizes)
        w.I32(size);
    for (const TLogFont& font : s.logFonts)
        WriteRecord(w, font);
    for (TColorRef c : s.fontColors)
        w.U32(c);
    w.Zeros(StyleBlockSpareBytes);
    for (int16_t index : s.colorSlots)
        w.I16(index);
    // The count comes from the header, not from the style block, since the header is what a reader
    // will go by. A count outside 1..25 writes nothing.
    int32_t p = header.paletteCount;
    if (p > 0 && p <= PaletteColorCount) {
        w.Bytes(s.red.data(), static_cast<size_t>(p));
        w.Bytes(s.green.data(), static_cast<size_t>(p));
        w.Bytes(s.blue.data(), static_cast<size_t>(p));
    }
}

uint16_t ReadDocHeader(TBinaryReader& r, int32_t kind, TDocHeader* header, int32_t maxVersion) {
    TDocHeader h;
    // Must list the fields in the same order as WriteDocHeader; here nothing checks the number of
    // entries.
    int32_t* fields[] = {&h.kind,
                         &h.version,
                         &h.x,
                         &h.y,
                         &h.width,
                         &h.height,
                         &h.maximized,
                         &h.colorChangesCount,
                         &h.paletteCount,
                         &h.printScale100,
                         &h.printWidth100,
                         &h.leftMargin100,
                         &h.topMargin100,
                         &h.printFrame,
                         &h.colorPrinter,
                         &h.fontCount,
                         &h.colorSlotCount,
                         &h.reserved[0],
                         &h.reserved[1],
                         &h.reserved[2]};
    for (int32_t* field : fields)
        *field = r.I32();
    // One test after all twenty reads covers a file that ends early. The copy to the caller comes
    // only after it, so a refused header never shows outside.
    if (!r.Ok() || h.kind != kind || h.version < 1 || h.version > maxVersion) return CodeCannotOpen;
    *header = h;
    return 0;
}

uint16_t ReadHeaderAndStyle(TBinaryReader& r, int32_t kind, TDocHeader* header, TDocStyleBlock* style,
                            int32_t maxVersion) {
    TDocHeader h;
    // Local copies take everything read, and the outputs are filled only at the very end, when
    // nothing can fail any more.
    if (ReadDocHeader(r, kind, &h, maxVersion) != 0) return CodeCannotOpen;
    // The data model holds exactly ten fonts, fifteen colour slots and 25 palette
    // entries; anything else is not a file of ours.
    if (h.fontCount != FontSlotCount || h.colorSlotCount != ColorSlotCount || h.paletteCount < 0 ||
        h.paletteCount > PaletteColorCount)
        return CodeCannotOpen;

    TDocStyleBlock s;
    for (int32_t& size : s.pointSizes)
        size = r.I32();
    for (TLogFont& font : s.logFonts)
        if (!ReadRecord(r, &font)) return CodeCannotOpen; // also an unterminated face name
    for (TColorRef& c : s.fontColors)
        c = r.U32();
    r.Skip(StyleBlockSpareBytes);
    for (int16_t& index : s.colorSlots)
        index = r.I16();
    // The style block carries no count of its own, so it takes the one from the header.
    s.paletteCount = h.paletteCount;
    // The earlier check holds this to 0..25, which makes the cast valid and keeps the three reads
    // inside their arrays.
    size_t p = static_cast<size_t>(h.paletteCount);
    r.Bytes(s.red.data(), p);
    r.Bytes(s.green.data(), p);
    r.Bytes(s.blue.data(), p);
    if (!r.Ok()) return CodeCannotOpen;

    *header = h;
    *style = s;
    return 0;
}

// Leaves paletteCount at zero, so a block built from a window's slots brings no palette of its
// own.
TDocStyleBlock StyleBlockFromSlots(const TFontSlots& fonts, const TColorSlots& colors) {
    TDocStyleBlock s;
    s.pointSizes = fonts.pointSizes;
    s.logFonts = fonts.logFonts;
    s.fontColors = fonts.colors;
    s.colorSlots = colors.indices;
    return s;
}

// Replaces only these arrays; other members of the slots, such as savedLogFonts, keep what they
// had.
void ApplyStyleBlock(const TDocStyleBlock& style, TFontSlots* fonts, TColorSlots* colors) {
    fonts->pointSizes = style.pointSizes;
    fonts->logFonts = style.logFonts;
    fonts->colors = style.fontColors;
    colors->indices = style.colorSlots;
}

TPaletteBytes PaletteBytesOf(const TDocStyleBlock& style) {
    TPaletteBytes p;
    // A block need not come from the reader, so the count is brought into range again. The arrays
    // are copied whole, but only the first count entries mean anything.
    p.count = std::clamp<int32_t>(style.paletteCount, 0, PaletteColorCount);
    p.red = style.red;
    p.green = style.green;
    p.blue = style.blue;
    return p;
}

void ApplyPaletteBytes(const TPaletteBytes& bytes) {
    TPalette25& palette = ProgramPalette();
    // Entries from count on keep their colours: a count of 4 replaces entries 0 to 3, and 0
    // changes nothing.
    for (int i = 0; i < bytes.count && i < PaletteColorCount; ++i) {
        palette.red[i] = bytes.red[i];
        palette.green[i] = bytes.green[i];
        palette.blue[i] = bytes.blue[i];
    }
}

void ApplyStylePalette(const TDocStyleBlock& style) {
    ApplyPaletteBytes(PaletteBytesOf(style));
}

} // namespace kv
