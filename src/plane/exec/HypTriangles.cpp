#include "plane/exec/PlaneExec.h"

namespace kv {

int16_t PlaceHypTriangleAAA(TExecContext&) {
    return 0;
}

int16_t PlaceHypTriangleSAS(TExecContext&, bool) {
    return 0;
}

int16_t PlaceHypTriangleSSS(TExecContext&) {
    return 0;
}

} // namespace kv
