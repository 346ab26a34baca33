/*
 * Carries numbers between three edit fields and the colour demo's window, which it knows only
 * through the host interface. Showing fills the fields from the host's channels; applying turns
 * the texts into a brightness and a point and hands them back in that order.
 */
#include "special/RGBDlg.h"

#include <string>

#include "engine/model/FigureModel.h"
#include "platform/CommandTable.h"

namespace kv {

TRGBDlg::TRGBDlg(TRGBHost& host, const char* resourceName)
    : TDlg(&host.RgbWindow(), resourceName), host_(host) {}

void TRGBDlg::SetupWindow() {
    TDlg::SetupWindow();
    ShowValues();
}

void TRGBDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(RgbApplyId, [](TCommandTarget& t, int) { static_cast<TRGBDlg&>(t).ApplyValues(); });
}

void TRGBDlg::CmOk() {
    ApplyValues();
}

void TRGBDlg::CmCancel() {
    Hide();
}

void TRGBDlg::ShowValues() {
    TRgbChannels c;
    // Without channels the fields keep the texts they had.
    if (!host_.RgbChannels(c)) return;
    SetItemText(RgbRedEditId, std::to_string(c.r));
    SetItemText(RgbGreenEditId, std::to_string(c.g));
    SetItemText(RgbBlueEditId, std::to_string(c.b));
}

void TRGBDlg::ApplyValues() {
    const TFigureModel& f = host_.RgbFigure();
    for (int i = 0; i < 3; ++i)
        if (!f.IsPointDefined(i)) return;
    const TVec2 corners[3] = {f.points[0], f.points[1], f.points[2]};
    // All three texts are read before the host changes anything, because setting the brightness
    // can refresh this dialog and overwrite the fields.
    const TRgbApply a = RgbApplyValues(GetItemText(RgbRedEditId), GetItemText(RgbGreenEditId),
                                       GetItemText(RgbBlueEditId), corners);
    if (a.code) {
        host_.ShowRgbCode(a.code);
        return;
    }
    if (a.setsBrightness) host_.SetRgbBrightness(a.brightness);
    if (a.movesPoint) host_.MoveRgbColourPoint(a.point);
    host_.RgbValuesApplied();
}

} // namespace kv
