#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> PlanePointRows() {
    return {};
}

} // namespace kv
