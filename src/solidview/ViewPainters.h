#pragma once
// The painters of the 3-D view level and the solid window, the rows of their kinds'
// values (engine/kind/KindPainters.h); each takes a window of the view level
// (TFigrQWin and above; the solid's top layer a TFigrRWin).

namespace kv {

class TDeviceContext;
class TFigr10Win;

// The scene of the display mode with the axes, the curves and the highlights.
void ViewFigureLayer(TFigr10Win& window, TDeviceContext& dc);
// The engine's top layer, then the measurements, points, labels and pictures.
void ViewTopLayer(TFigr10Win& window, TDeviceContext& dc, int point);
// The scene with the points and texts at the target's own resolution; nothing for a
// ray-traced view.
void ViewFigure(TFigr10Win& window, TDeviceContext& dc);
// The scene (with the axes in the dotted mode) and the curves, for a whole-figure
// trace; the points are projected where the figure was rebuilt.
void ViewShapes(TFigr10Win& window, TDeviceContext& dc);
// In front of every face that hides it, as the display mode judges.
bool ViewPointVisible(const TFigr10Win& window, int point);
// The face the solid window's faces dialog chose, outlined, under the view's top layer.
void SolidTopLayer(TFigr10Win& window, TDeviceContext& dc, int point);

} // namespace kv
