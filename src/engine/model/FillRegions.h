#pragma once
// The filled regions of a construction window: polygons through points or discs of
// circles, painted beneath the figure in list order (later regions over earlier ones).
// The window owns one list; the fill dialog edits it, documents store it as a 16-bit
// count followed by the 214-byte records in list order.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/BinaryIO.h"
#include "kernel/Records.h"

namespace kv {

// The window's one-line text of a circle for its lists (centre, points, optionally
// radius and equation); returns whether the circle is in use.
using TDescribeCircle = std::function<bool(int circle, std::string& out, bool firstPointOnly,
                                           bool withMeasures, bool withEquation)>;

// String ids of the region texts.
inline constexpr int HatchNameStringFirst = 154; // + hatch 0..6: "sólido" .. "verticais"
inline constexpr int FillPolygonString = 796;    // "polígono"

// Where a new region goes when nothing is chosen in the list, or relative to the
// chosen region.
enum class TFillPlace { Before, After };

// A vector of regions that counts every way of reaching them for writing, as the
// figure's tables do (TFixedTable::Writes), so that what is derived from the list can
// tell it is stale. Iterators are plain pointers.
class TFillRegionVector {
public:
    using value_type = TFillRegion;
    using size_type = size_t;
    using iterator = TFillRegion*;
    using const_iterator = const TFillRegion*;

    TFillRegionVector() = default;
    TFillRegionVector(std::initializer_list<TFillRegion> list) : v_(list) {}
    TFillRegionVector(const TFillRegionVector& other) = default;
    // A list copied over this one counts as written, past both counts.
    TFillRegionVector& operator=(const TFillRegionVector& other) {
        v_ = other.v_;
        writes_ = std::max(writes_, other.writes_) + 1;
        return *this;
    }
    TFillRegionVector& operator=(std::vector<TFillRegion> regions) {
        ++writes_;
        v_ = std::move(regions);
        return *this;
    }
    TFillRegionVector& operator=(std::initializer_list<TFillRegion> list) {
        ++writes_;
        v_ = list;
        return *this;
    }
    operator const std::vector<TFillRegion>&() const { return v_; }

    size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    const TFillRegion* data() const { return v_.data(); }
    const TFillRegion* begin() const { return v_.data(); }
    const TFillRegion* end() const { return v_.data() + v_.size(); }
    const TFillRegion& operator[](size_t i) const { return v_[i]; }
    const TFillRegion& front() const { return v_.front(); }
    const TFillRegion& back() const { return v_.back(); }

    TFillRegion* data() { return Written(); }
    TFillRegion* begin() { return Written(); }
    TFillRegion* end() { return Written() + v_.size(); }
    TFillRegion& operator[](size_t i) { return Written()[i]; }
    TFillRegion& front() { return Written()[0]; }
    TFillRegion& back() { return Written()[v_.size() - 1]; }
    void push_back(const TFillRegion& region) {
        ++writes_;
        v_.push_back(region);
    }
    template <class... A> TFillRegion& emplace_back(A&&... args) {
        ++writes_;
        return v_.emplace_back(std::forward<A>(args)...);
    }
    TFillRegion* insert(const TFillRegion* at, const TFillRegion& region) {
        ++writes_;
        const auto k = v_.insert(v_.begin() + (at - v_.data()), region) - v_.begin();
        return v_.data() + k;
    }
    TFillRegion* erase(const TFillRegion* at) {
        ++writes_;
        const auto k = v_.erase(v_.begin() + (at - v_.data())) - v_.begin();
        return v_.data() + k;
    }
    void assign(size_t n, const TFillRegion& region) {
        ++writes_;
        v_.assign(n, region);
    }
    void resize(size_t n) {
        ++writes_;
        v_.resize(n);
    }
    void reserve(size_t n) { v_.reserve(n); }
    void clear() {
        ++writes_;
        v_.clear();
    }
    // How often the regions were reached for writing.
    uint64_t Writes() const { return writes_; }

private:
    TFillRegion* Written() {
        ++writes_;
        return v_.data();
    }
    std::vector<TFillRegion> v_;
    uint64_t writes_ = 0;
};

struct TFillRegionList {
    // In drawing order. The records' links are not used: the order is the vector's.
    TFillRegionVector regions;

    int Count() const { return static_cast<int>(regions.size()); }
    bool Empty() const { return regions.empty(); }

    // The index a new region takes. `chosen` is the region chosen in the dialog's
    // list, -1 for none: without one the region goes to the end (After) or to the
    // front (Before); with one right after or right before it.
    int InsertionIndex(int chosen, TFillPlace place) const;
    // Inserts there and renumbers; returns the new region's index.
    int Insert(const TFillRegion& region, int chosen, TFillPlace place);
    // Inserts at 0..Count() and renumbers; -1 and no change for another index.
    int InsertAt(const TFillRegion& region, int index);
    // Removes one region and renumbers; false for an index outside the list.
    bool Remove(int index);
    void Clear() { regions.clear(); }
    // Sequence numbers 0, 1, 2 ... in list order.
    void Renumber();
};

// The hatch's name (string 154 + hatch); the name of 0 for a hatch out of range.
std::string HatchName(int hatch);
// A region read from or written as the figure's labels: FillRegionLabels.h.

// --- document block ----------------------------------------------------------------------

// The count and the records in list order. False and nothing written when the list
// is longer than a 16-bit count can say.
bool WriteFillRegions(TBinaryWriter& w, const TFillRegionList& list);
// The regions in file order; a count of 0 or less reads none. 0, or 11 when the count
// promises more records than the block holds or a record is refused (a point list
// without its -1 within 100 entries, a point or circle index outside the tables, a
// colour or hatch out of range); on 11 `into` is left as it was.
uint16_t ReadFillRegions(TBinaryReader& r, TFillRegionList* into);

} // namespace kv
