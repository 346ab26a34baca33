// The menu state of a construction window: which commands are enabled for a given
// window state (steps, points, lines, circles, measurement texts, traces, samples,
// clipboard text, redo list), and which carry a check mark.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/dialogs/ToolDlg.h"
#include "engine/support/MenuAnimTestWin.h"
#include "platform/Clipboard.h"

namespace kv {
namespace {

using kvtest::TMenuAnimTestWin;

// The state a case builds; counts of points, lines and circles are table entries,
// defined or not.
struct TState {
    // Everything defaults to zero or false, so a table row names only what it needs. The redo
    // count is in addition to the steps: steps 2 and redo 1 describe three steps made and one
    // undone.
    int steps = 0, redo = 0;
    int points = 0, lines = 0, circles = 0;
    int measures = 0, traces = 0, samples = 0;
    bool clipboardText = false, transformation = false, random = false;
};

// The menu's rules, written down from the program's menu description, independently
// of the window's own table.
using TRule = std::function<bool(const TState&)>;
// Maps a command number to the condition under which it is enabled. The map is built once, by a
// lambda run at the first call, and later calls return the same object.
const std::map<int, TRule>& ExpectedRules() {
    static const std::map<int, TRule> rules = [] {
        std::map<int, TRule> r;
        auto steps = [](const TState& s) { return s.steps > 0; };
        // The threshold is captured by value because the returned rule outlives this helper's
        // call.
        auto points = [](int n) { return TRule([n](const TState& s) { return s.points >= n; }); };
        auto lines = [](int n) { return TRule([n](const TState& s) { return s.lines >= n; }); };
        auto circles = [](int n) { return TRule([n](const TState& s) { return s.circles >= n; }); };
        auto samples = [](const TState& s) { return s.samples > 0; };
        auto measures = [](const TState& s) { return s.measures > 0; };
        r[52] = samples;
        // The assignment runs from right to left, so each of these commands gets its own copy of
        // the same rule.
        r[58] = r[70] = r[95] = r[303] = r[310] = r[311] = steps;
        r[94] = [](const TState& s) { return s.redo > 0; };
        // One step is not enough here: with a single step in the history the command stays grey,
        // which the one-step test below checks in a real menu.
        r[98] = [](const TState& s) { return s.steps >= 2; };
        r[352] = [](const TState& s) { return s.transformation; };
        r[673] = r[717] = r[723] = r[761] = r[767] = points(3);
        r[720] = [](const TState& s) { return s.random; };
        r[734] = [](const TState& s) { return s.clipboardText; };
        r[741] = points(1);
        r[742] = r[746] = r[1160] = lines(1);
        r[748] = r[811] = r[763] = points(1);
        r[749] = samples;
        r[754] = r[768] = r[764] = r[808] = r[927] = points(2);
        r[758] = r[787] = r[778] = r[803] = circles(1);
        r[760] = r[1121] = r[887] = r[1163] = steps;
        // Both counts must reach three. The states with 3 points and 3 lines, and with 2 points
        // and 3 lines, lie on either side of this rule.
        r[762] = r[769] = [](const TState& s) { return s.points >= 3 && s.lines >= 3; };
        r[771] = points(2);
        r[772] = lines(1);
        r[780] = lines(2);
        r[781] = [](const TState& s) { return s.lines >= 1 && s.circles >= 1; };
        r[782] = r[797] = circles(2);
        // Either condition will do, unlike the rule for 781, which needs a line and a circle
        // together. A state with 2 lines and 1 circle passes through the circle alone.
        r[788] = [](const TState& s) { return s.lines >= 3 || s.circles >= 1; };
        r[794] = points(2);
        r[795] = points(3);
        r[796] = points(4);
        r[799] = measures;
        r[837] = lines(3);
        r[1116] = measures;
        r[1134] = points(3);
        r[1135] = circles(3);
        r[1164] = [](const TState& s) { return s.traces > 0; };
        return r;
    }();
    return rules;
}

// Each count just below and at the thresholds the rules use.
const TState States[] = {
    {},
    {.steps = 1, .points = 1},
    {.steps = 2, .redo = 1, .points = 2, .lines = 1, .circles = 1},
    {.steps = 1, .redo = 2, .points = 3, .lines = 2, .measures = 1},
    {.points = 3, .lines = 3},
    {.points = 2, .lines = 3},
    {.steps = 3, .points = 4, .lines = 2, .circles = 2, .traces = 1, .samples = 1, .clipboardText = true},
    {.points = 5, .lines = 0, .circles = 3, .transformation = true, .random = true},
    {.lines = 1, .circles = 0, .samples = 2},
};

// Builds the state on the window: the history and the redo list through real point
// steps and undo, then the tables reset and filled with undefined entries.
void Build(TMenuAnimTestWin& w, const TState& s) {
    // Makes the redo steps too and then takes them back. For steps 2 and redo 1, three points are
    // added and one undo leaves two steps with one to redo. A failed assertion leaves just this
    // function, not the test that called it.
    for (int i = 0; i < s.steps + s.redo; ++i)
        ASSERT_EQ(w.AddPointStep(i, 0), 0);
    for (int i = 0; i < s.redo; ++i)
        ASSERT_TRUE(w.UndoRedo(0));
    // The reset has to come after the steps, since those added points of their own. From here on
    // the table counts are independent of the history, which allows a state such as 3 points with
    // no steps.
    w.Figure().ResetObjectTables();
    w.Figure().ReserveObjects(s.points, s.lines, s.circles, 0, 0);
    w.Figure().measures.resize(static_cast<size_t>(s.measures));
    for (int i = 0; i < s.traces; ++i)
        w.EngineModel().traces.Append(TTrace{});
    w.DataSamples().resize(static_cast<size_t>(s.samples));
    w.History().transformationFlag = s.transformation;
    w.Figure().randomFigureFlag = s.random;
    // The clipboard is not part of the window, so its content outlasts the window of an earlier
    // state. Both branches set it explicitly for that reason.
    if (s.clipboardText)
        Clipboard::SetText("A");
    else
        Clipboard::Empty();
}

// Spells out the state for failure messages, since a command number alone would not tell which row
// of the table failed.
std::string Describe(const TState& s) {
    return "steps " + std::to_string(s.steps) + " redo " + std::to_string(s.redo) + " points " +
           std::to_string(s.points) + " lines " + std::to_string(s.lines) + " circles " +
           std::to_string(s.circles) + " measures " + std::to_string(s.measures) + " traces " +
           std::to_string(s.traces) + " samples " + std::to_string(s.samples) + " clipboard " +
           std::to_string(s.clipboardText) + " transformation " + std::to_string(s.transformation) +
           " random " + std::to_string(s.random);
}

// Compares a command number directly with the fill mode constants, so it depends on the two
// sharing one unbroken range from opaque to xor.
bool IsFillMode(int command) {
    return command >= FillModeOpaque && command <= FillModeXor;
}

TMenuItem Item(int command, const char* text) {
    TMenuItem item;
    item.id = command;
    item.text = text;
    return item;
}

// The items are taken by value and moved in, so a caller can pass a temporary list or keep its own
// copy.
TMenuItem Popup(const char* text, std::vector<TMenuItem> items) {
    TMenuItem popup;
    popup.kind = TMenuItem::Kind::Popup;
    popup.text = text;
    popup.items = std::move(items);
    return popup;
}

TEST(MenuEnablers, TheWindowsTableHoldsEveryRuleOnce) {
    std::set<int> seen;
    for (const TMenuRule& rule : TMenuState::Rules()) {
        // The second part of insert's result is false when the command was already present, which
        // catches a duplicate row.
        EXPECT_TRUE(seen.insert(rule.command).second) << rule.command;
        EXPECT_TRUE(ExpectedRules().count(rule.command)) << rule.command;
    }
    // With no duplicates and no unknown commands, equal sizes mean that no expected rule is absent
    // from the window's table.
    EXPECT_EQ(seen.size(), ExpectedRules().size());
}

TEST(MenuEnablers, EnabledItemsFollowTheWindowState) {
    for (const TState& s : States) {
        // A new window for each state, so that no history, table or flag carries over from the
        // previous one.
        TMenuAnimTestWin w;
        Build(w, s);
        // The facts the enablers see are the state built.
        const TMenuFacts f = w.MenuState().Facts(true);
        EXPECT_EQ(f.steps, s.steps);
        EXPECT_EQ(f.redoSteps, s.redo);
        // Tests every command against every state, so a rule is seen both holding and failing
        // where the table has rows on both sides of its threshold.
        for (const auto& [command, rule] : ExpectedRules())
            EXPECT_EQ(w.QueryCommand(command).Enabled(), rule(s)) << command << " with " << Describe(s);
    }
    // Leaves the clipboard empty for the tests that run after this one.
    Clipboard::Empty();
}

TEST(MenuEnablers, CommandsWithoutAHandlerStayGreyed) {
    // The plain test window has only the handlers the levels give it so far.
    TState all{.steps = 3,
               .redo = 1,
               .points = 5,
               .lines = 4,
               .circles = 4,
               .measures = 1,
               .traces = 1,
               .samples = 1,
               .clipboardText = true,
               .transformation = true,
               .random = true};
    // This window has a state that satisfies every rule. Since each command is enabled here, the
    // state itself cannot be what greys one.
    TMenuAnimTestWin built;
    Build(built, all);
    kvtest::TEngineTestWin w;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(w.AddPointStep(i, 0), 0);
    // Reserving adds to what is there: the three point steps gave 3 points, and 2 more make the 5
    // of the other window.
    w.Figure().ReserveObjects(2, 4, 4, 0, 0);
    w.Figure().measures.resize(1);
    w.EngineModel().traces.Append(TTrace{});
    w.DataSamples().resize(1);
    for (const auto& [command, rule] : ExpectedRules()) {
        EXPECT_TRUE(built.QueryCommand(command).Enabled()) << command;
        // Only commands that lack a handler are judged in this window; for the others nothing is
        // claimed.
        if (!w.HasHandler(command)) {
            EXPECT_FALSE(w.QueryCommand(command).Enabled()) << command;
        }
    }
    Clipboard::Empty();
}

TEST(MenuEnablers, AOneStepHistoryGreysUndoInTheMenu) {
    TMenuAnimTestWin w;
    w.SetMenu({Popup("&Editar", {Item(98, "&Desfazer"), Item(94, "&Refazer")})});
    ASSERT_EQ(w.AddPointStep(1, 1), 0);
    // The enabled flags are stored in the menu items, so the menu must be updated after each
    // change before they are read.
    w.UpdateMenu(0);
    EXPECT_FALSE(w.FindMenuItem(98)->enabled);
    EXPECT_FALSE(w.FindMenuItem(94)->enabled);
    ASSERT_EQ(w.AddPointStep(2, 2), 0);
    w.UpdateMenu(0);
    EXPECT_TRUE(w.FindMenuItem(98)->enabled);
    // Undone back to one step: undo greys again, redo opens.
    ASSERT_TRUE(w.UndoRedo(0));
    w.UpdateMenu(0);
    EXPECT_FALSE(w.FindMenuItem(98)->enabled);
    EXPECT_TRUE(w.FindMenuItem(94)->enabled);
}

// --- check marks ---------------------------------------------------------------------------------

// The toolbar's view of the window.
struct TToolbarHost : TToolHost {
    // Not owned, and null until MakeToolbar sets it. The methods below use it without a check, so
    // the host must not be called earlier.
    TFigr10Win* window = nullptr;
    int16_t MouseMode() const override { return window->MouseMode(); }
    void SetMouseMode(int16_t m) override { window->SetMouseMode(m); }
    std::span<const int> HiddenToolButtons() const override { return {}; }
    // A request from the toolbar to refresh the checks becomes a full menu update on the window.
    void UpdateMenuChecks() override { window->UpdateMenu(0); }
};

class TCheckTestWin : public TMenuAnimTestWin {
public:
    TToolbarHost toolbarHost;
    // Removes the toolbar while this window and toolbarHost still exist. Members are destroyed
    // only after the destructor's body, so the dialog does not outlive the host it was made with.
    ~TCheckTestWin() override { Dialogs().Remove("TOOLS2"); }
    // Creates the toolbar under the window's dialog set, which takes ownership, so the returned
    // pointer is only borrowed. It is null if the dialog could not be created.
    TToolDlg* MakeToolbar() {
        // Set before the dialog is made, so that any call from the toolbar already finds its
        // window.
        toolbarHost.window = this;
        TDlg* toolbar = Dialogs().Put("TOOLS2", std::make_unique<TToolDlg>(this, toolbarHost, "TOOLS2"));
        return toolbar->Create() ? static_cast<TToolDlg*>(toolbar) : nullptr;
    }
};

TEST(MenuChecks, OptionsSetTheirCheckMarks) {
    struct Case {
        int command;
        std::function<void(TCheckTestWin&)> set; // turns the check on
        // The state of the mark in a new window, before the setter runs.
        bool initially;
    };
    const Case cases[] = {
        {618, [](TCheckTestWin& w) { w.CommandState().positiveAngles = false; }, false},
        {619, [](TCheckTestWin& w) { w.CommandState().counterClockwise = true; }, false},
        {827, [](TCheckTestWin& w) { w.CommandState().copyAttributes = true; }, false},
        {828, [](TCheckTestWin& w) { w.CommandState().fillCopy = true; }, true}, // on in a new window
        {718, [](TCheckTestWin& w) { w.CommandState().dataCollection = true; }, false},
        {901, [](TCheckTestWin& w) { w.CommandState().fillMode = FillModeOpaque; }, true},
        {902, [](TCheckTestWin& w) { w.CommandState().fillMode = FillModeNotXor; }, false},
        {903, [](TCheckTestWin& w) { w.CommandState().fillMode = FillModeXor; }, false},
        {750, [](TCheckTestWin& w) { w.CommandState().allowMouseDelete = true; }, false},
        {1149, [](TCheckTestWin& w) { w.MakeToolbar()->Show(); }, false},
        {1133, [](TCheckTestWin& w) { w.TracedPoints()[0] = 0; }, false},
        {1170, [](TCheckTestWin& w) { w.AnimSettings().linked = {0, 1, 0, 0, 0, 0, 1}; }, false},
        {CmMonitorTracesId, [](TCheckTestWin& w) { w.CommandState().monitorTraces = true; }, false},
    };
    // One menu holds the items of all cases, so that each case can also look at the marks it
    // should leave alone.
    std::vector<TMenuItem> items;
    for (const Case& c : cases)
        items.push_back(Item(c.command, "item"));
    for (const Case& c : cases) {
        TCheckTestWin w;
        w.SetMenu({Popup("&Outros", items)});
        w.UpdateMenu(0);
        EXPECT_EQ(w.FindMenuItem(c.command)->checked, c.initially) << c.command;
        // The menu keeps its old marks until the update that follows. For the two marks that are
        // on from the start, the setter repeats the default and the mark must simply stay.
        c.set(w);
        w.UpdateMenu(0);
        EXPECT_TRUE(w.FindMenuItem(c.command)->checked) << c.command;
        // The other marks are as they were.
        for (const Case& other : cases)
            if (other.command != c.command && !(IsFillMode(c.command) && IsFillMode(other.command))) {
                // Pairs of fill modes are left out above because they exclude one another:
                // choosing 902 takes the mark from 901, which is on initially.
                EXPECT_EQ(w.FindMenuItem(other.command)->checked, other.initially)
                    << other.command << " after " << c.command;
            }
        // Before a popup opens, the enablers say the same (the monitor check is the
        // command level's own).
        if (c.command != CmMonitorTracesId) {
            // Compared as an optional, so an enabler that says nothing about the check fails here
            // just as one that says false does.
            EXPECT_EQ(w.QueryCommand(c.command).Checked(), std::optional<bool>(true)) << c.command;
        }
    }
}

TEST(MenuChecks, FillModesCheckOneItemAndOneLinkedVariableIsNoLink) {
    TCheckTestWin w;
    w.CommandState().fillMode = FillModeXor;
    EXPECT_EQ(w.QueryCommand(901).Checked(), std::optional<bool>(false));
    EXPECT_EQ(w.QueryCommand(902).Checked(), std::optional<bool>(false));
    EXPECT_EQ(w.QueryCommand(903).Checked(), std::optional<bool>(true));
    // One variable marked as linked has no partner, so the check stays off. The table above marks
    // two, at positions 1 and 6, and there it is on.
    w.AnimSettings().linked = {0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(w.QueryCommand(1170).Checked(), std::optional<bool>(false));
    // A toolbar that exists but is hidden has no check.
    TToolDlg* bar = w.MakeToolbar();
    ASSERT_NE(bar, nullptr);
    bar->Hide();
    EXPECT_EQ(w.QueryCommand(1149).Checked(), std::optional<bool>(false));
}

TEST(MenuChecks, TheVisibleToolbarFollowsTheMouseMode) {
    TCheckTestWin w;
    TToolDlg* bar = w.MakeToolbar();
    ASSERT_NE(bar, nullptr);
    bar->Show();
    // The mode is set on the window, not on the bar, and the bar is read after the menu update, so
    // the value has to travel from the window to the toolbar.
    w.SetMouseMode(123);
    w.UpdateMenu(0);
    EXPECT_EQ(bar->CheckedMode(), 123);
}

} // namespace
} // namespace kv
