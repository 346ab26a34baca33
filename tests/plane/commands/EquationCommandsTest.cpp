// Lines and circles from typed equations on a host double: the dialogs open only in
// Euclidean windows, their "desenhar" builds a step in the colour of slot 7, and
// the creators refuse what a step could not store before anything is built.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/StepTypes.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "plane/commands/EquationCommands.h"
#include "plane/dialogs/EqnDlg.h"
#include "plane/support/CommandHostRig.h"

using namespace kv;
using kvtest::TCommandRig;

namespace {

// Runs TEquationCommands against a host double that supplies fixed answers (pen, colours, a seeded
// random source) and records what the module asks of it. Two paths are driven: menu command to
// dialog to button, and direct calls of CreateLine and CreateCircle. On both, a successful step
// ends in the rig's history, where its type, refs, texts and reals are read back. Refusals are
// checked from several sides: the returned code, the codes shown, the table ends of the figure and
// the history. A test that swaps rig.executor must do so before it calls a creator, since that
// function stands for the building of the step.
class TEquationHostDouble : public kvtest::TStepHostDouble<TEquationHost> {
public:
    bool IsHyperbolic() const override { return hyperbolic; }
    // Width 3 and line style 2 differ on purpose: the step stores each less one, so refs[2] must
    // be 2 and refs[3] must be 1, and swapping them would be noticed.
    TPenAttr StyleBoxPen() override { return {0, 3, 2}; }
    TRandom& Random() override { return random; }
    TLogFont TableFont() override { return {}; }
    // The offset of 100 keeps a slot's colour apart from the slot's number, so a step that stored
    // the slot itself would fail the test.
    int16_t SlotColour(int slot) override { return static_cast<int16_t>(100 + slot); }
    void EditColourSlot(int slot) override { edited.push_back(slot); }
    void HideColourPicker() override { ++pickerHidden; }
    void UndoStep(int16_t stepType) override { undone.push_back(stepType); }
    void ShowDialog(const char* resource, const std::function<std::unique_ptr<TDlg>()>& make) override {
        opened.push_back(resource);
        // The dialog is made on the first request and kept, as the host owns it. Later requests
        // are still added to opened but do not call make again.
        if (!dialog) dialog = make();
    }

