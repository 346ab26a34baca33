#include "solidview/FigrQWin.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "engine/win/WindowCommandHost.h"
#include "framework/DocHeader.h"
#include "framework/Palette.h"
#include "kernel/Random.h"
#include "kernel/StringIds.h"
#include "platform/CommonDialogs.h"
#include "platform/DeviceContext.h"
#include "platform/Keys.h"
#include "platform/Resources.h"
#include "solid/model/Camera.h"
#include "solid/model/SceneBox.h"
#include "solidview/ViewPainters.h"
#include "solidview/io/HighlightBlock.h"
#include "solidview/model/SceneFit.h"
#include "solidview/paint/Highlights.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Surfaces.h"
#include "solidview/paint/Visibility.h"
#include "view/AxesGrid.h"

namespace kv {

namespace {

constexpr TSolidViewKindResources SolidResources{"FIG3MENU", "KV3HELP", "korvane3", "korvane3.ini",
                                                 KindSolid,  643,       "kv3"};
constexpr TSolidViewKindResources SphereResources{"FIGSMENU",    "KVSHELP", "rodezodu", "rodezodu.ini",
                                                  KindSpherical, 642,       "kvs"};

// Measurement texts while data are collected: "rubro".
constexpr int DataCollectionColor = 4;
// "não posso abrir arquivo"
// The one-line prompt of the rotation step: "ângulo do observador", "graus".
constexpr int RotationStepCaptionString = 728;
constexpr int RotationStepLength = 21;
// AXLEN's three lengths.
constexpr int AxisLengthFieldSize = 21;
// "face", the title of the colour picker of the library dialog.
// The axes take colour slot 3.
constexpr int AxesColorSlot = 3;
// A right click finds points within this many pixel widths.
constexpr Real ClickPixels = 5;
// The fields of XYZEDIT and REGPOLY hold what a step text field keeps.
constexpr int CoordinateFieldSize = StepTextFieldBytes;
// A single highlighted curved object: "rubro", width 2, solid.
constexpr TPenAttr HighlightedSurfacePen{4, 2, 0};
// "raio-traçado " before the percentage done, and "pressione S para sair".
constexpr int RayTraceTitleString = 1791;
// The pixels of one band of a ray-traced picture: a window's area at most.
constexpr int RayBandPixels = 1 << 20;
// Status title "pressione S para sair" while the dotted drawing runs.
constexpr int DottedStatusKind = 1;

// "volume", before " = " and the hull's volume.

// What ends a long drawing from the keyboard: "S", Esc or an accelerator.
bool IsStopKey(int key) {
    return key == 'S' || key == PollKeyStop || key == KeyEscape;
}

std::unique_ptr<TSolidViewModel> MakeModel(bool spherical) {
    return std::make_unique<TSolidViewModel>(spherical ? TFigureCapacities::Spherical()
                                                       : TFigureCapacities::Solid());
}

} // namespace

// The window as its command modules and dialogs see it.
struct TFigrQWin::THosts {
    class TView final : public TWindowCommandHost<TFigrQWin, TSolidViewHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        int RandomValue() override { return Random31(); }
        // A row the kind did not supply runs the base executor.
        bool KindRunsStep(int16_t type) override {
            const TExecutorTable::TRow* row = w_.Executors().Find(type);
            return row && row->suppliedBy != ExecLevelBase;
        }
        bool AskRegularPolygon(std::string& sides, std::string& length) override;
        bool AskCoordinates(std::array<std::string, 3>& texts) override;
        bool AskCubePyramid(std::string& layers, std::string& edge) override;
        void RefreshLinearDialog() override { w_.RefreshLinearDialog(); }
        void ShowLibraryDialog() override;
        void ResetObjectTables() override { w_.ResetObjectTables(); }
        int16_t ReplayStep(TStep& step) override { return w_.ExecuteStepOf(step, nullptr); }
        void ReplayHistory() override { w_.ReplayHistory(nullptr, 1); }
        int16_t EvaluateText(std::string& text) override;
        void PointEdited(int point) override;
        int16_t PointAtPixel(TPoint pixel) override;
    };

    class TObserver final : public TWindowCommandHost<TFigrQWin, TObserverHost>, public TObsDlgHost {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        void ShowCode(int16_t code) override { w_.ShowCode(code); }
        TCameraState& Camera() override { return w_.Camera(); }
        TSolidOptions& Options() override { return w_.SolidViewModel().options; }
        void CorrectObserver() override { w_.CorrectObserver(); }
        void ObserverMoved() override;
        void ObserverPlaced() override;
        void FigureChanged() override;
        int16_t Evaluate(std::string& text, Real& value) override;
        std::string FormatNumber(Real value) override { return w_.FormatNumber(value); }
        bool AskRotationStep(std::string& degrees) override;
        bool AskAxisLengths(std::array<std::string, 3>& texts) override;
        TVec3 Observer() override { return w_.Camera().observer; }
        int16_t EvalNumber(std::string& text, Real& value) override;
        bool ObserverTooClose(TVec3 observer) override { return w_.ObserverTooClose(observer); }
        bool ObserverTooFar(TVec3 observer) override { return w_.ObserverTooFar(observer); }
        void MoveObserver(TVec3 observer) override;
        void ShowObserverDialog() override;
    };

