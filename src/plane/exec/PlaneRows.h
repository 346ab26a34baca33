#pragma once
// The plane kinds' executor rows, which the window lays over the engine's, and the
// shapes of the plane steps' references. Window-free: the levels and the checks of
// stored steps read them without the launcher.

#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/exec/StepChecks.h"

namespace kv {

// The executors of the plane steps (the rows of the plane levels).
std::span<const TExecutorRow> PlaneExecutorRows();
// What the plane steps' references hold, beyond the engine's common shapes.
std::span<const TStepShape> PlaneStepShapes();

} // namespace kv
