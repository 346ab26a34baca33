/*
 * Builds, describes and draws the marks attached to points and lines of a plane figure: ticks,
 * arrows, vectors, right angles and angle arcs. MakeMark turns typed labels into a record of point
 * and line indices plus a packed kind and size, and DescribeMark turns such a record back into
 * list text. DrawMarks walks the model's list at paint time, skips marks whose points or line are
 * gone, and hands the rest to TMarkPainter, whose sizes MarkWorldSizes converts to world units
 * once per pass.
 */
#include "plane/Marks.h"

#include <algorithm>

#include "engine/commands/CommandHost.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "plane/FigrEWin.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "view/Pictex.h"

namespace kv {

namespace {

// The typed size prompt takes at most 9 characters.
constexpr int SizeFieldChars = 9;
// Stroke modes of DrawStrokes.
constexpr int StrokeTick = 1;
// Strokes only tests for StrokeTick; this mode and StrokeArrowHead both take the arrow size.
constexpr int StrokeBarbs = 2;
constexpr int StrokeArrowHead = 5;
// Barbs go back at 30 degrees to each side (cos 30 rounded).
constexpr Real BarbAlong = -0.87L;
constexpr Real BarbAcross = -0.5L;
// Both starting places are fractions of the way from the first point to the second: between (0,0)
// and (10,0) the first tick stands at x = 5.5 and the first barb at x = 4.
constexpr Real FirstTickAt = 0.55L;
constexpr Real FirstBarbAt = 0.4L;
// Successive angle arcs alternate outside and inside by this fraction of the radius.
constexpr Real ArcStep = 0.12L;

// Everything a mark drawer needs of the window for one pass over the list.
struct TMarkPainter {
    // DrawMarks fills these fields by position, so their order matters.
    TFigrEWin& w;
    TDeviceContext& dc;
    std::array<Real, 4> world;
    // When set, Segment sends its strokes here instead of to the window.
    TPictexWriter* pictex;

    void Segment(TVec2 p, TVec2 q) const {
        if (pictex)
            pictex->Segment(p, q, 0);
        else
            w.DrawSegment(dc, p, q, false);
    }

    // `n` strokes pairs from P0 + c d on, each next one L further along d.
    void Strokes(int mode, TVec2 p0, TVec2 d, int n, Real a, Real b, Real c, Real factor) const {
        const Real length = factor * (mode == StrokeTick ? world[MarkTickSize] : world[MarkArrowSize]);
        // u carries both the stroke length and the spacing, so repeated strokes stand one length
        // apart; a direction that cannot be given that length draws nothing.
        TVec2 u = d;
        if (!Vec2SetLength(&u, length)) return;
        TVec2 s = p0 + d * c;
        // Only the first stroke's foot is tested, so the whole group is drawn or left out
        // together.
        if (!w.IsInView(s)) return;
        const TVec2 across{-u.y, u.x};
        const TVec2 w1 = u * a + across * b, w2 = u * a - across * b;
        for (int i = 0; i < n; ++i) {
            Segment(s, s + w1);
            Segment(s, s + w2);
            s = s + u;
        }
    }

    // Two sides of the little square lie on the arms of the angle; only the two meeting at the
    // opposite corner c are drawn.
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
        const TCommandState& state = w.CommandState();
        // Clockwise angles hidden and counted counter-clockwise: the long way round,
        // as the angle measurements count it.
        if (alpha < 0 && state.positiveAngles && state.counterClockwise) alpha += TwoPi;
        TVec2 e = p0 - v;
        if (!Vec2Normalize(&e)) return;
        TVec2 e2 = p2 - v;
        // e2 is normalized only for a directed angle, which is enough because nothing but the
        // heads uses it. A zero angle has no sweep direction and gets no head.
        const bool heads = MarkKindOf(m) == MarkDirectedAngle && Vec2Normalize(&e2) && alpha != 0;
        // The arrowhead points the way the arc is swept at its end.
        const TVec2 tangent = alpha > 0 ? TVec2{-e2.y, e2.x} : TVec2{e2.y, -e2.x};
        for (int k = 0; k < count; ++k) {
            // Radii for k = 0 to 4 come out as r, 1.12r, 0.88r, 1.24r and 0.76r.
            const int step = (k + 1) / 2;
            const Real delta = k % 2 == 0 ? -ArcStep : ArcStep;
            const Real rk = r * (1 + delta * step);
            w.DrawArcClipped(dc, v, v + e * rk, alpha, 0);
            // The directed angle's heads keep the plain arrow length.
            if (heads) Strokes(StrokeArrowHead, v + e2 * rk, tangent, 1, BarbAlong, BarbAcross, 0, 1);
        }
    }
};

} // namespace

