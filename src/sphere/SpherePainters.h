#pragma once
// The spherical kind's painters, the rows of its value (engine/kind/KindPainters.h);
// each takes a window of the spherical level (TFigrSWin and above).

namespace kv {

class TDeviceContext;
class TFigr10Win;
struct TFillRegion;

// Fill regions (painted mode), axes, arcs and circles.
void SphereFigureLayer(TFigr10Win& window, TDeviceContext& dc);
// Measurements, trace marks, labels, points, pictures, the dragged point and the
// mouse tool's picture.
void SphereTopLayer(TFigr10Win& window, TDeviceContext& dc, int point);
// The whole picture in one pass: metafile, clipboard and PiCTeX.
void SphereFigure(TFigr10Win& window, TDeviceContext& dc);
// A circle's region, cut at the limb.
void SphereFillCircle(TFigr10Win& window, TDeviceContext& dc, const TFillRegion& region);
// On the observer's side of the sphere, as the display mode judges.
bool SphereWindowPointVisible(const TFigr10Win& window, int point);

} // namespace kv
