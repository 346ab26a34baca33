/*
 * Sets or flips single fields in option records the host owns, then tells the host what has gone
 * stale, the menu's check marks first and the figure layer after. The display mode, the highlights
 * and the labels in the dotted mode can also mark the document modified; the axis toggles and the
 * assumed convexity do not. No option is cached here, so each handler reads the current value
 * through the host when it runs. Registration is split in two so that a table can take the shared
 * commands without the convexity one.
 */
#include "solidview/commands/DisplayCommands.h"

#include "solid/model/SolidModel.h"
#include "solidview/paint/ViewContext.h"
#include "view/AxesGrid.h"

namespace kv {

namespace {

// The layer the options change.
constexpr int DisplayFigureLayer = 1;

// The toggle and its menu enabler both ask this, so they agree on the modes in which highlights
// make no difference to the drawing.
bool HiddenLineMode(int16_t mode) {
    return mode == SolidModeDotted || mode == SolidModeShown;
}

} // namespace

void TDisplayCommands::SetDisplayMode(int16_t mode) {
    TSolidViewOptions& v = host_.ViewOptions();
    // Without this return, picking the mode already in force would mark an unchanged document as
    // modified.
    if (mode == v.mode) return;
    v.mode = mode;
    host_.UpdateMenu(0);
    host_.RedrawLayer(DisplayFigureLayer);
    host_.MarkModified();
}

void TDisplayCommands::ToggleHighlights() {
    TSolidViewOptions& v = host_.ViewOptions();
    v.highlights = !v.highlights;
    host_.UpdateMenu(0);
    if (HiddenLineMode(v.mode)) return;
    host_.RedrawLayer(DisplayFigureLayer);
    host_.MarkModified();
}

// Leaves the modified mark to the caller, because some of the options that come through here do
// not belong to the document.
void TDisplayCommands::OptionToggled() {
    host_.UpdateMenu(0);
    host_.RedrawLayer(DisplayFigureLayer);
}

void TDisplayCommands::ToggleAxisLabels() {
    TAxesGridSettings& axes = host_.Axes();
    axes.axisNamesShown = !axes.axisNamesShown;
    OptionToggled();
}

void TDisplayCommands::ToggleAxisArrows() {
    TAxesGridSettings& axes = host_.Axes();
    axes.arrows = !axes.arrows;
    OptionToggled();
}

void TDisplayCommands::ToggleLabelsInDotted() {
    TSolidViewOptions& v = host_.ViewOptions();
    v.labelsInDotted = !v.labelsInDotted;
    OptionToggled();
    host_.MarkModified();
}

void TDisplayCommands::ToggleAssumeConvex() {
    TSolidOptions& options = host_.SolidOptions();
    options.assumeConvex = !options.assumeConvex;
    OptionToggled();
}

void TDisplayCommands::Register(TCommandTable& table, TModuleOf<TDisplayCommands> of) {
    using C = TDisplayCommands;
    TModuleCommands<C> m(table, of);
    m.OnCall(CmSolidModePaintedId, [](C& c, int) { c.SetDisplayMode(SolidModePainted); });
    m.OnCall(CmSolidModeDottedId, [](C& c, int) { c.SetDisplayMode(SolidModeDotted); });
    m.OnCall(CmSolidModeShownId, [](C& c, int) { c.SetDisplayMode(SolidModeShown); });
    m.OnCall(CmSolidModeRayTracedId, [](C& c, int) { c.SetDisplayMode(SolidModeRayTraced); });
    m.On(CmSolidHighlightsId, &C::ToggleHighlights);
    m.EnabledWhen(CmSolidHighlightsId, [](C& c) { return !HiddenLineMode(c.host_.ViewOptions().mode); });
    m.On(CmAxisLabelsId, &C::ToggleAxisLabels);
    m.On(CmLabelsInDottedId, &C::ToggleLabelsInDotted);
    m.On(CmAxisArrowsId, &C::ToggleAxisArrows);
    m.EnabledWhen(CmAxisArrowsId, [](C& c) { return !c.host_.Spherical(); });
}

void TDisplayCommands::RegisterAssumeConvex(TCommandTable& table, TModuleOf<TDisplayCommands> of) {
    TModuleCommands<TDisplayCommands> m(table, of);
    m.On(CmAssumeConvexId, &TDisplayCommands::ToggleAssumeConvex);
}

} // namespace kv
