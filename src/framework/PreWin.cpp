/*
 * Paints a window from cached bitmap layers and manages a background picture held in the
 * document's model. Paint brings the area up to the client size, rebuilds layers of another size,
 * hands DrawLayer to the layer store for the drawing, and copies the requested level to the
 * device. A new size or picture is not drawn at once: the handlers invalidate the buffer and the
 * window, and the next paint does the work. SetArea leaves the area's region alone, so
 * CreateAreaRegion has to follow a change of the area.
 */
#include "framework/PreWin.h"

#include <algorithm>

#include "kernel/Paths.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialogs.h"
#include "platform/DeviceContext.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int PictureFilterString = 19; // empty: every file
constexpr int PictureQuestionString = 20;
constexpr int BackgroundProbe = 5; // where the painted background is read back

// Out-of-range levels go to the nearest layer, so -1 becomes 0; callers for which a negative level
// means no layer must test before clamping.
int ClampLayer(int level) {
    return std::clamp(level, 0, LayerCount - 1);
}
} // namespace

TPreWin::TPreWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TFontWin(owner, std::move(title), std::move(model)) {
    // Made here rather than at set-up so that the picture commands work before
    // (and without) a native window.
    auto data = std::make_unique<TOpenSaveData>();
    data->filter = LoadString(PictureFilterString);
    data->defaultExt = "bmp";
    SetPictureFileData(std::move(data));
    CreateAreaRegion();
}

TPreWin::~TPreWin() = default;

void TPreWin::SetupCommands(TCommandTable& t) {
    TFontWin::SetupCommands(t);
    t.On(CmOpenBackgroundId, &TPreWin::CmOpenBackground);
    t.On(CmPasteBackgroundId, &TPreWin::CmPasteBackground);
    t.Enabler(CmPasteBackgroundId, &TPreWin::CePasteBackground);
    t.On(CmRemoveBackgroundId, &TPreWin::CmRemoveBackground);
    t.Enabler(CmRemoveBackgroundId, &TPreWin::CeRemoveBackground);
}

void TPreWin::SetupWindow() {
    TFontWin::SetupWindow();
    // Slot 0 is also the colour PaintBackground fills with, so the window's own background and the
    // base layer agree.
    TColorRef c = PaletteColor(Colors().indices[0]);
    SetBackgroundColor(static_cast<uint8_t>(RgbRed(c)), static_cast<uint8_t>(RgbGreen(c)),
                       static_cast<uint8_t>(RgbBlue(c)));
    CreateAreaRegion();
}

// --- drawing area ---------------------------------------------------------------------------

void TPreWin::SetArea(int32_t width, int32_t height, int16_t left, int16_t top) {
    // Each side is at least one pixel, because the layers take their bitmap size from here: a
    // client area of 0 by 300 becomes 1 by 300.
    area_.width = std::max(width, 1);
    area_.height = std::max(height, 1);
    area_.left = left;
    area_.top = top;
}

void TPreWin::SetAreaToClient() {
    TWindowRect r = ClientRect();
    SetArea(r.width, r.height, 0, 0);
}

// Reports a change of size only. A shift of left or top alone returns false, since layers do not
// hold the area's position and stay usable.
bool TPreWin::RefreshDrawingArea() {
    TDrawingArea before = area_;
    SetAreaToClient();
    return before.width != area_.width || before.height != area_.height;
}

void TPreWin::CreateAreaRegion() {
    const int x = area_.left, y = area_.top, w = area_.width, h = area_.height;
    TPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    areaRegion_ = TRegion::FromPolygon(corners, 4, TFillMode::Winding);
}

// --- layers ---------------------------------------------------------------------------------

void TPreWin::RebuildBuffers(int level) {
    layers_.Rebuild(level, area_.width, area_.height);
    // The level is capped at the last layer; a negative one paints nothing, though the region
    // below is still remade.
    if (TBitmap* last = layers_.Layer(std::min(level, LayerCount - 1)); last && level >= 0) {
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*last);
        PaintBackground(*dc);
    }
    CreateAreaRegion();
}

