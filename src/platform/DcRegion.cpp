#include "platform/DcRegion.h"

#include <QPolygon>
#include <QRegion>

namespace kv {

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
