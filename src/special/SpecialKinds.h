#pragma once
// What the special folder gives the launcher: the registration of its window kinds.

namespace kv {

class TWindowFactory;

// Registers TWindowKind::Voronoi, TWindowKind::Kites and TWindowKind::Rhombs.
void RegisterSpecialWindowKinds(TWindowFactory& factory);

} // namespace kv
