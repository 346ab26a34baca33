/*
 * Runs an animation as a blocking loop that moves variables by per-frame steps while the host
 * redraws, replays and reports keys. Animate has TAnimSteps::Begin derive the steps from the
 * settings, then each frame paces itself, advances the values, lets the host draw them and applies
 * the polled key. In real time, Tick also rescales TIME's step from the clock. The steps live in
 * TAnimSteps between frames, so Begin must run before Advance, ApplyKey or Tick.
 */
#include "engine/model/Animation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "kernel/NumberText.h"
#include "kernel/StringIds.h"

namespace kv {

int32_t SliderPosition(const TAnimVar& var, int32_t framesPerRange) {
    // With minimum 0, maximum 10, value 2.5 and 100 frames the position is 25. Nothing is clamped,
    // so a value outside its limits gives a position outside 0 to framesPerRange.
    Real range = var.maximum - var.minimum;
    if (std::fabs(range) < AnimTinyStep) range = 1;
    return RoundToInt(static_cast<Real>(framesPerRange) * (var.value - var.minimum) / range);
}

TAnimKey AnimKeyAction(int key, bool realTime) {
    switch (key) {
    case ' ':
        return TAnimKey::Reverse;
    case 'R':
        // In real time Tick keeps refitting the step to the clock, which would undo a change of
        // speed.
        return realTime ? TAnimKey::None : TAnimKey::Faster;
    case 'L':
        return realTime ? TAnimKey::None : TAnimKey::Slower;
    case 'S':
        return TAnimKey::Stop;
    default:
        return TAnimKey::None;
    }
}

void AdvanceVariable(TAnimVar& var, Real& step, bool bounce) {
    Real v = var.value + step;
    if (v > var.maximum) {
        if (bounce) {
            // The variable rests at its old value for this frame and moves back from the next one.
            v = var.value;
            step = -step;
        } else {
            v = var.minimum;
        }
    }
    if (v < var.minimum) {
        if (bounce) {
            v -= step;
            step = -step;
        } else {
            v = var.maximum;
        }
    }
    var.value = v;
}

void TAnimSteps::Begin(std::span<const TAnimVar, AnimVariableCount> vars, TAnimSettings& settings,
                       int animated) {
    const Real frames = static_cast<Real>(std::max<int32_t>(settings.framesPerRange, 1));
    // Caps a step at a tenth of the range; the lowered speed stays in the caller's settings.
    settings.speed = std::min(settings.speed, 0.1L * frames);
    for (int i = 0; i < AnimTimeVariable; ++i) {
        const TAnimVar& var = vars[static_cast<size_t>(i)];
        // Speed 0.1 over a range of 10 with 100 frames gives a step of 0.01.
        Real step = settings.speed * (var.maximum - var.minimum) / frames;
        // A negative step (max below min) counts as too small as well.
        steps_[static_cast<size_t>(i)] = step < AnimTinyStep ? 1 / frames : step;
    }
    // TIME's maximum is no limit but its step per frame, which Animate stores there after a
    // real-time run.
    steps_[AnimTimeVariable] = vars[AnimTimeVariable].maximum;
    lastTick_ = vars[AnimTimeVariable].value;
    // Linked variables move together only if the animated one is itself linked. The range test
    // comes first because it guards the index.
    const bool linkedSet = animated >= 0 && animated < AnimVariableCount && settings.linked[animated] != 0;
    for (int i = 0; i < AnimVariableCount; ++i)
        moves_[static_cast<size_t>(i)] =
            i == animated || (linkedSet && settings.linked[static_cast<size_t>(i)]);
}

void TAnimSteps::Advance(std::span<TAnimVar, AnimVariableCount> vars, bool bounce) {
    for (int i = 0; i < AnimVariableCount; ++i) {
        if (!moves_[static_cast<size_t>(i)]) continue;
        TAnimVar& var = vars[static_cast<size_t>(i)];
        Real& step = steps_[static_cast<size_t>(i)];
        if (i == AnimTimeVariable)
            var.value += step;
        else
            AdvanceVariable(var, step, bounce);
    }
}

bool TAnimSteps::ApplyKey(TAnimKey key, TAnimSettings& settings) {
    Real factor = 1;
    switch (key) {
    case TAnimKey::Reverse:
        for (Real& step : steps_)
            step = -step;
        // Only the direction of this run changes, not the stored speed, so the document is not
        // marked modified.
        return false;
    case TAnimKey::Faster:
        factor = 1.25L;
        break;
    case TAnimKey::Slower:
        factor = 0.8L;
        break;
    default:
        return false;
    }
    settings.speed *= factor;
    for (Real& step : steps_)
        step *= factor;
    return true;
}

void TAnimSteps::Tick(Real timeValue, int64_t ticks) {
    const Real d = std::fabs(timeValue - lastTick_);
    // If TIME moved 0.1 during one tick, its step is halved, since 0.05 was wanted. Without the
    // test, a TIME that stood still would divide by zero.
    if (d > AnimTinyStep) steps_[AnimTimeVariable] *= AnimTickSeconds * static_cast<Real>(ticks) / d;
    lastTick_ = timeValue;
}

namespace {

class TSteadyAnimClock : public TAnimClock {
public:
    int64_t NowMicros() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepMicros(int64_t micros) override {
        if (micros > 0) std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
};

} // namespace

TAnimClock& SteadyAnimClock() {
    static TSteadyAnimClock clock;
    return clock;
}

void TAnimator::Pace() {
    if (!pacing_) return;
    const int64_t wait = lastFrame_ + AnimFrameMicros - clock_->NowMicros();
    // A slow frame waits no longer; a fast one waits for the rest of its share.
    if (wait > 0) clock_->SleepMicros(wait);
    // Read again after the sleep, so a late frame is not made up by shorter ones.
    lastFrame_ = clock_->NowMicros();
}

TAnimEnd TAnimator::Animate(TAnimHost& host, std::span<TAnimVar, AnimVariableCount> vars,
                            TAnimSettings& settings, int n, bool bounce) {
    steps_.Begin(vars, settings, n);
    const bool realTime = settings.realTime;
    tickBase_ = clock_->NowMicros();
    lastFrame_ = tickBase_ - AnimFrameMicros; // the first frame does not wait
    settings.animating = true;
    host.BeginAnimation(realTime ? StringPressSToStop : AnimTitleString);

    TAnimEnd end = TAnimEnd::Stopped;
    for (;;) {
        Pace();
        steps_.Advance(vars, bounce);
        host.RedrawGraph();
        if (realTime) {
            // Periods elapsed since the last tick; several of them make one late tick.
            const int64_t ticks = (clock_->NowMicros() - tickBase_) / AnimTickMicros;
            if (ticks > 0) {
                // Adds whole periods only: after 120 ms two ticks count and the remaining 20 ms
                // carry over to the next.
                tickBase_ += ticks * AnimTickMicros;
                steps_.Tick(vars[AnimTimeVariable].value, ticks);
            }
        }
        host.ReplayHistory();
        host.ProjectPoints();
        host.RenderFrame();
        const TAnimKey key = AnimKeyAction(host.PollKey(), realTime);
        // Checked before the key is applied, so a closing window ends the run whatever was
        // pressed.
        if (host.WindowClosing()) {
            end = TAnimEnd::WindowClosed;
            break;
        }
        if (key == TAnimKey::Stop) break;
        if (steps_.ApplyKey(key, settings)) host.MarkModified();
    }

    settings.animating = false;
    host.EndAnimation();
    // The absolute value, because the space key may have left the step negative.
    if (realTime) vars[AnimTimeVariable].maximum = std::fabs(steps_.Step(AnimTimeVariable));
    settings.realTime = false;
    host.UpdateGraphRange(-1);
    return end;
}

} // namespace kv
