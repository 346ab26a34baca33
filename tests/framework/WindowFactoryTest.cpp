// The window factory: kinds registered by their folders, and the figures one kind
// hands another through it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/WindowFactory.h"
#include "platform/Window.h"

namespace kv {
namespace {

// Same layout as TOtherFigure on purpose: only the C++ type can tell the two apart, so a match by
// content or size would show up as a wrong delivery.
struct TPrismFigure {
    int sides = 0;
};
struct TOtherFigure {
    int sides = 0;
};

// Makes a kind count as registered where the test hands over figures and never builds a window.
TWindow* NoWindow(TWindow*, const std::string&, const TKindWindowSetup&) {
    return nullptr;
}

TEST(WindowFactory, BuildsOnlyRegisteredKinds) {
    TWindowFactory factory;
    std::string seenTitle;
    TKindWindowSetup seenSetup;
    factory.Register(
        TWindowKind::Kites,
        [&](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            // The arguments are copied out to locals, so the checks can run after Build has
            // returned.
            seenTitle = title;
            seenSetup = setup;
            return new TWindow(parent, title);
        });
    EXPECT_TRUE(factory.IsRegistered(TWindowKind::Kites));
    EXPECT_FALSE(factory.IsRegistered(TWindowKind::Rhombs));
    // An unregistered kind yields a null window rather than an error, so callers have to check the
    // result.
    EXPECT_EQ(factory.Build(TWindowKind::Rhombs, nullptr, "x", {}), nullptr);
    TKindWindowSetup setup;
    setup.hasNotepad = true;
    setup.startupFile = "a.kit";
    setup.factory = &factory;
    // Build returns a raw pointer that the caller owns; the unique_ptr deletes the window at the
    // end of the test.
    std::unique_ptr<TWindow> window(factory.Build(TWindowKind::Kites, nullptr, "sem nome1.kit", setup));
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(seenTitle, "sem nome1.kit");
    EXPECT_TRUE(seenSetup.hasNotepad);
    EXPECT_EQ(seenSetup.startupFile, "a.kit");
    EXPECT_EQ(seenSetup.factory, &factory);
    // Registering an empty builder is how a kind is removed.
    factory.Register(TWindowKind::Kites, nullptr);
    EXPECT_FALSE(factory.IsRegistered(TWindowKind::Kites));
}

TEST(WindowFactory, AFigureReachesOnlyTheReceiverOfItsKindAndType) {
    int prisms = 0, others = 0, lastSides = -1;
    // The receivers keep references to the counters above, which are declared before the factory
    // and so outlive it.
    const auto setUp = [&](TWindowFactory& f) {
        f.Register(TWindowKind::Solid, NoWindow);
        f.RegisterHandOver<TPrismFigure>(TWindowKind::Solid, [&](const TPrismFigure& p) -> int16_t {
            ++prisms;
            lastSides = p.sides;
            // The receiver's answer travels back as the code: 2 sides give 17, a refusal, and 5
            // sides give 0.
            return p.sides < 3 ? int16_t{17} : int16_t{0};
        });
        f.Register(TWindowKind::Sphere, NoWindow);
        f.RegisterHandOver<TOtherFigure>(TWindowKind::Sphere, [&](const TOtherFigure&) -> int16_t {
            ++others;
            return 0;
        });
    };
    TWindowFactory factory;
    setUp(factory);

    struct Case {
        const char* name;
        TWindowKind kind;
        bool prism;
        int sides;
        // Empty means that no receiver was reached, which differs from a receiver that ran and
        // refused with 17.
        std::optional<int16_t> code;
    };
    // Solid takes only prisms, Sphere only the other figure, and Plane is never registered, so the
    // last three rows miss by type, by type and by kind.
    const Case cases[] = {
        {"a prism to the solid kind", TWindowKind::Solid, true, 5, int16_t{0}},
        {"the receiver's refusal comes back", TWindowKind::Solid, true, 2, int16_t{17}},
        {"another type to the solid kind", TWindowKind::Solid, false, 5, std::nullopt},
        {"a prism to a kind that takes other figures", TWindowKind::Sphere, true, 5, std::nullopt},
        {"a prism to a kind without receivers", TWindowKind::Plane, true, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row so that the counts below are 0 or 1. lastSides keeps its old value
        // and is read only when the prism receiver should have run.
        prisms = others = 0;
        // HandOver deduces the figure type from its argument; TakesHandOver has no figure to
        // deduce from, so its type is spelled out.
        const std::optional<int16_t> code = c.prism ? factory.HandOver(c.kind, TPrismFigure{c.sides})
                                                    : factory.HandOver(c.kind, TOtherFigure{c.sides});
        EXPECT_EQ(code, c.code);
        const bool takes = c.prism ? factory.TakesHandOver<TPrismFigure>(c.kind)
                                   : factory.TakesHandOver<TOtherFigure>(c.kind);
        // The query must agree with the delivery, and a refusal still counts as taking the figure.
        EXPECT_EQ(takes, c.code.has_value());
        // c.code is tested for presence, not value, so an expected code of 0 counts as a delivery.
        EXPECT_EQ(prisms, c.prism && c.code ? 1 : 0);
        if (c.prism && c.code) {
            EXPECT_EQ(lastSides, c.sides);
        }
        // The only row with the other figure goes to Solid, so this receiver must stay silent
        // throughout.
        EXPECT_EQ(others, 0);
    }
}

TEST(WindowFactory, AKindThatGoesTakesItsReceiversWithIt) {
    int received = 0;
    const auto receiver = [&](const TPrismFigure&) -> int16_t {
        ++received;
        return 0;
    };
    TWindowFactory factory;
    // A receiver before the kind is there counts only once the kind is registered.
    factory.RegisterHandOver<TPrismFigure>(TWindowKind::Solid, receiver);
    EXPECT_FALSE(factory.TakesHandOver<TPrismFigure>(TWindowKind::Solid));
    EXPECT_EQ(factory.HandOver(TWindowKind::Solid, TPrismFigure{4}), std::nullopt);
    factory.Register(TWindowKind::Solid, NoWindow);
    EXPECT_TRUE(factory.TakesHandOver<TPrismFigure>(TWindowKind::Solid));
    // Unregistering the kind drops its receiver: registering it again does not bring it back.
    factory.Register(TWindowKind::Solid, nullptr);
    // The kind is back, but a hand-over needs its receiver registered anew.
    factory.Register(TWindowKind::Solid, NoWindow);
    EXPECT_FALSE(factory.TakesHandOver<TPrismFigure>(TWindowKind::Solid));
    // An empty receiver removes one; a second replaces the first.
    factory.RegisterHandOver<TPrismFigure>(TWindowKind::Solid, receiver);
    factory.RegisterHandOver<TPrismFigure>(TWindowKind::Solid, nullptr);
    EXPECT_FALSE(factory.TakesHandOver<TPrismFigure>(TWindowKind::Solid));
    factory.RegisterHandOver<TPrismFigure>(TWindowKind::Solid,
                                           [](const TPrismFigure&) { return int16_t{9}; });
    factory.RegisterHandOver<TPrismFigure>(TWindowKind::Solid, receiver);
    // The code 0 comes from the second receiver; the replaced one would have returned 9.
    EXPECT_EQ(factory.HandOver(TWindowKind::Solid, TPrismFigure{4}), int16_t{0});
    // Exactly one call: the early hand-over before registration was not kept for later delivery,
    // and TakesHandOver asks without calling.
    EXPECT_EQ(received, 1);
}

} // namespace
} // namespace kv
