// The module of the one-step dialog commands on a host double: each builds the
// step its operands name and commits it, each refusal shows its code before
// anything is built, a failing executor gives everything back, and the window
// hears of a committed transformation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plane/commands/StepDialogCommands.h"
#include "plane/support/CommandHostRig.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TCommandRig;

namespace {

// Calls go into one list in the order they arrive, so a test can compare order as well as
// presence. FitViewToFigure and RefreshObjectDialogs are overridden here, so the base double's
// counters for them stay at 0 in these tests.
class TStepDialogHostDouble : public kvtest::TStepHostDouble<TStepDialogHost> {
public:
    bool IsHyperbolic() const override { return hyperbolic; }
    TPenAttr StyleBoxPen() override { return {3, 2, 1}; }
    // A negative chosenCircle plays the user who picks no circle: the answer is false and the
    // caller's variable stays untouched.
    bool ChooseCircle(int16_t& circle) override {
        if (chosenCircle < 0) return false;
        circle = chosenCircle;
        return true;
    }
    void PrepareImages() override { calls.push_back("prepare"); }
    void CopyFillToImages() override { calls.push_back("fill"); }
    void FitViewToFigure() override { calls.push_back("fit"); }
    void TransformationDone() override { calls.push_back("done"); }
    void RefreshObjectDialogs() override { calls.push_back("refresh"); }
    void RedrawTopLayer() override { calls.push_back("top"); }
    void ConstructTriangleCentres(int16_t stepType, int captionString) override {
        // Both arguments go into the recorded text, so comparing the list also checks which step
        // type and caption a menu entry passed, as in "centres 126 779".
        calls.push_back("centres " + std::to_string(stepType) + " " + std::to_string(captionString));
    }

    bool hyperbolic = false;
    int16_t chosenCircle = -1;
    std::vector<std::string> calls;
};

// A, B, C, D defined, the line AB and the circle about A through D; E reserved.
struct TStepDialogFixture : ::testing::Test {
    void SetUp() override {
        Script().Clear();
        TCommandRig& r = host.rig;
        // The order matters: on the empty figure A, B, C and D get the indexes 0 to 3, and the
        // tables below spell these out as numbers. AB is the first segment and the circle the
        // first circle, so both have index 0.
        a = r.Point(0, 0);
        b = r.Point(4, 0);
        c = r.Point(1, 3);
        d = r.Point(0, -2);
        ab = r.Line(a, b);
        circle = r.Circle(a, d);
        r.Figure().ReserveObjects(1, 0, 0, 0, 0);
    }
    void TearDown() override {
        // An answer left over means that a command never opened the dialog scripted for it, so the
        // tests need no separate check of which dialog appeared.
        EXPECT_EQ(Script().PendingAnswers(), 0u) << "every scripted answer was asked for";
        Script().Clear();
    }
    // The history's length and the ends of the tables.
    std::vector<int> Ends() {
        const TFigureModel& f = host.rig.Figure();
        // Comparing all four numbers shows a step that stayed in the history as well as objects
        // left behind by a step that was refused or failed.
        return {host.rig.Steps(), f.LastPoint(), f.LastSegment(), f.LastCircle()};
    }
    // The host stands before the module because members are initialised in declaration order and
    // the module is constructed from it.
    TStepDialogHostDouble host;
    TStepDialogCommands module{host};
    int16_t a = -1, b = -1, c = -1, d = -1, ab = -1, circle = -1;
};

TEST_F(TStepDialogFixture, EachCommandBuildsItsStepFromTheDefaults) {
    const struct {
        void (TStepDialogCommands::*command)();
        const char* dialog;
        int16_t type;
        std::vector<int16_t> refs;
        std::string text2;
    } cases[] = {
        {&TStepDialogCommands::CmRandomPointOnSegment, "ONEINPUT", 81, {0, 1, 0}, ""},
        {&TStepDialogCommands::CmPolygonCentroid, "ONEINPUT", 108, {2}, "ABC"},
        {&TStepDialogCommands::CmVertexCentroid, "ONEINPUT", 108, {0}, "ABC"},
        {&TStepDialogCommands::CmTranslate, "VECBOX", 145, {0, 1}, "A-D"},
        {&TStepDialogCommands::CmGlideReflect, "GLIDER", 150, {0, 1}, "A-D"},
        {&TStepDialogCommands::CmInvert, "INVBOX", 148, {0, 3}, "A-D"},
        {&TStepDialogCommands::CmRectCircleArray, "CIRCRECT", 167, {3, 4, 24, 12}, ""},
        {&TStepDialogCommands::CmTriCircleArray, "CIRCTRI", 168, {3, 4, 12, 6}, ""},
    };
    // The cases share one figure. The rig's default executor answers 0 and adds no objects, so D
    // stays the last defined point and the default text "A-D" holds from case to case, while the
    // history grows by one step each time.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.dialog + std::string(" ") + std::to_string(t.type));
        const int before = host.rig.Steps();
        // Nothing is typed, so OK accepts the operands the dialog proposes.
        Script().AnswerDialog(t.dialog).Press(IdOk);
        (module.*t.command)();
        // This has to stop the test on failure, or the checks below would read the step of an
        // earlier case.
        ASSERT_EQ(host.rig.Steps(), before + 1);
        const TStep& step = host.rig.LastStep();
        EXPECT_EQ(step.type, t.type);
        // Just the listed references are compared. For the random point {0, 1, 0} they are A, B
        // and the segment AB; the two centroid commands share type 108 and differ in the first
        // reference, 2 against 0.
        for (size_t i = 0; i < t.refs.size(); ++i)
            EXPECT_EQ(step.refs[i], t.refs[i]) << i;
        EXPECT_EQ(std::string(step.FieldText(1)), t.text2);
        EXPECT_TRUE(host.rig.firstRuns.back()) << "the step runs as a first execution";
        EXPECT_EQ(host.rig.committed.back(), TCommitPolicy::Redraw);
        EXPECT_TRUE(host.rig.shown.empty());
    }
}

