/*
 * Cuts pasted text into runs of number characters and collects them in twos or threes. Any other
 * character merely separates, so in the plane "3,5;7" gives the group 3 and 5, and the 7 is
 * dropped.
 */
#include "engine/model/PastedNumbers.h"

#include <algorithm>

namespace kv {

namespace {

bool InNumber(char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

} // namespace

std::vector<TPastedGroup> ReadPastedNumbers(std::string_view text, int dimension) {
    const size_t perGroup = dimension == 3 ? 3 : 2;
    text = text.substr(0, std::min(text.size(), PastedTextMax));
    std::vector<TPastedGroup> groups;
    TPastedGroup group;
    size_t filled = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (!InNumber(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && InNumber(text[i]))
            ++i;
        const std::string_view number = text.substr(start, i - start);
        // The code stays on the group while its remaining numbers are read, so one overlong number
        // marks the whole group.
        if (number.size() > PastedNumberMax) group.code = 17;
        group.numbers[filled++] = std::string(number);
        if (filled == perGroup) {
            groups.push_back(std::move(group));
            group = TPastedGroup{};
            filled = 0;
        }
    }
    return groups;
}

} // namespace kv
