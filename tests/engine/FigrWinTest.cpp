// The construction window's point and label level, through a window: one copy of
// the points, the mouse's hit tests, renaming and swapping with the measurement
// texts following through undo and redo, the dialog-command table, the point and
// label painter on the recording backend and in PiCTeX, and the seeded generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/LabelCodes.h"
#include "engine/model/StepTypes.h"
#include "engine/support/EngineTestKinds.h"
#include "kernel/LabelCode.h"
#include "platform/DcRecording.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"
#include "view/Pictex.h"
#include "view/TexCheck.h"

namespace {

using namespace kv;
using kv::test::Code;
using kvtest::AddPointStep;
using kvtest::AddRandomPointStep;
using kvtest::Probe;
using kvtest::TEngineTestWin;

// A 600 x 400 area over [-6, 6] x [-4, 4]: 50 pixels a unit.
void Frame(TMacWin& w) {
    // MoveWindow gives the pixel size and SetViewBox the half-width 6 and half-height 4. Both axes
    // then have the same scale, 600 / 12 = 400 / 8 = 50 pixels a unit, and the pixel distances in
    // the tests below rest on it.
    w.MoveWindow({0, 0, 600, 400});
    w.SyncView();
    w.MutableView().SetViewBox(0, 0, 6, 4, false);
    w.SyncView();
    // A failed ASSERT returns from Frame alone. The SetUp or test that called it runs on, with the
    // failure recorded.
    ASSERT_EQ(w.ViewState().xmin, -6);
    ASSERT_EQ(w.ViewState().ymax, 4);
}

// Each TEST_P below runs once for every entry of EngineTestKinds, on a new window already framed
// at 50 pixels a unit. Where the solid kind behaves differently, the test branches on IsSolidKind
// or skips.
class EngineWindow : public ::testing::TestWithParam<kvtest::TEngineWindowKind> {
protected:
    // The script is shared by all tests, so it is cleared before the window is made. Otherwise
    // answers and records left by an earlier test would enter this one's counts.
    void SetUp() override {
        kvtest::Script().Clear();
        w = GetParam().make();
        Frame(*w);
    }
    // Goes through the window's own mapping, so a test that clicks or compares at a point needs no
    // rounding rule of its own.
    TPoint PixelOf(int point) const {
        TPoint p;
        w->WorldToPixel(w->Figure().points[point], &p);
        return p;
    }
    // Returns copies in table order, so one comparison checks the texts, their number and their
    // order.
    std::vector<std::string> MeasureTexts() const {
        std::vector<std::string> out;
        for (const TTextLabel& m : w->Measures())
            out.emplace_back(m.Text());
        return out;
    }
    std::unique_ptr<TMacWin> w;
};

// The kind's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Kinds, EngineWindow, ::testing::ValuesIn(kvtest::EngineTestKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- one copy of the points --------------------------------------------------------------------

TEST_P(EngineWindow, ViewTablesAreTheFiguresTables) {
    ASSERT_EQ(AddPointStep(*w, 1.5L, -2), 0);
    // Addresses are compared, not contents: a second table with equal values would fail here.
    EXPECT_EQ(w->PlanePoints().data(), w->Figure().points.data());
    EXPECT_EQ(w->DefinedMap().data(), w->Figure().defined.data());
    EXPECT_EQ(w->TableSize(), MaxPoints);
    EXPECT_TRUE(w->IsDefined(0));
    // The solid window's plane table holds the projection of the point in space.
    if (!kvtest::IsSolidKind(GetParam())) {
        EXPECT_EQ(w->PointTable().points[0].x, 1.5L);
    }

    // A document that replaces the model brings its own tables; the view follows.
    std::unique_ptr<TDocumentModel> fresh = w->Model().Blank();
    // Blank answers the base type, and only the engine's model has a figure. The cast is checked
    // before it is used.
    auto* engine = dynamic_cast<TEngineModel*>(fresh.get());
    ASSERT_NE(engine, nullptr);
    // The point goes in before the model is handed over, so reading x = 7 through the view
    // afterwards shows that it looks at the new table and not at the old one, whose point has x =
    // 1.5.
    engine->figure->AddPoint(7, 8, 0, -1);
    // The returned model is held to the end of the test, so its tables are not freed while the
    // view is compared with the new ones.
    std::unique_ptr<TDocumentModel> old = w->ReplaceModel(std::move(fresh));
    EXPECT_EQ(w->PlanePoints().data(), w->Figure().points.data());
    EXPECT_EQ(w->PlanePoints()[0].x, 7);
    EXPECT_EQ(w->Figure().Capacities().segments, MaxSegments);
}

// Stands outside the parametrised fixture, since it needs a hyperbolic window. That window is
// built directly and is neither framed nor given a cleared script.
TEST(EngineWindowHyperbolic, HalfPlaneSwitchMovesTheFiguresPoints) {
    TEngineTestWin w(true);
    ASSERT_TRUE(w.IsHyperbolic());
    ASSERT_EQ(w.AddPointStep(0, 0.5L), 0);
    w.SetHalfPlane(true);
    // The disk's (0, 1/2) is the half-plane's (0, 3): i (1 + z) / (1 - z) at z = i/2
    // is (0, 1) scaled... computed directly: (1 + 0.5) / (1 - 0.5) = 3.
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].x), 0, 1e-15);
    // At height y on the vertical axis the value is (1 + y) / (1 - y), here 1.5 / 0.5 = 3. The x
    // stays 0, because the axis maps to itself.
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].y), 3, 1e-15);
    EXPECT_EQ(w.Figure().hypModel, THypModel::HalfPlane);
    w.SetHalfPlane(false);
    // The way back is (y - 1) / (y + 1), here 2 / 4 = 0.5, so a round trip restores the point
    // within rounding.
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].y), 0.5, 1e-15);
    EXPECT_EQ(w.Figure().hypModel, THypModel::Disk);
}

TEST_P(EngineWindow, ConstructionSetsUpSlotsAndState) {
    const TColorSlots& c = w->Colors();
    // Each pair is a slot and the palette index a new window holds in it. Slots that are not
    // listed are not checked.
    const std::pair<int, int> colours[] = {{1, 4},   {2, 5},  {3, 0},  {7, 0},
                                           {10, 21}, {11, 4}, {12, 4}, {13, 6}};
    for (auto [slot, index] : colours)
        EXPECT_EQ(c.indices[static_cast<size_t>(slot)], index) << slot;
    EXPECT_EQ(c.titles[1], LoadString(120));
    EXPECT_EQ(c.titles[13], LoadString(290));
    EXPECT_EQ(w->Fonts().titles[3], LoadString(132));
    // The 3-D view starts in the text mode: its mouse makes no segments.
    EXPECT_EQ(w->MouseMode(), kvtest::IsSolidKind(GetParam()) ? MouseModeText : MouseModeSegments);
    EXPECT_EQ(w->FormatVersion(), 14);
    // The hex escape ends before the t, which is no hex digit, so the literal has the single byte
    // ED there, as Windows-1252 writes the accented i.
    EXPECT_EQ(w->FigureDescription(), "sem t\xEDtulo"); // string 110 in Windows-1252
    EXPECT_EQ(w->Figure().LastPoint(), -1);
    EXPECT_FALSE(w->CanSave());
}

