#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> GivenMeasureRows() {
    return {};
}

} // namespace kv
