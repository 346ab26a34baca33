#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> TilingPatchRows() {
    return {};
}

} // namespace kv
