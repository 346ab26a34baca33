#pragma once
// The row scan behind TRegion::FromPolygon's pixels, as a template that hands
// each span to a callback: a bitmap writes them as they come, without a list.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/DcTypes.h"

namespace kv {

// One edge of a polygon for the row scan: rows top .. bottom - 1, its x on the
// current row stepped from the upper end by the integer rule the regions use (the
// x of row top + k is the upper end's x plus k dx / dy rounded up, or down when dx
// is negative, with the error term deciding the ties).
struct TRegionScanEdge {
    int64_t top, bottom;
    int64_t x, d, m, m1, incr1, incr2;
    int64_t limit; // the longer step m1 is taken while d exceeds it
    bool down;     // the polygon runs downwards along this edge

    void Start(TPoint upper, TPoint lower) {
        top = upper.y;
        bottom = lower.y;
        const int64_t dy = bottom - top, dx = int64_t(lower.x) - upper.x;
        x = upper.x;
        // Truncated towards zero; in 32 bits where the edge allows, a quicker division.
        m = dx >= INT32_MIN && dx <= INT32_MAX && dy <= INT32_MAX ? int32_t(dx) / int32_t(dy) : dx / dy;
        limit = dx < 0 ? -1 : 0;
        if (dx < 0) {
            m1 = m - 1;
            incr1 = -2 * dx + 2 * dy * m1;
            incr2 = -2 * dx + 2 * dy * m;
            d = 2 * m * dy - 2 * dx - 2 * dy;
        } else {
            m1 = m + 1;
            incr1 = 2 * dx - 2 * dy * m1;
            incr2 = 2 * dx - 2 * dy * m;
            d = -2 * m * dy + 2 * dx;
        }
    }
    void Step() {
        // Either step without a branch: the choice follows the edge's slope, not a pattern.
        const bool longer = d > limit;
        x += longer ? m1 : m;
        d += longer ? incr1 : incr2;
    }
};

struct TRegionCrossing {
    int64_t x;
    int winding;
};

// Buffers reused between polygons: a tiling fills thousands of them per frame.
struct TRegionScanBuffers {
    std::vector<TRegionScanEdge> edges;
    std::vector<TRegionScanEdge*> active;
    std::vector<TRegionCrossing> row;
};

// ScanPolygonRegion for a polygon whose corners run down once and up once (every
// convex polygon, most tiles): each row then crosses one edge of either side, and the
// two sides are walked from the top corner without a list of edges. False, with
// nothing done, for any other polygon.
template <class TOnSpan>
bool ScanMonotoneRegion(const TPoint* points, int count, const TRect& within, TOnSpan& onSpan) {
    // The turns between rising and falling edges round the closed outline (edge i
    // ends at corner i), the top corner and the bottom row.
    int turns = 0, first = 0, last = 0, top = 0;
    int32_t highest = points[0].y, lowest = points[0].y, before = points[count - 1].y;
    for (int i = 0; i < count; ++i) {
        const int32_t y = points[i].y;
        if (y < highest) highest = y, top = i;
        lowest = std::max(lowest, y);
        const int sign = (before < y) - (y < before);
        before = y;
        if (sign == 0) continue;
        if (first == 0)
            first = sign;
        else
            turns += sign != last;
        last = sign;
    }
    if (first == 0) return true; // no edge bounds a row
    if (first != last) ++turns;
    if (turns != 2) return false;
    // The next edge below `at` along the outline in direction `dir`, level ones skipped.
    const auto next = [points, count](int& at, int dir, TRegionScanEdge& e) {
        for (;;) {
            const int to = dir > 0 ? (at + 1 == count ? 0 : at + 1) : (at == 0 ? count - 1 : at - 1);
            const TPoint a = points[at], b = points[to];
            at = to;
            if (a.y != b.y) {
                e.Start(a, b);
                return;
            }
        }
    };
    TRegionScanEdge p, q;
    int pAt = top, qAt = top;
    next(pAt, 1, p);
    next(qAt, -1, q);
    const int64_t bottom = std::min<int64_t>(lowest, within.bottom);
    const int64_t above = within.top, left = within.left, right = within.right;
    int64_t y = p.top;
    while (y < bottom) {
        // Rows until either side's edge ends: each steps both edges once.
        const int64_t stop = std::min(std::min(p.bottom, q.bottom), bottom);
        for (; y < stop; ++y) {
            const int64_t low = p.x < q.x ? p.x : q.x, high = p.x < q.x ? q.x : p.x;
            const int64_t from = low > left ? low : left, to = high < right ? high : right;
            if (from < to && y >= above)
                onSpan(static_cast<int32_t>(y), static_cast<int32_t>(from), static_cast<int32_t>(to));
            p.Step();
            q.Step();
        }
        if (y >= bottom) break;
        if (y == p.bottom) next(pAt, 1, p);
        if (y == q.bottom) next(qAt, -1, q);
    }
    return true;
}

// Calls onSpan(y, left, right) for the pixels left .. right - 1 of row y, rows from
// the top and left to right within a row, for the pixels of the polygon's region
// that lie in `within`.
template <class TOnSpan>
void ScanPolygonRegion(const TPoint* points, int count, TFillMode mode, const TRect& within,
                       TRegionScanBuffers& buffers, TOnSpan&& onSpan) {
    if (count < 3 || within.IsEmpty()) return;
    if (ScanMonotoneRegion(points, count, within, onSpan)) return;
    std::vector<TRegionScanEdge>& edges = buffers.edges;
    edges.clear();
    int64_t last = 0;
    for (int i = 0; i < count; ++i) {
        const TPoint a = points[i == 0 ? count - 1 : i - 1], b = points[i];
        if (a.y == b.y) continue; // level edges bound no row
        TRegionScanEdge e;
        e.down = a.y < b.y;
        if (e.down)
            e.Start(a, b);
        else
            e.Start(b, a);
        last = edges.empty() ? e.bottom : std::max(last, e.bottom);
        edges.push_back(e);
    }
    if (edges.empty()) return;
    // Edges join the row scan at their top rows and leave it below their bottom
    // ones: each row steps only the edges that cross it.
    std::sort(edges.begin(), edges.end(),
              [](const TRegionScanEdge& a, const TRegionScanEdge& b) { return a.top < b.top; });
    last = std::min<int64_t>(last, within.bottom);
    const size_t edgeCount = edges.size();
    buffers.active.resize(edgeCount);
    buffers.row.resize(edgeCount);
    TRegionScanEdge** const act = buffers.active.data();
    TRegionCrossing* const crossings = buffers.row.data();
    size_t live = 0, next = 0;
    const auto keep = [&onSpan, &within](int64_t y, int64_t from, int64_t to) {
        from = std::max<int64_t>(from, within.left);
        to = std::min<int64_t>(to, within.right);
        if (from < to) onSpan(static_cast<int32_t>(y), static_cast<int32_t>(from), static_cast<int32_t>(to));
    };
    for (int64_t y = edges.front().top; y < last; ++y) {
        for (; next < edgeCount && edges[next].top == y; ++next)
            act[live++] = &edges[next];
        if (live == 0) {
            // A gap between parts of the polygon: on to the next edge's top.
            if (next == edgeCount) break;
            y = edges[next].top - 1;
            continue;
        }
        if (live == 2) {
            // Most rows cross a polygon twice: inside between the two, by either
            // rule (a closed outline crosses each row as often upwards as downwards).
            // The pair holds until one of them ends or another edge begins.
            TRegionScanEdge &p = *act[0], &q = *act[1];
            int64_t stop = std::min(std::min(p.bottom, q.bottom), last);
            if (next < edgeCount) stop = std::min(stop, edges[next].top);
            for (;; ++y) {
                if (y > p.top) p.Step();
                if (y > q.top) q.Step();
                if (y >= within.top) keep(y, std::min(p.x, q.x), std::max(p.x, q.x));
                if (y + 1 >= stop) break;
            }
            live = 0;
            if (y + 1 < p.bottom) act[live++] = &p;
            if (y + 1 < q.bottom) act[live++] = &q;
            continue;
        }
        size_t kept = 0;
        for (size_t i = 0; i < live; ++i) {
            TRegionScanEdge* e = act[i];
            if (y > e->top) e->Step();
            crossings[i] = {e->x, e->down ? 1 : -1};
            if (y + 1 < e->bottom) act[kept++] = e;
        }
        const size_t n = live;
        live = kept;
        if (y < within.top) continue;
        for (size_t i = 1; i < n; ++i)
            for (size_t j = i; j > 0 && crossings[j].x < crossings[j - 1].x; --j)
                std::swap(crossings[j], crossings[j - 1]);
        if (mode == TFillMode::Alternate) {
            for (size_t k = 0; k + 1 < n; k += 2)
                keep(y, crossings[k].x, crossings[k + 1].x);
        } else {
            int winding = 0;
            int64_t from = 0;
            for (size_t k = 0; k < n; ++k) {
                const int before = winding;
                winding += crossings[k].winding;
                if (before == 0 && winding != 0)
                    from = crossings[k].x;
                else if (before != 0 && winding == 0)
                    keep(y, from, crossings[k].x);
            }
        }
    }
}

} // namespace kv
