#pragma once
// The reuse lookup of the plane's image points, "the first defined point 0..last within
// tol of (x, y) in x and in y" (TFigureModel::PointNear), answered from a spatial hash
// of the points instead of a scan of all of them for every image. It gives the same,
// lowest, index as the scan. Points appended after the build are indexed when the next
// lookup comes; the tables are allocated on first use and kept, so that a replay
// allocates nothing.

#include <cstdint>

#include "engine/model/FigureModel.h"
#include "engine/model/PointHash.h"

namespace kv {

// The plane's points for the hash: cells two tolerances wide, a point within the
// tolerance in x and in y.
struct TPlanePointTraits {
    using TVec = TVec2;
    static constexpr int Dim = 2;
    static constexpr int CellTolerances = 2;
    static Real Coord(TVec2 p, int a) { return a == 0 ? p.x : p.y; }
    static TVec2 PointOf(const TFigureModel& m, int i) { return m.points[i]; }
    static bool HasPoints(const TFigureModel&) { return true; }
    static bool Near(TVec2 a, TVec2 b, Real tol) { return fabsl(a.x - b.x) < tol && fabsl(a.y - b.y) < tol; }
    static int16_t Scan(const TFigureModel& m, TVec2 p, Real tol, bool definedOnly);
};

class TPlanePointGrid {
public:
    // Indexes points 0..last of the model for lookups within `tolerance`.
    void Build(const TFigureModel& model, Real tolerance) { hash_.Build(model, tolerance); }
    // The lowest defined point whose x and y each differ from p's by less than the
    // tolerance, -1 when none: what model.PointNear(p.x, p.y, tolerance) answers.
    int16_t Find(const TFigureModel& model, TVec2 p);

private:
    TPointHash<TPlanePointTraits> hash_;
};

} // namespace kv
