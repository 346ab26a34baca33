#pragma once
// The keys a key poll collects (KeyPoll.h): while a poll lets the pending input run,
// key presses in the program's windows wait here for their window, and tests put keys
// here too. It sits below the windows, which forget their keys when they go.

#include <deque>

#include "platform/Keys.h"

namespace kv {

class TWindow;

// Queues a key as if it had been pressed in the window (nullptr: whichever window polls).
void PushPolledKey(const TKeyChord& key, TWindow* window = nullptr);
void ClearPolledKeys();
// Inside the platform layer: whether a poll is collecting input right now, and
// forgetting keys queued for a window that goes away.
bool IsCollectingPolledKeys();
void DropPolledKeysOf(TWindow* window);

// Inside the platform layer, for the key poll: the queue in the order the keys came,
// and the collecting flag.
struct TPolledKey {
    TKeyChord key;
    TWindow* window;
};
std::deque<TPolledKey>& PolledKeyQueue();
void SetCollectingPolledKeys(bool on);

} // namespace kv
