// The plane commands that build one step from a modal dialog, run on a sample figure
// of each geometry with scripted answers: cancelling changes nothing, the defaults
// build the step, and every refusal or failure shows its code and leaves neither a
// step nor a reserved object behind.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/commands/OptionIds.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/StyleSlots.h"
#include "framework/TextWin.h"
#include "kernel/Capacities.h"
#include "kernel/Codepage.h"
#include "plane/dialogs/SelCircDlg.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

constexpr int CmRandomOnSegment = 730, CmRandomOnCircle = 731, CmPolygonCentroid = 765,
              CmVertexCentroid = 766, CmTranslate = 751, CmGlide = 756, CmInvert = 802, CmRectArray = 663,
              CmTriArray = 664, CmBrocard = 732, CmFermat = 725;

// The commands that the cancelling test walks through. One added here also needs its dialog in
// DialogOf, unless it asks through ONEINPUT.
constexpr int AllCommands[] = {CmRandomOnSegment, CmRandomOnCircle, CmPolygonCentroid, CmVertexCentroid,
                               CmTranslate,       CmGlide,          CmInvert,          CmRectArray,
                               CmTriArray,        CmBrocard,        CmFermat};

// Gives the dialog name under which an answer is scripted. Translation and glide ask through other
// dialogs in the hyperbolic window; the segment point, both centroids, Brocard and Fermat fall to
// the default.
const char* DialogOf(int command, bool hyperbolic) {
    switch (command) {
    case CmRandomOnCircle:
        return "SELCIRC";
    case CmTranslate:
        return hyperbolic ? "TRANSLATE" : "VECBOX";
    case CmGlide:
        return hyperbolic ? "HGLIDER" : "GLIDER";
    case CmInvert:
        return "INVBOX";
    case CmRectArray:
        return "CIRCRECT";
    case CmTriArray:
        return "CIRCTRI";
    default:
        return "ONEINPUT";
    }
}

// A snapshot of how far the history and three tables reach. The steps are a count, the others are
// last indices, so the difference of two snapshots gives the number of objects made. The defaulted
// comparison covers all four fields.
struct TCommandEnds {
    int steps, points, segments, circles;
    bool operator==(const TCommandEnds&) const = default;
};

// A, B, C a triangle with its three sides; the circle about A through D; an
// undefined point E held in reserve.
class TCommandSampleWin : public TPlaneTestWin {
public:
    explicit TCommandSampleWin(bool hyperbolic) : TPlaneTestWin(hyperbolic) {
        // The hyperbolic figure has the same shape at an eighth of the size: B lies at (0.5, 0)
        // instead of (4, 0), C at (0.125, 0.375) instead of (1, 3).
        const Real s = hyperbolic ? 0.125L : 1;
        a = Point(0, 0);
        b = Point(4 * s, 0);
        c = Point(1 * s, 3 * s);
        d = Point(0, -2 * s);
        ab = Line(a, b);
        Line(b, c);
        Line(c, a);
        circle = Circle(a, d);
        // Reserving takes an index in the point table without defining a point there. That lets
        // tests name E in a prompt and expect the command to refuse it.
        Reserve(1);
        e = static_cast<int16_t>(Figure().LastPoint());
        // Cleared last, so that a later IsModified() speaks of the command under test and not of
        // building the sample.
        SetModified(false);
    }
    TCommandEnds Ends() {
        const TFigureModel& f = Figure();
        return {History().Count(), f.LastPoint(), f.LastSegment(), f.LastCircle()};
    }
    // The command exists in this window's menu.
    bool Offers(int command) { return FindMenuItem(command) != nullptr; }
    // Indices into the figure's tables: a to e for points, ab for the segment AB, circle for the
    // circle. The other two sides are not kept.
    int16_t a, b, c, d, e, ab, circle;
};

