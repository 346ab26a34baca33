#pragma once
// Highlighted segments of a 3-D window: coloured, possibly thick segments between
// two points of the figure, optionally with an arrowhead at the second, drawn over
// the model with hidden-line handling. The list belongs to the document (not to the
// history): its block is an int16 count and 12 bytes per node, the last four a link
// slot that means nothing in a file.

#include <cstdint>
#include <vector>

#include "kernel/MessageCodes.h"
#include "solidview/paint/ViewContext.h"

namespace kv {

class TBinaryReader;
class TBinaryWriter;
class TDeviceContext;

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

void WriteHighlights(TBinaryWriter& out, const THighlightList& list);
// Reads a block into `list` (replacing it) and answers 0; 11 (list untouched) for a
// block cut short, a point index outside 0..7877, a colour outside the palette or a
// width word outside 0..1999. A count of 0 or less is an empty list.
int16_t ReadHighlights(TBinaryReader& in, THighlightList& list);

// Draws every node whose two points are defined: the segment when both ends are seen,
// the arrowhead with its straight shaft when the second end is seen; `pointRadius` in
// world units (arrowheads are twice as long).
void DrawHighlights(const TSolidViewContext& ctx, TDeviceContext& dc, const THighlightList& list,
                    Real pointRadius);

} // namespace kv
