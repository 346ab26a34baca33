#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> PlaneTangentRows() {
    return {};
}

} // namespace kv
