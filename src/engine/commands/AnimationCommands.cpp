/*
 * Runs the animation loop of one variable, the modeless sliders, and the dialogs for scroll steps,
 * linked variables and traced points. The module works through its host window: variables come
 * from the host's expression engine, sliders live in its dialog table, and new points go through
 * its step transactions. Settings() is asked at each use because the open document may supply the
 * settings. The Cm handlers only move text in and out of dialogs and pass it to the Set methods,
 * which do the checking and storing.
 */
#include "engine/commands/AnimationCommands.h"

#include <algorithm>
#include <span>
#include <utility>

#include "engine/ExprEngine.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/DialogTable.h"
#include "framework/Dialogs.h"
#include "framework/OLMWin.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Strings.
constexpr int LinkCaptionString = 797;   // "variações vinculadas"
constexpr int LinkPromptString = 798;    // "listar os parâmetros"
constexpr int TracedCaptionString = 283; // "traço temporário de vértices"

constexpr int LinkInputSize = 256;
constexpr int TracedInputSize = 120;
constexpr int ScrollInputSize = 20;
// A typed list names at most one point per character.
constexpr int TracedParseCapacity = TracedInputSize;
// One entry of the macro list stays free for its end mark.
constexpr int TracedPointsMax = MacroListEntries - 1;

// The largest int32_t, so an accepted step count can be cast without overflow.
constexpr Real MaxScrollSteps = 2147483647.0L;

// A real typed into the scroll-step dialog.
bool ReadScrollReal(std::string_view text, Real* value) {
    return EvalPlainNumber(text, value) == 0;
}

} // namespace

TAnimationCommands::TAnimationCommands(TAnimationHost& host) : host_(host) {}

void TAnimationCommands::Register(TCommandTable& table, TModuleOf<TAnimationCommands> of) {
    TModuleCommands<TAnimationCommands> m(table, of);
    // The slider ids are consecutive and share one handler, which recovers the variable from the
    // id.
    for (int id = CmFirstSliderId; id <= CmLastSliderId; ++id)
        m.OnCall(id, [](TAnimationCommands& a, int command) { a.CmVariableSlider(command); });
    m.On(CmScrollStepsId, &TAnimationCommands::CmScrollSteps);
    m.On(CmLinkVariablesId, &TAnimationCommands::CmLinkVariables);
    m.On(CmTracedPointsId, &TAnimationCommands::CmTracedPoints);
}

// --- animation ---------------------------------------------------------------------------------

TAnimEnd TAnimationCommands::Animate(int variable, bool bounce) {
    // One loop at a time: the loop's own keys and the sliders' buttons cannot start another.
    if (variable < 0 || variable >= AnimVariableCount || Settings().animating || host_.AnimationRunning()) {
        Settings().realTime = false;
        return TAnimEnd::Stopped;
    }
    // The span starts at variable 0 and covers AnimVariableCount records, so the engine must keep
    // them contiguous and in index order.
    std::span<TAnimVar, AnimVariableCount> vars(&host_.Expr().AnimVar(0), AnimVariableCount);
    return animator_.Animate(loopHost_, vars, Settings(), variable, bounce);
}

bool TAnimationCommands::TakeParameterChange() {
    // Reads and clears the flag together, so a second call returns false until something sets it
    // again.
    return std::exchange(Settings().parameterChanged, false);
}

// --- sliders -----------------------------------------------------------------------------------

std::string TAnimationCommands::SliderKey(int variable) {
    if (variable == AnimTimeVariable) return SlideTimeResource;
    // The resource name alone would give the six variables the same key; variable 3 gets the
    // resource name followed by "#3".
    return std::string(SlideResource) + "#" + std::to_string(variable);
}

TSlideDlg* TAnimationCommands::Slider(int variable) const {
    if (variable < 0 || variable >= AnimVariableCount) return nullptr;
    return host_.Dialogs().Find<TSlideDlg>(SliderKey(variable));
}

