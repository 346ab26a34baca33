#pragma once
// Window placements as settings files and document headers keep them, and the one
// rule that decides whether a stored placement may be used and what replaces it.

#include <cstdint>
#include <optional>

#include "kernel/Random.h"

namespace kv {

// 17 bytes packed in files: x, y, width, height (int32 each), maximised (byte).
struct TWinPlacement {
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint8_t maximized = 0;
};
inline constexpr int WinPlacementBytes = 17;

TWinPlacement MakePlacement(TWinPlacement* r, int32_t x, int32_t y, int32_t width, int32_t height,
                            uint8_t maximized);

// The screen as placements need it.
struct TScreenInfo {
    int width = 0, height = 0;
    int captionMenuHeight = 0; // a title bar and a menu bar
    static TScreenInfo Current();
};

// Who places a window from a stored placement.
enum class TPlacementUse {
    // The launcher and an opened document take a stored placement only when it is at
    // least 120 x 72, starts at x, y >= 0 and lies wholly on the screen. Otherwise the
    // launcher becomes 120 x 72 within 30 pixels of the top-left corner, a document a
    // square of half the screen width near the top left.
    LauncherFrame,
    Document,
    // A settings file's placement is a new window's first placement as it stands
    // (partly off the screen included), unless no window can take it: then the
    // whole file is refused.
    SettingsFile,
};

// False for a placement no window can take: an edge or size beyond any screen,
// whose sums would overflow. Such a placement is never applied.
bool IsUsablePlacement(const TWinPlacement& p);
bool IsPlacementAcceptable(const TWinPlacement& p, TPlacementUse use, const TScreenInfo& screen);

// The stored placement when acceptable, otherwise the replacement for the use;
// nullopt for a refused settings-file placement. Replacements draw from `random`
// (the launcher x then y, a document y then x).
std::optional<TWinPlacement> CheckedPlacement(const TWinPlacement& stored, TPlacementUse use,
                                              const TScreenInfo& screen, TRandom& random);

} // namespace kv