    class TLibrary final : public TPolyLibHost {
    public:
        explicit TLibrary(TFigrQWin& window) : w_(window) {}
        int16_t AddLibrarySolidStep(int16_t type, const std::string& edge, int colour, bool mirror) override {
            return w_.AddLibrarySolidStep(type, edge, colour, mirror);
        }
        int HistoryCount() override { return w_.History().Count(); }
        void UndoStep(int16_t type) override { w_.UndoRedo(type); }
        bool CanUndoStep(int16_t type) override { return w_.History().CanUndo(type); }
        void OpenColourPicker(int16_t* colour) override {
            w_.OpenColorWindow(LoadString(StringFaceWord), colour, 0);
        }
        void HideColourPicker() override { w_.HideColorWindow(); }
        TLogFont ListFont() override { return w_.Fonts().logFonts[PolyLibListFontSlot]; }

    private:
        TFigrQWin& w_;
    };

    class TDialogs final : public TWindowCommandHost<TFigrQWin, TSolidDialogHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TRandom& Random() override { return w_.Random(); }
        void StepShown() override { w_.ShowCommittedStep(TCommitPolicy::Redraw); }
        void RefreshLinearDialog() override { w_.RefreshLinearDialog(); }
        void ShowDialog(const TSolidDialogRequest& request) override;
        std::string FormatNumber(Real value) override { return w_.FormatNumber(value); }
        void ReplayMoved() override;
    };

    class TDisplay final : public TWindowCommandHost<TFigrQWin, TDisplayHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TSolidViewOptions& ViewOptions() override { return w_.ViewOptions(); }
        TSolidOptions& SolidOptions() override { return w_.SolidViewModel().options; }
        TAxesGridSettings& Axes() override { return w_.MutableAxesSettings(); }
        bool Spherical() override { return w_.IsSphericalVariant(); }
        void RedrawLayer(int layer) override {
            // The mode and the options decide which points are seen.
            w_.UpdateAllPointVisibility();
            TWindowCommandHost::RedrawLayer(layer);
        }
    };

    class TRotation final : public TWindowCommandHost<TFigrQWin, TRotationHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TSolidModel& SolidModel() override { return w_.SolidModel(); }
        TRandom& Random() override { return w_.Random(); }
        void ReplayHistory() override { w_.ReplayHistory(nullptr, 1); }
        void ProjectPoints() override { w_.ProjectPoints(-1); }
        void UpdateSurfaceFrames() override { w_.UpdateSurfaceFrames(); }
        void RepaintAll() override {
            w_.InvalidateBuffer(0);
            w_.Invalidate();
        }
        int32_t AnimationDelay() override { return w_.AnimationDelay(); }
        void SetAnimationDelay(int32_t delay) override { w_.SetAnimationDelay(delay); }
        void ShowKeysTitle() override {
            title_ = w_.Caption();
            w_.SetStatusTitle(RotationKeysStatusKind, -1, 0);
            w_.SetFocus();
        }
        void RestoreTitle() override { w_.SetCaption(title_); }
        void StartFrames(int milliseconds) override { w_.SetTimer(RotationFrameTimer, milliseconds); }
        void StopFrames() override { w_.KillTimer(RotationFrameTimer); }
        int PollKey() override { return w_.PollKey(); }

    private:
        // "S=sair X,Y,Z,A=eixos R=rápido L=lento espaço=rev", without a number after it.
        static constexpr int RotationKeysStatusKind = 11;
        std::string title_;
    };

    explicit THosts(TFigrQWin& w) : view(w), observer(w), library(w), dialogs(w), display(w), rotation(w) {}

    TView view;
    TObserver observer;
    TLibrary library;
    TDialogs dialogs;
    TDisplay display;
    TRotation rotation;
};

const TSolidViewKindResources& SolidViewKindResources(bool spherical) {
    return spherical ? SphereResources : SolidResources;
}

namespace {
// A 3-D view window that is neither kind (tests build them): the view level's rows.
// (This level reads no document body: with no kind's reader a solid document is
// refused, "não posso abrir arquivo", rather than opened as an empty figure.)
const TConstructionKind& ViewKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigrQWin::RegisterViewRows(k);
        return k;
    }();
    return kind;
}
} // namespace

void TFigrQWin::RegisterViewRows(TConstructionKind& k) {
    RegisterDialogs(k.dialogs);
    RegisterDocumentRows(k);
    TFigrPSWin::RegisterSteps(k);
    k.pointNeeded = &TFigrPWin::PointNeededInSpace;
    k.fitViewToFigure = [](TCommandTarget& t, bool extend) {
        static_cast<TFigrQWin&>(t).FitSceneToFigure(extend);
    };
    k.newRegularPolygon = &TFigrQWin::NewRegularPolygonOf;
    RegisterTools(k.tools);
    k.paint.figureLayer = &ViewFigureLayer;
    k.paint.topLayer = &ViewTopLayer;
    k.paint.figure = &ViewFigure;
    k.paint.shapes = &ViewShapes;
    k.paint.pointVisible = &ViewPointVisible;
}

