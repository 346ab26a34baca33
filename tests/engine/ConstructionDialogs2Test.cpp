// The dialogs of the common construction commands against a scripted user and a
// fake window whose commands record their arguments, commit a step of their type
// and answer a scripted code: pen attributes, copying, rings, measurements, the
// circle lists and the circle-or-arc dialog with their undo stacks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeConstructionWindow.h"
#include "engine/ExprEngine.h"
#include "engine/dialogs/AttrDlg.h"
#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/CopyDlg.h"
#include "engine/dialogs/MeasDlg.h"
#include "engine/dialogs/RingDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/PastedNumbers.h"
#include "kernel/Codepage.h"
#include "platform/Keys.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Script;

using test::ColourOfSlot7;
using test::PiUtf8;
using test::TFakeWindow;
using test::TPenCall;

// A fresh fake window already holds one history step, so Count() == 1 in these tests means that
// everything done since has been taken back. AddPoints supplies the points the tests name by
// letter, with index 0 as A, index 1 as B and so on up to F.
struct ConstructionDialogs : ::testing::Test {
    void SetUp() override {
        // The script is shared by the whole test program, so answers or records left by an earlier
        // test would otherwise reach this one.
        Script().Clear();
        window.AddPoints();
    }
    // Circles about A through B, about C through D, about E through F.
    void AddCircles(int n = 3) {
        // The pairs are point indices, and n must not exceed the three rows. The assertion in the
        // loop pins circle i to index i, which lets the tests use 0, 1 and 2 directly as list
        // lines and circle numbers. A failed assertion leaves only this helper, not the calling
        // test.
        const int16_t defs[][2] = {{0, 1}, {2, 3}, {4, 5}};
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(window.model.AddCircle(defs[i][0], defs[i][1], 360), i);
    }
    TFakeWindow window;
};

// --- resources ---------------------------------------------------------------------------------

TEST(ConstructionDialogResources, EveryDialogHasItsCaptionAndControls) {
    // The ids are the controls the dialog code needs to find. Only their presence is checked, so a
    // template may carry further controls, but removing or renumbering a listed one fails here
    // with the dialog name and the id.
    struct {
        const char* name;
        const char* caption;
        std::vector<int> ids;
    } cases[] = {
        {"CIRCATT", "atributos do círculo", {293, 211, 231, 701, 207, 91, 98, 2}},
        {"LINEATT", "atributos da reta", {212, 211, 231, 701, 207, 91, 98, 2}},
        {"COPY", "copiar subfigura", {211, 212, 271, 91, 98, 2}},
        {"CIRRING", "cadeia de circunferências", {211, 212, 231, 232, 295, 271, 272, 91, 98, 2}},
        {"MEAS", "medidas", {211, 293, 52, 840, 842, 95, 354, 91}},
        {"DELCIRC", "apagar círculo", {293, 52, 98, 2}},
        {"SODDY", "circunferências de Soddy", {293, 91, 98, 2}},
        {"INTLC", "interseção reta-circ", {211, 293, 91, 98, 2}},
        {"INTCC", "interseção circ-circ", {293, 294, 91, 98, 2}},
        {"TANCC", "tangentes comuns", {293, 294, 271, 91, 98, 2}},
        {"TANBOX", "tangentes", {211, 293, 91, 98, 2}},
        {"CENRAD",
         "desenhar circunferência ou arco",
         {211, 212, 213, 214, 215, 216, 251, 252, 253, 254, 271, 91, 98, 2}},
    };
    for (const auto& c : cases) {
        // The assertion has to stop the test on a missing template, because the pointer is
        // dereferenced on the next line.
        const TDialogTemplate* t = FindDialogTemplate(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->caption, c.caption);
        TDialog probe(nullptr, c.name);
        for (int id : c.ids)
            EXPECT_TRUE(probe.HasControl(id)) << c.name << " " << id;
    }
    // These three lists must accept several lines at once: pen attributes apply to a set of
    // circles, the measurement buttons act on a set of formulas, and the Soddy dialog needs three
    // circles. Without the flag the user could not make those choices.
    for (const char* name : {"CIRCATT", "MEAS", "SODDY"}) {
        const TDialogTemplate* t = FindDialogTemplate(name);
        bool multi = false;
        for (const TControlTemplate& ctl : t->controls)
            multi |= ctl.id == 293 && (ctl.flags & CfMultiSelect);
        EXPECT_TRUE(multi) << name;
    }
    EXPECT_EQ(LoadString(546), "não há círculos suficientes");
    EXPECT_EQ(LoadString(547), "muitas círculos");
}

// --- pen attributes -----------------------------------------------------------------------------

TEST(PenWidth, ReadsAtMostEightCharactersAndBoundsTheWidth) {
    // Widths 0 to 128 are accepted with code 0. A larger number gives 17, a negative one 14, and
    // text that is not a whole number gives 1. The cut at eight characters comes before the range
    // check: "123456789" is read as 12345678 and is still too large, while "000000012" is read as
    // 00000001 and gives 1. 65537 would turn into a valid 1 if it were narrowed to 16 bits before
    // the comparison.
    struct {
        const char* text;
        int16_t code;
        int16_t width;
    } cases[] = {
        {"1", 0, 1},          {"0", 0, 0},          {" 128 ", 0, 128},
        {"129", 17, 0},       {"32768", 17, 0},     {"65537", 17, 0}, // once wrapped into 16 bits
        {"99999999", 17, 0},  {"123456789", 17, 0}, {"-1", 14, 0},
        {"-99999999", 14, 0}, {"", 1, 0},           {"2.5", 1, 0},
        {"x", 1, 0},          {"000000012", 0, 1}, // the ninth character is not read
    };
    for (const auto& c : cases) {
        int16_t width = 0;
        EXPECT_EQ(ReadPenWidth(c.text, width), c.code) << c.text;
        // The output width is compared only for accepted texts; what it holds after a refusal is
        // not part of the contract tested here.
        if (c.code == 0) {
            EXPECT_EQ(width, c.width) << c.text;
        }
    }
}

