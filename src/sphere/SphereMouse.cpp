// The mouse of the spherical window (TFigrSWin): the pixel turned into a point of the
// sphere, the left button's look-up of the mode's tool (the tools are in
// sphere/tools), what the tools ask of the window (the rubber band's preview, one
// replay and repaint per move), and what the right press's tools ask of it (a label
// shown, a point edited, the rotation centre).

#include <cmath>
#include <string>

#include "engine/dialogs/FillDlg.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "kernel/LineConic.h"
#include "kernel/MessageCodes.h"
#include "kernel/Sphere.h"
#include "solidview/paint/Primitives.h"
#include "sphere/FigrSWin.h"
#include "sphere/model/SphereArcs.h"
#include "sphere/model/SpherePoints.h"

namespace kv {

namespace {

constexpr int SphereBandSamples = 101;

} // namespace

// --- the sphere under the mouse ---------------------------------------------------------------

bool TFigrSWin::MouseToSphere(TPoint pixel, TVec3& out) const {
    TVec2 at;
    PixelToWorld(pixel, &at);
    const TVec3 picture = PicturePointTo3D(at.x, at.y);
    const TVec3 observer = Camera().observer;
    TVec3 p1, p2;
    if (Vec3IntersectLineSphere(picture, observer, TVec3{}, 1, p1, p2) == PosNone) return false;
    // The crossing nearer the observer is the one in sight.
    out = Vec3Distance(p1, observer) <= Vec3Distance(p2, observer) ? p1 : p2;
    return true;
}

int16_t TFigrSWin::FindPointNear(TVec3 p, Real tol) const {
    return kv::FindPointNear(Figure(), p, tol);
}

// --- the buttons ------------------------------------------------------------------------------

void TFigrSWin::EvLButtonDown(const TMouseInfo& mouse) {
    if (LeftClickTakenFirst(TPoint{mouse.x, mouse.y})) return;
    TFigrQWin::EvLButtonDown(mouse);
}

int16_t TFigrSWin::PointClick(TPoint pixel) {
    return PickOrAddPoint(sphereToolHost_, TToolInput{pixel, {}});
}

bool TFigrSWin::ToggleLabelAt(TPoint pixel) {
    TVec3 q;
    if (!MouseToSphere(pixel, q)) return false;
    const int16_t p = FindPointNear(q, HitTolerance());
    if (p < 0) return false;
    TPointAttr& a = Figure().attrs[p];
    if (!a.labelShown) a.mark = static_cast<int16_t>((a.mark + 1) % 5);
    a.labelShown = a.labelShown ? 0 : 1;
    InvalidateBuffer(LayerTop);
    Invalidate();
    return true;
}

void TFigrSWin::EditClickedPoint(TPoint pixel) {
    TVec3 q;
    if (!MouseToSphere(pixel, q)) return;
    const int16_t p = FindPointNear(q, HitTolerance());
    if (p < 0 || Figure().defs[p].group >= 0) return;
    const int16_t code = EditPointXYZ(p);
    if (code > 0) ShowCode(code);
}

void TFigrSWin::AddFillPointOnSphere(TPoint pixel) {
    TFillDlg* fill = FillDialog();
    if (!fill) return;
    TVec3 q;
    if (!MouseToSphere(pixel, q)) return;
    const int16_t p = FindPointNear(q, HitTolerance());
    if (p < 0) return;
    std::string label;
    Figure().LabelOf(p, label);
    fill->AddPointLabel(label);
}

int16_t TFigrSWin::SetRotationCentre(TPoint pixel) {
    TVec3 q;
    if (!MouseToSphere(pixel, q)) return -1;
    const int16_t p = FindPointNear(q, HitTolerance());
    SphereModel().rotationCentre = p >= 0 ? Figure().points3[p] : q;
    return p;
}

// --- what the tools ask of the window -----------------------------------------------------------

void TFigrSWin::FollowMovedPoints(int point) {
    ReplayHistory(nullptr, 0);
    InvalidateBuffer(CommandState().monitorTraces ? LayerBackground : LayerFigure);
    RecordTraceMarks();
    RecordGraphMark();
    AfterParameterStep();
    SetDraggedPoint(point);
    Invalidate();
    if (CommandState().dataCollection) CollectDataSample();
}

void TFigrSWin::DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec3 a, TVec3 q) {
    const TPenAttr black{0, 1, 0};
    const TSolidViewContext ctx = ViewContext();
    if (mode == MouseModeCircles) {
        TSphCircleFrame frame;
        SphCircleFrame(a, q, frame, frame.height);
        DrawArc3D(ctx, dc, frame.centre, frame.radial, frame.binormal, 0, TwoPi, SphereBandSamples, black, 0,
                  true);
        return;
    }
    // The great circle through a and q from a: the tangent at a towards q.
    TVec3 tangent = q - Vec3Dot(a, q) * a;
    if (!Vec3Normalize(tangent)) return;
    const Real sweep = mode == MouseModeLines ? TwoPi : Vec3Angle(a, TVec3{}, q);
    DrawArc3D(ctx, dc, TVec3{}, a, tangent, 0, sweep, SphereBandSamples, black, 0, true);
}

Real TFigrSWin::TSphereHost::PixelWidth() const {
    return w_.ViewState().unitsPerPixelX;
}

void TFigrSWin::TSphereHost::SetDraggedPoint(int point) {
    w_.SetDraggedPoint(point);
    w_.Invalidate();
}

} // namespace kv
