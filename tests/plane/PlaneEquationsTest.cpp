// Lines and circles drawn from typed equations: the executors against the closed
// forms of each equation, their descriptions, what a failure reserves, hostile step
// texts, the creators' refusals and the two dialogs driven as a user would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/exec/Dispatch.h"
#include "plane/dialogs/EqnDlg.h"
#include "plane/support/PlaneStepWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::MakeStep;
using kvtest::Script;
using kvtest::TPlaneStepWin;

namespace {

// Builds step 205. The text holds four expressions, each followed by a comma, and the references
// are form, colour, width and style, the last two one less than the pen's values: the default
// width 0 and style -1 stand for 1 and 0. The reals are given, not drawn at random, so that
// results can be computed by hand.
TStep LineStep(int16_t form, std::string_view text, Real r0, Real r1, int16_t colour = 0, int16_t width = 0,
               int16_t style = -1) {
    TStep s = MakeStep(205, {form, colour, width, style});
    s.SetText(text);
    s.reals[0] = r0;
    s.reals[1] = r1;
    return s;
}

TStep CircleStep(int16_t form, std::string_view t1, std::string_view t2, std::string_view t3, Real r0,
                 int16_t colour = 0, int16_t width = 0, int16_t style = -1) {
    // Step 206 keeps its three expressions in separate text fields and not in one list with
    // commas. Its single real is the fraction of a full turn at which the point on the circle is
    // placed.
    TStep s = MakeStep(206, {form, colour, width, style}, t1, t2, t3);
    s.reals[0] = r0;
    return s;
}

// The line record the step made, and its two points.
struct TMadeLine {
    // The points are copies, but `record` points into the figure's table, so it must not be used
    // after the window is gone.
    TVec2 a, b;
    const TSegmentRec* record;
};

TMadeLine LastLine(TPlaneStepWin& w) {
    TFigureModel& f = w.Figure();
    // Needs at least one line in the figure, because LastSegment is -1 when there is none.
    const TSegmentRec& r = f.segments[f.LastSegment()];
    return {f.points[r.points[0]], f.points[r.points[1]], &r};
}

// --- step 205 ------------------------------------------------------------------------------

TEST(LineByEquation, EachFormDrawsItsLine) {
    // With 3x + 4y = 12 the foot is 12/25 * (3, 4) = (1.44, 1.92) and the direction (-4, 3). Going
    // back 0.75 of it gives a = (4.44, -0.33), and going forward 0.75 * 2 = 1.5 of it gives b =
    // (-1.56, 4.17). Forms 1 and 2 start at the given point and go r1 times the direction, so r0
    // has no effect there.
    struct TCase {
        const char* name;
        int16_t form;
        const char* text;
        Real r0, r1;
        TVec2 a, b; // closed forms
    };
    // Form 0: foot of the origin (c / (a²+b²)) (a, b), moved by r0 (-b, a) back and
    // r1 times that forward.
    const TCase cases[] = {
        {"3x + 4y = 12",
         0,
         "3.0,4.0,12.0,1.0,",
         0.75L,
         2,
         {1.44L + 3, 1.92L - 2.25L},
         {4.44L - 6, -0.33L + 4.5L}},
        {"x = 2 (b = 0)", 0, "1,0,2,1,", 0.5L, 2, {2, -0.5L}, {2, 0.5L}},
        {"y = 2 + 3(x - 1)", 1, "1,2,9,3,", 0.9L, 2, {1, 2}, {3, 8}},
        {"y = 5, slope 0", 1, "-1,5,0,0,", 0.9L, 1.5L, {-1, 5}, {0.5L, 5}},
        {"(1,2) + t[3,4]", 2, "1,2,3,4,", 0.6L, 2.25L, {1, 2}, {1 + 6.75L, 2 + 9}},
    };
    for (const TCase& c : cases) {
        TPlaneStepWin w;
        ASSERT_EQ(w.Run(LineStep(c.form, c.text, c.r0, c.r1)), 0) << c.name;
        EXPECT_EQ(w.Figure().LastPoint(), 1) << c.name;
        const TMadeLine made = LastLine(w);
        EXPECT_NEAR(made.a.x, c.a.x, 1e-15L) << c.name;
        EXPECT_NEAR(made.a.y, c.a.y, 1e-15L) << c.name;
        EXPECT_NEAR(made.b.x, c.b.x, 1e-15L) << c.name;
        EXPECT_NEAR(made.b.y, c.b.y, 1e-15L) << c.name;
        // Two points alone would make a segment. Both ends must be marked as extended for the
        // record to stand for the whole line.
        EXPECT_TRUE(made.record->extendedFirst && made.record->extendedLast) << c.name;
        EXPECT_EQ(w.Figure().defs[0].group, PointGroupFixed) << c.name;
    }
}

TEST(LineByEquation, StartValuesLieOn3x4y12ForAnyDrawnReals) {
    // Takes values at or near the ends of the ranges from which CreateLine draws its reals, [0.5,
    // 1) and [1.5, 2.5). The points are 5 * r0 * r1 apart, so even the smallest pair leaves 3.75
    // between them.
    for (const Real r0 : {0.5L, 0.999L})
        for (const Real r1 : {1.5L, 2.499L}) {
            TPlaneStepWin w;
            ASSERT_EQ(w.Run(LineStep(0, "3.0,4.0,12.0,1.0,", r0, r1)), 0);
            const TMadeLine made = LastLine(w);
            EXPECT_NEAR(3 * made.a.x + 4 * made.a.y, 12, 1e-15L);
            EXPECT_NEAR(3 * made.b.x + 4 * made.b.y, 12, 1e-15L);
            EXPECT_GT(hypotl(made.a.x - made.b.x, made.a.y - made.b.y), 1);
        }
}

TEST(LineByEquation, PenComesFromTheReferencesWithTheColourUnchanged) {
    TPlaneStepWin w;
    // Colour 4 is stored as it is, while width 1 and style 0 become 2 and 1 in the pen.
    ASSERT_EQ(w.Run(LineStep(0, "1,1,1,1,", 0.7L, 2, 4, 1, 0)), 0);
    const TSegmentRec& r = *LastLine(w).record;
    EXPECT_EQ(r.pen.colour, 4);
    EXPECT_EQ(r.pen.width, 2);
    EXPECT_EQ(r.pen.style, 1);
}

TEST(LineByEquation, DirectionThatVanishesFailsWith6AndReservesItsObjects) {
    // Forms 0 and 2 take their direction from the typed values, so it can vanish or come too close
    // to zero. The slope form uses (1, m), whose length is at least 1, and so it passes even with
    // m = 0 or a huge m.
    struct TCase {
        int16_t form;
        const char* text;
        int16_t code;
    };
    const TCase cases[] = {
        {0, "0,0,5,1,", 6},
        {0, "0.0000001,0,5,1,", 6}, // |D|² = 1e-14
        {2, "1,1,0,0,", 6},
        {1, "1,1,0,0,", 0}, // slope form: D = (1, m) never vanishes
        {1, "1,1,0,-1000000000000000,", 0},
    };
    for (const TCase& c : cases) {
        TPlaneStepWin w;
        // Starts the step and runs it as pending, so that the figure can be examined while it
        // still holds what the failed step reserved.
        w.History().BeginStep(LineStep(c.form, c.text, 0.7L, 2));
        EXPECT_EQ(w.RunPendingStep(true), c.code) << c.text;
        // Success or not, the step occupies two points and one line.
        EXPECT_EQ(w.Figure().LastPoint(), 1) << c.text;
        EXPECT_EQ(w.Figure().LastSegment(), 0) << c.text;
    }
}

TEST(LineByEquation, LastFailingExpressionGivesTheCode) {
    TPlaneStepWin w;
    // Two bad expressions that the evaluator refuses with different codes.
    const char* bad[] = {"(1", "1+", "zz9(", "1/0", "sqrt(-1)", "2*)", "[A]"};
    // The two codes are looked up at run time, so the test does not depend on which code the
    // evaluator gives to which mistake. None of the candidates contains a comma, which would split
    // the step's text.
    int16_t first = 0, second = 0;
    std::string firstText, secondText;
    for (const char* b : bad) {
        std::string t = b;
        TVec3 v;
        const int16_t code = w.Expr().Evaluate(t, v);
        if (code <= 0) continue;
        if (!first) {
            first = code;
            firstText = b;
        } else if (code != first) {
            second = code;
            secondText = b;
            break;
        }
    }
    // Without two different codes the comparison below would prove nothing, so the test stops
    // here.
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // The bad expressions stand first and third, and the third one's code must win. Swapping them
    // swaps the result, which shows that the position decides and not the size of the code.
    const std::string text = firstText + ",1," + secondText + ",1,";
    EXPECT_EQ(w.Run(LineStep(0, text, 0.7L, 2)), second);
    const std::string swapped = secondText + ",1," + firstText + ",1,";
    EXPECT_EQ(w.Run(LineStep(0, swapped, 0.7L, 2)), first);
}

TEST(LineByEquation, HostileStepsGiveACodeAndReserve) {
    // Fills the text area to its last byte, so no zero is left to mark the end of the text.
    const std::string full(StepTextAreaBytes, '7');
    struct TCase {
        const char* name;
        int16_t form;
        std::string text;
        bool rawArea; // the whole area without zero bytes
    };
    const TCase cases[] = {
        {"three expressions", 0, "3,4,12", false},  {"empty text", 0, "", false},
        {"commas only", 0, ",,,,", false},          {"form 3", 3, "1,2,3,4,", false},
        {"form -1", -1, "1,2,3,4,", false},         {"form 30000", 30000, "1,2,3,4,", false},
        {"area without zero bytes", 0, full, true},
    };
    for (const TCase& c : cases) {
        TPlaneStepWin w;
        TStep s = LineStep(c.form, c.text, 0.7L, 2);
        // Writes the bytes directly into the area, so that it holds no terminator whatever SetText
        // did with the same text before.
        if (c.rawArea) std::memcpy(s.textArea, c.text.data(), StepTextAreaBytes);
        std::string description;
        // Any positive code will do. A description is requested as well, so building it must also
        // cope with these texts. The two points and the line are reserved all the same, which
        // keeps the numbering of later objects steady.
        EXPECT_GT(w.Run(s, &description), 0) << c.name;
        EXPECT_EQ(w.Figure().LastPoint(), 1) << c.name;
        EXPECT_EQ(w.Figure().LastSegment(), 0) << c.name;
    }
}

TEST(Equations, HyperbolicFiguresRefuseBothStepsAndReserve) {
    TPlaneStepWin w(true);
    EXPECT_EQ(w.Run(LineStep(0, "3,4,12,1,", 0.7L, 2)), 1);
    EXPECT_EQ(w.Run(CircleStep(0, "0", "0", "0.5", 0.7L)), 1);
    // Two failed steps with two points each leave 3 as the last index: the second step's objects
    // come after those of the first, although neither drew anything.
    EXPECT_EQ(w.Figure().LastPoint(), 3);
    EXPECT_EQ(w.Figure().LastSegment(), 0);
    EXPECT_EQ(w.Figure().LastCircle(), 0);
}

TEST(LineByEquation, FullTablesGive4WithoutWriting) {
    TPlaneStepWin w;
    TFigureModel& f = w.Figure();
    // Indices run from 0 to the cap, so cap + 1 segments fill the table. The step then has nowhere
    // to reserve its line, and unlike the other failures it must leave the segment count as it
    // was.
    ASSERT_TRUE(f.ReserveObjects(0, f.SegmentCap() + 1, 0, 0, 0));
    const int16_t lastSegment = f.LastSegment();
    EXPECT_EQ(w.Run(LineStep(0, "3,4,12,1,", 0.7L, 2)), 4);
    EXPECT_EQ(f.LastSegment(), lastSegment);
}

TEST(LineByEquation, DescriptionShowsTheEquationAsTypedAndThePen) {
    // The expressions appear as text and not as values: "3*2" stays in brackets, and the space
    // before the 2 survives. The expression that a form does not use, such as the 9 of the slope
    // form, is left out.
    struct TCase {
        int16_t form;
        const char* text;
        const char* equation;
    };
    const TCase cases[] = {
        {0, "3.0,4.0,12.0,1.0,", "reta AB: 3.0x + 4.0y = 12.0"},
        {1, "1, 2,9,3*2,", "reta AB:  y =  2 + (3*2)(x - 1)"},
        {2, "1,2,3,4,", "reta AB: (x,y) = (1 , 2) + t[3 , 4]"},
    };
    for (const TCase& c : cases) {
        TPlaneStepWin w;
        std::string description;
        ASSERT_EQ(w.Run(LineStep(c.form, c.text, 0.7L, 2, 4, 1, 0), &description), 0);
        EXPECT_EQ(description,
                  std::string(c.equation) + " (rubro) (cor rubro, espessura 2, estilo tracejado)");
    }
}

// --- step 206 ------------------------------------------------------------------------------

TEST(CircleByEquation, EachFormDrawsItsCircleAndWritesItsRadius) {
    // Form 0 gives centre and radius. Form 1 is xx + yy + ax + by = c, with centre (-a/2, -b/2)
    // and squared radius a²/4 + b²/4 + c. For 4, -6, 3 that is 4 + 9 + 3 = 16, so the radius is 4
    // about (-2, 3), and turn 0 puts the point at (2, 3).
    struct TCase {
        const char* name;
        int16_t form;
        const char* t1;
        const char* t2;
        const char* t3;
        Real r0;
        TVec2 centre, point;
        Real radius;
    };
    const TCase cases[] = {
        {"centre (1,2), r 3, a quarter turn", 0, "1", "2", "3", 0.25L, {1, 2}, {1, 5}, 3},
        {"negative radius: opposite side", 0, "0", "0", "-2", 0, {0, 0}, {-2, 0}, 2},
        {"xx + yy - 2x = 0", 1, "-2", "0", "0", 0.5L, {1, 0}, {0, 0}, 1},
        {"xx + yy + 4x - 6y = 3", 1, "4", "-6", "3", 0, {-2, 3}, {2, 3}, 4},
        {"radius 0", 1, "2", "2", "-2", 0, {-1, -1}, {-1, -1}, 0},
    };
    for (const TCase& c : cases) {
        TPlaneStepWin w;
        TFigureModel& f = w.Figure();
        // A stale entry where the circle goes must not survive.
        f.circleSizes[0].radius = 99;
        ASSERT_EQ(w.Run(CircleStep(c.form, c.t1, c.t2, c.t3, c.r0)), 0) << c.name;
        ASSERT_EQ(f.LastCircle(), 0) << c.name;
        const TCircleRec& r = f.circles[0];
        EXPECT_NEAR(f.points[r.centre].x, c.centre.x, 1e-15L) << c.name;
        EXPECT_NEAR(f.points[r.centre].y, c.centre.y, 1e-15L) << c.name;
        EXPECT_NEAR(f.points[1].x, c.point.x, 1e-15L) << c.name;
        EXPECT_NEAR(f.points[1].y, c.point.y, 1e-15L) << c.name;
        // The stored radius is the absolute value. With -2 typed, the point moves to the opposite
        // side, (-2, 0), but the size is 2. A radius of 0 is accepted as a circle.
        EXPECT_NEAR(f.circleSizes[0].radius, c.radius, 1e-15L) << c.name;
    }
}

TEST(CircleByEquation, NegativeRadicandAndBadTextsFailAndReserve) {
    // The second row is close to the limit: 2²/4 - 1.000001 = -0.000001 is already refused with 6.
    // A code of -1 in a row means that any positive code is accepted, because the exact one comes
    // from the evaluator.
    struct TCase {
        const char* name;
        int16_t form;
        const char* t1;
        const char* t2;
        const char* t3;
        int16_t code;
    };
    const TCase cases[] = {
        {"a²/4 + b²/4 + c < 0", 1, "0", "0", "-1", 6},
        {"just below zero", 1, "2", "0", "-1.000001", 6},
        {"empty radius", 0, "0", "0", "", -1},
        {"form 2", 2, "0", "0", "1", 1},
        {"form -5", -5, "0", "0", "1", 1},
    };
    for (const TCase& c : cases) {
        TPlaneStepWin w;
        w.History().BeginStep(CircleStep(c.form, c.t1, c.t2, c.t3, 0.3L));
        const int16_t code = w.RunPendingStep(true);
        if (c.code > 0)
            EXPECT_EQ(code, c.code) << c.name;
        else
            EXPECT_GT(code, 0) << c.name;
        // A failed circle step keeps its two points and its circle slot, just as a failed line
        // step keeps its objects.
        EXPECT_EQ(w.Figure().LastPoint(), 1) << c.name;
        EXPECT_EQ(w.Figure().LastCircle(), 0) << c.name;
    }
}

TEST(CircleByEquation, DescriptionShowsTheEquationAsTyped) {
    // The negative coefficient is set in brackets in form 1, so the sum reads correctly without
    // evaluating it. Width 0 and style -1 are described as 1 and solid.
    struct TCase {
        int16_t form;
        const char* equation;
    };
    const TCase cases[] = {
        {0, "círculo AB: (-2,0.5); r = 3"},
        {1, "círculo AB: xx + yy + (-2)x + (0.5)y = 3"},
    };
    for (const TCase& c : cases) {
        TPlaneStepWin w;
        std::string description;
        ASSERT_EQ(w.Run(CircleStep(c.form, "-2", "0.5", "3", 0.1L, 6, 0, -1), &description), 0);
        EXPECT_EQ(description,
                  std::string(c.equation) + " (azul escuro) (cor azul escuro, espessura 1, estilo sólido)");
    }
}

TEST(Equations, ReplayFollowsTheAnimationVariable) {
    TPlaneStepWin w;
    TFigureModel& f = w.Figure();
    // The "#" in the step texts reads this variable, so it gets a value before the first run.
    w.Expr().AnimVar(0).value = 2;
    ASSERT_EQ(w.Run(LineStep(1, "#,1,0,0,", 0.7L, 2)), 0);
    ASSERT_EQ(w.Run(CircleStep(0, "0", "0", "#", 0.25L)), 0);
    for (const Real v : {0.5L, -3.0L, 1.75L}) {
        w.Expr().AnimVar(0).value = v;
        // Replaying evaluates the stored texts again. The line takes points 0 and 1 and the circle
        // 2 and 3: point 0 is at (v, 1), and with a quarter turn point 3 is at (0, v). For v = -3
        // the point is below the centre, but the radius is 3.
        w.Replay();
        EXPECT_NEAR(f.points[0].x, v, 1e-15L);
        EXPECT_NEAR(f.points[3].y, v, 1e-15L);
        EXPECT_NEAR(f.circleSizes[0].radius, fabsl(v), 1e-15L);
    }
}

// --- the creators and the dialogs ----------------------------------------------------------

class TEquationWin : public TPlaneStepWin {
public:
    // Clears the shared script before the window is created, so that the message counts in a test
    // start from zero.
    TEquationWin() {
        Script().Clear();
        Create();
    }
    ~TEquationWin() override { Destroy(); }
    TDlg* Dialog(TPlaneDialog which) { return PlaneDialog(which); }
};

TEST(EquationCreators, CommaOrOverlongInputIsRefusedWith1AndLeavesNothing) {
    // Covers refusals made before a step runs. A code of 1 comes with a message. A code of -1
    // marks an empty expression, which is refused silently.
    struct TCase {
        const char* name;
        std::array<std::string, 4> e;
        int16_t code;
    };
    // Three of these with their commas take 123 characters, which is over the limit even before
    // the fourth expression is added. The row marked "121" goes just one past it: 30 + 3 * 29
    // characters and four commas.
    const std::string forty(40, '1');
    const TCase cases[] = {
        {"comma in an expression", {"max(1,2)", "4", "12", "1"}, 1},
        {"comma in the hidden one", {"3", "4", "12", "1,5"}, 1},
        // 29 + 1 characters each: 120 in all, the most the step holds.
        {"exactly 120", {std::string(29, '1'), "4" + std::string(28, '0'), std::string(29, '2'), "1"}, 0},
        {"121", {std::string(30, '1'), std::string(29, '2'), std::string(29, '3'), std::string(29, '4')}, 1},
        {"an empty one", {forty, forty, "", "1"}, -1},
        {"over 120", {forty, forty, forty, "1"}, 1},
    };
    for (const TCase& c : cases) {
        TEquationWin w;
        const int16_t code = w.Equations().CreateLine(c.e, 0, 3);
        EXPECT_EQ(code, c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(w.History().Steps().size(), 1u) << c.name;
            // Each expression is followed by a comma, the last one included. This is why a comma
            // inside an expression must be refused: it would be read as a separator.
            EXPECT_EQ(w.History().Steps()[0].GetText(),
                      c.e[0] + "," + c.e[1] + "," + c.e[2] + "," + c.e[3] + ",")
                << c.name;
            continue;
        }
        // A refusal leaves neither a step nor a pending one, and the figure stays empty, with -1
        // as the last index of both tables.
        EXPECT_TRUE(w.History().Steps().empty()) << c.name;
        EXPECT_FALSE(w.History().HasPending()) << c.name;
        EXPECT_EQ(w.Figure().LastPoint(), -1) << c.name;
        EXPECT_EQ(w.Figure().LastSegment(), -1) << c.name;
        EXPECT_EQ(CountMessages(1), c.code == 1 ? 1 : 0) << c.name;
    }
}

TEST(EquationCreators, FailureIsShownAndGivesEverythingBack) {
    TEquationWin w;
    // The executor would reserve two points and a line for this failure. The creator shows the
    // code as a message and then takes the step back, so the figure ends up empty.
    EXPECT_EQ(w.Equations().CreateLine({"0", "0", "1", "1"}, 0, 3), 6);
    EXPECT_EQ(CountMessages(6), 1);
    EXPECT_EQ(w.Equations().CreateCircle({"0", "0", "-1"}, 1, 3), 6);
    // The count runs on from the line above: this is the second message 6, caused by the squared
    // radius of -1.
    EXPECT_EQ(CountMessages(6), 2);
    EXPECT_TRUE(w.History().Steps().empty());
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    EXPECT_EQ(w.Figure().LastSegment(), -1);
    EXPECT_EQ(w.Figure().LastCircle(), -1);
    // A circle text that the 40-character field cannot hold.
    EXPECT_EQ(w.Equations().CreateCircle({std::string(41, '1'), "0", "1"}, 0, 3), 1);
    EXPECT_TRUE(w.History().Steps().empty());
}

TEST(EquationCreators, StepsKeepTheirRandomRealsAndStyle) {
    TEquationWin w;
    ASSERT_EQ(w.Equations().CreateLine({"3", "4", "12", "1"}, 0, 9), 0);
    ASSERT_EQ(w.Equations().CreateCircle({"0", "0", "1"}, 0, 9), 0);
    const TStep& line = w.History().Steps()[0];
    EXPECT_EQ(line.type, 205);
    EXPECT_EQ(line.refs[1], 9);
    // Width and style come from the style box and are stored one lower than the pen's values. The
    // colour is stored as it was passed.
    EXPECT_EQ(line.refs[2], w.StyleBoxPen().width - 1);
    EXPECT_EQ(line.refs[3], w.StyleBoxPen().style - 1);
    // The ranges keep the two points of a line apart, and the circle's real covers one full turn
    // without the end value.
    EXPECT_GE(line.reals[0], 0.5L);
    EXPECT_LT(line.reals[0], 1);
    EXPECT_GE(line.reals[1], 1.5L);
    EXPECT_LT(line.reals[1], 2.5L);
    const TStep& circle = w.History().Steps()[1];
    EXPECT_EQ(circle.type, 206);
    EXPECT_GE(circle.reals[0], 0);
    EXPECT_LT(circle.reals[0], 1);
    // The replay puts every point back where the first execution put it.
    const TVec2 before[4] = {w.Figure().points[0], w.Figure().points[1], w.Figure().points[2],
                             w.Figure().points[3]};
    // The random reals are stored in the steps and not drawn again, so a replay repeats the same
    // arithmetic. That is why the points are compared exactly and not with a tolerance.
    w.Replay();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.Figure().points[i].x, before[i].x);
        EXPECT_EQ(w.Figure().points[i].y, before[i].y);
    }
}

