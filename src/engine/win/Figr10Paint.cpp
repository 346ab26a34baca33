#include <algorithm>
#include <span>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/win/Figr10Win.h"
#include "framework/TextWin.h"
#include "kernel/StringIds.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Copies one layer onto the next one up before that one is drawn over it.
void CopyLayer(const TBitmap& from, TBitmap& to) {
    if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(to))
        dc->BitBlt(0, 0, from.Width(), from.Height(), from, 0, 0);
}

} // namespace

// --- life cycle ---------------------------------------------------------------------------

void TFigr10Win::SetupWindow() {
    TFigr09Win::SetupWindow();
    const TScreenMetrics& s = Screen();
    EngineModel().graph =
        MakeGraphSettings(GraphLookOf(Fonts(), Colors(), ViewState().zoomFactor, PrintLayout()),
                          DefaultGraphPlacement(TScreenInfo{s.width, s.height, s.captionMenuHeight}));
    // Each list command retitles its window; they wait hidden until then.
    const std::string data = LoadString(StringData) + ".txt";
    const std::string history = LoadString(StringHistory) + ".txt";
    for (size_t i = 0; i < listWindows_.size(); ++i) {
        const std::string& title = i == static_cast<size_t>(TListWindow::History) ? history : data;
        if (!listWindows_[i])
            listWindows_[i] = std::make_unique<TTextWin>(this, title, title, "", Fonts().defaultTextSlot);
        if (!listWindows_[i]->IsCreated()) listWindows_[i]->Create();
        listWindows_[i]->Hide();
        listWindows_[i]->SetHiddenFlag(true);
    }
}

void TFigr10Win::CleanupWindow() {
    // The lists go with the window object (the model and the members own them).
    KillTimer(TraceUpdateTimer);
    // The children go off the screen with the window; the objects stay for a
    // window created again.
    Dialogs().DestroyAll();
    for (auto& list : listWindows_)
        if (list) {
            list->ForgetOwner();
            list->Destroy();
        }
    TFigr09Win::CleanupWindow();
}

void TFigr10Win::ClearDocument() {
    // A drag under way belongs to the document that goes.
    CancelMouseTool();
    ClearProtection();
    FreeHistory();
    History().initialMark = -1;
    History().transformationFlag = false;
    Traces().FreeTraces();
    InvalidateBuffer(LayerBackground);
    TFigureModel& f = Figure();
    f.measures.clear();
    EngineModel().userFunctions.Clear();
    dataSamples_.clear();
    ClearTraceMarks();
    Figure().fillRegions.Clear();
    TracedPoints() = EmptyMacroPointList();
    // Every label free, every point undefined, the last indices -1, groups from 0.
    f.ClearForNewDocument();
    ResetView();
    SyncView();
    SetFigureDescription(UntitledDescription());
    // The base levels: text labels, pictures.
    TFigr09Win::ClearDocument();
    ResetGraphSettings(&EngineModel().graph,
                       GraphLookOf(Fonts(), Colors(), ViewState().zoomFactor, PrintLayout()));
    SetDocumentKind(DocumentKind(), CurrentFormatVersion);
    traceCommands_.ForgetBasis();
    SetModified(false);
    UpdateMenu(0);
}

// --- painting -----------------------------------------------------------------------------

void TFigr10Win::Paint(TDeviceContext& dc) {
    PaintWindowContents(dc);
}

void TFigr10Win::PaintWindowContents(TDeviceContext& dc) {
    // The cache is brought up to date after this paint, outside it.
    if (TracesStale()) traceCommands_.ScheduleUpdate();
    PaintFigure(dc, draggedPoint_);
    UpdateMenu(0);
}

void TFigr10Win::EvSize(int width, int height) {
    const Real halfWidth = ViewState().halfWidth, halfHeight = ViewState().halfHeight;
    // The view level takes the new area and syncs the view.
    TFigr09Win::EvSize(width, height);
    TakeClientSize(halfWidth, halfHeight, false);
}

void TFigr10Win::EvFirstShown() {
    TFigr09Win::EvFirstShown();
    // The size it shows in is where the frame's labels start from.
    TakeClientSize(ViewState().halfWidth, ViewState().halfHeight, true);
}

void TFigr10Win::TakeClientSize(Real oldHalfWidth, Real oldHalfHeight, bool firstShow) {
    if (IsPrinting()) return;
    SyncView();
    const bool first = sizedWidth_ < 0;
    if (!firstShow && AreaWidth() == sizedWidth_ && AreaHeight() == sizedHeight_) return;
    sizedWidth_ = AreaWidth();
    sizedHeight_ = AreaHeight();
    // A window's first size (while it is being made) has nothing to follow yet.
    if (first && !firstShow) return;
    ViewHistory(0);
    ProjectPoints(-1);
    if (!firstShow && ShownOnce())
        RescaleLabels(ViewState().halfWidth, ViewState().halfHeight, oldHalfWidth, oldHalfHeight);
    // Every layer is drawn again at the new size.
    InvalidateBuffer(LayerBackground);
}

