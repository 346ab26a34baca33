// The unit-figure and transformation commands of the construction window: the limits
// of the polygon dialogs, the rotation-dilation dialog, the mirror, the repetition of
// the last transformation, fill regions on images, the copy of a subfigure,
// randomizing the figure and the movable points, the refusal for lack of room; and
// the hyperbolic reflections against closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "StepMix.h"
#include "engine/dialogs/CopyDlg.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/exec/Transform.h"
#include "engine/support/UnitStubWin.h"
#include "support/ScriptedMessages.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::AnswerPrompt;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TextStep;
using kvtest::TUnitStubWin;

namespace {

// The numbers the tests hand to Command; QueryCommand takes the same ones when a test asks whether
// an entry is enabled.
constexpr int CmSegment = 705, CmRegular = 707, CmHypRegular = 876, CmStar = 711, CmParallelogram = 708;
constexpr int CmRandomTriangle = 712, CmRandomCircle = 706, CmInscribed = 714, CmConvex = 715;
constexpr int CmRotate = 752, CmMirror = 753, CmDilate = 754, CmRepeat = 352;
constexpr int CmRandomize = 720, CmRandomizeMovable = 843, CmFill = 788;

// Shared ground for the window tests. The dialogs and prompts are answered from one script, so a
// test queues its answers first and then sends the command that asks for them; messages shown on
// the way are counted from the same record.
class UnitCommands : public ::testing::Test {
protected:
    void SetUp() override { Script().Clear(); }
    // An answer left over means that a command stopped before it opened its dialog, which the
    // other checks of a test might miss. Tests that call Clear inside a loop drop the leftovers of
    // the earlier rounds, so for them this covers what was queued after the last Clear.
    void TearDown() override {
        EXPECT_EQ(Script().PendingAnswers(), 0u) << "every scripted answer was asked for";
        Script().Clear();
    }

