// Printing of the window kinds: the print job, several documents on one sheet,
// the device measures and fonts while drawing for a printer, and the frame.

#include "framework/OLMPrint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "framework/Palette.h"
#include "framework/PrnSpecsDlg.h"
#include "kernel/NumberText.h"
#include "kernel/Paths.h"
#include "platform/DeviceContext.h"
#include "platform/PaintDc.h"
#include "platform/Printer.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int CountString = 22;   // "número de arquivos"
constexpr int CaptionString = 23; // "impressões simultâneas"
constexpr int CountBufferSize = 10;
constexpr int32_t MaxPointSize = 32767;

int32_t ClampPixels(int64_t v, int32_t low) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, low, MaxPrintAreaPixels));
}
} // namespace

// --- where the picture goes ---------------------------------------------------------------

TPrintDevice ReadPrintDevice(const TDeviceContext& dc) {
    TPrintDevice d;
    d.ppiX = dc.GetDeviceCaps(TDeviceCap::LogPixelsX);
    d.ppiY = dc.GetDeviceCaps(TDeviceCap::LogPixelsY);
    d.offsetX = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetX);
    d.offsetY = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetY);
    return d;
}

TPrintArea ComputePrintArea(const TPrintDevice& device, const TPrintLayout& layout, Real printWidth,
                            int32_t screenWidth, int32_t screenHeight) {
    Real w0 = std::isnan(printWidth) ? MinPrintInches : std::max(printWidth, MinPrintInches);
    Real ratio = screenWidth > 0 && screenHeight > 0 ? Real(screenHeight) / screenWidth : 1.0L;
    TPrintArea a;
    a.left =
        ClampPixels(int64_t(RoundToInt(device.ppiX * layout.left)) - device.offsetX, -MaxPrintAreaPixels);
    a.top = ClampPixels(int64_t(RoundToInt(device.ppiY * layout.top)) - device.offsetY, -MaxPrintAreaPixels);
    a.width = ClampPixels(RoundToInt(device.ppiX * w0), 1);
    a.height = ClampPixels(RoundToInt(device.ppiY * (ratio * w0)), 1);
    return a;
}

// --- the printout ---------------------------------------------------------------------------

TOLMPrintout::TOLMPrintout(std::string title, TOLMWin* window) : title_(std::move(title)), window_(window) {
    if (title_.size() > PrintTitleMaxChars) title_.resize(PrintTitleMaxChars);
}

bool TOLMPrintout::PrintPage(TDeviceContext& dc) {
    TOLMWin& w = *window_;
    TPrintDevice device = ReadPrintDevice(dc);
    w.devicePpiX_ = device.ppiX;
    w.devicePpiY_ = device.ppiY;
    w.deviceOffsetX_ = device.offsetX;
    w.deviceOffsetY_ = device.offsetY;
    // Every document keeps the proportions of the window's screen area.
    const int32_t screenWidth = w.AreaWidth(), screenHeight = w.AreaHeight();
    const size_t count = w.simultaneous_ ? w.simultaneousNames_.size() : 1;
    unread_ = 0;
    for (size_t i = 0; i < count; ++i) {
        if (w.simultaneous_ && w.OpenByName(w.simultaneousNames_[i]) != 0) {
            ++unread_; // left off the sheet; the others still print
            continue;
        }
        w.printing_ = true;
        // The width too is the document's own: its header brought its layout.
        TPrintArea a = ComputePrintArea(device, w.PrintLayout(), w.PrintWidth(), screenWidth, screenHeight);
        w.SetArea(a.width, a.height, static_cast<int16_t>(a.left), static_cast<int16_t>(a.top));
        w.CreateAreaRegion();
        w.AreaChanged();
        bool drawn = w.RenderForPrint(&dc);
        if (drawn) w.DrawPrintFrame(dc);
        w.printing_ = false;
        if (!drawn) return false;
    }
    return true;
}

int TOLMPrintout::Print() {
    TPrintJob job;
    if (!job.Start(title_)) return CodeCannotOpenFile;
    if (!PrintPage(job.Dc())) {
        job.Abort();
        return CodeCannotOpenFile;
    }
    return job.End() ? 0 : CodeCannotOpenFile;
}

// --- the window's print members -------------------------------------------------------------

void TOLMWin::Print() {
    if (!hasPrinter_) return;
    // The system's print dialog picks the printer; a PDF file being named needs none.
    if (PrintToPdf().empty() && !RunPrinterSetupDialog(this, PdfNameFor(FileName()))) return;
    const int16_t background = colors_.indices[0];
    colors_.indices[0] = 1; // white paper
    TOLMPrintout printout(FileNameWithoutDir(FileName()), this);
    int code = printout.Print();
    RestoreScreenArea();
    colors_.indices[0] = background;
    Invalidate();
    if (code != 0) ShowError(code);
    if (printout.UnreadDocuments() > 0) ShowError(CodeCannotOpenFile);
}

void TOLMWin::CmPrint() {
    simultaneous_ = false;
    printDocCount_ = 1;
    Print();
}

