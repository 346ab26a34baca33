#pragma once
// TEST DOUBLE for the menu state and the window's animation: the engine test window
// with
// - a handler for every command of the enabler and check-mark tables (the command
//   levels bring the real ones), so that the enablers alone decide;
// - a fake animation clock, advanced by frameMicros at every rendered frame, with
//   pacing off;
// - keys queued at given frames (as if typed during the frame), the value of the
//   watched variable recorded at every frame, and the window's caption at frame 1;
// - a safety stop: 'S' after maxFrames frames, so that a broken loop fails instead
//   of hanging.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/support/EngineTestWin.h"
#include "platform/KeyPoll.h"

namespace kvtest {

struct TFakeAnimClock : kv::TAnimClock {
    int64_t now = 0;
    int sleeps = 0;
    int64_t NowMicros() override { return now; }
    void SleepMicros(int64_t micros) override {
        now += micros;
        ++sleeps;
    }
};

class TMenuAnimTestWin : public TEngineTestWin {
public:
    TMenuAnimTestWin() {
        Animator().SetClock(clock);
        Animator().SetPacing(false);
    }
    ~TMenuAnimTestWin() override { Animator().SetClock(kv::SteadyAnimClock()); }

    void RenderFrame() override {
        ++frames;
        clock.now += frameMicros;
        values.push_back(Expr().AnimVar(watched).value);
        if (frames == 1) frameCaption = Caption();
        for (const auto& [frame, key] : keys)
            if (frame == frames) kv::PushPolledKey({key, 0}, this);
        if (frames == maxFrames) kv::PushPolledKey({'S', 0}, this);
        if (duringFrame) duringFrame(frames);
        TEngineTestWin::RenderFrame();
    }

    void HandledCommand(int id) { handled.push_back(id); }
    // A command of this window only (no menu of the program has it).
    static constexpr int TestCommandId = 32500;

    TFakeAnimClock clock;
    int64_t frameMicros = 50000;
    int watched = 0;
    int frames = 0;
    int maxFrames = 5000;
    std::vector<std::pair<int, int>> keys; // frame, key
    std::vector<kv::Real> values;
    std::string frameCaption;
    std::vector<int> handled;
    std::function<void(int)> duringFrame;

    // Starts a fresh run record.
    void ClearRun() {
        frames = 0;
        values.clear();
        frameCaption.clear();
    }

protected:
    void SetupCommands(kv::TCommandTable& table) override {
        TEngineTestWin::SetupCommands(table);
        table.OnRange(TestCommandId, TestCommandId, &TMenuAnimTestWin::HandledCommand);
        for (const kv::TMenuRule& rule : kv::TMenuState::Rules())
            if (!table.FindHandler(rule.command))
                table.OnRange(rule.command, rule.command, &TMenuAnimTestWin::HandledCommand);
        for (const kv::TMenuState::TCheck& check : kv::TMenuState::Checks())
            if (!table.FindHandler(check.command))
                table.OnRange(check.command, check.command, &TMenuAnimTestWin::HandledCommand);
    }
};

} // namespace kvtest
