#pragma once
// Pixel regions for clipping and region fills: rectangles and polygons
// (alternate or winding), combined by intersection.

#include <memory>
#include <vector>

#include "platform/DcTypes.h"

class QRegion;

namespace kv {

// How a region combines with another (the metafile's clip modes).
enum class TRegionOp : uint32_t { And = 1, Or = 2, Xor = 3, Diff = 4 };

class TRegion {
public:
    TRegion();
    static TRegion FromRect(const TRect& r);
    static TRegion FromPolygon(const TPoint* points, int count, TFillMode mode);
    // The union of the rectangles (in any order).
    static TRegion FromRects(const TRect* rects, int count);
    TRegion(const TRegion& other);
    TRegion& operator=(const TRegion& other);
    ~TRegion();

    TRegion Intersected(const TRegion& other) const;
    TRegion Combined(const TRegion& other, TRegionOp op) const;
    bool Contains(int x, int y) const;
    bool IsEmpty() const;
    TRect Bounds() const;
    // Disjoint rectangles covering the region, top to bottom.
    std::vector<TRect> Rects() const;

    const QRegion& Region() const;

private:
    std::unique_ptr<QRegion> region_;
};

// Pixels left .. right - 1 of row y.
struct TSpan {
    int32_t y, left, right;
    friend bool operator==(const TSpan&, const TSpan&) = default;
};

// The pixels of the region FromPolygon makes of the polygon that lie in `within`,
// as spans row by row from the top, left to right within a row (out is cleared
// first): the same pixels, without building the region.
void PolygonRegionSpans(const TPoint* points, int count, TFillMode mode, const TRect& within,
                        std::vector<TSpan>& out);

} // namespace kv