TEST(EquationDialogs, LineDialogStartValuesDraw3x4y12InSlot7) {
    TEquationWin w;
    w.Colors().indices[EqnColourSlot] = 5;
    ASSERT_TRUE(w.Command(CmLineByEquationId));
    TDlg* d = w.Dialog(TPlaneDialog::LineByEquation);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "equação da reta");
    // The form chosen at the start does not use the fourth expression, so its edit and label are
    // hidden. Its start value 1.0 still goes into the step's text, which needs four entries.
    EXPECT_FALSE(d->IsItemVisible(214));
    EXPECT_FALSE(d->IsItemVisible(234));
    d->UserClick(EqnDrawId);
    ASSERT_EQ(w.History().Steps().size(), 1u);
    const TMadeLine made = LastLine(w);
    EXPECT_NEAR(3 * made.a.x + 4 * made.a.y, 12, 1e-15L);
    EXPECT_NEAR(3 * made.b.x + 4 * made.b.y, 12, 1e-15L);
    // The pen colour is the index put into EqnColourSlot above, which shows that the dialog draws
    // with the colour of that slot.
    EXPECT_EQ(made.record->pen.colour, 5);
    EXPECT_EQ(w.History().Steps()[0].GetText(), "3.0,4.0,12.0,1.0,");
}

