#pragma once
// Coasters played over the plane window: the shapes of paint/Coasters.h pile up, one
// about every 20 ms, until a key is pressed; then the picture and the title come back.
//
// The loop holds the window's thread but does not spin: it sleeps between frames and
// only polls for a key, so the window answers neither the mouse nor its menus while
// the shapes play. Nothing of the document or of the figure changes.

#include <functional>
#include <string>

#include "framework/CommandIds.h"
#include "plane/paint/Coasters.h"

namespace kv {

class TBitmap;
class TDeviceContext;
class TPreFigrWin;

inline constexpr int CoasterFrameMilliseconds = 20;

// What the coasters need of the plane window: the window they play over (its caption
// and status title, its focus, keys and drawing area, the picture it shows) and its
// paint context over a picture.
class TCoasterHost {
public:
    virtual ~TCoasterHost() = default;
    virtual TPreFigrWin& CoasterWindow() = 0;
    virtual TPlanePaint CoasterPaint(TDeviceContext& dc) = 0;
};

// Plays until a key arrives in the window (the key is used up). `afterFrame`, when
// set, sees the picture after every shape with the shape's number (from 1).
using TCoasterFrameHook = std::function<void(const TBitmap& picture, int frame)>;
void PlayCoasters(TCoasterHost& host, TRandom& random, const TCoasterFrameHook& afterFrame = {});

} // namespace kv
