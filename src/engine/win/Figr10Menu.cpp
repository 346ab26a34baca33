/*
 * Decides which menu commands are enabled or checked, and connects the window to its animation
 * loop and variable sliders. Two static tables keyed by command id carry the menu logic:
 * SetupMenuCommands registers an enabler for each row, and the enabler finds its row again by id
 * and tests it against the window's current state. Animation runs in animator_, which gets the
 * live expression variables and settings and reaches the window through animHost_, whose begin and
 * end calls must pair. Sliders live in the dialog collection under a key built from the variable's
 * index, so finding and showing one use the same lookup.
 */
#include <algorithm>
#include <string>

#include "engine/dialogs/ToolDlg.h"
#include "engine/win/Figr10Win.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"

namespace kv {

// --- enablers ----------------------------------------------------------------------------------

std::span<const TFigr10Win::TMenuRule> TFigr10Win::MenuRules() {
    using N = TMenuNeed;
    // The array is static, so the span handed out stays valid after the return. The lookup in
    // CeMenuRule stops at the first match, so a second row for the same command would have no
    // effect; a command with two conditions needs a combined need such as Points3AndLines3.
    static constexpr TMenuRule Rules[] = {
        {52, N::Samples},           // data: zero
        {58, N::Steps},             // save as
        {70, N::Steps},             // PiCTeX file
        {94, N::RedoSteps},         // redo
        {95, N::Steps},             // duplicate
        {98, N::TwoSteps},          // undo: the first step stays
        {303, N::Steps},            // print
        {310, N::Steps},            // copy bitmap
        {311, N::Steps},            // copy
        {352, N::Transformation},   // repeat the last transformation
        {673, N::Points3},          // vector sum
        {717, N::Points3},          // incentre
        {723, N::Points3},          // orthocentre
        {761, N::Points3},          // circumcircle
        {767, N::Points3},          // circumcentre
        {720, N::RandomSteps},      // randomize
        {734, N::ClipboardText},    // paste a point
        {741, N::Points1},          // delete point
        {742, N::Lines1},           // delete line
        {746, N::Lines1},           // line list
        {1160, N::Lines1},          // delete all lines
        {748, N::Points1},          // history listing
        {811, N::Points1},          // point list
        {763, N::Points1},          // centre and radius
        {749, N::Samples},          // inspect data
        {754, N::Points2},          // dilate
        {768, N::Points2},          // Apollonius
        {764, N::Points2},          // view window
        {808, N::Points2},          // attach a regular polygon
        {927, N::Points2},          // labels on top
        {758, N::Circles1},         // delete circle
        {787, N::Circles1},         // circle list
        {778, N::Circles1},         // point on circle
        {803, N::Circles1},         // tangents from a point
        {760, N::Steps},            // measurements
        {1121, N::Steps},           // macro definition
        {887, N::Steps},            // header
        {1163, N::Steps},           // slow replay
        {762, N::Points3AndLines3}, // inscribed circle
        {769, N::Points3AndLines3}, // escribed circle
        {771, N::Points2},          // segments
        {772, N::Lines1},           // extensions
        {780, N::Lines2},           // line-line intersection
        {781, N::LinesAndCircles},  // mixed intersection
        {782, N::Circles2},         // circle-circle intersection
        {797, N::Circles2},         // common tangents
        {788, N::Lines3OrCircles},  // fill regions
        {794, N::Points2},          // point on a segment
        {795, N::Points3},          // point in a triangle
        {796, N::Points4},          // three relative coordinates
        {799, N::Measures},         // measurements back to their places
        {837, N::Lines3},           // polar triangle
        {1116, N::Measures},        // graph window
        {1134, N::Points3},         // tangent circles
        {1135, N::Circles3},        // Soddy circles
        {1164, N::Traces},          // retrace
    };
    return Rules;
}

// Depends only on the facts passed in, so the thresholds can be followed without a window. With
// steps = 1, Steps holds but TwoSteps does not, which leaves save as enabled and undo grey.
bool TFigr10Win::MenuNeedMet(TMenuNeed need, const TMenuFacts& f) {
    switch (need) {
    case TMenuNeed::Samples:
        return f.samples > 0;
    case TMenuNeed::Steps:
        return f.steps > 0;
    case TMenuNeed::TwoSteps:
        return f.steps >= 2;
    case TMenuNeed::RedoSteps:
        return f.redoSteps > 0;
    case TMenuNeed::Transformation:
        return f.transformation;
    case TMenuNeed::RandomSteps:
        return f.randomSteps;
    case TMenuNeed::ClipboardText:
        return f.clipboardText;
    case TMenuNeed::Points1:
        return f.points >= 1;
    case TMenuNeed::Points2:
        return f.points >= 2;
    case TMenuNeed::Points3:
        return f.points >= 3;
    case TMenuNeed::Points4:
        return f.points >= 4;
    case TMenuNeed::Lines1:
        return f.lines >= 1;
    case TMenuNeed::Lines2:
        return f.lines >= 2;
    case TMenuNeed::Lines3:
        return f.lines >= 3;
    case TMenuNeed::Circles1:
        return f.circles >= 1;
    case TMenuNeed::Circles2:
        return f.circles >= 2;
    case TMenuNeed::Circles3:
        return f.circles >= 3;
    case TMenuNeed::Points3AndLines3:
        return f.points >= 3 && f.lines >= 3;
    case TMenuNeed::LinesAndCircles:
        return f.lines >= 1 && f.circles >= 1;
    // One circle is enough by itself: 0 lines and 1 circle passes, while 2 lines and no circle
    // fails.
    case TMenuNeed::Lines3OrCircles:
        return f.lines >= 3 || f.circles >= 1;
    case TMenuNeed::Measures:
        return f.measures > 0;
    case TMenuNeed::Traces:
        return f.traces > 0;
    }
    // Reached only by a value that no case lists; the command is then greyed.
    return false;
}

TFigr10Win::TMenuFacts TFigr10Win::MenuFacts(bool withClipboard) const {
    const TFigureModel& figure = Figure();
    const THistory& history = History();
    TMenuFacts f;
    f.steps = history.Count();
    f.redoSteps = static_cast<int>(history.RedoSteps().size());
    // The last indices are -1 in an empty figure, so adding 1 gives 0. A last point index of 2
    // gives 3, which just meets Points3. Slots are counted up to the last one without asking
    // whether each point is defined.
    f.points = figure.LastPoint() + 1;
    f.lines = figure.LastSegment() + 1;
    f.circles = figure.LastCircle() + 1;
    f.measures = static_cast<int>(figure.measures.size());
    f.traces = EngineModel().traces.Count();
    f.samples = static_cast<int>(dataSamples_.size());
    f.transformation = history.transformationFlag;
    f.randomSteps = figure.randomFigureFlag;
    // The short circuit keeps the clipboard from being read unless the caller asks for it;
    // otherwise the fact is simply false.
    f.clipboardText = withClipboard && Clipboard::Text().has_value();
    return f;
}

// A rule can only take a command away, never grant one: an id without a row is left as it was, and
// one already disabled stays so.
void TFigr10Win::CeMenuRule(TCommandEnabler& ce) {
    const auto rules = MenuRules();
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [&](const TMenuRule& r) { return r.command == ce.Id(); });
    if (rule == rules.end()) return;
    // A command without a handler stays greyed.
    if (!ce.Enabled()) return;
    // Only the paste rule asks for the clipboard, so enabling the other commands does not touch
    // it.
    ce.Enable(MenuNeedMet(rule->need, MenuFacts(rule->need == TMenuNeed::ClipboardText)));
}

