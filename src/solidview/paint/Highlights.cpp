/*
 * Draws highlighted segments in list order, so later ones lie over earlier ones. The line and the
 * arrow are decided separately: the line needs both ends visible, the arrow only the second.
 */
#include "solidview/paint/Highlights.h"

#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Visibility.h"

namespace kv {

void DrawHighlights(const TSolidViewContext& ctx, TDeviceContext& dc, const THighlightList& list,
                    Real pointRadius) {
    const TFigureModel& m = *ctx.figure;
    const TCameraState& camera = ctx.Camera();
    for (const THighlightNode& node : list) {
        if (!m.IsPointDefined(node.a) || !m.IsPointDefined(node.b)) continue;
        // The remainder strips the arrow flag and leaves the line width: a widthWord of
        // HighlightArrowFlag + 2 gives width 2.
        const TPenAttr attr{node.colour, static_cast<int16_t>(node.widthWord % HighlightArrowFlag), 0};
        const TPen pen = CreateItemPen(ctx.pens, attr);
        const TVec3 a = m.points3[node.a], b = m.points3[node.b];
        const bool va = IsPointVisible(ctx, a), vb = IsPointVisible(ctx, b);
        // One pen serves for seen and hidden stretches, so whatever DrawSegment3D draws as hidden
        // between two seen ends looks like the rest.
        if (va && vb) DrawSegment3D(ctx, dc, a, b, pen, pen);
        if (!vb || node.widthWord < HighlightArrowFlag) continue;
        // The shaft is straight from the projected a, which lies beyond the near plane
        // only as far as the segment does.
        TVec3 from = a, to = b;
        if (!ClipToNearPlane(camera, from, to)) continue;
        const TVec2 pa = ProjectPoint(camera, from), pb = ProjectPoint(camera, to);
        const TPen oldPen = dc.SelectPen(pen);
        const TBrush oldBrush =
            dc.SelectBrush(TBrush::Solid(ctx.pens.itemColors[static_cast<size_t>(node.colour)]));
        DrawProjectedArrow(ctx, dc, pa, pb, 2 * pointRadius);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }
}

} // namespace kv
