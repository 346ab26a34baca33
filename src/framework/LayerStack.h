#pragma once
// The cached pictures of a drawing area, bottom to top. Each layer is drawn over a
// copy of the layer below it (the bottom one over nothing), so invalidating a layer
// invalidates every layer above it, and bringing a layer up to date first brings
// the layers below it up to date.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Bitmap.h"

namespace kv {

class TDeviceContext;

inline constexpr int LayerCount = 3;

class TLayerStack {
public:
    // Draws layer `level` on `dc`, which already holds a copy of the layer below.
    using TDrawLayer = std::function<void(int level, TDeviceContext& dc)>;

    // New bitmaps of the given size for layers 0..top, all invalid; the layers
    // above keep theirs.
    void Rebuild(int top, int32_t width, int32_t height);
    // The layer, nullptr until it was built.
    const TBitmap* Layer(int level) const;
    TBitmap* Layer(int level);
    bool IsValid(int level) const;
    // Layer `level` and every layer above it must be drawn again.
    void Invalidate(int level);
    // How many times the top layer's picture was thrown away (by an invalidation, a
    // rebuild or a layer marked invalid while it held one); before the top layer is
    // first built, every invalidation counts. While the count stays, the top layer
    // shows the picture it was last drawn with, or is drawn for the first time since.
    uint64_t RedrawRequests() const { return redrawRequests_; }
    // Marks one layer, for a window that draws a layer itself.
    void SetValid(int level, bool on);
    // Off for a window that draws its base anew at every paint, covering the whole
    // layer, and so everything above it: the layers up to the one brought up to date
    // are then all drawn straight into that one, each from a fresh state, rather than
    // each into its own over a copy of the one below; the layers below it stay invalid.
    void SetLowerLayersKept(bool kept) { lowerKept_ = kept; }
    // Brings layers 0..level up to date: every invalid layer, and every layer above
    // one that was redrawn, gets a copy of the layer below and then `draw`. A layer
    // that was never built is left out, and so is everything above it.
    void Ensure(int level, const TDrawLayer& draw);

private:
    void CountRedrawRequest();
    std::array<std::optional<TBitmap>, LayerCount> layers_;
    std::array<bool, LayerCount> valid_{};
    bool lowerKept_ = true;
    uint64_t redrawRequests_ = 0;
};

} // namespace kv
