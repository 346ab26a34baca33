// Intersections in space. Not built yet: no rows, no shapes.

#include "solid/exec/SolidExec.h"

namespace kv {

std::span<const TExecutorRow> SpaceIntersectionRows() {
    return {};
}

std::span<const TStepShape> SpaceIntersectionShapes() {
    return {};
}

} // namespace kv
