// The triangle, point and circle commands through a construction window whose plane
// executors are recording stubs: the steps each command builds (references, texts,
// style slots), the dialogs they open with their initial texts, the four ways a
// step is finished when its executor fails, and the window's side of the
// construction dialogs (pens split over several steps, rings, Soddy circles,
// measurements).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LabelCodes.h"
#include "engine/dialogs/AttrDlg.h"
#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/MeasDlg.h"
#include "engine/dialogs/RingDlg.h"
#include "engine/model/Lookups.h"
#include "engine/support/CircleStubWin.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;
using kv::test::Code;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TCircleStubWin;
using kvtest::TStubRun;

// What a failed command must leave as it was.
struct TTables {
    // Points, segments and circles are indices of the last entry and not counts: after one
    // triangle in an empty window they read 2, 2 and -1 or whatever an empty circle table gives.
    // Only steps is a count.
    int points, segments, circles, steps;
    bool operator==(const TTables&) const = default;
};
// Two snapshots compare equal when no table grew or shrank. A change made inside an existing
// entry, such as a new pen or a hidden circle, does not show here, so tests that care about it
// look at the entry itself.
TTables Tables(TFigr11Win& w) {
    return {w.Figure().LastPoint(), w.Figure().LastSegment(), w.Figure().LastCircle(), w.History().Count()};
}

// A committed step of the engine's own executors, run as a command would.
int16_t RunStep(TFigr11Win& w, const TStep& step) {
    // The transaction has to be open before the step is begun, since it is what runs the step and
    // then commits it. The result is the engine's code, with 0 for success.
    TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(step);
    return txn.RunAndCommit(TCommitPolicy::Redraw);
}

// The pen of the style box, as the steps store it (each field minus 1).
void ExpectStyleAt(const TStubRun& call, int k, const TPenAttr& pen) {
    // Three consecutive references hold colour, width and style, in that order. A pen of width 1
    // is therefore expected as 0 at k + 1, and k is the slot of the colour.
    EXPECT_EQ(call.step.refs[k], pen.colour - 1) << "colour at " << k;
    EXPECT_EQ(call.step.refs[k + 1], pen.width - 1) << "width at " << k;
    EXPECT_EQ(call.step.refs[k + 2], pen.style - 1) << "style at " << k;
}

// Each test gets its own window with the seed fixed at 7, so no figure, history or recorded run is
// carried from one test to the next and the random numbers drawn are the same on every run.
class CircleCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The script is reached through a function and outlives the window, so answers and records
        // of an earlier test must be dropped before this one counts messages.
        Script().Clear();
        w = std::make_unique<TCircleStubWin>();
        w->SetRandomSeed(7);
    }
    // Points A (0,0), B (4,0), C (1,3) and D (5,5).
    void Points() {
        // The order of these calls fixes the point order that several dialogs start from: C and D
        // are the last two points, B, C and D the last three.
        ASSERT_EQ(w->AddPointStep(0, 0, Code("A")), 0);
        ASSERT_EQ(w->AddPointStep(4, 0, Code("B")), 0);
        ASSERT_EQ(w->AddPointStep(1, 3, Code("C")), 0);
        ASSERT_EQ(w->AddPointStep(5, 5, Code("D")), 0);
    }
    int16_t P(const char* label) { return w->Figure().PointOfLabel(Code(label)); }
    // A segment joining two labelled points; its index.
    int16_t Segment(const char* a, const char* b) {
        // The check is EXPECT and not ASSERT because the helper returns a value, and ASSERT needs
        // a void function. If the step failed, the index returned would be that of an older
        // segment, so the reported failure matters more than what follows it.
        EXPECT_EQ(RunStep(*w, TStep(111, {P(a), P(b), 0, 0, -1})), 0);
        return w->Figure().LastSegment();
    }
    // A circle about `centre` through `point`; its index.
    int16_t Circle(const char* centre, const char* point) {
        // Slot 2 is -1 because this kind of circle has no third point. Slots 3 to 5 are the pen
        // with each field minus 1, so 0, 0, -1 stands for colour 1, width 1 and style 0.
        EXPECT_EQ(RunStep(*w, TStep(91, {P(centre), P(point), -1, 0, 0, -1})), 0);
        return w->Figure().LastCircle();
    }
    std::unique_ptr<TCircleStubWin> w;
};

// --- triangles from data --------------------------------------------------------------------------

// A window of the spherical kind, only to see which texts the dialogs start with.
class TSphericalWin : public TMacWin {
public:
    TSphericalWin() : TMacWin(nullptr, "esfera de teste", TFigureCapacities::Spherical()) {}
};

// Opens every data dialog in a plane, a hyperbolic and a spherical window and closes it without
// OK. The expected start texts are picked by window kind, and since each dialog is cancelled the
// history must still be empty after all fifteen openings.
TEST(CircleCommandTriangles, DialogsStartWithTheTextsOfTheWindowKind) {
    struct {
        int command;
        const char* dialog;
        const char* texts[3][3]; // plane, hyperbolic, spherical
    } cases[] = {
        {700, "AAADATA", {{"30.0", "40.0", "50.0"}, {"30.0", "40.0", "50.0"}, {"65.0", "70.0", "75.0"}}},
        {702, "ASADATA", {{"45.0", "5.0", "60.0"}, {"45.0", "5.0", "60.0"}, {"45.0", "5.0", "60.0"}}},
        {703, "SASDATA", {{"5.0", "60.0", "8.0"}, {"1.0", "60.0", "1.6"}, {"0.785", "60.0", "1.047"}}},
        {704, "SSSDATA", {{"4.0", "5.0", "6.0"}, {"1.0", "1.3", "1.6"}, {"0.7", "0.9", "1.1"}}},
        {798, "HLDATA", {{"29.0", "1.0", "20.0"}, {"1.6", "1.0", "1.0"}, {"1.1", "1.0", "0.7"}}},
    };
    // The argument true makes the stub window hyperbolic. The array below keeps the order plane,
    // hyperbolic, spherical, which must match the rows of texts in the table.
    TCircleStubWin plane, hyperbolic(true);
    TSphericalWin sphere;
    TFigr11Win* windows[3] = {&plane, &hyperbolic, &sphere};
    for (const auto& c : cases)
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(std::string(c.dialog) + " kind " + std::to_string(kind));
            // Cleared on each pass so that the last record can only come from the dialog opened in
            // this pass.
            Script().Clear();
            Script().AnswerDialog(c.dialog); // closed without OK
            ASSERT_TRUE(windows[kind]->Command(c.command));
            const TInteractionRecord* r = Script().Last();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->name, c.dialog);
            for (int i = 0; i < 3; ++i) {
                // The three edits have the ids 211, 212 and 213. The pointer is asserted first,
                // since the next line reads through it.
                ASSERT_NE(r->Control(211 + i), nullptr);
                EXPECT_EQ(r->Control(211 + i)->text, c.texts[kind][i]);
            }
            EXPECT_EQ(windows[kind]->History().Count(), 0) << "cancel changes nothing";
        }
    // Captions as given; the leg of HC that is computed is not shown.
    EXPECT_EQ(FindDialogTemplate("AAADATA")->caption, "AAA");
    EXPECT_EQ(FindDialogTemplate("ASADATA")->caption, "ALA");
    EXPECT_EQ(FindDialogTemplate("SASDATA")->caption, "LAL");
    EXPECT_EQ(FindDialogTemplate("SSSDATA")->caption, "LLL");
    EXPECT_EQ(FindDialogTemplate("HLDATA")->caption, "HC");
    // The hidden edit still exists and still has a text: the HLDATA rows above expect "1.0" in
    // control 212. The loop gathers the flag over all controls and lets only id 212 set it.
    bool hidden = false;
    for (const TControlTemplate& ctl : FindDialogTemplate("HLDATA")->controls)
        hidden |= ctl.id == 212 && (ctl.flags & CfHidden);
    EXPECT_TRUE(hidden);
}

