#pragma once
// Sizes of the screen and of window decorations, as window placement needs them.

namespace kv {

int ScreenWidth();
int ScreenHeight();
// Height of a window's title bar and of a menu bar, in pixels.
int CaptionHeight();
int MenuBarHeight();

} // namespace kv
