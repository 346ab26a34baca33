#pragma once
// The special windows' kind values, which their window levels hand to the engine's base
// in place of the plane's. They are built with the registration (SpecialKinds.cpp); this
// header names them alone, so that the window levels reach them without including the
// registration, which includes them.

namespace kv {

struct TConstructionKind;

// The plane kind's value (plane/PlaneKindValue.h) with the special window's own rows:
// the Euclidean tilings window finds the tiling of a document it takes again, and keeps
// its view through undo and redo;
const TConstructionKind& TilingKind();
// the hyperbolic tilings window opens every document in the disk, its menu having no way
// to the half-plane;
const TConstructionKind& HypTilingKind();
// the Voronoi window paints its cells, refuses a document with more points than its sites, and its
// buttons use the site tool in the drag mode whatever the mouse mode;
const TConstructionKind& VoronoiKind();
// the colour demo paints its mixture and shows its brightness slider in the slot of "#";
const TConstructionKind& RgbDemoKind();
// the guessing game draws its hint when asked under the plane's top layer, and counts
// each transformation as an attempt.
const TConstructionKind& GuessKind();

} // namespace kv
