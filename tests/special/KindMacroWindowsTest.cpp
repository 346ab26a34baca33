// "A&brir macro" of every window kind: the window the launcher opens makes a macro window
// of its own kind, which targets it and takes its geometry and document kind; the levels
// below it, the macro windows themselves and the special windows built on a kind's level
// open none.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/CommandIds.h"
#include "plane/Figr2Win.h"
#include "solidview/FigrRMWin.h"
#include "special/FigrTWin.h"
#include "special/FigrVWin.h"
#include "special/FigrWWin.h"
#include "sphere/FigrSMWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

struct TMacroWindowCase {
    const char* what;
    std::function<std::unique_ptr<TMacWin>()> make;
    // Whether a window is the macro window the target's kind opens; null: it opens none.
    std::function<bool(TMacWin&)> isKindsMacroWindow;
};

template <class W, class... A> std::function<std::unique_ptr<TMacWin>()> MacroCaseWindow(A... args) {
    return [=] { return std::make_unique<W>(nullptr, std::string("alvo"), args...); };
}

template <class Top, class Macro> std::function<bool(TMacWin&)> MacroCaseKind() {
    return [](TMacWin& w) { return dynamic_cast<Macro*>(&w) && !dynamic_cast<Top*>(&w); };
}

TEST(KindMacroWindows, TheLaunchersWindowOpensOneOfItsKindAndNoOtherWindowDoes) {
    kvtest::Script().Clear();
    const TMacroWindowCase cases[] = {
        {"plane", MacroCaseWindow<TFigr2Win>(false), MacroCaseKind<TFigr2Win, TFigrEWin>()},
        {"hyperbolic plane", MacroCaseWindow<TFigr2Win>(true), MacroCaseKind<TFigr2Win, TFigrEWin>()},
        {"solid", MacroCaseWindow<TFigrRMWin>(), MacroCaseKind<TFigrRMWin, TFigrRWin>()},
        {"sphere", MacroCaseWindow<TFigrSMWin>(), MacroCaseKind<TFigrSMWin, TFigrSWin>()},
        {"plane level below", MacroCaseWindow<TFigrEWin>(false, false, false), nullptr},
        {"plane macro window", MacroCaseWindow<TFigrEWin>(false, false, true), nullptr},
        {"solid level below", MacroCaseWindow<TFigrRWin>(false), nullptr},
        {"sphere level below", MacroCaseWindow<TFigrSWin>(), nullptr},
        {"Voronoi", MacroCaseWindow<TFigrVWin>(), nullptr},
        {"tilings", MacroCaseWindow<TFigrTWin>(), nullptr},
        {"spherical tilings", MacroCaseWindow<TFigrWWin>(), nullptr},
    };
    for (const TMacroWindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TMacWin> target = c.make();
        target->SetReadSettings(false);
        target->SetWriteSettings(false);
        target->SetOpenLast(false);
        // The macro window starts from the defaults, whatever a settings file holds.
        if (!target->MacroWindowsUseDefaults()) target->Command(CmUseDefaultsId);
        ASSERT_TRUE(target->MacroWindowsUseDefaults());

        target->OpenMacroWindow();
        if (!c.isKindsMacroWindow) {
            EXPECT_TRUE(target->MacroWindows().empty());
            continue;
        }
        ASSERT_EQ(target->MacroWindows().size(), 1u);
        std::unique_ptr<TMacWin> macro(target->MacroWindows().front());
        EXPECT_TRUE(c.isKindsMacroWindow(*macro));
        EXPECT_TRUE(macro->IsMacroWindow());
        EXPECT_EQ(macro->Target(), target.get());
        EXPECT_EQ(macro->DocumentKind(), target->DocumentKind());
        EXPECT_TRUE(macro->IsCreated());
        EXPECT_FALSE(macro->WriteSettingsOn());
        EXPECT_FALSE(macro->ReadSettingsOn());
        // A macro window opens none of its own.
        macro->OpenMacroWindow();
        EXPECT_TRUE(macro->MacroWindows().empty());
        macro.reset();
        EXPECT_TRUE(target->MacroWindows().empty());
    }
}

} // namespace
