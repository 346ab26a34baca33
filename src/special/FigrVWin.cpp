#include "special/FigrVWin.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/win/WindowCommandHost.h"
#include "framework/Palette.h"
#include "kernel/MessageCodes.h"
#include "platform/DcRegion.h"
#include "platform/Resources.h"
#include "special/SpecialKindValue.h"

namespace kv {

namespace {

constexpr int16_t BlackPaletteIndex = 0;

bool HoldsMoreThanTheSites(const TEngineModel& model) {
    return static_cast<const TPlaneModel&>(model).figure->LastPoint() > VoronoiLastSiteIndex;
}

} // namespace

class TFigrVWin::THost final : public TWindowCommandHost<TFigrVWin, TVoronoiHost> {
public:
    using TWindowCommandHost::TWindowCommandHost;
    int16_t BisectorThickness() const override { return w_.Figure().currentStyle.width; }
    bool PromptNonNegative(int16_t* field, int promptString) override {
        return w_.PromptNonNegative(field, promptString);
    }
    void SetBisectorThickness(int16_t thickness) override {
        w_.Figure().currentStyle.width = thickness;
        w_.InvalidateBuffer(LayerBackground);
        w_.Invalidate();
        w_.SetModified();
    }
    bool HasBackgroundPicture() const override { return w_.BackgroundPicture() != nullptr; }
};

class TFigrVWin::TSiteHost final : public TVoronoiToolHost {
public:
    explicit TSiteHost(TFigrVWin& window) : w_(window) {}
    TPlaneToolHost& Plane() override { return w_.PlaneTools(); }
    int16_t SiteAtPixel(TPoint pixel) const override { return w_.PointAtPixel(pixel, PickPixels); }
    void CellsChanged() override {
        w_.InvalidateBuffer(LayerBackground);
        w_.Invalidate();
    }

private:
    TFigrVWin& w_;
};

TFigrVWin::TFigrVWin(TWindow* owner, std::string title)
    : TFigrEWin(owner, std::move(title), false, false, false), host_(std::make_unique<THost>(*this)),
      siteHost_(std::make_unique<TSiteHost>(*this)), voronoi_(*host_),
      cells_(std::make_unique<TVoronoiCell[]>(VoronoiMaxSites)) {
    SetKind(VoronoiKind());
    AssignMenu("VORMENU");
    AssignAccelerators("VORMENU");
    SetDocumentKind(DocKindVoronoi, PlaneFormatVersion);
    SetSettingsName(VoronoiSettingsFile);
    SetFileTypes(LoadString(VoronoiFilterString), "vor");
    // No help text of its own: its help is the message box of 354.
    SetMainHelpName("");
    // Black sites and labels on the coloured cells, the labels without boxes, and a
    // dragged site keeps its look: the cells under it show where it is.
    Colors().indices[PointColorSlot] = BlackPaletteIndex;
    MutableAxesSettings().opaqueLabels = false;
    SetDragHighlight(false);
    // A right click on a site deletes it.
    SetMouseDeleteAllowed(true);
    ReserveFillScratch(VoronoiMaxCellVertices);
}

TFigrVWin::~TFigrVWin() = default;

void TFigrVWin::SetupWindow() {
    TFigrEWin::SetupWindow();
    Figure().currentStyle.width = VoronoiStartThickness;
    // Deleting a site is this window's own right click, whatever the settings say.
    SetMouseDeleteAllowed(true);
}

void TFigrVWin::SetupCommands(TCommandTable& table) {
    TFigrEWin::SetupCommands(table);
    TVoronoiCommands::Register(table,
                               [](TCommandTarget& t) -> TVoronoiCommands& { return OfVoronoi(t).voronoi_; });
}

TFigrVWin& TFigrVWin::OfVoronoi(TCommandTarget& target) {
    return static_cast<TFigrVWin&>(target);
}

void TFigrVWin::SyncView() {
    TFigrEWin::SyncView();
    const TViewState& s = ViewState();
    kv::VoronoiCorners(TVoronoiRect{s.xmin, s.xmax, s.ymin, s.ymax}, corners_.data());
}

void TFigrVWin::ComputeCells(TVoronoiSites& sites, TVoronoiCell* cells) {
    const TFigureModel& f = Figure();
    VoronoiSitesOf(f.points.data(), f.defined.data(), f.LastPoint(), sites);
    const TViewState& s = ViewState();
    VoronoiCellsOf(sites.at, sites.count, TVoronoiRect{s.xmin, s.xmax, s.ymin, s.ymax}, cells);
}

void TFigrVWin::DrawCells(TDeviceContext& dc) {
    TVoronoiSites sites;
    const TFigureModel& f = Figure();
    VoronoiSitesOf(f.points.data(), f.defined.data(), f.LastPoint(), sites);
    const TViewState& s = ViewState();
    TVoronoiCell* cells = cells_.get();
    VoronoiCellsOf(sites.at, sites.count, TVoronoiRect{s.xmin, s.xmax, s.ymin, s.ymax}, cells);
    const bool outlined = BackgroundPicture() != nullptr;
    const int32_t thickness = OutlineThickness();
    for (int32_t k = 0; k < sites.count; ++k) {
        const TVoronoiCell& cell = cells[k];
        if (cell.count == 0) continue;
        // The palette's own colour, also on a monochrome printer: the cells are told
        // apart by colour alone.
        const TColorRef colour = PaletteColor(k + 1);
        if (outlined) {
            OutlineCell(dc, cell, colour, thickness);
        } else {
            const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Null, 0, colour});
            const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(colour));
            FillPolygon(dc, cell.vertex, cell.count, k + 1, true);
            dc.SelectBrush(oldBrush);
            dc.SelectPen(oldPen);
        }
    }
    DrawAxesAndGrid(dc);
}