// The circle list's host answered from a plane window, as the window's own host does.
class TSelCircWindowHost final : public TSelCircHost {
public:
    // Holds a reference only, so the window has to outlive this host and any dialog that uses it.
    explicit TSelCircWindowHost(TPlaneTestWin& w) : w_(w) {}
    TWindow* DialogParent() override { return &w_; }
    const TFigureModel& Figure() const override { return w_.Figure(); }
    TLogFont TableFont() override { return w_.Fonts().logFonts[TableFontSlot]; }
    bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                        bool withEquation) override {
        return w_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
    }

private:
    TPlaneTestWin& w_;
};

class PlaneStepCommands : public ::testing::Test {
protected:
    // The script is shared by all tests in the process, so answers and records of an earlier test
    // must go before this one starts.
    void SetUp() override { Script().Clear(); }
    // Checks for unused answers before clearing them. A test that clears the script inside a loop
    // drops its leftovers unseen, so such loops have to check the pending answers themselves where
    // that matters.
    void TearDown() override {
        EXPECT_EQ(Script().PendingAnswers(), 0u) << "every scripted answer was asked for";
        Script().Clear();
    }
    // Runs the command and expects its refusal: the code shown once (0: nothing shown)
    // and the history and the tables as they were.
    static void ExpectRefused(TCommandSampleWin& w, int command, int16_t code) {
        // Taken on entry, so a caller must finish preparing the window before this call; whatever
        // it changed then counts as the state to be kept.
        const TCommandEnds before = w.Ends();
        w.Command(command);
        EXPECT_EQ(w.Ends(), before);
        EXPECT_FALSE(w.History().HasPending());
        // Counts the boxes since the script was last cleared, so callers must not leave older
        // messages in it. One box in all, together with one message of this code, rules out a
        // second, different complaint.
        EXPECT_EQ(CountMessageBoxes(), code ? 1 : 0);
        if (code) {
            EXPECT_EQ(CountMessages(code), 1);
        }
    }
};

} // namespace

TEST_F(PlaneStepCommands, CancellingAnyDialogChangesNothing) {
    for (bool hyperbolic : {false, true}) {
        // One window serves all commands of a geometry, so each cancelled command starts from what
        // the cancelled ones before it left.
        TCommandSampleWin w(hyperbolic);
        for (int command : AllCommands) {
            if (!w.Offers(command)) continue;
            SCOPED_TRACE(testing::Message() << command << (hyperbolic ? " hyperbolic" : " Euclidean"));
            Script().Clear();
            Script().AnswerDialog(DialogOf(command, hyperbolic)).Press(IdCancel);
            ExpectRefused(w, command, 0);
            // Without this check the test would also pass for a command that returned without
            // asking anything.
            EXPECT_EQ(Script().PendingAnswers(), 0u) << "the dialog was shown";
            EXPECT_FALSE(w.IsModified());
        }
    }
}

