#pragma once
// Circular arcs drawn as lines on the target of a fill context: chords on the
// screen (and in a recorded metafile), the device's arc on the printer, an arc
// command in a PiCTeX export. An arc is its centre C, its start point P and a
// signed sweep s in radians (positive counter-clockwise in world coordinates),
// of at most one turn. The pen is selected by the caller; its width matters
// only to PiCTeX, where it chooses the plot symbol.

#include "kernel/Vec2.h"

namespace kv {

struct TFillContext;
class TPictexWriter;

// The arc from P through s to its end Q (the caller gives both).
void DrawArc(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q, Real s, int penWidth);
// One PiCTeX arc of `degrees` from P about C: a heavier plot symbol around it
// for pen widths 2 and 3 and more; a polyline alone for arcs too large for the
// arc command.
void PictexArcWithPen(TPictexWriter& writer, TVec2 C, TVec2 P, Real degrees, int penWidth);
// The parts of the arc inside the view; a sweep of a full turn or more is the
// whole circle, counter-clockwise.
void DrawArcClipped(TFillContext& ctx, TVec2 C, TVec2 P, Real s, int penWidth);
// The same for a caller that knows the arc's end E (P turned by s about C) and a
// sweep already brought within one turn.
void DrawArcClippedTo(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 E, Real s, int penWidth);
// The parts of that arc inside the view found from its crossings with the view's
// sides alone (DrawArcClippedTo draws the whole arc at once where it lies well
// inside the view, the same lines), to compare the two.
void DrawArcPieces(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 E, Real s, int penWidth);
// The shorter arc of the circle about C between its points P and Q
// (counter-clockwise from P for opposite points).
void DrawArcBetween(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q);
// The same with the point of larger x first: for the two ends of a half-plane
// geodesic on the real axis, the upper half of the circle.
void DrawArcOrdered(TFillContext& ctx, TVec2 C, TVec2 P, TVec2 Q);

} // namespace kv
