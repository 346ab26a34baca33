#pragma once
// Finding points of a spherical figure: every point is a unit vector and nearness is
// the taxicab distance in space.

#include <cstdint>

#include "engine/model/FigureModel.h"
#include "kernel/Vec3.h"

namespace kv {

// The first defined point, from index 0 to the last, whose taxicab distance to p is
// below tol; -1 when none. Points left undefined by a failed step hold stale
// positions and are never found.
int16_t FindPointNear(const TFigureModel& model, TVec3 p, Real tol);

} // namespace kv
