#pragma once
// The block of a 3-D document's highlighted segments: an int16 count and 12 bytes per
// node, the last four a link slot that means nothing in a file.

#include <cstdint>

#include "kernel/MessageCodes.h"
#include "solidview/model/HighlightList.h"

namespace kv {

class TBinaryReader;
class TBinaryWriter;

void WriteHighlights(TBinaryWriter& out, const THighlightList& list);
// Reads a block into `list` (replacing it) and answers 0; 11 (list untouched) for a
// block cut short, a point index outside 0..7877, a colour outside the palette or a
// width word outside 0..1999. A count of 0 or less is an empty list.
int16_t ReadHighlights(TBinaryReader& in, THighlightList& list);

} // namespace kv
