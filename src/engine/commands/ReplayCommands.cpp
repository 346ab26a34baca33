#include "engine/commands/ReplayCommands.h"

namespace kv {

void TReplayCommands::Register(TCommandTable& table, TModuleOf<TReplayCommands> of) {
    TModuleCommands<TReplayCommands> m(table, of);
    m.On(CmSlowReplayId, &TReplayCommands::SlowReplay);
}

int16_t TReplayCommands::SlowReplay() {
    if (host_.HistoryEmpty()) return 0;
    if (!host_.HistoryUnlocked()) return CodeNotAuthorized;
    host_.SetSlowMotion(true);
    host_.BeginReplayTitle();
    host_.ReplaySlowly();
    host_.RepaintFigure();
    host_.EndReplayTitle();
    host_.SetSlowMotion(false);
    return 0;
}

} // namespace kv