TEST_F(ConstructionDialogs, CircleAttributesApplyToTheChosenCirclesWithStyleAndSlotColour) {
    AddCircles();
    // The answers must be queued before Execute, which works through them while the dialog is
    // running and returns only after it has closed.
    Script()
        .AnswerDialog("CIRCATT")
        .Select(293, 0)
        .Select(293, 2)
        .Click(701)
        .Click(701)
        .Type(211, "3")
        .Press(91)
        .Press(2);
    TCircAttrDlg dlg(nullptr, window);
    EXPECT_EQ(dlg.Execute(), IdCancel);
    ASSERT_EQ(window.pens.size(), 1u);
    const TPenCall& call = window.pens[0];
    EXPECT_EQ(call.target, TPenTarget::Circles);
    EXPECT_EQ(call.objects, (std::vector<int16_t>{0, 2}));
    // The step text names the chosen circles one after another, k0 and then k2, leaving out circle
    // 1, which was not selected.
    EXPECT_EQ(call.text, "k0k2");
    EXPECT_EQ(call.width, 3);
    EXPECT_EQ(call.style, 2);
    EXPECT_EQ(call.colour, ColourOfSlot7);
    EXPECT_TRUE(window.errors.empty());
    // The colour picker belongs to the life of the dialog: it is opened once and hidden once, so
    // it must not stay on screen after the dialog has closed.
    EXPECT_EQ(window.pickerOpen, 1);
    EXPECT_EQ(window.pickerHidden, 1);
    // The dialog has ended by now, so the style name is read from the recorded state of its
    // controls. "riscado" is the name of style 2, the style passed to the pen command.
    const TInteractionRecord& record = Script().Records().back();
    EXPECT_EQ(record.Control(231)->text, "riscado");
}

// A refused input must report exactly one code and must not reach the pen command. The first four
// cases have a circle selected, so the width alone causes the refusal; the last has a valid width
// but no selection and gives 15.
TEST_F(ConstructionDialogs, AttributeDialogsRefuseWidthsAndEmptyChoices) {
    AddCircles();
    struct {
        const char* width;
        bool select;
        int16_t code;
    } cases[] = {
        {"-1", true, 14}, {"129", true, 17}, {"70000", true, 17}, {"abc", true, 1}, {"2", false, 15},
    };
    for (const auto& c : cases) {
        // One window serves all the cases, so errors and pen calls from the previous case have to
        // go before the exact comparisons below.
        window.errors.clear();
        window.pens.clear();
        TDialogScript& s = Script().AnswerDialog("CIRCATT");
        if (c.select) s.Select(293, 1);
        s.Type(211, c.width).Press(91);
        TCircAttrDlg dlg(nullptr, window);
        dlg.Execute();
        EXPECT_EQ(window.errors, std::vector<int16_t>{c.code}) << c.width;
        EXPECT_TRUE(window.pens.empty()) << c.width;
    }
    // The line dialog reads the width the same way.
    window.errors.clear();
    Script().AnswerDialog("LINEATT").Type(211, "200").Press(91);
    TLineAttrDlg lines(nullptr, window);
    lines.Execute();
    EXPECT_EQ(window.errors, std::vector<int16_t>{17});
}

// Each pass checks the style number and its name before clicking. Six clicks therefore lead from
// style 0 back to 0, and the seventh pass sees "sólido" again, which proves the wrap from 5 to 0.
TEST_F(ConstructionDialogs, StyleButtonCyclesThroughTheSixStyles) {
    TCircAttrDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    const char* names[] = {"sólido",    "tracejado", "riscado", "risco-tracejado", "traço-risco-traço",
                           "invisível", "sólido"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(dlg.Style(), i % 6);
        EXPECT_EQ(dlg.GetItemText(AttrStyleNameId), names[i]);
        dlg.UserClick(AttrStyleId);
    }
    EXPECT_EQ(dlg.GetItemText(AttrWidthId), "1");
    dlg.Destroy();
}

// The point list is read as a chain: each point is paired with the next one and the line joining
// them is looked up in either direction. In "A B C D" the pairs are AB, BC and CD; no line CD
// exists, so that pair is skipped and two lines remain. "ABA" yields the same line twice, because
// duplicates are kept.
TEST_F(ConstructionDialogs, LineAttributesFindTheLineOfEachConsecutivePair) {
    const int16_t ab = window.model.AddSegment(0, 1);
    const int16_t bc = window.model.AddSegment(1, 2);
    ASSERT_GE(ab, 0);
    struct {
        const char* list;
        std::vector<int16_t> lines;
        // Letters are turned into capitals, but the spaces typed by the user remain in the text.
        const char* text; // the list as the step names it
    } cases[] = {
        {"AB", {ab}, "AB"},
        {"ABA", {ab, ab}, "ABA"},
        {"aba", {ab, ab}, "ABA"},
        {"ABC", {ab, bc}, "ABC"},
        {"A B C D", {ab, bc}, "A B C D"},
        {"AAB", {ab}, "AAB"}, // equal neighbours make no pair
    };
    for (const auto& c : cases) {
        window.pens.clear();
        Script().AnswerDialog("LINEATT").Type(212, c.list).Press(91);
        TLineAttrDlg dlg(nullptr, window);
        dlg.Execute();
        ASSERT_EQ(window.pens.size(), 1u) << c.list;
        EXPECT_EQ(window.pens[0].target, TPenTarget::Lines);
        EXPECT_EQ(window.pens[0].objects, c.lines) << c.list;
        EXPECT_EQ(window.pens[0].width, 1);
        EXPECT_EQ(window.pens[0].style, 0);
        EXPECT_EQ(window.pens[0].text, c.text);
    }
    // No line through the listed pairs: nothing to do.
    window.pens.clear();
    // A and C both exist, but no line joins them, so the collected list is empty and code 9 is
    // shown in place of a pen call. The errors are not cleared anywhere in this test, so the exact
    // comparison also shows that none of the cases above reported one.
    Script().AnswerDialog("LINEATT").Type(212, "AC").Press(91);
    TLineAttrDlg dlg(nullptr, window);
    dlg.Execute();
    EXPECT_TRUE(window.pens.empty());
    EXPECT_EQ(window.errors, std::vector<int16_t>{9});
}

