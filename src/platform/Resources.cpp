/*
 * Parses text templates for menus, accelerators, dialogs and strings into one process-wide store
 * and answers look-ups from it. A look-up goes through Find, which searches the store's table and,
 * on a miss, has ReadNextFile parse one more file, repeating until the entry turns up or the files
 * run out. Each text gets its own TParser, which cuts it into tokens and lines first and then
 * walks the lines with a single cursor shared by its block methods. Where a name or number is
 * defined twice the first definition stays, so the reading order decides the result. Help texts
 * take a separate path: one file per topic, cached in the same store.
 */
#include "platform/Resources.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <memory>
#include <span>

#include "platform/CommandTable.h"

namespace kv {

// True for a fixed size or for any control, however deeply nested, that was given a position.
// Testing x alone is enough for parsed templates, since ParseControls sets the four AT numbers
// together or leaves them all at -1. A control at x 0 counts as placed.
bool TDialogTemplate::HasCoordinates() const {
    if (width > 0 && height > 0) return true;
    // A list of pointers instead of recursion; they point into the template's own vectors, which
    // must not change during the walk.
    std::vector<const TControlTemplate*> stack;
    for (const TControlTemplate& c : controls)
        stack.push_back(&c);
    while (!stack.empty()) {
        const TControlTemplate* c = stack.back();
        stack.pop_back();
        if (c->x >= 0) return true;
        for (const TControlTemplate& child : c->children)
            stack.push_back(&child);
    }
    return false;
}

namespace {

// Nothing is erased from these maps, and a std::map does not move its entries when others are
// added, so pointers handed out by Find stay good while later files are read. The std::less<>
// comparison lets a string_view be looked up without building a std::string.
struct TStore {
    std::map<std::string, TMenuTemplate, std::less<>> menus;
    std::map<std::string, TAccelTemplate, std::less<>> accels;
    std::map<std::string, TDialogTemplate, std::less<>> dialogs;
    std::map<int, std::string> strings;
    std::map<std::string, std::string, std::less<>> help;
    // Problems of the built-in files; AddResourceText collects its own in a separate list.
    std::vector<std::string> errors;
    std::vector<QString> unread; // the template files, in the order they are read
    // Index of the first file in unread not tried yet; equal to the list's size once all have
    // been.
    size_t nextUnread = 0;
};

// --- tokens -----------------------------------------------------------------------
struct TToken {
    // Keeps text apart from words: "END" in quotes closes no block and "12" in quotes is no
    // number.
    bool quoted = false;
    std::string text;
};

// Holds at least one token, because Parse records no line without any; the block methods rely on
// this when they look at tokens[0] unchecked.
struct TLine {
    int number = 0;
    std::span<const TToken> tokens; // in the file's token list
};

// Splits one line into words and quoted texts; '#' outside quotes starts a comment.
bool Tokenize(std::string_view line, std::vector<TToken>& tokens, std::string& error) {
    // When this fails, tokens found earlier on the line are still in the list; the caller has to
    // take them off.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank, so files with CRLF line ends read the same as those
        // with LF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            TToken t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Plain characters up to the next quote or escape go in at once.
                size_t run = line.find_first_of("\"\\", i);
                if (run == std::string_view::npos) run = line.size();
                t.text.append(line.substr(i, run - i));
                i = run;
                if (i >= line.size()) break;
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash: the escaped character follows.
                if (i >= line.size()) break;
                char e = line[i++];
                // Two parallel strings: the position in the first picks the character from the
                // second. For \t, k is 2 and meant[2] is a tab.
                static constexpr std::string_view escaped = "nrt\"\\", meant = "\n\r\t\"\\";
                size_t k = escaped.find(e);
                if (k == std::string_view::npos) {
                    error = std::string("unknown escape \\") + e;
                    return false;
                }
                t.text += meant[k];
            }
            // Reached with closed still false when the line ends before the closing quote, also
            // right after a lone backslash. A text cannot run on to the next line.
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            tokens.push_back(std::move(t));
        } else {
            size_t start = i;
            // A quote ends a word even without a blank, so 12"abc" gives two tokens. A '#' does
            // not: a#b is one word, and a comment has to start where a new token could.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
                ++i;
            TToken t;
            t.text.assign(line.substr(start, i - start));
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

// Accepts a plain word that is one of the symbolic ids or a whole decimal int, with a minus sign
// allowed.
std::optional<int> ParseNumber(const TToken& t) {
    if (t.quoted) return std::nullopt;
    static const std::pair<const char*, int> symbols[] = {
        {"IDOK", IdOk}, {"IDCANCEL", IdCancel}, {"IDYES", IdYes}, {"IDNO", IdNo}, {"CM_EXIT", IdExit}};
    for (const auto& [name, value] : symbols)
        if (t.text == name) return value;
    int value = 0;
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The pointer test refuses trailing characters, as in 12x; the error code covers words that
    // are no number and values too large for an int.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

// Serves one text and is then discarded. Every block method takes lines through next_ and returns
// with it just past the END of its block, or at the end of the lines, so nested blocks can call
// each other without passing positions.
class TParser {
public:
    TParser(TStore& store, std::string file, std::vector<std::string>& errors)
        : store_(store), file_(std::move(file)), errors_(errors) {}

    void Parse(std::string_view text) {
        // Every token of the file in one list; a line is its number and its stretch of
        // the list, pointed to once the list has stopped growing.
        std::vector<std::pair<int, size_t>> firsts;
        int number = 0;
        size_t pos = 0;
        // The <= lets the last line be read without a newline after it. A text that ends in a
        // newline gives one more, empty line, which adds no tokens.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ++number;
            const size_t first = tokens_.size();
            std::string error;
            if (!Tokenize(text.substr(pos, end - pos), tokens_, error)) {
                Error(number, error);
                // A line's tokens are later taken to reach up to the next recorded line's first,
                // so leftovers of a bad line would be added to the good line before it.
                tokens_.resize(first);
            } else if (tokens_.size() > first) {
                firsts.emplace_back(number, first);
            }
            pos = end + 1;
        }
        lines_.reserve(firsts.size());
        for (size_t k = 0; k < firsts.size(); ++k) {
            const size_t first = firsts[k].second;
            const size_t last = k + 1 < firsts.size() ? firsts[k + 1].second : tokens_.size();
            lines_.push_back(
                {firsts[k].first, std::span<const TToken>(tokens_).subspan(first, last - first)});
        }
        // Ends because ParseBlock takes at least one line per call, even when it reports an error.
        while (next_ < lines_.size())
            ParseBlock();
    }

private:
    TStore& store_;
    std::string file_;
    std::vector<std::string>& errors_;
    std::vector<TToken> tokens_;
    std::vector<TLine> lines_;
    size_t next_ = 0;

    void Error(int line, const std::string& message) {
        errors_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
    }

    // Looks at the first token only; further words after END are ignored.
    static bool IsEnd(const TLine& l) { return !l.tokens[0].quoted && l.tokens[0].text == "END"; }

    // Skips to the END that closes the block opened at the current line.
    void SkipBlock() {
        // The opening line has already been taken, hence 1. POPUP, ROW and GROUPBOX lines inside
        // have ENDs of their own, which must not be mistaken for the one sought. If the lines run
        // out first, the skip just stops there.
        int depth = 1;
        while (next_ < lines_.size() && depth > 0) {
            const TLine& l = lines_[next_++];
            if (IsEnd(l))
                --depth;
            else if (!l.tokens[0].quoted && (l.tokens[0].text == "POPUP" || l.tokens[0].text == "ROW" ||
                                             l.tokens[0].text == "GROUPBOX"))
                ++depth;
        }
    }

    // Reads one top-level block. A block is parsed to its END before its name is checked against
    // the store, so a duplicate is reported but the cursor still lands on the next block.
    void ParseBlock() {
        const TLine& head = lines_[next_++];
        const std::string& kind = head.tokens[0].text;
        if (kind == "STRINGTABLE" && head.tokens.size() == 1) {
            ParseStrings();
        } else if (kind == "MENU" && head.tokens.size() == 2) {
            TMenuTemplate menu;
            menu.name = head.tokens[1].text;
            ParseMenuItems(menu.items, 0);
            // The message takes the name from the line and not from menu, which emplace may have
            // moved from even when it inserts nothing.
            if (!store_.menus.emplace(menu.name, std::move(menu)).second)
                Error(head.number, "menu " + head.tokens[1].text + " defined twice");
        } else if (kind == "ACCELERATORS" && head.tokens.size() == 2) {
            TAccelTemplate accel;
            accel.name = head.tokens[1].text;
            ParseAccels(accel);
            if (!store_.accels.emplace(accel.name, std::move(accel)).second)
                Error(head.number, "accelerators " + head.tokens[1].text + " defined twice");
        } else if (kind == "DIALOG" && head.tokens.size() >= 3 && head.tokens[2].quoted) {
            TDialogTemplate dialog;
            dialog.name = head.tokens[1].text;
            dialog.caption = head.tokens[2].text;
            if (head.tokens.size() == 6 && head.tokens[3].text == "SIZE") {
                // Both numbers must be positive, or neither is stored. A bad size leaves the
                // dialog at -1 by -1 and its controls are still read, so one mistake does not hide
                // those further down.
                std::optional<int> w = ParseNumber(head.tokens[4]), h = ParseNumber(head.tokens[5]);
                if (!w || !h || *w <= 0 || *h <= 0)
                    Error(head.number, "bad dialog size");
                else
                    dialog.width = *w, dialog.height = *h;
            } else if (head.tokens.size() != 3) {
                Error(head.number, "expected DIALOG name \"caption\" [SIZE w h]");
            }
            ParseControls(dialog.controls, 0);
            if (!store_.dialogs.emplace(dialog.name, std::move(dialog)).second)
                Error(head.number, "dialog " + head.tokens[1].text + " defined twice");
        } else {
            Error(head.number,
                  "expected STRINGTABLE, MENU name, ACCELERATORS name or DIALOG name \"caption\"");
            // A known kind with a wrong heading still has a body, skipped here so that its lines
            // are not each reported as bad headings. After an unknown word only that line is
            // dropped and the next is tried as a heading.
            if (kind == "STRINGTABLE" || kind == "MENU" || kind == "ACCELERATORS" || kind == "DIALOG")
                SkipBlock();
        }
    }

    void ParseStrings() {
        while (next_ < lines_.size()) {
            const TLine& l = lines_[next_++];
            if (IsEnd(l)) return;
            // Stays empty for a wrong token count, an unquoted text or a bad number, so one test
            // below covers all three.
            std::optional<int> id =
                l.tokens.size() == 2 && l.tokens[1].quoted ? ParseNumber(l.tokens[0]) : std::nullopt;
            if (!id) {
                Error(l.number, "expected: number \"text\"");
                continue;
            }
            if (!store_.strings.emplace(*id, l.tokens[1].text).second)
                Error(l.number, "string " + std::to_string(*id) + " defined twice");
        }
        // Blamed on the file's last line with tokens, which exists since a heading was read.
        // Nested blocks left open report once per level, and what was read so far is kept.
        Error(lines_.back().number, "missing END");
    }

    // Fills items up to the matching END, calling itself for each popup. A line that fits no form
    // is reported and left out, and reading goes on with the next.
    void ParseMenuItems(std::vector<TMenuItem>& items, int depth) {
        while (next_ < lines_.size()) {
            const TLine& l = lines_[next_++];
            if (IsEnd(l)) return;
            const std::string& word = l.tokens[0].text;
            TMenuItem item;
            // Index of the first token after the fixed part: 2 for POPUP "text", 3 for ITEM id
            // "text".
            size_t flagsFrom = 0;
            if (word == "SEPARATOR" && l.tokens.size() == 1) {
                item.kind = TMenuItem::Kind::Separator;
                items.push_back(std::move(item));
                continue;
            } else if (word == "POPUP" && l.tokens.size() >= 2 && l.tokens[1].quoted) {
                item.kind = TMenuItem::Kind::Popup;
                item.text = l.tokens[1].text;
                flagsFrom = 2;
            } else if (word == "ITEM" && l.tokens.size() >= 3 && l.tokens[2].quoted &&
                       ParseNumber(l.tokens[1])) {
                item.kind = TMenuItem::Kind::Command;
                item.id = *ParseNumber(l.tokens[1]);
                item.text = l.tokens[2].text;
                flagsFrom = 3;
            } else {
                Error(l.number, "expected POPUP \"text\", ITEM id \"text\", SEPARATOR or END");
                // A malformed POPUP takes its whole contents with it; otherwise its END would
                // close the menu around it too early.
                if (word == "POPUP") SkipBlock();
                continue;
            }
            for (size_t i = flagsFrom; i < l.tokens.size(); ++i) {
                if (l.tokens[i].text == "CHECKED")
                    item.checked = true;
                else if (l.tokens[i].text == "GRAYED")
                    item.enabled = false;
                else
                    Error(l.number, "unknown menu flag " + l.tokens[i].text);
            }
            // The flags must be read first: this call moves the cursor past the popup's contents,
            // while l still refers to its opening line.
            if (item.kind == TMenuItem::Kind::Popup) ParseMenuItems(item.items, depth + 1);
            items.push_back(std::move(item));
        }
        Error(lines_.back().number, "missing END");
    }

    void ParseAccels(TAccelTemplate& accel) {
        while (next_ < lines_.size()) {
            const TLine& l = lines_[next_++];
            if (IsEnd(l)) return;
            std::optional<TKeyChord> key =
                l.tokens.size() == 2 ? ParseKeyChord(l.tokens[0].text) : std::nullopt;
            std::optional<int> id = l.tokens.size() == 2 ? ParseNumber(l.tokens[1]) : std::nullopt;
            if (!key || !id || l.tokens[0].quoted) {
                Error(l.number, "expected: key id");
                continue;
            }
            // Entries keep the file's order, and a key given twice is neither reported nor merged.
            accel.entries.push_back({*key, *id});
        }
        Error(lines_.back().number, "missing END");
    }

    // Fills controls up to the matching END, calling itself for the contents of ROW and GROUPBOX.
    void ParseControls(std::vector<TControlTemplate>& controls, int depth) {
        static const std::pair<const char*, TControlKind> kinds[] = {
            {"STATIC", TControlKind::Static},       {"EDIT", TControlKind::Edit},
            {"MASKEDIT", TControlKind::MaskedEdit}, {"CHECKBOX", TControlKind::CheckBox},
            {"RADIO", TControlKind::Radio},         {"BUTTON", TControlKind::Button},
            {"LISTBOX", TControlKind::ListBox},     {"COMBOBOX", TControlKind::ComboBox},
            {"SCROLLBAR", TControlKind::ScrollBar}, {"GROUPBOX", TControlKind::GroupBox},
        };
        static const std::pair<const char*, unsigned> flagNames[] = {
            {"DEFAULT", CfDefault}, {"HIDDEN", CfHidden},           {"DISABLED", CfDisabled},
            {"GROUP", CfGroup},     {"MULTILINE", CfMultiLine},     {"READONLY", CfReadOnly},
            {"SORTED", CfSorted},   {"VERTICAL", CfVertical},       {"DROPLIST", CfDropList},
            {"CHECKED", CfChecked}, {"MULTISELECT", CfMultiSelect},
        };
        while (next_ < lines_.size()) {
            const TLine& l = lines_[next_++];
            if (IsEnd(l)) return;
            const std::string& word = l.tokens[0].text;
            TControlTemplate control;
            size_t i = 1;
            if (word == "ROW" && l.tokens.size() == 1) {
                // A row carries no id, text or flags, so these keep their defaults, the id being
                // -1.
                control.kind = TControlKind::Row;
                ParseControls(control.children, depth + 1);
                controls.push_back(std::move(control));
                continue;
            }
            bool known = false;
            for (const auto& [name, kind] : kinds)
                if (word == name) control.kind = kind, known = true;
            // Having an id also proves that there are at least three tokens, which makes the look
            // at tokens[2] in the next test valid.
            std::optional<int> id = l.tokens.size() >= 3 ? ParseNumber(l.tokens[1]) : std::nullopt;
            if (!known || !id || !l.tokens[2].quoted) {
                Error(l.number, "expected: KIND id \"text\" [flags] [AT x y w h], ROW or END");
                // A ROW gets here when it has further words on its line. Both kinds open a block,
                // which has to be skipped along with the bad line.
                if (word == "GROUPBOX" || word == "ROW") SkipBlock();
                continue;
            }
            control.id = *id;
            control.text = l.tokens[2].text;
            // Flags and AT may come in any order; if AT is given twice, the later one counts.
            for (i = 3; i < l.tokens.size(); ++i) {
                const std::string& f = l.tokens[i].text;
                if (f == "AT") {
                    std::optional<int> v[4];
                    bool ok = true;
                    for (int k = 0; k < 4; ++k) {
                        // A missing number is treated like an unreadable one, so a line that ends
                        // early is not read past its end.
                        v[k] = i + 1 + k < l.tokens.size() ? ParseNumber(l.tokens[i + 1 + k]) : std::nullopt;
                        ok = ok && v[k] && *v[k] >= 0;
                    }
                    if (!ok) {
                        Error(l.number, "AT needs four non-negative numbers");
                        // Gives up on the rest of the line, since it is unclear which words belong
                        // to AT. The control is still added, with the flags read before it and
                        // without these coordinates.
                        break;
                    }
                    control.x = *v[0], control.y = *v[1], control.width = *v[2], control.height = *v[3];
                    // Passes over the four numbers; the loop's own step passes over AT. With AT at
                    // token 3 the numbers are 4 to 7, i becomes 7, and the loop goes on at 8.
                    i += 4;
                    continue;
                }
                bool flagKnown = false;
                for (const auto& [name, bit] : flagNames)
                    if (f == name) control.flags |= bit, flagKnown = true;
                if (!flagKnown) Error(l.number, "unknown control flag " + f);
            }
            if (control.kind == TControlKind::GroupBox) ParseControls(control.children, depth + 1);
            controls.push_back(std::move(control));
        }
        Error(lines_.back().number, "missing END");
    }
};

void ParseInto(TStore& store, const std::string& file, std::string_view text,
               std::vector<std::string>& errors) {
    TParser(store, file, errors).Parse(text);
}

// Made on first use, and lists the template files without opening them. Look-ups by way of Find
// then read as few as they need.
TStore& Store() {
    static std::unique_ptr<TStore> store;
    if (!store) {
        store = std::make_unique<TStore>();
        QDirIterator it(":/korvane", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString path = it.next();
            if (path.endsWith(".kvr")) store->unread.push_back(std::move(path));
        }
        // QDirIterator promises no order, and the order decides which of two equal names wins.
        std::sort(store->unread.begin(), store->unread.end());
    }
    return *store;
}

// Reads the next template file not read yet, in the order of their names; false when
// every one is read. Files are read as look-ups need them, always in that order, so a
// look-up finds what reading them all would find (the first definition of a name).
// Help texts are read when first asked for, and the icons by whoever draws them.
bool ReadNextFile(TStore& store) {
    if (store.nextUnread >= store.unread.size()) return false;
    // Moved on before the file is opened, so one that cannot be read is reported once and not
    // tried again. The result is still true then, because files after it may hold what the caller
    // wants.
    const QString& path = store.unread[store.nextUnread++];
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        store.errors.push_back(path.toStdString() + ": cannot read");
        return true;
    }
    // Must outlive the parsing, which works on a view of these bytes; tokens and templates hold
    // copies.
    QByteArray bytes = f.readAll();
    ParseInto(store, QFileInfo(path).fileName().toStdString(),
              std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), store.errors);
    return true;
}

