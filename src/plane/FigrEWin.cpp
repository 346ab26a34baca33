#include "plane/FigrEWin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/dialogs/ToolDlg.h"
#include "kernel/Random.h"
#include "plane/Coasters.h"
#include "plane/ConicDlg.h"
#include "plane/EqnDlg.h"
#include "plane/Marks.h"
#include "platform/CommonDialogs.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"

namespace kv {

namespace {

constexpr TPlaneKindResources EuclideanResources{"FIG2MENU", "KV2HELP",         DocKindPlane, "korvane2.ini",
                                                 "korvane2", PlaneFilterString, "kv2",        0};
constexpr TPlaneKindResources HyperbolicResources{"FIGHMENU",     "KVHHELP",  DocKindHyperbolic,
                                                  "razaravu.ini", "razaravu", HyperbolicFilterString,
                                                  "kvh",          ModelSlot};

constexpr std::array<const char*, PlaneDialogCount> PlaneDialogResources{
    "PARA",    "COMMPERP", "XYINPUT", "GLUE2",    "POLYPT",   "EQUIDIST",
    "HOROCYC", "EQNLN",    "EQNCI",   "POINCARE", "CONIC5PT", "CONIC3PT"};

// The line menu's items that need a line: two from this position on.
int FirstLineItemNeedingLines(bool hyperbolic) {
    return hyperbolic ? 3 : 4;
}

void CollectCommands(const TMenuItem& item, std::vector<int>& into) {
    if (item.kind == TMenuItem::Kind::Command) into.push_back(item.id);
    if (item.kind == TMenuItem::Kind::Popup)
        for (const TMenuItem& sub : item.items)
            CollectCommands(sub, into);
}

} // namespace

const TPlaneKindResources& PlaneKindResources(bool hyperbolic) {
    return hyperbolic ? HyperbolicResources : EuclideanResources;
}

const char* PlaneDialogResource(TPlaneDialog which) {
    return PlaneDialogResources[static_cast<size_t>(which)];
}

TFigrEWin::TFigrEWin(TWindow* owner, std::string title, bool hyperbolic, bool halfPlane, bool macroWindow)
    : TFigrDWin(owner, std::move(title), hyperbolic), macroWindow_(macroWindow) {
    if (hyperbolic && halfPlane) SetHalfPlane(true);
    const TPlaneKindResources& r = Resources();
    AssignMenu(r.menu);
    AssignAccelerators(r.menu);
    if (IsHalfPlane()) SetMenuItemText(CmHalfPlaneId, LoadString(DiskItemString));
    SetMainHelpName(r.help);
    SetDocumentKind(r.documentKind, PlaneFormatVersion);
    SetSettingsName(r.settingsFile);
    if (macroWindow) SetWriteSettings(false);
    // The title the launcher gave ("sem nome" with the counter) names every new document.
    SetUntitledName(Caption());
    auto data = std::make_unique<TOpenSaveData>();
    data->filter = LoadString(r.filterString);
    data->defaultExt = r.extension;
    data->fileName = UntitledName();
    SetFileData(std::move(data));
    AddDialogRefreshes();
    SetPrintFormat(2, true);
    kept_ = CurrentPlaneSettings();
    if (const TMenuItem* lineMenu = BarPopup(LineMenuPosition)) {
        const size_t first = static_cast<size_t>(FirstLineItemNeedingLines(hyperbolic));
        for (size_t i = first; i < first + 2 && i < lineMenu->items.size(); ++i)
            CollectCommands(lineMenu->items[i], commandsNeedingLines_);
    }
}

TFigrEWin::~TFigrEWin() {
    // The plane's dialogs hold this window.
    Dialogs().Clear();
}

// --- the modeless dialogs ------------------------------------------------------------------

TDlg* TFigrEWin::PlaneDialog(TPlaneDialog which) const {
    return Dialogs().Find(PlaneDialogResource(which));
}

TDlg* TFigrEWin::ShowPlaneDialog(TPlaneDialog which, const std::function<std::unique_ptr<TDlg>()>& make) {
    return Dialogs().Open(PlaneDialogResource(which), make);
}

void TFigrEWin::CleanupWindow() {
    Dialogs().DestroyAll();
    TFigrDWin::CleanupWindow();
}

TCommandEnabler TFigrEWin::QueryCommand(int id) {
    TCommandEnabler e = TFigrDWin::QueryCommand(id);
    if (Figure().LastSegment() < 0 && std::find(commandsNeedingLines_.begin(), commandsNeedingLines_.end(),
                                                id) != commandsNeedingLines_.end())
        e.Enable(false);
    return e;
}

bool TFigrEWin::IsOutsideDomain(TVec2 p) const {
    if (!IsHyperbolic()) return false;
    if (IsHalfPlane()) return p.y < DomainMargin;
    const Real q = p.x * p.x + p.y * p.y;
    const Real r = q < Eps ? 0 : sqrtl(q);
    return r + DomainMargin > 1;
}

TPlaneSettings TFigrEWin::CurrentPlaneSettings() {
    TPlaneSettings s = kept_;
    s.mouseMode =
        MouseMode() >= FirstMouseMode && MouseMode() <= LastMouseMode ? MouseMode() : kept_.mouseMode;
    s.labelsOpaque = AxesSettings().opaqueLabels;
    s.pointSize = ViewState().pointSize;
    s.reservedWord = ReservedWord();
    s.colorDashed = DashedLines().colorize;
    s.dashedColor = DashedLines().color;
    s.decimals = Decimals();
    s.numberWidth = NumberFormat().fieldWidth;
    s.showUnits = Expr().ShowUnits();
    s.monitorTraces = CommandState().monitorTraces;
    s.markSizes = MarkSizes();
    s.tickSize = AxesSettings().majorTickLength;
    s.tickDecimalsX = AxesSettings().decimalsX;
    s.tickDecimalsY = AxesSettings().decimalsY;
    s.gridWord = AxesSettings().gridFlags;
    s.labelFrequencyX = AxesSettings().labelFrequencyX;
    s.labelFrequencyY = AxesSettings().labelFrequencyY;
    s.axisPiChar = AxesSettings().piChar;
    s.rightButtonDeletes = MouseDeleteAllowed();
    s.zoomFactor = ViewState().zoomFactor;
    s.panFraction = ViewState().panStep;
    s.rotationText = UnitCommands().TransformTexts().rotation;
    s.dilationText = UnitCommands().TransformTexts().dilation;
    return s;
}

void TFigrEWin::ApplyPlaneSettings(const TPlaneSettings& s) {
    kept_ = s;
    SetMouseMode(s.mouseMode);
    TAxesGridSettings& axes = MutableAxesSettings();
    axes.opaqueLabels = s.labelsOpaque;
    axes.majorTickLength = s.tickSize;
    axes.minorTickLength = static_cast<int16_t>(s.tickSize * 7 / 10);
    axes.decimalsX = s.tickDecimalsX;
    axes.decimalsY = s.tickDecimalsY;
    axes.gridFlags = s.gridWord;
    axes.labelFrequencyX = s.labelFrequencyX;
    axes.labelFrequencyY = s.labelFrequencyY;
    axes.piChar = s.axisPiChar;
    MutableView().SetPointSize(s.pointSize);
    SetReservedWord(s.reservedWord);
    SetColorizeDashedLines(s.colorDashed);
    SetDashedLineColor(s.dashedColor);
    SetDecimals(s.decimals);
    NumberFormatState().fieldWidth = static_cast<int16_t>(s.decimals + 2);
    Expr().SetShowUnits(s.showUnits);
    CommandState().monitorTraces = s.monitorTraces;
    toolbarWanted_ = s.toolbarOpen;
    SetMarkSizes(s.markSizes);
    SetMouseDeleteAllowed(s.rightButtonDeletes);
    MutableView().SetZoomFactor(s.zoomFactor);
    MutableView().SetPanPercent(s.panFraction * 100);
    UnitCommands().TransformTexts().rotation = s.rotationText;
    UnitCommands().TransformTexts().dilation = s.dilationText;
}

void TFigrEWin::StoreKindSettings() {
    TFigrDWin::StoreKindSettings();
    TPlaneSettings s = CurrentPlaneSettings();
    s.toolbarOpen = Toolbar() != nullptr && Toolbar()->IsVisible();
    StorePlaneSettings(s, KindSettings());
}

void TFigrEWin::TakeKindSettings() {
    TFigrDWin::TakeKindSettings();
    TPlaneSettings s = CurrentPlaneSettings();
    TakePlaneSettings(KindSettings(), s);
    ApplyPlaneSettings(s);
}

void TFigrEWin::SetupWindow() {
    TFigrDWin::SetupWindow();
    if (IsHyperbolic()) {
        // The grid-line slot of Euclidean windows fills the inside of the model.
        Colors().indices[ModelSlot] = WhitePaletteIndex;
        Colors().titles[ModelSlot] = LoadString(DiskInsideString);
    }
    ClearDocument();
    // A macro window starts empty beside its target; others open the start-up (or
    // the last) document.
    if (macroWindow_) {
        MoveWindow(
            MacroWindowPlace(ScreenWidth(), CaptionHeight(), MenuBarHeight(), ProgramRandom().Next31()));
        SetCaption(MacroCaption());
    } else {
        // The framework's set-up has put the window at its saved place; it stays
        // there unless a document opens with a placement of its own.
        OpenStartupDocument();
    }
    if (IsHyperbolic()) {
        SetDefaultHyperbolicView();
        InvalidateBuffer(1);
        modelViewPending_ = true;
    }
    UpdateMenu(1);
}

void TFigrEWin::ShowWidget() {
    TFigrDWin::ShowWidget();
    if (documentDialogsPending_) ReopenDocumentDialogs();
}

TWindowRect TFigrEWin::MacroWindowPlace(int screenWidth, int captionHeight, int menuHeight, int32_t random) {
    const int side = screenWidth * 3 / 8;
    const int step = static_cast<int>((random % 5 + 5) % 5);
    return {screenWidth / 2, captionHeight + menuHeight + 20 * step, side, side};
}

// --- the model switch --------------------------------------------------------------------

void TFigrEWin::SetupCommands(TCommandTable& table) {
    TFigrDWin::SetupCommands(table);
    table.On(CmHalfPlaneId, &TFigrEWin::CmHalfPlane);
    SetupMarkCommands(table);
    SetupConicCommands(table);
    SetupEquationCommands(table);
    SetupCoastersCommands(table);
    SetupUnitFigureCommands(table);
    SetupEnablerCommands(table);
    SetupModelessCommands(table);
    SetupStepDialogCommands(table);
    SetupBounceCommands(table);
}

void TFigrEWin::CmHalfPlane() {
    if (!IsHyperbolic()) return;
    const bool halfPlane = !IsHalfPlane();
    const TViewState before = ViewState();
    SetHalfPlane(halfPlane, Figure().LastPoint() + 1);
    SetMenuItemText(CmHalfPlaneId, LoadString(halfPlane ? DiskItemString : HalfPlaneItemString));
    SetDefaultHyperbolicView();
    ReplayHistory(nullptr, 0);
    // The measurement texts stay where they were on the screen.
    KeepMeasuresInPlace();
    CarryFigureMeasures(before);
    UpdateMenu(1);
    // The model's region lies in the base layer.
    InvalidateBuffer(LayerBackground);
    Invalidate();
}

} // namespace kv