// Runs the three-sides command from an empty window, first with sides that close and then with
// sides that do not. The first leaves one step holding the typed texts, and the second must leave
// no trace beyond its message.
TEST_F(CircleCommands, TriangleFromDataStoresTheTextsAndTheStyleAndFitsOrRollsBack) {
    Script().AnswerDialog("SSSDATA").Type(211, "3").Type(212, "4").Type(213, "5").Press(IdOk);
    ASSERT_TRUE(w->Command(704));
    // One command makes one step, although it adds three points and three segments.
    ASSERT_EQ(w->History().Count(), 1);
    const TStep& s = w->History()[0];
    EXPECT_EQ(s.type, 53);
    EXPECT_EQ(s.FieldText(0), "3");
    EXPECT_EQ(s.FieldText(1), "4");
    EXPECT_EQ(s.FieldText(2), "5");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(s.refs[k], -1) << "no point references";
    // The pen starts at slot 3, right after the three unused point slots. GetStyle gives the pen
    // back in its own numbering, so it is compared with the style box directly, without the minus
    // 1.
    EXPECT_EQ(s.GetStyle(3).width, w->StyleBoxPen().width);
    // An index of 2 means three points, numbered 0 to 2, and the same holds for the segments.
    EXPECT_EQ(w->Figure().LastPoint(), 2);
    EXPECT_EQ(w->Figure().LastSegment(), 2);

    // Sides that make no triangle: shown, and the three points and segments go again.
    const TTables before = Tables(*w);
    Script().Clear();
    // 1 + 1 is less than 5, so these sides cannot close. The failure shows up as message 6, and
    // the snapshot proves that the objects made for the attempt are gone and the step with them.
    Script().AnswerDialog("SSSDATA").Type(211, "1").Type(212, "1").Type(213, "5").Press(IdOk);
    ASSERT_TRUE(w->Command(704));
    EXPECT_EQ(CountMessages(6), 1);
    EXPECT_EQ(Tables(*w), before);
}

// --- triangle centres -------------------------------------------------------------------------------

TEST_F(CircleCommands, TriangleCentresBuildTheStepsOfThePart) {
    Points();
    // The declarators are evaluated from left to right, so the sides are added as AB, BC, CA.
    // Steps that store the sides are expected to list them in that same order in slots 3 to 5.
    const int16_t ab = Segment("A", "B"), bc = Segment("B", "C"), ca = Segment("C", "A");
    struct {
        int command;
        int16_t type;
        int caption;
        // Where the sides are stored the pen moves to slot 6, after them. Without them it is
        // expected at slot 4.
        int styleAt; // -1: no line or circle drawn
        bool sides;  // references 3..5 the sides
        int points, circles;
    } cases[] = {
        {767, 124, 212, -1, false, 1, 0}, {717, 107, 213, -1, false, 1, 0}, {723, 128, 778, -1, false, 1, 0},
        {761, 131, 277, 4, false, 1, 1},  {762, 132, 278, 6, true, 4, 1},   {769, 134, 295, 6, true, 4, 1},
        {837, 170, 253, 4, false, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Script().Clear();
        // Runs pile up over the life of the window, so they are cleared for each case and the
        // count of 1 below speaks for this command alone.
        w->ClearRuns();
        const TTables before = Tables(*w);
        // The answer is in small letters while the labels are capitals, so the reference checks
        // below also show that the typed list is matched without regard to case.
        kvtest::AnswerPrompt("abc");
        ASSERT_TRUE(w->Command(c.command));
        // The first record is the prompt; a message box caused by the command would come after it.
        // The pointer is good as long as the script is not cleared, which happens only at the
        // start of the next case.
        const TInteractionRecord* prompt = &Script().Records().front();
        EXPECT_EQ(prompt->caption, LoadString(c.caption));
        ASSERT_NE(prompt->Control(231), nullptr);
        EXPECT_EQ(prompt->Control(231)->text, "listar triângulos");
        // Exactly one run is expected, because the list "abc" names one triangle. The vector is a
        // local value, so its entries can be read after further calls.
        const std::vector<TStubRun> calls = w->RunsOfType(c.type);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].step.refs[0], P("A"));
        EXPECT_EQ(calls[0].step.refs[1], P("B"));
        EXPECT_EQ(calls[0].step.refs[2], P("C"));
        if (c.sides) {
            EXPECT_EQ(calls[0].step.refs[3], ab);
            EXPECT_EQ(calls[0].step.refs[4], bc);
            EXPECT_EQ(calls[0].step.refs[5], ca);
        }
        if (c.styleAt >= 0) ExpectStyleAt(calls[0], c.styleAt, w->StyleBoxPen());
        EXPECT_EQ(w->History().Count(), before.steps + 1);
        EXPECT_EQ(w->Figure().LastCircle(), before.circles + c.circles);
        EXPECT_EQ(CountMessageBoxes(), 0);
    }
}

// Only AB is joined, so sides BC and CA are missing. The lookup of the sides fails before any
// executor is called, which is why no run is recorded. Segment does not disturb that check: its
// step 111 goes to the engine's own executor and leaves no recorded run.
TEST_F(CircleCommands, IncircleWithoutSidesShowsNoSuchLineAndAddsNothing) {
    Points();
    Segment("A", "B");
    const TTables before = Tables(*w);
    kvtest::AnswerPrompt("ABC");
    ASSERT_TRUE(w->Command(762));
    EXPECT_EQ(CountMessages(105), 1);
    EXPECT_TRUE(w->Runs().empty());
    EXPECT_EQ(Tables(*w), before);
}

// Covers the three ways the centre commands end without a result: a list too short to give a
// triangle, an executor that fails, and a figure with too few points to ask about.
TEST_F(CircleCommands, TriangleCentresSkipUndefinedTriplesAndStopAtTheFirstFailure) {
    Points();
    // Too short a list.
    kvtest::AnswerPrompt("AB");
    ASSERT_TRUE(w->Command(767));
    EXPECT_EQ(CountMessages(1), 1);
    // Two triangles: the first fails, the second never runs, the failure is shown once.
    Script().Clear();
    // From here on the stub for step type 124 answers with code 129 and not 0. The code differs
    // from those of the other refusals, so the message counted below can only stem from the stub.
    w->SetStubCode(124, 129);
    const TTables before = Tables(*w);
    kvtest::AnswerPrompt("ABC ABD");
    ASSERT_TRUE(w->Command(767));
    EXPECT_EQ(w->RunsOfType(124).size(), 1u);
    EXPECT_EQ(CountMessages(129), 1);
    EXPECT_EQ(Tables(*w), before);
    // Too few points: nothing is asked.
    TCircleStubWin empty;
    Script().Clear();
    // Command returns true because it knows the command, not because something was done. The empty
    // record list rules out a prompt as well as a message box.
    EXPECT_TRUE(empty.Command(767));
    EXPECT_TRUE(Script().Records().empty());
}

// --- pasted points ----------------------------------------------------------------------------------

