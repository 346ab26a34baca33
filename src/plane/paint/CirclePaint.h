#pragma once
// The circles and arcs of a plane window on the screen, the printer or a PiCTeX file:
// a hyperbolic circle is drawn as its model circle about the model centre, an arc
// with the sign of its stored angle.

#include "plane/paint/PlanePaintContext.h"

namespace kv {

// Each shown record not of style 5, in table order; the layer's pen comes back
// afterwards.
void DrawCircles(const TPlanePaint& p);
// One record with its pen; keepPen leaves the pen selected for the next record.
void DrawCircleRecord(const TPlanePaint& p, int i, bool keepPen = false);

} // namespace kv