    // Points at the given places, one committed step each (labels A, B, C ...).
    void Points(TUnitStubWin& w, std::initializer_list<TVec2> at) {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with
        // fewer points than it asked for.
        for (TVec2 p : at)
            ASSERT_EQ(w.AddPointStep(p.x, p.y), 0);
    }
    // Queues the answer and sends nothing: the call has to stand before the Command that opens the
    // dialog. Both values are passed as typed text, so a test can also enter something that is no
    // number.
    static void Regular(const char* sides, const char* length = "1.0") {
        Script().AnswerDialog("REGPOLY").Type(211, sides).Type(212, length).Press(IdOk);
    }
    // The skip takes field 212 here, which holds the length in the regular polygon's dialog; the
    // length moves to 213 and is fixed at 1.0.
    static void Star(const char* sides, const char* skip) {
        Script().AnswerDialog("STARPOLY").Type(211, sides).Type(212, skip).Type(213, "1.0").Press(IdOk);
    }
    // Selection and centre are point labels, the angle is in degrees. Rotation and dilation share
    // this dialog, so both angle and factor are filled in whichever command follows.
    static void RotDil(const char* selection, const char* centre, const char* angle, const char* factor) {
        Script()
            .AnswerDialog("ROTDIL")
            .Type(211, selection)
            .Type(212, centre)
            .Type(213, angle)
            .Type(214, factor)
            .Press(IdOk);
    }
    // Vec2Distance wants addresses; taking the points by value lets the tests pass temporaries and
    // table elements alike.
    static Real Distance(TVec2 a, TVec2 b) { return Vec2Distance(&a, &b); }
};

// --- polygons -----------------------------------------------------------------------------

TEST_F(UnitCommands, PolygonDialogsRefuseOutsideTheirLimitsAndLeaveTheHistoryAlone) {
    // Code 17 refuses a number outside the dialog's range, code 2 a polygon the point table has no
    // room for. The pair 9002 and 9001 marks the border: 9001 sides pass the range check and then
    // fail for room. A star's skip must be at least 1 and below the side count, so 7 with 7 and 7
    // with 0 are refused. The eleven-digit entries do not fit a 32-bit int and must still end as
    // code 17.
    struct TCase {
        int command;
        const char* sides;
        const char* skip;
        int pointsInUse;
        int16_t code;
    } cases[] = {
        {CmRegular, "2", nullptr, 0, 17},    {CmRegular, "3", nullptr, 7876, 2},
        {CmRegular, "9002", nullptr, 0, 17}, {CmRegular, "9001", nullptr, 0, 2},
        {CmStar, "7", "7", 0, 17},           {CmRegular, "99999999999", nullptr, 0, 17},
        {CmStar, "9", "99999999999", 0, 17}, {CmStar, "7", "0", 0, 17},
        {CmStar, "2", "1", 0, 17},           {CmStar, "5", "2", 7874, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.sides << " in " << c.pointsInUse);
        // Message counts run on in the script, so each case has to start from zero for the checks
        // of exactly one message to hold.
        Script().Clear();
        TUnitStubWin w;
        Points(w, {{0, 0}});
        // One point stands already, so the reservation supplies the rest. For 7876 in use
        // LastPoint becomes 7875, and 7875 + 3 = 7878 passes 7877; for 7874 it becomes 7873, and
        // the five points of the star reach 7878 as well.
        w.Figure().ReserveObjects(c.pointsInUse - 1, 0, 0, 0, 0);
        // Taken after the reservation, so that the comparison below covers just what the refused
        // command did.
        const int last = w.Figure().LastPoint(), lines = w.Figure().LastSegment(),
                  steps = w.History().Count();
        if (c.command == CmRegular)
            Regular(c.sides);
        else
            Star(c.sides, c.skip);
        w.Command(c.command);
        EXPECT_EQ(CountMessages(c.code), 1);
        // Together with the line above: the expected message came once and no other box came with
        // it.
        EXPECT_EQ(CountMessageBoxes(), 1);
        EXPECT_EQ(w.History().Count(), steps);
        // A step that was begun but not committed would not show in Count, so it is looked for
        // separately.
        EXPECT_FALSE(w.History().HasPending());
        EXPECT_EQ(w.Figure().LastPoint(), last);
        EXPECT_EQ(w.Figure().LastSegment(), lines);
        EXPECT_TRUE(w.calls.empty()) << "the executor never ran";
    }
}

// Both polygons are steps of one type, 55: ref0 holds the side count, ref1 the star's skip, and
// the variant tells regular (0) from star (1). The length stays the text that was typed, and the
// executor reads it.
TEST_F(UnitCommands, AcceptedPolygonsCarryTheirCountsSkipAndTexts) {
    TUnitStubWin w;
    Regular("3", "2.5");
    w.Command(CmRegular);
    Star("7", "2");
    w.Command(CmStar);
    ASSERT_EQ(w.History().Count(), 2);
    ASSERT_EQ(w.calls.size(), 2u);
    EXPECT_EQ(w.calls[0].type, 55);
    EXPECT_EQ(w.calls[0].ref0, 3);
    EXPECT_EQ(w.calls[0].variant, 0);
    EXPECT_EQ(w.calls[0].text1, "2.5");
    EXPECT_TRUE(w.calls[0].firstExecution);
    EXPECT_EQ(w.calls[1].ref0, 7);
    EXPECT_EQ(w.calls[1].ref1, 2);
    EXPECT_EQ(w.calls[1].variant, 1);
    // 3 + 7 corners make ten points, and as many sides make ten segments, so the last index is 9
    // in both tables.
    EXPECT_EQ(w.Figure().LastPoint(), 9);
    EXPECT_EQ(w.Figure().LastSegment(), 9);
    EXPECT_EQ(CountMessageBoxes(), 0);
    // The regular triangle of side 2.5 the executor built from the step.
    EXPECT_NEAR(static_cast<double>(Distance(w.Figure().points[0], w.Figure().points[1])), 2.5, 1e-15);
}

// Unlike a count out of range, a length that cannot be read passes the dialog and fails in the
// executor: the call is recorded, code 1 is shown, and the slots already set aside have to be
// given back. What remains is the one point (last index 0) and no segment (-1).
TEST_F(UnitCommands, AFailingPolygonGivesBackItsSlotsAndLeavesNoStep) {
    TUnitStubWin w;
    Points(w, {{0, 0}});
    Regular("5", "no number");
    w.Command(CmRegular);
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(CountMessages(1), 1);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_EQ(w.Figure().LastSegment(), -1);
}

// The dialog proposes a side count c from 5 to 7 and an angle that depends on it, so the expected
// text is computed from the count found in the dialog. OK is pressed without typing, which sends
// the proposals on to the step unchanged.
TEST_F(UnitCommands, TheHyperbolicRegularPolygonStartsFromTheAngleOfItsSideCount) {
    for (bool hyperbolic : {true, false}) {
        Script().Clear();
        TUnitStubWin w(hyperbolic);
        Script().AnswerDialog("HREGPOLY").Press(IdOk);
        w.Command(CmHypRegular);
        // The record keeps the control texts after the dialog has closed, so the proposals can
        // still be read here.
        const TInteractionRecord* r = Script().Last();
        ASSERT_NE(r, nullptr);
        const int c = std::stoi(r->Control(211)->text);
        ASSERT_TRUE(c == 5 || c == 6 || c == 7) << c;
        char expected[16];
        // This is the angle of a Euclidean regular polygon with one side fewer: c = 5 gives 180 -
        // 360/4 = 90.0, c = 6 gives 108.0, c = 7 gives 120.0. A hyperbolic polygon needs an angle
        // below the Euclidean one for its own side count (108 for c = 5), and these values keep to
        // that.
        std::snprintf(expected, sizeof expected, "%4.1f", 180.0 - 360.0 / (c - 1));
        EXPECT_EQ(r->Control(213)->text, expected);
        EXPECT_EQ(r->Control(212)->text, "0.6");
        ASSERT_EQ(w.calls.size(), 1u);
        EXPECT_EQ(w.calls[0].ref0, c);
        EXPECT_EQ(w.calls[0].ref1, 2) << "the angle is chosen";
        EXPECT_EQ(w.calls[0].text2, expected);
    }
}

TEST_F(UnitCommands, QuadrilateralsRunTheEngineExecutorWithTheDialogTexts) {
    // Added just when no such template is loaded yet, so a template already present is used as it
    // is. The substitute has the three fields typed into below and the two buttons.
    if (!FindDialogTemplate("SASDATA"))
        AddResourceText("unit-commands-fixture.kvr", R"(
DIALOG SASDATA "LAL"
    EDIT 211 ""
    EDIT 212 ""
    EDIT 213 ""
    BUTTON 1 "ok" DEFAULT
    BUTTON 2 "cancelar"
END
)");
    TUnitStubWin w;
    Script().AnswerDialog("SASDATA").Type(211, "3").Type(212, "90").Type(213, "4").Press(IdOk);
    w.Command(CmParallelogram);
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].type, 56);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 3);
    // Sides 3 and 4 enclose the right angle at point 0, so points 1 and 3 are 5 apart by the 3-4-5
    // triangle. That third distance is what tests the angle.
    EXPECT_NEAR(static_cast<double>(Distance(f.points[0], f.points[1])), 3, 1e-15);
    EXPECT_NEAR(static_cast<double>(Distance(f.points[0], f.points[3])), 4, 1e-15);
    EXPECT_NEAR(static_cast<double>(Distance(f.points[1], f.points[3])), 5, 1e-15);
}