void TFigr10Win::PaintFigure(TDeviceContext& dc, int point) {
    const TFigureModel& f = Figure();
    // Hyperbolic and spherical backgrounds depend on more than the view (the model
    // boundary, the sphere), so they are never kept.
    if (f.IsHyperbolic() || f.IsSpherical() || !ViewState().viewUnchanged) InvalidateBuffer(LayerBackground);
    if (ViewState().axesChanged) {
        InvalidateBuffer(LayerFigure);
        MutableView().SetAxesChanged(false);
    }
    if (point != draggedPoint_) {
        draggedPoint_ = point;
        InvalidateBuffer(LayerTop);
    }
    // The layer stack redraws from the first stale layer up and copies the picture.
    TFigr09Win::Paint(dc);
    MutableView().SetViewUnchanged(true);
}

void TFigr10Win::SetDraggedPoint(int point) {
    if (point < 0) point = -1;
    if (point == draggedPoint_) return;
    draggedPoint_ = point;
    InvalidateBuffer(LayerTop);
    Invalidate();
}

void TFigr10Win::DrawLayer(int level, TDeviceContext& dc) {
    // The base levels take the pens of this paint and draw the background.
    TFigr09Win::DrawLayer(level, dc);
    switch (level) {
    case LayerBackground:
        DrawTraces(dc);
        break;
    case LayerFigure:
        DrawFigureLayer(dc);
        break;
    case LayerTop:
        DrawTopLayer(dc, draggedPoint_);
        break;
    default:
        break;
    }
}

// --- the engine's painters ----------------------------------------------------------------

void EngineFigureLayer(TFigr10Win&, TDeviceContext&) {}

void EngineTopLayer(TFigr10Win& w, TDeviceContext& dc, int) {
    w.DrawTraceMarks(dc);
    w.DrawMouseToolOverlay(dc);
}

void EngineFigure(TFigr10Win&, TDeviceContext&) {}

void EngineShapes(TFigr10Win& w, TDeviceContext& dc) {
    w.DrawFigure(dc);
}

bool EnginePointVisible(const TFigr10Win&, int) {
    return true;
}

bool TFigr10Win::RenderToBitmap(TDeviceContext* dc) {
    if (!dc || !Layer(LayerTop)) return false;
    BlitBuffer(LayerTop, *dc);
    DrawTopLayer(*dc, -1);
    return true;
}

void TFigr10Win::RenderFrame() {
    if (!Layer(LayerTop) || Layer(LayerTop)->Width() != AreaWidth() ||
        Layer(LayerTop)->Height() != AreaHeight())
        RebuildBuffers(LayerTop);
    TBitmap* layers[3] = {Layer(LayerBackground), Layer(LayerFigure), Layer(LayerTop)};
    if (!layers[0] || !layers[1] || !layers[2]) return;
    // Monitored traces follow the frame; they are computed before anything is drawn.
    const bool traces = CommandState().monitorTraces;
    if (traces) UpdateTraces();
    if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*layers[0])) {
        TFigr09Win::DrawLayer(LayerBackground, *dc);
        if (traces) DrawTraces(*dc);
    }
    SetLayerValid(LayerBackground, true);
    for (int level = LayerFigure; level <= LayerTop; ++level) {
        CopyLayer(*layers[level - 1], *layers[level]);
        if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*layers[level])) {
            TFigr09Win::DrawLayer(level, *dc);
            if (level == LayerFigure)
                DrawFigureLayer(*dc);
            else
                DrawTopLayer(*dc, -1);
        }
        SetLayerValid(level, true);
    }
    // The next paint shows the frame as it stands.
    MutableView().SetViewUnchanged(true);
    Invalidate();
}

// --- fill regions -------------------------------------------------------------------------

void EngineFillCircle(TFigr10Win& w, TDeviceContext& dc, const TFillRegion& region) {
    const TFigureModel& f = w.Figure();
    if (!f.IsCircleIndex(region.circle)) return;
    const TCircleRec& c = f.circles[region.circle];
    if (c.count < 1 || !f.IsPointDefined(c.centre) || !f.IsPointDefined(c.points[0])) return;
    TVec2 centre = f.points[c.centre];
    const TVec2 start = f.points[c.points[0]];
    Real degrees = c.full ? 360 : c.arcAngle;
    if (f.IsHyperbolic()) {
        // The sector is filled in the model, about the model circle's own centre.
        TVec2 model;
        w.HypCircleToModel(centre, start, model);
        if (!c.full) {
            TVec2 end;
            w.HypRotateAbout(centre, start, f.circleSizes[region.circle].extent, end);
            degrees = Vec2SignedAngle(start, model, end) * 360 / TwoPi;
            if (degrees < 0) degrees += 360;
        }
        centre = model;
    }
    w.FillArcRegion(dc, centre, start, degrees, region.colour);
}

} // namespace kv
