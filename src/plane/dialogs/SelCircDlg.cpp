/*
 * Fills a list with the figure's circles through the host's descriptions and hands the chosen
 * position back through the caller's pointer when closing is attempted.
 */
#include "plane/dialogs/SelCircDlg.h"

#include "engine/dialogs/FillDlg.h"

namespace kv {

TSelCircDlg::TSelCircDlg(TSelCircHost& host, std::string resourceName, int16_t* circle)
    : TDlg(host.DialogParent(), std::move(resourceName)), host_(host), circle_(circle) {}

void TSelCircDlg::SetupWindow() {
    SetItemFont(SelCircListId, host_.TableFont());
    ListCircles(
        host_.Figure(),
        [this](int circle, std::string& out, bool firstPointOnly, bool withMeasures, bool withEquation) {
            return host_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
        },
        *this, SelCircListId);
    TDlg::SetupWindow();
}

bool TSelCircDlg::CanClose() {
    const int count = ItemCount(SelCircListId);
    if (count <= 0) return false;
    const int chosen = count == 1 ? 0 : GetSelIndex(SelCircListId);
    // Stored before the choice is tested, so a negative index can reach the caller while the
    // dialog stays open; an empty list returns earlier and writes nothing.
    if (circle_) *circle_ = static_cast<int16_t>(chosen);
    return chosen >= 0;
}

} // namespace kv
