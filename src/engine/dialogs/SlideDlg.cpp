/*
 * Ties the value edit and the slider to one animation variable that the host owns; the dialog
 * keeps no copy of the value. The slider, OK and the limit buttons write the TAnimVar first, then
 * have the host replay the construction and project the points, and repaint after that. Slider
 * moves and OK also go through ParameterChanged, which records trace and graph marks; fixing a
 * limit does not. TIME has no limits, so the slider, limit and point commands do nothing for it.
 */
#include "engine/dialogs/SlideDlg.h"

#include <algorithm>
#include <utility>

#include "engine/ExprEngine.h"
#include "engine/model/Animation.h"
#include "engine/model/StepTypes.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

// The index is clamped so that later AnimVar calls stay within 0 to AnimTimeVariable; -1 becomes
// 0.
TSlideDlg::TSlideDlg(TWindow* parent, TSlideHost& host, std::string resourceName, int variable,
                     TDlgPos* rememberedPos)
    : TDlg(parent, std::move(resourceName), rememberedPos), host_(host),
      variable_(std::clamp(variable, 0, AnimTimeVariable)) {}

bool TSlideDlg::IsTime() const {
    return variable_ == AnimTimeVariable;
}

int32_t TSlideDlg::Frames() const {
    // At least 1, because Scrolled divides by this count.
    return std::max<int32_t>(host_.AnimSettings().framesPerRange, 1);
}

std::string TSlideDlg::FormattedValue() const {
    // A setting of 4 passes 6 and 4 to FormatReal; 25 is cut to 18 and passes 20 and 18.
    const int decimals = std::clamp(host_.Decimals(), 0, 18);
    return FormatReal(host_.AnimVar(variable_).value, decimals + 2, decimals);
}

void TSlideDlg::SetupScroll() {
    if (IsTime()) return;
    SetScrollRange(SlideScrollId, 0, Frames());
    SetScrollPage(SlideScrollId, host_.AnimSettings().pageSize);
    SetScrollPos(SlideScrollId, SliderPosition(host_.AnimVar(variable_), Frames()));
}

void TSlideDlg::ShowValue() {
    SetItemText(SlideValueId, FormattedValue());
    SetupScroll();
}

void TSlideDlg::SetupWindow() {
    host_.ClearTraceMarks();
    host_.ClearGraphMarks();
    SetTextLimit(SlideValueId, SlideValueChars);
    SetTextLimit(SlideLabelId, SlideLabelChars);
    SetupScroll();
    SetItemText(SlideValueId, FormattedValue());
    SetItemText(SlideLabelId, "");
    SetCaption(IsTime() ? LoadString(SlideTimeCaptionString)
                        : LoadString(SlideCaptionString) + TExprEngine::AnimVarName(variable_));
    firstChange_ = true;
    TDlg::SetupWindow();
}

void TSlideDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(SlideFixLowId, &TSlideDlg::CmFixLow);
    table.On(SlideFixHighId, &TSlideDlg::CmFixHigh);
    table.On(SlideBounceId, &TSlideDlg::CmBounce);
    table.On(SlideWrapId, &TSlideDlg::CmWrap);
    table.On(SlideCopyPointId, &TSlideDlg::CmCopyPoint);
    table.On(SlideUndoId, &TSlideDlg::CmUndo);
}

void TSlideDlg::EvControlChanged(int id) {
    if (id == SlideScrollId && !IsTime()) Scrolled();
    TDlg::EvControlChanged(id);
}

void TSlideDlg::EvScrollEnded(int id) {
    if (id == SlideScrollId) firstChange_ = true;
    TDlg::EvScrollEnded(id);
}

void TSlideDlg::Scrolled() {
    TAnimVar& var = host_.AnimVar(variable_);
    // Position 25 of 100 frames over [2, 6] gives 2 + 25 * 4 / 100 = 3.
    var.value = var.minimum + GetScrollPos(SlideScrollId) * (var.maximum - var.minimum) / Frames();
    host_.MarkModified();
    // Old marks go at the first movement only. Later movements of the same scroll add to the new
    // marks, until EvScrollEnded sets the flag again.
    if (firstChange_) {
        host_.ClearTraceMarks();
        host_.ClearGraphMarks();
        firstChange_ = false;
    }
    host_.ReplayHistory();
    host_.RedrawGraph();
    host_.ProjectPoints();
    ParameterChanged();
    SetItemText(SlideValueId, FormattedValue());
}

