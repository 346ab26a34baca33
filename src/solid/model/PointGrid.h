#pragma once
// The reuse lookup of the image steps: "the first point 0..last (defined or not)
// within taxicab distance tol" (TFigureModel::PointNear3D) answered from a spatial
// hash of the 3-D points instead of a scan of all of them for every image. It gives
// the same, lowest, index as the scan. Allocated on first use and kept, so that a
// replay allocates nothing.

#include <cstdint>

#include "engine/model/FigureModel.h"
#include "engine/model/PointHash.h"

namespace kv {

// Space's points for the hash: cells two tolerances wide (eight neighbour cells to
// look at, with room for the rounding of the quotients), a point within the taxicab
// tolerance.
struct TSpacePointTraits {
    using TVec = TVec3;
    static constexpr int Dim = 3;
    static constexpr int CellTolerances = 2;
    static Real Coord(const TVec3& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }
    static TVec3 PointOf(const TFigureModel& m, int i) { return m.points3[i]; }
    static bool HasPoints(const TFigureModel& m) { return !m.points3.empty(); }
    static bool Near(const TVec3& a, const TVec3& b, Real tol) {
        return fabsl(a.x - b.x) + fabsl(a.y - b.y) + fabsl(a.z - b.z) < tol;
    }
    static int16_t Scan(const TFigureModel& m, TVec3 p, Real tol, bool definedOnly);
};

class TPointGrid {
public:
    // Indexes points 0..last of the model for lookups within `tolerance`.
    void Build(const TFigureModel& model, Real tolerance) { hash_.Build(model, tolerance); }
    // Indexes point i, appended after the build (indices must grow).
    void Add(const TFigureModel& model, int i) { hash_.Add(model, i); }
    // The lowest index within taxicab distance below the tolerance of p among the
    // indexed points, -1 when none; with definedOnly only defined points count.
    int16_t Find(const TFigureModel& model, TVec3 p, bool definedOnly = false) const {
        return hash_.Find(model, p, definedOnly);
    }

private:
    TPointHash<TSpacePointTraits> hash_;
};

} // namespace kv
