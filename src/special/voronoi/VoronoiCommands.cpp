/*
 * Binds the thickness and help commands to their methods and decides what a right click means. The
 * thickness is read, prompted for and written back through host_, while RightClick needs no window
 * and judges from two indices alone.
 */
#include "special/voronoi/VoronoiCommands.h"

#include <string>

#include "framework/CommandIds.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

void TVoronoiCommands::Register(TCommandTable& table, TModuleOf<TVoronoiCommands> of) {
    TModuleCommands<TVoronoiCommands> m(table, of);
    m.On(CmThicknessId, &TVoronoiCommands::CmBisectorThickness);
    m.EnabledWhen(CmThicknessId, [](TVoronoiCommands& v) { return v.CanSetBisectorThickness(); });
    m.On(CmHelpId, &TVoronoiCommands::CmHelp);
}

void TVoronoiCommands::CmBisectorThickness() {
    int16_t thickness = host_.BisectorThickness();
    // The prompt edits a local copy, so a refused or unchanged value never reaches
    // SetBisectorThickness.
    if (!host_.PromptNonNegative(&thickness, StringShownWidth)) return;
    host_.SetBisectorThickness(thickness);
}

void TVoronoiCommands::CmHelp() {
    const std::string text =
        LoadString(VoronoiHelpFirstString) + ",\r\n" + LoadString(VoronoiHelpSecondString) + ".";
    MessageBox(host_.DialogParent(), text, LoadString(VoronoiHelpCaptionString));
}

TVoronoiClick TVoronoiCommands::RightClick(int32_t hitPoint, int32_t lastIndex) {
    if (hitPoint >= 0) return TVoronoiClick::DeleteSite;
    // With no hit, lastIndex 22 still gives AddSite and 23 gives Full.
    return lastIndex >= VoronoiLastSiteIndex ? TVoronoiClick::Full : TVoronoiClick::AddSite;
}

} // namespace kv