void TSlideDlg::ParameterChanged() {
    host_.AnimSettings().parameterChanged = true;
    host_.RecordTraceMarks();
    host_.RecordGraphMark();
    host_.AfterParameterStep();
    host_.RepaintFigure();
}

bool TSlideDlg::TypedValue(Real& value, int16_t& code) {
    std::string text = Utf8ToCp1252(LimitUtf8(GetItemText(SlideValueId), SlideValueChars));
    value = 0;
    // True only for code 0. A negative code still leaves a first component in value, so CmOk tests
    // the code itself and refuses only positive ones.
    code = host_.Evaluate(text, value);
    return code == 0;
}

void TSlideDlg::CmOk() {
    Real typed = 0;
    int16_t code = 0;
    TypedValue(typed, code);
    if (code > 0) {
        host_.ShowError(FormulaFault(code));
        return;
    }
    TAnimVar& var = host_.AnimVar(variable_);
    bool limitChanged = false;
    if (!IsTime()) {
        // A value outside the range widens it instead of being refused: typing 3 with [0, 1] makes
        // the maximum 3, and UpdateGraphRange then gets the variable instead of -1.
        if (typed < var.minimum) {
            var.minimum = typed;
            limitChanged = true;
        }
        if (typed > var.maximum) {
            var.maximum = typed;
            limitChanged = true;
        }
    }
    var.value = typed;
    host_.MarkModified();
    host_.ReplayHistory();
    host_.ProjectPoints();
    ParameterChanged();
    // The guarded range: a variable may have min = max.
    if (!IsTime()) SetScrollPos(SlideScrollId, SliderPosition(var, Frames()));
    SetItemText(SlideValueId, FormattedValue());
    host_.UpdateGraphRange(limitChanged ? variable_ : -1);
}

void TSlideDlg::CmCancel() {
    Hide();
}

void TSlideDlg::CmFixLow() {
    FixLimit(false);
}

void TSlideDlg::CmFixHigh() {
    FixLimit(true);
}

void TSlideDlg::FixLimit(bool high) {
    Real typed = 0;
    int16_t code = 0;
    // Any unusable text is ignored without a message.
    if (IsTime() || !TypedValue(typed, code)) return;
    TAnimVar& var = host_.AnimVar(variable_);
    // The new limit keeps the range non-empty.
    const Real gap = high ? typed - var.minimum : var.maximum - typed;
    // The negated test also refuses a gap that is not a number. With minimum 2, typing 5 as the
    // high limit gives a gap of 3.
    if (!(gap >= AnimTinyStep)) return;
    (high ? var.maximum : var.minimum) = typed;
    // The value moves onto the new limit, so the slider belongs at that end.
    var.value = typed;
    SetScrollPos(SlideScrollId, high ? Frames() : 0);
    host_.ReplayHistory();
    host_.ProjectPoints();
    host_.RepaintFigure();
    host_.MarkModified();
    host_.UpdateGraphRange(variable_);
}

void TSlideDlg::RunAnimation(bool bounce) {
    Hide();
    host_.Animate(variable_, bounce);
    ClearHidden();
    Show();
    // The animation may have moved the value while the dialog was hidden, so the edit and slider
    // are refreshed last.
    ShowValue();
}

void TSlideDlg::CmBounce() {
    RunAnimation(true);
}

void TSlideDlg::CmWrap() {
    // TIME's second button runs it in real time; TIME has no limits, so it never wraps.
    if (IsTime()) host_.AnimSettings().realTime = true;
    RunAnimation(false);
}

void TSlideDlg::CmCopyPoint() {
    if (IsTime()) return;
    const std::string label = Utf8ToCp1252(LimitUtf8(GetItemText(SlideLabelId), SlideLabelChars));
    if (label.empty()) return;
    host_.CopyPoint(label);
}

void TSlideDlg::CmUndo() {
    if (IsTime()) return;
    // The step type keeps this button from undoing a later step of another kind.
    host_.UndoStep(StepTypeFreePoint);
}

} // namespace kv
