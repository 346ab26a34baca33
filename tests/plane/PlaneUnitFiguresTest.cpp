// The plane window's unit figures and point editing: the grid and its limits, the
// random quadrilaterals and their room, the Ctrl+W view reset, moving points to typed
// coordinates and the "GRIDEDIT" dialog, the centre vertex of the disk against the
// acosh distances, and the Poincaré connection dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/exec/Transform.h"
#include "plane/dialogs/EdGridDlg.h"
#include "plane/dialogs/PoincareDlg.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

constexpr int CmGridId = 716;
constexpr int CmRestoreViewId = 764;
constexpr int CmEditCoordinatesId = 759;
constexpr int CmPoincareId = 889;

// Builds a created window per test case on a cleared script. The script is shared by the whole
// program, so its answers must be queued after the window is constructed, and message counts in a
// test start from zero with each new window.
class TUnitWin : public kvtest::TPlaneTestWin {
public:
    explicit TUnitWin(bool hyperbolic = false, bool halfPlane = false)
        : TPlaneTestWin(hyperbolic, halfPlane) {
        Script().Clear();
        Create();
    }
    // Destroys the window here, while the derived object is still whole, and not from a base
    // destructor.
    ~TUnitWin() override { Destroy(); }

    // A free point made by a step, so that replays keep it: its index.
    int16_t FreePoint(Real x, Real y) {
        // Index LastPoint() + 1 is the first free slot, and it is 0 in an empty figure, where
        // LastPoint() is -1. The place is written there before the step runs, because step 121
        // gets no coordinates of its own and the point it makes stands where the slot says.
        TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning an index cannot do.
        EXPECT_EQ(RunStep(121, {-1}), 0);
        return f.LastPoint();
    }
    // Plain points up to the last index given (no steps).
    void FillPointsTo(int last) {
        // The count is a difference of indices: filling an empty figure to 7873 adds 7873 - (-1) =
        // 7874 points. History stays empty, so tests can still ask whether a command committed a
        // step. A failing ASSERT leaves just this helper, not the calling test.
        TFigureModel& f = Figure();
        const int n = last - f.LastPoint();
        ASSERT_EQ(f.AddPoints(n, 0, false, 0, 0), n);
    }
    void FillSegmentsTo(int last) {
        // All the lines join points 0 and 1, so thousands of them cost two points at most. In an
        // empty figure those two are made first, which leaves LastPoint() at 1; the expected point
        // indices of the line cases below count on that.
        TFigureModel& f = Figure();
        if (f.LastPoint() < 1) {
            Point(0, 0);
            Point(1, 0);
        }
        while (f.LastSegment() < last)
            ASSERT_GE(f.AddSegment(0, 1), 0);
    }
    std::string Label(int i) {
        std::string s;
        LabelOf(i, s);
        return s;
    }
};

// Queues the answer for the next "GRIDSPX" dialog, so it has to come before the command that opens
// it. Without a width, edit 211 keeps the default of the dialog.
void AnswerGrid(const char* columns, const char* rows, const char* width = nullptr) {
    kv::TDialogScript& s = Script().AnswerDialog("GRIDSPX");
    if (width) s.Type(211, width);
    s.Type(214, columns).Type(215, rows).Press(IdOk);
}

// --- grid --------------------------------------------------------------------------------------

