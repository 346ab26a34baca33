#pragma once
// What the 3-D view folder gives the launcher: the registration of the solid window
// kind with the window factory.

namespace kv {

class TWindowFactory;

// Registers TWindowKind::Solid: the solid window with its macro window.
void RegisterSolidWindowKinds(TWindowFactory& factory);

} // namespace kv
