// The menu state on a window-free host: the needs against the facts at their
// thresholds, the enablers over a real figure (the clipboard asked only where
// wanted), the check marks of the options and the registration in a class table.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "WindowPartStub.h"
#include "engine/StepMix.h"
#include "engine/commands/MenuState.h"
#include "engine/model/Animation.h"
#include "engine/model/CommandState.h"
#include "engine/model/History.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// Checks the menu rules by comparing what a TMenuState decides with fields the test controls. The
// host answers each query from a plain member or from the rig's figure and history, so a test can
// build the TMenuState first and change the host afterwards. Decisions come back along two paths:
// through a TCommandEnabler, whose enabled or checked state is read after the call, and through
// PutChecks, which writes to the menu map by way of CheckMenu. NeedMet needs no host and is tested
// on bare facts.
class TMenuModuleHost : public kvtest::TWindowPartStub<TMenuStateHost> {
public:
    TFigureModel& Figure() override { return rig.model; }
    THistory& History() override { return rig.history; }
    TStepSite& StepSite() override { return rig; }
    int TraceCount() const override { return traces; }
    int SampleCount() const override { return samples; }
    // Counts the queries as well as answering them, so a test can tell which commands cause one.
    // The counter is mutable because the interface declares the query const.
    bool ClipboardHasText() const override {
        ++clipboardAsks;
        return clipboardText;
    }
    const TCommandState& CommandState() const override { return state; }
    const TAnimSettings& AnimSettings() const override { return anim; }
    bool ToolbarVisible() const override { return toolbar; }
    bool TemporaryTraceOn() const override { return temporaryTrace; }
    void CheckMenu(int command, bool on) override { menu[command] = on; }

    TEngineRig rig{3};
    int traces = 0, samples = 0;
    bool clipboardText = false, toolbar = false, temporaryTrace = false;
    mutable int clipboardAsks = 0;
    TCommandState state;
    TAnimSettings anim;
    std::map<int, bool> menu;
};

TEST(MenuStateModule, EachNeedIsMetFromItsThreshold) {
    using N = TMenuNeed;
    struct Case {
        N need;
        // A pointer to member lets one loop set whichever count a row names.
        int TMenuFacts::*count;
        int threshold;
    } cases[] = {
        {N::Samples, &TMenuFacts::samples, 1},   {N::Steps, &TMenuFacts::steps, 1},
        {N::TwoSteps, &TMenuFacts::steps, 2},    {N::RedoSteps, &TMenuFacts::redoSteps, 1},
        {N::Points1, &TMenuFacts::points, 1},    {N::Points2, &TMenuFacts::points, 2},
        {N::Points3, &TMenuFacts::points, 3},    {N::Points4, &TMenuFacts::points, 4},
        {N::Lines1, &TMenuFacts::lines, 1},      {N::Lines2, &TMenuFacts::lines, 2},
        {N::Lines3, &TMenuFacts::lines, 3},      {N::Circles1, &TMenuFacts::circles, 1},
        {N::Circles2, &TMenuFacts::circles, 2},  {N::Circles3, &TMenuFacts::circles, 3},
        {N::Measures, &TMenuFacts::measures, 1}, {N::Traces, &TMenuFacts::traces, 1},
    };
    for (const Case& c : cases) {
        // Fresh facts for each row keep a count set by an earlier need from satisfying this one.
        // For Points3 the loop tries 2, which must fail, and then 3, which must pass.
        TMenuFacts f;
        f.*c.count = c.threshold - 1;
        EXPECT_FALSE(TMenuState::NeedMet(c.need, f)) << static_cast<int>(c.need);
        f.*c.count = c.threshold;
        EXPECT_TRUE(TMenuState::NeedMet(c.need, f)) << static_cast<int>(c.need);
    }
    // The needs that join two counts or read a flag.
    TMenuFacts f;
    // Three points with two lines must fail; the same facts pass below once lines becomes 3, so
    // both counts have to reach the threshold.
    f.points = 3;
    f.lines = 2;
    EXPECT_FALSE(TMenuState::NeedMet(N::Points3AndLines3, f));
    // Here either side is enough: one circle and no lines. The next need wants both, so five lines
    // without a circle fail.
    EXPECT_TRUE(TMenuState::NeedMet(N::Lines3OrCircles, TMenuFacts{.circles = 1}));
    EXPECT_FALSE(TMenuState::NeedMet(N::LinesAndCircles, TMenuFacts{.lines = 5}));
    EXPECT_TRUE(TMenuState::NeedMet(N::LinesAndCircles, TMenuFacts{.lines = 1, .circles = 1}));
    f.lines = 3;
    EXPECT_TRUE(TMenuState::NeedMet(N::Points3AndLines3, f));
    EXPECT_FALSE(TMenuState::NeedMet(N::Transformation, TMenuFacts{}));
    EXPECT_TRUE(TMenuState::NeedMet(N::RandomSteps, TMenuFacts{.randomSteps = true}));
    EXPECT_TRUE(TMenuState::NeedMet(N::ClipboardText, TMenuFacts{.clipboardText = true}));
}

