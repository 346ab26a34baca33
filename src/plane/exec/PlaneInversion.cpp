#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> PlaneInversionRows() {
    return {};
}

} // namespace kv