TEST_F(CircleCommands, PastedNumbersMakeOnePointPerCompleteGroup) {
    struct {
        const char* text;
        std::vector<std::pair<std::string, std::string>> points;
        // The number of the message expected. A text without any number, like "x = y", gives
        // neither a point nor a message, whereas an empty clipboard gives message 9.
        int message; // 0: none
    } cases[] = {
        {"1, 2 3 4", {{"1", "2"}, {"3", "4"}}, 0},
        {"-1.5;2\n3", {{"-1.5", "2"}}, 0},
        {"x = y", {}, 0},
        {"", {}, 9},
        // 40 digits do not fit a step's text field: refused, not cut into another number.
        {"1 1234567890123456789012345678901234567890 5 6", {}, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Script().Clear();
        // The log of requested points belongs to the window and is not emptied by clearing the
        // script, so it is reset for each case.
        w->xyCalls.clear();
        Clipboard::SetText(c.text);
        ASSERT_TRUE(w->Command(734));
        // The pairs are compared as texts, since the command passes the numbers on as they were
        // written. In the case with 40 digits the list stays empty, so the good pair 5 6 after the
        // refused one is not made either.
        EXPECT_EQ(w->xyCalls, c.points);
        EXPECT_EQ(CountMessageBoxes(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(CountMessages(c.message), 1);
        }
    }
    // A refused point stops the reading and shows "nada a fazer", whatever the code.
    Script().Clear();
    w->xyCalls.clear();
    // The window's point command now refuses with code 6. With "1 2 3 4" only the pair (1, 2) is
    // tried, and the message is still 9.
    w->xyCode = 6;
    Clipboard::SetText("1 2 3 4");
    ASSERT_TRUE(w->Command(734));
    EXPECT_EQ(w->xyCalls.size(), 1u);
    EXPECT_EQ(CountMessages(9), 1);
}

// --- circles and arcs -------------------------------------------------------------------------------

TEST_F(CircleCommands, CircleByRadiusKeepsItsRandomNumberAcrossReplays) {
    Points();
    // Kind 2 reads the first text as the centre and the third as the radius; the others stay
    // empty.
    TArcTexts texts{"A", "", "r+pi", "", "", ""};
    ASSERT_EQ(w->MakeCircleOrArc(2, texts, false), 0);
    const TStep& s = *w->History().Last();
    ASSERT_EQ(s.type, 92);
    EXPECT_EQ(s.refs[0], P("A"));
    // The number is kept as an integer below 10000 in slot 1, which turns into the angle 2 pi n /
    // 10000. For example, n = 2500 is a quarter turn.
    const int16_t n = s.refs[1];
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 10000);
    EXPECT_EQ(s.FieldText(0), "R+PI") << "formulas are kept in capitals";
    const int16_t point = w->Figure().LastPoint();
    const TVec2 at = w->Figure().points[point];
    const Real angle = 2 * 3.14159265358979323846L * n / 10000;
    // The point is expected at distance 1 from A, which is at (0, 0). So this checks the angle
    // taken from the stored number, not the value of the radius formula.
    EXPECT_NEAR(static_cast<double>(at.x), std::cos(static_cast<double>(angle)), 1e-12);
    EXPECT_NEAR(static_cast<double>(at.y), std::sin(static_cast<double>(angle)), 1e-12);
    // Replays draw nothing new, whatever the generator holds.
    for (uint64_t seed : {1u, 99u}) {
        // A different seed before each replay would move the point if the executor drew a number
        // again, so an unchanged result shows that it reads slot 1.
        w->SetRandomSeed(seed);
        w->ReplayHistory(nullptr, 0);
        // The step is fetched again after the replay and not read through the older reference.
        EXPECT_EQ(w->History().Last()->refs[1], n);
        // Compared exactly and not within a tolerance: the same stored number goes through the
        // same arithmetic, so every bit must agree.
        EXPECT_EQ(w->Figure().points[point].x, at.x);
        EXPECT_EQ(w->Figure().points[point].y, at.y);
    }
    // Another draw of the generator gives another number.
    w->SetRandomSeed(12345);
    ASSERT_EQ(w->MakeCircleOrArc(2, texts, false), 0);
    w->SetRandomSeed(54321);
    ASSERT_EQ(w->MakeCircleOrArc(2, texts, false), 0);
    EXPECT_NE(w->History()[w->History().Count() - 1].refs[1], w->History()[w->History().Count() - 2].refs[1]);
}

// Goes through the kinds of circle and arc with good labels and then with the unknown label Z in
// each place a kind reads. A good case is checked slot by slot in the last step, and a bad one
// must return 2 and leave the tables alone.
TEST_F(CircleCommands, CircleAndArcStepsOfTheArcDialog) {
    Points();
    struct {
        int kind;
        // Which texts count depends on the kind: kind 1 reads the first two, kind 3 the first,
        // fourth and fifth, and kind 4 the first, fourth and sixth.
        TArcTexts texts;
        bool option;
        int16_t type;
        std::vector<int16_t> refs; // filled in below: labels
        const char* text;
        int code;
    } cases[] = {
        {1, {"A", "B", "", "", "", ""}, false, 91, {}, "", 0},
        {3, {"A", "", "", "B", "C", ""}, true, 93, {}, "", 0},
        {4, {"A", "", "", "B", "", "2*pi/3"}, false, 94, {}, "2*PI/3", 0},
        {1, {"Z", "B", "", "", "", ""}, false, 0, {}, "", 2},
        {1, {"A", "Z", "", "", "", ""}, false, 0, {}, "", 2},
        {3, {"A", "", "", "B", "Z", ""}, false, 0, {}, "", 2},
        {4, {"A", "", "", "Z", "", "1"}, false, 0, {}, "", 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        w->ClearRuns();
        const TTables before = Tables(*w);
        EXPECT_EQ(w->MakeCircleOrArc(c.kind, c.texts, c.option), c.code);
        if (c.code) {
            // A refused case has added no step, so the last step in the history still belongs to
            // an earlier case and must not be inspected.
            EXPECT_EQ(Tables(*w), before);
            continue;
        }
        const TStep& s = *w->History().Last();
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.refs[0], P("A"));
        EXPECT_EQ(s.refs[1], P("B"));
        if (c.type == 93) {
            EXPECT_EQ(s.refs[2], P("C"));
            // The option of the dialog ends up as the step's variant; the row for step 93 is the
            // one that sets it.
            EXPECT_EQ(s.variant, 1);
        }
        EXPECT_EQ(s.FieldText(0), c.text);
        EXPECT_EQ(s.GetStyle(3).width, w->StyleBoxPen().width);
        // The same pen seen raw: it starts at slot 3, so slot 4 is the width minus 1.
        EXPECT_EQ(s.refs[4], w->StyleBoxPen().width - 1);
    }
    // A failing arc gives back its point and circle.
    w->SetStubCode(94, 14);
    const TTables before = Tables(*w);
    EXPECT_EQ(w->MakeCircleOrArc(4, {"A", "", "", "B", "", "90"}, false), 14);
    EXPECT_EQ(Tables(*w), before);
}

// Drives the arc dialog as a user would. It stays open beside the window, so the test types into
// it and clicks after the command has returned.
TEST_F(CircleCommands, TheArcDialogRunsFromItsCommandAndTypesFormulasInCapitals) {
    TCircleStubWin empty;
    EXPECT_TRUE(empty.Command(763));
    EXPECT_EQ(empty.ArcDialog(), nullptr) << "not opened without points";
    Points();
    ASSERT_TRUE(w->Command(763));
    TArcDlg* dlg = w->ArcDialog();
    ASSERT_NE(dlg, nullptr);
    // Nothing but the radius is typed. The step made is 92, so the dialog starts with the choice
    // by centre and radius and already has a usable centre.
    dlg->UserTypeText(ArcRadiusId, "sq(2)+r");
    dlg->UserClick(CdlgDoId);
    ASSERT_EQ(w->History().Last()->type, 92);
    EXPECT_EQ(w->History().Last()->FieldText(0), "SQ(2)+R");
    // The command shows the same dialog again.
    ASSERT_TRUE(w->Command(763));
    // The same pointer means the existing dialog was shown again and no second one was created.
    EXPECT_EQ(w->ArcDialog(), dlg);
}

// Accepts the dialog with its start texts, which must be enough for a complete step, and then
// spoils one text at a time.
TEST_F(CircleCommands, ApolloniusTakesTheLastTwoPointsAndGivesItsCircleTheStyleBoxPen) {
    Points();
    Script().AnswerDialog("APOLLO").Press(IdOk);
    ASSERT_TRUE(w->Command(768));
    const TInteractionRecord& r = Script().Records().front();
    EXPECT_EQ(r.Control(211)->text, "C");
    EXPECT_EQ(r.Control(212)->text, "D");
    EXPECT_EQ(r.Control(213)->text, "2.0");
    const TStep& s = *w->History().Last();
    ASSERT_EQ(s.type, 129);
    EXPECT_EQ(s.refs[0], P("C"));
    EXPECT_EQ(s.refs[1], P("D"));
    EXPECT_EQ(s.FieldText(0), "2.0");
    // The engine's executor reads the pen right after the two points.
    const TCircleRec& circle = w->Figure().circles[w->Figure().LastCircle()];
    EXPECT_EQ(circle.pen.width, w->StyleBoxPen().width);
    EXPECT_EQ(circle.pen.colour, w->StyleBoxPen().colour);

    // One snapshot serves both refusals, since neither may change anything.
    const TTables before = Tables(*w);
    Script().Clear();
    Script().AnswerDialog("APOLLO").Type(211, "Z").Press(IdOk);
    ASSERT_TRUE(w->Command(768));
    // An unknown label is reported here as message 1, while the arc dialog's command returns 2 for
    // it.
    EXPECT_EQ(CountMessages(1), 1);
    Script().Clear();
    // The labels are the valid start texts again, so the negative ratio alone causes message 14.
    Script().AnswerDialog("APOLLO").Type(213, "-2").Press(IdOk);
    ASSERT_TRUE(w->Command(768));
    EXPECT_EQ(CountMessages(14), 1);
    EXPECT_EQ(Tables(*w), before);
}

// --- points on circles and at relative coordinates -----------------------------------------------

TEST_F(CircleCommands, DivideCircleDialogStartsWithTheLastCircleAndPlacesPoints) {
    Points();
    EXPECT_TRUE(w->Command(778));
    EXPECT_EQ(w->DivideDialog(), nullptr) << "no circle yet";
    // This circle is made first so that the dialog has two to choose from; starting with "AB" then
    // shows that it takes the last one and not the first.
    Circle("C", "D");
    const int16_t circle = Circle("A", "B");
    ASSERT_TRUE(w->Command(778));
    TDoUndoDlg* dlg = w->DivideDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->CommandType(), 8);
    EXPECT_EQ(dlg->UndoStepType(), 102);
    EXPECT_EQ(dlg->Texts()[0], "AB");
    EXPECT_EQ(dlg->Texts()[1], "60.0");
    dlg->UserClick(DoUndoDoId);
    const TStep& s = *w->History().Last();
    ASSERT_EQ(s.type, 102);
    EXPECT_EQ(s.refs[0], P("A"));
    EXPECT_EQ(s.refs[1], P("B"));
    EXPECT_EQ(s.refs[2], circle);
    EXPECT_EQ(s.FieldText(0), "60.0");
    const TVec2 at = w->Figure().points[w->Figure().LastPoint()];
    // B is at (4, 0) and the circle is about A at (0, 0), so a turn of 60 degrees leads to (4 cos
    // 60, 4 sin 60) = (2, 3.46).
    EXPECT_NEAR(static_cast<double>(at.x), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(at.y), 4 * std::sqrt(3.0) / 2, 1e-12);

    struct {
        const char* labels;
        // Two different refusals: no circle about A passes through C, which gives 135, and naming
        // the same point twice gives 122.
        int16_t code;
    } refusals[] = {{"AC", 135}, {"AA", 122}};
    for (const auto& r : refusals) {
        const TTables before = Tables(*w);
        EXPECT_EQ(w->CircleCommands().DoDivideCircle(r.labels, "30"), r.code) << r.labels;
        EXPECT_EQ(Tables(*w), before);
    }
}