TEST(PlaneGrid, CountsAndRoomDecideBeforeAnythingIsBuilt) {
    struct TCase {
        const char* name;
        int lastPoint;   // filled before the command (-1: empty figure)
        int lastSegment; // likewise
        const char *columns, *rows;
        // Number of the one message expected when the grid is refused.
        int16_t shown; // 0: built
        int lastPointAfter;
    };
    // The limits follow from the pairs of cases. The last point index is 7877: 7871 + 6 points
    // reaches it, while 7872 + 6 = 7878 is refused with message 2. The last line index is 9000:
    // 8996 + 4 reaches it, 8997 + 4 does not and gives 117. Counts run from 2 to 50, anything else
    // gives 17, and that check comes first, so 1 x 2 in a full table shows 17 and not 2.
    const TCase cases[] = {
        {"2 x 2", -1, -1, "2", "2", 0, 3},
        {"50 x 2", -1, -1, "50", "2", 0, 99},
        {"1 column", -1, -1, "1", "5", 17, -1},
        {"51 rows", -1, -1, "2", "51", 17, -1},
        {"no number is 0", -1, -1, "x", "3", 17, -1},
        {"leading digits count", -1, -1, "3 colunas", "2", 0, 5},
        {"huge count", -1, -1, "99999999999999999999", "2", 17, -1},
        {"the range before the size", 7877, -1, "1", "2", 17, 7877},
        {"2 x 3 past 7872", 7872, -1, "2", "3", 2, 7872},
        {"2 x 2 after 7872", 7872, -1, "2", "2", 0, 7876},
        {"2 x 3 fills from 7871", 7871, -1, "2", "3", 0, 7877},
        // Four lines for a 2 x 2 grid; three are left.
        {"no room for the lines", -1, 8997, "2", "2", 117, 1},
        {"the lines just fit", -1, 8996, "2", "2", 0, 5},
    };
    for (const TCase& c : cases) {
        TUnitWin w;
        // Lines go in before points, since filling lines may add two points itself. The later fill
        // computes its count from whatever is there by then.
        if (c.lastSegment >= 0) w.FillSegmentsTo(c.lastSegment);
        if (c.lastPoint >= 0) w.FillPointsTo(c.lastPoint);
        const int segmentsBefore = w.Figure().LastSegment();
        AnswerGrid(c.columns, c.rows);
        // The command counts as handled even when the grid is refused; the refusal shows in the
        // message and the tables.
        ASSERT_TRUE(w.Command(CmGridId)) << c.name;
        EXPECT_EQ(w.Figure().LastPoint(), c.lastPointAfter) << c.name;
        EXPECT_FALSE(w.History().HasPending()) << c.name;
        // A refused grid must leave no trace: one message, no step, and the same last line as
        // before.
        if (c.shown) {
            EXPECT_EQ(CountMessages(c.shown), 1) << c.name;
            EXPECT_TRUE(w.History().Steps().empty()) << c.name;
            EXPECT_EQ(w.Figure().LastSegment(), segmentsBefore) << c.name;
            continue;
        }
        EXPECT_EQ(CountMessageBoxes(), 0) << c.name;
        ASSERT_EQ(w.History().Steps().size(), 1u) << c.name;
        const TStep& s = w.History().Steps()[0];
        EXPECT_EQ(s.type, 66) << c.name;
        // A grid of m columns and n rows gets one line per column and one per row, so 2 x 2 adds 4
        // lines and 50 x 2 adds 52.
        const int m = s.refs[0], n = s.refs[1];
        EXPECT_EQ(w.Figure().LastSegment(), segmentsBefore + m + n) << c.name;
        EXPECT_NE(s.variant, 0) << c.name;
    }
}

TEST(PlaneGrid, DefaultsBuildSevenBySevenFiveWithTheirTextsAndStyle) {
    TUnitWin w;
    // Nothing is typed, so the values that reach the step are the dialog's own defaults.
    Script().AnswerDialog("GRIDSPX").Press(IdOk);
    ASSERT_TRUE(w.Command(CmGridId));
    ASSERT_EQ(w.History().Steps().size(), 1u);
    const TStep& s = w.History().Steps()[0];
    EXPECT_EQ(s.refs[0], 7);
    EXPECT_EQ(s.refs[1], 5);
    // The texts of a step lie one after another in a single buffer, each in a field of
    // StepTextFieldBytes, so the second starts one field in and the third two.
    EXPECT_STREQ(s.textArea, "7.0");
    EXPECT_STREQ(s.textArea + StepTextFieldBytes, "5.0");
    EXPECT_STREQ(s.textArea + 2 * StepTextFieldBytes, "0.0");
    // The step stores the pen width counted from 0, one less than the style box holds.
    EXPECT_EQ(s.refs[4], w.StyleBoxPen().width - 1);
    const TFigureModel& f = w.Figure();
    // 7 x 5 = 35 points end at index 34, and 7 + 5 = 12 lines end at index 11.
    EXPECT_EQ(f.LastPoint(), 34);
    EXPECT_EQ(f.LastSegment(), 11);
    // Width 7 over 6 gaps, height 5 over 4: the far corner lies at (7, 5) from the first.
    EXPECT_NEAR(f.points[34].x - f.points[0].x, 7, 1e-15L);
    EXPECT_NEAR(f.points[34].y - f.points[0].y, 5, 1e-15L);
    // The view was fitted to the grid.
    for (int i : {0, 34})
        EXPECT_TRUE(w.ViewState().xmin <= f.points[i].x && f.points[i].x <= w.ViewState().xmax);
}