void TOLMWin::CmSimultaneousPrint() {
    if (!fileData_ || !QuerySave()) return;
    std::string answer = "2";
    TInpDlg ask(this, LoadString(CaptionString), LoadString(CountString), &answer, CountBufferSize);
    ask.AddNumberField(211, TNumberKind::Integer);
    if (ask.Execute() != IdOk) return;
    int32_t n = ParseInt32(answer);
    if (n <= 0 || n > MaxSimultaneousDocuments) {
        ShowError(CodeOutOfRange);
        return;
    }
    // The choosing must not rename the window's own document.
    TOpenSaveData choosing = *fileData_;
    simultaneousNames_.clear();
    for (int32_t i = 0; i < n; ++i) {
        if (!RunOpenFileDialog(this, choosing)) break;
        simultaneousNames_.push_back(choosing.fileName);
    }
    fileData_->filterIndex = choosing.filterIndex;
    if (simultaneousNames_.empty()) return;

    // What the window shows comes back afterwards: each document is loaded into
    // this window only to be drawn.
    const std::string ownName = fileData_->fileName;
    const std::string ownDocName = docName_;
    const bool wasNamed = named_;
    const TWindowRect geometry = NormalGeometry();
    const TWinPlacement placement = placement_;
    const TPalette25 palette = ProgramPalette();
    const TFontSlots fonts = fonts_;
    const TColorSlots colors = colors_;
    const TPrintLayout layout = printLayout_;
    const bool colorChanges = colorChangesCount_;
    std::optional<TBitmap> picture = picture_;
    const int32_t pictureWidth = pictureWidth_, pictureHeight = pictureHeight_;
    const bool pictureFromFile = pictureFromFile_;

    Hide();
    simultaneous_ = true;
    printDocCount_ = static_cast<int16_t>(simultaneousNames_.size());
    Print();
    simultaneous_ = false;
    printDocCount_ = 1;
    simultaneousNames_.clear();
    simultaneousNames_.shrink_to_fit();

    ProgramPalette() = palette;
    int code = 0;
    if (wasNamed) {
        // The save question came first: the file holds what the user kept.
        code = OpenByName(ownName);
        SetFileName(ownName);
        docName_ = ownDocName;
    }
    if (!wasNamed || code != 0) {
        BecomeUntitled();
        if (noteWin_) noteWin_->ClearNotes(); // the last document's notes are not this window's
        fonts_ = fonts;
        colors_ = colors;
        printLayout_ = layout;
        colorChangesCount_ = colorChanges;
    } else {
        named_ = true;
        SetTitle(false);
    }
    picture_ = std::move(picture);
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    pictureFromFile_ = pictureFromFile;
    modified_ = false;
    placement_ = placement;
    InvalidateBuffer(invalidateLevel_);
    MoveWindow(geometry);
    Show();
    hidden_ = false;
    Invalidate();
    if (code != 0) ShowError(code);
}

void TOLMWin::CmPrinterSetup() {
    RunPrinterSetupDialog(this);
}

void TOLMWin::CmPrintFormat() {
    TFileMsgWin::CmPrintFormat();
}

bool TOLMWin::RenderForPrint(TDeviceContext* dc) {
    return dc != nullptr;
}

void TOLMWin::AreaChanged() {}

void TOLMWin::RestoreScreenArea() {
    SetAreaToClient();
    CreateAreaRegion();
    deviceCharRatio_ = 1.0L;
}

void TOLMWin::MeasureDeviceScale(TDeviceContext& dc) {
    // The screen's measure of the same font: a bitmap draws at the screen's resolution.
    TBitmap probe(8, 8);
    std::unique_ptr<TDeviceContext> screen = MakeBitmapDc(probe);
    screen->SelectFont(dc.State().font);
    int32_t onScreen = screen->GetTextExtent("E").cy;
    int32_t onDevice = dc.GetTextExtent("E").cy;
    deviceCharRatio_ = onScreen > 0 && onDevice > 0 ? Real(onDevice) / onScreen : 1.0L;
    deviceVertPpi_ = dc.GetDeviceCaps(TDeviceCap::LogPixelsY);
}

void TOLMWin::ScaleFonts(bool on, int pixelsPerInch) {
    if (on) {
        // A second call keeps the screen fonts of the first.
        if (!fonts_.savedLogFonts) fonts_.savedLogFonts = fonts_.logFonts;
        for (int i = 0; i < FontSlotCount; ++i) {
            int32_t points =
                static_cast<int32_t>(std::min<int64_t>(std::llabs(fonts_.pointSizes[i]), MaxPointSize));
            fonts_.logFonts[i].height = -MulDiv(points, pixelsPerInch, 72);
        }
    } else if (fonts_.savedLogFonts) {
        fonts_.logFonts = *fonts_.savedLogFonts;
        fonts_.savedLogFonts.reset();
    }
}

void TOLMWin::DrawPrintFrame(TDeviceContext& dc) {
    if (!printLayout_.frame) return;
    int32_t thickness = printLineThickness_;
    if (scaledDevice_) thickness *= deviceScale_;
    TPen old = dc.SelectPen(TPen{TPenStyle::Solid, thickness + 1, Rgb(0, 0, 0)});
    const int x = areaLeft_, y = areaTop_, w = areaWidth_, h = areaHeight_;
    dc.MoveTo(x, y);
    dc.LineTo(x + w, y);
    dc.MoveTo(x + w - 1, y);
    dc.LineTo(x + w - 1, y + h);
    dc.MoveTo(x + w - 1, y + h - 1);
    dc.LineTo(x, y + h - 1);
    dc.MoveTo(x, y + h - 1);
    dc.LineTo(x, y);
    dc.SelectPen(old);
}

int TOLMWin::OpenByName(const std::string& name) {
    SetFileName(name);
    // A file that is missing or of another kind changes nothing.
    if (int code = CheckDocumentFile(); code != 0) return code;
    ClearDocument();
    int code = ReadBody();
    DiscardFile();
    const TWinPlacement& p = placement_;
    if (IsUsablePlacement(p)) MoveWindow({p.x, p.y, p.width, p.height});
    Hide();
    modified_ = false;
    InvalidateBuffer(invalidateLevel_);
    return code;
}

} // namespace kv
