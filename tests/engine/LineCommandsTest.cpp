// The line commands of the construction windows on the stubbed plane executors:
// what each command builds (types, references, texts, style slots), which codes it
// shows and when, and that a failing step leaves the tables as they were.

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/Lookups.h"
#include "engine/support/StubPlaneWin.h"
#include "kernel/LabelCode.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"
#include "support/TestKind.h"

namespace {

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TStubPlaneWin;

constexpr int CmSegments = 771, CmLines = 779, CmRays = 792, CmExtensions = 772, CmDeleteLines = 742,
              CmDeleteAllLines = 1160, CmDeletePoints = 741, CmBisectors = 736, CmPerpendicular = 776,
              CmAltitude = 670, CmNewAngle = 774, CmIntersection = 780, CmBisectAngles = 773,
              CmVectorSum = 673;

// The test window with the line dialogs in reach.
class TLineWin : public TStubPlaneWin {
public:
    kv::TDoUndoDlg* LineDialog(const char* resource) const {
        return Dialogs().Find<kv::TDoUndoDlg>(resource);
    }
    using TStubPlaneWin::TStubPlaneWin;
};

// What a failing command must leave as it was.
struct TTablesState {
    int lastPoint, lastSegment, lastCircle, steps, freeLabel;
    bool pending;
    bool operator==(const TTablesState&) const = default;
};

// A figure of five points and one undefined one, drawn in colour 7 so that the
// style slot of a step is seen.
struct TLineFigure {
    explicit TLineFigure(std::span<const kvtest::TStubRow> extraRows = {}) : w(extraRows) {
        Script().Clear();
        // A (0,0), B (4,0), C (0,3), D (4,3), E undefined, F (1,1).
        for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 3}, {4, 3}})
            EXPECT_EQ(w.AddPointStep(x, y), 0);
        EXPECT_EQ(w.AddUndefinedPointStep(), 0);
        EXPECT_EQ(w.AddPointStep(1, 1), 0);
        EXPECT_FALSE(w.IsPointDefined(E));
        *w.StyleBox()->ColourIndex() = 7;
    }

    TTablesState State() {
        TFigureModel& f = w.Figure();
        return {f.LastPoint(),       f.LastSegment(),   f.LastCircle(),
                w.History().Count(), f.FreeLabelCode(), w.History().HasPending()};
    }
    // Builds segments without asking.
    void Join(const char* labels) {
        EXPECT_EQ(w.LineCommands().LinesFromText(111, labels), 0) << labels;
        Script().Clear();
    }
    // Lists a point on a line, wherever it lies.
    void OnLine(int16_t point, int line) { EXPECT_EQ(InsertPointInLine(w.Figure(), point, line), 1); }
    int16_t LineOf(int a, int b) { return FindLineThrough(w.Figure(), a, b); }
    // The command with its prompt answered (null: cancelled).
    void Ask(int command, const char* answer) {
        kvtest::AnswerPrompt(answer);
        EXPECT_TRUE(w.Command(command));
    }
    const TStep& LastStep() { return *w.History().Last(); }

    static constexpr int16_t A = 0, B = 1, C = 2, D = 3, E = 4, F = 5;
    TLineWin w;
};

class LineCommands : public ::testing::Test, protected TLineFigure {};

// --- segments, lines and rays ---

