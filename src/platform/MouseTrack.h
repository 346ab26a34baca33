#pragma once
// Following the mouse while a button is held, for drags that show a shape under
// the pointer: the window's client area captures the mouse and a nested loop hands
// each mouse move to a callback until the left button is released. Meanwhile the
// window's own mouse handlers see nothing of the mouse and the window cannot be
// closed; painting, timers and keys go on as usual.

#include <functional>

#include "platform/DcTypes.h"

namespace kv {

class TWindow;

// Runs the loop on the window's client area; positions are client pixels. The
// release position is handed to `onMove` as well and stored in `end`. A move that
// arrives without the left button held ends the loop the same way (the release
// happened where the window could not see it). Returns false, without calling
// `onMove` again, when the window has no native window or it goes away meanwhile.
bool TrackMouse(TWindow& window, const std::function<void(TPoint)>& onMove, TPoint* end);

// Whether a tracking loop is running now.
bool IsTrackingMouse();

} // namespace kv