// --- check marks -------------------------------------------------------------------------------

std::span<const TFigr10Win::TMenuCheck> TFigr10Win::MenuChecks() {
    using W = const TFigr10Win&;
    // The lambdas capture nothing and receive the window as an argument, so one static table
    // serves every window. The fill mode constants act both as command id and as the stored mode,
    // so each row compares the state with its own id.
    static constexpr TMenuCheck Checks[] = {
        {618, [](W w) { return !w.state_.positiveAngles; }},
        {619, [](W w) { return w.state_.counterClockwise; }},
        {827, [](W w) { return w.state_.copyAttributes; }},
        {828, [](W w) { return w.state_.fillCopy; }},
        {718, [](W w) { return w.state_.dataCollection; }},
        {FillModeOpaque, [](W w) { return w.state_.fillMode == FillModeOpaque; }},
        {FillModeNotXor, [](W w) { return w.state_.fillMode == FillModeNotXor; }},
        {FillModeXor, [](W w) { return w.state_.fillMode == FillModeXor; }},
        {750, [](W w) { return w.state_.allowMouseDelete; }},
        {1149, [](W w) { return w.Toolbar() && w.Toolbar()->IsVisible(); }},
        {1133, [](W w) { return w.EngineModel().tracedPoints[0] >= 0; }},
        {1170,
         [](W w) {
             // A single linked variable does not count: flags 1, 0, 0 give 1 and no mark, while 1,
             // 0, 1 give 2 and a mark.
             return std::count_if(w.animSettings_.linked.begin(), w.animSettings_.linked.end(),
                                  [](uint8_t on) { return on != 0; }) > 1;
         }},
    };
    return Checks;
}

