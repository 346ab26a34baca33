#include "solid/model/PointGrid.h"

#include "solid/model/SpaceInline.h"
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr int BucketCount = 16384; // a power of two, twice the point capacity
// Cell coordinates stay below 2^52 in magnitude, where the quotient by the cell size
// is exact to far below one cell: two points less than a cell apart are then never
// more than one cell apart. Points beyond go to a list of their own.
constexpr Real CellIndexLimit = 4503599627370496.0L; // 2^52

bool FiniteVec(TVec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The scan the grid stands for: the first point (defined, with definedOnly) within the
// taxicab tolerance of p.
int16_t ScanPointNear(const TFigureModel& model, TVec3 p, Real tol, bool definedOnly) {
    if (!definedOnly) return model.PointNear3D(p, tol);
    if (model.points3.empty()) return -1;
    for (int i = 0; i <= model.LastPoint(); ++i)
        if (model.defined[i] && space::Taxicab(model.points3[i], p) < tol) return static_cast<int16_t>(i);
    return -1;
}

} // namespace

bool TPointGrid::CellOf(TVec3 p, TCell& cell) const {
    const Real x = floorl(p.x / tolerance_), y = floorl(p.y / tolerance_), z = floorl(p.z / tolerance_);
    if (!(fabsl(x) < CellIndexLimit && fabsl(y) < CellIndexLimit && fabsl(z) < CellIndexLimit)) return false;
    cell = {static_cast<int64_t>(x), static_cast<int64_t>(y), static_cast<int64_t>(z)};
    return true;
}

size_t TPointGrid::Bucket(const TCell& c) const {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>((h ^ (h >> 29)) & (BucketCount - 1));
}

void TPointGrid::Build(const TFigureModel& model, Real tolerance) {
    if (head_.empty()) {
        head_ = TFixedTable<int16_t>(BucketCount);
        tail_ = TFixedTable<int16_t>(BucketCount);
        next_ = TFixedTable<int16_t>(MaxPoints);
        far_ = TFixedTable<int16_t>(MaxPoints);
    }
    std::fill(head_.begin(), head_.end(), int16_t{-1});
    std::fill(tail_.begin(), tail_.end(), int16_t{-1});
    farCount_ = 0;
    tolerance_ = tolerance;
    last_ = -1;
    // Cells one tolerance wide: a point within the tolerance of a query lies in its
    // cell or a neighbour.
    scan_ = !(tolerance > 0) || !std::isfinite(tolerance) || model.points3.empty();
    if (scan_) return;
    for (int i = 0; i <= model.LastPoint(); ++i)
        Add(model, i);
}

void TPointGrid::Add(const TFigureModel& model, int i) {
    if (scan_ || i <= last_ || i >= MaxPoints) return;
    last_ = static_cast<int16_t>(i);
    const TVec3 p = model.points3[i];
    // A point that is not finite is within no distance of anything.
    if (!FiniteVec(p)) return;
    TCell c;
    if (!CellOf(p, c)) {
        far_[farCount_++] = static_cast<int16_t>(i);
        return;
    }
    const int b = static_cast<int>(Bucket(c));
    next_[i] = -1;
    if (tail_[b] < 0)
        head_[b] = static_cast<int16_t>(i);
    else
        next_[tail_[b]] = static_cast<int16_t>(i);
    tail_[b] = static_cast<int16_t>(i);
}

int16_t TPointGrid::Find(const TFigureModel& model, TVec3 p, bool definedOnly) const {
    if (scan_) return ScanPointNear(model, p, tolerance_, definedOnly);
    if (!FiniteVec(p)) return -1;
    TCell c;
    // A query far out may have neighbours on either side of the grid's edge.
    if (!CellOf(p, c)) return ScanPointNear(model, p, tolerance_, definedOnly);
    const int last = std::min<int>(last_, model.LastPoint());
    int best = -1;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                const int b = static_cast<int>(Bucket({c.x + dx, c.y + dy, c.z + dz}));
                // Chains run in increasing index: the first match is the bucket's lowest.
                for (int j = head_[b]; j >= 0 && j <= last; j = next_[j]) {
                    if (best >= 0 && j >= best) break;
                    if (definedOnly && !model.defined[j]) continue;
                    if (space::Taxicab(model.points3[j], p) < tolerance_) {
                        best = j;
                        break;
                    }
                }
            }
    for (int k = 0; k < farCount_; ++k) {
        const int j = far_[k];
        if (j > last || (best >= 0 && j >= best)) break;
        if (definedOnly && !model.defined[j]) continue;
        if (space::Taxicab(model.points3[j], p) < tolerance_) {
            best = j;
            break;
        }
    }
    return static_cast<int16_t>(best);
}

} // namespace kv
