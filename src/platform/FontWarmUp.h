#pragma once
// Reading the system's font configuration ahead of the first window.

#include <thread>

namespace kv {

// Reads the system's font configuration on a thread of its own from construction on. The
// launcher's menu bar is measured before its window shows, and that first font look-up would
// otherwise read the whole configuration then (longer than the rest of the start-up before
// it). One at a time; waits for the thread when destroyed.
class TFontWarmUp {
public:
    TFontWarmUp();
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;

    // Waits for the reading under way, if any: called before the first font look-up, which
    // would otherwise read the configuration a second time beside it.
    static void Await();

private:
    std::thread thread_;
};

} // namespace kv
