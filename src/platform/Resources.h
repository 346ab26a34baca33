#pragma once
// The program's resources: menus, accelerator tables, dialog templates, the
// string table and raw help texts. They are UTF-8 text files under resources/,
// compiled into the binary and read as look-ups need them (format: resources/README.md).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Keys.h"

namespace kv {

// --- menus ---------------------------------------------------------------------
struct TMenuItem {
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    int id = 0;       // command id (Command items)
    std::string text; // with '&' marking the mnemonic
    bool enabled = true;
    bool checked = false;
    std::vector<TMenuItem> items; // Popup items
};

struct TMenuTemplate {
    std::string name;
    std::vector<TMenuItem> items; // the menu bar: popups and commands placed directly on it
};

// --- accelerators --------------------------------------------------------------
struct TAccelEntry {
    TKeyChord key;
    int id = 0;
};
struct TAccelTemplate {
    std::string name;
    std::vector<TAccelEntry> entries;
};

// --- dialog templates -----------------------------------------------------------
enum class TControlKind {
    Static,
    Edit,
    MaskedEdit, // an edit that hides what is typed (passwords)
    CheckBox,
    Radio,
    Button,
    ListBox,
    ComboBox,
    ScrollBar,
    GroupBox,
    Row, // layout only: its children side by side
};

enum TControlFlag : unsigned {
    CfDefault = 1u << 0,   // default push button (Enter)
    CfHidden = 1u << 1,    // created invisible
    CfDisabled = 1u << 2,  // created greyed
    CfGroup = 1u << 3,     // a radio button that starts a new group
    CfMultiLine = 1u << 4, // edit with several lines
    CfReadOnly = 1u << 5,
    CfSorted = 1u << 6,       // list and combo boxes keep their items sorted
    CfVertical = 1u << 7,     // vertical scroll bar (horizontal otherwise)
    CfDropList = 1u << 8,     // combo box without an edit field
    CfChecked = 1u << 9,      // check box or radio button checked at creation
    CfMultiSelect = 1u << 10, // list box whose items are selected independently
};

struct TControlTemplate {
    TControlKind kind = TControlKind::Static;
    int id = -1;
    std::string text;
    unsigned flags = 0;
    int x = -1, y = -1, width = -1, height = -1; // pixels; -1: laid out automatically
    std::vector<TControlTemplate> children;      // GroupBox and Row contents
};

struct TDialogTemplate {
    std::string name;
    std::string caption;
    int width = -1, height = -1; // fixed size in pixels when given
    std::vector<TControlTemplate> controls;
    bool HasCoordinates() const;
};

// --- look-ups -------------------------------------------------------------------
// Nullptr / nullopt when the resource does not exist.
const TMenuTemplate* FindMenuTemplate(std::string_view name);
const TAccelTemplate* FindAccelTemplate(std::string_view name);
const TDialogTemplate* FindDialogTemplate(std::string_view name);
// The string-table entry (UTF-8); "" when there is none.
std::string LoadString(int id);
bool HasString(int id);
// The message for error code n is string 400 + n; a code without one gets "erro n".
inline constexpr int MessageStringBase = 400;
std::string MessageText(int code);
// A raw help text by resource name (the file's name without ".txt").
std::optional<std::string> FindHelpText(std::string_view name);

// Problems found while parsing the built-in resources ("file:line: message"); empty when
// sound. Reads every built-in file not read yet.
const std::vector<std::string>& ResourceErrors();

// Adds resources from text in the format of resources/*.kvr, as if it were one more
// file of that name (tests use it for fixtures). Returns the parse errors.
std::vector<std::string> AddResourceText(std::string_view fileName, std::string_view text);
// Adds or replaces a help text.
void AddHelpText(std::string_view name, std::string_view text);

} // namespace kv