void TFigrQWin::RegisterDocumentRows(TConstructionKind& kind) {
    kind.projectTakenFigure = [](TCommandTarget& t) { static_cast<TFigrQWin&>(t).UpdateScene(); };
    kind.rebuildGivenBackFigure = [](TCommandTarget& t) {
        static_cast<TFigrQWin&>(t).RebuildGivenBackScene();
    };
}

void TFigrQWin::RegisterDialogs(TDialogCommandTable& table) {
    TFigr11Win::RegisterDialogs(table);
    TAltitudeCommands::RegisterDialogs(table, [](TCommandTarget& t) -> TAltitudeCommands& {
        return static_cast<TFigrQWin&>(t).Altitudes();
    });
    TSolidDialogCommands::RegisterDialogs(table, [](TCommandTarget& t) -> TSolidDialogCommands& {
        return static_cast<TFigrQWin&>(t).DialogCommands();
    });
}

TFigrQWin::TFigrQWin(TWindow* owner, std::string title, bool spherical,
                     std::unique_ptr<TSolidViewModel> model)
    : TFigrPSWin(owner, std::move(title), model ? std::move(model) : MakeModel(spherical)),
      spherical_(spherical), hosts_(std::make_unique<THosts>(*this)), commands_(hosts_->view),
      observer_(hosts_->observer), dialogCommands_(hosts_->dialogs), display_(hosts_->display),
      rotation_(hosts_->rotation) {
    SetKind(ViewKind());
    const TSolidViewKindResources& r = SolidViewKindResources(spherical);
    Expr().SetDimension(3);
    AssignMenu(r.menu);
    AssignAccelerators(r.menu);
    SetMainHelpName(r.help);
    SetKindName(r.kindName);
    SetDocumentKind(r.documentKind, CurrentFormatVersion);
    SetSettingsName(r.settingsFile);
    SetUntitledName(Caption());
    SetFileTypes(LoadString(r.filterString), r.extension);
    SetMouseMode(MouseModeText);
    MutableAxesSettings().axisNamesShown = true;
    ViewOptions() = TSolidViewOptions{};
}

TFigrQWin::~TFigrQWin() = default;

// --- the scene -------------------------------------------------------------------------------

void TFigrQWin::ComputeSceneBox() {
    kv::ComputeSceneBox(SolidViewModel());
}

void TFigrQWin::ExtendBoxBySurface(int surface, TVec3& lo, TVec3& hi) const {
    kv::ExtendBoxBySurface(Figure(), surface, lo, hi);
}

void TFigrQWin::CorrectObserver() {
    Camera().observer = AdjustObserver(Camera());
    RefreshObserverDialog();
}

void TFigrQWin::FitViewToScene() {
    const TViewState before = ViewState();
    SetupCamera();
    const TSceneFit fit = FitSceneToPicture(Camera());
    // The view widens itself when the area's aspect shows less than the wanted height.
    MutableView().SetViewCentreHalf(fit.centre.x, fit.centre.y, fit.halfWidth, fit.halfHeight, false);
    SyncView();
    const TViewState& after = ViewState();
    RescaleLabels(after.halfWidth, after.halfHeight, before.halfWidth, before.halfHeight);
}

void TFigrQWin::ComputeAxisLengths() {
    if (SolidViewModel().options.fixedAxisLengths) return;
    SolidViewModel().options.axisLengths = kv::ComputeAxisLengths(Camera(), View());
}

TSolidViewContext TFigrQWin::ViewContext() const {
    TSolidViewContext ctx = MakeSolidViewContext(SolidViewModel(), View(), SolidViewModel().view);
    ctx.pens = PenContext();
    // The context is taken per layer paint; a printout draws outside one.
    if (ctx.pens.printing != IsPrinting()) ctx.pens = MakePenContext();
    for (int i = 0; i < PaletteColorCount; ++i)
        ctx.fillColors[static_cast<size_t>(i)] = DeviceColor(i, false);
    ctx.pictex = Pictex();
    TPenContext& pens = ctx.pens;
    // Dots drawn larger than the screen shows them keep their share of the picture,
    // as the texts do, so that paper tells hidden lines from seen ones as the screen does.
    if (pens.printing)
        pens.styleScale = std::max(1, static_cast<int>(std::ceil(static_cast<double>(PrintPictureScale()))));
    else if (pens.recordingMetafile)
        pens.styleScale = std::max<int>(1, pens.highResolutionFactor);
    ctx.offScreen = pens.printing || pens.recordingMetafile;
    // Only a printer without colour is monochrome.
    ctx.monochrome = pens.printing && !pens.colorPrinter;
    ctx.backgroundIndex = Colors().indices[0];
    ctx.background = PaletteColor(ctx.backgroundIndex);
    ctx.lineColor = ItemColor(0);
    ctx.unitSphere = spherical_;
    return ctx;
}

