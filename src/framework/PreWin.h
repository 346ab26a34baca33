#pragma once
// TPreWin: the level of every graphic document window that owns the drawing area
// and its double buffering. Up to three off-screen layers of the drawing area's
// size (the construction windows use them as base, figure and top layer) form one
// stack (framework/LayerStack.h): painting redraws only the layers that changed,
// each over the one below, through DrawLayer; a background colour (colour slot 0)
// and an optional background picture; the colour slots the colour picker edits;
// and the number format.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/FontWin.h"
#include "framework/LayerStack.h"
#include "framework/StyleSlots.h"
#include "kernel/MessageCodes.h"
#include "platform/Bitmap.h"
#include "platform/DcRegion.h"

namespace kv {

class TDeviceContext;

// Commands of the background picture.
inline constexpr int CmRemoveBackgroundId = 356;
inline constexpr int CmOpenBackgroundId = 372;
inline constexpr int CmPasteBackgroundId = 373;

// The drawing area: pixels, offsets inside the client area or on the printer page.
struct TDrawingArea {
    int32_t width = 1, height = 1;
    int16_t left = 0, top = 0;
};

// How the window writes numbers, and which choices its Decimals dialog offers.
struct TNumberFormat {
    int16_t decimals = 5;
    int16_t fieldWidth = 7;
    bool scientific = false;
    bool secondOption = false; // kept, without a control of its own
    bool offersScientific = false;
    bool offersFieldWidth = false;
    bool offersDecimals = true;
};

class TPreWin : public TFontWin {
public:
    TPreWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TPreWin() override;

    // --- drawing area (pixels; offsets inside the client area or on the printer page) ---
    const TDrawingArea& Area() const { return area_; }
    int32_t AreaWidth() const { return area_.width; }
    int32_t AreaHeight() const { return area_.height; }
    int16_t AreaLeft() const { return area_.left; }
    int16_t AreaTop() const { return area_.top; }
    void SetArea(int32_t width, int32_t height, int16_t left = 0, int16_t top = 0);
    // Drawing area = the client rectangle (at least one pixel each way), offsets 0.
    void SetAreaToClient();
    // SetAreaToClient; true when the width or height changed.
    bool RefreshDrawingArea();
    // The drawing area as a region of its four corners.
    void CreateAreaRegion();
    const TRegion& AreaRegion() const { return areaRegion_; }

    // --- the off-screen layers 0, 1, 2 ---
    // Which layer painting brings up to date and a background change invalidates
    // (0 here; construction windows use 2).
    int16_t InvalidateLevel() const { return invalidateLevel_; }
    void SetInvalidateLevel(int16_t level) { invalidateLevel_ = level; }
    // The layer, nullptr until it was built.
    const TBitmap* Layer(int level) const { return layers_.Layer(level); }
    TBitmap* Layer(int level) { return layers_.Layer(level); }
    bool IsLayerValid(int level) const { return layers_.IsValid(level); }
    void SetLayerValid(int level, bool on) { layers_.SetValid(level, on); }
    // Off for a window whose layer 0 is invalid at every paint (TLayerStack::SetLowerLayersKept).
    void SetLowerLayersKept(bool kept) { layers_.SetLowerLayersKept(kept); }
    // New area-sized layers 0..level (each invalid); the background is painted
    // into the last of them. The area region is rebuilt.
    void RebuildBuffers(int level);
    // Copies layer 2 (level >= 2), 0 (level <= 0) or 1 onto the context at the
    // area's offset; nothing when that layer was not built.
    void BlitBuffer(int level, TDeviceContext& dc) const;
    // Layer `level` (at most 2) and the layers above it must be redrawn; a negative
    // level names no layer. With keepBaseLayer, layer 0 stays valid: a call for it
    // then changes nothing.
    void InvalidateBuffer(int level, bool keepBaseLayer = false);
    // Changes with every invalidation or rebuild of the layers (TLayerStack::RedrawRequests).
    uint64_t LayerRedrawRequests() const { return layers_.RedrawRequests(); }

    // --- background ---
    // The picture, nullptr when there is none.
    const TBitmap* BackgroundPicture() const { return Model().picture ? &*Model().picture : nullptr; }
    int32_t PictureWidth() const { return Model().picture ? Model().picture->Width() : 0; }
    int32_t PictureHeight() const { return Model().picture ? Model().picture->Height() : 0; }
    // True when the picture was opened from a file (false: pasted, or none).
    bool PictureFromFile() const { return Model().pictureFromFile; }
    // The picture's file name for a document name: the document's file name from
    // its extension's dot on replaced by "1.bmp" ("a.kv2" gives "a1.bmp"); a file
    // name without an extension gets "1.bmp" appended. Dots in folders do not count.
    static std::string BitmapNameFor(std::string_view documentName);

    // --- colour slots and number format ---
    TColorSlots& Colors() { return Model().colors; }
    const TColorSlots& Colors() const { return Model().colors; }
    TNumberFormat NumberFormat() const {
        TNumberFormat f = numberFormat_;
        f.decimals = Decimals();
        return f;
    }
    int16_t Decimals() const { return const_cast<TPreWin*>(this)->DecimalsPlace(); }
    void SetDecimals(int16_t n) { DecimalsPlace() = n; }
    int16_t FieldWidth() const { return numberFormat_.fieldWidth; }
    void SetFieldWidth(int16_t n) { numberFormat_.fieldWidth = n; }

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
    // Draws one layer on a copy of the layer below (layer 0 on nothing); base: the
    // background on layer 0. Window kinds draw their figure on the layers above.
    virtual void DrawLayer(int level, TDeviceContext& dc);
    // Draws the window: brings the layers up to the invalidate level up to date and copies that one.
    virtual void Paint(TDeviceContext& dc);

    // Saves the document, then offers to keep a pasted picture beside it.
    bool Save() override;

    // --- commands ---
    void CmOpenBackground();
    void CmPasteBackground();
    void CmRemoveBackground();
    void CePasteBackground(TCommandEnabler& ce);
    void CeRemoveBackground(TCommandEnabler& ce) { ce.Enable(Model().picture.has_value()); }

    void EvPaint() override;
    void EvSize(int width, int height) override;

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;

    // Takes the picture, checks its size against the screen and repaints.
    void SetPicture(TBitmap picture, bool fromFile);
    void DropPicture();
    void BackgroundChanged();

    // The format's fields but the decimals (Decimals, SetDecimals).
    TNumberFormat& NumberFormatState() { return numberFormat_; }

private:
    TLayerStack layers_;
    TDrawingArea area_;
    int16_t invalidateLevel_ = 0;
    TRegion areaRegion_;
    TNumberFormat numberFormat_;
    // The open document's decimals when it keeps them, else the window's own.
    int16_t& DecimalsPlace() {
        int16_t* kept = Model().KeptNumbers().decimals;
        return kept ? *kept : numberFormat_.decimals;
    }
};

} // namespace kv
