#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> RandomFigureRows() {
    return {};
}

} // namespace kv
