/*
 * Works on text mostly in place: the helpers change the caller's string or zero-terminated buffer
 * directly, while the comma splitter and the argument joiner build new strings from their input.
 * No state is kept between calls. The char* variants keep the length or shorten it, so they need
 * no spare room.
 */
#include "kernel/Text.h"

#include <algorithm>

namespace kv {

void AppendChar(std::string& buffer, char c) {
    buffer += c;
}

void AppendStrings(std::string& buffer, std::string_view s1, std::string_view s2, std::string_view s3,
                   std::string_view s4, std::string_view s5, std::string_view s6, std::string_view s7,
                   std::string_view s8) {
    for (std::string_view s : {s1, s2, s3, s4, s5, s6, s7, s8})
        buffer.append(s);
}

// A negative width counts as 0 and empties the buffer. Cutting keeps the front: width 3 turns
// "12345" into "123", while "7" with fill '0' becomes "007".
void PadLeft(int width, std::string& buffer, char fill) {
    if (width < 0) width = 0;
    size_t w = static_cast<size_t>(width);
    if (buffer.size() < w)
        buffer.insert(0, w - buffer.size(), fill);
    else
        buffer.resize(w);
}

void RemoveBlanks(std::string& buffer) {
    std::erase(buffer, ' ');
}

void RemoveBlanks(char* buffer) {
    char* out = buffer;
    for (char* p = buffer; *p; ++p)
        if (*p != ' ') *out++ = *p;
    *out = '\0';
}

void ReplaceMinusSign(std::string& buffer, char c) {
    for (char& ch : buffer)
        if (ch == '-') ch = c;
}

void ReplaceMinusSign(char* buffer, char c) {
    for (char* p = buffer; *p; ++p)
        if (*p == '-') *p = c;
}

// Text after the last comma is not a field: "a,b,c" with count 3 gives "a", "b" and "". Elements
// of out beyond count or beyond the sixth keep their old text.
void SplitCommaList(std::string_view text, int count, std::span<std::string> out) {
    if (count < 0) count = 0;
    size_t n = std::min<size_t>(static_cast<size_t>(count), std::min<size_t>(6, out.size()));
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t comma = pos < text.size() ? text.find(',', pos) : std::string_view::npos;
        if (comma == std::string_view::npos) {
            out[i].clear();
            // The position never moves past the end of the text.
            if (pos < text.size()) ++pos;
        } else {
            out[i].assign(text.substr(pos, comma - pos));
            pos = comma + 1;
        }
    }
}

std::string JoinArguments(int argc, const char* const* argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) out += ' ';
        out += argv[i];
    }
    return out;
}

} // namespace kv
