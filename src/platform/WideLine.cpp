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

using TFixed = TScanBuffers::TFixed;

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

    // Rounded to 1/64 pixel as the filler does, and filled by the winding rule.
    const double* pts = outline.Data();
    const size_t size = outline.Size() / 2;
    std::vector<TFixed>& fixed = buffers.scan.outline;
    fixed.resize(size);
    for (size_t i = 0; i < size; ++i)
        fixed[i] = {qRound(pts[2 * i] * 64), qRound(pts[2 * i + 1] * 64)};
    ScanOutline(fixed.data(), size, true, clip, buffers.scan, out);
    return true;
}

} // namespace kv
