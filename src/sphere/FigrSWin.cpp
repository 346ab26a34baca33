#include "sphere/FigrSWin.h"

#include <iterator>
#include <memory>
#include <utility>

#include "engine/dialogs/FillDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "platform/Resources.h"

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
constexpr int LimbSlotName = 255;   // "circunferência limitar"
constexpr int SphereSlotName = 744; // "esfera"

} // namespace

TFigrSWin::TFigrSWin(TWindow* owner, std::string title)
    : TFigrQWin(owner, std::move(title), true, std::make_unique<TSphereModel>()),
      sphereHooks_(*this, SphereModel()) {
    SetMouseMode(MouseModeSphereSegments);
    for (int i = 0; i < static_cast<int>(std::size(SphereHelpSections)); ++i)
        SetHelpSectionName(i, SphereHelpSections[i]);
    TColorSlots& colours = Colors();
    for (const auto& [slot, name] :
         {std::pair{LimbColorSlot, LimbSlotName}, std::pair{SphereColorSlot, SphereSlotName}}) {
        colours.indices[static_cast<size_t>(slot)] = SphereSlotColour;
        colours.titles[static_cast<size_t>(slot)] = LoadString(name);
        colours.callbackCodes[static_cast<size_t>(slot)] = SphereSlotCallback;
    }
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

int16_t TFigrSWin::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    ClearTraceMarks();
    return TFigrQWin::SetViewByCentre(cx, cy, halfWidth);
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
    // The macro level named the plane's macro help.
    if (IsMacroWindow()) SetMainHelpName(HelpSectionName(MacroHelpSection));
    ClearDocument();
    if (!IsMacroWindow()) OpenStartupDocument();
    SyncSecondColor();
    AvoidBackgroundColor(MeasureColorSlot);
    if (ToolbarWanted()) ShowToolbar();
    FitViewToScene();
    fitAtFirstPaint_ = true;
    UpdateMenu(1);
}

void TFigrSWin::Paint(TDeviceContext& dc) {
    // The set-up fitted the sphere to the area the window had before it took its
    // place on the screen; keeping that view at the real size would leave the sphere
    // small in a corner of the aspect. The first paint knows the real area.
    if (fitAtFirstPaint_ && !IsPrinting() && AreaWidth() > 0 && AreaHeight() > 0) {
        fitAtFirstPaint_ = false;
        FitViewToScene();
    }
    TFigrQWin::Paint(dc);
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

void TFigrSWin::ModelReplaced() {
    TFigrQWin::ModelReplaced();
    sphereHooks_.SetModel(SphereModel());
}

} // namespace kv
