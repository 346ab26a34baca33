#pragma once
// What the 3-D view folder gives the launcher: the registration of the solid window
// kind with the window factory.

namespace kv {

class TWindowFactory;

// Registers TWindowKind::Solid.
void RegisterSolidViewWindowKinds(TWindowFactory& factory);

} // namespace kv