void TAnimationCommands::ShowSlider(int variable) {
    if (variable < 0 || variable >= AnimVariableCount) return;
    const std::string key = SliderKey(variable);
    TDialogTable& dialogs = host_.Dialogs();
    TSlideDlg* slider = dialogs.Find<TSlideDlg>(key);
    if (!slider) {
        slider = static_cast<TSlideDlg*>(dialogs.Put(
            key, std::make_unique<TSlideDlg>(host_.DialogParent(), slideHost_,
                                             variable == AnimTimeVariable ? SlideTimeResource : SlideResource,
                                             variable)));
        // The table owns the slider before its window exists. If creation fails the entry must go,
        // or the next call would find a slider without a window and try to show it.
        if (!slider->Create()) {
            dialogs.Remove(key);
            host_.ShowCode(CodeLowMemory);
            return;
        }
    } else {
        slider->ShowValue();
    }
    slider->ClearHidden();
    slider->Show();
}

// The result tells whether a defined point has the label, not whether a copy was made: running out
// of slots or labels shows its own message and still returns true.
bool TAnimationCommands::CopyPointAt(std::string_view label) {
    TFigureModel& figure = host_.Figure();
    const int16_t point = figure.FindLabel(label);
    if (point < 0 || !figure.IsPointDefined(point)) return false;
    // The new point takes the next slot at that place, as a click there would; with
    // no slot or label left there is nothing to build ("fora das legendas").
    const int next = figure.LastPoint() + 1;
    // Checked before any write, since next indexes the point arrays below.
    if (next >= MaxPoints || figure.FreeLabelCode() < 0) {
        host_.ShowCode(CodeOutOfLabels);
        return true;
    }
    if (figure.IsThreeDimensional() && !figure.points3.empty()) {
        // A free point in space takes the position its slot holds (and keeps it for
        // every replay): the step itself carries nothing.
        figure.points3[next] = figure.points3[point];
        figure.attrs[next].labelShown = 1;
        host_.History().BeginStep(StepTypeFreePoint);
    } else {
        // In the plane the step carries the label code and the position; the position is copied to
        // a local before the new slot is written.
        const TVec2 at = figure.points[point];
        figure.points[next] = at;
        host_.History().BeginStep(StepTypeFreePoint, {figure.FreeLabelCode()}, {at.x, at.y, 1});
    }
    TStepTransaction txn = host_.BeginSteps();
    txn.Run(true);
    txn.Commit(TCommitPolicy::Redraw);
    return true;
}

TAnimVar& TAnimationCommands::TSliderHost::AnimVar(int variable) {
    // Clamped because a reference must be returned: -1 gives variable 0.
    return m_.host_.Expr().AnimVar(std::clamp(variable, 0, AnimVariableCount - 1));
}

int16_t TAnimationCommands::TSliderHost::Evaluate(std::string& text, Real& value) {
    TVec3 v;
    const int16_t code = m_.host_.Expr().Evaluate(text, v);
    // Set whatever the code is, so the caller must look at the code before using the value.
    value = v.x;
    return code;
}

// --- scroll steps, linked variables, the temporary trace ----------------------------------------

void TAnimationCommands::CmVariableSlider(int command) {
    // Goes through the window's own way of showing a slider instead of calling ShowSlider
    // directly.
    host_.ShowVariableSlider(command - CmFirstSliderId);
    host_.MarkModified();
}

int16_t TAnimationCommands::SetScrollSteps(std::string_view shortSteps, std::string_view mediumSteps) {
    Real n = 0, m = 0;
    if (!ReadScrollReal(shortSteps, &n) || !ReadScrollReal(mediumSteps, &m)) return CodeOutOfRange;
    // Written as a negated conjunction so that a NaN, which fails every comparison, is refused
    // too.
    if (!(n >= 2 && n <= MaxScrollSteps && m >= 1 && m <= n)) return CodeOutOfRange;
    // Fractions are cut off: 2.9 steps become 2. Since m <= n before the cut, medium <= steps
    // after it, and the page size below is at least 1.
    const int32_t steps = static_cast<int32_t>(n);
    const int32_t medium = std::max<int32_t>(static_cast<int32_t>(m), 1);
    Settings().framesPerRange = steps;
    // Stores the step count of one page, not the typed number: 100 and 30 give a page of 3.
    Settings().pageSize = steps / medium;
    host_.MarkModified();
    // Sliders not made yet are skipped, and the time slider is left out.
    for (int i = 0; i < AnimTimeVariable; ++i)
        if (TSlideDlg* slider = Slider(i)) slider->SetupScroll();
    return 0;
}