// Undo in a dialog is bound to its own step type. The history holds the initial step, the step of
// type 114 and then the pen step, three in all. The first press of 98 brings it to two; the second
// finds type 114 on top and must leave it alone.
TEST_F(ConstructionDialogs, AttributeUndoTakesBackOnlyAPenStep) {
    AddCircles();
    Script().AnswerDialog("CIRCATT").Select(293, 0).Press(91).Press(98).Press(98).Press(2);
    window.history.BeginStep(114);
    ASSERT_EQ(window.history.CommitStep(), 0);
    TCircAttrDlg dlg(nullptr, window);
    dlg.Execute();
    // The pen step went back; the step before it is of another type and stays.
    EXPECT_EQ(window.history.Count(), 2);
    EXPECT_EQ(window.history.Last()->type, 114);
}

// --- copy ---------------------------------------------------------------------------------------

TEST_F(ConstructionDialogs, CopyPassesTheTextsAndUndoesItsStepType) {
    // The step type depends on the kind of figure, 390 for a solid one and 90 otherwise. The
    // dialog must use the same number for undo as the command used for its step, or the undo
    // button would not recognise the copy.
    for (bool solid : {false, true}) {
        TFakeWindow w(solid ? TFigureCapacities::Solid() : TFigureCapacities{});
        TCopyDlg dlg(nullptr, w);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.StepType(), solid ? 390 : 90);
        EXPECT_EQ(dlg.GetItemText(CopyFactorId), "1.0");
        EXPECT_TRUE(dlg.IsChecked(CopyRotateId));
        dlg.UserTypeText(CopyPointsId, "abc");
        dlg.UserTypeText(CopyFactorId, std::string("2") + PiUtf8);
        // The rotation box starts checked, so this click clears it, and the command receives 0 as
        // its only numeric argument.
        dlg.UserClick(CopyRotateId);
        dlg.UserClick(CdlgDoId);
        // Texts leave the dialog in capitals and in the one-byte internal code: the two UTF-8
        // bytes of π arrive as the single byte e3.
        EXPECT_EQ(w.texts, (std::vector<std::string>{"ABC", "2\xe3"}));
        EXPECT_EQ(w.args, std::vector<int>{0});
        EXPECT_EQ(w.history.Last()->type, dlg.StepType());
        dlg.UserClick(CdlgUndoId);
        EXPECT_EQ(w.history.Count(), 1);
        // Cancel only hides this dialog; the window object still exists and has to be destroyed
        // explicitly.
        dlg.UserClick(IdCancel);
        EXPECT_TRUE(dlg.IsHidden());
        dlg.Destroy();
    }
}

// --- ring ---------------------------------------------------------------------------------------

TEST(CircleRing, CheckGivesTheCodeForCountModeAndWindow) {
    // Three geometries are needed because the permitted count depends on the curvature. In the
    // flat plane exactly six equal circles fit around a seventh of the same size; on the
    // hyperbolic plane it takes more, on the sphere fewer.
    TFigureModel plane, hyperbolic(TFigureCapacities::Plane(true)), sphere(TFigureCapacities::Spherical());
    // Mode 0 is an open chain, mode 1 a closed ring and mode 2 a ring of congruent circles. Code
    // 146 means too few circles and 147 too many. An open chain needs at least one and a closed
    // ring at least three; a congruent ring needs seven or more on the hyperbolic plane and at
    // most five on the sphere. Each range is tested at every count, so both sides of a limit are
    // covered.
    struct {
        const TFigureModel* model;
        int mode;
        int fromCount, toCount; // inclusive
        int16_t code;
    } cases[] = {
        {&plane, 0, 1, 50, 0},       {&plane, 1, 1, 2, 146},     {&plane, 1, 3, 50, 0},
        {&plane, 0, 0, 0, 146},      {&plane, 1, 0, 0, 146},     {&hyperbolic, 1, 1, 2, 146},
        {&hyperbolic, 2, 1, 6, 146}, {&hyperbolic, 2, 7, 50, 0}, {&hyperbolic, 0, 1, 50, 0},
        {&sphere, 2, 1, 5, 0},       {&sphere, 2, 6, 50, 147},   {&sphere, 1, 3, 50, 0},
        {&sphere, 1, 2, 2, 146},
    };
    for (const auto& c : cases)
        for (int n = c.fromCount; n <= c.toCount; ++n)
            EXPECT_EQ(CheckCircleRing(*c.model, n, c.mode), c.code) << "mode " << c.mode << " n " << n;
}