TEST_F(UnitCommands, TheSegmentAndRandomPolygonPromptsAndTheirLimits) {
    {
        TUnitStubWin w;
        // The segment asks twice, first for the length and then for the angle in degrees. Length 2
        // at 90 degrees points straight up, hence y = 2 for the second point.
        AnswerPrompt("2");
        AnswerPrompt("90");
        w.Command(CmSegment);
        ASSERT_EQ(w.History().Count(), 1);
        EXPECT_NEAR(static_cast<double>(w.Figure().points[1].y), 2, 1e-15);
        AnswerPrompt("2");
        // A null answer cancels the prompt. The length was already given by then, so a cancel at
        // the second question must also leave no step.
        AnswerPrompt(nullptr);
        w.Command(CmSegment);
        EXPECT_EQ(w.History().Count(), 1) << "cancel ends the command";
        // The two ends of the first segment stand already, so 7875 more bring LastPoint to 7876;
        // 7876 + 2 = 7878 passes 7877 and the next segment is refused with code 2.
        w.Figure().ReserveObjects(7876 - 1, 0, 0, 0, 0);
        w.Command(CmSegment);
        EXPECT_EQ(CountMessages(2), 1);
    }
    struct TCase {
        int command;
        const char* count;
        // The refused counts lie just outside the range at either end: 2 is below the smallest
        // polygon, 9002 above the largest.
        int16_t code; // -1: accepted
    } cases[] = {{CmInscribed, "2", 17}, {CmConvex, "9002", 17}, {CmConvex, "6", -1}, {CmInscribed, "3", -1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.count);
        Script().Clear();
        TUnitStubWin w;
        AnswerPrompt(c.count);
        w.Command(c.command);
        if (c.code > 0) {
            EXPECT_EQ(CountMessages(c.code), 1);
            EXPECT_EQ(w.History().Count(), 0);
            continue;
        }
        ASSERT_EQ(w.History().Count(), 1);
        // Both commands store step type 62 with the count in refs[0]; the variant alone tells the
        // convex polygon (1) from the inscribed one (0).
        EXPECT_EQ(w.History()[0].type, 62);
        EXPECT_EQ(w.History()[0].refs[0], std::stoi(c.count));
        EXPECT_EQ(w.History()[0].variant, c.command == CmConvex ? 1 : 0);
    }
    TUnitStubWin w;
    w.Figure().ReserveObjects(7876, 0, 0, 0, 0); // 7875 + 3 passes 7877
    AnswerPrompt("3");
    w.Command(CmInscribed);
    EXPECT_EQ(CountMessages(2), 1);
    EXPECT_EQ(w.History().Count(), 0);
}

// --- rotation, dilation, mirror, repetition ------------------------------------------------------

TEST_F(UnitCommands, RotationThroughTheDialogKeepsRatioAndTurnAndRemembersItsTexts) {
    TUnitStubWin w;
    const TVec2 centre(0.5L, -0.25L);
    const TVec2 sources[] = {{1, 0}, {2.5L, -1}, {-3, 4}};
    Points(w, {centre, sources[0], sources[1], sources[2]});
    // A is the centre and B, C, D turn about it, so their images land at indices 4 to 6 in
    // selection order; the loop below relies on that order. The rotation applies the factor 0.5
    // too.
    RotDil("BCD", "A", "-135", "0.5");
    w.Command(CmRotate);
    ASSERT_EQ(w.History().Count(), 5);
    ASSERT_EQ(w.Figure().LastPoint(), 6);
    for (int i = 0; i < 3; ++i) {
        const TVec2 x = sources[i], y = w.Figure().points[4 + i];
        const TVec2 d = x - centre, e = y - centre;
        EXPECT_NEAR(static_cast<double>(Distance(y, centre) / Distance(x, centre)), 0.5, 1e-15);
        // The signed angle from the source to its image should be -135 degrees, that is -3/4 of
        // pi, so adding 3/4 of pi leaves zero. The remainder folds the result around zero, so a
        // full turn of difference would count as the same rotation.
        const Real turn = remainderl(atan2l(Vec2Cross(d, e), Vec2Dot(&d, &e)) + 3 * Pi80 / 4, 2 * Pi80);
        EXPECT_NEAR(static_cast<double>(turn), 0, 1e-15);
    }
    // The next rotation starts from the angle typed, the dilation from the factor.
    Script().AnswerDialog("ROTDIL").Press(IdCancel);
    w.Command(CmRotate);
    EXPECT_EQ(Script().Last()->Control(213)->text, "-135");
    // The field that does not belong to the command goes back to its neutral value: factor 1.0 for
    // a rotation, angle 0.0 for a dilation. A factor typed earlier therefore does not slip into
    // the next rotation.
    EXPECT_EQ(Script().Last()->Control(214)->text, "1.0");
    Script().AnswerDialog("ROTDIL").Press(IdCancel);
    w.Command(CmDilate);
    EXPECT_EQ(Script().Last()->Control(213)->text, "0.0");
    EXPECT_EQ(Script().Last()->Control(214)->text, "0.5");
    EXPECT_EQ(w.History().Count(), 5);
}

// The centre text must name exactly one existing point. Two labels, an empty text and a label
// without a point are each dropped after the dialog closes, with no step, no image and no message.
TEST_F(UnitCommands, ACentreNamingTwoPointsDoesNothingAndShowsNothing) {
    TUnitStubWin w;
    Points(w, {{0, 0}, {1, 0}, {0, 1}});
    for (const char* centre : {"AB", "", "Z"}) {
        RotDil("C", centre, "90", "1");
        w.Command(CmRotate);
    }
    EXPECT_EQ(w.History().Count(), 3);
    EXPECT_EQ(w.Figure().LastPoint(), 2);
    EXPECT_EQ(CountMessageBoxes(), 0);
}

