#pragma once
// What a construction kind draws: the rows of its painters, which the engine's
// painting level calls once per drawing, and the engine's own painters they start from.

namespace kv {

class TDeviceContext;
class TFigr10Win;
struct TFillRegion;

// The engine's painters (defined with the painting level, engine/win/Figr10Paint.cpp):
// no figure layer, the temporary trace's marks and the mouse tool's picture on top,
// no printed figure, shapes as the printed figure, a circle's region as a plane
// sector, every point seen.
void EngineFigureLayer(TFigr10Win& window, TDeviceContext& dc);
void EngineTopLayer(TFigr10Win& window, TDeviceContext& dc, int point);
void EngineFigure(TFigr10Win& window, TDeviceContext& dc);
void EngineShapes(TFigr10Win& window, TDeviceContext& dc);
void EngineFillCircle(TFigr10Win& window, TDeviceContext& dc, const TFillRegion& region);
bool EnginePointVisible(const TFigr10Win& window, int point);

// Each row is called through the window it draws for (a kind's row reaches its own
// level by static_cast). A painter reads the document and the view and draws; it
// changes nothing.
struct TKindPainters {
    // The figure's lines and curves (the cached figure layer).
    void (*figureLayer)(TFigr10Win&, TDeviceContext&) = &EngineFigureLayer;
    // What lies over it; `point` is the dragged point, drawn again highlighted, or -1.
    void (*topLayer)(TFigr10Win&, TDeviceContext&, int point) = &EngineTopLayer;
    // The whole figure for a printout, a metafile or a PiCTeX file.
    void (*figure)(TFigr10Win&, TDeviceContext&) = &EngineFigure;
    // The figure's shapes alone, as a trace of the whole figure draws them.
    void (*shapes)(TFigr10Win&, TDeviceContext&) = &EngineShapes;
    // The sector or disc of a circle's fill region, brush and pen selected.
    void (*fillCircle)(TFigr10Win&, TDeviceContext&, const TFillRegion&) = &EngineFillCircle;
    // Whether the point is seen from where the figure is looked at.
    bool (*pointVisible)(const TFigr10Win&, int point) = &EnginePointVisible;
};

} // namespace kv
