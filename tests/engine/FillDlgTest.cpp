// The fill dialog against a scripted window: what "preencher" makes of the controls
// and where it puts the region, what it refuses, the hatch cycle, the deletions (and
// that they mark the document modified) and the mouse mode's label list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FillTestRegions.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/model/FigureModel.h"
#include "platform/CommandTable.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// Stands in for the whole surroundings of the dialog: the model and the region list are real and
// open to inspection, while each callback only counts its calls or records the slot. A test reads
// those counters to tell a refused action from one that changed the document.
class TFillDlgHost : public TFillDialogHost {
public:
    TFillDlgHost() {
        model.AddPoint(0, 0, 0, -1);         // A
        model.AddPoint(1, 0, 0, -1);         // B
        // The reservation uses up index 2 without defining a point, so D is 3 and E is 4. Tests
        // that name indices depend on this order of calls.
        model.ReserveObjects(1, 0, 0, 0, 0); // C, not defined
        model.AddPoint(1, 1, 0, -1);         // D
        model.AddPoint(0, 1, 0, -1);         // E
    }
    TFigureModel& FillFigure() override { return model; }
    TFillRegionList& FillRegions() override { return list; }
    // Only the fill slot answers 13, so a region of colour 13 shows that the dialog asked for the
    // right slot; a wrong slot would give 0.
    int16_t ColourSlotColour(int slot) const override { return slot == FillColourSlot ? 13 : 0; }
    void OpenColourPicker(int slot) override { pickerSlots.push_back(slot); }
    void HideColourPicker() override { ++pickerHidden; }
    // The return value tells whether the circle is shown, and the list adds "[não utilizado]" when
    // it is not. The three flags are ignored because the name alone is enough here.
    bool DescribeCircle(int circle, std::string& out, bool, bool, bool) override {
        model.CircleName(circle, out);
        return model.circles[circle].shown != 0;
    }
    void FillRegionsChanged() override { ++redraws; }
    void MarkModified() override { ++modified; }
    bool IsAnimating() const override { return animating; }

    TFigureModel model;
    TFillRegionList list;
    std::vector<int> pickerSlots;
    int pickerHidden = 0;
    int redraws = 0;
    int modified = 0;
    bool animating = false;
};

// The third corner is point 3, not the usual 2, because 2 is the undefined C. The region therefore
// reads as ABD.
TFillRegion Tagged(int16_t tag) {
    return kvtest::TaggedRegion(tag, 3);
}

std::vector<int16_t> Tags(const TFillRegionList& list) {
    return kvtest::RegionTags(list);
}

class FillDlgTest : public ::testing::Test {
protected:
    // The message script is shared by all tests, so counts would carry over without this. Within
    // one test it is not cleared, and message counts there add up.
    void SetUp() override { kvtest::Script().Clear(); }
    void TearDown() override { kvtest::Script().Clear(); }

    // Can be called again in the same test: the new dialog replaces the old one and starts from
    // its default controls, while the host keeps its list. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void Open() {
        dlg = std::make_unique<TFillDlg>(nullptr, host);
        ASSERT_TRUE(dlg->Create());
    }
    // Does not choose the kind of region: it relies on the polygon button, which is checked when
    // the dialog opens.
    void FillPolygon(const char* labels) {
        dlg->UserTypeText(FillLabelsId, labels);
        dlg->UserClick(FillApplyId);
    }

    // Declared before the dialog so that it is destroyed after it; the dialog works on this host
    // for its whole life.
    TFillDlgHost host;
    std::unique_ptr<TFillDlg> dlg;
};

} // namespace

