#pragma once
// What the sphere folder gives the launcher: the registration of the spherical
// window kind with the window factory. The spherical kind's value is built here too
// (SphereKindValue.h names it).

namespace kv {

class TWindowFactory;

// Registers TWindowKind::Sphere (the top-level spherical window, TFigrSMWin).
void RegisterSphereWindowKinds(TWindowFactory& factory);

} // namespace kv
