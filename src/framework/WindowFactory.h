#pragma once
// The window factory: the constructor of every window kind, registered by the
// kind's own folder (each exports one function that registers its kinds), so
// that the launcher above them and the kinds themselves meet here and no kind
// needs the launcher. The launcher keeps its own row per kind (command,
// extension, title, counter).

#include <array>
#include <functional>
#include <string>

namespace kv {

class TOLMWin;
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
// Stores the launcher's four values in a freshly built document window.
void ApplyKindSetup(TOLMWin& window, const TKindWindowSetup& setup);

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

} // namespace kv