void TPreWin::BlitBuffer(int level, TDeviceContext& dc) const {
    const TBitmap* layer = Layer(ClampLayer(level));
    if (!layer) return;
    // Layers are drawn from their own (0, 0); the area's left and top come in only here, on the
    // target device.
    dc.BitBlt(area_.left, area_.top, area_.width, area_.height, *layer, 0, 0);
}

void TPreWin::InvalidateBuffer(int level, bool keepBaseLayer) {
    if (level < 0) return; // no layer
    // Clamping before the test above would turn -1 into 0 and invalidate the base layer.
    level = ClampLayer(level);
    // The flag spares the base layer only when level 0 itself is asked for; a higher level is
    // invalidated regardless of it.
    if (level == 0 && keepBaseLayer) return;
    layers_.Invalidate(level);
}

// --- painting -------------------------------------------------------------------------------

void TPreWin::FillSwatch(TDeviceContext& dc, int left, int top, int right, int bottom, int paletteIndex,
                         bool framed) {
    TBrush brush = TBrush::Solid(PaletteColor(paletteIndex));
    if (!framed) {
        dc.FillRect({left, top, right, bottom}, brush);
        return;
    }
    // The previous brush and pen are selected again below, so the caller's later drawing on this
    // device is not affected.
    TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, 0, Rgb(0, 0, 0)});
    TBrush oldBrush = dc.SelectBrush(brush);
    dc.Rectangle(left, top, right, bottom);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void TPreWin::PaintBackground(TDeviceContext& dc) {
    TColorSlots& colors = Colors();
    TColorRef background = PaletteColor(colors.indices[0]);
    dc.FillRect({0, 0, area_.width, area_.height}, TBrush::Solid(background));
    // What the device really shows (a screen of few colours may round it).
    TColorRef painted = dc.GetPixel(BackgroundProbe, BackgroundProbe);
    // The pixel is read before the picture is drawn, which could otherwise cover the probe at (5,
    // 5). If the probe gives InvalidColor, the requested colour is recorded.
    colors.paintedBackground = painted == InvalidColor ? background : painted;
    if (const TBitmap* picture = BackgroundPicture()) {
        // Unscaled: a larger picture shows its top-left part, a smaller one leaves
        // the background colour around it.
        int w = std::min(area_.width, picture->Width());
        int h = std::min(area_.height, picture->Height());
        if (w > 0 && h > 0) dc.BitBlt(0, 0, w, h, *picture, 0, 0);
    }
}

// Only the base layer gets content here; for higher levels this does nothing.
void TPreWin::DrawLayer(int level, TDeviceContext& dc) {
    if (level == 0) PaintBackground(dc);
}

void TPreWin::Paint(TDeviceContext& dc) {
    int level = ClampLayer(invalidateLevel_);
    // A resize may already have reached the area (the view level syncs on every size
    // event): layers of another size are rebuilt as well.
    const TBitmap* top = layers_.Layer(level);
    // RefreshDrawingArea must come first, because the size tests after it compare against the area
    // it updates. `top` must not be used after RebuildBuffers, which may have replaced that
    // bitmap.
    if (RefreshDrawingArea() || !top || top->Width() != area_.width || top->Height() != area_.height)
        RebuildBuffers(level);
    layers_.Ensure(level, [this](int i, TDeviceContext& layerDc) { DrawLayer(i, layerDc); });
    BlitBuffer(level, dc);
}

void TPreWin::EvPaint() {
    if (std::unique_ptr<TDeviceContext> dc = MakeWindowPaintDc(*this)) Paint(*dc);
}

void TPreWin::EvSize(int width, int height) {
    TFontWin::EvSize(width, height);
    // The layers are rebuilt by the next paint, which sees the new client size.
    InvalidateBuffer(invalidateLevel_);
    Invalidate();
}

