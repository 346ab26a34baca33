#pragma once
// The lines and counts of the hyperbolic tiling step: the merge of its edge records
// into one record per line of the tiling, and the number of points and edges a
// request makes, counted before any of them is made.

#include <cstdint>

#include "engine/model/FigureModel.h"

namespace kv {

// Orders beyond this give vertices indistinguishable at the disk's rim.
inline constexpr int16_t MaxTriangleOrder = 64;

// A point lies on a line of the merge when it is this close to the line's carrier in
// the disk (the diameter or the circle orthogonal to the rim).
inline constexpr Real SameLineTolerance = static_cast<Real>(1e-5);

// Whether point p lies on the line through points a and b: a diameter of the disk, or
// the circle through a and b orthogonal to the rim; a and b themselves always do.
bool OnTilingLine(const TFigureModel& m, int16_t a, int16_t b, int16_t p);

// Regroups the line records so that each line of the tiling is one record: record by
// record, each later record whose ends' line passes through both ends of the growing
// line joins it, its points put in order along the line. The records are looked up
// through an index of their lines in the disk, and most points are settled on a line
// or off it in doubles; the scan of every record, with every point tested in extended
// precision, is kept as the reference the merge must agree with.
void MergeTilingLines(TFigureModel& m);
void MergeTilingLinesByScan(TFigureModel& m);

// The points and the edge records of the (p, q, r) tiling after `generations`
// generations: the vertices of the triangles that touch a vertex at most `generations`
// edges from the centre, and those triangles' edges. Counted on the tiling's pattern
// alone (which triangles meet at which vertex), no coordinates. The count stops once
// the points pass `pointLimit` or the edges `edgeLimit` (what it gave then is at least
// that far); false for orders that are no hyperbolic group.
struct TTilingCount {
    int points = 0, edges = 0;
};
bool CountHyperbolicTiling(const int16_t orders[3], int generations, int pointLimit, int edgeLimit,
                           TTilingCount& count);

} // namespace kv