// Both limits are tested at the last count that fits and the first that does not. With MaxPoints -
// 19 points reserved, six circles need 19 more and end exactly at index MaxPoints - 1, while seven
// need 22 and are refused with code 4. The circle table works alike with one entry per ring
// circle: ten fill it and eleven are one too many.
TEST(CircleRing, CheckRefusesWhatWouldOverflowTheTables) {
    TFigureModel model;
    // 3n + 1 more points must stay within index 7877.
    model.ReserveObjects(MaxPoints - 3 * 6 - 1, 0, 0, 0, 0);
    EXPECT_EQ(model.LastPoint(), MaxPoints - 3 * 6 - 2);
    EXPECT_EQ(CheckCircleRing(model, 6, 1), 0);
    EXPECT_EQ(CheckCircleRing(model, 7, 1), 4);
    TFigureModel circles;
    circles.ReserveObjects(0, 0, circles.CircleCap() - 10, 0, 0); // last circle index cap - 11
    EXPECT_EQ(CheckCircleRing(circles, 10, 1), 0);
    EXPECT_EQ(CheckCircleRing(circles, 11, 1), 4);
}

TEST_F(ConstructionDialogs, RingOptionsShowAndEnableTheirEditsPerWindow) {
    for (bool curved : {false, true}) {
        TFakeWindow w(curved ? TFigureCapacities::Plane(true) : TFigureCapacities{});
        TRingDlg dlg(nullptr, w);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetSelIndex(RingCountId), 5);
        EXPECT_EQ(dlg.ItemString(RingCountId, 49), "50");
        EXPECT_EQ(dlg.IsItemVisible(RingCongruentId), curved);
        EXPECT_FALSE(dlg.IsItemEnabled(RingOuterId)); // closed at set-up
        EXPECT_FALSE(dlg.IsItemEnabled(CdlgUndoId));
        EXPECT_EQ(dlg.Mode(), 1);
        dlg.UserClick(RingClosedId);
        EXPECT_TRUE(dlg.IsItemEnabled(RingOuterId));
        EXPECT_EQ(dlg.Mode(), 0);
        if (curved) {
            // Choosing congruent circles forces the closed option back on, although it was
            // switched off just before. The inner field disappears and the outer one is disabled,
            // so neither can be edited in mode 2.
            dlg.UserClick(RingCongruentId);
            EXPECT_TRUE(dlg.IsChecked(RingClosedId));
            EXPECT_FALSE(dlg.IsItemVisible(RingInnerId));
            EXPECT_FALSE(dlg.IsItemVisible(RingInnerLabelId));
            EXPECT_FALSE(dlg.IsItemEnabled(RingOuterId));
            EXPECT_EQ(dlg.Mode(), 2);
            // Clicking again must bring the inner field back; otherwise the user could not return
            // to an ordinary ring.
            dlg.UserClick(RingCongruentId);
            EXPECT_TRUE(dlg.IsItemVisible(RingInnerId));
        }
        dlg.Destroy();
    }
}

TEST_F(ConstructionDialogs, RingMarksWithTheChosenCountAndUndoFollowsTheHistory) {
    TRingDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    // Two circles fail the count check for a closed ring, so the dialog shows 146 itself and the
    // window command is never called.
    dlg.UserSelect(RingCountId, 1); // 2 circles in a closed ring
    dlg.UserClick(CdlgDoId);
    EXPECT_EQ(window.errors, std::vector<int16_t>{146});
    EXPECT_TRUE(window.args.empty());
    dlg.UserSelect(RingCountId, 7);
    dlg.UserTypeText(RingInnerId, "0.5");
    dlg.UserClick(CdlgDoId);
    EXPECT_EQ(window.args, (std::vector<int>{8, 1}));
    EXPECT_EQ(window.texts, (std::vector<std::string>{"0.5", "1.0"}));
    EXPECT_TRUE(dlg.IsItemEnabled(CdlgUndoId));
    // Another step after the ring: "desfazer" greys once refreshed.
    window.history.BeginStep(114);
    ASSERT_EQ(window.history.CommitStep(), 0);
    // The history was changed behind the back of the dialog, so the button state has to be
    // refreshed explicitly. It is enabled only while the ring step is on top; once the foreign
    // step is taken back, a second refresh makes undo possible again.
    dlg.RefreshUndo();
    EXPECT_FALSE(dlg.IsItemEnabled(CdlgUndoId));
    window.history.UndoRedo(114, window.model, window);
    dlg.RefreshUndo();
    dlg.UserClick(CdlgUndoId);
    EXPECT_EQ(window.history.Count(), 1);
    EXPECT_FALSE(dlg.IsItemEnabled(CdlgUndoId));
    // A failing command leaves the history as it was and its code is shown.
    window.answer = 54;
    dlg.UserClick(CdlgDoId);
    EXPECT_EQ(window.errors.back(), 54);
    EXPECT_EQ(window.history.Count(), 1);
    dlg.Destroy();
}

// --- measurements -------------------------------------------------------------------------------

struct MeasDialog : ConstructionDialogs {
    // The base set-up has to run first, since it clears the script and gives the figure its points
    // before the dialog is created.
    void SetUp() override {
        ConstructionDialogs::SetUp();
        ASSERT_TRUE(dlg.Create());
    }
    void TearDown() override { dlg.Destroy(); }
    // Typing replaces the whole content of the field, so successive calls do not build on text
    // left by a refused formula.
    void Enter(const std::string& text) {
        dlg.UserTypeText(MeasFormulaId, text);
        dlg.UserClick(MeasEnterId);
    }
    std::string Stored(int i) const {
        return std::string(window.model.measures[static_cast<size_t>(i)].Text());
    }
    // The dialog holds on to the window for its whole life. As the window is a member of the base
    // fixture, it is constructed before the dialog and destroyed after it.
    TMeasDlg dlg{nullptr, window};
};