TEST_F(FillDlgTest, OpensOnPolygonAfterTheSelectionSolidAndTheColourSlot) {
    // Placed in the list before opening, so the list box has to be filled by the creation of the
    // dialog itself.
    host.list.regions = {Tagged(1), Tagged(2)};
    Open();
    EXPECT_EQ(dlg->Caption(), "preencher");
    EXPECT_TRUE(dlg->IsChecked(FillPolygonId));
    EXPECT_FALSE(dlg->IsChecked(FillCircleId));
    EXPECT_TRUE(dlg->IsChecked(FillAfterId));
    EXPECT_FALSE(dlg->IsChecked(FillBeforeId));
    EXPECT_FALSE(dlg->IsMouseFill());
    EXPECT_EQ(dlg->GetItemText(FillHatchNameId), "sólido");
    // Opening alone asks for the picker once; the click on the colour button below adds the second
    // 5.
    EXPECT_EQ(host.pickerSlots, std::vector<int>{5});
    EXPECT_EQ(dlg->ItemCount(FillRegionListId), 2);
    // The tag doubles as the colour: tag 2 is read as magenta, and the untouched hatch as
    // "sólido".
    EXPECT_EQ(dlg->ItemString(FillRegionListId, 1), "polígono ABD com sólido magenta");
    EXPECT_EQ(dlg->ItemCount(FillCircleListId), 0);
    EXPECT_EQ(dlg->FocusItem(), FillLabelsId);
    dlg->UserClick(FillColourId);
    EXPECT_EQ(host.pickerSlots, (std::vector<int>{5, 5}));
}

TEST_F(FillDlgTest, StylePressedSevenTimesReturnsToSolid) {
    Open();
    const char* names[] = {"diagonal direito",
                           "quadriculado reto",
                           "quadriculado oblíquo",
                           "diagonal esquerdo",
                           "horizontais",
                           "verticais",
                           "sólido"};
    // The cycle starts at hatch 0, so six presses lead through 1 to 6 and the seventh wraps round
    // to 0.
    for (const char* name : names) {
        dlg->UserClick(FillStyleId);
        EXPECT_EQ(dlg->GetItemText(FillHatchNameId), name);
    }
    EXPECT_EQ(dlg->Hatch(), 0);
}

TEST_F(FillDlgTest, PolygonTakesColourSlotFiveAndTheHatch) {
    Open();
    dlg->UserClick(FillStyleId);
    dlg->UserClick(FillStyleId);
    FillPolygon("A B D E");
    ASSERT_EQ(host.list.Count(), 1);
    const TFillRegion& r = host.list.regions[0];
    EXPECT_EQ(r.colour, 13);
    EXPECT_EQ(r.hatch, 2);
    EXPECT_EQ(r.circle, -1);
    EXPECT_EQ(r.PointCount(), 4);
    // The fourth corner is E, whose index is 4 because the undefined C still occupies 2.
    EXPECT_EQ(r.points[3], 4);
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(dlg->ItemString(FillRegionListId, 0), "polígono ABDE com quadriculado reto roxo");
    // The list was filled again: the label text is empty for the next region.
    EXPECT_EQ(dlg->GetItemText(FillLabelsId), "");
}

TEST_F(FillDlgTest, UndefinedPointCutsThePolygonToTooFewPoints) {
    Open();
    // Reading stops at C, which leaves A and B. D is not used although it is defined, and two
    // points are too few for a polygon.
    FillPolygon("A, B, C, D");
    EXPECT_EQ(kvtest::CountMessages(116), 1);
    EXPECT_TRUE(host.list.Empty());
    EXPECT_EQ(host.modified, 0);
    FillPolygon("A, B");
    // The count is 2 because the message of the first attempt is still in the script.
    EXPECT_EQ(kvtest::CountMessages(116), 2);
    EXPECT_TRUE(host.list.Empty());
}

TEST_F(FillDlgTest, InsertionsFollowTheChosenRegionAndThePlace) {
    // Existing regions carry the tags 1 to 3, below the 13 that the host gives as colour, so the
    // new region can be picked out in the order.
    struct TCase {
        const char* name;
        int existing;
        int select; // -1: nothing selected
        bool before;
        std::vector<int16_t> order; // the new region is 13
    } cases[] = {
        {"before, nothing selected", 3, -1, true, {13, 1, 2, 3}},
        {"after, nothing selected", 3, -1, false, {1, 2, 3, 13}},
        {"before the second", 3, 1, true, {1, 13, 2, 3}},
        {"after the second", 3, 1, false, {1, 2, 13, 3}},
        {"after the only one, not selected", 1, -1, false, {1, 13}},
        {"before the only one, not selected", 1, -1, true, {13, 1}},
        {"into an empty list", 0, -1, true, {13}},
    };
    for (const TCase& c : cases) {
        host.list.Clear();
        for (int i = 1; i <= c.existing; ++i)
            host.list.regions.push_back(Tagged(static_cast<int16_t>(i)));
        // A fresh dialog for each case brings back "after" and an empty selection, so a choice
        // from the previous case cannot leak in.
        Open();
        if (c.before) dlg->UserClick(FillBeforeId);
        if (c.select >= 0) dlg->UserSelect(FillRegionListId, c.select);
        FillPolygon("ABD");
        EXPECT_EQ(Tags(host.list), c.order) << c.name;
        // The regions were pushed without setting their numbers, so an insertion has to renumber
        // the whole list and not just the new entry.
        for (int i = 0; i < host.list.Count(); ++i)
            EXPECT_EQ(host.list.regions[i].number, i) << c.name;
        EXPECT_EQ(dlg->ItemCount(FillRegionListId), host.list.Count()) << c.name;
    }
}

