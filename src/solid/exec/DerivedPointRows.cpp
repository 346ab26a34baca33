// Derived points and copies. Not built yet: no rows, no shapes.

#include "solid/exec/SolidExec.h"

namespace kv {

std::span<const TExecutorRow> DerivedPointRows() {
    return {};
}

std::span<const TStepShape> DerivedPointShapes() {
    return {};
}

} // namespace kv
