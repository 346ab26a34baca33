#pragma once
// What the sphere folder gives the launcher: the registration of the spherical
// window kind with the window factory.

namespace kv {

class TWindowFactory;

// Registers TWindowKind::Sphere (the top-level spherical window, TFigrSMWin).
void RegisterSphereWindowKinds(TWindowFactory& factory);

} // namespace kv
