// TFigrQWin and its rotation animation: the window's frame timer drives it, and
// whatever else the user does meanwhile ends it first.

#include "platform/Keys.h"
#include "solidview/FigrQWin.h"

namespace kv {

bool TFigrQWin::Command(int id) {
    if (rotation_.Running()) {
        rotation_.Stop();
        if (id == CmRotationAnimationId) return true;
    }
    return TFigrPSWin::Command(id);
}

bool TFigrQWin::CanClose() {
    // The document is asked about (and perhaps saved) with its own coordinates.
    rotation_.Stop();
    return TFigrPSWin::CanClose();
}

bool TFigrQWin::EvKeyDown(const TKeyChord& key) {
    if (rotation_.Running()) {
        if ((key.modifiers & (ModCtrl | ModAlt)) == 0) rotation_.Key(key.key);
        return true;
    }
    return TFigrPSWin::EvKeyDown(key);
}

void TFigrQWin::EvTimer(int id) {
    if (id == RotationFrameTimer)
        rotation_.Tick();
    else
        TFigrPSWin::EvTimer(id);
}

void TFigrQWin::EvLButtonDown(const TMouseInfo& mouse) {
    if (rotation_.Running()) return;
    TFigrPSWin::EvLButtonDown(mouse);
}

} // namespace kv
