#pragma once
// What the plane folder gives the rest of the program: the registration of the
// Euclidean and hyperbolic window kinds with the launcher's factory, and the plane
// kinds' executor rows, which the window lays over the engine's. The plane kind's value
// is built here too (PlaneKindValue.h names it).

#include "plane/exec/PlaneRows.h"

namespace kv {

class TWindowFactory;

// Registers TWindowKind::Plane and TWindowKind::Hyperbolic.
void RegisterPlaneWindowKinds(TWindowFactory& factory);

} // namespace kv
