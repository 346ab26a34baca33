// The animation loop's own share of a frame (steps, limits, keys, real-time ticks)
// against a window that does nothing: what remains is the replay and the drawing.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/model/Animation.h"

namespace {

// Times Animate with the surroundings made nearly free. The clock moves 1000 microseconds at each
// reading and sleeping only adds to its count, so no real waiting enters the measurement. The
// window's callbacks do nothing except PollKey, which counts its calls and supplies the scripted
// keys that steer a run.
struct TIdleClock : kv::TAnimClock {
    int64_t now = 0;
    int64_t NowMicros() override { return now += 1000; }
    void SleepMicros(int64_t micros) override { now += micros; }
};

struct TIdleWindow : kv::TAnimHost {
    int frames = 0, stopAt = 0;
    void BeginAnimation(int) override {}
    void RedrawGraph() override {}
    void ReplayHistory() override {}
    void ProjectPoints() override {}
    void RenderFrame() override {}
    // With stopAt 1000, polls 97, 194 and so on to 970 give ten blanks, and poll 1000 gives 'S'.
    int PollKey() override { return ++frames == stopAt ? 'S' : (frames % 97 == 0 ? ' ' : 0); }
    bool WindowClosing() override { return false; }
    void MarkModified() override {}
    void EndAnimation() override {}
    void UpdateGraphRange(int) override {}
};

void BM_AnimationFrames(benchmark::State& state) {
    std::array<kv::TAnimVar, kv::AnimVariableCount> vars{};
    kv::TAnimSettings settings;
    settings.linked = {1, 1, 1, 1, 1, 1, 1};
    TIdleClock clock;
    kv::TAnimator animator(clock);
    animator.SetPacing(false);
    TIdleWindow window;
    window.stopAt = 1000;
    for (auto _ : state) {
        // Without this reset the count would already be past stopAt, and the equality test in
        // PollKey would not return 'S' again.
        window.frames = 0;
        settings.realTime = true;
        animator.Animate(window, vars, settings, 0, true);
        benchmark::DoNotOptimize(vars);
    }
    state.SetItemsProcessed(state.iterations() * window.stopAt);
}
BENCHMARK(BM_AnimationFrames);

} // namespace
