// Printing of the window kinds: the print job, several documents on one sheet,
// the device measures and fonts while drawing for a printer, and the frame.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/NoteWin.h"
#include "framework/OLMPrint.h"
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

} // namespace

TOLMPrintout::TOLMPrintout(std::string title, TOLMWin* window) : title_(std::move(title)), window_(window) {
    if (title_.size() > PrintTitleMaxChars) title_.resize(PrintTitleMaxChars);
}

bool TOLMPrintout::PrintPage(TDeviceContext& dc) {
    TOLMWin& w = *window_;
    TPrintDevice device = ReadPrintDevice(dc);
    w.SetPrintDevice(device);
    // Every document keeps the proportions of the window's screen area.
    const int32_t screenWidth = w.AreaWidth(), screenHeight = w.AreaHeight();
    const TPrintState& state = w.PrintState();
    const size_t count = state.simultaneous ? state.simultaneousNames.size() : 1;
    unread_ = 0;
    for (size_t i = 0; i < count; ++i) {
        // Each document of a simultaneous print is drawn from its own model, lent to
        // the window for the drawing; the window's own document stays as it is.
        std::unique_ptr<TDocumentModel> document;
        if (state.simultaneous) {
            if (w.ReadModel(state.simultaneousNames[i], &document) != 0) {
                ++unread_; // left off the sheet; the others still print
                continue;
            }
            document->colors.indices[0] = 1; // white paper, as for the window's own
        }
        TOLMWin::TModelLoan loan(w, std::move(document));
        w.SetPrinting(true);
        // The width too is the document's own: its header brought its layout.
        TPrintArea a = ComputePrintArea(device, w.PrintLayout(), w.PrintWidth(), screenWidth, screenHeight);
        w.SetArea(a.width, a.height, static_cast<int16_t>(a.left), static_cast<int16_t>(a.top));
        w.CreateAreaRegion();
        w.AreaChanged();
        bool drawn = w.RenderForPrint(&dc);
        if (drawn) w.DrawPrintFrame(dc);
        w.SetPrinting(false);
        if (!drawn) return false;
    }
    return true;
}

int TOLMPrintout::Print() {
    TPrintJob job;
    if (!job.Start(title_)) return CodeCannotOpen;
    if (!PrintPage(job.Dc())) {
        job.Abort();
        return CodeCannotOpen;
    }
    return job.End() ? 0 : CodeCannotOpen;
}

// --- the window's print members -------------------------------------------------------------

std::optional<TOLMWin::TDocumentPrintValues> TOLMWin::DocumentPrintValues(const TDocumentModel&) const {
    return std::nullopt;
}

TOLMWin::TModelLoan::TModelLoan(TOLMWin& window, std::unique_ptr<TDocumentModel> model)
    : window_(window), palette_(ProgramPalette()) {
    if (!model) return;
    ApplyPaletteBytes(model->palette);
    if (const std::optional<TDocumentPrintValues> values = window_.DocumentPrintValues(*model)) {
        const TNumberFormat& format = window_.NumberFormat();
        ownValues_ = TDocumentPrintValues{format.decimals, format.fieldWidth, window_.PrintLineThickness()};
        window_.SetDecimals(values->decimals);
        window_.SetFieldWidth(values->fieldWidth);
        window_.SetPrintLineThickness(values->thickness);
    }
    own_ = window_.ReplaceModel(std::move(model));
}

TOLMWin::TModelLoan::~TModelLoan() {
    if (!own_) return;
    window_.ReplaceModel(std::move(own_));
    ProgramPalette() = palette_;
    if (ownValues_) {
        window_.SetDecimals(ownValues_->decimals);
        window_.SetFieldWidth(ownValues_->fieldWidth);
        window_.SetPrintLineThickness(ownValues_->thickness);
    }
}

void TOLMWin::Print() {
    if (!print_.hasPrinter) return;
    // The system's print dialog picks the printer; a PDF file being named needs none.
    if (PrintToPdf().empty() && !RunPrinterSetupDialog(this, PdfNameFor(FileName()))) return;
    int16_t& paper = Colors().indices[0];
    const int16_t background = paper;
    paper = 1; // white paper
    TOLMPrintout printout(FileNameWithoutDir(FileName()), this);
    int code = printout.Print();
    RestoreScreenArea();
    Colors().indices[0] = background;
    Invalidate();
    if (code != 0) ShowError(code);
    if (printout.UnreadDocuments() > 0) ShowError(CodeCannotOpen);
}

void TOLMWin::CmPrint() {
    print_.simultaneous = false;
    print_.documentCount = 1;
    Print();
}

