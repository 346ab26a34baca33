#include "solid/model/Edges.h"

#include <algorithm>

namespace kv {

namespace {

// Twice the edges the capacity names, rounded up to a power of two: the hash stays
// at most half full until the list outgrows it.
constexpr size_t InitialSlots = 8192;

} // namespace

TEdgeList::TEdgeList() {
    edges_.reserve(MaxEdges);
    keys_.reserve(MaxEdges);
    slots_.assign(InitialSlots, 0);
}

uint32_t TEdgeList::Key(int16_t a, int16_t b) {
    if (b < a) std::swap(a, b);
    return static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16 | static_cast<uint16_t>(b);
}

size_t TEdgeList::SlotOf(uint32_t key) const {
    // Fibonacci hashing of the pair, then linear probing.
    const size_t mask = slots_.size() - 1;
    size_t s = (static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    while (slots_[s] != 0 && keys_[static_cast<size_t>(slots_[s] - 1)] != key)
        s = (s + 1) & mask;
    return s;
}

void TEdgeList::Rehash(size_t slots) {
    slots_.assign(slots, 0);
    for (int i = 0; i < count_; ++i)
        slots_[SlotOf(keys_[static_cast<size_t>(i)])] = i + 1;
}

void TEdgeList::Clear() {
    if (count_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), 0);
    count_ = 0;
}

int TEdgeList::Add(int16_t a, int16_t b) {
    const uint32_t key = Key(a, b);
    size_t s = SlotOf(key);
    if (slots_[s] != 0) return slots_[s] - 1;
    const int i = count_++;
    if (static_cast<size_t>(i) < edges_.size()) {
        edges_[static_cast<size_t>(i)].first = a;
        edges_[static_cast<size_t>(i)].second = b;
        keys_[static_cast<size_t>(i)] = key;
    } else {
        edges_.push_back(TEdgeRec{a, b, -1});
        keys_.push_back(key);
    }
    slots_[s] = i + 1;
    if (2 * static_cast<size_t>(count_) > slots_.size()) Rehash(2 * slots_.size());
    return i;
}

int TEdgeList::Find(int16_t a, int16_t b) const {
    const size_t s = SlotOf(Key(a, b));
    return slots_[s] - 1;
}

int BuildEdgeList(const TFigureModel& model, TEdgeList& edges) {
    edges.Clear();
    for (int f = 0; f <= model.LastFace(); ++f) {
        const TFaceRec& face = model.faces[f];
        if (!face.shown) continue;
        const int n = std::clamp<int>(face.count, 0, MaxFaceVertices);
        for (int j = 0; j < n; ++j) {
            const int16_t a = face.vertices[j];
            // The closing side joins the last vertex to the first (the slot after
            // the last repeats it in a sound record).
            const int16_t b = face.vertices[j + 1 < n ? j + 1 : 0];
            if (!model.IsPointIndex(a) || !model.IsPointIndex(b)) continue;
            edges.Add(a, b);
        }
    }
    return edges.Last();
}

} // namespace kv