TEST(EquationDialogs, LineDialogLabelsFollowTheForm) {
    TEquationWin w;
    ASSERT_TRUE(w.Command(CmLineByEquationId));
    TDlg* d = w.Dialog(TPlaneDialog::LineByEquation);
    ASSERT_NE(d, nullptr);
    // Controls 231 to 234 are the labels of the edits 211 to 214, and each pair is shown or hidden
    // together. The rows end with 251, so the change back to the first form is tested too.
    struct TCase {
        int radio;
        const char* labels[4]; // "" hidden
    };
    const TCase cases[] = {
        {252, {"h =", "k =", "", "m ="}},
        {253, {"h =", "k =", "a =", "b ="}},
        {251, {"a =", "b =", "c =", ""}},
    };
    for (const TCase& c : cases) {
        d->UserClick(c.radio);
        for (int i = 0; i < 4; ++i) {
            const bool shown = *c.labels[i] != '\0';
            EXPECT_EQ(d->IsItemVisible(231 + i), shown) << c.radio << " " << i;
            EXPECT_EQ(d->IsItemVisible(211 + i), shown) << c.radio << " " << i;
            if (shown) {
                EXPECT_EQ(d->GetItemText(231 + i), c.labels[i]) << c.radio << " " << i;
            }
        }
    }
    // The slope form: y = k + m(x - h) through (h, k) = (1, 2) with m = -0.5.
    d->UserClick(252);
    d->UserTypeText(211, "1");
    d->UserTypeText(212, "2");
    // The slope belongs in the fourth edit, because the slope form leaves the third one unused and
    // hidden.
    d->UserTypeText(214, "-0.5");
    d->UserClick(EqnDrawId);
    ASSERT_EQ(w.History().Steps().size(), 1u);
    EXPECT_EQ(w.History().Steps()[0].refs[0], LineFormSlope);
    const TMadeLine made = LastLine(w);
    EXPECT_NEAR(made.a.y, 2 - 0.5L * (made.a.x - 1), 1e-15L);
    EXPECT_NEAR(made.b.y, 2 - 0.5L * (made.b.x - 1), 1e-15L);
    // An empty edit draws nothing and says nothing.
    d->UserTypeText(212, "");
    d->UserClick(EqnDrawId);
    // The count is still 1: the empty edit added no step. The comma below is refused as well, but
    // with a message.
    EXPECT_EQ(w.History().Steps().size(), 1u);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    // A comma is refused with its message.
    d->UserTypeText(212, "max(1,2)");
    d->UserClick(EqnDrawId);
    EXPECT_EQ(w.History().Steps().size(), 1u);
    EXPECT_EQ(CountMessages(1), 1);
}

