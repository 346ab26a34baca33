/*
 * Paints the figure's circles and arcs, clipped, each with its record's pen. DrawCircles walks the
 * records and passes those to be drawn to DrawCircleRecord, which draws a segment for a record
 * that is not curved and otherwise works out a centre and a signed sweep for the arc.
 */
#include "plane/paint/CirclePaint.h"

#include "kernel/PlaneConstruct.h"
#include "platform/DeviceContext.h"
#include "view/Arc.h"
#include "view/Hyperbolic.h"
#include "view/Strokes.h"

namespace kv {

void DrawCircles(const TPlanePaint& p) {
    const TFigureModel& f = p.Figure();
    TPlaneLoopPen loop(p.Dc());
    for (int i = 0; i <= f.LastCircle(); ++i)
        if (DrawnRecord(f.circles[i].shown, f.circles[i].pen)) DrawCircleRecord(p, i, true);
}

void DrawCircleRecord(const TPlanePaint& p, int i, bool keepPen) {
    const TFigureModel& f = p.Figure();
    const TCircleRec& c = f.circles[i];
    // The count is tested before the first point is read, and both indices before they reach the
    // points table.
    if (c.count < 1 || !f.IsPointIndex(c.centre) || !f.IsPointIndex(c.points[0])) return;
    TFillContext& ctx = *p.fill;
    TPlaneObjectPen selected(ctx, c.pen);
    if (keepPen) selected.Keep();
    const TVec2 start = f.points[c.points[0]];
    if (!c.curved) {
        const int16_t last = c.points[c.count - 1];
        if (c.count > 1 && f.IsPointIndex(last)) DrawClippedSegment(ctx, start, f.points[last]);
        return;
    }
    TVec2 m = f.points[c.centre];
    Real sweep = c.arcAngle * DegToRad;
    if (p.hyperbolic) {
        const TVec2 centre = m;
        // The drawn centre m differs from the hyperbolic one, which is kept because the rotation
        // below still turns about it.
        HypCircleToModel(p.model, centre, start, m);
        if (c.full) {
            sweep = TwoPi;
        } else {
            // The arc keeps the sign of its stored angle, as the hit tests and the
            // point-on-arc tests take it; a negative arc is not the complement.
            const Real angle = f.circleSizes[i].extent;
            TVec2 q;
            HypRotateAbout(p.model, centre, start, angle, q);
            sweep = Vec2SignedAngle(start, m, q);
            // The measured angle loses whole turns, so the stored sign decides: -90 degrees with a
            // positive extent becomes 270, and 90 with a negative one becomes -270.
            if (angle > 0 && sweep < 0) sweep += TwoPi;
            if (angle < 0 && sweep > 0) sweep -= TwoPi;
        }
    }
    DrawArcClipped(ctx, m, start, sweep, c.pen.width);
}

} // namespace kv
