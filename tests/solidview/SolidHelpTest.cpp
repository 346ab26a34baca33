// The help of the solid window: every section it can show is a shipped text that
// fits the help window, each menu's help item shows the section that names every item
// of that menu (a guard against texts drifting from the menu), every item still
// greyed is said to be not yet available there, and a solid macro window shows the
// solid's macro help.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "kernel/Codepage.h"
#include "platform/Resources.h"
#include "solidview/FigrRWin.h"
#include "support/HelpTexts.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

constexpr int SolidFirstSectionCommand = 330;
constexpr int SolidSectionCount = 13;
constexpr const char* SolidNotYet = "ainda não disponível nesta versão";
constexpr const char* SolidNotYetPlural = "ainda não estão disponíveis nesta versão";

TEST(SolidHelp, EverySectionAndTheMainTextAreShippedAndFitTheHelpWindow) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    kvtest::ExpectHelpSectionsShipped(w, SolidSectionCount, "KV3");
}

// The items of a popup (and its submenus) whose commands are still greyed.
void GreyedParts(TFigrRWin& w, const TMenuItem& popup, std::vector<std::string>& into) {
    for (const TMenuItem& item : popup.items) {
        if (item.kind == TMenuItem::Kind::Popup) {
            GreyedParts(w, item, into);
            continue;
        }
        if (item.kind != TMenuItem::Kind::Command || w.HasHandler(item.id)) continue;
        for (const std::string& part : kvtest::ShownParts(item.text))
            if (!part.empty()) into.push_back(kvtest::Squeezed(part));
    }
}

TEST(SolidHelp, EachMenuHelpNamesEveryItemOfItsMenuAndItsItemShowsIt) {
    const TMenuTemplate* menu = FindMenuTemplate("FIG3MENU");
    ASSERT_NE(menu, nullptr);
    kvtest::Script().Clear();
    TFigrRWin w(nullptr, "sem nome1.kv3");
    w.SetReadSettings(false);
    w.SetWriteSettings(false);
    ASSERT_TRUE(w.Create());
    ASSERT_NE(w.HelpWindow(), nullptr);
    int popups = 0;
    for (const TMenuItem& popup : menu->items) {
        if (popup.kind != TMenuItem::Kind::Popup) continue;
        ++popups;
        SCOPED_TRACE(popup.text);
        const int command = kvtest::SectionCommandOf(popup);
        ASSERT_NE(command, 0) << "no help item";
        const std::string& name = w.HelpSectionName(command - SolidFirstSectionCommand);
        const std::optional<std::string> text = FindHelpText(name);
        ASSERT_TRUE(text.has_value()) << name;
        EXPECT_EQ(kvtest::UnnamedParts(popup, *text), "") << name << " does not name these";
        const std::string squeezed = kvtest::Squeezed(*text);
        // A section with greyed items says that they are not yet available.
        std::vector<std::string> greyed;
        GreyedParts(w, popup, greyed);
        if (!greyed.empty()) {
            EXPECT_TRUE(squeezed.find(SolidNotYet) != std::string::npos ||
                        squeezed.find(SolidNotYetPlural) != std::string::npos)
                << name << " says nothing of its greyed items";
        }

        w.HelpWindow()->Hide();
        EXPECT_TRUE(w.ChooseMenuItem(command));
        EXPECT_EQ(w.HelpWindow()->Buffer(), Utf8ToCp1252(*text));
        EXPECT_TRUE(w.HelpWindow()->IsVisible());
    }
    EXPECT_EQ(popups, 11);
    EXPECT_TRUE(w.ChooseMenuItem(CmHelpId));
    EXPECT_EQ(w.HelpWindow()->Buffer(), Utf8ToCp1252(*FindHelpText("KV3HELP")));
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    w.Destroy();
}

TEST(SolidHelp, AMacroWindowShowsTheMacroHelp) {
    TFigrRWin target(nullptr, "sem nome1.kv3");
    target.SetReadSettings(false);
    target.SetWriteSettings(false);
    TFigrRWin macro(nullptr, "macro", true);
    macro.SetReadSettings(false);
    macro.SetWriteSettings(false);
    macro.BecomeMacroWindowOf(target);
    ASSERT_TRUE(macro.Create());
    EXPECT_EQ(macro.MainHelpName(), "KV3MACRH");
    macro.Destroy();
}

} // namespace
