#pragma once
// TFigrVWin: the Voronoi window. Its sites are the free points of a Euclidean plane
// window; the figure layer is their cells (voronoi/VoronoiCells.h), filled in palette
// colours 1..24, or outlined when a background picture shows through, under the axes
// and the grid. The left button drags a site, the right one adds or deletes one.
// Its documents are plane documents under their own kind.

#include <array>
#include <memory>
#include <string>

#include "plane/FigrEWin.h"
#include "special/SpecialDocuments.h"
#include "special/voronoi/VoronoiCells.h"
#include "special/voronoi/VoronoiCommands.h"
#include "special/voronoi/VoronoiTools.h"

namespace kv {

inline constexpr int VoronoiFilterString = 644; // "Arquivos Voronoi (*.VOR)|*.vor"
inline constexpr int16_t VoronoiStartThickness = 2;

class TFigrVWin : public TFigrEWin {
public:
    TFigrVWin(TWindow* owner, std::string title);
    ~TFigrVWin() override;

    // The view's corners in world coordinates: top-left, top-right, bottom-right,
    // bottom-left; refreshed with the view.
    const std::array<TVec2, 4>& Corners() const { return corners_; }
    TVoronoiCommands& Voronoi() { return voronoi_; }
    // What the site tool (voronoi/VoronoiTools.h), the row of the drag mode the buttons
    // use (VoronoiKind()), reaches the window through.
    TVoronoiToolHost& SiteTools();
    void AskBisectorThickness() { voronoi_.CmBisectorThickness(); }
    void ShowVoronoiHelp() { voronoi_.CmHelp(); }

    // The figure's sites and their cells in the current view.
    void ComputeCells(TVoronoiSites& sites, TVoronoiCell* cells);

    void SyncView() override;
    // The figure layer (the row of the window's kind): the cells, then the axes and
    // the grid; no lines, circles or fills. Over a background picture the cells are
    // outlines of OutlineThickness pixels.
    void DrawCells(TDeviceContext& dc);
    // The style thickness; while printing, the print thickness + 1.
    int32_t OutlineThickness() const;
    // The picture at its own size, the cells, the sites, their labels and the texts,
    // clipped to the printed area.
    bool RenderForPrint(TDeviceContext* dc) override;
    // The left button drags a site whatever the mouse mode.
    void EvLButtonDown(const TMouseInfo& mouse) override;
    // The right press goes to the site tool whatever the mouse mode: it deletes the
    // site within reach, else adds one while the point table has room.
    void EvRButtonDown(const TMouseInfo& mouse) override;
    // A document whose point table goes past the 24 sites is refused with 11: the
    // cells would leave the rest out unseen, and saving would drop them (a row of
    // VoronoiKind()).
    static int CheckReplayedModel(const TEngineModel& model);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    // A band `thickness` pixels wide along the inside of the cell's border.
    void OutlineCell(TDeviceContext& dc, const TVoronoiCell& cell, TColorRef colour, int32_t thickness);
    class THost;
    class TSiteHost;
    std::unique_ptr<THost> host_;
    std::unique_ptr<TSiteHost> siteHost_;
    TVoronoiCommands voronoi_;
    std::array<TVec2, 4> corners_{};
    // Room for the figure layer's cells, made with the window (as is the fill
    // scratch for them): a drawing, the first one too, allocates nothing.
    std::unique_ptr<TVoronoiCell[]> cells_;
    static TFigrVWin& OfVoronoi(TCommandTarget& target);
};

} // namespace kv