TEST(PlaneGrid, AFailingExecutorLeavesTheTablesAsTheyWere) {
    TUnitWin w;
    w.FreePoint(1, 1);
    // The counts are valid and nine points fit, so the command gets past its own checks. The width
    // is no expression, so it is the executor that fails, with message 1.
    AnswerGrid("3", "3", "largura");
    ASSERT_TRUE(w.Command(CmGridId));
    EXPECT_EQ(CountMessages(1), 1);
    // The one step and the one point left are those of the free point made above; the grid added
    // nothing to either.
    EXPECT_EQ(w.History().Steps().size(), 1u);
    EXPECT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_EQ(w.Figure().LastSegment(), -1);
    // Cancel does nothing and says nothing.
    Script().AnswerDialog("GRIDSPX").Press(IdCancel);
    ASSERT_TRUE(w.Command(CmGridId));
    // Still the single box from the failed grid: the count runs on from the start of the window.
    EXPECT_EQ(CountMessageBoxes(), 1);
    EXPECT_EQ(w.History().Steps().size(), 1u);
}

// --- random quadrilaterals ----------------------------------------------------------------------

TEST(PlaneRandomQuadrilaterals, EachCommandCommitsItsStep) {
    // Menu command and the type of the step it must commit.
    const std::pair<int, int16_t> commands[] = {{709, 57}, {721, 59}, {871, 71}, {872, 72}};
    for (const auto& [id, type] : commands) {
        TUnitWin w;
        // A set seed makes the random shapes the same on each run.
        w.SetRandomSeed(7);
        // With a point already at index 0, the four corners must be appended as 1 to 4 and the
        // step must become the second in the history.
        w.FreePoint(0, 0);
        ASSERT_TRUE(w.Command(id)) << id;
        ASSERT_EQ(w.History().Steps().size(), 2u) << id;
        EXPECT_EQ(w.History().Steps()[1].type, type) << id;
        EXPECT_EQ(w.Figure().LastPoint(), 4) << id;
        EXPECT_EQ(w.Figure().LastSegment(), 3) << id;
        EXPECT_EQ(CountMessageBoxes(), 0) << id;
    }
}

TEST(PlaneRandomQuadrilaterals, NoRoomOrAFailedStepCommitsNothing) {
    struct TCase {
        const char* name;
        bool hyperbolic;
        int lastPoint, lastSegment;
        int16_t shown;
    };
    // Each shape needs four points and four lines. From 7874 the points would end at 7878, past
    // the last index 7877, so 116 is shown; from 7873 they end exactly on it. Lines from 8997
    // would end at 9001, past 9000, and give 117. In the hyperbolic figure there is room, and the
    // refusal comes from the step itself.
    const TCase cases[] = {
        {"three point slots left", false, 7874, -1, 116},
        {"four point slots left", false, 7873, -1, 0},
        {"three line slots left", false, -1, 8997, 117},
        // The Euclidean shapes make nothing in a hyperbolic figure.
        {"executor fails", true, -1, -1, 2},
    };
    for (const TCase& c : cases) {
        for (int id : {709, 721, 871, 872}) {
            TUnitWin w(c.hyperbolic);
            if (c.lastSegment >= 0) w.FillSegmentsTo(c.lastSegment);
            if (c.lastPoint >= 0) w.FillPointsTo(c.lastPoint);
            // Read after the filling, so the comparison below is with the state the command found.
            const int points = w.Figure().LastPoint(), segments = w.Figure().LastSegment();
            ASSERT_TRUE(w.Command(id)) << c.name << " " << id;
            EXPECT_FALSE(w.History().HasPending()) << c.name << " " << id;
            // The one accepted case starts at 7873, hence the written-out 7877 = 7873 + 4. Another
            // accepted case with a different filling would need its own expected index.
            if (!c.shown) {
                EXPECT_EQ(w.History().Steps().size(), 1u) << c.name << " " << id;
                EXPECT_EQ(w.Figure().LastPoint(), 7877) << c.name << " " << id;
                continue;
            }
            EXPECT_EQ(CountMessages(c.shown), 1) << c.name << " " << id;
            EXPECT_TRUE(w.History().Steps().empty()) << c.name << " " << id;
            EXPECT_EQ(w.Figure().LastPoint(), points) << c.name << " " << id;
            EXPECT_EQ(w.Figure().LastSegment(), segments) << c.name << " " << id;
        }
    }
}

// --- Ctrl+W ------------------------------------------------------------------------------------

