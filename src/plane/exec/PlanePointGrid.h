#pragma once
// The reuse lookup of the plane's image points, "the first defined point 0..last within
// tol of (x, y) in x and in y" (TFigureModel::PointNear), answered from a spatial hash
// of the points instead of a scan of all of them for every image. It gives the same,
// lowest, index as the scan. Points appended after the build are indexed when the next
// lookup comes; the tables are allocated on first use and kept, so that a replay
// allocates nothing.

#include <cstdint>

#include "engine/model/FigureModel.h"

namespace kv {

class TPlanePointGrid {
public:
    // Indexes points 0..last of the model for lookups within `tolerance`.
    void Build(const TFigureModel& model, Real tolerance);
    // The lowest defined point whose x and y each differ from p's by less than the
    // tolerance, -1 when none: what model.PointNear(p.x, p.y, tolerance) answers.
    int16_t Find(const TFigureModel& model, TVec2 p);

private:
    struct TCell {
        int64_t x, y;
    };
    // The cell of p, and where p lies across it (0 to 1) when asked; false beyond
    // the cells.
    bool CellOf(TVec2 p, TCell& cell, Real* fx = nullptr, Real* fy = nullptr) const;
    static int Bucket(const TCell& cell);
    // Indexes the points after the highest indexed one, up to the model's last.
    void CatchUp(const TFigureModel& model);

    TFixedTable<int16_t> head_, tail_; // per bucket, -1 empty
    TFixedTable<int16_t> next_;        // per point, in increasing order along a chain
    TFixedTable<int16_t> bucketOf_;    // per point, its bucket (-1 none), to empty them again
    // Points too far out for a cell index, in increasing order: looked at one by one.
    TFixedTable<int16_t> far_;
    int farCount_ = 0;
    Real tolerance_ = 0;
    Real cellSize_ = 0, perCell_ = 0;
    int16_t last_ = -1; // the highest indexed point
    // The scan answers instead: a tolerance that is no length.
    bool scan_ = true;
};

} // namespace kv
