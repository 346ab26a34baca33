#include "framework/ColWin.h"

#include <algorithm>

#include "platform/DeviceContext.h"
#include "platform/PaintDc.h"

namespace kv {

namespace {
constexpr int GridDivisions = 8;
constexpr int SwatchColumns = 6;
constexpr int SwatchRows = 4;
} // namespace

TColWin::TColWin(TPreWin* owner, std::string title) : TPreWin(owner, std::move(title)), colorOwner_(owner) {
    int side = screenWidth_ / 6;
    MakePlacement(&placement_, screenWidth_ / 4, captionMenuHeight_ + 40, side, side, 0);
    SetNormalGeometry({placement_.x, placement_.y, placement_.width, placement_.height});
    AssignMenu("COLWMENU");
    colors_.indices[0] = DefaultColorSlotIndex;
    Fonts().fontsBelongToDocument = 0;
    printLayoutInDocument_ = false;
}

void TColWin::SetupWindow() {
    TPreWin::SetupWindow();
    SetCaption(colors_.titles[0]);
}

void TColWin::Bind(int16_t* paletteIndex, int32_t callbackCode, std::string title) {
    editedIndex_ = paletteIndex;
    callbackCode_ = callbackCode;
    if (title.size() > SlotTitleMaxChars) title.resize(SlotTitleMaxChars);
    colors_.titles[0] = std::move(title);
    SetCaption(colors_.titles[0]);
    InvalidateBuffer(0);
    Invalidate();
}

void TColWin::Paint(TDeviceContext& dc) {
    if (RefreshDrawingArea() || !layers_[0]) RebuildBuffers(0);
    if (layerValid_[0]) {
        BlitBuffer(0, dc);
        return;
    }
    std::unique_ptr<TDeviceContext> mem = MakeBitmapDc(*layers_[0]);
    PaintBackground(*mem);
    int cw = areaWidth_ / GridDivisions, ch = areaHeight_ / GridDivisions;
    cellWidth_ = cw;
    cellHeight_ = ch;
    for (int i = 1; i <= SwatchColumns; ++i)
        for (int j = 1; j <= SwatchRows; ++j)
            FillSwatch(*mem, i * cw, (j + 2) * ch, (i + 1) * cw + 1, (j + 3) * ch + 1,
                       SwatchColumns * (j - 1) + i, false);
    FillSwatch(*mem, cw, 2 * ch, 2 * cw + 1, 3 * ch + 1, 0, false);
    if (editedIndex_) FillSwatch(*mem, 3 * cw, ch, 5 * cw, 2 * ch, *editedIndex_, true);
    mem.reset();
    BlitBuffer(0, dc);
    layerValid_[0] = 1;
    SetCaption(colors_.titles[0]);
}

int TColWin::ColorAt(int x, int y) const {
    // A window too small to show its cells picks nothing.
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || x < 0 || y < 0) return -1;
    int column = x / cellWidth_;
    int row = y / cellHeight_ - 2;
    if (column >= 1 && column <= SwatchColumns && row >= 1 && row <= SwatchRows)
        return SwatchColumns * (row - 1) + column;
    if (row == 0 && column == 1) return 0;
    return -1;
}

void TColWin::EvLButtonDown(const TMouseInfo& mouse) {
    int color = ColorAt(mouse.x, mouse.y);
    if (color < 0 || !editedIndex_) return;
    *editedIndex_ = static_cast<int16_t>(color);
    InvalidateBuffer(0);
    Invalidate();
    if (colorOwner_) colorOwner_->ColorChanged(callbackCode_);
}

} // namespace kv
