#include "plane/dialogs/PoincareDlg.h"

#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "kernel/Codepage.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// The labels typed into the dialog.
constexpr int PointLabelChars = 18;

} // namespace

TPoincareDlg::TPoincareDlg(TPoincareHost& host)
    : TCircDlg(host.DialogParent(), host.DialogHost(), "POINCARE", 1), host_(host) {}

void TPoincareDlg::SetupWindow() {
    // The last two points, the labels one after the other.
    const TFigureModel& f = host_.Figure();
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
    const int circle = CircleToWorkOn();
    if (circle < 0) return;
    if (!Report(host_.ConnectInPoincareDisk(circle, ReadLabels(PoincarePointsId, PointLabelChars)))) return;
    // The arc is a circle record: every open circle list, this one too, shows it.
    host_.RefreshObjectDialogs();
    FillCircleLists();
}

void TPoincareDlg::CmUndo() {
    Host().UndoStep(StepTypePoincareArc);
}

} // namespace kv
