#pragma once
// What the plane folder gives the rest of the program: the registration of the
// Euclidean and hyperbolic window kinds with the launcher's factory, and the plane
// kinds' executor rows, which the window lays over the engine's.

#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/exec/StepChecks.h"

namespace kv {

class TWindowFactory;

// Registers TWindowKind::Plane and TWindowKind::Hyperbolic.
void RegisterPlaneWindowKinds(TWindowFactory& factory);

// The executors of the plane steps (the rows of the plane levels).
std::span<const TExecutorRow> PlaneExecutorRows();
// What the plane steps' references hold, beyond the engine's common shapes.
std::span<const TStepShape> PlaneStepShapes();

} // namespace kv