void TFigr10Win::CeMenuCheck(TCommandEnabler& ce) {
    for (const TMenuCheck& check : MenuChecks())
        if (check.command == ce.Id()) ce.SetCheck(check.checked(*this));
}

// Sets all the marks at once, where CeMenuCheck answers for one command. It runs at the end of
// every window paint, so the predicates in the table have to stay cheap.
void TFigr10Win::UpdateMenu(int redraw) {
    for (const TMenuCheck& check : MenuChecks())
        CheckMenu(check.command, check.checked(*this));
    if (TToolDlg* toolbar = Toolbar(); toolbar && toolbar->IsVisible()) toolbar->ShowMode();
    TFigr09Win::UpdateMenu(redraw);
}

// The name is also the key under which Toolbar looks the dialog up, so a change of geometry makes
// it look for the other toolbar. Callers must expect null.
const char* TFigr10Win::ToolbarResource() const {
    return Figure().Geometry() == TFigureGeometry::Space ? "TOOLS3" : "TOOLS2";
}

TToolDlg* TFigr10Win::Toolbar() const {
    return Dialogs().Find<TToolDlg>(ToolbarResource());
}

// Registration walks the same tables that the enablers search, so a new row needs no other entry
// here.
void TFigr10Win::SetupMenuCommands(TCommandTable& table) {
    for (const TMenuRule& rule : MenuRules())
        table.Enabler(rule.command, &TFigr10Win::CeMenuRule);
    for (const TMenuCheck& check : MenuChecks())
        table.Enabler(check.command, &TFigr10Win::CeMenuCheck);
}

// --- animation ---------------------------------------------------------------------------------

TAnimEnd TFigr10Win::Animate(int variable, bool bounce) {
    // One loop at a time: the loop's own keys and the sliders' buttons cannot start another.
    if (variable < 0 || variable >= AnimVariableCount || animSettings_.animating || AnimationRunning()) {
        animSettings_.realTime = false;
        return TAnimEnd::Stopped;
    }
    // Spans the live variables rather than copies, so the loop's writes reach the expressions
    // directly. This relies on the variables lying next to each other from index 0.
    std::span<TAnimVar, AnimVariableCount> vars(&Expr().AnimVar(0), AnimVariableCount);
    return animator_.Animate(animHost_, vars, animSettings_, variable, bounce);
}

void TFigr10Win::TWindowAnimHost::BeginAnimation(int titleString) {
    created_ = window_.IsCreated();
    // Taken before the status title is set, because EndAnimation puts this caption back.
    title_ = window_.Caption();
    window_.SetFocus();
    window_.SetAnimationRunning(true);
    window_.Figure().busy = true;
    // Turns a string id into an offset from the first status title: StatusTitleStrings + 2 becomes
    // 2.
    window_.SetStatusTitle(titleString - StatusTitleStrings, 0, 0);
}

// Clears both flags set by BeginAnimation; without this call the figure would stay busy and
// Animate would go on refusing to start.
void TFigr10Win::TWindowAnimHost::EndAnimation() {
    window_.SetAnimationRunning(false);
    window_.Figure().busy = false;
    window_.InvalidateBuffer(0);
    window_.Invalidate();
    window_.SetCaption(title_);
    window_.UpdateMenu(0);
}

