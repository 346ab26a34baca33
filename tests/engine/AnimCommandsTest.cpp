// The animation, measurement and replay commands of a construction window: the
// sliders, the scroll steps, linked variables, the temporary trace, the trace and
// measurement dialogs and the slow replay through the protection check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dialogs/MeasDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/support/GraphTestWin.h"
#include "engine/win/GraphWin.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Script;
using kvtest::TGraphSourceWin;

// Gives each test a fresh window with a fixed random seed. Dialog answers are queued in the shared
// script before a command runs, and the script is then asked which messages and controls appeared.
class AnimCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The script outlives the window, so answers and messages left by one test would otherwise
        // reach the next.
        Script().Clear();
        w = std::make_unique<TGraphSourceWin>();
        w->SetRandomSeed(7);
    }

    // A command that reports no check state counts as unchecked.
    bool Checked(int id) { return w->QueryCommand(id).Checked().value_or(false); }

    // Points A, B, C ... one per step.
    void AddPoints(int n) {
        // A failed ASSERT leaves only this helper, not the calling test. Point indexes start at 0,
        // so A is 0 and B is 1.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(w->AddPointStep(i, 0), 0);
    }

    std::unique_ptr<TGraphSourceWin> w;
};

TEST_F(AnimCommands, SliderCommandsShowTheSevenSlidersAndModify) {
    for (int id = 691; id <= 697; ++id)
        EXPECT_TRUE(w->Command(id));
    // The ids map to sliders in order, as id minus 691: 691 opens slider 0 and 697 opens slider 6.
    EXPECT_EQ(w->slidersAsked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(w->IsModified());
}

TEST_F(AnimCommands, HashAndDollarLinkThoseTwoVariables) {
    // Starts from another linked variable, to show that the prompt's answer replaces the old set
    // instead of adding to it.
    w->SetLinkedVariables("&");
    kvtest::AnswerPrompt("#$");
    w->Command(1170);
    const TAnimSettings& s = w->AnimSettings();
    EXPECT_EQ((std::vector<int>(s.linked.begin(), s.linked.begin() + 6)),
              (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(Checked(1170));
    // The prompt offered the names linked before.
    kvtest::AnswerPrompt("#");
    w->Command(1170);
    ASSERT_NE(Script().Last()->Control(211), nullptr);
    EXPECT_EQ(Script().Last()->Control(211)->text, "#");
    EXPECT_EQ(w->LinkedVariableNames(), "#");
    // A single linked name leaves the item unchecked, while the two names before had checked it.
    EXPECT_FALSE(Checked(1170));
}

// The unknown label is skipped without using up a place, so point 0 still lands in entry 0. Of the
// 25 points, 0 to 19 are kept and 20 to 24 are dropped; -1 in entry 20 marks the end of the list.
TEST_F(AnimCommands, TemporaryTraceKeepsTheFirstTwentyValidPoints) {
    AddPoints(25);
    std::string text = "ZZ9 "; // names no point
    for (int i = 0; i < 25; ++i)
        w->AppendLabel(text, i);
    kvtest::AnswerPrompt(text.c_str());
    EXPECT_FALSE(Checked(1133));
    w->Command(1133);
    const TMacroPointList& list = w->TracedPoints();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list[static_cast<size_t>(i)], i);
    EXPECT_EQ(list[20], -1);
    EXPECT_TRUE(Checked(1133));
    EXPECT_TRUE(w->IsModified());
    // An empty list unchecks the item.
    kvtest::AnswerPrompt("");
    w->Command(1133);
    EXPECT_EQ(w->TracedPoints()[0], -1);
    EXPECT_FALSE(Checked(1133));
}

// One pair of typed texts with the message code and settings expected after OK. Code 0 means
// accepted; a refused pair must leave the defaults, 100 and 10.
struct TScrollCase {
    const char* shortSteps;
    const char* mediumSteps;
    int16_t code;
    int32_t steps, page;
};

TEST_F(AnimCommands, ScrollStepsAreCheckedBeforeTheyAreKept) {
    // The page is the first number divided by the second, rounded down: 50 and 7 give 7. With 100
    // and 101 it would be 0, so the pair is refused, and 2147483648 is one more than a signed
    // 32-bit number holds.
    const TScrollCase cases[] = {
        {"100", "100", 0, 100, 1},        {"100", "101", 17, 100, 10},
        {"1", "1", 17, 100, 10},          {"50", "7", 0, 50, 7},
        {"2147483648", "1", 17, 100, 10}, {"2147483647", "1", 0, 2147483647, 2147483647},
        {"100", "0.5", 17, 100, 10},      {"abc", "1", 17, 100, 10},
    };
    for (const TScrollCase& c : cases) {
        SCOPED_TRACE(std::string(c.shortSteps) + " / " + c.mediumSteps);
        // Without this reset a refused row would show the values kept by an earlier row instead of
        // the defaults.
        w->AnimSettings() = TAnimSettings();
        Script().Clear();
        Script().AnswerDialog("CALIB").Type(211, c.shortSteps).Type(212, c.mediumSteps).Press(IdOk);
        w->Command(1169);
        EXPECT_EQ(kvtest::CountMessages(c.code), c.code ? 1 : 0);
        EXPECT_EQ(w->AnimSettings().framesPerRange, c.steps);
        EXPECT_EQ(w->AnimSettings().pageSize, c.page);
    }
    // The dialog shows N and N divided by the page count.
    w->AnimSettings() = TAnimSettings();
    Script().AnswerDialog("CALIB").Press(IdCancel);
    w->Command(1169);
    EXPECT_EQ(Script().Last()->Control(211)->text, "100");
    EXPECT_EQ(Script().Last()->Control(212)->text, "10");
}

// The slider is open before the steps change, so it has to be updated in place. The page becomes
// 50 / 5 = 10, and the value 0.5, halfway through the range 0 to 1, puts the position at 25 of 50.
TEST_F(AnimCommands, NewScrollStepsReachTheOpenSliders) {
    w->Animation().ShowSlider(0);
    TSlideDlg* slider = w->VariableSlider(0);
    ASSERT_NE(slider, nullptr);
    w->Var(0) = {0, 0.5L, 1};
    ASSERT_EQ(w->SetScrollSteps("50", "5"), 0);
    EXPECT_EQ(slider->GetScrollPage(SlideScrollId), 10);
    EXPECT_EQ(slider->GetScrollPos(SlideScrollId), 25);
}

TEST_F(AnimCommands, AProtectedHistoryRefusesTheSlowReplay) {
    AddPoints(3);
    w->Protection().SetPassword("certa");
    w->Protection().mask = 2;
    const int replays = w->replays;
    Script().AnswerDialog("ASKPW").Type(211, "errada").Press(IdOk);
    // The wrong password makes the command both return 27 and show it once, and the unchanged
    // replay count shows that it stopped before touching the figure.
    EXPECT_EQ(w->SlowReplay(), 27);
    EXPECT_EQ(kvtest::CountMessages(27), 1);
    EXPECT_EQ(w->replays, replays);
    EXPECT_FALSE(w->CommandState().slowMotion);
}

TEST_F(AnimCommands, SlowReplayRunsTheWholeHistoryOnceAndRestoresTheTitle) {
    AddPoints(3);
    EXPECT_TRUE(w->QueryCommand(1163).Enabled());
    const std::string title = w->Caption();
    // Empties the figure's tables but not the history. The last point going from -1 back to 2 then
    // proves that the three steps really ran again.
    w->Figure().ResetObjectTables();
    ASSERT_EQ(w->Figure().LastPoint(), -1);
    // Without a native window no key can come: the steps run without pause.
    EXPECT_EQ(w->SlowReplay(), 0);
    EXPECT_EQ(w->Figure().LastPoint(), 2);
    EXPECT_FALSE(w->CommandState().slowMotion);
    EXPECT_EQ(w->Caption(), title);
}

TEST_F(AnimCommands, SlowReplayIsGreyedWithoutHistory) {
    EXPECT_FALSE(w->QueryCommand(1163).Enabled());
}

TEST_F(AnimCommands, MeasurementsDialogHidesTheGraphWindowFirst) {
    w->MoveWindow({20, 20, 500, 400});
    ASSERT_TRUE(w->Create());
    w->AddFormulas({"#", "#*#"});
    ASSERT_EQ(w->OpenGraphWindow(), 0);
    // Adds a third formula to the two entered above, then leaves the dialog with Cancel; the entry
    // must survive that.
    Script().AnswerDialog("MEAS").Type(MeasFormulaId, "$").Press(MeasEnterId).Press(IdCancel);
    w->Command(760);
    // The graph window is hidden, not destroyed, so Graph() still returns it here.
    EXPECT_TRUE(w->Graph()->IsHidden());
    EXPECT_TRUE(w->ReseedFlag());
    ASSERT_EQ(w->Measures().size(), 3u);
    EXPECT_EQ(w->Measures()[2].Text(), "$");
    // The next opening copies the new list.
    ASSERT_EQ(w->OpenGraphWindow(), 0);
    EXPECT_EQ(w->Graph()->Measures().size(), 3u);
    w->Destroy();
}

TEST_F(AnimCommands, TraceListAddsATraceToTheDocument) {
    AddPoints(2);
    Script().AnswerDialog("TRACEINV").Press(TraceNewId).Press(IdOk);
    // Both answers are queued before the command, because the edit dialog opens from the list's
    // New button while the list is still waiting for its OK.
    Script().AnswerDialog("TRACEEDIT").Type(TraceTracedPointId, "B").Press(IdOk);
    w->Command(740);
    ASSERT_EQ(w->EngineModel().traces.Count(), 1);
    EXPECT_EQ(w->EngineModel().traces[0].tracedPoint, 1);
}

TEST_F(AnimCommands, EveryCommandOfTheSectionHasAHandler) {
    // These handlers are only looked up, not run; of the whole list just 7778 is executed below.
    for (int id : {691, 692, 693, 694, 695, 696, 697, 1169, 1170, 1133, 740, 760, 799, 1163, 1116, 7778})
        EXPECT_TRUE(w->HasHandler(id)) << id;
    // The coasters belong to the plane window: nothing happens here.
    EXPECT_TRUE(w->Command(7778));
    EXPECT_FALSE(w->IsModified());
}

TEST_F(AnimCommands, HooksDoNothingWithoutAGraphWindow) {
    // No graph window was opened, so each hook has to cope with a null one, and none of them may
    // create it.
    w->RedrawGraph();
    w->UpdateGraphRange(0);
    w->RecordGraphMark();
    w->ClearGraphMarks();
    w->CloseGraphWindow();
    w->StoreGraphWindowSettings();
    EXPECT_EQ(w->Graph(), nullptr);
    EXPECT_TRUE(w->ReseedFlag());
}

} // namespace
} // namespace kv