// For k coordinates the dialog needs k + 1 points and offers the fraction 1/(k + 1) for each. With
// k = 2 that is BCD and 1/3, which describes the centroid of the triangle.
TEST_F(CircleCommands, RelativeCoordinateDialogsStartWithTheLastPointsAndTheMeanFraction) {
    Points();
    struct {
        int command, k;
        const char* labels;
        const char* fraction;
        int16_t undo;
    } cases[] = {{794, 1, "CD", "1/2", 101}, {795, 2, "BCD", "1/3", 106}, {796, 3, "ABCD", "1/4", 401}};
    for (const auto& c : cases) {
        ASSERT_TRUE(w->Command(c.command));
        TDoUndoDlg* dlg = w->RelativeDialog(c.k);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->ResourceName(), "RELCOO" + std::to_string(c.k));
        // The three dialogs have the command types 5, 6 and 7, one above the other, so the type
        // follows from k.
        EXPECT_EQ(dlg->CommandType(), c.k + 4);
        EXPECT_EQ(dlg->UndoStepType(), c.undo);
        EXPECT_EQ(dlg->Texts()[0], c.labels);
        for (int i = 1; i <= c.k; ++i)
            EXPECT_EQ(dlg->Texts()[static_cast<size_t>(i)], c.fraction);
        // The number of edits depends on k too: one for the labels and k for the fractions, with
        // none after them.
        EXPECT_FALSE(dlg->HasEdit(c.k + 1));
    }
    // A point on a segment: the midpoint of a joined pair.
    const int16_t ab = Segment("A", "B");
    EXPECT_EQ(w->CircleCommands().DoRelativeCoords(1, "AB", "1/2", "", ""), 0);
    const TStep& s = *w->History().Last();
    EXPECT_EQ(s.type, 101);
    EXPECT_EQ(s.refs[2], ab);
    // Half of the way from A at x = 0 to B at x = 4.
    EXPECT_EQ(w->Figure().points[w->Figure().LastPoint()].x, 2);
    // In a triangle: the plane executor's step.
    EXPECT_EQ(w->CircleCommands().DoRelativeCoords(2, "ABC", "1/3", "1/3", ""), 0);
    const TStubRun& call = w->Runs().back();
    EXPECT_EQ(call.step.type, 106);
    // Slot 0 holds the number of coordinates, so the three points sit in slots 1 to 3 and not 0 to
    // 2.
    EXPECT_EQ(call.step.refs[0], 2);
    EXPECT_EQ(call.step.refs[1], P("A"));
    EXPECT_EQ(call.step.refs[3], P("C"));
    EXPECT_EQ(call.step.FieldText(1), "1/3");
    // Refusals leave everything as it was.
    const TTables before = Tables(*w);
    EXPECT_EQ(w->CircleCommands().DoRelativeCoords(1, "AC", "1/2", "", ""), 135);
    EXPECT_EQ(w->CircleCommands().DoRelativeCoords(1, "AA", "1/2", "", ""), 122);
    // Two coordinates need three labels, and "AB" has two.
    EXPECT_EQ(w->CircleCommands().DoRelativeCoords(2, "AB", "1", "1", ""), 2);
    EXPECT_EQ(Tables(*w), before);
}

// --- tangents and intersections ---------------------------------------------------------------------

TEST_F(CircleCommands, TangentsFromAPointOfTheCircleAreStep136ElseStep135) {
    Points();
    const int16_t circle = Circle("A", "B");
    EXPECT_EQ(w->TangentsFromPoint(circle, "B"), 0);
    EXPECT_EQ(w->TangentsFromPoint(circle, "D"), 0);
    // The runs are in the order of the calls, and the circle's own step is not among them, so
    // entry 0 belongs to B and entry 1 to D.
    ASSERT_EQ(w->Runs().size(), 2u);
    const TStubRun& at = w->Runs()[0];
    EXPECT_EQ(at.step.type, 136);
    EXPECT_EQ(at.step.refs[0], P("A"));
    EXPECT_EQ(at.step.refs[1], P("B"));
    EXPECT_EQ(at.step.refs[2], circle);
    ExpectStyleAt(at, 3, w->StyleBoxPen());
    const TStubRun& from = w->Runs()[1];
    EXPECT_EQ(from.step.type, 135);
    EXPECT_EQ(from.step.refs[0], P("A"));
    EXPECT_EQ(from.step.refs[1], P("B"));
    EXPECT_EQ(from.step.refs[2], P("D"));
    EXPECT_EQ(from.step.refs[3], circle);
    ExpectStyleAt(from, 4, w->StyleBoxPen());

    // Refusals, and a failing executor that leaves the tables as they were.
    EXPECT_EQ(w->TangentsFromPoint(-1, "D"), 15);
    EXPECT_EQ(w->TangentsFromPoint(circle, "Z"), 2);
    EXPECT_EQ(w->TangentsFromPoint(circle + 5, "D"), 2);
    w->SetStubCode(135, 6);
    const TTables before = Tables(*w);
    EXPECT_EQ(w->TangentsFromPoint(circle, "C"), 6);
    EXPECT_EQ(Tables(*w), before);
}

TEST_F(CircleCommands, CommonTangentsAndLineAndCircleIntersections) {
    Points();
    // Joined as B, A on purpose of the order check below: the line is typed as "ab", yet the step
    // must hold B before A, as the segment lists them.
    const int16_t ab = Segment("B", "A"); // listed B, A
    const int16_t c1 = Circle("A", "C"), c2 = Circle("D", "B");
    EXPECT_EQ(w->CommonTangents(c1, c2, true), 0);
    // Copied, not bound by reference, because more runs are recorded later and the variable is
    // assigned again.
    TStubRun call = w->Runs().back();
    EXPECT_EQ(call.step.type, 137);
    // Each circle contributes three slots, its centre, its point and its index, so the pen follows
    // at slot 6.
    const int16_t tangentRefs[] = {P("A"), P("C"), c1, P("D"), P("B"), c2};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(call.step.refs[k], tangentRefs[k]) << k;
    EXPECT_EQ(call.step.variant, 1);
    ExpectStyleAt(call, 6, w->StyleBoxPen());

    // The line's two points in its own order; the one point it shares with the circle.
    RunStep(*w, TStep(102, {P("D"), P("B"), c2})); // nothing shared with the line yet
    EXPECT_EQ(w->IntersectLineCircle("ab", c2), 0);
    call = w->Runs().back();
    EXPECT_EQ(call.step.type, 104);
    // The last slot names the point already common to both. B is an end of the line and also the
    // point that circle c2 was drawn through. Giving it to the executor lets the step know which
    // intersection exists already.
    const int16_t lineRefs[] = {P("B"), P("A"), P("D"), P("B"), ab, c2, P("B")};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(call.step.refs[k], lineRefs[k]) << k;
    EXPECT_EQ(w->IntersectLineCircle("A", c2), 1);
    EXPECT_EQ(w->IntersectLineCircle("CD", c2), 1) << "not joined";
    EXPECT_EQ(w->IntersectCircles(c1, c2), 0);
    call = w->Runs().back();
    const int16_t circleRefs[] = {P("A"), P("C"), P("D"), P("B"), c1, c2};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(call.step.refs[k], circleRefs[k]) << k;
    // Two shared listed points: already there.
    TCircleRec& second = w->Figure().circles[c2];
    // A is added to the circle's list by hand, without regard to where it lies, because the
    // command compares lists of points. With A and B both shared, the answer is the code 102,
    // which has nothing to do with step type 102 used above.
    second.AddPoint(P("A"));
    EXPECT_EQ(w->IntersectLineCircle("AB", c2), 102);
}

