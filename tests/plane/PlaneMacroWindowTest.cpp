// Macro windows of the plane window: where they go and what they share with the
// window that opens them.
#include <gtest/gtest.h>

#include "engine/exec/Macro.h"
#include "plane/Figr2Win.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "support/ScriptedMessages.h"

using namespace kv;

TEST(PlaneMacroWindow, PlacedRightOfTheMiddleAndSteppedDownByTheRandomNumber) {
    struct Case {
        int32_t random;
        int y;
    };
    // The expected y is 50 plus 20 times the remainder of the random number by 5: 4 gives 130, 5
    // wraps back to 50, and 2147483647 leaves 2, hence 90.
    const Case cases[] = {{0, 50}, {1, 70}, {4, 130}, {5, 50}, {7, 90}, {2147483647, 90}};
    for (const Case& c : cases) {
        const TWindowRect r = TFigrEWin::MacroWindowPlace(1600, 30, 20, c.random);
        EXPECT_EQ(r, (TWindowRect{800, c.y, 600, 600})) << c.random;
    }
}

TEST(PlaneMacroWindow, OpensWithTheTargetsGeometryAndModelAndNeverWritesSettings) {
    kvtest::Script().Clear();
    for (bool halfPlane : {false, true}) {
        TFigr2Win target(nullptr, "alvo", true);
        target.SetReadSettings(false);
        target.SetWriteSettings(false);
        target.SetOpenLast(false);
        // Called only while the defaults are off, so the target asks for them whatever state it
        // starts in; the ReadSettingsOn check below relies on this.
        if (!target.MacroWindowsUseDefaults()) target.CmMacroDefaults();
        if (halfPlane) target.CmHalfPlane();
        ASSERT_EQ(target.IsHalfPlane(), halfPlane);
        target.OpenMacroWindow();
        // Fatal on failure, because front() on an empty list is undefined.
        ASSERT_EQ(target.MacroWindows().size(), 1u);
        auto* macro = dynamic_cast<TFigrEWin*>(target.MacroWindows().front());
        ASSERT_NE(macro, nullptr);
        EXPECT_TRUE(macro->IsHyperbolic());
        EXPECT_EQ(macro->IsHalfPlane(), halfPlane);
        EXPECT_TRUE(macro->IsMacroWindow());
        EXPECT_EQ(macro->Target(), &target);
        EXPECT_FALSE(macro->WriteSettingsOn());
        EXPECT_FALSE(macro->ReadSettingsOn()) << "the target asks for the defaults";
        EXPECT_TRUE(macro->IsCreated());
        EXPECT_EQ(macro->Caption(), macro->MacroCaption());
        // Multiplying before dividing matters in integer arithmetic: a width of 1920 gives 720,
        // whereas 3 / 8 on its own would be 0.
        EXPECT_EQ(macro->WindowRect().width, ScreenWidth() * 3 / 8);
        // Deleting the macro window must also take it out of the target's list, while the target
        // is still alive to be asked.
        delete macro;
        EXPECT_TRUE(target.MacroWindows().empty());
    }
}
