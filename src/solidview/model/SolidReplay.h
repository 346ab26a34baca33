#pragma once
// A solid model's figure rebuilt from its history without any window: faces, curved
// objects and derived points come from the steps, evaluated with the model's own
// animation variables, user functions and number format. A model read from a file
// is replayed so before a window takes it or draws it; steps of an older format are
// rewritten into the current one as they run.

#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/exec/StepChecks.h"
#include "solidview/model/SolidDocModel.h"

namespace kv {

// The number of steps that ran, or -1 when a step names an object the figure does not
// hold before it (the kind's step shapes, then the engine's): the replay stops there
// and the model is not to be taken.
int ReplaySolidModel(TSolidDocModel& m, const TExecutorTable& table,
                     std::span<const TStepShape> kindShapes = {});

} // namespace kv
