#pragma once
// The hypercycles and horocycles of a hyperbolic plane window, drawn from the model
// curves the steps computed: a hypercycle as the arc (or chord) on its own point's
// side, a horocycle as its whole model circle.

#include "plane/paint/PlanePaintContext.h"

namespace kv {

// Each shown record not of style 5; nothing before the curves are computed.
void DrawHypercycles(const TPlanePaint& p);
void DrawHorocycles(const TPlanePaint& p);
// One record with its own pen.
void DrawHypercycle(const TPlanePaint& p, int i);
void DrawHorocycle(const TPlanePaint& p, int i);

} // namespace kv
