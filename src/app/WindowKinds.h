#pragma once
// The window kinds the launcher opens, and the factory through which each kind
// plugs in its constructor. A kind without a constructor has its launcher
// command greyed.

#include <array>
#include <functional>
#include <string>

namespace kv {

class TWindow;

enum class TWindowKind {
    Plane,      // 402, .kv2
    Hyperbolic, // 410, .kvh
    Solid,      // 403, .kv3
    Sphere,     // 412, .kvs
    Voronoi,    // 404, .vor
    Kites,      // 407, .kit
    Rhombs,     // 408, .rho
    Guess,      // 405
    Tiling,     // 406
    HypTiling,  // 411
    SphTiling,  // 413
    RgbDemo,    // 409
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
using TKindConstructor =
    std::function<TWindow*(TWindow* parent, const std::string& title, const TKindWindowSetup& setup)>;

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

// The kinds built into the program; each window kind adds its line here.
void RegisterBuiltInWindowKinds(TWindowFactory& factory);

} // namespace kv
