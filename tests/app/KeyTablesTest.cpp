// Every key of every key table in resources/, pressed in a window that shows the
// table, reaches its command there: a key event sent to the window comes to that
// window's command with the table's id, and the window has a handler for it. The
// tables are read from the resource files here, not through the program's reader,
// and each is held to a window of its own: a table that no window of the program
// shows, or a window that takes none, fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LauncherSupport.h"
#include "app/FigrFrame.h"
#include "engine/win/Figr11Win.h"
#include "engine/win/GraphWin.h"
#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "framework/TextWin.h"
#include "platform/Application.h"
#include "platform/CommandWatch.h"
#include "platform/FrameWindow.h"

using namespace kv;

namespace {

struct TKeyLine {
    std::string chord; // as the table writes it: "Ctrl+Shift+P"
    int id = 0;
};

// Every ACCELERATORS block of the .kvr files under resources/, by name.
std::map<std::string, std::vector<TKeyLine>> KeyTablesOfResources() {
    std::map<std::string, std::vector<TKeyLine>> tables;
    const std::filesystem::path root = std::filesystem::path(KORVANE_SOURCE_DIR) / "resources";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".kvr") continue;
        std::ifstream in(entry.path());
        std::string line, table;
        while (std::getline(in, line)) {
            // Key lines hold no quoted text: a '#' starts a comment.
            const std::string code = line.substr(0, line.find('#'));
            std::istringstream words(code);
            std::string first, second;
            words >> first >> second;
            if (first == "ACCELERATORS") {
                table = second;
                tables[table];
            } else if (!table.empty() && first == "END") {
                table.clear();
            } else if (!table.empty() && !first.empty()) {
                tables[table].push_back({first, std::stoi(second)});
            }
        }
    }
    return tables;
}

// The Qt key and modifiers of a chord as the resource format names them.
std::optional<std::pair<int, Qt::KeyboardModifiers>> QtKeyOfChord(const std::string& chord) {
    Qt::KeyboardModifiers mods;
    std::string key = chord;
    for (const auto& [name, mod] :
         {std::pair{"Ctrl+", Qt::ControlModifier}, std::pair{"Shift+", Qt::ShiftModifier},
          std::pair{"Alt+", Qt::AltModifier}}) {
        const std::string prefix = name;
        // "Ctrl++" names the plus key: a prefix is taken only with a key behind it.
        while (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) {
            mods |= mod;
            key = key.substr(prefix.size());
        }
    }
    static const std::map<std::string, int> named = {
        {"Enter", Qt::Key_Return},
        {"Esc", Qt::Key_Escape},
        {"Space", Qt::Key_Space},
        {"Tab", Qt::Key_Tab},
        {"Backspace", Qt::Key_Backspace},
        {"Ins", Qt::Key_Insert},
        {"Del", Qt::Key_Delete},
        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},
        {"PgUp", Qt::Key_PageUp},
        {"PgDown", Qt::Key_PageDown},
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
        {"+", Qt::Key_Plus},
        {"-", Qt::Key_Minus},
    };
    if (auto it = named.find(key); it != named.end()) return std::pair{it->second, mods};
    if (key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0])))
        return std::pair{Qt::Key_A + (key[0] - 'A'), mods};
    if (key.size() == 1 && std::isdigit(static_cast<unsigned char>(key[0])))
        return std::pair{Qt::Key_0 + (key[0] - '0'), mods};
    if (key.size() >= 2 && key[0] == 'F') {
        const int n = std::stoi(key.substr(1));
        if (n >= 1 && n <= 12) return std::pair{Qt::Key_F1 + n - 1, mods};
    }
    return std::nullopt;
}

// The commands that reach a target while the keys are pressed; none goes further.
class TCommandsReached {
public:
    TCommandsReached() {
        previous_ = SetCommandWatch([this](TCommandTarget& target, int id) {
            reached_.push_back({&target, id});
            return false;
        });
    }
    ~TCommandsReached() { SetCommandWatch(std::move(previous_)); }
    std::vector<std::pair<TCommandTarget*, int>> Take() { return std::exchange(reached_, {}); }

private:
    TCommandWatch previous_;
    std::vector<std::pair<TCommandTarget*, int>> reached_;
};

