/*
 * Wraps QRegion so that users of the header need no Qt types to build, combine and query pixel
 * regions. The factories and combining methods start from an empty TRegion and fill its region_,
 * leaving their operands unchanged. Rectangles are converted on the way in and out, because TRect
 * excludes its right and bottom sides. PolygonRegionSpans bypasses QRegion and scans the polygon
 * directly.
 */
#include "platform/DcRegion.h"

#include <QPolygon>
#include <QRegion>
#include <algorithm>

#include "platform/RegionScan.h"

namespace kv {

void PolygonRegionSpans(const TPoint* points, int count, TFillMode mode, const TRect& within,
                        std::vector<TSpan>& out) {
    out.clear();
    // Kept between calls to reuse their memory; each thread has its own set, so concurrent calls
    // do not share them.
    thread_local TRegionScanBuffers buffers;
    ScanPolygonRegion(points, count, mode, within, buffers, [&out](int32_t y, int32_t left, int32_t right) {
        out.push_back({y, left, right});
    });
}

// region_ is never null: each constructor allocates a QRegion, and the declared copy operations
// suppress implicit moves that would leave an empty pointer behind. The other methods dereference
// it unchecked.
TRegion::TRegion() : region_(std::make_unique<QRegion>()) {}
TRegion::TRegion(const TRegion& other) : region_(std::make_unique<QRegion>(*other.region_)) {}
TRegion& TRegion::operator=(const TRegion& other) {
    *region_ = *other.region_;
    return *this;
}
// Defined here because the header only declares QRegion, and unique_ptr needs the complete type to
// delete it.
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
        // Rounds up to leave room for an unpaired last part: 5 parts become 3, then 2, then 1.
        // Merging in place works because slot i is written only after parts up to 2i - 1 have been
        // used.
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

// Diff depends on the order: it keeps the pixels of this region that are not in the other.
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
    // QRect::right() is left + width - 1, so the excluded side is computed from the width.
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
