#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> PlaneEquationRows() {
    return {};
}

} // namespace kv
