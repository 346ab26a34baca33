/*
 * Turns logical font records into Qt fonts and back, and decodes the single-byte text drawn with
 * them. Text passes from DrawnText to DrawnQString to FontTextToUtf8, with the record's Symbol
 * test choosing the encoding. ToQFont takes its family from SubstituteFace, and FromQFont maps the
 * three Liberation families back to the faces documents name. Nothing is kept between calls.
 */
#include "platform/Font.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cstdint>

#include "FontQt.h"
#include "kernel/Codepage.h"
#include "platform/DcTypes.h"

namespace kv {

TLogFont MakeLogFont(std::string_view face, int points, int dpi, uint8_t charSet) {
    TLogFont f;
    // Negative means the height of the characters, not of the cell: 12 points at 96 dpi give -(12
    // * 96 / 72) = -16.
    f.height = -MulDiv(points, dpi, 72);
    f.weight = 400;
    f.charSet = charSet;
    f.SetFace(face);
    return f;
}

namespace {
// Adobe Symbol encoding, bytes 0x20..0xFF (0 = no character).
const char16_t SymbolHigh[96] = {
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026,
    0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
    0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0,
    0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7,
    0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC,
    0x23AD, 0};
const char16_t SymbolLow[96] = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C,
    0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B,
    0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234,
    0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB,
    0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C,
    0x007D, 0x223C, 0};
} // namespace

// Bytes below 0x20 and from 0x80 to 0x9F lie in neither table and give 0, just like the gaps
// inside the tables. Byte 0x61 reads SymbolLow[0x41], which is 0x03B1.
char32_t SymbolToUnicode(unsigned char byte) {
    if (byte >= 0x20 && byte < 0x80) return SymbolLow[byte - 0x20];
    if (byte >= 0xA0) return SymbolHigh[byte - 0xA0];
    return 0;
}

std::u32string DrawnText(const TLogFont& font, std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    bool symbol = font.IsSymbol();
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c);
        char32_t u = symbol ? SymbolToUnicode(b) : Cp1252ToUnicode(b);
        // A byte without a Symbol character is read as Windows-1252 instead, and one unknown to
        // Windows-1252 becomes a question mark. Each byte yields exactly one code point, so
        // positions in the result match those in the bytes.
        if (u == 0) u = symbol ? Cp1252ToUnicode(b) : U'?';
        out.push_back(u);
    }
    return out;
}

QString DrawnQString(const TLogFont& font, std::string_view bytes) {
    std::u32string u = DrawnText(font, bytes);
    return QString::fromUcs4(u.data(), static_cast<qsizetype>(u.size()));
}

std::string FontTextToUtf8(const TLogFont& font, std::string_view bytes) {
    return DrawnQString(font, bytes).toStdString();
}

// The Symbol test comes before the names, so a Symbol record's face is not looked at. Names are
// compared exactly, case included; an unlisted face is handed on for Qt to match.
std::string SubstituteFace(const TLogFont& font) {
    if (font.IsSymbol()) return "DejaVu Sans";
    const std::string f(font.Face());
    if (f == "Courier New" || f == "Courier") return "Liberation Mono";
    if (f == "Times New Roman" || f == "Times") return "Liberation Serif";
    if (f == "Arial" || f == "Helvetica" || f.empty() || f == "MS Sans Serif") return "Liberation Sans";
    return f;
}

QFont ToQFont(const TLogFont& lf) {
    QFont q(QString::fromStdString(SubstituteFace(lf)));
    // Heights arrive from documents and settings files as stored: keep them to
    // sizes a font can have before negating or squaring them.
    constexpr int MaxPixels = 32767;
    int h = static_cast<int>(std::clamp<int64_t>(lf.height, -MaxPixels, MaxPixels));
    // Height 0 asks for a default size, here 12 pixels of character height.
    if (h == 0) h = -12;
    if (h < 0) {
        q.setPixelSize(-h);
    } else {
        // A positive height is the cell: scale so that ascent + descent is h.
        q.setPixelSize(h);
        QFontMetricsF m(q);
        // Measured with the font at h pixels. With h = 20 and a cell of 23, 20 * 20 / 23 + 0.5 =
        // 17.89, so the font is set to 17 pixels.
        double cell = m.ascent() + m.descent();
        if (cell > 0)
            q.setPixelSize(static_cast<int>(std::clamp(double(h) * h / cell + 0.5, 1.0, double(MaxPixels))));
    }
    // Weight 0 leaves the choice open and becomes normal, 400; other values are held to the 100 to
    // 900 span of Qt's named weights.
    int w = lf.weight == 0 ? 400 : std::clamp(lf.weight, 100, 900);
    q.setWeight(static_cast<QFont::Weight>(w));
    q.setItalic(lf.italic != 0);
    q.setUnderline(lf.underline != 0);
    q.setStrikeOut(lf.strikeOut != 0);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferFullHinting);
    if (lf.quality == 4 /* antialiased */)
        q.setStyleStrategy(QFont::PreferAntialias);
    else
        q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

// Qt reports a pixel size of -1 for a font set in points, which is then converted: 10.5 points at
// 96 dpi are 14 pixels, stored as -14.
TLogFont FromQFont(const QFont& q, int dpi) {
    TLogFont lf;
    if (q.pixelSize() > 0)
        lf.height = -q.pixelSize();
    else
        lf.height = -static_cast<int32_t>(q.pointSizeF() * dpi / 72.0 + 0.5);
    lf.weight = static_cast<int32_t>(q.weight());
    lf.italic = q.italic() ? 1 : 0;
    lf.underline = q.underline() ? 1 : 0;
    lf.strikeOut = q.strikeOut() ? 1 : 0;
    // Several faces share one substitute, so the way back is not exact: a record for Courier
    // returns as Courier New.
    std::string face = Utf8ToCp1252(q.family().toStdString());
    if (face == "Liberation Mono")
        face = "Courier New";
    else if (face == "Liberation Serif")
        face = "Times New Roman";
    else if (face == "Liberation Sans")
        face = "Arial";
    lf.SetFace(face);
    lf.charSet = lf.Face() == "Symbol" ? SymbolCharset : AnsiCharset;
    return lf;
}

} // namespace kv
