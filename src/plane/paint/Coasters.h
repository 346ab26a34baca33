#pragma once
// Coasters: a pastime of the plane window. Random shapes pile up over the picture,
// one about every 20 ms, until a key is pressed; then the picture and the title come
// back. Euclidean windows draw filled regular polygons and disks over the figure;
// hyperbolic windows draw, on a plain background, white disks each crossed by two
// arcs that meet the rim at right angles (two lines of a Poincaré disk).
//
// Here the shapes themselves, drawn through a plane paint context; the loop that
// plays them over the window is the window's (PlaneCoasters.h).

#include "kernel/Vec2.h"
#include "plane/paint/PlanePaintContext.h"
#include "platform/DcTypes.h"

namespace kv {

class TRandom;
struct TViewState;

// Where the next shape goes: a centre inside the view and a radius of 0.7 to 0.9 of
// the distance to the nearest edge, so the shape never reaches the edge.
struct TCoasterDisk {
    TVec2 centre;
    Real radius = 0;
};
TCoasterDisk RandomCoasterDisk(const TViewState& view, TRandom& random);

// The outline of a shape filled with (r, g, b): its largest component alone, red
// before blue before green on ties.
TColorRef CoasterOutline(int r, int g, int b);

// One shape into the context's device (its view maps world to pixels).
void DrawRandomShape(const TPlanePaint& p, TRandom& random);
void DrawRandomHypDisk(const TPlanePaint& p, TRandom& random);

} // namespace kv