TEST_F(FillDlgTest, CircleRegionNeedsAChosenCircle) {
    Open();
    dlg->UserClick(FillCircleId);
    // The model has no circle yet, so there is nothing to choose and the click must end in message
    // 15 without a region.
    dlg->UserClick(FillApplyId);
    EXPECT_EQ(kvtest::CountMessages(15), 1);
    EXPECT_TRUE(host.list.Empty());

    host.model.AddCircle(0, 1, 360);
    host.model.AddCircle(3, 4, 360);
    host.model.AddCircle(4, 0, 360);
    host.model.circles[2].shown = 0;
    // Changes to the model reach the list box only through a refresh, which here also selects the
    // first circle.
    dlg->Refresh();
    // The circle that is not shown keeps its line. List positions thus stay equal to circle
    // indices, which the stored circle 1 below relies on.
    ASSERT_EQ(dlg->ItemCount(FillCircleListId), 3);
    EXPECT_EQ(dlg->ItemString(FillCircleListId, 2), "EA [não utilizado]");
    EXPECT_EQ(dlg->GetSelIndex(FillCircleListId), 0);
    dlg->UserSelect(FillCircleListId, 1);
    // A construction refreshes the lists: the chosen circle stays chosen.
    host.model.AddCircle(0, 3, 360);
    dlg->Refresh();
    EXPECT_EQ(dlg->ItemCount(FillCircleListId), 4);
    EXPECT_EQ(dlg->GetSelIndex(FillCircleListId), 1);

    dlg->UserClick(FillApplyId);
    ASSERT_EQ(host.list.Count(), 1);
    EXPECT_EQ(host.list.regions[0].circle, 1);
    // A circle region holds no points; its text "DE" comes from circle 1, made from points 3 and
    // 4.
    EXPECT_EQ(host.list.regions[0].PointCount(), 0);
    EXPECT_EQ(dlg->ItemString(FillRegionListId, 0), "DE com sólido roxo");
    EXPECT_EQ(host.modified, 1);
}

TEST_F(FillDlgTest, DeletingTheOnlyRegionNeedsNoSelectionAndMarksModified) {
    host.list.regions = {Tagged(1)};
    Open();
    EXPECT_EQ(dlg->GetSelIndex(FillRegionListId), -1);
    dlg->UserClick(FillDeleteOneId);
    EXPECT_TRUE(host.list.Empty());
    EXPECT_EQ(kvtest::CountMessages(15), 0);
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(dlg->ItemCount(FillRegionListId), 0);
    // Nothing left to delete.
    dlg->UserClick(FillDeleteOneId);
    EXPECT_EQ(kvtest::CountMessages(15), 1);
    EXPECT_EQ(host.modified, 1);
}

