/*
 * Shows a window's print layout in centimetres and writes it back in inches once it has passed the
 * check against the paper size. SetupWindow fills the form from the layout, and CanClose reads it
 * into a copy, runs CheckPrintLayout and assigns the copy only on success. Whether the picture is
 * printed by width or by scale has no flag of its own: the sign of the width carries it, negative
 * meaning by scale. PdfNameFor and ShowNoPrinterMessage serve printing into a PDF file.
 */
#include "framework/PrnSpecsDlg.h"

#include <cmath>
#include <cstdio>

#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/Vec2.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int NoPrinterString = 1902;
constexpr int PrintCaptionString = 1903;

// Rounding of the centimetre texts must not refuse a value that fills the sheet exactly.
constexpr Real SheetSlack = 1e-6L;

// The sign is dropped because it only marks the unused one of width and scale; 8.5 and -8.5 inches
// both give "21.59".
std::string Centimetres(Real inches) {
    char text[64];
    std::snprintf(text, sizeof text, "%4.2Lf", fabsl(inches) * CmPerInch);
    return text;
}
} // namespace

std::string PdfNameFor(std::string_view documentPath) {
    std::string path(documentPath);
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // Only a dot inside the file name starts an extension: "/v1.2/a" becomes "/v1.2/a.pdf", and a
    // name such as "/docs/.cfg" keeps its leading dot.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) path.resize(dot);
    return path.empty() ? std::string() : path + ".pdf";
}

void ShowNoPrinterMessage(TWindow* parent) {
    MessageBox(parent, LoadString(NoPrinterString), LoadString(PrintCaptionString));
}

int CheckPrintLayout(const TPrintLayout& layout, int variant, const TPaperSize& paper) {
    const Real width = fabsl(layout.width), scale = fabsl(layout.scale);
    const Real sheetWidth = paper.width + SheetSlack, sheetHeight = paper.height + SheetSlack;
    // The corner must leave a quarter inch of sheet to its right and below: on paper 8 inches
    // wide, left may run from 0.25 to 7.75.
    bool ok = std::isfinite(layout.left) && std::isfinite(layout.top) && layout.left >= MinPrintInches &&
              layout.top >= MinPrintInches && layout.left + MinPrintInches <= sheetWidth &&
              layout.top + MinPrintInches <= sheetHeight;
    if (ok && variant >= 1) {
        ok = std::isfinite(width) && width >= MinPrintInches;
        // A negative width means printing by scale, where the right edge cannot be told from the
        // layout, so only its magnitude is checked.
        if (ok && layout.width >= 0) ok = layout.left + width <= sheetWidth;
    }
    if (ok && variant >= 2) ok = std::isfinite(scale) && scale >= Eps;
    return ok ? 0 : CodeOutOfRange;
}

// The layout is kept as a pointer, so it must outlive the dialog. An unknown variant becomes 1
// here and in ResourceFor alike, which keeps the controls used in step with the form loaded.
TPrnSpecsDlg::TPrnSpecsDlg(TWindow* parent, int variant, TPrintLayout* layout, TPaperSize paper)
    : TDlg(parent, ResourceFor(variant)), variant_(variant >= 0 && variant <= 2 ? variant : 1),
      layout_(layout), paper_(paper) {}

std::string TPrnSpecsDlg::ResourceFor(int variant) {
    if (variant < 0 || variant > 2) variant = 1;
    return "PRNSPX" + std::to_string(variant);
}

void TPrnSpecsDlg::SetupWindow() {
    const TPrintLayout& l = *layout_;
    if (variant_ >= 1) {
        SetItemText(PrnWidthEditId, Centimetres(l.width));
        SetCheck(PrnFrameId, l.frame != 0);
        SetCheck(PrnColorPrinterId, l.colorPrinter != 0);
    }
    if (variant_ == 2) {
        SetItemText(PrnScaleEditId, Centimetres(l.scale));
        SetCheck(l.width >= 0 ? PrnUseWidthId : PrnUseScaleId, true);
    }
    SetItemText(PrnLeftEditId, Centimetres(l.left));
    SetItemText(PrnTopEditId, Centimetres(l.top));
    if (variant_ >= 1) AddNumberField(PrnWidthEditId, TNumberKind::Real);
    if (variant_ == 2) AddNumberField(PrnScaleEditId, TNumberKind::Real);
    AddNumberField(PrnLeftEditId, TNumberKind::Real);
    AddNumberField(PrnTopEditId, TNumberKind::Real);
    TDlg::SetupWindow();
}

bool TPrnSpecsDlg::CanClose() {
    if (!NumberFieldsValid()) return false;
    // Text that does not parse counts as 0, which CheckPrintLayout refuses for a margin or a
    // width.
    auto inches = [this](int id) { return ParseRealField(GetItemText(id)).value_or(0) * InchesPerCm; };
    // Working on a copy leaves the caller's layout alone on refusal and keeps the old values of
    // fields this form lacks.
    TPrintLayout l = *layout_;
    bool signsOk = true; // a typed width or scale below zero would read as the unused one
    l.left = inches(PrnLeftEditId);
    l.top = inches(PrnTopEditId);
    if (variant_ >= 1) {
        Real width = inches(PrnWidthEditId);
        // The form without the choice prints by width.
        Real scale = variant_ == 2 ? inches(PrnScaleEditId) : fabsl(l.scale);
        bool byWidth = variant_ == 2 ? IsChecked(PrnUseWidthId) : true;
        signsOk = !std::signbit(width) && !std::signbit(scale);
        // Exactly one of the two is stored negated. With 10 cm and 2 cm typed, by width gives
        // about 3.94 and -0.79 inches, by scale -3.94 and 0.79.
        l.width = byWidth ? width : -width;
        l.scale = byWidth ? -scale : scale;
        l.frame = IsChecked(PrnFrameId) ? 1 : 0;
        l.colorPrinter = IsChecked(PrnColorPrinterId) ? 1 : 0;
    }
    int code = signsOk ? CheckPrintLayout(l, variant_, paper_) : CodeOutOfRange;
    if (code != 0) {
        MessageBox(this, MessageText(code), "hmm...");
        return false;
    }
    *layout_ = l;
    return true;
}

} // namespace kv