void TOLMWin::CmSimultaneousPrint() {
    // The window's own document is not replaced: no save question.
    if (!FileData()) return;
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
    TOpenSaveData choosing = *FileData();
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; ++i) {
        if (!RunOpenFileDialog(this, choosing)) break;
        names.push_back(choosing.fileName);
    }
    FileData()->filterIndex = choosing.filterIndex;
    if (names.empty()) return;

    SetSimultaneousDocuments(std::move(names));
    Print();
    SetSimultaneousDocuments({});
    InvalidateBuffer(InvalidateLevel());
    Invalidate();
}

void TOLMWin::SetSimultaneousDocuments(std::vector<std::string> names) {
    print_.simultaneous = !names.empty();
    print_.documentCount = names.empty() ? 1 : static_cast<int16_t>(names.size());
    print_.simultaneousNames = std::move(names);
    if (!print_.simultaneous) print_.simultaneousNames.shrink_to_fit();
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
    print_.charRatio = 1.0L;
    print_.textScale = 1.0L;
    print_.pictureScale = 1.0L;
}

void TOLMWin::MeasureDeviceScale(TDeviceContext& dc) {
    // The screen's measure of the same font: a bitmap draws at the screen's resolution.
    TBitmap probe(8, 8);
    std::unique_ptr<TDeviceContext> screen = MakeBitmapDc(probe);
    screen->SelectFont(dc.State().font);
    int32_t onScreen = screen->GetTextExtent("E").cy;
    int32_t onDevice = dc.GetTextExtent("E").cy;
    print_.charRatio = onScreen > 0 && onDevice > 0 ? Real(onDevice) / onScreen : 1.0L;
    print_.vertPpi = dc.GetDeviceCaps(TDeviceCap::LogPixelsY);
    // The drawing area is the device's now; the client area is what the screen shows.
    print_.textScale =
        ComputePrintTextScale(AreaWidth(), ClientRect().width, dc.GetDeviceCaps(TDeviceCap::LogPixelsX),
                              screen->GetDeviceCaps(TDeviceCap::LogPixelsX));
    print_.pictureScale =
        AreaWidth() > 0 && ClientRect().width > 0 ? Real(AreaWidth()) / ClientRect().width : 1.0L;
}

Real TOLMWin::ActiveTextScale() const {
    // Only a printout scales its texts; a metafile keeps its own sizes.
    return print_.printing ? print_.textScale : 1.0L;
}

int32_t TOLMWin::PrintedFontHeight(int32_t points, int pixelsPerInch) const {
    const int32_t height = MulDiv(points, pixelsPerInch, 72);
    const Real scale = ActiveTextScale();
    if (scale >= 1.0L || height <= 0) return -height;
    // Never below one pixel: a text the print can hold stays on it.
    return -std::max<int32_t>(1, RoundToInt(height * scale));
}

int32_t TOLMWin::PrintedTextOffset(int32_t screenPixels, int32_t devicePixelsPerPixel) const {
    return RoundToInt(Real(screenPixels) * devicePixelsPerPixel * ActiveTextScale());
}

void TOLMWin::ScaleFonts(bool on, int pixelsPerInch) {
    TFontSlots& fonts = Fonts();
    if (on) {
        // A second call keeps the screen fonts of the first.
        if (!fonts.savedLogFonts) fonts.savedLogFonts = fonts.logFonts;
        for (int i = 0; i < FontSlotCount; ++i) {
            int32_t points =
                static_cast<int32_t>(std::min<int64_t>(std::llabs(fonts.pointSizes[i]), MaxPointSize));
            fonts.logFonts[i].height = PrintedFontHeight(points, pixelsPerInch);
        }
    } else if (fonts.savedLogFonts) {
        fonts.logFonts = *fonts.savedLogFonts;
        fonts.savedLogFonts.reset();
    }
}

void TOLMWin::DrawPrintFrame(TDeviceContext& dc) {
    if (!PrintLayout().frame) return;
    int32_t thickness = PrintLineThickness();
    if (print_.scaledDevice) thickness *= print_.scaleMultiplier;
    TPen old = dc.SelectPen(TPen{TPenStyle::Solid, thickness + 1, Rgb(0, 0, 0)});
    const int x = AreaLeft(), y = AreaTop(), w = AreaWidth(), h = AreaHeight();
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
    // A file that is missing, of another kind or damaged changes nothing.
    std::unique_ptr<TDocumentModel> document;
    if (int code = ReadModel(name, &document); code != 0) return code;
    SetFileName(name);
    ClearDocument();
    CommitModel(std::move(document));
    const TWinPlacement& p = StoredPlacement();
    if (IsUsablePlacement(p)) MoveWindow({p.x, p.y, p.width, p.height});
    MarkNamed(name);
    SetModified(false);
    SetTitle(false);
    InvalidateBuffer(InvalidateLevel());
    return 0;
}

} // namespace kv
