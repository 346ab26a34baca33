#include "solidview/FigrQWin.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/model/History.h"
#include "framework/DocHeader.h"
#include "framework/Palette.h"
#include "kernel/Random.h"
#include "platform/CommonDialogs.h"
#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "solid/model/Camera.h"
#include "solid/model/SceneBox.h"
#include "solidview/model/SceneFit.h"
#include "solidview/paint/Primitives.h"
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
constexpr int DocumentCodeCannotOpen = 11;
// "&Unidades > P&olígono regular ...".
constexpr int CmRegularPolygonFaceId = 707;
// The axes take colour slot 3.
constexpr int AxesColorSlot = 3;
// A right click finds points within this many pixel widths.
constexpr Real ClickPixels = 5;
// The fields of XYZEDIT and REGPOLY hold what a step text field keeps.
constexpr int CoordinateFieldSize = StepTextFieldBytes;

std::unique_ptr<TSolidViewModel> MakeModel(bool spherical) {
    return std::make_unique<TSolidViewModel>(spherical ? TFigureCapacities::Spherical()
                                                       : TFigureCapacities::Solid());
}

} // namespace

const TSolidViewKindResources& SolidViewKindResources(bool spherical) {
    return spherical ? SphereResources : SolidResources;
}

TFigrQWin::TFigrQWin(TWindow* owner, std::string title, bool spherical)
    : TFigrQWin(owner, std::move(title), MakeModel(spherical), spherical) {}

TFigrQWin::TFigrQWin(TWindow* owner, std::string title, std::unique_ptr<TSolidViewModel> model,
                     bool spherical)
    : TFigrPSWin(owner, std::move(title), std::move(model)), spherical_(spherical) {
    const TSolidViewKindResources& r = SolidViewKindResources(spherical);
    Expr().SetDimension(3);
    AssignMenu(r.menu);
    AssignAccelerators(r.menu);
    SetMainHelpName(r.help);
    SetKindName(r.kindName);
    SetDocumentKind(r.documentKind, CurrentFormatVersion);
    SetSettingsName(r.settingsFile);
    SetUntitledName(Caption());
    auto data = std::make_unique<TOpenSaveData>();
    data->filter = LoadString(r.filterString);
    data->defaultExt = r.extension;
    data->fileName = UntitledName();
    SetFileData(std::move(data));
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
    for (int i = 0; i < PaletteColorCount; ++i)
        ctx.fillColors[static_cast<size_t>(i)] = DeviceColor(i, false);
    ctx.pictex = Pictex();
    ctx.unitSphere = spherical_;
    return ctx;
}

void TFigrQWin::UpdateScene() {
    if (spherical_) return;
    ComputeSceneBox();
    SetupCamera();
    ProjectPoints(-1);
}

// --- visibility ------------------------------------------------------------------------------

bool TFigrQWin::IsPointVisible(TVec3 p) const {
    return kv::IsPointVisible(ViewContext(), p);
}

bool TFigrQWin::IsPointVisible(int point) const {
    const TFigureModel& f = Figure();
    if (point < 0 || point >= f.points3.size()) return false;
    return IsPointVisible(f.points3[point]);
}

void TFigrQWin::UpdateAllPointVisibility() {
    TSolidViewContext ctx = ViewContext();
    TVisibilityGrid grid;
    grid.Build(ctx);
    ctx.grid = &grid;
    kv::UpdateAllPointVisibility(ctx, Figure());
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
    CheckMenu(CmAxisArrowsId, AxesSettings().arrows);
    TFigrPSWin::UpdateMenu(redraw);
}

void TFigrQWin::ClearDocument() {
    TFigrPSWin::ClearDocument();
    // The highlighted segments belong to the document that goes.
    FreeHighlights();
}

int16_t TFigrQWin::ResetObjectTables() {
    // The stored 3-D positions stay: steps read them back on a replay.
    return Figure().ResetObjectTables();
}

void TFigrQWin::ReplayHistory(std::string* listing, int replayFlag) {
    TFigrPSWin::ReplayHistory(listing, replayFlag);
    UpdateScene();
}

void TFigrQWin::ShowCommittedStep(TCommitPolicy policy) {
    if (policy != TCommitPolicy::Quiet) UpdateScene();
    TFigrPSWin::ShowCommittedStep(policy);
}