TEST_F(PlaneStepCommands, TheDefaultsBuildEachStep) {
    // The expected outcome of pressing OK on untouched fields. The arrays put two points on each
    // circle: the rectangular one makes 12 circles and 24 points, the triangular one, with three
    // rows, 1 + 2 + 3 = 6 circles and 12 points.
    struct TCase {
        int command;
        bool hyperbolic;
        int16_t type;        // the step made, or 0
        int16_t code;        // the code shown instead
        int points, circles; // made; -1: some
    } cases[] = {
        {CmRandomOnSegment, false, 81, 0, 1, 0},
        {CmRandomOnCircle, false, 82, 0, 1, 0},
        {CmPolygonCentroid, false, 108, 0, 1, 0},
        {CmVertexCentroid, false, 108, 0, 1, 0},
        // A's image falls on B, which it takes.
        {CmTranslate, false, 145, 0, 3, 1},
        {CmGlide, false, 150, 0, 3, 1},
        // The centre stays where it is.
        {CmInvert, false, 148, 0, -1, -1},
        {CmRectArray, false, 167, 0, 24, 12},
        {CmTriArray, false, 168, 0, 12, 6},
        {CmBrocard, false, 126, 0, 1, 0},
        {CmFermat, false, 125, 0, 1, 0},
        {CmRandomOnSegment, true, 81, 0, 1, 0},
        {CmRandomOnCircle, true, 82, 0, 1, 0},
        // The hyperbolic centroid is that of three vertices only.
        {CmPolygonCentroid, true, 0, 9, 0, 0},
        {CmVertexCentroid, true, 108, 0, 1, 0},
        {CmTranslate, true, 145, 0, -1, 1},
        {CmGlide, true, 150, 0, -1, 1},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.command << (k.hyperbolic ? " hyperbolic" : " Euclidean"));
        Script().Clear();
        // A new window for each case, so that the defaults offered and the objects counted do not
        // depend on the steps of earlier cases.
        TCommandSampleWin w(k.hyperbolic);
        ASSERT_TRUE(w.Offers(k.command));
        Script().AnswerDialog(DialogOf(k.command, k.hyperbolic)).Press(IdOk);
        // Type 0 marks a case that must be refused. ExpectRefused runs the command itself, so the
        // loop goes on without running it again.
        if (k.type == 0) {
            ExpectRefused(w, k.command, k.code);
            continue;
        }
        const TCommandEnds before = w.Ends();
        w.Command(k.command);
        EXPECT_EQ(CountMessageBoxes(), 0);
        EXPECT_FALSE(w.History().HasPending());
        // Has to stop the test on failure, since Last() is used through a pointer on the next
        // line.
        ASSERT_EQ(w.History().Count(), before.steps + 1);
        EXPECT_EQ(w.History().Last()->type, k.type);
        // With -1 the exact number is left open, but at least one new point is still required. For
        // circles, -1 means that nothing is checked.
        if (k.points >= 0)
            EXPECT_EQ(w.Figure().LastPoint(), before.points + k.points);
        else
            EXPECT_GT(w.Figure().LastPoint(), before.points);
        if (k.circles >= 0) {
            EXPECT_EQ(w.Figure().LastCircle(), before.circles + k.circles);
        }
        EXPECT_TRUE(w.IsModified());
    }
}

TEST_F(PlaneStepCommands, TheStepsCarryTheDialogsTexts) {
    TCommandSampleWin w(false);
    // Field 212 is left alone, so the vector stays at its default AB, which the step keeps as two
    // point indices. The factor is kept as typed, as a text and not as a number; the selection is
    // put into capitals.
    Script().AnswerDialog("VECBOX").Type(211, "2/3").Type(213, "a-c").Press(IdOk);
    w.Command(CmTranslate);
    ASSERT_EQ(w.History().Count(), 1);
    const TStep& t = *w.History().Last();
    EXPECT_EQ(t.refs[0], w.a);
    EXPECT_EQ(t.refs[1], w.b);
    EXPECT_EQ(t.FieldText(0), "2/3");
    EXPECT_EQ(t.FieldText(1), "A-C");
    EXPECT_LT(t.refs[39], 0) << "images may take existing points";
    // C's image lies two thirds of AB further on.
    const TVec2 image = w.Figure().points[w.Figure().LastPoint()];
    // C lies at (1, 3) and AB is 4 long, so two thirds of it add 8/3 to x and leave y at 3. C ends
    // the selection A-C, which makes its image the last point of the table.
    EXPECT_NEAR(static_cast<double>(image.x), 1 + 8.0 / 3, 1e-15);
    EXPECT_NEAR(static_cast<double>(image.y), 3, 1e-15);

    // Changed between the two steps to show its effect on refs[39]: the translation above holds a
    // negative number there, the glide made after this line holds 1.
    w.History().saveLabels = false;
    Script().AnswerDialog("GLIDER").Press(IdOk);
    w.Command(CmGlide);
    ASSERT_EQ(w.History().Count(), 2);
    EXPECT_EQ(w.History().Last()->refs[39], 1);
    EXPECT_EQ(w.History().Last()->FieldText(0), "1.0");

    kvtest::AnswerPrompt("abc");
    w.Command(CmPolygonCentroid);
    ASSERT_EQ(w.History().Count(), 3);
    // Both centroid commands make steps of type 108. The one for the polygon puts 2 into the first
    // reference.
    EXPECT_EQ(w.History().Last()->refs[0], 2);
    EXPECT_EQ(w.History().Last()->FieldText(1), "ABC");
    // The area centroid of the triangle is the mean of its vertices.
    const TVec2 g = w.Figure().points[w.Figure().LastPoint()];
    // The vertices (0, 0), (4, 0) and (1, 3) have the mean (5/3, 1).
    EXPECT_NEAR(static_cast<double>(g.x), 5.0 / 3, 1e-15);
    EXPECT_NEAR(static_cast<double>(g.y), 1, 1e-15);

    Script().AnswerDialog("CIRCRECT").Type(211, "2").Type(212, "5").Type(213, "0.5").Press(IdOk);
    w.Command(CmRectArray);
    ASSERT_EQ(w.History().Count(), 4);
    const TStep& r = *w.History().Last();
    // Rows and columns come first, then the objects to be made: 2 x 5 = 10 circles and, at two
    // points each, 20 points. The radius is kept as its text.
    EXPECT_EQ(r.refs[0], 2);
    EXPECT_EQ(r.refs[1], 5);
    EXPECT_EQ(r.refs[2], 20);
    EXPECT_EQ(r.refs[3], 10);
    EXPECT_EQ(r.FieldText(0), "0.5");
    EXPECT_EQ(r.GetStyle(4).colour, w.StyleBoxPen().colour);
}

