#pragma once
// The edge list of a solid figure: the distinct sides of its shown faces, each
// undirected pair once in the orientation it first occurs, in the order of the faces
// and of their sides. The list is derived from the faces and may hold more than
// MaxEdges entries: it grows rather than dropping edges or writing past a table.
// Pairs are found through an open-addressing hash, so that a build stays linear.

#include <cstdint>
#include <vector>

#include "engine/model/FigureModel.h"

namespace kv {

struct TEdgeRec {
    int16_t first = -1;
    int16_t second = -1;
    // The point the current plane cut made on this edge; only the cut code writes it,
    // and a rebuild leaves each index's value as it was.
    int16_t cut = -1;
};

class TEdgeList {
public:
    // Room for MaxEdges edges, so that ordinary figures build without allocating.
    TEdgeList();

    // Forgets every pair; the entries (and their cut points) stay for the next build.
    void Clear();
    // The index of the pair (a, b) or (b, a), appending (a, b) when absent.
    int Add(int16_t a, int16_t b);
    // The index of the pair in either orientation, -1 when absent.
    int Find(int16_t a, int16_t b) const;

    int Count() const { return count_; }
    int Last() const { return count_ - 1; }
    TEdgeRec& operator[](int i) { return edges_[static_cast<size_t>(i)]; }
    const TEdgeRec& operator[](int i) const { return edges_[static_cast<size_t>(i)]; }

private:
    static uint32_t Key(int16_t a, int16_t b);
    size_t SlotOf(uint32_t key) const;
    void Rehash(size_t slots);

    std::vector<TEdgeRec> edges_;
    std::vector<uint32_t> keys_;
    std::vector<int32_t> slots_; // edge index + 1; 0 is empty
    int count_ = 0;
};

// Rebuilds the list from the shown faces 0..last face index: the last edge index,
// -1 when there are none. A two-vertex face gives its one edge; vertex slots that
// hold no point index give no edge.
int BuildEdgeList(const TFigureModel& model, TEdgeList& edges);

} // namespace kv
