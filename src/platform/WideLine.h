#pragma once
// The pixels of a wide solid line with round ends, written as spans: the same
// pixels the painter's path stroker and aliased path filler set for it, without
// building paths.

#include <cstdint>
#include <vector>

#include "platform/DcRegion.h"
#include "platform/DcTypes.h"
#include "platform/ScanConvert.h"

namespace kv {

// Buffers reused between lines: a figure draws thousands of wide lines a frame.
struct TWideLineBuffers {
    std::vector<double> outline; // x, y pairs
    TScanBuffers scan;
};

// Spans (rows from the top, left to right within a row) of the open line from a
// to b, `width` pixels wide, drawn through the centres of the pixels a and b
// moved by `shift` pixels down and to the right, within `clip`. False, with
// nothing written, for what it does not cover (a == b, far points, very wide
// pens): those go through the painter.
bool WideLineSpans(TPoint a, TPoint b, int width, double shift, const TRect& clip, TWideLineBuffers& buffers,
                   std::vector<TSpan>& out);

} // namespace kv