TEST_F(PlaneStepCommands, ATriangularArrayOfFourRowsMakesTenCirclesAndTwentyPoints) {
    TCommandSampleWin w(false);
    const TCommandEnds before = w.Ends();
    Script().AnswerDialog("CIRCTRI").Type(211, "4").Press(IdOk);
    w.Command(CmTriArray);
    ASSERT_EQ(w.History().Count(), 1);
    const TStep& s = *w.History().Last();
    // Four rows hold 1 + 2 + 3 + 4 = 10 circles, or 4 x 5 / 2, and two points each give 20. The
    // step records the same totals by which the tables grow.
    EXPECT_EQ(s.refs[0], 4);
    EXPECT_EQ(s.refs[2], 20);
    EXPECT_EQ(s.refs[3], 10);
    EXPECT_EQ(w.Figure().LastPoint(), before.points + 20);
    EXPECT_EQ(w.Figure().LastCircle(), before.circles + 10);
}

TEST_F(PlaneStepCommands, RefusalsAndFailuresShowTheirCodeAndLeaveNothingBehind) {
    // Each case prepares the figure if needed, scripts the answers and names the code to be shown.
    // Code 0 stands for a command that ends without a message, as with a vector of one point.
    struct TCase {
        int command;
        const char* what;
        int16_t code;
        void (*script)();
        void (*prepare)(TCommandSampleWin&) = nullptr;
    } cases[] = {
        {CmRandomOnSegment, "one label", 1, [] { kvtest::AnswerPrompt("a"); }},
        {CmRandomOnSegment, "an undefined point", 2, [] { kvtest::AnswerPrompt("ae"); }},
        {CmRandomOnSegment, "no line through both", 2, [] { kvtest::AnswerPrompt("bd"); }},
        {CmRandomOnCircle, "a circle not shown", 2, [] { Script().AnswerDialog("SELCIRC").Press(IdOk); },
         [](TCommandSampleWin& w) { w.Figure().circles[w.circle].shown = 0; }},
        {CmRandomOnCircle, "a circle listing 50 points", 4,
         [] { Script().AnswerDialog("SELCIRC").Press(IdOk); },
         [](TCommandSampleWin& w) {
             // AddPoint returns false once the circle's list is full, which ends the loop. The
             // same point D is added over and over, since only the length of the list matters.
             while (w.Figure().circles[w.circle].AddPoint(w.d)) {
             }
         }},
        {CmVertexCentroid, "an undefined vertex", 2, [] { kvtest::AnswerPrompt("abe"); }},
        {CmTranslate, "a factor that is no number", 1,
         [] { Script().AnswerDialog("VECBOX").Type(211, "((").Press(IdOk); }},
        {CmTranslate, "a vector of one point", 0,
         [] { Script().AnswerDialog("VECBOX").Type(212, "A").Press(IdOk); }},
        {CmGlide, "an axis of one point", 6,
         [] { Script().AnswerDialog("GLIDER").Type(212, "A").Press(IdOk); }},
        {CmGlide, "an axis of one point twice", 1,
         [] { Script().AnswerDialog("GLIDER").Type(212, "AA").Press(IdOk); }},
        {CmInvert, "a circle of one point", 2,
         [] { Script().AnswerDialog("INVBOX").Type(212, "A").Press(IdOk); }},
        {CmInvert, "a circle of radius 0", 122,
         [] { Script().AnswerDialog("INVBOX").Type(212, "AA").Press(IdOk); }},
        {CmInvert, "no circle", 103, [] {},
         [](TCommandSampleWin& w) { w.Figure().circles[w.circle].shown = 0; }},
        {CmRectArray, "no rows", 9, [] { Script().AnswerDialog("CIRCRECT").Type(211, "0").Press(IdOk); }},
        {CmRectArray, "columns that are no number", 9,
         [] { Script().AnswerDialog("CIRCRECT").Type(212, "x").Press(IdOk); }},
        {CmRectArray, "a negative radius", 14,
         [] { Script().AnswerDialog("CIRCRECT").Type(213, "-1").Press(IdOk); }},
        {CmTriArray, "a radius that is no number", 1,
         [] { Script().AnswerDialog("CIRCTRI").Type(213, "((").Press(IdOk); }},
        // 65536 x 65536 is 0 in 32 bits, and 65535 x 65536 / 2 negative.
        {CmRectArray, "a product beyond 32 bits", 20,
         [] { Script().AnswerDialog("CIRCRECT").Type(211, "65536").Type(212, "65536").Press(IdOk); }},
        {CmRectArray, "counts beyond 32 bits", 20,
         [] {
             // Each count alone is beyond the 32-bit limit of 2147483647, so here the trouble
             // comes before any product is formed. The expected code is the one for arrays too
             // large for the tables.
             Script().AnswerDialog("CIRCRECT").Type(211, "99999999999").Type(212, "99999999999").Press(IdOk);
         }},
        {CmTriArray, "rows beyond 16 bits", 20,
         [] { Script().AnswerDialog("CIRCTRI").Type(211, "65535").Press(IdOk); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.command << ": " << k.what);
        Script().Clear();
        TCommandSampleWin w(false);
        // The order matters: prepare changes the figure first, then the answers are queued, and
        // ExpectRefused takes its snapshot last.
        if (k.prepare) k.prepare(w);
        k.script();
        ExpectRefused(w, k.command, k.code);
        EXPECT_EQ(Script().PendingAnswers(), 0u);
    }
}

TEST_F(PlaneStepCommands, ARandomPointNeedsRoomOnItsLineAndInTheTable) {
    // The line AB lists `listed` points; the last one makes 50.
    for (int listed : {49, 50}) {
        SCOPED_TRACE(listed);
        Script().Clear();
        TCommandSampleWin w(false);
        TSegmentRec& line = w.Figure().segments[w.ab];
        while (line.count < listed) {
            // The x of count / 50 stays below 1 and grows each round, so every new point is a
            // different one on AB, which runs from 0 to 4.
            const int16_t p = w.Point(static_cast<Real>(line.count) / 50, 0);
            // Also guards the loop: if an insertion failed, the count would stay the same and the
            // loop would not end.
            ASSERT_GE(line.InsertPoint(p, 1), 0);
        }
        kvtest::AnswerPrompt("AB");
        // With 50 points listed the line is full and the command shows code 4. With 49 it takes
        // the one free place, as the count of 50 at the end of the loop shows.
        if (listed == 50) {
            ExpectRefused(w, CmRandomOnSegment, 4);
            continue;
        }
        w.Command(CmRandomOnSegment);
        EXPECT_EQ(CountMessageBoxes(), 0);
        ASSERT_EQ(w.History().Count(), 1);
        EXPECT_EQ(line.count, 50);
    }

    // A full point table: the step fails, and the points that were there stay.
    Script().Clear();
    TCommandSampleWin w(false);
    // Fills the point table to its last index, MaxPoints - 1, by asking for exactly the difference
    // to the present last index.
    w.Figure().ReserveObjects(MaxPoints - 1 - w.Figure().LastPoint(), 0, 0, 0, 0);
    ASSERT_EQ(w.Figure().LastPoint(), MaxPoints - 1);
    // The label of the last point is compared besides the table ends: cleanup that removed a point
    // and put another in its place would leave the same index but could change the label.
    const int16_t lastCode = w.Figure().attrs[MaxPoints - 1].labelCode;
    kvtest::AnswerPrompt("AB");
    const TCommandEnds before = w.Ends();
    w.Command(CmRandomOnSegment);
    EXPECT_EQ(w.Ends(), before);
    EXPECT_EQ(w.Figure().attrs[MaxPoints - 1].labelCode, lastCode);
    // Asks for one message of any code, which is why this part does not go through ExpectRefused.
    EXPECT_EQ(CountMessageBoxes(), 1);
}

TEST_F(PlaneStepCommands, AFullHistoryGivesBackWhatTheStepMade) {
    TCommandSampleWin w(false);
    // Renames of A to its own label: a full history whose steps make nothing again.
    const int16_t codeA = w.Figure().LabelCodeOf(w.a);
    // Commits until the history takes no more. The assertion inside is needed as well: a commit
    // that failed would add nothing, and the loop would run on.
    while (w.History().CanCommit()) {
        w.History().BeginStep(StepTypeRename, {codeA, w.a, codeA});
        ASSERT_EQ(w.History().CommitStep(), 0);
    }
    Script().AnswerDialog("CIRCRECT").Press(IdOk);
    // The tables still have ample room, so the refusal comes from the history. The comparison of
    // the table ends then shows that no circle or point of the array stays behind.
    ExpectRefused(w, CmRectArray, CodeNoRoom);
}

TEST_F(PlaneStepCommands, TheArraysTestTheRoomOfBothTables) {
    // Twelve circles and 24 points: room up to the last index 7877 and 1000.
    struct TCase {
        // Last indices to bring the tables to before the command; 0 leaves a table as the sample
        // made it. The cases lie on both sides of each limit: 7853 + 24 reaches 7877 and fits,
        // 7854 + 24 does not; 988 + 12 reaches 1000 and fits, 989 + 12 does not.
        int pointsBefore, circlesBefore;
        bool built;
    } cases[] = {{MaxPoints - 1 - 24, 0, true},
                 {MaxPoints - 24, 0, false},
                 {0, MaxCircles - 1 - 12, true},
                 {0, MaxCircles - 12, false}};
    for (const TCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.pointsBefore << " " << k.circlesBefore);
        Script().Clear();
        TCommandSampleWin w(false);
        TFigureModel& f = w.Figure();
        // ReserveObjects takes a number of objects, not a target, so the present last index is
        // subtracted.
        if (k.pointsBefore) f.ReserveObjects(k.pointsBefore - f.LastPoint(), 0, 0, 0, 0);
        if (k.circlesBefore) f.ReserveObjects(0, 0, k.circlesBefore - f.LastCircle(), 0, 0);
        Script().AnswerDialog("CIRCRECT").Press(IdOk);
        if (!k.built) {
            ExpectRefused(w, CmRectArray, 20);
            continue;
        }
        w.Command(CmRectArray);
        EXPECT_EQ(CountMessageBoxes(), 0);
        EXPECT_EQ(w.History().Count(), 1);
    }
}

