// Logical-font records against fixtures written by tools/make_logfont_fixtures.py
// from the record's public layout, and the Symbol mapping.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "FontQt.h"
#include "support/Files.h"

namespace kv {
namespace {

std::vector<uint8_t> Fixture(const char* name) {
    return kvtest::ReadFileBytes(std::string(KORVANE_TEST_DATA) + "/" + name);
}

// Builds a record at 96 pixels per inch, then overwrites the precision, quality and pitch fields
// that the fixture bytes are compared with. A size of 12 points gives a height of -16, since 12 *
// 96 / 72 = 16.
TLogFont Slot(const char* face, int points, uint8_t charSet, uint8_t pitchAndFamily) {
    TLogFont f = MakeLogFont(face, points, 96, charSet);
    f.outPrecision = 8, f.clipPrecision = 2, f.quality = 1, f.pitchAndFamily = pitchAndFamily;
    return f;
}

TEST(LogFont, BytesEqualTheFixturesOfThePublicLayout) {
    TLogFont bold = Slot("Times New Roman", 12, AnsiCharset, 2);
    bold.weight = 700, bold.italic = 1, bold.underline = 1, bold.strikeOut = 1, bold.escapement = 450;
    struct {
        const char* file;
        TLogFont font;
    } table[] = {
        {"logfont_courier_new_12.bin", Slot("Courier New", 12, AnsiCharset, 49)},
        {"logfont_symbol_10.bin", Slot("Symbol", 10, SymbolCharset, 49)},
        {"logfont_times_bold_italic.bin", bold},
    };
    for (auto& row : table) {
        std::vector<uint8_t> expected = Fixture(row.file);
        // A missing or cut fixture ends the test here, before its bytes are compared.
        ASSERT_EQ(expected.size(), 60u) << row.file;
        TBinaryWriter w;
        WriteRecord(w, row.font);
        EXPECT_EQ(w.Data(), expected) << row.file;
        // Reads the fixture rather than the bytes just written, so a matching mistake in writer
        // and reader can't cancel out.
        TBinaryReader r(expected);
        TLogFont back;
        EXPECT_TRUE(ReadRecord(r, &back));
        EXPECT_EQ(back, row.font) << row.file;
        EXPECT_TRUE(r.Ok() && r.AtEnd());
    }
}

TEST(LogFont, ShortRecordFailsTheReader) {
    std::vector<uint8_t> bytes = Fixture("logfont_courier_new_12.bin");
    // One byte less than the 60 of a full record. The failure must show both in the result and in
    // the reader's own state.
    bytes.resize(59);
    TBinaryReader r(bytes);
    TLogFont back;
    EXPECT_FALSE(ReadRecord(r, &back));
    EXPECT_FALSE(r.Ok());
}

TEST(LogFont, LongFaceIsCutToThirtyOneBytesAndAWindows1252FaceSurvives) {
    TLogFont f = MakeLogFont(std::string(40, 'x'), 10, 96);
    EXPECT_EQ(f.Face().size(), 31u);
    // The escape \xe3 stops before the o, which is no hex digit, so the literal needs no split.
    f.SetFace("Fonte \xe7\xe3o"); // "Fonte ção" in Windows-1252
    TBinaryWriter w;
    WriteRecord(w, f);
    TBinaryReader r(w.Data());
    TLogFont back;
    ASSERT_TRUE(ReadRecord(r, &back));
    EXPECT_EQ(back.Face(), f.Face());
}

TEST(LogFont, ToQFontMapsHeightWeightStylesAndFaces) {
    TLogFont f = Slot("Courier New", 12, AnsiCharset, 49);
    QFont q = ToQFont(f);
    EXPECT_EQ(q.pixelSize(), 16); // negative height: character height in pixels
    // QFontInfo reports the font Qt really matched, not the one asked for, so the Liberation fonts
    // must be installed for these checks.
    EXPECT_EQ(QFontInfo(q).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(ToQFont(Slot("Times New Roman", 12, 0, 2))).family(), "Liberation Serif");
    EXPECT_EQ(QFontInfo(ToQFont(Slot("Arial", 12, 0, 2))).family(), "Liberation Sans");
    f.weight = 700, f.italic = 1, f.underline = 1, f.strikeOut = 1;
    q = ToQFont(f);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic() && q.underline() && q.strikeOut());
    f.weight = 100;
    EXPECT_EQ(ToQFont(f).weight(), QFont::Thin);
    // A positive height is the cell height.
    f = Slot("Courier New", 12, 0, 49);
    // Slot leaves a negative height; the positive one switches to cell height, so ascent and
    // descent together must come to 20, give or take a pixel of rounding.
    f.height = 20;
    QFontMetrics m(ToQFont(f));
    EXPECT_NEAR(m.ascent() + m.descent(), 20, 1);
}

TEST(LogFont, FromQFontAtADeviceResolution) {
    QFont q("Liberation Serif");
    q.setPointSize(12);
    q.setBold(true);
    TLogFont f = FromQFont(q, 600);
    // 12 * 600 / 72 = 100, negative because it is a character height.
    EXPECT_EQ(f.height, -100); // 12 points at 600 pixels per inch
    EXPECT_EQ(f.weight, 700);
    // The substitute family is mapped back to the face it stands for, so a record doesn't carry
    // the Liberation name.
    EXPECT_EQ(f.Face(), "Times New Roman");
    EXPECT_EQ(FromQFont(q, 96).height, -16);
}

TEST(SymbolFont, MapsBytesThroughTheSymbolEncoding) {
    TLogFont symbol = Slot("Symbol", 10, SymbolCharset, 49);
    EXPECT_EQ(DrawnText(symbol, "p"), U"\u03c0");
    EXPECT_EQ(DrawnText(symbol, "abgD"), U"\u03b1\u03b2\u03b3\u0394");
    // Bytes above 0x7F go through the Symbol table too: 0xb0 and 0xb1 keep their Latin values,
    // while 0xa5 becomes infinity and 0xd6 the root sign.
    EXPECT_EQ(DrawnText(symbol, "\xb0\xb1\xa5\xd6"), U"\u00b0\u00b1\u221e\u221a");
    EXPECT_EQ(FontTextToUtf8(symbol, "p"), "\u03c0");
    // The face alone also selects the encoding; other fonts keep Windows-1252.
    TLogFont face = Slot("Symbol", 10, AnsiCharset, 49);
    EXPECT_EQ(DrawnText(face, "p"), U"\u03c0");
    EXPECT_EQ(DrawnText(Slot("Courier New", 10, 0, 49), "p\x80"), U"p\u20ac");
}

TEST(SymbolFont, APDrawsPi) {
    TLogFont symbol = Slot("Symbol", 24, SymbolCharset, 49);
    TBitmap drawn(80, 60), pi(80, 60), latin(80, 60);
    {
        // Each context or painter lives in its own block, so it has finished with its bitmap
        // before the images are compared.
        TImageDc dc(drawn);
        dc.SelectFont(symbol);
        dc.TextOut(10, 10, "p");
    }
    // The same glyph drawn directly from Unicode with the substitute font.
    {
        QPainter p(&pi.Image());
        QFont q = ToQFont(symbol);
        p.setFont(q);
        p.setPen(Qt::black);
        // drawText takes the baseline while TextOut is given the top of the text, so the ascent is
        // added to put both glyphs on the same pixels.
        p.drawText(QPoint(10, 10 + QFontMetrics(q).ascent()), QString(QChar(0x03c0)));
    }
    {
        QPainter p(&latin.Image());
        QFont q = ToQFont(symbol);
        p.setFont(q);
        p.setPen(Qt::black);
        p.drawText(QPoint(10, 10 + QFontMetrics(q).ascent()), "p");
    }
    // Two blank pictures would also be equal, so some black pixels are required first.
    EXPECT_GT(test::CountColor(drawn, Rgb(0, 0, 0)), 10);
    EXPECT_TRUE(drawn.Image() == pi.Image());
    // Shows that the comparison can tell pi from a Latin p in the same font.
    EXPECT_FALSE(drawn.Image() == latin.Image());
}

} // namespace
} // namespace kv