TSolidViewContext TFigrQWin::DrawingContext(TVisibilityGrid& grid) const {
    TSolidViewContext ctx = ViewContext();
    // With hidden lines shown nothing asks what hides what.
    if (ctx.Mode() == SolidModeShown) return ctx;
    // The grid the points' visible flags were judged with, where the figure, the eye and
    // the area are still those it was built for.
    if (visibilityGrid_.BuiltFor(ctx)) {
        ctx.grid = &visibilityGrid_;
        return ctx;
    }
    grid.Build(ctx);
    ctx.grid = &grid;
    return ctx;
}

void TFigrQWin::FacesChanged() {
    // The painters read the edge list: it follows the faces, never a paint.
    BuildEdgeList();
}

void TFigrQWin::UpdateScene() {
    FacesChanged();
    // The sphere's scene box and camera stay as they are; its points still need
    // their places in the picture, which the steps do not give them.
    if (spherical_) {
        ProjectPoints(-1);
        return;
    }
    ComputeSceneBox();
    SetupCamera();
    ProjectPoints(-1);
}

// --- visibility ------------------------------------------------------------------------------

bool TFigrQWin::IsPointVisible(TVec3 p) const {
    return kv::IsPointVisible(ViewContext(), p);
}

bool ViewPointVisible(const TFigr10Win& window, int point) {
    const TFigrQWin& w = static_cast<const TFigrQWin&>(window);
    const TFigureModel& f = w.Figure();
    if (point < 0 || point >= f.points3.size()) return false;
    return w.IsPointVisible(f.points3[point]);
}

void TFigrQWin::UpdateAllPointVisibility() {
    TSolidViewContext ctx = ViewContext();
    // Hidden lines shown: every point is seen, and the drawing needs no grid. Otherwise
    // the grid built here serves the flags and then the drawing of the same picture.
    if (ctx.Mode() != SolidModeShown) {
        if (!visibilityGrid_.BuiltFor(ctx)) visibilityGrid_.BuildKept(ctx);
        ctx.grid = &visibilityGrid_;
    }
    kv::UpdateAllPointVisibility(ctx, Figure());
}

void TFigrQWin::ProjectPoints(int index) {
    TFigrPSWin::ProjectPoints(index);
    // A moved point or eye changes what hides what.
    UpdateAllPointVisibility();
}

// --- highlighted segments --------------------------------------------------------------------

void TFigrQWin::DrawHighlights(TDeviceContext& dc) {
    const Real radius = MarkHalfSize(AreaWidth(), ViewState().pointSize) * ViewState().unitsPerPixelX;
    kv::DrawHighlights(ViewContext(), dc, Highlights(), radius);
}

void TFigrQWin::WriteHighlights(TBinaryWriter& out) const {
    kv::WriteHighlights(out, SolidViewModel().highlights);
}

int16_t TFigrQWin::ReadHighlights(TBinaryReader& in) {
    return kv::ReadHighlights(in, Highlights());
}

// --- overrides -------------------------------------------------------------------------------

void TFigrQWin::UpdateMenu(int redraw) {
    const TSolidViewOptions& v = SolidViewModel().view;
    CheckMenu(CmSolidModePaintedId, v.mode == SolidModePainted);
    CheckMenu(CmSolidModeDottedId, v.mode == SolidModeDotted);
    CheckMenu(CmSolidModeShownId, v.mode == SolidModeShown);
    CheckMenu(CmSolidModeRayTracedId, v.mode == SolidModeRayTraced);
    CheckMenu(CmSolidHighlightsId, v.highlights);
    CheckMenu(CmLabelsInDottedId, v.labelsInDotted);
    CheckMenu(CmAssumeConvexId, SolidViewModel().options.assumeConvex);
    CheckMenu(CmFixedAxisLengthsId, SolidViewModel().options.fixedAxisLengths);
    CheckMenu(CmAxisLabelsId, AxesSettings().axisNamesShown);
    // Every change of the history updates the menu: the library's "desfazer" follows it here.
    if (TPolyLibDlg* library = PolyLibDialog(); library && library->IsCreated()) library->RefreshUndo();
    CheckMenu(CmAxisArrowsId, AxesSettings().arrows);
    TFigrPSWin::UpdateMenu(redraw);
}

void TFigrQWin::ClearDocument() {
    TFigrPSWin::ClearDocument();
    // The highlighted segments belong to the document that goes.
    FreeHighlights();
    FacesChanged();
}

void TFigrQWin::ReplayHistory(std::string* listing, int replayFlag) {
    TFigrPSWin::ReplayHistory(listing, replayFlag);
    UpdateScene();
}

