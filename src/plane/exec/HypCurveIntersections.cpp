#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> HypCurveIntersectionRows() {
    return {};
}

} // namespace kv
