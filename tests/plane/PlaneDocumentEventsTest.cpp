// The plane window hears of its document's changes where they happen, not at a paint:
// a macro window's title follows the commits, undo and redo of its own figure with no
// paint between, and a paint leaves it as it is; a point drag commits once through
// the document as a mouse step does, and a drag cancelled or pressed on nothing tells
// the document nothing; so do the drags of a point's label, a measurement text, a free
// text label and a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/MacroDefinition.h"
#include "engine/model/StepTypes.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Keys.h"
#include "support/PaintTwice.h"
#include "support/ScriptedMessages.h"
#include "support/WindowPictures.h"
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

    // A shown free text label and a picture, each with its top-left corner at the
    // pixel, of w x h pixels.
    void AddTextLabel(TPoint topLeft, int width, int height) {
        TTextLabel l;
        l.SetText("texto");
        l.shown = 1;
        l.xLeft = PixelToWorldX(topLeft.x);
        l.yTop = PixelToWorldY(topLeft.y);
        l.xRight = PixelToWorldX(topLeft.x + width);
        l.yBottom = PixelToWorldY(topLeft.y + height);
        Labels().push_back(l);
    }
    void AddPicture(TPoint topLeft, int width, int height) {
        kvtest::AddPictureAtPixel(*this, topLeft, width, height);
    }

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

TEST(PlaneDocumentEvents, ALabelTextOrPictureDragCommitsOnceThroughTheDocument) {
    enum TWhat { PointLabel, Measure, TextLabel, Picture };
    struct TCase {
        const char* what;
        TWhat subject;
        bool cancel;
    } cases[] = {
        {"point label", PointLabel, false},    {"point label cancelled", PointLabel, true},
        {"measurement text", Measure, false},  {"measurement text cancelled", Measure, true},
        {"free text label", TextLabel, false}, {"free text label cancelled", TextLabel, true},
        {"picture", Picture, false},           {"picture cancelled", Picture, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::Script().Clear();
        TCommitCountingWin w;
        TFigureModel& f = w.Figure();
        for (const TVec2 at : {TVec2{2, 1}, TVec2{-1, -2}, TVec2{0, 3}}) {
            f.points[f.LastPoint() + 1] = at;
            ASSERT_EQ(w.RunStep(StepTypeFreePoint, {w.FreeLabelCode()}), 0);
        }
        // One step undone: the redo list is part of what a drag keeps.
        ASSERT_TRUE(w.UndoRedo(0));
        TPointAttr& label = f.attrs[0];
        label.labelShown = 1;
        label.boxLeft = -6, label.boxTop = -6, label.boxWidth = 12, label.boxHeight = 12;
        w.AddMeasure("1+1", 0, true);
        TTextLabel& text = f.measures[0];
        text.xLeft = 1, text.xRight = 2, text.yTop = -1, text.yBottom = -1.5L;
        const TVec2 o = w.MeasureAnchor(text.attachment);
        w.AddTextLabel({50, 50}, 50, 25);
        w.AddPicture({50, 400}, 80, 40);
        TPoint from;
        switch (c.subject) {
        case PointLabel:
            from = w.PixelOf(f.points[0]);
            break;
        case Measure:
            from = {w.PixelOfX(o.x + 1.5L), w.PixelOfY(o.y - 1.25L)};
            break;
        case TextLabel:
            from = {60, 60};
            break;
        case Picture:
            from = {60, 410};
            break;
        }
        w.OptionCommands().CmMouseMode(c.subject == Picture ? MouseModePaste : MouseModeText);
        w.SetModified(false);
        w.commits.clear();
        const int steps = w.History().Count();
        const size_t redo = w.History().RedoSteps().size();
        w.Press(from);
        ASSERT_NE(w.CurrentMouseTool(), nullptr);
        w.MoveTo({from.x + 20, from.y - 10});
        w.MoveTo({from.x + 40, from.y - 20});
        // While the button is held nothing is committed, and the document is not marked.
        EXPECT_TRUE(w.commits.empty());
        EXPECT_FALSE(w.IsModified());
        if (c.cancel) w.EvKeyDown(TKeyChord{KeyEscape, 0});
        w.Release({from.x + 40, from.y - 20});
        EXPECT_EQ(w.commits, std::vector<TCommitPolicy>(c.cancel ? 0 : 1, TCommitPolicy::RedrawAtOnce));
        EXPECT_EQ(w.IsModified(), !c.cancel);
        // Labels, texts and pictures are stored with the document, not as steps.
        EXPECT_EQ(w.History().Count(), steps);
        EXPECT_EQ(w.History().RedoSteps().size(), redo);
        EXPECT_FALSE(w.History().HasPending());
    }
}

TEST(PlaneDocumentEvents, ACoordinatesEditCommitsOnceThroughTheDocument) {
    struct TCase {
        const char* what;
        const char *x, *y;
        bool ok;
        size_t commits;
    } cases[] = {
        {"new coordinates", "1.5", "-0.5", true, 1},
        {"the same texts", "1", "2", true, 0},
        {"cancelled", "1.5", "-0.5", false, 0},
        {"an expression that does not evaluate", "1+", "0", true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::Script().Clear();
        TCommitCountingWin w;
        ASSERT_EQ(w.RunStep(StepTypePointByCoordinates, {}, "1", "2"), 0);
        ASSERT_EQ(w.RunStep(StepTypePointByCoordinates, {}, "0", "3"), 0);
        ASSERT_TRUE(w.UndoRedo(0));
        w.SetModified(false);
        w.commits.clear();
        kvtest::Script().AnswerDialog("XYEDIT").Type(211, c.x).Type(212, c.y).Press(c.ok ? IdOk : IdCancel);
        w.EditPointCoordinates(0);
        const bool edited = c.commits == 1;
        EXPECT_EQ(w.commits, std::vector<TCommitPolicy>(c.commits, TCommitPolicy::Redraw));
        EXPECT_EQ(w.IsModified(), edited);
        // The step keeps its place: undo and redo go on over the same steps.
        EXPECT_EQ(w.History().Count(), 1);
        EXPECT_EQ(w.History().RedoSteps().size(), 1u);
        EXPECT_EQ(w.History()[0].FieldText(0), edited ? "1.5" : "1");
        EXPECT_EQ(w.Figure().points[0].x, edited ? 1.5L : 1.0L);
    }
}
