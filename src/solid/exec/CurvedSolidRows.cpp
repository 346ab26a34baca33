// Curved solids and spheres. Not built yet: no rows, no shapes.

#include "solid/exec/SolidExec.h"

namespace kv {

std::span<const TExecutorRow> CurvedSolidRows() {
    return {};
}

std::span<const TStepShape> CurvedSolidShapes() {
    return {};
}

} // namespace kv