TEST(MenuStateModule, EnablersReadTheFigureAndAskTheClipboardOnlyForPasting) {
    TMenuModuleHost host;
    TMenuState menu(host);
    // Builds a new enabler for each query so that no state carries over. The second argument says
    // whether the command has a handler.
    const auto enabled = [&](int command, bool handled = true) {
        TCommandEnabler ce(command, handled);
        menu.Enable(ce);
        return ce.Enabled();
    };
    constexpr int DeletePoint = 741, Incentre = 717, DeleteLine = 742, PastePoint = 734, Undo = 98;
    // On the empty figure each of these needs is unmet, which shows that the later positive
    // results come from the triangle.
    for (int command : {DeletePoint, Incentre, DeleteLine, Undo})
        EXPECT_FALSE(enabled(command)) << command;
    // A triangle: three points, three sides, one step.
    ASSERT_EQ(host.rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
    // Taken with false, the facts must leave the clipboard alone: the ask counter is still
    // expected to be zero further down.
    const TMenuFacts f = menu.Facts(false);
    EXPECT_EQ(f.points, 3);
    // Compared with the history's own count, not a literal, so the check holds whatever steps the
    // rig starts with.
    EXPECT_EQ(f.steps, host.rig.history.Count());
    for (int command : {DeletePoint, Incentre})
        EXPECT_TRUE(enabled(command)) << command;
    // A command without a handler stays greyed; one without a rule is left alone.
    EXPECT_FALSE(enabled(DeletePoint, false));
    EXPECT_TRUE(enabled(4242));
    EXPECT_FALSE(enabled(4242, false));

    // Covers every query made so far, including the commands with no rule.
    EXPECT_EQ(host.clipboardAsks, 0);
    EXPECT_FALSE(enabled(PastePoint));
    host.clipboardText = true;
    EXPECT_TRUE(enabled(PastePoint));
    // One ask for each of the two paste queries. The answer is not kept between them, which is why
    // the second query sees the text that arrived in the meantime.
    EXPECT_EQ(host.clipboardAsks, 2);
}

TEST(MenuStateModule, ChecksFollowTheOptions) {
    struct Case {
        int command;
        void (*set)(TMenuModuleHost&); // turns the check on
        // Only 828 starts checked; its setter writes the value already there. Command 618 is the
        // inverted one: its mark appears when positiveAngles is false.
        bool initially;
    } cases[] = {
        {618, [](TMenuModuleHost& h) { h.state.positiveAngles = false; }, false},
        {619, [](TMenuModuleHost& h) { h.state.counterClockwise = true; }, false},
        {827, [](TMenuModuleHost& h) { h.state.copyAttributes = true; }, false},
        {828, [](TMenuModuleHost& h) { h.state.fillCopy = true; }, true},
        {718, [](TMenuModuleHost& h) { h.state.dataCollection = true; }, false},
        {FillModeXor, [](TMenuModuleHost& h) { h.state.fillMode = FillModeXor; }, false},
        {750, [](TMenuModuleHost& h) { h.state.allowMouseDelete = true; }, false},
        {1149, [](TMenuModuleHost& h) { h.toolbar = true; }, false},
        {1133, [](TMenuModuleHost& h) { h.temporaryTrace = true; }, false},
        {1170, [](TMenuModuleHost& h) { h.anim.linked[0] = h.anim.linked[4] = 1; }, false},
    };
    for (const Case& c : cases) {
        // A new host for each row keeps options set by earlier rows from adding marks.
        TMenuModuleHost host;
        TMenuState menu(host);
        TCommandEnabler before(c.command, true);
        menu.Check(before);
        // Checked() is an optional, and an empty one is unequal to false as well as to true. The
        // comparison therefore also fails when Check puts no mark at all.
        EXPECT_EQ(before.Checked(), c.initially) << c.command;
        c.set(host);
        TCommandEnabler after(c.command, true);
        menu.Check(after);
        EXPECT_EQ(after.Checked(), true) << c.command;
        // The menu gets every option's mark at once.
        menu.PutChecks();
        // Equal sizes mean that unchecked options are reported too, not just the checked ones. The
        // size has to be read before the map is indexed, because operator[] inserts a missing
        // command.
        EXPECT_EQ(host.menu.size(), TMenuState::Checks().size());
        EXPECT_TRUE(host.menu[c.command]) << c.command;
    }
    // One linked variable is no link; the fill modes check one item.
    TMenuModuleHost host;
    // A single nonzero entry must leave 1170 unchecked, whereas the table above set entries 0 and
    // 4 and expected the mark.
    host.anim.linked[2] = 1;
    TMenuState menu(host);
    menu.PutChecks();
    EXPECT_FALSE(host.menu[1170]);
    // The bools add up as integers, so a sum of 1 means exactly one of the three modes is checked.
    EXPECT_EQ(host.menu[FillModeOpaque] + host.menu[FillModeNotXor] + host.menu[FillModeXor], 1);
}

TEST(MenuStateModule, TheTableRoutesEveryEnablerToTheTargetsModule) {
    TMenuModuleHost host;
    // The command table passes on only a TCommandTarget, so the target itself has to carry the
    // module that its enablers should reach.
    struct TTarget : TCommandTarget {
        TMenuState* module = nullptr;
    } target;
    TMenuState menu(host);
    target.module = &menu;
    TCommandTable table;
    // The accessor runs when an enabler is called, not at registration. Its static_cast is valid
    // only while each target handed to this table's enablers is a TTarget.
    TMenuState::Register(table,
                         [](TCommandTarget& t) -> TMenuState& { return *static_cast<TTarget&>(t).module; });
    // insert().second is false for a duplicate, so a command listed twice, or listed in both the
    // rules and the checks, fails here.
    std::set<int> ids;
    for (const TMenuRule& rule : TMenuState::Rules())
        EXPECT_TRUE(ids.insert(rule.command).second) << rule.command;
    for (const TMenuState::TCheck& check : TMenuState::Checks())
        EXPECT_TRUE(ids.insert(check.command).second) << check.command;
    const std::vector<int> registered = table.EnablerIds();
    // Compared as sets because the order of registration does not matter.
    EXPECT_EQ(std::set<int>(registered.begin(), registered.end()), ids);

    // A ruled command greys on an empty figure; a checked one takes its mark.
    TCommandEnabler deletePoint(741, true);
    (*table.FindEnabler(741))(target, deletePoint);
    EXPECT_FALSE(deletePoint.Enabled());
    host.state.counterClockwise = true;
    TCommandEnabler ccw(619, true);
    (*table.FindEnabler(619))(target, ccw);
    EXPECT_EQ(ccw.Checked(), true);
}

} // namespace