TStore& StoreReadWhole() {
    TStore& store = Store();
    while (ReadNextFile(store)) {
    }
    return store;
}

// The entry for `key` in one of the store's tables, reading further files until it
// turns up or none is left.
template <class Map, class Key> const typename Map::mapped_type* Find(Map TStore::*table, const Key& key) {
    TStore& store = Store();
    for (;;) {
        // The member pointer picks the table, so one loop serves menus, accelerators, dialogs and
        // strings alike.
        const Map& map = store.*table;
        if (auto it = map.find(key); it != map.end()) return &it->second;
        // A name that exists nowhere makes this read every file left; later misses then cost just
        // the map search.
        if (!ReadNextFile(store)) return nullptr;
    }
}

} // namespace

// The store keeps ownership of the result, here and in the two look-ups below; callers must not
// delete it.
const TMenuTemplate* FindMenuTemplate(std::string_view name) {
    return Find(&TStore::menus, name);
}

const TAccelTemplate* FindAccelTemplate(std::string_view name) {
    return Find(&TStore::accels, name);
}

const TDialogTemplate* FindDialogTemplate(std::string_view name) {
    return Find(&TStore::dialogs, name);
}

// Gives "" both for a missing string and for one defined as empty; HasString tells them apart.
std::string LoadString(int id) {
    const std::string* text = Find(&TStore::strings, id);
    return text ? *text : std::string();
}