// Ctrl+W keeps the engine's name: the plane window's is the engine's RestoreFigureView,
// which runs the plane kind's row, and the framework's ResetView stays another
// operation.
static_assert(std::is_same_v<decltype(&TFigrDWin::RestoreFigureView), void (TFigr11Win::*)()>);
// The type of a pointer to a member names the class that declares the member, so this stops
// compiling if TFigrDWin gets a void ResetView() of its own.
static_assert(!std::is_same_v<decltype(&TFigrDWin::ResetView), void (TFigrDWin::*)()>);

TEST(PlaneRestoreView, CtrlWFitsTheFigureAndIsNotTheFrameworksReset) {
    TUnitWin w;
    // Both points lie outside the default view, whose right edge is left of 20, so a command that
    // merely reset the view would fail the check below.
    w.FreePoint(20, 20);
    w.FreePoint(30, 25);
    // One mark is put in so that its removal by the command can be seen.
    w.TraceMarks().push_back({});
    ASSERT_TRUE(w.Command(CmRestoreViewId));
    const TViewState& v = w.ViewState();
    for (TVec2 p : {TVec2(20, 20), TVec2(30, 25)})
        EXPECT_TRUE(v.xmin < p.x && p.x < v.xmax && v.ymin < p.y && p.y < v.ymax);
    EXPECT_TRUE(w.TraceMarks().empty());
    // The framework's reset is another operation: it goes back to the default view,
    // which leaves the points out.
    w.ResetView();
    EXPECT_LT(w.ViewState().xmax, 20);
}

TEST(PlaneRestoreView, CtrlWBringsBackTheDiskAndTheMeasurePlaces) {
    TUnitWin w(true);
    w.FreePoint(0.2L, 0.1L);
    TTextLabel& m = w.AddMeasure("1+1", 1, true);
    m.attachment = -1; // fixed in the figure
    m.xLeft = 7;
    // Moves the view off the centre and zooms in, so that the command has something to bring back.
    w.SetViewByCentre(0.5L, 0.4L, 0.2L);
    w.TraceMarks().push_back({});
    ASSERT_TRUE(w.Command(CmRestoreViewId));
    EXPECT_NEAR(w.ViewState().centre.x, 0, 1e-18L);
    EXPECT_NEAR(w.ViewState().centre.y, 0, 1e-18L);
    // The disk fills the shorter side of the client area.
    EXPECT_NEAR(std::min(w.ViewState().halfWidth, w.ViewState().halfHeight), DiskViewHalf, 1e-15L);
    EXPECT_TRUE(w.TraceMarks().empty());
    // Back on the view's frame, at its top-left corner.
    EXPECT_EQ(w.Measures()[0].attachment, -2);
    EXPECT_LT(w.Measures()[0].xLeft, 7);
}

// --- points moved to typed coordinates ---------------------------------------------------------

TEST(PlaneMovePoint, AFreePointMovesAloneAndStaysAfterReplay) {
    TUnitWin w;
    const int16_t a = w.FreePoint(1, 2);
    const int16_t b = w.FreePoint(5, 5);
    // The y text is an expression worth -2: coordinates are evaluated, not just read as numbers.
    // The label is given in lower case and still finds point A.
    std::string x = "3", y = "2*(0-1)";
    ASSERT_EQ(w.MovePointTo(x, y, "a"), 0);
    EXPECT_EQ(w.Figure().points[a].x, 3);
    EXPECT_EQ(w.Figure().points[a].y, -2);
    EXPECT_EQ(w.Figure().points[b].x, 5);
    // The texts now hold the new place in the window's format.
    std::string fx = w.FormatNumber(3), fy = w.FormatNumber(-2);
    // FormatNumber pads with leading blanks, while the texts handed back have none.
    fx.erase(0, fx.find_first_not_of(' '));
    fy.erase(0, fy.find_first_not_of(' '));
    EXPECT_EQ(x, fx);
    EXPECT_EQ(y, fy);
    EXPECT_TRUE(w.IsModified());
    // Replaying builds the figure again from its steps, so the point stays at 3 only if the move
    // also reached the data the step replays from.
    w.ReplayHistory(nullptr, 0);
    EXPECT_EQ(w.Figure().points[a].x, 3);
}