TEST_F(FillDlgTest, DeletingOneOfSeveralNeedsASelectionAndKeepsItsPlace) {
    host.list.regions = {Tagged(1), Tagged(2), Tagged(3)};
    host.list.Renumber();
    Open();
    dlg->UserClick(FillDeleteOneId);
    // With three regions and none selected the click is refused, and the list stays whole.
    EXPECT_EQ(kvtest::CountMessages(15), 1);
    EXPECT_EQ(host.list.Count(), 3);

    dlg->UserSelect(FillRegionListId, 1);
    dlg->UserClick(FillDeleteOneId);
    EXPECT_EQ(Tags(host.list), (std::vector<int16_t>{1, 3}));
    // Region 3 has moved down from position 2 to 1 and is now the selected one, so the next click
    // can delete it without another selection.
    EXPECT_EQ(dlg->GetSelIndex(FillRegionListId), 1);
    EXPECT_EQ(host.list.regions[1].number, 1);
    // The last entry goes: the first is selected.
    dlg->UserClick(FillDeleteOneId);
    EXPECT_EQ(Tags(host.list), std::vector<int16_t>{1});
    EXPECT_EQ(dlg->GetSelIndex(FillRegionListId), 0);
    // Two deletions went through; the refused click at the start does not count.
    EXPECT_EQ(host.modified, 2);
}

TEST_F(FillDlgTest, DeletingAllAsksFirstAndMarksModified) {
    host.list.regions = {Tagged(1), Tagged(2)};
    Open();
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is handled.
    kvtest::Script().AnswerMessage(IdNo);
    dlg->UserClick(FillDeleteAllId);
    ASSERT_NE(kvtest::Script().Last(), nullptr);
    EXPECT_EQ(kvtest::Script().Last()->text, "apagar todos os itens?");
    EXPECT_EQ(kvtest::Script().Last()->caption, "cuidado!");
    EXPECT_EQ(host.list.Count(), 2);
    EXPECT_EQ(host.modified, 0);

    kvtest::Script().AnswerMessage(IdYes);
    dlg->UserClick(FillDeleteAllId);
    EXPECT_TRUE(host.list.Empty());
    EXPECT_EQ(dlg->ItemCount(FillRegionListId), 0);
    EXPECT_EQ(host.modified, 1);
    // Clearing the list causes a single redraw, however many regions it held, and the refused
    // attempt causes none.
    EXPECT_EQ(host.redraws, 1);
}

TEST_F(FillDlgTest, MouseModeCollectsClickedLabels) {
    Open();
    dlg->UserClick(FillMouseId);
    EXPECT_TRUE(dlg->IsMouseFill());
    dlg->AddPointLabel("A");
    dlg->AddPointLabel("B'");
    dlg->AddPointLabel("D_12");
    // Clicked labels are joined without a separator, with primes and subscripts kept as they are.
    EXPECT_EQ(dlg->GetItemText(FillLabelsId), "AB'D_12");
    dlg->UserClick(FillMouseId);
    EXPECT_FALSE(dlg->IsMouseFill());

    // Only the first 250 characters are kept before a clicked label.
    dlg->UserTypeText(FillLabelsId, std::string(300, 'A'));
    dlg->AddPointLabel("E");
    // The 300 typed characters are cut to 250 before the label is added, which gives 251 in all.
    EXPECT_EQ(dlg->GetItemText(FillLabelsId), std::string(250, 'A') + "E");
}

TEST_F(FillDlgTest, AnAnimationKeepsTheFocusWhereItIs) {
    Open();
    // The focus must first leave the label field, where a refresh would put it; otherwise both
    // outcomes would look the same.
    dlg->SetFocusItem(FillRegionListId);
    host.animating = true;
    dlg->Refresh();
    EXPECT_EQ(dlg->FocusItem(), FillRegionListId);
    host.animating = false;
    dlg->Refresh();
    EXPECT_EQ(dlg->FocusItem(), FillLabelsId);
}

TEST_F(FillDlgTest, ClosingHidesTheDialogAndTheColourPickerAndEndsTheMouseMode) {
    Open();
    // The dialog has to be visible, since clicks are wanted only while it is shown and the mouse
    // mode is checked.
    dlg->Show();
    dlg->UserClick(FillMouseId);
    EXPECT_TRUE(dlg->WantsMouseClicks());
    // Cancelling hides the dialog without destroying it, so its controls can still be read
    // afterwards.
    dlg->UserClick(IdCancel);
    EXPECT_TRUE(dlg->IsHidden());
    EXPECT_EQ(host.pickerHidden, 1);
    // Still checked, but a hidden dialog takes no clicks from the window.
    EXPECT_TRUE(dlg->IsMouseFill());
    EXPECT_FALSE(dlg->WantsMouseClicks());
}
