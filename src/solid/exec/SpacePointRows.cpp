// Free point, point deletion and vector sum in space. Not built yet: no rows, no shapes.

#include "solid/exec/SolidExec.h"

namespace kv {

std::span<const TExecutorRow> SpacePointRows() {
    return {};
}

std::span<const TStepShape> SpacePointShapes() {
    return {};
}

} // namespace kv
