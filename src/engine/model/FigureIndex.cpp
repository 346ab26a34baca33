/*
 * Finds the segments, fill regions and points of a figure that may matter to a box, using a
 * uniform grid over bounding boxes. Follow compares the figure's key with that of the last build
 * and, where needed, rebuilds both grids and the tables of segment ends and region corners. The
 * queries read only these tables, so their indices fit the figure just when Follow has answered
 * true. Each query gathers its hits in a bitmap, which drops repeats and gives ascending order.
 * The spans returned look into buffers that later queries and builds refill.
 */
#include "engine/model/FigureIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/model/FigureModel.h"
#include "view/Fill.h"

namespace kv {

namespace {

// Cells a side at most, and about two placed items a cell.
constexpr int MaxCellsASide = 256;
constexpr int ItemsACell = 2;

// The cell of a coordinate: never decreasing as the coordinate grows, whatever the
// rounding, so that an item whose cells all lie before the query's first cell lies
// wholly before the query's box. A scale of 0 goes with a single cell.
int CellOf(Real v, Real origin, Real scale, int n) {
    // With origin 10, scale 0.5 and 4 cells, 15 gives t = 2.5 and cell 2, while 3 falls to cell 0
    // and 100 to cell 3: coordinates outside the grid go to its edge cells.
    const Real t = (v - origin) * scale;
    // Negated so that a NaN lands in cell 0 too; together with the next test it keeps the cast
    // within the range of int.
    if (!(t >= 1)) return 0;
    if (t >= static_cast<Real>(n)) return n - 1;
    return static_cast<int>(t);
}

// The cells an axis and its scale for placed items spanning `extent`.
void AxisCells(Real extent, double cells, int& n, Real& scale) {
    // An extent that is zero, infinite or NaN keeps this single cell, and the scale of 0 sends
    // whatever coordinate comes to cell 0.
    n = 1;
    scale = 0;
    if (!(extent > 0) || !std::isfinite(extent)) return;
    // The cast rounds down, so 2.9 cells become 2; the upper limit also keeps cell numbers within
    // the int16_t of TCells.
    n = static_cast<int>(std::clamp(cells, 1.0, static_cast<double>(MaxCellsASide)));
    scale = static_cast<Real>(n) / extent;
}

// Widens the box to take in the point. A point that is not finite leaves the box as it was and
// makes the caller treat the item as not placed.
bool TakePoint(const TVec2& p, TRealRect& box) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    box = {std::min(box.xmin, p.x), std::max(box.xmax, p.x), std::min(box.ymin, p.y),
           std::max(box.ymax, p.y)};
    return true;
}

// The sides are inverted, so the first point taken replaces all four and needs no case of its own.
constexpr TRealRect EmptyBox{std::numeric_limits<Real>::infinity(), -std::numeric_limits<Real>::infinity(),
                             std::numeric_limits<Real>::infinity(), -std::numeric_limits<Real>::infinity()};

} // namespace

int TFigureIndex::TGrid::CellX(Real x) const {
    return CellOf(x, originX_, scaleX_, nx_);
}

int TFigureIndex::TGrid::CellY(Real y) const {
    return CellOf(y, originY_, scaleY_, ny_);
}

