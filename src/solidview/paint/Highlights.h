#pragma once
// The drawing of a 3-D window's highlighted segments (model/HighlightList.h) over the
// model, with hidden-line handling.

#include "solidview/io/HighlightBlock.h"
#include "solidview/model/HighlightList.h"
#include "solidview/paint/ViewContext.h"

namespace kv {

class TDeviceContext;

// Draws every node whose two points are defined: the segment when both ends are seen,
// the arrowhead with its straight shaft when the second end is seen; `pointRadius` in
// world units (arrowheads are twice as long).
void DrawHighlights(const TSolidViewContext& ctx, TDeviceContext& dc, const THighlightList& list,
                    Real pointRadius);

} // namespace kv
