/*
 * Keeps the fill mode of the figure's regions and paints those regions with it. A mode command
 * ends in SetFillMode, which stores the mode in the host's command state and asks for a redraw;
 * DrawRegions reads it there at paint time and turns it into the raster operation. DrawRegion then
 * selects pen and brush for one region and leaves the filling to the host, so DrawRegions has to
 * set the raster operation first.
 */
#include "engine/commands/FillCommands.h"

#include "engine/model/CommandState.h"
#include "engine/model/FigureModel.h"

namespace kv {

void TFillCommands::Register(TCommandTable& table, TModuleOf<TFillCommands> of) {
    TModuleCommands<TFillCommands> m(table, of);
    for (int id = CmFirstFillModeId; id <= CmLastFillModeId; ++id)
        m.OnCall(id, [](TFillCommands& f, int mode) { f.SetFillMode(mode); });
}

TBrush TFillCommands::Brush(int hatch, TColorRef colour) {
    switch (hatch) {
    case 1:
        return TBrush::Hatched(THatch::BDiagonal, colour);
    case 2:
        return TBrush::Hatched(THatch::Cross, colour);
    case 3:
        return TBrush::Hatched(THatch::DiagCross, colour);
    case 4:
        return TBrush::Hatched(THatch::FDiagonal, colour);
    case 5:
        return TBrush::Hatched(THatch::Horizontal, colour);
    case 6:
        return TBrush::Hatched(THatch::Vertical, colour);
    default:
        return TBrush::Solid(colour);
    }
}

TRop2 TFillCommands::RasterOp(int16_t mode) {
    switch (mode) {
    case FillModeNotXor:
        return TRop2::NotXor;
    case FillModeXor:
        return TRop2::Xor;
    default:
        return TRop2::Copy;
    }
}

void TFillCommands::SetFillMode(int mode) {
    TCommandState& state = host_.CommandState();
    if (mode < FillModeOpaque || mode > FillModeXor || mode == state.fillMode) return;
    state.fillMode = static_cast<int16_t>(mode);
    host_.UpdateMenu(0);
    host_.MarkModified();
    // With no regions the new mode is still stored and the document marked; only the redraw is
    // spared.
    if (host_.Figure().fillRegions.Empty()) return;
    host_.RedrawLayer(TCommandHost::FigureLayer);
}

void TFillCommands::DrawRegions(TDeviceContext& dc) {
    if (host_.ColorsHidden()) return;
    const TFillRegionList& list = host_.Figure().fillRegions;
    if (list.Empty()) return;
    dc.SetRop2(RasterOp(host_.CommandState().fillMode));
    // A large tiling's thousands of fills beside a close view are refused in one pass,
    // before any of them is looked at on its own.
    nothing_.assign(list.regions.size(), 0);
    // The result may be ignored: a host without the test leaves the zeros, and each region then
    // goes to DrawRegion, which asks about its polygon singly.
    host_.RegionsPaintingNothing(dc, list.regions, nothing_);
    for (size_t i = 0; i < list.regions.size(); ++i)
        if (!nothing_[i]) DrawRegion(dc, list.regions[i]);
    dc.SetRop2(TRop2::Copy);
}

void TFillCommands::DrawRegion(TDeviceContext& dc, const TFillRegion& region) {
    // A negative circle marks a polygon region. Leaving here, before anything is selected, leaves
    // nothing to restore.
    if (region.circle < 0 &&
        host_.PolygonPaintsNothing(dc, std::span<const int16_t>(region.points, FillRegionSlots)))
        return;
    const TColorRef colour = host_.RegionColor(region.colour);
    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, host_.OutlineWidth(), colour});
    const TBrush oldBrush = dc.SelectBrush(Brush(region.hatch, colour));
    if (region.circle < 0)
        host_.FillPolygon(dc, std::span<const int16_t>(region.points, FillRegionSlots), region.colour);
    else
        host_.FillCircleRegion(dc, region);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

} // namespace kv