TEST_F(UnitCommands, TheMirrorDialogReflectsKeepingDistancesAndBisectingEachSegment) {
    TUnitStubWin w;
    ASSERT_TRUE(w.Create());
    const TVec2 a(-1, 2), b(3, 5);
    const TVec2 sources[] = {{1, 1}, {-2, 3.5L}, {4, -1}};
    Points(w, {a, b, sources[0], sources[1], sources[2]});
    w.Command(CmMirror);
    TDoUndoDlg* dlg = w.MirrorDialog();
    ASSERT_NE(dlg, nullptr);
    // The proposals are the first two points as the mirror and the whole range as the selection;
    // "A-E" stands for all five labels.
    EXPECT_EQ(dlg->Texts()[0], "AB");
    EXPECT_EQ(dlg->Texts()[1], "A-E");
    // Lower-case labels are accepted: "cde" selects C, D and E, and their images follow the five
    // points at indices 5 to 7.
    dlg->UserTypeText(212, "cde");
    dlg->UserClick(DoUndoDoId);
    ASSERT_EQ(w.History().Count(), 6);
    EXPECT_EQ(w.History()[5].type, 147);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 7);
    const TVec2 u = b - a;
    for (int i = 0; i < 3; ++i) {
        const TVec2 p = sources[i], q = f.points[5 + i];
        // Two conditions pin a reflection down: the midpoint of source and image lies on the line
        // AB (cross product zero), and the segment between them is perpendicular to it (dot
        // product zero). The inner loop adds that distances among the images equal those among the
        // sources.
        const TVec2 mid = 0.5L * (p + q), pq = q - p;
        EXPECT_NEAR(static_cast<double>(Vec2Cross(u, mid - a)), 0, 1e-15);
        EXPECT_NEAR(static_cast<double>(Vec2Dot(&pq, &u)), 0, 1e-15);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(static_cast<double>(Distance(q, f.points[5 + j])),
                        static_cast<double>(Distance(p, sources[j])), 1e-15);
    }
    // A mirror text that names one point does nothing.
    dlg->UserTypeText(211, "A");
    // The dialog stays open after it has done its work, so the same object takes this second click
    // and the undo below.
    dlg->UserClick(DoUndoDoId);
    EXPECT_EQ(w.History().Count(), 6);
    EXPECT_EQ(CountMessageBoxes(), 0);
    // "desfazer" takes the reflection back.
    dlg->UserClick(DoUndoUndoId);
    EXPECT_EQ(w.History().Count(), 5);
}

// A single point gives no line to reflect in, so the command ends without creating the dialog.
TEST_F(UnitCommands, FewerThanTwoDefinedPointsOpenNoMirror) {
    TUnitStubWin w;
    ASSERT_TRUE(w.Create());
    Points(w, {{0, 0}});
    w.Command(CmMirror);
    EXPECT_EQ(w.MirrorDialog(), nullptr);
}

TEST_F(UnitCommands, RepeatingAfterARotationRotatesTheImagesAgain) {
    TUnitStubWin w;
    Points(w, {{1, 1}, {3, 1}});
    w.Command(CmRepeat);
    EXPECT_EQ(w.History().Count(), 2) << "no transformation last: nothing";
    EXPECT_FALSE(w.QueryCommand(CmRepeat).Enabled());
    RotDil("B", "A", "90", "1");
    // The rotation's answer is already queued at this point. The repeat has nothing to repeat and
    // must not use it up; the count of three steps afterwards shows that the rotation got it.
    w.Command(CmRepeat);
    w.Command(CmRotate);
    ASSERT_EQ(w.History().Count(), 3);
    EXPECT_TRUE(w.QueryCommand(CmRepeat).Enabled());
    // Each repetition takes the images of the step before as its sources: B gives C, C gives D, D
    // gives E. Repeating from B would put all the images on one place.
    w.Command(CmRepeat);
    w.Command(CmRepeat);
    ASSERT_EQ(w.History().Count(), 5);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 4);
    // B = A + (2, 0) turned by 90, 180 and 270 degrees.
    const TVec2 expected[] = {{1, 3}, {-1, 1}, {1, -1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(static_cast<double>(f.points[2 + i].x), static_cast<double>(expected[i].x), 1e-15);
        EXPECT_NEAR(static_cast<double>(f.points[2 + i].y), static_cast<double>(expected[i].y), 1e-15);
    }
    EXPECT_EQ(w.History()[4].variant, 1);
    // The repetitions replay to the same places.
    w.ReplayHistory(nullptr, 1);
    EXPECT_NEAR(static_cast<double>(f.points[4].y), -1, 1e-15);
}

TEST_F(UnitCommands, TheWindowsImageStagesRunOnItsGeometryHooks) {
    TUnitStubWin w;
    Points(w, {{1, 1}, {3, 1}});
    w.Figure().SelectLabels("B");
    EXPECT_EQ(w.CopyPointsForImages(), 2);
    w.RotateDilateImages(0, 2, Pi80 / 2);
    // The offset of B from A is (2, 0); factor 2 and a quarter turn make it (0, 4), so the image
    // stands at (1, 5). The first argument names the source and the returned index 2 is the new
    // point.
    ASSERT_EQ(w.AddImagePoint(1, -1, w.FreeLabelCode(), 146, false), 2);
    EXPECT_NEAR(static_cast<double>(w.Figure().points[2].x), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(w.Figure().points[2].y), 5, 1e-15);
    // With reuse the image of B mirrored in AB is B itself.
    w.CopyPointsForImages();
    // The copies were taken afresh just before, because the stages change them in place. Still
    // holding the rotated (1, 5), B would be mirrored in the line y = 1 to (1, -3) and match no
    // existing point.
    w.ReflectImagesEuclidean(0, 1);
    // With the last argument true, an image that falls on an existing point gives that point's
    // index, here 1, and adds nothing.
    EXPECT_EQ(w.AddImagePoint(1, -1, w.FreeLabelCode(), 147, true), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 2);
}

TEST_F(UnitCommands, HyperbolicTransformationsReplayWithoutAllocating) {
    TUnitStubWin w(true);
    Points(w, {{0, 0}, {0.3L, 0.1L}, {-0.2L, 0.4L}, {0.1L, -0.5L}});
    RotDil("BCD", "A", "30", "0.8");
    w.Command(CmRotate);
    w.Command(CmRepeat);
    EXPECT_EQ(w.UnitCommands().DoReflection("BC", "A-G"), 0);
    ASSERT_EQ(w.History().Count(), 7);
    ASSERT_EQ(w.Figure().LastPoint(), 11) << "B and C lie on the mirror and are their own images";
    // Copied by value, since a replay writes the same table again. The pointer range relies on the
    // points lying next to each other in memory.
    std::vector<TVec2> built(&w.Figure().points[0], &w.Figure().points[0] + w.Figure().LastPoint() + 1);
    w.ReplayHistory(nullptr, 1);
    // Two replays go by uncounted, so that buffers can grow to their size first; the demand for no
    // allocation applies to the third.
    w.ReplayHistory(nullptr, 1);
    kvtest::StartCountingAllocations();
    w.ReplayHistory(nullptr, 1);
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(w.Figure().points[static_cast<int>(i)].x),
                    static_cast<double>(built[i].x), 1e-15);
        EXPECT_NEAR(static_cast<double>(w.Figure().points[static_cast<int>(i)].y),
                    static_cast<double>(built[i].y), 1e-15);
    }
}

