#pragma once
// The engine's common rows of the executor table, which every construction kind's
// rows are laid over: they gather the executors of the files below, so they sit above
// them all.

#include <span>

#include "engine/exec/Dispatch.h"

namespace kv {

// The basic construction steps (BasicSteps.h), renaming and swapping labels
// (LabelSteps.h), the library polyhedra and the transformations (TransformRows).
std::span<const TExecutorRow> EngineCommonRows();

} // namespace kv
