#pragma once
// Logical fonts for the screen: making the record for a face and size, and the
// text mapping of Symbol fonts.

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/BinaryIO.h"
#include "kernel/LogFont.h"

namespace kv {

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
