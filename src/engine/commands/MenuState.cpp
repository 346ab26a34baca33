/*
 * Decides which menu commands are greyed and which carry a check mark, working from two constant
 * tables. Register hangs one enabler on the window class's command table for each row. When a
 * rule's enabler runs, the row's need is compared with counts and flags gathered from the host at
 * that moment; a check row calls its small function on the host instead. The check table has a
 * second use: it can be pushed straight into the menu without any enabler running. Nothing is
 * cached between calls, so the answers follow the host's current data.
 */
#include "engine/commands/MenuState.h"

#include <algorithm>

#include "engine/model/Animation.h"
#include "engine/model/CommandState.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"

namespace kv {

// --- enablers ----------------------------------------------------------------------------------

std::span<const TMenuRule> TMenuState::Rules() {
    using N = TMenuNeed;
    // Enable takes the first row with a matching id, so a command needs exactly one row here; a
    // second row for the same id would be ignored. The order of the rows has no other effect.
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
    // The array is static, so the span stays valid after the return.
    return Rules;
}

// Depends on nothing but its arguments, so a need can be evaluated for any set of facts without a
// window.
bool TMenuState::NeedMet(TMenuNeed need, const TMenuFacts& f) {
    switch (need) {
    case TMenuNeed::Samples:
        return f.samples > 0;
    case TMenuNeed::Steps:
        return f.steps > 0;
    case TMenuNeed::TwoSteps:
        // A history of one step fails here and a history of two passes, so undo can't take away
        // the first step.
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
        // Both counts must reach three: five points with two lines are not enough.
        return f.points >= 3 && f.lines >= 3;
    case TMenuNeed::LinesAndCircles:
        return f.lines >= 1 && f.circles >= 1;
    case TMenuNeed::Lines3OrCircles:
        // One circle is enough without any line, while two lines without a circle are not.
        return f.lines >= 3 || f.circles >= 1;
    case TMenuNeed::Measures:
        return f.measures > 0;
    case TMenuNeed::Traces:
        return f.traces > 0;
    }
    // Reached only by a value outside the enumerators; the command is then greyed. The switch has
    // no default, so a compiler can warn when a new need is left without a case.
    return false;
}

TMenuFacts TMenuState::Facts(bool withClipboard) const {
    const TFigureModel& figure = host_.Figure();
    const THistory& history = host_.History();
    TMenuFacts f;
    f.steps = history.Count();
    f.redoSteps = static_cast<int>(history.RedoSteps().size());
    // The figure gives the index of its last entry, not a count: a last index of 4 means 5 points,
    // and -1 means none. Lines and circles follow the same rule.
    f.points = figure.LastPoint() + 1;
    f.lines = figure.LastSegment() + 1;
    f.circles = figure.LastCircle() + 1;
    f.measures = static_cast<int>(figure.measures.size());
    f.traces = host_.TraceCount();
    f.samples = host_.SampleCount();
    f.transformation = history.transformationFlag;
    f.randomSteps = figure.randomFigureFlag;
    // The && keeps the clipboard from being asked unless the caller wants it. A false value can
    // therefore also mean that nobody asked.
    f.clipboardText = withClipboard && host_.ClipboardHasText();
    return f;
}

void TMenuState::Enable(TCommandEnabler& ce) const {
    const auto rules = Rules();
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [&](const TMenuRule& r) { return r.command == ce.Id(); });
    // An id without a rule leaves the enabler exactly as it came in.
    if (rule == rules.end()) return;
    // A command without a handler stays greyed.
    if (!ce.Enabled()) return;
    // The enabled state is overwritten here, which is why the handler test must come first: a met
    // need would otherwise enable a command that nothing handles. The facts are gathered again for
    // each command.
    ce.Enable(NeedMet(rule->need, Facts(rule->need == TMenuNeed::ClipboardText)));
}

// --- check marks -------------------------------------------------------------------------------

std::span<const TMenuState::TCheck> TMenuState::Checks() {
    using H = const TMenuStateHost&;
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // constant; the host arrives as an argument. Row 618 is negated: its mark stands while
    // positiveAngles is false. In the fill rows one constant serves as both command id and
    // compared value, so changing it changes both.
    static constexpr TCheck Checks[] = {
        {618, [](H h) { return !h.CommandState().positiveAngles; }},
        {619, [](H h) { return h.CommandState().counterClockwise; }},
        {827, [](H h) { return h.CommandState().copyAttributes; }},
        {828, [](H h) { return h.CommandState().fillCopy; }},
        {718, [](H h) { return h.CommandState().dataCollection; }},
        {FillModeOpaque, [](H h) { return h.CommandState().fillMode == FillModeOpaque; }},
        {FillModeNotXor, [](H h) { return h.CommandState().fillMode == FillModeNotXor; }},
        {FillModeXor, [](H h) { return h.CommandState().fillMode == FillModeXor; }},
        {750, [](H h) { return h.CommandState().allowMouseDelete; }},
        {1149, [](H h) { return h.ToolbarVisible(); }},
        {1133, [](H h) { return h.TemporaryTraceOn(); }},
        {1170,
         [](H h) {
             // The mark needs at least two nonzero entries: flags 1, 0, 0 count 1 and stay
             // unchecked, while 1, 0, 1 count 2 and are checked.
             const auto& linked = h.AnimSettings().linked;
             return std::count_if(linked.begin(), linked.end(), [](uint8_t on) { return on != 0; }) > 1;
         }},
    };
    return Checks;
}

void TMenuState::Check(TCommandEnabler& ce) const {
    // An id found in no row keeps whatever mark it had.
    for (const TCheck& check : Checks())
        if (check.command == ce.Id()) ce.SetCheck(check.checked(host_));
}

// Sends the off state as well as the on state, so a mark whose option has since been cleared is
// taken off again.
void TMenuState::PutChecks() {
    for (const TCheck& check : Checks())
        host_.CheckMenu(check.command, check.checked(host_));
}

// The table serves a window class, not one window, so no module can be bound here. Each lambda
// holds a copy of `of` and finds the module from the target when it is called; capturing by
// reference would dangle once this function returns.
void TMenuState::Register(TCommandTable& table, TModuleOf<TMenuState> of) {
    for (const TMenuRule& rule : Rules())
        table.Enabler(rule.command, [of](TCommandTarget& t, TCommandEnabler& ce) { of(t).Enable(ce); });
    for (const TCheck& check : Checks())
        table.Enabler(check.command, [of](TCommandTarget& t, TCommandEnabler& ce) { of(t).Check(ce); });
}

} // namespace kv
