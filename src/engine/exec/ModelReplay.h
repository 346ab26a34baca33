#pragma once
// A construction model's figure rebuilt from its history without any window: the
// tables documents never store (segments, circles, curves, faces, measurement
// values) come from the steps, evaluated with the model's own window values
// (animation variables, time, signs, number format), its user functions and the
// kind's environment over the model. Every document read is replayed so, once,
// before a window takes it or prints it.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/exec/Dispatch.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"

namespace kv {

struct TEngineModel;
class TModelHooks;

// The number of steps that ran. Steps whose executor refused them are added to
// `*failures` when given. -1 when a step names an object the figure does not hold
// before it (the kind's step shapes, then the engine's): the replay stops there and
// the model is not to be taken.
int ReplayModel(TEngineModel& m, const TExecutorTable& table, TModelHooks& hooks,
                std::vector<TReplayFailure>* failures = nullptr,
                std::span<const TStepShape> kindShapes = {});

} // namespace kv