TEST(PlaneMovePoint, AGroupMovesAsAWholeAndAFixedPointNotAtAll) {
    TUnitWin w;
    // A 2 x 2 grid is one step whose four points, 0 to 3, form one group.
    ASSERT_EQ(w.RunStep(66, {2, 2}, "2", "1", "30"), 0);
    const TFigureModel& f = w.Figure();
    const TVec2 before[4] = {f.points[0], f.points[1], f.points[2], f.points[3]};
    std::string x = "10", y = "-4";
    ASSERT_EQ(w.MovePointTo(x, y, w.Label(3)), 0);
    // The shift is taken from the point that was named, and the other three must move by the same
    // amount. The test therefore needs no knowledge of where the grid was placed.
    const TVec2 shift = TVec2(10, -4) - before[3];
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(f.points[i].x, before[i].x + shift.x, 1e-15L) << i;
        EXPECT_NEAR(f.points[i].y, before[i].y + shift.y, 1e-15L) << i;
    }
    // A point by coordinates belongs to no movable group.
    ASSERT_EQ(w.RunStep(122, {-1}, "1", "1"), 0);
    const int16_t fixed = f.LastPoint();
    ASSERT_LT(f.defs[fixed].group, 0);
    std::string fx = "3", fy = "3", bad = "1+";
    EXPECT_EQ(w.MovePointTo(fx, fy, w.Label(fixed)), 104);
    // A text that cannot be evaluated still gives 104 here, so for a point that cannot move the
    // group is checked before the texts are.
    EXPECT_EQ(w.MovePointTo(bad, fy, w.Label(fixed)), 104);
    EXPECT_EQ(f.points[fixed].x, 1);
    EXPECT_EQ(fx, "3");
}

TEST(PlaneMovePoint, RefusalsChangeNothing) {
    struct TCase {
        const char *x, *y, *label;
        int16_t code;
    };
    // The last case has a bad text and an unknown label together and expects 1: the texts are
    // judged before a missing point is reported. A division by zero counts as a bad text too.
    const TCase cases[] = {
        {"1+", "1", "A", 1}, {"1", "", "A", CodeEmptyField}, {"1/0", "1", "A", 1},
        {"1", "1", "Q7", 2}, {"1+", "1", "Q7", 1},
    };
    for (const TCase& c : cases) {
        TUnitWin w;
        const int16_t a = w.FreePoint(1, 2);
        // Cleared after the point is made, so that the flag at the end speaks of the refused move
        // alone.
        w.SetModified(false);
        std::string x = c.x, y = c.y;
        EXPECT_EQ(w.MovePointTo(x, y, c.label), c.code) << c.x << " " << c.label;
        EXPECT_EQ(w.Figure().points[a].x, 1);
        EXPECT_EQ(w.Figure().points[a].y, 2);
        EXPECT_EQ(x, c.x);
        EXPECT_FALSE(w.IsModified());
    }
}

TEST(PlaneMovePoint, PointTextFindsDefinedPointsOnly) {
    TUnitWin w;
    w.FreePoint(1.5L, -2);
    std::string x = "x", y = "y", label = "a";
    ASSERT_TRUE(w.GetPointText(x, y, label));
    EXPECT_EQ(label, "A");
    // The texts are evaluated again and compared as numbers, so the test does not depend on how
    // they are formatted. A result of 0 or less means that the evaluation succeeded.
    TVec3 v;
    EXPECT_LE(w.Evaluate(x, v), 0);
    EXPECT_EQ(v.x, 1.5L);
    EXPECT_LE(w.Evaluate(y, v), 0);
    EXPECT_EQ(v.x, -2);
    // An unknown label returns false and leaves both the coordinate text and the label as they
    // were.
    std::string none = "Z9";
    x = "x";
    EXPECT_FALSE(w.GetPointText(x, y, none));
    EXPECT_EQ(x, "x");
    EXPECT_EQ(none, "Z9");
}

// --- "GRIDEDIT" ---------------------------------------------------------------------------------

TEST(PlaneGridEdit, UndoOnceAfterAMoveAndNotBefore) {
    TUnitWin w;
    w.FreePoint(0, 0);
    const int16_t b = w.FreePoint(1, 2);
    ASSERT_FALSE(w.AxesSettings().axesShown);
    // The dialog opens on B, the last point. The first undo has nothing to take back and shows 4,
    // the move takes B to (4, -3), the second undo returns it to (1, 2), and the third finds its
    // one level used up and shows 4 again.
    Script()
        .AnswerDialog("GRIDEDIT")
        .Click(EdGridUndoId) // nothing to undo yet: 4
        .Type(EdGridXId, "4")
        .Type(EdGridYId, "-3")
        .Click(EdGridMoveId)
        .Click(EdGridUndoId)
        .Click(EdGridUndoId); // one level only: 4 again
    ASSERT_TRUE(w.Command(CmEditCoordinatesId));
    EXPECT_TRUE(w.AxesSettings().axesShown);
    EXPECT_EQ(CountMessages(4), 2);
    EXPECT_EQ(w.Figure().points[b].x, 1);
    EXPECT_EQ(w.Figure().points[b].y, 2);
    const TInteractionRecord* r = Script().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "GRIDEDIT");
    // The edits show the place the point went back to.
    std::string x = "?", y = "?", label = "B";
    ASSERT_TRUE(w.GetPointText(x, y, label));
    EXPECT_EQ(r->Control(EdGridXId)->text, x);
    EXPECT_EQ(r->Control(EdGridYId)->text, y);
    EXPECT_EQ(r->Control(EdGridLabelId)->text, "B");
}

