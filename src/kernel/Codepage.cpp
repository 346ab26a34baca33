/*
 * Translates between single-byte text and UTF-8 through Unicode code points. Only bytes 0x80 to
 * 0x9F need the table; the others equal their code points. Encoding to UTF-8 handles each byte
 * independently, while the way back decodes a sequence, looks its code point up in reverse and
 * substitutes the replacement where either step fails.
 */
#include "kernel/Codepage.h"

namespace kv {

namespace {
// 0x80..0x9F; the five bytes Windows leaves undefined map to the C1 control of
// the same number, so that every byte survives a round trip.
constexpr char32_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// For example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Gives the byte for a code point, or -1 when there is none; 0x20AC is the first table entry and
// so yields 0x80.
int FromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (High[i] == c) return 0x80 + i;
    return -1;
}
} // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? High[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    // The loop variable must be unsigned: a signed char would turn bytes from 0x80 up into
    // negative values.
    for (unsigned char b : bytes)
        AppendUtf8(out, Cp1252ToUnicode(b));
    return out;
}

std::string Utf8ToCp1252(std::string_view s, char replacement) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c;
        int extra;
        if (b < 0x80) {
            c = b, extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3;
        } else {
            // A stray continuation byte or an impossible lead byte costs one replacement, and
            // decoding resumes at the next byte.
            out += replacement;
            ++i;
            continue;
        }
        bool valid = true;
        size_t j = 1;
        for (; valid && j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= s.size() || (static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
        }
        if (!valid) {
            out += replacement;
            // The byte that broke the sequence is not skipped, as it may start a character itself:
            // E2 82 41 gives one replacement and then 'A'.
            i += j; // skip the lead byte and the continuation bytes seen so far
            continue;
        }
        i += extra + 1;
        int byte = FromUnicode(c);
        out += byte < 0 ? replacement : static_cast<char>(byte);
    }
    return out;
}

} // namespace kv
