#include "platform/WideLine.h"

#include <QLineF>
#include <QPointF>
#include <algorithm>
#include <cmath>

// Every step below does the painter's own arithmetic in its own order (its
// stroker's outline with cubic round ends, its flattening of the cubics, its
// rounding to 1/64 pixel and its 16.16 edge walk sampling pixel centres), so
// that the pixels come out the same, ties and all. The geometry goes through
// QLineF for the same reason.

namespace kv {

namespace {

// Control points of a quarter circle as a cubic, per unit radius: the stroker's.
constexpr double Kappa = 0.5522847498;
// The filler flattens cubics to this tolerance at scale 1.
constexpr double CurveThreshold = 0.25;
// Ends and widths beyond these go through the painter, which clips far outlines itself.
constexpr int FarCoordinate = 8192;
constexpr int WidestPen = 1024;

using TFixed = TWideLineBuffers::TFixed;
using TEdge = TWideLineBuffers::TEdge;

struct TCubic {
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

// The outline as the stroker hands it on, flattened as the filler does.
class TOutlineWriter {
public:
    // The most an outline can hold: four cubics of at most 512 pieces, three
    // lines and the closing point.
    static constexpr size_t Capacity = 2 * (4 + 4 * 512);

    explicit TOutlineWriter(std::vector<double>& pts) : pts_(pts) {
        if (pts_.size() < Capacity) pts_.resize(Capacity);
        at_ = pts_.data();
    }
    // The coordinates written, x and y by turns.
    const double* Data() const { return pts_.data(); }
    size_t Size() const { return static_cast<size_t>(at_ - pts_.data()); }

    // The last two points written: a round end turns from the line they make.
    QPointF back1, back2;

    void MoveTo(QPointF p) {
        back2 = back1;
        back1 = p;
        Push(p.x(), p.y());
    }
    void LineTo(QPointF p) { MoveTo(p); }
    void CubicTo(QPointF c1, QPointF c2, QPointF e) {
        if (c2.x() == e.x() && c2.y() == e.y())
            back2 = c1.x() == e.x() && c1.y() == e.y() ? back1 : c1;
        else
            back2 = c2;
        back1 = e;
        Flatten({at_[-2], at_[-1], c1.x(), c1.y(), c2.x(), c2.y(), e.x(), e.y()});
    }

    // A round end about `focal`, from the side just written to the line `next`.
    void RoundEnd(QPointF focal, const QLineF& next, double offset) {
        const QLineF prev(back2, back1);
        QLineF l1 = prev;
        const double dp = QPointF::dotProduct(QPointF(prev.dx(), prev.dy()), QPointF(next.dx(), next.dy()));
        if (dp > 0)
            l1 = QLineF(prev.p2(), prev.p1());
        else
            l1.translate(l1.dx(), l1.dy());
        l1.setLength(Kappa * offset);
        QLineF l2(focal.x(), focal.y(), prev.x2(), prev.y2());
        l2.translate(-l2.dy(), l2.dx());
        l2.setLength(Kappa * offset);
        CubicTo(l1.p2(), l2.p2(), l2.p1());
        l2 = QLineF(l2.x1(), l2.y1(), l2.x1() - l2.dx(), l2.y1() - l2.dy());
        l1.translate(next.x1() - l1.x1(), next.y1() - l1.y1());
        CubicTo(l2.p2(), l1.p2(), l1.p1());
    }

    // Closes the outline unless it already ends (nearly) where it began.
    void Close() {
        const QPointF first(pts_[0], pts_[1]), last(at_[-2], at_[-1]);
        if (last != first) Push(first.x(), first.y());
    }

private:
    void Push(double x, double y) {
        at_[0] = x;
        at_[1] = y;
        at_ += 2;
    }

    // Halves a cubic until its control points lie close to its chord (relative
    // to the chord's length in steps), at most nine times.
    void Flatten(const TCubic& curve) {
        TCubic stack[10];
        int levels[10];
        stack[0] = curve;
        levels[0] = 9;
        int top = 0;
        while (top >= 0) {
            TCubic& b = stack[top];
            const double dy = b.y4 - b.y1, dx = b.x4 - b.x1;
            double l = std::abs(dx) + std::abs(dy), d;
            if (l > 1.) {
                d = std::abs(dx * (b.y1 - b.y2) - dy * (b.x1 - b.x2)) +
                    std::abs(dx * (b.y1 - b.y3) - dy * (b.x1 - b.x3));
            } else {
                d = std::abs(b.x1 - b.x2) + std::abs(b.y1 - b.y2) + std::abs(b.x1 - b.x3) +
                    std::abs(b.y1 - b.y3);
                l = 1.;
            }
            if (d < CurveThreshold * l || levels[top] == 0 || WithinOneBand(b)) {
                Push(b.x4, b.y4);
                --top;
                continue;
            }
            // The first half above the second on the stack; the second in place.
            TCubic& first = stack[top + 1];
            const double m12x = (b.x1 + b.x2) * .5, m12y = (b.y1 + b.y2) * .5;
            const double m23x = (b.x2 + b.x3) * .5, m23y = (b.y2 + b.y3) * .5;
            const double m34x = (b.x3 + b.x4) * .5, m34y = (b.y3 + b.y4) * .5;
            const double ax = (m12x + m23x) * .5, ay = (m12y + m23y) * .5;
            const double bx = (m34x + m23x) * .5, by = (m34y + m23y) * .5;
            const double mx = (ax + bx) * .5, my = (ay + by) * .5;
            first = {b.x1, b.y1, m12x, m12y, ax, ay, mx, my};
            b.x1 = mx, b.y1 = my, b.x2 = bx, b.y2 = by, b.x3 = m34x, b.y3 = m34y;
            levels[top + 1] = --levels[top];
            ++top;
        }
    }

