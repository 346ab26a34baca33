#pragma once
// The window factory: the constructor of every window kind, registered by the
// kind's own folder (each exports one function that registers its kinds), so
// that the launcher above them and the kinds themselves meet here and no kind
// needs the launcher. The launcher keeps its own row per kind (command,
// extension, title, counter). One kind hands a figure to another (a prism on a
// plane polygon) through it too, so that neither kind knows the other.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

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

class TWindowFactory;

// What the launcher sets on every window it opens, right after the window's
// constructor: the document window keeps them in fields of its own.
struct TKindWindowSetup {
    bool hasNotepad = false;   // the window owns a notepad
    bool openLast = false;     // opens the last document when it has no start-up file
    bool readSettings = false; // reads its settings file when it is set up
    std::string startupFile;   // the document to open ("" none)
    // The factory that builds the window: it reaches the other kinds through it
    // (nullptr: none).
    const TWindowFactory* factory = nullptr;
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

    // --- hand-overs -----------------------------------------------------------------
    // A kind that takes a figure of type Figure from another window registers its
    // receiver (0, or the code of what failed); an empty one removes it. The
    // receiver stays with the kind until the kind is unregistered.
    template <class Figure>
    void RegisterHandOver(TWindowKind kind, std::function<int16_t(const Figure&)> take) {
        TReceiver receiver;
        if (take)
            receiver = [take = std::move(take)](const void* figure) {
                return take(*static_cast<const Figure*>(figure));
            };
        SetReceiver(kind, typeid(Figure), std::move(receiver));
    }
    // Whether the kind is registered and takes figures of this type: a command that
    // hands one over is greyed otherwise.
    template <class Figure> bool TakesHandOver(TWindowKind kind) const {
        return FindReceiver(kind, typeid(Figure)) != nullptr;
    }
    // The receiver's code, or nullopt when the kind takes no such figure.
    template <class Figure> std::optional<int16_t> HandOver(TWindowKind kind, const Figure& figure) const {
        const TReceiver* receiver = FindReceiver(kind, typeid(Figure));
        if (!receiver) return std::nullopt;
        return (*receiver)(&figure);
    }

private:
    // The receivers are kept by the figure's type: one only ever sees its own type.
    using TReceiver = std::function<int16_t(const void* figure)>;
    struct TReceiverRow {
        TWindowKind kind;
        std::type_index type;
        TReceiver take;
    };
    void SetReceiver(TWindowKind kind, std::type_index type, TReceiver receiver);
    const TReceiver* FindReceiver(TWindowKind kind, std::type_index type) const;

    std::array<TKindConstructor, WindowKindCount> constructors_{};
    std::vector<TReceiverRow> receivers_;
};

} // namespace kv
