// Painting of the spherical window: the cached layers, the one-pass picture for
// printing, the metafile and PiCTeX, and the fill regions cut at the limb. The
// painters (paint/) read the figure, the limb, the circles' frames and the points'
// visible flags, which the steps, the replay and the projection keep; painting
// changes nothing of the document.

#include <vector>

#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "sphere/FigrSWin.h"
#include "sphere/SpherePainters.h"
#include "sphere/paint/SphereFill.h"

namespace kv {

namespace {

constexpr int SphereDataCollectionColor = 4;
constexpr int SphereHighlightColorSlot = 2;

} // namespace

TSpherePaint TFigrSWin::PaintContext() const {
    TSpherePaint p;
    p.view = ViewContext();
    p.limb = &Limb();
    const TColorSlots& colors = Colors();
    p.limbColour = colors.indices[LimbColorSlot];
    p.sphereColour = colors.indices[SphereColorSlot];
    p.backgroundColour = colors.indices[0];
    p.linesHidden = HideLines();
    p.kept = &keptStrokes_;
    return p;
}

void TFigrSWin::PaintBackground(TDeviceContext& dc) {
    TColorSlots& colors = Colors();
    const TColorRef background = PaletteColor(colors.indices[0]);
    dc.FillRect({0, 0, AreaWidth(), AreaHeight()}, TBrush::Solid(background));
    // The palette's colour is the background: nothing is read back from the device.
    colors.paintedBackground = background;
    DrawSphereOutline(dc);
}

void TFigrSWin::DrawSphereOutline(TDeviceContext& dc) {
    kv::DrawSphereOutline(PaintContext(), dc);
}

void TFigrSWin::DrawArcs(TDeviceContext& dc) {
    DrawSphereArcs(PaintContext(), dc);
}

void TFigrSWin::DrawCircles(TDeviceContext& dc) {
    DrawSphereCircles(PaintContext(), dc);
}

// --- the spherical kind's painters ----------------------------------------------------------

void SphereFigureLayer(TFigr10Win& window, TDeviceContext& dc) {
    TFigrSWin& w = static_cast<TFigrSWin&>(window);
    if (w.DisplayMode() == SolidModePainted && !w.CommandState().slowMotion) w.DrawFillRegions(dc);
    w.DrawAxes3D(dc);
    w.DrawArcs(dc);
    w.DrawCircles(dc);
}

void SphereTopLayer(TFigr10Win& window, TDeviceContext& dc, int point) {
    TFigrSWin& w = static_cast<TFigrSWin&>(window);
    if (w.History().Count() > 0) {
        const TColorSlots& colors = w.Colors();
        w.DrawMeasures(dc, w.CommandState().dataCollection ? SphereDataCollectionColor
                                                           : colors.indices[MeasureColorSlot]);
        w.DrawTraceMarks(dc);
        w.DrawLabels(dc, 0);
        w.DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
        w.DrawPictures(dc);
        if (point > -1) w.DrawPointsAndLabels(dc, point, colors.indices[SphereHighlightColorSlot]);
    }
    w.DrawMouseToolOverlay(dc);
}

void SphereFigure(TFigr10Win& window, TDeviceContext& dc) {
    TFigrSWin& w = static_cast<TFigrSWin&>(window);
    const TColorSlots& colors = w.Colors();
    w.DrawSphereOutline(dc);
    w.DrawAxes3D(dc);
    if (w.DisplayMode() == SolidModePainted) w.DrawFillRegions(dc);
    w.DrawArcs(dc);
    w.DrawCircles(dc);
    w.DrawPointsAndLabels(dc, -1, colors.indices[PointColorSlot]);
    w.DrawMeasures(dc, colors.indices[MeasureColorSlot]);
    w.DrawLabels(dc, 0);
    w.DrawPictures(dc);
}

void SphereFillCircle(TFigr10Win& window, TDeviceContext& dc, const TFillRegion& region) {
    static_cast<TFigrSWin&>(window).FillSphericalCircle(dc, region);
}

bool TFigrSWin::RenderForPrint(TDeviceContext* dc) {
    return RenderClippedForPrint(dc, [this](TDeviceContext& d) {
        const TColorSlots& colors = Colors();
        DrawSphereOutline(d);
        if (DisplayMode() == SolidModePainted) DrawFillRegions(d);
        DrawAxes3D(d);
        DrawTraceMarks(d);
        DrawArcs(d);
        DrawCircles(d);
        DrawTraces(d);
        DrawPointsAndLabels(d, -1, colors.indices[PointColorSlot]);
        DrawMeasures(d, colors.indices[MeasureColorSlot]);
        DrawLabels(d, 0);
        DrawPictures(d);
    });
}

TDeviceContext& TFigrSWin::DrawToMetafile(TDeviceContext& dc) {
    // The area is the metafile's already: only the scales follow it.
    MutableView().Sync();
    if (DrawInBlack()) PaintBackground(dc);
    DrawFigure(dc);
    return dc;
}

bool TFigrSWin::FillSphericalPolygon(TDeviceContext& dc, std::span<const int16_t> list, int colour) {
    // The vertices are copied out: the region's list keeps its terminator.
    const TFigureModel& f = Figure();
    std::vector<TVec3>& vertices = keptFills_.vertices;
    vertices.clear();
    size_t n = 0;
    for (int16_t i : list) {
        if (i < 0) break;
        if (!f.IsPointDefined(i)) return false;
        vertices.push_back(f.points3[i]);
        ++n;
    }
    const std::vector<TVec3>& outline =
        keptFills_.PolygonOutline(Camera().observer, Limb(), list.first(n), vertices);
    if (outline.size() < 3) return false;
    if (DrawTarget() == TDrawTarget::Screen) {
        // The screen fill of the projected outline, its pixels worked out in double
        // where that is sure of them.
        std::vector<TPoint>& pixels = keptFills_.pixels;
        if (TSpherePixelProjection(Camera(), View()).Pixels(outline, pixels)) {
            const TViewArea& a = View().Area();
            dc.PaintPolygonRegion(pixels.data(), static_cast<int>(pixels.size()), TFillMode::Winding,
                                  TRect{a.left, a.top, a.left + a.width, a.top + a.height});
            return true;
        }
    }
    std::vector<TVec2>& picture = keptFills_.picture;
    picture.clear();
    for (const TVec3& p : outline)
        picture.push_back(kv::ProjectPoint(Camera(), p));
    return FillPolygon(dc, picture.data(), static_cast<int>(picture.size()), colour, true);
}

void TFigrSWin::FillSphericalCircle(TDeviceContext& dc, const TFillRegion& region) {
    const TFigureModel& f = Figure();
    if (!f.IsCircleIndex(region.circle) || region.circle >= f.circleFrames.size()) return;
    const TCircleRec& c = f.circles[region.circle];
    if (c.count < 1 || !f.IsPointDefined(c.centre) || !f.IsPointDefined(c.points[0])) return;
    TVec3 pole = f.points3[c.centre];
    if (!Vec3Normalize(pole)) return;
    std::vector<TVec2>& picture = keptFills_.picture;
    keptFills_.CirclePicture(Camera(), Limb(), pole, f.circleFrames[region.circle], c.full != 0, c.arcAngle,
                             picture);
    if (picture.size() < 3) return;
    FillPolygon(dc, picture.data(), static_cast<int>(picture.size()), region.colour, true);
}

} // namespace kv