    // Every point the halving makes lies within the control points' rows; when
    // these cross no pixel centre line, no edge among them bounds a pixel and
    // the piece's end alone stands for them.
    static bool WithinOneBand(const TCubic& b) {
        const int64_t lowest = qRound(std::min(std::min(b.y1, b.y2), std::min(b.y3, b.y4)) * 64);
        const int64_t highest = qRound(std::max(std::max(b.y1, b.y2), std::max(b.y3, b.y4)) * 64);
        return (lowest - 32) >> 6 == (highest - 32) >> 6;
    }

    std::vector<double>& pts_;
    double* at_;
};

// Edges of the outline for the row scan; rows top .. bottom of the clip, x
// clamped to the clip's left and right boundaries, in 16.16.
class TEdgeWriter {
public:
    TEdgeWriter(std::vector<TEdge>& edges, int top, int bottom, int left, int right)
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

bool WideLineSpans(TPoint a, TPoint b, int width, double shift, const TRect& clip, TWideLineBuffers& buffers,
                   std::vector<TSpan>& out) {
    out.clear();
    auto far = [](TPoint p) { return std::abs(p.x) > FarCoordinate || std::abs(p.y) > FarCoordinate; };
    if (a == b || width < 2 || width > WidestPen || far(a) || far(b)) return false;
    if (clip.IsEmpty()) return true;

    // The stroker's outline: one side, the round end at b, the other side back,
    // the round end at a.
    const double offset = width / 2.0;
    const QPointF pa(a.x + shift, a.y + shift), pb(b.x + shift, b.y + shift);
    TOutlineWriter outline(buffers.outline);
    QLineF forth(pa, pb);
    QLineF normal = forth.normalVector();
    normal.setLength(offset);
    forth.translate(normal.dx(), normal.dy());
    QLineF back(pb, pa);
    normal = back.normalVector();
    normal.setLength(offset);
    back.translate(normal.dx(), normal.dy());
    outline.MoveTo(forth.p1());
    outline.LineTo(forth.p2());
    outline.RoundEnd(pb, back, offset);
    outline.LineTo(back.p2());
    outline.RoundEnd(pa, forth, offset);
    outline.Close();

    // Rows whose centres the outline spans, within the clip (rounding to 1/64
    // pixel as the filler does keeps the order of the coordinates).
    const double* pts = outline.Data();
    const size_t size = outline.Size();
    double lowest = pts[1], highest = pts[1];
    for (size_t i = 3; i < size; i += 2)
        lowest = std::min(lowest, pts[i]), highest = std::max(highest, pts[i]);
    const int top = std::max(clip.top, int((int64_t(qRound(lowest * 64)) + 32) >> 6));
    const int bottom = std::min(clip.bottom - 1, int((int64_t(qRound(highest * 64)) - 32) >> 6));
    if (top > bottom) return true;
    TEdgeWriter edges(buffers.edges, top, bottom, clip.left, clip.right - 1);
    edges.Reserve(size / 2);
    TFixed from{qRound(pts[0] * 64), qRound(pts[1] * 64)};
    for (size_t i = 2; i < size; i += 2) {
        const TFixed to{qRound(pts[i] * 64), qRound(pts[i + 1] * 64)};
        edges.Add(from, to);
        from = to;
    }

    // Row by row: the crossings of the edges with the row's centre line, left to
    // right; pixels from one crossing to the next are set where the winding
    // number between them is not zero.
    const size_t count = edges.Count();
    if (count == 0) return true;
    TEdge* all = buffers.edges.data();
    std::sort(all, all + count, [](const TEdge& p, const TEdge& q) { return p.top < q.top; });
    std::vector<int>& active = buffers.active;
    std::vector<TWideLineBuffers::TCrossing>& row = buffers.row;
    active.clear();
    size_t next = 0;
    for (int y = all[0].top; y <= bottom; ++y) {
        for (; next < count && all[next].top == y; ++next)
            active.push_back(static_cast<int>(next));
        if (active.empty()) {
            if (next == count) break;
            continue;
        }
        const size_t n = active.size();
        if (n == 2) {
            // Most rows cross the outline twice, at its sides: inside between them.
            const TEdge &p = all[static_cast<size_t>(active[0])], &q = all[static_cast<size_t>(active[1])];
            const int px = int(p.x >> 16), qx = int(q.x >> 16);
            if (px < qx && p.winding != 0)
                out.push_back({y, px, qx});
            else if (qx < px && q.winding != 0)
                out.push_back({y, qx, px});
        } else {
            row.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const TEdge& edge = all[static_cast<size_t>(active[i])];
                row[i] = {int(edge.x >> 16), edge.winding};
            }
            for (size_t i = 1; i < n; ++i)
                for (size_t j = i; j > 0 && row[j].x < row[j - 1].x; --j)
                    std::swap(row[j], row[j - 1]);
            int winding = 0;
            for (size_t i = 0; i + 1 < n; ++i) {
                winding += row[i].winding;
                if (winding != 0 && row[i + 1].x > row[i].x) {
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
    return true;
}

} // namespace kv
