#pragma once
// The solid kind's value, which the solid window level hands to the engine's base. It
// is built with the kind's registration (SolidKinds.cpp); this header names it alone, so
// that the window levels reach it without including the registration, which includes them.

namespace kv {

struct TConstructionKind;

// The solid kind as the engine's levels are given it (engine/kind/ConstructionKind.h):
// the 3-D view level's dialog commands with the solid window's own over them (the line
// meeting a plane, the reflection in a plane), the solid's steps (TFigrPSWin::RegisterSteps),
// and the 3-D view level's document rows, with the solid document's adapter and its own
// life-cycle rows.
const TConstructionKind& SolidKind();
// The solid kind of the window the launcher opens (TFigrRMWin): the solid's value, and
// its macro window ("A&brir macro"), a solid window.
const TConstructionKind& SolidTopKind();

} // namespace kv
