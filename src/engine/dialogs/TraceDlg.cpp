/*
 * Lets the user list, create, change and delete the traces of a figure. The list dialog hands the
 * editor a local copy of a trace, and the editor's OK collects its controls into a TTraceFields
 * that BuildTrace checks and turns into a record. The host's set changes only after the editor
 * returns IdOk, followed by the modified flag, the repaint and a refilled list. Text is UTF-8 in
 * the controls and Windows-1252 in labels, so it is converted on the way in and out.
 */
#include "engine/dialogs/TraceDlg.h"

#include <cstdio>

#include "engine/ExprEngine.h"
#include "engine/ExprText.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Traces.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// A whole number, blanks around it allowed; false for anything else or beyond
// nine digits.
bool ParseWhole(std::string_view text, long* value) {
    // " -12 " gives -12, while "1 2" and a lone "+" fail. On failure *value is left untouched.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Nine digits stop at 999999999, which fits even a 32-bit long, so the loop below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = negative ? -v : v;
    return true;
}

// 0, or the message code of a formula that fails.
int16_t EvaluateNumber(TExprEngine& engine, const std::string& formula, Real* value) {
    // Evaluate gets a copy, so the field keeps its text. Only a positive result is an error;
    // otherwise the first component is the number.
    std::string text = formula;
    TVec3 v;
    if (const int16_t result = engine.Evaluate(text, v); result > 0) return FormulaFault(result);
    *value = v.x;
    return 0;
}

std::string PointLabelOf(const TFigureModel& model, int point) {
    std::string label;
    model.LabelOf(point, label);
    return Cp1252ToUtf8(label);
}

std::string Cut(std::string text, size_t n) {
    // Counts bytes, which equal characters here because the labels are already Windows-1252.
    if (text.size() > n) text.resize(n);
    return text;
}

} // namespace

TTrace DefaultTrace() {
    return TTrace(TraceKindPath, true, 0, 0, 0, 1, 100, 4, 0);
}

// Checks run from control to pen and stop at the first failure, so the user sees one code at a
// time, for the earliest bad field.
int16_t BuildTrace(const TTraceFields& f, TFigureModel& model, TExprEngine& engine, TTrace* trace) {
    // All work is done on a copy that is stored only at the end, so a refused OK leaves the
    // caller's trace unchanged. Members not set below, such as the traced point of a whole-figure
    // trace, keep their earlier values.
    TTrace t = *trace;
    t.controlIsVariable = f.variable >= 0 ? 1 : 0;
    if (f.variable >= 0) {
        t.control = static_cast<int16_t>(f.variable);
    } else {
        // One control: a field naming several points is not understood.
        const int16_t point = model.FindOnlyLabel(Cut(f.pointLabel, TraceLabelChars));
        if (point < 0) return CodeCannotUnderstand;
        t.control = point;
    }
    if (const int16_t code = EvaluateNumber(engine, f.start, &t.start)) return code;
    if (const int16_t code = EvaluateNumber(engine, f.end, &t.end)) return code;
    long steps = 0;
    // The record keeps the steps in 16 bits.
    if (!ParseWhole(f.steps, &steps) || steps < 2 || steps > 32767) return CodeCannotUnderstand;
    t.steps = static_cast<int16_t>(steps);
    // Equal ends are accepted: 1 to 1 passes, 1 to 0.5 does not.
    if (t.end < t.start) return CodeCannotUnderstand;
    if (f.onPoint) {
        t.kind = TraceKindPath;
        // A trace follows one point: "PQ" is refused, not read as P.
        const int16_t point = model.FindOnlyLabel(Cut(f.tracedLabel, TraceLabelChars));
        if (!model.IsPointDefined(point)) return CodeCannotUnderstand;
        t.tracedPoint = point;
    } else {
        t.kind = f.withLabels ? TraceKindFigureLabels : TraceKindFigure;
    }
    long width = 0;
    if (!ParseWhole(f.width, &width) || width < 0) return CodeCannotUnderstand;
    // The pen keeps the width in one byte; beyond 128 is out of range, not cut.
    if (width > TraceMaxPenWidth) return CodeOutOfRange;
    if (width == 0) width = 1;
    // Colour goes in the low byte and width in the next: colour 4 with width 3 gives 4 + 3 * 256 =
    // 772.
    t.pen = static_cast<int16_t>((f.colour & 0xff) | (width << 8));
    *trace = t;
    return 0;
}