// --- background picture ---------------------------------------------------------------------

void TPreWin::ColorChanged(int32_t) {}

void TPreWin::UpdateMenu(int) {}

void TPreWin::BackgroundChanged() {
    InvalidateBuffer(invalidateLevel_);
    Invalidate();
}

// Changes only the model; the caller must go on to BackgroundChanged or SetPicture, or the old
// picture stays on screen.
void TPreWin::DropPicture() {
    Model().picture.reset();
    Model().pictureFromFile = false;
}

void TPreWin::SetPicture(TBitmap picture, bool fromFile) {
    // Measured before the move below, after which `picture` can no longer be relied on for its
    // size.
    const bool tooLarge = picture.Width() > Screen().width || picture.Height() > Screen().height;
    Model().picture = std::move(picture);
    Model().pictureFromFile = fromFile;
    // Kept anyway: the user sees its top-left part.
    if (tooLarge) ShowError(CodeTooLarge);
    BackgroundChanged();
    UpdateMenu(0);
}

int TPreWin::LoadBackgroundBitmap() {
    if (!PictureFileData()) return CodeNotFound;
    TBitmap picture;
    int code = picture.LoadBmp(PictureFileData()->fileName);
    // Leaving before SetPicture keeps the current picture when the file cannot be loaded.
    if (code != 0) return code;
    SetPicture(std::move(picture), true);
    return 0;
}

void TPreWin::CmOpenBackground() {
    if (!PictureFileData() || !RunOpenFileDialog(this, *PictureFileData())) return;
    // Only positive codes are shown; a negative one ends the command without a message.
    if (int code = LoadBackgroundBitmap(); code > 0) ShowError(code);
}

void TPreWin::CmPasteBackground() {
    // The old picture goes even if the clipboard yields no bitmap; the end of the method then
    // repaints with the plain background colour.
    DropPicture();
    std::optional<TBitmap> pasted = Clipboard::Bitmap();
    if (pasted && !pasted->IsNull()) {
        SetPicture(std::move(*pasted), false);
        return;
    }
    BackgroundChanged();
    UpdateMenu(0);
}

void TPreWin::CePasteBackground(TCommandEnabler& ce) {
    ce.Enable(Clipboard::HasBitmap());
}

void TPreWin::CmRemoveBackground() {
    DropPicture();
    BackgroundChanged();
}

// --- saving ---------------------------------------------------------------------------------

std::string TPreWin::BitmapNameFor(std::string_view documentName) {
    // For "docs/fig.dat" the name starts at 5 and the dot is at 8, giving "docs/fig1.bmp". For
    // "a.b/fig" the dot at 1 lies before the name's start at 4, so the whole text is kept and the
    // result is "a.b/fig1.bmp".
    size_t slash = documentName.find_last_of('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = documentName.find_last_of('.');
    // A dot in a folder's name, or the leading dot of a hidden file, is no extension.
    size_t end = dot != std::string_view::npos && dot > nameStart ? dot : documentName.size();
    return std::string(documentName.substr(0, end)) + "1.bmp";
}

// The document must be saved first; a failure there ends the method before any question about the
// picture. A picture loaded from a file is not offered for saving, only one that came another way,
// such as by pasting. The result speaks for the document alone, so answering no or cancel still
// returns true.
bool TPreWin::Save() {
    if (!TFontWin::Save()) return false;
    const TBitmap* picture = BackgroundPicture();
    if (!picture || PictureFromFile()) return true;
    std::string name = BitmapNameFor(FileName());
    std::string caption = LoadString(PictureQuestionString) + " " + FileNameWithoutDir(name) + "?";
    if (AskYesNoCancel(caption, "", 1) != IdYes) return true;
    if (PictureFileData()) PictureFileData()->fileName = name;
    // The document is saved either way; a picture that could not be written is said so.
    if (picture->SaveBmp(name) != 0) ShowError(CodeCannotSave);
    return true;
}

} // namespace kv
