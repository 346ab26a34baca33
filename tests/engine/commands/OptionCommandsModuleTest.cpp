// The option and list modules on a window-free host: the toggles and the rules
// between them, the mouse modes, the label offsets and marks, the typed limits, the
// data collection and its table, and the lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleRig.h"
#include "engine/commands/ListCommands.h"
#include "engine/commands/OptionCommands.h"
#include "engine/model/EngineModel.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;

// Runs option and list commands by number and checks what they leave behind. A TModuleTarget holds
// the table a module registered itself in; Run and Query look a command up there and reach the
// module through the target. The host doubles answer from plain fields and log calls in counters
// and vectors, which keep growing within a test, so expected counts depend on the commands run
// before. Each fixture places three points, labelled A, B and C. A typed answer has to be queued
// before the command that prompts for it.
struct TOptionHostDouble : kvtest::TModuleRig<TOptionHost> {
    TCommandState& CommandState() override { return state; }
    TExprEngine& Evaluator() override { return fig.evaluator; }
    int16_t MouseMode() override { return mode; }
    void SetMouseMode(int16_t m) override { mode = m; }
    void ShowToolbar() override { ++toolbars; }
    void ShowToolbarMode() override { ++toolbarModes; }
    void FollowMonitorTraces(bool on) override { graphMonitors = on; }
    int16_t PointSize() override { return pointSize; }
    void SetPointSize(int16_t size) override { pointSize = size; }
    bool ChooseFont(int slot) override {
        // The slot is logged before the answer is returned, so a cancelled choice would be
        // recorded as well.
        fontSlots.push_back(slot);
        return fontChosen;
    }
    bool AxesShown() override { return axes; }
    void ShowAllLabels(int m) override { labelModes.push_back(m); }
    std::string FigureDescription() override { return description; }
    void SetFigureDescription(std::string text) override { description = std::move(text); }
    void UndoRedo(int kind) override { undoRedo.push_back(kind); }
    void ShowFunctionDialog() override { ++functionDialogs; }
    void ExportPictex() override { ++pictex; }

    TCommandState state;
    int16_t mode = 120, pointSize = 3;
    bool axes = false, fontChosen = true, graphMonitors = false;
    std::string description = "sem título";
    std::vector<int> fontSlots, labelModes, undoRedo;
    int toolbars = 0, toolbarModes = 0, functionDialogs = 0, pictex = 0;
};

struct TOptionModuleFixture : ::testing::Test {
    TOptionModuleFixture() {
        // The script is shared between tests, so answers left by an earlier one must be dropped
        // before any command prompts.
        kvtest::Script().Clear();
        host.fig.AddPoints({{0, 0}, {1, 0}, {0, 1}});
        // Of casts the target back to its TModuleTarget, so the handlers must be run with this
        // target, as Run and Query do.
        TOptionCommands::Register(target.table, &kvtest::TModuleTarget<TOptionCommands>::Of);
    }
    // The order of these members matters: options is built on host and target on options, and
    // members are initialised in the order of declaration.
    TOptionHostDouble host;
    TOptionCommands options{host};
    kvtest::TModuleTarget<TOptionCommands> target{options};
};

TEST_F(TOptionModuleFixture, TogglesFlipTheirOptionAndKeepTheAngleRules) {
    TCommandState& s = host.state;
    const struct {
        int command;
        bool TCommandState::*option;
    } toggles[] = {
        {750, &TCommandState::allowMouseDelete}, {827, &TCommandState::copyAttributes},
        {828, &TCommandState::fillCopy},         {718, &TCommandState::dataCollection},
        {1132, &TCommandState::monitorTraces},
    };
    for (const auto& t : toggles) {
        // Comparing with the value before the run makes a row independent of the option's default.
        const bool before = s.*t.option;
        EXPECT_TRUE(target.Run(t.command)) << t.command;
        EXPECT_EQ(s.*t.option, !before) << t.command;
    }
    EXPECT_TRUE(host.graphMonitors) << "the graph window follows the monitoring";
    // value_or(false) turns a missing mark into a failure.
    EXPECT_TRUE(target.Query(1132).Checked().value_or(false));

    // Negative angles are counter-clockwise; clockwise angles are positive.
    ASSERT_TRUE(s.positiveAngles);
    // The steps below rely on this start. As (positive, counter-clockwise) the pair goes from
    // (true, false) through (false, true) with 618 and back to (true, false) with 619; each
    // command flips its own option and has to pull the other along.
    ASSERT_FALSE(s.counterClockwise);
    target.Run(618);
    EXPECT_FALSE(s.positiveAngles);
    EXPECT_TRUE(s.counterClockwise);
    target.Run(619);
    EXPECT_FALSE(s.counterClockwise);
    EXPECT_TRUE(s.positiveAngles);

    // This option lives in the history, not in the command state, so it cannot be a row of the
    // table above.
    const bool labels = host.fig.history.saveLabels;
    target.Run(1158);
    EXPECT_EQ(host.fig.history.saveLabels, !labels);
    EXPECT_EQ(target.Query(1158).Checked(), std::optional<bool>(!labels));
}