TEST_F(PlaneStepCommands, TheCircleIsChosenInTheList) {
    TCommandSampleWin w(false);
    // One circle: "ok" takes it without a selection.
    Script().AnswerDialog("SELCIRC").Press(IdOk);
    w.Command(CmRandomOnCircle);
    ASSERT_EQ(w.History().Count(), 1);
    // The step names its circle three ways: by the centre, by the point it passes through and by
    // its index, which is 0 for the first circle.
    EXPECT_EQ(w.History().Last()->refs[0], w.a);
    EXPECT_EQ(w.History().Last()->refs[1], w.d);
    EXPECT_EQ(w.History().Last()->refs[2], 0);
    // Points into the script's records, so it has to be read before the script is cleared below.
    const TInteractionRecord* shown = nullptr;
    for (const TInteractionRecord& r : Script().Records())
        if (r.name == "SELCIRC") shown = &r;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->refusedCloses, 0);

    // Several circles and no selection: "ok" does nothing.
    const int16_t second = w.Circle(w.b, w.c);
    Script().Clear();
    Script().AnswerDialog("SELCIRC").Press(IdOk);
    w.Command(CmRandomOnCircle);
    EXPECT_EQ(w.History().Count(), 1);
    ASSERT_NE(Script().Last(), nullptr);
    // The refusal takes place in the dialog, not in the command: the close is turned down once, no
    // message appears and the history keeps its single step.
    EXPECT_EQ(Script().Last()->refusedCloses, 1);
    EXPECT_EQ(CountMessageBoxes(), 0);

    Script().Clear();
    // Rows count from 0, so row 1 is the circle about B through C that was added second.
    Script().AnswerDialog("SELCIRC").Select(SelCircListId, 1).Press(IdOk);
    w.Command(CmRandomOnCircle);
    ASSERT_EQ(w.History().Count(), 2);
    EXPECT_EQ(w.History().Last()->refs[0], w.b);
    EXPECT_EQ(w.History().Last()->refs[1], w.c);
    EXPECT_EQ(w.History().Last()->refs[2], second);
}

