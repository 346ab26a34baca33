#include "special/RGBDlg.h"

#include <string>

#include "platform/CommandTable.h"
#include "special/RGBWin.h"

namespace kv {

TRGBDlg::TRGBDlg(TRGBWin& owner, const char* resourceName) : TDlg(&owner, resourceName), owner_(owner) {}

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
    if (!owner_.Channels(c)) return;
    SetItemText(RgbRedEditId, std::to_string(c.r));
    SetItemText(RgbGreenEditId, std::to_string(c.g));
    SetItemText(RgbBlueEditId, std::to_string(c.b));
}

void TRGBDlg::ApplyValues() {
    const TFigureModel& f = owner_.Figure();
    for (int i = 0; i < 3; ++i)
        if (!f.IsPointDefined(i)) return;
    const TVec2 corners[3] = {f.points[0], f.points[1], f.points[2]};
    const TRgbApply a = RgbApplyValues(GetItemText(RgbRedEditId), GetItemText(RgbGreenEditId),
                                       GetItemText(RgbBlueEditId), corners);
    if (a.code) {
        owner_.ShowCode(a.code);
        return;
    }
    if (a.setsBrightness) owner_.SetBrightness(a.brightness);
    if (a.movesPoint) owner_.MoveColourPoint(a.point);
    owner_.InvalidateBuffer(TRGBWin::LayerFigure);
    owner_.Invalidate();
}

} // namespace kv
