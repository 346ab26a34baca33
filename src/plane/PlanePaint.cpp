// Painting of the plane window: the figure layer (Euclidean in TFigrCWin, hyperbolic
// in TFigrEWin), the top layer's content, the bounce path and the model in the
// background. The curves themselves are drawn by the painters of paint/.

#include <vector>

#include "plane/FigrEWin.h"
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

// --- Euclidean figure layer ---------------------------------------------------------------

void TFigrCWin::DrawFigureLayer(TDeviceContext& dc) {
    if (History().Count() == 0) {
        DrawAxesAndGrid(dc);
        return;
    }
    const TFigureModel& f = Figure();
    TFillContext& ctx = FillContext(dc);
    const auto draw = [this, &dc] {
        if (!CommandState().slowMotion) DrawFillRegions(dc);
        DrawAxesAndGrid(dc);
        const TPlanePaint paint = PaintContext(dc);
        kv::DrawSegments(paint);
        kv::DrawCircles(paint);
    };
    TFigureIndex* const indexed = FigureIndex();
    if (indexed && ctx.target == TDrawTarget::Screen && !ctx.pictex && !IsHyperbolic()) {
        // The screen's drawing asks the figure's index for the segments and regions
        // near the view, and flags only the points those ask about.
        TFigureIndex& index = *indexed;
        index.Follow(f);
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

void TFigrCWin::DrawShapes(TDeviceContext& dc) {
    const TPlanePaint paint = PaintContext(dc);
    kv::DrawSegments(paint);
    kv::DrawCircles(paint);
}

void TFigrCWin::DrawLineItem(TDeviceContext& dc, TVec2 a, TVec2 b, bool extendedA, bool extendedB,
                             TPenAttr pen, const TModelCurve* curve) {
    kv::DrawLineItem(PaintContext(dc), a, b, extendedA, extendedB, pen, curve);
}

// --- the top layer --------------------------------------------------------------------------

void TFigrCWin::DrawTopLayer(TDeviceContext& dc, int point) {
    if (History().Count() == 0) return;
    const TColorSlots& colors = Colors();
    DrawMeasures(dc, CommandState().dataCollection ? DataCollectionColor : colors.indices[MeasureColorSlot]);
    DrawLabels(dc, 0);
    DrawTraceMarks(dc);
    DrawBouncePath(dc);
    DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
    DrawPictures(dc);
    if (point >= 0) DrawPointsAndLabels(dc, point, colors.indices[DraggedColorSlot]);
}

void TFigrCWin::DrawFigure(TDeviceContext& dc) {
    const TColorSlots& colors = Colors();
    DrawFigureLayer(dc);
    DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
    DrawMeasures(dc, colors.indices[MeasureColorSlot]);
    DrawLabels(dc, 0);
    DrawPictures(dc);
}

// --- hyperbolic figure layer and the model ---------------------------------------------------

void TFigrEWin::DrawFigureLayer(TDeviceContext& dc) {
    if (!IsHyperbolic()) {
        TFigrDWin::DrawFigureLayer(dc);
        const TPlanePaint paint = PaintContext(dc);
        DrawConics(paint);
        DrawMarks(paint);
        return;
    }
    if (!CommandState().slowMotion) DrawFillRegions(dc);
    const TPlanePaint paint = PaintContext(dc);
    kv::DrawSegments(paint);
    kv::DrawCircles(paint);
    DrawHypercycles(paint);
    DrawHorocycles(paint);
}

void TFigrEWin::DrawShapes(TDeviceContext& dc) {
    TFigrDWin::DrawShapes(dc);
    DrawConics(PaintContext(dc));
}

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
    // Until the first paint the sizes are the window settling: the model's default
    // view follows each of them, so that it fits the area the figure first shows in.
    if (!modelViewPending_) return;
    if (PaintedOnce() || !IsHyperbolic()) {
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