TEST_F(TOptionModuleFixture, MouseModesAreCheckedAndShownOnTheToolbar) {
    EXPECT_TRUE(target.Run(124));
    EXPECT_EQ(host.mode, 124);
    EXPECT_EQ(host.toolbarModes, 1);
    EXPECT_EQ(target.Query(124).Checked(), std::optional<bool>(true));
    // 120 is the mode the host starts in. Its mark must now be an explicit false, not merely
    // absent.
    EXPECT_EQ(target.Query(120).Checked(), std::optional<bool>(false));
    // Run returns false when the table has no handler for the number, so nothing was executed
    // here.
    EXPECT_FALSE(target.Run(129)) << "not a mouse mode";
    target.Run(1149);
    EXPECT_EQ(host.toolbars, 1);
}

TEST_F(TOptionModuleFixture, LabelOffsetsAndMarks) {
    target.Run(927); // on top
    EXPECT_EQ(options.DefaultLabelOffset(), 0);
    for (const TPointAttr& a : host.fig.model.attrs)
        EXPECT_EQ(a.offsetX, 0);
    target.Run(928); // beside
    EXPECT_EQ(options.DefaultLabelOffset(), 10);
    EXPECT_EQ(host.fig.model.attrs[2].offsetY, 10);

    // The marks cycle 0..4; a mark from a document outside them starts again at 0.
    TFigureModel& f = host.fig.model;
    // Only the last point's mark is set, and all points are expected to follow: 4 wraps to 0.
    f.attrs[f.LastPoint()].mark = 4;
    target.Run(826);
    for (int i = 0; i <= f.LastPoint(); ++i)
        EXPECT_EQ(f.attrs[i].mark, 0);
    // Point 0 already has mark 0 here. Stepping from it would give 1, so the expected 0 shows that
    // the last point's 99 decides the next mark.
    f.attrs[f.LastPoint()].mark = 99;
    target.Run(826);
    EXPECT_EQ(f.attrs[0].mark, 0);
    target.Run(826);
    EXPECT_EQ(f.attrs[1].mark, 1);
    // A lower bound: five commands ran, and the test does not fix how often each reports a change.
    EXPECT_GE(host.modified, 3);
}

TEST_F(TOptionModuleFixture, PointSizeMustBeAPositiveInteger) {
    const struct {
        const char* typed;
        int16_t size;
        // Rows run in order on one host, so the size carries over. "5" is accepted, "0" is refused
        // with code 14 and leaves 5, and a null answer stands for a cancelled prompt, which
        // changes nothing and shows no code.
        std::vector<int16_t> shown;
    } cases[] = {{"5", 5, {}}, {"0", 5, {14}}, {nullptr, 5, {}}};
    for (const auto& c : cases) {
        host.shown.clear();
        kvtest::AnswerPrompt(c.typed);
        target.Run(737);
        EXPECT_EQ(host.pointSize, c.size) << (c.typed ? c.typed : "cancelled");
        EXPECT_EQ(host.shown, c.shown) << (c.typed ? c.typed : "cancelled");
    }
}

TEST_F(TOptionModuleFixture, FontsUndoAndTheWindowsOperations) {
    host.fontChosen = true;
    target.Run(65); // the axis labels' font: no redraw without axes
    EXPECT_EQ(host.fontSlots, std::vector<int>{5});
    EXPECT_TRUE(host.redrawn.empty());
    host.axes = true;
    target.Run(65);
    // One entry after two runs: the first, without axes, added none.
    EXPECT_EQ(host.redrawn, std::vector<int>{1});
    target.Run(98);
    target.Run(94);
    // 98 asks the window for kind 0 and 94 for kind -1.
    EXPECT_EQ(host.undoRedo, (std::vector<int>{0, -1}));
    target.Run(823);
    EXPECT_EQ(host.labelModes, std::vector<int>{0});
    target.Run(965);
    target.Run(70);
    EXPECT_EQ(host.functionDialogs, 1);
    EXPECT_EQ(host.pictex, 1);
    target.Run(1112);
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].resource, "SWAPBOX");
    // The dialog opens already filled in with the first and last of the three labels.
    EXPECT_EQ(host.dialogs[0].texts[0], "A");
    EXPECT_EQ(host.dialogs[0].texts[1], "C");
}

// --- the lists and the data ---

struct TListHostDouble : kvtest::TModuleRig<TListHost> {
    TEngineModel& EngineModel() override { return engine; }
    TExprEngine& Evaluator() override { return fig.evaluator; }
    TCommandState& CommandState() override { return state; }
    std::vector<TDataSample>& DataSamples() override { return samples; }
    bool AxesShown() override { return false; }
    // Cuts the value to an integer, which keeps the listed text short and predictable.
    std::string FormatNumber(Real value) override { return std::to_string(static_cast<int>(value)); }
    int Decimals() override { return 4; }
    std::string DocumentName() override { return "fig.kv2"; }
    std::string FigureDescription() override { return "um quadrado"; }
    bool DescribeCircle(int circle, std::string& out, bool, bool, bool) override {
        // Appends to the caller's text, as PointCoordsText does; ReplayListing replaces it.
        out += "c" + std::to_string(circle);
        return true;
    }
    void PointCoordsText(int point, std::string& out) override { out += "(" + std::to_string(point) + ")"; }
    void ReplayListing(std::string& listing, int) override { listing = "01: A\r\n"; }
    bool CheckProtection(int) override { return unlocked; }
    bool AskYes(std::string_view, std::string_view) override { return yes; }
    void ShowList(TListWindow which, std::string_view text, const std::string& title,
                  const std::string& fileName) override {
        // The text is copied because a string_view need not outlive the call.
        lists.push_back({which, std::string(text), title, fileName});
    }