int32_t TFigrVWin::OutlineThickness() const {
    return IsPrinting() ? PrintLineThickness() + 1 : Figure().currentStyle.width;
}

void TFigrVWin::OutlineCell(TDeviceContext& dc, const TVoronoiCell& cell, TColorRef colour,
                            int32_t thickness) {
    if (thickness <= 0 || cell.count < 3) return;
    // A corner on the view's edge may round to the pixel beyond it, which the view
    // gives as out of range: it is the edge.
    TPoint pixels[VoronoiMaxCellVertices];
    for (int32_t i = 0; i < cell.count; ++i)
        pixels[i] = {std::clamp<int32_t>(PixelOfX(cell.vertex[i].x), AreaLeft(), AreaLeft() + AreaWidth()),
                     std::clamp<int32_t>(PixelOfY(cell.vertex[i].y), AreaTop(), AreaTop() + AreaHeight())};
    // Each cell's frame lies inside the cell, so that two neighbours' frames lie side
    // by side in their own colours: a pen twice as wide, clipped to the cell.
    const std::optional<TRegion> oldClip = dc.State().clip;
    const TRegion own = TRegion::FromPolygon(pixels, cell.count, TFillMode::Winding);
    const TRegion clip = oldClip ? oldClip->Intersected(own) : own;
    dc.SelectClipRegion(&clip);
    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, 2 * thickness, colour});
    const TBrush oldBrush = dc.SelectBrush(TBrush::Hollow());
    dc.Polygon(pixels, cell.count);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.SelectClipRegion(oldClip ? &*oldClip : nullptr);
}

bool TFigrVWin::RenderForPrint(TDeviceContext* dc) {
    return RenderClippedForPrint(dc, [this](TDeviceContext& d) {
        // The picture at its own size from the printed area's corner, under the
        // outlined cells; the cells are the screen's in the printer's frame.
        if (const TBitmap* picture = BackgroundPicture())
            d.BitBlt(AreaLeft(), AreaTop(), picture->Width(), picture->Height(), *picture, 0, 0);
        DrawFigure(d);
    });
}

void TFigrVWin::EvLButtonDown(const TMouseInfo& mouse) {
    const TPoint pixel{mouse.x, mouse.y};
    if (CurrentMouseTool()) EndMouseTool(pixel);
    StartMouseTool(MouseModeDragPoints, pixel);
}

int TFigrVWin::CheckReplayedModel(const TEngineModel& model) {
    // The message names the limit: the file itself is sound, only too big for the window.
    return HoldsMoreThanTheSites(model) ? CodeTooManySites : 0;
}

void TFigrVWin::EvRButtonDown(const TMouseInfo& mouse) {
    PressRightTool(MouseModeDragPoints, TPoint{mouse.x, mouse.y});
}

TVoronoiToolHost& TFigrVWin::SiteTools() {
    return *siteHost_;
}

} // namespace kv