TEST(EquationDialogs, UndoButtonUndoesOnlyItsOwnStepType) {
    TEquationWin w;
    ASSERT_TRUE(w.Command(CmLineByEquationId));
    ASSERT_TRUE(w.Command(CmCircleByEquationId));
    // Both dialogs stay open on one history, so each undo button has to look at the type of the
    // last step before it removes anything.
    TDlg* line = w.Dialog(TPlaneDialog::LineByEquation);
    TDlg* circle = w.Dialog(TPlaneDialog::CircleByEquation);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(circle, nullptr);
    // The history's first step is never undone: two lines, then a circle.
    line->UserClick(EqnDrawId);
    line->UserClick(EqnDrawId);
    circle->UserClick(EqnDrawId);
    ASSERT_EQ(w.History().Steps().size(), 3u);
    // The last step is a circle: the line dialog's undo leaves it.
    line->UserClick(EqnUndoId);
    EXPECT_EQ(w.History().Steps().size(), 3u);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    circle->UserClick(EqnUndoId);
    // The circle step is gone with its circle, and a line step is now the last. From here the
    // roles are reversed: the circle dialog must do nothing and the line dialog may undo.
    ASSERT_EQ(w.History().Steps().size(), 2u);
    EXPECT_EQ(w.Figure().LastCircle(), -1);
    // And the circle dialog's undo leaves the lines.
    circle->UserClick(EqnUndoId);
    EXPECT_EQ(w.History().Steps().size(), 2u);
    line->UserClick(EqnUndoId);
    EXPECT_EQ(w.History().Steps().size(), 1u);
    // One line with its points 0 and 1 remains, so the undo removed the second line's objects
    // along with its step.
    EXPECT_EQ(w.Figure().LastSegment(), 0);
    EXPECT_EQ(w.Figure().LastPoint(), 1);
}

