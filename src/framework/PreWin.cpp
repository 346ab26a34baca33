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

int ClampLayer(int level) {
    return std::clamp(level, 0, LayerCount - 1);
}
} // namespace

TPreWin::TPreWin(TWindow* owner, std::string title) : TFontWin(owner, std::move(title)) {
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
    TColorRef c = PaletteColor(colors_.indices[0]);
    SetBackgroundColor(static_cast<uint8_t>(RgbRed(c)), static_cast<uint8_t>(RgbGreen(c)),
                       static_cast<uint8_t>(RgbBlue(c)));
    CreateAreaRegion();
}

// --- drawing area ---------------------------------------------------------------------------

void TPreWin::SetArea(int32_t width, int32_t height, int16_t left, int16_t top) {
    areaWidth_ = std::max(width, 1);
    areaHeight_ = std::max(height, 1);
    areaLeft_ = left;
    areaTop_ = top;
}

void TPreWin::SetAreaToClient() {
    TWindowRect r = ClientRect();
    SetArea(r.width, r.height, 0, 0);
}

bool TPreWin::RefreshDrawingArea() {
    int32_t w = areaWidth_, h = areaHeight_;
    SetAreaToClient();
    return w != areaWidth_ || h != areaHeight_;
}

void TPreWin::CreateAreaRegion() {
    int x = areaLeft_, y = areaTop_;
    TPoint corners[4] = {
        {x, y}, {x + areaWidth_, y}, {x + areaWidth_, y + areaHeight_}, {x, y + areaHeight_}};
    areaRegion_ = TRegion::FromPolygon(corners, 4, TFillMode::Winding);
}

// --- layers ---------------------------------------------------------------------------------

const TBitmap* TPreWin::Layer(int level) const {
    if (level < 0 || level >= LayerCount || !layers_[level]) return nullptr;
    return &*layers_[level];
}

TBitmap* TPreWin::Layer(int level) {
    if (level < 0 || level >= LayerCount || !layers_[level]) return nullptr;
    return &*layers_[level];
}

bool TPreWin::IsLayerValid(int level) const {
    return level >= 0 && level < LayerCount && layerValid_[level] != 0;
}

void TPreWin::SetLayerValid(int level, bool on) {
    if (level >= 0 && level < LayerCount) layerValid_[level] = on ? 1 : 0;
}

void TPreWin::RebuildBuffers(int level) {
    int last = -1;
    for (int i = 0; i < LayerCount && i <= level; ++i) {
        layers_[i].emplace(areaWidth_, areaHeight_);
        layerValid_[i] = 0;
        last = i;
    }
    if (last >= 0) {
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*layers_[last]);
        PaintBackground(*dc);
    }
    CreateAreaRegion();
}

void TPreWin::BlitBuffer(int level, TDeviceContext& dc) const {
    const TBitmap* layer = Layer(ClampLayer(level));
    if (!layer) return;
    dc.BitBlt(areaLeft_, areaTop_, areaWidth_, areaHeight_, *layer, 0, 0);
}

void TPreWin::InvalidateBuffer(int16_t level) {
    if (level >= 2)
        layerValid_[2] = 0;
    else if (level == 1)
        layerValid_[1] = 0;
    else if ((static_cast<uint16_t>(level) & KeepBaseLayerBit) == 0)
        layerValid_[0] = 0;
}

// --- painting -------------------------------------------------------------------------------

void TPreWin::FillSwatch(TDeviceContext& dc, int left, int top, int right, int bottom, int paletteIndex,
                         bool framed) {
    TBrush brush = TBrush::Solid(PaletteColor(paletteIndex));
    if (!framed) {
        dc.FillRect({left, top, right, bottom}, brush);
        return;
    }
    TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, 0, Rgb(0, 0, 0)});
    TBrush oldBrush = dc.SelectBrush(brush);
    dc.Rectangle(left, top, right, bottom);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void TPreWin::PaintBackground(TDeviceContext& dc) {
    TColorRef background = PaletteColor(colors_.indices[0]);
    dc.FillRect({0, 0, areaWidth_, areaHeight_}, TBrush::Solid(background));
    // What the device really shows (a screen of few colours may round it).
    TColorRef painted = dc.GetPixel(BackgroundProbe, BackgroundProbe);
    colors_.paintedBackground = painted == InvalidColor ? background : painted;
    if (picture_) {
        // Unscaled: a larger picture shows its top-left part, a smaller one leaves
        // the background colour around it.
        int w = std::min(areaWidth_, picture_->Width());
        int h = std::min(areaHeight_, picture_->Height());
        if (w > 0 && h > 0) dc.BitBlt(0, 0, w, h, *picture_, 0, 0);
    }
}

void TPreWin::Paint(TDeviceContext& dc) {
    int level = ClampLayer(invalidateLevel_);
    if (RefreshDrawingArea() || !layers_[level]) RebuildBuffers(level);
    if (!layerValid_[level]) {
        std::unique_ptr<TDeviceContext> layerDc = MakeBitmapDc(*layers_[level]);
        PaintBackground(*layerDc);
        layerValid_[level] = 1;
    }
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

void TPreWin::DropPicture() {
    picture_.reset();
    pictureWidth_ = pictureHeight_ = 0;
    pictureFromFile_ = false;
}

void TPreWin::SetPicture(TBitmap picture, bool fromFile) {
    pictureWidth_ = picture.Width();
    pictureHeight_ = picture.Height();
    picture_ = std::move(picture);
    pictureFromFile_ = fromFile;
    // Kept anyway: the user sees its top-left part.
    if (pictureWidth_ > screenWidth_ || pictureHeight_ > screenHeight_) ShowError(CodeTooLarge);
    BackgroundChanged();
    UpdateMenu(0);
}

int TPreWin::LoadBackgroundBitmap() {
    if (!pictureFileData_) return CodeFileNotFound;
    TBitmap picture;
    int code = picture.LoadBmp(pictureFileData_->fileName);
    if (code != 0) return code;
    SetPicture(std::move(picture), true);
    return 0;
}

void TPreWin::CmOpenBackground() {
    if (!pictureFileData_ || !RunOpenFileDialog(this, *pictureFileData_)) return;
    if (int code = LoadBackgroundBitmap(); code > 0) ShowError(code);
}

void TPreWin::CmPasteBackground() {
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
    size_t slash = documentName.find_last_of('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = documentName.find_last_of('.');
    // A dot in a folder's name, or the leading dot of a hidden file, is no extension.
    size_t end = dot != std::string_view::npos && dot > nameStart ? dot : documentName.size();
    return std::string(documentName.substr(0, end)) + "1.bmp";
}

bool TPreWin::Save() {
    if (!TFontWin::Save()) return false;
    if (!picture_ || pictureFromFile_) return true;
    std::string name = BitmapNameFor(FileName());
    std::string caption = LoadString(PictureQuestionString) + " " + FileNameWithoutDir(name) + "?";
    if (AskYesNoCancel(caption, "", 1) != IdYes) return true;
    if (pictureFileData_) pictureFileData_->fileName = name;
    // The document is saved either way; a picture that could not be written is said so.
    if (picture_->SaveBmp(name) != 0) ShowError(CodeCannotSave);
    return true;
}

} // namespace kv