TEST_F(TStepDialogFixture, TransformationsTellTheWindowInOrder) {
    Script().AnswerDialog("VECBOX").Press(IdOk);
    module.CmTranslate();
    // The translation ends with "done", while the inversion below ends with "refresh" in its
    // place; the three calls before that are the same.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"prepare", "fill", "fit", "done"}));
    host.calls.clear();
    Script().AnswerDialog("INVBOX").Press(IdOk);
    module.CmInvert();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"prepare", "fill", "fit", "refresh"}));
    // A figure that starts from given points transforms what the user names.
    host.rig.History().initialMark = 0;
    Script().AnswerDialog("VECBOX").Press(IdOk);
    module.CmTranslate();
    // The proposed text is now "ABC" instead of "A-D", so D is no longer included by default.
    EXPECT_EQ(std::string(host.rig.LastStep().FieldText(1)), "ABC");
    // The hyperbolic window has its own dialogs.
    host.hyperbolic = true;
    // The flag changed after the module was constructed, so the geometry must be asked for when
    // the command runs. Only the host's answer changes; the rig's figure keeps its plane
    // capacities.
    Script().AnswerDialog("TRANSLATE").Press(IdOk);
    module.CmTranslate();
    Script().AnswerDialog("HGLIDER").Press(IdOk);
    module.CmGlideReflect();
    EXPECT_EQ(host.rig.LastStep().type, 150);
}

TEST_F(TStepDialogFixture, RefusalsShowTheirCodeAndBuildNothing) {
    // Each answer types into the first edit of the command's dialog.
    const struct {
        // In the cases below "A E" fails because E is reserved but undefined, and "A C" gives the
        // same code 2 although both points exist, because no segment joins them. Zero and a text
        // that is no number share code 9, and 2147483647 is refused with 20 like the far smaller
        // 45.
        void (TStepDialogCommands::*command)();
        const char* dialog;
        int edit;
        const char* typed;
        int16_t code; // 0: nothing shown
    } cases[] = {
        {&TStepDialogCommands::CmRandomPointOnSegment, "ONEINPUT", 211, "A", 1},
        {&TStepDialogCommands::CmRandomPointOnSegment, "ONEINPUT", 211, "A E", 2},
        {&TStepDialogCommands::CmRandomPointOnSegment, "ONEINPUT", 211, "A C", 2},
        {&TStepDialogCommands::CmGlideReflect, "GLIDER", 212, "A", 6},
        {&TStepDialogCommands::CmTranslate, "VECBOX", 212, "A", 0},
        {&TStepDialogCommands::CmInvert, "INVBOX", 212, "AA", 122},
        {&TStepDialogCommands::CmInvert, "INVBOX", 212, "A E", 2},
        {&TStepDialogCommands::CmRectCircleArray, "CIRCRECT", 211, "0", 9},
        {&TStepDialogCommands::CmRectCircleArray, "CIRCRECT", 211, "x", 9},
        {&TStepDialogCommands::CmRectCircleArray, "CIRCRECT", 211, "2147483647", 20},
        {&TStepDialogCommands::CmTriCircleArray, "CIRCTRI", 211, "45", 20},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.dialog) + " " + t.typed);
        // The rig gathers codes across commands, so the list is emptied to leave just this case's
        // code.
        host.rig.shown.clear();
        const std::vector<int> before = Ends();
        // The other fields keep their defaults, so the refusal comes from the one typed text.
        Script().AnswerDialog(t.dialog).Type(t.edit, t.typed).Press(IdOk);
        (module.*t.command)();
        EXPECT_EQ(Ends(), before);
        // A step begun and then abandoned would not show in the counts above, so the history is
        // also asked for a pending one.
        EXPECT_FALSE(host.rig.History().HasPending());
        // Code 0 expects an empty list: the translation with the single point "A" is turned down
        // without a message.
        EXPECT_EQ(host.rig.shown, t.code ? std::vector<int16_t>{t.code} : std::vector<int16_t>{});
    }
}

