#include "plane/PoincareDlg.h"

#include "kernel/Codepage.h"
#include "plane/FigrEWin.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// The labels typed into the dialog.
constexpr int PointLabelChars = 18;

} // namespace

TPoincareDlg::TPoincareDlg(TFigr11Win& window)
    : TCircDlg(&window, window.ConstructionDlgHost(), "POINCARE", 1), window_(window) {}

void TPoincareDlg::SetupWindow() {
    // The last two points, the labels one after the other.
    const TFigureModel& f = window_.Figure();
    std::string labels;
    const int last = f.LastPoint();
    if (last >= 1) f.AppendLabel(labels, last - 1);
    if (last >= 0) f.AppendLabel(labels, last);
    SetItemText(PoincarePointsId, Cp1252ToUtf8(labels));
    UseLabelFont(PoincarePointsId);
    TCircDlg::SetupWindow();
}

void TPoincareDlg::SetupCommands(TCommandTable& table) {
    TCircDlg::SetupCommands(table);
    table.On(PoincareConnectId, &TPoincareDlg::CmConnect);
    table.On(PoincareUndoId, &TPoincareDlg::CmUndo);
}

void TPoincareDlg::CmConnect() {
    const int circle = SelectedCircle();
    if (circle < 0) {
        Host().ShowError(CodeMakeSelection);
        return;
    }
    if (!CheckShown(circle)) return;
    if (!Report(window_.ConnectInPoincareDisk(circle, ReadLabels(PoincarePointsId, PointLabelChars)))) return;
    // The arc is a circle record: every open circle list, this one too, shows it.
    window_.RefreshObjectDialogs();
    FillCircleLists();
}

void TPoincareDlg::CmUndo() {
    Host().UndoStep(StepTypePoincareArc);
}

void ShowPoincareDialog(TFigrEWin& window) {
    window.Dialogs().Open("POINCARE", [&] { return std::make_unique<TPoincareDlg>(window); });
}

TPoincareDlg* PoincareDialog(const TFigrEWin& window) {
    return window.Dialogs().Find<TPoincareDlg>("POINCARE");
}

} // namespace kv
