#pragma once
// Numbers pasted as text for new points: read from left to right, a number starts
// at a "-", "." or digit and runs over the following "-", "." and digits; they are
// grouped by the window's dimension (2 or 3), one point per complete group, and an
// incomplete group at the end is dropped.
//
// Each number becomes a formula in a text field of the point step, which holds 39
// characters: a group with a longer number is refused with 17 rather than cut into
// another number.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The clipboard text taken, in characters.
inline constexpr size_t PastedTextMax = 31999;
// Characters of a step's text field.
inline constexpr size_t PastedNumberMax = 39;

struct TPastedGroup {
    std::array<std::string, 3> numbers; // the third stays empty in the plane
    int16_t code = 0;                   // 17 when a number does not fit its field
};

// The complete groups of the text's first PastedTextMax characters; dimension 3 for
// solid and spherical windows, else 2.
std::vector<TPastedGroup> ReadPastedNumbers(std::string_view text, int dimension);

} // namespace kv
