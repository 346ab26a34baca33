#pragma once
// The 60-byte logical-font record that documents and settings files store,
// and the text mapping of Symbol fonts.

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/BinaryIO.h"

namespace kv {

inline constexpr int LogFontBytes = 60;
inline constexpr int LogFontFaceBytes = 32;
inline constexpr uint8_t AnsiCharset = 0;
inline constexpr uint8_t SymbolCharset = 2;

struct TLogFont {
    int32_t height = 0; // negative: character height in pixels; positive: cell height
    int32_t width = 0;
    int32_t escapement = 0; // tenths of a degree, counter-clockwise
    int32_t orientation = 0;
    int32_t weight = 0; // 0 = default (400), 100..900
    uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::string faceName; // Windows-1252, at most 31 bytes

    friend bool operator==(const TLogFont&, const TLogFont&) = default;

    void Write(TBinaryWriter& w) const;
    // Reads 60 bytes; the face ends at its first zero byte.
    static TLogFont Read(TBinaryReader& r);
    bool IsSymbol() const;
};

// The record of a face at a point size for a device of `dpi` pixels per inch
// (height = -MulDiv(points, dpi, 72), weight 400, other fields 0).
TLogFont MakeLogFont(std::string_view face, int points, int dpi, uint8_t charSet = AnsiCharset);

// Unicode of one byte in the Adobe Symbol encoding (0 when it has none).
char32_t SymbolToUnicode(unsigned char byte);
// The text of the record's bytes as UTF-8: Symbol fonts through the Symbol
// encoding, all others as Windows-1252.
std::string FontTextToUtf8(const TLogFont& font, std::string_view bytes);
// The installed family that draws a face ("Courier New" -> "Liberation Mono", ...).
std::string SubstituteFace(const TLogFont& font);

} // namespace kv
