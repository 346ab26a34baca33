#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> TriangleCentreRows() {
    return {};
}

} // namespace kv
