/*
 * Keeps one process-wide key queue and the collecting flag; the two are independent, so keys can
 * be pushed while no poll is collecting.
 */
#include "platform/PolledKeys.h"

namespace kv {

namespace {
bool collecting = false;
} // namespace

std::deque<TPolledKey>& PolledKeyQueue() {
    static std::deque<TPolledKey> queue;
    return queue;
}

void SetCollectingPolledKeys(bool on) {
    collecting = on;
}

void PushPolledKey(const TKeyChord& key, TWindow* window) {
    PolledKeyQueue().push_back({key, window});
}

void ClearPolledKeys() {
    PolledKeyQueue().clear();
}

bool IsCollectingPolledKeys() {
    return collecting;
}

void DropPolledKeysOf(TWindow* window) {
    auto& queue = PolledKeyQueue();
    // erase returns the element after the removed one, so only a kept key advances the iterator.
    for (auto it = queue.begin(); it != queue.end();)
        it = it->window == window ? queue.erase(it) : it + 1;
}

} // namespace kv
