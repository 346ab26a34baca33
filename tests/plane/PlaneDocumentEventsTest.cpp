// The plane window hears of its document's changes where they happen, not at a paint:
// a macro window's title follows the commits, undo and redo of its own figure with no
// paint between, and a paint leaves it as it is.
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
