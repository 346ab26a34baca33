/*
 * Draws the limb and the figure's segment and circle records as sampled arcs, either on a device
 * context or through the view's PiCTeX writer. The public painters bring the kept strokes' view up
 * to date first and then hand each record to a file-local drawer, which checks the record, derives
 * its sweep and sample count, and picks the kept or the plain arc routine. The loops over all
 * records filter on visibility and style; the single-record entry points do not. Everything is
 * read through the paint structure, and only the kept strokes are altered.
 */
#include "sphere/paint/SpherePaint.h"

#include <cmath>

#include "kernel/SphereMeasure.h"
#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Primitives.h"
#include "view/Arc.h"
#include "view/Pictex.h"

namespace kv {

namespace {

constexpr Real PaintDegToRad = TwoPi80 / 360;
constexpr int16_t SphereLimbPenWidth = 1;
constexpr int16_t SolidPenStyle = 0;
// The PiCTeX style the export goes back to after each record.
constexpr int PictexResetStyle = 1;

// The negated comparison also catches NaN, so neither that nor a huge value reaches the cast to
// int, where it would be undefined. The cast truncates before the lower bound is applied.
int AtLeastMinimum(Real samples) {
    if (!(samples < static_cast<Real>(MaxCurveSamples))) return MaxCurveSamples;
    const int n = static_cast<int>(samples);
    return n < SphereMinArcSamples ? SphereMinArcSamples : n;
}

// The record's PiCTeX line style for the lifetime of one drawing.
class TPictexStyle {
public:
    TPictexStyle(TPictexWriter* writer, int16_t style) : writer_(writer) {
        if (writer_) writer_->LineStyle(style, false);
    }
    ~TPictexStyle() {
        if (writer_) writer_->LineStyle(PictexResetStyle, true);
    }
    // A copy would reset the line style a second time when destroyed, possibly in the middle of
    // another record.
    TPictexStyle(const TPictexStyle&) = delete;
    TPictexStyle& operator=(const TPictexStyle&) = delete;

private:
    TPictexWriter* writer_;
};

bool Drawn(uint8_t shown, TPenAttr pen) {
    return shown && pen.style != SphereInvisibleStyle;
}

// The kept strokes' view brought up to this paint's, once for every record drawn.
void UpdateKept(const TSpherePaint& p) {
    if (p.kept) UpdateKeptView(p.view, p.kept->view);
}

} // namespace

// A quarter turn gives 101 / 4 = 25.25, so 25 samples; a sixth gives 16.8 and is raised to 20.
int SphereArcSamples(Real sweep, bool wholeCircle) {
    if (wholeCircle) return SphereFullCircleSamples;
    return AtLeastMinimum(fabsl(sweep) * SphereFullCircleSamples / TwoPi80);
}

// With rho in radians, a full circle of rho 1 takes 101 samples and one of rho pi/2 takes 158, as
// 158.65 is truncated.
int SphereCircleSamples(Real rho, Real degrees) {
    return AtLeastMinimum(fabsl(rho * degrees) * SphereFullCircleSamples / 360);
}

void DrawSphereOutline(const TSpherePaint& p, TDeviceContext& dc) {
    const TSphereLimb& limb = *p.limb;
    if (TPictexWriter* out = p.view.pictex) {
        if (p.limbColour == p.sphereColour || p.limbColour == p.backgroundColour) return;
        const TVec2 c = ProjectPoint(p.view.Camera(), limb.centre);
        const TVec2 q = ProjectPoint(p.view.Camera(), limb.centre + limb.u);
        PictexArcWithPen(*out, c, q, 360, SphereLimbPenWidth);
        return;
    }
    // Seen from straight above or below the limb has no radius vectors: nothing to draw.
    if (limb.u == TVec3{}) return;
    DrawArc3D(p.view, dc, limb.centre, limb.u, limb.v, 0, TwoPi80, SphereFullCircleSamples,
              TPenAttr{p.limbColour, SphereLimbPenWidth, SolidPenStyle}, p.sphereColour, false);
}

namespace {

void DrawArcRecord(const TSpherePaint& p, TDeviceContext& dc, int i) {
    const TFigureModel& f = p.Figure();
    // The great-circle list is checked separately because it may be shorter than the segment list.
    if (!f.IsSegmentIndex(i) || i >= f.segmentGreatCircles.size()) return;
    const TSegmentRec& s = f.segments[i];
    const TGreatCircleRec& g = f.segmentGreatCircles[i];
    // A record whose points spanned no plane never got its curve.
    if (g.pole == TVec3{}) return;
    const bool whole = s.extendedFirst && s.extendedLast;
    Real t0 = 0, t1 = g.angle;
    if (whole) {
        t1 = TwoPi80;
    } else if (s.extendedFirst || s.extendedLast) {
        // For an arc of 60 degrees extended at one end, the sweep runs from 60 to 360 degrees: 300
        // degrees in 84 samples. Which end is extended makes no difference.
        t0 = g.angle;
        t1 = TwoPi80;
    }
    // Must stay alive until the arc is drawn, since its destructor restores the export's style.
    TPictexStyle style(p.view.pictex, s.pen.style);
    const int n = SphereArcSamples(t1 - t0, whole);
    if (p.kept)
        DrawKeptArc3D(p.view, dc, p.kept->view, TSphereKeptStrokes::At(p.kept->segments, i), TVec3{}, g.start,
                      g.tangent, t0, t1, n, s.pen);
    else
        DrawArc3D(p.view, dc, TVec3{}, g.start, g.tangent, t0, t1, n, s.pen, 0, true);
}

void DrawCircleRecord(const TSpherePaint& p, TDeviceContext& dc, int i) {
    const TFigureModel& f = p.Figure();
    if (!f.IsCircleIndex(i) || i >= f.circleFrames.size()) return;
    const TCircleRec& c = f.circles[i];
    if (c.count < 1 || !f.IsPointIndex(c.centre) || !f.IsPointIndex(c.points[0])) return;
    const TSphCircleFrame& frame = f.circleFrames[i];
    if (frame.radial == TVec3{}) return;
    // The angular radius is measured afresh from the two points and serves only the sample count;
    // the curve itself comes from the frame.
    const Real rho = SphDistance(f.points3[c.centre], f.points3[c.points[0]]);
    const Real degrees = c.full ? 360 : c.arcAngle;
    TPictexStyle style(p.view.pictex, c.pen.style);
    // The sign survives here, so -90 degrees sweeps to -pi/2, while the sample count uses the
    // magnitude.
    const Real sweep = degrees * PaintDegToRad;
    const int n = SphereCircleSamples(rho, degrees);
    if (p.kept)
        DrawKeptArc3D(p.view, dc, p.kept->view, TSphereKeptStrokes::At(p.kept->circles, i), frame.centre,
                      frame.radial, frame.binormal, 0, sweep, n, c.pen);
    else
        DrawArc3D(p.view, dc, frame.centre, frame.radial, frame.binormal, 0, sweep, n, c.pen, 0, true);
}

} // namespace

// Draws the record even if it is not shown, has the invisible style or lines are hidden; a caller
// that cares must test first.
void DrawSphereArc(const TSpherePaint& p, TDeviceContext& dc, int i) {
    UpdateKept(p);
    DrawArcRecord(p, dc, i);
}

void DrawSphereArcs(const TSpherePaint& p, TDeviceContext& dc) {
    // Returns before the kept view is touched, so hidden lines leave the kept strokes as they
    // were.
    if (p.linesHidden) return;
    UpdateKept(p);
    const TFigureModel& f = p.Figure();
    for (int i = 0; i <= f.LastSegment(); ++i)
        if (Drawn(f.segments[i].shown, f.segments[i].pen)) DrawArcRecord(p, dc, i);
}

void DrawSphereCircle(const TSpherePaint& p, TDeviceContext& dc, int i) {
    UpdateKept(p);
    DrawCircleRecord(p, dc, i);
}

// Hiding lines has no effect here: that flag covers segment records only.
void DrawSphereCircles(const TSpherePaint& p, TDeviceContext& dc) {
    UpdateKept(p);
    const TFigureModel& f = p.Figure();
    for (int i = 0; i <= f.LastCircle(); ++i)
        if (Drawn(f.circles[i].shown, f.circles[i].pen)) DrawCircleRecord(p, dc, i);
}

} // namespace kv