void TFigrQWin::RebuildGivenBackScene() {
    // The figure is back where it stood, so is its scene: the box, the camera and the
    // tolerances the box sets (which later steps compare with) stay as they were; only
    // the points are projected again.
    TSolidViewModel& m = SolidViewModel();
    const TCameraState camera = m.camera;
    const Real sceneTolerance = m.sceneTolerance, samePoint = m.figure->samePointTolerance;
    TFigrPSWin::ReplayHistory(nullptr, 0);
    m.camera = camera;
    m.sceneTolerance = sceneTolerance;
    m.figure->samePointTolerance = samePoint;
    FacesChanged();
    ProjectPoints(-1);
}

void TFigrQWin::ShowCommittedStep(TCommitPolicy policy) {
    // A quiet commit leaves the view to its caller; the faces it made are still there.
    if (policy != TCommitPolicy::Quiet)
        UpdateScene();
    else
        FacesChanged();
    TFigrPSWin::ShowCommittedStep(policy);
}

void TFigrQWin::ShowReplayStep(int position) {
    // Each step of a slow replay is drawn with the faces it has reached.
    FacesChanged();
    TFigrPSWin::ShowReplayStep(position);
}

void TFigrQWin::FitSceneToFigure(bool) {
    if (!spherical_) {
        ComputeSceneBox();
        FitViewToScene();
        ProjectPoints(-1);
        SetModified(true);
    }
    InvalidateBuffer(Traces().Empty() ? LayerFigure : LayerBackground);
    Invalidate();
}

void TFigrQWin::RedrawScene(bool refit) {
    if (refit) FitViewToScene();
    SetupCamera();
    ProjectPoints(-1);
    InvalidateBuffer(Traces().Empty() ? LayerFigure : LayerBackground);
    Invalidate();
}

TAxes3DLook TFigrQWin::AxesLook() const {
    const TAxesGridSettings& axes = AxesSettings();
    TAxes3DLook look;
    look.shown = axes.axesShown;
    look.labels = axes.axisNamesShown;
    look.arrows = axes.arrows;
    look.names = axes.axisNames;
    const int colour = Colors().indices[AxesColorSlot];
    look.colour = static_cast<int16_t>(DeviceColorIndex(colour));
    look.textColour = PaletteColor(colour);
    look.font = Fonts().logFonts[AxisNameFontSlot];
    look.pointRadius = MarkHalfSize(AreaWidth(), ViewState().pointSize) * ViewState().unitsPerPixelX;
    return look;
}

void TFigrQWin::DrawAxes3D(TDeviceContext& dc) {
    ComputeAxisLengths();
    kv::DrawAxes3D(ViewContext(), dc, AxesLook(), SolidViewModel().options.axisLengths);
}

namespace {

// Polls the window's keys during a dotted drawing.
class TKeyStop : public TDrawingStop {
public:
    explicit TKeyStop(TOLMWin& w) : w_(w) {}
    bool StopRequested() override { return IsStopKey(w_.PollKey()); }

private:
    TOLMWin& w_;
};

// The percentage done in the caption at most ten times a second, and the keys.
class TRayTraceProgress : public TRayProgress {
public:
    explicit TRayTraceProgress(TOLMWin& w) : w_(w) {}
    bool Progress(int rowsDone, int rows) override {
        const int percent = rows > 0 ? static_cast<int>(100LL * rowsDone / rows) : 100;
        w_.SetCaption(LoadString(RayTraceTitleString) + std::to_string(percent) + "% --- " +
                      LoadString(StringPressSToStop));
        return IsStopKey(w_.PollKey());
    }

private:
    TOLMWin& w_;
};

} // namespace

void TFigrQWin::DrawScene(TDeviceContext& dc, const TSolidViewContext& ctx) {
    const bool busy = Figure().busy;
    switch (ctx.Mode()) {
    case SolidModeRayTraced:
        DrawRayTraced(dc);
        break;
    case SolidModePainted:
        DrawPainted(ctx, dc, depth_);
        break;
    case SolidModeShown:
        DrawHiddenShown(ctx, dc, depth_);
        break;
    default: {
        TSolidViewContext dotted = ctx;
        TKeyStop keys(*this);
        TTimedStop timed(keys);
        const std::string title = Caption();
        if (!busy) {
            dotted.stop = &timed;
            SetStatusTitle(DottedStatusKind, 0, 0);
        }
        kv::DrawHiddenDotted(dotted, dc);
        if (!busy) SetCaption(title);
        break;
    }
    }
}

// --- the view's painters ---------------------------------------------------------------------

void ViewFigureLayer(TFigr10Win& window, TDeviceContext& dc) {
    TFigrQWin& w = static_cast<TFigrQWin&>(window);
    if (w.History().Count() == 0) return;
    TVisibilityGrid grid;
    const TSolidViewContext ctx = w.DrawingContext(grid);
    w.DrawScene(dc, ctx);
    w.DrawAxes3D(dc);
    // Over a ray-traced picture the curves came with its highlights already.
    if (ctx.Mode() != SolidModeRayTraced) kv::DrawAllSurfaces(ctx, dc, true);
    w.DrawHighlights(dc);
}

