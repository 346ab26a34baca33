#pragma once
// TPrnSpecsDlg: the print-format dialog. It edits a window's print layout in
// centimetres; the window keeps it in inches. Three forms, by the window's variant:
//   "PRNSPX0" ("margens"): the top-left corner only (edits 213, 214);
//   "PRNSPX1" ("imprimir janela"): printed width 211, the corner, frame (271) and
//             colour printer (272);
//   "PRNSPX2": as 1, with a choice between the width (radio 251, edit 211) and the
//             scale (radio 252, edit 212, centimetres per world unit).
// A form reads back only the controls it has. OK accepts only values that put the
// picture on the sheet; otherwise message 417 and the dialog stays open. Cancel
// leaves the layout as it was.

#include <string>
#include <string_view>

#include "framework/Dialogs.h"
#include "framework/DocHeader.h"
#include "kernel/MessageCodes.h"
#include "platform/Printer.h"

namespace kv {

inline constexpr int PrnWidthEditId = 211;
inline constexpr int PrnScaleEditId = 212;
inline constexpr int PrnLeftEditId = 213;
inline constexpr int PrnTopEditId = 214;
inline constexpr int PrnUseWidthId = 251;
inline constexpr int PrnUseScaleId = 252;
inline constexpr int PrnFrameId = 271;
inline constexpr int PrnColorPrinterId = 272;

inline constexpr Real InchesPerCm = 0.39370078740157477L;
inline constexpr Real CmPerInch = 2.54L;
// Smallest margin and printed width, inches.
inline constexpr Real MinPrintInches = 0.25L;

// 0, or CodeOutOfRange (message 417) when the layout (as the dialog of `variant` would store it) does not
// lie on the sheet: width, margins below a quarter inch, a scale below Eps, values that are not finite, or a
// picture that starts or (printed by width) ends off the sheet.
int CheckPrintLayout(const TPrintLayout& layout, int variant, const TPaperSize& paper);

// The PDF file offered for a document when no printer exists: its name with ".pdf".
std::string PdfNameFor(std::string_view documentPath);
// Tells the user that no printer is installed and that printing goes into a PDF file.
void ShowNoPrinterMessage(TWindow* parent);

class TPrnSpecsDlg : public TDlg {
public:
    // `layout` is changed only when the dialog ends with OK.
    TPrnSpecsDlg(TWindow* parent, int variant, TPrintLayout* layout, TPaperSize paper = CurrentPaperSize());

    int Variant() const { return variant_; }
    // "PRNSPX" and the variant digit (0..2; anything else gives 1).
    static std::string ResourceFor(int variant);

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    int variant_;
    TPrintLayout* layout_;
    TPaperSize paper_;
};

} // namespace kv
