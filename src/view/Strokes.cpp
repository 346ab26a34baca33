/*
 * Draws straight strokes on either of two targets: the PiCTeX writer when the context has one,
 * otherwise the device context through the view. DrawArrow sends a clipped shaft through
 * DrawClippedSegment, then builds the head from the shaft's direction.
 */
#include "view/Strokes.h"

#include <array>
#include <cmath>

#include "platform/DeviceContext.h"
#include "view/AxesGrid.h"
#include "view/Clip.h"
#include "view/Fill.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace kv {

void DrawClippedSegment(TFillContext& ctx, TVec2 a, TVec2 b) {
    const TViewState& v = ctx.view->State();
    const Real ix = v.unitsPerPixelX, iy = v.unitsPerPixelY;
    if (!ClipSegment(v.xmin + ix, v.xmax - ix, v.ymin + iy, v.ymax - iy, a, b, false)) return;
    // Clipping can leave a mere point, for instance at a corner of the view; the test sums the
    // horizontal and vertical extents.
    if (std::fabs(b.x - a.x) + std::fabs(b.y - a.y) <= ClippedSegmentTolerance) return;
    if (ctx.pictex) {
        ctx.pictex->SegmentInset(a, b);
        return;
    }
    ctx.view->DrawSegment(*ctx.dc, a, b, false);
}

// Uses the same one-pixel inset as DrawClippedSegment, so both must change together.
bool ClippedSegmentBesideView(const TFillContext& ctx, TVec2 a, TVec2 b) {
    const TViewState& v = ctx.view->State();
    const Real ix = v.unitsPerPixelX, iy = v.unitsPerPixelY;
    return SegmentFarBeside(v.xmin + ix, v.xmax - ix, v.ymin + iy, v.ymax - iy, a, b);
}

void DrawArrow(TFillContext& ctx, TVec2 a, TVec2 b, bool clip, bool shaft, Real head, bool solidHead) {
    const TWorldView& view = *ctx.view;
    if (shaft) {
        if (clip)
            DrawClippedSegment(ctx, a, b);
        else if (ctx.pictex)
            ctx.pictex->Segment(a, b, 0);
        else
            view.DrawSegment(*ctx.dc, a, b, false);
    }
    const Real dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length also stops here, before the division below.
    if (!view.IsInView(b) || !(length > 0)) return;
    // For a shaft pointing right and head 2, the barbs end about 1.73 behind b and 1 to either
    // side.
    const std::array<TVec2, 2> barbs = ArrowBarbs(TVec2{dx / length, dy / length});
    const TVec2 p1{b.x + head * barbs[0].x, b.y + head * barbs[0].y};
    const TVec2 p2{b.x + head * barbs[1].x, b.y + head * barbs[1].y};
    // The writer gets two open strokes even when solidHead is set.
    if (ctx.pictex) {
        ctx.pictex->Segment(b, p1, 0);
        ctx.pictex->Segment(b, p2, 0);
        return;
    }
    if (solidHead) {
        TPoint pts[3];
        view.WorldToPixel(b, &pts[0]);
        view.WorldToPixel(p1, &pts[1]);
        view.WorldToPixel(p2, &pts[2]);
        ctx.dc->Polygon(pts, 3);
    } else {
        view.DrawSegment(*ctx.dc, b, p1, false);
        view.DrawSegment(*ctx.dc, b, p2, false);
    }
}

} // namespace kv