void ViewFigure(TFigr10Win& window, TDeviceContext& dc) {
    TFigrQWin& w = static_cast<TFigrQWin&>(window);
    // A PiCTeX file of a ray-traced view holds nothing.
    if (w.DisplayMode() == SolidModeRayTraced) return;
    w.DrawSceneAndTexts(dc);
}

void TFigrQWin::DrawWholePicture(TDeviceContext& dc) {
    DrawTraces(dc);
    DrawSceneAndTexts(dc);
}

namespace {

template <class T, TTableBuild B> void CopyTable(const TFixedTable<T, B>& from, TFixedTable<T, B>& to) {
    const int n = std::min(from.size(), to.size());
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
}

// Tables of the figure's size: made at the first use, again only for another size.
template <class T, TTableBuild B> void SizeLike(const TFixedTable<T, B>& model, TFixedTable<T, B>& table) {
    if (table.size() != model.size()) table = TFixedTable<T, B>(model.size());
}

} // namespace

void TFigrQWin::SwapOffScreenTables() {
    TFigureModel& f = Figure();
    std::swap(f.visible, offScreen_.visible);
    std::swap(f.screenX, offScreen_.screenX);
    std::swap(f.screenY, offScreen_.screenY);
    std::swap(SolidModel().faceBoxes, offScreen_.faceBoxes);
    std::swap(visibilityGrid_, offScreen_.grid);
}

TFigrQWin::TOffScreenScope::TOffScreenScope(TFigrQWin& window) : w_(window) {
    TOffScreenTables& t = w_.offScreen_;
    if (t.lent) return;
    TFigureModel& f = w_.Figure();
    TSolidModel& m = w_.SolidModel();
    SizeLike(f.visible, t.visible);
    SizeLike(f.screenX, t.screenX);
    SizeLike(f.screenY, t.screenY);
    SizeLike(m.faceBoxes, t.faceBoxes);
    w_.SwapOffScreenTables();
    // The lent tables start as the screen's, which the swap left in the window's.
    CopyTable(t.visible, f.visible);
    CopyTable(t.screenX, f.screenX);
    CopyTable(t.screenY, f.screenY);
    CopyTable(t.faceBoxes, m.faceBoxes);
    t.lent = lent_ = true;
}

TFigrQWin::TOffScreenScope::~TOffScreenScope() {
    if (!lent_) return;
    w_.SwapOffScreenTables();
    w_.offScreen_.lent = false;
}

void TFigrQWin::DrawSceneAndTexts(TDeviceContext& dc) {
    // A printout's or a metafile's area sees the points at its own resolution, in
    // tables of its own.
    TOffScreenScope offScreen(*this);
    UpdateAllPointVisibility();
    TVisibilityGrid grid;
    const TSolidViewContext ctx = DrawingContext(grid);
    DrawScene(dc, ctx);
    DrawAxes3D(dc);
    kv::DrawAllSurfaces(ctx, dc, true);
    DrawHighlights(dc);
    const TColorSlots& colors = Colors();
    DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
    DrawMeasures(dc, colors.indices[MeasureColorSlot]);
    DrawLabels(dc, 0);
    DrawPictures(dc);
}

void ViewShapes(TFigr10Win& window, TDeviceContext& dc) {
    TFigrQWin& w = static_cast<TFigrQWin&>(window);
    const int16_t mode = w.DisplayMode();
    TVisibilityGrid grid;
    const TSolidViewContext ctx = w.DrawingContext(grid);
    w.DrawScene(dc, ctx);
    if (mode == SolidModeDotted) w.DrawAxes3D(dc);
    if (mode != SolidModeRayTraced) kv::DrawAllSurfaces(ctx, dc, true);
}

void TFigrQWin::DrawAllSurfaces(TDeviceContext& dc, bool leaveOut) {
    TVisibilityGrid grid;
    kv::DrawAllSurfaces(DrawingContext(grid), dc, leaveOut);
}

void TFigrQWin::HighlightSurface(TDeviceContext& dc, int index) {
    InvalidateBuffer(LayerTop);
    PaintFigure(dc, -1);
    DrawSurfaceHighlight(dc, index);
}

void TFigrQWin::DrawSurfaceHighlight(TDeviceContext& dc, int index) {
    TFigureModel& f = Figure();
    if (index < 0 || !f.IsSurfaceIndex(index)) return;
    TSurfaceRec& s = f.surfaces[index];
    const TPenAttr pen = s.pen;
    s.pen = HighlightedSurfacePen;
    TVisibilityGrid grid;
    DrawSurface(DrawingContext(grid), dc, index, true);
    s.pen = pen;
    DrawPointsAndLabels(dc, -1, Colors().indices[PointColorSlot]);
}

