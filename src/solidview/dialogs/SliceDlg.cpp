/*
 * Collects the texts of a plane cut and hands them to the host, which does the cutting. Four radio
 * buttons select how the plane is given, and CmCut reads the matching edits and calls one of three
 * host methods. The texts go over unevaluated, converted from UTF-8 to the formula encoding by
 * Text. No record of the cuts is kept for undo: CmUndo asks the host about step types in a fixed
 * order.
 */
#include "solidview/dialogs/SliceDlg.h"

#include "engine/ExprText.h"
#include "engine/model/StepTypes.h"
#include "platform/CommandTable.h"
#include "platform/Controls.h"

namespace kv {

TSliceDlg::TSliceDlg(TWindow* parent, TSliceHost& host, std::string solids, std::string vertex)
    : TDlg(parent, SliceDlgResource), host_(host), solids_(std::move(solids)), vertex_(std::move(vertex)) {
    // The loop relies on the edit ids running without a gap from 212 to 221; the solids edit, 211,
    // gets its larger limit below.
    for (int id = SliceThreePointsId; id <= SliceFirstParallelId + 1; ++id)
        SetTextLimit(id, SliceTextChars);
    SetTextLimit(SliceSolidsId, SliceSolidsChars);
}

void TSliceDlg::SetupWindow() {
    SetItemText(SliceSolidsId, FormulaToUtf8(solids_));
    SetItemText(SliceThreePointsId, "ABC");
    SetItemText(SlicePointId, "A");
    SetItemText(SliceLineId, "BC");
    SetItemText(SliceFirstParallelId, "AC");
    SetItemText(SliceFirstParallelId + 1, "AB");
    const char* coefficients[] = {"1.0", "2.0", "3.0", "4.0"};
    for (int k = 0; k < 4; ++k)
        SetItemText(SliceFirstCoefficientId + k, coefficients[k]);
    SetItemText(SliceVertexId, FormulaToUtf8(vertex_));
    // Comes after the texts are set, because it selects the text of the three-points edit.
    Chose(SliceByThreePointsId, SliceThreePointsId);
    SetCheck(SliceDiscardId, false);
    SetCheck(SliceHideLabelsId, false);
    TDlg::SetupWindow();
}

void TSliceDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(SliceCutId, &TSliceDlg::CmCut);
    table.On(SliceUndoId, &TSliceDlg::CmUndo);
    table.On(SliceByThreePointsId, [](TCommandTarget& t, int) {
        static_cast<TSliceDlg&>(t).Chose(SliceByThreePointsId, SliceThreePointsId);
    });
    table.On(SliceByEquationId, [](TCommandTarget& t, int) {
        static_cast<TSliceDlg&>(t).Chose(SliceByEquationId, SliceFirstCoefficientId);
    });
    table.On(SlicePerpendicularId, [](TCommandTarget& t, int) {
        // The point edit is shared with the parallel choice; the focus goes to the line, the text
        // that belongs to this choice alone.
        static_cast<TSliceDlg&>(t).Chose(SlicePerpendicularId, SliceLineId);
    });
    table.On(SliceParallelId, [](TCommandTarget& t, int) {
        static_cast<TSliceDlg&>(t).Chose(SliceParallelId, SliceFirstParallelId);
    });
}

void TSliceDlg::CmCancel() {
    Hide();
}

void TSliceDlg::Chose(int radio, int edit) {
    // Each choice sits in a row of its own, so the buttons form no group: one checked.
    for (const int id : {SliceByThreePointsId, SliceByEquationId, SlicePerpendicularId, SliceParallelId})
        SetCheck(id, id == radio);
    SetFocusItem(edit);
    SelectItemText(edit);
}

std::string TSliceDlg::Text(int id, int chars) const {
    return Utf8ToFormula(LimitUtf8(GetItemText(id), chars));
}

void TSliceDlg::CmCut() {
    TCutRequest r;
    r.discard = IsChecked(SliceDiscardId);
    r.hideLabels = IsChecked(SliceHideLabelsId);
    // Read whether or not the discard box is checked; the flag, not an empty text, tells the two
    // cases apart.
    r.vertex = Text(SliceVertexId, SliceTextChars);
    r.solids = Text(SliceSolidsId, SliceSolidsChars);
    const std::string three = Text(SliceThreePointsId, SliceTextChars);
    if (IsChecked(SliceByEquationId)) {
        std::string t[4];
        for (int k = 0; k < 4; ++k)
            t[k] = Text(SliceFirstCoefficientId + k, SliceTextChars);
        host_.CutByEquation(r, t[0], t[1], t[2], t[3]);
    } else if (IsChecked(SliceByThreePointsId)) {
        host_.CutByThreePoints(r, three);
    } else if (IsChecked(SlicePerpendicularId)) {
        host_.CutByPointAndLines(r, Text(SlicePointId, SliceTextChars), Text(SliceLineId, SliceTextChars), "",
                                 false);
    } else {
        // The parallel choice is the fallback branch, so its button is not tested.
        host_.CutByPointAndLines(r, Text(SlicePointId, SliceTextChars),
                                 Text(SliceFirstParallelId, SliceTextChars),
                                 Text(SliceFirstParallelId + 1, SliceTextChars), true);
    }
}

// UndoStep refuses a type that is not the last step's, and the loop stops at the first success, so
// one press takes back one step at most. A cut followed by its discarding step needs two presses.
void TSliceDlg::CmUndo() {
    // The discarding step goes before the cut it follows.
    for (const int16_t type : {StepTypePlaneCutDiscard, StepTypeOrientedPlaneCutDiscard, StepTypePlaneCut,
                               StepTypeOrientedPlaneCut})
        if (host_.UndoStep(type)) return;
}

} // namespace kv