void TAnimationCommands::CmScrollSteps() {
    std::string shortSteps = std::to_string(Settings().framesPerRange);
    // The medium step is derived back from the page size, so it can differ from what was typed:
    // 100 and 30 store a page of 3, and the dialog then shows 33. The zero test guards the
    // division.
    std::string mediumSteps =
        std::to_string(Settings().pageSize > 0 ? Settings().framesPerRange / Settings().pageSize : 0);
    TGenDlg dialog(host_.DialogParent(), "CALIB", ScrollInputSize, &shortSteps, &mediumSteps);
    if (dialog.Execute() != IdOk) return;
    if (const int16_t code = SetScrollSteps(shortSteps, mediumSteps)) host_.ShowCode(code);
}

std::string TAnimationCommands::LinkedVariableNames() const {
    std::string names;
    for (int i = 0; i < AnimTimeVariable; ++i)
        if (Settings().linked[static_cast<size_t>(i)]) names += TExprEngine::AnimVarName(i);
    return names;
}

void TAnimationCommands::SetLinkedVariables(std::string_view names) {
    // Every variable is rewritten, so a name left out becomes unlinked. Only the first character
    // of each name is searched for; separators, order and repeats in the text don't matter.
    for (int i = 0; i < AnimTimeVariable; ++i)
        Settings().linked[static_cast<size_t>(i)] =
            names.find(TExprEngine::AnimVarName(i)[0]) != std::string_view::npos ? 1 : 0;
}

void TAnimationCommands::CmLinkVariables() {
    std::string text = LinkedVariableNames();
    TInpDlg dialog(host_.DialogParent(), LoadString(LinkCaptionString), LoadString(LinkPromptString), &text,
                   LinkInputSize);
    if (dialog.Execute() != IdOk) return;
    SetLinkedVariables(text);
    host_.UpdateMenu(0);
}

void TAnimationCommands::SetTracedPoints(std::string_view labels) {
    TFigureModel& figure = host_.Figure();
    int16_t parsed[TracedParseCapacity + 1];
    const int last = figure.ParseLabelList(labels, parsed, TracedParseCapacity);
    const int lastPoint = figure.LastPoint();
    int16_t kept[TracedPointsMax];
    int count = 0;
    // last is an inclusive index, so a negative one leaves the list empty. List marks and indices
    // outside the figure are dropped without a message, and points beyond the capacity are
    // ignored.
    for (int i = 0; i <= last && count < TracedPointsMax; ++i)
        if (parsed[i] != LabelListMark && parsed[i] >= 0 && parsed[i] <= lastPoint) kept[count++] = parsed[i];
    SetMacroPointList(host_.TracedPoints(), std::span<const int16_t>(kept, static_cast<size_t>(count)));
}

void TAnimationCommands::CmTracedPoints() {
    std::string text;
    host_.Figure().LabelsText(host_.TracedPoints().data(), text);
    TInpDlg dialog(host_.DialogParent(), LoadString(TracedCaptionString), LoadString(StringMakeList), &text,
                   TracedInputSize);
    if (dialog.Execute() != IdOk) return;
    // The marks drawn so far belong to the old list, so they are cleared before it is replaced;
    // cancelling the dialog leaves both alone.
    host_.ClearTraceMarks();
    host_.MarkModified();
    SetTracedPoints(text);
    host_.UpdateMenu(0);
}

} // namespace kv
