#pragma once
// Fill regions as a command module: the fill modes (the raster operation the
// regions are drawn with) and the drawing of the regions.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "platform/CommandTable.h"
#include "platform/DeviceContext.h"

namespace kv {

struct TCommandState;
struct TFillRegion;

// What the fill commands need of their window besides the figure, its layers and
// its menu.
class TFillCommandsHost : public TCommandHost {
public:
    // The fill mode lives with the options the document keeps.
    virtual TCommandState& CommandState() = 0;
    // While colours are hidden no region is drawn.
    virtual bool ColorsHidden() const = 0;
    // A palette colour on the device (the grey of a black-and-white printer).
    virtual TColorRef RegionColor(int16_t paletteIndex) const = 0;
    // The outline's width: more than a pixel in high-resolution metafiles.
    virtual int OutlineWidth() const = 0;
    // A polygon region given by point codes, and a circle region (sector or disc),
    // with the brush and pen already selected.
    virtual void FillPolygon(TDeviceContext& dc, std::span<const int16_t> codes, int16_t colour) = 0;
    // Whether FillPolygon would paint nothing of the polygon (wholly beside the view),
    // asked before its pen and brush are chosen; false promises no fill.
    virtual bool PolygonPaintsNothing(TDeviceContext&, std::span<const int16_t>) { return false; }
    // PolygonPaintsNothing for every region of the list at once (nothing[i] for region
    // i; a circle's region is never refused): false when the host has no such test.
    virtual bool RegionsPaintingNothing(TDeviceContext&, std::span<const TFillRegion>, std::span<uint8_t>) {
        return false;
    }
    virtual void FillCircleRegion(TDeviceContext& dc, const TFillRegion& region) = 0;
};

class TFillCommands {
public:
    static constexpr int CmFirstFillModeId = 901; // opaque, 902 not-xor, 903 xor
    static constexpr int CmLastFillModeId = 903;

    explicit TFillCommands(TFillCommandsHost& host) : host_(host) {}

    // Registers the fill modes in a window class's table; `of` finds the module of
    // the window the table serves.
    static void Register(TCommandTable& table, TModuleOf<TFillCommands> of);

    // Hatch 0..6 of a region to its brush (an unknown hatch fills solid).
    static TBrush Brush(int hatch, TColorRef colour);
    // Fill mode 901..903 to its raster operation (anything else copies).
    static TRop2 RasterOp(int16_t mode);

    // Commands 901..903: a new mode marks the document modified and redraws the
    // regions; the current one changes nothing.
    void SetFillMode(int mode);
    // The regions in list order with the fill mode's raster operation; nothing while
    // colours are hidden.
    void DrawRegions(TDeviceContext& dc);
    // One region: solid or hatched brush and a solid outline in its colour.
    void DrawRegion(TDeviceContext& dc, const TFillRegion& region);

private:
    TFillCommandsHost& host_;
    // The regions a drawing passes over, reused from one drawing to the next.
    std::vector<uint8_t> nothing_;
};

} // namespace kv