// Each symbol is stored as one byte: π as e3, √ as fb, ² as fd and φ as e8. The list converts them
// back to UTF-8 for display, so the stored text and the shown text differ and are checked
// separately.
TEST_F(MeasDialog, EnteredFormulasAreStoredInCapitalsWithTheirSymbolCodes) {
    Enter("ab");
    Enter(std::string("2") + PiUtf8 + "+\xe2\x88\x9a" + "(4)+3\xc2\xb2+\xcf\x86"); // 2π+√(4)+3²+φ
    ASSERT_EQ(window.model.measures.size(), 2u);
    EXPECT_EQ(Stored(0), "AB");
    EXPECT_EQ(Stored(1), "2\xe3+\xfb(4)+3\xfd+\xe8");
    EXPECT_EQ(window.modified, 2);
    EXPECT_EQ(window.repaints, 2);
    EXPECT_EQ(dlg.GetItemText(MeasFormulaId), "");
    // The lines show the symbols and the values, and the new line is the one selected.
    ASSERT_EQ(dlg.ItemCount(MeasListId), 2);
    std::string value;
    // The expected value comes from the engine itself, so the test does not depend on the
    // coordinates of A and B or on the number format.
    window.engine.FormatMeasurement("AB", value);
    EXPECT_EQ(dlg.ItemString(MeasListId, 0), "AB" + value);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the line begins with the formula. The value behind it is left open.
    EXPECT_EQ(dlg.ItemString(MeasListId, 1)
                  .rfind(std::string("2") + PiUtf8 + "+\xe2\x88\x9a(4)+3\xc2\xb2+\xcf\x86", 0),
              0u);
    EXPECT_EQ(dlg.GetSelIndices(MeasListId), std::vector<int>{1});
    // Reopened, the dialog lists what the figure holds.
    TMeasDlg again(nullptr, window);
    // A second dialog on the same window must build its list from the model, as it has no access
    // to the lines of the first.
    ASSERT_TRUE(again.Create());
    EXPECT_EQ(again.ItemString(MeasListId, 1), dlg.ItemString(MeasListId, 1));
    again.Destroy();
}

TEST_F(MeasDialog, AnglesShowTheDegreeSign) {
    Enter("[arctan](1)");
    ASSERT_EQ(dlg.ItemCount(MeasListId), 1);
    const std::string line = dlg.ItemString(MeasListId, 0);
    // The arc tangent of 1 is 45 degrees, which shows that the angle is given in degrees and not
    // in radians. The line ends in the degree sign, which takes two bytes in UTF-8.
    EXPECT_EQ(line.rfind("[ARCTAN](1) = 45", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 2), "\xc2\xb0") << line;
    EXPECT_EQ(MeasureLine(window.engine, "[ARCTAN](1)"), line);
}

TEST_F(MeasDialog, AFormulaNotUnderstoodIsKeptForCorrection) {
    Enter("2+*");
    Enter(""); // said as every dialog says an empty field
    EXPECT_TRUE(window.model.measures.empty());
    EXPECT_EQ(window.errors, (std::vector<int16_t>{1, CodeEmptyField}));
    EXPECT_EQ(dlg.GetItemText(MeasFormulaId), "");
    // The empty entry above has replaced the refused formula, so it is entered once more to see
    // that a refusal leaves the text in the field.
    dlg.UserTypeText(MeasFormulaId, "2+*");
    dlg.UserClick(MeasEnterId);
    EXPECT_EQ(dlg.GetItemText(MeasFormulaId), "2+*");
    EXPECT_EQ(window.modified, 0);
}

TEST_F(MeasDialog, FunctionKeysTypeTheSymbolsAtTheCaret) {
    dlg.UserTypeText(MeasFormulaId, "2*");
    dlg.UserKey(MeasFormulaId, KeyF1);
    EXPECT_EQ(dlg.GetItemText(MeasFormulaId), std::string("2*") + PiUtf8);
    dlg.SetCaret(MeasFormulaId, 0);
    // F2 types the root sign together with an opening bracket. The caret then stands at 2, because
    // it counts characters, although these two take four bytes.
    dlg.UserKey(MeasFormulaId, KeyF1 + 1);
    EXPECT_EQ(dlg.GetItemText(MeasFormulaId), std::string("\xe2\x88\x9a(2*") + PiUtf8);
    EXPECT_EQ(dlg.Caret(MeasFormulaId), 2);
    dlg.UserKey(MeasFormulaId, KeyF1 + 2);
    dlg.UserKey(MeasFormulaId, KeyF1 + 4);
    dlg.UserKey(MeasFormulaId, KeyF1 + 3); // F4 types nothing
    // F3 and F5 insert at the caret and move it on, so ² and φ stand in the order they were typed,
    // in front of "2*". The literal is split before the 2 because a hexadecimal escape would
    // otherwise take that digit as part of itself.
    EXPECT_EQ(dlg.GetItemText(MeasFormulaId), std::string("\xe2\x88\x9a(\xc2\xb2\xcf\x86"
                                                          "2*") +
                                                  PiUtf8);
}

