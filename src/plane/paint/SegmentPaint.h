#pragma once
// The segments, rays and lines of a plane window on the screen, the printer or a
// PiCTeX file: Euclidean ones as straight strokes to the edges of the view, hyperbolic
// ones along their model curves (chords, arcs) to the boundary.

#include "plane/paint/PlanePaintContext.h"

namespace kv {

struct TModelCurve;

// Each shown record not of style 5, in table order; nothing while the lines are
// hidden. The layer's pen comes back afterwards.
void DrawSegments(const TPlanePaint& p);
// One record with its pen; keepPen leaves the pen selected for the next record.
void DrawSegmentRecord(const TPlanePaint& p, int i, bool keepPen = false);
// The straight object a-b with the pen already selected, extended beyond a and b as
// asked; in a hyperbolic window along its model curve when it has one.
void DrawLineShape(const TPlanePaint& p, TVec2 a, TVec2 b, bool extendedA, bool extendedB,
                   const TModelCurve* curve);
// The same with its own pen.
void DrawLineItem(const TPlanePaint& p, TVec2 a, TVec2 b, bool extendedA, bool extendedB, TPenAttr pen,
                  const TModelCurve* curve = nullptr);

} // namespace kv
