// The faces dialog of the solid window: its list with and without the face numbers, a
// typed segment that is listed but takes no colour, transparency or subdivision, the
// refusals of a face already there, the room of the two subdivisions, its undo of its
// own changes only while they are the history's last step, the colour step of "cor"
// and the red outline of the chosen face.

#include <gtest/gtest.h>

#include <string>

#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "framework/ColWin.h"
#include "framework/Palette.h"
#include "platform/DcRecording.h"
#include "solidview/dialogs/FaceDlg.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

constexpr int CmFaceDialogTestId = 885;

// A square ABCD at the ground with an apex E over it, the square a face (made by the
// window's step builder), and the dialog open through its menu item.
struct TFaceTestWin : kvtest::TSolidRigWin {
    TFaceTestWin() {
        Cleared();
        Script().Clear();
        FreePoint("0", "0", "0");
        FreePoint("2", "0", "0");
        FreePoint("2", "2", "0");
        FreePoint("0", "2", "0");
        FreePoint("1", "1", "2");
        greyedWithoutFace = !QueryCommand(CmFaceDialogTestId).Enabled();
        TFaceRec square;
        const int16_t v[] = {0, 1, 2, 3};
        square.SetVertices(4, v);
        EXPECT_EQ(AddOrDeleteFaceStep(square, -1, "ABCD"), 0);
        EXPECT_TRUE(CommandIfEnabled(CmFaceDialogTestId));
        dlg = FaceDialog();
        steps = History().Count();
    }
    void Type(const char* labels) { dlg->UserTypeText(FaceListId, labels); }
    void Press(int id, const char* labels) {
        Type(labels);
        dlg->UserClick(id);
    }
    int16_t LastType() { return History()[History().Count() - 1].type; }

    TFaceDlg* dlg = nullptr;
    bool greyedWithoutFace = false;
    int steps = 0;
};

} // namespace

TEST(FaceDialog, OpensOnTheNumberedFacesWithTheFirstChosen) {
    TFaceTestWin w;
    EXPECT_TRUE(w.greyedWithoutFace);
    ASSERT_NE(w.dlg, nullptr);
    EXPECT_EQ(w.dlg->Caption(), "editar itens lineares");
    ASSERT_EQ(w.dlg->ItemCount(FaceListId), 1);
    EXPECT_EQ(w.dlg->ItemString(FaceListId, 0), "000.  ABCD");
    EXPECT_EQ(w.dlg->Selected(), 0);
    EXPECT_TRUE(w.dlg->IsItemEnabled(FaceColourId));
    // Shown again after "fechar": the same dialog, not a second one.
    w.dlg->UserClick(IdCancel);
    EXPECT_TRUE(w.dlg->IsHidden());
    EXPECT_TRUE(w.Command(CmFaceDialogTestId));
    EXPECT_EQ(w.FaceDialog(), w.dlg);
    EXPECT_FALSE(w.dlg->IsHidden());
}

// "AB" is a face of two vertices: listed and chosen, but colour, transparency and
// subdivision leave it alone.
TEST(FaceDialog, ATypedSegmentIsListedButTakesNoAttribute) {
    TFaceTestWin w;
    w.Press(FaceAddId, "ab");
    ASSERT_EQ(w.History().Count(), w.steps + 1);
    EXPECT_EQ(w.LastType(), StepTypeAddOrDeleteFace);
    const int segment = w.Figure().LastFace();
    EXPECT_EQ(w.Figure().faces[segment].count, 2);
    ASSERT_EQ(w.dlg->ItemCount(FaceListId), 2);
    EXPECT_EQ(w.dlg->ItemString(FaceListId, 1), "001.  AB");
    EXPECT_EQ(w.dlg->GetSelIndex(FaceListId), 1);
    EXPECT_EQ(w.dlg->Selected(), segment);
    EXPECT_FALSE(w.dlg->IsItemEnabled(FaceColourId));
    EXPECT_EQ(w.dlg->SelectedObject(), -1);

    const int steps = w.History().Count();
    w.Press(FaceTransparentId, "AB");
    EXPECT_EQ(w.Figure().faces[segment].transparent, 0);
    w.Press(FaceCentreId, "AB");
    w.Press(FaceMidpointId, "AB");
    EXPECT_EQ(CountMessages(CodeNothingToDo), 2);
    w.ColorChanged(FaceColourChangeCode);
    EXPECT_EQ(w.History().Count(), steps);
    EXPECT_EQ(w.Figure().LastFace(), segment);
}

// Nothing typed, one label, an undefined label, or a face whose vertex set is already
// there in any order: 9 and no step. A full face table: 4.
TEST(FaceDialog, AFaceAlreadyThereOrTooFewLabelsGiveNine) {
    TFaceTestWin w;
    w.Press(FaceAddId, "ab");
    const int steps = w.History().Count();
    const char* refused[] = {"", "A", "AZ", "CDAB", "bdca", "BA", "001.  AB"};
    int shown = 0;
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        w.Press(FaceAddId, typed);
        EXPECT_EQ(CountMessages(CodeNothingToDo), ++shown);
        EXPECT_EQ(w.History().Count(), steps);
    }
    TFaceRec spare;
    const int16_t v[] = {0, 1, 4};
    spare.SetVertices(3, v);
    spare.shown = 0;
    while (w.Figure().LastFace() < w.Figure().FaceCap())
        w.Figure().AddFace(spare);
    w.Press(FaceAddId, "BCE");
    EXPECT_EQ(CountMessages(CodeNoRoom), 1);
    EXPECT_EQ(w.History().Count(), steps);
}

