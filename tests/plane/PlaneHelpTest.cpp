// The help sections of the plane windows: every section a window can show is a
// shipped text that fits the help window, the help item of each menu shows the
// section of that menu, and each section still names every item of its menu (a guard
// against texts drifting from the menus).
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "framework/OLMWin.h"
#include "kernel/Codepage.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Resources.h"
#include "support/HelpTexts.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::CollectShownParts;
using kvtest::SectionCommandOf;
using kvtest::TPlaneTestWin;

// Help commands are numbered in section order, so command - 330 is the index that HelpSectionName
// takes; command 333, for example, selects section 3.
constexpr int FirstSectionCommand = 330;
// Valid section indices run from 0 to 12. Each window has 11 popups with one help command apiece,
// so at least two of the sections belong to no popup.
constexpr int SectionCount = 13;

// Pairs a menu template with the window flag that goes with it. The template is looked up by name
// but the window is built from the flag, so a wrong pairing would compare one menu with the
// sections of the other window.
struct TKindCase {
    const char* menu;
    bool hyperbolic;
};
constexpr TKindCase KindCases[] = {{"FIG2MENU", false}, {"FIGHMENU", true}};

TEST(PlaneHelp, EverySectionTheWindowCanShowIsShippedAndFitsTheHelpWindow) {
    for (const TKindCase& k : KindCases) {
        SCOPED_TRACE(k.menu);
        TPlaneTestWin w(k.hyperbolic);
        std::set<std::string> names;
        for (int i = 0; i < SectionCount; ++i) {
            const std::string& name = w.HelpSectionName(i);
            // ASSERT leaves the whole test at once, so neither the remaining sections nor the next
            // window kind are tried after a failure here.
            ASSERT_FALSE(name.empty()) << "section " << i;
            names.insert(name);
            const std::optional<std::string> text = FindHelpText(name);
            ASSERT_TRUE(text.has_value()) << name;
            // The lower bound of 500 bytes catches a section that exists but holds only a stub.
            EXPECT_GT(text->size(), 500u) << name;
            EXPECT_EQ(kvtest::HelpTextFault(*text), "") << name;
        }
        // The set drops duplicates, so its size reaches 13 only if the thirteen names all differ.
        EXPECT_EQ(names.size(), static_cast<size_t>(SectionCount)) << "two sections share a text";
    }
}

TEST(PlaneHelp, EachMenuHelpNamesEveryItemOfItsMenu) {
    for (const TKindCase& k : KindCases) {
        SCOPED_TRACE(k.menu);
        const TMenuTemplate* menu = FindMenuTemplate(k.menu);
        ASSERT_NE(menu, nullptr);
        TPlaneTestWin w(k.hyperbolic);
        int popups = 0;
        for (const TMenuItem& popup : menu->items) {
            if (popup.kind != TMenuItem::Kind::Popup) continue;
            ++popups;
            const int command = SectionCommandOf(popup);
            // Without this stop, a command of 0 would become section index -330 in the next line.
            ASSERT_NE(command, 0) << popup.text << " has no help item";
            const std::string& name = w.HelpSectionName(command - FirstSectionCommand);
            const std::optional<std::string> text = FindHelpText(name);
            ASSERT_TRUE(text.has_value()) << name;
            std::vector<std::string> parts;
            CollectShownParts(popup, parts);
            // The list serves only this check: a popup that shows nothing must not count as fully
            // named.
            ASSERT_FALSE(parts.empty()) << popup.text;
            EXPECT_EQ(kvtest::UnnamedParts(popup, *text), "")
                << name << " (" << popup.text << ") does not name these";
        }
        // Guards the loop itself, since a template without popups would pass every check above
        // without testing anything.
        EXPECT_EQ(popups, 11);
    }
}