TEST(PlaneGridEdit, StartsOnTheLastPointAndShowsAnotherByItsLabel) {
    TUnitWin w;
    w.FreePoint(1, 2);
    w.FreePoint(3, 4);
    // No clicks are scripted, so the record holds what the dialog shows on opening.
    Script().AnswerDialog("GRIDEDIT");
    ASSERT_TRUE(w.Command(CmEditCoordinatesId));
    const TInteractionRecord* r = Script().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Control(EdGridLabelId)->text, "B");
    std::string x, y, label = "B";
    ASSERT_TRUE(w.GetPointText(x, y, label));
    EXPECT_EQ(r->Control(EdGridXId)->text, x);

    // Starts a new record, so the count of message 2 and the last interaction belong to the second
    // run.
    Script().Clear();
    Script()
        .AnswerDialog("GRIDEDIT")
        .Type(EdGridLabelId, "a")
        .Click(EdGridShowId)
        .Type(EdGridLabelId, "W3")
        .Click(EdGridShowId);
    ASSERT_TRUE(w.Command(CmEditCoordinatesId));
    EXPECT_EQ(CountMessages(2), 1);
    // Fetched again, because the earlier pointer belongs to the run cleared above.
    r = Script().Last();
    label = "A";
    ASSERT_TRUE(w.GetPointText(x, y, label));
    // The unknown "W3" shows message 2 and leaves the coordinates of A, shown before it, in the
    // edits.
    EXPECT_EQ(r->Control(EdGridXId)->text, x);
    EXPECT_EQ(r->Control(EdGridYId)->text, y);
    // The label edit keeps what was typed last.
    EXPECT_EQ(r->Control(EdGridLabelId)->text, "W3");
}

TEST(PlaneGridEdit, ARefusedMoveKeepsTheUndoOfTheLastMove) {
    TUnitWin w;
    const int16_t a = w.FreePoint(1, 2);
    // The first move takes the point to (4, 2). The refused "1+" shows message 1 and must not
    // overwrite the stored place, so the undo still leads back to (1, 2) and message 4 does not
    // appear.
    Script()
        .AnswerDialog("GRIDEDIT")
        .Type(EdGridXId, "4")
        .Click(EdGridMoveId)
        .Type(EdGridXId, "1+")
        .Click(EdGridMoveId)
        .Click(EdGridUndoId);
    ASSERT_TRUE(w.Command(CmEditCoordinatesId));
    EXPECT_EQ(CountMessages(1), 1);
    EXPECT_EQ(CountMessages(4), 0);
    EXPECT_EQ(w.Figure().points[a].x, 1);
    EXPECT_EQ(w.Figure().points[a].y, 2);
}

TEST(PlaneGridEdit, CoordinatesFarFromTheOriginAreShownWhole) {
    TUnitWin w;
    const Real far = 1e24L;
    const int16_t a = w.FreePoint(far, 0.5L);
    // Nothing is typed: the point is moved to the very text the dialog shows for it, so any digits
    // lost in the text would show up in its place.
    Script().AnswerDialog("GRIDEDIT").Click(EdGridShowId).Click(EdGridMoveId);
    ASSERT_TRUE(w.Command(CmEditCoordinatesId));
    const TInteractionRecord* r = Script().Last();
    ASSERT_NE(r, nullptr);
    std::string shown = r->Control(EdGridXId)->text;
    // 1e24 written out has 25 digits, so a text cut at 20 characters fails here.
    EXPECT_GT(shown.size(), 20u);
    TVec3 v;
    ASSERT_LE(w.Evaluate(shown, v), 0);
    // Compared as a ratio, since an absolute tolerance says nothing at this size.
    EXPECT_NEAR(v.x / far, 1, 1e-15L);
    // Moving it to what was shown keeps it there.
    EXPECT_NEAR(w.Figure().points[a].x / far, 1, 1e-15L);
    EXPECT_EQ(CountMessageBoxes(), 0);
}