TEST_F(PlaneStepCommands, TheCircleListShowsEveryCircleInTheTableFont) {
    TCommandSampleWin w(false);
    w.Circle(w.b, w.c);
    // Set before the dialog is built, because the list gets its font through the host's
    // TableFont(). The value 23 is there to be recognised in the font found on the list.
    w.Fonts().logFonts[TableFontSlot].height = 23;
    int16_t chosen = -1;
    TSelCircWindowHost host(w);
    TSelCircDlg dlg(host, "SELCIRC", &chosen);
    Script().AnswerDialog("SELCIRC").Select(SelCircListId, 0).Press(IdOk);
    ASSERT_EQ(dlg.Execute(), IdOk);
    // The dialog hands its choice back through the pointer given at construction; the starting
    // value -1 shows that OK really wrote the row.
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(dlg.ItemCount(SelCircListId), 2);
    ASSERT_NE(dlg.ItemFont(SelCircListId), nullptr);
    EXPECT_EQ(dlg.ItemFont(SelCircListId)->height, 23);
    EXPECT_FALSE(dlg.IsItemVisible(294));
    // The list speaks UTF-8 like the rest of the dialog ("atravÃ©s de" was the word
    // converted a second time).
    EXPECT_EQ(dlg.ItemString(SelCircListId, 0), "centro A; através de D");
}

