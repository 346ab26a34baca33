#pragma once
// The plane kind's value, which the plane window level hands to the engine's base. It
// is built with the kind's registration (PlaneKinds.cpp); this header names it alone, so
// that the window levels reach it without including the registration, which includes them.

namespace kv {

struct TConstructionKind;

// The plane kind as the engine's levels are given it (engine/kind/ConstructionKind.h):
// the dialog commands of the plane's modules over the engine's, the plane's steps
// (TFigrC2Win::RegisterSteps), and the plane document's adapter and life-cycle rows. The
// Euclidean and hyperbolic windows share it (the plane window level, TFigrEWin, sets it);
// the special windows built on them take a copy with rows of their own.
const TConstructionKind& PlaneKind();
// The plane kind of the window the launcher opens (TFigr2Win): the plane's value, and
// its macro window ("A&brir macro"), of the same geometry and model.
const TConstructionKind& PlaneTopKind();

} // namespace kv