// "exibição" lists the labels alone; choosing an entry still finds its face, and
// "apagar" hides the face an entry names, numbered or not.
TEST(FaceDialog, WithoutNumbersTheListStillChoosesAndDeletes) {
    TFaceTestWin w;
    w.Press(FaceAddId, "ABE");
    w.Press(FaceAddId, "BCE");
    w.dlg->UserClick(FaceNumbersId);
    EXPECT_TRUE(w.dlg->NoNumbers());
    ASSERT_EQ(w.dlg->ItemCount(FaceListId), 3);
    EXPECT_EQ(w.dlg->ItemString(FaceListId, 0), "ABCD");
    EXPECT_EQ(w.dlg->ItemString(FaceListId, 2), "BCE");
    EXPECT_EQ(w.dlg->Selected(), 0);
    w.dlg->UserSelect(FaceListId, 2);
    EXPECT_EQ(w.dlg->Selected(), 2);
    EXPECT_TRUE(w.dlg->IsItemEnabled(FaceColourId));
    // The chosen entry stands in the edit field: "apagar" hides that face.
    w.dlg->UserClick(FaceDeleteId);
    EXPECT_EQ(w.LastType(), StepTypeAddOrDeleteFace);
    EXPECT_EQ(w.History()[w.History().Count() - 1].variant, 0);
    EXPECT_EQ(w.Figure().faces[2].shown, 0);
    EXPECT_EQ(w.dlg->ItemCount(FaceListId), 2);
    // Numbered again: an entry with its number is read as its labels.
    w.dlg->UserClick(FaceNumbersId);
    w.dlg->UserSelect(FaceListId, 1);
    EXPECT_EQ(w.dlg->GetItemText(FaceListId), "001.  ABE");
    w.dlg->UserClick(FaceDeleteId);
    EXPECT_EQ(w.Figure().faces[1].shown, 0);
    EXPECT_EQ(w.dlg->ItemCount(FaceListId), 1);
    EXPECT_EQ(w.dlg->Selected(), 0);
}

// A square cut about its centre makes at most 1 point and 4 triangles; by its edge
// midpoints 4 points, the inner square and 4 triangles. Exactly that room left: the
// subdivision is made; one face or one point less: 4 and nothing changes.
TEST(FaceDialog, BothSubdivisionsTestTheRoomTheyUse) {
    struct Case {
        int button;
        int points, faces; // what the square's subdivision makes
        int shortPoints, shortFaces;
    };
    const Case cases[] = {
        {FaceCentreId, 1, 4, 0, 0},   {FaceCentreId, 1, 4, 1, 0},   {FaceCentreId, 1, 4, 0, 1},
        {FaceMidpointId, 4, 5, 0, 0}, {FaceMidpointId, 4, 5, 1, 0}, {FaceMidpointId, 4, 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " short of points " + std::to_string(c.shortPoints) +
                     ", of faces " + std::to_string(c.shortFaces));
        TFaceTestWin w;
        TFigureModel& f = w.Figure();
        // Reserved point slots and hidden faces fill the tables up to the room asked for.
        const int reserve = MaxPoints - 1 - c.points + c.shortPoints - f.LastPoint();
        ASSERT_TRUE(f.ReserveObjects(reserve, 0, 0, 0, 0));
        TFaceRec spare;
        const int16_t v[] = {0, 1, 4};
        spare.SetVertices(3, v);
        spare.shown = 0;
        while (f.LastFace() < f.FaceCap() - c.faces + c.shortFaces)
            f.AddFace(spare);
        const int lastPoint = f.LastPoint(), lastFace = f.LastFace();
        w.Press(c.button, "ABCD");
        if (c.shortPoints || c.shortFaces) {
            EXPECT_EQ(CountMessages(CodeNoRoom), 1);
            EXPECT_EQ(w.History().Count(), w.steps);
            EXPECT_EQ(f.LastPoint(), lastPoint);
            EXPECT_EQ(f.LastFace(), lastFace);
        } else {
            EXPECT_EQ(CountMessages(CodeNoRoom), 0);
            ASSERT_EQ(w.History().Count(), w.steps + 1);
            EXPECT_EQ(w.LastType(), StepTypeSubdivideFace);
            EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
            EXPECT_EQ(f.LastFace(), f.FaceCap());
            EXPECT_EQ(f.faces[0].shown, 0);
        }
    }
}