TEST_F(PlaneStepCommands, EveryCircleTextSaysThroughInItsOwnEncoding) {
    for (const bool hyperbolic : {false, true}) {
        TCommandSampleWin w(hyperbolic);
        // The construction dialogs' lists (Soddy, tangents, intersections) are UTF-8.
        std::string text;
        // The three flags ask for all points, no measures and no equation, which leaves just the
        // centre and the point passed through.
        EXPECT_TRUE(w.ConstructionDlgHost().DescribeCircle(w.circle, text, false, false, false));
        EXPECT_EQ(text, "centro A; através de D") << hyperbolic;
        // The circle list window holds Windows-1252 text like the other lists.
        ASSERT_TRUE(w.Command(CmCircleListId));
        const TTextWin* list = w.ListWindow(TListWindow::Circles);
        ASSERT_NE(list, nullptr);
        // The same words in the other encoding: é takes one byte in Windows-1252 and two in UTF-8.
        // Each circle's line in this window also ends with a carriage return and a line feed.
        EXPECT_EQ(list->Buffer(), Utf8ToCp1252("centro A; através de D\r\n")) << hyperbolic;
    }
}

TEST_F(PlaneStepCommands, WithoutACircleTheRandomPointCannotBeChosen) {
    TPlaneTestWin w(false);
    w.Point(0, 0);
    int16_t chosen = -1;
    TSelCircWindowHost host(w);
    TSelCircDlg dlg(host, "SELCIRC", &chosen);
    Script().AnswerDialog("SELCIRC").Press(IdOk);
    // An empty list differs from a list of one circle: OK is turned down once, the dialog ends as
    // cancelled and the caller's index stays at -1.
    EXPECT_EQ(dlg.Execute(), IdCancel);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(Script().Last()->refusedCloses, 1);
}

