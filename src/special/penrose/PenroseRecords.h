#pragma once
// The records of a Penrose tiling: a planar graph of vertices, directed edges and
// quadrilateral tiles, grown by moves (one tile attached to one side of an edge).

#include <cstdint>

#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"

namespace kv {

// Every table (vertices, edges, tiles, moves) holds MaxPenrosePoints entries.

// Colours are indices of the 25-colour palette.
inline constexpr int16_t PenroseMaxColour = 24;

// The window kind decides the tile shapes.
enum class TPenroseKind : int16_t { Kites = 0, Rhombs = 1 };

// Result codes of the attachment (0 success).
inline constexpr int16_t PenroseSideTaken = -1;

// Side 0 is the left of first -> second, side 1 the right; -1 marks a free side.
struct TPenroseEdge {
    int16_t first = -1;
    int16_t second = -1;
    int16_t side[2] = {-1, -1};
    int16_t direction = 0; // 0..9, in steps of 36 degrees from the orientation
    int16_t type = 0;      // kites: 0 short, 1 long; rhombs: the arrow kind
};

// Vertices counter-clockwise. Kind 0 is a kite or a 72-degree rhomb, kind 1 a dart
// or a 36-degree rhomb.
struct TPenroseTile {
    int16_t v[4] = {-1, -1, -1, -1};
    int16_t reference = -1; // always -1; kept for the record's layout
    int16_t direction = 0;  // that of the edge V0 -> V1
    int16_t kind = 0;
    int16_t colour = 0; // palette index
    // The move that made the tile: recolouring writes the colour there, so that it
    // survives replay. Not part of the stored record.
    int16_t move = -1;
};

struct TPenroseMove {
    int16_t edge = 0;
    int16_t side = 0;
    int16_t kind = 0;
    int16_t colour = 0;
    uint8_t endOfAction = 0; // 0 ends a user action (undo stops there), 1 otherwise
};

} // namespace kv
