#include "plane/dialogs/SelCircDlg.h"

#include "engine/dialogs/FillDlg.h"
#include "engine/win/Figr10Win.h"
#include "kernel/Codepage.h"

namespace kv {

TSelCircDlg::TSelCircDlg(TFigr10Win& window, std::string resourceName, int16_t* circle)
    : TDlg(&window, std::move(resourceName)), window_(window), circle_(circle) {}

void TSelCircDlg::SetupWindow() {
    SetItemFont(SelCircListId, window_.Fonts().logFonts[TableFontSlot]);
    ListCircles(
        window_.Figure(),
        [this](int circle, std::string& out, bool firstPointOnly, bool withMeasures, bool withEquation) {
            std::string text;
            const bool inUse =
                window_.DescribeCircle(circle, text, firstPointOnly, withMeasures, withEquation);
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
