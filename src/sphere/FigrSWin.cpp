// The spherical window: its set-up and colour slots; its document (the window's
// state into the document's values before a save, the body written and read through
// the window-free reader and writer in sphere/io, the values taken back after a read);
// its measurements in formulas, its circles in the object lists, the refresh of those
// lists and the placement of a right click on a line or circle.

#include "sphere/FigrSWin.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "engine/ExprEngine.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "sphere/SphereKindValue.h"
#include "sphere/SpherePainters.h"
#include "sphere/io/SphereDocument.h"
#include "sphere/model/SphereArcs.h"
#include "sphere/model/SphereMeasureTokens.h"

namespace kv {

namespace {

// The help texts of the thirteen help sections (commands 330..342), one per menu in
// menu order, then the measurements and the macro window.
constexpr const char* SphereHelpSections[] = {"KVSFILEH", "KVSPOINTH", "KVSLINEH", "KVSCIRCH", "KVSUNITH",
                                              "KVSTRANH", "KVSEDITH",  "KVSBTNSH", "KVSVIEWH", "KVSANIMH",
                                              "KVSMISCH", "KVSMEASH",  "KVSMACRH"};
constexpr int MacroHelpSection = 12;

// The limb and the sphere start white; the picker answers them as a change of the
// figure's colours (code 1).
constexpr int16_t SphereSlotColour = 1;
constexpr int32_t SphereSlotCallback = 1;
constexpr int LimbSlotName = 255; // "circunferência limitar"

} // namespace

TFigrSWin::TFigrSWin(TWindow* owner, std::string title)
    : TFigrQWin(owner, std::move(title), true, std::make_unique<TSphereModel>()), sphereHooks_(*this) {
    SetKind(SphereKind());
    SetMouseMode(MouseModeSegments);
    // A document read before the window is created leaves its dialogs closed.
    SetUncreatedDialogs(TUncreatedDialogs::Skip);
    for (int i = 0; i < static_cast<int>(std::size(SphereHelpSections)); ++i)
        SetHelpSectionName(i, SphereHelpSections[i]);
    TColorSlots& colours = Colors();
    for (const auto& [slot, name] :
         {std::pair{LimbColorSlot, LimbSlotName}, std::pair{SphereColorSlot, int{StringSphere}}}) {
        colours.indices[static_cast<size_t>(slot)] = SphereSlotColour;
        colours.titles[static_cast<size_t>(slot)] = LoadString(name);
        colours.callbackCodes[static_cast<size_t>(slot)] = SphereSlotCallback;
    }
    // Every paint draws the background with the sphere anew, and so everything over
    // it: the layers go straight into the top one, none copied up.
    SetLowerLayersKept(false);
    SetupCamera();
}

TFigrSWin::~TFigrSWin() = default;

void TFigrSWin::SetupCamera() {
    SetupSphereCamera(SphereModel());
}

bool SphereWindowPointVisible(const TFigr10Win& window, int point) {
    const TFigrSWin& w = static_cast<const TFigrSWin&>(window);
    const TFigureModel& f = w.Figure();
    if (point < 0 || point >= static_cast<int>(f.points3.size())) return false;
    return SpherePointVisible(w.Camera().observer, f.points3[point], w.DisplayMode());
}

void TFigrSWin::UpdateAllPointVisibility() {
    UpdateSphereVisibility(SphereModel());
}

void TFigrSWin::RestoreSphereView() {
    SphereModel().RestoreSphereView();
    RedrawScene(true);
}

int16_t TFigrSWin::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    ClearTraceMarks();
    return TFigrQWin::SetViewByCentre(cx, cy, halfWidth);
}

TSphereSettings TFigrSWin::CurrentSphereSettings() {
    TSphereSettings s = kept_;
    StoreCommonSettings(s);
    s.labelPlacement = SphereModel().windowValues.labelPlacement;
    s.displayMode = DisplayMode();
    s.labelsInDotted = SolidViewModel().view.labelsInDotted;
    s.observer = Camera().observer;
    s.zoomFactor = ViewState().zoomFactor;
    s.rotationStep = SolidViewModel().options.rotationStep;
    return s;
}

void TFigrSWin::ApplySphereSettings(const TSphereSettings& s) {
    kept_ = s;
    TakeCommonSettings(s);
    SphereModel().windowValues.labelPlacement = s.labelPlacement;
    ViewOptions().mode = s.displayMode;
    ViewOptions().labelsInDotted = s.labelsInDotted;
    Camera().observer = s.observer;
    MutableView().SetZoomFactor(s.zoomFactor);
    SolidViewModel().options.rotationStep = s.rotationStep;
    SetupCamera();
}

void TFigrSWin::SetupWindow() {
    TFigrQWin::SetupWindow();
    // The macro level named the plane's macro help.
    if (IsMacroWindow()) SetMainHelpName(HelpSectionName(MacroHelpSection));
    ClearDocument();
    if (!IsMacroWindow()) OpenStartupDocument();
    SyncSecondColor();
    AvoidBackgroundColor(MeasureColorSlot);
    if (ToolbarWanted()) ShowToolbar();
    FitViewToScene();
    fitAtFirstShow_ = true;
    UpdateMenu(1);
}