// Works in three passes: boxes and their common extent, a count of items per cell, then the
// filling of items_. Items that boxOf refuses go to always_ and are skipped by the later passes.
template <class TBoxOf> void TFigureIndex::TGrid::Build(int32_t count, TBoxOf boxOf) {
    count_ = std::max(count, 0);
    const size_t n = static_cast<size_t>(count_);
    boxes_.resize(n);
    cells_.resize(n);
    always_.clear();
    TRealRect all = EmptyBox;
    int32_t placed = 0;
    for (int32_t i = 0; i < count_; ++i) {
        TRealRect& box = boxes_[static_cast<size_t>(i)];
        // The vector is reused, so an old box must go before the callback widens it.
        box = EmptyBox;
        if (!boxOf(i, box)) {
            cells_[static_cast<size_t>(i)].x0 = -1;
            always_.push_back(i);
            continue;
        }
        // An earlier build may have left -1 here, which would make the later passes skip a placed
        // item.
        cells_[static_cast<size_t>(i)].x0 = 0;
        ++placed;
        all = {std::min(all.xmin, box.xmin), std::max(all.xmax, box.xmax), std::min(all.ymin, box.ymin),
               std::max(all.ymax, box.ymax)};
    }
    originX_ = placed ? all.xmin : 0;
    originY_ = placed ? all.ymin : 0;
    const Real width = placed ? all.xmax - all.xmin : 0, height = placed ? all.ymax - all.ymin : 0;
    // For example, 200 placed items ask for 100 cells; in a figure four times as wide as tall, the
    // width gets sqrt(100 * 4) = 20 of them and the height 100 / 20 = 5.
    const double cells = std::max(1.0, static_cast<double>(placed) / ItemsACell);
    const bool wide = width > 0 && std::isfinite(width), tall = height > 0 && std::isfinite(height);
    // Square cells where the figure spans both axes.
    const double aspect = wide && tall ? static_cast<double>(width / height) : 1.0;
    const double across = wide && tall ? std::sqrt(cells * aspect) : cells;
    AxisCells(width, across, nx_, scaleX_);
    // Divides by the count the width really got, after rounding and the upper limit. When only one
    // axis has an extent, that axis is offered all the cells.
    AxisCells(height, wide && tall ? cells / nx_ : cells, ny_, scaleY_);

    const size_t cellCount = static_cast<size_t>(nx_) * static_cast<size_t>(ny_);
    // Counts are entered one place to the right, so the running sum turns them into starts: counts
    // 2, 0, 3 become 0, 2, 2, 5, the last being the total.
    start_.assign(cellCount + 1, 0);
    for (int32_t i = 0; i < count_; ++i) {
        TCells& c = cells_[static_cast<size_t>(i)];
        if (c.x0 < 0) continue;
        const TRealRect& box = boxes_[static_cast<size_t>(i)];
        c = {static_cast<int16_t>(CellX(box.xmin)), static_cast<int16_t>(CellX(box.xmax)),
             static_cast<int16_t>(CellY(box.ymin)), static_cast<int16_t>(CellY(box.ymax))};
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                ++start_[static_cast<size_t>(y * nx_ + x) + 1];
    }
    for (size_t k = 1; k <= cellCount; ++k)
        start_[k] += start_[k - 1];
    items_.resize(static_cast<size_t>(start_[cellCount]));
    // Each cell's items in ascending order: cursors from each cell's start.
    near_.assign(start_.begin(), start_.end() - 1);
    for (int32_t i = 0; i < count_; ++i) {
        const TCells& c = cells_[static_cast<size_t>(i)];
        if (c.x0 < 0) continue;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                items_[static_cast<size_t>(near_[static_cast<size_t>(y * nx_ + x)]++)] = i;
    }
    // One bit per item in whole words: 64 items take one word, 65 take two.
    marks_.assign((n + 63) / 64, 0);
    // The cursors are done with, and near_ becomes the answer buffer; with room for every item, a
    // query does not have to allocate.
    near_.clear();
    near_.reserve(n);
    // The remembered answer names items of the previous build.
    answered_ = false;
}

