#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> AttachedFigureRows() {
    return {};
}

} // namespace kv
