/*
 * Ties the plane window to its command modules and manages its view changes and document reset.
 * The modules for unit figures, attached copies and point creation call back through THosts, which
 * forwards to the window and decides which layers to redraw. View changes made here clear the
 * trace marks. Resetting or restoring a hyperbolic window starts from the default view of its
 * model.
 */
#include "plane/FigrDWin.h"

#include <utility>

#include "engine/win/WindowCommandHost.h"
#include "plane/dialogs/EdGridDlg.h"

namespace kv {

// What the modules of this level reach the window through.
class TFigrDWin::THosts final
    : public TWindowCommandHost<TFigrDWin, TUnitFigureHost, TAttachHost, TPointCreatorHost, TEdGridHost> {
public:
    using TWindowCommandHost::TWindowCommandHost;

    // --- unit figures and point editing ---
    bool IsHyperbolic() const override { return w_.IsHyperbolic(); }
    bool IsHalfPlane() const override { return w_.IsHalfPlane(); }
    int16_t Evaluate(std::string& text, TVec3& value) override { return w_.Evaluate(text, value); }
    std::string FormatNumber(Real value) const override { return w_.FormatNumber(value); }
    void Replay() override { w_.ReplayHistory(nullptr, 0); }
    void PointMoved() override {
        const bool monitored = w_.CommandState().monitorTraces;
        // With traces monitored the redraw starts from the background layer; otherwise the figure
        // layer is enough. The layer is marked before the new marks are recorded and the window is
        // repainted.
        w_.InvalidateBuffer(monitored ? LayerBackground : LayerFigure);
        w_.RecordTraceMarks();
        w_.RecordGraphMark();
        w_.AfterParameterStep();
        w_.Invalidate();
        w_.SetModified(true);
        if (monitored) w_.UpdateGraphRange(-1);
    }
    void FigureMoved() override {
        w_.InvalidateBuffer(LayerFigure);
        w_.Invalidate();
        w_.SetModified(true);
    }
    void EditCoordinatesOnAxes() override {
        // The command is a toggle, so it runs only while the axes are hidden; otherwise it would
        // switch them off.
        if (!w_.AxesSettings().axesShown) w_.ToggleAxes();
        w_.InvalidateBuffer(LayerFigure);
        w_.Invalidate();
        TEdGridDlg dlg(*this);
        dlg.Execute();
    }

    // --- attach and point by coordinates ---
    TVec2 ViewCentre() const override { return w_.ViewState().centre; }
    TVec2 ViewHalfSizes() const override { return {w_.ViewState().halfWidth, w_.ViewState().halfHeight}; }
    void WidenView(TVec2 centre, TVec2 half) override {
        w_.ClearTraceMarks();
        w_.SetViewBox(centre.x, centre.y, half.x, half.y, false);
    }
    void RedrawTopLayer() override {
        w_.InvalidateBuffer(LayerTop);
        w_.Invalidate();
    }

    // --- the typed-input creators ---
    TRandom& Random() override { return w_.Random(); }

    // --- coordinates of a point ---
    bool GetPointText(std::string& x, std::string& y, std::string& label) override {
        return w_.GetPointText(x, y, label);
    }
    int16_t MovePointTo(std::string& x, std::string& y, const std::string& label) override {
        return w_.MovePointTo(x, y, label);
    }
};

// The modules receive a reference to the hosts object, so hosts_ must stay declared before them in
// the class: members are built in declaration order and destroyed in reverse.
TFigrDWin::TFigrDWin(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrC2Win(owner, std::move(title), hyperbolic), hosts_(std::make_unique<THosts>(*this)),
      unitFigures_(*hosts_), attach_(*hosts_), pointCreators_(*hosts_) {}

// Defined here because the unique_ptr needs the complete THosts to delete it, and the header only
// declares that class.
TFigrDWin::~TFigrDWin() = default;

void TFigrDWin::SetupCommands(TCommandTable& table) {
    TFigrC2Win::SetupCommands(table);
    TUnitFigureCommands::Register(table, [](TCommandTarget& t) -> TUnitFigureCommands& {
        return static_cast<TFigrDWin&>(t).unitFigures_;
    });
}

void TFigrDWin::SetDefaultHyperbolicView() {
    TWorldView& view = MutableView();
    if (IsHalfPlane()) {
        view.SetViewCentreHalf(HalfPlaneViewCentre.x, HalfPlaneViewCentre.y, HalfPlaneViewHalfWidth,
                               HalfPlaneViewHalfHeight, false);
    } else {
        view.SetViewCentreHalf(0, 0, DiskViewHalf, DiskViewHalf, false);
    }
    // The view was written directly through MutableView, so the tolerances that depend on its
    // scale have to be recomputed here.
    SyncView();
}

void TFigrDWin::ClearDocument() {
    TFigrC2Win::ClearDocument();
    // The model's view is set after the engine's reset, so that it is the one that remains.
    if (IsHyperbolic()) SetDefaultHyperbolicView();
    Figure().readingVersion = CurrentFormatVersion;
    dragging_ = false;
}

int16_t TFigrDWin::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    ClearTraceMarks();
    return TFigrC2Win::SetViewByCentre(cx, cy, halfWidth);
}

bool TFigrDWin::PreviousView() {
    ClearTraceMarks();
    // The old sizes must be read before the base call replaces them, since the labels are rescaled
    // from the old view to the new. If there is no earlier view, the labels stay as they are, but
    // the trace marks are already cleared.
    const Real oldHalfWidth = ViewState().halfWidth, oldHalfHeight = ViewState().halfHeight;
    if (!TFigrC2Win::PreviousView()) return false;
    RescaleLabels(ViewState().halfWidth, ViewState().halfHeight, oldHalfWidth, oldHalfHeight);
    InvalidateBuffer(0);
    Invalidate();
    return true;
}

void TFigrDWin::RestorePlaneView() {
    // The default view comes first because FitPlaneView only repaints in the disk model, where
    // this view then stands. In the half-plane the fit computes a fresh box from the figure and
    // replaces it.
    if (IsHyperbolic()) SetDefaultHyperbolicView();
    FitViewToFigure(false);
    ResetMeasurePositions();
    ClearTraceMarks();
}

} // namespace kv