// Sizes are thousandths of the screen width: on a screen 2000 pixels wide, size 10 gives 20
// pixels, then scaled to world units.
std::array<Real, 4> MarkWorldSizes(const std::array<int16_t, 4>& sizes, int screenWidth,
                                   Real unitsPerPixelX) {
    std::array<Real, 4> world{};
    for (size_t i = 0; i < world.size(); ++i)
        world[i] = screenWidth * 0.001L * sizes[i] * unitsPerPixelX;
    // A tick is drawn to both sides of its line, so half the size each way gives the full length.
    world[MarkTickSize] /= 2;
    return world;
}

// Returns false and leaves *mark untouched when the kind is out of range or a label names no
// defined point; size and count are clamped instead of refused.
bool MakeMark(TFigureModel& figure, std::string_view labels, int kind, int count, int sizeIndex,
              TPlaneMark* mark) {
    if (kind < 1 || kind > MarkKindCount) return false;
    const int needed = MarkIsAngular(kind) ? 3 : 2;
    int16_t list[4] = {-1, -1, -1, -1};
    figure.ParseLabelList(labels, list, needed);
    for (int i = 0; i < needed; ++i)
        if (!figure.IsPointDefined(list[i])) return false;
    TPlaneMark m;
    // The third reference is a point for angular kinds and a line index for the others; DrawMarks
    // tells them apart by the kind.
    m.refs = {list[0], list[1], needed == 3 ? list[2] : FindLineThrough(figure, list[0], list[1])};
    // Kind sits in the units digit and size index above it: index 2 with kind 3 is stored as 23.
    m.code = static_cast<int16_t>(std::clamp(sizeIndex, 0, MarkSizeIndexMax) * 10 + kind);
    m.count = kind == MarkRightAngle || kind == MarkVector
                  ? int16_t{1}
                  : static_cast<int16_t>(std::clamp(count, 1, MarkCountMax));
    *mark = m;
    return true;
}

std::string DescribeMark(const TPlaneMark& m, const TFigureModel& figure) {
    const int kind = MarkKindOf(m);
    std::string line = kind >= 1 && kind <= MarkKindCount ? LoadString(MarkKindNameString + kind - 1) : "?";
    if (m.count > 1) line += " (" + std::to_string(m.count) + ")";
    line += " em ";
    // Labels are gathered apart because they are in code page 1252 and must be converted before
    // joining the UTF-8 line.
    std::string labels;
    figure.AppendLabel(labels, m.refs[0]);
    figure.AppendLabel(labels, m.refs[1]);
    if (MarkIsAngular(kind)) figure.AppendLabel(labels, m.refs[2]);
    line += Cp1252ToUtf8(labels);
    if (MarkSizeIndexOf(m) > 0) line += " (mult " + FormatReal(MarkFactorOf(m), 3, 1) + ")";
    return line;
}

// A single entry is taken without any selection; the message appears only when there are several
// and none is validly selected. An empty list gives -1 silently.
int ChooseListEntry(int count, int selected, TCommandHost& host) {
    if (count <= 0) return -1;
    if (count == 1) return 0;
    if (selected >= 0 && selected < count) return selected;
    host.ShowCode(CodeMakeSelection);
    return -1;
}

void DrawMarks(TFigrEWin& w, TDeviceContext& dc) {
    const std::vector<TPlaneMark>& marks = w.PlaneModel().marks;
    if (marks.empty() || w.IsHyperbolic() || w.CommandState().slowMotion || w.History().Count() == 0) return;
    const TFigureModel& f = w.Figure();
    const TMarkPainter paint{
        w, dc, MarkWorldSizes(w.MarkSizes(), ScreenWidth(), w.ViewState().unitsPerPixelX), w.Pictex()};
    for (const TPlaneMark& m : marks) {
        const int kind = MarkKindOf(m);
        const int16_t p0 = m.refs[0], p1 = m.refs[1], p2 = m.refs[2];
        // Marks are never renumbered: after an undo they may name what is gone.
        if (!f.IsPointDefined(p0) || !f.IsPointDefined(p1)) continue;
        const Real factor = MarkFactorOf(m);
        // Caps the count again here, since the list may hold marks that did not come from
        // MakeMark.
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
        // Every skip comes before this point, so a selected pen is always put back at the end of
        // the pass.
        const TPen pen = w.CreateItemPen(attr);
        const TPen oldPen = dc.SelectPen(pen);
        switch (kind) {
        case MarkTick:
            paint.Strokes(StrokeTick, a, v - a, count, 0, 1, FirstTickAt, factor);
            break;
        case MarkArrow:
            paint.Strokes(StrokeBarbs, a, v - a, count, BarbAlong, BarbAcross, FirstBarbAt, factor);
            break;
        case MarkVector: {
            const bool solid = w.AxesSettings().solidArrows;
            // The head is filled in the pen's colour; the old brush is restored only if it was
            // replaced.
            const TBrush oldBrush = solid ? dc.SelectBrush(TBrush::Solid(pen.color)) : dc.State().brush;
            w.DrawArrow(dc, a, v, false, true, paint.world[MarkArrowSize] * factor);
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
