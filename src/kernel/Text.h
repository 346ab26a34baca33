#pragma once
// Small text helpers: appending, padding, blanks and minus signs, comma lists,
// the joined command line.

#include <span>
#include <string>
#include <string_view>

namespace kv {

void AppendChar(std::string& buffer, char c);
void AppendStrings(std::string& buffer, std::string_view s1, std::string_view s2 = {},
                   std::string_view s3 = {}, std::string_view s4 = {}, std::string_view s5 = {},
                   std::string_view s6 = {}, std::string_view s7 = {}, std::string_view s8 = {});
// Shorter texts get fill characters in front up to `width`; longer ones are cut to `width`.
void PadLeft(int width, std::string& buffer, char fill);
void RemoveBlanks(std::string& buffer);
void RemoveBlanks(char* buffer);
void ReplaceMinusSign(std::string& buffer, char c);
void ReplaceMinusSign(char* buffer, char c);
// Splits up to six comma-terminated fields: field i gets the text up to the
// next ','; once no comma is left, the remaining fields are empty.
void SplitCommaList(std::string_view text, int count, std::span<std::string> out);
// "" for fewer than two arguments, else arguments 1.. joined with single blanks.
std::string JoinArguments(int argc, const char* const* argv);

} // namespace kv
