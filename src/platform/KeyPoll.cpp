/*
 * Takes the next key press for a window from the shared queue, after letting Qt handle pending
 * events with key collection switched on.
 */
#include "platform/KeyPoll.h"

#include <QCoreApplication>

#include "platform/FrameWindow.h"
#include "platform/Window.h"

namespace kv {

namespace {

// True when `window` is `target` or lies inside it.
bool Within(const TWindow* window, const TWindow* target) {
    for (const TWindow* w = window; w; w = w->Parent())
        if (w == target) return true;
    return false;
}

} // namespace

std::optional<TKeyChord> PollKeyChord(TWindow& window) {
    // A poll made from within another poll's event processing only reads the queue, so
    // processEvents is not nested and the outer poll alone ends the collecting.
    if (!IsCollectingPolledKeys() && QCoreApplication::instance()) {
        SetCollectingPolledKeys(true);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        SetCollectingPolledKeys(false);
        ReleaseWindowsHeldDuringPoll();
    }
    auto& queue = PolledKeyQueue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // Keys meant for windows outside this one are passed over and keep their place.
        if (!it->window || Within(it->window, &window)) {
            TKeyChord key = it->key;
            queue.erase(it);
            return key;
        }
    }
    return std::nullopt;
}

int PollKey(TFrameWindow& frame) {
    std::optional<TKeyChord> key = PollKeyChord(frame);
    if (!key) return 0;
    if (frame.FindAccelerator(*key)) {
        frame.TranslateAccelerator(*key);
        return 'S';
    }
    int code = key->key;
    // For example 'a', 97, becomes 'A', 65.
    if (code >= 'a' && code <= 'z') code -= 32;
    return code;
}

} // namespace kv