void TFigrQWin::FitViewToFigure(bool) {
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

void TFigrQWin::DrawFigureLayer(TDeviceContext& dc) {
    UpdateAllPointVisibility();
    DrawAxes3D(dc);
    if (History().Count() == 0) return;
    // The edges of the shown faces, hidden parts dotted, until the display modes draw
    // the scene.
    BuildEdgeList();
    TSolidViewContext ctx = ViewContext();
    TVisibilityGrid grid;
    grid.Build(ctx);
    ctx.grid = &grid;
    const TPen visible = CreateItemPenFrom(0, 0, 0), hidden = CreateItemPenFrom(0, 0, 1);
    const TEdgeList& edges = SolidViewModel().edges;
    const TFigureModel& f = Figure();
    for (int e = 0; e < edges.Count(); ++e)
        if (f.IsPointIndex(edges[e].first) && f.IsPointIndex(edges[e].second))
            DrawSegment3D(ctx, dc, f.points3[edges[e].first], f.points3[edges[e].second], visible, hidden);
    DrawHighlights(dc);
}

void TFigrQWin::DrawTopLayer(TDeviceContext& dc, int point) {
    TFigrPSWin::DrawTopLayer(dc, point);
    if (History().Count() == 0) return;
    const TColorSlots& colors = Colors();
    DrawMeasures(dc, CommandState().dataCollection ? DataCollectionColor : colors.indices[MeasureColorSlot]);
    DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
    DrawLabels(dc, 0);
    DrawPictures(dc);
}

int TFigrQWin::ReadBody(TDocumentModel&) {
    return DocumentCodeCannotOpen;
}

void TFigrQWin::EvRButtonDown(const TMouseInfo& mouse) {
    if (MouseMode() == MouseModeMovePoints3D && !CurrentMouseTool()) {
        EditClickedPoint(TPoint{mouse.x, mouse.y});
        return;
    }
    TFigrPSWin::EvRButtonDown(mouse);
}

void TFigrQWin::SetupCommands(TCommandTable& table) {
    TFigrPSWin::SetupCommands(table);
    table.Enabler(CmRegularPolygonFaceId, [](TCommandTarget& target, TCommandEnabler& ce) {
        // A row the kind did not supply runs the base executor, which makes nothing.
        const TExecutorTable::TRow* row =
            static_cast<TFigrQWin&>(target).Executors().Find(StepTypeRegularPolygonFace);
        ce.Enable(row && row->suppliedBy != ExecLevelBase);
    });
}

std::unique_ptr<TMouseTool> TFigrQWin::MakeKindTool(int16_t mode, bool& found) {
    if (mode == MouseModeMovePoints3D) {
        found = true;
        return nullptr;
    }
    return TFigrPSWin::MakeKindTool(mode, found);
}

// --- the host of the view commands ------------------------------------------------------------

int TFigrQWin::THost::RandomValue() {
    return Random31();
}

bool TFigrQWin::THost::AskRegularPolygon(std::string& sides, std::string& length) {
    TGenDlg dlg(&w_, "REGPOLY", CoordinateFieldSize, &sides, &length);
    dlg.AddNumberField(211, TNumberKind::Integer);
    return dlg.Execute() == IdOk;
}

bool TFigrQWin::THost::AskCoordinates(std::array<std::string, 3>& texts) {
    TGenDlg dlg(&w_, "XYZEDIT", CoordinateFieldSize, &texts[0], &texts[1], &texts[2]);
    return dlg.Execute() == IdOk;
}

int16_t TFigrQWin::THost::EvaluateText(std::string& text) {
    TVec3 value;
    return w_.Evaluate(text, value);
}

void TFigrQWin::THost::PointEdited(int point) {
    w_.ProjectPoints(point);
    w_.InvalidateBuffer(LayerBackground);
    w_.Invalidate();
}

int16_t TFigrQWin::THost::PointAtPixel(TPoint pixel) {
    TVec2 at;
    w_.PixelToWorld(pixel, &at);
    return w_.PointNear(at.x, at.y, ClickPixels * w_.ViewState().unitsPerPixelX);
}

} // namespace kv
