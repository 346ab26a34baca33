#include "solidview/dialogs/ObsDlg.h"

#include <cmath>

#include "engine/ExprText.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// The edits hold what the expression language reads of a coordinate.
constexpr int CoordinateLength = 29;

bool IsFinitePlace(TVec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

TObsDlg::TObsDlg(TWindow* parent, TObsDlgHost& host) : TDlg(parent, "OBSKV"), host_(host) {
    for (int k = 0; k < 3; ++k)
        SetTextLimit(ObsDlgFirstEditId + k, CoordinateLength);
}

void TObsDlg::SetupWindow() {
    TDlg::SetupWindow();
    ShowObserver();
}

void TObsDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(ObsDlgApplyId, &TObsDlg::CmApply);
}

void TObsDlg::ShowObserver() {
    const TVec3 o = host_.Observer();
    const Real c[3] = {o.x, o.y, o.z};
    for (int k = 0; k < 3; ++k)
        SetItemText(ObsDlgFirstEditId + k, FormulaToUtf8(host_.FormatNumber(c[k])));
}

int16_t TObsDlg::Apply() {
    Real c[3] = {};
    int16_t code = 0;
    // The first text that does not evaluate stops the reading.
    for (int k = 0; k < 3 && code == 0; ++k) {
        std::string text = Utf8ToFormula(GetItemText(ObsDlgFirstEditId + k)).substr(0, CoordinateLength);
        code = host_.EvalNumber(text, c[k]);
    }
    const TVec3 proposal{c[0], c[1], c[2]};
    // A value that overflowed is no place to stand.
    if (code == 0 && !IsFinitePlace(proposal)) code = CodeCannotUnderstand;
    if (code == 0 && host_.ObserverTooClose(proposal)) code = CodeTooClose;
    if (code == 0 && host_.ObserverTooFar(proposal)) code = CodeTooFar;
    if (code != 0) {
        host_.ShowCode(code);
        return code;
    }
    host_.MoveObserver(proposal);
    return 0;
}

} // namespace kv
