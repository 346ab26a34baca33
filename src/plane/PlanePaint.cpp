// Painting of the plane window: the figure layer (Euclidean in TFigrCWin, hyperbolic
// in TFigrEWin), the top layer's content, the bounce path and the model in the
// background.

#include <cmath>
#include <optional>

#include "kernel/PlaneConstruct.h"
#include "plane/FigrEWin.h"
#include "plane/paint/ConicPaint.h"
#include "plane/paint/MarkPaint.h"
#include "plane/paint/PlanePaintContext.h"
#include "view/Pictex.h"
#include "view/Strokes.h"

namespace kv {

namespace {

constexpr int InvisibleStyle = 5;
constexpr int DraggedColorSlot = 2;
constexpr int DataCollectionColor = 4;

} // namespace

// An object's pen through the window's fill context for dc.
class TFigrCWin::TObjectPen : public TPlaneObjectPen {
public:
    TObjectPen(TFigrCWin& window, TDeviceContext& dc, TPenAttr attr)
        : TPlaneObjectPen(window.FillContext(dc), attr) {}
    TObjectPen(const TFillContext& ctx, TPenAttr attr) : TPlaneObjectPen(ctx, attr) {}
};

// A drawing loop's pen: whatever the objects select, the context gets the pen it
// had before the loop back.
class TLoopPen {
public:
    explicit TLoopPen(TDeviceContext& dc) : dc_(dc), old_(dc.State().pen) {}
    ~TLoopPen() {
        if (!(dc_.State().pen == old_)) dc_.SelectPen(old_);
    }
    TLoopPen(const TLoopPen&) = delete;
    TLoopPen& operator=(const TLoopPen&) = delete;

private:
    TDeviceContext& dc_;
    TPen old_;
};

// --- Euclidean figure layer ---------------------------------------------------------------

void TFigrCWin::DrawFigureLayer(TDeviceContext& dc) {
    if (History().Count() == 0) {
        DrawAxesAndGrid(dc);
        return;
    }
    // The fills and segments ask about each point many times.
    const TFigureModel& f = Figure();
    TPointSidesScope sides(FillContext(dc), &f.points[0], f.LastPoint() + 1);
    if (!CommandState().slowMotion) DrawFillRegions(dc);
    DrawAxesAndGrid(dc);
    DrawSegments(dc);
    DrawCircles(dc);
}

void TFigrCWin::DrawShapes(TDeviceContext& dc) {
    DrawSegments(dc);
    DrawCircles(dc);
}

void TFigrCWin::DrawSegments(TDeviceContext& dc) {
    if (HideLines()) return;
    const TFigureModel& f = Figure();
    TLoopPen loop(dc);
    for (int i = 0; i <= f.LastSegment(); ++i)
        if (f.segments[i].shown && f.segments[i].pen.style != InvisibleStyle) DrawLineRecord(dc, i, true);
}

void TFigrCWin::DrawCircles(TDeviceContext& dc) {
    const TFigureModel& f = Figure();
    TLoopPen loop(dc);
    for (int i = 0; i <= f.LastCircle(); ++i)
        if (f.circles[i].shown && f.circles[i].pen.style != InvisibleStyle) DrawCircleRecord(dc, i, true);
}

void TFigrCWin::DrawLineRecord(TDeviceContext& dc, int i, bool keepPen) {
    const TFigureModel& f = Figure();
    const TSegmentRec& r = f.segments[i];
    const int16_t a = r.points[0], b = r.LastPoint();
    if (r.count < 2 || !f.IsPointIndex(a) || !f.IsPointIndex(b)) return;
    const TModelCurve* curve = f.segmentCurves.empty() ? nullptr : &f.segmentCurves[i];
    // One fill context for the pen and the shape: a layer draws thousands of lines.
    TFillContext& ctx = FillContext(dc);
    // A close view of a large tiling leaves thousands of segments wholly beside it:
    // on the screen they are passed over before their pen is made (a printer's or a
    // metafile's pens are written out, and stay as they were).
    if (ctx.target == TDrawTarget::Screen && !ctx.pictex && !r.extendedFirst && !r.extendedLast &&
        (!IsHyperbolic() || !curve) &&
        ((CommonPointSides(ctx, &f.points[0], a, b) & PointFarBeside) != 0 ||
         ClippedSegmentBesideView(ctx, f.points[a], f.points[b])))
        return;
    TObjectPen selected(ctx, r.pen);
    if (keepPen) selected.Keep();
    DrawLineShape(ctx, f.points[a], f.points[b], r.extendedFirst != 0, r.extendedLast != 0, curve);
}

void TFigrCWin::DrawLineItem(TDeviceContext& dc, TVec2 a, TVec2 b, bool extendedA, bool extendedB,
                             TPenAttr pen, const TModelCurve* curve) {
    TFillContext& ctx = FillContext(dc);
    TObjectPen selected(ctx, pen);
    DrawLineShape(ctx, a, b, extendedA, extendedB, curve);
}

void TFigrCWin::DrawLineShape(TFillContext& ctx, const TVec2& a, const TVec2& b, bool extendedA,
                              bool extendedB, const TModelCurve* curve) {
    if (!IsHyperbolic() || !curve) {
        DrawExtendedLine(ctx, a, b, extendedA, extendedB);
        return;
    }
    if (curve->kind != 0) {
        kv::DrawClippedSegment(ctx, extendedA ? curve->points[0] : a, extendedB ? curve->points[1] : b);
        return;
    }
    const TVec2& centre = curve->points[2];
    if (extendedA && extendedB) {
        kv::DrawArcOrdered(ctx, centre, curve->points[0], curve->points[1]);
    } else {
        kv::DrawArcBetween(ctx, centre, extendedA ? curve->points[0] : a, extendedB ? curve->points[1] : b);
    }
}

void TFigrCWin::DrawCircleRecord(TDeviceContext& dc, int i, bool keepPen) {
    const TFigureModel& f = Figure();
    const TCircleRec& c = f.circles[i];
    if (c.count < 1 || !f.IsPointIndex(c.centre) || !f.IsPointIndex(c.points[0])) return;
    TFillContext& ctx = FillContext(dc);
    TObjectPen selected(ctx, c.pen);
    if (keepPen) selected.Keep();
    const TVec2 p = f.points[c.points[0]];
    if (!c.curved) {
        const int16_t last = c.points[c.count - 1];
        if (c.count > 1 && f.IsPointIndex(last)) kv::DrawClippedSegment(ctx, p, f.points[last]);
        return;
    }
    TVec2 m = f.points[c.centre];
    Real sweep = c.arcAngle * DegToRad;
    if (IsHyperbolic()) {
        const TVec2 centre = m;
        HypCircleToModel(centre, p, m);
        if (c.full) {
            sweep = TwoPi;
        } else {
            // The arc keeps the sign of its stored angle, as the hit tests and the
            // point-on-arc tests take it; a negative arc is not the complement.
            const Real angle = f.circleSizes[i].extent;
            TVec2 q;
            HypRotateAbout(centre, p, angle, q);
            sweep = Vec2SignedAngle(p, m, q);
            if (angle > 0 && sweep < 0) sweep += TwoPi;
            if (angle < 0 && sweep > 0) sweep -= TwoPi;
        }
    }
    kv::DrawArcClipped(ctx, m, p, sweep, c.pen.width);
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
    DrawSegments(dc);
    DrawCircles(dc);
    DrawHypercycles(dc);
    DrawHorocycles(dc);
}

void TFigrEWin::DrawShapes(TDeviceContext& dc) {
    TFigrDWin::DrawShapes(dc);
    DrawConics(PaintContext(dc));
}

void TFigrEWin::DrawHypercycles(TDeviceContext& dc) {
    const TFigureModel& f = Figure();
    if (f.hypercycleCurves.empty()) return;
    for (int i = 0; i <= f.LastHypercycle(); ++i)
        if (f.hypercycles[i].shown && f.hypercycles[i].pen.style != InvisibleStyle) DrawHypercycle(dc, i);
}

void TFigrEWin::DrawHorocycles(TDeviceContext& dc) {
    const TFigureModel& f = Figure();
    if (f.horocycleCurves.empty()) return;
    for (int i = 0; i <= f.LastHorocycle(); ++i)
        if (f.horocycles[i].shown && f.horocycles[i].pen.style != InvisibleStyle) DrawHorocycle(dc, i);
}

void TFigrEWin::DrawHypercycle(TDeviceContext& dc, int i) {
    const TFigureModel& f = Figure();
    const TModelCurve& m = f.hypercycleCurves[i];
    TObjectPen selected(*this, dc, f.hypercycles[i].pen);
    const TVec2 e0 = m.points[0], e1 = m.points[1], k = m.points[2];
    if (m.kind != 0) {
        DrawClippedSegment(dc, e0, e1);
        return;
    }
    const Real alpha = Vec2SignedAngle(e0, k, e1);
    Real sweep = fabsl(alpha);
    TVec2 start = alpha >= 0 ? e0 : e1;
    const int16_t own = m.refs[1];
    if (f.IsPointIndex(own) && Vec2SameSide(e0, e1, f.points[own], k)) {
        // The hypercycle's point on the centre's side of the chord: the major arc.
        sweep = TwoPi - sweep;
        start = alpha >= 0 ? e1 : e0;
    }
    DrawArcClipped(dc, k, start, sweep, f.hypercycles[i].pen.width);
}

void TFigrEWin::DrawHorocycle(TDeviceContext& dc, int i) {
    const TFigureModel& f = Figure();
    const TModelCurve& m = f.horocycleCurves[i];
    TObjectPen selected(*this, dc, f.horocycles[i].pen);
    // The model circle about its centre (point 2) through the frame's point on it (point 1).
    if (m.kind != 0) return;
    DrawArcClipped(dc, m.points[2], m.points[1], TwoPi, f.horocycles[i].pen.width);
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

void TFigrEWin::Paint(TDeviceContext& dc) {
    if (IsPrinting()) return;
    // A parameter moved by a slider leaves one sample to take, once.
    if (CommandState().dataCollection && TakeParameterChange()) CollectDataSample();
    if (modelViewPending_ && IsHyperbolic()) {
        modelViewPending_ = false;
        SyncView();
        SetDefaultHyperbolicView();
        InvalidateBuffer(LayerFigure);
    }
    PaintWindowContents(dc);
    if (macroWindow_ || TMacWin::IsMacroWindow()) {
        SetCaption(MacroCaption());
    } else {
        SetTitle();
    }
}

} // namespace kv
