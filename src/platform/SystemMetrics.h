#pragma once
// Sizes of the screen and of window decorations, as window placement needs them.

namespace kv {

int ScreenWidth();
int ScreenHeight();
// Height of a window's title bar and of a menu bar, in pixels.
int CaptionHeight();
int MenuBarHeight();

} // namespace kv

namespace kv {

class TWindow;
struct TWindowRect;

// The window's rectangle in screen coordinates (child windows included).
TWindowRect ScreenRectOf(const TWindow& window);

} // namespace kv
