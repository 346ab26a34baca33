#pragma once
// The spherical kind's value, which the spherical window level hands to the engine's
// base. It is built with the kind's registration (SphereKinds.cpp); this header names it
// alone, so that the window levels reach it without including the registration, which
// includes them.

namespace kv {

struct TConstructionKind;

// The spherical kind as the engine's levels are given it (engine/kind/ConstructionKind.h):
// the 3-D view level's dialog commands and document rows, the sphere's steps
// (TFigrSWin::RegisterSteps), with the spherical document's adapter and its own life-cycle
// rows (the spherical tilings window shares it).
const TConstructionKind& SphereKind();
// The spherical kind of the window the launcher opens (TFigrSMWin): the sphere's value,
// and its macro window ("A&brir macro"), a spherical window.
const TConstructionKind& SphereTopKind();

} // namespace kv
