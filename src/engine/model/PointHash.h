#pragma once
// The reuse lookup of image points, "the lowest point 0..last within the tolerance of
// p", answered from a spatial hash of the points instead of a scan of all of them for
// every image: the same, lowest, index as the scan, in the plane and in space.
//
// A geometry describes itself in a traits type T:
//   T::Dim                       the number of coordinates, 2 or 3
//   T::TVec                      its point type
//   T::CellTolerances            a cell's width in tolerances (1 or more)
//   T::Coord(p, a)               coordinate a of p
//   T::PointOf(model, i)         point i of the model's table
//   T::HasPoints(model)          whether the model has that table at all
//   T::Near(a, b, tol)           whether a lies within the tolerance of b
//   T::Scan(model, p, tol, def)  the scan the hash stands for (defined points only with def)
//
// Points are indexed in increasing order, by Build and then one at a time by Add or all
// that were appended by CatchUp. The tables are allocated on first use and kept, so
// that a replay allocates nothing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/model/FigureModel.h"

namespace kv {

template <class T> class TPointHash {
public:
    using TVec = typename T::TVec;
    static constexpr int Dim = T::Dim;

    // Indexes points 0..last of the model for lookups within `tolerance`.
    void Build(const TFigureModel& model, Real tolerance) {
        if (head_.empty()) {
            head_ = TFixedTable<int16_t>(Buckets);
            tail_ = TFixedTable<int16_t>(Buckets);
            next_ = TFixedTable<int16_t>(MaxPoints);
            bucketOf_ = TFixedTable<int16_t>(MaxPoints);
            far_ = TFixedTable<int16_t>(MaxPoints);
            std::fill(head_.begin(), head_.end(), int16_t{-1});
            std::fill(tail_.begin(), tail_.end(), int16_t{-1});
            std::fill(bucketOf_.begin(), bucketOf_.end(), int16_t{-1});
        } else {
            // Only the buckets of the points indexed before are emptied: a build costs the
            // points, not the table.
            for (int i = 0; i <= last_ && i < MaxPoints; ++i)
                if (bucketOf_[i] >= 0) {
                    head_[bucketOf_[i]] = tail_[bucketOf_[i]] = -1;
                    bucketOf_[i] = -1;
                }
        }
        farCount_ = 0;
        last_ = -1;
        tolerance_ = tolerance;
        // Two points less than a tolerance apart in a coordinate lie in the same or
        // neighbouring cells, with room for the rounding of the quotients.
        const Real cellSize = T::CellTolerances * tolerance;
        perCell_ = 1 / cellSize;
        scan_ = !(tolerance > 0) || !std::isfinite(cellSize) || !(cellSize > 0) || !std::isfinite(perCell_) ||
                !T::HasPoints(model);
        if (!scan_) CatchUp(model);
    }

    // Indexes point i, appended after the last indexed one (indices must grow).
    void Add(const TFigureModel& model, int i) {
        if (scan_ || i <= last_ || i >= MaxPoints) return;
        last_ = static_cast<int16_t>(i);
        const TVec p = T::PointOf(model, i);
        // A point that is not finite is within no distance of anything.
        if (!Finite(p)) return;
        TCell c;
        if (!CellOf(p, c)) {
            far_[farCount_++] = static_cast<int16_t>(i);
            return;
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

    // Indexes the points appended since the last indexed one, up to the model's last.
    void CatchUp(const TFigureModel& model) {
        const int last = std::min<int>(model.LastPoint(), MaxPoints - 1);
        for (int i = last_ + 1; i <= last; ++i)
            Add(model, i);
    }

    // The lowest indexed point (defined, with definedOnly) within the tolerance of p,
    // -1 when none.
    int16_t Find(const TFigureModel& model, TVec p, bool definedOnly) const {
        if (scan_) return T::Scan(model, p, tolerance_, definedOnly);
        if (!Finite(p)) return -1;
        TCell c{};
        std::array<Real, Dim> f{};
        // A query far out may have neighbours on either side of the grid's edge.
        if (!CellOf(p, c, &f)) return T::Scan(model, p, tolerance_, definedOnly);
        const int last = std::min<int>(last_, model.LastPoint());
        // A point within the tolerance lies at most 1 / CellTolerances of a cell across in
        // each coordinate: in the next cell of an axis only on the side of the cell p lies
        // nearer to (with an eighth of a cell to spare for the rounding of the quotients).
        // Cells one tolerance wide take both neighbours of every axis.
        constexpr Real Reach = 1 / static_cast<Real>(T::CellTolerances) + 0.125L;
        TCell lo, hi;
        for (int a = 0; a < Dim; ++a) {
            lo[a] = f[a] < Reach ? -1 : 0;
            hi[a] = f[a] > 1 - Reach ? 1 : 0;
        }
        const auto matches = [&](int j) {
            return (!definedOnly || model.defined[j]) && T::Near(T::PointOf(model, j), p, tolerance_);
        };
        int best = -1;
        TCell d = lo;
        for (;;) {
            TCell n;
            for (int a = 0; a < Dim; ++a)
                n[a] = c[a] + d[a];
            // Chains run in increasing index: the first match is the bucket's lowest.
            for (int j = head_[Bucket(n)]; j >= 0 && j <= last; j = next_[j]) {
                if (best >= 0 && j >= best) break;
                if (matches(j)) {
                    best = j;
                    break;
                }
            }
            int a = 0;
            while (a < Dim && ++d[a] > hi[a]) {
                d[a] = lo[a];
                ++a;
            }
            if (a == Dim) break;
        }
        for (int k = 0; k < farCount_; ++k) {
            const int j = far_[k];
            if (j > last || (best >= 0 && j >= best)) break;
            if (matches(j)) {
                best = j;
                break;
            }
        }
        return static_cast<int16_t>(best);
    }

    // The highest indexed point, -1 before any.
    int16_t Last() const { return last_; }
    Real Tolerance() const { return tolerance_; }
    // The scan answers every lookup: a tolerance that is no length, or no point table.
    bool Scans() const { return scan_; }

private:
    using TCell = std::array<int64_t, Dim>;
    static constexpr int Buckets = 16384; // a power of two, twice the point capacity
    static_assert(Buckets >= 2 * MaxPoints);
    // Cell coordinates stay below 2^52 in magnitude, where the product with the inverse
    // cell size is exact to far below an eighth of a cell. Points beyond go to a list
    // of their own.
    static constexpr Real IndexLimit = 4503599627370496.0L; // 2^52

    static bool Finite(TVec p) {
        for (int a = 0; a < Dim; ++a)
            if (!std::isfinite(T::Coord(p, a))) return false;
        return true;
    }

    // The cell of p, and where p lies across it (0 to 1) when asked; false beyond the
    // cells.
    bool CellOf(TVec p, TCell& cell, std::array<Real, Dim>* across = nullptr) const {
        std::array<Real, Dim> q;
        for (int a = 0; a < Dim; ++a) {
            q[a] = T::Coord(p, a) * perCell_;
            if (!(fabsl(q[a]) < IndexLimit)) return false;
        }
        for (int a = 0; a < Dim; ++a) {
            // The floor, without the rounding-mode switch of floorl.
            cell[a] = static_cast<int64_t>(q[a]);
            cell[a] -= q[a] < static_cast<Real>(cell[a]);
            if (across) (*across)[a] = q[a] - static_cast<Real>(cell[a]);
        }
        return true;
    }

    static int Bucket(const TCell& c) {
        static constexpr uint64_t Mix[3] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                            0x165667B19E3779F9ull};
        static_assert(Dim >= 1 && Dim <= 3);
        uint64_t h = static_cast<uint64_t>(c[0]) * Mix[0];
        for (int a = 1; a < Dim; ++a)
            h ^= static_cast<uint64_t>(c[a]) * Mix[a] + (h << 6) + (h >> 2);
        return static_cast<int>((h ^ (h >> 29)) & (Buckets - 1));
    }

    TFixedTable<int16_t> head_, tail_; // per bucket, -1 empty
    TFixedTable<int16_t> next_;        // per point, in increasing order along a chain
    TFixedTable<int16_t> bucketOf_;    // per point, its bucket (-1 none), to empty them again
    // Points too far out for a cell index, in increasing order: looked at one by one.
    TFixedTable<int16_t> far_;
    int farCount_ = 0;
    Real tolerance_ = 0, perCell_ = 0;
    int16_t last_ = -1; // the highest indexed point
    bool scan_ = true;
};

} // namespace kv