bool HasString(int id) {
    return Find(&TStore::strings, id) != nullptr;
}

std::string MessageText(int code) {
    std::string text = LoadString(MessageStringBase + code);
    // A code without a text of its own still says which failure it was, never an empty box.
    if (text.empty()) text = "erro " + std::to_string(code);
    return text;
}

// The cache is asked first, so a text from AddHelpText takes precedence over a file of that name,
// and is found even under a name that the file path would refuse.
std::optional<std::string> FindHelpText(std::string_view name) {
    auto& m = Store().help;
    auto it = m.find(name);
    if (it != m.end()) return it->second;
    // Topic names are plain file names: nothing that could leave the help folder.
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos) return std::nullopt;
    QFile f(":/korvane/help/" + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".txt");
    // A miss is not remembered; asking for the same topic again tries the file again.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    m.emplace(std::string(name), text);
    return text;
}

// The reference is to the store's own list, which no longer grows once every file has been read.
const std::vector<std::string>& ResourceErrors() {
    return StoreReadWhole().errors;
}

std::vector<std::string> AddResourceText(std::string_view fileName, std::string_view text) {
    // After the built-in files, as if it were the last of them.
    std::vector<std::string> errors;
    // Reading the rest first makes built-in definitions win: a name they already use is reported
    // here as defined twice and the added one is dropped.
    ParseInto(StoreReadWhole(), std::string(fileName), text, errors);
    return errors;
}

void AddHelpText(std::string_view name, std::string_view text) {
    // Assignment through [] replaces an existing text, which emplace would leave alone.
    Store().help[std::string(name)] = std::string(text);
}

} // namespace kv
