/*
 * Decides whether a stored window placement may be applied and, if not, what takes its place.
 * CheckedPlacement asks IsPlacementAcceptable first and returns the stored values unchanged when
 * they pass. Otherwise the use selects a randomly offset replacement or nullopt, so the random
 * generator advances only when a replacement is made.
 */
#include "framework/WinPlacement.h"

#include "platform/SystemMetrics.h"

namespace kv {

TWinPlacement MakePlacement(TWinPlacement* r, int32_t x, int32_t y, int32_t width, int32_t height,
                            uint8_t maximized) {
    *r = TWinPlacement{x, y, width, height, maximized};
    return *r;
}

TScreenInfo TScreenInfo::Current() {
    return {ScreenWidth(), ScreenHeight(), CaptionHeight() + MenuBarHeight()};
}

bool IsUsablePlacement(const TWinPlacement& p) {
    // With each value within 1048576, an edge plus a size reaches at most 2097152, well inside
    // int32_t.
    constexpr int32_t Limit = 1 << 20; // far beyond any screen; sums stay far from overflow
    for (int32_t v : {p.x, p.y, p.width, p.height})
        if (v < -Limit || v > Limit) return false;
    return true;
}

bool IsPlacementAcceptable(const TWinPlacement& p, TPlacementUse use, const TScreenInfo& screen) {
    if (use == TPlacementUse::SettingsFile) return IsUsablePlacement(p);
    // 64-bit sums: a stored x near the 32-bit limit must not wrap into the screen.
    return p.x >= 0 && p.y >= 0 && p.height >= 72 && p.width >= 120 &&
           int64_t(p.x) + p.width <= screen.width && int64_t(p.y) + p.height <= screen.height;
}

std::optional<TWinPlacement> CheckedPlacement(const TWinPlacement& stored, TPlacementUse use,
                                              const TScreenInfo& screen, TRandom& random) {
    if (IsPlacementAcceptable(stored, use, screen)) return stored;
    TWinPlacement p;
    switch (use) {
    case TPlacementUse::LauncherFrame: {
        // Separate statements fix the draw order; as call arguments the two draws could run in
        // either order.
        int32_t x = random.Next31() % 30;
        int32_t y = random.Next31() % 30;
        return MakePlacement(&p, x, y, 120, 72, 0);
    }
    case TPlacementUse::Document: {
        int32_t rY = random.Next31(); // drawn first
        int32_t rX = random.Next31();
        // On a screen 1920 pixels wide both sides become 960, whatever the screen's height.
        int32_t half = screen.width / 2;
        return MakePlacement(&p, rX % 80, screen.captionMenuHeight + rY % 30, half, half, 0);
    }
    case TPlacementUse::SettingsFile:
        break;
    }
    return std::nullopt;
}

} // namespace kv
