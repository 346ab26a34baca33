/*
 * Draws a conic section as short projected chords, or as straight segments when CutOutlineFlag is
 * positive. DrawConicSection checks the indices and the kind, hands the straight case to
 * DrawDegenerateConic, and otherwise walks the parameter arc, testing each sample's visibility.
 * The straight case leaves hidden parts to DrawSegment3D; the curved one decides chord by chord
 * with one selected pen, so its dashes come from skipped chords.
 */
#include "solidview/paint/ConicSection.h"

#include <algorithm>
#include <cmath>

#include "kernel/SpaceConic.h"
#include "platform/DeviceContext.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Visibility.h"

namespace kv {

namespace {

// A conic stands for two arcs (or two segments) when its branch word says so.
int BranchCount(const TSurfaceRec& s) {
    return s.ConicArcMode > 1 ? 2 : 1;
}

bool IsConicKind(int16_t kind) {
    return kind >= KindEllipse && kind <= KindParabola;
}

} // namespace

void DrawDegenerateConic(const TSolidViewContext& ctx, TDeviceContext& dc, int object) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(object)) return;
    const TSurfaceRec& s = m.surfaces[object];
    TVec3 E[4];
    DegenerateConicLines(m, object, E);
    const TPen visible = CreateItemPen(ctx.pens, s.pen);
    const TPen hidden = CreateItemPenFrom(ctx.pens, s.pen.colour, s.pen.width, 2);
    DrawSegment3D(ctx, dc, E[0], E[1], visible, hidden);
    if (BranchCount(s) > 1) DrawSegment3D(ctx, dc, E[2], E[3], visible, hidden);
}

void DrawConicSection(const TSolidViewContext& ctx, TDeviceContext& dc, int object) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(object)) return;
    const TSurfaceRec& s = m.surfaces[object];
    if (!IsConicKind(s.kind) || !m.IsPointIndex(s.points[0])) return;
    if (s.CutOutlineFlag > 0) {
        DrawDegenerateConic(ctx, dc, object);
        return;
    }
    const TVec3 C = m.points3[s.points[0]], u = s.frame[0], v = s.frame[1];
    const Real p1 = s.params[0], p2 = s.params[1];
    // At least one step, so that a ConicStepCount of 0 cannot make the next line divide by zero.
    const int n = std::clamp<int>(s.ConicStepCount, 1, MaxCurveSamples);
    const Real delta = (p2 - p1) / n;
    // Cosine and sine of one step: the angle-sum formulas at the end of the loop turn (c, sn) by
    // delta, so samples within a branch need no further trigonometric calls.
    const Real cd = cosl(delta), sd = sinl(delta);
    const TCameraState& camera = ctx.Camera();
    const bool dotted = ctx.Mode() == SolidModeDotted;
    const TPen pen = CreateItemPenFrom(ctx.pens, s.pen.colour, 0, 0);
    const TPen old = dc.SelectPen(pen);
    Real c = cosl(p1), sn = sinl(p1);
    for (int branch = 0; branch < BranchCount(s); ++branch) {
        bool previousSeen = false, previousValid = false;
        // Starting at 1 gets the first chord of a hidden arc drawn: sample 0 raises run to 2,
        // chord 1 to 3 (odd, drawn), chord 2 to 4 (skipped). After a seen sample run restarts from
        // 0, so the first wholly hidden chord gets 1 and is drawn too.
        int run = 1; // hidden pieces in a row
        TVec2 previous{};
        for (int k = 0; k <= n; ++k) {
            TVec3 P;
            if (s.kind == KindHyperbola)
                P = Vec3PointOnHyperbola(C, u, v, c, sn);
            else if (s.kind == KindParabola)
                P = Vec3PointOnParabola(C, u, v, c, sn);
            else
                P = Vec3PointOnCircle(C, u, v, c, sn);
            // Samples on the eye's side of the near plane are never drawn or joined.
            const bool valid = InFrontOfEye(camera, P);
            const TVec2 at = ProjectPoint(camera, P);
            const bool seen = valid && IsPointVisible(ctx, P);
            run = previousSeen || seen ? 0 : run + 1;
            if (k > 0 && valid && previousValid && ((previousSeen && seen) || (dotted && run % 2 == 1)))
                DrawSegment2D(ctx, dc, previous, at);
            // Unseen and invalid samples are stored too, so that the next chord never bridges over
            // them.
            previous = at, previousSeen = seen, previousValid = valid;
            const Real next = c * cd - sn * sd;
            sn = c * sd + sn * cd;
            c = next;
        }
        // The mirrored branch starts at -p2 and runs the same number of steps.
        c = cosl(p2), sn = -sinl(p2);
    }
    dc.SelectPen(old);
}

} // namespace kv
