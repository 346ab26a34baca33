#pragma once
// The slow replay as a command module: the history replayed step by step, each step
// shown until a key is pressed, after the history's protection was checked.

#include <cstdint>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/MessageCodes.h"
#include "platform/CommandTable.h"

namespace kv {

// What the slow replay needs of its window besides the figure's history and layers.
class TReplayCommandsHost : public TCommandHost {
public:
    // Asks for the password when the history is protected; true when it may run.
    virtual bool HistoryUnlocked() = 0;
    // The window's slow-motion option while the replay runs.
    virtual void SetSlowMotion(bool on) = 0;
    // Around the replay: the focus and the replay's title, then the title as it was.
    virtual void BeginReplayTitle() = 0;
    virtual void EndReplayTitle() = 0;
    // Replays the whole history in slow motion.
    virtual void ReplaySlowly() = 0;
};

class TReplayCommands {
public:
    static constexpr int CmSlowReplayId = 1163;

    explicit TReplayCommands(TReplayCommandsHost& host) : host_(host) {}

    // Registers the command in a window class's table; `of` finds the module of the
    // window the table serves.
    static void Register(TCommandTable& table, TModuleOf<TReplayCommands> of);

    // "Repetir em câmera lenta": 27 when the history is protected and stays locked,
    // 0 otherwise (nothing happens with an empty history).
    int16_t SlowReplay();

private:
    TReplayCommandsHost& host_;
};

} // namespace kv