// The hypercycle is written straight into the tables, since the plane stub window has no command
// here that draws one. Changing its list of points then moves it from one point shared with line
// AB to two.
TEST_F(CircleCommands, HyperbolicCurveIntersectionsRefuseObjectsSharingTwoPoints) {
    Points();
    Segment("A", "B");
    TFigureModel& f = w->Figure();
    // Makes room for one hypercycle, so that entry 0 may be filled in below.
    f.ReserveObjects(0, 0, 0, 1, 0);
    TSegmentRec& h = f.hypercycles[0];
    h.count = 2;
    h.points[0] = P("C");
    h.points[1] = P("A");
    h.shown = 1;
    EXPECT_EQ(w->IntersectLineHypercycle(0, 0), 0);
    const TStubRun call = w->Runs().back();
    EXPECT_EQ(call.step.type, 171);
    EXPECT_EQ(call.step.refs[0], 0);
    EXPECT_EQ(call.step.refs[1], 0);
    EXPECT_EQ(call.step.refs[2], P("A")) << "the one shared point";
    // The curve now lists B and A, both ends of the line, so there is nothing left to construct
    // and no new step is made.
    h.points[0] = P("B");
    EXPECT_EQ(w->IntersectLineHypercycle(0, 0), 102);
    EXPECT_EQ(w->IntersectLineHorocycle(0, 0), 2) << "no horocycle";
}

// --- the four ways to finish a step ------------------------------------------------------------------

TEST_F(CircleCommands, AFailingStepOfEachFinishWayLeavesTheTablesAsBefore) {
    Points();
    Segment("A", "B");
    const int16_t c1 = Circle("A", "C"), c2 = Circle("D", "B");
    struct {
        const char* way;
        int16_t type;
        std::function<int16_t()> command;
    } cases[] = {
        {"roll back", 137, [&] { return w->CommonTangents(c1, c2, false); }},
        {"roll back", 133,
         [&] {
             kvtest::AnswerPrompt("ABC");
             w->Command(1134);
             // Command reports only whether it handled the number, so this row hands back the
             // expected code itself. What it really checks is the tables and the single run.
             return int16_t{6};
         }},
        {"fit", 93,
         [&] {
             return w->MakeCircleOrArc(3, {"A", "", "", "B", "C", ""}, false);
         }},
        {"redraw", 105, [&] { return w->IntersectCircles(c1, c2); }},
        {"redraw", 104, [&] { return w->IntersectLineCircle("AB", c2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + std::to_string(c.type));
        Script().Clear();
        // Set for the type of the current row and cleared at the end of the pass, so that a later
        // row does not meet a failure meant for another.
        w->SetStubCode(c.type, 6);
        const TTables before = Tables(*w);
        EXPECT_EQ(c.command(), 6);
        EXPECT_EQ(Tables(*w), before);
        EXPECT_EQ(w->RunsOfType(c.type).size(), 1u);
        w->ClearRuns();
        w->ClearStubCodes();
    }
    // Always-commit: a deletion stays in the history.
    const int steps = w->History().Count();
    // Deleting hides the circle but keeps its entry, so the indices of the other circles stay
    // valid. The step lists centre, point and circle, and -1 closes the list.
    EXPECT_EQ(w->DeleteCircle(c1), 0);
    EXPECT_EQ(w->History().Count(), steps + 1);
    const TStep& deletion = *w->History().Last();
    EXPECT_EQ(deletion.type, 143);
    const int16_t deleted[] = {P("A"), P("C"), c1, -1};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(deletion.refs[k], deleted[k]) << k;
    EXPECT_FALSE(w->Figure().circles[c1].shown);
}

// --- tangent circles, Soddy circles and the ring ---------------------------------------------------

TEST_F(CircleCommands, TangentCirclesAskForThreeCentres) {
    Points();
    kvtest::AnswerPrompt("bcd");
    ASSERT_TRUE(w->Command(1134));
    const TInteractionRecord& r = Script().Records().front();
    EXPECT_EQ(r.caption, "circunferências tangentes");
    EXPECT_EQ(r.Control(231)->text, "três centros");
    const TStubRun call = w->Runs().back();
    EXPECT_EQ(call.step.type, 133);
    EXPECT_EQ(call.step.refs[0], P("B"));
    EXPECT_EQ(call.step.refs[2], P("D"));
    EXPECT_EQ(call.step.refs[3], 0);
    ExpectStyleAt(call, 4, w->StyleBoxPen());
    Script().Clear();
    kvtest::AnswerPrompt("AB");
    ASSERT_TRUE(w->Command(1134));
    EXPECT_EQ(CountMessages(1), 1);
}

// Follows the dialog through three clicks on the same button: with two circles chosen, with three
// and a failing executor, and with three and a working one. The choice survives the failure, so
// the last click needs no new selection.
TEST_F(CircleCommands, SoddyDialogWithTwoCirclesDoesNothingAndWithThreeBuildsTheStep) {
    Points();
    // A braced list is evaluated from left to right, so the list rows 0, 1 and 2 match the entries
    // of this array.
    const int16_t c[] = {Circle("A", "B"), Circle("C", "D"), Circle("B", "A")};
    // Set before the dialog is opened and to a chosen height, so that the font found on the list
    // can be traced to the window.
    w->Fonts().logFonts[PointLabelFontSlot].height = -23;
    ASSERT_TRUE(w->Command(1135));
    TSoddyDlg* dlg = w->SoddyDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->ItemCount(CdlgFirstListId), 3);
    // The circles are listed in the window's label font.
    ASSERT_NE(dlg->ItemFont(CdlgFirstListId), nullptr);
    EXPECT_TRUE(*dlg->ItemFont(CdlgFirstListId) == w->Fonts().logFonts[PointLabelFontSlot]);
    dlg->UserSelect(CdlgFirstListId, 0);
    // The list takes several selections: rows 0 and 2 are now both chosen, and row 1 joins them
    // further down.
    dlg->UserSelect(CdlgFirstListId, 2);
    const TTables before = Tables(*w);
    dlg->UserClick(CdlgDoId);
    EXPECT_TRUE(w->Runs().empty());
    EXPECT_EQ(Tables(*w), before);
    EXPECT_EQ(CountMessageBoxes(), 0);

    dlg->UserSelect(CdlgFirstListId, 1);
    w->SetStubCode(127, 6);
    dlg->UserClick(CdlgDoId);
    EXPECT_EQ(CountMessages(6), 1);
    EXPECT_EQ(Tables(*w), before);
    w->ClearStubCodes();
    dlg->UserClick(CdlgDoId);
    const TStubRun call = w->Runs().back();
    EXPECT_EQ(call.step.type, 127);
    // The executor is told that this is the first execution and not a replay.
    EXPECT_TRUE(call.firstExecution);
    EXPECT_EQ(call.step.variant, 1);
    const int16_t centres[] = {P("A"), P("C"), P("B")};
    for (int k = 0; k < 3; ++k) {
        // The centres fill slots 0 to 2 and the circles slots 7 to 9, with the pen between them at
        // slots 4 to 6.
        EXPECT_EQ(call.step.refs[k], centres[k]);
        EXPECT_EQ(call.step.refs[7 + k], c[k]);
    }
    ExpectStyleAt(call, 4, w->StyleBoxPen());
    EXPECT_EQ(w->History().Last()->type, 127);
    // The new circle is listed at once.
    EXPECT_EQ(dlg->ItemCount(CdlgFirstListId), 4);
}

// Tries every number of circles from 1 to 50 in each mode the window kind offers. Choices outside
// the limits must be refused by the dialog with the right message; the others go to the engine,
// which makes a ring or refuses it, and either way the tables end as they began.
TEST(CircleCommandRing, DialogLimitsPerWindowKind) {
    TCircleStubWin plane, hyperbolic(true);
    TSphericalWin sphere;
    struct {
        TFigr11Win* w;
        bool curved, spherical;
    } windows[] = {{&plane, false, false}, {&hyperbolic, true, false}, {&sphere, true, true}};
    int made = 0;
    for (auto& k : windows) {
        // Step 0 is never undone: it is something else than a ring.
        k.w->History().BeginStep(144);
        ASSERT_EQ(k.w->CommitStep(), 0);
        ASSERT_TRUE(k.w->Command(667));
        TRingDlg* dlg = k.w->RingDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->IsItemVisible(RingCongruentId), k.curved);
        // Mode 0 is the open chain, 1 the closed ring and 2 the congruent one. The plane window
        // does not show the last choice, so its loop stops at 1.
        for (int mode = 0; mode <= (k.curved ? 2 : 1); ++mode)
            for (int n = 1; n <= 50; ++n) {
                SCOPED_TRACE(std::to_string(n) + " mode " + std::to_string(mode));
                // Set the choice as the user would.
                if ((mode == 1) != dlg->IsChecked(RingClosedId) && mode != 2) dlg->UserClick(RingClosedId);
                // For mode 2 the line above leaves the closed box alone, so the congruent box is
                // what decides. The boxes keep their state between passes, hence each click is
                // made only when the state differs from the one wanted.
                if ((mode == 2) != dlg->IsChecked(RingCongruentId) && k.curved)
                    dlg->UserClick(RingCongruentId);
                if (mode == 0 && dlg->IsChecked(RingClosedId)) dlg->UserClick(RingClosedId);
                // Guards the clicks above: with a wrong mode the limits below would be compared
                // with the wrong choice.
                ASSERT_EQ(dlg->Mode(), mode);
                // The list begins with 1, so the row is the number minus 1.
                dlg->SetSelIndex(RingCountId, n - 1);
                int16_t expected = 0;
                if (mode == 1 && n < 3) expected = 146;
                // In the plane exactly six equal circles fit around an equal one. In the
                // hyperbolic plane it takes at least seven, and on the sphere at most five fit,
                // hence the two different limits for mode 2.
                if (mode == 2 && !k.spherical && n < 7) expected = 146;
                if (mode == 2 && k.spherical && n > 5) expected = 147;
                Script().Clear();
                const TTables before = Tables(*k.w);
                dlg->UserClick(CdlgDoId);
                if (expected) {
                    EXPECT_EQ(CountMessages(expected), 1);
                    EXPECT_EQ(Tables(*k.w), before);
                    continue;
                }
                if (k.w->History().Count() == before.steps + 1) {
                    const TStep& s = *k.w->History().Last();
                    EXPECT_EQ(s.type, 169);
                    // For n = 7 the step holds 7, the mode, 21 for an open chain or 22 in the
                    // other modes, and 8.
                    const int16_t refs[] = {static_cast<int16_t>(n), static_cast<int16_t>(mode),
                                            static_cast<int16_t>(3 * n + (mode > 0)),
                                            static_cast<int16_t>(n + 1)};
                    for (int r = 0; r < 4; ++r)
                        EXPECT_EQ(s.refs[r], refs[r]);
                    EXPECT_EQ(CountMessageBoxes(), 0);
                    ++made;
                    // Taking the ring back keeps the figure small. Without it, hundreds of rings
                    // would fill the tables and later choices would be refused for lack of room.
                    k.w->UndoRedo(169);
                } else {
                    // The chain's executor refused: shown, and nothing stays.
                    EXPECT_EQ(CountMessageBoxes(), 1);
                    EXPECT_EQ(Tables(*k.w), before);
                }
            }
    }
    // The limits let 343 choices through: 98 in the plane window, 142 in the hyperbolic and 103 in
    // the spherical one. More than 100 rings therefore cannot come from the plane window alone.
    EXPECT_GT(made, 100) << "most choices that pass the dialog make a ring";
    // No room for the points of 50 circles.
    plane.Figure().ReserveObjects(7800, 0, 0, 0, 0);
    TRingDlg* dlg = plane.RingDialog();
    if (dlg->IsChecked(RingClosedId)) dlg->UserClick(RingClosedId);
    dlg->SetSelIndex(RingCountId, 49);
    Script().Clear();
    dlg->UserClick(CdlgDoId);
    EXPECT_EQ(CountMessages(4), 1);
}