TEST_F(MeasDialog, ListButtonsChangeTheChosenTextsAndMarkTheDocumentModified) {
    Enter("AB");
    Enter("AC");
    Enter("1+1");
    // The three entries above have already raised both counters; from zero, each button press
    // below can be counted on its own.
    window.modified = 0;
    window.repaints = 0;
    dlg.SetItemSelected(MeasListId, -1, false);
    dlg.UserSelect(MeasListId, 0);
    dlg.UserSelect(MeasListId, 2);
    const int16_t form0 = window.model.measures[0].displayForm;

    dlg.UserClick(MeasShowId);
    EXPECT_EQ(window.model.measures[0].shown, 0);
    EXPECT_EQ(window.model.measures[1].shown, 1);
    EXPECT_EQ(window.model.measures[2].shown, 0);
    EXPECT_EQ(window.modified, 1);

    dlg.UserClick(MeasFormulaOnlyId);
    // The formula-only state is kept as an offset of 1000 on the display form, so the original
    // form survives and the second click gets it back by removing the offset.
    EXPECT_EQ(window.model.measures[0].displayForm, form0 + 1000);
    EXPECT_EQ(window.modified, 2);
    dlg.UserClick(MeasFormulaOnlyId); // twice restores
    EXPECT_EQ(window.model.measures[0].displayForm, form0);
    EXPECT_EQ(window.modified, 3);

    dlg.UserClick(MeasDeleteId);
    ASSERT_EQ(window.model.measures.size(), 1u);
    EXPECT_EQ(Stored(0), "AC");
    EXPECT_EQ(window.model.measures[0].number, 0);
    ASSERT_EQ(dlg.ItemCount(MeasListId), 1);
    EXPECT_EQ(dlg.ItemString(MeasListId, 0).rfind("AC", 0), 0u);
    // One count for the show button, two for the formula-only button and one for the deletion; a
    // press acting on several formulas counts once.
    EXPECT_EQ(window.modified, 4);
    EXPECT_EQ(window.repaints, 4);
    EXPECT_EQ(dlg.FocusItem(), MeasFormulaId);

    // Without a choice each button asks for one and changes nothing.
    for (int id : {MeasShowId, MeasFormulaOnlyId, MeasDeleteId, MeasCopyId}) {
        window.errors.clear();
        dlg.UserClick(id);
        EXPECT_EQ(window.errors, std::vector<int16_t>{15}) << id;
    }
    EXPECT_EQ(window.modified, 4);
}

TEST_F(MeasDialog, CopyInsertsTheChosenFormulaAtTheCaret) {
    Enter(std::string("2") + PiUtf8);
    // The formula entered before is still selected in the list, so the copy button needs no
    // further choice. With the caret at 1 the text lands between the brackets.
    dlg.UserTypeText(MeasFormulaId, "()");
    dlg.SetCaret(MeasFormulaId, 1);
    dlg.UserClick(MeasCopyId);
    EXPECT_EQ(dlg.GetItemText(MeasFormulaId), std::string("(2") + PiUtf8 + ")");
    dlg.UserClick(MeasHelpId);
    EXPECT_EQ(window.help, 1);
}

// --- circle lists ---------------------------------------------------------------------------------

TEST_F(ConstructionDialogs, CircleListsUseTheLabelFontAndListEveryCircle) {
    AddCircles();
    // A hidden circle must stay in the list with a note behind its name. If it were left out, the
    // line numbers would no longer agree with the circle indices.
    window.model.circles[1].shown = 0;
    TCircCircDlg dlg(nullptr, window, false);
    ASSERT_TRUE(dlg.Create());
    for (int id : {293, 294}) {
        ASSERT_NE(dlg.ItemFont(id), nullptr);
        EXPECT_EQ(*dlg.ItemFont(id), window.labelFont);
        ASSERT_EQ(dlg.ItemCount(id), 3);
        EXPECT_EQ(dlg.ItemString(id, 0), "c0");
        EXPECT_EQ(dlg.ItemString(id, 1), "c1 [não utilizado]");
    }
    // A refresh keeps what was chosen and lists new circles.
    dlg.UserSelect(293, 2);
    window.model.AddCircle(0, 2, 360);
    dlg.FillCircleLists();
    EXPECT_EQ(dlg.ItemCount(293), 4);
    EXPECT_EQ(dlg.SelectedCircle(0), 2);
    dlg.Destroy();
}

// With a single circle no selection is needed and circle 0 is taken. With two or more the user has
// to choose, and with none there is nothing to take; both give -1 and lead to code 15 when the
// button is pressed.
TEST_F(ConstructionDialogs, ChosenCircleRule) {
    struct {
        int circles;
        int select;
        int chosen;
    } cases[] = {{0, -1, -1}, {1, -1, 0}, {2, -1, -1}, {2, 1, 1}, {3, 0, 0}};
    for (const auto& c : cases) {
        TFakeWindow w;
        w.AddPoints();
        for (int i = 0; i < c.circles; ++i)
            w.model.AddCircle(0, static_cast<int16_t>(i + 1), 360);
        TDelCircDlg dlg(nullptr, w);
        ASSERT_TRUE(dlg.Create());
        if (c.select >= 0) dlg.UserSelect(293, c.select);
        EXPECT_EQ(dlg.SelectedCircle(), c.chosen) << c.circles << " " << c.select;
        dlg.UserClick(52);
        if (c.chosen < 0) {
            EXPECT_EQ(w.errors, std::vector<int16_t>{15});
        } else {
            EXPECT_EQ(w.args, std::vector<int>{c.chosen});
        }
        dlg.Destroy();
    }
}

// The hidden circle gives code 2 before the command runs, so the history stays at one step. The
// visible one is deleted under step type 143, which the undo button then takes back.
TEST_F(ConstructionDialogs, DeleteCircleRefusesAHiddenCircleAndUndoesItsStep) {
    AddCircles(2);
    window.model.circles[1].shown = 0;
    TDelCircDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    dlg.UserSelect(293, 1);
    dlg.UserClick(52);
    EXPECT_EQ(window.errors, std::vector<int16_t>{2});
    EXPECT_EQ(window.history.Count(), 1);
    dlg.UserSelect(293, 0);
    dlg.UserClick(52);
    EXPECT_EQ(window.history.Last()->type, 143);
    dlg.UserClick(98);
    EXPECT_EQ(window.history.Count(), 1);
    dlg.Destroy();
}

