#pragma once
// Constant-time look-ups for the Penrose tables: vertices by position and tiles by
// their boxes through uniform grids, edges by their unordered vertex pair through an
// open-addressing hash. The vertex and edge look-ups give the answer of a scan in
// index order (the lowest index that matches). Everything is allocated when built.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/Vec2.h"
#include "special/penrose/PenroseRecords.h"

namespace kv {

// The cells of a uniform grid that hold something, each with the head of a chain
// the owner keeps (-1 for none).
class TCellHeads {
public:
    TCellHeads(int cells, double cellSize);
    void Clear();
    int64_t Cell(Real v) const;
    // The head of the cell's chain; -1 for a cell that holds nothing.
    int32_t Head(int64_t cx, int64_t cy) const { return slots_[Slot(cx, cy)].head; }
    // The head slot of the cell, taken for it when it held nothing.
    int32_t& HeadForAdding(int64_t cx, int64_t cy);

private:
    struct TSlot {
        int64_t cx = 0, cy = 0;
        int32_t head = -1; // -1: empty slot
    };
    size_t Slot(int64_t cx, int64_t cy) const; // the slot holding the cell, or the empty one for it
    std::vector<TSlot> slots_;
    uint32_t mask_;
    double cellSize_;
};

class TVertexGrid {
public:
    explicit TVertexGrid(int capacity);
    void Clear();
    void Add(int16_t index, TVec2 p);
    // Lowest index among the vertices added whose taxicab distance to p is below tol.
    int16_t Find(const TVec2* vertices, TVec2 p, Real tol) const;

private:
    TCellHeads cells_;
    std::vector<int16_t> next_; // chain of the vertices in one cell
};

class TEdgeHash {
public:
    explicit TEdgeHash(int capacity);
    void Clear();
    void Add(int16_t index, int16_t a, int16_t b);
    // The edge joining a and b in either order, or -1.
    int16_t Find(int16_t a, int16_t b) const;

private:
    struct Slot {
        int32_t key = -1;
        int16_t edge = -1;
    };
    static int32_t Key(int16_t a, int16_t b);
    std::vector<Slot> slots_;
    uint32_t mask_;
};

// Tiles by the grid cells their bounding boxes touch: the candidates for an overlap.
class TTileGrid {
public:
    explicit TTileGrid(int capacity);
    void Clear();
    // Registers the tile in every cell of the box; false when the entry pool is full.
    bool Add(int16_t tile, TVec2 lo, TVec2 hi);
    // Calls visit(tile) for every tile registered in a cell the box touches; a tile
    // may be visited more than once.
    template <class F> void Visit(TVec2 lo, TVec2 hi, F&& visit) const {
        const int64_t x0 = cells_.Cell(lo.x), x1 = cells_.Cell(hi.x), y0 = cells_.Cell(lo.y),
                      y1 = cells_.Cell(hi.y);
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy)
                for (int32_t k = cells_.Head(cx, cy); k != -1; k = entries_[static_cast<size_t>(k)].next)
                    visit(entries_[static_cast<size_t>(k)].tile);
    }

private:
    struct Entry {
        int16_t tile = -1;
        int32_t next = -1;
    };
    TCellHeads cells_;
    std::vector<Entry> entries_;
    int32_t used_ = 0;
};

} // namespace kv
