#include "sphere/FigrSWin.h"

#include <memory>
#include <utility>

#include "engine/dialogs/ToolDlg.h"

namespace kv {

TFigrSWin::TFigrSWin(TWindow* owner, std::string title)
    : TFigrQWin(owner, std::move(title), std::make_unique<TSphereModel>(), true),
      sphereHooks_(*this, SphereModel()) {
    SetMouseMode(MouseModeSphereSegments);
    SetupCamera();
}

TFigrSWin::~TFigrSWin() = default;

void TFigrSWin::SetupCamera() {
    SetupSphereCamera(SphereModel());
}

bool TFigrSWin::IsPointVisible(int point) const {
    const TFigureModel& f = Figure();
    if (point < 0 || point >= static_cast<int>(f.points3.size())) return false;
    return SpherePointVisible(Camera().observer, f.points3[point], DisplayMode());
}

void TFigrSWin::UpdateAllPointVisibility() {
    UpdateSphereVisibility(SphereModel());
}

void TFigrSWin::RestoreFigureView() {
    SphereModel().RestoreSphereView();
    RedrawScene(true);
}

TSphereSettings TFigrSWin::CurrentSphereSettings() {
    TSphereSettings s = kept_;
    s.mouseMode = MouseMode();
    s.labelsOpaque = AxesSettings().opaqueLabels;
    s.pointSize = ViewState().pointSize;
    s.displayMode = DisplayMode();
    s.colorOption = DashedLines().colorize;
    s.decimals = Decimals();
    s.showUnits = Expr().ShowUnits();
    s.toolbarOpen = Toolbar() != nullptr && Toolbar()->IsVisible();
    s.labelsInDotted = SolidViewModel().view.labelsInDotted;
    s.observer = Camera().observer;
    s.zoomFactor = ViewState().zoomFactor;
    s.rotationStep = SolidViewModel().options.rotationStep;
    return s;
}

void TFigrSWin::ApplySphereSettings(const TSphereSettings& s) {
    kept_ = s;
    SetMouseMode(s.mouseMode);
    MutableAxesSettings().opaqueLabels = s.labelsOpaque;
    MutableView().SetPointSize(s.pointSize);
    ViewOptions().mode = s.displayMode;
    SetColorizeDashedLines(s.colorOption);
    SetDecimals(s.decimals);
    NumberFormatState().fieldWidth = static_cast<int16_t>(s.decimals + 2);
    Expr().SetShowUnits(s.showUnits);
    ViewOptions().labelsInDotted = s.labelsInDotted;
    Camera().observer = s.observer;
    MutableView().SetZoomFactor(s.zoomFactor);
    SolidViewModel().options.rotationStep = s.rotationStep;
    SetupCamera();
}

void TFigrSWin::SetupWindow() {
    TFigrQWin::SetupWindow();
    ClearDocument();
    if (!IsMacroWindow()) OpenStartupDocument();
    SyncSecondColor();
    AvoidBackgroundColor(MeasureColorSlot);
    if (ToolbarWanted()) ShowToolbar();
    FitViewToScene();
    UpdateMenu(1);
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

void TFigrSWin::ModelReplaced() {
    TFigrQWin::ModelReplaced();
    sphereHooks_.SetModel(SphereModel());
}

} // namespace kv