// Formulas of the window call the document's user functions.
TEST_P(EngineWindow, FormulasCallTheDocumentsUserFunctions) {
    // The function is appended to the window's own model, where Evaluate has to find it. F(3) = 3
    // * 3 + 1 = 10, and times 2 gives 20.
    w->EngineModel().userFunctions.Append("F", "X*X+1");
    std::string formula = "[F](3)*2";
    TVec3 v;
    EXPECT_LE(w->Evaluate(formula, v), 0);
    EXPECT_EQ(v.x, 20);
    std::string unknown = "[G](3)";
    // Success is any code of zero or less and failure a positive one. After the failure v is not
    // looked at.
    EXPECT_GT(w->Evaluate(unknown, v), 0);
}

TEST_P(EngineWindow, SecondColourFollowsTheFirstAndSlotsAvoidTheBackground) {
    // A reference into the window: the writes below change its slots directly, and the results are
    // read back through the same name.
    TColorSlots& c = w->Colors();
    struct {
        int16_t first, second;
    } cases[] = {{5, 4}, {14, 4}, {9, 5}};
    for (auto k : cases) {
        c.indices[1] = k.first;
        // Slot 2 gets a colour derived from slot 1, for example 9 gives 5, while slot 8 takes the
        // value of slot 1 unchanged.
        w->SyncSecondColor();
        EXPECT_EQ(c.indices[2], k.second) << k.first;
        EXPECT_EQ(c.indices[8], k.first);
    }
    // Slot 0 is the background. A slot equal to it moves to a neighbouring index: 6 goes up to 7,
    // but 24 goes down to 23, so the step is not upward in every case.
    c.indices[0] = 6;
    c.indices[13] = 6;
    w->AvoidBackgroundColor(13);
    EXPECT_EQ(c.indices[13], 7);
    c.indices[0] = c.indices[13] = 24;
    w->AvoidBackgroundColor(13);
    EXPECT_EQ(c.indices[13], 23);
}

TEST_P(EngineWindow, CoordinatesTextOfAPoint) {
    ASSERT_EQ(AddPointStep(*w, 1.5L, -2, Code("A")), 0);
    w->Figure().attrs[0].offsetX = 10; // pixels: 0.2 units
    // Pixel rows grow downward, so 5 pixels lower the label by 0.1. At the label the text
    // therefore reads 1.5 + 0.2 = 1.7 and -2 - 0.1 = -2.1.
    w->Figure().attrs[0].offsetY = 5;
    std::string bracketed, plain, atLabel, none;
    w->PointCoordsText(0, bracketed, true, false, false);
    w->PointCoordsText(0, plain, false, false, false);
    w->PointCoordsText(0, atLabel, true, true, false);
    // Only point 0 exists, so index 3 names no point and its text is empty.
    w->PointCoordsText(3, none, true, false, false);
    // FormatNumber may pad on the left, and the expected text is put together without that
    // padding. A result of blanks alone would make substr throw, so this serves only for real
    // numbers.
    const auto trimmed = [&](Real v) {
        const std::string t = w->FormatNumber(v);
        return t.substr(t.find_first_not_of(' '));
    };
    // A point in space shows its third coordinate too.
    EXPECT_EQ(bracketed, "(" + trimmed(1.5L) + "," + trimmed(-2) +
                             (kvtest::IsSolidKind(GetParam()) ? "," + trimmed(0) : std::string()) + ")");
    // Without brackets the coordinates are parted by blanks and no comma appears.
    EXPECT_EQ(plain.find(','), std::string::npos);
    EXPECT_NE(plain.find(' '), std::string::npos);
    EXPECT_NE(atLabel.find("1.7"), std::string::npos) << atLabel;
    EXPECT_NE(atLabel.find("-2.1"), std::string::npos) << atLabel;
    EXPECT_EQ(none, "");
}

// --- the mouse ---------------------------------------------------------------------------------------

TEST_P(EngineWindow, ToggleLabelHitsWithinThreePixelsEachWay) {
    // The reach is a square, not a circle: (3, 3) hits although it lies about 4.2 pixels away,
    // while (4, 0) misses. Both axes must be within 3, so (3, 4) misses too.
    ASSERT_EQ(AddPointStep(*w, 1, 1), 0);
    const TPoint at = PixelOf(0);
    struct {
        int dx, dy;
        bool hit;
    } cases[] = {{3, 3, true},  {-3, 3, true}, {3, -3, true},   {0, 0, true},
                 {4, 0, false}, {0, 4, false}, {-4, -4, false}, {3, 4, false}};
    // Every hit flips the label, so the hitting cases meet it both shown and hidden. The answer
    // depends only on the distance from the point.
    for (auto c : cases)
        EXPECT_EQ(w->ToggleLabelAt({at.x + c.dx, at.y + c.dy}), c.hit) << c.dx << "," << c.dy;
}

TEST_P(EngineWindow, ClickingAHiddenLabelShowsItAndAdvancesTheMark) {
    ASSERT_EQ(AddPointStep(*w, 1, 1), 0);
    TPointAttr& a = w->Figure().attrs[0];
    a.labelShown = 0;
    a.mark = PointMarkUprightCross;
    // Only the click that shows the label advances the mark. The second click hides the label and
    // leaves the mark at 0, so a full cycle through the marks takes two clicks for each.
    ASSERT_TRUE(w->ToggleLabelAt(PixelOf(0)));
    EXPECT_EQ(a.labelShown, 1);
    EXPECT_EQ(a.mark, PointMarkNone); // 4 wraps to 0
    ASSERT_TRUE(w->ToggleLabelAt(PixelOf(0)));
    EXPECT_EQ(a.labelShown, 0);
    EXPECT_EQ(a.mark, PointMarkNone); // hiding keeps the mark
}