// --- 759 in the hyperbolic models and the centre vertex -----------------------------------------

TEST(PlaneCentreVertex, TheMenuAsksInTheDiskAndNothingHappensInTheHalfPlane) {
    {
        // In the half plane the command is handled but opens neither prompt nor dialog, so the
        // script has no record at all.
        TUnitWin w(true, true);
        w.FreePoint(0.3L, 0.5L);
        ASSERT_TRUE(w.Command(CmEditCoordinatesId));
        EXPECT_TRUE(Script().Records().empty());
    }
    TUnitWin w(true);
    w.FreePoint(0.3L, 0.2L);
    w.FreePoint(-0.1L, 0.4L);
    // No text stands for a cancelled prompt, after which the point stays put. It still leaves a
    // record, which is why two are expected at the end.
    kvtest::AnswerPrompt(nullptr);
    ASSERT_TRUE(w.Command(CmEditCoordinatesId));
    EXPECT_EQ(w.Figure().points[0].x, 0.3L);
    kvtest::AnswerPrompt("b");
    ASSERT_TRUE(w.Command(CmEditCoordinatesId));
    EXPECT_EQ(w.Figure().points[1].x, 0);
    EXPECT_EQ(w.Figure().points[1].y, 0);
    EXPECT_EQ(Script().Records().size(), 2u);
}

TEST(PlaneCentreVertex, EveryHyperbolicDistanceStaysAndTheTwoPointsLandOnTheAxis) {
    TUnitWin w(true);
    const TVec2 places[] = {{0.3L, 0.2L}, {-0.45L, 0.5L}, {0.1L, -0.7L}, {0.62L, 0.05L}, {-0.2L, -0.3L}};
    for (TVec2 p : places)
        w.FreePoint(p.x, p.y);
    // The line is added before the places are saved, so points the step may add are among those
    // compared.
    ASSERT_EQ(w.RunStep(111, {1, 2, 0, 0, 0}), 0);
    TFigureModel& f = w.Figure();
    const int n = f.LastPoint() + 1;
    std::vector<TVec2> before(f.points.begin(), f.points.begin() + n);
    // C, index 2, goes to the centre and D, index 3, is turned onto the positive x axis. The zeros
    // are compared exactly, so rounding residue must not remain in them.
    ASSERT_TRUE(w.UnitFigures().CentreVertex("C D"));
    EXPECT_EQ(f.points[2].x, 0);
    EXPECT_EQ(f.points[2].y, 0);
    EXPECT_GT(f.points[3].x, 0);
    EXPECT_EQ(f.points[3].y, 0);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            EXPECT_NEAR(kvtest::DiskDistance(f.points[i], f.points[j]),
                        kvtest::DiskDistance(before[i], before[j]), 1e-14L)
                << i << " " << j;
    // The line's model curve follows its points: both lie on the new geodesic.
    const TSegmentRec& line = f.segments[0];
    // B is one of the two points the line was made from, so it must lie on the geodesic through
    // the line's moved end points.
    EXPECT_NEAR(kvtest::OffGeodesic(false, f.points[line.points[0]], f.points[line.LastPoint()], f.points[1]),
                0, 1e-15L);
    EXPECT_TRUE(w.IsModified());
}

TEST(PlaneCentreVertex, NothingMovesWithoutAPointOrWhenItIsAtTheCentre) {
    TUnitWin w(true);
    // A is so near the centre that it counts as being there: "A B" is refused and B is not even
    // turned onto the axis.
    w.FreePoint(1e-7L, 0);
    w.FreePoint(0.5L, 0.5L);
    EXPECT_FALSE(w.UnitFigures().CentreVertex("Q5"));
    EXPECT_FALSE(w.UnitFigures().CentreVertex("A B"));
    EXPECT_EQ(w.Figure().points[1].x, 0.5L);
    // One point only: it goes to the centre without a turn.
    ASSERT_TRUE(w.UnitFigures().CentreVertex("B"));
    // With B at the centre, the distance from A to the centre must equal the old distance from A
    // to B.
    const TVec2 a = w.Figure().points[0];
    EXPECT_NEAR(kvtest::DiskDistance(a, {0, 0}), kvtest::DiskDistance({1e-7L, 0}, {0.5L, 0.5L}), 1e-14L);
    // Shows that no turn took place. The plain shift that takes (0.5, 0.5) to 0 takes the origin
    // to about (-0.5, -0.5), so A ends well off the axis.
    EXPECT_NE(a.y, 0);
}

