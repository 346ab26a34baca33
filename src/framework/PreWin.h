#pragma once
// TPreWin: the level of every graphic document window that owns the drawing area
// and its double buffering. Up to three off-screen layers of the drawing area's
// size (the construction windows use them as base, figure and top layer), each
// with a validity flag, so that painting redraws only the layers that changed; a
// background colour (colour slot 0) and an optional background picture; the
// colour slots the colour picker edits; and the number-format fields.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/FontWin.h"
#include "framework/StyleSlots.h"
#include "platform/Bitmap.h"
#include "platform/DcRegion.h"

namespace kv {

class TDeviceContext;

// Commands of the background picture.
inline constexpr int CmRemoveBackgroundId = 356;
inline constexpr int CmOpenBackgroundId = 372;
inline constexpr int CmPasteBackgroundId = 373;

// Error codes of this level.
inline constexpr int CodeFileNotFound = 2;
inline constexpr int CodeTooLarge = 20;

inline constexpr int LayerCount = 3;
// An invalidate level with this bit set leaves layer 0 alone.
inline constexpr uint16_t KeepBaseLayerBit = 0x8000;

class TPreWin : public TFontWin {
public:
    TPreWin(TWindow* owner, std::string title);
    ~TPreWin() override;

    // --- drawing area (pixels; offsets inside the client area or on the printer page) ---
    int32_t AreaWidth() const { return areaWidth_; }
    int32_t AreaHeight() const { return areaHeight_; }
    int16_t AreaLeft() const { return areaLeft_; }
    int16_t AreaTop() const { return areaTop_; }
    void SetArea(int32_t width, int32_t height, int16_t left = 0, int16_t top = 0);
    // Drawing area = the client rectangle (at least one pixel each way), offsets 0.
    void SetAreaToClient();
    // SetAreaToClient; true when the width or height changed.
    bool RefreshDrawingArea();
    // The drawing area as a region of its four corners.
    void CreateAreaRegion();
    const TRegion& AreaRegion() const { return areaRegion_; }

    // --- the off-screen layers 0, 1, 2 ---
    // Which layer a background change invalidates (0 here; construction windows use 2).
    int16_t InvalidateLevel() const { return invalidateLevel_; }
    void SetInvalidateLevel(int16_t level) { invalidateLevel_ = level; }
    // The layer, nullptr until it was built.
    const TBitmap* Layer(int level) const;
    TBitmap* Layer(int level);
    bool IsLayerValid(int level) const;
    void SetLayerValid(int level, bool on);
    // New area-sized layers 0..level (each invalid); the background is painted
    // into the last of them. The area region is rebuilt.
    void RebuildBuffers(int level);
    // Copies layer 2 (level >= 2), 0 (level <= 0) or 1 onto the context at the
    // area's offset; nothing when that layer was not built.
    void BlitBuffer(int level, TDeviceContext& dc) const;
    // level >= 2: layer 2 must be redrawn; 1: layer 1; <= 0: layer 0, except
    // when the level carries KeepBaseLayerBit (then nothing).
    void InvalidateBuffer(int16_t level);

    // --- background ---
    // The picture, nullptr when there is none.
    const TBitmap* BackgroundPicture() const { return picture_ ? &*picture_ : nullptr; }
    int32_t PictureWidth() const { return pictureWidth_; }
    int32_t PictureHeight() const { return pictureHeight_; }
    // True when the picture was opened from a file (false: pasted, or none).
    bool PictureFromFile() const { return pictureFromFile_; }
    // The picture's file name for a document name: the document's file name from
    // its extension's dot on replaced by "1.bmp" ("a.kv2" gives "a1.bmp"); a file
    // name without an extension gets "1.bmp" appended. Dots in folders do not count.
    static std::string BitmapNameFor(std::string_view documentName);

    // --- colour slots and number format ---
    TColorSlots& Colors() { return colors_; }
    const TColorSlots& Colors() const { return colors_; }
    int16_t Decimals() const { return decimals_; }
    void SetDecimals(int16_t n) { decimals_ = n; }
    int16_t FieldWidth() const { return fieldWidth_; }
    void SetFieldWidth(int16_t n) { fieldWidth_ = n; }

    // A rectangle in the palette colour, outlined with a black pen when framed.
    static void FillSwatch(TDeviceContext& dc, int left, int top, int right, int bottom, int paletteIndex,
                           bool framed);

    // --- virtual operations ---
    // The colour picker changed a slot: `code` is the slot's callback code.
    virtual void ColorChanged(int32_t code);
    // Refreshes the window's menu state.
    virtual void UpdateMenu(int flag);
    // Fills the area with the background colour, then the picture's top-left part.
    virtual void PaintBackground(TDeviceContext& dc);
    // Loads the picture named in the picture file data: 0, 2 (missing) or 11 (unreadable).
    virtual int LoadBackgroundBitmap();
    // Draws the window: brings the invalidate level's layer up to date and copies it.
    virtual void Paint(TDeviceContext& dc);

    // Saves the document, then offers to keep a pasted picture beside it.
    bool Save() override;

    // --- commands ---
    void CmOpenBackground();
    void CmPasteBackground();
    void CmRemoveBackground();
    void CePasteBackground(TCommandEnabler& ce);
    void CeRemoveBackground(TCommandEnabler& ce) { ce.Enable(picture_.has_value()); }

    void EvPaint() override;
    void EvSize(int width, int height) override;

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;

    // Takes the picture, checks its size against the screen and repaints.
    void SetPicture(TBitmap picture, bool fromFile);
    void DropPicture();
    void BackgroundChanged();

    std::array<uint8_t, LayerCount> layerValid_{};
    int32_t areaWidth_ = 1, areaHeight_ = 1;
    int16_t areaLeft_ = 0, areaTop_ = 0;
    int16_t invalidateLevel_ = 0;
    std::array<std::optional<TBitmap>, LayerCount> layers_;
    std::optional<TBitmap> picture_;
    int32_t pictureWidth_ = 0, pictureHeight_ = 0;
    bool pictureFromFile_ = false;
    TRegion areaRegion_;
    TColorSlots colors_;
    int16_t decimals_ = 5;
    int16_t fieldWidth_ = 7;
};

} // namespace kv
