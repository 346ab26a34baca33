/*
 * Builds in memory the header, style block and font values that the golden byte files hold, and
 * compares such values. A test reads a golden file with Fixture, may damage it with PutI32, and
 * checks what a reader returns against GoldenHeader and GoldenStyle through SameHeader and
 * SameStyle.
 */
#pragma once
// Golden byte files of tools/golden_framework.py and the values they were made from.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/DocHeader.h"
#include "framework/StyleSlots.h"
#include "support/Files.h"

namespace kvtest {

inline Bytes Fixture(const std::string& name) {
    return DataFile(name, "tools/golden_framework.py");
}

// A patch that would reach past the bytes (a fixture missing or shorter than the
// test expects) fails the test and writes nothing.
inline void PutI32(Bytes& b, size_t offset, int32_t v) {
    // The order of the two tests matters: once offset is known to lie within the size, the
    // unsigned subtraction cannot wrap. With 10 bytes, offset 6 passes, while 7 leaves only 3 and
    // fails.
    if (offset > b.size() || b.size() - offset < 4) {
        ADD_FAILURE() << "PutI32 at " << offset << " beyond " << b.size() << " bytes";
        return;
    }
    // Least significant byte first, whatever the host's order: 11 becomes 0b 00 00 00.
    for (size_t i = 0; i < 4; ++i)
        b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// The header and style block the script writes for kind and version.
inline kv::TDocHeader GoldenHeader(int32_t kind, int32_t version) {
    kv::TWinPlacement placement{40, 50, 800, 600, 1};
    kv::TPrintLayout layout;
    layout.width = 3.0L;
    layout.left = 1.0L;
    layout.top = 1.25L;
    layout.frame = 1;
    return kv::MakeDocHeader(kind, version, placement, true, layout);
}

inline kv::TDocStyleBlock GoldenStyle() {
    kv::TFontSlots fonts;
    // The fixed 96 pixels per inch keep the font heights independent of the screen the test runs
    // on.
    kv::SetDefaultFonts(&fonts, 96);
    fonts.colors[2] = 0x0000FF;
    fonts.colors[5] = 0x00FF00;
    fonts.colors[9] = 0x123456;
    kv::TColorSlots colors;
    colors.indices[0] = 1;
    colors.indices[3] = 4;
    colors.indices[14] = 24;
    return kv::StyleBlockFromSlots(fonts, colors);
}

// The face name is compared over its whole array, so bytes after the terminator count too.
inline bool SameFont(const kv::TLogFont& a, const kv::TLogFont& b) {
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
           a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
           a.pitchAndFamily == b.pitchAndFamily &&
           std::memcmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

inline bool SameStyle(const kv::TDocStyleBlock& a, const kv::TDocStyleBlock& b) {
    for (int i = 0; i < kv::FontSlotCount; ++i)
        if (!SameFont(a.logFonts[i], b.logFonts[i])) return false;
    return a.pointSizes == b.pointSizes && a.fontColors == b.fontColors && a.colorSlots == b.colorSlots &&
           a.paletteCount == b.paletteCount && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Compares the written bytes, so only what WriteDocHeader stores can make two headers differ.
inline bool SameHeader(const kv::TDocHeader& a, const kv::TDocHeader& b) {
    kv::TBinaryWriter wa, wb;
    kv::WriteDocHeader(wa, a);
    kv::WriteDocHeader(wb, b);
    return wa.Data() == wb.Data();
}

} // namespace kvtest