// "desfazer" takes back the dialog's own changes, newest first, while each is the
// history's last step; after a step of the window, or once the window undid it and
// made another face, it leaves the history alone.
TEST(FaceDialog, UndoTakesBackOnlyItsOwnLastSteps) {
    TFaceTestWin w;
    w.Press(FaceAddId, "ABE");
    w.Press(FaceTransparentId, "ABCD");
    EXPECT_EQ(w.Figure().faces[0].transparent, 1);
    w.Press(FaceCentreId, "ABE");
    ASSERT_EQ(w.History().Count(), w.steps + 3);
    const int16_t expected[] = {StepTypeSubdivideFace, StepTypeToggleTransparency, StepTypeAddOrDeleteFace};
    for (int16_t type : expected) {
        EXPECT_EQ(w.LastType(), type);
        const int before = w.History().Count();
        w.dlg->UserClick(FaceUndoId);
        EXPECT_EQ(w.History().Count(), before - 1);
    }
    EXPECT_EQ(w.History().Count(), w.steps);
    EXPECT_EQ(w.Figure().faces[0].transparent, 0);
    EXPECT_TRUE(w.dlg->UndoNodes().empty());

    // A later step of the window.
    w.Press(FaceAddId, "ABE");
    w.FreePoint("5", "5", "5");
    const int withPoint = w.History().Count();
    w.dlg->UserClick(FaceUndoId);
    EXPECT_EQ(w.History().Count(), withPoint);
    EXPECT_TRUE(w.dlg->UndoNodes().empty());

    // Undone by the window, then another face made elsewhere at the same place.
    w.Press(FaceAddId, "BCE");
    EXPECT_TRUE(w.UndoRedo(0));
    TFaceRec other;
    const int16_t v[] = {2, 3, 4};
    other.SetVertices(3, v);
    EXPECT_EQ(w.AddOrDeleteFaceStep(other, -1, "CDE"), 0);
    const int withOther = w.History().Count();
    w.dlg->UserClick(FaceUndoId);
    EXPECT_EQ(w.History().Count(), withOther);
    EXPECT_EQ(w.LastType(), StepTypeAddOrDeleteFace);
}

// "cor" binds the colour picker to the chosen face with change code 4; a picked colour
// is one step 381 on that face.
TEST(FaceDialog, AColourPickedThroughCorIsOneColourStep) {
    TFaceTestWin w;
    w.Press(FaceAddId, "ABE");
    w.dlg->UserSelect(FaceListId, 0);
    ASSERT_EQ(w.dlg->Selected(), 0);
    w.dlg->UserClick(FaceColourId);
    TColWin* picker = w.ColorWindow();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(w.IsColorWindowOpen());
    EXPECT_EQ(picker->CallbackCode(), FaceColourChangeCode);
    ASSERT_NE(picker->EditedIndex(), nullptr);
    // What a click on the picker's seventh cell does.
    const int steps = w.History().Count();
    *picker->EditedIndex() = 7;
    w.ColorChanged(picker->CallbackCode());
    ASSERT_EQ(w.History().Count(), steps + 1);
    EXPECT_EQ(w.LastType(), StepTypeFaceColor);
    EXPECT_EQ(w.History()[steps].refs[0], 0);
    EXPECT_EQ(w.History()[steps].refs[1], 7);
    EXPECT_EQ(w.Figure().faces[0].colour, 7);
    // Choosing a segment hides the picker; choosing the face again shows its colour.
    w.Press(FaceAddId, "AB");
    EXPECT_FALSE(w.IsColorWindowOpen());
    w.dlg->UserSelect(FaceListId, 0);
    EXPECT_EQ(w.dlg->Colour(), 7);
}

// The chosen face is drawn once more over the picture, unfilled, in "rubro" two pixels
// wide; with the dialog closed it is not.
TEST(FaceDialog, TheChosenFaceIsOutlinedInRedOnTheTopLayer) {
    TFaceTestWin w;
    w.FitViewToFigure(true);
    auto outlines = [&w] {
        TRecordingDc dc;
        w.DrawTopLayer(dc, -1);
        int n = 0;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Polygon && r.points.size() == 4 && r.state.pen.width == 2 &&
                r.state.pen.color == PaletteColor(4) && r.state.brush.style == TBrushStyle::Null)
                ++n;
        return n;
    };
    EXPECT_EQ(outlines(), 1);
    w.dlg->UserClick(IdCancel);
    EXPECT_EQ(outlines(), 0);
}

// After a step elsewhere, and with a new document, the window refills the list and
// chooses its first entry.
TEST(FaceDialog, TheWindowsUndoAndANewDocumentRefillTheList) {
    TFaceTestWin w;
    w.Press(FaceAddId, "ABE");
    w.dlg->UserSelect(FaceListId, 1);
    ASSERT_EQ(w.dlg->ItemCount(FaceListId), 2);
    EXPECT_TRUE(w.UndoRedo(0));
    EXPECT_EQ(w.dlg->ItemCount(FaceListId), 1);
    EXPECT_EQ(w.dlg->Selected(), 0);
    w.ClearDocument();
    EXPECT_EQ(w.dlg->ItemCount(FaceListId), 0);
    EXPECT_EQ(w.dlg->Selected(), -1);
    EXPECT_FALSE(w.dlg->IsItemEnabled(FaceColourId));
}