TEST_F(ConstructionDialogs, SoddyNeedsExactlyThreeCircles) {
    AddCircles();
    window.model.AddCircle(1, 3, 360);
    TSoddyDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    // Two circles are not enough, and the dialog then does nothing at all: no command and no error
    // code.
    dlg.UserSelect(293, 0);
    dlg.UserSelect(293, 3);
    dlg.UserClick(91);
    EXPECT_TRUE(window.args.empty());
    EXPECT_TRUE(window.errors.empty());
    dlg.UserSelect(293, 1);
    dlg.UserClick(91);
    // The circles were picked in the order 0, 3, 1 but are passed in ascending order.
    EXPECT_EQ(window.args, (std::vector<int>{0, 1, 3}));
    window.answer = 30;
    dlg.UserClick(91);
    EXPECT_EQ(window.errors, std::vector<int16_t>{30});
    window.answer = 0;
    // This makes four selected circles, which is refused just as two are. The count of two steps
    // afterwards shows that neither this press nor the failed command before it added one.
    dlg.UserSelect(293, 2);
    dlg.UserClick(91);
    EXPECT_EQ(window.history.Count(), 2);
    dlg.UserClick(98);
    EXPECT_EQ(window.history.Count(), 1);
    dlg.Destroy();
}

TEST_F(ConstructionDialogs, LineCircleSuggestsALineOrSaysNoneWasFound) {
    AddCircles(1);
    {
        // The suggested line is looked up when the dialog is created, so each state of the figure
        // needs a dialog of its own.
        TLCIntDlg dlg(nullptr, window);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetItemText(211), "não posso encontrar");
        dlg.Destroy();
    }
    window.model.AddSegment(2, 3);
    TLCIntDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetItemText(211), "CD");
    EXPECT_EQ(*dlg.ItemFont(211), window.labelFont);
    dlg.UserTypeText(211, "ab");
    dlg.UserClick(91);
    EXPECT_EQ(window.texts, std::vector<std::string>{"AB"});
    // No circle was selected; the only one in the figure is taken as the choice.
    EXPECT_EQ(window.args, std::vector<int>{0});
    EXPECT_EQ(window.history.Last()->type, 104);
    dlg.UserClick(98);
    EXPECT_EQ(window.history.Count(), 1);
    dlg.Destroy();
}

TEST_F(ConstructionDialogs, TwoCircleDialogsRefuseMissingHiddenAndEqualCircles) {
    AddCircles();
    window.model.circles[2].shown = 0;
    // Both dialogs share one class and must refuse alike. The undo at the end of a pass brings the
    // history back to one step, so the second pass starts from the same state.
    for (bool tangents : {false, true}) {
        TFakeWindow& w = window;
        w.errors.clear();
        w.calls.clear();
        TCircCircDlg dlg(nullptr, w, tangents);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.IsItemVisible(271), tangents);
        dlg.UserClick(91);
        dlg.UserSelect(293, 0);
        dlg.UserClick(91);
        dlg.UserSelect(294, 2);
        dlg.UserClick(91);
        dlg.UserSelect(294, 0);
        dlg.UserClick(91);
        // In order of the four presses: nothing chosen, only the first circle chosen, a hidden
        // second circle, and the same circle in both lists.
        EXPECT_EQ(w.errors, (std::vector<int16_t>{15, 15, 2, 9}));
        EXPECT_TRUE(w.calls.empty());
        dlg.UserSelect(294, 1);
        // Only the tangent form has this option, and its state is passed as a third argument; the
        // intersection command gets just the two circles.
        if (tangents) dlg.UserClick(271);
        dlg.UserClick(91);
        ASSERT_EQ(w.calls.size(), 1u);
        EXPECT_EQ(w.calls[0], tangents ? "tangents" : "intersect");
        EXPECT_EQ(w.args, tangents ? (std::vector<int>{0, 1, 1}) : (std::vector<int>{0, 1}));
        EXPECT_EQ(w.history.Last()->type, dlg.StepType());
        dlg.UserClick(98);
        EXPECT_EQ(w.history.Count(), 1);
        dlg.Destroy();
    }
}

// This command can produce steps of different types, so the dialog keeps a stack of the types it
// made. Undo is offered only while the top of that stack equals the type of the last step in the
// history, and each undo removes one entry from both.
TEST_F(ConstructionDialogs, TangentDialogRemembersTheTypesOfItsSteps) {
    AddCircles(1);
    TTanDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetItemText(211), "F"); // the last point
    EXPECT_FALSE(dlg.IsItemEnabled(98));
    // The fake window commits its step with this type, which lets the test play two kinds of
    // tangent through the same button.
    window.stepType = 135;
    dlg.UserClick(91);
    window.stepType = 136;
    dlg.UserTypeText(211, "a");
    dlg.UserClick(91);
    EXPECT_EQ(window.texts, std::vector<std::string>{"A"});
    EXPECT_EQ(dlg.Made(), (std::vector<int16_t>{135, 136}));
    EXPECT_TRUE(dlg.IsItemEnabled(98));
    // A failure pushes nothing.
    window.answer = 30;
    dlg.UserClick(91);
    EXPECT_EQ(window.errors, std::vector<int16_t>{30});
    EXPECT_EQ(dlg.Made().size(), 2u);
    window.answer = 0;
    dlg.UserClick(98);
    EXPECT_EQ(window.history.Last()->type, 135);
    EXPECT_TRUE(dlg.IsItemEnabled(98));
    // A step of another kind in between: the top no longer matches.
    window.history.BeginStep(114);
    ASSERT_EQ(window.history.CommitStep(), 0);
    // Refilling the lists also brings the undo button up to date. The stack still holds 135, but
    // the last step is now of type 114, so the button is disabled until that step is gone.
    dlg.FillCircleLists();
    EXPECT_FALSE(dlg.IsItemEnabled(98));
    window.history.UndoRedo(114, window.model, window);
    dlg.FillCircleLists();
    dlg.UserClick(98);
    EXPECT_EQ(window.history.Count(), 1);
    EXPECT_TRUE(dlg.Made().empty());
    EXPECT_FALSE(dlg.IsItemEnabled(98));
    dlg.Destroy();
}

