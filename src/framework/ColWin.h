#pragma once
// TColWin: the colour picker. It edits one colour slot of its owner window: the
// 25 palette colours as swatches, the slot's current colour above them; a click
// on a swatch stores that colour in the slot and tells the owner. Closing the
// picker hides it; it lives as long as its owner.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/PreWin.h"

namespace kv {

class TColWin : public TPreWin {
public:
    TColWin(TPreWin* owner, std::string title);

    // Where the edited palette index lives, found again at every use: a value of the
    // open document is reached through the owner's model as it is then, so a document
    // read in meanwhile is the one edited, never the one it replaced.
    using TColorPlace = std::function<int16_t*()>;
    // Binds the picker to a slot: where the palette index it edits is, the code handed
    // to the owner's ColorChanged, and the title shown.
    void Bind(TColorPlace place, int32_t callbackCode, std::string title);
    // The same for an index whose owner keeps it in place while the picker edits it (a
    // dialog's own value).
    void Bind(int16_t* paletteIndex, int32_t callbackCode, std::string title);
    int16_t* EditedIndex() const { return place_ ? place_() : nullptr; }
    int32_t CallbackCode() const { return callbackCode_; }
    int32_t CellWidth() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }

    // The palette index under the client point, or -1 where nothing is picked.
    int ColorAt(int x, int y) const;

    // Layer 0: the swatches over the background.
    void DrawLayer(int level, TDeviceContext& dc) override;
    void EvLButtonDown(const TMouseInfo& mouse) override;
    // The title bar's close hides the picker.
    void EvClose() override { HideWindow(); }
    bool CanClose() override { return true; }

protected:
    void SetupWindow() override;

private:
    TPreWin* colorOwner_;
    int32_t callbackCode_ = -1;
    int32_t cellWidth_ = 0, cellHeight_ = 0; // an eighth of the drawing area
    TColorPlace place_;
};

} // namespace kv
