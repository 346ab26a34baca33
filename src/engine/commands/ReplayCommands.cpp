#include "engine/commands/ReplayCommands.h"

#include "engine/model/History.h"

namespace kv {

void TReplayCommands::Register(TCommandTable& table, TModuleOf<TReplayCommands> of) {
    TModuleCommands<TReplayCommands> m(table, of);
    m.On(CmSlowReplayId, &TReplayCommands::SlowReplay);
}

int16_t TReplayCommands::SlowReplay() {
    if (host_.History().Empty()) return 0;
    if (!host_.HistoryUnlocked()) return CodeNotAuthorized;
    host_.SetSlowMotion(true);
    host_.BeginReplayTitle();
    host_.ReplaySlowly();
    // The steps were drawn over the layers: every one is drawn again.
    host_.RedrawLayer(TCommandHost::BackgroundLayer);
    host_.EndReplayTitle();
    host_.SetSlowMotion(false);
    return 0;
}

} // namespace kv