bool TFigr10Win::TakeParameterChange() {
    // Reads and clears in one step, so a change is reported once and the next call gives false
    // until the flag is set again.
    return std::exchange(animSettings_.parameterChanged, false);
}

// --- sliders -----------------------------------------------------------------------------------

std::string TFigr10Win::SliderKey(int variable) {
    // The time slider has a resource of its own, which is key enough. The others share one
    // resource, so the index is appended, "#3" for variable 3, to let several be open together.
    if (variable == AnimTimeVariable) return SlideTimeResource;
    return std::string(SlideResource) + "#" + std::to_string(variable);
}

TSlideDlg* TFigr10Win::VariableSlider(int variable) {
    if (variable < 0 || variable >= AnimVariableCount) return nullptr;
    return Dialogs().Find<TSlideDlg>(SliderKey(variable));
}

void TFigr10Win::ShowVariableSlider(int variable) {
    if (variable < 0 || variable >= AnimVariableCount) return;
    const std::string key = SliderKey(variable);
    TSlideDlg* slider = Dialogs().Find<TSlideDlg>(key);
    if (!slider) {
        // The collection owns the slider from here on, before its window exists. If Create fails
        // the entry must be removed, or the next call would find a slider without a window and try
        // to show it; the pointer is not usable after that.
        slider = static_cast<TSlideDlg*>(Dialogs().Put(
            key, std::make_unique<TSlideDlg>(this, slideHost_,
                                             variable == AnimTimeVariable ? SlideTimeResource : SlideResource,
                                             variable)));
        if (!slider->Create()) {
            Dialogs().Remove(key);
            ShowCode(CodeLowMemory);
            return;
        }
    } else {
        // The variable may have changed since this slider was last shown, so its display is
        // refreshed first.
        slider->ShowValue();
    }
    slider->ClearHidden();
    slider->Show();
}

// False means the label names no defined point, so the caller may treat the text as something
// else. True means the request was dealt with, even when there was no room and only a message
// appeared.
bool TFigr10Win::CopyPointAt(std::string_view label) {
    const int16_t point = FindLabel(label);
    if (point < 0 || !IsPointDefined(point)) return false;
    TFigureModel& figure = Figure();
    const TVec2 at = figure.points[point];
    // The new point takes the next slot at that place, as a click there would; with
    // no slot or label left there is nothing to build ("fora das legendas").
    const int next = figure.LastPoint() + 1;
    if (next >= MaxPoints || FreeLabelCode() < 0) {
        ShowCode(116);
        return true;
    }
    // The slot lies just past the last point: with a last index of 4, the copy goes to 5. The last
    // index is not raised here.
    figure.points[next] = at;
    // The step stores the new label and the coordinates rather than a link to the source point. It
    // has to be in the history before the transaction runs it.
    History().BeginStep(CopyPointStepType, {FreeLabelCode()}, {at.x, at.y, 1});
    TStepTransaction txn = BeginSteps();
    txn.Run(true);
    txn.Commit(TCommitPolicy::Redraw);
    return true;
}

TAnimVar& TFigr10Win::TWindowSlideHost::AnimVar(int variable) {
    // An index out of range lands on the nearest end, -1 on variable 0, so the reference returned
    // is always to an existing variable.
    return window_.Expr().AnimVar(std::clamp(variable, 0, AnimVariableCount - 1));
}

int TFigr10Win::TWindowSlideHost::Decimals() {
    return window_.NumberFormat().decimals;
}

// Only the x component of the result reaches the slider. The value is overwritten whatever code
// comes back, so the caller must look at the code before using it.
int16_t TFigr10Win::TWindowSlideHost::Evaluate(std::string& text, Real& value) {
    TVec3 v;
    const int16_t code = window_.Evaluate(text, v);
    value = v.x;
    return code;
}

void TFigr10Win::TWindowSlideHost::RepaintFigure() {
    // Marks the cached layers stale first; a bare Invalidate could paint the old picture again.
    window_.InvalidateBuffer(0);
    window_.Invalidate();
}

} // namespace kv