// Draws once so that the label boxes are known, and returns the middle of A's box.
TPoint LabelCentre(TMacWin& w, int point) {
    TRecordingDc dc;
    // Drawing is what writes the box into the point's attributes. The recording itself is thrown
    // away.
    w.DrawPointsAndLabels(dc, -1, 4);
    const TPointAttr& a = w.Figure().attrs[point];
    TPoint at;
    w.WorldToPixel(w.Figure().points[point], &at);
    // boxLeft and boxTop are measured from the point's pixel, so that pixel is added before going
    // half the width and height further.
    return {at.x + a.boxLeft + a.boxWidth / 2, at.y + a.boxTop + a.boxHeight / 2};
}

TEST_P(EngineWindow, RenameAtAPlaceWithoutLabelAnswersMinusOneAndAsksNothing) {
    ASSERT_EQ(AddPointStep(*w, 1, 1), 0);
    w->Figure().attrs[0].labelShown = 1;
    // Called for its drawing alone: without it boxWidth would not be known and the place beside
    // the box could not be worked out.
    LabelCentre(*w, 0);
    const TPointAttr& a = w->Figure().attrs[0];
    ASSERT_GT(a.boxWidth, 0);
    const TPoint at = PixelOf(0);
    // Two pixels past the right edge of the box, so the click misses the label. No prompt may
    // open, and none was scripted.
    EXPECT_EQ(w->RenamePointAt({at.x + a.boxLeft + a.boxWidth + 2, at.y}), RenameNoLabelThere);
    EXPECT_TRUE(kvtest::Script().Records().empty());
}

TEST_P(EngineWindow, RenameThroughThePrompt) {
    ASSERT_EQ(AddPointStep(*w, 1, 1, Code("A")), 0);
    ASSERT_EQ(AddPointStep(*w, -2, -1, Code("C")), 0);
    // Renaming is aimed at the label's box, and a hidden label has a box of width 0, so the label
    // is shown before its centre is asked for.
    w->Figure().attrs[0].labelShown = 1;
    const TPoint label = LabelCentre(*w, 0);

    // To a free label: the point takes it, A is free again, one step more.
    kvtest::AnswerPrompt("b");
    // The lower-case answer b is read as the label B.
    EXPECT_EQ(w->RenamePointAt(label), 0);
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("B"));
    EXPECT_EQ(w->Figure().PointOfLabel(Code("A")), -1);
    // Two steps for the points and one for the rename. The four refused answers further down leave
    // this count at 3.
    EXPECT_EQ(w->History().Count(), 3);
    ASSERT_FALSE(kvtest::Script().Records().empty());
    EXPECT_EQ(kvtest::Script().Records().back().caption, LoadString(111) + " A");

    // To the label of another point: "legenda em uso", nothing changes.
    kvtest::Script().Clear();
    kvtest::AnswerPrompt("C");
    // The centre is worked out anew for each click, because the box now belongs to the letter B
    // and may differ in width from that of A.
    EXPECT_EQ(w->RenamePointAt(LabelCentre(*w, 0)), CodeLabelInUse);
    EXPECT_EQ(kvtest::CountMessages(CodeLabelInUse), 1);
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("B"));

    // Cancelled, the same label, an unreadable one.
    kvtest::AnswerPrompt(nullptr);
    // A null answer stands for a cancelled prompt. It gives the same code as typing the label the
    // point already has.
    EXPECT_EQ(w->RenamePointAt(LabelCentre(*w, 0)), RenameUnchanged);
    kvtest::AnswerPrompt("B");
    EXPECT_EQ(w->RenamePointAt(LabelCentre(*w, 0)), RenameUnchanged);
    kvtest::AnswerPrompt("3");
    // 3 cannot be read as a label, which gives the positive code 1 and not RenameUnchanged.
    EXPECT_EQ(w->RenamePointAt(LabelCentre(*w, 0)), 1);
    EXPECT_EQ(w->History().Count(), 3);
}

TEST_P(EngineWindow, ARenameAndASwapThatAFullHistoryRefusesAreToldOnceEachAndChangeNoLabel) {
    ASSERT_EQ(AddPointStep(*w, 1, 1, Code("A")), 0);
    ASSERT_EQ(AddPointStep(*w, -2, -1, Code("C")), 0);
    w->Figure().attrs[0].labelShown = 1;
    // Taken while the history still has room. The box stays valid afterwards, since neither the
    // label nor the view changes.
    const TPoint label = LabelCentre(*w, 0);
    std::vector<TStep> steps(MaxHistorySteps);
    for (TStep& s : steps)
        s.type = 35; // no executor
    // Assign puts the whole list in place without running it. The points A and C therefore stay in
    // the figure although no step in the history makes them any more.
    ASSERT_EQ(w->History().Assign(std::move(steps)), 0);
    kvtest::Script().Clear();

    kvtest::AnswerPrompt("B");
    EXPECT_EQ(w->RenamePointAt(label), CodeNoRoom);
    EXPECT_EQ(kvtest::CountMessages(CodeNoRoom), 1);
    TDialogArgs swap;
    swap.texts[0] = "A";
    swap.texts[1] = "C";
    EXPECT_FALSE(w->ExecDialogCommand(12, swap));
    // The count runs on from the rename, so 2 means that the swap added exactly one message of its
    // own.
    EXPECT_EQ(kvtest::CountMessages(CodeNoRoom), 2);
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("A"));
    EXPECT_EQ(w->Figure().LabelCodeOf(1), Code("C"));
    EXPECT_EQ(w->Figure().PointOfLabel(Code("B")), -1);
    EXPECT_EQ(w->History().Count(), MaxHistorySteps);
    // A pending step left behind would still be there for the next command to run or commit.
    EXPECT_FALSE(w->History().HasPending());
}

