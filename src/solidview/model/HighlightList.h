#pragma once
// Highlighted segments of a 3-D window: coloured, possibly thick segments between
// two points of the figure, optionally with an arrowhead at the second. The list
// belongs to the document (not to the history).

#include <cstdint>
#include <vector>

namespace kv {

struct THighlightNode {
    int16_t a = 0, b = 0;
    // Width in pixels 0..999, plus 1000 for an arrowhead at b.
    int16_t widthWord = 0;
    int16_t colour = 0; // palette index
};
using THighlightList = std::vector<THighlightNode>;

inline constexpr int HighlightNodeBytes = 12;
inline constexpr int16_t HighlightArrowFlag = 1000;
inline constexpr int16_t MaxHighlightWidthWord = 1999;

} // namespace kv
