// The mouse modes, options, label commands, header, symbol codes, undo and redo,
// function library and PiCTeX export of the construction windows.

#include "engine/commands/OptionCommands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/ExprEngine.h"
#include "engine/commands/OptionIds.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/Dialogs.h"
#include "kernel/Records.h"
#include "platform/Resources.h"
#include "view/MouseModes.h"

namespace kv {

namespace {
// Layer numbers for RedrawLayer. Point size, marks, label offsets, units and symbol codes redraw
// the top layer; the label dialog and the axis font redraw the figure layer.
constexpr int OptionTopLayer = 2;
constexpr int OptionFigureLayer = 1;
constexpr int AxisLabelFontSlot = 5;
// One-line inputs: characters typed, as the prompt's buffer counts them.
constexpr int PointSizeChars = 3;
constexpr int DescriptionChars = 59;
constexpr int AsciiCodeChars = 4;
// Four typed characters admit values such as 9999, so the field length alone doesn't keep a code
// in range and CmAsciiCodes tests these bounds.
constexpr int16_t AsciiCodeMin = 1, AsciiCodeMax = 255;
// The radical and the square stand in the dialog in the other order than in the engine.
constexpr TExprEngine::DisplayChar AsciiOrder[AsciiCodeCount] = {
    TExprEngine::DegreeChar, TExprEngine::PiChar, TExprEngine::SqrtChar, TExprEngine::SquareChar,
    TExprEngine::PhiChar};
} // namespace

// Binds command ids to the methods below. Several toggles get a handler but no enabler here,
// because their check marks come from the table in TMenuState under the same ids. A new toggle
// needs its mark in one of the two places.
void TOptionCommands::Register(TCommandTable& table, TModuleOf<TOptionCommands> of) {
    TModuleCommands<TOptionCommands> m(table, of);
    // One handler serves the whole range and receives the command id, which is itself the mode.
    m.OnRange(FirstMouseMode, LastMouseMode, &TOptionCommands::CmMouseMode);
    m.On(CmToolbarId, &TOptionCommands::CmToolbar);
    m.On(CmAllowMouseDeleteId, &TOptionCommands::CmAllowMouseDelete);
    m.On(CmNegativeAnglesId, &TOptionCommands::CmNegativeAngles);
    m.On(CmCounterClockwiseId, &TOptionCommands::CmCounterClockwise);
    m.On(CmCopyAttributesId, &TOptionCommands::CmCopyAttributes);
    m.On(CmFillCopyId, &TOptionCommands::CmFillCopy);
    m.On(CmSaveLabelsId, &TOptionCommands::CmSaveLabels);
    m.On(CmShowUnitsId, &TOptionCommands::CmShowUnits);
    m.On(CmMonitorTracesId, &TOptionCommands::CmMonitorTraces);
    m.On(CmCollectDataId, &TOptionCommands::CmCollectData);
    m.EnablerRange(FirstMouseMode, LastMouseMode, &TOptionCommands::CeMouseMode);
    // These three options have no row in the check table of TMenuState, so they bring their own
    // enablers.
    m.Enabler(CmSaveLabelsId, &TOptionCommands::CeSaveLabels);
    m.Enabler(CmShowUnitsId, &TOptionCommands::CeShowUnits);
    m.Enabler(CmMonitorTracesId, &TOptionCommands::CeMonitorTraces);

    m.On(CmLabelStyleId, &TOptionCommands::CmLabelStyle);
    m.On(CmPointSizeId, &TOptionCommands::CmPointSize);
    m.On(CmLabelFontId, &TOptionCommands::CmLabelFont);
    m.On(CmAxisLabelFontId, &TOptionCommands::CmAxisLabelFont);
    m.On(CmPointMarksId, &TOptionCommands::CmPointMarks);
    m.On(CmLabelsOnOffId, &TOptionCommands::CmLabelsOnOff);
    m.On(CmLabelsOnTopId, &TOptionCommands::CmLabelsOnTop);
    m.On(CmLabelsBesideId, &TOptionCommands::CmLabelsBeside);
    m.On(CmSwapLabelsId, &TOptionCommands::CmSwapLabels);

    m.On(CmHeaderId, &TOptionCommands::CmHeader);
    m.On(CmAsciiCodesId, &TOptionCommands::CmAsciiCodes);
    m.On(CmUndoId, &TOptionCommands::CmUndo);
    m.On(CmRedoId, &TOptionCommands::CmRedo);
    m.On(CmFunctionsId, &TOptionCommands::CmFunctions);
    m.On(CmPictexExportId, &TOptionCommands::CmPictex);
}

// --- mouse modes and the toolbar ------------------------------------------------------------

void TOptionCommands::CmMouseMode(int id) {
    // The mode is stored before the menu and toolbar are refreshed, so that both can show the new
    // one.
    host_.SetMouseMode(static_cast<int16_t>(id));
    host_.UpdateMenu(0);
    host_.ShowToolbarMode();
}

void TOptionCommands::CmToolbar() {
    host_.ShowToolbar();
}

void TOptionCommands::CeMouseMode(TCommandEnabler& ce) {
    // The mode equals at most one id of the range, so the marks behave like a radio group.
    ce.SetCheck(host_.MouseMode() == ce.Id());
}

// --- toggles ------------------------------------------------------------------------------------

void TOptionCommands::CmAllowMouseDelete() {
    TCommandState& s = host_.CommandState();
    s.allowMouseDelete = !s.allowMouseDelete;
    host_.UpdateMenu(0);
}

void TOptionCommands::CmNegativeAngles() {
    TCommandState& s = host_.CommandState();
    // Together with CmCounterClockwise this keeps one rule: positiveAngles and counterClockwise
    // are not both left false. From positive and clockwise, this command gives negative and
    // counter-clockwise. Switching back to positive leaves the direction as it is.
    s.positiveAngles = !s.positiveAngles;
    // Negative angles are measured counter-clockwise.
    if (!s.positiveAngles) s.counterClockwise = true;
    host_.UpdateMenu(0);
}

void TOptionCommands::CmCounterClockwise() {
    TCommandState& s = host_.CommandState();
    s.counterClockwise = !s.counterClockwise;
    // The other half of the rule: going clockwise while angles are negative also turns positive
    // angles back on.
    if (!s.counterClockwise) s.positiveAngles = true;
    host_.UpdateMenu(0);
}

void TOptionCommands::CmCopyAttributes() {
    TCommandState& s = host_.CommandState();
    s.copyAttributes = !s.copyAttributes;
    host_.UpdateMenu(0);
}

void TOptionCommands::CmFillCopy() {
    TCommandState& s = host_.CommandState();
    s.fillCopy = !s.fillCopy;
    host_.UpdateMenu(0);
}

void TOptionCommands::CmSaveLabels() {
    // This flag lives in the history rather than in the command state.
    host_.History().saveLabels = !host_.History().saveLabels;
    host_.UpdateMenu(0);
}

void TOptionCommands::CeSaveLabels(TCommandEnabler& ce) {
    ce.SetCheck(host_.History().saveLabels);
}

void TOptionCommands::CmShowUnits() {
    TExprEngine& e = host_.Evaluator();
    e.SetShowUnits(!e.ShowUnits());
    host_.UpdateMenu(0);
    // Without measurements there is nothing to redraw for the units. The menu is refreshed before
    // this return because the option has changed either way.
    if (host_.Figure().measures.empty()) return;
    host_.RedrawLayer(OptionTopLayer);
}

void TOptionCommands::CeShowUnits(TCommandEnabler& ce) {
    ce.SetCheck(host_.Evaluator().ShowUnits());
}

void TOptionCommands::CmMonitorTraces() {
    TCommandState& s = host_.CommandState();
    s.monitorTraces = !s.monitorTraces;
    // Passes on the value after the flip, so the graph window gets the new state.
    host_.FollowMonitorTraces(s.monitorTraces);
    host_.UpdateMenu(0);
}

void TOptionCommands::CeMonitorTraces(TCommandEnabler& ce) {
    ce.SetCheck(host_.CommandState().monitorTraces);
}

void TOptionCommands::CmCollectData() {
    TCommandState& s = host_.CommandState();
    s.dataCollection = !s.dataCollection;
    host_.UpdateMenu(0);
    // Only switching collection off goes on to redraw the top layer.
    if (s.dataCollection) return;
    host_.RedrawLayer(OptionTopLayer);
}

// --- labels ---------------------------------------------------------------------------------------

void TOptionCommands::TModuleLabelHost::RedrawFigure() {
    m_.host_.RedrawLayer(OptionFigureLayer);
}

void TOptionCommands::CmLabelStyle() {
    // The dialog reaches the figure, the modified mark and the redraw through labelHost_, so
    // nothing is left to do after it closes.
    TLabDlg(host_.DialogParent(), labelHost_).Execute();
}

void TOptionCommands::CmPointSize() {
    std::string text = std::to_string(host_.PointSize());
    if (!PromptLine(host_, StringPointSizeCaption, StringPoints, text, PointSizeChars + 2, true)) return;
    const std::optional<int32_t> size = ParseIntegerField(text);
    // The empty result is tested first, since reading its value would be undefined. The upper
    // bound protects the cast below: 32767 fits in int16_t, 32768 does not. A refused entry leaves
    // the old size in place.
    if (!size || *size <= 0 || *size > INT16_MAX) {
        host_.ShowCode(CodePositiveValue);
        return;
    }
    host_.SetPointSize(static_cast<int16_t>(*size));
    host_.MarkModified();
    host_.RedrawLayer(OptionTopLayer);
}

void TOptionCommands::CmLabelFont() {
    // Leaving without choosing a font neither marks the document as modified nor repaints.
    if (!host_.ChooseFont(PointLabelFontSlot)) return;
    host_.MarkModified();
    host_.Repaint();
}

void TOptionCommands::CmAxisLabelFont() {
    // The dialog stands first in the condition, so it opens even when the axes are hidden.
    if (!host_.ChooseFont(AxisLabelFontSlot) || !host_.AxesShown()) return;
    host_.MarkModified();
    host_.RedrawLayer(OptionFigureLayer);
}

void TOptionCommands::CmPointMarks() {
    TFigureModel& f = host_.Figure();
    // With no points the index below would be negative.
    if (f.LastPoint() < 0) return;
    // The last point's mark decides for all points, so mixed marks become equal after one call. If
    // the last mark is 2, every point gets 3; if it is 4, the sum 5 exceeds LastPointMark and all
    // return to 0.
    int mark = f.attrs[f.LastPoint()].mark + 1;
    // A mark read from a document may lie anywhere; the cycle starts again from 0.
    if (mark < 0 || mark > LastPointMark) mark = 0;
    // LastPoint is an index, so the loop includes it.
    for (int i = 0; i <= f.LastPoint(); ++i)
        f.attrs[i].mark = static_cast<int16_t>(mark);
    host_.MarkModified();
    host_.RedrawLayer(OptionTopLayer);
}

void TOptionCommands::CmLabelsOnOff() {
    host_.ShowAllLabels(0);
}

void TOptionCommands::SetAllLabelOffsets(int16_t offset) {
    // The default changes along with the existing labels, so that labels made later get the same
    // offset.
    defaultLabelOffset_ = offset;
    for (TPointAttr& a : host_.Figure().attrs) {
        a.offsetX = offset;
        a.offsetY = offset;
    }
    host_.MarkModified();
    host_.RedrawLayer(OptionTopLayer);
}

void TOptionCommands::CmLabelsOnTop() {
    SetAllLabelOffsets(0);
}

void TOptionCommands::CmLabelsBeside() {
    // The same distance as the initial value of defaultLabelOffset_, so this command also restores
    // the starting default.
    SetAllLabelOffsets(LabelOffsetBeside);
}

void TOptionCommands::CmSwapLabels() {
    TFigureModel& f = host_.Figure();
    std::string first, last;
    f.LabelOf(0, first);
    f.LabelOf(f.LastPoint(), last);
    // The labels of the first and last points are handed over as the dialog's initial texts; no
    // labels are exchanged in this method itself.
    host_.ShowDoUndoDialog({"SWAPBOX", SwapCommandType, StepTypeSwap, {first, last}});
}

// --- header, display characters, undo, functions, export -----------------------------------------

void TOptionCommands::CmHeader() {
    std::string text = host_.FigureDescription();
    // A prompt that is not confirmed returns before anything is stored, so the description and the
    // modified mark stay as they were.
    if (!PromptLine(host_, StringHeaderCaption, StringDescriptionPrompt, text, DescriptionChars + 2)) return;
    host_.SetFigureDescription(std::move(text));
    host_.MarkModified();
}

void TOptionCommands::CmAsciiCodes() {
    TExprEngine& e = host_.Evaluator();
    std::array<std::string, AsciiCodeCount> texts;
    // AsciiOrder translates between dialog position and engine symbol: position 2 is the radical
    // and position 3 the square. Reading here and writing below must use the same mapping, or the
    // codes would change places.
    for (int i = 0; i < AsciiCodeCount; ++i)
        texts[i] = std::to_string(e.DisplayCharCode(AsciiOrder[i]));
    TGenDlg dialog(host_.DialogParent(), "ASCII", AsciiCodeChars + 1, &texts[0], &texts[1], &texts[2],
                   &texts[3], &texts[4]);
    if (dialog.Execute() != IdOk) return;
    // The codes are collected here first and reach the engine only after all five have passed. If
    // the fourth field is bad, the first three are not applied either.
    std::array<int16_t, AsciiCodeCount> codes{};
    for (int i = 0; i < AsciiCodeCount; ++i) {
        const std::optional<int32_t> code = ParseIntegerField(texts[i]);
        // Text that gives no integer is refused like a number out of range: 0 and 256 fail, 1 and
        // 255 pass. The first bad field ends the command with a single message.
        if (!code || *code < AsciiCodeMin || *code > AsciiCodeMax) {
            host_.ShowCode(CodeOutOfRange);
            return;
        }
        codes[i] = static_cast<int16_t>(*code);
    }
    // No check can fail from here on, so the five symbols change together.
    for (int i = 0; i < AsciiCodeCount; ++i)
        e.SetDisplayCharCode(AsciiOrder[i], codes[i]);
    host_.RedrawLayer(OptionTopLayer);
}

void TOptionCommands::CmUndo() {
    // Undo and redo share one host call, and the argument alone picks the direction.
    host_.UndoRedo(0);
}

void TOptionCommands::CmRedo() {
    host_.UndoRedo(-1);
}

void TOptionCommands::CmFunctions() {
    host_.ShowFunctionDialog();
}

void TOptionCommands::CmPictex() {
    host_.ExportPictex();
}

} // namespace kv
