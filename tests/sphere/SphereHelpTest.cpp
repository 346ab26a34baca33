// The help of the spherical window: every section it can show is a shipped text that
// fits the help window, each menu's help item shows the section that names every item
// of that menu (a guard against texts drifting from the menu), and a spherical macro
// window shows the sphere's macro help.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "kernel/Codepage.h"
#include "platform/Resources.h"
#include "sphere/support/SphereTestWin.h"
#include "support/HelpTexts.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

constexpr int SphereFirstSectionCommand = 330;
constexpr int SphereSectionCount = 13;

TEST(SphereHelp, EverySectionAndTheMainTextAreShippedAndFitTheHelpWindow) {
    kvtest::TSphereTestWin w;
    kvtest::ExpectHelpSectionsShipped(w, SphereSectionCount, "KVS");
}

TEST(SphereHelp, EachMenuHelpNamesEveryItemOfItsMenuAndItsItemShowsIt) {
    const TMenuTemplate* menu = FindMenuTemplate("FIGSMENU");
    ASSERT_NE(menu, nullptr);
    kvtest::Script().Clear();
    kvtest::TSphereTestWin w;
    ASSERT_TRUE(w.Create());
    ASSERT_NE(w.HelpWindow(), nullptr);
    int popups = 0;
    for (const TMenuItem& popup : menu->items) {
        if (popup.kind != TMenuItem::Kind::Popup) continue;
        ++popups;
        SCOPED_TRACE(popup.text);
        const int command = kvtest::SectionCommandOf(popup);
        ASSERT_NE(command, 0) << "no help item";
        const std::string& name = w.HelpSectionName(command - SphereFirstSectionCommand);
        const std::optional<std::string> text = FindHelpText(name);
        ASSERT_TRUE(text.has_value()) << name;
        std::vector<std::string> parts;
        kvtest::CollectShownParts(popup, parts);
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(kvtest::UnnamedParts(popup, *text), "") << name << " does not name these";

        w.HelpWindow()->Hide();
        EXPECT_TRUE(w.ChooseMenuItem(command));
        EXPECT_EQ(w.HelpWindow()->Buffer(), Utf8ToCp1252(*text));
        EXPECT_TRUE(w.HelpWindow()->IsVisible());
    }
    EXPECT_EQ(popups, 11);
    EXPECT_TRUE(w.ChooseMenuItem(CmHelpId));
    EXPECT_EQ(w.HelpWindow()->Buffer(), Utf8ToCp1252(*FindHelpText("KVSHELP")));
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    w.Destroy();
}

} // namespace
