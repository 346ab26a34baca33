// Painting of the plane window: the plane kind's painters (the figure layer, Euclidean
// and hyperbolic, the top layer, the printed figure, the shapes of a figure trace), the
// bounce path and the model in the background. The curves themselves are drawn by the
// painters of paint/.

#include <vector>

#include "plane/FigrEWin.h"
#include "plane/PlanePainters.h"
#include "plane/paint/CirclePaint.h"
#include "plane/paint/ConicPaint.h"
#include "plane/paint/HypercyclePaint.h"
#include "plane/paint/MarkPaint.h"
#include "plane/paint/SegmentPaint.h"

namespace kv {

namespace {

constexpr int DraggedColorSlot = 2;
constexpr int DataCollectionColor = 4;

} // namespace

// --- the figure layer -----------------------------------------------------------------------

namespace {

void DrawEuclideanFigureLayer(TFigrDWin& w, TDeviceContext& dc) {
    if (w.History().Count() == 0) {
        w.DrawAxesAndGrid(dc);
        return;
    }
    const TFigureModel& f = w.Figure();
    TFillContext& ctx = w.FillContext(dc);
    const auto draw = [&w, &dc] {
        if (!w.CommandState().slowMotion) w.DrawFillRegions(dc);
        w.DrawAxesAndGrid(dc);
        const TPlanePaint paint = w.PaintContext(dc);
        kv::DrawSegments(paint);
        kv::DrawCircles(paint);
    };
    TFigureIndex* const indexed = w.FigureIndex();
    if (indexed && ctx.target == TDrawTarget::Screen && !ctx.pictex && !w.IsHyperbolic() &&
        indexed->Follow(f)) {
        // The screen's drawing asks the figure's index for the segments and regions
        // near the view, and flags only the points those ask about.
        TFigureIndex& index = *indexed;
        const TViewState& v = ctx.view->State();
        const TRealRect far = FarSidesBox(*ctx.view, index.LargestX(), index.LargestY());
        const std::span<const int32_t> asked = index.PointsNear({v.xmin, v.xmax, v.ymin, v.ymax}, far);
        TPointSidesScope sides(ctx, &f.points[0], f.LastPoint() + 1, asked, index.LargestX(),
                               index.LargestY());
        draw();
        return;
    }
    // The fills and segments ask about each point many times.
    TPointSidesScope sides(ctx, &f.points[0], f.LastPoint() + 1);
    draw();
}

} // namespace

void PlaneFigureLayer(TFigr10Win& window, TDeviceContext& dc) {
    TFigrDWin& w = static_cast<TFigrDWin&>(window);
    if (!w.IsHyperbolic()) {
        DrawEuclideanFigureLayer(w, dc);
        const TPlanePaint paint = w.PaintContext(dc);
        DrawConics(paint);
        DrawMarks(paint);
        return;
    }
    if (!w.CommandState().slowMotion) w.DrawFillRegions(dc);
    const TPlanePaint paint = w.PaintContext(dc);
    kv::DrawSegments(paint);
    kv::DrawCircles(paint);
    DrawHypercycles(paint);
    DrawHorocycles(paint);
}

void PlaneShapes(TFigr10Win& window, TDeviceContext& dc) {
    const TPlanePaint paint = static_cast<TFigrDWin&>(window).PaintContext(dc);
    kv::DrawSegments(paint);
    kv::DrawCircles(paint);
    DrawConics(paint);
}

void TFigrCWin::DrawLineItem(TDeviceContext& dc, TVec2 a, TVec2 b, bool extendedA, bool extendedB,
                             TPenAttr pen, const TModelCurve* curve) {
    kv::DrawLineItem(PaintContext(dc), a, b, extendedA, extendedB, pen, curve);
}

// --- the top layer --------------------------------------------------------------------------

void PlaneTopLayer(TFigr10Win& window, TDeviceContext& dc, int point) {
    TFigrDWin& w = static_cast<TFigrDWin&>(window);
    if (w.History().Count() > 0) {
        const TColorSlots& colors = w.Colors();
        w.DrawMeasures(dc, w.CommandState().dataCollection ? DataCollectionColor
                                                           : colors.indices[MeasureColorSlot]);
        w.DrawLabels(dc, 0);
        w.DrawTraceMarks(dc);
        w.DrawBouncePath(dc);
        w.DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
        w.DrawPictures(dc);
        if (point >= 0) w.DrawPointsAndLabels(dc, point, colors.indices[DraggedColorSlot]);
    }
    w.DrawMouseToolOverlay(dc);
}

void PlaneFigure(TFigr10Win& window, TDeviceContext& dc) {
    TFigrDWin& w = static_cast<TFigrDWin&>(window);
    const TColorSlots& colors = w.Colors();
    w.DrawFigureLayer(dc);
    w.DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
    w.DrawMeasures(dc, colors.indices[MeasureColorSlot]);
    w.DrawLabels(dc, 0);
    w.DrawPictures(dc);
}

// --- the model and the bounce path -----------------------------------------------------------

void TFigrEWin::DrawModelBoundary(TDeviceContext& dc) {
    if (!IsHyperbolic()) return;
    const TPen oldPen = dc.SelectPen(CreatePenRGB(Rgb(0, 0, 0), 1));
    const int16_t inside = Colors().indices[ModelSlot];
    const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(DeviceColor(inside, false)));
    if (IsHalfPlane()) {
        FillUpperHalfPlane(dc);
    } else {
        FillArcRegion(dc, {0, 0}, {1, 0}, 360, inside);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void TFigrEWin::PaintBackground(TDeviceContext& dc) {
    TFigrDWin::PaintBackground(dc);
    DrawModelBoundary(dc);
}

void TFigrEWin::DrawBouncePath(TDeviceContext& dc) {
    const std::vector<TVec2>& path = bounce_.CurrentPath();
    if (path.size() < 2) return;
    const TPen old = dc.State().pen;
    dc.SelectPen(CreateItemPenFrom(Colors().indices[BounceColorSlot], 1, 0));
    for (size_t i = 1; i < path.size(); ++i)
        DrawClippedSegment(dc, path[i - 1], path[i]);
    dc.SelectPen(old);
}

// --- printing, the metafile picture and the window's paint ----------------------------------

bool TFigrEWin::RenderForPrint(TDeviceContext* dc) {
    return RenderClippedForPrint(dc, [this](TDeviceContext& d) {
        DrawModelBoundary(d);
        DrawTraces(d);
        if (!IsHyperbolic()) DrawBouncePath(d);
        DrawTraceMarks(d);
        DrawFigure(d);
    });
}

TDeviceContext& TFigrEWin::DrawToMetafile(TDeviceContext& dc) {
    // The area is the metafile's already: only the scales follow it (synchronising
    // the view would take the client area back).
    MutableView().Sync();
    if (DrawInBlack()) PaintBackground(dc);
    DrawTraces(dc);
    DrawBouncePath(dc);
    DrawFigure(dc);
    return dc;
}

void TFigrEWin::EvSize(int width, int height) {
    TFigrDWin::EvSize(width, height);
    // Until the first show the sizes are the window settling: the model's default
    // view follows each of them, so that it fits the area the figure first shows in.
    if (!modelViewPending_) return;
    if (ShownOnce() || !IsHyperbolic()) {
        modelViewPending_ = false;
        return;
    }
    // The settling view is part of how the window starts: no change to ask about.
    SettleKeepingSavedContent([this] { SetDefaultHyperbolicView(); });
    InvalidateBuffer(LayerFigure);
}

void TFigrEWin::Paint(TDeviceContext& dc) {
    if (IsPrinting()) return;
    PaintWindowContents(dc);
}

} // namespace kv
