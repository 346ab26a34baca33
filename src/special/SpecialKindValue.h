#pragma once
// The values of the special windows that paint otherwise than the kind they are built
// on: the plane kind's value with their own painters. Built in SpecialKinds.cpp; this
// header names them alone, so that the windows reach them without the registration.

namespace kv {

struct TConstructionKind;

// The Voronoi window: the cells are its figure layer.
const TConstructionKind& VoronoiKind();
// The colour demo: the mixture and its triangles are its figure layer.
const TConstructionKind& RgbDemoKind();
// The guessing game: the hint, when asked for, under the plane's top layer.
const TConstructionKind& GuessGameKind();

} // namespace kv
