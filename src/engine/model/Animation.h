#pragma once
// Animation of the seven animation variables (# $ @ & % ? and TIME): the per-frame
// steps, bounce or wrap at the limits, linked variables, the keys of the loop and
// real time. The loop needs no window: the window answers through TAnimHost and
// only forwards. Frames allocate nothing.

#include <array>
#include <cstdint>
#include <span>

#include "engine/ExprTokens.h"

namespace kv {

inline constexpr int AnimVariableCount = 7;
inline constexpr int AnimTimeVariable = 6;
// Steps (and ranges) smaller than this count as zero.
inline constexpr Real AnimTinyStep = 1e-16L;
// Real time: TIME advances by this much per tick of this many milliseconds.
inline constexpr Real AnimTickSeconds = 0.05L;
inline constexpr int64_t AnimTickMicros = 50000;
// Frames are paced at no more than 60 per second.
inline constexpr int64_t AnimFrameMicros = 1000000 / 60;
// Window titles while the loop runs.
inline constexpr int AnimTitleString = 603; // "S=sair L=lento R=rápido"

// The animation settings a construction window keeps with its document.
struct TAnimSettings {
    int32_t framesPerRange = 100; // N
    int32_t pageSize = 10;        // the sliders' page
    Real speed = 0.1L;
    std::array<uint8_t, AnimVariableCount> linked{};
    bool realTime = false;         // only while TIME runs in real time
    bool animating = false;        // for the duration of the loop
    bool parameterChanged = false; // set by slider and typed changes; readers clear it
};

// The slider position of a variable: RoundToInt(N·(current − min)/range), where a
// range below the tiny step counts as 1 (a variable may have min = max).
int32_t SliderPosition(const TAnimVar& var, int32_t framesPerRange);

// What a polled key does in the loop.
enum class TAnimKey {
    None,
    Reverse, // space: every step changes sign
    Faster,  // 'R': speed and steps × 1.25
    Slower,  // 'L': speed and steps × 0.8
    Stop,    // 'S' (the key poll also reports accelerators as 'S')
};
// 'R' and 'L' do nothing in real time. Letters come as upper-case codes.
TAnimKey AnimKeyAction(int key, bool realTime);

// The per-frame steps of one run.
class TAnimSteps {
public:
    // Limits the speed to 0.1·N, derives the steps and the animated set.
    void Begin(std::span<const TAnimVar, AnimVariableCount> vars, TAnimSettings& settings, int animated);
    // Moves every animated variable by its step (bounce reverses at the limits, else
    // the value wraps around; TIME has no limits).
    void Advance(std::span<TAnimVar, AnimVariableCount> vars, bool bounce);
    // Applies a key to the steps and the speed; true when the document changed.
    bool ApplyKey(TAnimKey key, TAnimSettings& settings);
    // A real-time tick after `ticks` periods: TIME's step is scaled so that TIME
    // advances AnimTickSeconds per period.
    void Tick(Real timeValue, int64_t ticks);

    Real Step(int i) const { return steps_[static_cast<size_t>(i)]; }
    bool Moves(int i) const { return moves_[static_cast<size_t>(i)]; }

private:
    std::array<Real, AnimVariableCount> steps_{};
    std::array<bool, AnimVariableCount> moves_{};
    Real lastTick_ = 0;
};

// One variable's move: v = current + step; above the maximum bounce keeps the
// current value and reverses the step, wrapping goes to the minimum; then below the
// minimum bounce takes v − step (the step as it now stands) and reverses it,
// wrapping goes to the maximum.
void AdvanceVariable(TAnimVar& var, Real& step, bool bounce);

// A monotonic clock for real time and pacing; tests give a fake one.
class TAnimClock {
public:
    virtual ~TAnimClock() = default;
    virtual int64_t NowMicros() = 0;
    virtual void SleepMicros(int64_t micros) = 0;
};
// std::chrono::steady_clock.
TAnimClock& SteadyAnimClock();

// What the loop needs of its window, in the order a frame calls it.
class TAnimHost {
public:
    virtual ~TAnimHost() = default;
    // Focus, mouse capture, the off-screen frame buffer, the title (string id).
    virtual void BeginAnimation(int titleString) = 0;
    virtual void RedrawGraph() = 0;
    virtual void ReplayHistory() = 0;
    virtual void ProjectPoints() = 0;
    virtual void RenderFrame() = 0;
    // 0 for no key, else the key (accelerators come as 'S').
    virtual int PollKey() = 0;
    // True once the window was closed during the loop (its deletion waits for the loop).
    virtual bool WindowClosing() = 0;
    virtual void MarkModified() = 0;
    // Restores the frame buffer, the capture, the title and the menu, invalidates the
    // cached layers and paints the figure. Called once however the loop ended (a
    // closing window still exists then).
    virtual void EndAnimation() = 0;
    // The graph window's axes follow variable i (-1: none).
    virtual void UpdateGraphRange(int variable) = 0;
};

enum class TAnimEnd { Stopped, WindowClosed };

class TAnimator {
public:
    explicit TAnimator(TAnimClock& clock = SteadyAnimClock()) : clock_(&clock) {}

    void SetClock(TAnimClock& clock) { clock_ = &clock; }
    // Tests turn pacing off; values move per frame either way.
    void SetPacing(bool on) { pacing_ = on; }
    bool Pacing() const { return pacing_; }

    // Moves variable n (and those linked with it) frame by frame until 'S' or until the
    // window closes. In real time TIME's maximum slot keeps the learnt step afterwards.
    TAnimEnd Animate(TAnimHost& host, std::span<TAnimVar, AnimVariableCount> vars, TAnimSettings& settings,
                     int n, bool bounce);

    const TAnimSteps& Steps() const { return steps_; }

private:
    void Pace();

    TAnimClock* clock_;
    bool pacing_ = true;
    TAnimSteps steps_;
    int64_t lastFrame_ = 0;
    int64_t tickBase_ = 0;
};

} // namespace kv
