#pragma once
// "A&nim > &Unidade de rotação": every point group turns on the screen about its own
// centroid until the user stops it. The animation is a state machine, not a loop: the
// window's frame timer calls Tick, which draws one frame (Step) and then looks at the
// keys the poll collected; keys typed between frames come as events (Key). Nothing of
// the history or the document changes: the coordinates are saved when it starts and put
// back when it stops. Frames allocate nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/Vec3.h"
#include "platform/CommandTable.h"

namespace kv {

class TRandom;
struct TSolidModel;

inline constexpr int CmRotationAnimationId = 833;

// What the animation needs of its window.
class TRotationHost : public virtual TCommandHost {
public:
    virtual TSolidModel& SolidModel() = 0;
    virtual TRandom& Random() = 0;
    virtual void ReplayHistory() = 0;
    // Every point to the picture again, then the curved objects' frames.
    virtual void ProjectPoints() = 0;
    virtual void UpdateSurfaceFrames() = 0;
    // Every cached layer is stale and the window repaints.
    virtual void RepaintAll() = 0;
    virtual int32_t AnimationDelay() = 0;
    virtual void SetAnimationDelay(int32_t delay) = 0;
    // The keys' prompt in the title and the keyboard focus; then the title as it was.
    virtual void ShowKeysTitle() = 0;
    virtual void RestoreTitle() = 0;
    // The frame timer, every `milliseconds`; stopped.
    virtual void StartFrames(int milliseconds) = 0;
    virtual void StopFrames() = 0;
    // The next key the poll collected: 0 for none; an accelerator comes as 'S' and its
    // command runs once control is back in the event loop.
    virtual int PollKey() = 0;
};

class TRotationAnimation {
public:
    // The angle step a run starts with (radians).
    static constexpr long double InitialAngleStep = 0.1L;
    // At most 60 frames a second, then the wait of the animation delay.
    static constexpr int MinFrameMilliseconds = 17;

    explicit TRotationAnimation(TRotationHost& host) : host_(host) {}
    TRotationAnimation(const TRotationAnimation&) = delete;
    TRotationAnimation& operator=(const TRotationAnimation&) = delete;

    // Enabled when a point group above 0 exists.
    static bool CanStart(const TSolidModel& model);
    // Sets the busy and animation flags, replays, saves the coordinates, finds the
    // centroids, shows the keys' title and starts the frames. False (nothing done)
    // when it runs already or no group above 0 exists.
    bool Start();
    // One frame: each group turned about its centroid by the angle step, about its
    // wandering axis or the fixed one; reprojection, the curved objects' frames, repaint.
    void Step();
    // A key: space reverses, R faster, L slower, S stops, A wanders, X/Y/Z fixed axes
    // (letters in either case); other keys do nothing. True when the key was the
    // animation's.
    bool Key(int code);
    // The timer's frame: Step, then every key the poll has.
    void Tick();
    // Puts the coordinates back, replays, reprojects, repaints and restores the title.
    void Stop();

    bool Running() const { return running_; }
    Real AngleStep() const { return angleStep_; }
    bool Wandering() const { return wander_; }
    TVec3 FixedAxis() const { return fixedAxis_; }
    // Group g's centroid as the run found it (g = 0..highest group).
    TVec3 Centroid(int group) const { return groups_.at(static_cast<size_t>(group)).centroid; }
    int Groups() const { return static_cast<int>(groups_.size()); }
    // Milliseconds from one frame to the next with the window's animation delay.
    static int FrameMilliseconds(int32_t animationDelay);

    // Registers 833 with its enabler; `of` finds the module of the window the table serves.
    static void Register(TCommandTable& table, TModuleOf<TRotationAnimation> of);

private:
    struct TGroup {
        TVec3 axis{1, 0, 0};
        TVec3 centroid{};
        int count = 0;
    };
    void RestartFrames();

    TRotationHost& host_;
    bool running_ = false;
    bool inTick_ = false;
    std::vector<TGroup> groups_;
    std::vector<TVec3> saved_;
    std::array<TVec3, 3> savedRotation_{};
    TVec3 fixedAxis_{0, 0, 1};
    Real angleStep_ = InitialAngleStep;
    bool wander_ = true;
};

} // namespace kv
