#include "plane/dialogs/SelCircDlg.h"

#include "engine/dialogs/FillDlg.h"
#include "kernel/Codepage.h"

namespace kv {

TSelCircDlg::TSelCircDlg(TSelCircHost& host, std::string resourceName, int16_t* circle)
    : TDlg(host.DialogParent(), std::move(resourceName)), host_(host), circle_(circle) {}

void TSelCircDlg::SetupWindow() {
    SetItemFont(SelCircListId, host_.TableFont());
    ListCircles(
        host_.Figure(),
        [this](int circle, std::string& out, bool firstPointOnly, bool withMeasures, bool withEquation) {
            std::string text;
            const bool inUse = host_.DescribeCircle(circle, text, firstPointOnly, withMeasures, withEquation);
            out += Cp1252ToUtf8(text);
            return inUse;
        },
        *this, SelCircListId);
    TDlg::SetupWindow();
}

bool TSelCircDlg::CanClose() {
    const int count = ItemCount(SelCircListId);
    if (count <= 0) return false;
    const int chosen = count == 1 ? 0 : GetSelIndex(SelCircListId);
    if (circle_) *circle_ = static_cast<int16_t>(chosen);
    return chosen >= 0;
}

} // namespace kv
