/*
 * Drives the plane window's two conic dialogs, one for conics by three points and one for conics
 * by five, as a user would: menu commands open them, typed text and clicks fill them. Each action
 * is then checked at three places: the conic lists in the window's plane model, the list box of
 * the dialog, and the message boxes that the script recorded. The script is shared by the tests,
 * so it is cleared around each fixture test, and an answer must be queued before the click that
 * asks for it. A last test without the fixture checks the fonts of the dialogs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/model/StepTypes.h"
#include "plane/dialogs/ConicDlg.h"
#include "plane/dialogs/EqnDlg.h"
#include "plane/model/Conics.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

// gtest builds a new fixture for each test, so every test starts with its own window, six points,
// no conics and the modified flag off.
class ConicDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Script().Clear();
        // A, B, C, D, E, F, made by steps as the user makes them: a saved document
        // opens with its points only when its history makes them.
        for (int i = 0; i < 6; ++i) {
            // The coordinates go into the slot before the step that makes the point runs. With y =
            // i * i % 5 the points are A (0,0), B (1,1), C (2,4), D (3,4), E (4,1) and F (5,0);
            // the five-point test depends on these places for its kind of conic.
            w.Figure().points[i] = {kv::Real(i), kv::Real((i * i) % 5)};
            ASSERT_EQ(w.RunStep(121, {w.FreeLabelCode()}), 0);
        }
        // Reset after the setup steps, so that a later IsModified tells only of what the test
        // itself did.
        w.SetModified(false);
    }
    void TearDown() override { Script().Clear(); }

    // Runs the menu command on every call, also when the dialog exists already; the same object
    // then comes back. The checks are EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    TConicDlg& Three() {
        EXPECT_TRUE(w.Command(CmConic3Id));
        EXPECT_NE(ConicDialog(w), nullptr);
        return *ConicDialog(w);
    }
    // May be called several times in a row: text typed through one call is still in the field at
    // the next.
    TConicRecDlg& Five() {
        EXPECT_TRUE(w.Command(CmConic5Id));
        EXPECT_NE(Conic5Dialog(w), nullptr);
        return *Conic5Dialog(w);
    }
    // The ending of a list entry, the colour's name in brackets. It reads the colour slot at the
    // time of the call, so it fits an entry only while the slot still holds the colour that conic
    // was added with.
    std::string Colour() const { return " [" + LoadString(30 + w.Colors().indices[ConicColorSlot]) + "]"; }
    // Works through the controls and not on the model, so the dialog's own parsing and refusals
    // take part. Both point fields, the kind and the formula are set each time, so nothing left
    // over from an earlier conic counts.
    void Add(TConicDlg& d, const char* pair, const char* third, int kindId, const char* formula = "1.0") {
        d.UserTypeText(ConicPairId, pair);
        d.UserTypeText(ConicThirdId, third);
        d.UserClick(kindId);
        d.UserTypeText(ConicFormulaId, formula);
        d.UserClick(ConicDrawId);
    }

    TPlaneTestWin w;
};

} // namespace

// With A to F present the last three points are proposed, D and E as the pair and F as the third.
// The two labels depend on the kind: directrix and focus for a conic by eccentricity, focal points
// and a point on the curve for the hyperbola.
TEST_F(ConicDialogs, TheThreePointDialogStartsWithTheLastPointsAndTheKindTexts) {
    TConicDlg& d = Three();
    EXPECT_FALSE(d.IsModal());
    EXPECT_EQ(d.GetItemText(ConicPairId), "DE");
    EXPECT_EQ(d.GetItemText(ConicThirdId), "F");
    EXPECT_EQ(d.GetItemText(ConicFormulaId), "1.0");
    EXPECT_EQ(d.GetItemText(ConicCoordinateId), "1.0");
    EXPECT_TRUE(d.IsChecked(ConicEccentricityId));
    EXPECT_EQ(d.GetItemText(ConicPairLabelId), "diretriz");
    EXPECT_EQ(d.GetItemText(ConicThirdLabelId), "foco");
    d.UserClick(ConicHyperbolaId);
    EXPECT_EQ(d.GetItemText(ConicPairLabelId), "pontos focais");
    EXPECT_EQ(d.GetItemText(ConicThirdLabelId), "ponto sobre a cônica");
    d.UserClick(ConicEccentricityId);
    EXPECT_EQ(d.GetItemText(ConicPairLabelId), "diretriz");
    EXPECT_EQ(d.ItemCount(ConicListId), 0);
}

TEST_F(ConicDialogs, DrawAddsAtTheHeadAndListsEachConic) {
    TConicDlg& d = Three();
    Add(d, "ab", "c", ConicEllipseId);
    ASSERT_EQ(w.PlaneModel().conics.size(), 1u);
    // Read only before the next Add, which puts another conic at index 0.
    const TPlaneConic& first = w.PlaneModel().conics[0];
    EXPECT_EQ(first.points, (std::array<int16_t, 3>{0, 1, 2}));
    EXPECT_EQ(first.kind, ConicEllipse);
    EXPECT_EQ(first.colour, w.Colors().indices[ConicColorSlot]);
    EXPECT_EQ(first.expression, "1.0");
    EXPECT_TRUE(w.IsModified());
    // Spaces and small letters are accepted in the labels. The formula is kept as typed and also
    // evaluated: 3/4 gives 0.75, which binary floating point holds exactly, so the value can be
    // compared with EXPECT_EQ.
    Add(d, "D E", "f", ConicEccentricityId, "3/4");
    ASSERT_EQ(w.PlaneModel().conics.size(), 2u);
    EXPECT_EQ(w.PlaneModel().conics[0].kind, ConicDirectrix);
    EXPECT_EQ(w.PlaneModel().conics[0].expression, "3/4");
    EXPECT_EQ(w.PlaneModel().conics[0].value, 0.75L);
    ASSERT_EQ(d.ItemCount(ConicListId), 2);
    EXPECT_EQ(d.ItemString(ConicListId, 0),
              "cônica diretriz = DE, foco = F, excentricidade = 3/4" + Colour());
    EXPECT_EQ(d.ItemString(ConicListId, 1), "elipse pontos focais = AB, ponto sobre a cônica C" + Colour());
    // Eccentricity 1 changes the entry's name to a parabola, and the eccentricity is left out of
    // the text.
    Add(d, "AB", "C", ConicEccentricityId, "1");
    EXPECT_EQ(d.ItemString(ConicListId, 0), "parábola diretriz = AB, foco = C" + Colour());
}

TEST_F(ConicDialogs, DrawRefusesWrongPointsAndEccentricities) {
    TConicDlg& d = Three();
    struct Case {
        const char *pair, *third, *formula;
        // A positive number is the message expected; -1 asks for exactly one box, whichever it is.
        int16_t message; // 0: nothing shown
    };
    // In order: a point twice in the pair, the third point already in the pair, a label without a
    // point, too few points, a negative eccentricity, and a formula that cannot be read. Wrong
    // points are refused silently, a wrong formula with a message.
    const Case cases[] = {{"AA", "B", "1.0", 0}, {"AB", "A", "1.0", 0}, {"AB", "Z", "1.0", 0},
                          {"A", "", "1.0", 0},   {"AB", "C", "-2", 14}, {"AB", "C", "((", -1}};
    for (const Case& c : cases) {
        Script().Clear();
        Add(d, c.pair, c.third, ConicEccentricityId, c.formula);
        EXPECT_TRUE(w.PlaneModel().conics.empty()) << c.pair << c.third << c.formula;
        EXPECT_EQ(kvtest::CountMessageBoxes(), c.message != 0 ? 1 : 0) << c.formula;
        if (c.message > 0) {
            EXPECT_EQ(CountMessages(c.message), 1);
        }
    }
    EXPECT_FALSE(w.IsModified());
}

// A single entry needs no selection, several do. After a deletion the selection keeps its index,
// or goes to 0 when that index is past the new end.
TEST_F(ConicDialogs, DeleteOneFollowsTheSelectionRule) {
    TConicDlg& d = Three();
    Add(d, "AB", "C", ConicEllipseId);
    w.SetModified(false);
    // The only entry goes without being selected; the document has changed.
    d.UserClick(ConicDeleteId);
    EXPECT_TRUE(w.PlaneModel().conics.empty());
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(d.ItemCount(ConicListId), 0);
    d.UserClick(ConicDeleteId); // an empty list: nothing
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    // Each new conic goes to the head, so the list ends up with the third points E, D, C, that is
    // 4, 3, 2. Deleting index 1 leaves 4, 2; deleting index 1 again leaves 4.
    Add(d, "AB", "C", ConicEllipseId);
    Add(d, "AB", "D", ConicHyperbolaId);
    Add(d, "AB", "E", ConicEllipseId);
    d.SetSelIndex(ConicListId, -1);
    d.UserClick(ConicDeleteId);
    EXPECT_EQ(CountMessages(CodeMakeSelection), 1);
    EXPECT_EQ(w.PlaneModel().conics.size(), 3u);
    // The middle one; the entry now at its place is selected.
    d.SetSelIndex(ConicListId, 1);
    d.UserClick(ConicDeleteId);
    ASSERT_EQ(w.PlaneModel().conics.size(), 2u);
    EXPECT_EQ(w.PlaneModel().conics[0].points[2], 4);
    EXPECT_EQ(w.PlaneModel().conics[1].points[2], 2);
    EXPECT_EQ(d.GetSelIndex(ConicListId), 1);
    // The last one: the first is selected.
    d.UserClick(ConicDeleteId);
    ASSERT_EQ(w.PlaneModel().conics.size(), 1u);
    EXPECT_EQ(w.PlaneModel().conics[0].points[2], 4);
    EXPECT_EQ(d.GetSelIndex(ConicListId), 0);
}

TEST_F(ConicDialogs, DeleteAllAsksFirst) {
    TConicDlg& d = Three();
    Add(d, "AB", "C", ConicEllipseId);
    Add(d, "AB", "D", ConicEllipseId);
    // Queued before the click, since the question is put and answered within it. With "no" both
    // conics must stay.
    Script().AnswerMessage(IdNo);
    d.UserClick(ConicDeleteAllId);
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->text, "apagar todos os itens?");
    EXPECT_EQ(Script().Last()->caption, "cuidado!");
    EXPECT_EQ(w.PlaneModel().conics.size(), 2u);
    // Adding the conics had set the flag; cleared here, it can only come from the deletion.
    w.SetModified(false);
    Script().AnswerMessage(IdYes);
    d.UserClick(ConicDeleteAllId);
    EXPECT_TRUE(w.PlaneModel().conics.empty());
    EXPECT_EQ(d.ItemCount(ConicListId), 0);
    EXPECT_TRUE(w.IsModified());
}

TEST_F(ConicDialogs, ColourCloseUndoAndReopen) {
    TConicDlg& d = Three();
    d.UserClick(ConicColourId);
    EXPECT_TRUE(w.IsColorWindowOpen());
    // A new conic takes the slot's colour as it is then.
    w.Colors().indices[ConicColorSlot] = 9;
    Add(d, "AB", "C", ConicEllipseId);
    EXPECT_EQ(w.PlaneModel().conics[0].colour, 9);
    // "desfazer" takes back only a point placed on a conic.
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    ASSERT_EQ(w.RunStep(StepTypePointOnConic, {ConicStepEllipse, 0, 1, 2}, "0.5", "1.0"), 0);
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    const int steps = w.History().Count();
    d.UserClick(ConicUndoId);
    EXPECT_EQ(w.History().Count(), steps);
    // Once the point on the conic is the last step, it goes.
    w.UndoRedo(111);
    ASSERT_EQ(w.History().Count(), steps - 1);
    // Of the former count one step is gone, so the last index is now steps - 2.
    ASSERT_EQ(w.History()[steps - 2].type, StepTypePointOnConic);
    d.UserClick(ConicUndoId);
    EXPECT_EQ(w.History().Count(), steps - 2);
    // Closing hides the dialog without destroying it and closes the colour window too, so the
    // reference d stays good for the comparison below.
    d.UserClick(IdCancel);
    EXPECT_TRUE(d.IsHidden());
    EXPECT_FALSE(w.IsColorWindowOpen());
    // The command shows the same dialog again, with the list as the window has it.
    TConicDlg& again = Three();
    EXPECT_EQ(&again, &d);
    EXPECT_FALSE(again.IsHidden());
    EXPECT_EQ(again.ItemCount(ConicListId), 1);
}

TEST_F(ConicDialogs, TheFivePointDialogChecksItsPoints) {
    TConicRecDlg& d = Five();
    EXPECT_EQ(d.GetItemText(ConicPairId), "BCDEF");
    struct Case {
        const char* labels;
        int16_t code;
    };
    // In "ABCDZ" the Z names no point, which leaves four and counts as too few. A repeated label
    // is found next to its twin as well as at the far end, with or without spaces.
    for (const Case& c : {Case{"ABC", CodeTooFewVertices}, Case{"ABCDZ", CodeTooFewVertices},
                          Case{"AABCD", CodeDuplicateLabel}, Case{"A B C D A", CodeDuplicateLabel}}) {
        Script().Clear();
        d.UserTypeText(ConicPairId, c.labels);
        d.UserClick(Conic5DrawId);
        EXPECT_EQ(CountMessages(c.code), 1) << c.labels;
        EXPECT_TRUE(w.PlaneModel().conics5.empty());
    }
    d.UserTypeText(ConicPairId, "a b c d e");
    d.UserClick(Conic5DrawId);
    ASSERT_EQ(w.PlaneModel().conics5.size(), 1u);
    const TConic5Node& node = w.PlaneModel().conics5[0];
    EXPECT_EQ(node.points[4], 4);
    // The kind follows from the points at once: through (0,0), (1,1), (2,4), (3,4),
    // (4,1) runs 6x^2 - 5y^2 - 30x + 29y = 0, B^2 - 4AC > 0 and not a line pair.
    EXPECT_EQ(node.kind, Conic5Hyperbola);
    EXPECT_EQ(node.colour, w.Colors().indices[ConicColorSlot]);
    d.UserTypeText(ConicPairId, "BCDEF");
    d.UserClick(Conic5DrawId);
    ASSERT_EQ(d.ItemCount(ConicListId), 2);
    EXPECT_EQ(d.ItemString(ConicListId, 0), "BCDEF");
    EXPECT_EQ(d.ItemString(ConicListId, 1), "ABCDE");
    // The newest, BCDEF, is at index 0. Once it is deleted ABCDE remains, whose first point is 0.
    d.SetSelIndex(ConicListId, 0);
    d.UserClick(ConicDeleteId);
    ASSERT_EQ(w.PlaneModel().conics5.size(), 1u);
    EXPECT_EQ(w.PlaneModel().conics5[0].points[0], 0);
    Script().AnswerMessage(IdYes);
    d.UserClick(ConicDeleteAllId);
    EXPECT_TRUE(w.PlaneModel().conics5.empty());
}

TEST_F(ConicDialogs, ListsMadeInTheDialogsAreSavedAndANewDocumentHasNone) {
    Add(Three(), "AB", "C", ConicEccentricityId, "0.5");
    Five().UserTypeText(ConicPairId, "ABCDE");
    Five().UserClick(Conic5DrawId);
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane_conic_dlg";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "c.kv2").string();
    w.SetFileName(path);
    ASSERT_TRUE(w.WriteBody());
    // An open dialog lists what the document brings and what a new one leaves.
    TPlaneTestWin reader;
    // Opened before the document is read, so the count of 1 further down shows that reading
    // refreshes a dialog already on the screen.
    ASSERT_TRUE(reader.Command(CmConic5Id));
    EXPECT_EQ(Conic5Dialog(reader)->ItemCount(ConicListId), 0);
    reader.SetFileName(path);
    ASSERT_EQ(reader.ReadDocument(), 0);
    reader.DiscardFile();
    ASSERT_EQ(reader.PlaneModel().conics.size(), 1u);
    EXPECT_EQ(reader.PlaneModel().conics[0].expression, "0.5");
    ASSERT_EQ(reader.PlaneModel().conics5.size(), 1u);
    // Tells ABCDE from the proposed BCDEF, which would have 4 at this place.
    EXPECT_EQ(reader.PlaneModel().conics5[0].points[3], 3);
    EXPECT_EQ(Conic5Dialog(reader)->ItemCount(ConicListId), 1);
    reader.ClearDocument();
    EXPECT_TRUE(reader.PlaneModel().conics.empty());
    EXPECT_TRUE(reader.PlaneModel().conics5.empty());
    EXPECT_EQ(Conic5Dialog(reader)->ItemCount(ConicListId), 0);
    std::filesystem::remove_all(dir);
}

// The conic lists and the equation fields are shown in the window's table font, as
// the window has it when the dialog is made.
TEST(PlaneDialogFonts, ListsAndEquationFieldsUseTheTableFont) {
    TPlaneTestWin w;
    TLogFont table = w.Fonts().logFonts[TableFontSlot];
    table.height = -23;
    table.italic = 1;
    w.Fonts().logFonts[TableFontSlot] = table;
    // If the two fonts were equal, a control that took the font of slot 0 would pass unnoticed.
    ASSERT_FALSE(table == w.Fonts().logFonts[0]);
    ASSERT_TRUE(w.Command(CmConic3Id));
    ASSERT_TRUE(w.Command(CmConic5Id));
    ASSERT_TRUE(w.Command(CmLineByEquationId));
    ASSERT_TRUE(w.Command(CmCircleByEquationId));
    // The dialogs are of two classes; the casts give the list the one element type it needs.
    for (TDlg* d : {static_cast<TDlg*>(ConicDialog(w)), static_cast<TDlg*>(Conic5Dialog(w))}) {
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->ItemFont(ConicListId), nullptr);
        EXPECT_TRUE(*d->ItemFont(ConicListId) == table);
    }
    struct Case {
        TPlaneDialog which;
        // How many edit fields the dialog has, with identifiers running on from EqnFirstEditId.
        int edits;
    };
    for (const Case c : {Case{TPlaneDialog::LineByEquation, 4}, Case{TPlaneDialog::CircleByEquation, 3}}) {
        TDlg* d = w.PlaneDialog(c.which);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < c.edits; ++i) {
            ASSERT_NE(d->ItemFont(EqnFirstEditId + i), nullptr) << i;
            EXPECT_TRUE(*d->ItemFont(EqnFirstEditId + i) == table) << i;
        }
    }
}