// --- pens ---------------------------------------------------------------------------------------------

TEST_F(CircleCommands, LineAttributesOnABAApplyTwiceToTheSameLineAndBoundTheWidth) {
    Points();
    EXPECT_TRUE(w->Command(784));
    EXPECT_EQ(CountMessages(9), 1) << "no line yet";
    const int16_t ab = Segment("A", "B");
    Script().Clear();
    // A broken style wider than a pixel becomes solid.
    Script().AnswerDialog("LINEATT").Type(212, "aba").Type(211, "3").Click(701).Press(91).Press(2);
    ASSERT_TRUE(w->Command(784));
    const TStep& s = *w->History().Last();
    ASSERT_EQ(s.type, 160);
    // Variant 1 marks a step for lines; the circles' dialog stores 0.
    EXPECT_EQ(s.variant, 1);
    EXPECT_EQ(s.refs[0], 2);
    EXPECT_EQ(s.refs[2], 0) << "style";
    // This step keeps the width as typed, 3, unlike the construction steps, which store each pen
    // field minus 1.
    EXPECT_EQ(s.refs[3], 3) << "width";
    EXPECT_EQ(s.refs[4], ab);
    EXPECT_EQ(s.refs[5], ab);
    EXPECT_EQ(s.GetText(), "ABA");
    EXPECT_EQ(w->Figure().segments[ab].pen.width, 3);

    // Pen widths above 128 are refused before any step.
    const TTables before = Tables(*w);
    // 129 is the first width over the limit. 65537 would turn into 1 if it were cut to 16 bits
    // before the check. A negative width gets message 14 and not 17.
    for (const char* width : {"129", "65537", "-1"}) {
        Script().Clear();
        Script().AnswerDialog("LINEATT").Type(212, "AB").Type(211, width).Press(91).Press(2);
        ASSERT_TRUE(w->Command(784));
        EXPECT_EQ(CountMessages(width[0] == '-' ? 14 : 17), 1) << width;
        EXPECT_EQ(Tables(*w), before);
    }
}

TEST_F(CircleCommands, CircleAttributesThroughTheWindowUseSlotSevenAndNameTheCircles) {
    EXPECT_TRUE(w->Command(786));
    EXPECT_EQ(CountMessages(9), 1) << "no circle yet";
    Points();
    const int16_t c1 = Circle("A", "B");
    Circle("C", "D");
    const int16_t c3 = Circle("D", "A");
    // The colour of the circles' pen is read from slot 7 of the window's colours; an index of 11
    // makes it easy to recognise in the step and in the circle.
    w->Colors().indices[7] = 11;
    Script().Clear();
    Script().AnswerDialog("CIRCATT").Select(293, 0).Select(293, 2).Type(211, "2").Press(91).Press(2);
    ASSERT_TRUE(w->Command(786));
    const TStep& s = *w->History().Last();
    ASSERT_EQ(s.type, 160);
    EXPECT_EQ(s.variant, 0);
    EXPECT_EQ(s.refs[0], 2);
    EXPECT_EQ(s.refs[1], 11);
    EXPECT_EQ(s.refs[4], c1);
    EXPECT_EQ(s.refs[5], c3);
    // The text joins the names of the chosen circles, each being its centre and its point: AB and
    // DA. The circle CD in row 1 was not selected and is missing.
    EXPECT_EQ(s.GetText(), "ABDA");
    EXPECT_EQ(w->Figure().circles[c3].pen.colour, 11);
}

