/*
 * Translates key chords between text, the program's key codes and Qt's key codes. Letters become
 * upper-case character codes, digits their character codes, and function keys a run starting at
 * KeyF1, whether they come from text or from Qt, so both sources give the same code for the same
 * key. Parsing and writing text share one name table for the remaining keys.
 */
#include "platform/Keys.h"

#include <QKeyEvent>
#include <cctype>

#include "QtBridge.h"

namespace kv {

namespace {

// Parsing accepts any row, so "Esc" and "Escape" give one code, while writing stops at the first
// match and shows "Esc".
struct TNamedKey {
    const char* name;
    int key;
};
// The first name of a key is the one shown.
const TNamedKey NamedKeys[] = {
    {"Backspace", KeyBackspace},
    {"Tab", KeyTab},
    {"Enter", KeyReturn},
    {"Return", KeyReturn},
    {"Esc", KeyEscape},
    {"Escape", KeyEscape},
    {"Space", KeySpace},
    {"PgUp", KeyPageUp},
    {"PageUp", KeyPageUp},
    {"PgDown", KeyPageDown},
    {"PageDown", KeyPageDown},
    {"End", KeyEnd},
    {"Home", KeyHome},
    {"Left", KeyLeft},
    {"Up", KeyUp},
    {"Right", KeyRight},
    {"Down", KeyDown},
    {"Ins", KeyInsert},
    {"Insert", KeyInsert},
    {"Del", KeyDelete},
    {"Delete", KeyDelete},
    {"+", KeyAdd},
    {"Plus", KeyAdd},
    {"-", KeySubtract},
    {"Minus", KeySubtract},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative values, which plain char can hold
    // for bytes above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<int> ParseKeyName(std::string_view name) {
    // Other single characters fall through to the table, where "+" and "-" are found. A lone "F"
    // is settled here as the letter.
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return std::toupper(c);
        if (std::isdigit(c)) return c;
    }
    for (const TNamedKey& k : NamedKeys)
        if (EqualNoCase(name, k.name)) return k.key;
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            // Testing n before each further digit keeps it from overflowing: "F100000" reaches
            // 1000 and is then rejected.
            if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100) return std::nullopt;
            n = n * 10 + (name[i] - '0');
        }
        // "F0" and "F13" fail here, while "F05" is read as F5.
        if (n >= 1 && n <= 12) return KeyF1 + n - 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<TKeyChord> ParseKeyChord(std::string_view text) {
    TKeyChord chord;
    // The key comes last; "Ctrl++" names the plus key.
    std::string_view keyPart = text, modPart;
    // "Ctrl++" splits into the key "+" and the modifier "Ctrl"; the general split at the last plus
    // would leave the key empty.
    if (text.size() >= 2 && text.substr(text.size() - 2) == "++") {
        keyPart = "+";
        modPart = text.substr(0, text.size() - 2);
    } else if (text != "+") {
        size_t plus = text.rfind('+');
        if (plus != std::string_view::npos) {
            // "Ctrl+Shift+A" gives the key "A" and the modifiers "Ctrl+Shift". "Ctrl+" leaves an
            // empty key, which ParseKeyName rejects.
            keyPart = text.substr(plus + 1);
            modPart = text.substr(0, plus);
        }
    }
    while (!modPart.empty()) {
        size_t plus = modPart.find('+');
        // Without a further plus, find gives npos and substr takes the whole rest, which is the
        // last modifier.
        std::string_view m = modPart.substr(0, plus);
        if (EqualNoCase(m, "Ctrl"))
            chord.modifiers |= ModCtrl;
        else if (EqualNoCase(m, "Shift"))
            chord.modifiers |= ModShift;
        else if (EqualNoCase(m, "Alt"))
            chord.modifiers |= ModAlt;
        else
            return std::nullopt;
        if (plus == std::string_view::npos) break;
        modPart = modPart.substr(plus + 1);
        // Rejects a trailing separator such as the one in "Ctrl++A", where the modifier part is
        // "Ctrl+"; the loop would otherwise end quietly and accept it.
        if (modPart.empty()) return std::nullopt;
    }
    std::optional<int> key = ParseKeyName(keyPart);
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}

// Modifiers come out in a fixed order however they were typed, so "shift+ctrl+a" is shown as
// "Ctrl+Shift+A".
std::string KeyChordText(const TKeyChord& chord) {
    std::string text;
    if (chord.modifiers & ModCtrl) text += "Ctrl+";
    if (chord.modifiers & ModShift) text += "Shift+";
    if (chord.modifiers & ModAlt) text += "Alt+";
    if (chord.key >= KeyF1 && chord.key <= KeyF12) {
        text += "F" + std::to_string(chord.key - KeyF1 + 1);
    } else if ((chord.key >= 'A' && chord.key <= 'Z') || (chord.key >= '0' && chord.key <= '9')) {
        text += static_cast<char>(chord.key);
    } else {
        for (const TNamedKey& k : NamedKeys)
            if (k.key == chord.key) {
                text += k.name;
                return text;
            }
        // A code without a name still gives visible text, but ParseKeyChord does not read "?"
        // back.
        text += "?";
    }
    return text;
}

// Modifiers other than these three are dropped, including Qt's keypad flag, so a digit typed on
// the keypad gives the same chord as one from the main row.
TKeyChord ChordFromQtKey(int qtKey, Qt::KeyboardModifiers mods) {
    TKeyChord chord;
    if (mods & Qt::ShiftModifier) chord.modifiers |= ModShift;
    if (mods & Qt::ControlModifier) chord.modifiers |= ModCtrl;
    if (mods & Qt::AltModifier) chord.modifiers |= ModAlt;
    // Qt numbers these ranges consecutively, so the offset carries over: Key_C is 2 past Key_A and
    // gives 'C', and Key_F5 gives KeyF1 + 4.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        chord.key = 'A' + (qtKey - Qt::Key_A);
    else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        chord.key = '0' + (qtKey - Qt::Key_0);
    else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        chord.key = KeyF1 + (qtKey - Qt::Key_F1);
    else {
        switch (qtKey) {
        case Qt::Key_Backspace:
            chord.key = KeyBackspace;
            break;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab. Shift was already taken from the modifiers, so the
        // chord comes out as Shift+Tab.
        case Qt::Key_Backtab:
            chord.key = KeyTab;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chord.key = KeyReturn;
            break;
        case Qt::Key_Escape:
            chord.key = KeyEscape;
            break;
        case Qt::Key_Space:
            chord.key = KeySpace;
            break;
        case Qt::Key_PageUp:
            chord.key = KeyPageUp;
            break;
        case Qt::Key_PageDown:
            chord.key = KeyPageDown;
            break;
        case Qt::Key_End:
            chord.key = KeyEnd;
            break;
        case Qt::Key_Home:
            chord.key = KeyHome;
            break;
        case Qt::Key_Left:
            chord.key = KeyLeft;
            break;
        case Qt::Key_Up:
            chord.key = KeyUp;
            break;
        case Qt::Key_Right:
            chord.key = KeyRight;
            break;
        case Qt::Key_Down:
            chord.key = KeyDown;
            break;
        case Qt::Key_Insert:
            chord.key = KeyInsert;
            break;
        case Qt::Key_Delete:
            chord.key = KeyDelete;
            break;
        case Qt::Key_Plus:
            chord.key = KeyAdd;
            break;
        case Qt::Key_Minus:
            chord.key = KeySubtract;
            break;
        default:
            // An unsupported key keeps its modifiers but carries no key code.
            chord.key = KeyNone;
            break;
        }
    }
    return chord;
}

} // namespace kv
