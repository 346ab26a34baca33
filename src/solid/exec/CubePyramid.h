#pragma once
// The stepped pyramid of cubes (step 371): n layers of cubes of one edge, layer b
// (from the top, b = 0..n-1) a square slab (b + 1) edges wide and one edge high, all
// centred on one vertical axis, as one closed surface: the top square, the exposed
// ring of each lower layer's top (L-shaped hexagons at the corners, half-edge
// rectangles between), the walls cut into squares and the bottom cut into n² squares.

#include <cstdint>
#include <string>

#include "engine/exec/ExecContext.h"
#include "solid/exec/SolidStepCounts.h"

namespace kv {

// Its counts (CubePyramidCounts, CubePyramidMaxLayers) stand in SolidStepCounts.h.

// The executor: 0; 14 for an edge below 1e-16 or a formula that gives none; 17 for
// counts out of their bounds; 4 without room; the step's points reserved on a failure
// after the counts. Every face runs counter-clockwise seen from outside.
int16_t StepPyramidOfCubes(TExecContext& ctx, std::string* description);

} // namespace kv