// A pen step has two limits: 36 objects and 120 characters of text. The first half of the test
// runs into the text limit, the second into the object limit.
TEST_F(CircleCommands, PenAttributesSplitLongListsOverStepsBetweenLabels) {
    // 40 circles about A named "AB_10" .. "AB_49": five characters each.
    ASSERT_EQ(w->AddPointStep(0, 0, Code("A")), 0);
    std::vector<int16_t> circles;
    std::string names;
    for (int i = 10; i < 50; ++i) {
        const std::string label = "B_" + std::to_string(i);
        ASSERT_EQ(w->AddPointStep(i, 0, Code(label.c_str())), 0);
        circles.push_back(Circle("A", label.c_str()));
        names += "A" + label;
    }
    const int steps = w->History().Count();
    // The numbers start with the width and the style. Width 2 is more than a pixel, so the broken
    // style 3 is stored as 0.
    ASSERT_EQ(w->ApplyPenAttributes(TPenTarget::Circles, names, circles, 2, 3, 5), 0);
    // 120 characters hold 24 names; the rest go into a second step.
    ASSERT_EQ(w->History().Count(), steps + 2);
    std::vector<int16_t> applied;
    std::string texts;
    for (int k = steps; k < steps + 2; ++k) {
        const TStep& s = w->History()[k];
        EXPECT_EQ(s.type, 160);
        EXPECT_LE(s.refs[0], 36);
        EXPECT_EQ(s.refs[2], 0) << "a wide broken line is solid";
        EXPECT_EQ(s.refs[3], 2);
        // Slots from 4 on hold the objects, and slot 0 says how many. Joining both steps must give
        // the full list in its old order, with nothing lost or repeated.
        for (int i = 0; i < s.refs[0]; ++i)
            applied.push_back(s.refs[4 + i]);
        EXPECT_LE(s.GetText().size(), 120u);
        EXPECT_EQ(s.GetText().size(), 5u * static_cast<size_t>(s.refs[0])) << "exactly its own circles";
        texts += s.GetText();
    }
    EXPECT_EQ(applied, circles);
    EXPECT_EQ(texts, names);
    for (int16_t c : circles)
        EXPECT_EQ(w->Figure().circles[c].pen.width, 2);

    // 40 lines under one typed text: 36 and 4, each text cut before a label.
    const int16_t line = Segment("A", "B_10");
    std::vector<int16_t> lines(40, line);
    // The text has 118 + 4 = 122 characters. A cut at 120 would end in "B1" and name another
    // point, so the cut moves back to before the B and leaves 118.
    std::string typed(118, 'A');
    typed += "B12C";
    ASSERT_EQ(w->ApplyPenAttributes(TPenTarget::Lines, typed, lines, 1, 2, 4), 0);
    const TStep& first = w->History()[w->History().Count() - 2];
    const TStep& second = w->History()[w->History().Count() - 1];
    EXPECT_EQ(first.refs[0], 36);
    EXPECT_EQ(second.refs[0], 4);
    EXPECT_EQ(first.refs[2], 2) << "a thin line keeps its style";
    EXPECT_EQ(first.GetText(), std::string(118, 'A')) << "B12 is not split";
    EXPECT_EQ(second.GetText(), first.GetText());
}

// --- regular polygons -------------------------------------------------------------------------------

TEST_F(CircleCommands, AttachRegularPolygonDialogAndSteps) {
    // The command needs a line to start from and is handled without opening a dialog when there is
    // none.
    Points();
    EXPECT_TRUE(w->Command(808));
    EXPECT_EQ(w->AttachDialog(), nullptr) << "no line";
    const int16_t ab = Segment("A", "B");
    ASSERT_TRUE(w->Command(808));
    TDoUndoDlg* dlg = w->AttachDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->CommandType(), 14);
    EXPECT_EQ(dlg->UndoStepType(), 149);
    EXPECT_EQ(dlg->Texts()[0], "4");
    EXPECT_EQ(dlg->Texts()[1], "AB");

    // The labels are taken as a path: "ABC" gives the pairs AB and BC, and each gets its own
    // pentagon and its own step.
    EXPECT_EQ(w->CircleCommands().DoAttachRegularPolygon("5", "ABC"), 0);
    ASSERT_EQ(w->RunsOfType(149).size(), 2u);
    // Slot 3 tells the two apart: AB is joined, so its segment is stored, while BC has no segment
    // and stores -1.
    const TStubRun joined = w->RunsOfType(149)[0], free = w->RunsOfType(149)[1];
    EXPECT_EQ(joined.step.refs[0], 5);
    EXPECT_EQ(joined.step.refs[3], ab);
    EXPECT_EQ(free.step.refs[1], P("B"));
    EXPECT_EQ(free.step.refs[2], P("C"));
    EXPECT_EQ(free.step.refs[3], -1);
    EXPECT_EQ(joined.step.refs[39], -1);
    ExpectStyleAt(joined, 4, w->StyleBoxPen());
    // With labels not saved, slot 39 changes from -1 to 1.
    w->History().saveLabels = false;
    EXPECT_EQ(w->CircleCommands().DoAttachRegularPolygon("3", "CD"), 0);
    EXPECT_EQ(w->Runs().back().step.refs[39], 1);

    // A failing polygon gives back its points and lines; fewer than three sides are refused.
    w->SetStubCode(149, 6);
    const TTables before = Tables(*w);
    // "AB" is a valid pair and 6 a valid number of sides, so the code 6 returned here is the
    // stub's.
    EXPECT_EQ(w->CircleCommands().DoAttachRegularPolygon("6", "AB"), 6);
    EXPECT_EQ(Tables(*w), before);
    // Two sides and a text that is not a number share code 17, while too few labels give 1.
    EXPECT_EQ(w->CircleCommands().DoAttachRegularPolygon("2", "AB"), 17);
    EXPECT_EQ(w->CircleCommands().DoAttachRegularPolygon("x", "AB"), 17);
    EXPECT_EQ(w->CircleCommands().DoAttachRegularPolygon("4", "A"), 1);
    EXPECT_EQ(Tables(*w), before);
}

// --- the circle dialogs opened by their commands ---------------------------------------------------

