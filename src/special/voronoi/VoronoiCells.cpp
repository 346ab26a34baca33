#include "special/voronoi/VoronoiCells.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Keeps the part of `in` where side(X) = (q - p) . (X - m) <= 0, m the midpoint: the
// points at least as near p as q, into `out`. A vertex on the bisector stays once; an
// edge crossing it strictly gets its crossing point. False, with `out` untouched, when
// every vertex stays: the cell is `in` as it is (most sites' bisectors pass by a cell
// already cut by nearer ones).
bool CutByBisector(const TVoronoiCell& in, TVec2 p, TVec2 q, TVoronoiCell& out) {
    const TVec2 d = q - p;
    const TVec2 m = 0.5L * (p + q);
    auto side = [&](TVec2 x) { return d.x * (x.x - m.x) + d.y * (x.y - m.y); };
    const int32_t n = in.count;
    int32_t first = 0;
    while (first < n && side(in.vertex[first]) <= 0)
        ++first;
    if (first == n) return false;
    out.count = 0;
    Real fs = side(in.vertex[n - 1]);
    for (int32_t i = 0; i < n; ++i) {
        const Real fe = side(in.vertex[i]);
        if ((fs < 0 && fe > 0) || (fs > 0 && fe < 0)) {
            const TVec2 s = in.vertex[i == 0 ? n - 1 : i - 1], e = in.vertex[i];
            const Real t = fs / (fs - fe);
            if (out.count < VoronoiMaxCellVertices) out.vertex[out.count++] = s + t * (e - s);
        }
        if (fe <= 0 && out.count < VoronoiMaxCellVertices) out.vertex[out.count++] = in.vertex[i];
        fs = fe;
    }
    return true;
}

} // namespace

void VoronoiSitesOf(const TVec2* points, const uint8_t* defined, int32_t lastIndex, TVoronoiSites& out) {
    out.count = 0;
    for (int32_t i = 0; i <= lastIndex && out.count < VoronoiMaxSites; ++i) {
        if (!defined[i]) continue;
        out.at[out.count] = points[i];
        out.point[out.count] = i;
        ++out.count;
    }
}

void VoronoiCorners(const TVoronoiRect& view, TVec2 corners[4]) {
    corners[0] = {view.xmin, view.ymax};
    corners[1] = {view.xmax, view.ymax};
    corners[2] = {view.xmax, view.ymin};
    corners[3] = {view.xmin, view.ymin};
}

void VoronoiCell(const TVec2* sites, int32_t n, int32_t p, const TVoronoiRect& view, TVoronoiCell& cell) {
    cell.count = 0;
    if (p < 0 || p >= n || n > VoronoiMaxSites) return;
    // Counter-clockwise with y up.
    cell.vertex[0] = {view.xmin, view.ymin};
    cell.vertex[1] = {view.xmax, view.ymin};
    cell.vertex[2] = {view.xmax, view.ymax};
    cell.vertex[3] = {view.xmin, view.ymax};
    cell.count = 4;
    const TVec2 site = sites[p];
    // The cuts go back and forth between the cell and `spare`: `now` holds the cell.
    TVoronoiCell spare;
    TVoronoiCell* now = &cell;
    TVoronoiCell* next = &spare;
    for (int32_t q = 0; q < n && now->count > 0; ++q) {
        if (q == p) continue;
        if (sites[q] == site) {
            if (q < p) now->count = 0;
            continue;
        }
        if (CutByBisector(*now, site, sites[q], *next)) std::swap(now, next);
    }
    if (now != &cell) {
        cell.count = now->count;
        std::copy(now->vertex, now->vertex + now->count, cell.vertex);
    }
    if (cell.count < 3 || VoronoiCellArea(cell) <= 0) cell.count = 0;
}

void VoronoiCellsOf(const TVec2* sites, int32_t n, const TVoronoiRect& view, TVoronoiCell* cells) {
    for (int32_t i = 0; i < n; ++i)
        VoronoiCell(sites, n, i, view, cells[i]);
}

Real VoronoiCellArea(const TVoronoiCell& cell) {
    Real twice = 0;
    for (int32_t i = 0; i < cell.count; ++i) {
        const TVec2 a = cell.vertex[i], b = cell.vertex[(i + 1) % cell.count];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

} // namespace kv
