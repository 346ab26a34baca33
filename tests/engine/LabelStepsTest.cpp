// Renaming and swapping labels: the steps, the measurement texts that follow them,
// and undo and redo of both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelCodes.h"
#include "engine/exec/LabelSteps.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "engine/support/TestEnvironment.h"

namespace kv {
namespace {

using test::Code;

// A figure of free points whose steps and replay run the real label executors.
struct LabelSteps : ::testing::Test, TUndoRedoHost, TStepSite {
    TFigureModel model;
    THistory history;
    kvtest::TBareEnvironment env;
    // The figure's own flag, separate from the one in the history; the refusal test checks both.
    bool modified = false;

    // The transactions' view of the figure.
    TFigureModel& Figure() override { return model; }
    THistory& History() override { return history; }
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    // Only renames and swaps are run here. Free points are added to the model directly by
    // AddPoints, so any other type is answered as not found.
    int16_t Execute(TStep& step, bool first) override {
        TExecContext ctx{model, step, first, env.env};
        if (step.type == StepTypeRename) return ExecRenameStep(ctx, nullptr);
        if (step.type == StepTypeSwap) return ExecSwapStep(ctx, nullptr);
        return CodeNotFound;
    }

    // Replays the remaining steps on empty tables, so labels come back by running the renames and
    // swaps again from the first point on. Measures are not steps and are not added here; their
    // texts have to survive the rebuild. The executors' codes are ignored.
    void RebuildAfterUndoRedo() override {
        model.ResetObjectTables();
        for (TStep& step : history.Steps()) {
            TExecContext ctx{model, step, false, env.env};
            if (step.type == StepTypeFreePoint) model.AddPoint(step.reals[0], step.reals[1], 0, -1);
            if (step.type == StepTypeRename) ExecRenameStep(ctx, nullptr);
            if (step.type == StepTypeSwap) ExecSwapStep(ctx, nullptr);
        }
    }
    void AddPoints(int n) {
        for (int i = 0; i < n; ++i) {
            // The coordinates go into the step as well as into the model, since the rebuild
            // recreates the point from the step's reals; the two must agree.
            history.BeginStep(StepTypeFreePoint, {}, {Real(i), 0});
            model.AddPoint(i, 0, 0, -1);
            ASSERT_EQ(history.FinishStep(0), 0);
        }
    }
    void AddMeasure(const std::string& text) {
        TTextLabel label;
        label.SetText(text);
        model.measures.push_back(label);
    }
    std::vector<std::string> Measures() const {
        std::vector<std::string> out;
        for (const TTextLabel& m : model.measures)
            out.emplace_back(m.Text());
        return out;
    }
    std::string LabelOf(int point) const {
        std::string s;
        model.LabelOf(point, s);
        return s;
    }
};

TEST_F(LabelSteps, RenameMovesTheLabelAndFollowsInTheMeasures) {
    AddPoints(3); // A B C
    AddMeasure("AC+[SIN](A)");
    EXPECT_EQ(RenamePoint(*this, 0, Code("D")), 0);
    EXPECT_EQ(LabelOf(0), "D");
    EXPECT_EQ(model.PointOfLabel(Code("A")), -1);
    // The label given up is free at once and is the next one handed out.
    EXPECT_EQ(model.FreeLabelCode(), Code("A"));
    EXPECT_EQ(Measures(), (std::vector<std::string>{"DC+[SIN](D)"}));
    ASSERT_EQ(history.Count(), 4);
    EXPECT_EQ(history[3].type, StepTypeRename);
    // A rename stores the old code, the point index and the new code, in that order; the old one
    // is what an undo needs to turn the measures back.
    EXPECT_EQ(history[3].refs[0], Code("A"));
    EXPECT_EQ(history[3].refs[1], 0);
    EXPECT_EQ(history[3].refs[2], Code("D"));
}

TEST_F(LabelSteps, RenameRefusals) {
    AddPoints(2); // A B
    struct Case {
        int16_t point, code, result;
    };
    // In order: a label held by another point, the point's own label, a point that does not exist,
    // and two codes that are no label.
    for (Case c : {Case{0, Code("B"), CodeLabelInUse}, Case{0, Code("A"), -2}, Case{5, Code("Q"), 2},
                   Case{0, 7878, 1}, Case{0, -1, 1}}) {
        EXPECT_EQ(RenamePoint(*this, c.point, c.code), c.result) << c.point << " " << c.code;
        EXPECT_EQ(history.Count(), 2);
        EXPECT_FALSE(history.HasPending());
        EXPECT_EQ(LabelOf(0), "A");
        EXPECT_EQ(LabelOf(1), "B");
    }
}

TEST_F(LabelSteps, ARenameThatMakesAMeasureTooLongIsRefusedWhole) {
    AddPoints(2);
    const std::string full = std::string(56, '1') + "+A*B"; // 60 characters
    AddMeasure("A+B");
    AddMeasure(full);
    // A_12 is three characters longer than A, so the 60 characters would become 63. The first
    // measure would fit, yet it must stay unchanged too: all the texts are checked before one is
    // written.
    EXPECT_EQ(RenamePoint(*this, 0, Code("A_12")), CodeCalculationsTooLong);
    EXPECT_EQ(Measures(), (std::vector<std::string>{"A+B", full})); // no "[TOOLONG]", no half change
    EXPECT_EQ(LabelOf(0), "A");
    EXPECT_EQ(history.Count(), 2);
    // A rename of the same length fits.
    EXPECT_EQ(RenamePoint(*this, 0, Code("Q")), 0);
    EXPECT_EQ(Measures()[1], std::string(56, '1') + "+Q*B");
}

TEST_F(LabelSteps, AFullHistoryRefusesARenameAndASwapBeforeAnyLabelChanges) {
    AddPoints(2);
    AddMeasure("A+B");
    // Replaces the two point steps by a full list, while the model keeps its points A and B.
    ASSERT_EQ(history.Assign(std::vector<TStep>(MaxHistorySteps, TStep(StepTypeFreePoint))), 0);
    // Cleared after the loading, so that a refused command that touched it would be seen.
    history.modified = false;
    EXPECT_EQ(RenamePoint(*this, 0, Code("D")), CodeNoRoom);
    EXPECT_EQ(SwapLabels(*this, "A", "B"), CodeNoRoom);
    EXPECT_EQ(LabelOf(0), "A");
    EXPECT_EQ(LabelOf(1), "B");
    EXPECT_EQ(model.PointOfLabel(Code("D")), -1);
    EXPECT_EQ(Measures(), std::vector<std::string>{"A+B"});
    EXPECT_EQ(history.Count(), MaxHistorySteps);
    EXPECT_FALSE(history.HasPending());
    EXPECT_FALSE(history.modified);
    EXPECT_FALSE(modified);
}

TEST_F(LabelSteps, SwapExchangesLabelsAndMeasuresInOnePass) {
    AddPoints(3); // A B C
    // Texts that the placeholder method spoils: the user's own ";;;" and backquotes,
    // and a full text whose placeholders would not fit although the result does.
    std::string full;
    // Thirty pairs make 60 characters, a length that must still fit after the swap.
    for (int i = 0; i < 30; ++i)
        full += "AB";
    AddMeasure("A;;;B```C");
    AddMeasure(full);
    // Lower case and a leading space are accepted in the fields. Replacing A by B and then B by A
    // would turn "AB" into "BB" and then "AA", hence the single pass.
    EXPECT_EQ(SwapLabels(*this, "a", " B"), 0);
    EXPECT_EQ(LabelOf(0), "B");
    EXPECT_EQ(LabelOf(1), "A");
    EXPECT_EQ(model.PointOfLabel(Code("A")), 1);
    std::string swapped;
    for (int i = 0; i < 30; ++i)
        swapped += "BA";
    EXPECT_EQ(Measures(), (std::vector<std::string>{"B;;;A```C", swapped}));
    EXPECT_EQ(history[3].type, StepTypeSwap);
    // A swap stores the two point indexes, not the label codes.
    EXPECT_EQ(history[3].refs[0], 0);
    EXPECT_EQ(history[3].refs[1], 1);
}

TEST_F(LabelSteps, SwapRefusals) {
    AddPoints(2);
    // Relabels without a step, so the history still counts two.
    model.RelabelPoint(1, Code("B_12"));
    // Five A's growing by three characters each would take the 60 to 75.
    AddMeasure(std::string(50, '1') + "+A+A+A+A+A");                    // 60 characters
    EXPECT_EQ(SwapLabels(*this, "A", "B_12"), CodeCalculationsTooLong); // A grows to B_12
    EXPECT_EQ(SwapLabels(*this, "A", "Q"), 2);
    EXPECT_EQ(SwapLabels(*this, "A", "A"), CodeNothingToDo);
    EXPECT_EQ(SwapLabels(*this, "a", " A"), CodeNothingToDo);
    EXPECT_EQ(SwapLabels(*this, "A B_12", "B_12"), CodeCannotUnderstand); // one label a field
    EXPECT_EQ(SwapLabels(*this, "A", "B_12A"), CodeCannotUnderstand);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(LabelOf(0), "A");
    EXPECT_EQ(Measures()[0], std::string(50, '1') + "+A+A+A+A+A");
}

TEST_F(LabelSteps, UndoAndRedoOfARename) {
    AddPoints(2);
    AddMeasure("AB");
    ASSERT_EQ(RenamePoint(*this, 0, Code("D")), 0);
    // The label returns through the replay without the rename; the measure, which no step
    // recreates, has to be rewritten from D back to A.
    EXPECT_EQ(history.UndoRedo(0, model, *this), 0);
    EXPECT_EQ(Measures()[0], "AB");
    EXPECT_EQ(LabelOf(0), "A");
    EXPECT_EQ(history.UndoRedo(-1, model, *this), 0);
    EXPECT_EQ(Measures()[0], "DB");
    EXPECT_EQ(LabelOf(0), "D");
}

TEST_F(LabelSteps, UndoAndRedoOfASwapSwapBackAndAgain) {
    AddPoints(3);
    AddMeasure("AB+C");
    ASSERT_EQ(SwapLabels(*this, "A", "B"), 0);
    EXPECT_EQ(Measures()[0], "BA+C");
    // A text made after the swap names the points by their new labels.
    AddMeasure("[X](B)");
    EXPECT_EQ(history.UndoRedo(0, model, *this), 0);
    EXPECT_EQ(LabelOf(0), "A");
    EXPECT_EQ(Measures(), (std::vector<std::string>{"AB+C", "[X](A)"}));
    EXPECT_EQ(history.UndoRedo(-1, model, *this), 0);
    EXPECT_EQ(LabelOf(0), "B");
    EXPECT_EQ(Measures(), (std::vector<std::string>{"BA+C", "[X](B)"}));
}

TEST_F(LabelSteps, AnUndoThatWouldMakeAMeasureTooLongChangesNothing) {
    AddPoints(2);
    // Set without a step, so that the rename records A_12 as the old label, the one an undo would
    // write back.
    model.RelabelPoint(0, Code("A_12"));
    ASSERT_EQ(RenamePoint(*this, 0, Code("D")), 0);
    AddMeasure(std::string(56, '1') + "+D*B"); // 60 characters: "A_12" would not fit
    // Going back from D to A_12 would make 63 characters. The refusal comes before the step is
    // taken off, so the count stays at two points and one rename.
    EXPECT_EQ(history.UndoRedo(0, model, *this), CodeCalculationsTooLong);
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(LabelOf(0), "D");
    EXPECT_EQ(Measures()[0], std::string(56, '1') + "+D*B");
}

TEST_F(LabelSteps, ExecutorsCheckTheirReferences) {
    AddPoints(2);
    struct Case {
        int16_t type;
        std::vector<int16_t> refs;
        int16_t code;
    };
    // Rename rows hold old code, point and new code; swap rows hold two points. With two points in
    // the figure, indexes 5, 2, -1 and -3 are all out of range.
    for (const Case& c :
         {Case{StepTypeRename, {0, 5, 3}, 2}, Case{StepTypeRename, {0, -1, 3}, 2},
          Case{StepTypeRename, {0, 0, 7878}, 2}, Case{StepTypeRename, {0, 0, 1}, CodeLabelInUse},
          Case{StepTypeSwap, {0, 2}, 2}, Case{StepTypeSwap, {-3, 1}, 2}}) {
        TStep step(c.type);
        for (size_t i = 0; i < c.refs.size(); ++i)
            step.refs[i] = c.refs[i];
        // Runs the executor directly and not as a first run, so the checks seen here are its own
        // and not those of the commands.
        TExecContext ctx{model, step, false, env.env};
        int16_t code = c.type == StepTypeRename ? ExecRenameStep(ctx, nullptr) : ExecSwapStep(ctx, nullptr);
        EXPECT_EQ(code, c.code) << c.type << " " << c.refs[1];
        EXPECT_EQ(LabelOf(0), "A");
        EXPECT_EQ(LabelOf(1), "B");
    }
}

TEST_F(LabelSteps, Descriptions) {
    AddPoints(2);
    TStep rename(StepTypeRename, {Code("A"), 0, Code("D")});
    TExecContext ctx{model, rename, false, env.env};
    std::string text;
    // Besides writing the text this really renames point 0, which is why the swap below speaks of
    // D and not of A.
    ExecRenameStep(ctx, &text);
    EXPECT_EQ(text, "relocar legenda A por D");
    TStep swap(StepTypeSwap, {0, 1});
    TExecContext swapCtx{model, swap, false, env.env};
    text.clear();
    // The text has to take the labels before they are exchanged; read afterwards it would say "B e
    // D".
    ExecSwapStep(swapCtx, &text);
    EXPECT_EQ(text, "trocar legendas D e B"); // the labels the points carried before
}

} // namespace
} // namespace kv