    bool hyperbolic = false;
    // A fixed seed makes the draws the same on every run.
    TRandom random{7};
    std::vector<int> edited;
    int pickerHidden = 0;
    std::vector<int16_t> undone;
    std::vector<std::string> opened;
    std::unique_ptr<TDlg> dialog;
};

TEST(EquationModule, TheDialogsOpenInEuclideanWindowsOnly) {
    for (int id : {CmLineByEquationId, CmCircleByEquationId}) {
        TEquationHostDouble hyperbolic;
        hyperbolic.hyperbolic = true;
        TEquationCommands none(hyperbolic);
        // Run must answer true here too: the command is still handled in a hyperbolic window, it
        // just opens nothing.
        ASSERT_TRUE(kvtest::TModuleTarget<TEquationCommands>(none).Run(id));
        EXPECT_TRUE(hyperbolic.opened.empty());
        TEquationHostDouble host;
        TEquationCommands equations(host);
        ASSERT_TRUE(kvtest::TModuleTarget<TEquationCommands>(equations).Run(id));
        ASSERT_EQ(host.opened.size(), 1u);
        EXPECT_EQ(host.opened[0], id == CmLineByEquationId ? "EQNLN" : "EQNCI");
        ASSERT_NE(host.dialog, nullptr);
        // The name given to the host and the one the dialog reports for itself must agree.
        EXPECT_EQ(host.dialog->ResourceName(), host.opened[0]);
    }
}

TEST(EquationModule, TheDialogsButtonsGoThroughTheHost) {
    TEquationHostDouble host;
    TEquationCommands equations(host);
    equations.CmCircleByEquation();
    // The dialog exists from here on because CmCircleByEquation has just made the host call make;
    // before that the pointer is null.
    TDlg& dialog = *host.dialog;
    // The edit fields have consecutive ids, so the nth text is reached by adding to
    // EqnFirstEditId.
    dialog.SetItemText(EqnFirstEditId, "1");
    dialog.SetItemText(EqnFirstEditId + 1, "2");
    dialog.SetItemText(EqnFirstEditId + 2, "3");
    ASSERT_TRUE(dialog.Command(EqnDrawId));
    ASSERT_EQ(host.rig.Steps(), 1);
    const TStep& step = host.rig.LastStep();
    EXPECT_EQ(step.type, StepTypeCircleByEquation);
    EXPECT_EQ(step.refs[0], CircleFormCentreRadius);
    EXPECT_EQ(step.refs[1], 100 + EqnColourSlot);
    EXPECT_EQ(step.refs[2], 2) << "width less one";
    EXPECT_EQ(step.refs[3], 1) << "line style less one";
    EXPECT_EQ(std::string(step.FieldText(2)), "3");
    ASSERT_TRUE(dialog.Command(EqnColourId));
    ASSERT_TRUE(dialog.Command(EqnUndoId));
    // The colour button hands over the slot number, while the step above holds the colour looked
    // up from it, 100 higher in this double.
    EXPECT_EQ(host.edited, std::vector<int>{EqnColourSlot});
    EXPECT_EQ(host.undone, std::vector<int16_t>{StepTypeCircleByEquation});
    dialog.Hide();
    EXPECT_EQ(host.pickerHidden, 1);
}

TEST(EquationModule, WhatAStepCannotStoreIsRefusedBeforeAnyStep) {
    const std::string forty(40, '1');
    const struct {
        const char* why;
        // Chooses the creator. A circle row passes on its first three texts, so its fourth is just
        // filler for the array.
        bool line;
        // A step keeps its texts joined by commas, so "max(1,2)" would bring a separator of its
        // own. Three texts of 40 and one of 1 make 121 characters, already past 120 without
        // separators. The zero byte needs the explicit length 2, or the string would end after "1"
        // and be an ordinary text.
        std::array<std::string, 4> texts;
        int16_t code;
    } cases[] = {
        {"a comma", true, {"max(1,2)", "4", "12", "1"}, 1},
        {"an empty line text", true, {"1", "", "2", "3"}, TEquationCommands::NothingToDo},
        {"over 120 in all", true, {forty, forty, forty, "1"}, 1},
        {"a zero byte", true, {std::string("1\0", 2), "1", "1", "1"}, 1},
        {"an empty circle text", false, {"1", "2", "", ""}, TEquationCommands::NothingToDo},
        {"41 characters", false, {forty + "1", "0", "1", ""}, 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.why);
        TEquationHostDouble host;
        TEquationCommands equations(host);
        const int16_t code =
            t.line ? equations.CreateLine(t.texts, LineFormGeneral, 3)
                   : equations.CreateCircle({t.texts[0], t.texts[1], t.texts[2]}, CircleFormGeneral, 3);
        EXPECT_EQ(code, t.code);
        // A code above zero must have been shown exactly once; any other result must show nothing.
        EXPECT_EQ(host.rig.shown, t.code > 0 ? std::vector<int16_t>{t.code} : std::vector<int16_t>{});
        // No executor run and no pending step together prove that the refusal came before the step
        // was begun, not by undoing it.
        EXPECT_TRUE(host.rig.firstRuns.empty());
        EXPECT_FALSE(host.rig.History().HasPending());
    }
}

// A step whose executor succeeded but which the full history could not take made
// nothing: the creator answers the refusal, told once, and leaves no object.
TEST(EquationModule, AStepTheFullHistoryRefusesIsNoSuccess) {
    for (bool line : {true, false}) {
        SCOPED_TRACE(line ? "line" : "circle");
        TEquationHostDouble host;
        TEquationCommands equations(host);
        // Fills the history to its limit, so the next step has no place.
        ASSERT_EQ(host.rig.History().Assign(std::vector<TStep>(MaxHistorySteps, TStep(121))), 0);
        // The executor reserves objects and reports success, so the refusal can come only from the
        // history, and there is something to take back.
        host.rig.executor = [&host](TStep&, bool) {
            host.rig.Figure().ReserveObjects(2, 1, 1, 0, 0);
            return int16_t{0};
        };
        const TFigureModel::TTableEnds ends = host.rig.Figure().TableEnds();
        const int16_t code = line ? equations.CreateLine({"3", "4", "12", "1"}, LineFormGeneral, 3)
                                  : equations.CreateCircle({"1", "2", "3"}, CircleFormCentreRadius, 3);
        EXPECT_EQ(code, CodeNoRoom);
        EXPECT_EQ(host.rig.shown, std::vector<int16_t>{CodeNoRoom});
        EXPECT_EQ(host.rig.Figure().TableEnds(), ends);
        // An unchanged count shows that no earlier step was dropped to make room.
        EXPECT_EQ(host.rig.History().Count(), MaxHistorySteps);
    }
}

TEST(EquationModule, AFailingExecutorShowsItsCodeAndKeepsNothing) {
    TEquationHostDouble host;
    TEquationCommands equations(host);
    // Reserving before failing with 6 matters: an executor that touched nothing could not show
    // whether the creator takes back half-built objects.
    host.rig.executor = [&host](TStep&, bool) {
        host.rig.Figure().ReserveObjects(2, 1, 0, 0, 0);
        return int16_t{6};
    };
    const TFigureModel::TTableEnds ends = host.rig.Figure().TableEnds();
    EXPECT_EQ(equations.CreateLine({"0", "0", "1", "1"}, LineFormGeneral, 3), 6);
    EXPECT_EQ(host.rig.shown, std::vector<int16_t>{6});
    EXPECT_EQ(host.rig.Figure().TableEnds(), ends);
    EXPECT_EQ(host.rig.Steps(), 0);
    // The line's step keeps the whole text and draws its two reals once.
    host.rig.executor = [](TStep&, bool) { return int16_t{0}; };
    ASSERT_EQ(equations.CreateLine({"3", "4", "12", "1"}, LineFormSlope, 9), 0);
    const TStep& step = host.rig.LastStep();
    // Each text is followed by a comma, the last one too.
    EXPECT_EQ(step.GetText(), "3,4,12,1,");
    EXPECT_EQ(step.refs[0], LineFormSlope);
    // The reals are random, so their half-open ranges are checked, not exact values: the first
    // lies in [0.5, 1), the second in [1.5, 2.5).
    EXPECT_GE(step.reals[0], 0.5L);
    EXPECT_LT(step.reals[0], 1);
    EXPECT_GE(step.reals[1], 1.5L);
    EXPECT_LT(step.reals[1], 2.5L);
}

} // namespace
