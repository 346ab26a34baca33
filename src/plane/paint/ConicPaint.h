#pragma once
// The conics of a Euclidean plane window on the screen, the printer or a PiCTeX
// file: three-point conics sampled in the view, five-point conics as their curve or
// as the lines they break into. Each is computed anew from its points' current
// positions, so a conic follows its dragged points.

#include "plane/paint/PlanePaintContext.h"

namespace kv {

// Both lists, with the conic colour, width 1 and solid lines; nothing in hyperbolic
// windows, during the slow-motion replay or while the history is empty.
void DrawConics(const TPlanePaint& p);

} // namespace kv