// --- the editor -------------------------------------------------------------------------------

TTrEditDlg::TTrEditDlg(TWindow* parent, TTraceEditHost& host, TTrace& trace, std::string resourceName)
    : TDlg(parent, std::move(resourceName)), host_(host), trace_(trace) {
    SetTextLimit(TraceControlPointId, static_cast<int>(TraceLabelChars));
    SetTextLimit(TraceTracedPointId, static_cast<int>(TraceLabelChars));
}

void TTrEditDlg::SetupWindow() {
    const TTrace& t = trace_;
    const TFigureModel& model = host_.Figure();
    // The variable's number is the offset of its button from TraceFirstVariableId; CanClose reads
    // it back the same way.
    if (t.controlIsVariable && t.control >= 0 && t.control < TraceVariableCount) {
        SetCheck(TraceFirstVariableId + t.control, true);
    } else if (!t.controlIsVariable) {
        SetCheck(TracePointControlId, true);
        SetItemText(TraceControlPointId, PointLabelOf(model, t.control));
    }
    if (t.kind == TraceKindPath) {
        SetCheck(TraceOnPointId, true);
        SetItemText(TraceTracedPointId, PointLabelOf(model, t.tracedPoint));
    } else {
        SetCheck(TraceWholeFigureId, true);
        SetCheck(TraceWithLabelsId, t.kind == TraceKindFigureLabels);
    }
    char text[64];
    // The L modifier is needed because the value is a long double. A start of 1 shows as 1.0000.
    std::snprintf(text, sizeof text, "%6.4Lf", t.start);
    SetItemText(TraceStartId, text);
    std::snprintf(text, sizeof text, "%6.4Lf", t.end);
    SetItemText(TraceEndId, text);
    std::snprintf(text, sizeof text, "%d", t.steps);
    SetItemText(TraceStepsId, text);
    // A stored width of 0 is shown as 1, the same value BuildTrace makes of a typed 0.
    std::snprintf(text, sizeof text, "%d", t.Width() == 0 ? 1 : t.Width());
    SetItemText(TraceWidthId, text);
    // OK takes the colour from the slot: it starts as the trace's own, so that an
    // edit that does not touch "cor" keeps it.
    host_.SetColorSlot(TraceColourSlot, t.Colour());
    TDlg::SetupWindow();
}

void TTrEditDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(TracePointControlId, &TTrEditDlg::CmPointControl);
    table.On(TraceColourId, &TTrEditDlg::CmColour);
}

void TTrEditDlg::CmPointControl() {
    SetFocusItem(TraceControlPointId);
}

void TTrEditDlg::CmColour() {
    // Nothing is written to the trace here. The picked colour stays in the slot until CanClose
    // reads it, so Cancel drops it.
    host_.EditColorSlot(TraceColourSlot);
}

bool TTrEditDlg::CanClose() {
    TTraceFields f;
    // With no variable button checked, variable stays -1 and BuildTrace reads the control point's
    // label instead.
    for (int i = 0; i < TraceVariableCount; ++i)
        if (IsChecked(TraceFirstVariableId + i)) f.variable = i;
    f.pointLabel = Utf8ToCp1252(GetItemText(TraceControlPointId));
    f.start = Utf8ToFormula(GetItemText(TraceStartId));
    f.end = Utf8ToFormula(GetItemText(TraceEndId));
    f.steps = GetItemText(TraceStepsId);
    f.onPoint = IsChecked(TraceOnPointId);
    f.tracedLabel = Utf8ToCp1252(GetItemText(TraceTracedPointId));
    f.withLabels = IsChecked(TraceWithLabelsId);
    f.width = GetItemText(TraceWidthId);
    f.colour = host_.ColorSlot(TraceColourSlot);
    // trace_ refers to the caller's object, which is written only when the code is 0. Returning
    // false keeps the editor open with the typed text, and the colour window is left as it is.
    const int16_t code = BuildTrace(f, host_.Figure(), host_.ExprEngine(), &trace_);
    if (code) {
        host_.ShowError(code);
        return false;
    }
    host_.HideColorWindow();
    return true;
}

