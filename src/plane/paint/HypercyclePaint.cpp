/*
 * Turns the stored model curves of hypercycles and horocycles into arcs and chords. The two list
 * functions pick the records to draw, and the single-record functions select the record's pen and
 * read the curve at the same index, so records and curves must stay parallel.
 */
#include "plane/paint/HypercyclePaint.h"

#include <cmath>

#include "kernel/PlaneConstruct.h"
#include "platform/DeviceContext.h"
#include "view/Arc.h"
#include "view/Strokes.h"

namespace kv {

void DrawHypercycles(const TPlanePaint& p) {
    const TFigureModel& f = p.Figure();
    if (f.hypercycleCurves.empty()) return;
    for (int i = 0; i <= f.LastHypercycle(); ++i)
        if (DrawnRecord(f.hypercycles[i].shown, f.hypercycles[i].pen)) DrawHypercycle(p, i);
}

void DrawHorocycles(const TPlanePaint& p) {
    const TFigureModel& f = p.Figure();
    if (f.horocycleCurves.empty()) return;
    for (int i = 0; i <= f.LastHorocycle(); ++i)
        if (DrawnRecord(f.horocycles[i].shown, f.horocycles[i].pen)) DrawHorocycle(p, i);
}

void DrawHypercycle(const TPlanePaint& p, int i) {
    const TFigureModel& f = p.Figure();
    const TModelCurve& m = f.hypercycleCurves[i];
    TFillContext& ctx = *p.fill;
    TPlaneObjectPen selected(ctx, f.hypercycles[i].pen);
    const TVec2 e0 = m.points[0], e1 = m.points[1], k = m.points[2];
    // A nonzero kind marks a curve without a usable centre: the chord between its ends is drawn.
    if (m.kind != 0) {
        DrawClippedSegment(ctx, e0, e1);
        return;
    }
    // The sweep is made positive by starting from the other end when the angle is negative. With
    // alpha = -π/3 the minor arc runs π/3 from e1, and the major arc 5π/3 from e0.
    const Real alpha = Vec2SignedAngle(e0, k, e1);
    Real sweep = fabsl(alpha);
    TVec2 start = alpha >= 0 ? e0 : e1;
    const int16_t own = m.refs[1];
    if (f.IsPointIndex(own) && Vec2SameSide(e0, e1, f.points[own], k)) {
        // The hypercycle's point on the centre's side of the chord: the major arc.
        sweep = TwoPi - sweep;
        start = alpha >= 0 ? e1 : e0;
    }
    DrawArcClipped(ctx, k, start, sweep, f.hypercycles[i].pen.width);
}

void DrawHorocycle(const TPlanePaint& p, int i) {
    const TFigureModel& f = p.Figure();
    const TModelCurve& m = f.horocycleCurves[i];
    TPlaneObjectPen selected(*p.fill, f.horocycles[i].pen);
    // The model circle about its centre (point 2) through the frame's point on it (point 1).
    if (m.kind != 0) return;
    // A full turn makes the starting point matter for the radius alone.
    DrawArcClipped(*p.fill, m.points[2], m.points[1], TwoPi, f.horocycles[i].pen.width);
}

} // namespace kv