bool TFigrQWin::DrawRayTraced(TDeviceContext& dc) {
    const TFigureModel& f = Figure();
    if (f.LastFace() < 0 && f.LastSurface() < 0) return true;
    TSolidViewContext ctx = ViewContext();
    // The screen grid serves the edges and curves over the picture alone.
    TVisibilityGrid grid;
    if (ctx.pictex || ctx.options.highlights) {
        grid.Build(ctx);
        ctx.grid = &grid;
    }
    if (ctx.pictex) {
        kv::DrawHiddenDotted(ctx, dc);
        PictexShadeFaces(ctx);
        return true;
    }
    if (!rayPool_) rayPool_ = std::make_unique<TRayTracePool>(rayThreads_);
    TRayTraceProgress progress(*this);
    const std::string title = Caption();
    // A window's area is one band; a printed page, many times larger, is cast and
    // handed to the printer band by band, so that its picture is never held whole.
    // The first band's rows are shared among the threads with the caster's preparation.
    const TViewArea& area = ctx.view->Area();
    const int w = std::max<int32_t>(area.width, 0), h = std::max<int32_t>(area.height, 0);
    const int band = w > 0 ? std::clamp(RayBandPixels / w, 1, std::max(h, 1)) : 1;
    if (rayPicture_.Width() != w || rayPicture_.Height() != band) rayPicture_ = TBitmap(w, band);
    bool done = true;
    for (int first = 0; first < h && done; first += band) {
        const int rows = std::min(band, h - first);
        TRayProgress* const told = f.busy ? nullptr : &progress;
        done = first == 0 ? rayPool_->PrepareAndRenderBand(caster_, ctx, first, rows, rayPixels_, told)
                          : rayPool_->RenderBand(caster_, first, rows, rayPixels_, told);
        for (int row = 0; row < rows; ++row)
            rayPicture_.SetRow(row, rayPixels_.data() + static_cast<size_t>(row) * w, w);
        dc.BitBlt(caster_.Left(), caster_.Top() + first, w, rows, rayPicture_, 0, 0);
    }
    if (!f.busy) SetCaption(title);
    if (ctx.options.highlights) {
        DrawEdgesOver(ctx, dc);
        kv::DrawAllSurfaces(ctx, dc, false);
    }
    return done;
}

void TFigrQWin::SetRayTraceThreads(int threads) {
    rayThreads_ = threads;
    if (rayPool_) rayPool_->SetThreadCount(threads);
}

void ViewTopLayer(TFigr10Win& window, TDeviceContext& dc, int point) {
    EngineTopLayer(window, dc, point);
    TFigrQWin& w = static_cast<TFigrQWin&>(window);
    if (w.History().Count() == 0) return;
    const TColorSlots& colors = w.Colors();
    w.DrawMeasures(dc,
                   w.CommandState().dataCollection ? DataCollectionColor : colors.indices[MeasureColorSlot]);
    w.DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
    w.DrawLabels(dc, 0);
    w.DrawPictures(dc);
}

void TFigrQWin::EvRButtonDown(const TMouseInfo& mouse) {
    PressRightTool(MouseMode(), TPoint{mouse.x, mouse.y});
}

void TFigrQWin::SetupCommands(TCommandTable& table) {
    TFigrPSWin::SetupCommands(table);
    TDisplayCommands::Register(
        table, [](TCommandTarget& t) -> TDisplayCommands& { return static_cast<TFigrQWin&>(t).display_; });
    TObserverCommands::Register(
        table, [](TCommandTarget& t) -> TObserverCommands& { return static_cast<TFigrQWin&>(t).observer_; });
    TSolidViewCommands::Register(
        table, [](TCommandTarget& t) -> TSolidViewCommands& { return static_cast<TFigrQWin&>(t).commands_; });
}

// --- the observer and the view options ---------------------------------------------------------

TObsDlg* TFigrQWin::ObserverDialog() {
    return Dialogs().Find<TObsDlg>("OBSKV");
}

void TFigrQWin::THosts::TObserver::ShowObserverDialog() {
    w_.Dialogs().Open("OBSKV", [this] { return std::make_unique<TObsDlg>(&w_, *this); });
    // A dialog shown again follows the observer's moves while it was hidden.
    w_.RefreshObserverDialog();
}

void TFigrQWin::RefreshObserverDialog() {
    TObsDlg* dlg = ObserverDialog();
    if (dlg && !dlg->IsHidden()) dlg->ShowObserver();
}

void TFigrQWin::THosts::TObserver::ObserverMoved() {
    w_.RefreshObserverDialog();
    w_.ClearTraceMarks();
    w_.SetupCamera();
    w_.SetModified(true);
    w_.InvalidateBuffer(LayerBackground);
    w_.RedrawScene(false);
}

void TFigrQWin::THosts::TObserver::ObserverPlaced() {
    w_.RefreshObserverDialog();
    w_.ClearTraceMarks();
    w_.FitViewToScene();
    w_.ProjectPoints(-1);
    w_.InvalidateBuffer(LayerBackground);
    w_.Invalidate();
}

void TFigrQWin::THosts::TObserver::FigureChanged() {
    w_.InvalidateBuffer(LayerFigure);
    w_.Invalidate();
}

int16_t TFigrQWin::THosts::TObserver::Evaluate(std::string& text, Real& value) {
    TVec3 v;
    const int16_t code = w_.Evaluate(text, v);
    value = v.x;
    return code;
}