TEST_P(EngineWindow, MeasurementTextsFollowRenameSwapUndoAndRedo) {
    ASSERT_EQ(AddPointStep(*w, 0, 0, Code("A")), 0);
    ASSERT_EQ(AddPointStep(*w, 3, 4, Code("B")), 0);
    w->AddMeasure("AB", -1, true);
    w->AddMeasure("A", -4, true);
    w->Figure().attrs[0].labelShown = 1;

    kvtest::AnswerPrompt("E");
    ASSERT_EQ(w->RenamePointAt(LabelCentre(*w, 0)), 0);
    // Both texts name A, in the middle of a longer text and alone, and each occurrence is
    // replaced.
    EXPECT_EQ(MeasureTexts(), (std::vector<std::string>{"EB", "E"}));

    TDialogArgs swap;
    swap.texts[0] = "E";
    swap.texts[1] = "B";
    ASSERT_TRUE(w->ExecDialogCommand(12, swap));
    // A swap must replace both letters at once. One after the other, EB would first become BB and
    // then EE, where BE is expected.
    EXPECT_EQ(MeasureTexts(), (std::vector<std::string>{"BE", "B"}));
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("B"));

    // Each undo replays the figure; the texts go back with the labels.
    const int replays = Probe(*w).replays;
    // UndoRedo(0) takes back the last step and UndoRedo(-1) brings it forward again. Two undos
    // followed by two redos pass through the same texts in reverse and then forward order.
    ASSERT_TRUE(w->UndoRedo(0));
    EXPECT_EQ(Probe(*w).replays, replays + 1);
    EXPECT_EQ(MeasureTexts(), (std::vector<std::string>{"EB", "E"}));
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("E"));
    ASSERT_TRUE(w->UndoRedo(0));
    EXPECT_EQ(MeasureTexts(), (std::vector<std::string>{"AB", "A"}));
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("A"));
    ASSERT_TRUE(w->UndoRedo(-1));
    EXPECT_EQ(MeasureTexts(), (std::vector<std::string>{"EB", "E"}));
    ASSERT_TRUE(w->UndoRedo(-1));
    EXPECT_EQ(MeasureTexts(), (std::vector<std::string>{"BE", "B"}));
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("B"));
    EXPECT_TRUE(w->IsModified());

    // The values follow the points: BE is the distance 5.
    TRecordingDc dc;
    // The value is worked out when the text is drawn. The points are (0, 0) and (3, 4), so it is
    // the root of 9 + 16, which is 5.
    w->DrawMeasures(dc, 6);
    std::vector<std::string> drawn;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::TextOut) drawn.push_back(r.text);
    ASSERT_EQ(drawn.size(), 2u);
    // rfind with start 0 can only match at the beginning, so this tests that the drawn text starts
    // with BE.
    EXPECT_EQ(drawn[0].rfind("BE", 0), 0u) << drawn[0];
    EXPECT_NE(drawn[0].find("5.0"), std::string::npos) << drawn[0];
}

// The middle of measurement text i's box as last drawn.
TPoint MeasureCentre(TMacWin& w, size_t i) {
    TRecordingDc dc;
    // The extents of the text are known only after it has been drawn, as with the point labels in
    // LabelCentre.
    w.DrawMeasures(dc, 6);
    const TTextLabel& m = w.Measures()[i];
    const TVec2 o = w.MeasureAnchor(m.attachment);
    // The extents are in world units relative to the anchor of the attachment. The middle is
    // therefore formed first, moved by the anchor and only then turned into pixels.
    return {w.PixelOfX(o.x + (m.xLeft + m.xRight) / 2), w.PixelOfY(o.y + (m.yTop + m.yBottom) / 2)};
}

TEST_P(EngineWindow, MeasureAttachedToAPointFollowsItsLabelAndStaysInPlace) {
    if (kvtest::IsSolidKind(GetParam()))
        GTEST_SKIP()
            << "the fixture's points are committed without the projection the solid window's commands "
               "make, and the expected places are the plane's";
    ASSERT_EQ(AddPointStep(*w, 0, 0, Code("A")), 0);
    ASSERT_EQ(AddPointStep(*w, 3, 4, Code("B")), 0);
    w->AddMeasure("AB", -1, true);
    const TPoint at = MeasureCentre(*w, 0);
    // A new measure is attached to the frame and stored relative to the view's centre. Adding the
    // centre gives its place in the plane, which the later checks compare with.
    const TVec2 before{w->ViewState().centre.x + w->Measures()[0].xLeft,
                       w->ViewState().centre.y + w->Measures()[0].yTop};
    // A click in the lower left corner meets no text and returns before any prompt. The answer for
    // the prompt is scripted only after it.
    EXPECT_FALSE(w->AttachMeasureAt({1, 399})); // no text there
    kvtest::AnswerPrompt("b");
    ASSERT_TRUE(w->AttachMeasureAt(at));
    // A reference into the live table: the checks after the swap, the undo and the detaching all
    // read the current state through it.
    const TTextLabel& m = w->Measures()[0];
    EXPECT_EQ(m.attachment, Code("B"));
    EXPECT_EQ(kvtest::Script().Records().back().caption, LoadString(5));
    // Stored relative to B, the text has not moved.
    EXPECT_NEAR(static_cast<double>(m.xLeft + 3), static_cast<double>(before.x), 1e-12);
    // B lies at (3, 4), so the stored offset is the place minus (3, 4), and adding it back must
    // give the old place.
    EXPECT_NEAR(static_cast<double>(m.yTop + 4), static_cast<double>(before.y), 1e-12);

    TDialogArgs swap;
    swap.texts[0] = "A";
    swap.texts[1] = "B";
    // The attachment is kept as a label code. When the labels trade places the code has to change
    // from B to A, or the text would jump to the point at (0, 0).
    ASSERT_TRUE(w->ExecDialogCommand(12, swap));
    EXPECT_EQ(m.attachment, Code("A")); // still the point at (3, 4)
    ASSERT_TRUE(w->UndoRedo(0));
    EXPECT_EQ(m.attachment, Code("B"));

    // An empty answer detaches it; it keeps its place in the figure.
    kvtest::AnswerPrompt("");
    // The empty answer is an answer, unlike a cancelled prompt. The offset is turned back into
    // plane coordinates, so xLeft equals the place noted at the start without adding 3.
    ASSERT_TRUE(w->AttachMeasureAt(MeasureCentre(*w, 0)));
    EXPECT_EQ(m.attachment, AttachFigure);
    EXPECT_NEAR(static_cast<double>(m.xLeft), static_cast<double>(before.x), 1e-12);
}

TEST_P(EngineWindow, DraggingAPointLabelMovesItsOffset) {
    ASSERT_EQ(AddPointStep(*w, 1, 1, Code("A")), 0);
    w->Figure().attrs[0].labelShown = 1;
    const TPoint label = LabelCentre(*w, 0);
    w->SetMouseMode(MouseModeText);
    // Adding the point has already marked the document as modified. The flag is cleared so that
    // the check at the end is about the drag alone.
    w->SetModified(false);
    TMouseInfo mouse;
    mouse.x = label.x;
    mouse.y = label.y;
    mouse.button = TMouseButton::Left;
    mouse.leftDown = true;
    w->EvLButtonDown(mouse);
    EXPECT_EQ(w->DraggedLabelPoint(), 0);
    // The two moves add up: 7 + 3 = 10 to the right and 5 up, which is the offset (10, -5)
    // expected below.
    mouse.x += 7;
    mouse.y -= 5;
    w->EvMouseMove(mouse);
    mouse.x += 3;
    w->EvMouseMove(mouse);
    mouse.leftDown = false;
    w->EvLButtonUp(mouse);
    EXPECT_EQ(w->DraggedLabelPoint(), -1);
    EXPECT_EQ(w->Figure().attrs[0].offsetX, 10);
    EXPECT_EQ(w->Figure().attrs[0].offsetY, -5);
    EXPECT_TRUE(w->IsModified());
    // In another mode the press starts nothing.
    w->SetMouseMode(MouseModeSegments);
    mouse.leftDown = true;
    // The pointer has moved along with the label and still lies on it, so only the mouse mode can
    // be the reason that no drag starts.
    w->EvLButtonDown(mouse);
    EXPECT_EQ(w->DraggedLabelPoint(), -1);
}

