#pragma once
// The plane kind's painters, the rows of its value (engine/kind/KindPainters.h); each
// takes a window of the plane kind (TFigrDWin and above). The special windows built on
// the plane level start theirs from these.

namespace kv {

class TDeviceContext;
class TFigr10Win;

// Euclidean: fill regions, axes and grid, segments, circles, conics and marks;
// hyperbolic: fill regions, segments, circles, hypercycles and horocycles.
void PlaneFigureLayer(TFigr10Win& window, TDeviceContext& dc);
// Measurements, labels, trace marks, the bounce path, points, pictures, the dragged
// point and the mouse tool's picture.
void PlaneTopLayer(TFigr10Win& window, TDeviceContext& dc, int point);
// The figure layer of the window's kind with the points, texts and pictures.
void PlaneFigure(TFigr10Win& window, TDeviceContext& dc);
// Segments, circles and conics.
void PlaneShapes(TFigr10Win& window, TDeviceContext& dc);

} // namespace kv
