#pragma once
// The window kinds the launcher opens: one row per kind says everything the
// launcher knows of it (its command, extension, title, counter, which documents
// it opens and what it hands the new window); the constructor comes from the
// kind's own folder, which registers it with the factory.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/LauncherCommands.h"

namespace kv {

class TWindow;

enum class TWindowKind {
    Plane,
    Hyperbolic,
    Solid,
    Sphere,
    Voronoi,
    Kites,
    Rhombs,
    Guess,
    Tiling,
    HypTiling,
    SphTiling,
    RgbDemo,
};
inline constexpr int WindowKindCount = 12;

enum class TTitleRule {
    Numbered,   // "sem nome", the kind's counter + 1, the extension
    Unnumbered, // "sem nome" and the extension
    Guess,      // "guess"
    RgbDemo,    // string 246
};

struct TWindowKindRow {
    TWindowKind kind;
    int command;           // the launcher's menu command
    const char* extension; // of the title and of the documents it opens ("" none)
    TTitleRule title;
    bool counted;           // new windows are numbered by a counter of their own
    bool opensDocuments;    // documents with the extension open in this kind
    bool notepad;           // the window owns a notepad
    bool openLastOption;    // open-last follows the launcher's option (else off)
    bool readUnlessDefault; // reads its settings file unless use-defaults is on (else never)
};

// Every kind, in the launcher's menu order.
std::span<const TWindowKindRow> WindowKindRows();
const TWindowKindRow& RowOfKind(TWindowKind kind);
// nullptr for a command that opens no window kind.
const TWindowKindRow* RowOfCommand(int command);

// The window kind of a document name: the three characters after the last '.'
// of the file name (folders do not count), case-insensitive; nullopt for any other.
std::optional<TWindowKind> DocumentKindOfName(std::string_view name);

// What the launcher sets on every window it opens, right after the window's
// constructor: the document window keeps them in fields of its own.
struct TKindWindowSetup {
    bool hasNotepad = false;   // the window owns a notepad
    bool openLast = false;     // opens the last document when it has no start-up file
    bool readSettings = false; // reads its settings file when it is set up
    std::string startupFile;   // the document to open ("" none)
};

// Builds the window of one kind with `parent` as its parent and `title` as its
// title, stores the four values in it and returns it, or nullptr when it
// cannot be built. The launcher then creates and shows it.
using TKindConstructor =
    std::function<TWindow*(TWindow* parent, const std::string& title, const TKindWindowSetup& setup)>;

// The constructors of the kinds; a kind without one has its launcher command greyed.
class TWindowFactory {
public:
    // Replaces the kind's constructor; an empty one unregisters the kind.
    void Register(TWindowKind kind, TKindConstructor constructor);
    bool IsRegistered(TWindowKind kind) const;
    // nullptr when the kind is not registered or its constructor gave nothing.
    TWindow* Build(TWindowKind kind, TWindow* parent, const std::string& title,
                   const TKindWindowSetup& setup) const;

private:
    std::array<TKindConstructor, WindowKindCount> constructors_{};
};

// Each window-kind folder exports one function that registers its kinds, e.g.
// `void RegisterPlaneWindowKinds(TWindowFactory&)` in src/plane; this calls them all.
void RegisterBuiltInWindowKinds(TWindowFactory& factory);

} // namespace kv
