/*
 * Checks that a document header and its style block are written with the same bytes as the stored
 * fixtures, read back with the same values, and refused as a whole when damaged. WriteBoth gives
 * the writing tests their bytes, and ReadHeaderAndStyle is the way back in. Reading and applying
 * are separate steps: fonts, colours and the palette change only when the caller applies a block
 * that was read. The palette belongs to the whole program, so the tests that look at it reset it
 * first. A last test covers the helper used to damage fixtures.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "Fixtures.h"
#include "framework/DocHeader.h"

using namespace kv;
using namespace kvtest;

namespace {

// The header must come first. The style block takes it too, because a palette count of 0 there
// keeps the palette colours out of the bytes.
Bytes WriteBoth(const TDocHeader& h, const TDocStyleBlock& s) {
    TBinaryWriter w;
    WriteDocHeader(w, h);
    WriteStyleBlock(w, h, s);
    return w.Data();
}

// Field offsets of the header.
constexpr size_t KindAt = 0, VersionAt = 4, PaletteCountAt = 32, FontCountAt = 60, ColorCountAt = 64;
// The first face name starts after 40 bytes of point sizes and 28 bytes of the LOGFONT.
constexpr size_t FirstFaceAt = DocHeaderBytes + 40 + 28;

} // namespace

TEST(DocHeader, WritesTheIndependentWritersBytesAndReadsThemBack) {
    Bytes golden = Fixture("header_style.bin");
    // A fixture of the wrong size stops the test here, so the comparisons below run on complete
    // data.
    ASSERT_EQ(golden.size(), DocHeaderBytes + StyleBlockBytes);
    TDocHeader h = GoldenHeader(KindPlane, 7);
    TDocStyleBlock s = GoldenStyle();
    Bytes ours = WriteBoth(h, s);
    EXPECT_EQ(ours.size(), 858u);
    // Comparing inside EXPECT_TRUE makes a failure name the first differing offset instead of
    // printing two long byte vectors.
    EXPECT_TRUE(ours == golden) << "first difference at " << FirstDifference(ours, golden);

    TDocHeader rh;
    TDocStyleBlock rs;
    TBinaryReader r(golden);
    // The last argument is the highest version accepted, and a result of 0 means both structures
    // were filled.
    ASSERT_EQ(ReadHeaderAndStyle(r, KindPlane, &rh, &rs, 7), 0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(SameHeader(rh, h));
    EXPECT_TRUE(SameStyle(rs, s));
    TWinPlacement p = rh.Placement();
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    EXPECT_EQ(p.maximized, 1);
    EXPECT_EQ(rh.colorChangesCount, 1);
    EXPECT_EQ(rh.paletteCount, 0);
    // The scale is kept in whole hundredths, so -39 comes back as -0.39 in the layout below.
    EXPECT_EQ(rh.printScale100, -39);
    TPrintLayout layout = rh.PrintLayout();
    EXPECT_NEAR(static_cast<double>(layout.scale), -0.39, 1e-15);
    EXPECT_NEAR(static_cast<double>(layout.width), 3.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(layout.top), 1.25, 1e-15);
    EXPECT_EQ(layout.frame, 1);
    EXPECT_EQ(layout.colorPrinter, 0);

    TFontSlots fonts;
    TColorSlots colors;
    ApplyStyleBlock(rs, &fonts, &colors);
    EXPECT_EQ(colors.indices[0], 1);
    EXPECT_EQ(fonts.colors[9], 0x123456u);
    EXPECT_STREQ(fonts.logFonts[1].faceName, "Symbol");
}

TEST(DocHeader, PrintLayoutStoredInHundredths) {
    struct Row {
        Real value;
        int32_t stored;
    };
    // RoundToInt: exact halves towards zero.
    const Row rows[] = {{-1.0L / 2.54L, -39}, {3.0L, 300}, {0.125L, 12}, {-0.125L, -12}, {1.0L, 100}};
    // 0.125 scales to 12.5 and is stored as 12, and -0.125 becomes -12. Both are exact in binary,
    // so they are true halves. -1/2.54 scales to about -39.37 and is stored as -39.
    for (const Row& row : rows) {
        TPrintLayout layout;
        layout.scale = row.value;
        TDocHeader h;
        h.SetPrintLayout(layout);
        EXPECT_EQ(h.printScale100, row.stored) << static_cast<double>(row.value);
    }
    TDocHeader h;
    h.printScale100 = 0; // an unset scale reads as the default
    // The default is the unrounded -1/2.54, not the -0.39 that a stored -39 gives.
    EXPECT_EQ(h.PrintLayout().scale, -1.0L / 2.54L);
    h.printScale100 = -39;
    // The expected value uses the same multiplication by 0.01L, since a division by 100 could
    // differ in the last bit and fail this exact comparison.
    EXPECT_EQ(h.PrintLayout().scale, -39 * 0.01L);
}

TEST(DocHeader, PaletteBytesAreReadAndAppliedOnlyOnRequest) {
    ResetProgramPalette();
    Bytes golden = Fixture("header_palette.bin");
    // The 9 extra bytes are three palette entries of three colour components each.
    ASSERT_EQ(golden.size(), 858u + 9);
    TDocHeader h;
    TDocStyleBlock s;
    TBinaryReader r(golden);
    ASSERT_EQ(ReadHeaderAndStyle(r, KindPlane, &h, &s), 0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(s.paletteCount, 3);
    EXPECT_EQ(PaletteColor(1), 0xffffffu); // reading alone changes nothing
    ApplyStylePalette(s);
    // Red sits in the low byte, then green, then blue: 20, 50, 80 gives 0x503214. Indices start at
    // 0, so three entries cover 0 to 2 and index 3 keeps the program's own colour.
    EXPECT_EQ(PaletteColor(1), static_cast<TColorRef>(20 | 50 << 8 | 80 << 16));
    EXPECT_EQ(PaletteColor(2), static_cast<TColorRef>(30 | 60 << 8 | 90 << 16));
    EXPECT_EQ(PaletteColor(3), 0x00ffffu); // beyond the file's entries
    ResetProgramPalette();
}

// Every refused file gives 11 and leaves the caller's header, style block and the
// program palette exactly as they were.
TEST(DocHeader, RefusedBlocksChangeNothing) {
    Bytes good = Fixture("header_palette.bin");
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        // Only the "newer version" row changes this: its bytes stay intact and the limit drops to
        // 6, below the file's version 7.
        int32_t maxVersion = 7;
    };
    // Counts are tried on both sides of the accepted value, since too few fonts or colour slots
    // must be refused as well as too many. The 32 letters fill a whole face name and leave no room
    // for its ending zero. Font records are 60 bytes apart, so 9 * 60 reaches the tenth and last.
    const Case cases[] = {
        {"another kind", [](Bytes& b) { PutI32(b, KindAt, KindSolid); }},
        {"version 0", [](Bytes& b) { PutI32(b, VersionAt, 0); }},
        {"negative version", [](Bytes& b) { PutI32(b, VersionAt, -7); }},
        {"newer version", [](Bytes&) {}, 6},
        {"font count 11", [](Bytes& b) { PutI32(b, FontCountAt, 11); }},
        {"font count 9", [](Bytes& b) { PutI32(b, FontCountAt, 9); }},
        {"font count huge", [](Bytes& b) { PutI32(b, FontCountAt, 0x7fffffff); }},
        {"colour slots 16", [](Bytes& b) { PutI32(b, ColorCountAt, 16); }},
        {"colour slots 14", [](Bytes& b) { PutI32(b, ColorCountAt, 14); }},
        {"palette count 26", [](Bytes& b) { PutI32(b, PaletteCountAt, 26); }},
        {"palette count -1", [](Bytes& b) { PutI32(b, PaletteCountAt, -1); }},
        {"palette bytes missing", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"face name without zero", [](Bytes& b) { std::fill_n(b.begin() + FirstFaceAt, 32, 'A'); }},
        {"last face name without zero",
         [](Bytes& b) { std::fill_n(b.begin() + FirstFaceAt + 9 * 60, 32, 'A'); }},
        {"header cut short", [](Bytes& b) { b.resize(79); }},
        {"style block cut short", [](Bytes& b) { b.resize(DocHeaderBytes + 700); }},
        {"empty", [](Bytes& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramPalette();
        Bytes bytes = good;
        c.damage(bytes);
        // The targets start with unusual values, so that even a partly copied header or style
        // block would show against the snapshots.
        TDocHeader h = GoldenHeader(KindHyperbolic, 2);
        h.x = -5;
        TDocStyleBlock s;
        s.pointSizes[0] = 77;
        s.colorSlots[3] = 11;
        const TDocHeader before = h;
        const TDocStyleBlock styleBefore = s;
        TBinaryReader r(bytes);
        EXPECT_EQ(ReadHeaderAndStyle(r, KindPlane, &h, &s, c.maxVersion), 11);
        EXPECT_TRUE(SameHeader(h, before));
        EXPECT_TRUE(SameStyle(s, styleBefore));
        EXPECT_EQ(PaletteColor(1), 0xffffffu);
    }
    // The undamaged bytes pass, so each case above fails for its own reason.
    TDocHeader h;
    TDocStyleBlock s;
    TBinaryReader r(good);
    EXPECT_EQ(ReadHeaderAndStyle(r, KindPlane, &h, &s, 7), 0);
}

TEST(DocHeader, OwnHeadersCarryNoPalette) {
    TDocHeader h = MakeDocHeader(KindSpherical, 4, TWinPlacement{1, 2, 300, 200, 0}, false, TPrintLayout{});
    EXPECT_EQ(h.paletteCount, 0);
    EXPECT_EQ(h.fontCount, 10);
    EXPECT_EQ(h.colorSlotCount, 15);
    TDocStyleBlock s;
    s.red.fill(9); // never written while the header says 0
    Bytes bytes = WriteBoth(h, s);
    EXPECT_EQ(bytes.size(), DocHeaderBytes + StyleBlockBytes);
    // These 68 bytes stay zero although red was filled with 9.
    for (size_t i = DocHeaderBytes + 680; i < DocHeaderBytes + 748; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
}

// The fixtures' patch helper never writes past a missing or short fixture.
TEST(FixturePatch, OutsideTheBytesFailsAndWritesNothing) {
    // Four bytes must fit: offset 5 of 8 leaves only three. With SIZE_MAX - 1, adding 4 wraps
    // round to 2, so a bounds check written as a plain sum would let it through.
    struct TCase {
        size_t size, offset;
    } cases[] = {{0, 0}, {3, 0}, {8, 5}, {8, 8}, {8, SIZE_MAX - 1}};
    for (const TCase& c : cases) {
        Bytes b(c.size, 0xAA);
        EXPECT_NONFATAL_FAILURE(PutI32(b, c.offset, -1), "beyond");
        EXPECT_EQ(b, Bytes(c.size, 0xAA)) << c.size << " " << c.offset;
    }
    Bytes b(8, 0);
    // Offset 4 is the last that fits in 8 bytes, and the low byte is stored first.
    PutI32(b, 4, 0x01020304);
    EXPECT_EQ(b, (Bytes{0, 0, 0, 0, 4, 3, 2, 1}));
}
