#pragma once
// The reuse lookup of the image steps: "the first point 0..last (defined or not)
// within taxicab distance tol" (TFigureModel::PointNear3D) answered from a spatial
// hash of the 3-D points instead of a scan of all of them for every image. It gives
// the same, lowest, index as the scan. Allocated on first use and kept, so that a
// replay allocates nothing.

#include <cstdint>

#include "engine/model/FigureModel.h"

namespace kv {

class TPointGrid {
public:
    // Indexes points 0..last of the model for lookups within `tolerance`.
    void Build(const TFigureModel& model, Real tolerance);
    // Indexes point i, appended after the build (indices must grow).
    void Add(const TFigureModel& model, int i);
    // The lowest index within taxicab distance below the tolerance of p among the
    // indexed points, -1 when none; with definedOnly only defined points count.
    int16_t Find(const TFigureModel& model, TVec3 p, bool definedOnly = false) const;

private:
    struct TCell {
        int64_t x, y, z;
    };
    bool CellOf(TVec3 p, TCell& cell) const;
    size_t Bucket(const TCell& cell) const;

    TFixedTable<int16_t> head_, tail_; // per bucket, -1 empty
    TFixedTable<int16_t> next_;        // per point, in increasing order along a chain
    // Points too far out for a cell index, in increasing order: looked at one by one.
    TFixedTable<int16_t> far_;
    int farCount_ = 0;
    Real tolerance_ = 0;
    int16_t last_ = -1; // the highest indexed point
    // The scan answers instead: a tolerance that is no length.
    bool scan_ = false;
};

} // namespace kv