void TFigrSWin::SetupCommands(TCommandTable& table) {
    TFigrQWin::SetupCommands(table);
    table.On(CmAltitudeId,
             [](TCommandTarget& t, int) { static_cast<TFigrSWin&>(t).LineCommands().CmAltitude(); });
}

void TFigrSWin::FitSphereView(bool extend) {
    ProjectPoints(-1);
    FitSceneToFigure(extend);
}

void TFigrSWin::EvFirstShown() {
    TFigrQWin::EvFirstShown();
    // The set-up fitted the sphere to the area the window had before it took its
    // place on the screen; keeping that view at the real size would leave the sphere
    // small in a corner of the aspect.
    if (fitAtFirstShow_ && !IsPrinting() && AreaWidth() > 0 && AreaHeight() > 0) {
        fitAtFirstShow_ = false;
        FitViewToScene();
    }
}

void TFigrSWin::StoreKindSettings() {
    TFigrQWin::StoreKindSettings();
    StoreSphereSettings(CurrentSphereSettings(), KindSettings());
}

void TFigrSWin::TakeKindSettings() {
    TFigrQWin::TakeKindSettings();
    TSphereSettings s = CurrentSphereSettings();
    TakeSphereSettings(KindSettings(), s);
    ApplySphereSettings(s);
}

void TFigrSWin::ColorChanged(int32_t code) {
    // The limb and the disc are drawn with the figure, below the labels.
    if (code == SphereSlotCallback) InvalidateBuffer(LayerFigure);
    TFigrQWin::ColorChanged(code);
}

TGeometryHooks::TFillTarget TFigrSWin::TWindowHooks::FillTarget() {
    return {&window_.Figure().fillRegions, window_.Colors().indices[static_cast<size_t>(FillColourSlot)],
            window_.CommandState().fillCopy};
}

// --- the document ---------------------------------------------------------------------------

void TFigrSWin::RegisterSteps(TConstructionKind& kind) {
    kind.executorRows = SphereKindExecutorRows();
    kind.stepShapes = SphereStepShapes();
    kind.stepHooks = [](TCommandTarget& t) -> TConstructionKind::TStepHooks {
        TWindowHooks& hooks = static_cast<TFigrSWin&>(t).sphereHooks_;
        return {hooks, hooks};
    };
}

void TFigrSWin::BeforeDocumentTaken() {
    // The graph window showed the figure just replaced.
    CloseGraphWindow();
    SetupCamera();
}

void TFigrSWin::DocumentTaken() {
    ReopenDocumentDialogs();
}

// --- measurements, object lists and right clicks -----------------------------------------------

int16_t TFigrSWin::EvalMeasureTokens(TExprEngine& engine) {
    const TCommandState& state = CommandState();
    return EvalSphereMeasureTokens(engine, Figure(), {state.positiveAngles, state.counterClockwise});
}

int16_t TFigrSWin::PlacePointAtClick(TVec3 click) {
    TFigureModel& f = Figure();
    if (f.points3.empty()) return -1;
    const Real tol = CoordsAtMousePixels * ViewState().unitsPerPixelX;
    const TSphereHits lines = FindSegmentsNear(f, click, tol);
    const TSphereHits circles = FindCirclesNear(f, f.circleFrames, click, tol);
    std::string first, second;
    if (lines.second >= 0) {
        f.SegmentName(lines.first, first);
        f.SegmentName(lines.second, second);
        return LineCommands().DoIntersection(first, second);
    }
    if (circles.second >= 0) return IntersectCircles(circles.first, circles.second);
    if (lines.first >= 0 && circles.first >= 0) {
        f.SegmentName(lines.first, first);
        return IntersectLineCircle(first, circles.first);
    }
    // One object: a movable point on it, its parameter waiting in the next slot.
    const int next = f.LastPoint() + 1;
    if (next >= MaxPoints || (lines.first < 0 && circles.first < 0)) return -1;
    if (lines.first >= 0) {
        const TSegmentRec& r = f.segments[lines.first];
        f.defs[next].parameter = lines.ratio;
        History().BeginStep(StepTypeMovablePointOnSegment, {r.points[0], r.LastPoint(), lines.first});
    } else {
        const TCircleRec& c = f.circles[circles.first];
        // The step turns the parameter's share of the circle's arc; the hit is a share
        // of a full turn.
        const Real arc = c.arcAngle > 0 ? c.arcAngle : 360;
        f.defs[next].parameter = circles.ratio * 360 / arc;
        History().BeginStep(StepTypeMovablePointOnCircle, {c.centre, c.points[0], circles.first});
    }
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    txn.Commit(TCommitPolicy::RedrawAtOnce);
    return code;
}

} // namespace kv
