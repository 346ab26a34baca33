#pragma once
// The key poll of long loops (animation, slow replay): between steps a loop asks
// whether a key was pressed in its window, without letting any other input run.
// While a poll looks at the pending input, key presses in the program's windows
// are queued for their window and mouse input is dropped; paint events and
// timers still run. Tests put keys into the same queue (PushPolledKey).

#include <optional>

#include "platform/Keys.h"
#include "platform/PolledKeys.h"

namespace kv {

class TWindow;
class TFrameWindow;

// The next key pressed in the window (or queued for any window), if any.
std::optional<TKeyChord> PollKeyChord(TWindow& window);
// As long loops use it: 0 when no key; when the key is one of the frame's
// accelerators, its command runs (if enabled) and the result is 'S' (stop);
// otherwise the key code (letters as upper-case codes).
int PollKey(TFrameWindow& frame);
// The queue of polled keys, PushPolledKey and ClearPolledKeys: PolledKeys.h.

} // namespace kv
