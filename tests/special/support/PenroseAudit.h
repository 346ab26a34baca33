#pragma once
// Independent checks of a Penrose tiling's bookkeeping and geometry, run by the
// tests after every action. Each returns an empty string when all holds, else the
// first fault found.

#include <string>
#include <vector>

#include "special/penrose/PenroseTiling.h"

namespace kv::test {

// Every tile counter-clockwise with the right side lengths; the tile on side k of an
// edge lies on side k and is one of its four edges, and every tile's four edges hold
// it on their matching side (so a free side holds none); no two tiles overlap; the
// two tiles of a shared edge agree on its arrow.
std::string AuditPenrose(const TPenroseTiling& p);

// Every interior vertex sums to 360 degrees and is one of the window kind's vertex
// types (the seven of kites and darts, the eight of rhombs).
std::string AuditVertexTypes(const TPenroseTiling& p);

// Every family's gaps are short or long, never two short in a row.
std::string AuditAmmannGaps(const TPenroseTiling& p);

// Linear versions of the look-ups, in index order.
int16_t LinearFindVertex(const TPenroseTiling& p, TVec2 q);
int16_t LinearFindEdge(const TPenroseTiling& p, int16_t a, int16_t b, bool* runsFromA);

// Number of interior vertices (every incident edge has tiles on both sides).
int InteriorVertexCount(const TPenroseTiling& p);

} // namespace kv::test

namespace kv::test {

// Everything a refused action must leave as it was: the four counts, the edge
// records and the bar positions, byte for byte.
struct TPenroseState {
    int16_t lastVertex, lastEdge, lastTile, lastMove;
    std::vector<unsigned char> edges;
    std::vector<unsigned char> bars[5];
    bool operator==(const TPenroseState&) const = default;
};
TPenroseState CaptureState(const TPenroseTiling& p);

} // namespace kv::test
