#pragma once
// The state of one dialog control. The dialog keeps it whether or not its native
// window exists; the native widgets mirror it and report the user's changes back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/LogFont.h"
#include "platform/Resources.h"

class QWidget;

namespace kv {

struct TControl {
    TControlKind kind = TControlKind::Static;
    int id = -1;
    unsigned flags = 0;
    std::string text;     // static, edit, button and group texts; a combo box's edit text
    bool checked = false; // check boxes and radio buttons
    bool enabled = true;
    bool visible = true;
    int limit = 0;                  // edits: most characters the user may type (0: no limit)
    std::vector<std::string> items; // list and combo boxes
    int selection = -1;             // list and combo boxes: selected item, -1 none
    std::vector<uint8_t> marks;     // multiple-selection list boxes: one flag per item
    int caret = -1;                 // edits: insertion point in characters, -1 at the end
    std::optional<TLogFont> font;   // a font of its own instead of the dialog's
    int scrollMin = 0, scrollMax = 100, scrollPos = 0, scrollPage = 10;
    int radioGroup = -1;       // radio buttons of one group share the number
    QWidget* widget = nullptr; // the native control while it exists
};

// The first `limit` characters of a UTF-8 text (limit <= 0: all of it).
std::string LimitUtf8(std::string_view text, int limit);

} // namespace kv
