// Face and curved-object attributes, face subdivision. Not built yet: no rows, no shapes.

#include "solid/exec/SolidExec.h"

namespace kv {

std::span<const TExecutorRow> AttributeRows() {
    return {};
}

std::span<const TStepShape> AttributeShapes() {
    return {};
}

} // namespace kv