TEST_F(ConstructionDialogs, ArcDialogDrawsEachModeAndUndoesInReverse) {
    TArcDlg dlg(nullptr, window);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetItemText(ArcCentreId), "F");
    EXPECT_EQ(dlg.GetItemText(ArcStartId), "A");
    EXPECT_EQ(dlg.GetItemText(ArcRadiusId), "1.00");
    EXPECT_EQ(dlg.GetItemText(ArcAngleId), "120.00");
    EXPECT_EQ(dlg.Mode(), 2);
    EXPECT_FALSE(dlg.IsChecked(ArcClockwiseId));
    dlg.UserTypeText(ArcRadiusId, std::string(PiUtf8) + "/2");
    dlg.UserClick(91);
    EXPECT_EQ(window.arcTexts.radius, "\xe3/2");
    EXPECT_EQ(window.arcTexts.centre, "F");
    EXPECT_EQ(window.args, (std::vector<int>{2, 0}));
    // The entry at mode - 1 is the field that completes the mode. Clicking a mode button must put
    // the focus there, so that the user can type the value at once.
    const int edits[] = {ArcThroughId, ArcRadiusId, ArcEndId, ArcAngleId};
    for (int mode = 1; mode <= 4; ++mode) {
        dlg.UserClick(ArcFirstModeId + mode - 1);
        EXPECT_EQ(dlg.Mode(), mode);
        EXPECT_EQ(dlg.FocusItem(), edits[mode - 1]);
    }
    dlg.UserClick(ArcClockwiseId);
    dlg.UserTypeText(ArcEndId, "c");
    dlg.UserClick(91);
    // The arguments are the mode and the clockwise flag. All the texts are handed over whatever
    // the mode: the end point arrives as "C" although mode 4 works with the angle.
    EXPECT_EQ(window.args, (std::vector<int>{4, 1}));
    EXPECT_EQ(window.arcTexts.end, "C");
    EXPECT_EQ(window.arcTexts.angle, "120.00");
    // The step type is 90 plus the mode, so the arcs drawn in modes 2 and 4 are remembered as 92
    // and 94 and are undone from the back.
    EXPECT_EQ(dlg.Made(), (std::vector<int16_t>{92, 94}));
    window.answer = 2;
    dlg.UserClick(91);
    EXPECT_EQ(window.errors, std::vector<int16_t>{2});
    EXPECT_EQ(dlg.Made().size(), 2u);
    dlg.UserClick(98);
    dlg.UserClick(98);
    EXPECT_EQ(window.history.Count(), 1);
    EXPECT_TRUE(dlg.Made().empty());
    dlg.UserClick(98); // nothing left to undo
    dlg.UserClick(IdCancel);
    EXPECT_TRUE(dlg.IsHidden());
    dlg.Destroy();
}

// --- pasted numbers -------------------------------------------------------------------------------

TEST(PastedNumbers, GroupsByDimensionAndRefusesNumbersTooLongForAField) {
    // A number of 39 characters fits a field and one of 40 does not. The group with the long
    // number is still returned, with its text uncut and code 17, so later groups keep their place
    // and can be used.
    const std::string long40(40, '1');
    const std::string long39(39, '2');
    struct {
        std::string text;
        int dimension;
        std::vector<std::vector<std::string>> groups;
        // A group is complete only when it has as many numbers as the dimension. With "x=1 y=2
        // z=3" and dimension 2 the 3 is left over and dropped; letters and equals signs merely
        // separate.
        std::vector<int16_t> codes;
    } cases[] = {
        {"1, 2  -3.5;4", 2, {{"1", "2"}, {"-3.5", "4"}}, {0, 0}},
        {"x=1 y=2 z=3", 2, {{"1", "2"}}, {0}},
        {"x=1 y=2 z=3", 3, {{"1", "2", "3"}}, {0}},
        {"sem números", 2, {}, {}},
        {"", 2, {}, {}},
        {"1 " + long39, 2, {{"1", long39}}, {0}},
        {"1 " + long40 + " 3 4", 2, {{"1", long40}, {"3", "4"}}, {17, 0}},
        {std::string(300, '9') + " 1 2", 3, {{std::string(300, '9'), "1", "2"}}, {17}},
    };
    for (const auto& c : cases) {
        const std::vector<TPastedGroup> groups = ReadPastedNumbers(c.text, c.dimension);
        ASSERT_EQ(groups.size(), c.groups.size()) << c.text;
        for (size_t g = 0; g < groups.size(); ++g) {
            for (size_t k = 0; k < c.groups[g].size(); ++k)
                EXPECT_EQ(groups[g].numbers[k], c.groups[g][k]) << c.text;
            EXPECT_EQ(groups[g].code, c.codes[g]) << c.text;
        }
    }
    // Only the first 31999 characters are read.
    const std::string padded = std::string(31997, ' ') + "1 2 3 4";
    EXPECT_EQ(ReadPastedNumbers(padded, 2).size(), 0u);
}

} // namespace
} // namespace kv
