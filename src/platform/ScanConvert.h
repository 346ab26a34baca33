#pragma once
// The pixels the painter's aliased path filler sets for a closed outline of
// straight edges, written as spans without building paths: its rounding to
// 1/64 pixel, its 16.16 edge walk through the pixel centres of each row and its
// clamping of edges to the sides of the clip, step by step, so that the pixels
// come out the same, ties and all.

#include <cstdint>
#include <vector>

#include "platform/DcRegion.h"
#include "platform/DcTypes.h"

namespace kv {

// Buffers reused between outlines: a layer fills thousands of them a frame.
struct TScanBuffers {
    struct TFixed {
        int64_t x, y; // 1/64 pixel
    };
    struct TEdge {
        int64_t x, delta; // 1/65536 pixel, on row `top` and per row
        int top, bottom, winding;
    };
    struct TCrossing {
        int x, winding;
    };
    std::vector<TFixed> outline;
    std::vector<TEdge> edges;
    std::vector<int> active;
    std::vector<TCrossing> row;
};

// Spans (rows from the top, left to right within a row; out is cleared first) of
// the outline through points[0 .. count - 1] in 1/64 pixel, each point joined to
// the next (the last to the first only when it is given again at the end), filled
// by the winding or the alternate rule, within `clip`: the rows and columns the
// filler works in (the device's rectangle within the clipping's bounds).
void ScanOutline(const TScanBuffers::TFixed* points, size_t count, bool winding, const TRect& clip,
                 TScanBuffers& buffers, std::vector<TSpan>& out);

// The farthest coordinate a polygon given to PolygonFillSpans may have: within it the
// filler takes the outline as it is, beyond it the painter cuts it first.
inline constexpr int32_t FillReach = 1 << 20;

// The spans the painter fills for the closed polygon with integer corners (a
// path of lines through them, closed), by the winding or the alternate rule,
// within `clip`. False, with nothing written, when a corner lies beyond FillReach.
bool PolygonFillSpans(const TPoint* points, int count, bool winding, const TRect& clip, TScanBuffers& buffers,
                      std::vector<TSpan>& out);

} // namespace kv