// Presses every key of the table in the window and checks where each one went.
void ExpectKeysReachCommands(TFrameWindow& window, const std::vector<TKeyLine>& table) {
    ASSERT_TRUE(window.IsCreated());
    ASSERT_FALSE(table.empty());
    TCommandsReached reached;
    for (const TKeyLine& k : table) {
        SCOPED_TRACE(k.chord + " " + std::to_string(k.id));
        const std::optional<std::pair<int, Qt::KeyboardModifiers>> key = QtKeyOfChord(k.chord);
        ASSERT_TRUE(key.has_value()) << "a key the format does not name";
        QKeyEvent press(QEvent::KeyPress, key->first, key->second);
        QApplication::sendEvent(window.Widget(), &press);
        const std::vector<std::pair<TCommandTarget*, int>> got = reached.Take();
        ASSERT_EQ(got.size(), 1u) << "the key reached no command, or more than one";
        EXPECT_EQ(got[0].first, static_cast<TCommandTarget*>(&window));
        EXPECT_EQ(got[0].second, k.id);
        EXPECT_TRUE(window.HasHandler(k.id)) << "no handler for the key's command";
    }
}

// A window of a kind the launcher opens.
TFrameWindow* KeyTablesOpenKind(TFigrFrame& frame, TWindowKind kind) {
    return dynamic_cast<TFrameWindow*>(frame.OpenKindWindow(kind, ""));
}

} // namespace

TEST(KeyTables, EveryKeyOfEveryWindowReachesItsCommand) {
    const std::map<std::string, std::vector<TKeyLine>> tables = KeyTablesOfResources();
    ASSERT_FALSE(tables.empty());
    kvtest::TMainLauncherFrame frame;
    // The window that shows each table, made when its turn comes.
    const std::map<std::string, std::function<TFrameWindow*()>> windows = {
        {"FIGRMENU", [&] { return &*frame; }},
        {"FIG2MENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Plane); }},
        {"FIGHMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Hyperbolic); }},
        {"FIG3MENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Solid); }},
        {"FIGSMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Sphere); }},
        {"VORMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Voronoi); }},
        {"KITEMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Kites); }},
        {"RHOMBMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Rhombs); }},
        {"GUESSMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Guess); }},
        {"TESSMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::Tiling); }},
        {"HTESSMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::HypTiling); }},
        {"STESSMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::SphTiling); }},
        {"RGBMENU", [&] { return KeyTablesOpenKind(*frame, TWindowKind::RgbDemo); }},
        // The graph window of a plane figure with two measurement texts.
        {"GRAFMENU",
         [&]() -> TFrameWindow* {
             auto* plane = dynamic_cast<TFigr11Win*>(KeyTablesOpenKind(*frame, TWindowKind::Plane));
             if (!plane) return nullptr;
             plane->AddMeasure("1", 0, true);
             plane->AddMeasure("2", 0, true);
             if (plane->OpenGraphWindow() != 0) return nullptr;
             return plane->GraphWindow();
         }},
        // The help window, a text window.
        {"TEXTMENU",
         [&]() -> TFrameWindow* {
             auto* plane = dynamic_cast<TOLMWin*>(KeyTablesOpenKind(*frame, TWindowKind::Plane));
             return plane ? plane->HelpWindow() : nullptr;
         }},
        {"NOTEMENU",
         [&]() -> TFrameWindow* {
             auto* plane = dynamic_cast<TOLMWin*>(KeyTablesOpenKind(*frame, TWindowKind::Plane));
             if (!plane || !plane->Notepad()) return nullptr;
             plane->Notepad()->Create();
             return plane->Notepad();
         }},
    };
    // The macro level's table, which every kind standing on that level replaces by its own.
    const std::set<std::string> levelTables = {"MACMENU"};

    for (const auto& [name, keys] : tables) {
        SCOPED_TRACE(name);
        if (levelTables.count(name)) continue;
        const auto maker = windows.find(name);
        ASSERT_NE(maker, windows.end()) << "a key table no window of the test shows";
        TFrameWindow* window = maker->second();
        ASSERT_NE(window, nullptr);
        ExpectKeysReachCommands(*window, keys);
    }
    for (const auto& [name, maker] : windows)
        EXPECT_TRUE(tables.count(name)) << name << ": no such key table";
}
