#include "platform/DcRegion.h"

#include <QPolygon>
#include <QRegion>
#include <algorithm>

namespace kv {

namespace {

// One edge of a polygon for the row scan: rows top .. bottom - 1, its x on the
// current row stepped from the upper end by the integer rule the regions use (the
// x of row top + k is the upper end's x plus k dx / dy rounded up, or down when dx
// is negative, with the error term deciding the ties).
struct TScanEdge {
    int64_t top, bottom;
    int64_t x, d, m, m1, incr1, incr2;
    bool down; // the polygon runs downwards along this edge

    void Start(TPoint upper, TPoint lower) {
        top = upper.y;
        bottom = lower.y;
        const int64_t dy = bottom - top, dx = int64_t(lower.x) - upper.x;
        x = upper.x;
        m = dx / dy; // truncated towards zero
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
        if (m1 > 0 ? d > 0 : d >= 0) {
            x += m1;
            d += incr1;
        } else {
            x += m;
            d += incr2;
        }
    }
};

struct TRowCrossing {
    int64_t x;
    int winding;
};

} // namespace

void PolygonRegionSpans(const TPoint* points, int count, TFillMode mode, const TRect& within,
                        std::vector<TSpan>& out) {
    out.clear();
    if (count < 3 || within.IsEmpty()) return;
    // Reused between calls: a tiling fills thousands of polygons per frame.
    thread_local std::vector<TScanEdge> edges;
    thread_local std::vector<TRowCrossing> row;
    edges.clear();
    int64_t first = 0, last = 0;
    for (int i = 0; i < count; ++i) {
        const TPoint a = points[i == 0 ? count - 1 : i - 1], b = points[i];
        if (a.y == b.y) continue; // level edges bound no row
        TScanEdge e;
        e.down = a.y < b.y;
        if (e.down)
            e.Start(a, b);
        else
            e.Start(b, a);
        first = edges.empty() ? e.top : std::min(first, e.top);
        last = edges.empty() ? e.bottom : std::max(last, e.bottom);
        edges.push_back(e);
    }
    last = std::min<int64_t>(last, within.bottom);
    for (int64_t y = first; y < last; ++y) {
        row.clear();
        for (TScanEdge& e : edges) {
            if (y < e.top || y >= e.bottom) continue;
            if (y > e.top) e.Step();
            row.push_back({e.x, e.down ? 1 : -1});
        }
        if (y < within.top) continue;
        std::sort(row.begin(), row.end(),
                  [](const TRowCrossing& a, const TRowCrossing& b) { return a.x < b.x; });
        auto keep = [&](int64_t from, int64_t to) {
            from = std::max<int64_t>(from, within.left);
            to = std::min<int64_t>(to, within.right);
            if (from < to)
                out.push_back(
                    {static_cast<int32_t>(y), static_cast<int32_t>(from), static_cast<int32_t>(to)});
        };
        if (mode == TFillMode::Alternate) {
            for (size_t k = 0; k + 1 < row.size(); k += 2)
                keep(row[k].x, row[k + 1].x);
        } else {
            int winding = 0;
            int64_t from = 0;
            for (const TRowCrossing& c : row) {
                const int before = winding;
                winding += c.winding;
                if (before == 0 && winding != 0)
                    from = c.x;
                else if (before != 0 && winding == 0)
                    keep(from, c.x);
            }
        }
    }
}

TRegion::TRegion() : region_(std::make_unique<QRegion>()) {}
TRegion::TRegion(const TRegion& other) : region_(std::make_unique<QRegion>(*other.region_)) {}
TRegion& TRegion::operator=(const TRegion& other) {
    *region_ = *other.region_;
    return *this;
}
TRegion::~TRegion() = default;

TRegion TRegion::FromRect(const TRect& r) {
    TRegion g;
    if (!r.IsEmpty()) *g.region_ = QRegion(r.left, r.top, r.Width(), r.Height());
    return g;
}

TRegion TRegion::FromPolygon(const TPoint* points, int count, TFillMode mode) {
    TRegion g;
    if (count < 3) return g;
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly.setPoint(i, points[i].x, points[i].y);
    *g.region_ = QRegion(poly, mode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    return g;
}

TRegion TRegion::Intersected(const TRegion& other) const {
    TRegion g;
    *g.region_ = region_->intersected(*other.region_);
    return g;
}

TRegion TRegion::FromRects(const TRect* rects, int count) {
    // Pairwise merging keeps the cost near n log n for many small rectangles.
    std::vector<QRegion> parts;
    for (int i = 0; i < count; ++i)
        if (!rects[i].IsEmpty())
            parts.emplace_back(rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height());
    while (parts.size() > 1) {
        size_t half = (parts.size() + 1) / 2;
        for (size_t i = 0; i < parts.size() / 2; ++i)
            parts[i] = parts[2 * i].united(parts[2 * i + 1]);
        if (parts.size() % 2) parts[half - 1] = parts.back();
        parts.resize(half);
    }
    TRegion g;
    if (!parts.empty()) *g.region_ = parts.front();
    return g;
}

TRegion TRegion::Combined(const TRegion& other, TRegionOp op) const {
    TRegion g;
    switch (op) {
    case TRegionOp::And:
        *g.region_ = region_->intersected(*other.region_);
        break;
    case TRegionOp::Or:
        *g.region_ = region_->united(*other.region_);
        break;
    case TRegionOp::Xor:
        *g.region_ = region_->xored(*other.region_);
        break;
    case TRegionOp::Diff:
        *g.region_ = region_->subtracted(*other.region_);
        break;
    }
    return g;
}

bool TRegion::Contains(int x, int y) const {
    return region_->contains(QPoint(x, y));
}
bool TRegion::IsEmpty() const {
    return region_->isEmpty();
}

TRect TRegion::Bounds() const {
    QRect b = region_->boundingRect();
    if (b.isEmpty()) return {};
    return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

std::vector<TRect> TRegion::Rects() const {
    std::vector<TRect> out;
    for (const QRect& q : *region_)
        out.push_back({q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
    return out;
}

const QRegion& TRegion::Region() const {
    return *region_;
}

} // namespace kv
