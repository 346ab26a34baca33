// The construction history: commit, finish, undo and redo.
#include <gtest/gtest.h>

#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"

namespace kv {
namespace {

// Drives the step history through commit, finish, undo, redo, removal and loading, and checks the
// step numbers, the redo list and the returned codes after each. This host takes the place of the
// figure: it counts the rebuilds asked of it and can be locked, so a test sees whether a refused
// call went as far as a rebuild. A step is begun, then committed or finished; undo moves the last
// one to the redo list, and redo brings it back until a new commit empties that list. Fixture
// tests share one history, while table rows build a fresh one so that no row sees the steps of
// another.
struct TCountingHost : TUndoRedoHost {
    int rebuilds = 0;
    bool unlocked = true;
    bool HistoryUnlocked() override { return unlocked; }
    void RebuildAfterUndoRedo() override { ++rebuilds; }
};

struct HistorySteps : ::testing::Test {
    TFigureModel model;
    THistory history;
    TCountingHost host;

    // A failed ASSERT leaves just this helper, not the calling test, so the checks after it still
    // run and may fail as well.
    void Commit(int16_t type) {
        history.BeginStep(type, {1, 2});
        ASSERT_EQ(history.CommitStep(), 0);
    }
    std::vector<int16_t> Numbers() const {
        std::vector<int16_t> n;
        for (const TStep& s : history.Steps())
            n.push_back(s.number);
        return n;
    }
    std::vector<int16_t> RedoNumbers() const {
        std::vector<int16_t> n;
        for (const TStep& s : history.RedoSteps())
            n.push_back(s.number);
        return n;
    }
};

TEST_F(HistorySteps, UndoRedoAndANewCommitKeepTheNumbering) {
    Commit(111);
    Commit(112);
    Commit(113);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{0, 1, 2}));
    // Kind 0 undoes the last step whatever its type; -1 redoes.
    EXPECT_EQ(history.UndoRedo(0, model, host), 0);
    EXPECT_EQ(history.UndoRedo(0, model, host), 0);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{0}));
    // Most recently undone last: 1 is redone first.
    EXPECT_EQ(RedoNumbers(), (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(host.rebuilds, 2);
    EXPECT_EQ(history.UndoRedo(-1, model, host), 0);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(history[1].type, 112);
    // The new step takes number 2, which the undone 113 still holds in the redo list; emptying
    // that list on commit keeps two steps from claiming the same number.
    Commit(115);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(history[2].type, 115);
    EXPECT_TRUE(history.RedoSteps().empty());
    EXPECT_EQ(history.UndoRedo(-1, model, host), SilentRefusal);
}

TEST_F(HistorySteps, SilentRefusals) {
    // Each row is a start state and one call that must change nothing. A mark of -1 protects no
    // steps; a positive kind asks to undo the last step if it has that type.
    struct Case {
        const char* what;
        int steps;
        int16_t mark;
        bool unlocked;
        int kind;
    };
    // A lone step cannot be undone. With three steps and mark 2 the last index is 2, which is not
    // past the mark. Kind 111 fails because the last step is a 112.
    for (Case c : {Case{"empty history", 0, -1, true, 0}, Case{"first step", 1, -1, true, 0},
                   Case{"inside the initial history", 3, 2, true, 0}, Case{"protected", 3, -1, false, 0},
                   Case{"other type", 3, -1, true, 111}, Case{"redo of nothing", 3, -1, true, -1},
                   Case{"redo of an empty history", 0, -1, true, -1}}) {
        THistory h;
        TCountingHost hostHere;
        hostHere.unlocked = c.unlocked;
        h.initialMark = c.mark;
        for (int i = 0; i < c.steps; ++i) {
            h.BeginStep(112);
            h.CommitStep();
        }
        EXPECT_EQ(h.UndoRedo(c.kind, model, hostHere), SilentRefusal) << c.what;
        // The commit codes in the loop are not checked, so this also proves that the setup made
        // the wanted number of steps.
        EXPECT_EQ(h.Count(), c.steps) << c.what;
        EXPECT_EQ(hostHere.rebuilds, 0) << c.what;
    }
}

TEST_F(HistorySteps, UndoOfAGivenTypeAndRedoAfterProtection) {
    Commit(111);
    Commit(112);
    // Kind 112 matches the type of the last step, so this works like a plain undo.
    EXPECT_EQ(history.UndoRedo(112, model, host), 0);
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.UndoRedo(-2, model, host), SilentRefusal); // no such kind
    host.unlocked = false;
    // The refusal while locked must leave the redo list alone, or the redo after unlocking would
    // find nothing.
    EXPECT_EQ(history.UndoRedo(-1, model, host), SilentRefusal);
    host.unlocked = true;
    EXPECT_EQ(history.UndoRedo(-1, model, host), 0);
    EXPECT_EQ(history.Count(), 2);
}