TEST_F(LineCommands, SegmentListsShowTheirCodeOnceAfterTheLoop) {
    Join("AB");
    struct TCase {
        const char* text;
        int newSegments;
        int16_t shown; // 0: no message at all
    };
    const TCase cases[] = {
        {"A", 0, 1},      // one label: "não posso entender"
        {"AEC", 0, 0},    // every pair has the undefined E: skipped silently
        {"ABA", 0, 137},  // both pairs already joined: "já desenhado" once
        {"CDCD", 1, 137}, // one segment; the repeats are already drawn
        {"A C D", 0, 0},  // separate tokens: every pair holds a mark
        {"AAC", 1, 0},    // the equal pair is skipped, AC is drawn
        {"", 0, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        Script().Clear();
        const int before = w.Figure().LastSegment();
        Ask(CmSegments, c.text);
        EXPECT_EQ(w.Figure().LastSegment() - before, c.newSegments);
        EXPECT_EQ(kvtest::CountMessageBoxes(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(CountMessages(c.shown), 1);
        }
    }
    EXPECT_EQ(Script().Records().front().caption, LoadString(237));
}

TEST_F(LineCommands, LinesAndRaysCarryTheirTypeCaptionAndTheCurrentStyle) {
    const struct {
        int command;
        int16_t type;
        int caption;
    } kinds[] = {{CmSegments, 111, 237}, {CmLines, 116, 280}, {CmRays, 117, 279}};
    const char* texts[] = {"AB", "CD", "BD"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kinds[k].type);
        Script().Clear();
        Ask(kinds[k].command, texts[k]);
        EXPECT_EQ(Script().Records().front().caption, LoadString(kinds[k].caption));
        const TStep& s = LastStep();
        EXPECT_EQ(s.type, kinds[k].type);
        EXPECT_EQ(s.GetStyle(3).colour, 7);
        EXPECT_EQ(s.refs[2], -1);
    }
    EXPECT_EQ(w.Figure().LastSegment(), 2);
    EXPECT_GE(LineOf(C, D), 0);
    // Cancelling the prompt does nothing.
    const TTablesState before = State();
    Ask(CmLines, nullptr);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

// --- the steps each command builds ---

struct TBuiltStep {
    const char* what;
    std::function<void(TLineFigure&)> setup;
    std::function<void(TLineWin&)> act;
    int16_t type;
    std::vector<int16_t> refs; // the first references
    const char* text;
    int styleSlot; // -1: none
};

TEST(LineCommandSteps, EachCommandBuildsItsStepsReferencesTextAndStyleSlot) {
    using F = TLineFigure;
    const int16_t M = F::F + 1; // the first point after F
    const auto joinAB = [](TLineFigure& t) { t.Join("AB"); };
    const std::vector<TBuiltStep> table = {
        {"segment", {}, [](TLineWin& w) { w.LineCommands().LinesFromText(111, "ab"); }, 111, {F::A, F::B, -1}, "", 3},
        {"extension at the last point",
         joinAB,
         [](TLineWin& w) { w.LineCommands().ExtensionsFromText("AB"); },
         112,
         {1, 0, -1},
         "",
         -1},
        {"extension at the first point",
         [](TLineFigure& t) {
             t.Join("AB");
             t.OnLine(F::F, 0);
         },
         [](TLineWin& w) { w.LineCommands().ExtensionsFromText("BA"); },
         112,
         {-2, 0, -1},
         "",
         -1},
        {"delete line",
         joinAB,
         [](TLineWin& w) { w.LineCommands().DeleteLinesFromText("ab"); },
         142,
         {F::A, F::B, 0, -1},
         "ab",
         -1},
        {"delete point", {}, [](TLineWin& w) { w.LineCommands().DeletePointsFromText("d"); }, 141, {F::D, -1}, "D", -1},
        {"delete all lines", {}, [](TLineWin& w) { w.Command(1160); }, 144, {-1}, "", -1},
        {"perpendicular bisector",
         joinAB,
         [](TLineWin& w) { w.LineCommands().PerpendicularBisectorsFromText("AB"); },
         115,
         {M, F::A, F::B, 0, 3},
         "",
         5},
        {"angle bisector",
         {},
         [](TLineWin& w) { w.LineCommands().BisectAnglesFromText("BAC"); },
         113,
         {F::B, F::A, F::C},
         "",
         3},
        {"vector sum",
         {},
         [](TLineWin& w) { w.LineCommands().VectorSumFromText("ab cd; f"); },
         208,
         {2, F::A, F::B, F::C, F::D, F::F, -1},
         "AB CD; F",
         -1},
        {"perpendicular",
         joinAB,
         [](TLineWin& w) { w.LineCommands().DoLineThroughPoint("AB", "C", 3); },
         115,
         {F::C, F::A, F::B, 0, 3},
         "C",
         5},
        {"parallel",
         joinAB,
         [](TLineWin& w) { w.LineCommands().DoLineThroughPoint("BA", "D", 2); },
         115,
         {F::D, F::B, F::A, 0, 2},
         "D",
         5},
        {"altitude",
         joinAB,
         [](TLineWin& w) { w.LineCommands().DoLineThroughPoint("AB", "C", 4); },
         115,
         {F::C, F::A, F::B, 0, 4},
         "C",
         5},
        {"angle", {}, [](TLineWin& w) { w.LineCommands().DoAngle("AB", "45.0"); }, 114, {F::A, F::B, -1}, "45.0", 3},
        {"intersection",
         [](TLineFigure& t) { t.Join("AB CD"); },
         [](TLineWin& w) { w.LineCommands().DoIntersection("BA", "CD"); },
         103,
         {F::A, F::B, F::C, F::D, 0, 1, -1},
         "",
         -1},
    };
    // The deletions' own executors write their text from the references: stubbed,
    // the step shows the text the command gave it.
    const kvtest::TStubRow deleteRows[] = {{142}, {144}};
    for (const TBuiltStep& row : table) {
        SCOPED_TRACE(row.what);
        TLineFigure t(deleteRows);
        if (row.setup) row.setup(t);
        const int steps = t.w.History().Count();
        row.act(t.w);
        ASSERT_GT(t.w.History().Count(), steps);
        const TStep& s = t.LastStep();
        EXPECT_EQ(s.type, row.type);
        for (size_t k = 0; k < row.refs.size(); ++k)
            EXPECT_EQ(s.refs[k], row.refs[k]) << "reference " << k;
        EXPECT_EQ(s.GetText(), row.text);
        if (row.styleSlot >= 0) {
            EXPECT_EQ(s.GetStyle(row.styleSlot).colour, 7);
        }
        EXPECT_EQ(s.refs[StepRefCount - 1], -1);
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    }
}

// --- finishing ---

TEST_F(LineCommands, AFailingStepOfEachFinishWayLeavesTheTablesAsBefore) {
    Join("AB CD");
    struct TCase {
        const char* what;
        int16_t type;
        int16_t code;
        std::function<int16_t(TLineWin&)> act;
    };
    const TCase cases[] = {
        // finish-and-roll-back: what the executor claimed is given back
        {"perpendicular", 115, 6, [](TLineWin& w) { return w.LineCommands().DoLineThroughPoint("AB", "C", 3); }},
        {"angle", 114, 6, [](TLineWin& w) { return w.LineCommands().DoAngle("AB", "30"); }},
        {"angle bisector", 113, 6, [](TLineWin& w) { return w.LineCommands().BisectAnglesFromText("BAC"); }},
        {"vector sum", 208, 2, [](TLineWin& w) { return w.LineCommands().VectorSumFromText("AB; C"); }},
        {"delete point", 141, 6, [](TLineWin& w) { return w.LineCommands().DeletePointsFromText("F"); }},
        // commit-and-redraw
        {"intersection", 103, 6, [](TLineWin& w) { return w.LineCommands().DoIntersection("AB", "CD"); }},
        // always-commit, but never a refusal for lack of room
        {"mouse deletion out of room", 141, 116,
         [](TLineWin& w) {
             w.SetMouseDeleteAllowed(true);
             return w.MouseDeletePoint(5);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        w.SetCode(c.type, c.code);
        const TTablesState before = State();
        const int runs = w.RunsOf(c.type);
        EXPECT_EQ(c.act(w), c.code);
        EXPECT_EQ(w.RunsOf(c.type), runs + 1) << "the executor ran";
        EXPECT_EQ(State(), before);
        w.SetCode(c.type, 0);
    }
}

TEST(LineCommandSteps, DeletionsCommitWhateverTheExecutorSays) {
    const kvtest::TStubRow deleteRows[] = {{142}, {144}};
    TLineFigure t(deleteRows);
    t.Join("AB");
    t.w.SetCode(142, 2);
    t.w.SetCode(144, 6);
    const int steps = t.w.History().Count();
    EXPECT_EQ(t.w.LineCommands().DeleteLinesFromText("AB"), 0);
    t.w.Command(1160);
    EXPECT_EQ(t.w.MouseDeleteLine(TLineFigure::A, TLineFigure::B, 0), 0);
    EXPECT_EQ(t.w.LastRunOf(142)->step.GetText(), "AB");
    EXPECT_EQ(t.w.History().Count(), steps + 3);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

// --- deletions ---

TEST(LineCommandSteps, DeletingLinesPacksThirteenTriplesToAStep) {
    // G..P after A..F: a chain of 15 labels, E (undefined) left out. The executor is
    // stubbed, so that the step keeps the text the command gave it.
    const kvtest::TStubRow deleteRows[] = {{142}};
    TLineFigure t(deleteRows);
    for (int k = 0; k < 10; ++k)
        ASSERT_EQ(t.w.AddPointStep(k, 5), 0);
    t.Join("ABCDFGHIJKLMNOP");
    ASSERT_EQ(t.w.Figure().LastSegment(), 13);
    // 13 pairs fill one step exactly.
    int steps = t.w.History().Count();
    t.Ask(742, "abcdfghijklmno");
    EXPECT_EQ(Script().Records().front().caption, LoadString(219));
    ASSERT_EQ(t.w.History().Count(), steps + 1);
    const TStep& full = t.LastStep();
    EXPECT_EQ(full.type, 142);
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(full.refs[3 * k + 2], k) << "line of triple " << k;
        EXPECT_EQ(full.refs[3 * k + 1], t.w.Figure().segments[k].points[1]);
    }
    EXPECT_EQ(full.refs[39], -1);
    EXPECT_EQ(full.GetText(), "abcdfghijklmno");

    // One more joined pair spills into a second step, whose list ends after it.
    TLineFigure u;
    for (int k = 0; k < 10; ++k)
        ASSERT_EQ(u.w.AddPointStep(k, 5), 0);
    u.Join("ABCDFGHIJKLMNOP");
    steps = u.w.History().Count();
    EXPECT_EQ(u.w.LineCommands().DeleteLinesFromText("ABCDFGHIJKLMNOP"), 0);
    ASSERT_EQ(u.w.History().Count(), steps + 2);
    const TStep& second = u.LastStep();
    EXPECT_EQ(second.refs[2], 13);
    EXPECT_EQ(second.refs[3], -1);
    EXPECT_EQ(second.refs[39], -1);
    EXPECT_EQ(u.w.History().Steps()[steps].refs[38], 12);
}

TEST_F(LineCommands, DeletingAPointNeededByACircleShowsTheCodeAfterTheFreeOneIsDeleted) {
    w.SetPointNeeded(A, 134);
    const int steps = w.History().Count();
    Ask(CmDeletePoints, "AB");
    EXPECT_EQ(Script().Records().front().caption, LoadString(218));
    // B was deleted and committed before the message came.
    ASSERT_EQ(w.History().Count(), steps + 1);
    EXPECT_EQ(LastStep().type, 141);
    EXPECT_EQ(LastStep().refs[0], B);
    EXPECT_EQ(LastStep().GetText(), "B");
    EXPECT_EQ(CountMessages(134), 1);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
    EXPECT_EQ(Script().Records().back().caption, "hmm...");

    // The last refusal wins; nothing deletable and nothing refused is "nada a fazer".
    w.SetPointNeeded(C, 133);
    EXPECT_EQ(w.LineCommands().DeletePointsFromText("AC"), 133);
    EXPECT_EQ(w.LineCommands().DeletePointsFromText("CA"), 134);
    EXPECT_EQ(w.LineCommands().DeletePointsFromText(""), 9);
    EXPECT_EQ(w.LineCommands().DeletePointsFromText("XYZ"), 9);
    // A failing deletion is dropped and its code remembered.
    w.SetCode(141, 6);
    EXPECT_EQ(w.LineCommands().DeletePointsFromText("D"), 6);
    EXPECT_EQ(w.History().Count(), steps + 1);
}

TEST_F(LineCommands, MouseDeletionsFollowTheOption) {
    Join("AB");
    const int steps = w.History().Count();
    EXPECT_EQ(w.MouseDeletePoint(C), -1);
    EXPECT_EQ(w.RunsOf(141), 0);
    w.SetMouseDeleteAllowed(true);
    w.SetPointNeeded(A, 133);
    EXPECT_EQ(w.MouseDeletePoint(A), 133);
    EXPECT_EQ(w.History().Count(), steps);
    EXPECT_EQ(w.MouseDeletePoint(C), 0);
    EXPECT_EQ(LastStep().type, 141);
    EXPECT_EQ(LastStep().refs[0], C);
    EXPECT_EQ(LastStep().GetText(), "C");
    // The line goes through the dispatcher, with its two labels as text.
    EXPECT_EQ(w.MouseDeleteLine(A, B, 0), 0);
    EXPECT_EQ(LastStep().type, 142);
    EXPECT_EQ(LastStep().refs[2], 0);
    EXPECT_EQ(LastStep().refs[3], -1);
    EXPECT_EQ(w.Figure().segments[0].shown, 0);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

// --- extensions, bisectors, vector sums ---

TEST_F(LineCommands, ExtensionsStopAtTheFirstFailingPair) {
    Join("AB");
    const struct {
        const char* text;
        int steps;
        int16_t code;
    } cases[] = {
        {"A", 0, 1}, {"AE", 0, 2}, {"AA", 0, 122}, {"AC", 0, 105}, {"AB AC AB", 1, 105}, {"AB BA", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int steps = w.History().Count();
        EXPECT_EQ(w.LineCommands().ExtensionsFromText(c.text), c.code);
        EXPECT_EQ(w.History().Count() - steps, c.steps);
    }
    Script().Clear();
    Ask(CmExtensions, "AC");
    EXPECT_EQ(Script().Records().front().caption, LoadString(281));
    EXPECT_EQ(CountMessages(105), 1);
}

TEST_F(LineCommands, PerpendicularBisectorsNeedJoinedPairs) {
    // No line: nothing is asked.
    w.Command(CmBisectors);
    EXPECT_TRUE(Script().Records().empty());
    Join("AB");
    Ask(CmBisectors, "AC");
    EXPECT_EQ(Script().Records().front().caption, LoadString(271));
    EXPECT_EQ(CountMessages(1), 1);
    EXPECT_EQ(w.RunsOf(115), 0);

    // The perpendicular is committed even when its executor fails.
    w.SetCode(115, 6);
    const int steps = w.History().Count();
    Script().Clear();
    Ask(CmBisectors, "AB AC");
    ASSERT_EQ(w.History().Count(), steps + 2);
    const TStep& mid = w.History().Steps()[steps];
    EXPECT_EQ(mid.type, 101);
    EXPECT_EQ(mid.refs[0], A);
    EXPECT_EQ(mid.refs[1], B);
    EXPECT_EQ(mid.refs[2], 0);
    EXPECT_EQ(mid.GetText(), "0.5");
    EXPECT_TRUE(w.IsPointDefined(F + 1)) << "the midpoint";
    EXPECT_EQ(LastStep().type, 115);
    EXPECT_EQ(LastStep().refs[0], F + 1);
    // The second pair is not joined: the loop ends with "não posso entender".
    EXPECT_EQ(CountMessages(1), 1);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
}

TEST_F(LineCommands, AngleBisectorsTakeOneTriplePerToken) {
    struct TCase {
        const char* text;
        int runs;
        int16_t code;
    };
    const TCase cases[] = {
        {"AB", 0, 1},       // too few
        {"BEC", 0, 0},      // an undefined point: skipped
        {"BAC DAB", 2, 0},  // two angles
        {"BACD FAB", 1, 0}, // a token of four labels puts the next triple out of step
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const int runs = w.RunsOf(113);
        EXPECT_EQ(w.LineCommands().BisectAnglesFromText(c.text), c.code);
        EXPECT_EQ(w.RunsOf(113) - runs, c.runs);
    }
    EXPECT_EQ(w.LastRunOf(113)->step.refs[0], B);
    // The loop stops at the first failure.
    w.QueueCodes(113, {6});
    const int runs = w.RunsOf(113);
    Ask(CmBisectAngles, "BAC DAB");
    EXPECT_EQ(Script().Records().front().caption, LoadString(282));
    EXPECT_EQ(w.RunsOf(113) - runs, 1);
    EXPECT_EQ(CountMessages(6), 1);
}

TEST_F(LineCommands, VectorSumsCheckTheirListAndRefuseMoreVectorsThanAStepHolds) {
    const struct {
        const char* text;
        int16_t code;
    } cases[] = {
        {"AB CD E", 2}, // no ";": "não posso encontrar"
        {"A;", 24},     // too short, but one more than a multiple of 3
        {";", 6},       // too short and not 3n + 1: the later check decides
        {"AB;", 6},     // the same
        {"A; B", 6},    // the same
        {"AB; E", 6},   // E is not defined
        {"ABC; D", 6},  // a vector of three labels
        {"AB; C", 0},   // one vector
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int steps = w.History().Count();
        EXPECT_EQ(w.LineCommands().VectorSumFromText(c.text), c.code);
        EXPECT_EQ(w.History().Count() - steps, c.code == 0 ? 1 : 0);
        EXPECT_FALSE(w.History().HasPending());
    }
    EXPECT_EQ(LastStep().refs[0], 1);
    EXPECT_EQ(LastStep().refs[3], C);

    // 19 vectors fill the step; 20 are refused with "fora dos limites".
    auto vectors = [](int n) {
        std::string text;
        for (int k = 0; k < n; ++k)
            text += "AB ";
        return text + "; D";
    };
    EXPECT_EQ(w.LineCommands().VectorSumFromText(vectors(19)), 0);
    EXPECT_EQ(LastStep().refs[0], 19);
    EXPECT_EQ(LastStep().refs[37], A);
    EXPECT_EQ(LastStep().refs[38], B);
    EXPECT_EQ(LastStep().refs[39], D);
    const TTablesState before = State();
    EXPECT_EQ(w.LineCommands().VectorSumFromText(vectors(20)), 17);
    EXPECT_EQ(w.LineCommands().VectorSumFromText(vectors(32)), 17);
    EXPECT_EQ(State(), before);

    // The command: its prompt, initial text and message.
    Script().Clear();
    Script().AnswerDialog("ONEINPUT").Press(IdOk);
    w.Command(CmVectorSum);
    ASSERT_FALSE(Script().Records().empty());
    EXPECT_EQ(Script().Records().front().caption, LoadString(652));
    ASSERT_NE(Script().Records().front().Control(211), nullptr);
    EXPECT_EQ(Script().Records().front().Control(211)->text, "AB CD; E");
    EXPECT_EQ(CountMessages(6), 1); // E is not defined
}

// --- the do/undo dialogs ---

TEST_F(LineCommands, DoLineThroughPointRefusals) {
    Join("AB");
    OnLine(F, 0);
    const struct {
        const char* line;
        const char* point;
        int kind;
        int16_t code;
    } cases[] = {
        {"AB", "Z", 3, 2},   // no such point
        {"A", "C", 3, 2},    // one label
        {"AA", "C", 3, 122}, // one point twice
        {"AC", "D", 3, 135}, // not joined
        {"AB", "F", 2, 129}, // a parallel through a point of the line
        {"AB", "F", 4, 129}, // an altitude likewise
        {"AB", "F", 3, 0},   // a perpendicular may start on the line
        {"A B", "C", 2, 0},  // two tokens still name the line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + c.point);
        const int steps = w.History().Count();
        EXPECT_EQ(w.LineCommands().DoLineThroughPoint(c.line, c.point, c.kind), c.code);
        EXPECT_EQ(w.History().Count() - steps, c.code == 0 ? 1 : 0);
    }
    EXPECT_EQ(w.LineCommands().DoAngle("A", "30"), 1);
    EXPECT_EQ(w.LineCommands().DoIntersection("AB", "A"), 2);
    EXPECT_EQ(w.LineCommands().DoIntersection("ABC", "AB"), 2);
    EXPECT_EQ(w.LineCommands().DoIntersection("AB", "CD"), 2); // CD is not joined
}

TEST_F(LineCommands, IntersectionRunsTheExecutorForLinesThatShareAPoint) {
    Join("AB AC");
    const TTablesState before = State();
    EXPECT_EQ(w.LineCommands().DoIntersection("AB", "AC"), 0);
    EXPECT_EQ(w.RunsOf(103), 1);
    EXPECT_EQ(LastStep().refs[6], -1) << "only spherical windows name the shared point";
    EXPECT_EQ(w.History().Count(), before.steps + 1);
    // -1 and -2 count as success.
    w.QueueCodes(103, {-1, -2});
    EXPECT_EQ(w.LineCommands().DoIntersection("BA", "CA"), 0);
    EXPECT_EQ(w.LineCommands().DoIntersection("BA", "CA"), 0);
    EXPECT_EQ(w.History().Count(), before.steps + 3);
    EXPECT_EQ(LastStep().refs[0], A);
    EXPECT_EQ(LastStep().refs[1], B);
}

TEST_F(LineCommands, DialogsOpenWithTheirInitialTextsAndRunTheirDo) {
    w.MoveWindow({10, 10, 500, 400});
    ASSERT_TRUE(w.Create());
    // Without a line nothing opens.
    w.Command(CmPerpendicular);
    w.Command(CmIntersection);
    EXPECT_EQ(w.LineDialog("PERP"), nullptr);
    EXPECT_EQ(w.LineDialog("INTLL"), nullptr);

    Join("AB CD");
    w.Command(CmPerpendicular);
    w.Command(CmAltitude);
    w.Command(CmNewAngle);
    w.Command(CmIntersection);
    const struct {
        const char* name;
        TDoUndoDlg* dlg;
        int16_t command, undoType;
        const char *text1, *text2;
    } dialogs[] = {
        {"PERP", w.LineDialog("PERP"), 3, 115, "AB", "F"},
        {"ALTI", w.LineDialog("ALTI"), 4, 115, "AB", "C"},
        {"DRANG", w.LineDialog("DRANG"), 1, 114, "AB", "60.0"},
        {"INTLL", w.LineDialog("INTLL"), 9, 103, "AB", "CD"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(d.dlg, nullptr);
        EXPECT_TRUE(d.dlg->IsCreated());
        EXPECT_FALSE(d.dlg->IsHidden());
        EXPECT_EQ(d.dlg->CommandType(), d.command);
        EXPECT_EQ(d.dlg->UndoStepType(), d.undoType);
        EXPECT_EQ(d.dlg->Texts()[0], d.text1);
        EXPECT_EQ(d.dlg->Texts()[1], d.text2);
        EXPECT_TRUE(d.dlg->HasEdit(1));
        EXPECT_FALSE(d.dlg->HasEdit(2));
    }
    // "do" of each: the step of its type.
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const int runs = w.RunsOf(d.undoType);
        d.dlg->UserClick(DoUndoDoId);
        EXPECT_EQ(w.RunsOf(d.undoType), runs + 1);
        EXPECT_EQ(LastStep().type, d.undoType);
    }
    EXPECT_EQ(w.LastRunOf(115)->step.refs[4], 4);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    // "fechar" hides; the command shows the same dialog again.
    TDoUndoDlg* perp = w.LineDialog("PERP");
    perp->UserClick(IdCancel);
    EXPECT_TRUE(perp->IsHidden());
    w.Command(CmPerpendicular);
    EXPECT_EQ(w.LineDialog("PERP"), perp);
    EXPECT_FALSE(perp->IsHidden());
    // "desfazer" takes the dialog's last step back.
    const int steps = w.History().Count();
    w.LineDialog("INTLL")->UserClick(DoUndoUndoId);
    EXPECT_EQ(w.History().Count(), steps - 1);
    w.Destroy();
}

TEST_F(LineCommands, PerpendicularsAndAnglesNeedRoomForAPoint) {
    Join("AB");
    w.ReserveObjects(MaxPoints, 0, 0, 0, 0);
    ASSERT_EQ(w.Figure().LastPoint(), MaxPoints - 1);
    for (int command : {CmPerpendicular, CmAltitude, CmNewAngle})
        w.Command(command);
    EXPECT_EQ(w.LineDialog("PERP"), nullptr);
    EXPECT_EQ(w.LineDialog("ALTI"), nullptr);
    EXPECT_EQ(w.LineDialog("DRANG"), nullptr);
}

// A spherical window: two lines meet twice, so an intersection names the point the
// lines already share and a failure gives back two points.
class TSphereLineWin : public TMacWin {
public:
    TSphereLineWin() : TMacWin(nullptr, "esfera de teste", TFigureCapacities::Spherical()) {
        SetKind(testKind_);
    }
    static inline int16_t code = 0;
    static inline TStep last;

private:
    static int16_t Intersect(TExecContext& ctx, std::string*) {
        ctx.model.ReserveObjects(2, 0, 0, 0, 0);
        last.CopyFrom(ctx.step);
        return code;
    }
    static constexpr TExecutorRow TestRows[] = {{103, ExecLevelFigrSWin, &Intersect}};

    TConstructionKind testKind_ = kvtest::TestKindOf(Kind(), TestRows);
};

TEST(LineCommandSteps, SphericalIntersectionsNameTheSharedPointAndGiveBackTwoPoints) {
    TSphereLineWin w;
    TFigureModel& f = w.Figure();
    for (TVec3 p : {TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1), TVec3(0, -1, 0)})
        ASSERT_GE(f.AddPoint3D(p.x, p.y, p.z, 0, -1), 0);
    ASSERT_EQ(f.AddSegment(0, 1), 0); // AB
    ASSERT_EQ(f.AddSegment(2, 0), 1); // CA
    ASSERT_EQ(f.AddSegment(2, 3), 2); // CD
    const int points = f.LastPoint();
    TSphereLineWin::code = 6;
    EXPECT_EQ(w.LineCommands().DoIntersection("AB", "AC"), 6);
    EXPECT_EQ(TSphereLineWin::last.refs[6], 0) << "the shared point A";
    EXPECT_EQ(TSphereLineWin::last.refs[2], 2) << "C comes first on its line";
    EXPECT_EQ(f.LastPoint(), points);
    EXPECT_FALSE(w.History().HasPending());
    TSphereLineWin::code = 0;
    EXPECT_EQ(w.LineCommands().DoIntersection("AB", "CD"), 0);
    EXPECT_EQ(TSphereLineWin::last.refs[6], -1);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(f.LastPoint(), points + 2);
}

} // namespace
