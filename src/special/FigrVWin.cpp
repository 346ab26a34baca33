#include "special/FigrVWin.h"

#include <utility>

#include "framework/Palette.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int16_t VoronoiNoRoomCode = 4;
constexpr int16_t SiteMark = 1;

} // namespace

class TFigrVWin::THost final : public TVoronoiHost {
public:
    explicit THost(TFigrVWin& w) : w_(w) {}
    TWindow* DialogParent() override { return &w_; }
    void ShowCode(int16_t code) override { w_.ShowCode(code); }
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

private:
    TFigrVWin& w_;
};

TFigrVWin::TFigrVWin(TWindow* owner, std::string title)
    : TFigrEWin(owner, std::move(title), false, false, false), host_(std::make_unique<THost>(*this)),
      voronoi_(*host_) {
    AssignMenu("VORMENU");
    AssignAccelerators("VORMENU");
    SetDocumentKind(DocKindVoronoi, PlaneFormatVersion);
    SetSettingsName(VoronoiSettingsFile);
    auto data = std::make_unique<TOpenSaveData>();
    data->filter = LoadString(VoronoiFilterString);
    data->defaultExt = "vor";
    data->fileName = UntitledName();
    SetFileData(std::move(data));
    SetDragShowsLabel(false);
    // A right click on a site deletes it.
    SetMouseDeleteAllowed(true);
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

void TFigrVWin::DrawFigureLayer(TDeviceContext& dc) {
    TVoronoiSites sites;
    TVoronoiCell cells[VoronoiMaxSites];
    ComputeCells(sites, cells);
    const bool outlined = BackgroundPicture() != nullptr;
    const int32_t thickness = Figure().currentStyle.width;
    for (int32_t k = 0; k < sites.count; ++k) {
        const TVoronoiCell& cell = cells[k];
        if (cell.count == 0) continue;
        const TColorRef colour = PaletteColor(k + 1);
        if (outlined) {
            TPoint pixels[VoronoiMaxCellVertices];
            for (int32_t i = 0; i < cell.count; ++i)
                pixels[i] = {PixelOfX(cell.vertex[i].x), PixelOfY(cell.vertex[i].y)};
            const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, thickness, colour});
            const TBrush oldBrush = dc.SelectBrush(TBrush::Hollow());
            dc.Polygon(pixels, cell.count);
            dc.SelectBrush(oldBrush);
            dc.SelectPen(oldPen);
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

void TFigrVWin::EvLButtonDown(const TMouseInfo& mouse) {
    const TPoint pixel{mouse.x, mouse.y};
    if (CurrentMouseTool()) EndMouseTool(pixel);
    StartMouseTool(ModeDrag, pixel);
}

void TFigrVWin::EvRButtonDown(const TMouseInfo& mouse) {
    if (CurrentMouseTool()) return;
    const TPoint pixel{mouse.x, mouse.y};
    int16_t hit = PointAtPixel(pixel, PickPixels);
    int16_t code = 0;
    switch (TVoronoiCommands::RightClick(hit, Figure().LastPoint())) {
    case TVoronoiClick::Full:
        code = VoronoiNoRoomCode;
        break;
    case TVoronoiClick::AddSite: {
        TVec2 at;
        PixelToWorld(pixel, &at);
        const int16_t before = Figure().LastPoint();
        const int16_t picked = PickOrAddPoint(at);
        if (picked >= PickedPointBase) {
            // The pick's own reach found a site after all.
            hit = static_cast<int16_t>(picked - PickedPointBase);
            code = MouseDeletePoint(hit);
        } else if (picked > 0) {
            code = picked;
        } else if (Figure().LastPoint() > before) {
            const int16_t point = Figure().LastPoint();
            Figure().attrs[point].labelShown = 0;
            Figure().attrs[point].mark = SiteMark;
        }
        break;
    }
    case TVoronoiClick::DeleteSite:
        code = MouseDeletePoint(hit);
        break;
    }
    if (code > 0) ShowCode(code);
    InvalidateBuffer(LayerBackground);
    Invalidate();
}

} // namespace kv