void TTrEditDlg::CmCancel() {
    // Cancel does not pass through the hiding in CanClose's success path, so the colour window is
    // hidden here too.
    host_.HideColorWindow();
    TDlg::CmCancel();
}

// --- the list ---------------------------------------------------------------------------------

TTraceDlg::TTraceDlg(TWindow* parent, TTraceDialogHost& host) : TDlg(parent, "TRACEINV"), host_(host) {}

void TTraceDlg::SetupWindow() {
    FillList();
    TDlg::SetupWindow();
}

void TTraceDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(TraceNewId, &TTraceDlg::CmNew);
    table.On(TraceEditId, &TTraceDlg::CmEditTrace);
    table.On(TraceDeleteId, &TTraceDlg::CmDelete);
    table.On(TraceDeleteAllId, &TTraceDlg::CmDeleteAll);
}

void TTraceDlg::FillList() {
    const TTraceSet& traces = host_.Traces();
    ClearList(TraceListId);
    // The other methods use a list position as an index into the set, so the lines must be added
    // in set order and refilled after each change.
    for (int i = 0; i < traces.Count(); ++i)
        AddString(TraceListId, Cp1252ToUtf8(DescribeTrace(traces[i], host_.Figure())));
}

int TTraceDlg::ChooseTrace() {
    const int count = host_.Traces().Count();
    // An empty set gives -1 without a message, and a single trace needs no selection. Only an
    // unclear choice among several shows an error.
    if (count == 0) return -1;
    if (count == 1) return 0;
    const int selected = GetSelIndex(TraceListId);
    if (selected >= 0 && selected < count) return selected;
    host_.ShowError(CodeMakeSelection);
    return -1;
}

bool TTraceDlg::RunEditor(TTrace& trace) {
    TTrEditDlg editor(this, host_, trace);
    return editor.Execute() == IdOk;
}

void TTraceDlg::CmNew() {
    const TTraceSet& traces = host_.Traces();
    const int selected = GetSelIndex(TraceListId);
    TTrace trace = DefaultTrace();
    // The new trace starts as a copy of the selected one, or of the only one. With three traces
    // and no selection it starts from DefaultTrace.
    if (selected >= 0 && selected < traces.Count())
        trace = traces[selected];
    else if (traces.Count() == 1)
        trace = traces[0];
    if (!RunEditor(trace)) return;
    host_.MarkModified();
    host_.ClearMarks();
    // The host appends the trace to its set, so FillList has to come after this call.
    host_.AddTraceToView(trace);
    FillList();
}

void TTraceDlg::CmEditTrace() {
    const int index = ChooseTrace();
    if (index < 0) return;
    // A copy, so that cancelling the editor leaves the stored trace alone.
    TTrace trace = host_.Traces()[index];
    if (!RunEditor(trace)) return;
    host_.Traces().Replace(index, trace);
    // A changed trace is a change of the document, to be saved like any other.
    host_.MarkModified();
    host_.ClearMarks();
    host_.TracesChanged();
    FillList();
    // FillList clears the list, so the selection has to be set again; Replace kept the index.
    SetSelIndex(TraceListId, index);
}

void TTraceDlg::CmDelete() {
    const int index = ChooseTrace();
    if (index < 0) return;
    TTraceSet& traces = host_.Traces();
    traces.Remove(index);
    host_.TracesChanged();
    host_.MarkModified();
    FillList();
    // The index now names the trace that followed the deleted one. Deleting index 1 of three
    // selects the former third; deleting index 2 leaves two, so the selection goes to 0.
    if (traces.Count() > 0) SetSelIndex(TraceListId, index < traces.Count() ? index : 0);
}

void TTraceDlg::CmDeleteAll() {
    // Any answer other than IdYes leaves the set as it is.
    if (MessageBox(this, LoadString(StringDeleteAllItems), LoadString(StringCaution), TMsgButtons::YesNo) !=
        IdYes)
        return;
    host_.Traces().FreeTraces();
    host_.TracesChanged();
    host_.MarkModified();
    FillList();
}

} // namespace kv
