#pragma once
// What the special folder gives the launcher: the registration of its window kinds.

namespace kv {

class TWindowFactory;

// Registers the Voronoi, guessing, colour, Penrose and the Euclidean and hyperbolic
// tiling window kinds.
void RegisterSpecialWindowKinds(TWindowFactory& factory);

} // namespace kv