std::span<const int32_t> TFigureIndex::TGrid::Near(const TRealRect& box) {
    // Compares the ten value bytes of a Real without its padding. Being bitwise it lets a NaN side
    // match itself, while 0 and -0 differ and merely cause a repeated search.
    const auto same = [](Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; };
    if (answered_ && same(box.xmin, asked_.xmin) && same(box.xmax, asked_.xmax) &&
        same(box.ymin, asked_.ymin) && same(box.ymax, asked_.ymax))
        return near_;
    asked_ = box;
    answered_ = true;
    near_.clear();
    if (count_ == 0) return {};
    // A box the cells cannot order (a NaN side, or one side past the other): every item.
    if (!(box.xmin <= box.xmax) || !(box.ymin <= box.ymax)) {
        for (int32_t i = 0; i < count_; ++i)
            near_.push_back(i);
        return near_;
    }
    // Sides beyond the grid are clamped to its edge cells, so a box outside the figure still
    // answers the items there. The answer may hold items that miss the box; their boxes are not
    // tested again.
    const int x0 = CellX(box.xmin), x1 = CellX(box.xmax), y0 = CellY(box.ymin), y1 = CellY(box.ymax);
    std::fill(marks_.begin(), marks_.end(), 0);
    const auto mark = [this](int32_t i) { marks_[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63); };
    for (int y = y0; y <= y1; ++y) {
        const size_t row = static_cast<size_t>(y * nx_);
        // Cells of one row follow each other in start_, so a single run covers the items from
        // column x0 to column x1.
        for (int32_t k = start_[row + static_cast<size_t>(x0)]; k < start_[row + static_cast<size_t>(x1) + 1];
             ++k)
            mark(items_[static_cast<size_t>(k)]);
    }
    for (int32_t i : always_)
        mark(i);
    // Each round takes the lowest set bit and clears it: bits 0 and 2 of word 1 give items 64 and
    // 66.
    for (size_t w = 0; w < marks_.size(); ++w)
        for (uint64_t bits = marks_[w]; bits != 0; bits &= bits - 1)
            near_.push_back(static_cast<int32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    return near_;
}

// The regions' address and count reveal a replaced or resized region list even if no change was
// counted; a corner altered in place shows only in the change count.
TFigureIndex::TKey TFigureIndex::KeyOf(const TFigureModel& f) {
    return {f.Serial(),    f.Changes(),    f.fillRegions.regions.data(), f.fillRegions.regions.size(),
            f.LastPoint(), f.LastSegment()};
}

uint64_t TFigureIndex::Fingerprint(const TFigureModel& f) {
    // FNV-1a over what a build reads: the points' ten significant bytes each, the
    // defined map, the segments' listed points and extensions, the regions' corners.
    uint64_t h = 1469598103934665603ull;
    const auto take = [&h](const void* bytes, size_t n) {
        const auto* b = static_cast<const unsigned char*>(bytes);
        for (size_t k = 0; k < n; ++k)
            h = (h ^ b[k]) * 1099511628211ull;
    };
    for (int i = 0; i <= f.LastPoint(); ++i) {
        take(&f.points[i].x, 10);
        take(&f.points[i].y, 10);
        take(&f.defined[i], 1);
    }
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& r = f.segments[i];
        take(&r.count, sizeof r.count);
        // The same range test as in Follow guards the reading of the ends. A count outside it is
        // hashed, but its points are not, since the build does not use them either.
        if (r.count >= 2 && r.count <= MaxPointsOnSegment + 1) {
            take(&r.points[0], sizeof r.points[0]);
            take(&r.points[r.count - 1], sizeof r.points[0]);
        }
        take(&r.extendedFirst, 1);
        take(&r.extendedLast, 1);
    }
    for (const TFillRegion& region : f.fillRegions.regions) {
        take(&region.circle, sizeof region.circle);
        for (int k = 0; k < FillRegionSlots; ++k) {
            take(&region.points[k], sizeof region.points[k]);
            if (region.points[k] < 0) break;
        }
    }
    return h;
}

bool TFigureIndex::Follows(const TFigureModel& f) const {
    return built_ && KeyOf(f) == key_;
}

