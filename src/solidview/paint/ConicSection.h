#pragma once
// The conic sections of the plane cuts in the 3-D picture: an ellipse, hyperbola or
// parabola sampled along its parameter arcs, or the one or two segments a section
// through a cylinder's axis or a cone's apex stands for, with hidden parts handled as
// the display mode says.

#include "solidview/paint/ViewContext.h"

namespace kv {

class TDeviceContext;

// The segments of curved object i (a conic with a nonzero CutOutlineFlag): the first
// always, the second when the conic has two branches; hidden parts dashed.
void DrawDegenerateConic(const TSolidViewContext& ctx, TDeviceContext& dc, int object);
// Curved object i of kinds 11-13 (other kinds and indices draw nothing): its samples
// from the first parameter to the second in ConicStepCount steps, and with two
// branches the mirrored arc too; a piece is drawn when both its samples are seen, and
// in the dotted mode every other piece of a hidden stretch.
void DrawConicSection(const TSolidViewContext& ctx, TDeviceContext& dc, int object);

} // namespace kv
