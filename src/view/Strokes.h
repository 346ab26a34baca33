#pragma once
// Straight strokes on the target of a fill context: a segment clipped to the view,
// an arrow. The pen is selected by the caller; while a PiCTeX file is written the
// strokes go to its writer instead.

#include "kernel/Vec2.h"

namespace kv {

struct TFillContext;

// A clipped segment shorter than this is not drawn.
inline constexpr Real ClippedSegmentTolerance = 1e-16L;

// The segment clipped to the view shrunk by a pixel on each side; an inset PiCTeX
// segment while exporting.
void DrawClippedSegment(TFillContext& ctx, TVec2 a, TVec2 b);
// Whether DrawClippedSegment would draw nothing of a-b for lying wholly beside
// the view (false does not promise a stroke).
bool ClippedSegmentBesideView(const TFillContext& ctx, TVec2 a, TVec2 b);
// A segment with an arrowhead at b (barbs of `head` world units at 150 degrees),
// clipped when asked, without the shaft when asked; the head only when b is in view,
// a filled triangle when `solidHead`.
void DrawArrow(TFillContext& ctx, TVec2 a, TVec2 b, bool clip, bool shaft, Real head, bool solidHead);

} // namespace kv
