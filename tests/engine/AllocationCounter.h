#pragma once
// Counts the calls of operator new in the engine's test program while counting is
// on: the hot paths (evaluation, replay) must allocate nothing after warm-up.

namespace kvtest {

void StartCountingAllocations();
// Stops counting and returns how many allocations were seen since the start.
long StopCountingAllocations();

} // namespace kvtest