// The flag goes on with a commit of 446 or 150 and off with an undo or a commit of 149. It follows
// the latest action, not the contents of the history: after the redo the 446 is back but the flag
// stays off.
TEST_F(HistorySteps, TransformationFlag) {
    Commit(111);
    Commit(446);
    EXPECT_TRUE(history.transformationFlag);
    history.UndoRedo(0, model, host);
    EXPECT_FALSE(history.transformationFlag);
    history.UndoRedo(-1, model, host);
    EXPECT_FALSE(history.transformationFlag); // redo does not set it again
    Commit(150);
    EXPECT_TRUE(history.transformationFlag);
    Commit(149);
    EXPECT_FALSE(history.transformationFlag);
}

TEST_F(HistorySteps, RedoOfACopyStepTakesTheCurrentSaveLabelsChoice) {
    for (int16_t type : {90, 145, 150, 155, 387}) {
        THistory h;
        // A first step that stays put is needed, because a history of one step refuses undo.
        h.BeginStep(111);
        h.CommitStep();
        h.BeginStep(type);
        h.CommitStep();
        h.UndoRedo(0, model, host);
        // The choice is read at redo time: labels not saved writes 1 in slot 39, saved writes -1.
        // Doing both on the same step shows that the second redo overwrites what the first one
        // stored.
        h.saveLabels = false;
        h.UndoRedo(-1, model, host);
        EXPECT_EQ(h[1].refs[39], 1) << type;
        h.UndoRedo(0, model, host);
        h.saveLabels = true;
        h.UndoRedo(-1, model, host);
        EXPECT_EQ(h[1].refs[39], -1) << type;
    }
    // Other steps keep what they stored.
    Commit(111);
    history.BeginStep(144);
    // Written between begin and commit, while the step can still be edited; 7 is neither of the
    // values a copy step would get, so a rewrite would show.
    history.Pending().refs[39] = 7;
    history.CommitStep();
    history.UndoRedo(0, model, host);
    history.UndoRedo(-1, model, host);
    EXPECT_EQ(history[1].refs[39], 7);
}

// A step taken out of the middle: the later ones numbered again from their places,
// the redo list emptied, the figure rebuilt once; refused (nothing changed, nothing
// rebuilt) outside the history, at or before the initial-history mark, or locked.
TEST_F(HistorySteps, RemovingAStepNumbersTheRestAgain) {
    // The mark is the last protected index: mark 1 refuses index 1, mark 0 lets it go. Index 0 can
    // be removed when the mark is -1, although undo refuses a lone first step.
    struct TCase {
        int index;
        int16_t mark;
        bool unlocked;
        bool removed;
    } cases[] = {
        {1, -1, true, true}, {0, -1, true, true},   {2, -1, true, true},  {1, 1, true, false},
        {1, 0, true, true},  {1, -1, false, false}, {3, -1, true, false}, {-1, -1, true, false},
    };
    for (const TCase& c : cases) {
        THistory h;
        // The host is shared by the rows and an earlier one may have locked it, which would make
        // the undo calls of the setup fail.
        host.unlocked = true;
        // 111, 112, 113 committed; 114 and then 115 undone.
        for (int16_t type : {111, 112, 113, 114}) {
            h.BeginStep(type);
            ASSERT_EQ(h.CommitStep(), 0);
        }
        ASSERT_EQ(h.UndoRedo(0, model, host), 0);
        h.BeginStep(115);
        ASSERT_EQ(h.CommitStep(), 0); // the redo list is empty again: fill it once more
        ASSERT_EQ(h.UndoRedo(0, model, host), 0);
        ASSERT_EQ(h.RedoSteps().size(), 1u);
        h.initialMark = c.mark;
        h.modified = false;
        host.unlocked = c.unlocked;
        // The undo calls of the setup were counted too; from here on the count belongs to the
        // removal alone.
        host.rebuilds = 0;
        EXPECT_EQ(h.RemoveStep(c.index, host) == 0, c.removed) << c.index << " mark " << c.mark;
        EXPECT_EQ(h.Count(), c.removed ? 2 : 3) << c.index;
        EXPECT_EQ(host.rebuilds, c.removed ? 1 : 0) << c.index;
        EXPECT_EQ(h.RedoSteps().empty(), c.removed) << c.index;
        EXPECT_EQ(h.modified, c.removed) << c.index;
        for (int i = 0; i < h.Count(); ++i)
            EXPECT_EQ(h[i].number, i) << c.index;
        if (c.removed) {
            // The types were committed in order from 111, so index 1 held 112; finding that type
            // still there would mean the wrong step was taken out.
            for (const TStep& s : h.Steps())
                EXPECT_NE(s.type, 111 + c.index) << c.index;
        }
    }
}