TEST_F(CircleCommands, CircleDialogsOpenOnceAndRunTheWindowsCommands) {
    // Runs each command twice and compares the pointers, so a second dialog of the same kind would
    // be noticed. The dialogs left open are then used to check that their buttons reach the
    // window.
    Points();
    const int16_t c1 = Circle("A", "B");
    Circle("C", "D");
    struct {
        int command;
        std::function<TDialog*()> dialog;
    } cases[] = {
        {797, [&] { return static_cast<TDialog*>(w->CommonTangentDialog()); }},
        {803, [&] { return static_cast<TDialog*>(w->TangentDialog()); }},
        {781, [&] { return static_cast<TDialog*>(w->LineCircleDialog()); }},
        {782, [&] { return static_cast<TDialog*>(w->CircleCircleDialog()); }},
        {758, [&] { return static_cast<TDialog*>(w->DeleteCircleDialog()); }},
        {1135, [&] { return static_cast<TDialog*>(w->SoddyDialog()); }},
        {667, [&] { return static_cast<TDialog*>(w->RingDialog()); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(w->Command(c.command));
        TDialog* first = c.dialog();
        ASSERT_NE(first, nullptr) << c.command;
        ASSERT_TRUE(w->Command(c.command));
        EXPECT_EQ(c.dialog(), first) << c.command;
    }
    // Deleting from the dialog: the circle goes, the lists follow.
    TDelCircDlg* del = w->DeleteCircleDialog();
    // The circle's index serves as the list row because it is the first circle of a fresh window
    // and nothing was deleted before it.
    del->SetSelIndex(CdlgFirstListId, c1);
    del->UserClick(52);
    const TStep& deletion = *w->History().Last();
    EXPECT_EQ(deletion.type, 143);
    const int16_t deleted[] = {P("A"), P("B"), c1, -1};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(deletion.refs[k], deleted[k]) << k;
    EXPECT_FALSE(w->Figure().circles[c1].shown);
    // Tangents from the dialog push the type made, whichever it was.
    TTanDlg* tan = w->TangentDialog();
    // Row 1 is the circle about C through D, so the typed point D lies on it and the type recorded
    // is 136 and not 135.
    tan->SetSelIndex(CdlgFirstListId, 1);
    tan->UserTypeText(CdlgFirstEditId, "d");
    tan->UserClick(CdlgDoId);
    ASSERT_EQ(tan->Made().size(), 1u);
    EXPECT_EQ(tan->Made().back(), 136);
}

// --- measurements through the window ---------------------------------------------------------------

TEST_F(CircleCommands, MeasurementDialogOnTheWindowStoresCapitalsAndTogglesFormulasBack) {
    Points();
    // Cleared first, because adding the points may have set it; the last check then speaks for the
    // measurement alone.
    w->SetModified(false);
    TMeasDlg dlg(w.get(), w->ConstructionDlgHost());
    Script()
        .AnswerDialog("MEAS")
        .Type(MeasFormulaId, "ab+1")
        .Press(MeasEnterId)
        .Press(MeasFormulaOnlyId)
        .Press(MeasFormulaOnlyId)
        .Press(IdCancel);
    dlg.Execute();
    // The dialog is closed with Cancel, yet the measure stays: it was stored when Enter was
    // pressed.
    ASSERT_EQ(w->Measures().size(), 1u);
    EXPECT_EQ(std::string(w->Measures()[0].Text()), "AB+1");
    EXPECT_LT(w->Measures()[0].displayForm, MeasValueOnly) << "pressed twice: the formula shows again";
    EXPECT_TRUE(w->IsModified());
}

} // namespace

namespace {

// --- the remaining operations and the resources -------------------------------------------------------

TEST(CircleCommandResources, DialogsAndStringsOfTheCommands) {
    struct {
        const char* name;
        const char* caption;
        std::vector<int> ids;
    } cases[] = {
        {"CDIVIS", "dividir círculos", {211, 212, 231, 232, 91, 98, 2}},
        {"RELCOO1", "novo ponto", {211, 212, 91, 98, 2}},
        {"RELCOO2", "novo ponto", {211, 212, 213, 91, 98, 2}},
        {"RELCOO3", "novo ponto", {211, 212, 213, 214, 91, 98, 2}},
        {"GLUEREG", "anexar polígono regular", {211, 212, 91, 98, 2}},
        {"APOLLO", "circunferência de Apolônio", {211, 212, 213, 1, 2}},
    };
    for (const auto& c : cases) {
        const TDialogTemplate* t = FindDialogTemplate(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->caption, c.caption);
        // Built without a parent and never executed; it exists just to be asked for its controls.
        TDialog probe(nullptr, c.name);
        for (int id : c.ids)
            EXPECT_TRUE(probe.HasControl(id)) << c.name << " " << id;
    }
    bool ratio = false;
    for (const TControlTemplate& ctl : FindDialogTemplate("APOLLO")->controls)
        ratio |= ctl.text == "PA:PB =";
    EXPECT_TRUE(ratio);
    // These are the texts the commands show as captions and list titles, so a changed resource
    // fails here by number as well as in the tests above.
    const std::pair<int, const char*> strings[] = {
        {212, "circuncentro"},      {213, "incentro"},          {778, "ortocentro"},
        {277, "circ circunscrita"}, {278, "circ inscrita"},     {295, "circ ex-inscrita"},
        {253, "triângulo polar"},   {276, "listar triângulos"}, {697, "circunferências tangentes"},
        {699, "três centros"},
    };
    for (const auto& [id, text] : strings)
        EXPECT_EQ(LoadString(id), text) << id;
}

TEST(CircleCommandDisk, ConnectionInThePoincareDiskNeedsTwoDistinctDefinedPoints) {
    // A hyperbolic window. Both points lie inside the unit disk, with squared distances from the
    // centre of 0.02 and 0.13.
    TCircleStubWin w(true);
    ASSERT_EQ(w.AddPointStep(0.1L, 0.1L, Code("A")), 0);
    ASSERT_EQ(w.AddPointStep(-0.2L, 0.3L, Code("B")), 0);
    EXPECT_EQ(w.ConnectInPoincareDisk(4, "a b"), 0);
    const TStubRun call = w.Runs().back();
    EXPECT_EQ(call.step.type, 118);
    // The first argument of the command is passed on to slot 0, and the two points follow.
    EXPECT_EQ(call.step.refs[0], 4);
    EXPECT_EQ(call.step.refs[1], 0);
    EXPECT_EQ(call.step.refs[2], 1);
    const TTables before = Tables(w);
    EXPECT_EQ(w.ConnectInPoincareDisk(4, "A"), 1);
    EXPECT_EQ(w.ConnectInPoincareDisk(4, "AA"), 122);
    w.SetStubCode(118, 6);
    EXPECT_EQ(w.ConnectInPoincareDisk(4, "AB"), 6);
    EXPECT_EQ(Tables(w), before);
}

// A window of the solid kind: relative coordinates build the solid's own step.
class TSolidWin : public TMacWin {
public:
    TSolidWin() : TMacWin(nullptr, "sólido de teste", TFigureCapacities::Solid()) {}
};

// Pasted points in three dimensions: the window's typed-coordinates command, recorded.
class TPastingSolidWin : public TSolidWin {
public:
    // The kind is installed once the base window is built. It replaces the window's table of
    // commands by the one with the recording row.
    TPastingSolidWin() { SetKind(PastingKind()); }
    int16_t PointByXYZ(const std::string& x, const std::string& y, const std::string& z,
                       const std::string& fourth, int mode) {
        // Joins the arguments into one text, so that a single comparison covers the three
        // coordinates, the fourth text and the mode.
        calls.push_back(x + " " + y + " " + z + "|" + fourth + "|" + std::to_string(mode));
        return code;
    }
    std::vector<std::string> calls;
    int16_t code = 0;

private:
    // The engine's rows with the point by coordinates in space laid over them.
    static const TConstructionKind& PastingKind() {
        // Built on the first call and shared by later windows of this class. The engine's rows
        // must be registered first, so that the recording row for the same dialog is laid over
        // them.
        static const TConstructionKind kind = [] {
            TConstructionKind k;
            TFigr11Win::RegisterDialogs(k.dialogs);
            k.dialogs.On(DialogPointByXYZ, [](TCommandTarget& t, const TDialogArgs& a) {
                // The cast is valid because this kind is private to the class and is installed by
                // its constructor alone, so the target is a window of this class.
                return static_cast<TPastingSolidWin&>(t).PointByXYZ(a.texts[0], a.texts[1], a.texts[2],
                                                                    a.texts[3], a.option);
            });
            return k;
        }();
        return kind;
    }
};

// In a solid window the numbers are taken three at a time: the eight numbers give two points, and
// 7 and 8 are left over without a message.
TEST(CircleCommandSolid, PastedNumbersMakeOnePointPerThreeAndFailuresDoNotStop) {
    TPastingSolidWin w;
    Script().Clear();
    Clipboard::SetText("1 2 3, 4 5 6 7 8");
    ASSERT_TRUE(w.Command(734));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"1 2 3||2", "4 5 6||2"}));
    EXPECT_EQ(CountMessageBoxes(), 0);
    w.calls.clear();
    w.code = 6;
    // The clipboard still holds the same text, so both groups are tried again, this time against a
    // refusal. The two failures together give one message.
    ASSERT_TRUE(w.Command(734));
    EXPECT_EQ(w.calls.size(), 2u) << "a refused point does not stop the reading";
    EXPECT_EQ(CountMessages(9), 1);
}

TEST(CircleCommandSolid, RelativeCoordinatesInASolidWindow) {
    TSolidWin w;
    // The points go straight into the figure and not through steps, so the history is still empty
    // and the count of 2 below belongs to the command alone.
    for (int i = 0; i < 4; ++i)
        w.Figure().AddPoint3D(i, 2 * i, 3 * i, 0, -1);
    ASSERT_TRUE(w.Command(796));
    ASSERT_NE(w.RelativeDialog(3), nullptr);
    EXPECT_EQ(w.RelativeDialog(3)->UndoStepType(), 401);
    ASSERT_TRUE(w.Command(794));
    // In a solid window all these dialogs undo step 401, while in the plane the one with a single
    // coordinate undoes step 101.
    EXPECT_EQ(w.RelativeDialog(1)->UndoStepType(), 401);

    // With one coordinate each pair of labels gets its own step, so "AB CD" makes two. Each begins
    // with the number of coordinates, 1, followed by its two points; no segment is asked for.
    EXPECT_EQ(w.CircleCommands().DoRelativeCoords(1, "AB CD", "1/2", "", ""), 0);
    ASSERT_EQ(w.History().Count(), 2);
    const int16_t pairs[2][3] = {{1, 0, 1}, {1, 2, 3}};
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(w.History()[k].refs[r], pairs[k][r]);
    EXPECT_EQ(w.History()[0].FieldText(0), "1/2");

    EXPECT_EQ(w.CircleCommands().DoRelativeCoords(2, "ABC", "1/3", "1/3", ""), 0);
    const TStep& s = *w.History().Last();
    EXPECT_EQ(s.type, 401);
    // The number of coordinates, the three points A, B and C, and then a mark that closes the list
    // of points.
    const int16_t refs[] = {2, 0, 1, 2, LabelListMark};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(s.refs[r], refs[r]) << r;
    EXPECT_EQ(s.FieldText(1), "1/3");
    const int steps = w.History().Count();
    // Three coordinates need four labels.
    EXPECT_EQ(w.CircleCommands().DoRelativeCoords(3, "ABC", "1", "1", "1"), 1)
        << "three labels for three coordinates";
    EXPECT_EQ(w.CircleCommands().DoRelativeCoords(1, "AA", "1/2", "", ""), 122);
    EXPECT_EQ(w.CircleCommands().DoRelativeCoords(1, "AZ", "1/2", "", ""), 2);
    EXPECT_EQ(w.History().Count(), steps);
}

} // namespace