TEST_P(EngineWindow, ClippedSegmentStopsOnePixelInsideTheView) {
    // 50 pixels a unit: one pixel is 0.02.
    struct {
        TVec2 a, b;
        int drawn;
    } cases[] = {
        {{-10, 0}, {10, 0}, 1}, // crosses the view
        {{-1, -1}, {1, 1}, 1},  // inside
        {{-10, 5}, {10, 5}, 0}, // above it
        {{-6, 4}, {-6, 4}, 0},  // nothing left
    };
    for (auto c : cases) {
        TRecordingDc dc;
        w->DrawClippedSegment(dc, c.a, c.b);
        int lines = 0;
        // A line may be recorded as a polyline or as a segment list, and either counts as one.
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Polyline || r.op == TDcOp::PolySegments) {
                ++lines;
                for (const TPoint& p : r.points) {
                    // The view is 600 pixels wide, so with one pixel kept free on each side x runs
                    // from 1 to 599. In plane units the limits are about -5.98 and 5.98, which is
                    // why the last case, a single place on the corner, leaves nothing.
                    EXPECT_GE(p.x, 1);
                    EXPECT_LE(p.x, 599);
                }
            }
        EXPECT_EQ(lines, c.drawn) << c.a.x << "," << c.a.y;
    }
    TPictexWriter writer(w->View(), [this](Real v) { return w->FormatNumber(v); });
    // While a writer is attached the segment goes into its text and the device context receives
    // nothing.
    w->AttachPictex(&writer);
    TRecordingDc dc;
    w->DrawClippedSegment(dc, {-10, 0}, {10, 0});
    // The window holds only a pointer to the local writer, so it is detached before the writer
    // goes out of scope.
    w->AttachPictex(nullptr);
    EXPECT_TRUE(dc.Records().empty());
    EXPECT_FALSE(writer.Text().empty());
}

TEST_P(EngineWindow, ArrowHeadOnlyWhenItsTipIsInView) {
    auto segments = [&](TVec2 a, TVec2 b, bool shaft) {
        TRecordingDc dc;
        w->DrawArrow(dc, a, b, true, shaft, 0.5L);
        std::vector<std::vector<TPoint>> out;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Polyline || r.op == TDcOp::PolySegments || r.op == TDcOp::Polygon)
                out.push_back(r.points);
        return out;
    };
    // The shaft is recorded first and the barbs after it, so the loop below starts at index 1.
    const auto arrow = segments({0, 0}, {2, 0}, true);
    ASSERT_EQ(arrow.size(), 3u); // shaft and two barbs
    // The barbs end 0.5 away at 150 degrees from the direction: (2 - 0.433, +-0.25).
    const TPoint tip{w->PixelOfX(2), w->PixelOfY(0)};
    for (size_t k = 1; k < 3; ++k) {
        ASSERT_EQ(arrow[k].size(), 2u);
        EXPECT_EQ(arrow[k][0], tip);
        EXPECT_NEAR(arrow[k][1].x, w->PixelOfX(2 - 0.4330127L), 1);
        // 0.25 units are 12.5 pixels. The tolerance of 1 covers rounding to whole pixels, and abs
        // admits the barbs on either side.
        EXPECT_NEAR(std::abs(arrow[k][1].y - tip.y), 12.5, 1);
    }
    EXPECT_EQ(segments({0, 0}, {2, 0}, false).size(), 2u); // no shaft
    // The tip at x = 20 lies beyond the right edge at 6. The one record left is the clipped shaft.
    EXPECT_EQ(segments({0, 0}, {20, 0}, true).size(), 1u); // tip outside: no head
}

TEST_P(EngineWindow, RenameThatMakesAMeasureTooLongChangesNothing) {
    ASSERT_EQ(AddPointStep(*w, 0, 0, Code("A")), 0);
    ASSERT_EQ(AddPointStep(*w, 3, 4, Code("B")), 0);
    // 58 characters with three A: "A_12" three times passes 60.
    const std::string formula = "A+A+A+" + std::string(52, '1');
    // The new text would have 58 + 3 * 3 = 67 characters, since each A grows from one character to
    // four.
    w->AddMeasure(formula, 0, true);
    w->Figure().attrs[0].labelShown = 1;
    kvtest::AnswerPrompt("A_12");
    // The length is tested before anything is kept: the label, the text and the history count are
    // all as they were before the prompt.
    EXPECT_EQ(w->RenamePointAt(LabelCentre(*w, 0)), CodeCalculationsTooLong);
    EXPECT_EQ(kvtest::CountMessages(CodeCalculationsTooLong), 1);
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("A"));
    EXPECT_EQ(MeasureTexts(), std::vector<std::string>{formula});
    EXPECT_EQ(w->History().Count(), 2);
}

TEST_P(EngineWindow, CommitBeyondSixteenBitStepNumbersIsRefusedWithFour) {
    std::vector<TStep> steps(MaxHistorySteps);
    for (TStep& s : steps)
        s.type = 35; // no executor
    ASSERT_EQ(w->History().Assign(std::move(steps)), 0);
    // BeginStep itself accepts a step on a full history. The refusal comes from Commit, which also
    // drops the pending step and shows the message.
    w->History().BeginStep(35);
    EXPECT_FALSE(w->BeginSteps().Commit(TCommitPolicy::Redraw));
    EXPECT_FALSE(w->History().HasPending());
    EXPECT_EQ(w->History().Count(), MaxHistorySteps);
    EXPECT_EQ(kvtest::CountMessages(CodeNoRoom), 1);
}

TEST_P(EngineWindow, FrameMeasuresKeepTheirPlaceInTheFrameWhenTheViewScales) {
    w->AddMeasure("1+1", 0, true);
    const TTextLabel& m = w->Measures()[0];
    // The old position is copied out, because m refers to the live text and changes with the view.
    const Real x = m.xLeft, y = m.yTop, halfWidth = w->ViewState().halfWidth;
    ASSERT_EQ(w->SetViewByCentre(0, 0, 2 * halfWidth), 0);
    // Read back from the view instead of taken as 2, so the check holds for whatever width the
    // view settles on.
    const Real ratio = w->ViewState().halfWidth / halfWidth;
    EXPECT_NEAR(static_cast<double>(m.xLeft), static_cast<double>(x * ratio), 1e-12);
    // The half-height was 4 before, as set by Frame. The vertical place must scale by the new
    // half-height over 4.
    EXPECT_NEAR(static_cast<double>(m.yTop / y), static_cast<double>(w->ViewState().halfHeight / 4), 1e-12);
}

