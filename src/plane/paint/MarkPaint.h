#pragma once
// The marks of a Euclidean plane window on the screen, the printer or a PiCTeX file:
// ticks, arrowheads, angle arcs, right-angle signs and vectors, drawn from their
// points' current positions at sizes that follow the screen, not the zoom.

#include "plane/paint/PlanePaintContext.h"

namespace kv {

// The window's marks, newest first; nothing in hyperbolic windows, during the
// slow-motion replay or while the history is empty.
void DrawMarks(const TPlanePaint& p);

} // namespace kv