    struct TShown {
        TListWindow which;
        std::string text, title, fileName;
    };
    TEngineModel engine;
    TCommandState state;
    std::vector<TDataSample> samples;
    std::vector<TShown> lists;
    bool unlocked = true, yes = true;
};

struct TListModuleFixture : ::testing::Test {
    TListModuleFixture() {
        kvtest::Script().Clear();
        host.fig.AddPoints({{0, 0}, {1, 0}, {0, 1}});
        TListCommands::Register(target.table, &kvtest::TModuleTarget<TListCommands>::Of);
    }
    void Measure(const char* formula, int16_t form) {
        // AddMeasure returns a reference into the figure, so the display form set next changes the
        // stored measurement.
        TTextLabel& m =
            host.fig.model.AddMeasure(formula, form, true, TMeasureFrame{0, 10, -10, 0.01L, 0.5L});
        m.displayForm = form;
    }
    TListHostDouble host;
    TListCommands lists{host};
    kvtest::TModuleTarget<TListCommands> target{lists};
};

TEST_F(TListModuleFixture, ASampleIsStoredOnceAndItsTableShown) {
    EXPECT_EQ(lists.CollectDataSample(), 0) << "no measurement text";
    Measure("2+3", 0);
    Measure("7", 0);
    EXPECT_EQ(lists.CollectDataSample(), 1);
    // The return value tells whether a sample was added; repeated values give 0 and the list stays
    // at one entry.
    EXPECT_EQ(lists.CollectDataSample(), 0) << "the same values again";
    ASSERT_EQ(host.samples.size(), 1u);
    // Samples hold evaluated values, not formulas: "2+3" arrives as 5.
    EXPECT_EQ(host.samples[0].values[0], 5);
    EXPECT_EQ(host.samples[0].values[1], 7);
    EXPECT_EQ(lists.DataColumnHeadings().size(), 2u);

    target.Run(749);
    ASSERT_EQ(host.lists.size(), 1u);
    EXPECT_EQ(host.lists[0].which, TListWindow::Data);
    EXPECT_EQ(host.lists[0].fileName, "dados.txt");

    host.yes = false;
    // The command asks before deleting, and the host's yes field is the answer.
    target.Run(52);
    EXPECT_EQ(host.samples.size(), 1u) << "kept when the question is answered no";
    host.yes = true;
    target.Run(52);
    EXPECT_TRUE(host.samples.empty());
    host.shown.clear();
    target.Run(749);
    EXPECT_EQ(host.shown, std::vector<int16_t>{10}) << "nothing to show";
}

TEST_F(TListModuleFixture, ColumnWidthKeepsRoomForANumber) {
    const struct {
        const char* typed;
        int16_t width;
        // 7 is accepted and 6 is refused with code 17, so the second row still expects the 7 left
        // by the first.
        std::vector<int16_t> shown;
    } cases[] = {{"7", 7, {}}, {"6", 7, {17}}, {"40", 40, {}}};
    for (const auto& c : cases) {
        host.shown.clear();
        kvtest::AnswerPrompt(c.typed);
        target.Run(728);
        EXPECT_EQ(host.state.columnWidth, c.width) << c.typed;
        EXPECT_EQ(host.shown, c.shown) << c.typed;
    }
}

TEST_F(TListModuleFixture, ListsAndTheProtectedHistory) {
    target.Run(811);
    ASSERT_EQ(host.lists.size(), 1u);
    EXPECT_EQ(host.lists[0].which, TListWindow::Points);
    // The label comes from the figure, and the "(0" is how the host double writes point index 0.
    EXPECT_EQ(host.lists[0].text.substr(0, 6), "A = (0");
    EXPECT_NE(host.lists[0].title.find("3 "), std::string::npos);

    host.unlocked = false;
    target.Run(748);
    // Still the one window from the points list.
    EXPECT_EQ(host.lists.size(), 1u) << "a protected history is not listed";
    host.unlocked = true;
    target.Run(748);
    ASSERT_EQ(host.lists.size(), 2u);
    EXPECT_EQ(host.lists[1].which, TListWindow::History);
    // rfind with position 0 can match only at the start, so this is a prefix test: the
    // description, an empty line, then the replayed steps.
    EXPECT_EQ(host.lists[1].text.rfind("um quadrado\r\n\r\n01: A\r\n", 0), 0u);
    EXPECT_EQ(lists.HistoryListingText(0), host.lists[1].text);
}

} // namespace
