/*
 * Gathers a mark for each visible traced point whenever a moment is recorded, and later paints the
 * whole collection as small discs. A mark keeps both its pixel and its world position, so that
 * drawing can choose between the two when the view has changed since.
 */
#include "engine/commands/TemporaryTrace.h"

#include "engine/model/FigureModel.h"

namespace kv {

void TTemporaryTrace::Record() {
    const TFigureModel& f = host_.Figure();
    for (int16_t point : host_.TracedPoints()) {
        if (point < 0) break;
        if (!f.IsPointDefined(point) || !host_.IsInView(f.points[point])) continue;
        const TPoint pixel = host_.PixelOf(f.points[point]);
        marks_.push_back({pixel.x, pixel.y, f.points[point]});
    }
}

void TTemporaryTrace::Draw(TDeviceContext& dc) const {
    if (marks_.empty()) return;
    // The radius is cut to whole pixels: a width of 1920 and a point size of 3 give 2070 * 0.0008
    // * 3 = 4.968, so 4.
    const int half =
        static_cast<int>((dc.GetDeviceCaps(TDeviceCap::HorzRes) + 150) * 0.0008L * host_.PointSize());
    const TColorRef colour = host_.MarkColor();
    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, 1, colour});
    const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(colour));
    // The stored pixel is the view the mark was made in.
    const bool project = host_.PlaceMarksAnew();
    for (const TTraceMark& m : marks_) {
        const TPoint at = project ? host_.PixelOf(m.world) : TPoint{m.x, m.y};
        dc.Ellipse(at.x - half, at.y - half, at.x + half, at.y + half);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

} // namespace kv
