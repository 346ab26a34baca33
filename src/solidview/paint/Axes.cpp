/*
 * Works out how long each coordinate axis can be while its end stays in view, and draws the axes
 * with their arrows and names. Both parts use EndInView, which needs a camera already set up for
 * the view.
 */
#include "solidview/paint/Axes.h"

#include <cmath>

#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Visibility.h"
#include "view/Pictex.h"

namespace kv {

namespace {

constexpr int AxisHalvings = 16;
constexpr Real AxisInside = static_cast<Real>(0.5);
constexpr Real AxisShare = static_cast<Real>(0.9);

// The eye test comes first, so a point that fails it is never projected.
bool EndInView(const TCameraState& camera, const TWorldView& view, TVec3 p) {
    return InFrontOfEye(camera, p) && view.IsInView(ProjectPoint(camera, p));
}

TVec3 AxisPoint(int axis, Real length) {
    return TVec3(axis == 0 ? length : 0, axis == 1 ? length : 0, axis == 2 ? length : 0);
}

} // namespace

TVec3 ComputeAxisLengths(const TCameraState& camera, const TWorldView& view) {
    const TVec3& o = camera.observer;
    const Real outside = fabsl(o.x) + fabsl(o.y) + fabsl(o.z);
    Real in[3] = {AxisInside, AxisInside, AxisInside};
    Real out[3] = {outside, outside, outside};
    for (int step = 0; step < AxisHalvings; ++step)
        for (int axis = 0; axis < 3; ++axis) {
            // The conditional below selects the bound that `mid` replaces.
            const Real mid = (in[axis] + out[axis]) / 2;
            (EndInView(camera, view, AxisPoint(axis, mid)) ? in[axis] : out[axis]) = mid;
        }
    return TVec3(AxisShare * in[0], AxisShare * in[1], AxisShare * in[2]);
}

void DrawAxes3D(const TSolidViewContext& base, TDeviceContext& dc, const TAxes3DLook& look, TVec3 lengths) {
    const TCameraState& camera = base.Camera();
    if (!look.shown || !EndInView(camera, *base.view, TVec3())) return;
    // A copy, so that switching assumeConvex off does not reach the caller's context.
    TSolidViewContext ctx = base;
    ctx.assumeConvex = false;
    const TPen hidden = CreateItemPenFrom(ctx.pens, look.colour, 0, 1);
    const TPen visible = CreateItemPenFrom(ctx.pens, look.colour, 0, 0);
    // The old pen, colour, alignment, brush and font are put back at the end; the loop leaves an
    // axis only by `continue`, so that code is always reached.
    const TPen oldPen = dc.SelectPen(visible);
    const TColorRef oldText = dc.SetTextColor(look.textColour);
    const uint32_t oldAlign = dc.SetTextAlign(TaBaseline | TaCenter);
    const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(look.textColour));
    const TLogFont oldFont = dc.SelectFont(look.font);

    // The label sits this far beyond the axis end: half the diagonal of a "z".
    const TSize z = dc.GetTextExtent("z");
    // A "z" of 6 by 8 pixels has a diagonal of 10, so the offset is 5 pixels in world units.
    const Real offset = ctx.view->State().unitsPerPixelX *
                        sqrtl(static_cast<Real>(z.cx) * z.cx + static_cast<Real>(z.cy) * z.cy) / 2;
    const TVec2 origin = ProjectPoint(camera, TVec3());
    const Real ends[3] = {lengths.x, lengths.y, lengths.z};
    for (int axis = 0; axis < 3; ++axis) {
        const TVec3 end = AxisPoint(axis, ends[axis]);
        DrawSegment3D(ctx, dc, TVec3(), end, visible, hidden);
        // The segment is drawn even if its end is hidden, but the arrow and the name are then left
        // out.
        if (!IsPointVisible(ctx, end)) continue;
        const TVec2 tip = ProjectPoint(camera, end);
        if (look.arrows) DrawProjectedArrow(ctx, dc, origin, tip, 2 * look.pointRadius);
        if (!look.labels) continue;
        const Real d = Vec2Distance(&origin, &tip);
        // Stretches the axis to the label's place: d = 10 and offset = 0.5 give 1.05. An axis seen
        // end-on has almost no projected length, so the factor stays 1 instead of dividing by
        // nearly zero.
        const Real f = d > EpsFine ? offset / d + 1 : 1;
        const TVec3 at = f * end;
        // The label lies beyond the end, so it can fail the eye test although the end passed.
        if (!InFrontOfEye(camera, at)) continue;
        const TVec2 place = ProjectPoint(camera, at);
        const std::string& name = look.names[static_cast<size_t>(axis)];
        if (ctx.pictex) {
            ctx.pictex->Put(name, "", place, false);
        } else {
            TPoint pixel;
            ctx.view->WorldToPixel(place, &pixel);
            dc.TextOut(pixel.x, pixel.y, name);
        }
    }
    dc.SelectFont(oldFont);
    dc.SelectBrush(oldBrush);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
}

} // namespace kv