// A window whose point table is nearly full without a step for every point: the
// padding stands after the history, so a rebuild makes the history again and then
// puts the padding back, as the figure was.
class TUnitPaddedWin : public TUnitStubWin {
public:
    // The hook receives the base type and casts it down, which holds as long as it is called for
    // windows of this class. It replays the steps first and reserves afterwards, because the
    // steps' points have to return to their old indices before the padding fills the places behind
    // them.
    TUnitPaddedWin() {
        TestKind().rebuildGivenBackFigure = [](kv::TCommandTarget& t) {
            auto& w = static_cast<TUnitPaddedWin&>(t);
            w.ReplayHistory(nullptr, 0);
            w.Figure().ReserveObjects(w.padding_, 0, 0, 0, 0);
        };
    }
    // To be called once, after the steps that place points: the figure gains the slots at each
    // call, but padding_ keeps just the latest number, so a second call would make the rebuild
    // come out short.
    void Pad(int points) {
        padding_ = points;
        Figure().ReserveObjects(points, 0, 0, 0, 0);
    }

private:
    int padding_ = 0;
};

TEST_F(UnitCommands, RoomRefusalsAreNeverCommittedByTheCommandsThatCommitAnyway) {
    {
        TUnitPaddedWin w;
        Points(w, {{0, 0}});
        // One point and the padding put LastPoint at MaxPoints - 2, where the three corners of a
        // triangle no longer fit. The same last index afterwards means that the rebuild put the
        // padding back.
        w.Pad(MaxPoints - 2);
        w.Command(CmRandomTriangle);
        EXPECT_EQ(w.History().Count(), 1);
        EXPECT_EQ(CountMessages(4), 1);
        EXPECT_EQ(w.Figure().LastPoint(), MaxPoints - 2);
    }
    {
        Script().Clear();
        TUnitPaddedWin w;
        Points(w, {{0, 0}, {1, 0}});
        RotDil("B", "A", "90", "1");
        w.Command(CmRotate);
        ASSERT_EQ(w.History().Count(), 3);
        // A, B and the first image make three points, so the padding brings the figure to
        // ImagePointLimit + 1 before the repetition asks for another image. This refusal has its
        // own code, unlike the triangle's code 4.
        w.Pad(ImagePointLimit - 2);
        const int last = w.Figure().LastPoint();
        w.Command(CmRepeat);
        EXPECT_EQ(w.History().Count(), 3);
        EXPECT_FALSE(w.History().HasPending());
        EXPECT_EQ(w.Figure().LastPoint(), last);
        EXPECT_EQ(CountMessages(CodeOutOfLabels), 1);
    }
}

// --- fill regions and copies ------------------------------------------------------------------

TEST_F(UnitCommands, FillRegionsFollowTheirImagesOnlyWhileTheOptionIsOn) {
    for (bool on : {false, true}) {
        Script().Clear();
        TUnitStubWin w;
        // The option has to be set before the rotation, since it is during the transformation that
        // the regions are copied.
        w.CommandState().fillCopy = on;
        Points(w, {{0, 0}, {1, 0}, {2, 0}, {1, 1}});
        TFillRegion region;
        // A region lists point indices and ends with -1. These are B, C and D, exactly the points
        // rotated below, so each corner has an image: 1, 2, 3 become 4, 5, 6.
        const int16_t triangle[] = {1, 2, 3, -1};
        std::copy(std::begin(triangle), std::end(triangle), region.points);
        region.colour = 9;
        region.hatch = 3;
        region.number = 0;
        w.Figure().fillRegions.regions.push_back(region);
        RotDil("BCD", "A", "90", "1");
        w.Command(CmRotate);
        // A reference to the list itself, so it also shows the region added by the later
        // repetition. A reference to one element would not survive the list growing.
        const auto& regions = w.Figure().fillRegions.regions;
        ASSERT_EQ(regions.size(), on ? 2u : 1u);
        if (!on) continue;
        EXPECT_EQ(regions[1].points[0], 4);
        EXPECT_EQ(regions[1].points[1], 5);
        EXPECT_EQ(regions[1].points[2], 6);
        EXPECT_EQ(regions[1].points[3], -1);
        EXPECT_EQ(regions[1].colour, 9);
        EXPECT_EQ(regions[1].hatch, 3);
        EXPECT_EQ(regions[1].number, 1);
        // F7 copies the regions of the images again.
        w.Command(CmRepeat);
        ASSERT_EQ(regions.size(), 3u);
        // The repetition starts from the region on 4, 5, 6, the images of the first turn, and so
        // its copy begins at 7.
        EXPECT_EQ(regions[2].points[0], 7);
    }
}

TEST_F(UnitCommands, TheCopyOfASubfigureRefusesWhatTheStepCannotKeep) {
    TUnitStubWin w;
    Points(w, {{0, 0}, {1, 0}, {0, 1}});
    const std::string longList(82, 'A');
    // The value is still 1, since just zeros are added, but the text is 41 characters long. The
    // refusal with code 17 is thus about the length of the text and not about the factor, as it is
    // for the 82 labels.
    const std::string longFactor = "1+" + std::string(39, '0');
    struct TCase {
        std::string points, factor;
        int16_t code;
    } cases[] = {
        {"", "1", 1}, {"ABC", "x+", 1}, {"ABC", "0", 14}, {"ABC", longFactor, 17}, {longList, "1", 17},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.points + " " + c.factor);
        // The codes separate the causes: 1 for an empty selection or a factor that cannot be read,
        // 14 for factor zero, 17 for a text too long for the step.
        EXPECT_EQ(w.CopySubfigure(c.points, c.factor, true), c.code);
        EXPECT_EQ(w.History().Count(), 3);
    }
    // With the three points already there, 7877 are in use, too many for three more: code 2 and no
    // step.
    w.Figure().ReserveObjects(7876 - 2, 0, 0, 0, 0);
    EXPECT_EQ(w.CopySubfigure("abc", "1", false), 2);
    EXPECT_EQ(w.History().Count(), 3);
}