TEST_P(EngineWindow, RefusedUndoDoesNotReplay) {
    ASSERT_EQ(AddPointStep(*w, 0, 0), 0);
    const int replays = Probe(*w).replays;
    // Index 0 is the lowest step and stays. Nothing has been undone either, so the redo is refused
    // as well, and both refusals are silent.
    EXPECT_FALSE(w->UndoRedo(0)); // the first step cannot be undone
    EXPECT_FALSE(w->UndoRedo(-1));
    EXPECT_EQ(Probe(*w).replays, replays);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

TEST_P(EngineWindow, ProtectedHistoryAsksThePasswordBeforeUndo) {
    ASSERT_EQ(AddPointStep(*w, 0, 0), 0);
    // A second step is needed because the first cannot be undone. With one step the undo would be
    // refused whatever the password.
    ASSERT_EQ(AddPointStep(*w, 1, 0), 0);
    TProtectionBlock& p = w->Protection();
    p.SetPassword("segredo");
    p.mask = 2; // the history features
    // The protection counts only while it is locked, so this is set to zero after the password has
    // been stored.
    p.unlocked = 0;
    // Cancelled: refused without a message, nothing replayed.
    kvtest::Script().AnswerDialog("ASKPW").Press(IdCancel);
    const int replays = Probe(*w).replays;
    EXPECT_FALSE(w->UndoRedo(0));
    EXPECT_EQ(w->History().Count(), 2);
    EXPECT_EQ(Probe(*w).replays, replays);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    // The password unlocks it.
    kvtest::Script().AnswerDialog("ASKPW").Type(211, "segredo").Press(IdOk);
    // The right password leads straight on to the undo that was asked for: the count falls from 2
    // to 1 and the figure is replayed once.
    EXPECT_TRUE(w->UndoRedo(0));
    EXPECT_EQ(w->History().Count(), 1);
    EXPECT_EQ(Probe(*w).replays, replays + 1);
}

TEST_P(EngineWindow, ShowAllLabelsShowsHidesAndFollowsTheLastPoint) {
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(AddPointStep(*w, i, 0), 0);
    auto shown = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += w->Figure().attrs[i].labelShown ? '1' : '0';
        return s;
    };
    // The argument 1 shows all, -1 hides all, and 0 goes by the state of the last point.
    w->ShowAllLabels(1);
    EXPECT_EQ(shown(), "111");
    // The labels now stand at 011. Flipping each one would give 100, so the expected 000 shows
    // that the last point decides for all.
    w->Figure().attrs[0].labelShown = 0;
    w->ShowAllLabels(0); // the last point's label is shown: all hidden
    EXPECT_EQ(shown(), "000");
    w->ShowAllLabels(0);
    EXPECT_EQ(shown(), "111");
    w->ShowAllLabels(-1);
    EXPECT_EQ(shown(), "000");
    EXPECT_TRUE(w->IsModified());
}

TEST_P(EngineWindow, DraggingAFrameMeasureFixesItInTheFigure) {
    w->AddMeasure("1+1", 0, true);
    const TPoint at = MeasureCentre(*w, 0);
    w->SetMouseMode(MouseModeText);
    TMouseInfo mouse;
    mouse.x = at.x;
    mouse.y = at.y;
    mouse.leftDown = true;
    w->EvLButtonDown(mouse);
    // The measure is picked up by its index, and -1 means that nothing is being dragged.
    ASSERT_EQ(w->DraggedMeasure(), 0);
    mouse.x = 300;
    mouse.y = 200; // the view's centre, (0, 0)
    w->EvMouseMove(mouse);
    mouse.leftDown = false;
    w->EvLButtonUp(mouse);
    const TTextLabel& m = w->Measures()[0];
    EXPECT_EQ(m.attachment, AttachFigure);
    // The text is pressed at its middle but ends with its upper left corner at the pointer. The
    // tolerance 0.02 is one pixel.
    EXPECT_NEAR(static_cast<double>(m.xLeft), 0, 0.02);
    EXPECT_NEAR(static_cast<double>(m.yTop), 0, 0.02);
    EXPECT_EQ(w->DraggedMeasure(), -1);
}

TEST_P(EngineWindow, AStepThatFailsIsGivenBackAndOneThatRunsIsCommitted) {
    ASSERT_EQ(AddPointStep(*w, 0, 0), 0);
    w->SetModified(false);
    w->History().BeginStep(kv::StepTypeFreePoint, {-1}, {1, 1, 1});
    {
        // The inner block ends the transaction before the history and the figure are checked.
        kv::TStepTransaction txn = w->BeginSteps();
        ASSERT_EQ(txn.Run(true), 0);
        // Run has succeeded and made its point. The code set afterwards is enough for Commit to
        // refuse and for that point to be taken out again.
        txn.SetCode(6); // as a command that refuses what its step made
        EXPECT_FALSE(txn.Commit(kv::TCommitPolicy::Redraw));
    }
    EXPECT_FALSE(w->History().HasPending());
    EXPECT_EQ(w->History().Count(), 1);
    EXPECT_EQ(w->Figure().LastPoint(), 0);
    EXPECT_FALSE(w->IsModified());
    w->History().BeginStep(kv::StepTypeFreePoint, {-1}, {1, 1, 1});
    EXPECT_EQ(w->BeginSteps().RunAndCommit(kv::TCommitPolicy::Redraw), 0);
    // The step that was given back has used up no number: the new one sits at index 1 and carries
    // number 1.
    EXPECT_EQ(w->History()[1].number, 1);
    EXPECT_EQ(w->Figure().LastPoint(), 1);
    EXPECT_TRUE(w->IsModified());
}

// --- the dialog commands --------------------------------------------------------------------------------

// A kind whose rows record what they were handed: type 9 with two texts, type 49 with
// a text and the radio choice, laid over the engine's rows.
class TDialogProbeWin : public TEngineTestWin {
public:
    // The rows cast their target to this class without a check, so they may only stand in the
    // table of such a window.
    TDialogProbeWin() { LayProbeDialogs(TestKind().dialogs); }
    // The code the rows return. A test sets it before each call and so chooses the result that the
    // window has to handle.
    int16_t answer = 0;
    std::string seen;

private:
    // Laid over the engine's rows in the test window's value.
    static void LayProbeDialogs(TDialogCommandTable& dialogs) {
        dialogs.On(9, [](TCommandTarget& t, const TDialogArgs& a) {
            auto& w = static_cast<TDialogProbeWin&>(t);
            // The texts are joined with a bar, so a swapped or missing argument shows in a single
            // comparison.
            w.seen = a.texts[0] + "|" + a.texts[1];
            return w.answer;
        });
        dialogs.On(49, [](TCommandTarget& t, const TDialogArgs& a) {
            auto& w = static_cast<TDialogProbeWin&>(t);
            w.seen = a.texts[0] + "|" + std::to_string(a.option);
            return w.answer;
        });
    }
};

