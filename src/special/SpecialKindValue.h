#pragma once
// The values of the special kinds built on another kind's level, which their window
// levels hand to the engine's base. They are built with the registration
// (SpecialKinds.cpp); this header names them alone, so that the window levels reach them
// without including the registration, which includes them.

namespace kv {

struct TConstructionKind;

// The Voronoi kind: the plane's value with the site tool in the drag mode, which the
// window's buttons use whatever the mouse mode.
const TConstructionKind& VoronoiKind();

} // namespace kv
