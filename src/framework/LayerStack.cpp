/*
 * Keeps a small stack of cached bitmaps and redraws the stale ones on demand. Rebuild makes
 * invalid bitmaps, invalidation clears the valid flags from a level upwards, and Ensure walks from
 * the bottom up, copying the layer below before drawing over it. The redraw counter depends on the
 * top layer's valid flag, so it is updated before that flag is cleared.
 */
#include "framework/LayerStack.h"

#include <algorithm>
#include <memory>

#include "platform/DeviceContext.h"
#include "platform/PaintDc.h"

namespace kv {

namespace {
bool IsLevel(int level) {
    return level >= 0 && level < LayerCount;
}
} // namespace

void TLayerStack::CountRedrawRequest() {
    // A layer below the top one redrawn redraws the top one too.
    if (!layers_[LayerCount - 1] || valid_[LayerCount - 1]) ++redrawRequests_;
}

void TLayerStack::Rebuild(int top, int32_t width, int32_t height) {
    // The first layers built throw no picture away.
    if (valid_[LayerCount - 1]) ++redrawRequests_;
    for (int i = 0; i < LayerCount && i <= top; ++i) {
        layers_[i].emplace(width, height);
        valid_[i] = false;
    }
}

const TBitmap* TLayerStack::Layer(int level) const {
    return IsLevel(level) && layers_[level] ? &*layers_[level] : nullptr;
}

TBitmap* TLayerStack::Layer(int level) {
    return IsLevel(level) && layers_[level] ? &*layers_[level] : nullptr;
}

bool TLayerStack::IsValid(int level) const {
    return IsLevel(level) && valid_[level];
}

void TLayerStack::Invalidate(int level) {
    if (level >= LayerCount) return;
    CountRedrawRequest();
    // A negative level counts as 0 and invalidates the whole stack, whereas a level of 3 or more
    // changes nothing.
    for (int i = std::max(level, 0); i < LayerCount; ++i)
        valid_[i] = false;
}

void TLayerStack::SetValid(int level, bool on) {
    if (IsLevel(level) && !on) CountRedrawRequest();
    if (IsLevel(level)) valid_[level] = on;
}

void TLayerStack::Ensure(int level, const TDrawLayer& draw) {
    const int top = std::min(level, LayerCount - 1);
    if (!lowerKept_ && top >= 1 && !valid_[0] &&
        std::all_of(layers_.begin(), layers_.begin() + top + 1,
                    [](const auto& b) { return b.has_value(); })) {
        // The same pixels as each layer over a copy of the one below, without the copies.
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*layers_[top]);
        for (int i = 0; i <= top; ++i) {
            const int saved = dc->SaveDC();
            if (draw) draw(i, *dc);
            dc->RestoreDC(saved);
            // Only the top bitmap received the picture. Layer 0 stays invalid, so the next call
            // with lowerKept_ off draws everything again.
            valid_[i] = i == top;
        }
        return;
    }
    bool belowRedrawn = false;
    for (int i = 0; i <= level && i < LayerCount; ++i) {
        if (!layers_[i]) return;
        // With valid flags {true, false, true} and level 2, layer 0 is skipped, layer 1 is
        // redrawn, and layer 2 follows although its flag was set.
        if (valid_[i] && !belowRedrawn) continue;
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*layers_[i]);
        if (i > 0) {
            const TBitmap& below = *layers_[i - 1];
            dc->BitBlt(0, 0, below.Width(), below.Height(), below, 0, 0);
        }
        if (draw) draw(i, *dc);
        valid_[i] = true;
        belowRedrawn = true;
    }
}

} // namespace kv