TEST_F(PlaneStepCommands, ATriangleCentreWithAFullPointTableKeepsThePointsThatWereThere) {
    // The executor cannot reserve its point: the command gives back nothing that
    // was there before (it used to give back one point whatever the step had made).
    const struct {
        // The last case would make a line as well as a midpoint. Ends() also covers segments, so a
        // line left over from the failed step would be noticed.
        int command;
        const char* answer;
    } cases[] = {{CmBrocard, "ABC"},
                 {CmFermat, "ABC"},
                 {767, "ABC"} /* circumcentre */,
                 {736, "AB"} /* perpendicular bisector: its midpoint fails */};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.command);
        Script().Clear();
        TCommandSampleWin w(false);
        w.Figure().ReserveObjects(MaxPoints - 1 - w.Figure().LastPoint(), 0, 0, 0, 0);
        const int16_t lastCode = w.Figure().attrs[MaxPoints - 1].labelCode;
        const TCommandEnds before = w.Ends();
        Script().AnswerDialog().Type(211, k.answer).Press(IdOk);
        w.Command(k.command);
        EXPECT_EQ(w.Ends(), before);
        EXPECT_EQ(w.Figure().attrs[MaxPoints - 1].labelCode, lastCode);
        EXPECT_EQ(w.History().Count(), 0);
    }
}

TEST_F(PlaneStepCommands, ACircleByRadiusWithFullTablesKeepsTheObjectsThatWereThere) {
    // The circle dialog stays open while the tables fill up: its refused step gives
    // back nothing that was there (it used to give back a circle and a point).
    for (bool fullCircles : {false, true}) {
        SCOPED_TRACE(fullCircles);
        TCommandSampleWin w(false);
        TFigureModel& f = w.Figure();
        // The point table is full in both rounds, the circle table in the second only. Thus the
        // step fails once with room for a circle and once without, and neither failure may take
        // away an object that it did not make.
        f.ReserveObjects(MaxPoints - 1 - f.LastPoint(), 0, fullCircles ? MaxCircles - 1 - f.LastCircle() : 0,
                         0, 0);
        const TCommandEnds before = w.Ends();
        TArcTexts texts;
        texts.centre = "A";
        texts.radius = "1";
        // Called directly, without a dialog; a result above 0 is the code of the refusal.
        EXPECT_GT(w.MakeCircleOrArc(2, texts, false), 0);
        EXPECT_EQ(w.Ends(), before);
        EXPECT_EQ(w.History().Count(), 0);
    }
}

TEST_F(PlaneStepCommands, TheHyperbolicMenuLeavesOutTheCentresWithOnlyEuclideanFormulas) {
    // Fermat, Brocard and the escribed circle have only their Euclidean formulas.
    TCommandSampleWin euclidean(false), hyperbolic(true);
    // Looks the commands up in the menu without running them. This gap in the hyperbolic menu is
    // also why the cancelling test skips commands that a window does not offer.
    for (int command : {CmFermat, CmBrocard, 769}) {
        EXPECT_TRUE(euclidean.Offers(command)) << command;
        EXPECT_FALSE(hyperbolic.Offers(command)) << command;
    }
}