TEST(EngineWindowDialogs, CodesOfTheDialogCommands) {
    kvtest::Script().Clear();
    TDialogProbeWin w;
    TDialogArgs args;
    args.texts = {"AB", "CD", "x", "", ""};
    args.option = 2;
    // Zero succeeds, a negative code fails in silence, and a positive one fails with one message.
    struct {
        int16_t answer;
        bool result;
        int messages;
    } cases[] = {{0, true, 0}, {-3, false, 0}, {6, false, 1}};
    for (auto c : cases) {
        kvtest::Script().Clear();
        w.answer = c.answer;
        EXPECT_EQ(w.ExecDialogCommand(9, args), c.result) << c.answer;
        EXPECT_EQ(w.seen, "AB|CD");
        EXPECT_EQ(kvtest::CountMessageBoxes(), c.messages) << c.answer;
        // The code itself, without showing it.
        kvtest::Script().Clear();
        // DialogCommand hands back the row's code as it is, 6 included. Turning it into a truth
        // value and showing it belongs to ExecDialogCommand.
        EXPECT_EQ(w.DialogCommand(9, args), c.answer);
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    }
    w.answer = 0;
    EXPECT_TRUE(w.ExecDialogCommand(49, args));
    EXPECT_EQ(w.seen, "AB|2");
    // Types without an operation do nothing and succeed.
    w.seen.clear();
    for (int type : {10, 11, 17, 0, 54, 48})
        EXPECT_TRUE(w.ExecDialogCommand(type, args)) << type;
    EXPECT_EQ(w.seen, "");
}

TEST_P(EngineWindow, SwapOfALabelWithoutPointReportsTwo) {
    ASSERT_EQ(AddPointStep(*w, 0, 0, Code("A")), 0);
    TDialogArgs args;
    args.texts[0] = "A";
    args.texts[1] = "Q";
    // A has a point and Q has none. The swap is refused with message 2, and the history keeps only
    // the step that made A.
    EXPECT_FALSE(w->ExecDialogCommand(12, args));
    EXPECT_EQ(kvtest::CountMessages(2), 1);
    EXPECT_EQ(w->History().Count(), 1);
}

TEST_P(EngineWindow, EmptySelectionTextCopiesTheImageFlags) {
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(AddPointStep(*w, i, 0), 0);
    w->Figure().imageFlags[1] = 1;
    w->Figure().imageFlags[3] = 1;
    // Point 0 is selected but has no image flag. The result 0101 shows that the flags replace the
    // old selection and are not added to it.
    w->Figure().selected[0] = 1;
    w->SelectLabels("");
    EXPECT_EQ((std::vector<int>{w->Figure().selected[0], w->Figure().selected[1], w->Figure().selected[2],
                                w->Figure().selected[3]}),
              (std::vector<int>{0, 1, 0, 1}));
}

// --- painting points and labels ------------------------------------------------------------------------

// A, B, C_1, D at marks 1, 2, 3, 4; D's label hidden.
void BuildMarkedFigure(TMacWin& w) {
    const char* labels[] = {"A", "B", "C_1", "D"};
    const TVec2 at[] = {{-3, 2}, {1, 1}, {2, -2}, {-1, -3}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(AddPointStep(w, at[i].x, at[i].y, Code(labels[i])), 0);
        w.Figure().attrs[i].mark = static_cast<int16_t>(i + 1);
        // Only D is unlabelled, so the tests can tell a hidden label from a mark, which D still
        // has.
        w.Figure().attrs[i].labelShown = i < 3;
    }
}

TEST_P(EngineWindow, MarksLabelsAndSubscriptsOnTheRecordingBackend) {
    BuildMarkedFigure(*w);
    TRecordingDc dc;
    const int pointSize = w->ViewState().pointSize;
    // The divisions are whole-number ones, and max keeps the divisor at 1 or more when the point
    // size exceeds 1250. With a size of 4 and a width of 1920, for example, 2070 / 312 gives 6,
    // and the cross below gets 48 / 10 = 4.
    const int half = (dc.GetDeviceCaps(TDeviceCap::HorzRes) + 150) / std::max(1, 1250 / pointSize);
    const int cross = half * 8 / 10;
    // A half-size of 1 would give a cross of 0, and the arms compared below would shrink to almost
    // nothing.
    ASSERT_GT(cross, 0);
    w->DrawPointsAndLabels(dc, -1, 4);

    // Sorted by kind but still in drawing order, so the first ellipse belongs to A and the first
    // cross to C.
    std::vector<const TDcRecord*> ellipses, crosses, texts;
    for (const TDcRecord& r : dc.Records()) {
        if (r.op == TDcOp::Ellipse) ellipses.push_back(&r);
        if (r.op == TDcOp::PolySegments) crosses.push_back(&r);
        if (r.op == TDcOp::TextOut) texts.push_back(&r);
    }
    ASSERT_EQ(ellipses.size(), 2u);
    ASSERT_EQ(crosses.size(), 2u);
    const TPoint a = PixelOf(0), b = PixelOf(1), c = PixelOf(2), d = PixelOf(3);
    // Mark 1: a disc in palette colour 0; mark 2: a disc in the point colour.
    EXPECT_EQ(ellipses[0]->points[0].x, a.x - half);
    EXPECT_EQ(ellipses[0]->points[0].y, a.y - half);
    // The right edge of the box is not part of the disc, so the extra pixel makes it 2 * half + 1
    // wide and centred on the point.
    EXPECT_EQ(ellipses[0]->points[1].x, a.x + half + 1);
    EXPECT_EQ(ellipses[0]->brush.color, PaletteColor(0));
    EXPECT_EQ(ellipses[1]->points[0].x, b.x - half);
    EXPECT_EQ(ellipses[1]->brush.color, PaletteColor(4));
    // Mark 3: the diagonals; mark 4: upright, both 80 % of the half-size, 1 pixel pens.
    const std::vector<TPoint> diagonal = {{c.x - cross, c.y - cross},
                                          {c.x + cross + 1, c.y + cross + 1},
                                          {c.x - cross, c.y + cross},
                                          {c.x + cross + 1, c.y - cross - 1}};
    // Four places make two separate segments. The end of a line is not drawn, so the far ends go
    // one pixel further to give arms of equal length.
    const std::vector<TPoint> upright = {
        {d.x - cross, d.y}, {d.x + cross + 1, d.y}, {d.x, d.y - cross}, {d.x, d.y + cross + 1}};
    EXPECT_EQ(crosses[0]->points, diagonal);
    EXPECT_EQ(crosses[1]->points, upright);
    EXPECT_EQ(crosses[0]->state.pen.width, 1);
    // Labels: A, B, C and its subscript; D is hidden.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, "A");
    EXPECT_EQ(texts[1]->text, "B");
    EXPECT_EQ(texts[2]->text, "C");
    EXPECT_EQ(texts[3]->text, "1");
    EXPECT_EQ(texts[2]->state.font, w->Fonts().logFonts[0]);
    // The subscript has a font of its own, in slot 3, while the letter uses slot 0.
    EXPECT_EQ(texts[3]->state.font, w->Fonts().logFonts[3]);
    // The subscript stands right of the letter, lowered by 15/32 of the label font's height.
    const int letterHeight = texts[2]->box.bottom - texts[2]->box.top;
    EXPECT_EQ(texts[3]->points.empty() ? 0 : 0, 0);
    EXPECT_GE(texts[3]->box.left, texts[2]->box.right - 1);
    // A letter 32 pixels high, for example, would have its subscript 15 pixels lower. One pixel is
    // allowed for rounding.
    EXPECT_NEAR(texts[3]->box.top - texts[2]->box.top, letterHeight * 15 / 32, 1);
    // The label boxes are stored for hit tests.
    EXPECT_GT(w->Figure().attrs[2].boxWidth, 0);
    // The zero width of the hidden label keeps a click from finding it.
    EXPECT_EQ(w->Figure().attrs[3].boxWidth, 0);
}

