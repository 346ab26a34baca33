#pragma once
// A short pause that lets the user read a title or message just painted.

namespace kv {

// Delivers pending paint and window-system events (no user input), then waits
// `milliseconds` without running anything else.
void PauseAfterRepaint(int milliseconds);

} // namespace kv