TEST_F(HistorySteps, FinishStep) {
    Commit(111);
    Commit(111);
    history.UndoRedo(0, model, host);
    history.BeginStep(112);
    // Cleared so that the checks below show which of the two finishes sets it: the failed one must
    // not, the successful one must.
    history.modified = false;
    // A failed step is dropped; nothing else changes (the redo list stays).
    EXPECT_EQ(history.FinishStep(6), 6);
    EXPECT_FALSE(history.HasPending());
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.RedoSteps().size(), 1u);
    EXPECT_FALSE(history.modified);
    history.BeginStep(112);
    EXPECT_EQ(history.FinishStep(0), 0);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_TRUE(history.modified);
    EXPECT_TRUE(history.RedoSteps().empty());
    EXPECT_EQ(history.CommitStep(), -1); // nothing pending
}

TEST(HistoryNumbers, The32768thCommitIsRefused) {
    // Step numbers are 16-bit: 0 .. 32766, and no commit may wrap them.
    THistory history;
    for (int i = 0; i < MaxHistorySteps; ++i) {
        history.BeginStep(111);
        ASSERT_EQ(history.CommitStep(), 0) << i;
    }
    EXPECT_EQ(history[MaxHistorySteps - 1].number, 32766);
    EXPECT_FALSE(history.CanCommit());
    history.BeginStep(112);
    // A refused commit keeps the step pending, while FinishStep with the same refusal drops it. A
    // caller that commits directly has to deal with the leftover step itself.
    EXPECT_EQ(history.CommitStep(), CodeNoRoom);
    EXPECT_TRUE(history.HasPending()); // the caller decides
    EXPECT_EQ(history.FinishStep(0), CodeNoRoom);
    EXPECT_FALSE(history.HasPending());
    EXPECT_EQ(history.Count(), MaxHistorySteps);
    EXPECT_EQ(history.AppendRead(TStep(111)), CodeNoRoom);

    // Undo and redo at the limit keep the numbers in range.
    TFigureModel model;
    TCountingHost host;
    // The undo frees one place and the redo fills it again with the same number, 32766, so the
    // full history does not go past its limit.
    EXPECT_EQ(history.UndoRedo(0, model, host), 0);
    EXPECT_EQ(history.UndoRedo(-1, model, host), 0);
    EXPECT_EQ(history[MaxHistorySteps - 1].number, 32766);
}

TEST(HistoryNumbers, ReadStepsAreNumberedInOrder) {
    THistory history;
    TStep step(121);
    step.number = 900; // whatever the file says
    history.AppendRead(step);
    history.AppendRead(step);
    EXPECT_EQ(history[0].number, 0);
    EXPECT_EQ(history[1].number, 1);
    // A whole document's history replaces the old one.
    std::vector<TStep> read(3, TStep(122));
    read[2].number = -7;
    // Left pending on purpose: loading a whole history must discard a half-built step along with
    // the old list.
    history.BeginStep(111);
    EXPECT_EQ(history.Assign(std::move(read)), 0);
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(history[2].number, 2);
    EXPECT_FALSE(history.HasPending());
    // One step more than the limit is refused as a whole, and the three steps loaded before stay.
    std::vector<TStep> tooMany(MaxHistorySteps + 1, TStep(122));
    EXPECT_EQ(history.Assign(std::move(tooMany)), CodeNoRoom);
    EXPECT_EQ(history.Count(), 3);

    history.BeginStep(111);
    history.FreeHistory();
    EXPECT_TRUE(history.Empty());
    EXPECT_FALSE(history.HasPending());
}

} // namespace
} // namespace kv