TEST_F(UnitCommands, ACopyIsCommittedWithItsTextsAndItsRegions) {
    TUnitStubWin w;
    w.CommandState().fillCopy = true;
    Points(w, {{0, 0}, {1, 0}, {0, 1}});
    TFillRegion region;
    const int16_t triangle[] = {0, 1, 2, -1};
    std::copy(std::begin(triangle), std::end(triangle), region.points);
    w.Figure().fillRegions.regions.push_back(region);
    EXPECT_EQ(w.CopySubfigure("a-c", "2", false), 0);
    ASSERT_EQ(w.History().Count(), 4);
    const TStep& s = w.History()[3];
    EXPECT_EQ(s.type, 90);
    // The step keeps the factor twice, as the typed text and as the number 2 in reals[0]. The
    // selection typed as "a-c" comes back in capitals.
    EXPECT_EQ(s.FieldText(0), "2");
    EXPECT_EQ(CopySubfigureVertices(s), "A-C");
    EXPECT_EQ(s.reals[0], 2);
    EXPECT_EQ(w.Figure().LastPoint(), 5);
    // A and B are 1 apart, so factor 2 puts their images 2 apart. The images take indices 3 to 5,
    // and the copied region therefore begins at 3.
    EXPECT_NEAR(static_cast<double>(Distance(w.Figure().points[3], w.Figure().points[4])), 2, 1e-15);
    ASSERT_EQ(w.Figure().fillRegions.regions.size(), 2u);
    EXPECT_EQ(w.Figure().fillRegions.regions[1].points[0], 3);
}

TEST_F(UnitCommands, TheCopyDialogOpensOnTheDefinedLabelsAndCopiesThroughTheWindow) {
    TUnitStubWin w;
    ASSERT_TRUE(w.Create());
    Points(w, {{0, 0}, {1, 0}, {0, 1}});
    w.Command(95);
    TCopyDlg* dlg = w.CopyDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetItemText(CopyPointsId), "A-C");
    dlg->UserTypeText(CopyPointsId, "ab");
    dlg->UserTypeText(CopyFactorId, "3");
    dlg->UserClick(CdlgDoId);
    ASSERT_EQ(w.History().Count(), 4);
    EXPECT_EQ(w.History()[3].variant, 1) << "the rotate box starts checked";
    EXPECT_EQ(CopySubfigureVertices(w.History()[3]), "AB");
    EXPECT_NEAR(static_cast<double>(Distance(w.Figure().points[3], w.Figure().points[4])), 3, 1e-15);
    // Without room for the image lines the copy is refused, not committed.
    const int16_t ab[] = {0, 1};
    // A line between the copied points is needed here: without one the copy would ask for no line,
    // and the full table would not matter.
    ASSERT_GE(w.Figure().AddSegment(ab[0], ab[1]), 0);
    // Fills the table until LastSegment is ImageLineLimit - 1, so there is no place for even the
    // one image line.
    w.Figure().ReserveObjects(0, ImageLineLimit - 1 - w.Figure().LastSegment(), 0, 0, 0);
    const int last = w.Figure().LastPoint();
    // The dialog still holds "ab" and factor 3 from the first copy. The unchanged LastPoint shows
    // that the image points are given back along with the refused line.
    dlg->UserClick(CdlgDoId);
    EXPECT_EQ(w.History().Count(), 4);
    EXPECT_EQ(w.Figure().LastPoint(), last);
    EXPECT_EQ(CountMessages(CodeTooManyLines), 1);
}

TEST_F(UnitCommands, RemovingDuplicateRegionsOnTheWindow) {
    TUnitStubWin w;
    auto& regions = w.Figure().fillRegions.regions;
    // The second and fourth sets are the first one in another order, so they count as duplicates;
    // the third differs by point 3. The first and third remain, in their old order.
    const int16_t sets[][4] = {{0, 1, 2, -1}, {2, 0, 1, -1}, {0, 1, 3, -1}, {1, 2, 0, -1}};
    for (const auto& set : sets) {
        TFillRegion r;
        std::copy(std::begin(set), std::end(set), r.points);
        // The numbers start as 7, 8, 9, 10, so the 1 found on the surviving second region (9
        // before) proves that the rest were numbered anew.
        r.number = static_cast<int16_t>(regions.size() + 7);
        regions.push_back(r);
    }
    EXPECT_EQ(w.RemoveDuplicateFillRegions(1), 2);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[1].points[2], 3);
    EXPECT_EQ(regions[1].number, 1);
}

// --- random values ------------------------------------------------------------------------------

TEST_F(UnitCommands, RandomizingWithOneSeedGivesTheSameFigureAndAnotherSeedAnotherOne) {
    TUnitStubWin w;
    EXPECT_FALSE(w.QueryCommand(CmRandomize).Enabled()) << "no random step yet";
    w.Command(CmRandomTriangle);
    EXPECT_TRUE(w.QueryCommand(CmRandomize).Enabled());
    w.Command(CmRandomCircle);
    ASSERT_EQ(w.AddRandomPointStep(), 0);
    ASSERT_EQ(w.History().Count(), 3);
    // Collects the raw coordinates, which are then compared without a tolerance: one seed has to
    // give exactly the same figure, and a replay must not change a single bit.
    auto snapshot = [&] {
        std::vector<Real> v;
        for (int i = 0; i <= w.Figure().LastPoint(); ++i) {
            v.push_back(w.Figure().points[i].x);
            v.push_back(w.Figure().points[i].y);
        }
        return v;
    };
    const std::vector<Real> before = snapshot();
    w.SetRandomSeed(7);
    w.Command(CmRandomize);
    const std::vector<Real> first = snapshot();
    // Randomizing runs the existing steps again with new values and does not count as a first
    // execution, which is also why LastPoint stays at 5 below.
    EXPECT_FALSE(w.FirstExecution());
    EXPECT_NE(first, before);
    w.SetRandomSeed(7);
    w.Command(CmRandomize);
    EXPECT_EQ(snapshot(), first);
    w.SetRandomSeed(8);
    w.Command(CmRandomize);
    EXPECT_NE(snapshot(), first);
    EXPECT_EQ(w.Figure().LastPoint(), 5);
    // The new values are kept: a plain replay keeps the figure.
    const std::vector<Real> third = snapshot();
    w.ReplayHistory(nullptr, 1);
    EXPECT_EQ(snapshot(), third);
}

