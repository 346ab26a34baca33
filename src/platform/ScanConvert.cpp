#include "platform/ScanConvert.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

using TFixed = TScanBuffers::TFixed;
using TEdge = TScanBuffers::TEdge;

// Edges of the outline for the row scan; rows top .. bottom of the clip, x
// clamped to the clip's left and right boundaries, in 16.16.
class TFillEdgeWriter {
public:
    TFillEdgeWriter(std::vector<TEdge>& edges, int top, int bottom, int left, int right)
        : edges_(edges), top_(top), bottom_(bottom), leftFP_(int64_t(left) << 16),
          rightFP_(int64_t(right + 1) << 16) {}

    // Room for the edges of `points` points: a clipped edge leaves three pieces.
    void Reserve(size_t points) {
        if (edges_.size() < 3 * points) edges_.resize(3 * points);
        at_ = edges_.data();
    }
    size_t Count() const { return static_cast<size_t>(at_ - edges_.data()); }

    // The edge from a to b: rows whose centres it spans, x at each centre.
    void Add(TFixed a, TFixed b) {
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        int iTop = std::max(top_, int((a.y + 32) >> 6));
        int iBottom = std::min(bottom_, int((b.y - 32) >> 6));
        if (iTop > iBottom) return;
        const int64_t aFP = 32768 + a.x * 1024;
        if (b.x == a.x) {
            Push(std::clamp(aFP, leftFP_, rightFP_), 0, iTop, iBottom, winding);
            return;
        }
        const double slope = double(b.x - a.x) / double(b.y - a.y);
        const int64_t slopeFP = int64_t(slope * 65536.);
        int64_t xFP = aFP + ((slopeFP * (int64_t(iTop) * 65536 + 32768 - a.y * 1024)) >> 16);
        const int64_t lastFP = xFP + slopeFP * (iBottom - iTop);
        if (std::min(xFP, lastFP) <= leftFP_ || std::max(xFP, lastFP) >= rightFP_) {
            if (Clip(xFP, iTop, iBottom, slopeFP, leftFP_, winding)) return;
            if (Clip(xFP, iTop, iBottom, slopeFP, rightFP_, winding)) return;
        }
        Push(xFP, slopeFP, iTop, iBottom, winding);
    }

private:
    void Push(int64_t x, int64_t delta, int top, int bottom, int winding) {
        *at_++ = {x, delta, top, bottom, winding};
    }

    // The part of an edge beyond a side of the clip runs along that side, cut at
    // the row where the edge crosses it; true when nothing of the edge is left.
    bool Clip(int64_t& xFP, int& iTop, int& iBottom, int64_t slopeFP, int64_t edgeFP, int winding) {
        const bool right = edgeFP == rightFP_;
        if (xFP == edgeFP) {
            if ((slopeFP > 0) ^ right) return false;
            Push(edgeFP, 0, iTop, iBottom, winding);
            return true;
        }
        const int64_t lastFP = xFP + slopeFP * (iBottom - iTop);
        if (lastFP == edgeFP) {
            if ((slopeFP < 0) ^ right) return false;
            Push(edgeFP, 0, iTop, iBottom, winding);
            return true;
        }
        if ((lastFP < edgeFP) ^ (xFP < edgeFP)) {
            const int64_t deltaY = int64_t(double(edgeFP - xFP) / (double(slopeFP) * (1. / 65536.)));
            if ((xFP < edgeFP) ^ right) {
                const int iHeight = int((deltaY + 1) >> 16);
                const int iMiddle = iTop + iHeight;
                Push(edgeFP, 0, iTop, iMiddle, winding);
                if (iMiddle == iBottom) return true;
                xFP += slopeFP * (iHeight + 1);
                iTop = iMiddle + 1;
            } else {
                const int iHeight = int(deltaY >> 16);
                const int iMiddle = iTop + iHeight;
                if (iMiddle != iBottom) {
                    Push(edgeFP, 0, iMiddle + 1, iBottom, winding);
                    iBottom = iMiddle;
                }
            }
            return false;
        }
        if ((xFP < edgeFP) ^ right) {
            Push(edgeFP, 0, iTop, iBottom, winding);
            return true;
        }
        return false;
    }

    std::vector<TEdge>& edges_;
    TEdge* at_ = nullptr;
    int top_, bottom_;
    int64_t leftFP_, rightFP_;
};

} // namespace

