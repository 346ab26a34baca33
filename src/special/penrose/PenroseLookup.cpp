/*
 * Finds vertices by position, edges by their two end vertices and tiles by the area they cover,
 * without scanning the tables. Both grids use TCellHeads to hash a cell to the head of a chain,
 * and keep the chain links in an array of their own. The hash tables probe linearly and have no
 * removal of single entries, so taking something out means Clear and adding the rest again.
 * Nothing grows after construction, so the capacity given there has to cover the largest use.
 */
#include "special/penrose/PenroseLookup.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// The result is a power of two, so that size - 1 can serve as a bit mask in the probing loops. A
// capacity of 100 asks for 200 slots and gets 256.
uint32_t TableSizeFor(int capacity) {
    // At most half full.
    uint32_t n = 64;
    while (n < static_cast<uint32_t>(capacity) * 2u)
        n <<= 1;
    return n;
}

uint32_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
}

// Tiles have sides 1 and about 1.618: a vertex cell holds a few vertices, and a tile's
// box (at most about 2.7 across) touches at most 3 x 3 tile cells.
constexpr double VertexCellSize = 1.0;
constexpr double TileCellSize = 2.0;
constexpr int CellsPerTile = 9;

} // namespace

// --- cells ----------------------------------------------------------------------------------

TCellHeads::TCellHeads(int cells, double cellSize)
    : slots_(TableSizeFor(cells)), mask_(static_cast<uint32_t>(slots_.size() - 1)), cellSize_(cellSize) {}

void TCellHeads::Clear() {
    std::fill(slots_.begin(), slots_.end(), TSlot{});
}

// Floor, not truncation: with cells of size 1, -0.5 belongs to cell -1, while truncation would put
// it in cell 0 and make that cell twice as wide.
int64_t TCellHeads::Cell(Real v) const {
    // In double: the cell only sorts, the exact tests decide; and the x87 rounding
    // would cost more than the whole look-up. Far-off points share the border cells.
    const double c = std::floor(static_cast<double>(v) / cellSize_);
    return static_cast<int64_t>(std::clamp(c, -1e12, 1e12));
}

// Probes from the hashed slot until it meets the cell or an empty slot. The loop ends only because
// the table keeps empty slots, so the number of distinct cells must stay below the table size.
size_t TCellHeads::Slot(int64_t cx, int64_t cy) const {
    uint32_t i = Mix(static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(cy)) & mask_;
    while (slots_[i].head != -1 && (slots_[i].cx != cx || slots_[i].cy != cy))
        i = (i + 1) & mask_;
    return i;
}

// The caller must store a chain head through the reference at once: a slot whose head is still -1
// counts as empty and can be given to another cell.
int32_t& TCellHeads::HeadForAdding(int64_t cx, int64_t cy) {
    TSlot& s = slots_[Slot(cx, cy)];
    s.cx = cx;
    s.cy = cy;
    return s.head;
}

// --- vertices -------------------------------------------------------------------------------

TVertexGrid::TVertexGrid(int capacity)
    : cells_(capacity, VertexCellSize), next_(static_cast<size_t>(capacity), -1) {}

void TVertexGrid::Clear() {
    cells_.Clear();
    std::fill(next_.begin(), next_.end(), int16_t{-1});
}

void TVertexGrid::Add(int16_t index, TVec2 p) {
    if (index < 0 || index >= static_cast<int16_t>(next_.size())) return;
    int32_t& head = cells_.HeadForAdding(cells_.Cell(p.x), cells_.Cell(p.y));
    // The new vertex goes to the front, so the old head has to be saved as its successor before
    // the head is overwritten.
    next_[static_cast<size_t>(index)] = static_cast<int16_t>(head);
    head = index;
}

int16_t TVertexGrid::Find(const TVec2* vertices, TVec2 p, Real tol) const {
    int16_t best = -1;
    // The tolerance square may cross a cell border: x = 2.98 with tol 0.05 spans cells 2 and 3,
    // and both are searched. Chains run from the newest vertex to the oldest, hence the comparison
    // with best instead of stopping at the first hit.
    const int64_t x0 = cells_.Cell(p.x - tol), x1 = cells_.Cell(p.x + tol);
    const int64_t y0 = cells_.Cell(p.y - tol), y1 = cells_.Cell(p.y + tol);
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy)
            for (int32_t v = cells_.Head(cx, cy); v != -1; v = next_[static_cast<size_t>(v)])
                if ((best == -1 || v < best) && Vec2TaxicabDistance(&vertices[v], &p) < tol)
                    best = static_cast<int16_t>(v);
    return best;
}

// --- edges ----------------------------------------------------------------------------------

TEdgeHash::TEdgeHash(int capacity)
    : slots_(TableSizeFor(capacity)), mask_(static_cast<uint32_t>(slots_.size() - 1)) {}

void TEdgeHash::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
}

// Sorting the pair makes the key independent of direction: (7, 3) and (3, 7) both give 3 * 65536 +
// 7 = 196615. Keys of valid indices are not negative, so -1 stays free as the empty mark.
int32_t TEdgeHash::Key(int16_t a, int16_t b) {
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    return lo * 65536 + hi;
}

void TEdgeHash::Add(int16_t index, int16_t a, int16_t b) {
    const int32_t key = Key(a, b);
    uint32_t i = Mix(static_cast<uint64_t>(key)) & mask_;
    while (slots_[i].key != -1 && slots_[i].key != key)
        i = (i + 1) & mask_;
    // The lowest index stays: a later edge on the same pair is never found first.
    if (slots_[i].key == key && slots_[i].edge <= index) return;
    slots_[i].key = key;
    slots_[i].edge = index;
}

int16_t TEdgeHash::Find(int16_t a, int16_t b) const {
    if (a < 0 || b < 0) return -1;
    const int32_t key = Key(a, b);
    uint32_t i = Mix(static_cast<uint64_t>(key)) & mask_;
    while (slots_[i].key != -1) {
        if (slots_[i].key == key) return slots_[i].edge;
        i = (i + 1) & mask_;
    }
    return -1;
}

// --- tiles ----------------------------------------------------------------------------------

TTileGrid::TTileGrid(int capacity)
    : cells_(capacity * 4, TileCellSize), entries_(static_cast<size_t>(capacity) * CellsPerTile) {}

void TTileGrid::Clear() {
    cells_.Clear();
    // Old entries need no wiping, since no cleared head leads to them.
    used_ = 0;
}

bool TTileGrid::Add(int16_t tile, TVec2 lo, TVec2 hi) {
    const int64_t x0 = cells_.Cell(lo.x), x1 = cells_.Cell(hi.x), y0 = cells_.Cell(lo.y),
                  y1 = cells_.Cell(hi.y);
    // Checked for the whole box beforehand, so a tile is registered in all its cells or in none.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(entries_.size()) - used_) return false;
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy) {
            int32_t& head = cells_.HeadForAdding(cx, cy);
            entries_[static_cast<size_t>(used_)] = Entry{tile, head};
            head = used_++;
        }
    return true;
}

} // namespace kv
