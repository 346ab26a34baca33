/*
 * Reads a group number from dialog text, bounded against long input, and builds a tiling step's
 * title in code page 1252.
 */
#include "special/tiling/TriangleGroups.h"

#include <cctype>

#include "kernel/Codepage.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr size_t TessTitleWordBytes = 40;

} // namespace

int GroupLeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    int n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + (text[i] - '0');
        // Stopping here keeps n from overflowing on long input: "12345" returns 1234.
        if (n > 1000) return n; // far out of range already
    }
    return n;
}

std::string TessStepTitle(int word, int p, int q, int r) {
    std::string title = Utf8ToCp1252(LoadString(word));
    // Cut after the conversion, when each character is one byte, so none is split; the numbers are
    // appended whole.
    if (title.size() > TessTitleWordBytes) title.resize(TessTitleWordBytes);
    return title + "(" + std::to_string(p) + "," + std::to_string(q) + "," + std::to_string(r) + ")";
}

} // namespace kv