void ScanOutline(const TFixed* points, size_t count, bool winding, const TRect& clip, TScanBuffers& buffers,
                 std::vector<TSpan>& out) {
    out.clear();
    if (count < 3 || clip.IsEmpty()) return;
    // Rows whose centres the outline spans, within the clip.
    int64_t lowest = points[0].y, highest = points[0].y;
    for (size_t i = 1; i < count; ++i)
        lowest = std::min(lowest, points[i].y), highest = std::max(highest, points[i].y);
    const int top = std::max(clip.top, int((lowest + 32) >> 6));
    const int bottom = std::min(clip.bottom - 1, int((highest - 32) >> 6));
    if (top > bottom) return;
    TFillEdgeWriter edges(buffers.edges, top, bottom, clip.left, clip.right - 1);
    edges.Reserve(count);
    for (size_t i = 1; i < count; ++i)
        edges.Add(points[i - 1], points[i]);

    // Row by row: the crossings of the edges with the row's centre line, left to
    // right; pixels from one crossing to the next are set where the winding
    // number between them is odd (alternate rule) or not zero (winding rule).
    const int mask = winding ? ~0 : 1;
    const size_t n = edges.Count();
    if (n == 0) return;
    TEdge* all = buffers.edges.data();
    std::sort(all, all + n, [](const TEdge& p, const TEdge& q) { return p.top < q.top; });
    std::vector<int>& active = buffers.active;
    std::vector<TScanBuffers::TCrossing>& row = buffers.row;
    active.clear();
    size_t next = 0;
    for (int y = all[0].top; y <= bottom; ++y) {
        for (; next < n && all[next].top == y; ++next)
            active.push_back(static_cast<int>(next));
        if (active.empty()) {
            if (next == n) break;
            continue;
        }
        const size_t m = active.size();
        if (m == 2) {
            // Most rows cross the outline twice, at its sides: inside between them.
            const TEdge &p = all[static_cast<size_t>(active[0])], &q = all[static_cast<size_t>(active[1])];
            const int px = int(p.x >> 16), qx = int(q.x >> 16);
            if (px < qx && (p.winding & mask) != 0)
                out.push_back({y, px, qx});
            else if (qx < px && (q.winding & mask) != 0)
                out.push_back({y, qx, px});
        } else {
            row.resize(m);
            for (size_t i = 0; i < m; ++i) {
                const TEdge& edge = all[static_cast<size_t>(active[i])];
                row[i] = {int(edge.x >> 16), edge.winding};
            }
            for (size_t i = 1; i < m; ++i)
                for (size_t j = i; j > 0 && row[j].x < row[j - 1].x; --j)
                    std::swap(row[j], row[j - 1]);
            int sum = 0;
            for (size_t i = 0; i + 1 < m; ++i) {
                sum += row[i].winding;
                if ((sum & mask) != 0 && row[i + 1].x > row[i].x) {
                    if (!out.empty() && out.back().y == y && out.back().right == row[i].x)
                        out.back().right = row[i + 1].x;
                    else
                        out.push_back({y, row[i].x, row[i + 1].x});
                }
            }
        }
        // Edges ending on this row leave; the others step to the next.
        size_t kept = 0;
        for (int e : active) {
            TEdge& edge = all[static_cast<size_t>(e)];
            if (edge.bottom == y) continue;
            edge.x += edge.delta;
            active[kept++] = e;
        }
        active.resize(kept);
    }
}

bool PolygonFillSpans(const TPoint* points, int count, bool winding, const TRect& clip, TScanBuffers& buffers,
                      std::vector<TSpan>& out) {
    out.clear();
    if (count < 1) return true;
    for (int i = 0; i < count; ++i)
        if (std::abs(points[i].x) > FillReach || std::abs(points[i].y) > FillReach) return false;
    // The path closes itself: back to the first corner unless the last is there.
    const size_t n = static_cast<size_t>(count);
    const bool closed = points[count - 1] == points[0];
    std::vector<TFixed>& outline = buffers.outline;
    outline.resize(closed ? n : n + 1);
    for (size_t i = 0; i < n; ++i)
        outline[i] = {int64_t(points[i].x) * 64, int64_t(points[i].y) * 64};
    if (!closed) outline[n] = outline[0];
    ScanOutline(outline.data(), outline.size(), winding, clip, buffers, out);
    return true;
}

} // namespace kv
