/*
 * Shows the palette as a grid of cells and writes the clicked colour's index into a place that
 * another object owns. Bind chooses that place; a click then runs from EvLButtonDown through
 * ColorAt to the index, and ends in the owner's ColorChanged. Drawing and hit testing share the
 * cell size, which DrawLayer stores and ColorAt reads, so both must keep the same grid layout.
 */
#include "framework/ColWin.h"

#include <algorithm>

#include "platform/DeviceContext.h"

namespace kv {

namespace {
constexpr int GridDivisions = 8;
constexpr int SwatchColumns = 6;
constexpr int SwatchRows = 4;
} // namespace

TColWin::TColWin(TPreWin* owner, std::string title) : TPreWin(owner, std::move(title)), colorOwner_(owner) {
    int side = Screen().width / 6;
    SetInitialPlacement(Screen().width / 4, Screen().captionMenuHeight + 40, side, side);
    const TWinPlacement& p = StoredPlacement();
    SetNormalGeometry({p.x, p.y, p.width, p.height});
    AssignMenu("COLWMENU");
    Colors().indices[0] = DefaultColorSlotIndex;
    Fonts().fontsBelongToDocument = 0;
    SetPrintFormat(PrintFormatVariant(), false);
}

void TColWin::SetupWindow() {
    TPreWin::SetupWindow();
    SetCaption(Colors().titles[0]);
}

void TColWin::Bind(int16_t* paletteIndex, int32_t callbackCode, std::string title) {
    // A null pointer becomes an empty place rather than one returning null; either way EditedIndex
    // gives null, no current colour is drawn and clicks are ignored.
    Bind(paletteIndex ? TColorPlace([paletteIndex] { return paletteIndex; }) : TColorPlace(), callbackCode,
         std::move(title));
}

void TColWin::Bind(TColorPlace place, int32_t callbackCode, std::string title) {
    place_ = std::move(place);
    callbackCode_ = callbackCode;
    if (title.size() > SlotTitleMaxChars) title.resize(SlotTitleMaxChars);
    Colors().titles[0] = std::move(title);
    SetCaption(Colors().titles[0]);
    InvalidateBuffer(0);
    Invalidate();
}

void TColWin::DrawLayer(int level, TDeviceContext& dc) {
    if (level != 0) return;
    PaintBackground(dc);
    int cw = AreaWidth() / GridDivisions, ch = AreaHeight() / GridDivisions;
    cellWidth_ = cw;
    cellHeight_ = ch;
    for (int i = 1; i <= SwatchColumns; ++i)
        for (int j = 1; j <= SwatchRows; ++j)
            FillSwatch(dc, i * cw, (j + 2) * ch, (i + 1) * cw + 1, (j + 3) * ch + 1,
                       SwatchColumns * (j - 1) + i, false);
    // Colour 0 sits alone one row above the grid, outside the numbering 1 to 24 of the loops.
    FillSwatch(dc, cw, 2 * ch, 2 * cw + 1, 3 * ch + 1, 0, false);
    if (const int16_t* edited = EditedIndex()) FillSwatch(dc, 3 * cw, ch, 5 * cw, 2 * ch, *edited, true);
}

int TColWin::ColorAt(int x, int y) const {
    // A window too small to show its cells picks nothing.
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || x < 0 || y < 0) return -1;
    // With cells of 20 by 20, a click at (70, 95) gives column 3 and row 4 - 2 = 2, so colour 6 *
    // 1 + 3 = 9.
    int column = x / cellWidth_;
    int row = y / cellHeight_ - 2;
    if (column >= 1 && column <= SwatchColumns && row >= 1 && row <= SwatchRows)
        return SwatchColumns * (row - 1) + column;
    if (row == 0 && column == 1) return 0;
    return -1;
}

void TColWin::EvLButtonDown(const TMouseInfo& mouse) {
    int color = ColorAt(mouse.x, mouse.y);
    int16_t* edited = EditedIndex();
    if (color < 0 || !edited) return;
    *edited = static_cast<int16_t>(color);
    // The choice shows under the title of the slot it went to.
    SetCaption(Colors().titles[0]);
    InvalidateBuffer(0);
    Invalidate();
    if (colorOwner_) colorOwner_->ColorChanged(callbackCode_);
}

} // namespace kv