// --- "POINCARE" -------------------------------------------------------------------------------------

class PlanePoincare : public ::testing::Test {
protected:
    // Makes five steps: points A and B, the circle from them, then C and D inside it. The tests
    // count from these five. The dialog is opened last, because it fills in the last two points
    // when it opens. A fatal failure here skips the test body, so the tests can use d without a
    // check.
    void SetUp() override {
        w.FreePoint(0, 0);
        w.FreePoint(2, 0);
        ASSERT_EQ(w.RunStep(91, {0, 1}), 0);
        w.FreePoint(0.5L, 0.5L);
        w.FreePoint(-0.5L, 0.7L);
        ASSERT_TRUE(w.Command(CmPoincareId));
        d = PoincareDialog(w);
        ASSERT_NE(d, nullptr);
    }
    TUnitWin w;
    // Belongs to the window's side; the fixture only looks at it and does not delete it.
    TPoincareDlg* d = nullptr;
};

TEST_F(PlanePoincare, ConnectsTheLastTwoPointsAndUndoesOnlyItsOwnStep) {
    EXPECT_EQ(d->Caption(), "conexão do disco de Poincaré");
    EXPECT_EQ(d->GetItemText(PoincarePointsId), "CD");
    EXPECT_EQ(d->ItemCount(293), 1);
    EXPECT_FALSE(d->IsItemVisible(294));
    d->UserClick(PoincareConnectId);
    EXPECT_EQ(CountMessageBoxes(), 0);
    // The connection is the sixth step, at index 5.
    ASSERT_EQ(w.History().Count(), 6);
    EXPECT_EQ(w.History()[5].type, 118);
    // The arc is a circle of the list now.
    EXPECT_EQ(d->ItemCount(293), w.Figure().LastCircle() + 1);
    // Another step last: "desfazer" leaves it.
    w.FreePoint(0.1L, -0.5L);
    d->UserClick(PoincareUndoId);
    EXPECT_EQ(w.History().Count(), 7);
    // Takes back the extra point, which makes the connection the last step again. The dialog's
    // undo then removes it, 6 to 5, and a further click finds nothing of its own and leaves 5.
    w.UndoRedo(0);
    d->UserClick(PoincareUndoId);
    EXPECT_EQ(w.History().Count(), 5);
    d->UserClick(PoincareUndoId);
    EXPECT_EQ(w.History().Count(), 5);
}

TEST_F(PlanePoincare, RefusalsAreShownAndTheDialogIsKept) {
    d->UserTypeText(PoincarePointsId, "C");
    d->UserClick(PoincareConnectId);
    EXPECT_EQ(CountMessages(1), 1);
    // Hides the only circle, so two valid points are refused as well, this time with message 2.
    w.Figure().circles[0].shown = 0;
    d->UserTypeText(PoincarePointsId, "CD");
    d->UserClick(PoincareConnectId);
    EXPECT_EQ(CountMessages(2), 1);
    EXPECT_EQ(w.History().Count(), 5);
    // "fechar" hides it; the command shows the same dialog again.
    d->UserClick(IdCancel);
    EXPECT_TRUE(d->IsHidden());
    ASSERT_TRUE(w.Command(CmPoincareId));
    EXPECT_EQ(PoincareDialog(w), d);
    EXPECT_FALSE(d->IsHidden());
}

TEST(PlanePoincareEmpty, NoCircleAsksForASelection) {
    // The figure has two points and no circle, so there is nothing in the list to connect in, and
    // the step count stays at 2.
    TUnitWin w(true);
    w.FreePoint(0.1L, 0.1L);
    w.FreePoint(0.2L, -0.3L);
    ASSERT_TRUE(w.Command(CmPoincareId));
    TPoincareDlg* d = PoincareDialog(w);
    ASSERT_NE(d, nullptr);
    d->UserClick(PoincareConnectId);
    EXPECT_EQ(CountMessages(15), 1);
    EXPECT_EQ(w.History().Count(), 2);
}

TEST(PlaneUnitCommands, BothKindsHandleTheirCommands) {
    for (bool hyperbolic : {false, true}) {
        TUnitWin w(hyperbolic);
        // Only looks for a handler and runs nothing, so no dialog answers are needed.
        for (int id : {716, 709, 721, 871, 872, 759, 764, 889})
            EXPECT_TRUE(w.HasHandler(id)) << hyperbolic << " " << id;
    }
}

} // namespace
