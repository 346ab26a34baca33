// The mouse of the solid window (TFigrRWin): the left button's look-up of the mode's
// tool (the tools are in solidview/tools, over the engine's text and picture tools)
// and the right button of the "&Botões" modes.

#include "solidview/FigrRWin.h"
#include "solidview/tools/SolidTools.h"

namespace kv {

std::unique_ptr<TMouseTool> TFigrRWin::MakeKindTool(int16_t mode, bool& found) {
    const TToolRow<TSolidToolHost>* row = FindToolRow(SolidToolRows(), mode);
    if (!row) return TFigrQWin::MakeKindTool(mode, found);
    found = true;
    return row->make(solidToolHost_, mode);
}

void TFigrRWin::EvRButtonDown(const TMouseInfo& mouse) {
    // The 3-D level edits the typed coordinates of mode 122.
    TFigrQWin::EvRButtonDown(mouse);
    if (CurrentMouseTool()) return;
    const TPoint pixel{mouse.x, mouse.y};
    if (TextModeRightClick(pixel)) return;
    // Reprojects every point and repaints.
    if (MouseMode() == SolidModeCoordinates) RecentreViewAt(pixel);
}

} // namespace kv