int16_t TFigrQWin::THosts::TObserver::EvalNumber(std::string& text, Real& value) {
    const int16_t code = Evaluate(text, value);
    return code > 0 ? code : int16_t{0};
}

bool TFigrQWin::THosts::TObserver::AskRotationStep(std::string& degrees) {
    TInpDlg dlg(&w_, LoadString(RotationStepCaptionString), LoadString(StringDegreesWord), &degrees,
                RotationStepLength + 2);
    return dlg.Execute() == IdOk;
}

bool TFigrQWin::THosts::TObserver::AskAxisLengths(std::array<std::string, 3>& texts) {
    TGenDlg dlg(&w_, "AXLEN", AxisLengthFieldSize, &texts[0], &texts[1], &texts[2]);
    return dlg.Execute() == IdOk;
}

void TFigrQWin::THosts::TObserver::MoveObserver(TVec3 observer) {
    w_.Camera().observer = observer;
    w_.ClearTraceMarks();
    w_.RedrawScene(true);
}

// --- the dialog commands ---------------------------------------------------------------------

bool TFigrQWin::VolumeText(std::string& text) {
    Real volume = 0;
    if (!SelectionHullVolume(Figure(), text, volume)) return false;
    text = LoadString(StringVolume) + " = " + FormatNumber(volume);
    return true;
}

void TFigrQWin::THosts::TDialogs::ShowDialog(const TSolidDialogRequest& r) {
    const auto& t = r.texts;
    TDlg* dlg = w_.Dialogs().Open(r.resource, [&] {
        return std::make_unique<TDoUndoDlg>(&w_, w_.DoUndoHost(), r.resource, r.command, r.undoType, t[0],
                                            t[1], t[2], t[3], t[4]);
    });
    if (auto* doUndo = dynamic_cast<TDoUndoDlg*>(dlg)) doUndo->SetRepeat(r.repeat);
}

void TFigrQWin::THosts::TDialogs::ReplayMoved() {
    w_.ReplayHistory(nullptr, 1);
    if (!w_.IsSphericalVariant()) {
        // The replay set the solid's camera up and projected and judged the points with
        // it: doing that again would give the same places and flags at the cost of a frame's
        // visibility pass.
        w_.InvalidateBuffer(w_.Traces().Empty() ? LayerFigure : LayerBackground);
        w_.Invalidate();
        return;
    }
    TFigureModel& f = w_.Figure();
    f.busy = true;
    w_.RedrawScene(false);
    f.busy = false;
}

// --- the library dialog ------------------------------------------------------------------------

TPolyLibDlg* TFigrQWin::PolyLibDialog() {
    return Dialogs().Find<TPolyLibDlg>("POLYLIB");
}

void TFigrQWin::THosts::TView::ShowLibraryDialog() {
    w_.Dialogs().Open("POLYLIB", [this] { return std::make_unique<TPolyLibDlg>(&w_, w_.hosts_->library); });
}

void TFigrQWin::RegisterTools(TToolTable& table) {
    table.On(MouseModeDragPoints, [](TCommandTarget& t, TFigureToolHost&, int16_t) {
        auto& w = static_cast<TFigrQWin&>(t);
        return WithRightPress(nullptr, [&w](const TToolInput& in) { w.EditTypedPointAt(in.pixel); });
    });
}

// --- the host of the view commands ------------------------------------------------------------

bool TFigrQWin::THosts::TView::AskRegularPolygon(std::string& sides, std::string& length) {
    TGenDlg dlg(&w_, "REGPOLY", CoordinateFieldSize, &sides, &length);
    dlg.AddNumberField(211, TNumberKind::Integer);
    return dlg.Execute() == IdOk;
}

bool TFigrQWin::THosts::TView::AskCubePyramid(std::string& layers, std::string& edge) {
    TGenDlg dlg(&w_, "CUBEPYR", CoordinateFieldSize, &layers, &edge);
    dlg.AddNumberField(211, TNumberKind::Integer);
    return dlg.Execute() == IdOk;
}

bool TFigrQWin::THosts::TView::AskCoordinates(std::array<std::string, 3>& texts) {
    TGenDlg dlg(&w_, "XYZEDIT", CoordinateFieldSize, &texts[0], &texts[1], &texts[2]);
    return dlg.Execute() == IdOk;
}

int16_t TFigrQWin::THosts::TView::EvaluateText(std::string& text) {
    TVec3 value;
    return w_.Evaluate(text, value);
}

void TFigrQWin::THosts::TView::PointEdited(int point) {
    w_.ProjectPoints(point);
    w_.InvalidateBuffer(LayerBackground);
    w_.Invalidate();
}

int16_t TFigrQWin::THosts::TView::PointAtPixel(TPoint pixel) {
    TVec2 at;
    w_.PixelToWorld(pixel, &at);
    return w_.PointNear(at.x, at.y, ClickPixels * w_.ViewState().unitsPerPixelX);
}

} // namespace kv
