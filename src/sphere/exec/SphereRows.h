#pragma once
// The spherical window's executor rows: the 3-D level's rows with the sphere's own
// laid over them (the topics' rows of SphereExec.h). Every type the sphere computes
// itself has a row here; a type whose
// sphere executor is not built yet answers code 2 rather than run another
// geometry's executor on unit vectors.

#include <cstdint>
#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/exec/StepChecks.h"
#include "kernel/MessageCodes.h"

namespace kv {

// Whether the sphere computes the type itself (its topic rows list it).
bool SphereTypeBuilt(int16_t type);
// The sphere's own rows, one per type of the dispatch list that the spherical level
// implements.
std::span<const TExecutorRow> SphereExecutorRows();
// The rows of the spherical window's kind: the solid model's, then the sphere's.
std::span<const TExecutorRow> SphereKindExecutorRows();
// The shapes of the spherical kind's stored steps: the sphere's own, then the solid
// model's.
std::span<const TStepShape> SphereStepShapes();

} // namespace kv