TEST_F(UnitCommands, RandomMovablePointsTakeParametersInsideTheirObjects) {
    TUnitStubWin w;
    Points(w, {{0, 0}, {4, 2}, {10, 10}, {11, 10}});
    // Runs one step as a command would: the transaction is opened first, the step begun inside it,
    // then run and committed. The ASSERT leaves just the lambda on failure.
    auto command = [&](const TStep& s) {
        TStepTransaction txn = w.BeginSteps();
        w.History().BeginStep(s);
        ASSERT_EQ(txn.RunAndCommit(TCommitPolicy::Redraw), 0);
    };
    // Steps 111 and 91 supply the segment AB and the circle about C through D; 201 and 202 each
    // put a movable point on one of them, at indices 4 and 5.
    command(TStep(111, {0, 1, 0, 0, -1}));
    command(TStep(201, {0, 1, 0}));
    command(TStep(91, {2, 3, -1, 0, 0, 0}));
    command(TStep(202, {2, 3, 0}));
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 5);
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        w.SetRandomSeed(seed);
        w.Command(CmRandomizeMovable);
        const Real t = f.defs[4].parameter, s = f.defs[5].parameter;
        EXPECT_GE(t, 0.1L);
        EXPECT_LE(t, 0.9L);
        EXPECT_GE(s, 0.1L);
        EXPECT_LE(s, 0.9L);
        // The place has to follow the drawn parameter: the point is A + t(B - A) with A at the
        // origin and B at (4, 2), so t = 0.5 would give (2, 1). For the circle it is enough that
        // the distance from C stays the radius CD = 1.
        EXPECT_NEAR(static_cast<double>(f.points[4].x), static_cast<double>(4 * t), 1e-15);
        EXPECT_NEAR(static_cast<double>(f.points[4].y), static_cast<double>(2 * t), 1e-15);
        EXPECT_NEAR(static_cast<double>(Distance(f.points[5], f.points[2])), 1, 1e-15);
        // The free points have no parameter to draw.
        EXPECT_EQ(f.defs[0].parameter, 0);
    }
}

TEST_F(UnitCommands, TheFillDialogTakesTheLabelOfTheClickedPoint) {
    TUnitStubWin w;
    // 50 pixels a unit; B 20 pixels right of A.
    w.MoveWindow({0, 0, 600, 400});
    w.SyncView();
    w.MutableView().SetViewBox(0, 0, 6, 4, false);
    w.SyncView();
    Points(w, {{0, 0}, {0.4L, 0}});
    w.Command(CmFill);
    ASSERT_NE(w.FillDialog(), nullptr);
    TPoint at;
    // The clicks are placed relative to where the view really draws B, so the checks do not depend
    // on how the origin is mapped.
    w.WorldToPixel(w.Figure().points[1], &at);
    // An offset of 3 and 3 pixels is about 4.2 away and still hits B; the two clicks 8 pixels off
    // do not.
    w.AddFillPointAt(TPoint{at.x + 3, at.y - 3});
    EXPECT_EQ(w.FillDialog()->GetItemText(FillLabelsId), "B");
    w.AddFillPointAt(TPoint{at.x + 8, at.y});
    w.AddFillPointAt(TPoint{at.x, at.y + 8});
    EXPECT_EQ(w.FillDialog()->GetItemText(FillLabelsId), "B") << "nothing within 5 pixels";
    // A lies 20 pixels left of B, so this click is about 1.4 pixels from A. Its label is appended
    // to the text and does not replace the B already there.
    w.AddFillPointAt(TPoint{at.x - 19, at.y + 1});
    EXPECT_EQ(w.FillDialog()->GetItemText(FillLabelsId), "BA");
}

// --- hyperbolic and spherical reflections -------------------------------------------------------

// The reflection step 147 over the given points in a hyperbolic rig; the images
// follow the sources.
std::vector<TVec2> ReflectHyperbolic(THypModel model, TVec2 a, TVec2 b, const std::vector<TVec2>& sources) {
    kvtest::TEngineRig rig(1, TFigureCapacities::Plane(true));
    rig.model.hypModel = model;
    // The mirror points take indices 0 and 1, so the sources start at 2; the step's references and
    // the label loop both count on this.
    rig.model.AddPoint(a.x, a.y, -1, -1);
    rig.model.AddPoint(b.x, b.y, -1, -1);
    std::string selection;
    for (size_t i = 0; i < sources.size(); ++i) {
        rig.model.AddPoint(sources[i].x, sources[i].y, -1, -1);
        // LabelOf adds to the string, so the loop builds up the whole selection in source order.
        rig.model.LabelOf(static_cast<int>(i + 2), selection);
    }
    TStep step = TextStep(147, {0, 1}, "", selection.c_str());
    step.refs[39] = 1;
    EXPECT_EQ(rig.Run(step), 0);
    std::vector<TVec2> images;
    // The images are read from behind the sources, at 2 + n + i for n sources. This holds only if
    // each source gets a point of its own, even one that lies on the mirror.
    for (size_t i = 0; i < sources.size(); ++i)
        images.push_back(rig.model.points[static_cast<int>(2 + sources.size() + i)]);
    return images;
}

