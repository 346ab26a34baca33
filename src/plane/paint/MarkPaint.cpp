#include "plane/paint/MarkPaint.h"

#include <algorithm>
#include <array>
#include <vector>

#include "plane/model/Marks.h"
#include "platform/DeviceContext.h"
#include "view/Arc.h"
#include "view/Pens.h"
#include "view/Pictex.h"
#include "view/Strokes.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Stroke modes of DrawStrokes.
constexpr int StrokeTick = 1;
constexpr int StrokeBarbs = 2;
constexpr int StrokeArrowHead = 5;
// Barbs go back at 30 degrees to each side (cos 30 rounded).
constexpr Real BarbAlong = -0.87L;
constexpr Real BarbAcross = -0.5L;
constexpr Real FirstTickAt = 0.55L;
constexpr Real FirstBarbAt = 0.4L;
// Successive angle arcs alternate outside and inside by this fraction of the radius.
constexpr Real ArcStep = 0.12L;

// Everything a mark drawer needs for one pass over the list.
struct TMarkPainter {
    const TPlanePaint& p;
    TDeviceContext& dc;
    std::array<Real, 4> world;
    TPictexWriter* pictex;

    void Segment(TVec2 a, TVec2 b) const {
        if (pictex)
            pictex->Segment(a, b, 0);
        else
            p.View().DrawSegment(dc, a, b, false);
    }

    // `n` strokes pairs from P0 + c d on, each next one L further along d.
    void Strokes(int mode, TVec2 p0, TVec2 d, int n, Real a, Real b, Real c, Real factor) const {
        const Real length = factor * (mode == StrokeTick ? world[MarkTickSize] : world[MarkArrowSize]);
        TVec2 u = d;
        if (!Vec2SetLength(&u, length)) return;
        TVec2 s = p0 + d * c;
        if (!p.View().IsInView(s)) return;
        const TVec2 across{-u.y, u.x};
        const TVec2 w1 = u * a + across * b, w2 = u * a - across * b;
        for (int i = 0; i < n; ++i) {
            Segment(s, s + w1);
            Segment(s, s + w2);
            s = s + u;
        }
    }

    void RightAngle(TVec2 p0, TVec2 v, TVec2 p2, Real factor) const {
        const Real side = world[MarkRightAngleSize] * factor;
        TVec2 a = p2 - v, b = p0 - v;
        if (!Vec2SetLength(&a, side) || !Vec2SetLength(&b, side)) return;
        const TVec2 c = v + a + b;
        Segment(v + b, c);
        Segment(v + a, c);
    }

    void AngleArcs(const TPlaneMark& m, TVec2 p0, TVec2 v, TVec2 p2, Real factor, int count) const {
        const Real r = world[MarkArcSize] * factor;
        Real alpha = Vec2SignedAngle(p0, v, p2);
        // Clockwise angles hidden and counted counter-clockwise: the long way round,
        // as the angle measurements count it.
        if (alpha < 0 && p.positiveAngles && p.counterClockwise) alpha += TwoPi;
        TVec2 e = p0 - v;
        if (!Vec2Normalize(&e)) return;
        TVec2 e2 = p2 - v;
        const bool heads = MarkKindOf(m) == MarkDirectedAngle && Vec2Normalize(&e2) && alpha != 0;
        // The arrowhead points the way the arc is swept at its end.
        const TVec2 tangent = alpha > 0 ? TVec2{-e2.y, e2.x} : TVec2{e2.y, -e2.x};
        for (int k = 0; k < count; ++k) {
            const int step = (k + 1) / 2;
            const Real delta = k % 2 == 0 ? -ArcStep : ArcStep;
            const Real rk = r * (1 + delta * step);
            DrawArcClipped(*p.fill, v, v + e * rk, alpha, 0);
            // The directed angle's heads keep the plain arrow length.
            if (heads) Strokes(StrokeArrowHead, v + e2 * rk, tangent, 1, BarbAlong, BarbAcross, 0, 1);
        }
    }
};

} // namespace

void DrawMarks(const TPlanePaint& p) {
    const std::vector<TPlaneMark>& marks = p.lists->marks;
    if (marks.empty() || !p.ShowsPlaneLists()) return;
    const TFigureModel& f = p.Figure();
    TDeviceContext& dc = p.Dc();
    const TMarkPainter paint{
        p, dc, MarkWorldSizes(p.lists->markSizes, p.screenWidth, p.ViewState().unitsPerPixelX), p.Pictex()};
    for (const TPlaneMark& m : marks) {
        const int kind = MarkKindOf(m);
        const int16_t p0 = m.refs[0], p1 = m.refs[1], p2 = m.refs[2];
        // Marks are never renumbered: after an undo they may name what is gone.
        if (!f.IsPointDefined(p0) || !f.IsPointDefined(p1)) continue;
        const Real factor = MarkFactorOf(m);
        const int count = std::min<int>(m.count, MarkCountMax);
        const TVec2 a = f.points[p0], v = f.points[p1];
        TPenAttr attr{0, 1, 0};
        if (MarkIsAngular(kind)) {
            if (!f.IsPointDefined(p2)) continue;
        } else {
            // The line's index is checked against the table before its record is read.
            if (!f.IsSegmentIndex(p2) || !f.segments[p2].shown) continue;
            attr = {f.segments[p2].pen.colour, f.segments[p2].pen.width, 0};
        }
        const TPen pen = CreateItemPen(p.fill->pens, attr);
        const TPen oldPen = dc.SelectPen(pen);
        switch (kind) {
        case MarkTick:
            paint.Strokes(StrokeTick, a, v - a, count, 0, 1, FirstTickAt, factor);
            break;
        case MarkArrow:
            paint.Strokes(StrokeBarbs, a, v - a, count, BarbAlong, BarbAcross, FirstBarbAt, factor);
            break;
        case MarkVector: {
            const bool solid = p.solidArrows;
            const TBrush oldBrush = solid ? dc.SelectBrush(TBrush::Solid(pen.color)) : dc.State().brush;
            DrawArrow(*p.fill, a, v, false, true, paint.world[MarkArrowSize] * factor, solid);
            if (solid) dc.SelectBrush(oldBrush);
            break;
        }
        case MarkRightAngle:
            paint.RightAngle(a, v, f.points[p2], factor);
            break;
        case MarkAngleArc:
        case MarkDirectedAngle:
            paint.AngleArcs(m, a, v, f.points[p2], factor, count);
            break;
        default:
            break;
        }
        dc.SelectPen(oldPen);
    }
}

} // namespace kv
