#include "plane/exec/PlanePointGrid.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr int GridBuckets = 16384; // a power of two, twice the point capacity
// Cell coordinates stay below 2^52 in magnitude, where the product with the inverse
// cell size is exact to far below an eighth of a cell. Points beyond go to a list of their own.
constexpr Real GridIndexLimit = 4503599627370496.0L; // 2^52

bool Matches(const TFigureModel& m, int i, TVec2 p, Real tol) {
    return m.defined[i] && fabsl(m.points[i].x - p.x) < tol && fabsl(m.points[i].y - p.y) < tol;
}

} // namespace

bool TPlanePointGrid::CellOf(TVec2 p, TCell& cell, Real* fx, Real* fy) const {
    const Real x = p.x * perCell_, y = p.y * perCell_;
    if (!(fabsl(x) < GridIndexLimit && fabsl(y) < GridIndexLimit)) return false;
    // The floor, without the rounding-mode switch of floorl.
    cell = {static_cast<int64_t>(x), static_cast<int64_t>(y)};
    cell.x -= x < static_cast<Real>(cell.x);
    cell.y -= y < static_cast<Real>(cell.y);
    if (fx) *fx = x - static_cast<Real>(cell.x);
    if (fy) *fy = y - static_cast<Real>(cell.y);
    return true;
}

int TPlanePointGrid::Bucket(const TCell& c) {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    return static_cast<int>((h ^ (h >> 29)) & (GridBuckets - 1));
}

void TPlanePointGrid::Build(const TFigureModel& model, Real tolerance) {
    if (head_.empty()) {
        head_ = TFixedTable<int16_t>(GridBuckets);
        tail_ = TFixedTable<int16_t>(GridBuckets);
        next_ = TFixedTable<int16_t>(MaxPoints);
        bucketOf_ = TFixedTable<int16_t>(MaxPoints);
        far_ = TFixedTable<int16_t>(MaxPoints);
        std::fill(head_.begin(), head_.end(), int16_t{-1});
        std::fill(tail_.begin(), tail_.end(), int16_t{-1});
    } else {
        // Only the buckets of the points indexed before are emptied: a build costs the
        // points, not the table.
        for (int i = 0; i <= last_ && i < MaxPoints; ++i)
            if (bucketOf_[i] >= 0) head_[bucketOf_[i]] = tail_[bucketOf_[i]] = -1;
    }
    farCount_ = 0;
    last_ = -1;
    tolerance_ = tolerance;
    // Cells two tolerances wide: two points less than a tolerance apart in x lie in the
    // same or neighbouring columns, with room for the rounding of the quotients.
    cellSize_ = 2 * tolerance;
    perCell_ = 1 / cellSize_;
    scan_ = !(tolerance > 0) || !std::isfinite(cellSize_) || !(cellSize_ > 0) || !std::isfinite(perCell_);
    if (!scan_) CatchUp(model);
}

void TPlanePointGrid::CatchUp(const TFigureModel& model) {
    const int last = std::min<int>(model.LastPoint(), MaxPoints - 1);
    for (int i = last_ + 1; i <= last; ++i) {
        bucketOf_[i] = -1;
        const TVec2 p = model.points[i];
        // A point that is not finite is within no distance of anything.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        TCell c;
        if (!CellOf(p, c)) {
            far_[farCount_++] = static_cast<int16_t>(i);
            continue;
        }
        const int b = Bucket(c);
        bucketOf_[i] = static_cast<int16_t>(b);
        next_[i] = -1;
        if (tail_[b] < 0)
            head_[b] = static_cast<int16_t>(i);
        else
            next_[tail_[b]] = static_cast<int16_t>(i);
        tail_[b] = static_cast<int16_t>(i);
    }
    last_ = static_cast<int16_t>(std::max<int>(last_, last));
}

int16_t TPlanePointGrid::Find(const TFigureModel& model, TVec2 p) {
    if (scan_) return model.PointNear(p.x, p.y, tolerance_);
    // Points given back since the build may stand again elsewhere: index afresh.
    if (model.LastPoint() < last_) Build(model, tolerance_);
    CatchUp(model);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    TCell c;
    Real fx = 0, fy = 0;
    // A query far out may have neighbours on either side of the grid's edge.
    if (!CellOf(p, c, &fx, &fy)) return model.PointNear(p.x, p.y, tolerance_);
    const int last = model.LastPoint();
    // A point within the tolerance lies at most half a cell across: in the next
    // column or row only on the side of the cell p lies nearer to (with an eighth of
    // a cell to spare for the rounding of the quotients).
    const int x0 = fx < 0.625L ? -1 : 0, x1 = fx > 0.375L ? 1 : 0;
    const int y0 = fy < 0.625L ? -1 : 0, y1 = fy > 0.375L ? 1 : 0;
    int best = -1;
    for (int dx = x0; dx <= x1; ++dx)
        for (int dy = y0; dy <= y1; ++dy) {
            const int b = Bucket({c.x + dx, c.y + dy});
            // Chains run in increasing index: the first match is the bucket's lowest.
            for (int j = head_[b]; j >= 0 && j <= last; j = next_[j]) {
                if (best >= 0 && j >= best) break;
                if (Matches(model, j, p, tolerance_)) {
                    best = j;
                    break;
                }
            }
        }
    for (int k = 0; k < farCount_; ++k) {
        const int j = far_[k];
        if (j > last || (best >= 0 && j >= best)) break;
        if (Matches(model, j, p, tolerance_)) {
            best = j;
            break;
        }
    }
    return static_cast<int16_t>(best);
}

} // namespace kv