TEST(PlaneHelp, TheHelpItemOfEachMenuShowsThatMenusSection) {
    for (const TKindCase& k : KindCases) {
        SCOPED_TRACE(k.menu);
        // The message script is shared between the passes, so it is cleared before the window
        // exists; the count at the end then covers this window alone.
        kvtest::Script().Clear();
        TPlaneTestWin w(k.hyperbolic);
        ASSERT_TRUE(w.Create());
        ASSERT_NE(w.HelpWindow(), nullptr);
        for (const TMenuItem& popup : FindMenuTemplate(k.menu)->items) {
            if (popup.kind != TMenuItem::Kind::Popup) continue;
            const int command = SectionCommandOf(popup);
            // The shipped texts are UTF-8 while the help window's buffer holds code page 1252, so
            // accented letters match only after the conversion.
            const std::string expected =
                Utf8ToCp1252(*FindHelpText(w.HelpSectionName(command - FirstSectionCommand)));
            // Hiding the window first makes the visibility check below depend on this choice;
            // otherwise the window would still be open from the previous popup.
            w.HelpWindow()->Hide();
            EXPECT_TRUE(w.ChooseMenuItem(command)) << popup.text;
            EXPECT_EQ(w.HelpWindow()->Buffer(), expected) << popup.text;
            EXPECT_TRUE(w.HelpWindow()->IsVisible()) << popup.text;
        }
        // The main help item keeps the window's own text.
        EXPECT_TRUE(w.ChooseMenuItem(CmHelpId));
        // The buffer still holds the last popup's section when the main item is chosen, so a match
        // proves that the text was replaced.
        EXPECT_EQ(w.HelpWindow()->Buffer(),
                  Utf8ToCp1252(*FindHelpText(k.hyperbolic ? "KVHHELP" : "KV2HELP")));
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
        w.Destroy();
    }
}

// On a display: the user opens "Circunferência" in the native menu bar of the window and
// chooses its help item; the help window comes up showing that menu's section.
TEST(PlaneOnScreenHelp, TheCircleMenuHelpItemOpensItsSectionOnScreen) {
    for (const TKindCase& k : KindCases) {
        SCOPED_TRACE(k.menu);
        kvtest::Script().Clear();
        TPlaneTestWin w(k.hyperbolic);
        w.MoveWindow({40, 40, 520, 420});
        ASSERT_TRUE(w.Create());
        w.Show();
        kvtest::Settle();
        // The menu bar is looked up from the top-level window, because findChild searches only
        // below the object it is called on.
        QMenuBar* bar = w.Widget()->window()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        // Stays null if either caption is missing. The ampersands mark Qt mnemonics and are part
        // of text(), so both captions must be spelled with them.
        QAction* help = nullptr;
        for (QAction* top : bar->actions())
            if (top->menu() && top->text() == QString::fromUtf8("&Circunferência"))
                for (QAction* a : top->menu()->actions())
                    if (a->text() == QString::fromUtf8("Aj&uda")) help = a;
        ASSERT_NE(help, nullptr);
        // Activates the Qt action itself, so the path from the native menu to the command is
        // tested too, which ChooseMenuItem in the previous test does not show.
        help->trigger();
        kvtest::Settle();
        TTextWin* helpWin = w.HelpWindow();
        ASSERT_TRUE(helpWin->Widget()->isVisible());
        const std::string shown = helpWin->Control().PlainText();
        // Both window kinds expect the same circle section, although their main help texts differ.
        EXPECT_EQ(shown, Utf8ToCp1252(*FindHelpText("KV2CIRCH")));
        // Searching backwards from position 0 can match only at position 0, so this is a test for
        // the opening words; any other text gives npos.
        EXPECT_EQ(shown.rfind(Utf8ToCp1252("KORVANE — MENU CIRCUNFERÊNCIA"), 0), 0u);
        // Screenshots are saved only when the variable is set. Its value is joined to the file
        // name as it stands, so a folder needs its trailing slash: "out/" gives "out/help_e.png".
        if (const char* path = std::getenv("KORVANE_SHOT")) {
            const QImage image = helpWin->Widget()->window()->grab().toImage();
            image.save(QString(path) + (k.hyperbolic ? "help_h.png" : "help_e.png"));
        }
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
        w.Destroy();
    }
}

} // namespace
} // namespace kv