// The answer is false only after changes before two calls running. Say the first call builds: a
// change before the second gives false, and a third call with no further change builds and gives
// true.
bool TFigureIndex::Follow(const TFigureModel& f) {
    const TKey key = KeyOf(f);
    const bool changed = !(key == seen_), again = changed && lastChanged_;
    seen_ = key;
    lastChanged_ = changed;
    if (built_ && key == key_) {
        if (!checked_ || Fingerprint(f) == fingerprint_) return true;
        // The figure changed and nobody counted it: built again, and told.
        ++missed_;
    } else if (again) {
        // Nothing is rebuilt, so the tables still describe an earlier figure and must not be
        // queried for this one.
        return false;
    }
    const int32_t points = f.LastPoint() + 1;
    segments_.Build(f.LastSegment() + 1, [&f, points](int32_t i, TRealRect& box) {
        const TSegmentRec& r = f.segments[i];
        // The listed ends do not bound a segment that is extended past them.
        if (r.count < 2 || r.count > MaxPointsOnSegment + 1 || r.extendedFirst || r.extendedLast)
            return false;
        const int a = r.points[0], b = r.points[r.count - 1];
        if (a < 0 || b < 0 || a >= points || b >= points) return false;
        return TakePoint(f.points[a], box) && TakePoint(f.points[b], box);
    });
    regions_.Build(f.fillRegions.Count(), [&f, points](int32_t i, TRealRect& box) {
        const TFillRegion& region = f.fillRegions.regions[static_cast<size_t>(i)];
        if (region.circle >= 0) return false;
        int corners = 0;
        for (; corners < FillRegionSlots && region.points[corners] >= 0; ++corners) {
            const int code = region.points[corners];
            // An undefined corner has no position to rely on, so the whole region counts as not
            // placed.
            if (code >= points || !f.defined[code] || !TakePoint(f.points[code], box)) return false;
        }
        return corners >= 3;
    });
    // Segment i owns entries 2i and 2i + 1; an end that stays -1 is ignored by PointsNear.
    segmentEnds_.assign(2 * static_cast<size_t>(f.LastSegment() + 1), -1);
    for (int32_t i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& r = f.segments[i];
        if (r.count < 2 || r.count > MaxPointsOnSegment + 1) continue;
        const int a = r.points[0], b = r.points[r.count - 1];
        if (a >= 0 && a < points) segmentEnds_[2 * static_cast<size_t>(i)] = a;
        if (b >= 0 && b < points) segmentEnds_[2 * static_cast<size_t>(i) + 1] = b;
    }
    // The corners of region r run from regionStart_[r] up to regionStart_[r + 1]. A region with a
    // circle gets an empty run, which keeps the numbering in step with the figure.
    regionStart_.assign(1, 0);
    regionCorners_.clear();
    for (const TFillRegion& region : f.fillRegions.regions) {
        if (region.circle < 0)
            for (int k = 0; k < FillRegionSlots && region.points[k] >= 0; ++k)
                if (region.points[k] < points) regionCorners_.push_back(region.points[k]);
        regionStart_.push_back(static_cast<int32_t>(regionCorners_.size()));
    }
    pointMarks_.assign((static_cast<size_t>(std::max(points, 0)) + 63) / 64, 0);
    points_.clear();
    points_.reserve(static_cast<size_t>(std::max(points, 0)));
    largestX_ = largestY_ = 0;
    if (points > 0) LargestCoordinates(&f.points[0], points, largestX_, largestY_);
    key_ = key;
    // Taken only while checking is on, as it reads the figure's points, segments and regions once
    // more.
    if (checked_) fingerprint_ = Fingerprint(f);
    built_ = true;
    ++builds_;
    return true;
}

std::span<const int32_t> TFigureIndex::PointsNear(const TRealRect& viewBox, const TRealRect& farBox) {
    std::fill(pointMarks_.begin(), pointMarks_.end(), 0);
    const auto mark = [this](int32_t i) {
        if (i >= 0) pointMarks_[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63);
    };
    // Segments and regions have separate grids, so the second query does not disturb the first
    // one's answer.
    for (const int32_t s : SegmentsNear(farBox)) {
        mark(segmentEnds_[2 * static_cast<size_t>(s)]);
        mark(segmentEnds_[2 * static_cast<size_t>(s) + 1]);
    }
    for (const int32_t r : RegionsNear(viewBox))
        for (int32_t k = regionStart_[static_cast<size_t>(r)]; k < regionStart_[static_cast<size_t>(r) + 1];
             ++k)
            mark(regionCorners_[static_cast<size_t>(k)]);
    points_.clear();
    for (size_t w = 0; w < pointMarks_.size(); ++w)
        for (uint64_t bits = pointMarks_[w]; bits != 0; bits &= bits - 1)
            points_.push_back(static_cast<int32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    return points_;
}

std::span<const int32_t> TFigureIndex::SegmentsNear(const TRealRect& box) {
    return segments_.Near(box);
}

std::span<const int32_t> TFigureIndex::RegionsNear(const TRealRect& box) {
    return regions_.Near(box);
}

} // namespace kv
