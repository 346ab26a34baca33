#pragma once
// Texts in figures and files are Windows-1252 bytes; the user interface speaks
// UTF-8. These two conversions are the only bridge between them.

#include <string>
#include <string_view>

namespace kv {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters with no Windows-1252 byte (and malformed UTF-8) become `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);

} // namespace kv
