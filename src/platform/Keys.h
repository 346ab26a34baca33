#pragma once
// Key codes as the program uses them: letters are their upper-case character
// codes, digits their character codes, and the other keys have fixed numbers of
// their own (below). A key chord adds the modifier keys held with it.

#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum TKeyCode : int {
    KeyNone = 0,
    KeyBackspace = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    // '0'..'9' = 48..57, 'A'..'Z' = 65..90
    KeyAdd = 107,      // '+' on the number pad and the main keyboard
    KeySubtract = 109, // '-'
    KeyF1 = 112,       // KeyF1 + n - 1 for Fn, n = 1..12
    KeyF12 = 123,
};

enum TKeyModifier : unsigned {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
};

struct TKeyChord {
    int key = KeyNone;
    unsigned modifiers = 0;
    bool operator==(const TKeyChord&) const = default;
};

// "F2", "Ctrl+O", "Ctrl+Shift+S", "Shift+F3", "Del", "Space", "Esc", "Enter", "A", "+", ...
std::optional<TKeyChord> ParseKeyChord(std::string_view text);
// The chord as shown beside a menu item: "Ctrl+Shift+S".
std::string KeyChordText(const TKeyChord& chord);

} // namespace kv