TEST_F(TStepDialogFixture, CancellingOrAFullObjectBuildsNothing) {
    const std::vector<int> before = Ends();
    Script().AnswerDialog("ONEINPUT").Press(IdCancel);
    module.CmRandomPointOnSegment();
    // The host picks no circle, so the command ends without a step and without a code.
    host.chosenCircle = -1;
    module.CmRandomPointOnCircle();
    // A circle that lists as many points as it can takes no random one.
    TCircleRec& full = host.rig.Figure().circles[circle];
    // Only the count is raised and no points are added, so the ends of the tables still match the
    // ones taken at the start.
    full.count = MaxPointsOnCircle;
    host.chosenCircle = circle;
    module.CmRandomPointOnCircle();
    EXPECT_EQ(Ends(), before);
    // Three commands have run but one code is listed: cancelling the dialog and picking no circle
    // are both silent, and 4 comes from the full circle.
    EXPECT_EQ(host.rig.shown, std::vector<int16_t>{4});
    // With room again the same circle is accepted, which ties the refusal to the count and not to
    // the circle itself.
    full.count = 1;
    module.CmRandomPointOnCircle();
    EXPECT_EQ(host.rig.LastStep().type, 82);
    EXPECT_EQ(host.rig.LastStep().refs[2], circle);
    // Without a circle to invert in nothing is asked.
    TStepDialogHostDouble bare;
    // This host has a point but no circle, and no dialog answer is scripted for it, so code 103
    // must come before a dialog opens.
    bare.rig.Point(0, 0);
    TStepDialogCommands lonely(bare);
    lonely.CmInvert();
    EXPECT_EQ(bare.rig.shown, std::vector<int16_t>{103});
}

TEST_F(TStepDialogFixture, AFailingExecutorLeavesTheTablesAndShowsItsCode) {
    const std::vector<int> before = Ends();
    host.rig.executor = [this](TStep&, bool) {
        // The point is added before the failure on purpose: unless it is taken back, LastPoint
        // would be one higher than in the ends saved above.
        host.rig.Figure().AddPoint(9, 9, 0, -1);
        return int16_t{54};
    };
    Script().AnswerDialog("ONEINPUT").Press(IdOk);
    module.CmPolygonCentroid();
    EXPECT_EQ(Ends(), before);
    EXPECT_EQ(host.rig.shown, std::vector<int16_t>{54});
    EXPECT_TRUE(host.calls.empty()) << "no redraw of the top layer";
}

TEST_F(TStepDialogFixture, TheTablesEntriesReachTheModule) {
    // Run registers the module's entries in a fresh table, looks up the id and calls its handler
    // with this target, so the path from menu id to module method is tested without a real window.
    kvtest::TModuleTarget<TStepDialogCommands> window(module);
    ASSERT_TRUE(window.Run(732));
    ASSERT_TRUE(window.Run(725));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"centres 126 779", "centres 125 780"}));
    // Cancelling is enough here: the used-up answer shows that id 664 reached the CIRCTRI dialog,
    // and no step has to be built.
    Script().AnswerDialog("CIRCTRI").Press(IdCancel);
    ASSERT_TRUE(window.Run(664));
    EXPECT_FALSE(window.Run(806)) << "not a command of this module";
}

} // namespace
