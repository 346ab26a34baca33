#pragma once
// Coasters: a pastime of the plane window. Random shapes pile up over the picture,
// one about every 20 ms, until a key is pressed; then the picture and the title come
// back. Euclidean windows draw filled regular polygons and disks over the figure;
// hyperbolic windows draw, on a plain background, white disks each crossed by two
// arcs that meet the rim at right angles (two lines of a Poincaré disk).
//
// The loop holds the window's thread but does not spin: it sleeps between frames and
// only polls for a key, so the window answers neither the mouse nor its menus while
// the shapes play. Nothing of the document or of the figure changes.
//
// Also here: the one-line description of a circle that the lists of circles show.

#include <functional>
#include <string>

#include "kernel/Vec2.h"
#include "platform/DcTypes.h"

namespace kv {

class TBitmap;
class TCommandTable;
class TDeviceContext;
class TFigrEWin;
class TRandom;
struct TViewState;

inline constexpr int CmPlayCoastersId = 7778;
inline constexpr int CoasterFrameMilliseconds = 20;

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

// One shape into the context (the window's view maps world to pixels).
void DrawRandomShape(TFigrEWin& window, TDeviceContext& dc, TRandom& random);
void DrawRandomHypDisk(TFigrEWin& window, TDeviceContext& dc, TRandom& random);

// Plays until a key arrives in the window (the key is used up). `afterFrame`, when
// set, sees the picture after every shape with the shape's number (from 1).
using TCoasterFrameHook = std::function<void(const TBitmap& picture, int frame)>;
void PlayCoasters(TFigrEWin& window, TRandom& random, const TCoasterFrameHook& afterFrame = {});

// "centro A (x,y); através de BCD; raio r; arco a graus; xx + yy - Dx - Ey = c": the
// parts after the labels only with measures, with an arc and with the equation. The
// result is the circle's shown byte; an index outside the table writes nothing and
// gives false.
bool DescribePlaneCircle(const TFigrEWin& window, int circle, std::string& out, bool firstPointOnly,
                         bool withMeasures, bool withEquation);

void SetupCoastersCommands(TCommandTable& table);

} // namespace kv
