/*
 * Gathers the texts of a sphere by its centre and passes them to the host, which builds the sphere
 * and takes it back. All three texts are sent whichever button is checked; the state of the radius
 * button tells the host which of radius and point counts.
 */
#include "solidview/dialogs/SphDlg.h"

#include "engine/ExprText.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "platform/CommandTable.h"
#include "platform/Controls.h"

namespace kv {

TSphDlg::TSphDlg(TWindow* parent, TSphHost& host, std::string centre, std::string radius, std::string point,
                 std::string resourceName, TDlgPos* rememberedPos)
    : TDlg(parent, std::move(resourceName), rememberedPos), host_(host), centre_(std::move(centre)),
      radius_(std::move(radius)), point_(std::move(point)) {
    for (const int id : {SphCentreId, SphRadiusId, SphPointId})
        SetTextLimit(id, SphTextChars);
}

void TSphDlg::SetupWindow() {
    SetItemText(SphCentreId, FormulaToUtf8(centre_));
    SetItemText(SphRadiusId, FormulaToUtf8(radius_));
    SetItemText(SphPointId, FormulaToUtf8(point_));
    SetCheck(SphByRadiusId, true);
    SetCheck(SphByPointId, false);
    TDlg::SetupWindow();
}

void TSphDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(SphDrawId, &TSphDlg::CmDraw);
    table.On(SphUndoId, &TSphDlg::CmUndo);
}

void TSphDlg::CmCancel() {
    Hide();
}

void TSphDlg::CmDraw() {
    const auto text = [this](int id) {
        // Upper-casing comes last because it works on the single-byte formula text, not on UTF-8.
        return UpperCaseCp1252(Utf8ToFormula(LimitUtf8(GetItemText(id), SphTextChars)));
    };
    // The last argument is `noPoint`, true while the radius button is checked.
    host_.AddSphereByCentre(text(SphCentreId), text(SphRadiusId), text(SphPointId), IsChecked(SphByRadiusId));
}

void TSphDlg::CmUndo() {
    host_.UndoSphere();
}

} // namespace kv
