#include "platform/KeyPoll.h"

#include <QCoreApplication>
#include <deque>

#include "platform/Application.h"
#include "platform/FrameWindow.h"

namespace kv {

namespace {

struct TPolledKey {
    TKeyChord key;
    TWindow* window;
};

std::deque<TPolledKey>& Queue() {
    static std::deque<TPolledKey> queue;
    return queue;
}

bool collecting = false;

// True when `window` is `target` or lies inside it.
bool Within(const TWindow* window, const TWindow* target) {
    for (const TWindow* w = window; w; w = w->Parent())
        if (w == target) return true;
    return false;
}

} // namespace

std::optional<TKeyChord> PollKeyChord(TWindow& window) {
    if (!collecting && QCoreApplication::instance()) {
        collecting = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        collecting = false;
        ReleaseWindowsHeldDuringPoll();
    }
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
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
    if (code >= 'a' && code <= 'z') code -= 32;
    return code;
}

void PushPolledKey(const TKeyChord& key, TWindow* window) {
    Queue().push_back({key, window});
}

void ClearPolledKeys() {
    Queue().clear();
}

bool IsCollectingPolledKeys() {
    return collecting;
}

void DropPolledKeysOf(TWindow* window) {
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();)
        it = it->window == window ? queue.erase(it) : it + 1;
}

} // namespace kv
