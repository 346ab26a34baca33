#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> PlaneConstructionRows() {
    return {};
}

} // namespace kv
