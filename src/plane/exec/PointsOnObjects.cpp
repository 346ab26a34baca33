#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> PointOnObjectRows() {
    return {};
}

} // namespace kv
