// The polyhedron steps. Not built yet: no rows, no shapes.

#include "solid/exec/SolidExec.h"

namespace kv {

std::span<const TExecutorRow> PolyhedronRows() {
    return {};
}

std::span<const TStepShape> PolyhedronShapes() {
    return {};
}

} // namespace kv
