/*
 * Edits the options of a PiCTeX export in a modal dialog. SetupWindow fills the controls from the
 * caller's options, and CanClose parses them back and lets ReadTeXFields check and store them. The
 * sign of options_->proportion decides in every step whether the white space field takes part, so
 * it must not change while the dialog is open.
 */
#include "view/TeXDlg.h"

#include <cmath>

#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr Real MinWidth = 0.1L;
constexpr int ModeCount = 4;
// A picture wider than this many centimetres is no picture.
constexpr Real MaxWidth = 1e6L;

} // namespace

int16_t ReadTeXFields(int mode, int32_t boxNumber, Real width, Real proportion, bool proportionEnabled,
                      TTeXOptions* options) {
    if (mode < 0 || mode >= ModeCount) return CodeOutOfRange;
    // The box number is checked only for modes 0 and 1; modes 2 and 3 store it unchecked.
    const bool boxed = mode == 0 || mode == 1;
    if (boxed && (boxNumber < 0 || boxNumber > 255)) return CodeOutOfRange;
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!(width >= MinWidth && width <= MaxWidth)) return CodeOutOfRange;
    if (proportionEnabled) {
        if (!std::isfinite(proportion)) return CodeOutOfRange;
        if (proportion < 0) return CodePositiveValue;
    }
    options->mode = static_cast<int16_t>(mode);
    options->boxNumber = boxNumber;
    options->width = width;
    // With the field disabled the negative proportion stays as it was, so the next dialog on these
    // options disables it again.
    if (proportionEnabled) options->proportion = proportion;
    return 0;
}

TTeXDlg::TTeXDlg(TWindow* parent, TTeXOptions* options) : TDlg(parent, "PICTEX"), options_(options) {
    AddNumberField(TeXWidthId, TNumberKind::Real);
    AddNumberField(TeXBoxId, TNumberKind::Integer);
    if (options_->proportion >= 0) AddNumberField(TeXProportionId, TNumberKind::Real);
}

void TTeXDlg::SetupWindow() {
    TDlg::SetupWindow();
    SetItemText(TeXWidthId, FormatReal(options_->width, 4, 2));
    SetItemText(TeXBoxId, std::to_string(options_->boxNumber));
    // A stored mode outside 0 .. 3 selects the first button.
    const int mode = options_->mode >= 0 && options_->mode < ModeCount ? options_->mode : 0;
    for (int i = 0; i < ModeCount; ++i)
        SetCheck(TeXModeFirstId + i, i == mode);
    const bool whiteSpace = options_->proportion >= 0;
    SetItemText(TeXProportionId, whiteSpace ? FormatReal(options_->proportion, 4, 2) : "0.0");
    EnableItem(TeXProportionId, whiteSpace);
    EnableItem(TeXProportionLabelId, whiteSpace);
}

bool TTeXDlg::CanClose() {
    if (!NumberFieldsValid()) return false;
    int mode = 0;
    for (int i = 0; i < ModeCount; ++i)
        if (IsChecked(TeXModeFirstId + i)) mode = i;
    const bool whiteSpace = options_->proportion >= 0;
    const int32_t box = ParseIntegerField(GetItemText(TeXBoxId)).value_or(-1);
    // Text that does not parse becomes a value the check refuses: width 0 lies below 0.1, and
    // proportion -1 gives CodePositiveValue.
    const Real width = ParseRealField(GetItemText(TeXWidthId)).value_or(0);
    const Real proportion = whiteSpace ? ParseRealField(GetItemText(TeXProportionId)).value_or(-1) : 0;
    // On success the options are already written when the base class is asked whether the dialog
    // may close.
    if (int16_t code = ReadTeXFields(mode, box, width, proportion, whiteSpace, options_)) {
        MessageBox(this, MessageText(code), "hmm...");
        return false;
    }
    return TDlg::CanClose();
}

} // namespace kv