TEST(EquationDialogs, CircleDialogFormsAndLabels) {
    TEquationWin w;
    ASSERT_TRUE(w.Command(CmCircleByEquationId));
    TDlg* d = w.Dialog(TPlaneDialog::CircleByEquation);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "equação da circunferência");
    EXPECT_EQ(d->GetItemText(231), "x =");
    // The start values: the unit circle about the origin.
    d->UserClick(EqnDrawId);
    ASSERT_EQ(w.Figure().LastCircle(), 0);
    // The place on the circle is random, so the test checks the distance from the origin and not
    // the coordinates.
    EXPECT_NEAR(hypotl(w.Figure().points[1].x, w.Figure().points[1].y), 1, 1e-15L);
    d->UserClick(252);
    EXPECT_EQ(d->GetItemText(231), "a =");
    EXPECT_EQ(d->GetItemText(232), "b =");
    EXPECT_EQ(d->GetItemText(233), "c =");
    d->UserTypeText(211, "-2");
    d->UserTypeText(212, "0");
    d->UserTypeText(213, "0");
    d->UserClick(EqnDrawId);
    ASSERT_EQ(w.Figure().LastCircle(), 1);
    const TCircleRec& r = w.Figure().circles[1];
    // With a = -2 and b = c = 0 the centre is (1, 0) and the squared radius 4/4 = 1.
    EXPECT_NEAR(w.Figure().points[r.centre].x, 1, 1e-15L);
    EXPECT_NEAR(w.Figure().points[r.centre].y, 0, 1e-15L);
    EXPECT_NEAR(w.Figure().circleSizes[1].radius, 1, 1e-15L);
    // The field holds 40 characters: more typed is cut.
    d->UserTypeText(213, std::string(50, '1'));
    EXPECT_EQ(d->GetItemText(213).size(), 40u);
}

TEST(EquationDialogs, HyperbolicWindowsOpenNeither) {
    // Made by hand because TEquationWin takes no argument for the model. The commands' return
    // values are not checked; what counts is that neither dialog exists afterwards.
    auto w = std::make_unique<TPlaneStepWin>(true);
    ASSERT_TRUE(w->Create());
    w->Command(CmLineByEquationId);
    w->Command(CmCircleByEquationId);
    EXPECT_EQ(w->PlaneDialog(TPlaneDialog::LineByEquation), nullptr);
    EXPECT_EQ(w->PlaneDialog(TPlaneDialog::CircleByEquation), nullptr);
    w->Destroy();
}

} // namespace
