#pragma once
// Pixel regions for clipping and region fills: rectangles and polygons
// (alternate or winding), combined by intersection.

#include <memory>
#include <vector>

#include "platform/DcTypes.h"

class QRegion;

namespace kv {

class TRegion {
public:
    TRegion();
    static TRegion FromRect(const TRect& r);
    static TRegion FromPolygon(const TPoint* points, int count, TFillMode mode);
    TRegion(const TRegion& other);
    TRegion& operator=(const TRegion& other);
    ~TRegion();

    TRegion Intersected(const TRegion& other) const;
    bool Contains(int x, int y) const;
    bool IsEmpty() const;
    TRect Bounds() const;
    // Disjoint rectangles covering the region, top to bottom.
    std::vector<TRect> Rects() const;

    const QRegion& Region() const;

private:
    std::unique_ptr<QRegion> region_;
};

} // namespace kv
