// Transformations, plane cuts, attach and hinge. Not built yet: no rows, no shapes.

#include "solid/exec/SolidExec.h"

namespace kv {

std::span<const TExecutorRow> SpaceTransformRows() {
    return {};
}

std::span<const TStepShape> SpaceTransformShapes() {
    return {};
}

} // namespace kv
