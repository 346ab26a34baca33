#include "plane/paint/PlanePaintContext.h"

#include "platform/DeviceContext.h"
#include "view/Pens.h"
#include "view/Pictex.h"
#include "view/Strokes.h"
#include "view/ViewState.h"

namespace kv {

TPlaneLoopPen::TPlaneLoopPen(TDeviceContext& dc) : dc_(dc), old_(dc.State().pen) {}

TPlaneLoopPen::~TPlaneLoopPen() {
    if (!(dc_.State().pen == old_)) dc_.SelectPen(old_);
}

TPlaneObjectPen::TPlaneObjectPen(const TFillContext& ctx, TPenAttr attr)
    : dc_(*ctx.dc), writer_(ctx.pictex), old_(ctx.dc->State().pen) {
    // Objects of one style follow each other in a layer: an equal pen is not
    // selected again, and the layer's loops keep it between objects.
    const TPen pen = CreateItemPen(ctx.pens, attr);
    if (!(pen == old_)) dc_.SelectPen(pen);
    if (writer_) writer_->LineStyle(attr.style, false);
}

TPlaneObjectPen::~TPlaneObjectPen() {
    if (writer_) writer_->LineStyle(1, true);
    if (keep_) return;
    if (!(dc_.State().pen == old_)) dc_.SelectPen(old_);
}

void DrawExtendedLine(TFillContext& ctx, TVec2 a, TVec2 b, bool extendedA, bool extendedB) {
    if (!extendedA && !extendedB) {
        // A plain segment needs no direction: the test is Vec2Normalize's.
        const Real dx = b.x - a.x, dy = b.y - a.y;
        if (dx * dx + dy * dy < Eps) return;
        DrawClippedSegment(ctx, a, b);
        return;
    }
    // Every point of the line inside the view lies within this distance of a and
    // of b, however close a and b are: the line reaches the view's edges.
    TVec2 d = b - a;
    if (Vec2Normalize(&d) == 0) return;
    const TViewState& v = ctx.view->State();
    const Real reach =
        Vec2Distance(&a, &v.centre) + Vec2Distance(&b, &v.centre) + 2 * (v.halfWidth + v.halfHeight);
    if (extendedA) a = a - d * reach;
    if (extendedB) b = b + d * reach;
    DrawClippedSegment(ctx, a, b);
}

} // namespace kv
