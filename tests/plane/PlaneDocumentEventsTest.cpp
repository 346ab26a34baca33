// The plane window hears of its document's changes where they happen, not at a paint:
// a macro window's title follows the commits, undo and redo of its own figure with no
// paint between, and a paint leaves it as it is; a point drag commits once through
// the document as a mouse step does, and a drag cancelled or pressed on nothing tells
// the document nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/MacroDefinition.h"
#include "engine/model/StepTypes.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Keys.h"
#include "support/PaintTwice.h"
#include "support/ScriptedMessages.h"
#include "view/MouseModes.h"

using namespace kv;

namespace {

// A window made as a macro window, without a target.
class TTitledMacroWin : public TFigrEWin {
public:
    TTitledMacroWin() : TFigrEWin(nullptr, "macro", false, false, true) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 300, 300});
        SyncView();
    }
    // A free point at (x, y) made as a command makes it.
    int16_t Free(Real x, Real y) {
        TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        TStepTransaction t = BeginSteps();
        History().BeginStep(StepTypeFreePoint, {FreeLabelCode()});
        EXPECT_EQ(t.RunAndCommit(TCommitPolicy::Redraw), 0);
        return f.LastPoint();
    }
};

// The plane's test window, counting what its document tells it.
class TCommitCountingWin : public kvtest::TPlaneTestWin {
public:
    std::vector<TCommitPolicy> commits;

    void Press(TPoint p) { EvLButtonDown(Info(p, TMouseButton::Left, true)); }
    void MoveTo(TPoint p) { EvMouseMove(Info(p, TMouseButton::None, true)); }
    void Release(TPoint p) { EvLButtonUp(Info(p, TMouseButton::Left, false)); }

protected:
    void ShowCommittedStep(TCommitPolicy policy) override {
        commits.push_back(policy);
        TPlaneTestWin::ShowCommittedStep(policy);
    }
};

} // namespace

TEST(PlaneDocumentEvents, AMacroWindowsTitleFollowsItsFigureWithoutAPaint) {
    TTitledMacroWin w;
    const int16_t a = w.Free(-1, 0), b = w.Free(1, 0), c = w.Free(0, 1), d = w.Free(0, 2);
    TMacroDefinition& def = w.EngineModel().macro;
    const int16_t given[] = {a, b}, result[] = {c, d};
    ASSERT_TRUE(SetMacroPointList(def.given, given));
    ASSERT_TRUE(SetMacroPointList(def.result, result));
    // The next commit names the definition; no paint comes between.
    w.Free(0, -1);
    EXPECT_EQ(w.Caption(), "macro(A,B)-->(C,D)");
    // Undoing the step that made D takes it out of the result, and the result out of
    // the title (it no longer matches the given points).
    ASSERT_TRUE(w.UndoRedo(0));
    EXPECT_EQ(w.Caption(), "macro(A,B)-->(C,D)");
    ASSERT_TRUE(w.UndoRedo(0));
    EXPECT_EQ(w.Caption(), "macro(A,B)");
    // A paint reads the title as it stands.
    w.SetCaption("outro");
    const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
    EXPECT_TRUE(t.samePicture);
    EXPECT_EQ(t.between, t.before);
    EXPECT_EQ(t.after, t.before);
    EXPECT_EQ(w.Caption(), "outro");
    // Redo is a change of the figure: the title follows it again.
    ASSERT_TRUE(w.UndoRedo(-1));
    EXPECT_EQ(w.Caption(), "macro(A,B)");
}

TEST(PlaneDocumentEvents, APointDragCommitsOnceThroughTheDocument) {
    struct TCase {
        const char* what;
        int16_t mode;
        bool onPoint;
        bool cancel;
        size_t commits;
    } cases[] = {
        {"free point dragged", MouseModeDragPoints, true, false, 1},
        {"point turned", MouseModeRotation, true, false, 1},
        {"drag cancelled", MouseModeDragPoints, true, true, 0},
        {"pressed on nothing", MouseModeDragPoints, false, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::Script().Clear();
        TCommitCountingWin w;
        ASSERT_EQ(w.RunStep(StepTypeFreePoint, {w.FreeLabelCode()}), 0);
        TFigureModel& f = w.Figure();
        f.points[1] = {2, 1};
        ASSERT_EQ(w.RunStep(StepTypeFreePoint, {w.FreeLabelCode()}), 0);
        f.points[2] = {-1, -2};
        ASSERT_EQ(w.RunStep(StepTypeFreePoint, {w.FreeLabelCode()}), 0);
        ASSERT_EQ(w.RunStep(StepTypeSegment, {1, 2, 0, 0, 0}), 0);
        w.OptionCommands().CmMouseMode(c.mode);
        w.SetModified(false);
        w.commits.clear();
        const int steps = w.History().Count();
        const TPoint from = c.onPoint ? w.PixelOf(f.points[1]) : TPoint{10, 10};
        w.Press(from);
        w.MoveTo({from.x + 20, from.y - 10});
        w.MoveTo({from.x + 40, from.y - 20});
        // The moves show the drag; none is a commit.
        EXPECT_TRUE(w.commits.empty());
        if (c.cancel) w.EvKeyDown(TKeyChord{KeyEscape, 0});
        w.Release({from.x + 40, from.y - 20});
        // Heard once, as a mouse step is.
        EXPECT_EQ(w.commits, std::vector<TCommitPolicy>(c.commits, TCommitPolicy::RedrawAtOnce));
        EXPECT_EQ(w.IsModified(), c.commits == 1);
        // The places are the document's, not a step's: undo and redo keep their steps.
        EXPECT_EQ(w.History().Count(), steps);
        EXPECT_FALSE(w.History().HasPending());
    }
}