TEST(UnitHyperbolicReflection, ClosedFormsInBothModels) {
    const std::vector<TVec2> disk = {{0.3L, 0.1L}, {-0.5L, 0.4L}, {0.05L, -0.7L}};
    // A diameter of the disk is a Euclidean mirror.
    {
        const TVec2 a(0, 0), b(0.6L, 0.3L);
        const std::vector<TVec2> images = ReflectHyperbolic(THypModel::Disk, a, b, disk);
        // The unit normal of the line through the centre and b. As the line passes through the
        // origin, taking away twice the component along n is the whole reflection, with no offset
        // to add.
        TVec2 n(-b.y, b.x);
        Vec2Normalize(&n);
        for (size_t i = 0; i < disk.size(); ++i) {
            TVec2 e = disk[i];
            e = e - 2 * Vec2Dot(&e, &n) * n;
            EXPECT_NEAR(static_cast<double>(images[i].x), static_cast<double>(e.x), 1e-15);
            EXPECT_NEAR(static_cast<double>(images[i].y), static_cast<double>(e.y), 1e-15);
        }
    }
    const std::vector<TVec2> upper = {{0.3L, 0.5L}, {-2, 1.5L}, {0.75L, 3}};
    // Half-plane: the geodesic through i and 2i is the imaginary axis; the one
    // through the ends -1 and 1 is the unit half-circle, whose mirror is the inversion.
    {
        // In the half-plane the vertical axis is a straight mirror, so just the sign of x changes:
        // (0.3, 0.5) goes to (-0.3, 0.5).
        const std::vector<TVec2> images = ReflectHyperbolic(THypModel::HalfPlane, {0, 1}, {0, 2}, upper);
        for (size_t i = 0; i < upper.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(images[i].x), static_cast<double>(-upper[i].x), 1e-14);
            EXPECT_NEAR(static_cast<double>(images[i].y), static_cast<double>(upper[i].y), 1e-14);
        }
    }
    {
        const TVec2 a(0.6L, 0.8L), b(-0.28L, 0.96L); // both on the unit circle
        const std::vector<TVec2> images = ReflectHyperbolic(THypModel::HalfPlane, a, b, upper);
        for (size_t i = 0; i < upper.size(); ++i) {
            const TVec2 p = upper[i];
            // Inversion in the unit circle divides by the squared distance from the origin: for
            // (0.3, 0.5) that is 0.34, which gives about (0.88, 1.47).
            const Real q = p.x * p.x + p.y * p.y;
            EXPECT_NEAR(static_cast<double>(images[i].x), static_cast<double>(p.x / q), 1e-14);
            EXPECT_NEAR(static_cast<double>(images[i].y), static_cast<double>(p.y / q), 1e-14);
        }
    }
    // Any mirror: distances are kept, the mirror points stay, twice is the identity.
    for (THypModel model : {THypModel::Disk, THypModel::HalfPlane}) {
        const std::vector<TVec2>& pts = model == THypModel::Disk ? disk : upper;
        const TVec2 a = model == THypModel::Disk ? TVec2(0.2L, -0.3L) : TVec2(0.5L, 0.7L);
        const TVec2 b = model == THypModel::Disk ? TVec2(-0.4L, 0.5L) : TVec2(-1, 2);
        // The mirror points go in as the last two sources, so their own images can be checked at
        // na and na + 1.
        std::vector<TVec2> with = pts;
        with.push_back(a);
        with.push_back(b);
        const std::vector<TVec2> images = ReflectHyperbolic(model, a, b, with);
        // The images serve as sources for the same mirror, so the second pass must lead back to
        // the starting points.
        const std::vector<TVec2> back = ReflectHyperbolic(model, a, b, images);
        for (size_t i = 0; i < with.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(back[i].x), static_cast<double>(with[i].x), 1e-14);
            EXPECT_NEAR(static_cast<double>(back[i].y), static_cast<double>(with[i].y), 1e-14);
            for (size_t j = 0; j < with.size(); ++j)
                EXPECT_NEAR(static_cast<double>(HypDistance(model, images[i], images[j])),
                            static_cast<double>(HypDistance(model, with[i], with[j])), 1e-12);
        }
        const size_t na = with.size() - 2;
        EXPECT_NEAR(static_cast<double>(HypDistance(model, images[na], a)), 0, 1e-12);
        EXPECT_NEAR(static_cast<double>(HypDistance(model, images[na + 1], b)), 0, 1e-12);
        // Each point's image lies at the same distance from both mirror points.
        EXPECT_NEAR(static_cast<double>(HypDistance(model, images[0], a)),
                    static_cast<double>(HypDistance(model, pts[0], a)), 1e-12);
    }
}

// Two equal points determine no mirror line. The step still succeeds and makes its images, and
// they must equal the sources exactly, hence the comparison without a tolerance.
TEST(UnitHyperbolicReflection, CoincidentMirrorPointsMoveNothing) {
    const std::vector<TVec2> pts = {{0.3L, 0.1L}, {-0.5L, 0.4L}};
    const std::vector<TVec2> images = ReflectHyperbolic(THypModel::Disk, {0.2L, 0.2L}, {0.2L, 0.2L}, pts);
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(images[i].x, pts[i].x);
        EXPECT_EQ(images[i].y, pts[i].y);
    }
}

TEST(UnitHyperbolicRotation, AboutTheDiskCentreIsTheEuclideanTurnAndScalesTheDistance) {
    kvtest::TEngineRig rig(1, TFigureCapacities::Plane(true));
    rig.model.AddPoint(0, 0, -1, -1);
    rig.model.AddPoint(0.5L, 0, -1, -1);
    // Reference 0 is the centre, and the texts are the angle, the factor and the selection. About
    // the disk's centre a hyperbolic turn is an ordinary one, so (0.5, 0) goes to (0, 0.5).
    TStep turn = TextStep(146, {0}, "90", "1", "B");
    turn.refs[39] = 1;
    ASSERT_EQ(rig.Run(turn), 0);
    EXPECT_NEAR(static_cast<double>(rig.model.points[2].x), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(rig.model.points[2].y), 0.5, 1e-15);
    // The factor multiplies the hyperbolic distance and not the coordinate. From radius 0.5,
    // doubling the distance leads to 2 * 0.5 / (1 + 0.25) = 0.8, while doubling the coordinate
    // would land on the rim of the disk. The source is B again, so the result is point 3.
    TStep dilate = TextStep(146, {0}, "0", "2", "B");
    dilate.refs[39] = 1;
    ASSERT_EQ(rig.Run(dilate), 0);
    const TVec2 o(0, 0);
    EXPECT_NEAR(static_cast<double>(HypDistance(THypModel::Disk, o, rig.model.points[3])),
                static_cast<double>(2 * HypDistance(THypModel::Disk, o, rig.model.points[1])), 1e-13);
    EXPECT_NEAR(static_cast<double>(rig.model.points[3].y), 0, 1e-15);
}

} // namespace
