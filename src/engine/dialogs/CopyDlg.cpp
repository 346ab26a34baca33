/*
 * Runs the window's subfigure copy from two texts and a check box and takes it back again,
 * choosing the step type to undo by whether the figure is three-dimensional.
 */
#include "engine/dialogs/CopyDlg.h"

#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {
// Both texts go into step text fields of 40 bytes.
constexpr int CopyTextChars = 39;
} // namespace

TCopyDlg::TCopyDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos)
    : TConstructionDlg(parent, host, "COPY", rememberedPos) {}

int16_t TCopyDlg::StepType() const {
    // Worked out at each call rather than stored, so an undo names the type that fits the figure
    // as it is then.
    return Host().Figure().IsThreeDimensional() ? StepTypeCopySubfigure3D : StepTypeCopySubfigure;
}

void TCopyDlg::SetupWindow() {
    SetTextLimit(CopyPointsId, CopyTextChars);
    SetTextLimit(CopyFactorId, CopyTextChars);
    SetItemText(CopyFactorId, "1.0");
    SetCheck(CopyRotateId, true);
    UseLabelFont(CopyPointsId);
    UseLabelFont(CopyFactorId);
    TConstructionDlg::SetupWindow();
}

void TCopyDlg::SetupCommands(TCommandTable& table) {
    TConstructionDlg::SetupCommands(table);
    table.On(CdlgDoId, &TCopyDlg::CmCopy);
    table.On(CdlgUndoId, &TCopyDlg::CmUndo);
}

void TCopyDlg::CmCopy() {
    // Report shows a positive code; the focus comes back to the dialog either way, so a refused
    // text can be corrected at once.
    Report(Host().CopySubfigure(ReadLabels(CopyPointsId, CopyTextChars),
                                ReadFormula(CopyFactorId, CopyTextChars), IsChecked(CopyRotateId)));
    // The window took the focus while it drew the copy.
    SetFocus();
}

void TCopyDlg::CmUndo() {
    Host().UndoStep(StepType());
}

void TCopyDlg::CmCancel() {
    Hide();
}

} // namespace kv