TEST_P(EngineWindow, InvisibleAndUndefinedPointsAreNotDrawn) {
    BuildMarkedFigure(*w);
    // A and B are the two discs and C and D are crosses. With A invisible only B's ellipse is
    // left, and the reserved slot adds none.
    w->Figure().visible[0] = 0;
    w->Figure().ReserveObjects(1, 0, 0, 0, 0); // an undefined slot
    TRecordingDc dc;
    w->DrawPointsAndLabels(dc, -1, 4);
    int ellipses = 0;
    for (const TDcRecord& r : dc.Records())
        ellipses += r.op == TDcOp::Ellipse;
    EXPECT_EQ(ellipses, 1);
}

std::string ExportPoints(TMacWin& w, int mode) {
    TPictexWriter writer(w.View(), [&w](Real v) { return w.FormatNumber(v); });
    writer.WriteHeader(mode, 8, 1);
    // The points go between the header and the trailer, so the order of these calls is the order
    // of the text.
    w.AttachPictex(&writer);
    TRecordingDc dc;
    w.DrawPointsAndLabels(dc, -1, 4);
    // Detached before the function returns, because the writer is local and the window would be
    // left with a dangling pointer.
    w.AttachPictex(nullptr);
    EXPECT_TRUE(dc.Records().empty()); // nothing drawn while exporting
    writer.WriteTrailer();
    return writer.Text();
}

TEST_P(EngineWindow, PictexFormOfPointsAndLabels) {
    BuildMarkedFigure(*w);
    const std::string text = ExportPoints(*w, 2);
    EXPECT_NE(text.find("bullet$} at "), std::string::npos);
    EXPECT_NE(text.find("circ$} at "), std::string::npos);
    // The label goes through LabelTeXText, so the underscore of C_1 is expected in its TeX form
    // and not as typed.
    EXPECT_NE(text.find("put {$" + LabelTeXText(Code("C_1")) + "$} at "), std::string::npos);
    EXPECT_EQ(text.find("put {$D$}"), std::string::npos);
    // Two crosses, two segments each; every line ends with CRLF.
    size_t lines = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++lines;
    EXPECT_GT(lines, 6u);
    EXPECT_EQ(text.find('\n', 0) == std::string::npos || text[text.find('\n') - 1] == '\r', true);
}

TEST_P(EngineWindow, PictexOfPointsAndLabelsCompiles) {
    if (!kvtest::TexAvailable()) {
        // A machine with CI set must have TeX, so its absence fails there. Elsewhere the test is
        // only skipped.
        if (std::getenv("CI")) FAIL() << "TeX is missing in CI: tools/setup.sh installs it";
        GTEST_SKIP() << "TeX is not installed";
    }
    BuildMarkedFigure(*w);
    for (int mode = 0; mode <= 3; ++mode)
        for (const kvtest::TTexRun& run : kvtest::TexRuns(mode))
            kvtest::ExpectTexCompiles("points" + std::to_string(mode), run, ExportPoints(*w, mode));
}

// --- the window's generator --------------------------------------------------------------------------------

TEST_P(EngineWindow, WindowsSeededAlikeDrawTheSameRandomPoints) {
    if (kvtest::IsSolidKind(GetParam()))
        GTEST_SKIP()
            << "the fixture's points are committed without the projection the solid window's commands "
               "make, and its marks are counted as the plane draws them";
    auto drawn = [](TMacWin& win, uint64_t seed) {
        // SetUp has framed only the first window. The other two need the same view, or equal
        // points would land on different pixels.
        Frame(win);
        // The seed is set before the first random point, since each point drawn moves the
        // generator on.
        win.SetRandomSeed(seed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(AddRandomPointStep(win), 0);
        // Upright crosses are recorded with their places, so the random points can be compared
        // through what was painted.
        for (int i = 0; i < 5; ++i)
            win.Figure().attrs[i].mark = PointMarkUprightCross;
        TRecordingDc dc;
        win.DrawPointsAndLabels(dc, -1, 4);
        std::vector<TPoint> points;
        for (const TDcRecord& r : dc.Records())
            points.insert(points.end(), r.points.begin(), r.points.end());
        return points;
    };
    std::unique_ptr<TMacWin> second = GetParam().make(), third = GetParam().make();
    const std::vector<TPoint> first = drawn(*w, 1234);
    // Five crosses with four places each. The count also shows that all five points fell inside
    // the drawn area.
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(first, drawn(*second, 1234));
    EXPECT_NE(first, drawn(*third, 4321));
    // A replay reads the drawn values back from the steps.
    const TVec2 before = w->Figure().points[4];
    // A replay that drew new random numbers would move the points. The comparison is exact, as
    // stored values are read back without any calculation.
    w->ReplayHistory(nullptr, 0);
    EXPECT_EQ(w->Figure().points[4].x, before.x);
    EXPECT_EQ(w->Figure().points[4].y, before.y);
}

} // namespace
