#pragma once
// The cells of the Voronoi window: for at most 24 sites, the cell of a site is the
// view rectangle cut by the half-planes of points nearer to it than to each other
// site. The cells are exact in world coordinates, so the screen, the printer and the
// metafile draw the same polygons in their own frames. Allocation-free: a cell has
// at most 4 + 23 vertices (every cut of a convex polygon by a half-plane adds at most
// one vertex).

#include <cstdint>

#include "kernel/Vec2.h"

namespace kv {

inline constexpr int32_t VoronoiMaxSites = 24;
inline constexpr int32_t VoronoiMaxCellVertices = 4 + VoronoiMaxSites - 1;

// The sites of a figure: its defined points in index order, at most 24. Site k is
// point[k] and is drawn in palette colour k + 1, so deleting a site shifts the
// colours of the later ones.
struct TVoronoiSites {
    int32_t count = 0;
    TVec2 at[VoronoiMaxSites];
    int32_t point[VoronoiMaxSites];
};

// The sites among points[0..lastIndex], `defined` holding one flag per point.
void VoronoiSitesOf(const TVec2* points, const uint8_t* defined, int32_t lastIndex, TVoronoiSites& out);

// The view rectangle in world coordinates.
struct TVoronoiRect {
    Real xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// A convex polygon, counter-clockwise in world coordinates (y up); empty when
// count is 0.
struct TVoronoiCell {
    int32_t count = 0;
    TVec2 vertex[VoronoiMaxCellVertices];
};

// The four corners of `view` in the order top-left, top-right, bottom-right,
// bottom-left.
void VoronoiCorners(const TVoronoiRect& view, TVec2 corners[4]);

// The cell of sites[p] among the n sites (n <= VoronoiMaxSites). Two sites at one
// position have no bisector: the lower index keeps the cell, the later one's is
// empty. A cell that shrinks to a segment or a point is empty.
void VoronoiCell(const TVec2* sites, int32_t n, int32_t p, const TVoronoiRect& view, TVoronoiCell& cell);

// Every site's cell: cells[i] for sites[i].
void VoronoiCellsOf(const TVec2* sites, int32_t n, const TVoronoiRect& view, TVoronoiCell* cells);

// The signed area of the cell (positive counter-clockwise).
Real VoronoiCellArea(const TVoronoiCell& cell);

} // namespace kv
