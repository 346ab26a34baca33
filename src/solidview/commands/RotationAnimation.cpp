/*
 * Spins every point group about its own centroid by writing turned coordinates straight into the
 * figure. Start replays the history in animating mode, saves the points and the model's rotation,
 * and starts the frame timer. Each Tick makes one Step and then drains the pending keys through
 * Key, which can change direction, pace or axis, or call Stop. Stop puts the saved state back and
 * replays the history in normal mode, so the turning leaves no trace in the saved points.
 */
#include "solidview/commands/RotationAnimation.h"

#include <algorithm>

#include "solid/exec/SolidImages.h"
#include "solid/model/SolidModel.h"
#include "solidview/commands/SolidDialogCommands.h"

namespace kv {

namespace {

// The longest wait the animation delay adds to a frame (as a busy pause allows).
constexpr int MaxDelayWait = 250;

} // namespace

bool TRotationAnimation::CanStart(const TSolidModel& model) {
    return model.figure->GroupCounter() > 0;
}

// Integer division makes five units of delay worth one millisecond: 0 to 4 add nothing, 100 adds
// 20, and from 1250 on the addition stays at 250.
int TRotationAnimation::FrameMilliseconds(int32_t animationDelay) {
    return MinFrameMilliseconds + std::clamp(animationDelay / 5, 0, MaxDelayWait);
}

bool TRotationAnimation::Start() {
    TSolidModel& m = host_.SolidModel();
    if (running_ || !CanStart(m)) return false;
    TFigureModel& f = *m.figure;
    f.busy = true;
    // A random prism or pyramid replayed from now on keeps base and top in one group,
    // so that the solid turns whole.
    m.animating = true;
    // Has to run after the animating flag is set and before the points are copied, since the
    // groups, centroids and saved coordinates below are all taken from the replayed figure.
    host_.ReplayHistory();

    const int last = f.LastPoint();
    const int highest = std::max<int>(f.GroupCounter(), 0);
    // Indexed by group number, hence one slot more than the highest number.
    groups_.assign(static_cast<size_t>(highest) + 1, TGroup{});
    saved_.assign(f.points3.data(), f.points3.data() + (last + 1));
    savedRotation_ = m.rotation;
    for (int p = 0; p <= last; ++p) {
        const int g = f.defs[p].group;
        // A point whose group is out of range joins no centroid, and Step, which walks the same
        // group numbers, never moves it.
        if (g < 0 || g > highest) continue;
        TGroup& group = groups_[static_cast<size_t>(g)];
        group.centroid = group.centroid + f.points3[p];
        ++group.count;
    }
    // The sums become means here; the lower bound of 1 avoids dividing by zero for a number no
    // point uses, and Step skips such groups.
    for (TGroup& group : groups_)
        group.centroid = (1 / static_cast<Real>(std::max(group.count, 1))) * group.centroid;
    fixedAxis_ = TVec3(0, 0, 1);
    angleStep_ = InitialAngleStep;
    wander_ = true;
    running_ = true;

    host_.ShowKeysTitle();
    RestartFrames();
    host_.UpdateMenu(0);
    return true;
}

void TRotationAnimation::Step() {
    if (!running_) return;
    TSolidModel& m = host_.SolidModel();
    TFigureModel& f = *m.figure;
    // Points made since the start (none, unless a dialog added them) stay where they are.
    const int last = std::min<int>(f.LastPoint(), static_cast<int>(saved_.size()) - 1);
    const int groups = static_cast<int>(groups_.size());
    for (int g = 0; g < groups; ++g) {
        TGroup& group = groups_[static_cast<size_t>(g)];
        if (group.count == 0) continue;
        // Each group keeps its own axis, so wandering groups drift apart in direction. A fixed
        // axis overwrites the stored one, and wandering later resumes from there.
        if (wander_)
            JitterDirection(group.axis, host_.Random());
        else
            group.axis = fixedAxis_;
        // The matrix is kept in the model, so it must be set again for each group before its
        // points are turned; this is also why Start saves the model's rotation.
        SetRotationMatrix(m, group.axis, angleStep_);
        for (int p = 0; p <= last; ++p) {
            if (f.defs[p].group != g) continue;
            TVec3 r = f.points3[p] - group.centroid;
            RotateVector(m, r);
            // Turns add up on the current coordinates while the centroid stays as computed at the
            // start. Rounding adds up too, so Stop restores the saved copy instead of turning
            // back.
            f.points3[p] = group.centroid + r;
        }
    }
    host_.ProjectPoints();
    host_.UpdateSurfaceFrames();
    host_.RepaintAll();
}

bool TRotationAnimation::Key(int code) {
    if (!running_) return false;
    // Lower-case letters are folded to capitals, so 'r' and 'R' act alike.
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    switch (code) {
    case ' ':
        angleStep_ = -angleStep_;
        return true;
    case 'R':
        if (const int32_t delay = host_.AnimationDelay(); delay > 0) {
            host_.SetAnimationDelay(delay - 1);
            // A new delay takes effect only when the timer is started again with the recomputed
            // interval.
            RestartFrames();
        }
        return true;
    case 'L':
        host_.SetAnimationDelay(host_.AnimationDelay() + 1);
        RestartFrames();
        return true;
    case 'S':
        Stop();
        return true;
    case 'A':
        wander_ = true;
        return true;
    case 'X':
    case 'Y':
    case 'Z':
        // The comparisons convert to 0 or 1, so 'Y' gives the axis (0, 1, 0).
        fixedAxis_ = TVec3(code == 'X', code == 'Y', code == 'Z');
        wander_ = false;
        return true;
    default:
        return false;
    }
}

void TRotationAnimation::Tick() {
    // The poll delivers pending events, among them perhaps this timer again.
    if (!running_ || inTick_) return;
    inTick_ = true;
    Step();
    // Tests the running flag each time because a key may have called Stop, after which further
    // keys are left unread.
    while (running_) {
        const int key = host_.PollKey();
        if (key == 0) break;
        Key(key);
    }
    inTick_ = false;
}

void TRotationAnimation::Stop() {
    if (!running_) return;
    // Cleared first, so that a Tick or second Stop arriving during the calls below returns at
    // once.
    running_ = false;
    host_.StopFrames();
    TSolidModel& m = host_.SolidModel();
    TFigureModel& f = *m.figure;
    f.busy = false;
    // Must precede the replay, or the history would be rebuilt with the animation's grouping.
    m.animating = false;
    // Limits the copy to points that exist both now and in the saved set, so neither array is
    // overrun if the number of points has changed.
    const int last = std::min<int>(f.LastPoint(), static_cast<int>(saved_.size()) - 1);
    std::copy(saved_.begin(), saved_.begin() + (last + 1), f.points3.data());
    m.rotation = savedRotation_;
    host_.ReplayHistory();
    host_.ProjectPoints();
    host_.UpdateSurfaceFrames();
    host_.RepaintAll();
    groups_ = {};
    saved_ = {};
    host_.RestoreTitle();
    host_.UpdateMenu(0);
}

void TRotationAnimation::RestartFrames() {
    host_.StartFrames(FrameMilliseconds(host_.AnimationDelay()));
}

void TRotationAnimation::Register(TCommandTable& table, TModuleOf<TRotationAnimation> of) {
    TModuleCommands<TRotationAnimation> m(table, of);
    m.On(CmRotationAnimationId, &TRotationAnimation::Start);
    m.EnabledWhen(CmRotationAnimationId,
                  [](TRotationAnimation& a) { return a.Running() || CanStart(a.host_.SolidModel()); });
}

} // namespace kv
